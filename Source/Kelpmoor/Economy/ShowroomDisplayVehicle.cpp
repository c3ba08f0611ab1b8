/*
 * Shows a vehicle for sale by copying meshes from the default object of the type's pawn class, so
 * no drivable pawn has to be spawned. BeginPlay sets up the overlap sphere and then builds the
 * copy; RebuildDisplay can run again later because it first destroys the parts it made before. The
 * blocker and the sphere are sized from the copied body, in the frame of the sphere, which is the
 * actor's root. Buying is handed to the fleet subsystem, which is looked up anew on each call.
 */
#include "Kelpmoor/Economy/ShowroomDisplayVehicle.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/SphereComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Economy/VehicleDisplayParts.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_BEGIN_CLASS(AShowroomDisplayVehicle)
KP_PROPERTY(VehicleType, Editable)
KP_PROPERTY(TriggerMargin, Editable)
KP_PROPERTY(bRequireConfirm, Editable)
KP_END_CLASS()

AShowroomDisplayVehicle::AShowroomDisplayVehicle()
{
    PurchaseSphere = CreateDefaultSubobject<USphereComponent>(FName(TEXT("PurchaseSphere")));
    SetRootComponent(PurchaseSphere);
    // Starting size. RebuildDisplay replaces it once a mesh is found; without one, the sphere and
    // the blocker keep the size they had.
    PurchaseSphere->SetSphereRadius(1200.f);
    PurchaseSphere->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")));
    PurchaseSphere->ShapeColor = FColor(255, 0, 255, 255);
    BodyMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("BodyMesh")));
    BodyMesh->SetupAttachment(PurchaseSphere);
    BodyMesh->SetCollisionProfileName(FName(TEXT("NoCollision")));
    BodyMesh->SetGenerateOverlapEvents(false);
    Blocker = CreateDefaultSubobject<UBoxComponent>(FName(TEXT("Blocker")));
    Blocker->SetupAttachment(PurchaseSphere);
    Blocker->SetBoxExtent(FVector(400.0, 150.0, 150.0));
    Blocker->SetCollisionProfileName(FName(TEXT("BlockAll")));
    Blocker->SetGenerateOverlapEvents(false);
}

// The collision setup comes first because RebuildDisplay returns early when the type has no mesh,
// and the sphere has its overlap events on even then.
void AShowroomDisplayVehicle::BeginPlay()
{
    Super::BeginPlay();
    ApplyCollisionSetup();
    RebuildDisplay();
}

void AShowroomDisplayVehicle::ApplyCollisionSetup()
{
    if (PurchaseSphere)
    {
        PurchaseSphere->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")));
        PurchaseSphere->SetGenerateOverlapEvents(true);
    }
}

FText AShowroomDisplayVehicle::GetVehicleName() const
{
    return UTruckYardSettings::GetVehicleTypeDisplayName(VehicleType);
}

// For display: Purchase hands the fleet subsystem the type and not this figure.
float AShowroomDisplayVehicle::GetPrice() const
{
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    const float* Price = Settings ? Settings->BasePurchasePriceByType.Find(VehicleType) : nullptr;
    return Price ? *Price : 0.f;
}

bool AShowroomDisplayVehicle::CanPurchase(FString& OutReason) const
{
    const UGameInstance* Instance = GetGameInstance();
    const UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    if (!Fleet)
    {
        OutReason = TEXT("Fleet system unavailable.");
        return false;
    }
    return Fleet->CanPurchaseVehicle(VehicleType, OutReason);
}

// Does not read bRequireConfirm, so asking for the second press is up to the caller.
bool AShowroomDisplayVehicle::Purchase(FString& OutReason)
{
    const UGameInstance* Instance = GetGameInstance();
    UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    if (!Fleet)
    {
        OutReason = TEXT("Fleet system unavailable.");
        return false;
    }
    // The check runs first and short-circuits: a refused type never reaches PurchaseVehicle, and
    // OutReason keeps the text of the check that refused.
    return Fleet->CanPurchaseVehicle(VehicleType, OutReason) && Fleet->PurchaseVehicle(VehicleType, OutReason);
}

void AShowroomDisplayVehicle::RebuildDisplay()
{
    for (UStaticMeshComponent* Part : PartMeshes)
        if (Part)
            Part->DestroyComponent();
    // Emptied so that no pointer to a destroyed component is left for the next rebuild.
    PartMeshes.Empty();

    // Any link of this chain may be null; the nulls carry through to Mesh, so the one test below
    // covers them all.
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    UClass* Class = Settings ? Settings->GetVehicleClass(VehicleType) : nullptr;
    const ASorvoVanPawn* Defaults = Class ? Cast<ASorvoVanPawn>(Class->GetDefaultObject()) : nullptr;
    const UStaticMeshComponent* Van = Defaults ? Defaults->GetVanMesh() : nullptr;
    UStaticMesh* Mesh = Van ? Van->GetStaticMesh() : nullptr;
    if (!Mesh)
    {
        BodyMesh->SetStaticMesh(nullptr);
        return;
    }
    TArray<FVehicleDisplayPart> Parts;
    CollectVehicleDisplayMeshes(Class, Van->GetFName(), Parts, false);

    const FTransform M = Van->GetRelativeTransform();
    const FBox Bounds = Mesh->GetBounds();
    const FVector Extent = Bounds.GetExtent();
    // Centre of the mesh bounds after the van's own relative transform. With no rotation or
    // offset, a scale of 2 and a bounds centre of (10, 0, 50), C is (20, 0, 100).
    const FVector C = M.TransformPosition(Bounds.GetCenter());
    const float Lift = FindDisplayGroundOffset(Parts, M.GetScale3D());

    BodyMesh->SetStaticMesh(Mesh);
    CopyMeshMaterials(Van, BodyMesh);
    FTransform BodyTransform = M;
    // Taking off C.X and C.Y centres the body over the actor's origin. Z gets the ground offset
    // instead, so the vehicle is set by its height above the ground and not by its middle.
    BodyTransform.AddToTranslation(FVector(-C.X, -C.Y, Lift));
    BodyMesh->SetRelativeTransform(BodyTransform);

    SpawnDisplayParts(this, BodyMesh, Parts, PartMeshes);
    for (UStaticMeshComponent* Part : PartMeshes)
        Part->SetFlags(RF_Transient);

    const FVector Scale = M.GetScale3D();
    // Abs because a mirrored mesh has a negative scale, while a box extent must be positive.
    const double X = FMath::Abs(Scale.X) * Extent.X;
    const double Y = FMath::Abs(Scale.Y) * Extent.Y;
    // Half of the height from the actor's origin to the top of the body. With Lift 20, C.Z 100 and
    // a scaled half-height of 80 the top is at 200 and H is 100; placed at height H, the box spans
    // 0 to 200.
    const double H = (Lift + C.Z + FMath::Abs(Scale.Z) * Extent.Z) * 0.5;
    Blocker->SetBoxExtent(FVector(X, Y, H), true);
    Blocker->SetRelativeLocation(FVector(0.0, 0.0, H));
    Blocker->SetCollisionProfileName(FName(TEXT("BlockAll")));
    // Has to follow the profile call, which resets the responses of every channel; the camera can
    // then pass through the box.
    Blocker->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
    // X 400 and Y 300 give a half-diagonal of 500, so the default margin of 450 makes a radius of
    // 950.
    PurchaseSphere->SetSphereRadius(static_cast<float>(FMath::Sqrt(X * X + Y * Y) + TriggerMargin), true);
    PurchaseSphere->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")));
    PurchaseSphere->SetGenerateOverlapEvents(true);
}
