/*
 * Checks the radio records: enum sizes and positions, defaults, decibel conversion, and how a
 * track entry is made from an asset path plus a list of tunings. The runtime station and track
 * entries are read member by member and take no part in the archive round trips.
 */
#include "Kelpmoor/Types/RadioRecords.h"
#include "Types/RecordTestHelpers.h"

using namespace RecordTest;

TEST(RadioRecords, EnumsInOrder)
{
    // The count and the last value are pinned together: 29 triggers numbered from 0 end at 28, so
    // inserting one anywhere fails here.
    EXPECT_EQ(StaticEnum<ERadioTrigger>()->NumEnums(), 29);
    EXPECT_EQ(static_cast<uint8>(ERadioTrigger::Region), 28);
    EXPECT_EQ(static_cast<uint8>(ERadioTrigger::Idle), 24);
    EXPECT_EQ(StaticEnum<EZedivIvaMood>()->NumEnums(), 4);
    EXPECT_EQ(static_cast<uint8>(ERadioTheme::Urban), 4);
}

TEST(RadioRecords, Defaults)
{
    ExpectDefaults<FRadioChatterLines>({{"Trigger", "Crash"}, {"Chance", 1.0}, {"CooldownSeconds", 90.0},
        {"Priority", 1}, {"Mood", "Happy"}, {"AfterMood", "Happy"}});
    ExpectDefaults<FRadioStationDefinition>({{"Theme", "Rock"}, {"bFollowsRegion", false}});
    EXPECT_EQ(FRadioStationDefinition().AccentColor, FLinearColor(1.0f, 0.78f, 0.15f, 1.0f));
    ExpectDefaults<FRadioPlaceLines>({{"RadiusMeters", 35.0}});
    ExpectDefaults<FRadioTrackTuning>({{"GainDb", 0.0}});

    const FRadioStationRuntime Station;
    EXPECT_TRUE(Station.TrackQueue.IsEmpty());
    // -1 means no track has been picked yet, because 0 is a valid index.
    EXPECT_EQ(Station.LastTrackIndex, -1);
    EXPECT_FLOAT_EQ(FRadioTrackEntry().Gain, 1.0f);
}

TEST(RadioRecords, GainFromDecibels)
{
    EXPECT_FLOAT_EQ(FRadioTrackEntry::GainFromDecibels(0.0f), 1.0f);
    // Gain is 10 to the power dB/20: -6 gives about 0.501 and 20 gives 10.
    EXPECT_NEAR(FRadioTrackEntry::GainFromDecibels(-6.0f), 0.501f, 0.001f);
    EXPECT_NEAR(FRadioTrackEntry::GainFromDecibels(20.0f), 10.0f, 1e-4f);
}

TEST(RadioRecords, TracksTakeTheFirstMatchingTuning)
{
    FRadioTrackTuning Quiet;
    Quiet.AssetName = "Harbour_Lights";
    Quiet.GainDb = -6.0f;
    Quiet.StartSeconds = 2.0f;
    Quiet.EndSeconds = 180.0f;
    Quiet.AlsoSuits = {ERadioTheme::Urban};
    // The copy keeps the same asset name, so both rows match and list order alone decides; had the
    // second won, the gain would be about 1.995.
    FRadioTrackTuning Loud = Quiet;
    Loud.GainDb = 6.0f;
    const TArray<FRadioTrackTuning> Tunings = {Quiet, Loud};

    // The row's -6 dB replaces the 3 dB default passed here, which would have given about 1.41.
    const FRadioTrackEntry Tuned
        = FRadioTrackEntry::Make(FSoftObjectPath("/Game/Music/Rock/Harbour_Lights.Harbour_Lights"), Tunings, 3.0f);
    EXPECT_EQ(Tuned.AssetName, FName("Harbour_Lights"));
    // The shown name is the asset name with underscores turned into spaces.
    EXPECT_EQ(Tuned.DisplayName.ToString(), FString("Harbour Lights"));
    EXPECT_NEAR(Tuned.Gain, 0.501f, 0.001f);
    EXPECT_FLOAT_EQ(Tuned.StartSeconds, 2.0f);
    EXPECT_FLOAT_EQ(Tuned.EndSeconds, 180.0f);
    EXPECT_EQ(Tuned.AlsoSuits.Num(), 1);

    // Without a tuning row the default gain applies (-6 dB: about 0.501).
    const FRadioTrackEntry Plain
        = FRadioTrackEntry::Make(FSoftObjectPath("/Game/Music/Rock/Night_Bus.Night_Bus"), Tunings, -6.0f);
    EXPECT_NEAR(Plain.Gain, 0.501f, 0.001f);
    // Trim times come from the tuning row, so without one the end stays 0.
    EXPECT_FLOAT_EQ(Plain.EndSeconds, 0.0f);
}

TEST(RadioRecords, RoundTrips)
{
    ExpectDefaultsRoundTrip<FDialogueLine, FRadioChatterLines, FRadioPlaceLines, FRadioRegionLines,
        FRadioStationDefinition, FRadioTrackTuning>();

    FRadioChatterLines Lines;
    Lines.Trigger = ERadioTrigger::NightHorn;
    Lines.Lines = {"It's three in the morning.", "Really?"};
    Lines.Mood = EZedivIvaMood::Disgusted;
    ExpectSampleRoundTrips(Lines);

    FRadioStationDefinition Station;
    Station.StationId = "KelpRock";
    Station.DisplayName = FText::FromString("Kelp Rock");
    Station.Theme = ERadioTheme::Industrial;
    Station.AccentColor = FLinearColor(0.2f, 0.4f, 1.0f, 1.0f);
    ExpectSampleRoundTrips(Station);

    FRadioTrackTuning Tuning;
    Tuning.AssetName = "Anchor";
    Tuning.GainDb = -3.0f;
    Tuning.AlsoSuits = {ERadioTheme::Country, ERadioTheme::Corporate};
    ExpectSampleRoundTrips(Tuning);
}
