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

private:
    double WorldSeconds() const;
};
