/*
 * Builds widgets owned by the tree and answers questions about them by walking down from
 * RootWidget. CollectChildren is the shared walk: GetAllWidgets starts it at the root, and
 * ForEachWidget and FindWidget work on the list that returns. Construction does not place a
 * widget, so a new one shows up in the walk only once it is the root or sits under a panel reached
 * from it.
 */
#include "Engine/UI/WidgetTree.h"

#include "Engine/UI/PanelWidget.h"
#include "Engine/UI/UserWidget.h"

KP_IMPLEMENT_CLASS(UWidgetTree)

UWidget* UWidgetTree::ConstructWidgetOfClass(UClass* WidgetClass, FName WidgetName)
{
    if (!WidgetClass || !WidgetClass->IsChildOf(UWidget::StaticClass()) || WidgetClass->IsAbstract()) return nullptr;
    if (WidgetClass->IsChildOf(UUserWidget::StaticClass()))
    {
        UUserWidget* Owner = Cast<UUserWidget>(GetOuter());
        UUserWidget* Widget = NewObject<UUserWidget>(this, WidgetClass, WidgetName);
        // The player is set before Initialize so that whatever Initialize runs can already use it.
        if (Owner) Widget->SetOwningPlayer(Owner->GetOwningPlayer());
        Widget->Initialize();
        return Widget;
    }
    return NewObject<UWidget>(this, WidgetClass, WidgetName);
}

static void CollectChildren(UWidget* Parent, TArray<UWidget*>& Out, bool bRecurse)
{
    // A nested user widget is listed by the call above it; the walk stops at its edge.
    if (!Parent || Parent->IsA<UUserWidget>()) return;
    const int32 Num = Parent->GetNumChildWidgets();
    for (int32 I = 0; I < Num; ++I)
    {
        UWidget* Child = Parent->GetChildWidgetAt(I);
        if (!Child) continue;
        Out.Add(Child);
        if (bRecurse) CollectChildren(Child, Out, true);
    }
}

void UWidgetTree::GetChildWidgets(UWidget* Parent, TArray<UWidget*>& Widgets)
{
    CollectChildren(Parent, Widgets, true);
}

void UWidgetTree::GetAllWidgets(TArray<UWidget*>& Widgets) const
{
    if (!RootWidget) return;
    Widgets.Add(RootWidget);
    CollectChildren(RootWidget, Widgets, true);
}

void UWidgetTree::ForEachWidget(const TFunction<void(UWidget*)>& Predicate) const
{
    // Predicate runs over a finished list, so changing the tree inside it does not disturb the
    // walk.
    TArray<UWidget*> All;
    GetAllWidgets(All);
    for (UWidget* W : All) Predicate(W);
}

UWidget* UWidgetTree::FindWidget(const FName& Name) const
{
    if (Name.IsNone()) return nullptr;
    TArray<UWidget*> All;
    GetAllWidgets(All);
    // Placed widgets win over an unplaced one of the same name.
    for (UWidget* W : All)
        if (W->GetFName() == Name) return W;
    // Built but not placed yet.
    for (UObject* O : GetOwnedObjects())
        if (UWidget* W = Cast<UWidget>(O); W && IsValid(W) && W->GetFName() == Name) return W;
    return nullptr;
}

bool UWidgetTree::RemoveWidget(UWidget* Widget)
{
    if (!Widget) return false;
    if (Widget == RootWidget)
    {
        RootWidget = nullptr;
        return true;
    }
    if (UPanelWidget* Parent = Widget->GetParent()) return Parent->RemoveChild(Widget);
    return false;
}
