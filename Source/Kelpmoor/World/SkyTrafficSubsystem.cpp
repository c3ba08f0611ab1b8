/*
 * Sends aircraft over the player at random intervals and reports on those in flight. Tick counts
 * down a gap, drops stale entries and, below the cap, has SpawnAircraft choose a type and lay a
 * path past the camera; the aircraft then flies and removes itself. The subsystem holds only weak
 * pointers, so an entry goes stale when its aircraft is gone. The console commands use the same
 * spawn and status methods.
 */
#include "Kelpmoor/World/SkyTrafficSubsystem.h"

#include "Engine/Core/Logging.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/World/SkyAircraft.h"
#include "Kelpmoor/World/SkyTrafficSettings.h"

KP_IMPLEMENT_CLASS(USkyTrafficSubsystem)

USkyTrafficSubsystem* USkyTrafficSubsystem::Get(const UObject* WorldContext)
{
    return UWorld::GetSubsystem<USkyTrafficSubsystem>(WorldContext ? WorldContext->GetWorld() : nullptr);
}

void USkyTrafficSubsystem::Tick(float DeltaTime)
{
    const USkyTrafficSettings* Config = GetDefault<USkyTrafficSettings>();
    // The countdown stands still while traffic is disabled or there is no player pawn.
    if (!Config->bEnableSkyTraffic || !UGameplayStatics::GetPlayerPawn(this, 0))
        return;

    GapTimer -= DeltaTime;
    if (GapTimer > 0.f)
        return;
    // The gap is drawn before the spawn is tried, so an attempt that fails or meets the cap waits
    // a full gap again. With 100 and 260 a draw of 0.5 gives 180 s; a maximum below the minimum
    // gives the minimum.
    GapTimer = Config->MinGapSeconds +
               FMath::FRand() * (FMath::Max(Config->MaxGapSeconds, Config->MinGapSeconds) - Config->MinGapSeconds);
    Aircraft.RemoveAll([](const TWeakObjectPtr<ASkyAircraft>& Entry) { return !Entry.IsValid(); });
    if (Aircraft.Num() < Config->MaxAircraftAtOnce)
        SpawnAircraft(FString());
}

double USkyTrafficSubsystem::GetHourOfDay() const
{
    const UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this);
    // A negative hour means the time is unknown, which IsNight treats as day.
    return Areas ? FMath::Fmod(Areas->GetGameHours(), 24.0) : -1.0;
}

bool USkyTrafficSubsystem::IsNight() const
{
    const double Hour = GetHourOfDay();
    const USkyTrafficSettings* Config = GetDefault<USkyTrafficSettings>();
    return Hour >= 0.0 && (Hour < Config->DayStartHour || Hour >= Config->DayEndHour);
}

// Weighted choice by R in 0..1 among the types allowed at this time. With weights 2, 1, 1 and R
// 0.6, U starts at 2.4, falls to 0.4 after the first row and to -0.6 after the second, which is
// picked. The result points into Types, so it is good only while that array is unchanged.
const FSkyAircraftType* USkyTrafficSubsystem::PickType(const TArray<FSkyAircraftType>& Types, bool bNight, float R)
{
    auto Allowed = [bNight](const FSkyAircraftType& Type) { return !bNight || !Type.bDaylightOnly; };
    float Total = 0.f;
    for (const FSkyAircraftType& Type : Types)
        if (Allowed(Type))
            Total += Type.Weight;

    float U = R * Total;
    const FSkyAircraftType* LastPositive = nullptr;
    for (const FSkyAircraftType& Type : Types)
    {
        if (!Allowed(Type))
            continue;
        U -= Type.Weight;
        // Without this test a row of zero weight at the head of the list would win a draw of
        // exactly 0.
        if (Type.Weight > 0.f)
        {
            LastPositive = &Type;
            if (U <= 0.f)
                return &Type;
        }
    }
    // A draw at the very top of the range can leave a rounding crumb; it belongs to the last row.
    return Total > 0.f ? LastPositive : nullptr;
}

// The cap is checked in Tick and not here. A given name picks the first type whose name starts
// with it, ignoring case, weight and the time of day; an empty one draws at random.
ASkyAircraft* USkyTrafficSubsystem::SpawnAircraft(const FString& TypeName)
{
    UWorld* World = GetWorld();
    const APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(this, 0);
    if (!World || !Camera)
        return nullptr;

    const USkyTrafficSettings* Config = GetDefault<USkyTrafficSettings>();
    const FSkyAircraftType* Type = nullptr;
    if (TypeName.IsEmpty())
    {
        Type = PickType(Config->AircraftTypes, IsNight(), FMath::FRand());
    }
    else
    {
        Type = Config->AircraftTypes.FindByPredicate(
            [&TypeName](const FSkyAircraftType& Row) { return Row.Name.StartsWith(TypeName, ESearchCase::IgnoreCase); });
    }
    if (!Type)
        return nullptr;

    const double Angle = FMath::FRand() * 2.0 * UE_PI;
    const FVector D(FMath::Cos(Angle), FMath::Sin(Angle), 0.0);
    // The heading turned a quarter turn in the horizontal plane, so the offset moves the path
    // sideways without changing its direction.
    const FVector Side(-D.Y, D.X, 0.0);
    const double Offset = (FMath::FRand() * 2.0 - 1.0) * Type->MaxPassOffsetCm;
    const double Altitude = Type->AltitudeMinCm + FMath::FRand() * (FMath::Max(Type->AltitudeMaxCm, Type->AltitudeMinCm) -
                                                                    Type->AltitudeMinCm);
    // The middle of the path, with the altitude counted from the camera's height at this moment;
    // the path does not follow the camera afterwards.
    const FVector Pass = Camera->GetCameraLocation() + Side * Offset + FVector(0.0, 0.0, Altitude);
    const FVector Start = Pass - D * double(Type->PathHalfLengthCm);
    const FVector End = Pass + D * double(Type->PathHalfLengthCm);

    FActorSpawnParameters Params;
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    ASkyAircraft* Plane = World->SpawnActor<ASkyAircraft>(Start, D.Rotation(), Params);
    if (!Plane)
        return nullptr;
    const float Speed = Type->SpeedMinCmPerSec +
                        FMath::FRand() * (FMath::Max(Type->SpeedMaxCmPerSec, Type->SpeedMinCmPerSec) - Type->SpeedMinCmPerSec);
    // Must follow the spawn at once: until Launch sets the path length, a tick would destroy the
    // aircraft.
    Plane->Launch(*Type, Start, End, Speed);
    Aircraft.Add(Plane);
    return Plane;
}

TArray<ASkyAircraft*> USkyTrafficSubsystem::GetLiveAircraft() const
{
    TArray<ASkyAircraft*> Live;
    // An actor already marked for destruction may still be reachable through its weak pointer, so
    // it is filtered out separately.
    for (const TWeakObjectPtr<ASkyAircraft>& Entry : Aircraft)
        if (ASkyAircraft* Plane = Entry.Get(); Plane && !Plane->IsActorBeingDestroyed())
            Live.Add(Plane);
    return Live;
}

FString USkyTrafficSubsystem::GetStatusLine() const
{
    FString Flying;
    for (const ASkyAircraft* Plane : GetLiveAircraft())
        Flying += FString::Printf(TEXT(" %s %.0f m"), *Plane->TypeName, Plane->GetDistanceToCamera() / 100.0);
    if (Flying.IsEmpty())
        Flying = TEXT(" none");
    return FString::Printf(TEXT("Sky traffic: hour %.1f, next in %.0f s, flying:%s"), GetHourOfDay(), GapTimer, *Flying);
}

void USkyTrafficSubsystem::LogStatus() const
{
    UE_LOG(LogKelpmoor, Display, TEXT("%s"), *GetStatusLine());
}

// The first word, if given, is the start of a type name. This bypasses the gap timer and the cap,
// and logs the status even when nothing was spawned.
void USkyTrafficSubsystem::ConsoleFlyover(const TArray<FString>& Words, UWorld* World)
{
    USkyTrafficSubsystem* Sky = Get(World);
    if (!Sky)
        return;
    Sky->SpawnAircraft(Words.Num() > 0 ? Words[0] : FString());
    Sky->LogStatus();
}

void USkyTrafficSubsystem::ConsoleStatus(const TArray<FString>& Words, UWorld* World)
{
    if (const USkyTrafficSubsystem* Sky = Get(World))
        Sky->LogStatus();
}
