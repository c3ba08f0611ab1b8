/*
 * Litter pieces that start as a scaled placeholder box and may put on a real bag or item mesh when
 * play begins. The box stays the physics body throughout; the visible item is a child without
 * collision, centred in it. BeginPlay dresses or tints the piece and registers it with the
 * waste-area subsystem, and EndPlay unregisters it. SettleOnGround is a separate step that drops a
 * level piece straight to its resting place instead of simulating the fall.
 */
#include "Kelpmoor/Collection/WasteLitter.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Collection/WasteItemMeshSettings.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/OverlapResult.h"
#include "Engine/Render/InstancedStaticMeshComponent.h"

KP_BEGIN_CLASS(AWasteLitter)
KP_PROPERTY(OwnerLocation, Editable)
KP_PROPERTY(bSpilledFromLocation, Editable)
KP_PROPERTY(DirtinessMultiplier, Editable)
KP_PROPERTY(LitterMeshScale, Editable)
KP_PROPERTY(bUseWasteItemMesh, Editable)
KP_PROPERTY(ItemSizeRangeCm, Editable)
KP_PROPERTY(BagSizeRangeCm, Editable)
KP_END_CLASS()

AWasteLitter::AWasteLitter()
{
    WasteType = EWasteType::MixedWaste;
    WeightKg = 3.f;
    SellValue = 0.9f;
    ExpReward = 1.f;
    SetPlaceholderMesh(LitterMeshScale);
    GroundRestOffset = float(LitterMeshScale.Z * 50.0);
    ItemMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName("ItemMesh"));
    ItemMesh->SetupAttachment(Mesh);
    ItemMesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    ItemMesh->SetGenerateOverlapEvents(false);
    ItemMesh->SetCanEverAffectNavigation(false);
    // The parent box gets a different scale on each axis; absolute scale keeps the item from being
    // stretched with it.
    ItemMesh->SetUsingAbsoluteScale(true);
}

void AWasteLitter::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    if (Mesh)
    {
        Mesh->SetRelativeScale3D(LitterMeshScale);
    }
    // Worked out again because LitterMeshScale can differ from the value the constructor used. A Z
    // scale of 0.5 gives 25 cm, half the height of a box 100 cm high at scale 1.
    GroundRestOffset = float(LitterMeshScale.Z * 50.0);
}

// Returns false with the placeholder left as it was, which tells BeginPlay to tint it. The changes
// start only after a mesh has been loaded, so no failure leaves the piece half dressed.
bool AWasteLitter::ApplyWasteItemMesh()
{
    if (!bUseWasteItemMesh || !Mesh || !ItemMesh)
    {
        return false;
    }
    const FWasteTypeItemMeshes* Entry = UWasteItemMeshSettings::FindMeshesForType(WasteType);
    if (!Entry || (Entry->Bags.Num() == 0 && Entry->Items.Num() == 0) || FMath::FRand() < Entry->ChunkShare)
    {
        return false;
    }
    const bool bBag = !(Entry->Bags.Num() == 0 || (Entry->Items.Num() > 0 && FMath::FRand() >= Entry->BagShare));
    const TArray<TSoftObjectPtr<UStaticMesh>>& List = bBag ? Entry->Bags : Entry->Items;
    UStaticMesh* Chosen = List[FMath::RandRange(0, List.Num() - 1)].LoadSynchronous();
    if (!Chosen)
    {
        return false;
    }
    const FVector2D Range = bBag ? BagSizeRangeCm : ItemSizeRangeCm;
    // The smaller bound is sorted out here, so a range entered the wrong way round still works.
    const double Target = FMath::FRandRange(float(FMath::Min(Range.X, Range.Y)), float(FMath::Max(Range.X, Range.Y)));
    const FBox Bounds = Chosen->GetBounds();
    const FVector Size = Bounds.Max - Bounds.Min;
    // One factor brings the longest side to the target size. A mesh of 20 x 10 x 2 cm with a
    // target of 40 gets a factor of 2 and measures 40 x 20 x 4. The box below has minimum sides of
    // 8, 8 and 6 cm, so it becomes 40 x 20 x 6, a scale of 0.4, 0.2 and 0.06.
    const double A = Target / FMath::Max(FMath::Max(Size.X, FMath::Max(Size.Y, Size.Z)), 1.0);
    const FVector BoxScale(FMath::Max(A * Size.X, 8.0) / 100.0, FMath::Max(A * Size.Y, 8.0) / 100.0,
                           FMath::Max(A * Size.Z, 6.0) / 100.0);
    Mesh->SetRelativeScale3D(BoxScale);
    // Hides the box alone, without passing the change on to its children, since the item hangs
    // from it.
    Mesh->SetVisibility(false, false);
    const float OldRest = GroundRestOffset;
    GroundRestOffset = float(BoxScale.Z * 50.0);
    if (FMath::Abs(GroundRestOffset - OldRest) > 0.f)
    {
        // Shifts the centre by the change in half height so that the underside stays level. Going
        // from a rest offset of 25 to 3 lowers the actor by 22 cm.
        SetActorLocation(GetActorLocation() + FVector(0.0, 0.0, double(GroundRestOffset - OldRest)), false, nullptr,
                         ETeleportType::TeleportPhysics);
    }
    ItemMesh->SetStaticMesh(Chosen);
    ItemMesh->SetWorldScale3D(FVector(A, A, A));
    const FVector Centre = (Bounds.Min + Bounds.Max) * 0.5;
    // Puts the middle of the item's bounds on the box centre, wherever the mesh has its pivot. The
    // offset is divided by the box scale because the parent's scale multiplies it again.
    ItemMesh->SetRelativeLocation(FVector(-Centre.X * A / BoxScale.X, -Centre.Y * A / BoxScale.Y, -Centre.Z * A / BoxScale.Z));
    ItemMesh->SetVisibility(true, false);
    return true;
}

// Returns true once the piece lies at rest and asleep. On false nothing has been moved and
// ordinary physics carries on with the fall.
bool AWasteLitter::SettleOnGround()
{
    UWorld* World = GetWorld();
    const UStaticMesh* Box = Mesh ? Mesh->GetStaticMesh() : nullptr;
    // The shortcut stands in only for a plain fall from rest, so a piece that is already moving,
    // or lacks gravity or collision, is refused.
    if (!World || !Box || !Mesh->IsSimulatingPhysics() || !Mesh->IsPhysicsCollisionEnabled() || !Mesh->IsQueryCollisionEnabled() ||
        !Mesh->IsGravityEnabled() || !GetActorEnableCollision() || !Mesh->GetPhysicsLinearVelocity().IsZero() ||
        !Mesh->GetPhysicsAngularVelocityInRadians().IsZero())
    {
        return false;
    }
    // Only a box turned about the vertical alone lands flat, without tipping.
    const FTransform& Pose = Mesh->GetComponentTransform();
    // With X and Y of the quaternion at zero, the turn is purely about the vertical.
    const FQuat Turn = Pose.GetRotation();
    const FBox Local = Box->GetCollisionBox();
    if (FMath::Abs(Turn.X) > 1e-6 || FMath::Abs(Turn.Y) > 1e-6 || !Local.IsValid)
    {
        return false;
    }
    const FVector Scale = Pose.GetScale3D();
    const FVector Half((Local.Max.X - Local.Min.X) * 0.5 * FMath::Abs(Scale.X), (Local.Max.Y - Local.Min.Y) * 0.5 * FMath::Abs(Scale.Y),
                       (Local.Max.Z - Local.Min.Z) * 0.5 * FMath::Abs(Scale.Z));
    const FVector Centre = Pose.TransformPosition((Local.Min + Local.Max) * 0.5);
    const ECollisionChannel Channel = Mesh->GetCollisionObjectType();
    const FCollisionResponseParams Responses(Mesh->GetCollisionResponseToChannels());
    FCollisionQueryParams Params(FName(TEXT("LitterSettle")), false, this);
    // Both sides must take part in physics collision and answer each other with a block; a
    // blocking sweep hit alone does not show that.
    const auto Blocks = [this](const UPrimitiveComponent* Other) {
        return Other && Other->IsPhysicsCollisionEnabled() && Mesh->GetResponseTo(Other) == ECR_Block;
    };
    // The first thing below that the piece collides with must be fixed, flat ground; what stops only
    // traces (a road's surface over the ground) is fallen through, as the piece would.
    TArray<FHitResult> Hits;
    const FHitResult* Ground = nullptr;
    const UPrimitiveComponent* Floor = nullptr;
    // Each pass ignores the surface found before it and sweeps again from the start, up to 500 cm
    // down. Three surfaces that stop only traces can be passed this way; if the fourth is another,
    // the check after the loop refuses it.
    for (int32 Pass = 0; Pass < 4 && !Blocks(Floor); ++Pass)
    {
        if (Floor)
        {
            Params.AddIgnoredComponent(Floor);
        }
        World->SweepMultiByChannel(Hits, Centre, Centre - FVector(0.0, 0.0, 500.0), Turn, Channel, FCollisionShape::MakeBox(Half),
                                   Params, Responses);
        Ground = FHitResult::GetFirstBlockingHit(Hits);
        Floor = Ground ? Ground->GetComponent() : nullptr;
        if (!Floor)
        {
            return false;
        }
    }
    // Flat ground: a box lying level (a box component, or a mesh with its collision box, not turned off the
    // vertical; a spline road's box only ever turns about the vertical).
    const UStaticMeshComponent* FloorMesh = Cast<UStaticMeshComponent>(Floor);
    const bool bFloorBox = Cast<UBoxComponent>(Floor) ||
                           (FloorMesh && !Cast<UInstancedStaticMeshComponent>(FloorMesh) && FloorMesh->GetStaticMesh() &&
                            FloorMesh->GetStaticMesh()->GetCollisionBox().IsValid);
    const FQuat FloorTurn = Floor ? Floor->GetComponentQuat() : FQuat::Identity;
    // A normal of 0.999 allows about 2.5 degrees of slope. The distance must be above zero, so a
    // piece already touching or inside the floor is left to physics.
    if (!Blocks(Floor) || !bFloorBox || FMath::Abs(FloorTurn.X) > 1e-6 || FMath::Abs(FloorTurn.Y) > 1e-6 || Ground->bStartPenetrating ||
        Floor->IsSimulatingPhysics() || FMath::Abs(Ground->ImpactNormal.Z) < 0.999 || !(Ground->Distance > 0.f))
    {
        return false;
    }
    // Where it comes to rest it may touch more fixed ground, but nothing that moves.
    const double Drop = Centre.Z - (Ground->ImpactPoint.Z + Half.Z);
    TArray<FOverlapResult> Touching;
    // Drop is the gap under the box: a centre at 130, ground at 100 and a half height of 10 give
    // 20. The test box sits 0.5 cm lower still and is 1 cm wider on each side, so that things
    // merely touched are found too.
    World->OverlapMultiByChannel(Touching, Centre - FVector(0.0, 0.0, Drop + 0.5), Turn, Channel,
                                 FCollisionShape::MakeBox(Half + FVector(1.0, 1.0, 0.0)), Params, Responses);
    for (const FOverlapResult& Overlap : Touching)
    {
        const UPrimitiveComponent* Other = Overlap.GetComponent();
        if (Blocks(Other) && Other->IsSimulatingPhysics())
        {
            return false;
        }
    }
    SetActorLocation(GetActorLocation() - FVector(0.0, 0.0, Drop), false, nullptr, ETeleportType::TeleportPhysics);
    // Sleep comes after the move, so the body rests at its new place.
    Mesh->PutRigidBodyToSleep();
    return true;
}

void AWasteLitter::BeginPlay()
{
    // The look is chosen once, here, so WasteType has to be set before play begins.
    const bool bApplied = ApplyWasteItemMesh();
    Super::BeginPlay();
    TArray<UPrimitiveComponent*> Primitives;
    GetComponents<UPrimitiveComponent>(Primitives);
    for (UPrimitiveComponent* Primitive : Primitives)
    {
        // Applies to every primitive component of the piece, so vehicles pass through it without
        // being blocked.
        Primitive->SetCollisionResponseToChannel(ECC_Vehicle, ECR_Ignore);
        Primitive->SetCollisionObjectType(ECC_GameTraceChannel1);
    }
    if (!bApplied)
    {
        TintMesh(GetColorForWasteType(WasteType));
    }
    if (UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this))
    {
        // The spawn time is stored before registering, so it is already valid when the subsystem
        // receives the piece.
        SpawnHours = Areas->GetGameHours();
        Areas->RegisterLitter(this);
    }
}

void AWasteLitter::Collect()
{
    // The owning bin may be gone by now; the piece is then removed without crediting a location.
    if (AWasteBin* Owner = OwnerLocation.Get())
    {
        if (UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this))
        {
            Areas->NoteLocationCollected(Owner, WeightKg);
        }
    }
    Destroy();
}

// Destroying the piece in Collect ends up here as well, so collected litter needs no unregistering
// of its own.
void AWasteLitter::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    if (UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this))
    {
        Areas->UnregisterLitter(this);
    }
    Super::EndPlay(EndPlayReason);
}
