#include "Kelpmoor/Jobs/HaulageDestination.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/SphereComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/TextRenderComponent.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Jobs/ContainerHaulageSettings.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/UI/HUD/WayfindingSettings.h"

KP_BEGIN_CLASS(AHaulageDestination)
KP_PROPERTY(DestinationName, Editable)
KP_PROPERTY(DestinationType, Editable)
KP_PROPERTY(BusinessId, Editable)
KP_PROPERTY(BusinessName, Editable)
KP_PROPERTY(CityId, Editable)
KP_PROPERTY(AcceptedWasteTypesOverride, Editable)
KP_PROPERTY(PayoutMultiplierScale, Editable)
KP_PROPERTY(MinPlayerLevelOverride, Editable)
KP_PROPERTY(MinCityReputationOverride, Editable)
KP_PROPERTY(MinBusinessReputationOverride, Editable)
KP_PROPERTY(RequiresOwnedHaulageOverride, Editable)
KP_PROPERTY(MinHaulageTierOverride, Editable)
KP_PROPERTY(bUseTypeFeatureGate, Editable)
KP_PROPERTY(bAcceptsDirectTruckUnloading, Editable)
KP_PROPERTY(DirectUnloadFeePerTon, Editable)
KP_PROPERTY(DirectUnloadCapacityKg, Editable)
KP_PROPERTY(LabelFaceCameraRange, Editable)
KP_END_CLASS()

namespace {
const TCHAR* const HaulageDestinationCubePath = TEXT("/Engine/BasicShapes/Cube.Cube");
}

AHaulageDestination::AHaulageDestination()
{
    PrimaryActorTick.bCanEverTick = true;
    // Tick only turns the name sign, so ten updates a second are enough.
    PrimaryActorTick.TickInterval = 0.1f;
    DestinationName = NSLOCTEXT("ContainerHaulage", "DefaultDestinationName", "Haulage Destination");

    DeliveryZone = CreateDefaultSubobject<UBoxComponent>(FName(TEXT("DeliveryZone")));
    // Extents are half sizes, so the zone measures 1800 x 1800 x 600 units. As the root, it
    // carries every other component, and the offsets below are relative to its centre.
    DeliveryZone->SetBoxExtent(FVector(900.0, 900.0, 300.0), false);
    DeliveryZone->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")), false);
    SetRootComponent(DeliveryZone);

    ContainerDeliverySphere = CreateDefaultSubobject<USphereComponent>(FName(TEXT("ContainerDeliverySphere")));
    ContainerDeliverySphere->SetupAttachment(DeliveryZone);
    ContainerDeliverySphere->SetSphereRadius(700.f, false);
    // With a radius of 700 the sphere spans X from 50 to 1450, so it reaches well past the zone's
    // edge at 900.
    ContainerDeliverySphere->SetRelativeLocation(FVector(750.0, 0.0, 100.0));
    ContainerDeliverySphere->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")), false);
    ContainerDeliverySphere->ShapeColor = FColor(0, 255, 0, 255);

    TruckUnloadingSphere = CreateDefaultSubobject<USphereComponent>(FName(TEXT("TruckUnloadingSphere")));
    TruckUnloadingSphere->SetupAttachment(DeliveryZone);
    TruckUnloadingSphere->SetSphereRadius(500.f, false);
    TruckUnloadingSphere->SetRelativeLocation(FVector(0.0, -750.0, 100.0));
    TruckUnloadingSphere->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")), false);
    TruckUnloadingSphere->ShapeColor = FColor(243, 156, 18, 255);

    BuildingMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("BuildingMesh")));
    BuildingMesh->SetupAttachment(DeliveryZone);
    BuildingMesh->SetStaticMesh(TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(HaulageDestinationCubePath)).LoadSynchronous());
    BuildingMesh->SetCollisionProfileName(FName(TEXT("BlockAll")), false);
    BuildingMesh->SetRelativeScale3D(FVector(10.0, 8.0, 5.0));
    // The engine cube is 100 units wide, so the scale makes the building 1000 x 800 x 500. Raising
    // its centre by half the height, 250, puts its underside level with the zone's centre.
    BuildingMesh->SetRelativeLocation(FVector(0.0, 0.0, 250.0));

    NameLabel = CreateDefaultSubobject<UTextRenderComponent>(FName(TEXT("NameLabel")));
    NameLabel->SetupAttachment(DeliveryZone);
    NameLabel->SetRelativeLocation(FVector(0.0, 0.0, 800.0));
    NameLabel->SetHorizontalAlignment(EHTA_Center);
    NameLabel->SetVerticalAlignment(EVRTA_TextCenter);
    NameLabel->SetWorldSize(160.f);
    NameLabel->SetTextRenderColor(FColor(255, 255, 255, 255));
}

// ---- Lifecycle ---------------------------------------------------------------------------------------

void AHaulageDestination::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    // Reapplies sign text and tint each time the actor is constructed, so edited properties show
    // in the editor without starting play.
    RefreshVisuals();
}

// Static, so one subscription covers all destinations. It passes no argument; a listener cannot
// tell from the call which destination began or ended play.
FSimpleMulticastDelegate AHaulageDestination::OnDestinationsChanged;

void AHaulageDestination::BeginPlay()
{
    Super::BeginPlay();
    OnDestinationsChanged.Broadcast();
    UGameInstance* GameInstance = GetGameInstance();
    if (UContainerHaulageSubsystem* Haulage = GameInstance ? GameInstance->GetSubsystem<UContainerHaulageSubsystem>() : nullptr)
        Haulage->RegisterHaulageDestination(this);
    UWorld* World = GetWorld();
    // A site without direct unloading stops here but stays registered with the subsystem.
    if (!bAcceptsDirectTruckUnloading || !World || !TruckUnloadingSphere) return;

    const FTransform SpawnTransform(TruckUnloadingSphere->GetComponentQuat(), TruckUnloadingSphere->GetComponentLocation());
    // Spawning is deferred so that the fields below are filled in before the area's own start-up
    // code runs. AlwaysSpawn keeps the building's collision from blocking the spawn.
    AWasteDropOffPointBase* Area = World->SpawnActorDeferred<AWasteDropOffPointBase>(
        AWasteDropOffPointBase::StaticClass(), SpawnTransform, this, nullptr, ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
    if (!Area) return;
    Area->bHaulableContainer = false;
    Area->DropOffName = DestinationName.ToString();
    // Taken from the merged profile once, at begin play; a later change to the overrides does not
    // reach the area from here.
    Area->AcceptedWasteTypes = GetEffectiveProfile().AcceptedWasteTypes;
    Area->MaximumCapacity = DirectUnloadCapacityKg;
    Area->DisposalFeePerTon = DirectUnloadFeePerTon;
    DirectUnloadPoint = Area;
    Area->FinishSpawning(SpawnTransform);
    // The spawn transform carries no scale, so the scaled radius is handed over instead: on an
    // actor scaled by 2, the default 500 becomes 1000.
    Area->ConfigureAsUnloadArea(TruckUnloadingSphere->GetScaledSphereRadius());
}

void AHaulageDestination::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    OnDestinationsChanged.Broadcast();
    if (DirectUnloadPoint)
    {
        // Being its owner does not make the engine remove the area along with this actor, so it is
        // destroyed explicitly.
        DirectUnloadPoint->Destroy();
        DirectUnloadPoint = nullptr;
    }
    UGameInstance* GameInstance = GetGameInstance();
    if (UContainerHaulageSubsystem* Haulage = GameInstance ? GameInstance->GetSubsystem<UContainerHaulageSubsystem>() : nullptr)
        Haulage->UnregisterHaulageDestination(this);
    Super::EndPlay(EndPlayReason);
}

void AHaulageDestination::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    const APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(this, 0);
    if (!Camera || !NameLabel) return;
    const FVector From = NameLabel->GetComponentLocation();
    const FVector To = Camera->GetCameraLocation();
    // Distance is measured on the ground plane, ignoring camera height. Beyond the range the sign
    // keeps its last rotation.
    if (FVector::Dist2D(From, To) > LabelFaceCameraRange) return;
    const FVector Direction = To - From;
    // Only yaw is set, so the sign stays upright. A camera straight along +Y from it gives
    // Atan2(1, 0), a yaw of 90 degrees.
    NameLabel->SetWorldRotation(FRotator(0.0, FMath::RadiansToDegrees(FMath::Atan2(Direction.Y, Direction.X)), 0.0));
}

// ---- Look --------------------------------------------------------------------------------------------

FLinearColor AHaulageDestination::GetTypeTint(EHaulageDestinationType Type)
{
    switch (Type)
    {
    case EHaulageDestinationType::Landfill: return FLinearColor(0.35f, 0.28f, 0.20f, 1.f);
    case EHaulageDestinationType::Incinerator: return FLinearColor(0.85f, 0.30f, 0.10f, 1.f);
    case EHaulageDestinationType::Port: return FLinearColor(0.10f, 0.40f, 0.80f, 1.f);
    case EHaulageDestinationType::TrainDepot: return FLinearColor(0.50f, 0.20f, 0.65f, 1.f);
    case EHaulageDestinationType::Foundry: return FLinearColor(0.75f, 0.55f, 0.10f, 1.f);
    case EHaulageDestinationType::Factory: return FLinearColor(0.15f, 0.60f, 0.55f, 1.f);
    case EHaulageDestinationType::Spaceport: return FLinearColor(0.90f, 0.90f, 1.00f, 1.f);
    case EHaulageDestinationType::WasteCentre: return FLinearColor(0.20f, 0.50f, 0.30f, 1.f);
    case EHaulageDestinationType::RestorationSite: return FLinearColor(0.30f, 0.35f, 0.40f, 1.f);
    default: return FLinearColor(1.f, 1.f, 1.f, 1.f);
    }
}

void AHaulageDestination::RefreshVisuals()
{
    if (NameLabel)
    {
        NameLabel->SetVisibility(GetDefault<UWayfindingSettings>()->bShowSiteSigns, true);
        const FText Types = UWayfindingSettings::ElideTypeNames(GetEffectiveProfile().AcceptedWasteTypes, 4);
        NameLabel->SetText(FText::Format(NSLOCTEXT("ContainerHaulage", "LabelFormat", "{0}\n({1})\nAccepts: {2}"), DestinationName,
                                         UContainerHaulageSettings::GetDestinationTypeName(DestinationType), Types));
    }
    // Only the placeholder cube is tinted, never a real building mesh.
    const UStaticMesh* Mesh = BuildingMesh ? BuildingMesh->GetStaticMesh() : nullptr;
    // Loading the path again yields the same object, so comparing pointers is enough. The null
    // check comes first because a failed load is null too and would match an empty mesh.
    if (Mesh && Mesh == TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(HaulageDestinationCubePath)).LoadSynchronous())
        BuildingMaterial = ApplyColorMaterial(BuildingMesh, GetTypeTint(DestinationType));
}

// Adapts the destination to a site that brings its own building: zone, container sphere and sign
// take the caller's measurements, with both locations relative to the zone. The truck sphere keeps
// its place and radius.
void AHaulageDestination::FitIntoHostSite(const FVector& ZoneExtent, const FVector& DeliveryPointLocation, float DeliveryRadius,
                                          const FVector& LabelLocation)
{
    if (DeliveryZone) DeliveryZone->SetBoxExtent(ZoneExtent, true);
    if (ContainerDeliverySphere)
    {
        ContainerDeliverySphere->SetSphereRadius(DeliveryRadius, true);
        ContainerDeliverySphere->SetRelativeLocation(DeliveryPointLocation);
    }
    if (NameLabel) NameLabel->SetRelativeLocation(LabelLocation);
    if (BuildingMesh)
    {
        BuildingMesh->SetVisibility(false, true);
        // Hiding a component does not stop it from blocking, so collision is switched off
        // separately.
        BuildingMesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    }
    RefreshVisuals();
}

// ---- Queries -----------------------------------------------------------------------------------------

FHaulDestinationProfile AHaulageDestination::GetEffectiveProfile() const
{
    // Works on a copy, so the overrides of one destination never alter the shared settings. With
    // no entry for the type, the struct's own defaults are the base.
    FHaulDestinationProfile Profile;
    if (const FHaulDestinationProfile* Entry = GetDefault<UContainerHaulageSettings>()->FindDestinationProfile(DestinationType))
        Profile = *Entry;
    Profile.Type = DestinationType;
    if (AcceptedWasteTypesOverride.Num() > 0) Profile.AcceptedWasteTypes = AcceptedWasteTypesOverride;
    // Scales the type's value where the other overrides replace theirs: 1.5 from the settings with
    // a scale of 1.2 pays 1.8.
    Profile.PayoutMultiplier *= PayoutMultiplierScale;
    // A negative override means "use the type's value", which leaves 0 free as a real override
    // that removes the requirement.
    if (MinPlayerLevelOverride >= 0) Profile.MinPlayerLevel = MinPlayerLevelOverride;
    if (MinCityReputationOverride >= 0.f) Profile.MinCityReputation = MinCityReputationOverride;
    if (MinBusinessReputationOverride >= 0.f) Profile.MinBusinessReputation = MinBusinessReputationOverride;
    // Three states in one number: negative keeps the type's rule, 0 lifts it, and above 0 demands
    // an owned truck.
    if (RequiresOwnedHaulageOverride >= 0) Profile.bRequiresOwnedHaulageTruck = RequiresOwnedHaulageOverride > 0;
    if (MinHaulageTierOverride >= 0) Profile.MinHaulageTier = MinHaulageTierOverride;
    return Profile;
}

bool AHaulageDestination::AcceptsWasteType(EWasteType Type) const
{
    // An empty list in the merged profile accepts nothing.
    return GetEffectiveProfile().AcceptedWasteTypes.Contains(Type);
}

FName AHaulageDestination::GetBusinessId() const
{
    if (BusinessId != NAME_None) return BusinessId;
    // Without an explicit id, one is built from the display name minus its spaces: "North Quay
    // Yard" becomes "Business.NorthQuayYard". Destinations with the same name therefore share an
    // id, and renaming one changes it.
    return FName(*FString::Printf(TEXT("Business.%s"), *DestinationName.ToString().Replace(TEXT(" "), TEXT(""))));
}

FName AHaulageDestination::GetCityId() const
{
    return CityId != NAME_None ? CityId : GetDefault<UContainerHaulageSettings>()->DefaultCityId;
}

FText AHaulageDestination::GetCityName() const
{
    return GetDefault<UContainerHaulageSettings>()->DefaultCityName;
}

FVector AHaulageDestination::GetDeliveryPointLocation() const
{
    if (ContainerDeliverySphere) return ContainerDeliverySphere->GetComponentLocation();
    if (const USceneComponent* Root = GetRootComponent()) return Root->GetComponentLocation();
    return FVector(0.0, 0.0, 0.0);
}

float AHaulageDestination::GetDeliveryPointRadius() const
{
    return ContainerDeliverySphere ? ContainerDeliverySphere->GetScaledSphereRadius() : 0.f;
}

bool AHaulageDestination::IsWithinDeliveryRange(const FVector& Location) const
{
    if (!ContainerDeliverySphere) return false;
    // Measured in three dimensions, edge included. With the default radius of 700, a point 600
    // away and 400 above the centre is about 721 off and so out of range.
    return FVector::Dist(ContainerDeliverySphere->GetComponentLocation(), Location) <= GetDeliveryPointRadius();
}
