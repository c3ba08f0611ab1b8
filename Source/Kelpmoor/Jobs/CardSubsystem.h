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
};
