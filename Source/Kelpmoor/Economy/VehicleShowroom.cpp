/*
 * Sells vehicles and trailers by putting a stock check in front of the fleet subsystem, which
 * holds the remaining purchase rules and carries out the purchase. Each purchase repeats the
 * matching check first, and a refusal passes its text back through OutReason. The fleet is looked
 * up on each call and not stored. The actor itself is an overlap sphere as root, with a solid
 * building mesh and a range indicator attached to it.
 */
#include "Kelpmoor/Economy/VehicleShowroom.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Physics/SphereComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/InteractionRangeIndicatorComponent.h"
#include "Kelpmoor/Vehicle/ShowroomInteractionComponent.h"

KP_BEGIN_CLASS(AVehicleShowroom)
KP_PROPERTY(ShowroomName, Editable)
KP_PROPERTY(StockedVehicleTypes, Editable)
KP_PROPERTY(StockedTrailerTypes, Editable)
KP_END_CLASS()

namespace
{
const TCHAR* const ShowroomNoFleetReason = TEXT("Fleet system unavailable.");

// Null when the actor or its game instance is missing; the purchase checks turn that into a
// readable refusal.
UFleetManagementSubsystem* ShowroomFleet(const AActor* Showroom)
{
    const UGameInstance* Instance = Showroom ? Showroom->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
}
} // namespace

AVehicleShowroom::AVehicleShowroom()
{
    // These lists are defaults only: both are editable properties, and the purchase checks read
    // the lists, not DefaultStock.
    StockedVehicleTypes = DefaultStock();
    StockedTrailerTypes = TArray<ETrailerType>{ETrailerType::HeavyIndustrial};
    InteractionSphere = CreateDefaultSubobject<USphereComponent>(FName(TEXT("InteractionSphere")));
    // The sphere becomes the root first, since the mesh and the indicator attach to it.
    SetRootComponent(InteractionSphere);
    InteractionSphere->SetSphereRadius(1400.f);
    InteractionSphere->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")));
    ShowroomMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("ShowroomMesh")));
    ShowroomMesh->SetupAttachment(InteractionSphere);
    // If the asset fails to load the component stays without a mesh, and ApplyCollisionSetup then
    // skips it.
    if (UStaticMesh* Mesh =
            LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Meshes/Sites/Showroom/SM_Showroom_V2.SM_Showroom_V2")))
        ShowroomMesh->SetStaticMesh(Mesh);
    ShowroomMesh->SetCollisionProfileName(FName(TEXT("BlockAll")));
    InteractionRangeIndicator = CreateDefaultSubobject<UInteractionRangeIndicatorComponent>(FName(TEXT("InteractionRangeIndicator")));
    InteractionRangeIndicator->SetupAttachment(InteractionSphere);
    // The indicator is given the class of the interaction component whose range it concerns, not
    // this actor's own sphere.
    InteractionRangeIndicator->SphereComponentClass = UShowroomInteractionComponent::StaticClass();
    InteractionRangeIndicator->IndicatorColor = FColor(255, 0, 255, 255);
}

void AVehicleShowroom::BeginPlay()
{
    Super::BeginPlay();
    ApplyCollisionSetup();
}

// Sets the collision again at the start of play, replacing whatever profile the components hold by
// then.
void AVehicleShowroom::ApplyCollisionSetup()
{
    if (ShowroomMesh && ShowroomMesh->GetStaticMesh())
    {
        ShowroomMesh->SetCollisionProfileName(FName(TEXT("BlockAll")));
        // Must follow the profile, because applying a profile resets the channel responses. The
        // building then blocks everything BlockAll covers except the camera.
        ShowroomMesh->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
    }
    if (InteractionSphere)
    {
        InteractionSphere->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")));
        InteractionSphere->SetGenerateOverlapEvents(true);
    }
}

TArray<EVehicleType> AVehicleShowroom::DefaultStock()
{
    using E = EVehicleType;
    // An explicit list: a new vehicle type is not on sale by default until it is added here.
    return {E::SorvoTruck, E::ElectricVan, E::ElectricSorvoTruck, E::ElectricHauler, E::SmallContainerHauler,
            E::LargeContainerHauler, E::ScrapVan, E::MediumRecyclingTruck, E::RoadSweeper, E::ElectricSweeper,
            E::ScrapyardCrane, E::FrontLoader, E::HazardousWasteVehicle, E::HeavyIndustrialHauler, E::FoodCaddyVan,
            E::WEEEVan, E::KerbsideSortVan, E::GardenTimberTruck, E::RefuseFoodPodTruck,
            E::CommercialRecyclingLoader, E::CageTipper, E::Gritter, E::SnowPlough};
}

bool AVehicleShowroom::CanPurchaseVehicle(EVehicleType Type, FString& OutReason) const
{
    // Stock is checked before the fleet, so an unstocked type gets this reason even when no fleet
    // exists.
    if (!StockedVehicleTypes.Contains(Type))
    {
        OutReason = TEXT("This showroom doesn't sell that vehicle.");
        return false;
    }
    const UFleetManagementSubsystem* Fleet = ShowroomFleet(this);
    if (!Fleet)
    {
        OutReason = ShowroomNoFleetReason;
        return false;
    }
    // From here the fleet decides and supplies the reason for a refusal.
    return Fleet->CanPurchaseVehicle(Type, OutReason);
}

bool AVehicleShowroom::CanPurchaseTrailer(ETrailerType Type, FString& OutReason) const
{
    if (!StockedTrailerTypes.Contains(Type))
    {
        OutReason = TEXT("This showroom doesn't sell that trailer.");
        return false;
    }
    const UFleetManagementSubsystem* Fleet = ShowroomFleet(this);
    if (!Fleet)
    {
        OutReason = ShowroomNoFleetReason;
        return false;
    }
    return Fleet->CanPurchaseTrailer(Type, OutReason);
}

bool AVehicleShowroom::PurchaseVehicle(EVehicleType Type, FString& OutReason)
{
    if (!CanPurchaseVehicle(Type, OutReason))
        return false;
    // The lookup needs no null check: CanPurchaseVehicle has just returned false if there was no
    // fleet. The same holds for trailers below.
    return ShowroomFleet(this)->PurchaseVehicle(Type, OutReason);
}

bool AVehicleShowroom::PurchaseTrailer(ETrailerType Type, FString& OutReason)
{
    if (!CanPurchaseTrailer(Type, OutReason))
        return false;
    return ShowroomFleet(this)->PurchaseTrailer(Type, OutReason);
}
