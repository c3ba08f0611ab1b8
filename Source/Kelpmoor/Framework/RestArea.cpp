/*
 * Assembles a rest area from an overlap box and two optional meshes under one scene root. The
 * constructor creates the components, OnConstruction loads the chosen meshes and applies the
 * edited box size, and ApplyMeshCollision sets blocking collision when bMeshesBlock is on.
 * BeginPlay repeats that last step.
 */
#include "Kelpmoor/Framework/RestArea.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/CollisionProfile.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"

KP_BEGIN_CLASS(ARestArea)
KP_PROPERTY(DisplayName, Editable)
KP_PROPERTY(LaybyMeshAsset, Editable)
KP_PROPERTY(DetailMeshAsset, Editable)
KP_PROPERTY(bMeshesBlock, Editable)
KP_PROPERTY(RestZoneHalfExtent, Editable)
KP_END_CLASS()

ARestArea::ARestArea() : DisplayName(NSLOCTEXT("RestArea", "DefaultName", "Rest Area"))
{
    SceneRoot = CreateDefaultSubobject<USceneComponent>(TEXT("SceneRoot"));
    SetRootComponent(SceneRoot);

    RestZone = CreateDefaultSubobject<UBoxComponent>(TEXT("RestZone"));
    RestZone->SetupAttachment(SceneRoot);
    RestZone->SetCollisionProfileName(UCollisionProfile::OverlapAllDynamic_ProfileName, false);
    RestZone->SetBoxExtent(RestZoneHalfExtent, false);
    // Shifts the box so that it lies behind the actor's origin and rests on its height. A half
    // extent of (500, 200, 150) spans X from -1000 to 0 and Z from 0 to 300.
    RestZone->SetRelativeLocation(FVector(-RestZoneHalfExtent.X, 0.0, RestZoneHalfExtent.Z));

    LaybyMesh = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("LaybyMesh"));
    LaybyMesh->SetupAttachment(SceneRoot);
    LaybyMesh->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName, false);

    DetailMesh = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("DetailMesh"));
    DetailMesh->SetupAttachment(SceneRoot);
    DetailMesh->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName, false);
}

void ARestArea::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    // The load is synchronous so that the mesh is in place when ApplyMeshCollision runs below,
    // which skips components without one.
    if (!LaybyMeshAsset.IsNull())
        if (UStaticMesh* Mesh = LaybyMeshAsset.LoadSynchronous())
            LaybyMesh->SetStaticMesh(Mesh);
    if (!DetailMeshAsset.IsNull())
        if (UStaticMesh* Mesh = DetailMeshAsset.LoadSynchronous())
            DetailMesh->SetStaticMesh(Mesh);
    // The constructor saw only the default extent; size and offset are set again together so that
    // an edited value keeps the box aligned.
    RestZone->SetBoxExtent(RestZoneHalfExtent, true);
    RestZone->SetRelativeLocation(FVector(-RestZoneHalfExtent.X, 0.0, RestZoneHalfExtent.Z));
    ApplyMeshCollision();
}

void ARestArea::BeginPlay()
{
    Super::BeginPlay();
    ApplyMeshCollision();
}

void ARestArea::ApplyMeshCollision()
{
    if (!bMeshesBlock)
        return;
    TArray<UStaticMeshComponent*> Meshes;
    GetComponents(Meshes);
    for (UStaticMeshComponent* Mesh : Meshes)
        if (Mesh->GetStaticMesh())
            Mesh->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName);
}
