/*
 * Tells the streaming subsystem when a player's van stands in the box along one edge of a region.
 * BeginPlay first brings the box to the configured depth, then binds the overlap handlers and
 * registers the trigger if a van is already inside. From then on the begin handler adds the
 * trigger and the end handler removes it once no player's van is left in the box. EndPlay removes
 * it in any case, so the subsystem does not keep a trigger that has left play.
 */
#include "Kelpmoor/Regions/RegionBoundaryTrigger.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/Controller.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/HitResult.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionStreamingSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_BEGIN_CLASS(ARegionBoundaryTrigger)
KP_PROPERTY(Edge, Editable)
KP_PROPERTY(Box, ReadOnly)
KP_END_CLASS()

ARegionBoundaryTrigger::ARegionBoundaryTrigger()
{
    Box = CreateDefaultSubobject<UBoxComponent>(FName(TEXT("Box")));
    SetRootComponent(Box);
    // Extents are half sizes, so this box is 60 m by 500 m and 30 m high until ConfigureForEdge or
    // the level sets another.
    Box->SetBoxExtent(FVector(3000.0, 25000.0, 1500.0), false);
    SetUpTriggerBox(Box);
    Box->ShapeColor = FColor(0, 255, 255, 255);
}

// Overlaps every channel and blocks none, so vehicles drive through. Sorting out which actors
// matter is left to the overlap handlers.
void ARegionBoundaryTrigger::SetUpTriggerBox(UBoxComponent* InBox)
{
    InBox->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    InBox->SetCollisionObjectType(ECC_WorldDynamic);
    InBox->SetCollisionResponseToAllChannels(ECR_Overlap);
    InBox->SetGenerateOverlapEvents(true);
    InBox->SetHiddenInGame(true, true);
}

// North is +X and East is +Y in world space. West is the default case.
FVector ARegionBoundaryTrigger::GetOutwardNormal(ERegionEdge InEdge)
{
    switch (InEdge)
    {
    case ERegionEdge::North: return FVector(1.0, 0.0, 0.0);
    case ERegionEdge::East: return FVector(0.0, 1.0, 0.0);
    case ERegionEdge::South: return FVector(-1.0, 0.0, 0.0);
    default: return FVector(0.0, -1.0, 0.0);
    }
}

// A van without a controller, or with one that is not a player's, does not count.
bool ARegionBoundaryTrigger::IsPlayerVehicle(const AActor* Actor)
{
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Actor);
    return Van && Cast<APlayerController>(Van->GetController()) != nullptr;
}

// Leaving is skipped because the overlap list may still hold the actor whose end event is being
// handled. Null skips nobody.
bool ARegionBoundaryTrigger::IsPlayerVehicleInside(const UBoxComponent* InBox, const AActor* Leaving)
{
    if (!InBox)
        return false;
    TArray<AActor*> Inside;
    InBox->GetOverlappingActors(Inside, ASorvoVanPawn::StaticClass());
    for (const AActor* Actor : Inside)
        if (Actor != Leaving && IsPlayerVehicle(Actor))
            return true;
    return false;
}

// Sizes the box to span the whole edge but does not move it. For North or South, a depth of 4000
// and a tile 50000 wide in Y give half extents of 2000, 25000 and 1500. For East and West the
// depth lies along Y.
void ARegionBoundaryTrigger::ConfigureForEdge(ERegionEdge InEdge)
{
    Edge = InEdge;
    const URegionSettings* Settings = GetDefault<URegionSettings>();
    const double SizeX = Settings->RegionTileMax.X - Settings->RegionTileMin.X;
    const double SizeY = Settings->RegionTileMax.Y - Settings->RegionTileMin.Y;
    const double HalfDepth = Settings->BoundaryTriggerDepth * 0.5;
    if (!Box)
        return;
    if (Edge == ERegionEdge::North || Edge == ERegionEdge::South)
        Box->SetBoxExtent(FVector(HalfDepth, SizeY * 0.5, 1500.0), true);
    else
        Box->SetBoxExtent(FVector(SizeX * 0.5, HalfDepth, 1500.0), true);
}

void ARegionBoundaryTrigger::BeginPlay()
{
    Super::BeginPlay();
    if (!Box)
        return;
    // A hand-placed trigger of any depth ends up exactly BoundaryTriggerDepth deep, its outer face kept.
    const float D = GetDefault<URegionSettings>()->BoundaryTriggerDepth;
    const bool bAcrossX = Edge == ERegionEdge::North || Edge == ERegionEdge::South;
    const FVector WorldScale = Box->GetComponentScale();
    // BoxExtent is unscaled, so the world scale is needed to compare it with the depth in
    // centimetres.
    const double HalfDepth = bAcrossX ? Box->BoxExtent.X * FMath::Abs(WorldScale.X) : Box->BoxExtent.Y * FMath::Abs(WorldScale.Y);
    // E is how far the centre must move outward to keep the outer face. With a half depth of 3000
    // and D of 4000, E is 1000: the new half depth is 2000, and 1000 + 2000 puts the outer face
    // back at 3000. A box that is too shallow gives a negative E and grows inward.
    const double E = HalfDepth - D * 0.5;
    if (FMath::Abs(E) > 1.0)
    {
        const FVector ActorScale = GetActorScale3D();
        FVector Extent = Box->BoxExtent;
        // Dividing by the scale undoes what the engine multiplies in later: at scale 2 and D of
        // 4000 the extent is 1000, which is 2000 in the world. The lower bound avoids dividing by
        // zero.
        if (bAcrossX)
            Extent.X = (D * 0.5) / FMath::Max(FMath::Abs(ActorScale.X), 0.0001);
        else
            Extent.Y = (D * 0.5) / FMath::Max(FMath::Abs(ActorScale.Y), 0.0001);
        Box->SetBoxExtent(Extent, true);
        AddActorWorldOffset(GetOutwardNormal(Edge) * E, false);
    }
    // Comes after the resize, so the overlap list matches the final box, and before the binding,
    // so vehicles found here do not reach the handlers.
    Box->UpdateOverlaps();
    Box->OnComponentBeginOverlap.AddDynamic(this, &ARegionBoundaryTrigger::HandleBeginOverlap);
    Box->OnComponentEndOverlap.AddDynamic(this, &ARegionBoundaryTrigger::HandleEndOverlap);
    // Streamed in around a vehicle that already stands here: no overlap event comes.
    if (IsPlayerVehicleInside(Box, nullptr))
        if (URegionStreamingSubsystem* Streaming = UWorld::GetSubsystem<URegionStreamingSubsystem>(GetWorld()))
            Streaming->AddOverlappedTrigger(this);
}

void ARegionBoundaryTrigger::EndPlay(EEndPlayReason::Type Reason)
{
    // Called whether or not the trigger was registered, since no end overlap can be relied on when
    // the region unloads around a van.
    if (URegionStreamingSubsystem* Streaming = UWorld::GetSubsystem<URegionStreamingSubsystem>(GetWorld()))
        Streaming->RemoveOverlappedTrigger(this);
    Super::EndPlay(Reason);
}

void ARegionBoundaryTrigger::HandleBeginOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor,
                                                UPrimitiveComponent* OtherComp, int32 OtherBodyIndex, bool bFromSweep,
                                                const FHitResult& SweepResult)
{
    if (!IsPlayerVehicle(OtherActor))
        return;
    // Can run while the trigger is already registered, for instance when a second player's van
    // drives in.
    if (URegionStreamingSubsystem* Streaming = UWorld::GetSubsystem<URegionStreamingSubsystem>(GetWorld()))
        Streaming->AddOverlappedTrigger(this);
}

void ARegionBoundaryTrigger::HandleEndOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor,
                                              UPrimitiveComponent* OtherComp, int32 OtherBodyIndex)
{
    // Tests for a van only, not for a player at the wheel: a van that lost its controller inside
    // the box must still be able to clear the trigger. A null actor goes on to the check below as
    // well.
    if (OtherActor && !Cast<ASorvoVanPawn>(OtherActor))
        return;
    // Another player's van still inside keeps the trigger registered.
    if (IsPlayerVehicleInside(Box, OtherActor))
        return;
    if (URegionStreamingSubsystem* Streaming = UWorld::GetSubsystem<URegionStreamingSubsystem>(GetWorld()))
        Streaming->RemoveOverlappedTrigger(this);
}
