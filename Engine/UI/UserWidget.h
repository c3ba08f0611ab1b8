#pragma once
// UUserWidget: a widget made of a tree of widgets, built in code, with the game's hooks: initialised
// once, constructed each time it joins the viewport's tree and destructed when it leaves, ticked and
// painted while shown, and told of keys, the mouse and focus.
#include "Engine/Object/ObjectPtr.h"
#include "Engine/UI/Widget.h"
#include "Engine/UI/WidgetTree.h"

class UGameInstance;
class UWorld;

class UUserWidget : public UWidget
{
    KP_CLASS(UUserWidget, UWidget)

public:
    UUserWidget();

    UWidgetTree* WidgetTree = nullptr;
    FLinearColor ColorAndOpacity = FLinearColor(1.f, 1.f, 1.f, 1.f);
    FSlateColor ForegroundColor;
    bool bIsFocusable = false;

    // Makes the tree and runs NativeOnInitialized, once. CreateWidget calls it.
    bool Initialize();
    bool IsInitialized() const { return bInitialized; }
    bool IsConstructed() const { return bConstructed; }

    void AddToViewport(int32 ZOrder = 0);
    void AddToPlayerScreen(int32 ZOrder = 0) { AddToViewport(ZOrder); }
    void RemoveFromParent() override;
    bool IsInViewport() const { return bAddedToViewport; }
    // Placement in the viewport (fills it unless set): position in layout units, or in pixels when
    // bRemoveDPIScale is false.
    void SetPositionInViewport(FVector2D Position, bool bRemoveDPIScale = true);
    void SetDesiredSizeInViewport(FVector2D Size);
    void SetAnchorsInViewport(const FAnchors& Anchors);
    void SetAlignmentInViewport(FVector2D Alignment);

    APlayerController* GetOwningPlayer() const override { return OwningPlayer.Get(); }
    void SetOwningPlayer(APlayerController* InPlayer);
    template <typename T>
    T* GetOwningPlayer() const { return Cast<T>(GetOwningPlayer()); }
    class APawn* GetOwningPlayerPawn() const;

    UWidget* GetWidgetFromName(const FName& Name) const { return WidgetTree ? WidgetTree->FindWidget(Name) : nullptr; }
    UWidget* GetRootWidget() const { return WidgetTree ? WidgetTree->RootWidget : nullptr; }
    void SetColorAndOpacity(const FLinearColor& InColor) { ColorAndOpacity = InColor; }
    void SetForegroundColor(const FSlateColor& InColor) { ForegroundColor = InColor; }
    void SetIsFocusable(bool bInFocusable) { bIsFocusable = bInFocusable; }
    bool IsFocusable() const { return bIsFocusable; }
    bool SupportsKeyboardFocus() const override { return bIsFocusable; }
    UWorld* GetWorld() const override;

    int32 GetNumChildWidgets() const override { return GetRootWidget() ? 1 : 0; }
    UWidget* GetChildWidgetAt(int32 Index) const override { return Index == 0 ? GetRootWidget() : nullptr; }

    FReply HandleKeyDown(const FGeometry& G, const FKeyEvent& E) override { return NativeOnKeyDown(G, E); }
    FReply HandleKeyUp(const FGeometry& G, const FKeyEvent& E) override { return NativeOnKeyUp(G, E); }
    FReply HandlePreviewKeyDown(const FGeometry& G, const FKeyEvent& E) override { return NativeOnPreviewKeyDown(G, E); }
    FReply HandleKeyChar(const FGeometry& G, const FCharacterEvent& E) override { return NativeOnKeyChar(G, E); }
    FReply HandleMouseButtonDown(const FGeometry& G, const FPointerEvent& E) override { return NativeOnMouseButtonDown(G, E); }
    FReply HandleMouseButtonUp(const FGeometry& G, const FPointerEvent& E) override { return NativeOnMouseButtonUp(G, E); }
    FReply HandleMouseButtonDoubleClick(const FGeometry& G, const FPointerEvent& E) override
    {
        return NativeOnMouseButtonDoubleClick(G, E);
    }
    FReply HandleMouseMove(const FGeometry& G, const FPointerEvent& E) override { return NativeOnMouseMove(G, E); }
    FReply HandleMouseWheel(const FGeometry& G, const FPointerEvent& E) override { return NativeOnMouseWheel(G, E); }
    void HandleMouseEnter(const FGeometry& G, const FPointerEvent& E) override { NativeOnMouseEnter(G, E); }
    void HandleMouseLeave(const FPointerEvent& E) override { NativeOnMouseLeave(E); }
    FReply HandleFocusReceived(const FGeometry& G, const FFocusEvent& E) override { return NativeOnFocusReceived(G, E); }
    void HandleFocusLost(const FFocusEvent& E) override { NativeOnFocusLost(E); }

protected:
    virtual void NativeOnInitialized() {}
    virtual void NativePreConstruct() {}
    virtual void NativeConstruct() {}
    virtual void NativeDestruct() {}
    virtual void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) {}
    // Draws over the widget's tree; returns the highest layer used.
    virtual int32 NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                              FSlateWindowElementList& OutDrawElements, int32 LayerId,
                              const FWidgetStyle& InWidgetStyle) const
    {
        return LayerId;
    }
    virtual FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) { return FReply::Unhandled(); }
    virtual FReply NativeOnKeyUp(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) { return FReply::Unhandled(); }
    virtual FReply NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) { return FReply::Unhandled(); }
    virtual FReply NativeOnKeyChar(const FGeometry& InGeometry, const FCharacterEvent& InCharEvent) { return FReply::Unhandled(); }
    virtual FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) { return FReply::Unhandled(); }
    virtual FReply NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) { return FReply::Unhandled(); }
    virtual FReply NativeOnMouseButtonDoubleClick(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
    {
        return FReply::Unhandled();
    }
    virtual FReply NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) { return FReply::Unhandled(); }
    virtual FReply NativeOnMouseWheel(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) { return FReply::Unhandled(); }
    virtual void NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) {}
    virtual void NativeOnMouseLeave(const FPointerEvent& InMouseEvent) {}
    virtual FReply NativeOnFocusReceived(const FGeometry& InGeometry, const FFocusEvent& InFocusEvent) { return FReply::Unhandled(); }
    virtual void NativeOnFocusLost(const FFocusEvent& InFocusEvent) {}

    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    void ArrangeChildren(const FGeometry& MyGeometry) override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) override;
    void TickWidget(const FGeometry& MyGeometry, float DeltaTime) override;
    bool TicksWhenPainted() const override { return true; }
    void OnLiveChanged(bool bLive) override;

public:
    // Where the viewport places this widget.
    FAnchors ViewportAnchors = FAnchors(0.f, 0.f, 1.f, 1.f);
    FMargin ViewportOffsets;
    FVector2D ViewportAlignment = FVector2D(0, 0);
    bool bViewportSizeSet = false;
    // Kept wholly inside the viewport however near its edge the placement puts it (a prompt standing
    // over a point in the world); a widget larger than the viewport keeps its top left corner in view.
    bool bKeepInsideViewport = false;
    int32 ViewportZOrder = 0;

private:
    TWeakObjectPtr<APlayerController> OwningPlayer;
    bool bInitialized = false;
    bool bConstructed = false;
};

// Makes a user widget of WidgetClass (a UUserWidget subclass) and initialises it. The owner is a
// player controller, a world, a game instance, a widget or a widget tree; the widget's owning player
// comes from it. nullptr when the class is not a concrete user widget class.
UUserWidget* KpCreateWidget(UObject* Owner, UClass* WidgetClass, FName WidgetName);

template <typename T = UUserWidget, typename OwnerType = UObject>
T* CreateWidget(OwnerType* Owner, UClass* WidgetClass = T::StaticClass(), FName WidgetName = NAME_None)
{
    if (!WidgetClass) WidgetClass = T::StaticClass();
    if (!WidgetClass->IsChildOf(T::StaticClass())) return nullptr;
    UObject* OwnerObject = const_cast<UObject*>(static_cast<const UObject*>(Owner));
    return static_cast<T*>(KpCreateWidget(OwnerObject, WidgetClass, WidgetName));
}
