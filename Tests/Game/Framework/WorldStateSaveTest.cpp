/*
 * Drives a world built from named actors through saves, level travel and streaming, and checks
 * what a per-level save state holds and what comes back from it. The pattern is to change live
 * actors or plant saved values, cause a save or open a level, then compare both the stored entries
 * and the newly built actors. Entries are found by level key and then by actor name, so names
 * given at spawn must match those used in lookups. Opening a level replaces the world, so actors
 * and world subsystems have to be fetched again afterwards.
 */
#include "Engine/Framework/ActorSpawnParameters.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/LevelStreamingDynamic.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Events/RandomEventSubsystem.h"
#include "Kelpmoor/Framework/WorldStateSaveSubsystem.h"
#include "Kelpmoor/Sites/ProductShipmentBay.h"
#include "Kelpmoor/Sites/Scrapyard.h"
#include "Kelpmoor/Sites/SupplyContainer.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/World/WeatherSubsystem.h"
#include "SaveTestFixture.h"

namespace
{
// Differs from the id BuildTown puts in Scrap_Clear's table, so a debt found under it must come
// from the test's own change.
const FGuid VanId(1, 2, 3, 4);

// Gives the actor a fixed name, because both Find and the saved entries identify actors by name. A
// generated name could not be matched after the level is built again.
template <typename T>
T* SpawnNamed(UWorld& World, const TCHAR* Name)
{
    FActorSpawnParameters Params;
    Params.Name = FName(Name);
    return World.SpawnActor<T>(Params);
}

// A street with a kerbside bin and its overflow bin, a drop-off, a product bay, a supply container and
// two scrapyards.
void BuildTown(UWorld& World)
{
    // These built values differ from those the tests set later, which is how a restored bin is
    // told from a freshly built one. The 240 capacity is also the upper limit expected in the
    // range test.
    AWasteBin* Kerb = SpawnNamed<AWasteBin>(World, TEXT("Bin_Kerb"));
    Kerb->MaxCapacityKg = 240.f;
    Kerb->CurrentFillKg = 100.f;
    Kerb->LocalReputation = -10.f;
    AWasteBin* Overflow = SpawnNamed<AWasteBin>(World, TEXT("Bin_Overflow"));
    Overflow->bIsOverflowBin = true;
    Overflow->CurrentFillKg = 5.f;
    SpawnNamed<AWasteDropOffPointBase>(World, TEXT("DropOff_Yard"));
    SpawnNamed<AProductShipmentBay>(World, TEXT("Bay_Products"));
    SpawnNamed<ASupplyContainer>(World, TEXT("Supplies_Project"));
    SpawnNamed<AScrapyard>(World, TEXT("Scrap_Owing"));
    // Starts with a debt so that clearing it is a real change, and so that a reopened level shows
    // whether the built table was left alone.
    SpawnNamed<AScrapyard>(World, TEXT("Scrap_Clear"))->OwedKgByVehicle.Add(FGuid(9, 9, 9, 9), 1.f);
}
} // namespace

class WorldStateSaveTest : public SaveTestBase
{
protected:
    // Looked up through Play on every call, since a test may replace Play and with it the game
    // instance that owns the subsystem.
    UWorldStateSaveSubsystem* WorldState() const
    {
        return Play->GameInstance()->GetSubsystem<UWorldStateSaveSubsystem>();
    }

    // Searches the persistent level alone, so actors of a streamed level are not found. Gives null
    // when no actor has the name or when the one that has it is not a T. The pointer is good until
    // the next level is opened.
    template <typename T>
    T* Find(const TCHAR* Name) const
    {
        for (AActor* Actor : Play->World()->PersistentLevel->Actors)
            if (Actor && Actor->GetFName() == FName(Name)) return Cast<T>(Actor);
        return nullptr;
    }

    // Opens the town; returns its map name, by which it can be opened again.
    FString OpenTown()
    {
        Play->OpenBuiltLevel(&BuildTown, TEXT("WorldStateTown"));
        return Play->World()->GetMapName();
    }
};

TEST_F(WorldStateSaveTest, LeavingAndComingBackRestoresBinsDropOffsAndScrapyards)
{
    const FString Town = OpenTown();
    ASSERT_NE(WorldState(), nullptr);

    Find<AWasteBin>(TEXT("Bin_Kerb"))->CurrentFillKg = 0.f; // emptied on the round
    Find<AWasteBin>(TEXT("Bin_Kerb"))->LocalReputation = -35.f;
    Find<AWasteBin>(TEXT("Bin_Overflow"))->CurrentFillKg = 50.f;
    TArray<FWasteCargoLoad> Loads;
    // One Glass load is shared by the three sites below, while their stored weights differ: 420,
    // 300 and 200.
    Loads.Add(FWasteCargoLoad{EWasteType::Glass, 420.f, 12.f, 0.f});
    Find<AWasteDropOffPointBase>(TEXT("DropOff_Yard"))->RestoreFill(420.f, Loads);
    Find<AProductShipmentBay>(TEXT("Bay_Products"))->RestoreFill(300.f, Loads);
    Find<ASupplyContainer>(TEXT("Supplies_Project"))->RestoreFill(200.f, Loads);
    Find<AScrapyard>(TEXT("Scrap_Owing"))->OwedKgByVehicle.Add(VanId, 75.f);
    Find<AScrapyard>(TEXT("Scrap_Clear"))->OwedKgByVehicle.Empty();

    Play->OpenBuiltLevel([](UWorld&) {}, TEXT("Elsewhere")); // the teardown save captures the town
    const FLevelSaveState* Saved = WorldState()->WorldData.Levels.Find(Town);
    ASSERT_NE(Saved, nullptr);
    // Two bins were changed but one entry is expected, as overflow bins are left out. In the same
    // way three sites were filled and one drop-off entry remains.
    EXPECT_EQ(Saved->Bins.Num(), 1);
    EXPECT_FALSE(Saved->Bins.Contains(FName("Bin_Overflow")));
    EXPECT_EQ(Saved->DropOffs.Num(), 1);
    EXPECT_FALSE(Saved->DropOffs.Contains(FName("Bay_Products")));
    EXPECT_FALSE(Saved->DropOffs.Contains(FName("Supplies_Project")));
    EXPECT_EQ(Saved->Scrapyards.Num(), 1);
    EXPECT_FALSE(Saved->Scrapyards.Contains(FName("Scrap_Clear")));
    // Even an entry found for them is not applied: bays start empty and supply containers full.
    FSavedDropOffState Planted;
    // Planted after the town has been left and captured, so that capture cannot overwrite it. At
    // 150 it would show at once in the bay, which is expected to hold 0.
    Planted.StoredWeightKg = 150.f;
    Planted.Loads = Loads;
    for (const TCHAR* Name : {TEXT("Bay_Products"), TEXT("Supplies_Project")})
        WorldState()->WorldData.Levels.Find(Town)->DropOffs.Add(FName(Name), Planted);

    Play->OpenLevel(Town);
    const AWasteBin* Kerb = Find<AWasteBin>(TEXT("Bin_Kerb"));
    EXPECT_FLOAT_EQ(Kerb->CurrentFillKg, 0.f);
    EXPECT_FLOAT_EQ(Kerb->LocalReputation, -35.f);
    // Back at the built 5 rather than the 50 set before leaving, since no entry was stored for it.
    EXPECT_FLOAT_EQ(Find<AWasteBin>(TEXT("Bin_Overflow"))->CurrentFillKg, 5.f);
    const AWasteDropOffPointBase* Yard = Find<AWasteDropOffPointBase>(TEXT("DropOff_Yard"));
    EXPECT_FLOAT_EQ(Yard->CurrentStoredWeight, 420.f);
    ASSERT_EQ(Yard->StoredLoads.Num(), 1);
    EXPECT_EQ(Yard->StoredLoads[0].WasteType, EWasteType::Glass);
    EXPECT_FLOAT_EQ(Find<AProductShipmentBay>(TEXT("Bay_Products"))->CurrentStoredWeight, 0.f);
    const ASupplyContainer* Supplies = Find<ASupplyContainer>(TEXT("Supplies_Project"));
    EXPECT_FLOAT_EQ(Supplies->CurrentStoredWeight, Supplies->LoadWeightKg);
    EXPECT_FLOAT_EQ(Find<AScrapyard>(TEXT("Scrap_Owing"))->OwedKgByVehicle.FindRef(VanId), 75.f);
    // Owing nothing left no entry: the table stays as the level builds it.
    EXPECT_TRUE(Find<AScrapyard>(TEXT("Scrap_Clear"))->OwedKgByVehicle.Contains(FGuid(9, 9, 9, 9)));

    // The file holds it too: a new run reads it at start.
    const FString Dir = SavedDir;
    // The order matters: the old game goes first, the pointer to its subsystem is dropped, and the
    // directory is set before the new game starts and reads the file.
    Play.reset();
    Save = nullptr;
    setenv("KP_SAVED_DIR", *Dir, 1);
    Play = MakeUnique<FPlayTest>();
    Save = Play->GameInstance()->GetSubsystem<USorvoSaveSubsystem>();
    // No level has been opened in this new game, so the entry can have come from the file alone.
    ASSERT_TRUE(WorldState()->WorldData.Levels.Contains(Town));
    EXPECT_FLOAT_EQ(WorldState()->WorldData.Levels.Find(Town)->DropOffs.Find(FName("DropOff_Yard"))->StoredWeightKg,
                    420.f);
}

TEST_F(WorldStateSaveTest, SavedBinValuesAreBroughtIntoRange)
{
    struct FCase
    {
        float SavedFill, SavedReputation, ExpectFill, ExpectReputation;
    };
    // Fill is held between 0 and the bin's capacity, reputation between -100 and 0. So 500 becomes
    // 240 and -150 becomes -100, while -20 and 20 both become 0. The last row is already in range
    // and must pass unchanged.
    const FCase Cases[] = {
        {500.f, -150.f, 240.f, -100.f},
        {-20.f, 20.f, 0.f, 0.f},
        {120.f, -40.f, 120.f, -40.f},
    };
    const FString Town = OpenTown();
    for (const FCase& Case : Cases)
    {
        FSavedBinState& Saved =
            WorldState()->WorldData.Levels.FindOrAdd(Town.ToLower()).Bins.FindOrAdd(FName("Bin_Kerb"));
        Saved.FillKg = Case.SavedFill;
        Saved.LocalReputation = Case.SavedReputation;
        // Without this, leaving the town would capture the live bin over the planted entry: in the
        // second case the 240 left by the first would replace -20.
        Save->OnSaveRequested.Clear(); // keep the planted values through the travel
        Play->OpenLevel(Town);         // the key is found whatever its case
        const AWasteBin* Bin = Find<AWasteBin>(TEXT("Bin_Kerb"));
        EXPECT_FLOAT_EQ(Bin->CurrentFillKg, Case.ExpectFill) << Case.SavedFill;
        EXPECT_FLOAT_EQ(Bin->LocalReputation, Case.ExpectReputation) << Case.SavedReputation;
    }
}

TEST_F(WorldStateSaveTest, LevelKeyIsTheShortPackageNameWithoutPlayInEditorPrefix)
{
    // A null level is accepted and gives an empty key.
    EXPECT_EQ(UWorldStateSaveSubsystem::MakeLevelKey(nullptr), FString());
    // Registered with the prefix in its name, so the key has to lose "UEDPIE_2_" to become
    // WSHarbour. The save below must file the level under that same shortened key.
    UWorld::RegisterBuiltLevel(TEXT("UEDPIE_2_WSHarbour"), &BuildTown);
    Play->OpenLevel(TEXT("UEDPIE_2_WSHarbour"));
    EXPECT_EQ(UWorldStateSaveSubsystem::MakeLevelKey(Play->World()->PersistentLevel), FString(TEXT("WSHarbour")));
    Save->SaveGameNow();
    EXPECT_TRUE(WorldState()->WorldData.Levels.Contains(TEXT("WSHarbour")));
    UWorld::UnregisterBuiltLevel(TEXT("UEDPIE_2_WSHarbour"));
}

TEST_F(WorldStateSaveTest, WeatherAndEventTimersCarryIntoTheNextLevel)
{
    OpenTown();
    UWeatherSubsystem* Weather = UWeatherSubsystem::Get(Play->World());
    URandomEventSubsystem* Events = Play->World()->GetSubsystem<URandomEventSubsystem>();
    ASSERT_NE(Weather, nullptr);
    ASSERT_NE(Events, nullptr);
    // Moves the clock off zero so that an end time and the time remaining differ. At about 2
    // seconds the weather ends near 92; copied as it stands into a world starting near 0, that
    // would miss the expected 90 by far more than the 0.01 allowed.
    Play->StepSeconds(2.0);
    const double Now = Play->World()->GetTimeSeconds();
    Weather->Weather = EWeatherType::Fog;
    Weather->WeatherEndTime = Now + 90.0;
    Weather->FogAmount = 0.7f;
    Events->NextEventTime = Now + 300.0;
    Events->CooldownEndTimes.Add(uint8(2), Now + 40.0);
    Events->LastType = 2;

    Play->OpenBuiltLevel([](UWorld&) {}, TEXT("Elsewhere"));
    // Both subsystems belong to the world just left, so the old pointers must not be used past
    // this point.
    Weather = UWeatherSubsystem::Get(Play->World());
    Events = Play->World()->GetSubsystem<URandomEventSubsystem>();
    // End times are compared relative to the new world's clock, because what carries over is the
    // time remaining.
    const double Start = Play->World()->GetTimeSeconds();
    EXPECT_EQ(Weather->GetWeather(), EWeatherType::Fog);
    EXPECT_NEAR(Weather->WeatherEndTime - Start, 90.0, 0.01);
    EXPECT_FLOAT_EQ(Weather->FogAmount, 0.7f);
    EXPECT_NEAR(Events->NextEventTime - Start, 300.0, 0.01);
    EXPECT_NEAR(Events->CooldownEndTimes.FindRef(uint8(2)) - Start, 40.0, 0.01);
    EXPECT_EQ(Events->LastType, 2);
}

TEST_F(WorldStateSaveTest, MainMenuNeitherSavesNorRestores)
{
    // The menu is given the full town, so there are bins and sites that a save could have
    // captured.
    UWorld::RegisterBuiltLevel(TEXT("L_MainMenu"), &BuildTown);
    // Marked valid with 60 seconds left, so the state is not passed over for being unset or
    // expired. Storm serves as the marker to look for.
    WorldState()->WeatherState.bValid = true;
    WorldState()->WeatherState.Weather = uint8(EWeatherType::Storm);
    WorldState()->WeatherState.SecondsLeft = 60.f;
    Play->OpenLevel(TEXT("L_MainMenu"));
    EXPECT_NE(UWeatherSubsystem::Get(Play->World())->GetWeather(), EWeatherType::Storm);
    WorldState()->SaveWorldState();
    EXPECT_FALSE(WorldState()->WorldData.Levels.Contains(TEXT("L_MainMenu")));
    UWorld::UnregisterBuiltLevel(TEXT("L_MainMenu"));
}

TEST_F(WorldStateSaveTest, StreamedSubLevelsKeepTheirOwnEntries)
{
    UWorld::RegisterBuiltLevel(TEXT("WSYard"), [](UWorld& World) {
        SpawnNamed<AWasteBin>(World, TEXT("Bin_YardA"))->CurrentFillKg = 30.f;
        SpawnNamed<AWasteBin>(World, TEXT("Bin_YardB"))->CurrentFillKg = 40.f;
    });
    const FString Town = OpenTown();
    bool bLoaded = false;
    ULevelStreamingDynamic* Yard = ULevelStreamingDynamic::LoadLevelInstance(Play->World(), TEXT("WSYard"), FVector(0, 0, 0),
                                                                             FRotator(0, 0, 0), bLoaded);
    ASSERT_TRUE(bLoaded);
    // Completes the pending load and showing now, so the level can be inspected without stepping
    // frames.
    UGameplayStatics::FlushLevelStreaming(Play->World());
    ASSERT_TRUE(Yard->IsLevelVisible());
    EXPECT_EQ(UWorldStateSaveSubsystem::MakeLevelKey(Yard->GetLoadedLevel()), FString(TEXT("WSYard")));

    Save->SaveGameNow();
    const FLevelSaveState* YardState = WorldState()->WorldData.Levels.Find(TEXT("WSYard"));
    ASSERT_NE(YardState, nullptr);
    EXPECT_EQ(YardState->Bins.Num(), 2);
    EXPECT_FALSE(WorldState()->WorldData.Levels.Find(Town)->Bins.Contains(FName("Bin_YardA")));

    AWasteBin* BinA = nullptr;
    AWasteBin* BinB = nullptr;
    // Find does not reach the streamed level, so its own actor list is walked instead.
    for (AActor* Actor : Yard->GetLoadedLevel()->Actors)
    {
        if (Actor->GetFName() == FName("Bin_YardA")) BinA = Cast<AWasteBin>(Actor);
        if (Actor->GetFName() == FName("Bin_YardB")) BinB = Cast<AWasteBin>(Actor);
    }
    ASSERT_NE(BinA, nullptr);
    ASSERT_NE(BinB, nullptr);

    // Hidden and shown again, a bin keeps its live fill rather than the older save's.
    BinA->CurrentFillKg = 0.f;
    // The last save holds 30 for this bin and the live value is 0, so a restore on showing would
    // bring 30 back. The flush between the two calls makes the hiding really happen before it is
    // reversed.
    Yard->SetShouldBeVisible(false);
    UGameplayStatics::FlushLevelStreaming(Play->World());
    Yard->SetShouldBeVisible(true);
    UGameplayStatics::FlushLevelStreaming(Play->World());
    EXPECT_FLOAT_EQ(BinA->CurrentFillKg, 0.f);
    // Hidden is still loaded: captured.
    Yard->SetShouldBeVisible(false);
    UGameplayStatics::FlushLevelStreaming(Play->World());
    Save->SaveGameNow();
    // The entry moves from 30 to 0, which shows that the save read the hidden level's live bin.
    EXPECT_FLOAT_EQ(WorldState()->WorldData.Levels.Find(TEXT("WSYard"))->Bins.Find(FName("Bin_YardA"))->FillKg, 0.f);
    Yard->SetShouldBeVisible(true);
    UGameplayStatics::FlushLevelStreaming(Play->World());

    // Loaded: rebuilt from scratch, so a bin gone since the last save loses its entry.
    BinA->CurrentFillKg = 12.f;
    BinB->Destroy();
    Play->Step();
    Save->SaveGameNow();
    EXPECT_EQ(WorldState()->WorldData.Levels.Find(TEXT("WSYard"))->Bins.Num(), 1);

    // Unloaded: the earlier states stay.
    Yard->SetShouldBeLoaded(false);
    // The level's actors go with it, so BinA and BinB must not be touched from here on; the checks
    // read the saved entry instead.
    UGameplayStatics::FlushLevelStreaming(Play->World());
    Save->SaveGameNow();
    ASSERT_TRUE(WorldState()->WorldData.Levels.Contains(TEXT("WSYard")));
    // 12 is the fill captured by the last save made while the level was loaded.
    EXPECT_FLOAT_EQ(WorldState()->WorldData.Levels.Find(TEXT("WSYard"))->Bins.Find(FName("Bin_YardA"))->FillKg, 12.f);
    UWorld::UnregisterBuiltLevel(TEXT("WSYard"));
}
