#include "Kelpmoor/World/HarbourWater.h"

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"

KP_BEGIN_CLASS(AHarbourWater)
KP_PROPERTY(RescueDepthCm, Editable)
KP_PROPERTY(Areas, Editable)
KP_PROPERTY(RescueSpots, Editable)
KP_PROPERTY(BoundsExtent, Editable)
KP_END_CLASS()

namespace
{
// Even-odd rule.
bool PolygonContains(const TArray<FVector2D>& Outline, const FVector2D& P)
{
    bool bInside = false;
    const int32 Count = Outline.Num();
    for (int32 I = 0, J = Count - 1; I < Count; J = I++)
    {
        const FVector2D& A = Outline[I];
        const FVector2D& B = Outline[J];
        if ((A.Y > P.Y) != (B.Y > P.Y) && P.X < (B.X - A.X) * (P.Y - A.Y) / (B.Y - A.Y) + A.X)
        {
            bInside = !bInside;
        }
    }
    return bInside;
}
} // namespace

AHarbourWater::AHarbourWater()
{
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(FName("WaterRoot")));
}

bool AHarbourWater::FindNearestRescueSpot(const FVector& Location, FTransform& OutTransform) const
{
    double Best = -1.0;
    const FTransform Water = GetActorTransform();
    for (const FTransform& Spot : RescueSpots)
    {
        const FTransform World = Spot * Water;
        const FVector Offset = World.GetLocation() - Location;
        const double DistSq = Offset.X * Offset.X + Offset.Y * Offset.Y;
        if (Best < 0.0 || DistSq < Best)
        {
            Best = DistSq;
            OutTransform = World;
        }
    }
    return Best >= 0.0;
}

bool AHarbourWater::ContainsXY(const FVector& Location, float& OutWaveScale) const
{
    const FVector Local = GetActorTransform().InverseTransformPosition(Location);
    if (Local.X < -BoundsExtent.X || Local.X > BoundsExtent.X || Local.Y < -BoundsExtent.Y || Local.Y > BoundsExtent.Y)
    {
        return false;
    }
    for (const FHarbourWaterArea& Area : Areas)
    {
        if (PolygonContains(Area.Outline, FVector2D(Local.X, Local.Y)))
        {
            OutWaveScale = Area.WaveScale;
            return true;
        }
    }
    return false;
}

AHarbourWater* AHarbourWater::FindWaterAt(const UObject* WorldContext, const FVector& Location, float& OutSurfaceZ,
                                          float& OutWaveScale)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    if (!World)
    {
        return nullptr;
    }
    for (TActorIterator<AHarbourWater> It(World); It; ++It)
    {
        float Wave = 1.f;
        if (IsValid(*It) && It->ContainsXY(Location, Wave))
        {
            OutSurfaceZ = float(It->GetActorLocation().Z);
            OutWaveScale = Wave;
            return *It;
        }
    }
    return nullptr;
}

void AHarbourWater::PlaySplash(const FVector& Location, float Scale)
{
    SplashLocations.Add(FVector(Location.X, Location.Y, GetActorLocation().Z));
}
