#pragma once
// The perk cards: the hand, the effects running, the cooldowns and the history; the multipliers and
// switches every payer, vehicle, collection and site asks for; the save part "cards".
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Engine/Framework/TimerManager.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Jobs/CareerClock.h"
#include "Kelpmoor/Types/CardRecords.h"
#include "Kelpmoor/Types/WasteType.h"

class APlayerController;
class UCardSettings;
class UWorld;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnCardEvent, FName, CardId);

class UCardSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UCardSubsystem, UGameInstanceSubsystem)

public:
    static constexpr int32 MaxHistoryEntries = 50;
    static constexpr float SaveDelaySeconds = 2.f;
    static constexpr float EffectCheckSeconds = 30.f;

    static UCardSubsystem* Get(const UObject* WorldContext);

    FOnCardEvent OnCardGranted;
    FOnCardEvent OnCardPlayed;
    FOnCardEvent OnCardEffectExpired;
    FOnCardEvent OnCardSlotsFull;

    // The card clock at the last save, load or co-op transfer.
    float SnapshotWorldSeconds = 0.f;
    bool bSaveDirty = false;
    FTimerHandle SaveTimer;
    FTimerHandle EffectTimer;
    TArray<FOwnedCard> OwnedCards;
    TArray<FActiveCardEffect> ActiveEffects;
    // Newest first, at most 50.
    TArray<FCardHistoryEntry> CardHistory;
    // Card clock time at which a card may be drawn again.
    TMap<FName, float> CardCooldowns;
    int32 NextInstanceId = 1;
    // Expiries and cooldowns run on this clock, which keeps counting across level changes.
    FCareerClock Clock;

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    // Seconds of play on the card clock.
    double GetCardClockSeconds() const;
    // Whether a lasting effect still runs now.
    bool IsEffectRunning(const FActiveCardEffect& Effect) const;

    // ---- effect queries ----
    float GetBonusMultiplier(ECardEffectType Type) const;
    float GetReductionMultiplier(ECardEffectType Type) const;
    float GetSynergyBonus(const FActiveCardEffect& Effect) const;
    static bool CommodityMatchesEffect(const FActiveCardEffect& Effect, FName CommodityId);
    // The first running effect of Type that applies to the commodity.
    const FActiveCardEffect* FindRunningEffectForCommodity(ECardEffectType Type, FName CommodityId) const;
    float GetWeighbridgeCostMultiplier() const
    {
        return GetReductionMultiplier(ECardEffectType::WeighbridgeCostReduction);
    }
    float GetCommodityValueMultiplier(FName CommodityId) const;
    float GetWasteValueMultiplier(EWasteType Type) const;
    bool TryGetFrozenPrice(FName CommodityId, float& OutPrice) const;
    bool IsSupplyIndexProtected(FName CommodityId) const;
    float GetFuelCostDiscountMultiplier() const { return GetReductionMultiplier(ECardEffectType::FuelCostDiscount); }
    float GetFuelConsumptionMultiplier() const
    {
        return GetReductionMultiplier(ECardEffectType::FuelConsumptionReduction);
    }
    float GetFuelCapacityMultiplier() const { return GetBonusMultiplier(ECardEffectType::FuelCapacityBonus); }
    float GetVehiclePerformanceMultiplier() const
    {
        return GetBonusMultiplier(ECardEffectType::VehiclePerformanceBonus);
    }
    float GetCargoCapacityMultiplier() const { return GetBonusMultiplier(ECardEffectType::CargoCapacityBonus); }
    float GetWasteWeightMultiplier() const { return GetReductionMultiplier(ECardEffectType::WasteWeightReduction); }
    float GetCollectionSpeedMultiplier() const { return GetBonusMultiplier(ECardEffectType::CollectionSpeedBonus); }
    float GetCollectionRadiusMultiplier() const { return GetBonusMultiplier(ECardEffectType::CollectionRadiusBonus); }
    float GetInteractRadiusMultiplier() const { return GetBonusMultiplier(ECardEffectType::InteractRadiusBonus); }
    float GetEXPMultiplier(ECardExpSource Source) const;
    float GetReputationMultiplier() const { return GetBonusMultiplier(ECardEffectType::ReputationBonus); }
    float GetContractRewardMultiplier(bool bIsLargeTierContract) const;
    bool HasContaminationImmunity() const;
    float GetProcessingSpeedMultiplier() const { return GetBonusMultiplier(ECardEffectType::ProcessingSpeedBonus); }
    float GetProcessingCostMultiplier() const
    {
        return GetReductionMultiplier(ECardEffectType::ProcessingCostReduction);
    }
    float GetProcessingOutputMultiplier() const { return GetBonusMultiplier(ECardEffectType::ProcessingOutputBonus); }
    float GetLogisticsSpeedMultiplier() const { return GetBonusMultiplier(ECardEffectType::LogisticsSpeedBonus); }

    // ---- uses ----
    // One use off every uses-limited running effect of Trigger (instant-collection charges excepted); with a
    // commodity, value cards only when they apply to it.
    void ConsumeUsesForTrigger(ECardUsesTrigger Trigger, FName CommodityId = NAME_None);
    void NotifyCollectionCompleted() { ConsumeUsesForTrigger(ECardUsesTrigger::Collection); }
    void NotifyDisposalTransactionCompleted(EWasteType Type);
    void NotifyWeighbridgeTransactionCompleted() { ConsumeUsesForTrigger(ECardUsesTrigger::WeighbridgeUse); }
    void NotifyContainerFilled() { ConsumeUsesForTrigger(ECardUsesTrigger::ContainerFill); }
    void NotifyContractCompleted() { ConsumeUsesForTrigger(ECardUsesTrigger::Contract); }
    void NotifyRefuelCompleted() { ConsumeUsesForTrigger(ECardUsesTrigger::Refuel); }
    void NotifyProcessingBatchCompleted() { ConsumeUsesForTrigger(ECardUsesTrigger::ProcessingBatch); }
    // Spends one instant-collection charge; a crew member's game asks the host and answers from its copy.
    bool ConsumeInstantCollectionCharge();

    // ---- cards ----
    bool GrantCard(FName CardId);
    void GrantRandomCard();
    void HandlePlayerLeveledUp(int32 NewLevel);
    FName RollRandomCardId(const TArray<FName>& ExcludeIds, ECardRarity MinRarity) const;
    TArray<FName> RollCardChoices(int32 Count, ECardRarity MinRarity) const;
    bool PlayCard(int32 InstanceId);
    bool GetCardDefinition(FName CardId, FCardDefinition& OutDefinition) const;
    TArray<FOwnedCard> GetOwnedCards() const { return OwnedCards; }
    TArray<FActiveCardEffect> GetActiveEffects() const { return ActiveEffects; }
    TArray<FCardHistoryEntry> GetCardHistory() const { return CardHistory; }
    static FString SymbolForCurrentCurrency();
    void PruneExpiredEffects();

    // ---- saving ----
    void MarkSaveDirty();
    void FlushPendingSave();
    void HandleEffectSaveTimer();
    FCardSaveData MakeSaveData() const;
    void LoadSavedCards(const FCardSaveData& Data);

    // ---- co-op ----
    void CoopExportState(FCardCoopMirror& Out) const;
    void CoopImportState(const FCardCoopMirror& In);
    void CoopResetState();
    // The host's one entry for a crew member's card action: the sender must be a member allowed to act,
    // a played instance must be in the hand and a uses trigger a valid value; a refusal changes nothing
    // and is logged. True when the action was applied.
    bool HostApplyCrewAction(APlayerController* Sender, EKPCareerAction Action, int32 IntArg, FName NameArg);
    // The host's side of a client's charge spend; only a charge the host's own effects hold is spent.
    bool HandleForwardedInstantCollectionCharge();

protected:
    void HandleWorldTearDown(UWorld* World);
    void RefreshSnapshot();
    void RecordHistory(FName CardId, const TCHAR* Action);
    void StartCooldown(FName CardId);
    // Removes the effect at Index: its cooldown starts, the history records "Expired" and the event fires.
    void EndEffectAt(int32 Index);
    int32 FindInstantCollectionCharge() const;
    bool SpendInstantCollectionCharge();
    void ApplyInstantEffect(const FCardDefinition& Definition);
    // The price a new freeze of the commodity captures.
    float CaptureFreezePrice(FName CommodityId, float DefinitionMagnitude) const;
    bool IsCoopSession() const;
    int32 CountRunningEffects() const;

    FDelegateHandle LevelUpBinding;
    FDelegateHandle TearDownBinding;
};
