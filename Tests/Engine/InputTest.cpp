/*
 * Drives the input system with scripted keys, axes and typed text, and checks what bindings hear
 * after an exact number of game steps. Most tests build a fixture, map keys to actions in a
 * context, add that context to the player's subsystem, then script input and step the game, since
 * input takes effect during a step. Event counters add up over a whole test, so later expectations
 * include earlier frames. Other tests cover key names, modifier arithmetic, the stack of input
 * components from controller down to pawn, widget handlers that come before the game, and loading
 * of input assets.
 */
#include "Engine/Framework/LocalPlayer.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Input/EnhancedInputComponent.h"
#include "Engine/Input/EnhancedInputLocalPlayerSubsystem.h"
#include "Engine/Input/InputAction.h"
#include "Engine/Input/InputMappingContext.h"
#include "Engine/Input/InputModifierDeadZone.h"
#include "Engine/Input/InputModifierNegate.h"
#include "Engine/Input/InputModifierSwizzleAxis.h"
#include "Engine/Input/InputRouter.h"
#include "Engine/Input/InputTriggerHold.h"
#include "Engine/Input/InputTriggerPressed.h"
#include "Engine/Input/InputTriggerReleased.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/PlayerInput.h"
#include "Engine/Input/ScriptedInput.h"
#include "Support/PlayTest.h"

#include <gtest/gtest.h>

namespace
{
// A player in an empty level, with the player's mapping contexts and the controller's component.
struct FInputFixture
{
    FPlayTest Play;
    APlayerController* PC = nullptr;
    UEnhancedInputLocalPlayerSubsystem* Subsystem = nullptr;
    UEnhancedInputComponent* Input = nullptr;
    // Stands in for the devices: what is pressed or moved here reaches the game at the next
    // Play.Step, and a key stays down until it is released.
    FScriptedInput Keys;

    // The level has to be opened first, because the controller, its local player and its input
    // component are all fetched from the running game.
    FInputFixture()
    {
        Play.OpenBuiltLevel([](UWorld&) {});
        PC = Play.PlayerController();
        Subsystem = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(PC->GetLocalPlayer());
        Input = Cast<UEnhancedInputComponent>(PC->InputComponent);
    }

    // The value type decides how many axes the action keeps, so it must be set to match what the
    // test reads back; the default is a plain on/off action.
    UInputAction* Action(const TCHAR* Name, EInputActionValueType Type = EInputActionValueType::Boolean)
    {
        UInputAction* A = NewObject<UInputAction>(PC, FName(Name));
        A->ValueType = Type;
        return A;
    }
    UInputMappingContext* Context(const TCHAR* Name) { return NewObject<UInputMappingContext>(PC, FName(Name)); }
};

// Counts what an action's bindings hear.
struct FEventLog
{
    // Never reset, so a test reads running totals: five held frames and one later tap give
    // Triggered 6.
    int32 Started = 0, Triggered = 0, Ongoing = 0, Completed = 0, Canceled = 0;
    // Written by Triggered alone, so after a release it still holds the value of the last
    // triggering frame.
    FInputActionValue Last;

    // The lambdas capture this, so the log must stay in place for as long as the game is stepped
    // with these bindings.
    void BindAll(UEnhancedInputComponent* Input, const UInputAction* Action)
    {
        Input->BindActionValueLambda(Action, ETriggerEvent::Started, [this](const FInputActionValue&) { ++Started; });
        Input->BindActionValueLambda(Action, ETriggerEvent::Triggered, [this](const FInputActionValue& V) { ++Triggered; Last = V; });
        Input->BindActionValueLambda(Action, ETriggerEvent::Ongoing, [this](const FInputActionValue&) { ++Ongoing; });
        Input->BindActionValueLambda(Action, ETriggerEvent::Completed, [this](const FInputActionValue&) { ++Completed; });
        Input->BindActionValueLambda(Action, ETriggerEvent::Canceled, [this](const FInputActionValue&) { ++Canceled; });
    }
};
} // namespace

// A target for member-function bindings, with one handler that takes the value and one that takes
// nothing. Both raise the same counter, so a frame that fires both events adds two.
class UInputTestListener : public UObject
{
    KP_CLASS(UInputTestListener, UObject)

public:
    int32 Calls = 0;
    float LastValue = 0.f;
    void OnValue(const FInputActionValue& Value) { ++Calls; LastValue = Value.Get<float>(); }
    void OnPlain() { ++Calls; }
};
KP_IMPLEMENT_CLASS(UInputTestListener)

TEST(InputKeys, DisplayNamesAndKinds)
{
    struct FCase
    {
        FKey Key;
        const char* Long;
        const char* Short;
        bool bGamepad, bMouseButton, bAxis;
    };
    // The long name is the default of GetDisplayName and the short one comes from passing false.
    // MouseX shows that a mouse axis is not a mouse button, and the thumbstick row that a key can
    // be both gamepad and axis.
    const FCase Cases[] = {
        {EKeys::Escape, "Escape", "Esc", false, false, false},
        {EKeys::F8, "F8", "F8", false, false, false},
        {EKeys::W, "W", "W", false, false, false},
        {EKeys::LeftMouseButton, "Left Mouse Button", "LMB", false, true, false},
        {EKeys::MouseX, "Mouse X", "Mouse X", false, false, true},
        {EKeys::Gamepad_LeftX, "Gamepad Left Thumbstick X-Axis", "Left Stick X", true, false, true},
        {EKeys::Gamepad_FaceButton_Bottom, "Gamepad Face Button Bottom", "A", true, false, false},
        {EKeys::Gamepad_Special_Left, "Gamepad Special Left", "Back", true, false, false},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(*C.Key.ToString());
        EXPECT_TRUE(C.Key.IsValid());
        EXPECT_EQ(C.Key.GetDisplayName().ToString(), FString(C.Long));
        EXPECT_EQ(C.Key.GetDisplayName(false).ToString(), FString(C.Short));
        EXPECT_EQ(C.Key.IsGamepadKey(), C.bGamepad);
        EXPECT_EQ(C.Key.IsMouseButton(), C.bMouseButton);
        EXPECT_EQ(C.Key.IsAxis1D(), C.bAxis);
    }
    // The label the game builds around a key.
    EXPECT_EQ(FString::Printf("Close (%s)", *EKeys::F8.GetDisplayName().ToString()), FString("Close (F8)"));
    EXPECT_EQ(FKey(TEXT("W")), EKeys::W);
    // An unknown name still builds a key object, but one that reports itself invalid.
    EXPECT_FALSE(FKey(TEXT("NoSuchKey")).IsValid());
    EXPECT_FALSE(EKeys::Invalid.IsValid());
    // The flags after the key are shift and then control, so false, true reads as Ctrl+S.
    EXPECT_EQ(FInputChord(EKeys::S, false, true).GetInputText().ToString(), FString("Ctrl+S"));
}

TEST(InputActions, HeldKeyStartsOnceTriggersEachFrameAndCompletesOnRelease)
{
    FInputFixture F;
    UInputAction* Horn = F.Action(TEXT("IA_Horn"));
    UInputMappingContext* Driving = F.Context(TEXT("IMC_Driving"));
    Driving->MapKey(Horn, EKeys::H);
    F.Subsystem->AddMappingContext(Driving, 0);
    FEventLog Log;
    Log.BindAll(F.Input, Horn);

    F.Play.Step(2);
    EXPECT_EQ(Log.Started + Log.Triggered, 0);

    F.Keys.Press(EKeys::H);
    F.Play.Step(5);
    EXPECT_EQ(Log.Started, 1);
    // The starting frame triggers as well, so five steps give five triggers and not four.
    EXPECT_EQ(Log.Triggered, 5);
    EXPECT_TRUE(Log.Last.Get<bool>());
    EXPECT_EQ(Log.Completed, 0);

    F.Keys.Release(EKeys::H);
    F.Play.Step(3);
    EXPECT_EQ(Log.Triggered, 5);
    EXPECT_EQ(Log.Completed, 1);
    EXPECT_EQ(Log.Canceled, 0);

    // A tap between two frames still starts, triggers and completes.
    F.Keys.Tap(EKeys::H);
    F.Play.Step(2);
    EXPECT_EQ(Log.Started, 2);
    EXPECT_EQ(Log.Triggered, 6);
    EXPECT_EQ(Log.Completed, 2);
}

TEST(InputActions, MemberBindingsAndHandles)
{
    FInputFixture F;
    UInputAction* Steer = F.Action(TEXT("IA_Steer"), EInputActionValueType::Axis1D);
    UInputMappingContext* Driving = F.Context(TEXT("IMC_Driving"));
    Driving->MapKey(Steer, EKeys::Gamepad_LeftX);
    F.Subsystem->AddMappingContext(Driving, 0);

    UInputTestListener* Listener = NewObject<UInputTestListener>();
    const uint32 Handle = F.Input->BindAction(Steer, ETriggerEvent::Triggered, Listener, &UInputTestListener::OnValue).GetHandle();
    F.Input->BindAction(Steer, ETriggerEvent::Started, Listener, &UInputTestListener::OnPlain);

    F.Keys.SetAxis(EKeys::Gamepad_LeftX, -0.75f);
    F.Play.Step(1);
    // One step fires Triggered and Started together, and each handler counts once: 1 + 1 = 2.
    EXPECT_EQ(Listener->Calls, 2);
    EXPECT_FLOAT_EQ(Listener->LastValue, -0.75f);
    EXPECT_FLOAT_EQ(F.Input->GetBoundActionValue(Steer).Get<float>(), -0.75f);

    EXPECT_TRUE(F.Input->RemoveBindingByHandle(Handle));
    // A handle is good for one removal; the second attempt finds nothing and says so.
    EXPECT_FALSE(F.Input->RemoveBindingByHandle(Handle));
    F.Play.Step(1);
    // The stick is still pushed, so Triggered goes on, but its binding is gone; the remaining
    // Started binding does not fire again for an action already under way.
    EXPECT_EQ(Listener->Calls, 2);

    // A dead listener is skipped, not called.
    F.Input->BindAction(Steer, ETriggerEvent::Triggered, Listener, &UInputTestListener::OnValue);
    // The listener is marked and collected while the stick is still at -0.75, so the next step
    // does raise Triggered for a binding whose object is gone. Getting through that step is the
    // check, and Listener must not be used from here on.
    Listener->MarkAsGarbage();
    FObjectLifetime::CollectGarbage();
    F.Play.Step(1);
    F.Keys.SetAxis(EKeys::Gamepad_LeftX, 0.f);
}

TEST(InputActions, HigherPriorityContextWinsASharedKey)
{
    FInputFixture F;
    UInputAction* Drive = F.Action(TEXT("IA_Drive"));
    UInputAction* MenuUp = F.Action(TEXT("IA_MenuUp"));
    UInputMappingContext* Driving = F.Context(TEXT("IMC_Driving"));
    UInputMappingContext* Menu = F.Context(TEXT("IMC_Menu"));
    Driving->MapKey(Drive, EKeys::W);
    Menu->MapKey(MenuUp, EKeys::W);
    // Both contexts map W, so the number decides: 10 for the menu beats 0 for driving, and the
    // losing action hears nothing at all.
    F.Subsystem->AddMappingContext(Driving, 0);
    F.Subsystem->AddMappingContext(Menu, 10);
    FEventLog DriveLog, MenuLog;
    DriveLog.BindAll(F.Input, Drive);
    MenuLog.BindAll(F.Input, MenuUp);

    F.Keys.Press(EKeys::W);
    F.Play.Step(2);
    EXPECT_EQ(MenuLog.Triggered, 2);
    EXPECT_EQ(DriveLog.Triggered, 0);

    // Taking the menu away hands the held key back to driving, and the menu action ends.
    F.Subsystem->RemoveMappingContext(Menu);
    F.Play.Step(2);
    EXPECT_EQ(MenuLog.Completed, 1);
    // W was pressed two steps before driving got it back, yet the action starts now: Started
    // follows the action's own state, not the moment the key went down.
    EXPECT_EQ(DriveLog.Started, 1);
    EXPECT_EQ(DriveLog.Triggered, 2);

    // Re-adding at a lower priority leaves driving in charge.
    F.Subsystem->AddMappingContext(Menu, -5);
    int32 Priority = 0;
    EXPECT_TRUE(F.Subsystem->HasMappingContext(Menu, &Priority));
    EXPECT_EQ(Priority, -5);
    F.Play.Step(1);
    EXPECT_EQ(MenuLog.Triggered, 2);
    EXPECT_EQ(DriveLog.Triggered, 3);
    EXPECT_EQ(F.Subsystem->QueryKeysMappedToAction(Drive), TArray<FKey>({EKeys::W}));

    // W is still held, so the completion below comes from losing the mapping and not from a
    // release.
    F.Subsystem->ClearAllMappings();
    F.Play.Step(1);
    EXPECT_EQ(DriveLog.Completed, 1);
}

TEST(InputActions, AKeyMappedOrUnmappedInAnAddedContextCountsFromTheNextFrame)
{
    FInputFixture F;
    UInputAction* Horn = F.Action(TEXT("IA_Horn"));
    UInputMappingContext* Driving = F.Context(TEXT("IMC_Driving"));
    // Added while still empty, so the mapping made later has to reach the player without the
    // context being added again.
    F.Subsystem->AddMappingContext(Driving, 0);
    FEventLog HornLog;
    HornLog.BindAll(F.Input, Horn);
    F.Play.Step(1);
    // The context was already in force when the key is mapped; the player's mappings follow it.
    Driving->MapKey(Horn, EKeys::H);
    F.Keys.Press(EKeys::H);
    F.Play.Step(2);
    EXPECT_EQ(HornLog.Triggered, 2);
    EXPECT_EQ(F.Subsystem->QueryKeysMappedToAction(Horn), TArray<FKey>({EKeys::H}));
    // H stays down throughout. Unmapping ends the action with a single Completed, just as letting
    // go would, and no further triggers come.
    Driving->UnmapKey(Horn, EKeys::H);
    F.Play.Step(2);
    EXPECT_EQ(HornLog.Triggered, 2);
    EXPECT_EQ(HornLog.Completed, 1);
    EXPECT_TRUE(F.Subsystem->QueryKeysMappedToAction(Horn).IsEmpty());
}

TEST(InputTriggers, HoldOngoingThenTriggeredAndCanceledWhenLetGoEarly)
{
    FInputFixture F;
    // Each step is a tenth of a second, so the 0.5 s threshold is reached on the fifth step.
    F.Play.FixedDt = 0.1f;
    UInputAction* Dump = F.Action(TEXT("IA_Dump"));
    UInputMappingContext* Driving = F.Context(TEXT("IMC_Driving"));
    UInputTriggerHold* Hold = NewObject<UInputTriggerHold>(Driving);
    Hold->HoldTimeThreshold = 0.5f;
    // MapKey returns the mapping by reference, so the trigger is added to the stored mapping
    // itself.
    Driving->MapKey(Dump, EKeys::E).Triggers.Add(Hold);
    F.Subsystem->AddMappingContext(Driving, 0);
    FEventLog Log;
    Log.BindAll(F.Input, Dump);

    F.Keys.Press(EKeys::E);
    F.Play.Step(3);   // 0.3 s
    EXPECT_EQ(Log.Started, 1);
    EXPECT_EQ(Log.Triggered, 0);
    EXPECT_EQ(Log.Ongoing, 3);
    F.Keys.Release(EKeys::E);
    F.Play.Step(1);
    // Let go after 0.3 s, before the hold ever triggered, so the action ends as Canceled.
    // Completed is kept for an action that did trigger.
    EXPECT_EQ(Log.Canceled, 1);
    EXPECT_EQ(Log.Completed, 0);

    F.Keys.Press(EKeys::E);
    F.Play.Step(7);   // triggers from the fifth frame (0.5 s) on
    EXPECT_EQ(Log.Started, 2);
    // Frames five, six and seven trigger, which makes 3; the abandoned first hold added none and
    // left no time behind.
    EXPECT_EQ(Log.Triggered, 3);
    F.Keys.Release(EKeys::E);
    F.Play.Step(1);
    EXPECT_EQ(Log.Completed, 1);

    // A one-shot hold fires once however long the key stays down.
    Hold->bIsOneShot = true;
    F.Keys.Press(EKeys::E);
    F.Play.Step(10);
    EXPECT_EQ(Log.Triggered, 4);
    F.Keys.Release(EKeys::E);
}

TEST(InputTriggers, PressedAndReleasedFireOnTheEdges)
{
    FInputFixture F;
    UInputAction* Camera = F.Action(TEXT("IA_Camera"));
    UInputAction* Brake = F.Action(TEXT("IA_Brake"));
    UInputMappingContext* Driving = F.Context(TEXT("IMC_Driving"));
    // The trigger belongs to the mapping, so each key here decides its own edge while both share
    // one context.
    Driving->MapKey(Camera, EKeys::C).Triggers.Add(NewObject<UInputTriggerPressed>(Driving));
    Driving->MapKey(Brake, EKeys::SpaceBar).Triggers.Add(NewObject<UInputTriggerReleased>(Driving));
    F.Subsystem->AddMappingContext(Driving, 0);
    FEventLog CameraLog, BrakeLog;
    CameraLog.BindAll(F.Input, Camera);
    BrakeLog.BindAll(F.Input, Brake);

    F.Keys.Press(EKeys::C);
    F.Keys.Press(EKeys::SpaceBar);
    F.Play.Step(4);
    EXPECT_EQ(CameraLog.Triggered, 1);
    EXPECT_EQ(BrakeLog.Triggered, 0);
    // A release trigger is under way for as long as the key is down, so the four held frames count
    // as Ongoing and the trigger comes only with the release.
    EXPECT_EQ(BrakeLog.Ongoing, 4);
    F.Keys.Release(EKeys::C);
    F.Keys.Release(EKeys::SpaceBar);
    F.Play.Step(2);
    EXPECT_EQ(CameraLog.Triggered, 1);
    EXPECT_EQ(BrakeLog.Triggered, 1);
    EXPECT_EQ(BrakeLog.Completed, 1);
}

TEST(InputModifiers, ValuesThroughNegateSwizzleAndDeadZone)
{
    UInputModifierNegate* Negate = NewObject<UInputModifierNegate>();
    UInputModifierSwizzleAxis* Swizzle = NewObject<UInputModifierSwizzleAxis>();
    // The radial cases fit a lower threshold of 0.2 and an upper of 1: (0.15, 0.1) has length 0.18
    // and becomes zero, and 0.6 becomes (0.6 - 0.2) / (1 - 0.2) = 0.5.
    UInputModifierDeadZone* Radial = NewObject<UInputModifierDeadZone>();
    UInputModifierDeadZone* Axial = NewObject<UInputModifierDeadZone>();
    Axial->Type = EDeadZoneType::Axial;
    UInputModifierDeadZone* Inverted = NewObject<UInputModifierDeadZone>();
    // With both thresholds equal the rescaling formula would divide by 0.5 - 0.5, so the modifier
    // has to act as a step: 0.7 lies past the threshold and gives 1.
    Inverted->LowerThreshold = 0.5f;
    Inverted->UpperThreshold = 0.5f;

    struct FCase
    {
        const char* Name;
        TArray<UInputModifier*> Modifiers;
        FVector In;
        FVector Out;
    };
    const FCase Cases[] = {
        {"negate", {Negate}, FVector(0.5, -0.25, 0), FVector(-0.5, 0.25, 0)},
        {"swizzle to Y", {Swizzle}, FVector(1, 0, 0), FVector(0, 1, 0)},
        {"S key: negate then swizzle", {Negate, Swizzle}, FVector(1, 0, 0), FVector(0, -1, 0)},
        {"radial: drift ignored", {Radial}, FVector(0.15, 0.1, 0), FVector(0, 0, 0)},
        {"radial: rescaled", {Radial}, FVector(0.6, 0, 0), FVector(0.5, 0, 0)},
        {"radial: clamped past upper", {Radial}, FVector(0, -2, 0), FVector(0, -1, 0)},
        {"axial: each axis alone", {Axial}, FVector(0.1, -0.6, 0), FVector(0, -0.5, 0)},
        {"equal thresholds: a step, no division by zero", {Inverted}, FVector(0.7, 0, 0), FVector(1, 0, 0)},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        const FInputActionValue Out = UInputModifier::ApplyAll(C.Modifiers, nullptr,
                                                               FInputActionValue(EInputActionValueType::Axis2D, C.In), 0.f);
        EXPECT_NEAR(Out.Get<FVector2D>().X, C.Out.X, 1e-5);
        EXPECT_NEAR(Out.Get<FVector2D>().Y, C.Out.Y, 1e-5);
    }
    // A 1D action keeps only X: the swizzled value is gone, not carried along.
    const FInputActionValue OneD = UInputModifier::ApplyAll({Swizzle}, nullptr, FInputActionValue(0.8f), 0.f);
    EXPECT_EQ(OneD.Get<float>(), 0.f);
}

TEST(InputModifiers, WasdMakesOneTwoDimensionalValue)
{
    FInputFixture F;
    UInputAction* Move = F.Action(TEXT("IA_Move"), EInputActionValueType::Axis2D);
    UInputMappingContext* Driving = F.Context(TEXT("IMC_Driving"));
    // Each key by itself gives 1 in X. D keeps that, A negates it to -X, W swizzles it to +Y, and
    // S does both for -Y.
    Driving->MapKey(Move, EKeys::D);
    Driving->MapKey(Move, EKeys::A).Modifiers.Add(NewObject<UInputModifierNegate>(Driving));
    Driving->MapKey(Move, EKeys::W).Modifiers.Add(NewObject<UInputModifierSwizzleAxis>(Driving));
    FEnhancedActionKeyMapping& Back = Driving->MapKey(Move, EKeys::S);
    Back.Modifiers.Add(NewObject<UInputModifierNegate>(Driving));
    Back.Modifiers.Add(NewObject<UInputModifierSwizzleAxis>(Driving));
    F.Subsystem->AddMappingContext(Driving, 0);
    FEventLog Log;
    Log.BindAll(F.Input, Move);

    F.Keys.Press(EKeys::W);
    F.Keys.Press(EKeys::A);
    F.Play.Step(1);
    // The contributions of the held keys are combined: A gives (-1, 0) and W gives (0, 1),
    // together (-1, 1).
    EXPECT_EQ(Log.Last.Get<FVector2D>(), FVector2D(-1, 1));
    F.Keys.Release(EKeys::W);
    F.Keys.Press(EKeys::S);
    F.Play.Step(1);
    EXPECT_EQ(Log.Last.Get<FVector2D>(), FVector2D(-1, -1));
    // A stayed down while W was swapped for S, so the action never went idle and did not start a
    // second time.
    EXPECT_EQ(Log.Started, 1);
}

TEST(InputStack, PushedComponentsBlockAndConsumeAndPopBack)
{
    FInputFixture F;
    int32 ControllerHeard = 0, MenuHeard = 0, Released = 0;
    F.Input->BindKey(EKeys::Escape, IE_Pressed, [&](FKey) { ++ControllerHeard; });
    F.Input->BindKey(EKeys::Escape, IE_Released, [&](FKey) { ++Released; });

    UInputComponent* Menu = NewObject<UInputComponent>(F.PC);
    // Ranks the menu above the controller's own component, so it sees Escape first.
    Menu->Priority = 5;
    Menu->BindKey(EKeys::Escape, IE_Pressed, [&](FKey) { ++MenuHeard; });
    F.PC->PushInputComponent(Menu);

    F.Keys.Tap(EKeys::Escape);
    F.Play.Step(1);
    EXPECT_EQ(MenuHeard, 1);
    EXPECT_EQ(ControllerHeard, 0);   // consumed above
    EXPECT_EQ(Released, 0);          // the whole key is consumed, not just the press

    // With consumption off, only bBlockInput can now keep the key from the controller, so the two
    // mechanisms are tested apart.
    Menu->KeyBindings[0].bConsumeInput = false;
    Menu->bBlockInput = true;
    F.Keys.Tap(EKeys::Escape);
    F.Play.Step(1);
    EXPECT_EQ(MenuHeard, 2);
    EXPECT_EQ(ControllerHeard, 0);   // blocked

    EXPECT_TRUE(F.PC->PopInputComponent(Menu));
    // A component that is no longer on the stack cannot be popped again, and the call returns
    // false.
    EXPECT_FALSE(F.PC->PopInputComponent(Menu));
    F.Keys.Tap(EKeys::Escape);
    F.Play.Step(1);
    EXPECT_EQ(ControllerHeard, 1);
    // A total of 1 also covers the two earlier taps: neither the consumed nor the blocked one let
    // its release through.
    EXPECT_EQ(Released, 1);

    // While paused only bindings that ask to run then do.
    int32 PausedHeard = 0;
    // The flag is set through the reference BindKey returns. The Escape binding above was left
    // without it, so during the pause its count stays at 1 while P is heard.
    F.Input->BindKey(EKeys::P, IE_Pressed, [&](FKey) { ++PausedHeard; }).bExecuteWhenPaused = true;
    F.PC->SetPause(true);
    F.Keys.Tap(EKeys::Escape);
    F.Keys.Tap(EKeys::P);
    F.Play.Step(1);
    EXPECT_EQ(ControllerHeard, 1);
    EXPECT_EQ(PausedHeard, 1);
    F.PC->SetPause(false);
}

TEST(InputStack, KeyStateQueriesAndFlush)
{
    FInputFixture F;
    F.Keys.Press(EKeys::LeftShift);
    F.Keys.SetAxis(EKeys::Gamepad_RightTriggerAxis, 0.4f);
    F.Keys.MoveMouse(12.f, 0.f);
    F.Play.Step(1);
    EXPECT_TRUE(F.PC->WasInputKeyJustPressed(EKeys::LeftShift));
    EXPECT_TRUE(F.PC->IsInputKeyDown(EKeys::LeftShift));
    EXPECT_FLOAT_EQ(F.PC->GetInputAnalogKeyState(EKeys::Gamepad_RightTriggerAxis), 0.4f);
    EXPECT_FLOAT_EQ(F.PC->GetInputAnalogKeyState(EKeys::MouseX), 12.f);

    F.Play.Step(1);
    // Just pressed holds for a single frame, while down lasts until the release.
    EXPECT_FALSE(F.PC->WasInputKeyJustPressed(EKeys::LeftShift));
    EXPECT_TRUE(F.PC->IsInputKeyDown(EKeys::LeftShift));
    EXPECT_FLOAT_EQ(F.PC->GetInputAnalogKeyState(EKeys::MouseX), 0.f);   // movement is per frame
    // Unlike mouse movement, a trigger axis is a position, so it keeps its last value without new
    // input.
    EXPECT_FLOAT_EQ(F.PC->GetInputAnalogKeyState(EKeys::Gamepad_RightTriggerAxis), 0.4f);

    // A chord needs its modifiers; a plain binding does not fire with them held.
    int32 Save = 0, Plain = 0;
    // The second argument asks for shift, and LeftShift has been held since the start of the test,
    // so the tap on S matches the chord.
    F.Input->BindKey(FInputChord(EKeys::S, true), IE_Pressed, [&](FKey) { ++Save; });
    F.Input->BindKey(EKeys::S, IE_Pressed, [&](FKey) { ++Plain; });
    F.Keys.Tap(EKeys::S);
    F.Play.Step(1);
    EXPECT_EQ(Save, 1);
    EXPECT_EQ(Plain, 0);

    // Flushing acts as a release of what the game holds down, though the script never let go of
    // shift, so the next frame reports it as just released.
    F.PC->FlushPressedKeys();
    F.Play.Step(1);
    EXPECT_TRUE(F.PC->WasInputKeyJustReleased(EKeys::LeftShift));
    EXPECT_FALSE(F.PC->IsInputKeyDown(EKeys::LeftShift));
    F.Keys.ReleaseAll();
}

TEST(InputStack, PossessedPawnIsSetUpAndHearsInputBelowTheController)
{
    struct FState
    {
        int32 Setups = 0;
        int32 Honks = 0;
    };
    static FState State;
    // The state is static and would carry over if the test ran again in the same process, so it is
    // reset first.
    State = FState();

    FInputFixture F;
    APawn* Van = F.Play.Spawn<APawn>();
    F.PC->Possess(Van);
    // The pawn's input component is looked for only after a step has followed the possession.
    F.Play.Step(1);
    ASSERT_NE(Van->InputComponent, nullptr);
    Van->InputComponent->BindKey(EKeys::H, IE_Pressed, [&](FKey) { ++State.Honks; });
    F.Keys.Tap(EKeys::H);
    F.Play.Step(1);
    EXPECT_EQ(State.Honks, 1);

    // The controller's own binding sits above the pawn's and takes the key.
    F.Input->BindKey(EKeys::H, IE_Pressed, [](FKey) {});
    F.Keys.Tap(EKeys::H);
    F.Play.Step(1);
    EXPECT_EQ(State.Honks, 1);

    F.PC->UnPossess();
    F.Input->ClearActionBindings();
    F.Keys.Tap(EKeys::H);
    F.Play.Step(1);
    EXPECT_EQ(State.Honks, 1);
}

TEST(InputStack, KeyTakenAboveHoldsBackThePawnsActionsOnlyThatKeyMoved)
{
    FInputFixture F;
    APawn* Van = F.Play.Spawn<APawn>();
    F.PC->Possess(Van);
    F.Play.Step(1);
    auto* VanInput = Cast<UEnhancedInputComponent>(Van->InputComponent);
    ASSERT_NE(VanInput, nullptr);
    UInputAction* Reset = F.Action(TEXT("IA_Reset"));
    UInputAction* Drive = F.Action(TEXT("IA_Drive"));
    UInputMappingContext* Driving = F.Context(TEXT("IMC_Driving"));
    Driving->MapKey(Reset, EKeys::T);
    // T moves both actions and W moves Drive alone, so the test can tell a key being taken from an
    // action being silenced.
    Driving->MapKey(Drive, EKeys::T);
    Driving->MapKey(Drive, EKeys::W);
    F.Subsystem->AddMappingContext(Driving, 0);
    int32 Resets = 0, Drives = 0, Chats = 0;
    VanInput->BindActionValueLambda(Reset, ETriggerEvent::Started, [&](const FInputActionValue&) { ++Resets; });
    VanInput->BindActionValueLambda(Drive, ETriggerEvent::Started, [&](const FInputActionValue&) { ++Drives; });
    // The reference is kept so that consumption can be switched off on this same binding further
    // down.
    FInputKeyBinding& Chat = F.Input->BindKey(EKeys::T, IE_Pressed, [&](FKey) { ++Chats; });

    // The controller's binding takes T: the pawn hears nothing of it.
    F.Keys.Tap(EKeys::T);
    F.Play.Step(2);
    EXPECT_EQ(Chats, 1);
    EXPECT_EQ(Resets, 0);
    EXPECT_EQ(Drives, 0);

    // An action another key moves in the same frame still runs.
    F.Keys.Press(EKeys::W);
    F.Keys.Tap(EKeys::T);
    F.Play.Step(1);
    EXPECT_EQ(Chats, 2);
    EXPECT_EQ(Resets, 0);
    // T is consumed above the pawn, but W still reaches Drive, so the action starts through W
    // while Reset, which has only T, stays quiet.
    EXPECT_EQ(Drives, 1);
    F.Keys.Release(EKeys::W);
    // Lets Drive go idle, so that the next tap can raise Started again.
    F.Play.Step(2);

    // A binding that lets the key through leaves the pawn's actions alone.
    Chat.bConsumeInput = false;
    F.Keys.Tap(EKeys::T);
    F.Play.Step(1);
    EXPECT_EQ(Chats, 3);
    EXPECT_EQ(Resets, 1);
    // One start from W earlier and one from T now; Reset gets its first.
    EXPECT_EQ(Drives, 2);
}

TEST(InputRouting, WidgetHandlerSeesKeysFirst)
{
    FInputFixture F;
    int32 GameHeard = 0;
    TArray<FKey> WidgetKeys;
    FString Typed;
    F.Input->BindKey(EKeys::Enter, IE_Pressed, [&](FKey) { ++GameHeard; });
    F.Input->BindKey(EKeys::Tab, IE_Pressed, [&](FKey) { ++GameHeard; });
    // Returning true keeps a key from the game. Enter is taken on press and release, while Tab is
    // noted and passed on. Only presses are recorded, so each tap adds one entry.
    FInputRouter::Get().SetWidgetKeyHandler([&](const FKey& Key, EInputEvent Event)
    {
        if (Event == IE_Pressed) WidgetKeys.Add(Key);
        return Key == EKeys::Enter;
    });
    FInputRouter::Get().SetWidgetCharHandler([&](TCHAR C) { Typed += C; return true; });

    F.Keys.Tap(EKeys::Enter);
    F.Keys.Tap(EKeys::Tab);
    F.Keys.Type(TEXT("Depot 7"));
    F.Play.Step(1);
    // The router is shared by the whole process and the handlers refer to local variables, so they
    // have to be cleared before the test returns.
    FInputRouter::Get().ClearWidgetHandlers();

    EXPECT_EQ(WidgetKeys, TArray<FKey>({EKeys::Enter, EKeys::Tab}));
    // Only Tab got through; Enter would have made it 2.
    EXPECT_EQ(GameHeard, 1);
    EXPECT_EQ(Typed, FString("Depot 7"));
}

TEST(InputAssets, UnknownPathLoadsAFreshNamedAction)
{
    UInputAction* Drive = UInputAction::LoadOrCreate(TEXT("/Game/Input/IA_NoSuchDrive"));
    ASSERT_NE(Drive, nullptr);
    EXPECT_EQ(Drive->GetName(), FString("IA_NoSuchDrive"));
    // The created action is kept under its path, so a second request gives the same object and
    // code in different places can share it.
    EXPECT_EQ(UInputAction::LoadOrCreate(TEXT("/Game/Input/IA_NoSuchDrive")), Drive);
    // In this path form the object name follows the dot, and the context is named after that part.
    UInputMappingContext* Context = UInputMappingContext::LoadOrCreate(TEXT("/Game/Input/IMC_NoSuch.IMC_NoSuch"));
    ASSERT_NE(Context, nullptr);
    EXPECT_EQ(Context->GetName(), FString("IMC_NoSuch"));
    EXPECT_TRUE(Context->GetMappings().IsEmpty());
}

TEST(InputActions, ActionWhoseContextWentAwayReadsIdle)
{
    FInputFixture F;
    UInputAction* Use = F.Action(TEXT("IA_Use"));
    UInputMappingContext* OnFoot = F.Context(TEXT("IMC_OnFoot"));
    OnFoot->MapKey(Use, EKeys::E).Triggers.Add(NewObject<UInputTriggerPressed>(F.PC));
    F.Subsystem->AddMappingContext(OnFoot, 0);
    F.Keys.Press(EKeys::E);
    F.Play.Step(3);
    // Held past the press: idle trigger state, but the key's value still shows.
    EXPECT_TRUE(F.Input->GetBoundActionValue(Use).Get<bool>());

    F.Subsystem->RemoveMappingContext(OnFoot);
    F.Play.Step(1);
    // E is still held, so the value falls back to false because the mapping has gone and not
    // because of a release.
    EXPECT_FALSE(F.Input->GetBoundActionValue(Use).Get<bool>());
    // The player's record of the action outlives its mapping, so the lookup still succeeds and the
    // record itself says that it is unmapped and idle.
    const FInputActionInstance* Instance = F.PC->PlayerInput->FindActionInstanceData(Use);
    ASSERT_NE(Instance, nullptr);
    EXPECT_FALSE(Instance->bMapped);
    EXPECT_EQ(Instance->TriggerState, ETriggerState::None);
}
