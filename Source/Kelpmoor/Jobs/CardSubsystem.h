#pragma once
// The perk cards: the hand, the effects running and the history.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/CardRecords.h"

class UCardSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UCardSubsystem, UGameInstanceSubsystem)

public:
    static UCardSubsystem* Get(const UObject* WorldContext);

    TArray<FOwnedCard> OwnedCards;
    TArray<FActiveCardEffect> ActiveEffects;
    TArray<FCardHistoryEntry> History;

    // The product of (1 + Magnitude) over the running effects of Type; 1 when none.
    float GetBonusMultiplier(ECardEffectType Type) const;
    // The product of max(0, 1 - Magnitude) over the running effects of Type; 1 when none.
    float GetReductionMultiplier(ECardEffectType Type) const;
    // Whether a running effect of Type applies to the commodity.
    const FActiveCardEffect* FindRunningEffectForCommodity(ECardEffectType Type, FName CommodityId) const;
    // Spends one use of the first running instant-collection effect; false when there is none.
    bool ConsumeInstantCollectionCharge();
    // One use off every uses-limited running effect of Trigger (instant-collection charges excepted).
    void ConsumeUsesForTrigger(ECardUsesTrigger Trigger, FName CommodityId = NAME_None);

protected:
    double GetWorldSeconds() const;
    void ExpireEffectAt(int32 Index);
};
