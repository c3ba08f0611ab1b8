#include "Kelpmoor/Collection/WasteLitter.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Collection/WasteItemMeshSettings.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"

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
    ItemMesh->SetUsingAbsoluteScale(true);
}

void AWasteLitter::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    if (Mesh)
    {
        Mesh->SetRelativeScale3D(LitterMeshScale);
    }
    GroundRestOffset = float(LitterMeshScale.Z * 50.0);
}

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
    const double Target = FMath::FRandRange(float(FMath::Min(Range.X, Range.Y)), float(FMath::Max(Range.X, Range.Y)));
    const FBox Bounds = Chosen->GetBounds();
    const FVector Size = Bounds.Max - Bounds.Min;
    const double A = Target / FMath::Max(FMath::Max(Size.X, FMath::Max(Size.Y, Size.Z)), 1.0);
    const FVector BoxScale(FMath::Max(A * Size.X, 8.0) / 100.0, FMath::Max(A * Size.Y, 8.0) / 100.0,
                           FMath::Max(A * Size.Z, 6.0) / 100.0);
    Mesh->SetRelativeScale3D(BoxScale);
    Mesh->SetVisibility(false, false);
    const float OldRest = GroundRestOffset;
    GroundRestOffset = float(BoxScale.Z * 50.0);
    if (FMath::Abs(GroundRestOffset - OldRest) > 0.f)
    {
        SetActorLocation(GetActorLocation() + FVector(0.0, 0.0, double(GroundRestOffset - OldRest)), false, nullptr,
                         ETeleportType::TeleportPhysics);
    }
    ItemMesh->SetStaticMesh(Chosen);
    ItemMesh->SetWorldScale3D(FVector(A, A, A));
    const FVector Centre = (Bounds.Min + Bounds.Max) * 0.5;
    ItemMesh->SetRelativeLocation(FVector(-Centre.X * A / BoxScale.X, -Centre.Y * A / BoxScale.Y, -Centre.Z * A / BoxScale.Z));
    ItemMesh->SetVisibility(true, false);
    return true;
}

void AWasteLitter::BeginPlay()
{
    const bool bApplied = ApplyWasteItemMesh();
    Super::BeginPlay();
    TArray<UPrimitiveComponent*> Primitives;
    GetComponents<UPrimitiveComponent>(Primitives);
    for (UPrimitiveComponent* Primitive : Primitives)
    {
        Primitive->SetCollisionResponseToChannel(ECC_Vehicle, ECR_Ignore);
        Primitive->SetCollisionObjectType(ECC_GameTraceChannel1);
    }
    if (!bApplied)
    {
        TintMesh(GetColorForWasteType(WasteType));
    }
    if (UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this))
    {
        SpawnHours = Areas->GetGameHours();
        Areas->RegisterLitter(this);
    }
}

void AWasteLitter::Collect()
{
    if (AWasteBin* Owner = OwnerLocation.Get())
    {
        if (UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this))
        {
            Areas->NoteLocationCollected(Owner, WeightKg);
        }
    }
    Destroy();
}

void AWasteLitter::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    if (UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this))
    {
        Areas->UnregisterLitter(this);
    }
    Super::EndPlay(EndPlayReason);
}
