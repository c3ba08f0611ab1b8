#pragma once
// A facility that takes deliveries without paying for them and turns its store into a commodity in timed
// batches, paying the energy they use; its output is sold (or withdrawn) on request.
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnBatchProcessed, FName, OutputCommodityId, float, OutputTons);

class AProcessingFacilityBase : public AWasteDropOffPointBase
{
    KP_CLASS(AProcessingFacilityBase, AWasteDropOffPointBase)

public:
    AProcessingFacilityBase();

    // A batch finished.
    FOnBatchProcessed OnBatchProcessed;
    // Name in its texts and events.
    FString FacilityName = TEXT("Processing Facility");
    // The commodity ("Material.<id>") the facility produces and sells.
    FName OutputCommodityId;
    // Tonnes of output per tonne of input.
    float InputToOutputRatio = 0.8f;
    float ProcessingSecondsPerTon = 10.f;
    // Largest batch, t.
    float BatchSizeTons = 5.f;
    // Credits of energy per input tonne.
    float EnergyCostPerTon = 5.f;
    float MaxOutputStorageTons = 20.f;
    float StoredOutputTons = 0.f;
    bool bIsProcessing = false;

    void Tick(float DeltaSeconds) override;
    // Stores the waste without paying for it: the facility earns when its output is sold.
    void ReceiveDelivery(EWasteType Type, float WeightKg, float ContaminatedWeightKg) override;

    float GetStoredOutputTons() const { return StoredOutputTons; }
    // Sells up to MaxTons of the output at the market price; the credits paid.
    float SellOutput(float MaxTons);
    // Takes up to MaxTons of the output away unpaid; the tonnes taken.
    float WithdrawOutput(float MaxTons);
    float GetBatchTons() const { return BatchTons; }

private:
    float BatchTons = 0.f;
    float BatchElapsedSeconds = 0.f;
    float BatchDurationSeconds = 0.f;
};
