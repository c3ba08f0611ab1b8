#pragma once
// The contract board: offers generated from templates, the contracts taken and their deliveries.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/ContractRecords.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnFactoryContractEvent, const FFactoryContract&, Contract);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnContractEarlyBonusApplied, const FFactoryContract&, Contract, float,
                                             RewardMultiplier);

class UFactoryContractSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UFactoryContractSubsystem, UGameInstanceSubsystem)

public:
    FOnFactoryContractEvent OnContractGenerated;
    FOnFactoryContractEvent OnContractAccepted;
    FOnFactoryContractEvent OnContractCompleted;
    // Also fired for a contract that ends Failed.
    FOnFactoryContractEvent OnContractExpired;
    FOnContractEarlyBonusApplied OnContractEarlyBonusApplied;

    TArray<FContractTemplate> ContractTemplates;
    TArray<FFactoryContract> AvailableContracts;
    TArray<FFactoryContract> ActiveContracts;
    int32 MaxAvailableContracts = 5;
    int32 NextContractId = 1;
    int32 ContractsCompletedCount = 0;
    double ContractClockSeconds = 0.0;
    // Set on a co-op client, where the host owns the board.
    bool bIsCoopClient = false;
    // The player's reputation as the board sees it, against the good-rating threshold.
    float PlayerReputation = 50.f;

    // Adds a contract built outside the board to the offers and returns the id it was given.
    int32 AddExternalContract(const FFactoryContract& Contract);
    // Adds Amount tons of a commodity to the objectives of every taken contract (capped at what is required)
    // and completes the contracts whose objectives are all met; returns the amount given (0 for 0.0001 or less).
    float DeliverToContracts(FName CommodityId, float Amount);
    // Posts one new offer from a random template the player's standing allows.
    void GenerateRandomContract();
    void RemoveAvailableContract(int32 ContractId);
    bool AcceptContract(int32 ContractId);

    FContractBoardSaveData MakeSaveData() const;

    // Cleanup contracts of the waste areas.
    bool HasOpenCleanupContractFor(const AActor* Target) const;
    int32 GetAvailableCleanupContractCount() const;
    void RemoveAllCleanupContracts();
    // Adds Tons to the objectives of the active cleanup contracts of Target and completes those now met.
    void ReportCleanupProgress(const AActor* Target, float Tons);

protected:
    void CompleteContract(int32 ActiveIndex);
};
