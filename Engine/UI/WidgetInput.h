#pragma once
// Input into widgets: keys, typed characters and the pointer, from the input router (the window or a
// test's scripted input) or called directly. Keys go to the focused widget and bubble up to its
// parents (after a preview pass from the root down); with nothing focused they go to the top-most
// active screen. An unhandled back key (Escape, the pad's right face button or its back button)
// asks the active screens to go back. The pointer hits the top-most visible, hit-testable widget
// painted last frame; events bubble from it up. Whatever a widget handles is kept from the game.
// While a shown text entry has focus the keyboard is its alone: every key goes to it and to nothing
// else (no pre-processor, no screen's own keys, no back action, no game binding), used or not.
#include "Engine/Core/Map.h"
#include "Engine/Object/ObjectPtr.h"
#include "Engine/UI/SlateEvents.h"

class UWidget;

class FWidgetInput
{
public:
    static FWidgetInput& Get();

    // Makes the input router hand keys, characters and the cursor to the widgets first.
    void RegisterWithInputRouter();

    bool ProcessKeyDown(const FKeyEvent& InKeyEvent);
    bool ProcessKeyUp(const FKeyEvent& InKeyEvent);
    bool ProcessKeyChar(const FCharacterEvent& InCharEvent);
    // Pointer positions are viewport pixels.
    bool ProcessMouseMove(const FVector2D& ScreenPosition);
    bool ProcessMouseButtonDown(const FKey& Button);
    bool ProcessMouseButtonUp(const FKey& Button);
    bool ProcessMouseWheel(float WheelDelta);
    // Moves the cursor there, then presses and releases the button.
    bool Click(const FVector2D& ScreenPosition, const FKey& Button = EKeys::LeftMouseButton);
    // Key down then up.
    bool PressKey(const FKey& Key);
    const FVector2D& GetCursorPosition() const { return Cursor; }
    const FModifierKeysState& GetModifierKeys() const { return Modifiers; }

    void SetFocus(UWidget* Widget, EFocusCause::Type Cause = EFocusCause::SetDirectly);
    void ClearFocus(EFocusCause::Type Cause = EFocusCause::Cleared) { SetFocus(nullptr, Cause); }
    UWidget* GetFocusedWidget() const { return Focused.Get(); }
    // The focused text entry while it is shown in the viewport and enabled, else null.
    UWidget* GetFocusedTextEntry() const;
    bool IsHovered(const UWidget* Widget) const;
    void CaptureMouse(UWidget* Widget);
    void ReleaseMouseCapture();
    UWidget* GetMouseCaptor() const { return Captor.Get(); }

    void OnWidgetDestroyed(UWidget* Widget);
    // Focus, hover and capture inside a widget that left the viewport are dropped.
    void OnWidgetLeftViewport(UWidget* Widget);
    void Reset();

private:
    TArray<UWidget*> PathToFocus() const;
    TArray<UWidget*> HitPath() const;
    FPointerEvent MakePointerEvent(const FKey& Button, float WheelDelta) const;
    void UpdateHover(const TArray<UWidget*>& Path);
    bool ApplyReply(const FReply& Reply, UWidget* Handler);
    bool RouteBack(const FKeyEvent& InKeyEvent);

    TWeakObjectPtr<UWidget> Focused;
    TWeakObjectPtr<UWidget> Captor;
    TArray<TWeakObjectPtr<UWidget>> Hovered;
    FVector2D Cursor = FVector2D(0, 0);
    FVector2D LastCursor = FVector2D(0, 0);
    TSet<FKey> PressedButtons;
    FModifierKeysState Modifiers;
    FString PendingUtf8;
    int32 PendingUtf8Length = 0;
};
