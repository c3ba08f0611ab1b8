/*
 * Registers the lucky-find settings as editable properties and fills the list of possible finds
 * with its defaults.
 */
#include "Kelpmoor/Events/LuckyFindSettings.h"

#define LOCTEXT_NAMESPACE "LuckyFind"

KP_BEGIN_CLASS(ULuckyFindSettings)
KP_PROPERTY(bEnabled, Editable)
KP_PROPERTY(MinItemsBetweenFinds, Editable)
KP_PROPERTY(ChancePerItem, Editable)
KP_PROPERTY(LitterChanceMultiplier, Editable)
KP_PROPERTY(MinCash, Editable)
KP_PROPERTY(MaxCash, Editable)
KP_PROPERTY(Items, Editable)
KP_END_CLASS()

ULuckyFindSettings::ULuckyFindSettings()
{
    // Weights are relative to their sum, not percentages. The nine below add up to 19, so the gold
    // ring with 3 comes up in about 16 of 100 finds and the diamond earring with 1 in about 5.
    auto Add = [this](const FText& Name, float Weight) {
        FLuckyFindItem Item;
        Item.Name = Name;
        Item.Weight = Weight;
        Items.Add(Item);
    };
    Add(LOCTEXT("GoldRing", "a gold ring"), 3.f);
    Add(LOCTEXT("GoldNecklace", "a gold necklace"), 2.f);
    Add(LOCTEXT("DiamondEarring", "a diamond earring"), 1.f);
    Add(LOCTEXT("Pearls", "a string of pearls"), 1.5f);
    Add(LOCTEXT("PocketWatch", "a silver pocket watch"), 2.f);
    Add(LOCTEXT("GoldCoin", "a gold coin"), 2.f);
    Add(LOCTEXT("CashEnvelope", "an envelope stuffed with cash"), 3.f);
    Add(LOCTEXT("Wallet", "a forgotten wallet full of notes"), 3.f);
    Add(LOCTEXT("Brooch", "an antique brooch"), 1.5f);
}

#undef LOCTEXT_NAMESPACE
