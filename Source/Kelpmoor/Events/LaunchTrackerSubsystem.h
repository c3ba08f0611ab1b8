#pragma once
// Follows the bins, scrap and traffic cones that the player's van sends flying: from the hit until the
// object comes to rest, then measures how far it went over the ground and announces long launches.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/TickableWorldSubsystem.h"
#include "Engine/Object/ObjectPtr.h"

class AActor;
class UPrimitiveComponent;

KP_ENUM(ELaunchKind, uint8, Bin, Scrap, Cone)

struct FLaunchTrack
{
    TWeakObjectPtr<AActor> Item;
    TWeakObjectPtr<UPrimitiveComponent> Component;
    ELaunchKind Kind = ELaunchKind::Bin;
    FVector StartLocation = FVector(0.0, 0.0, 0.0);
    float ElapsedSeconds = 0.f;
    float SlowSeconds = 0.f;
};

class ULaunchTrackerSubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(ULaunchTrackerSubsystem, UTickableWorldSubsystem)

public:
    static constexpr int32 MaxTracks = 64;

    // Starts following HitActor when a player's van hit it at 15 km/h or more and it is a bin, scrap or cone.
    static void NotifyVehicleHit(AActor* Van, AActor* HitActor, UPrimitiveComponent* HitComponent);

    void Tick(float DeltaTime) override;
    // Game and play worlds only.
    bool DoesSupportWorldType(const EWorldType::Type WorldType) const override;

    const TArray<FLaunchTrack>& GetTracks() const { return Tracks; }
    // The finished launch last measured, metres (-1 before any).
    float GetLastLaunchMetres() const { return LastLaunchMetres; }

private:
    void FinishLaunch(const FLaunchTrack& Track);

    TArray<FLaunchTrack> Tracks;
    float LastLaunchMetres = -1.f;
};
