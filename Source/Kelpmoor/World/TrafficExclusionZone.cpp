/*
 * Tests world points against a rotated, scaled box and raises the road network's dirty flag when
 * such a box enters or leaves play. Nothing is cut here. The box is only a shape, with no
 * collision and no overlap events.
 */
#include "Kelpmoor/World/TrafficExclusionZone.h"

#include <cmath>

#include "Engine/Physics/BoxComponent.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"

KP_BEGIN_CLASS(ATrafficExclusionZone)
KP_PROPERTY(bExcludeIfAnyPartInside, Editable)
KP_END_CLASS()

ATrafficExclusionZone::ATrafficExclusionZone()
{
    PrimaryActorTick.bCanEverTick = false;
    Box = CreateDefaultSubobject<UBoxComponent>(FName("Box"));
    SetRootComponent(Box);
    Box->SetBoxExtent(FVector(500.0, 500.0, 500.0), false);
    Box->SetCollisionProfileName(FName("NoCollision"), false);
    Box->SetGenerateOverlapEvents(false);
    Box->SetHiddenInGame(true);
    Box->ShapeColor = FColor(255, 40, 40, 255);
    Box->LineThickness = 20.f;
    SetActorHiddenInGame(true);
}

bool ATrafficExclusionZone::ContainsPoint(const FVector& WorldPoint) const
{
    if (!Box)
        return false;
    // The point goes into the box's own frame, undoing location, rotation, then scale, so it
    // compares with the unscaled extent. With extent 500 and X scale 2, 900 cm along X becomes
    // 450, inside; 1100 becomes 550, outside.
    const FTransform& Transform = Box->GetComponentTransform();
    const FVector Rotated = Transform.GetRotation().UnrotateVector(WorldPoint - Transform.GetLocation());
    const FVector& Scale = Transform.GetScale3D();
    // A near-zero scale gives 0 instead of dividing by zero, so that axis no longer limits the
    // test.
    auto Unscale = [](double Value, double AxisScale) { return std::abs(AxisScale) <= 1e-8 ? 0.0 : Value / AxisScale; };
    const FVector Local(Unscale(Rotated.X, Scale.X), Unscale(Rotated.Y, Scale.Y), Unscale(Rotated.Z, Scale.Z));
    const FVector& Extent = Box->BoxExtent;
    return std::abs(Local.X) <= Extent.X && std::abs(Local.Y) <= Extent.Y && std::abs(Local.Z) <= Extent.Z;
}

void ATrafficExclusionZone::BeginPlay()
{
    Super::BeginPlay();
    if (URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(this))
        Roads->bDirty = true;
}

void ATrafficExclusionZone::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    if (URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(this))
        Roads->bDirty = true;
    Super::EndPlay(EndPlayReason);
}
