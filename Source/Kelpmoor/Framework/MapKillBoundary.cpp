/*
 * Polls player 0's vehicle on a looping timer and sends a lost one back through the fleet
 * subsystem. CheckVehicle tests water depth first, then the height floor, then the play area, and
 * hands a hit to Recover, which notes a region and leaves the move to FinishRecovery on the next
 * tick. FinishRecovery uses the harbour rescue spot if there is one, else a transform computed
 * from the region. PendingVehicle ties the steps together: while it is valid, further checks
 * return at once.
 */
#include "Kelpmoor/Framework/MapKillBoundary.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/PlayerStart.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Regions/RegionStreamingSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/HarbourWater.h"

KP_BEGIN_CLASS(AMapKillBoundary)
KP_PROPERTY(KillFloorTopZ, Editable)
KP_PROPERTY(CheckInterval, Editable)
KP_END_CLASS()

AMapKillBoundary::AMapKillBoundary()
{
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(TEXT("Root")));
}

void AMapKillBoundary::BeginPlay()
{
    Super::BeginPlay();
    if (UWorld* World = GetWorld())
        World->GetTimerManager().SetTimer(CheckTimerHandle, this, &AMapKillBoundary::CheckVehicle, CheckInterval, true);
}

void AMapKillBoundary::CheckVehicle()
{
    // A recovery is under way.
    if (PendingVehicle.IsValid())
        return;

    APlayerController* Controller = UGameplayStatics::GetPlayerController(this, 0);
    ASorvoVanPawn* Vehicle = Controller ? Cast<ASorvoVanPawn>(Controller->GetPawn()) : nullptr;
    if (!Vehicle)
        return;

    const FVector L =
        Vehicle->GetRootComponent() ? Vehicle->GetRootComponent()->GetComponentLocation() : FVector(0, 0, 0);

    float SurfaceZ = 0.f;
    float WaveScale = 0.f;
    // Water is tested before the kill floor because it can supply a rescue spot near the vehicle.
    // With SurfaceZ at 100 and RescueDepthCm at 300, a root at -201 is recovered and one at -200
    // is not.
    if (AHarbourWater* Water = AHarbourWater::FindWaterAt(this, L, SurfaceZ, WaveScale))
    {
        if (L.Z < SurfaceZ - Water->RescueDepthCm)
        {
            Water->PlaySplash(L, 1.6f);
            // If no spot is found the flag is false, and FinishRecovery falls back to the region's
            // transform.
            bHasRescueTransform = Water->FindNearestRescueSpot(L, RescueTransform);
            Recover(Vehicle);
            return;
        }
    }

    // With the default floor of -600, a vehicle at -601 is recovered without a look at the box,
    // while one at exactly -600 goes on to the area test. An invalid box turns that test off.
    if (L.Z >= KillFloorTopZ)
    {
        if (!PlayAreaBox.bIsValid)
            return;
        // Strictly inside; a vehicle on the edge has left.
        if (PlayAreaBox.IsInside(FVector2D(L.X, L.Y)))
            return;
    }
    Recover(Vehicle);
}

void AMapKillBoundary::Recover(APawn* Vehicle)
{
    // Holds off CheckVehicle until FinishRecovery resets it. Being weak, it also stops holding
    // checks off if the pawn is destroyed first.
    PendingVehicle = Vehicle;
    const FVector L = Vehicle->GetActorLocation();

    RecoveryRegionId = NAME_None;
    URegionStreamingSubsystem* Streaming = UWorld::GetSubsystem<URegionStreamingSubsystem>(GetWorld());
    if (Streaming && Streaming->IsStreamingActive())
    {
        const FName AtLocation = Streaming->FindRegionAtLocation(L);
        // A vehicle may be over no region, or over one that is not loaded; the current region then
        // stands in. Without active streaming the name stays None.
        RecoveryRegionId = !AtLocation.IsNone() && Streaming->IsRegionLoaded(AtLocation)
                               ? AtLocation
                               : Streaming->GetCurrentRegionId();
    }

    if (UWorld* World = GetWorld())
        World->GetTimerManager().SetTimerForNextTick(this, &AMapKillBoundary::FinishRecovery);
}

void AMapKillBoundary::FinishRecovery()
{
    APawn* Vehicle = PendingVehicle.Get();
    // Cleared before the early return below; otherwise a recovery that stops there would block
    // further checks for as long as the vehicle lives.
    PendingVehicle.Reset();
    AController* Controller = Vehicle ? Vehicle->GetController() : nullptr;
    // The rescue spot belongs to this recovery only, even when it stops here: a later fall through the
    // map must not send the next vehicle to an old harbour spot.
    const bool bUseRescueSpot = bHasRescueTransform;
    bHasRescueTransform = false;

    UGameInstance* GameInstance = GetGameInstance();
    UFleetManagementSubsystem* Fleet = UGameInstance::GetSubsystem<UFleetManagementSubsystem>(GameInstance);
    if (!GameInstance || !Fleet || !Controller)
        return;

    const FTransform Target = bUseRescueSpot ? RescueTransform : ComputeRecoveryTransform(RecoveryRegionId);

    // A refusal leaves the vehicle where it is; the next check tries again.
    FString Reason;
    Fleet->RespawnActiveVehicleAt(Controller, Target, Reason);
}

FTransform AMapKillBoundary::ComputeRecoveryTransform(FName RegionId) const
{
    UWorld* World = GetWorld();
    if (!World)
        return FTransform::Identity;

    FBox2D Box;
    URegionStreamingSubsystem* Streaming = World->GetSubsystem<URegionStreamingSubsystem>();
    if (Streaming && Streaming->IsStreamingActive() && !RegionId.IsNone())
        Box = Streaming->GetRegionBounds(RegionId);
    // Distances are measured from the region's centre, not from the vehicle. Bounds from (0, 0) to
    // (4000, 2000) give the target (2000, 1000). Without valid bounds the target is the world
    // origin and actors anywhere qualify.
    const FVector2D Target = Box.bIsValid ? Box.GetCenter() : FVector2D(0.0, 0.0);

    // The first actor found wins a tie.
    auto FindNearest = [&](UClass* Class) -> AActor* {
        AActor* Best = nullptr;
        double BestDistSq = 0.0;
        for (FActorIterator It(World, Class); It; ++It)
        {
            AActor* Actor = *It;
            const FVector Location = Actor->GetActorLocation();
            const FVector2D Flat(Location.X, Location.Y);
            if (Box.bIsValid && !Box.IsInside(Flat))
                continue;
            const double DistSq = FVector2D::DistSquared(Flat, Target);
            if (!Best || DistSq < BestDistSq)
            {
                Best = Actor;
                BestDistSq = DistSq;
            }
        }
        return Best;
    };

    if (ATruckYardBase* Yard = Cast<ATruckYardBase>(FindNearest(ATruckYardBase::StaticClass())))
        return Yard->GetRetrievalTransform();
    if (AActor* Start = FindNearest(APlayerStart::StaticClass()))
        return Start->GetActorTransform();
    return FTransform(FQuat::Identity, FVector(Target.X, Target.Y, 200.0), FVector(1.0, 1.0, 1.0));
}
