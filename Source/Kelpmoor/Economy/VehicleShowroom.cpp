#include "Kelpmoor/Economy/VehicleShowroom.h"

#include "Engine/Physics/SphereComponent.h"

KP_BEGIN_CLASS(AVehicleShowroom)
KP_PROPERTY(ShowroomName, Editable)
KP_PROPERTY(StockedVehicleTypes, Editable)
KP_PROPERTY(StockedTrailerTypes, Editable)
KP_END_CLASS()

AVehicleShowroom::AVehicleShowroom()
{
    StockedVehicleTypes = DefaultStock();
    StockedTrailerTypes = TArray<ETrailerType>{ETrailerType::HeavyIndustrial};
    InteractionSphere = CreateDefaultSubobject<USphereComponent>(FName(TEXT("InteractionSphere")));
    SetRootComponent(InteractionSphere);
    InteractionSphere->SetSphereRadius(1400.f);
    InteractionSphere->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")));
}

TArray<EVehicleType> AVehicleShowroom::DefaultStock()
{
    using E = EVehicleType;
    return {E::SorvoTruck, E::ElectricVan, E::ElectricSorvoTruck, E::ElectricHauler, E::SmallContainerHauler,
            E::LargeContainerHauler, E::ScrapVan, E::MediumRecyclingTruck, E::RoadSweeper, E::ElectricSweeper,
            E::ScrapyardCrane, E::FrontLoader, E::HazardousWasteVehicle, E::HeavyIndustrialHauler, E::FoodCaddyVan,
            E::WEEEVan, E::KerbsideSortVan, E::GardenTimberTruck, E::RefuseFoodPodTruck,
            E::CommercialRecyclingLoader, E::CageTipper, E::Gritter, E::SnowPlough};
}
