/*
 * Turns raw key and axis reports into key bindings and action events, one frame at a time.
 * InputKey and InputAxis only update a key's live state and count its events; ProcessInputStack
 * then freezes those counts for the frame, evaluates the mapped actions and calls the handlers, in
 * that order. The live and frozen halves sit side by side in FKeyState, so an event that arrives
 * while handlers run waits for the next frame. Once no key is touched and every action rests,
 * bSettledIdle lets later frames skip the evaluation.
 */
#include "Engine/Input/PlayerInput.h"

#include <algorithm>
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Input/EnhancedInputComponent.h"
#include "Engine/Input/InputAction.h"
#include "Engine/Input/InputModifier.h"
#include "Engine/Input/InputTrigger.h"
#include "Engine/Input/Keys.h"

KP_IMPLEMENT_CLASS(UPlayerInput)

namespace
{
// Queued events are counted in a byte; a flood between two frames just saturates.
void CountEvent(uint8& Counter)
{
    if (Counter < 255) ++Counter;
}
} // namespace

// Returns whether the event was taken. Events outside the enum's range are refused first, because
// Event indexes QueuedEvents.
bool UPlayerInput::InputKey(const FKey& Key, EInputEvent Event, float Amount, bool bGamepad)
{
    if (!Key.IsValid() || Event >= IE_MAX) return false;
    FKeyState& State = StateOf(Key);
    switch (Event)
    {
    case IE_Pressed:
        // A second press without a release (a lost key-up) counts as the key still being down.
        if (State.bDown) return true;
        State.bDown = true;
        State.Value = Amount;
        break;
    case IE_Released:
        if (!State.bDown && State.QueuedEvents[IE_Pressed] == 0) return false;
        // Value is left as it was: BeginFrameKeys still needs it when the press and the release
        // fall in the same frame.
        State.bDown = false;
        break;
    case IE_Repeat:
        if (!State.bDown) return false;
        break;
    default:
        break;
    }
    CountEvent(State.QueuedEvents[Event]);
    return true;
}

// Mouse axes report movement, so reports add up: 3 and then -1 leave 2 for the frame. Sticks and
// triggers report a position, so the last report wins.
bool UPlayerInput::InputAxis(const FKey& Key, float Delta, float DeltaTime, int32 NumSamples, bool bGamepad)
{
    const FKeyDetails* Details = EKeys::GetKeyDetails(Key);
    if (!Details || !Details->IsAxis1D()) return false;
    FKeyState& State = StateOf(Key);
    State.bRelativeAxis = (Details->Flags & EKeyFlags::Mouse) != 0;
    if (State.bRelativeAxis)
        State.Value += Delta;
    else
        State.Value = Delta;
    State.bDown = State.Value != 0.f;
    CountEvent(State.QueuedEvents[IE_Axis]);
    return true;
}

// Moves the queued counts into FrameEvents and settles each key's FrameValue. Handlers and the
// WasJust queries then see the same events for the whole frame.
void UPlayerInput::BeginFrameKeys(float RealDeltaTime)
{
    bAnyKeyActiveThisFrame = false;
    bAnyKeyEventThisFrame = false;
    for (auto& Pair : KeyStates)
    {
        FKeyState& S = Pair.Value;
        std::memcpy(S.FrameEvents, S.QueuedEvents, sizeof(S.FrameEvents));
        std::memset(S.QueuedEvents, 0, sizeof(S.QueuedEvents));
        if (S.bRelativeAxis)
        {
            // Mouse movement belongs to the frame it arrived in.
            S.FrameValue = S.Value;
            // Cleared after the copy, so a mouse at rest reads 0 next frame without sending a
            // report.
            S.Value = 0.f;
            S.bDown = false;
        }
        else if (S.bDown)
        {
            S.FrameValue = S.Value;
        }
        else
        {
            // Pressed and let go between two frames: the press still counts for this one.
            S.FrameValue = S.FrameEvents[IE_Pressed] > 0 ? S.Value : 0.f;
        }
        // The frame of the press counts as 0, and the time grows from the next one: after two more
        // frames of 0.016 s it is 0.032.
        if (S.FrameEvents[IE_Pressed] > 0) S.TimeDown = 0.f;
        else if (S.bDown) S.TimeDown += RealDeltaTime;
        if (S.FrameValue != 0.f || S.bDown) bAnyKeyActiveThisFrame = true;
        // A held key is active but has no event, so its actions are evaluated while key bindings
        // are skipped. An event sets both flags, including a release that leaves the value at 0.
        for (uint8 Events : S.FrameEvents)
            if (Events) bAnyKeyActiveThisFrame = bAnyKeyEventThisFrame = true;
    }
}

void UPlayerInput::ProcessInputStack(const TArray<UInputComponent*>& InputStack, float DeltaTime, float RealDeltaTime,
                                     bool bGamePaused)
{
    LastRealDelta = RealDeltaTime;
    bPausedFrame = bGamePaused;
    // Must come first, since both steps below read the frozen values. Actions are evaluated before
    // dispatch, which relies on their fresh state and on bSettledIdle.
    BeginFrameKeys(RealDeltaTime);
    EvaluateActions(DeltaTime);
    DispatchKeyBindings(InputStack, bGamePaused);
}

// Works out every running action's state in stages: each mapping's value and triggers, the sum per
// action, the action's own modifiers and triggers, and last the events that follow from the change
// of state.
void UPlayerInput::EvaluateActions(float DeltaTime)
{
    if (bPendingMappings)
    {
        ActiveMappings = MoveTemp(PendingMappings);
        PendingMappings.Reset();
        bPendingMappings = false;
        // Forces a full evaluation even if no key is touched, so that an action whose mapping has
        // just gone can end.
        bSettledIdle = false;
    }
    // Every trigger and modifier turns no input after a frame of no input into no input: while nothing
    // is touched and every action already rests, this frame would come out the same as the last.
    if (bSettledIdle && !bAnyKeyActiveThisFrame && bPausedFrame == bSettledIdlePaused) return;
    // ActionInstances is keyed by raw pointers that later loops dereference. The weak pointer in
    // ActionRefs shows which actions are gone, and their instances are removed before that.
    for (auto It = ActionRefs.CreateIterator(); It; ++It)
    {
        if (It->Value.IsValid()) continue;
        ActionInstances.Remove(It->Key);
        It.RemoveCurrent();
    }

    // What one action gathers from all its mappings this frame. bMapped stays false for an action
    // that is here only to be ended.
    struct FAccumulated
    {
        const UInputAction* Action = nullptr;
        FInputActionValue Value;
        ETriggerState MappingState = ETriggerState::None;
        bool bMappingTriggers = false;
        bool bMapped = false;
        TArray<FKey> Keys;
    };
    TArray<FAccumulated> Actions;
    // Finds or adds an action's entry, starting at zero. Adding may move the array, so a returned
    // reference holds only until the next call.
    auto AccumulatorFor = [&](const UInputAction* Action) -> FAccumulated&
    {
        for (FAccumulated& A : Actions)
            if (A.Action == Action) return A;
        FAccumulated& A = Actions.AddDefaulted_GetRef();
        A.Action = Action;
        A.Value = FInputActionValue(Action->ValueType, FVector(0, 0, 0));
        return A;
    };

    TArray<UInputTrigger*>& NowLive = NowLiveScratch;
    NowLive.Reset();
    for (const FEnhancedActionKeyMapping& Mapping : ActiveMappings)
    {
        const UInputAction* Action = Mapping.Action;
        if (!IsValid(Action)) continue;
        // Collected before the pause check, so the triggers of a mapping that is skipped during
        // pause still count as live and are not reset further down.
        for (UInputTrigger* Trigger : Mapping.Triggers) if (Trigger) NowLive.Add(Trigger);
        // While paused, actions that do not run then keep their state until play resumes.
        if (bPausedFrame && !Action->bTriggerWhenPaused) continue;

        const FKeyState* Key = FindState(Mapping.Key);
        const float Raw = Key ? Key->FrameValue : 0.f;
        // The raw value goes into X; modifiers may move it to another axis before the triggers see
        // it.
        FInputActionValue Value(Action->ValueType, FVector(Raw, 0, 0));
        Value = UInputModifier::ApplyAll(Mapping.Modifiers, this, Value, DeltaTime);
        const ETriggerState State = UInputTrigger::EvaluateAll(Mapping.Triggers, this, Value, DeltaTime);

        FAccumulated& Acc = AccumulatorFor(Action);
        Acc.bMapped = true;
        // A trigger can be at work while its key reads 0, so the state counts as well as the
        // value.
        if (Raw != 0.f || State != ETriggerState::None) Acc.Keys.AddUnique(Mapping.Key);
        Acc.MappingState = std::max(Acc.MappingState, State);
        Acc.bMappingTriggers |= Mapping.Triggers.Num() > 0;
        FVector Sum = Acc.Value.Get<FVector>();
        const FVector V = Value.Get<FVector>();
        // Axes are combined one by one. For 0.4 and -1 on the same axis, Cumulative gives -0.6;
        // otherwise the larger magnitude wins and gives -1. On equal magnitudes the earlier
        // mapping stays.
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            if (Action->AccumulationBehavior == EInputActionAccumulationBehavior::Cumulative)
                Sum[Axis] += V[Axis];
            else if (FMath::Abs(V[Axis]) > FMath::Abs(Sum[Axis]))
                Sum[Axis] = V[Axis];
        }
        Acc.Value = FInputActionValue(Action->ValueType, Sum);
    }

    // Actions that lost all their keys this frame (a context went away) still end properly.
    for (auto& Pair : ActionInstances)
    {
        const UInputAction* Action = Pair.Key;
        if (Pair.Value.TriggerState == ETriggerState::None) continue;
        if (bPausedFrame && !Action->bTriggerWhenPaused) continue;
        // Keeps the entry the mappings made, or adds one with value zero, so the action is
        // evaluated as if its keys were let go.
        AccumulatorFor(Action);
    }

    for (FAccumulated& Acc : Actions)
    {
        const UInputAction* Action = Acc.Action;
        for (UInputTrigger* Trigger : Action->Triggers) if (Trigger) NowLive.Add(Trigger);
        const FInputActionValue Value = UInputModifier::ApplyAll(Action->Modifiers, this, Acc.Value, DeltaTime);
        ETriggerState State = Acc.MappingState;
        // With triggers on both sides the lesser state counts: a mapping that is Triggered under
        // an action trigger at None gives None. With none on either side, a nonzero value alone
        // triggers the action. With triggers on the mappings only, their state stands.
        if (Action->Triggers.Num() > 0)
        {
            const ETriggerState ActionState = UInputTrigger::EvaluateAll(Action->Triggers, this, Value, DeltaTime);
            // Keys without triggers of their own leave the decision to the action's triggers.
            State = Acc.bMappingTriggers ? std::min(State, ActionState) : ActionState;
        }
        else if (!Acc.bMappingTriggers)
        {
            State = Value.IsNonZero() ? ETriggerState::Triggered : ETriggerState::None;
        }

        if (!ActionRefs.Contains(Action)) ActionRefs.Add(Action, FWeakObjectPtr(Action));
        FInputActionInstance& Instance = ActionInstances.FindOrAdd(Action);
        Instance.SourceAction = Action;
        // The events come from the step between the old state and the new one, so this must
        // precede the assignment to TriggerState.
        Instance.TriggerEvents = FInputActionInstance::EventsFor(Instance.TriggerState, State);
        // Times restart when an action leaves rest, not when it ends, so a handler of the ending
        // can still read how long it ran.
        if (Instance.TriggerState == ETriggerState::None && State != ETriggerState::None)
        {
            Instance.ElapsedProcessedTime = 0.f;
            Instance.ElapsedTriggeredTime = 0.f;
        }
        if (State != ETriggerState::None) Instance.ElapsedProcessedTime += DeltaTime;
        if (State == ETriggerState::Triggered) Instance.ElapsedTriggeredTime += DeltaTime;
        Instance.TriggerState = State;
        Instance.Value = Value;
        Instance.bMapped = Acc.bMapped;
        Instance.DrivingKeys = MoveTemp(Acc.Keys);
    }
    // Instances not evaluated this frame raise nothing. One that no mapping reaches any more reads as
    // idle rather than keeping its last value (a paused action keeps its state until play resumes).
    for (auto& Pair : ActionInstances)
    {
        const bool bEvaluated = Actions.ContainsByPredicate([&](const FAccumulated& A) { return A.Action == Pair.Key; });
        if (bEvaluated) continue;
        Pair.Value.TriggerEvents = 0;
        if (bPausedFrame && !Pair.Key->bTriggerWhenPaused) continue;
        Pair.Value.Value = FInputActionValue(Pair.Key->ValueType, FVector(0, 0, 0));
        Pair.Value.bMapped = false;
    }

    // One trigger can be collected more than once. Sorting lets unique drop the repeats and is
    // needed by the binary search below.
    std::sort(NowLive.begin(), NowLive.end());
    NowLive.SetNum(int32(std::unique(NowLive.begin(), NowLive.end()) - NowLive.begin()));
    // A trigger that was live at the last evaluation and is no longer reached starts afresh, so
    // progress such as a half-finished hold does not carry over if its mapping returns.
    for (const TWeakObjectPtr<UInputTrigger>& Trigger : LiveTriggers)
        if (Trigger.IsValid() && !std::binary_search(NowLive.begin(), NowLive.end(), Trigger.Get())) Trigger->Reset();
    LiveTriggers.Reset();
    for (UInputTrigger* Trigger : NowLive) LiveTriggers.Add(Trigger);

    // Events must be 0 as well, so the frame in which an action ends does not count as settled; a
    // later quiet frame clears them first. The pause state is stored too, because a change of
    // pause changes which actions run.
    bSettledIdle = !bAnyKeyActiveThisFrame;
    bSettledIdlePaused = bPausedFrame;
    for (const auto& Pair : ActionInstances)
        if (Pair.Value.TriggerState != ETriggerState::None || Pair.Value.TriggerEvents != 0 || Pair.Value.Value.IsNonZero())
            bSettledIdle = false;
}

// The modifiers must match exactly: a chord of Ctrl and S does not fire while Shift is also held.
// A binding on a modifier key skips the test, since pressing that key would itself change the
// outcome.
bool UPlayerInput::ChordModifiersMatch(const FInputChord& Chord) const
{
    if (Chord.Key.IsModifierKey()) return true;
    return Chord.bShift == IsShiftPressed() && Chord.bCtrl == IsCtrlPressed() && Chord.bAlt == IsAltPressed() &&
           Chord.bCmd == IsCmdPressed();
}

// Asks the components from the top down. A key consumed by one is hidden from the bindings of
// those below, and a component with bBlockInput ends the walk.
void UPlayerInput::DispatchKeyBindings(const TArray<UInputComponent*>& InputStack, bool bGamePaused)
{
    TSet<FKey> Consumed;
    for (UInputComponent* Component : InputStack)
    {
        if (!IsValid(Component)) continue;
        // Kept apart from Consumed until this component is done, so two of its bindings on one key
        // both fire and its own actions are not held back by them.
        TArray<FKey> ConsumedHere;
        // A frame without key events fires no binding: only the component's actions are asked.
        const int32 Count = bAnyKeyEventThisFrame ? Component->KeyBindings.Num() : 0;
        // Count is fixed at the start, so bindings added by a handler are not visited in this
        // pass; the second test covers bindings that a handler removes.
        for (int32 i = 0; i < Count && i < Component->KeyBindings.Num(); ++i)
        {
            const FInputKeyBinding& Binding = Component->KeyBindings[i];
            if (bGamePaused && !Binding.bExecuteWhenPaused) continue;
            const FKey Key = Binding.Chord.Key;
            const FKeyState* State = FindState(Key);
            if (!State || State->FrameEvents[Binding.KeyEvent] == 0 || Consumed.Contains(Key)) continue;
            if (!ChordModifiersMatch(Binding.Chord)) continue;
            if (Binding.bConsumeInput) ConsumedHere.Add(Key);
            // A handler may add or remove bindings: call a copy.
            const FInputActionHandlerWithKeySignature Handler = Binding.KeyDelegate;
            const int32 Times = State->FrameEvents[Binding.KeyEvent];
            // Once per counted event: two quick presses between frames call the handler twice.
            for (int32 t = 0; t < Times; ++t) Handler.ExecuteIfBound(Key);
            // The handler may have destroyed the component, and the loop would read its bindings
            // again.
            if (!IsValid(Component)) break;
        }
        if (!IsValid(Component)) continue;
        // A key taken by a binding above holds back this component's actions that only it moved.
        if (UEnhancedInputComponent* Enhanced = Cast<UEnhancedInputComponent>(Component))
        {
            Enhanced->SetOwningPlayerInput(this);
            // Every action at rest (the evaluation settled): no action event can fire.
            if (!bSettledIdle) Enhanced->DispatchActionEvents(*this, bGamePaused, Consumed);
        }
        for (const FKey& Key : ConsumedHere) Consumed.Add(Key);
        if (IsValid(Component) && Component->bBlockInput) break;
    }
}

// Reads the frozen counts, so it stays true for the whole frame even if the key is already up
// again.
bool UPlayerInput::WasJustPressed(const FKey& Key) const
{
    const FKeyState* S = FindState(Key);
    return S && S->FrameEvents[IE_Pressed] > 0;
}

bool UPlayerInput::WasJustReleased(const FKey& Key) const
{
    const FKeyState* S = FindState(Key);
    return S && S->FrameEvents[IE_Released] > 0;
}

// Reads the live state, which may change as soon as InputKey is called. A mouse axis does not
// count as pressed, however it moves.
bool UPlayerInput::IsPressed(const FKey& Key) const
{
    const FKeyState* S = FindState(Key);
    return S && S->bDown && !S->bRelativeAxis;
}

// Mouse axes give this frame's movement, other keys their live value. A key tapped within one
// frame reads 0 here, although its actions received the press.
float UPlayerInput::GetKeyValue(const FKey& Key) const
{
    const FKeyState* S = FindState(Key);
    if (!S) return 0.f;
    return S->bRelativeAxis ? S->FrameValue : (S->bDown ? S->Value : 0.f);
}

float UPlayerInput::GetTimeDown(const FKey& Key) const
{
    const FKeyState* S = FindState(Key);
    return S && S->bDown ? S->TimeDown : 0.f;
}

bool UPlayerInput::IsShiftPressed() const { return IsPressed(EKeys::LeftShift) || IsPressed(EKeys::RightShift); }
bool UPlayerInput::IsCtrlPressed() const { return IsPressed(EKeys::LeftControl) || IsPressed(EKeys::RightControl); }
bool UPlayerInput::IsAltPressed() const { return IsPressed(EKeys::LeftAlt) || IsPressed(EKeys::RightAlt); }
bool UPlayerInput::IsCmdPressed() const { return IsPressed(EKeys::LeftCommand) || IsPressed(EKeys::RightCommand); }

// Lets go of everything, as if each held key had been released. Presses not yet processed are
// dropped, and so is pending mouse movement. The real key-up that comes later finds the key
// neither down nor queued, and InputKey refuses it, so no second release is raised.
void UPlayerInput::FlushPressedKeys()
{
    for (auto& Pair : KeyStates)
    {
        FKeyState& S = Pair.Value;
        if (S.bDown && !S.bRelativeAxis) CountEvent(S.QueuedEvents[IE_Released]);
        S.bDown = false;
        S.Value = 0.f;
        S.QueuedEvents[IE_Pressed] = 0;
        S.QueuedEvents[IE_Repeat] = 0;
    }
}

// Returns nullptr for an action that has not been evaluated. The pointer leads into the map, so do
// not keep it across frames.
const FInputActionInstance* UPlayerInput::FindActionInstanceData(const UInputAction* Action) const
{
    return ActionInstances.Find(Action);
}

// Without an instance this gives a zero of the action's own value type, or a Boolean zero for a
// null action.
FInputActionValue UPlayerInput::GetActionValue(const UInputAction* Action) const
{
    const FInputActionInstance* Instance = FindActionInstanceData(Action);
    if (Instance) return Instance->Value;
    return FInputActionValue(Action ? Action->ValueType : EInputActionValueType::Boolean, FVector(0, 0, 0));
}
