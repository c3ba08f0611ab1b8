/*
 * Turns raw key, character and mouse input into events, walks them through the widget tree and
 * reports whether something consumed them. The handlers registered with the input router feed the
 * Process methods, which can also be called directly. A typical Process method updates the tracked
 * state, builds an event from it, offers that to the Slate application's pre-processing, then
 * tries widgets from the end of a root-first path back to its start. ApplyReply turns a widget's
 * answer into capture and focus changes and ends the walk once the event is handled. Focus, captor
 * and hover are held as weak pointers, so each use has to expect null.
 */
#include "Engine/UI/WidgetInput.h"

#include "Engine/Input/InputRouter.h"
#include "Engine/UI/CommonActivatableWidget.h"
#include "Engine/UI/FontMeasure.h"
#include "Engine/UI/SlateApplication.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/Widget.h"

FWidgetInput& FWidgetInput::Get()
{
    // Allocated once and never deleted, so calls made while other statics are torn down at exit
    // still find a live object.
    static FWidgetInput* Input = new FWidgetInput();
    return *Input;
}

// Installs three callbacks that look the singleton up again through Get and capture nothing. Their
// return value tells the router whether the input was consumed.
void FWidgetInput::RegisterWithInputRouter()
{
    FInputRouter& Router = FInputRouter::Get();
    Router.SetWidgetKeyHandler([](const FKey& Key, EInputEvent Event) {
        FWidgetInput& In = FWidgetInput::Get();
        if (Key.IsMouseButton())
        {
            // A button event carries no position, so the cursor is read from the router before any
            // hit test uses it.
            In.Cursor = FInputRouter::Get().GetMousePosition();
            // Pre-processing sees a double click as such first. If it declines, the event goes on
            // as an ordinary button down, so the second press of a double click runs the same
            // focus and bubbling steps as the first.
            if (Event == IE_DoubleClick &&
                FSlateApplication::Get().PreProcessPointer(FSlateApplication::EPreProcess::MouseButtonDoubleClick,
                                                           In.MakePointerEvent(Key, 0.f)))
                return true;
            if (Event == IE_Pressed || Event == IE_DoubleClick) return In.ProcessMouseButtonDown(Key);
            if (Event == IE_Released) return In.ProcessMouseButtonUp(Key);
            return false;
        }
        // The wheel arrives as two keys. A press counts as one step, +1 for up and -1 for down,
        // and the matching release is reported as unhandled.
        if (Key == EKeys::MouseScrollUp || Key == EKeys::MouseScrollDown)
            return Event == IE_Pressed && In.ProcessMouseWheel(Key == EKeys::MouseScrollUp ? 1.f : -1.f);
        if (Event == IE_Pressed || Event == IE_Repeat)
            return In.ProcessKeyDown(FKeyEvent(Key, In.Modifiers, Event == IE_Repeat));
        if (Event == IE_Released) return In.ProcessKeyUp(FKeyEvent(Key, In.Modifiers));
        return false;
    });
    Router.SetWidgetCharHandler([](TCHAR Character) {
        FWidgetInput& In = FWidgetInput::Get();
        // Characters arrive as UTF-8 bytes; gather a whole code point before passing it on.
        const unsigned char Byte = static_cast<unsigned char>(Character);
        if (Byte < 0x80)
        {
            // A plain ASCII byte is complete by itself and abandons any sequence left half
            // gathered.
            In.PendingUtf8Length = 0;
            return In.ProcessKeyChar(FCharacterEvent(Byte, In.Modifiers));
        }
        // Bytes of the form 10xxxxxx continue a sequence; anything else here starts one. The lead
        // byte gives the total length: 0xC3 means 2 bytes, 0xE2 means 3, 0xF0 and up means 4.
        if ((Byte & 0xC0) != 0x80)
        {
            In.PendingUtf8 = FString();
            In.PendingUtf8Length = Byte >= 0xF0 ? 4 : (Byte >= 0xE0 ? 3 : 2);
        }
        // A continuation byte with no lead byte before it is dropped.
        if (In.PendingUtf8Length == 0) return false;
        In.PendingUtf8.Std() += char(Byte);
        // An unfinished sequence reports its bytes as consumed, so the fragments go no further.
        if (int32(In.PendingUtf8.Std().size()) < In.PendingUtf8Length) return true;
        const std::string& S = In.PendingUtf8.Std();
        // The mask strips the length bits from the lead byte, then each continuation byte adds six
        // bits. For E2 82 AC the length is 3, the mask is 0xFF >> 4 = 0x0F and Code starts at 2;
        // it becomes 0x82, then 0x20AC, the euro sign.
        uint32 Code = uint32(static_cast<unsigned char>(S[0])) & (0xFF >> (In.PendingUtf8Length + 1));
        for (size_t I = 1; I < S.size(); ++I) Code = (Code << 6) | (uint32(static_cast<unsigned char>(S[I])) & 0x3F);
        In.PendingUtf8Length = 0;
        return In.ProcessKeyChar(FCharacterEvent(Code, In.Modifiers));
    });
    Router.SetWidgetMouseMoveHandler([](const FVector2D& Position) { FWidgetInput::Get().ProcessMouseMove(Position); });
}

// Root first, focused widget last, so a forward walk previews and a backward walk bubbles. Empty
// when nothing has focus or the focused widget is gone.
TArray<UWidget*> FWidgetInput::PathToFocus() const
{
    TArray<UWidget*> Path;
    for (UWidget* W = Focused.Get(); W; W = W->GetLogicalParent()) Path.Insert(W, 0);
    return Path;
}

// Uses the grid's entries at the current cursor and skips those whose widget has since gone.
// Callers treat the last element as the innermost widget.
TArray<UWidget*> FWidgetInput::HitPath() const
{
    const FHitTestGrid& Grid = FUIViewport::Get().GetHitTestGrid();
    TArray<UWidget*> Path;
    for (int32 Index : Grid.HitTestPath(Cursor))
        if (UWidget* W = Grid.GetEntries()[Index].Widget.Get()) Path.Add(W);
    return Path;
}

static void UpdateModifiers(FModifierKeysState& M, const FKey& Key, bool bDown)
{
    if (Key == EKeys::LeftShift || Key == EKeys::RightShift) M.bIsShiftDown = bDown;
    else if (Key == EKeys::LeftControl || Key == EKeys::RightControl) M.bIsControlDown = bDown;
    else if (Key == EKeys::LeftAlt || Key == EKeys::RightAlt) M.bIsAltDown = bDown;
    else if (Key == EKeys::LeftCommand || Key == EKeys::RightCommand) M.bIsCommandDown = bDown;
}

// The modifiers held (as tracked here) plus any the caller's event carries.
static FModifierKeysState WithEventModifiers(const FModifierKeysState& Held, const FInputEvent& Event)
{
    // Works on a copy, so modifiers carried by one event do not stick in the tracked state.
    FModifierKeysState M = Held;
    M.bIsShiftDown |= Event.IsShiftDown();
    M.bIsControlDown |= Event.IsControlDown();
    M.bIsAltDown |= Event.IsAltDown();
    M.bIsCommandDown |= Event.IsCommandDown();
    return M;
}

// An unhandled reply has no effect, even if it names a captor or focus recipient. Release is
// applied after capture, so a reply asking for both ends with no captor. Setting focus can
// re-enter this method with the recipient's own reply.
bool FWidgetInput::ApplyReply(const FReply& Reply, UWidget* Handler)
{
    if (!Reply.IsEventHandled()) return false;
    if (Reply.GetMouseCaptor()) CaptureMouse(Reply.GetMouseCaptor());
    if (Reply.ShouldReleaseMouse()) ReleaseMouseCapture();
    if (Reply.GetFocusRecipient()) SetFocus(Reply.GetFocusRecipient(), EFocusCause::SetDirectly);
    return true;
}

// Null does not mean focus was cleared: a disabled or hidden entry stays in Focused, and its keys
// then take the normal route.
UWidget* FWidgetInput::GetFocusedTextEntry() const
{
    UWidget* W = Focused.Get();
    if (!W || !W->IsTextEntry() || !W->IsEnabledInHierarchy()) return nullptr;
    // A box that was hidden or left the screen while focused gives the keyboard back.
    for (const UWidget* Up = W; Up; Up = Up->GetLogicalParent())
        if (!Up->IsVisible()) return nullptr;
    return W->IsLive() ? W : nullptr;
}

// Keyboard keys only: the pad and the mouse are not typing.
static bool IsTypingKey(const FKey& Key)
{
    return !Key.IsGamepadKey() && !Key.IsMouseButton();
}

bool FWidgetInput::ProcessKeyDown(const FKeyEvent& InKeyEvent)
{
    // Updated before the event is built, so the press of a Shift key already reports Shift as
    // down.
    UpdateModifiers(Modifiers, InKeyEvent.GetKey(), true);
    const FKeyEvent Event(InKeyEvent.GetKey(), WithEventModifiers(Modifiers, InKeyEvent), InKeyEvent.IsRepeat(),
                          InKeyEvent.GetCharacter());
    // The reply is still applied for its focus and capture requests, but the result is true either
    // way. Gamepad keys fail IsTypingKey and take the normal route even while an entry has focus.
    if (UWidget* Entry = GetFocusedTextEntry(); Entry && IsTypingKey(Event.GetKey()))
    {
        ApplyReply(Entry->HandleKeyDown(Entry->GetCachedGeometry(), Event), Entry);
        return true;
    }
    if (FSlateApplication::Get().PreProcessKey(FSlateApplication::EPreProcess::KeyDown, Event)) return true;

    TArray<UWidget*> Path = PathToFocus();
    if (Path.IsEmpty())
        if (UCommonActivatableWidget* Active = UCommonActivatableWidget::GetTopActiveWidget())
            for (UWidget* W = Active; W; W = W->GetLogicalParent()) Path.Insert(W, 0);

    // Preview from the root down, then the event from the target up.
    for (UWidget* W : Path)
        if (IsValid(W) && W->IsEnabledInHierarchy() && ApplyReply(W->HandlePreviewKeyDown(W->GetCachedGeometry(), Event), W))
            return true;
    for (int32 I = Path.Num() - 1; I >= 0; --I)
    {
        // The path holds raw pointers and an earlier handler may have destroyed a widget, hence
        // the check at each step. A disabled widget is skipped, not a barrier: the event still
        // reaches its enabled ancestors.
        UWidget* W = Path[I];
        if (IsValid(W) && W->IsEnabledInHierarchy() && ApplyReply(W->HandleKeyDown(W->GetCachedGeometry(), Event), W))
            return true;
    }
    const FKey& Key = Event.GetKey();
    // Repeats are excluded so that holding Escape does not back out of one screen after another.
    if (!Event.IsRepeat() &&
        (Key == EKeys::Escape || Key == EKeys::Gamepad_FaceButton_Right || Key == EKeys::Gamepad_Special_Left))
        return RouteBack(Event);
    return false;
}

// Asks the active screens from the top down and stops at the first that accepts, so one press
// triggers at most one back action.
bool FWidgetInput::RouteBack(const FKeyEvent& InKeyEvent)
{
    for (UCommonActivatableWidget* W : UCommonActivatableWidget::GetActiveWidgetsTopFirst())
        if (W->HandleBackAction()) return true;
    return false;
}

// Mirrors ProcessKeyDown without the preview pass and the back action. The modifier is cleared
// first, so the release of a Shift key no longer reports it through the tracked state.
bool FWidgetInput::ProcessKeyUp(const FKeyEvent& InKeyEvent)
{
    UpdateModifiers(Modifiers, InKeyEvent.GetKey(), false);
    const FKeyEvent Event(InKeyEvent.GetKey(), WithEventModifiers(Modifiers, InKeyEvent), false, InKeyEvent.GetCharacter());
    if (UWidget* Entry = GetFocusedTextEntry(); Entry && IsTypingKey(Event.GetKey()))
    {
        ApplyReply(Entry->HandleKeyUp(Entry->GetCachedGeometry(), Event), Entry);
        return true;
    }
    if (FSlateApplication::Get().PreProcessKey(FSlateApplication::EPreProcess::KeyUp, Event)) return true;
    TArray<UWidget*> Path = PathToFocus();
    if (Path.IsEmpty())
        if (UCommonActivatableWidget* Active = UCommonActivatableWidget::GetTopActiveWidget())
            for (UWidget* W = Active; W; W = W->GetLogicalParent()) Path.Insert(W, 0);
    for (int32 I = Path.Num() - 1; I >= 0; --I)
    {
        UWidget* W = Path[I];
        if (IsValid(W) && W->IsEnabledInHierarchy() && ApplyReply(W->HandleKeyUp(W->GetCachedGeometry(), Event), W))
            return true;
    }
    return false;
}

// Characters go only along the focus path: there is no pre-processing and no fallback to the
// active screen, so with nothing focused this returns false.
bool FWidgetInput::ProcessKeyChar(const FCharacterEvent& InCharEvent)
{
    const TArray<UWidget*> Path = PathToFocus();
    for (int32 I = Path.Num() - 1; I >= 0; --I)
    {
        UWidget* W = Path[I];
        if (IsValid(W) && W->IsEnabledInHierarchy() && ApplyReply(W->HandleKeyChar(W->GetCachedGeometry(), InCharEvent), W))
            return true;
    }
    return false;
}

FPointerEvent FWidgetInput::MakePointerEvent(const FKey& Button, float WheelDelta) const
{
    return FPointerEvent(Cursor, LastCursor, PressedButtons, Button, WheelDelta, Modifiers);
}

// Compares the new path with the stored one. Going from A, B, C to A, D makes C leave, then B,
// then D enter, while A hears nothing. Disabled widgets are notified too. Hovered is replaced
// last, so a handler asking IsHovered still gets the previous state.
void FWidgetInput::UpdateHover(const TArray<UWidget*>& Path)
{
    const FPointerEvent Event = MakePointerEvent(FKey(), 0.f);
    // Leaves first (innermost first), then enters (outermost first).
    for (int32 I = Hovered.Num() - 1; I >= 0; --I)
    {
        UWidget* W = Hovered[I].Get();
        if (W && !Path.Contains(W)) W->HandleMouseLeave(Event);
    }
    TArray<TWeakObjectPtr<UWidget>> NewHovered;
    for (UWidget* W : Path)
    {
        const bool bWasHovered = Hovered.IndexOfByPredicate([W](const TWeakObjectPtr<UWidget>& H) { return H.Get() == W; }) != INDEX_NONE;
        NewHovered.Add(W);
        if (!bWasHovered) W->HandleMouseEnter(W->GetCachedGeometry(), Event);
    }
    Hovered = MoveTemp(NewHovered);
}

bool FWidgetInput::IsHovered(const UWidget* Widget) const
{
    // The null test matters: an expired weak pointer also yields null and would otherwise match a
    // null Widget.
    return Widget && Hovered.IndexOfByPredicate([Widget](const TWeakObjectPtr<UWidget>& H) { return H.Get() == Widget; }) != INDEX_NONE;
}

bool FWidgetInput::ProcessMouseMove(const FVector2D& ScreenPosition)
{
    LastCursor = Cursor;
    Cursor = ScreenPosition;
    const TArray<UWidget*> Path = HitPath();
    // Hover is refreshed before pre-processing and capture are considered, so it follows the
    // cursor even when the move itself is consumed or captured.
    UpdateHover(Path);
    const FPointerEvent Event = MakePointerEvent(FKey(), 0.f);
    if (FSlateApplication::Get().PreProcessPointer(FSlateApplication::EPreProcess::MouseMove, Event)) return true;
    // A captor receives the move wherever the cursor is, and its answer is final: nothing bubbles
    // to its parents.
    if (UWidget* C = Captor.Get()) return ApplyReply(C->HandleMouseMove(C->GetCachedGeometry(), Event), C);
    for (int32 I = Path.Num() - 1; I >= 0; --I)
    {
        UWidget* W = Path[I];
        if (IsValid(W) && W->IsEnabledInHierarchy() && ApplyReply(W->HandleMouseMove(W->GetCachedGeometry(), Event), W))
            return true;
    }
    return false;
}

bool FWidgetInput::ProcessMouseButtonDown(const FKey& Button)
{
    // Added before the event is built, so the event's pressed set includes this button.
    // ProcessMouseButtonUp removes it equally early.
    PressedButtons.Add(Button);
    const FPointerEvent Event = MakePointerEvent(Button, 0.f);
    if (FSlateApplication::Get().PreProcessPointer(FSlateApplication::EPreProcess::MouseButtonDown, Event)) return true;
    if (UWidget* C = Captor.Get()) return ApplyReply(C->HandleMouseButtonDown(C->GetCachedGeometry(), Event), C);

    const TArray<UWidget*> Path = HitPath();
    // A click moves focus to the nearest focusable widget under it, or clears it.
    UWidget* FocusTarget = nullptr;
    for (int32 I = Path.Num() - 1; I >= 0 && !FocusTarget; --I)
        if (Path[I]->SupportsKeyboardFocus() && Path[I]->IsEnabledInHierarchy()) FocusTarget = Path[I];
    // Focus moves before the press is delivered, so a handler's reply can still send it elsewhere.
    // A press that was pre-processed or captured returned earlier and leaves focus alone.
    if (FocusTarget != Focused.Get()) SetFocus(FocusTarget, EFocusCause::Mouse);

    for (int32 I = Path.Num() - 1; I >= 0; --I)
    {
        UWidget* W = Path[I];
        if (IsValid(W) && W->IsEnabledInHierarchy() && ApplyReply(W->HandleMouseButtonDown(W->GetCachedGeometry(), Event), W))
            return true;
    }
    return false;
}

bool FWidgetInput::ProcessMouseButtonUp(const FKey& Button)
{
    PressedButtons.Remove(Button);
    const FPointerEvent Event = MakePointerEvent(Button, 0.f);
    if (FSlateApplication::Get().PreProcessPointer(FSlateApplication::EPreProcess::MouseButtonUp, Event)) return true;
    if (UWidget* C = Captor.Get())
    {
        // The captor keeps the pointer until it lets go (a drag ends, an open list closes).
        return ApplyReply(C->HandleMouseButtonUp(C->GetCachedGeometry(), Event), C);
    }
    const TArray<UWidget*> Path = HitPath();
    for (int32 I = Path.Num() - 1; I >= 0; --I)
    {
        UWidget* W = Path[I];
        if (IsValid(W) && W->IsEnabledInHierarchy() && ApplyReply(W->HandleMouseButtonUp(W->GetCachedGeometry(), Event), W))
            return true;
    }
    return false;
}

// Unlike moves and buttons, the wheel ignores the captor and goes to whatever lies under the
// cursor.
bool FWidgetInput::ProcessMouseWheel(float WheelDelta)
{
    const FPointerEvent Event = MakePointerEvent(FKey(), WheelDelta);
    if (FSlateApplication::Get().PreProcessPointer(FSlateApplication::EPreProcess::MouseWheel, Event)) return true;
    const TArray<UWidget*> Path = HitPath();
    for (int32 I = Path.Num() - 1; I >= 0; --I)
    {
        UWidget* W = Path[I];
        if (IsValid(W) && W->IsEnabledInHierarchy() && ApplyReply(W->HandleMouseWheel(W->GetCachedGeometry(), Event), W))
            return true;
    }
    return false;
}

bool FWidgetInput::Click(const FVector2D& ScreenPosition, const FKey& Button)
{
    // The move updates hover and the hit position first. Press and release then both run whatever
    // the press returned, so the button is not left in PressedButtons.
    ProcessMouseMove(ScreenPosition);
    const bool bDown = ProcessMouseButtonDown(Button);
    const bool bUp = ProcessMouseButtonUp(Button);
    return bDown || bUp;
}

bool FWidgetInput::PressKey(const FKey& Key)
{
    const bool bDown = ProcessKeyDown(FKeyEvent(Key, Modifiers));
    const bool bUp = ProcessKeyUp(FKeyEvent(Key, Modifiers));
    return bDown || bUp;
}

void FWidgetInput::SetFocus(UWidget* Widget, EFocusCause::Type Cause)
{
    UWidget* Old = Focused.Get();
    // Also ends the recursion when a widget answers HandleFocusReceived by naming itself as focus
    // recipient.
    if (Old == Widget) return;
    // Stored before the old widget is told, so its handler sees the new state and may override it.
    // If A loses focus to B and A's handler focuses C, Focused is C afterwards and B gets no
    // HandleFocusReceived from this call.
    Focused = Widget;
    if (Old) Old->HandleFocusLost(FFocusEvent(Cause));
    // The old widget's handler may have moved focus on.
    if (Widget && Focused.Get() == Widget) ApplyReply(Widget->HandleFocusReceived(Widget->GetCachedGeometry(), FFocusEvent(Cause)), Widget);
}

// The new captor is in place before the old one is notified. Capturing again with the same widget
// notifies nobody, and passing null acts as a release.
void FWidgetInput::CaptureMouse(UWidget* Widget)
{
    UWidget* Old = Captor.Get();
    Captor = Widget;
    if (Old && Old != Widget) Old->HandleMouseCaptureLost();
}

void FWidgetInput::ReleaseMouseCapture()
{
    UWidget* Old = Captor.Get();
    // Cleared before the notification, so a handler that releases again finds no captor and does
    // not recurse.
    Captor = nullptr;
    if (Old) Old->HandleMouseCaptureLost();
}

// Clears the pointers directly and calls no handlers on the dying widget. Hovered needs no work
// here because its readers tolerate expired entries.
void FWidgetInput::OnWidgetDestroyed(UWidget* Widget)
{
    if (Focused.Get(true) == Widget) Focused = nullptr;
    if (Captor.Get(true) == Widget) Captor = nullptr;
}

void FWidgetInput::OnWidgetLeftViewport(UWidget* Widget)
{
    // Climbs the logical parents, so a descendant is only recognised while its links up to Widget
    // are still in place.
    auto Inside = [Widget](UWidget* W) {
        for (; W; W = W->GetLogicalParent())
            if (W == Widget) return true;
        return false;
    };
    // Focus and capture go through the normal calls, so their loss handlers run. Hover entries are
    // removed without HandleMouseLeave, along with any that have expired.
    if (Inside(Focused.Get())) ClearFocus(EFocusCause::Cleared);
    if (Inside(Captor.Get())) ReleaseMouseCapture();
    Hovered.RemoveAll([&](const TWeakObjectPtr<UWidget>& H) { return !H.Get() || Inside(H.Get()); });
}

// Drops all tracked state without notifying widgets; the router callbacks stay installed.
// PendingUtf8 can keep its old bytes because a zero length blocks continuation bytes and the next
// lead byte empties it.
void FWidgetInput::Reset()
{
    Focused = nullptr;
    Captor = nullptr;
    Hovered.Reset();
    PressedButtons.Empty();
    Modifiers = FModifierKeysState();
    Cursor = LastCursor = FVector2D(0, 0);
    PendingUtf8Length = 0;
}
