/*
 * Carries input to widget handlers and their answers back. The event classes share modifier and
 * repeat state through FInputEvent and offer no setters, so a handler only reads them and states
 * its wishes in an FReply. A reply starts as handled or unhandled and can then gather capture,
 * release and focus requests. It merely records these; acting on them is up to the code that
 * receives it.
 */
#pragma once
// The events widgets receive (keys, characters, the pointer, focus) and the reply that says whether a
// widget handled one.
#include "Engine/Core/Map.h"
#include "Engine/Input/Keys.h"
#include "Engine/UI/SlateTypes.h"

class UWidget;

// Whether a handler took the event; an unhandled event goes on to the widget's parents.
class FReply
{
public:
    // The value constructor is private, so a new reply starts from Handled() or Unhandled() and
    // requests are chained onto it, as in FReply::Handled().CaptureMouse(this).
    static FReply Handled() { return FReply(true); }
    static FReply Unhandled() { return FReply(false); }
    bool IsEventHandled() const { return bHandled; }

    // Routes the pointer to Widget until released (drags), or lets go of it.
    FReply& CaptureMouse(UWidget* Widget) { MouseCaptor = Widget; return *this; }
    // A separate flag from the captor: neither call clears the other, so one reply can carry both
    // requests.
    FReply& ReleaseMouseCapture() { bReleaseMouseCapture = true; return *this; }
    // Null stands for no request, so passing nullptr leaves a fresh reply as it was and cannot ask
    // for focus to be cleared.
    FReply& SetUserFocus(UWidget* Widget) { FocusRecipient = Widget; return *this; }
    UWidget* GetMouseCaptor() const { return MouseCaptor; }
    bool ShouldReleaseMouse() const { return bReleaseMouseCapture; }
    UWidget* GetFocusRecipient() const { return FocusRecipient; }

private:
    explicit FReply(bool bInHandled) : bHandled(bInHandled) {}
    bool bHandled = false;
    bool bReleaseMouseCapture = false;
    UWidget* MouseCaptor = nullptr;
    UWidget* FocusRecipient = nullptr;
};

struct FModifierKeysState
{
    bool bIsShiftDown = false;
    bool bIsControlDown = false;
    bool bIsAltDown = false;
    bool bIsCommandDown = false;
};

class FInputEvent
{
public:
    FInputEvent() = default;
    explicit FInputEvent(const FModifierKeysState& InModifiers, bool bInIsRepeat = false)
        : Modifiers(InModifiers), bIsRepeat(bInIsRepeat)
    {
    }
    bool IsRepeat() const { return bIsRepeat; }
    bool IsShiftDown() const { return Modifiers.bIsShiftDown; }
    bool IsControlDown() const { return Modifiers.bIsControlDown; }
    bool IsAltDown() const { return Modifiers.bIsAltDown; }
    bool IsCommandDown() const { return Modifiers.bIsCommandDown; }
    const FModifierKeysState& GetModifierKeys() const { return Modifiers; }
    // There is a single user, index 0, here as in FFocusEvent::GetUser.
    int32 GetUserIndex() const { return 0; }

protected:
    FModifierKeysState Modifiers;
    bool bIsRepeat = false;
};

class FKeyEvent : public FInputEvent
{
public:
    FKeyEvent() = default;
    // Not explicit: a bare FKey converts to a key event with no modifiers, no repeat and character
    // 0.
    FKeyEvent(const FKey& InKey, const FModifierKeysState& InModifiers = FModifierKeysState(), bool bInIsRepeat = false,
              uint32 InCharacterCode = 0)
        : FInputEvent(InModifiers, bInIsRepeat), Key(InKey), CharacterCode(InCharacterCode)
    {
    }
    const FKey& GetKey() const { return Key; }
    uint32 GetCharacter() const { return CharacterCode; }

private:
    FKey Key;
    uint32 CharacterCode = 0;
};

// One typed character (a Unicode code point).
class FCharacterEvent : public FInputEvent
{
public:
    FCharacterEvent() = default;
    explicit FCharacterEvent(uint32 InCharacter, const FModifierKeysState& InModifiers = FModifierKeysState(),
                             bool bInIsRepeat = false)
        : FInputEvent(InModifiers, bInIsRepeat), Character(InCharacter)
    {
    }
    uint32 GetCharacter() const { return Character; }

private:
    uint32 Character = 0;
};

// A snapshot: positions, pressed buttons and wheel delta are held by value, so later input does
// not alter an event already built.
class FPointerEvent : public FInputEvent
{
public:
    FPointerEvent() = default;
    // Passes only the modifiers to the base, so IsRepeat() is false for pointer events.
    FPointerEvent(const FVector2D& InScreenPosition, const FVector2D& InLastScreenPosition, const TSet<FKey>& InPressed,
                  const FKey& InEffectingButton, float InWheelDelta, const FModifierKeysState& InModifiers)
        : FInputEvent(InModifiers), ScreenSpacePosition(InScreenPosition), LastScreenSpacePosition(InLastScreenPosition),
          PressedButtons(InPressed), EffectingButton(InEffectingButton), WheelDelta(InWheelDelta)
    {
    }
    const FVector2D& GetScreenSpacePosition() const { return ScreenSpacePosition; }
    const FVector2D& GetLastScreenSpacePosition() const { return LastScreenSpacePosition; }
    // Measured in screen space, not in a widget's local units: moving from (100, 50) to (104, 47)
    // gives (4, -3).
    FVector2D GetCursorDelta() const { return ScreenSpacePosition - LastScreenSpacePosition; }
    const FKey& GetEffectingButton() const { return EffectingButton; }
    // Asks the set of held buttons, which is stored apart from the effecting button; the
    // constructor does not make the two agree.
    bool IsMouseButtonDown(const FKey& Button) const { return PressedButtons.Contains(Button); }
    const TSet<FKey>& GetPressedButtons() const { return PressedButtons; }
    float GetWheelDelta() const { return WheelDelta; }

private:
    FVector2D ScreenSpacePosition;
    FVector2D LastScreenSpacePosition;
    TSet<FKey> PressedButtons;
    FKey EffectingButton;
    float WheelDelta = 0.f;
};

namespace EFocusCause
{
enum Type : uint8
{
    Mouse,
    Navigation,
    SetDirectly,
    Cleared,
    OtherWidgetLostFocus,
    WindowActivate
};
}

class FFocusEvent
{
public:
    FFocusEvent() = default;
    explicit FFocusEvent(EFocusCause::Type InCause) : Cause(InCause) {}
    EFocusCause::Type GetCause() const { return Cause; }
    int32 GetUser() const { return 0; }

private:
    // A default event reports SetDirectly, so pass the cause when the focus moved in another way.
    EFocusCause::Type Cause = EFocusCause::SetDirectly;
};
