/*
 * Drives a looping engine sound from how the vehicle moves. While the engine runs, each tick
 * samples speed, pedal, gear and normalised RPM, either from the movement component or from a
 * gearbox simulated out of speed alone. The tick then detects gear changes, smooths RPM and
 * throttle towards their targets, applies the payload's effect on pitch and volume, and sends the
 * RPM, Throttle and Gear parameters to the sound. Starting the engine resets this state and turns
 * ticking on; stopping it turns ticking off. Console handlers can replace the sampled speed and
 * pedal with fixed values and show a readout of the last tick.
 */
#include "Kelpmoor/Vehicle/VehicleEngineAudioComponent.h"

#include "Engine/Audio/SoundBase.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/Engine.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/PrimitiveComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"

#include <cstdlib>

// TopSpeed, ReverseTopSpeed and FreeRevSpeed are compared with speeds in cm/s, not mph.
// UpshiftPoint and DownshiftPoint are shares of the current gear's own top speed.
KP_BEGIN_CLASS(UVehicleEngineAudioComponent)
KP_PROPERTY(bShowDebug, Editable)
KP_PROPERTY(Source, Editable)
KP_PROPERTY(IdleRPM, Editable)
KP_PROPERTY(MaxRPM, Editable)
KP_PROPERTY(RPMSmoothingSpeed, Editable)
KP_PROPERTY(ShiftRPMSmoothingSpeed, Editable)
KP_PROPERTY(ThrottleSmoothingSpeed, Editable)
KP_PROPERTY(ShiftDuration, Editable)
KP_PROPERTY(RPMDropOnShift, Editable)
KP_PROPERTY(ShiftSound, Editable)
KP_PROPERTY(ShiftSoundVolume, Editable)
KP_PROPERTY(FreeRevSpeed, Editable)
KP_PROPERTY(FreeRevMaxRPM01, Editable)
KP_PROPERTY(GearCount, Editable)
KP_PROPERTY(TopSpeed, Editable)
KP_PROPERTY(ReverseTopSpeed, Editable)
KP_PROPERTY(UpshiftPoint, Editable)
KP_PROPERTY(DownshiftPoint, Editable)
KP_PROPERTY(LoadPitchDrop, Editable)
KP_PROPERTY(LoadVolumeBoost, Editable)
KP_END_CLASS()

namespace
{
constexpr uint64 EngineAudioDebugKey = 0x45414442ull; // one on-screen line, replaced each frame
}

UVehicleEngineAudioComponent::UVehicleEngineAudioComponent()
{
    // Sound and tick both stay off until StartEngine turns them on.
    bAutoActivate = false;
    bAllowSpatialization = true;
    PrimaryComponentTick.bCanEverTick = true;
    PrimaryComponentTick.bStartWithTickEnabled = false;
}

USorvoVanMovementComponent* UVehicleEngineAudioComponent::FindMovement()
{
    if (!bMovementLookedUp)
    {
        // Set before the search, so an owner without a movement component is searched once and not
        // on every tick.
        bMovementLookedUp = true;
        if (AActor* Owner = GetOwner()) Movement = Owner->FindComponentByClass<USorvoVanMovementComponent>();
    }
    return Movement.Get();
}

void UVehicleEngineAudioComponent::StartEngine()
{
    // A repeated call must not restart the sound or throw away the current gear and RPM.
    if (bEngineRunning) return;
    bEngineRunning = true;
    RPM01 = 0.f;
    Throttle01 = 0.f;
    Gear = 1;
    // 0 is neither a forward gear nor reverse, so the first tick after a start never counts as a
    // gear shift.
    PreviousGear = 0;
    ShiftTimer = 0.f;
    SimulatedGearIndex = 0;
    SimulatedShiftTimer = 0.f;
    if (Sound)
    {
        // Parameters go out before Play so the sound begins at idle and not with values left from
        // the last run.
        SendParameters();
        Play(0.f);
    }
    SetComponentTickEnabled(true);
}

void UVehicleEngineAudioComponent::StopEngine()
{
    if (!bEngineRunning) return;
    bEngineRunning = false;
    // With the tick off, the parameters keep their last values while the sound fades out.
    SetComponentTickEnabled(false);
    if (IsPlaying()) FadeOut(0.25f, 0.f);
}

void UVehicleEngineAudioComponent::SetDebugFakeInput(float SpeedMph, float Throttle)
{
    bFakeInput = true;
    FakeSpeedMph = SpeedMph;
    FakeThrottle = FMath::Clamp(Throttle, 0.f, 1.f);
    // Starts the engine if needed, since the fake values are read only by the tick.
    if (!bEngineRunning) StartEngine();
}

UVehicleEngineAudioComponent::FEngineInput UVehicleEngineAudioComponent::GetEngineInput(float DeltaTime)
{
    FEngineInput In;
    USorvoVanMovementComponent* Move = FindMovement();
    if (bFakeInput)
    {
        // Converts mph to cm/s: 30 mph becomes about 1341.
        In.Speed = FakeSpeedMph * 44.703926f;
        In.Pedal = FakeThrottle;
    }
    else if (Move)
    {
        In.Speed = Move->GetForwardSpeed();
        const float Throttle = Move->GetThrottleInput();
        // The pedal counts only when it pushes the way the vehicle moves, or near standstill.
        // Reverse throttle at 500 cm/s forward is braking, so it adds no engine load.
        if (Throttle > 0.f && In.Speed > -20.f) In.Pedal = Throttle;
        else if (Throttle < 0.f && In.Speed < 20.f) In.Pedal = -Throttle;
    }
    else if (const AActor* Owner = GetOwner())
    {
        const auto* Root = Cast<UPrimitiveComponent>(Owner->GetRootComponent());
        // The dot product keeps only the velocity along the body's forward axis, negative when
        // rolling backwards.
        In.Speed = Root ? float(Root->GetPhysicsLinearVelocity() | Root->GetForwardVector()) : 0.f;
    }

    bNoMovementFound = false;
    if (!bFakeInput && (Source == EEngineAudioSource::FromVehicleMovement || !Move) && Move)
    {
        In.Gear = In.Speed >= -20.f ? Move->GetCurrentGear() : -1;
        // Maps idle to 0 and maximum to 1: with 800 idle and 4000 maximum, 2400 rpm gives 0.5. The
        // lower bound of 1 prevents a division by zero.
        In.RPM01 = FMath::Clamp((Move->GetEngineRPM() - Move->GetIdleRPM()) / FMath::Max(Move->GetMaxRPM() - Move->GetIdleRPM(), 1.f),
                                0.f, 1.f);
        return In;
    }

    In.bSimulated = true;
    bNoMovementFound = !Move && !bFakeInput;
    const int32 N = GearCount;
    const float Top = FMath::Max(TopSpeed, 1.f);
    if (In.Speed >= -20.f)
    {
        const int32 Highest = FMath::Max(N - 1, 0);
        SimulatedGearIndex = FMath::Clamp(SimulatedGearIndex, 0, Highest);
        SimulatedShiftTimer = FMath::Max(SimulatedShiftTimer - DeltaTime, 0.f);
        // Forward gears split the top speed evenly. With 4 gears and a top of 4000, a speed of
        // 1500 gives D = 6000: share 1.5 in first gear, so it shifts up, then 0.75 in second.
        const float D = FMath::Abs(In.Speed) * (N < 2 ? 1.f : float(N));
        if (SimulatedShiftTimer <= 0.f)
        {
            const float Share = D / (Top * float(SimulatedGearIndex + 1));
            // At most one gear changes per hold time. Going from first to second halves the share,
            // so DownshiftPoint must stay below half of UpshiftPoint or a steady speed would flip
            // between the two.
            if (Share >= UpshiftPoint && SimulatedGearIndex < Highest)
            {
                ++SimulatedGearIndex;
                // The hold outlasts the audible shift by 0.15 s, so one shift finishes before the
                // next can begin.
                SimulatedShiftTimer = ShiftDuration + 0.15f;
            }
            else if (Share <= DownshiftPoint && SimulatedGearIndex >= 1)
            {
                --SimulatedGearIndex;
                SimulatedShiftTimer = ShiftDuration + 0.15f;
            }
        }
        In.Gear = SimulatedGearIndex + 1;
        In.RPM01 = FMath::Clamp(D / (Top * float(In.Gear)), 0.f, 1.f);
    }
    else
    {
        // Leaving reverse starts again from first gear.
        SimulatedGearIndex = 0;
        SimulatedShiftTimer = 0.f;
        In.Gear = -1;
        In.RPM01 = FMath::Clamp(FMath::Abs(In.Speed) / FMath::Max(ReverseTopSpeed, 1.f), 0.f, 1.f);
    }
    return In;
}

void UVehicleEngineAudioComponent::SendParameters()
{
    static const FName RPMName("RPM"), ThrottleName("Throttle"), GearName("Gear");
    SetFloatParameter(RPMName, FMath::Clamp(RPM01, 0.f, 1.f));
    SetFloatParameter(ThrottleName, FMath::Clamp(Throttle01, 0.f, 1.f));
    SetIntParameter(GearName, Gear);
}

void UVehicleEngineAudioComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    if (!bEngineRunning) return;

    const FEngineInput In = GetEngineInput(DeltaTime);
    float Target = In.RPM01;

    // Only changes between forward gears count as shifts; moving into or out of reverse passes
    // without sound or event.
    if (In.Gear != PreviousGear && In.Gear > 0 && PreviousGear > 0)
    {
        ShiftTimer = ShiftDuration;
        bShiftUp = In.Gear > PreviousGear;
        // An upshift must let the revs fall: from 0.9 with a drop factor of 0.6 the cap is 0.54,
        // or the new gear's target if that is lower.
        UpshiftCap = FMath::Min(RPM01 * RPMDropOnShift, Target);
        if (!ShiftSound.IsNull())
            if (USoundBase* Shift = ShiftSound.LoadSynchronous())
                UGameplayStatics::SpawnSoundAttached(Shift, this, NAME_None, FVector::ZeroVector, 0,
                                                     false, ShiftSoundVolume, 1.f, 0.f, AttenuationSettings);
        OnGearShifted.Broadcast(PreviousGear, In.Gear);
    }
    PreviousGear = In.Gear;

    // Lets the engine rev at low speed, fading out linearly up to FreeRevSpeed. At half that speed
    // with full pedal and a maximum of 0.6, the target is at least 0.3.
    Target = FMath::Max(Target, (1.f - FMath::Clamp(FMath::Abs(In.Speed) / FMath::Max(FreeRevSpeed, 1.f), 0.f, 1.f)) * In.Pedal *
                                    FreeRevMaxRPM01);

    // Read before the countdown so the tick that ends the shift still uses the shift smoothing and
    // cap.
    const bool bWasShifting = ShiftTimer > 0.f;
    float ThrottleTarget = In.Pedal;
    if (bWasShifting)
    {
        ShiftTimer = FMath::Max(ShiftTimer - DeltaTime, 0.f);
        ThrottleTarget = 0.f;
        if (bShiftUp) Target = FMath::Min(Target, UpshiftCap);
    }
    RPM01 = FMath::FInterpTo(RPM01, Target, DeltaTime, bWasShifting ? ShiftRPMSmoothingSpeed : RPMSmoothingSpeed);
    Throttle01 = FMath::FInterpTo(Throttle01, ThrottleTarget, DeltaTime, ThrottleSmoothingSpeed);
    Gear = In.Gear;

    if (USorvoVanMovementComponent* Move = FindMovement())
    {
        const float LoadTarget = FMath::Min(Move->GetPayloadFraction(), 1.f);
        const float Gap = LoadTarget - PayloadShare;
        // Closes part of the gap per tick, 2.5% at 60 fps, and snaps once the gap is under 0.0001.
        PayloadShare = Gap * Gap < 1e-8f ? LoadTarget : PayloadShare + Gap * FMath::Clamp(DeltaTime * 1.5f, 0.f, 1.f);
        SetPitchMultiplier(1.f - PayloadShare * LoadPitchDrop);
        // Uses the smoothed throttle, so the extra loudness of a load sinks away when the pedal is
        // released or a shift cuts it.
        SetVolumeMultiplier(1.f + LoadVolumeBoost * PayloadShare * Throttle01);
    }
    SendParameters();

    LastInput = In;
    LastTarget = Target;
    if (bShowDebug && GEngine) GEngine->AddOnScreenDebugMessage(EngineAudioDebugKey, 0.f, FColor::Cyan, GetDebugReadout());
}

FString UVehicleEngineAudioComponent::GetDebugReadout() const
{
    const USorvoVanMovementComponent* Move = Movement.Get();
    const bool bFromMovement = Move && !LastInput.bSimulated;
    // Turns the 0 to 1 value back into rpm using the range of whichever source fed the last tick.
    const float Idle = bFromMovement ? Move->GetIdleRPM() : IdleRPM;
    const float Max = bFromMovement ? Move->GetMaxRPM() : MaxRPM;
    const FString GearText = Gear < 0 ? FString(TEXT("R")) : FString::Printf("%d", Gear);
    return FString::Printf("ENGINE AUDIO%s\n  RPM      %.2f  (%.0f rpm)   target %.2f\n  Gear     %s%s\n  Throttle %.2f   (pedal "
                           "%.2f)\n  Speed    %.1f mph\n  Source   %s%s\n  Sound    %s",
                           bFakeInput ? "  [FAKE INPUT]" : "", RPM01, Idle + (Max - Idle) * RPM01, LastTarget, *GearText,
                           IsShifting() ? "  (shifting)" : "", Throttle01, LastInput.Pedal, LastInput.Speed * 0.0223694f,
                           LastInput.bSimulated ? "simulated gearbox" : "vehicle movement",
                           bNoMovementFound ? " (no movement found)" : "", Sound ? *Sound->GetName() : TEXT("NONE ASSIGNED"));
}

namespace
{
UVehicleEngineAudioComponent* EngineAudioOfPlayer(UWorld* World)
{
    APawn* Pawn = World ? UGameplayStatics::GetPlayerPawn(World, 0) : nullptr;
    return Pawn ? Pawn->FindComponentByClass<UVehicleEngineAudioComponent>() : nullptr;
}
} // namespace

void UVehicleEngineAudioComponent::HandleFakeCommand(const TArray<FString>& Args, UWorld* World)
{
    UVehicleEngineAudioComponent* Engine = EngineAudioOfPlayer(World);
    if (!Engine) return;
    if (Args.Num() == 1 && Args[0].Equals(TEXT("off"), ESearchCase::IgnoreCase))
    {
        Engine->ClearDebugFakeInput();
        return;
    }
    if (Args.Num() < 2) return;
    // Speed in mph comes first, then throttle; text that is not a number reads as 0.
    Engine->SetDebugFakeInput(float(std::atof(*Args[0])), float(std::atof(*Args[1])));
    Engine->bShowDebug = true;
}

void UVehicleEngineAudioComponent::HandleDebugCommand(const TArray<FString>& Args, UWorld* World)
{
    UVehicleEngineAudioComponent* Engine = EngineAudioOfPlayer(World);
    if (!Engine) return;
    // Without an argument the readout toggles; 0 hides it and another number shows it.
    Engine->bShowDebug = Args.IsEmpty() ? !Engine->bShowDebug : std::atoi(*Args[0]) != 0;
}
