/*
 * Finds the volumes that affect a point and folds their settings into one result, starting from
 * the defaults. Higher priorities are blended last, so they have the final say.
 */
#include "Engine/Render/PostProcessVolume.h"

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/World.h"

KP_IMPLEMENT_CLASS(APostProcessVolume)

APostProcessVolume::APostProcessVolume()
{
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(TEXT("RootComponent")));
}

bool APostProcessVolume::EncompassesPoint(const FVector& Point) const
{
    if (bUnbound)
        return true;
    // Testing in the actor's local space makes the box follow its rotation and scale: an extent of
    // 100 at scale 2 reaches 200 world units. Points exactly on a face count as inside.
    const FVector Local = GetActorTransform().InverseTransformPosition(Point);
    return FMath::Abs(Local.X) <= BoxExtent.X && FMath::Abs(Local.Y) <= BoxExtent.Y && FMath::Abs(Local.Z) <= BoxExtent.Z;
}

FPostProcessSettings APostProcessVolume::GetSettingsAt(const UWorld* World, const FVector& Point)
{
    FPostProcessSettings Result;
    if (!World)
        return Result;
    TArray<APostProcessVolume*> Volumes;
    for (TActorIterator<APostProcessVolume> It(const_cast<UWorld*>(World)); It; ++It)
        if ((*It)->bEnabled && (*It)->EncompassesPoint(Point))
            Volumes.Add(*It);
    // A stable sort keeps volumes of equal priority in the order the iterator found them.
    Volumes.StableSort([](const APostProcessVolume& A, const APostProcessVolume& B) { return A.Priority < B.Priority; });
    for (APostProcessVolume* Volume : Volumes)
        Result.BlendFrom(Volume->Settings, Volume->BlendWeight);
    return Result;
}
