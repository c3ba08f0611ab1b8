/*
 * Reads the card pool from its data table when the settings object is built, and gives the draw
 * weight for each rarity.
 */
#include "Kelpmoor/Jobs/CardSettings.h"

#include "Engine/Framework/SettingsTable.h"

KP_BEGIN_CLASS(UCardSettings)
KP_PROPERTY(CardPool, Editable)
KP_PROPERTY(MaxActiveCards, Editable)
KP_PROPERTY(CommonWeight, Editable)
KP_PROPERTY(UncommonWeight, Editable)
KP_PROPERTY(RareWeight, Editable)
KP_PROPERTY(EpicWeight, Editable)
KP_PROPERTY(LegendaryWeight, Editable)
KP_PROPERTY(MaxCommodityValueMultiplier, Editable)
KP_END_CLASS()

namespace {
const FSettingsTable::FRegistrar GCardsTable(TEXT("DT_Cards"), [] { GetDefault<UCardSettings>(); });
} // namespace

UCardSettings::UCardSettings()
{
    // The pool lives in Content/Data/DT_Cards.table.json.
    CardPool = FSettingsTable::Read<FCardDefinition>(TEXT("DT_Cards"), "CardId");
}

// Weights are relative, not percentages: the default five add up to 100, but a draw adds up just
// the rarities that still have a drawable card.
float UCardSettings::GetRarityWeight(ECardRarity Rarity) const
{
    switch (Rarity)
    {
    case ECardRarity::Common:
        return CommonWeight;
    case ECardRarity::Uncommon:
        return UncommonWeight;
    case ECardRarity::Rare:
        return RareWeight;
    case ECardRarity::Epic:
        return EpicWeight;
    case ECardRarity::Legendary:
        return LegendaryWeight;
    }
    // A value outside the five rarities adds nothing to the draw total.
    return 0.f;
}
