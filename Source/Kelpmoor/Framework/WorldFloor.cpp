/*
 * Builds the floor actor from two parts under a static root, a drawn plane without collision and a
 * box that does the blocking, and works out the transform that fits it to a map tile. Both parts
 * are sized from FloorSize for an unscaled actor, so the transform divides by that same default
 * size to reach the tile's widths.
 */
#include "Kelpmoor/Framework/WorldFloor.h"
#include "Engine/Config/ConfigCache.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/CollisionProfile.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"

KP_BEGIN_CLASS(AWorldFloor)
KP_PROPERTY(FloorSize, ReadOnly)
KP_PROPERTY(FloorThickness, ReadOnly)
KP_END_CLASS()

namespace {
// The engine's 100 cm plane, looked up once.
UStaticMesh* GetPlaneMesh()
{
    static TWeakObjectPtr<UStaticMesh> Plane;
    if (!Plane.IsValid())
        Plane = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Plane.Plane"));
    return Plane.Get();
}
} // namespace

// The floor never moves once laid: static, like placed ground, so that what stands on it finds it as ground.
AWorldFloor::AWorldFloor()
{
    USceneComponent* Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
    Root->SetMobility(EComponentMobility::Static);
    SetRootComponent(Root);

    FloorMesh = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("FloorMesh"));
    FloorMesh->SetupAttachment(Root);
    if (UStaticMesh* Plane = GetPlaneMesh())
        FloorMesh->SetStaticMesh(Plane);
    FloorMesh->SetRelativeScale3D(FVector(FloorSize * 0.01f, FloorSize * 0.01f, 1.f));
    FloorMesh->SetCollisionProfileName(UCollisionProfile::NoCollision_ProfileName, false);
    FloorMesh->SetMobility(EComponentMobility::Static);

    FloorCollision = CreateDefaultSubobject<UBoxComponent>(TEXT("FloorCollision"));
    FloorCollision->SetupAttachment(Root);
    // Extents are half sizes: the defaults give 25000 x 25000 x 50 cm. Lowering the box by half
    // its thickness then puts its top at height 0, level with the plane.
    FloorCollision->SetBoxExtent(FVector(FloorSize * 0.5f, FloorSize * 0.5f, FloorThickness * 0.5f), false);
    FloorCollision->SetRelativeLocation(FVector(0.f, 0.f, -FloorThickness * 0.5f));
    FloorCollision->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName, false);
    FloorCollision->SetMobility(EComponentMobility::Static);
}

FTransform AWorldFloor::MakeFloorTransform(const FBox2D& Box, float Z)
{
    const float Size = GetDefault<AWorldFloor>()->FloorSize;
    // A box 100000 cm wide over the default 50000 gives a scale of 2. Z keeps scale 1, so the
    // slab's thickness does not change with the tile.
    const double Scale = Size > 0.f ? 1.0 / Size : 1.0;
    const FVector2D Centre = (Box.Min + Box.Max) * 0.5;
    return FTransform(FQuat::Identity, FVector(Centre.X, Centre.Y, Z),
                      FVector((Box.Max.X - Box.Min.X) * Scale, (Box.Max.Y - Box.Min.Y) * Scale, 1.0));
}
