/*
 * Follows the local player's vehicle each frame as a small state machine with two states, on the
 * ground and airborne. Tick starts a flight when an upright vehicle that has stood on its wheels
 * has none touching, then adds up time and peak height until a wheel touches. Land turns that into
 * height and distance for the company records, the message log and the radio, while Cancel drops a
 * flight that proves to be something else.
 */
#include "Kelpmoor/Framework/AirTimeSubsystem.h"

#include <algorithm>

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/RadioChatterSubsystem.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleSuspensionComponent.h"

KP_IMPLEMENT_CLASS(UAirTimeSubsystem)

namespace {
// More than 20 m in one frame is a respawn or teleport, not flight.
constexpr double TeleportDistanceSquaredCm = 4000000.0;
// Under 150 cm/s the vehicle is stuck on something rather than flying.
constexpr double SlowSpeedSquared = 22500.0;
// Slow time must run unbroken. Around the top of a straight hop the speed stays under 150 cm/s for
// only about 0.3 s at normal gravity, so the hop survives.
constexpr float MaxSlowSeconds = 0.4f;
constexpr float MaxAirSeconds = 15.f;
// Up vector Z below this: tilted more than 60 degrees.
constexpr double MinUpZ = 0.5;
const FLinearColor AirTimeMessageColor(0.45f, 0.85f, 1.f, 1.f);
} // namespace

void UAirTimeSubsystem::Tick(float DeltaTime)
{
    ASorvoVanPawn* Vehicle = Cast<ASorvoVanPawn>(UGameplayStatics::GetPlayerPawn(this, 0));
    if (Vehicle != TrackedVehicle.Get())
    {
        bAirborne = false;
        AirSeconds = 0.f;
        SlowSeconds = 0.f;
        bHasStoodOnWheels = false;
        TrackedVehicle = Vehicle;
    }
    if (!Vehicle || !Vehicle->Suspension || Vehicle->Suspension->Wheels.Num() == 0)
    {
        return;
    }
    const FVector Location = Vehicle->GetActorLocation();
    const int32 Grounded = Vehicle->Suspension->GetGroundedWheelCount();

    if (!bAirborne)
    {
        if (FVector::DistSquared(LastLocation, Location) > TeleportDistanceSquaredCm)
        {
            bHasStoodOnWheels = false;
        }
        LastLocation = Location;
        if (Grounded > 0)
        {
            bHasStoodOnWheels = true;
            return;
        }
        if (!bHasStoodOnWheels || Vehicle->GetActorUpVector().Z < MinUpZ)
        {
            return;
        }
        // This frame's time is not counted, nor is the landing frame's: AirSeconds grows only on
        // later frames that are still airborne.
        TakeOffLocation = Location;
        PeakZ = float(Location.Z);
        AirSeconds = 0.f;
        SlowSeconds = 0.f;
        bAirborne = true;
        return;
    }

    if (FVector::DistSquared(LastLocation, Location) > TeleportDistanceSquaredCm)
    {
        // LastLocation keeps the old place here, so the next frame normally sees the same jump on
        // the ground path and clears bHasStoodOnWheels.
        Cancel();
        return;
    }
    LastLocation = Location;
    if (Grounded > 0)
    {
        Land(Location);
        return;
    }
    AirSeconds += DeltaTime;
    PeakZ = std::max(PeakZ, float(Location.Z));
    if (Vehicle->GetVelocity().SizeSquared() >= SlowSpeedSquared)
    {
        SlowSeconds = 0.f;
    }
    else
    {
        SlowSeconds += DeltaTime;
    }
    const bool bStillFlying =
        Vehicle->GetActorUpVector().Z >= MinUpZ && SlowSeconds < MaxSlowSeconds && AirSeconds <= MaxAirSeconds;
    if (!bStillFlying)
    {
        Cancel();
    }
}

void UAirTimeSubsystem::Cancel()
{
    bAirborne = false;
    AirSeconds = 0.f;
    SlowSeconds = 0.f;
}

void UAirTimeSubsystem::Land(const FVector& LandingLocation)
{
    // Copied first because Cancel zeroes it. Cancel leaves PeakZ and TakeOffLocation alone, so
    // they can still be read below.
    const float Air = AirSeconds;
    Cancel();
    if (Air < MinAirSeconds)
    {
        return;
    }
    // A peak of 350 cm after taking off at 200 cm gives 1.5 m.
    const float HeightM = std::max(PeakZ - float(TakeOffLocation.Z), 0.f) * 0.01f;
    const float DistanceM = float(FVector::Dist2D(TakeOffLocation, LandingLocation)) * 0.01f;

    TArray<FString> Lines;
    UWorld* World = GetWorld();
    if (UGameInstance* Instance = World ? World->GetGameInstance() : nullptr)
    {
        if (UCompanyRecordsSubsystem* Records = Instance->GetSubsystem<UCompanyRecordsSubsystem>())
        {
            Records->LogAirTime(Air, HeightM, DistanceM, Lines);
        }
    }

    FString Message;
    // A record is announced from MinAirSeconds on, so a 0.6 s jump can earn a message; without a
    // record it takes BigAirSeconds.
    if (Lines.Num() > 0)
    {
        Message = FString::Printf(TEXT("New record! Best %s"), *FString::Join(Lines, TEXT(", ")));
    }
    else if (Air >= BigAirSeconds)
    {
        Message = FString::Printf(TEXT("Air time %.1f s  --  %.1f m high, %.0f m long"), Air, HeightM, DistanceM);
    }
    if (!Message.IsEmpty())
    {
        AKelpmoorPlayerController* Controller =
            Cast<AKelpmoorPlayerController>(UGameplayStatics::GetPlayerController(this, 0));
        if (Controller && Controller->MessageLogHUDWidget)
        {
            Controller->MessageLogHUDWidget->PushMessage(Message, AirTimeMessageColor);
        }
    }

    if (Air >= BigAirSeconds)
    {
        if (URadioChatterSubsystem* Chatter = URadioChatterSubsystem::Get(this))
        {
            Chatter->TriggerLine(ERadioTrigger::BigAir, false);
        }
    }
}
