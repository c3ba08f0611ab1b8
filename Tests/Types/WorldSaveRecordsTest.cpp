/*
 * These tests cover what a saved world holds: clock, weather and event timers, and the state of
 * bins, drop-offs and scrapyards in each level. Defaults must read as nothing saved, nested maps
 * must survive the archive, and a copied world must share no data with its source. MakeWorld
 * builds the nested sample for the last two checks.
 */
#include "Kelpmoor/Types/WorldSaveRecords.h"
#include "Types/RecordTestHelpers.h"

using namespace RecordTest;

TEST(WorldSaveRecords, DefaultsMarkNothingSaved)
{
    ExpectDefaults<FSavedClock>({{"bValid", false}, {"DayNumber", 1}, {"TimeOfDay", 8.0}});
    // Zero could be a real value for both the wait and the last event type, so -1 stands for none
    // in each.
    ExpectDefaults<FRandomEventSaveData>({{"bValid", false}, {"SecondsUntilNextEvent", -1.0}, {"LastType", -1}});
    ExpectDefaults<FWeatherSaveData>({{"bValid", false}, {"Weather", 0}, {"SecondsLeft", 0.0}});

    const FWeatherSaveData Weather;
    EXPECT_EQ(Weather.WindDirection, FVector(1.0, 0.0, 0.0));
}

TEST(WorldSaveRecords, EveryRecordRoundTripsEmpty)
{
    ExpectDefaultsRoundTrip<FSavedClock, FWeatherSaveData, FRandomEventSaveData, FSavedBinState, FSavedDropOffState,
        FSavedScrapyardState, FLevelSaveState, FWorldSaveData>();
}

namespace
{
// The world is filled from the inside out, because Add copies its value: a change to Level after
// it went into World would be lost.
FWorldSaveData MakeWorld()
{
    FLevelSaveState Level;
    Level.Bins.Add(FName("Bin_12"), FSavedBinState{22.5f, 3.0f});
    FSavedDropOffState DropOff;
    DropOff.StoredWeightKg = 140.0f;
    FWasteCargoLoad Glass;
    Glass.WasteType = EWasteType::Glass;
    Glass.WeightKg = 140.0f;
    DropOff.Loads.Add(Glass);
    Level.DropOffs.Add(FName("DropOff_3"), DropOff);
    FSavedScrapyardState Yard;
    Yard.OwedKgByVehicle.Add(FGuid(1, 2, 3, 4), 310.0f);
    Level.Scrapyards.Add(FName("Scrapyard"), Yard);

    FWorldSaveData World;
    World.Levels.Add(FString("L_World"), Level);
    return World;
}
}

TEST(WorldSaveRecords, NestedLevelStateRoundTrips)
{
    ExpectSampleRoundTrips(MakeWorld());

    FRandomEventSaveData Timers;
    Timers.bValid = true;
    Timers.SecondsUntilNextEvent = 95.0f;
    // The cast gives the key the map's own byte type instead of int.
    Timers.CooldownSecondsLeft.Add(static_cast<uint8>(4), 600.0f);
    Timers.LastType = 4;
    ExpectSampleRoundTrips(Timers);
}

TEST(WorldSaveRecords, CopyIsDeep)
{
    const FWorldSaveData Source = MakeWorld();
    FWorldSaveData Copy = Source;
    // Find returns a pointer into the copy's own map, so the edit happens in place. The keys come
    // from MakeWorld, and a renamed one would make this a null dereference.
    Copy.Levels.Find(FString("L_World"))->Bins.Find(FName("Bin_12"))->FillKg = 0.0f;
    Copy.Levels.Find(FString("L_World"))->DropOffs.Find(FName("DropOff_3"))->Loads.Empty();

    const FLevelSaveState& Original = *Source.Levels.Find(FString("L_World"));
    EXPECT_FLOAT_EQ(Original.Bins.Find(FName("Bin_12"))->FillKg, 22.5f);
    EXPECT_EQ(Original.DropOffs.Find(FName("DropOff_3"))->Loads.Num(), 1);
}
