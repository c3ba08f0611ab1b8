#pragma once
// Vehicle models and the fleet, yard and upgrade enums keyed on them.
#include "Engine/Object/Reflection.h"

KP_ENUM(EVehicleType, uint8, StarterCollectionTruck, MediumRecyclingTruck, RoadSweeper, HazardousWasteVehicle,
        HeavyIndustrialHauler, RetiredContainerHaulageTruck, SorvoTruck, ElectricVan, ElectricSorvoTruck,
        ElectricHauler, ElectricSweeper, ScrapyardCrane, FrontLoader, SmallContainerHauler, LargeContainerHauler,
        ScrapVan, FoodCaddyVan, WEEEVan, KerbsideSortVan, GardenTimberTruck, RefuseFoodPodTruck,
        CommercialRecyclingLoader, CageTipper, Gritter, SnowPlough)

// Active: being driven; Stored: parked in the yard; Deployed: out with an AI helper.
KP_ENUM(EVehicleStatus, uint8, Active, Stored, Deployed)

KP_ENUM(ETrailerType, uint8, HeavyIndustrial)

KP_ENUM(ETruckYardTier, uint8, SmallYard, ExpandedYard, IndustrialYard, LogisticsDepot)

KP_ENUM(EUpgradeCategory, uint8, Engine, FuelTank, CollectionSystem, StorageCapacity, WasteHandling, Efficiency,
        AutoLoaderCount, Suspension, Tyres)

KP_ENUM(EUpgradeTier, uint8, Standard, Improved, Professional, Industrial, Elite)
