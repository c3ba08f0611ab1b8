#pragma once
// Records of the contract board and of the business demand behind container haulage.
#include "Engine/Core/Array.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Name.h"
#include "Engine/Core/String.h"
#include "Engine/Core/Text.h"
#include "Engine/Object/Object.h" // object handles: weak, soft and plain pointers
#include "Engine/Object/Reflection.h"
#include "Kelpmoor/Types/VehicleType.h"
#include "Kelpmoor/Types/WasteType.h"

class AActor;

KP_ENUM(EContractTier, uint8, Small, Medium, Large, Major)

KP_ENUM(EContractState, uint8, Available, Active, Completed, Expired, Failed)

// One delivery objective of a contract template.
struct FContractObjectiveTemplate
{
    KP_STRUCT(FContractObjectiveTemplate)

    FName CommodityId;
    float MinTons = 20.f;
    float MaxTons = 100.f;
};

// Completing with at least this fraction of the time limit left multiplies the reward.
struct FContractBonusTier
{
    KP_STRUCT(FContractBonusTier)

    float MinTimeRemainingFraction = 0.5f;
    float RewardMultiplier = 1.1f;
};

// Designer template from which delivery contracts are generated.
struct FContractTemplate
{
    KP_STRUCT(FContractTemplate)

    FName TemplateId;
    FString ContractName;
    EContractTier Tier = EContractTier::Small;
    TArray<FContractObjectiveTemplate> Objectives;
    float TimeLimitSeconds = 1800.f;
    float RewardCreditsPerTon = 150.f;
    float RewardEXP = 200.f;
    float RewardReputation = 25.f;
    bool bRequiresGoodRating = false;
    TArray<FContractBonusTier> EarlyBonusTiers;
    float CardRewardChance = 0.5f;
    bool bOffersCardChoice = false;
    // Special contracts are never drawn for random offers.
    bool bSpecial = false;
};

// A reward for a number of completed contracts.
struct FContractMilestone
{
    KP_STRUCT(FContractMilestone)

    int32 ContractsRequired = 5;
    bool bCardChoice = false;
};

struct FContractObjective
{
    KP_STRUCT(FContractObjective)

    FName CommodityId;
    float RequiredTons = 0.f;
    float DeliveredTons = 0.f;
};

// A contract on the board, offered or accepted.
struct FFactoryContract
{
    KP_STRUCT(FFactoryContract)

    int32 ContractId = 0;
    FName TemplateId;
    FString ContractName;
    EContractTier Tier = EContractTier::Small;
    EContractState State = EContractState::Available;
    TArray<FContractObjective> Objectives;
    float ExpiryWorldTimeSeconds = 0.f;
    float TimeLimitSeconds = 0.f;
    float RewardCreditsPerTon = 0.f;
    float RewardEXP = 0.f;
    float RewardReputation = 0.f;
    TArray<FContractBonusTier> EarlyBonusTiers;
    float CardRewardChance = 0.f;
    bool bOffersCardChoice = false;
    bool bIsCleanupContract = false;
    ECleanupProblem CleanupProblem = ECleanupProblem::BinsNeedEmptying;
    TWeakObjectPtr<AActor> CleanupTarget;
    bool bIsSpecial = false;
    float FlatRewardCredits = 0.f;
    bool bIsServiceContract = false;
    EVehicleType RequiredVehicleType = EVehicleType::StarterCollectionTruck;
    FString ObjectiveUnit;
    FVector ServiceAreaCentre = FVector(0.0, 0.0, 0.0);
    float ServiceAreaRadiusCm = 0.f;

    float GetTotalRequiredTons() const;
    // Seconds left before expiry, on the board's contract clock; negative once it has run out.
    double GetSecondsRemaining(double ContractClockSeconds) const;
};

// The contract board as saved, and as sent to co-op clients.
struct FContractBoardSaveData
{
    KP_STRUCT(FContractBoardSaveData)

    bool bValid = false;
    TArray<FFactoryContract> AvailableContracts;
    TArray<FFactoryContract> ActiveContracts;
    int32 ContractsCompletedCount = 0;
    int32 NextContractId = 1;
    double ContractClockSeconds = 0.0;

    // The id to hand out next once loaded: a stored value below 1 counts as 1.
    int32 GetLoadedNextContractId() const;
};

// A business's request for one waste type, raising what hauls of that type pay it.
struct FBusinessRequest
{
    KP_STRUCT(FBusinessRequest)

    FName BusinessId;
    FText BusinessName;
    EWasteType WasteType = EWasteType::MixedWaste;
    float DemandMultiplier = 1.5f;
    int32 ExpiresOnDay = 0;
};

struct FSavedBusinessDemand
{
    KP_STRUCT(FSavedBusinessDemand)

    FName BusinessId;
    TMap<EWasteType, float> DemandByType;
};
