#pragma once
// Records of container haulage: destination and truck profiles, haul jobs, payouts and the saved state.
#include "Engine/Core/Array.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/Name.h"
#include "Engine/Core/String.h"
#include "Engine/Core/Text.h"
#include "Engine/Object/Object.h" // object handles: weak, soft and plain pointers
#include "Engine/Object/Reflection.h"
#include "Kelpmoor/Types/CargoRecords.h"
#include "Kelpmoor/Types/ContractRecords.h"
#include "Kelpmoor/Types/VehicleType.h"

class AHaulageDestination;
class AWasteDropOffPointBase;
class ASorvoVanPawn;

KP_ENUM(EHaulageDestinationType, uint8, Landfill, Incinerator, Port, TrainDepot, Foundry, Factory, Spaceport,
        WasteCentre, RestorationSite)

KP_ENUM(EHaulJobState, uint8, AwaitingDestination, Assigned, InTransit)

// The "haulage" part of the save game.
struct FHaulageSaveData
{
    KP_STRUCT(FHaulageSaveData)

    bool bValid = false;
    TArray<FBusinessRequest> Requests;
    TArray<FSavedBusinessDemand> BaseDemand;
    TMap<FName, float> BusinessReputation;
    TMap<FName, float> CityReputation;
    int32 CurrentDay = 1;
    int32 NextJobId = 1;
};

// Rules and rewards of one kind of haulage destination.
struct FHaulDestinationProfile
{
    KP_STRUCT(FHaulDestinationProfile)

    EHaulageDestinationType Type = EHaulageDestinationType::Landfill;
    FText DisplayName;
    TArray<EWasteType> AcceptedWasteTypes;
    float PayoutMultiplier = 1.f;
    float BasePayout = 0.f;
    bool bDemandDriven = false;
    int32 MinPlayerLevel = 1;
    float MinCityReputation = 0.f;
    float MinBusinessReputation = 0.f;
    bool bRequiresOwnedHaulageTruck = false;
    int32 MinHaulageTier = 0;
    float BaseXP = 100.f;
    float XPPerTon = 2.f;
    float BusinessReputationGain = 0.f;
    float CityReputationGain = 0.f;
    float ProcessingSeconds = 4.f;
};

// A vehicle type that can haul containers.
struct FHaulTruckProfile
{
    KP_STRUCT(FHaulTruckProfile)

    EVehicleType VehicleType = EVehicleType::LargeContainerHauler;
    int32 HaulageTier = 0;
    // While hauling, this times the container's weight is added to the truck.
    float TowedMassFactor = 0.05f;
    float PayoutMultiplier = 1.15f;
};

// A truck the waste centre lends for a container when the player has no haulage truck.
struct FBorrowedHaulerProfile
{
    KP_STRUCT(FBorrowedHaulerProfile)

    EVehicleType VehicleType = EVehicleType::SmallContainerHauler;
    float FrontReachCm = 700.f;
    float RearReachCm = 700.f;
    float HalfWidthCm = 270.f;
};

// How a haul's pay is made up.
struct FHaulPayoutBreakdown
{
    KP_STRUCT(FHaulPayoutBreakdown)

    float MaterialValue = 0.f;
    float BasePayout = 0.f;
    float DistanceBonus = 0.f;
    float DistanceKm = 0.f;
    float DemandMultiplier = 1.f;
    bool bRequested = false;
    float RelationshipMultiplier = 1.f;
    float TruckMultiplier = 1.f;
    float GrossPayout = 0.f;
    float RentalFee = 0.f;
    float NetPayout = 0.f;
    float XP = 0.f;
    float BusinessReputation = 0.f;
    float CityReputation = 0.f;
};

// One destination a container job could be sent to.
struct FHaulDestinationOffer
{
    KP_STRUCT(FHaulDestinationOffer)

    TWeakObjectPtr<AHaulageDestination> Destination;
    FText DestinationName;
    FText BusinessName;
    EHaulageDestinationType Type = EHaulageDestinationType::Landfill;
    bool bEligible = false;
    FString IneligibleReason;
    bool bPreferredPartner = false;
    FHaulPayoutBreakdown Payout;
};

// A full container waiting for, or on, its haul. The three truck members (a snapshot of the truck taken at
// hitching) are runtime only.
struct FContainerHaulJob
{
    KP_STRUCT(FContainerHaulJob)

    int32 JobId = 0;
    TWeakObjectPtr<AWasteDropOffPointBase> SourceBay;
    FString ContainerName;
    TArray<FWasteCargoLoad> Loads;
    float TotalWeightKg = 0.f;
    EWasteType DominantType = EWasteType::MixedWaste;
    EHaulJobState State = EHaulJobState::AwaitingDestination;
    TWeakObjectPtr<AHaulageDestination> Destination;
    TWeakObjectPtr<ASorvoVanPawn> HaulingTruck;
    bool bBorrowedTruck = false;
    float RentalFee = 0.f;
    FName SupplyResourceId;

    float TruckTowedMassFactor = 0.f;
    float TruckPayoutMultiplier = 1.f;
    int32 TruckTier = 0;
};

// What a delivered container earned.
struct FHaulDeliveryResult
{
    KP_STRUCT(FHaulDeliveryResult)

    FString ContainerName;
    FString DestinationName;
    float WeightKg = 0.f;
    FHaulPayoutBreakdown Payout;
};
