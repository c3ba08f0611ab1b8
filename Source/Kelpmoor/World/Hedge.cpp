/*
 * Builds a hedge from one box and instanced shrubs each time the actor is constructed. BuildShrubs
 * reads the shared settings, sizes the box, clears the old instances and lays the rows with
 * numbers from a stream seeded with Seed.
 */
#include "Kelpmoor/World/Hedge.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Math/RandomStream.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/HierarchicalInstancedStaticMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Kelpmoor/World/HedgeSettings.h"

#include <cmath>

KP_BEGIN_CLASS(AHedge)
KP_PROPERTY(LengthCm, Editable)
KP_PROPERTY(HeightMultiplier, Editable)
KP_PROPERTY(Seed, Editable)
KP_PROPERTY(PlacementTag, Editable)
KP_PROPERTY(Collision, Plain)
KP_PROPERTY(Shrubs, Plain)
KP_END_CLASS()

AHedge::AHedge()
{
    PrimaryActorTick.bCanEverTick = false;
    USceneComponent* Root = CreateDefaultSubobject<USceneComponent>(FName("Root"));
    Root->SetMobility(EComponentMobility::Static);
    SetRootComponent(Root);
    Collision = CreateDefaultSubobject<UBoxComponent>(FName("Collision"));
    Collision->SetupAttachment(Root);
    Collision->SetCollisionProfileName(FName(TEXT("BlockAllDynamic")));
    Collision->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
    Collision->SetHiddenInGame(true);
    Collision->SetMobility(EComponentMobility::Static);
    Shrubs = CreateDefaultSubobject<UHierarchicalInstancedStaticMeshComponent>(FName("Shrubs"));
    Shrubs->SetupAttachment(Root);
    Shrubs->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Shrubs->SetCanEverAffectNavigation(false);
    Shrubs->SetMobility(EComponentMobility::Static);
}

void AHedge::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    BuildShrubs();
}

void AHedge::BuildShrubs()
{
    const UHedgeSettings* Config = GetDefault<UHedgeSettings>();
    if (Collision)
    {
        // The box takes half sizes, and lifting it by half its height puts its foot at the actor's
        // origin: 150 cm high gives 75 for both. This comes before the mesh is loaded, so a hedge
        // without a mesh still gets its box.
        const double Height = Config->CollisionHeightCm * HeightMultiplier;
        Collision->SetBoxExtent(FVector(LengthCm / 2.0, Config->CollisionThicknessCm / 2.0, Height / 2.0), false);
        Collision->SetCollisionEnabled(Config->bBlocksVehicles ? ECollisionEnabled::QueryAndPhysics : ECollisionEnabled::NoCollision);
        Collision->SetRelativeLocation(FVector(0.0, 0.0, Height / 2.0));
    }
    if (!Shrubs) return;
    // Construction can run again on the same actor; without this the shrubs would pile up.
    Shrubs->ClearInstances();
    UStaticMesh* Leaf = Config->LeafMesh.LoadSynchronous();
    if (!Leaf) return;
    Shrubs->SetStaticMesh(Leaf);
    Shrubs->SetCastShadow(Config->bCastShadows);
    Shrubs->SetCullDistances(0, int32(std::lround(Config->CullDistanceCm)));

    const double Spacing = FMath::Max(double(Config->SpacingCm), 10.0);
    const int32 Rows = FMath::Clamp(Config->Rows, 1, 4);
    // 1000 cm at 55 cm spacing gives 18 shrubs a row, the first at X = -472.5.
    const int32 PerRow = FMath::Max(1, int32(std::floor(LengthCm / Spacing)));
    // Centres the rows on the actor: two rows 45 cm apart stand at -22.5 and 22.5 before jitter.
    const double RowCentre = (Rows - 1) / 2.0;
    FRandomStream Stream(Seed);
    auto Jitter = [&Stream](double A) { return -A + 2.0 * A * Stream.FRand(); };
    TArray<FTransform> Transforms;
    for (int32 Row = 0; Row < Rows; ++Row)
        for (int32 J = 0; J < PerRow; ++J)
        {
            const double X = Spacing / 2.0 - LengthCm / 2.0 + J * Spacing + (Row % 2 == 1 ? Spacing / 2.0 : 0.0);
            // Matters on hedges shorter than the spacing: at 40 cm, the odd row's shrub would
            // stand at 35, past the end at 20. A shrub skipped here uses no random numbers.
            if (X > LengthCm / 2.0) continue;
            // Reordering these draws, or adding one, reshapes the existing hedges.
            const double Width = Config->ShrubWidthScale * (1.0 + Jitter(Config->WidthJitter));
            const double Height = Config->ShrubHeightScale * HeightMultiplier * (1.0 + Jitter(Config->HeightJitter));
            const double Y = Jitter(Config->SideJitterCm) + (Row - RowCentre) * Config->RowGapCm;
            const double Yaw = Stream.FRand() * 360.0;
            Transforms.Add(FTransform(FRotator(0.0, Yaw, 0.0), FVector(X, Y, 0.0), FVector(Width, Width, Height)));
        }
    Shrubs->AddInstances(Transforms, false, false);
}
