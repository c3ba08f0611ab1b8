#pragma once
// The perk cards: the hand, the effects running and the history.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/CardRecords.h"
#include "Kelpmoor/Types/WasteType.h"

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
    // Product of (1 + Magnitude) over the running experience bonuses for the source (or for any source).
    float GetEXPMultiplier(ECardExpSource Source) const;
    // Product of (1 + Magnitude) over the running commodity-value effects that apply to the type's commodity.
    float GetWasteValueMultiplier(EWasteType Type) const;
    // A running contamination-immunity effect exists.
    bool HasContaminationImmunity() const;
    // One delivery of the type for the running uses-mode cards triggered by deliveries.
    void NotifyDisposalTransactionCompleted(EWasteType Type);
    // Spends one use of the first running instant-collection effect; false when there is none. A crew
    // client asks the host to spend it and answers true when its own copy of the effects holds one.
    bool ConsumeInstantCollectionCharge();
    // The host's side of a client's spend: only a charge the host's own effects hold is spent; a
    // forwarded spend without one is ignored (false).
    bool HandleForwardedInstantCollectionCharge();
    // One use off every uses-limited running effect of Trigger (instant-collection charges excepted).
    void ConsumeUsesForTrigger(ECardUsesTrigger Trigger, FName CommodityId = NAME_None);

protected:
    double GetWorldSeconds() const;
    void ExpireEffectAt(int32 Index);
    int32 FindInstantCollectionCharge() const;
    bool SpendInstantCollectionCharge();
};
