#pragma once
// The contract board: offers from the templates and from other systems, the contracts taken, the
// deliveries and cleanup work that fill them, completion with its rewards, expiry on the board's own clock
// and the save part "contracts".
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Jobs/CareerClock.h"
#include "Kelpmoor/Types/CardRecords.h"
#include "Kelpmoor/Types/ContractRecords.h"
#include "Kelpmoor/Types/VehicleType.h"
#include "Kelpmoor/Types/WasteType.h"

class AActor;
class APlayerController;
class UGameInstance;
class UWorld;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnFactoryContractEvent, const FFactoryContract&, Contract);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnContractEarlyBonusApplied, const FFactoryContract&, Contract, float,
                                             RewardMultiplier);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnCardChoiceOffered, const TArray<FName>&, Candidates);

class UFactoryContractSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UFactoryContractSubsystem, UGameInstanceSubsystem)

public:
    static constexpr float MinTons = 0.0001f;
    static constexpr int32 MaxRefillOffers = 32;

    FOnFactoryContractEvent OnContractGenerated;
    FOnFactoryContractEvent OnContractAccepted;
    FOnFactoryContractEvent OnContractCompleted;
    // An active contract ran out (Expired) or was abandoned (Failed).
    FOnFactoryContractEvent OnContractExpired;
    FOnCardChoiceOffered OnCardChoiceOffered;
    FOnContractEarlyBonusApplied OnContractEarlyBonusApplied;

    TArray<FFactoryContract> AvailableContracts;
    TArray<FFactoryContract> ActiveContracts;
    int32 ContractsCompletedCount = 0;
    int32 NextContractId = 1;
    // On a co-op client: the host's contract clock at the last import, -1 when unset.
    double HostClockSeconds = -1.0;
    // On a co-op client: the local world time when that import arrived.
    double HostClockArrivalSeconds = 0.0;
    // Banked time of torn-down worlds plus the running world's time.
    FCareerClock Clock;

    // Whether goods with the id can be delivered now; a test may put its own rule here.
    TFunction<bool(const UGameInstance*, FName)> DeliveryTargetCheck;

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    // ---- the board ----
    bool AcceptContract(int32 ContractId);
    bool AbandonContract(int32 ContractId);
    bool CanAcceptMoreContracts();
    int32 GetMaxActiveContracts() const;
    // Adds the tonnes to every matching objective of every active contract (capped at what is required) and
    // completes the contracts whose objectives are all met; returns the tonnes (0 for 0.0001 or less).
    float DeliverToContracts(FName CommodityId, float Tons);
    float ReportCleanupProgress(AActor* Target, float Tons);
    // Adds a contract built outside the board to the offers; its new id, 0 when refused.
    int32 AddExternalContract(const FFactoryContract& Contract);
    bool OfferContractFromTemplate(FName TemplateId);
    void GenerateRandomContract();
    void FillAvailableContracts();
    FFactoryContract BuildContractFromTemplate(const FContractTemplate& Template);
    bool RemoveAvailableContract(int32 ContractId);
    void RemoveAllCleanupContracts();
    void PruneExpiredContracts();
    TArray<FFactoryContract> GetAvailableContracts() const { return AvailableContracts; }
    TArray<FFactoryContract> GetActiveContracts() const { return ActiveContracts; }
    int32 GetContractsCompletedCount() const { return ContractsCompletedCount; }
    int32 GetAvailableCleanupContractCount() const;
    int32 GetAvailableExternalContractCount() const;
    bool HasOpenCleanupContractFor(const AActor* Target) const;
    bool HasOpenContractForTemplate(FName TemplateId) const;
    float GetContractClockSeconds() const;
    float GetSecondsRemaining(const FFactoryContract& Contract) const;
    float GetTimeRemainingFraction(const FFactoryContract& Contract) const;
    static bool IsExternalContract(const FFactoryContract& Contract);

    // Rolls a choice of cards of at least MinRarity, as a finished contract that rewards a choice does, and
    // offers it (the card choice modal opens on it); false when no card could be rolled.
    bool OfferCardChoice(ECardRarity MinRarity);
    // "Cards.OfferChoice [Common|Uncommon|Rare|Epic|Legendary]": offers a choice now (the host's board only).
    static void ConsoleOfferCardChoice(const TArray<FString>& Args, UWorld* World);

    // ---- requirement texts of the contracts screen ----
    static void CollectVehicleTypesCarrying(EWasteType WasteType, TArray<EVehicleType>& OutTypes);

    // ---- saving and co-op ----
    FContractBoardSaveData MakeSaveData() const;
    void LoadSaveData(const FContractBoardSaveData& Data);
    void SaveBoard();
    void CoopExportState(FContractBoardSaveData& Out) const;
    void CoopImportState(const FContractBoardSaveData& In);
    void CoopResetState();
    // The host's one entry for a crew member's board action (accept, abandon, delivery): the sender must be
    // a member allowed to act; the contract must be on the board; a delivery must be finite, above 0.0001 t,
    // within what the host has seen that member unload of the commodity and one vehicle payload, and wanted
    // by an active contract. A refusal changes nothing and is logged. True when it was applied.
    bool HostApplyCrewAction(APlayerController* Sender, EKPCareerAction Action, int32 IntArg, FName NameArg,
                             float FloatArg);
    // The host records what a crew member unloaded, the only tonnes that member's deliveries may report.
    void RecordCrewUnload(APlayerController* Member, FName CommodityId, float Tons);
    float GetCrewUnloadedTons(const APlayerController* Member, FName CommodityId) const;

protected:
    void CompleteContract(int32 ActiveIndex);
    void AwardContractCards(const FFactoryContract& Contract);
    void HandleWorldTearDown(UWorld* World);
    UWorld* GetBoardWorld() const;
    int32 GetRole() const;
    bool IsTargetDeliverable(FName CommodityId) const;
    bool CanDeliverTemplate(const FContractTemplate& Template) const;
    int32 CountNonExternalOffers() const;

    struct FCrewUnloadTally
    {
        TWeakObjectPtr<APlayerController> Member;
        TMap<FName, float> TonsByCommodity;
    };
    TArray<FCrewUnloadTally> CrewUnloads;

    FDelegateHandle SaveBinding;
    FDelegateHandle TearDownBinding;
};

// The waste types that fill an objective, each once: those whose market id is the goods' id; else, for
// "Cleanup.<type>", that type; else, for "Material.<name>", what the world's processing sites making it take
// in, or the types whose names the material's name holds. Empty when the goods' sources are not known.
TArray<EWasteType> ResolveObjectiveWasteTypes(const UObject* WorldContext, const FFactoryContract& Contract,
                                              const FContractObjective& Objective);
