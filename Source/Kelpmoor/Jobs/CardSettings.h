#pragma once
// The perk card pool and the numbers that govern drawing and playing cards.
#include "Engine/Config/DeveloperSettings.h"
#include "Kelpmoor/Types/CardRecords.h"

class UCardSettings : public UDeveloperSettings
{
    KP_CLASS(UCardSettings, UDeveloperSettings)

public:
    UCardSettings();

    // Every card that can exist; ids are looked up by the first match.
    TArray<FCardDefinition> CardPool;
    // Lasting effects that may run at once.
    int32 MaxActiveCards = 3;
    float CommonWeight = 50.f;
    float UncommonWeight = 25.f;
    float RareWeight = 15.f;
    float EpicWeight = 7.f;
    float LegendaryWeight = 3.f;
    // Cap of the commodity value multiplier; 0 or less means no cap.
    float MaxCommodityValueMultiplier = 3.75f;

    // The draw weight of a rarity group.
    float GetRarityWeight(ECardRarity Rarity) const;
};
