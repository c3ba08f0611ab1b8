#pragma once
// UWidgetTree: the widgets a user widget is made of, built in code, with the root and lookup by name.
#include "Engine/Core/Templates.h"
#include "Engine/Object/Object.h"

class UWidget;

class UWidgetTree : public UObject
{
    KP_CLASS(UWidgetTree, UObject)

public:
    UWidget* RootWidget = nullptr;

    // A widget of Class (a T or a subclass) owned by this tree. A user widget class is initialised
    // as CreateWidget would.
    UWidget* ConstructWidgetOfClass(UClass* WidgetClass, FName WidgetName = NAME_None);
    template <typename T>
    T* ConstructWidget(UClass* WidgetClass = T::StaticClass(), FName WidgetName = NAME_None)
    {
        if (!WidgetClass) WidgetClass = T::StaticClass();
        if (!WidgetClass->IsChildOf(T::StaticClass())) return nullptr;
        return static_cast<T*>(ConstructWidgetOfClass(WidgetClass, WidgetName));
    }

    // The widget of that name reachable from the root (or owned by the tree), if any.
    UWidget* FindWidget(const FName& Name) const;
    template <typename T>
    T* FindWidget(const FName& Name) const { return Cast<T>(FindWidget(Name)); }
    // Takes a widget out of its panel (or clears the root); the widget stays owned by the tree.
    bool RemoveWidget(UWidget* Widget);
    // Every widget reachable from the root, parents before children (nested user widgets' trees are
    // not entered).
    void GetAllWidgets(TArray<UWidget*>& Widgets) const;
    void ForEachWidget(const TFunction<void(UWidget*)>& Predicate) const;
    static void GetChildWidgets(UWidget* Parent, TArray<UWidget*>& Widgets);
};
