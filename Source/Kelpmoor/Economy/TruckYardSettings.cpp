#include "Kelpmoor/Economy/TruckYardSettings.h"

KP_BEGIN_CLASS(UTruckYardSettings)
KP_PROPERTY(VehicleClassByType, Editable)
KP_PROPERTY(ThumbnailByType, Editable)
KP_END_CLASS()

UClass* UTruckYardSettings::GetVehicleClass(EVehicleType Type) const
{
    const TSubclassOf<ASorvoVanPawn>* Found = VehicleClassByType.Find(Type);
    return Found ? Found->Get() : nullptr;
}

FText UTruckYardSettings::GetVehicleTypeDisplayName(EVehicleType Type)
{
    switch (Type)
    {
    case EVehicleType::StarterCollectionTruck:
        return NSLOCTEXT("TruckYard", "VehicleType_Starter", "Transit Van");
    case EVehicleType::MediumRecyclingTruck:
        return NSLOCTEXT("TruckYard", "VehicleType_Recycling", "Recycling Truck");
    case EVehicleType::RoadSweeper:
        return NSLOCTEXT("TruckYard", "VehicleType_Sweeper", "Road Sweeper");
    case EVehicleType::HazardousWasteVehicle:
        return NSLOCTEXT("TruckYard", "VehicleType_Hazardous", "Hazardous Waste Vehicle");
    case EVehicleType::HeavyIndustrialHauler:
        return NSLOCTEXT("TruckYard", "VehicleType_Hauler", "Heavy Industrial Hauler");
    case EVehicleType::SorvoTruck:
        return NSLOCTEXT("TruckYard", "VehicleType_Sorvo", "Garbage Truck");
    case EVehicleType::ElectricVan:
        return NSLOCTEXT("TruckYard", "VehicleType_ElectricVan", "Electric Van");
    case EVehicleType::ElectricSorvoTruck:
        return NSLOCTEXT("TruckYard", "VehicleType_ElectricSorvo", "Electric Garbage Truck");
    case EVehicleType::ElectricHauler:
        return NSLOCTEXT("TruckYard", "VehicleType_ElectricHauler", "Electric Hauler");
    case EVehicleType::ElectricSweeper:
        return NSLOCTEXT("TruckYard", "VehicleType_ElectricSweeper", "Electric Sweeper");
    case EVehicleType::ScrapyardCrane:
        return NSLOCTEXT("TruckYard", "VehicleType_ScrapyardCrane", "Scrapyard Crane");
    case EVehicleType::FrontLoader:
        return NSLOCTEXT("TruckYard", "VehicleType_FrontLoader", "Front Loader");
    case EVehicleType::SmallContainerHauler:
        return NSLOCTEXT("TruckYard", "VehicleType_SmallHauler", "Small Container Hauler");
    case EVehicleType::LargeContainerHauler:
        return NSLOCTEXT("TruckYard", "VehicleType_LargeHauler", "Large Container Hauler");
    case EVehicleType::ScrapVan:
        return NSLOCTEXT("TruckYard", "VehicleType_ScrapVan", "Flatbed Scrap Van");
    case EVehicleType::FoodCaddyVan:
        return NSLOCTEXT("TruckYard", "VehicleType_FoodCaddy", "Food Caddy Van");
    case EVehicleType::WEEEVan:
        return NSLOCTEXT("TruckYard", "VehicleType_WEEEVan", "WEEE Van");
    case EVehicleType::KerbsideSortVan:
        return NSLOCTEXT("TruckYard", "VehicleType_KerbsideSort", "Kerbside Sort Van");
    case EVehicleType::GardenTimberTruck:
        return NSLOCTEXT("TruckYard", "VehicleType_GardenTimber", "Garden & Timber Truck");
    case EVehicleType::RefuseFoodPodTruck:
        return NSLOCTEXT("TruckYard", "VehicleType_FoodPod", "Refuse + Food Pod Truck");
    case EVehicleType::CommercialRecyclingLoader:
        return NSLOCTEXT("TruckYard", "VehicleType_RecyclingLoader", "Commercial Recycling Loader");
    case EVehicleType::CageTipper:
        return NSLOCTEXT("TruckYard", "VehicleType_CageTipper", "Multi-Material Cage Tipper");
    case EVehicleType::Gritter:
        return NSLOCTEXT("TruckYard", "VehicleType_Gritter", "Gritter");
    case EVehicleType::SnowPlough:
        return NSLOCTEXT("TruckYard", "VehicleType_SnowPlough", "Snow Plough");
    default:
        return FText();
    }
}
