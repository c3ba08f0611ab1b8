/*
 * Scatters seeded pieces of litter over a rectangle as mesh instances and takes them away again
 * when a sweeper's box passes over them. Rebuild fills the piece list and the instance components,
 * and SweepLitterPatch walks that list, so a patch not yet laid out is built on its first sweep.
 * Once few enough pieces remain, the patch hides itself and tells the region subsystem, which
 * BeginPlay asks before registering the patch for sweeping. Restore undoes both the region's
 * record and the local state.
 */
#include "Kelpmoor/Collection/LitterPatch.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/InstancedStaticMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/LitterPatchSubsystem.h"
#include "Kelpmoor/Collection/SweptWasteBatch.h"
#include "Kelpmoor/Collection/WasteItemMeshSettings.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Vehicle/ViewDistanceComponent.h"

KP_BEGIN_CLASS(ALitterPatch)
KP_PROPERTY(PatchId, Editable)
KP_PROPERTY(RegionId, Editable)
KP_PROPERTY(bDecorative, Editable)
KP_PROPERTY(HalfSizeCm, Editable)
KP_PROPERTY(PieceCount, Editable)
KP_PROPERTY(WasteTypes, Editable)
KP_PROPERTY(KgPerPiece, Editable)
KP_PROPERTY(SellValuePerPiece, Editable)
KP_PROPERTY(ExpPerPiece, Editable)
KP_PROPERTY(ClearedRemainderFraction, Editable)
KP_PROPERTY(MaxDistinctMeshes, Editable)
KP_PROPERTY(BagShare, Editable)
KP_PROPERTY(ItemSizeRangeCm, Editable)
KP_PROPERTY(BagSizeRangeCm, Editable)
KP_PROPERTY(Seed, Editable)
KP_PROPERTY(CullDistanceCm, Editable)
KP_END_CLASS()

namespace {
struct FLitterPatchCandidate
{
    // Stays a soft pointer so that only the meshes actually drawn get loaded.
    TSoftObjectPtr<UStaticMesh> Mesh;
    EWasteType WasteType = EWasteType::MixedWaste;
};

struct FLitterPatchChoice
{
    UStaticMesh* Mesh = nullptr;
    EWasteType WasteType = EWasteType::MixedWaste;
};

// Draws without replacement until Wanted choices are made or the candidates run out, using up the
// caller's candidate list. A mesh that fails to load is dropped and another is drawn, so the
// result can be shorter than Wanted or empty.
void LitterPatchChoose(FLitterPatchStream& Stream, TArray<FLitterPatchCandidate>& Candidates, int32 Wanted,
                       TArray<FLitterPatchChoice>& OutChosen)
{
    while (OutChosen.Num() < Wanted && Candidates.Num() > 0)
    {
        const int32 Index = Stream.Index(Candidates.Num());
        if (UStaticMesh* Mesh = Candidates[Index].Mesh.LoadSynchronous())
        {
            OutChosen.Add({Mesh, Candidates[Index].WasteType});
        }
        // The last candidate fills the gap: drawing index 0 of A, B, C leaves C, B. This order
        // feeds the later draws, so removing in another way would change the layout a seed gives.
        Candidates[Index] = Candidates.Last();
        Candidates.Pop();
    }
}

// Gives null when the context, world or game instance is missing, so callers test the result
// before use.
URegionSubsystem* LitterPatchRegions(const UObject* Context)
{
    const UWorld* World = Context ? Context->GetWorld() : nullptr;
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr;
}
} // namespace

ALitterPatch::ALitterPatch()
{
    WasteTypes = TArray<EWasteType>{EWasteType::MixedWaste, EWasteType::Recycling, EWasteType::Plastic, EWasteType::FoodWaste};
    Root = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
    SetRootComponent(Root);
    // ULitterPatchSubsystem drives layout and sweeping for all registered patches, so the actor
    // itself needs no tick.
    PrimaryActorTick.bCanEverTick = false;
}

// The region's cleared record is kept under this name. Without an explicit PatchId it depends on
// RegionId and the object name, so changing either makes the patch look uncleared to the region.
FName ALitterPatch::GetPatchId() const
{
    if (!PatchId.IsNone())
    {
        return PatchId;
    }
    return FName(*FString::Printf(TEXT("%s/%s"), *RegionId.ToString(), *GetName()));
}

void ALitterPatch::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    // In a game the pieces are laid out when the camera comes near (or the patch is first swept).
    const UWorld* World = GetWorld();
    if (!World || !World->IsGameWorld())
    {
        Rebuild();
    }
}

// All random choices come from one stream in a fixed order: meshes first, then for each piece its
// kind, mesh, bag size, yaw, Y and X. Adding, dropping or reordering a draw shifts everything
// after it and changes the layout of existing seeds. The new pieces are all unswept, but bCleared
// is left as it was.
void ALitterPatch::Rebuild()
{
    TArray<UInstancedStaticMeshComponent*> Old;
    // This finds every instanced mesh component on the actor, not just those made below, so one
    // added for another purpose would be destroyed too.
    GetComponents<UInstancedStaticMeshComponent>(Old);
    for (UInstancedStaticMeshComponent* Component : Old)
    {
        Component->DestroyComponent();
    }
    Pieces.Reset();
    RemainingPieces = 0;
    // Set before the early returns, so a patch with no pieces or no meshes still counts as laid
    // out and the subsystem does not try it again on each pass.
    bLaidOut = true;
    UWorld* World = GetWorld();
    if (IsTemplate() || !World || PieceCount <= 0)
    {
        return;
    }
    TArray<FLitterPatchCandidate> BagCandidates;
    TArray<FLitterPatchCandidate> ItemCandidates;
    for (EWasteType Type : WasteTypes)
    {
        if (const FWasteTypeItemMeshes* Meshes = UWasteItemMeshSettings::FindMeshesForType(Type))
        {
            for (const TSoftObjectPtr<UStaticMesh>& Mesh : Meshes->Bags)
            {
                BagCandidates.Add({Mesh, Type});
            }
            for (const TSoftObjectPtr<UStaticMesh>& Mesh : Meshes->Items)
            {
                ItemCandidates.Add({Mesh, Type});
            }
        }
    }
    FLitterPatchStream Stream(Seed);
    TArray<FLitterPatchChoice> Bags;
    TArray<FLitterPatchChoice> Items;
    // At most one bag mesh is used, and none when BagShare is zero.
    LitterPatchChoose(Stream, BagCandidates, BagShare > 0.f && BagCandidates.Num() > 0 ? 1 : 0, Bags);
    // Items get what the bag left of the limit, 6 - 1 = 5 by default, but at least one, so a limit
    // of 1 can still give one bag mesh and one item mesh.
    LitterPatchChoose(Stream, ItemCandidates, FMath::Max(MaxDistinctMeshes - Bags.Num(), 1), Items);
    if (Bags.Num() == 0 && Items.Num() == 0)
    {
        return;
    }
    float Cull = 0.f;
    if (World->IsGameWorld())
    {
        const USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
        const float Draw = UViewDistanceComponent::GetPlayerDrawDistance(this, User ? User->ViewDistanceScale : 1.f);
        // The shorter distance wins: a draw distance of 8000 against a CullDistanceCm of 12000
        // gives 8000, which a decorative patch then cuts to 6000.
        Cull = Draw > 0.f ? FMath::Min(Draw, CullDistanceCm) : CullDistanceCm;
    }
    if (bDecorative)
    {
        Cull *= 0.75f;
    }
    TMap<UStaticMesh*, UInstancedStaticMeshComponent*> Components;
    const FTransform RootTransform = GetRootComponent() ? GetRootComponent()->GetComponentTransform() : GetActorTransform();
    for (int32 Index = 0; Index < PieceCount; ++Index)
    {
        // A random draw between bag and item is made only when both lists have meshes; otherwise
        // every piece comes from the list that has some.
        bool bBag = Bags.Num() > 0 && Items.Num() == 0;
        if (Bags.Num() > 0 && Items.Num() > 0)
        {
            bBag = Stream.Fraction() < BagShare;
        }
        const TArray<FLitterPatchChoice>& List = bBag ? Bags : Items;
        const FLitterPatchChoice& Choice = List[List.Num() > 1 ? Stream.Index(List.Num()) : 0];
        const FBox MeshBox = Choice.Mesh->GetBounds();
        const FVector MeshSize = MeshBox.Max - MeshBox.Min;
        // The floor of 1 keeps the scale division below from dividing by zero on an empty or flat
        // mesh box.
        const double MeshLargest = FMath::Max(FMath::Max(MeshSize.X, MeshSize.Y), FMath::Max(MeshSize.Z, 1.0));
        double Target;
        if (bBag)
        {
            // Bags get a random size within their range. Min and Max let the range be entered in
            // either order.
            Target = Stream.Range(float(FMath::Min(BagSizeRangeCm.X, BagSizeRangeCm.Y)), float(FMath::Max(BagSizeRangeCm.X, BagSizeRangeCm.Y)));
        }
        else
        {
            // Items keep their own size unless it falls outside the range. With 28 to 60, a 10 cm
            // mesh is scaled by 2.8, a 45 cm mesh stays as it is and a 100 cm mesh is scaled by
            // 0.6.
            Target = FMath::Clamp(MeshLargest, FMath::Min(ItemSizeRangeCm.X, ItemSizeRangeCm.Y), FMath::Max(ItemSizeRangeCm.X, ItemSizeRangeCm.Y));
        }
        const double Yaw = double(Stream.Fraction()) * 360.0;
        const double Scale = Target / MeshLargest;
        // The mesh's box turned by the yaw and scaled.
        const FQuat Turn(FVector(0.0, 0.0, 1.0), FMath::DegreesToRadians(Yaw));
        FBox Turned(ForceInit);
        for (int32 Corner = 0; Corner < 8; ++Corner)
        {
            const FVector P((Corner & 1) ? MeshBox.Max.X : MeshBox.Min.X, (Corner & 2) ? MeshBox.Max.Y : MeshBox.Min.Y,
                            (Corner & 4) ? MeshBox.Max.Z : MeshBox.Min.Z);
            Turned += Turn.RotateVector(P * Scale);
        }
        // Y is drawn before X; swapping the two lines would move every piece of existing seeds.
        const double Y = Stream.Range(float(-HalfSizeCm.Y), float(HalfSizeCm.Y));
        const double X = Stream.Range(float(-HalfSizeCm.X), float(HalfSizeCm.X));
        const FVector TurnedCentre = (Turned.Min + Turned.Max) * 0.5;
        // Puts the centre of the turned box, not the mesh's origin, over X and Y, and its
        // underside 1 cm above the patch plane. If the turned box starts at Z -12, the instance
        // goes to Z 13.
        const FVector Local(X - TurnedCentre.X, Y - TurnedCentre.Y, 1.0 - Turned.Min.Z);
        // A reference into the map, so the component made below is stored for the next piece with
        // the same mesh. Choices of different waste types that share a mesh also share the
        // component.
        UInstancedStaticMeshComponent*& Component = Components.FindOrAdd(Choice.Mesh);
        if (!Component)
        {
            Component = NewObject<UInstancedStaticMeshComponent>(this);
            Component->SetStaticMesh(Choice.Mesh);
            Component->SetCollisionEnabled(ECollisionEnabled::NoCollision);
            Component->SetGenerateOverlapEvents(false);
            Component->SetCanEverAffectNavigation(false);
            Component->SetCastShadow(!bDecorative);
            Component->SetCullDistances(0, int32(Cull));
            Component->SetupAttachment(GetRootComponent());
            Component->RegisterComponent();
        }
        const int32 Instance =
            Component->AddInstance(FTransform(FRotator(0.0, Yaw, 0.0), Local, FVector(Scale, Scale, Scale)), false);
        FLitterPiece& Piece = Pieces.AddDefaulted_GetRef();
        Piece.Component = Component;
        Piece.InstanceIndex = Instance;
        // Held in world space and fixed at layout time. Sweeping tests this point rather than the
        // mesh's bounds.
        Piece.Location = RootTransform.TransformPosition(FVector(X, Y, 0.0));
        Piece.WasteType = Choice.WasteType;
    }
    RemainingPieces = Pieces.Num();
}

// Pieces already swept, outside the box or refused by the collector are passed over. Returns 0 for
// a cleared patch or a null collector.
int32 ALitterPatch::SweepLitterPatch(const FTransform& BoxTransform, const FVector& HalfExtent, UCollectionComponent* Collector,
                                     FSweptWasteBatch& Batch)
{
    if (bCleared || !Collector)
    {
        return 0;
    }
    if (!bLaidOut)
    {
        Rebuild();
    }
    int32 Swept = 0;
    TArray<UInstancedStaticMeshComponent*> Touched;
    const FQuat Inverse = BoxTransform.GetRotation().Inverse();
    for (FLitterPiece& Piece : Pieces)
    {
        if (Piece.bSwept)
        {
            continue;
        }
        // Turns the offset into the box's own axes, so the test is a plain comparison with the
        // half extents, edges included. The transform's scale is not applied, so HalfExtent must
        // already be in world units.
        const FVector Local = Inverse.RotateVector(Piece.Location - BoxTransform.GetLocation());
        if (FMath::Abs(Local.X) > HalfExtent.X || FMath::Abs(Local.Y) > HalfExtent.Y || FMath::Abs(Local.Z) > HalfExtent.Z)
        {
            continue;
        }
        // A type that cannot be swept, or that the collector does not allow, is taken in as mixed
        // waste instead of being left behind.
        const EWasteType Type = IsSweepableWasteType(Piece.WasteType) && Collector->IsWasteTypeAllowed(Piece.WasteType)
                                    ? Piece.WasteType
                                    : EWasteType::MixedWaste;
        const float Kg = Collector->AddSweptWaste(Type, KgPerPiece, SellValuePerPiece);
        // Nothing was taken, so the piece stays unswept and visible and a later pass can try it
        // again.
        if (Kg <= 0.f)
        {
            continue;
        }
        Piece.bSwept = true;
        ++Swept;
        // The value follows the weight actually taken: 0.5 kg of a 1.5 kg piece worth 0.45 adds
        // 0.15. The test avoids dividing by a zero KgPerPiece.
        Batch.Add(Type, Kg, KgPerPiece > 0.f ? Kg * SellValuePerPiece / KgPerPiece : 0.f, Piece.Location);
        if (UInstancedStaticMeshComponent* Component = Piece.Component.Get())
        {
            FTransform Instance;
            if (Component->GetInstanceTransform(Piece.InstanceIndex, Instance, false))
            {
                // Shrinking the instance to nothing hides it while keeping the InstanceIndex of
                // the other pieces valid, which removing it could upset.
                Instance.SetScale3D(FVector(0.0, 0.0, 0.0));
                Component->UpdateInstanceTransform(Piece.InstanceIndex, Instance, false, false, true);
            }
            Touched.AddUnique(Component);
        }
    }
    // Each touched component is marked once, however many of its pieces were swept.
    for (UInstancedStaticMeshComponent* Component : Touched)
    {
        Component->MarkRenderStateDirty();
    }
    RemainingPieces -= Swept;
    // With 60 pieces and a fraction of 0.12 the limit is 7, so the 53rd swept piece clears the
    // patch and the last 7 vanish with the actor. Requiring a swept piece keeps an empty patch,
    // where 0 <= 0 holds, from being recorded as cleared.
    if (Swept > 0 && RemainingPieces <= int32(FMath::FloorToDouble(double(Pieces.Num()) * ClearedRemainderFraction)))
    {
        bCleared = true;
        SetActorHiddenInGame(true);
        if (URegionSubsystem* Regions = LitterPatchRegions(this))
        {
            Regions->MarkLitterPatchCleared(GetPatchId());
        }
    }
    return Swept;
}

// The pieces come back in the seed's layout at once, wherever the camera is.
void ALitterPatch::Restore()
{
    const bool bWasCleared = bCleared;
    if (URegionSubsystem* Regions = LitterPatchRegions(this))
    {
        Regions->DebugForgetLitterPatch(GetPatchId());
    }
    bCleared = false;
    SetActorHiddenInGame(false);
    Rebuild();
    // A patch that was already cleared at BeginPlay never registered, so it must do so now to be
    // swept again. One cleared during play is still in the list, and RegisterPatch ignores the
    // repeat.
    if (bWasCleared)
    {
        if (ULitterPatchSubsystem* Patches = ULitterPatchSubsystem::Get(this))
        {
            Patches->RegisterPatch(this);
        }
    }
}

void ALitterPatch::BeginPlay()
{
    Super::BeginPlay();
    const URegionSubsystem* Regions = LitterPatchRegions(this);
    if (Regions && Regions->IsLitterPatchCleared(GetPatchId()))
    {
        bCleared = true;
        SetActorHiddenInGame(true);
        // Returning before registration keeps a cleared patch from being laid out or swept.
        return;
    }
    if (ULitterPatchSubsystem* Patches = ULitterPatchSubsystem::Get(this))
    {
        Patches->RegisterPatch(this);
    }
}

void ALitterPatch::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    // Harmless for a patch that never registered, since UnregisterPatch ignores patches it does
    // not hold.
    if (ULitterPatchSubsystem* Patches = ULitterPatchSubsystem::Get(this))
    {
        Patches->UnregisterPatch(this);
    }
    Super::EndPlay(EndPlayReason);
}
