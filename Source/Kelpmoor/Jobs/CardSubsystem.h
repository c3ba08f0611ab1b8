#pragma once
// The perk cards: the hand, the effects running and the history.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/CardRecords.h"

class UCardSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UCardSubsystem, UGameInstanceSubsystem)

public:
    TArray<FOwnedCard> OwnedCards;
    TArray<FActiveCardEffect> ActiveEffects;
    TArray<FCardHistoryEntry> History;

    // Product of (1 + Magnitude) over the running effects of the type; 1 when none runs.
    float GetBonusMultiplier(ECardEffectType EffectType) const;
    // Product of (1 + Magnitude) over the running experience bonuses for the source (or for any source).
    float GetEXPMultiplier(ECardExpSource Source) const;
    // Spends one use of the first running instant-collection charge (it expires at 0 uses) and returns
    // true; false when there is none. A crew client asks the host to spend it and answers true when its
    // own copy of the effects holds such a charge.
    bool ConsumeInstantCollectionCharge();
    // The host's side of a client's spend: only a charge the host's own effects hold is spent; a
    // forwarded spend without one is ignored (false).
    bool HandleForwardedInstantCollectionCharge();

private:
    double WorldSeconds() const;
    int32 FindInstantCollectionCharge() const;
    bool SpendInstantCollectionCharge();
};
