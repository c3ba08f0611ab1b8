/*
 * Turns delivered waste into a stock of one commodity, one batch at a time. Deliveries raise the
 * inherited store and its loads by the same weight; Tick waits until there is input and room for
 * output, then times a batch and settles it in one step at its end. The output stock grows there
 * and shrinks through a sale or an unpaid withdrawal. The waste store is in kg while batches and
 * output are in tonnes, so factors of 1000 appear where the two meet.
 */
#include "Kelpmoor/Sites/ProcessingFacilityBase.h"

#include "Engine/Framework/GameInstance.h"
#include "Kelpmoor/Audio/GameAudioSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"

KP_BEGIN_CLASS(AProcessingFacilityBase)
KP_PROPERTY(FacilityName, Editable)
KP_PROPERTY(OutputCommodityId, Editable)
KP_PROPERTY(InputToOutputRatio, Editable)
KP_PROPERTY(ProcessingSecondsPerTon, Editable)
KP_PROPERTY(BatchSizeTons, Editable)
KP_PROPERTY(EnergyCostPerTon, Editable)
KP_PROPERTY(MaxOutputStorageTons, Editable)
KP_PROPERTY(StoredOutputTons, ReadOnly)
KP_PROPERTY(bIsProcessing, ReadOnly)
KP_END_CLASS()

AProcessingFacilityBase::AProcessingFacilityBase()
{
    PrimaryActorTick.bCanEverTick = true;
    MaximumCapacity = 20000.f;
    bHaulableContainer = false;
}

void AProcessingFacilityBase::ReceiveDelivery(EWasteType Type, float WeightKg, float ContaminatedWeightKg)
{
    if (WeightKg <= 0.f) return;
    // A delivery larger than the free room is cut to fit: with 1000 kg free, 3000 kg adds 1000 kg,
    // and the event reports that accepted weight.
    const float Accepted = FMath::Min(GetRemainingCapacityKg(), WeightKg);
    if (Accepted <= 0.f) return;
    CurrentStoredWeight += Accepted;
    FindOrAddStoredLoad(Type).WeightKg += Accepted;
    FWasteDropOffTransactionResult Result;
    Result.DropOffName = FacilityName;
    Result.WasteType = Type;
    Result.WeightKg = Accepted;
    OnWasteDelivered.Broadcast(Result);
}

void AProcessingFacilityBase::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    UGameInstance* GameInstance = GetGameInstance();
    UCardSubsystem* Cards = GameInstance ? GameInstance->GetSubsystem<UCardSubsystem>() : nullptr;
    if (bIsProcessing)
    {
        BatchElapsedSeconds += DeltaSeconds;
        if (BatchElapsedSeconds < BatchDurationSeconds) return;
        // The input leaves the store at the end of the batch, so deliveries made meanwhile simply
        // add to it. Example: 8000 kg and a 5 t batch leave 3000 kg, so Share is 0.375 and each
        // load keeps 37.5 % of its weight.
        const float Before = CurrentStoredWeight;
        CurrentStoredWeight = FMath::Max(CurrentStoredWeight - BatchTons * 1000.f, 0.f);
        // The loads shrink with the store, so that they always add up to it.
        const float Share = Before > 0.0001f ? CurrentStoredWeight / Before : 0.f;
        for (FWasteCargoLoad& Load : StoredLoads)
        {
            Load.WeightKg *= Share;
            Load.ContaminatedWeightKg *= Share;
        }
        if (CurrentStoredWeight <= 0.0001f) StoredLoads.Reset();
        const float Output =
            InputToOutputRatio * BatchTons * (Cards ? Cards->GetBonusMultiplier(ECardEffectType::ProcessingOutputBonus) : 1.f);
        StoredOutputTons = FMath::Min(StoredOutputTons + Output, MaxOutputStorageTons);
        if (USorvoEconomySubsystem* Economy = GameInstance ? GameInstance->GetSubsystem<USorvoEconomySubsystem>() : nullptr)
        {
            const float Reduction = Cards ? Cards->GetReductionMultiplier(ECardEffectType::ProcessingCostReduction) : 1.f;
            Economy->AddCreditsWithCategory(-(EnergyCostPerTon * BatchTons * Reduction), ECompanyTransactionCategory::Processing,
                                            FString::Printf(TEXT("Processing energy: %s"), *FacilityName));
        }
        // Card uses are spent after the output bonus and the cost reduction have been read, so
        // spending them cannot change this batch's figures.
        if (Cards) Cards->ConsumeUsesForTrigger(ECardUsesTrigger::ProcessingBatch);
        // The batch state is cleared after the broadcast, so listeners can still read GetBatchTons
        // for the finished batch.
        OnBatchProcessed.Broadcast(OutputCommodityId, Output);
        bIsProcessing = false;
        BatchElapsedSeconds = 0.f;
        BatchTons = 0.f;
        return;
    }
    // With the output store at its limit no new batch starts until a sale or withdrawal makes
    // room.
    if (CurrentStoredWeight > 0.0001f && StoredOutputTons < MaxOutputStorageTons)
    {
        BatchTons = FMath::Min(CurrentStoredWeight * 0.001f, BatchSizeTons);
        const float Speed = Cards ? Cards->GetBonusMultiplier(ECardEffectType::ProcessingSpeedBonus) : 1.f;
        // At the defaults 5 t takes 50 s, and a speed multiplier of 1.25 makes that 40 s. The
        // lower bound on Speed prevents a division by zero.
        BatchDurationSeconds = FMath::Max(BatchTons * ProcessingSecondsPerTon / FMath::Max(Speed, 0.01f), 0.0001f);
        BatchElapsedSeconds = 0.f;
        bIsProcessing = true;
    }
}

float AProcessingFacilityBase::SellOutput(float MaxTons)
{
    const float Tons = FMath::Clamp(MaxTons, 0.f, StoredOutputTons);
    if (Tons <= 0.f) return 0.f;
    StoredOutputTons -= Tons;
    UGameInstance* GameInstance = GetGameInstance();
    float Credits = 0.f;
    if (UWasteMarketSubsystem* Market = GameInstance ? GameInstance->GetSubsystem<UWasteMarketSubsystem>() : nullptr)
    {
        // The price is read before the sale is reported to the market, so a sale cannot affect its
        // own price.
        const float Price = Market->GetCurrentPricePerTon(OutputCommodityId);
        const UCardSubsystem* Cards = GameInstance->GetSubsystem<UCardSubsystem>();
        const float Multiplier = Cards ? Cards->GetCommodityValueMultiplier(OutputCommodityId) : 1.f;
        Market->ReportDelivery(OutputCommodityId, Tons * 1000.f);
        Credits = Price * Multiplier * Tons;
    }
    if (USorvoEconomySubsystem* Economy = GameInstance ? GameInstance->GetSubsystem<USorvoEconomySubsystem>() : nullptr)
        Economy->AddCreditsWithCategory(Credits, ECompanyTransactionCategory::Processing,
                                        FString::Printf(TEXT("Processed output sold: %s"), *FacilityName));
    if (Credits > 0.f) UGameAudioSubsystem::PlayMoneyEarned(this);
    if (UFactoryContractSubsystem* Contracts = GameInstance ? GameInstance->GetSubsystem<UFactoryContractSubsystem>() : nullptr)
        Contracts->DeliverToContracts(OutputCommodityId, Tons);
    return Credits;
}

float AProcessingFacilityBase::WithdrawOutput(float MaxTons)
{
    const float Tons = FMath::Clamp(MaxTons, 0.f, StoredOutputTons);
    StoredOutputTons -= Tons;
    return Tons;
}
