/*
 * Checks the card records: their defaults, the conversion of running effects to and from their
 * saved form, commodity matching and the JSON round trip. The save tests pass world times in by
 * hand, so no world or clock is needed. TimedEffect supplies the time-limited effect that the save
 * and round-trip tests share.
 */
#include "Kelpmoor/Types/CardRecords.h"
#include "Types/RecordTestHelpers.h"

using namespace RecordTest;

namespace {
// An effect limited by time, whose expiry is an absolute world time rather than a number of
// seconds left.
FActiveCardEffect TimedEffect(float ExpiryWorldTimeSeconds)
{
    FActiveCardEffect Effect;
    Effect.CardId = FName(TEXT("FuelSaver"));
    Effect.EffectType = ECardEffectType::FuelCostDiscount;
    Effect.DurationMode = ECardDurationMode::Time;
    Effect.ExpiryWorldTimeSeconds = ExpiryWorldTimeSeconds;
    return Effect;
}
} // namespace

TEST(CardRecords, DefaultsThatDifferFromZero)
{
    ExpectDefaults<FCardDefinition>({{"Rarity", "Common"},
                                     {"EffectType", "WeighbridgeCostReduction"},
                                     {"Magnitude", 0.25},
                                     {"DurationMode", "Uses"},
                                     {"DurationUses", 3},
                                     {"UsesTrigger", "Delivery"},
                                     {"DurationSeconds", 120},
                                     {"ExpSource", "Any"},
                                     {"CooldownSeconds", 30}});
    ExpectDefaults<FActiveCardEffect>({{"UsesTrigger", "Delivery"}, {"RemainingUses", 0}, {"Magnitude", 0}});
    EXPECT_FALSE(FActiveCardEffect().IsRunning(0.0)) << "a default effect has no uses left";
    // Enumerator values start at 0, so with 26 of them the last has value 25. Adding a card effect
    // means updating both lines.
    EXPECT_EQ(StaticEnum<ECardEffectType>()->NumEnums(), 26);
    EXPECT_EQ(StaticEnum<ECardEffectType>()->GetNameStringByValue(25), FString(TEXT("Unsupported")));
}

TEST(CardRecords, TimedEffectKeepsItsSecondsLeftAcrossASave)
{
    // Saved at world time 60 with 40 s left...
    const FSavedActiveCardEffect Saved = FSavedActiveCardEffect::FromEffect(TimedEffect(100.f), 60.0);
    // Expiry 100 less save time 60 leaves 40 s. The remainder is what gets saved, since an
    // absolute expiry means nothing once the world clock restarts.
    EXPECT_FLOAT_EQ(Saved.RemainingSeconds, 40.f);

    // ...through the archive, and loaded into a world whose clock restarted, at world time 10.
    FCardSaveData Save;
    Save.ActiveEffects.Add(Saved);
    FCardSaveData Loaded;
    // Goes through JSON text and back, so a field that the archive dropped would show up here. The
    // assert keeps the element access below from running on an empty array.
    ASSERT_TRUE(
        FRecordArchive::FromJson(FCardSaveData::StaticStruct(), &Loaded,
                                 FJson::parse(FRecordArchive::ToJson(FCardSaveData::StaticStruct(), &Save).dump())));
    ASSERT_EQ(Loaded.ActiveEffects.Num(), 1);
    const FActiveCardEffect Restored = Loaded.ActiveEffects[0].ToEffect(10.0);
    // The load time of 10 plus the 40 s left gives a new expiry of 50.
    EXPECT_FLOAT_EQ(Restored.ExpiryWorldTimeSeconds, 50.f);
    EXPECT_TRUE(Restored.IsRunning(49.9));
    // The expiry moment itself no longer counts as running.
    EXPECT_FALSE(Restored.IsRunning(50.0));
    EXPECT_EQ(Restored.CardId, FName(TEXT("FuelSaver")));

    // Saved after its expiry it is stored with nothing left.
    EXPECT_EQ(FSavedActiveCardEffect::FromEffect(TimedEffect(100.f), 130.0).RemainingSeconds, 0.f);
}

TEST(CardRecords, UsesEffectIsUntouchedBySaveTiming)
{
    FActiveCardEffect Effect;
    Effect.RemainingUses = 2;
    // An expiry on an effect counted in uses is a leftover value. It lies far before the save time
    // of 500, so treating it as a time limit would end the effect.
    Effect.ExpiryWorldTimeSeconds = 5.f;
    const FSavedActiveCardEffect Saved = FSavedActiveCardEffect::FromEffect(Effect, 500.0);
    EXPECT_EQ(Saved.RemainingSeconds, 0.f);
    const FActiveCardEffect Restored = Saved.ToEffect(1.0);
    EXPECT_EQ(Restored.RemainingUses, 2);
    // The expiry comes back as it was, not rebuilt from the load time of 1 and the 0 s left.
    EXPECT_EQ(Restored.ExpiryWorldTimeSeconds, 5.f);
    // Two uses left keep it running at 1000, long past the stored expiry of 5.
    EXPECT_TRUE(Restored.IsRunning(1000.0));
}

TEST(CardRecords, CommodityMatching)
{
    struct FCase
    {
        bool bAll;
        const TCHAR* Target;
        const TCHAR* Prefix;
        const TCHAR* Commodity;
        bool bApplies;
    };
    // The all-commodities flag wins even without a target. Names match whatever their case, and a
    // prefix can let in a commodity other than the target: "glass" admits GlassCullet while the
    // target is ScrapSteel. A target of None matches nothing, not even a commodity of None.
    const FCase Cases[] = {
        {true, TEXT("None"), TEXT(""), TEXT("ScrapSteel"), true},
        {false, TEXT("ScrapSteel"), TEXT(""), TEXT("ScrapSteel"), true},
        {false, TEXT("ScrapSteel"), TEXT(""), TEXT("scrapsteel"), true},
        {false, TEXT("ScrapSteel"), TEXT(""), TEXT("ScrapCopper"), false},
        {false, TEXT("ScrapSteel"), TEXT("glass"), TEXT("GlassCullet"), true},
        {false, TEXT("GlassCullet"), TEXT("glass"), TEXT("ScrapSteel"), false},
        {false, TEXT("None"), TEXT(""), TEXT("None"), false},
    };
    for (const FCase& Case : Cases)
    {
        FCardDefinition Card;
        Card.bAppliesToAllCommodities = Case.bAll;
        Card.TargetCommodityId = FName(Case.Target);
        Card.CommodityIdPrefixFilter = Case.Prefix;
        EXPECT_EQ(Card.AppliesToCommodity(FName(Case.Commodity)), Case.bApplies)
            << Case.Target << " / " << Case.Prefix << " / " << Case.Commodity;
    }

    EXPECT_TRUE(FCardDefinition::IsInstantEffect(ECardEffectType::InstantCreditGrant));
    // Despite its name, this effect is not classed as instant.
    EXPECT_FALSE(FCardDefinition::IsInstantEffect(ECardEffectType::InstantCollectionCharges));
}

TEST(CardRecords, RoundTripThroughTheArchive)
{
    ExpectDefaultsRoundTrip<FCardDefinition, FOwnedCard, FActiveCardEffect, FCardHistoryEntry, FSavedActiveCardEffect,
                            FCardSaveData, FCardCoopMirror>();

    // The fields set here mostly move away from their defaults, because a field left at its
    // default would compare equal even if the archive lost it.
    FCardDefinition Card;
    Card.CardId = FName(TEXT("LuckyLid"));
    Card.CardName = FText::FromString(TEXT("Lucky Lid"));
    Card.Rarity = ECardRarity::Legendary;
    Card.Category = ECardCategory::Legendary;
    Card.DurationMode = ECardDurationMode::Time;
    Card.CommodityIdPrefixFilter = TEXT("Scrap");
    Card.Tags = {ECardTag::Metal, ECardTag::Volume};
    ExpectSampleRoundTrips(Card);

    FCardCoopMirror Mirror;
    Mirror.Owned.Add({3, FName(TEXT("LuckyLid"))});
    // A reference into the array, valid as long as nothing more is added to Active while it is in
    // use.
    FSavedActiveCardEffect& Running = Mirror.Active.AddDefaulted_GetRef();
    Running.Effect = TimedEffect(30.f);
    Running.Effect.Tags.Add(ECardTag::Fuel);
    Running.RemainingSeconds = 12.5f;
    ExpectSampleRoundTrips(Mirror);
}
