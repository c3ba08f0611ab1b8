/*
 * Opens levels in a simulated play session and checks what the game modes put into them: sky,
 * floor, clock, kill boundary, player start, collectibles, fleet and intro timer. A level is
 * either built by a callback, which can name the game mode before play begins, or opened by its
 * name; the test then reads the world through actor iterators or steps frames. Settings objects
 * and saved games outlive a single test, so changed settings are put back, and the start-up and
 * intro timer tests use their own save directory.
 */
#include <gtest/gtest.h>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/Logging.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/PlayerStart.h"
#include "Engine/Render/DirectionalLight.h"
#include "Engine/Render/ExponentialHeightFog.h"
#include "Engine/Render/SkyAtmosphere.h"
#include "Engine/Render/SkyLight.h"
#include "Engine/Render/VolumetricCloud.h"
#include "Kelpmoor/Audio/DialogueSettings.h"
#include "Kelpmoor/Collection/CardboardBox.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Collection/RecyclingBox.h"
#include "Kelpmoor/Collection/WashingMachine.h"
#include "Kelpmoor/Collection/WheelieBin.h"
#include "Kelpmoor/Collection/WheelieBinRecycling.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Framework/MainMenuCheck.h"
#include "Kelpmoor/Framework/MapKillBoundary.h"
#include "Kelpmoor/Framework/MenuGameMode.h"
#include "Kelpmoor/Framework/RegionGameMode.h"
#include "Kelpmoor/Framework/RestArea.h"
#include "Kelpmoor/Framework/WorldFloor.h"
#include "Kelpmoor/Framework/WorldGameMode.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Support/PlayTest.h"
#include "Game/ServicesTestSaves.h"

// A world game mode whose player starts without a vehicle, so a test can hand one over later.
class AGameModesTestLateVanMode : public AWorldGameMode
{
    KP_CLASS(AGameModesTestLateVanMode, AWorldGameMode)

public:
    // Without a pawn class the player gets a controller but no vehicle at the start, which is the
    // state the intro timer and the starting fleet have to wait in.
    AGameModesTestLateVanMode() { DefaultPawnClass = nullptr; }
};
KP_IMPLEMENT_CLASS(AGameModesTestLateVanMode)

// A world game mode that scatters the test collectibles close round the origin.
class AGameModesTestScatterMode : public AWorldGameMode
{
    KP_CLASS(AGameModesTestScatterMode, AWorldGameMode)

public:
    // Set in the constructor, so the values are in place before the mode starts the level. The
    // scatter test measures against the same radius of 1500, so change both together.
    AGameModesTestScatterMode()
    {
        bSpawnTestCollectibles = true;
        CollectibleScatterRadius = 1500.f;
    }
};
KP_IMPLEMENT_CLASS(AGameModesTestScatterMode)

namespace {
// Walks the whole world, streamed levels included: one placed sun and one in a streamed level give
// 2.
template <typename T> int32 CountActors(UWorld* World)
{
    int32 Count = 0;
    for (TActorIterator<T> It(World); It; ++It)
        ++Count;
    return Count;
}

// Gives null when the world has no such actor, and the first one the iterator reaches when there
// are several.
template <typename T> T* FirstActor(UWorld* World)
{
    TActorIterator<T> It(World);
    return It ? *It : nullptr;
}

// Puts the region settings back as they were when the test ends.
struct FRegionSettingsGuard
{
    // The copies below are read through this pointer, so it has to stay the first member. The
    // settings are the class default object, shared by the whole process, and a change left behind
    // would reach later tests.
    URegionSettings* Settings = GetMutableDefault<URegionSettings>();
    TArray<FRegionDefinition> Regions = Settings->Regions;
    FVector2D TileMin = Settings->RegionTileMin;
    FVector2D TileMax = Settings->RegionTileMax;
    // Being in the destructor, the restore also happens when a failed ASSERT leaves the test
    // early.
    ~FRegionSettingsGuard()
    {
        Settings->Regions = Regions;
        Settings->RegionTileMin = TileMin;
        Settings->RegionTileMax = TileMax;
    }
    void SetTile(double MinX, double MinY, double MaxX, double MaxY)
    {
        Settings->RegionTileMin = FVector2D(MinX, MinY);
        Settings->RegionTileMax = FVector2D(MaxX, MaxY);
    }
    // The object path repeats the last part of the package: /Game/Levels/L_East has its last slash
    // at index 12, so the path becomes /Game/Levels/L_East.L_East. A name without a slash leaves
    // INDEX_NONE, which is -1, and Mid(0) then takes the whole name.
    void AddRegion(const FString& Package, int32 X, int32 Y)
    {
        FRegionDefinition Region;
        // The id comes from the cell alone, Region_1_0 for cell (1, 0), so two regions added at
        // one cell would share an id.
        Region.RegionId = FName(*FString::Printf("Region_%d_%d", X, Y));
        int32 Slash = INDEX_NONE;
        Package.FindLastChar('/', Slash);
        Region.Map = TSoftObjectPtr<UWorld>(FSoftObjectPath(Package + TEXT(".") + Package.Mid(Slash + 1)));
        Region.GridCell = FIntPoint(X, Y);
        Settings->Regions.Add(Region);
    }
};

// Sets the game mode and a start at Z = 100 first and then runs Extra, so that Extra can place
// actors the mode must find already there when it starts. An empty Extra is skipped.
UWorld* OpenWorldLevel(FPlayTest& Play, UClass* GameMode, TFunction<void(UWorld&)> Extra = nullptr)
{
    return Play.OpenBuiltLevel([GameMode, Extra](UWorld& World) {
        World.GameModeOverride = GameMode;
        World.SpawnActor<APlayerStart>(FVector(0, 0, 100), FRotator(0, 0, 0));
        if (Extra)
            Extra(World);
    });
}

// Keeps the log order and the full text, prefix included, because the start-up test looks for its
// phrases in that order.
TArray<FString> StartUpLines(const FLogCapture& Capture)
{
    TArray<FString> Lines;
    for (const FLogLine& Line : Capture.GetLines())
        if (Line.Category == TEXT("LogKelpmoor") && Line.Message.StartsWith(TEXT("WorldGameMode: ")))
            Lines.Add(Line.Message);
    return Lines;
}
} // namespace

TEST(WorldGameModeTest, StartsTheWorldInOrderAndPossessesTheVan)
{
    UseOwnSavedDir(); // the clock would continue from a save another test left
    // The capture must exist before the level opens, or the start-up lines would be written before
    // it listens.
    FLogCapture Capture;
    FPlayTest Play;
    UWorld* World = OpenWorldLevel(Play, ARegionGameMode::StaticClass());
    ASSERT_NE(Cast<ARegionGameMode>(World->GetAuthGameMode()), nullptr);

    const TArray<FString> Lines = StartUpLines(Capture);
    const TCHAR* Expected[] = {TEXT("sun, sky and fog"),  TEXT("world floor"), TEXT("kill boundary"),
                               TEXT("day/night manager"), TEXT("region"),      TEXT("starting fleet"),
                               TEXT("intro timer"),       TEXT("tiredness")};
    // Matches the phrases as a subsequence: Next moves on only when a line holds the phrase it
    // waits for, so other lines may lie between. If no line held "region", Next would stop at 4
    // and the message would name that phrase, even with the later lines present.
    int32 Next = 0;
    for (const FString& Line : Lines)
        if (Next < static_cast<int32>(std::size(Expected)) && Line.Contains(Expected[Next]))
            ++Next;
    // Eight matches mean the whole order was seen. The Min keeps the index within the eight
    // entries.
    EXPECT_EQ(Next, static_cast<int32>(std::size(Expected)))
        << "missing or out of order: " << Expected[FMath::Min(Next, 7)];

    EXPECT_NE(Cast<AKelpmoorPlayerController>(Play.PlayerController()), nullptr);
    EXPECT_NE(Cast<ASorvoVanPawn>(Play.PlayerPawn()), nullptr);

    // A bare level gets all five sky actors, one floor and a clock on the spawned sun.
    EXPECT_EQ(CountActors<ADirectionalLight>(World), 1);
    EXPECT_EQ(CountActors<ASkyLight>(World), 1);
    EXPECT_EQ(CountActors<ASkyAtmosphere>(World), 1);
    EXPECT_EQ(CountActors<AVolumetricCloud>(World), 1);
    ASSERT_EQ(CountActors<AExponentialHeightFog>(World), 1);
    // Fog that the mode spawns itself is volumetric; placed fog keeps its own setting, as the next
    // test shows.
    EXPECT_TRUE(FirstActor<AExponentialHeightFog>(World)->GetComponent()->bEnableVolumetricFog);
    ADirectionalLight* Sun = FirstActor<ADirectionalLight>(World);
    EXPECT_TRUE(Sun->GetComponent()->bAtmosphereSunLight);
    EXPECT_NEAR(Sun->GetActorRotation().Pitch, -45.0, 1e-3);
    EXPECT_NEAR(Sun->GetActorRotation().Yaw, -30.0, 1e-3);
    // The light holds its colour as 8-bit sRGB, so the linear value is converted before the exact
    // comparison.
    EXPECT_EQ(Sun->GetComponent()->LightColor, FLinearColor(1.0f, 0.78f, 0.5f).ToFColor(true));
    EXPECT_FLOAT_EQ(Sun->GetComponent()->Intensity, 10.f);
    ASSERT_EQ(CountActors<ADayNightCycleManager>(World), 1);
    ADayNightCycleManager* Clock = FirstActor<ADayNightCycleManager>(World);
    EXPECT_EQ(Clock->Sun, Sun);
    // With no save to continue from, the clock begins on day 1 at 8:00.
    EXPECT_EQ(Clock->GetDayNumber(), 1);
    EXPECT_FLOAT_EQ(Clock->GetTimeOfDay(), 8.f);

    // The floor stretches over the region tile.
    ASSERT_EQ(CountActors<AWorldFloor>(World), 1);
    const URegionSettings* Regions = GetDefault<URegionSettings>();
    const FVector Scale = FirstActor<AWorldFloor>(World)->GetActorScale3D();
    // The floor is 50000 units wide at scale 1, so a tile 100000 wide needs a scale of 2. Reading
    // the tile from the settings keeps the check valid when the configured size changes.
    EXPECT_NEAR(Scale.X, (Regions->RegionTileMax.X - Regions->RegionTileMin.X) / 50000.0, 1e-6);
    EXPECT_NEAR(Scale.Y, (Regions->RegionTileMax.Y - Regions->RegionTileMin.Y) / 50000.0, 1e-6);
}

// A placed sun, sky light and fog stop the mode from spawning its own. The streamed sun is there
// to check that the clock is not bound to a light outside the persistent level.
TEST(WorldGameModeTest, KeepsPlacedSkyActorsAndIgnoresOnesInStreamedLevels)
{
    FPlayTest Play;
    ADirectionalLight* PlacedSun = nullptr;
    ASkyLight* PlacedSky = nullptr;
    ADirectionalLight* StreamedSun = nullptr;
    UWorld* World = OpenWorldLevel(Play, AWorldGameMode::StaticClass(), [&](UWorld& W) {
        PlacedSun = W.SpawnActor<ADirectionalLight>(FVector(0, 0, 0), FRotator(-20, 10, 0));
        PlacedSky = W.SpawnActor<ASkyLight>(FVector(0, 0, 0), FRotator(0, 0, 0));
        W.SpawnActor<AExponentialHeightFog>(FVector(0, 0, 0), FRotator(0, 0, 0));
        W.SpawnActor<ADayNightCycleManager>();
        // A sun and a sky light in a streamed level do not count.
        ULevel* Streamed = NewObject<ULevel>(&W, FName(TEXT("Streamed")));
        Streamed->OwningWorld = &W;
        W.AddLevel(Streamed);
        // SpawnActor uses the current level, so the switch surrounds just this one spawn. The
        // check of IsInPersistentLevel further down confirms where the sun landed.
        W.SetCurrentLevel(Streamed);
        StreamedSun = W.SpawnActor<ADirectionalLight>(FVector(0, 0, 0), FRotator(0, 0, 0));
        W.SetCurrentLevel(nullptr);
    });
    ASSERT_NE(StreamedSun, nullptr);
    ASSERT_FALSE(StreamedSun->IsInPersistentLevel());

    // These are the placed sun and the streamed one; a third would mean the mode had spawned its
    // own.
    EXPECT_EQ(CountActors<ADirectionalLight>(World), 2);
    EXPECT_EQ(CountActors<ASkyLight>(World), 1);
    EXPECT_EQ(CountActors<AExponentialHeightFog>(World), 1);
    EXPECT_FALSE(FirstActor<AExponentialHeightFog>(World)->GetComponent()->bEnableVolumetricFog);
    // The mode works on a sky light it did not spawn: it ends with real-time capture on and
    // exactly one recapture requested.
    EXPECT_TRUE(PlacedSky->GetLightComponent()->bRealTimeCapture);
    EXPECT_EQ(PlacedSky->GetLightComponent()->RecaptureRequests, 1);

    // A new clock every time, bound to the placed sun.
    EXPECT_EQ(CountActors<ADayNightCycleManager>(World), 2);
    // The loop ends on the last clock in iteration order, which is the one the mode added after
    // the placed clock.
    ADayNightCycleManager* Spawned = nullptr;
    for (TActorIterator<ADayNightCycleManager> It(World); It; ++It)
        Spawned = *It;
    EXPECT_EQ(Spawned->Sun, PlacedSun);
    // Taken from the placed sun's rotator, which has pitch -20 and yaw 10.
    EXPECT_FLOAT_EQ(Spawned->SunYaw, 10.f);
}

TEST(WorldGameModeTest, LevelWithoutPlayerStartGetsOne)
{
    FPlayTest Play;
    // Built without OpenWorldLevel, because that helper already spawns a player start.
    UWorld* World = Play.OpenBuiltLevel([](UWorld& W) { W.GameModeOverride = AWorldGameMode::StaticClass(); });
    ASSERT_EQ(CountActors<APlayerStart>(World), 1);
    EXPECT_EQ(FirstActor<APlayerStart>(World)->GetActorLocation(), FVector(0, 0, 200));
}

TEST(WorldGameModeTest, MapExtentCoversNeighbourTilesAlongTheirAxes)
{
    FRegionSettingsGuard Guard;
    Guard.Settings->Regions.Empty();
    Guard.SetTile(-100, -50, 100, 50); // W = 200, H = 100
    Guard.AddRegion(TEXT("/Game/Levels/L_Here"), 0, 0);
    Guard.AddRegion(TEXT("/Game/Levels/L_East"), 1, 0);
    Guard.AddRegion(TEXT("/Game/Levels/L_North"), 0, 1);
    // Cell (-1, 5) lies five cells away and is no neighbour. Were it counted, its tile would shift
    // by 1000 along -X and 100 along -Y and pull Min to (-1100, -150).
    Guard.AddRegion(TEXT("/Game/Levels/L_Off"), -1, 5);

    FBox2D Extent;
    // The play-in-editor copy of the level and another spelling still find it.
    ASSERT_TRUE(AWorldGameMode::ComputeMapExtent(*Guard.Settings, TEXT("/Game/Levels/UEDPIE_0_l_here"), Extent));
    // Cell (1,0) adds a tile along +Y; cell (0,1) one along -X; the excluded region adds nothing.
    EXPECT_EQ(Extent.Min, FVector2D(-300, -50));
    // Along Y the level's own tile ends at 50 and the tile of cell (1,0) adds its height of 100,
    // giving 150. Along X the tile of cell (0,1) moves Min by the width of 200, from -100 to -300.
    EXPECT_EQ(Extent.Max, FVector2D(100, 150));

    // A level that is not listed has no tile to start from, so the result is false; an empty
    // region list ends the same way.
    EXPECT_FALSE(AWorldGameMode::ComputeMapExtent(*Guard.Settings, TEXT("/Game/Levels/L_Elsewhere"), Extent));
    Guard.Settings->Regions.Empty();
    EXPECT_FALSE(AWorldGameMode::ComputeMapExtent(*Guard.Settings, TEXT("/Game/Levels/L_Here"), Extent));
}

TEST(WorldGameModeTest, KillBoundaryBoxScalesWithMultiplierOfAtLeastOne)
{
    FRegionSettingsGuard Guard;
    FPlayTest Play;
    UWorld* World = OpenWorldLevel(Play, AWorldGameMode::StaticClass());
    // The level is no region yet: no boundary.
    EXPECT_EQ(CountActors<AMapKillBoundary>(World), 0);

    Guard.Settings->Regions.Empty();
    Guard.SetTile(0, 0, 1000, 400);
    // The package name is read from the open world, so the level becomes a region only now and the
    // calls below have a map extent to work with.
    Guard.AddRegion(World->GetPackageName(), 0, 0);

    struct FCase
    {
        float Multiplier;
        FVector2D Min, Max;
    };
    // The tile has its centre at (500, 200) and a half size of the same numbers. A multiplier of 3
    // makes the half size (1500, 600), hence -1000 to 2000 and -400 to 800. 0.5 is raised to 1, so
    // the box does not shrink below the map.
    const FCase Cases[] = {
        {0.5f, FVector2D(0, 0), FVector2D(1000, 400)},
        {1.0f, FVector2D(0, 0), FVector2D(1000, 400)},
        {3.0f, FVector2D(-1000, -400), FVector2D(2000, 800)},
    };
    for (const FCase& Case : Cases)
    {
        AWorldGameMode::SpawnMapKillBoundary(World, Case.Multiplier);
        AMapKillBoundary* Boundary = nullptr;
        for (TActorIterator<AMapKillBoundary> It(World); It; ++It)
            Boundary = *It;
        ASSERT_NE(Boundary, nullptr);
        EXPECT_TRUE(Boundary->PlayAreaBox.bIsValid);
        EXPECT_EQ(Boundary->PlayAreaBox.Min, Case.Min) << "multiplier " << Case.Multiplier;
        EXPECT_EQ(Boundary->PlayAreaBox.Max, Case.Max) << "multiplier " << Case.Multiplier;
        // The actor stays at the centre of the box whatever the multiplier.
        EXPECT_EQ(Boundary->GetActorLocation(), FVector(500, 200, 0));
        // Removed so that the next round's search finds the new boundary and not this one.
        Boundary->Destroy();
    }
}

TEST(WorldGameModeTest, IntroTimerStartsFromPossessionWithItsDelayClamped)
{
    UDialogueSettings* Dialogue = GetMutableDefault<UDialogueSettings>();
    struct FRestore
    {
        UDialogueSettings* Settings;
        float Delay;
        // Delay was copied before the loop changes the setting, so this writes back the value from
        // before the test.
        ~FRestore() { Settings->IntroStartDelaySeconds = Delay; }
    } Restore{Dialogue, Dialogue->IntroStartDelaySeconds};
    struct FCase
    {
        float Setting;
        float Expected;
    };
    // A delay of 1.5 s is used as it stands, while 0 is raised to 0.1 s.
    for (const FCase Case : {FCase{1.5f, 1.5f}, FCase{0.f, 0.1f}})
    {
        Dialogue->IntroStartDelaySeconds = Case.Setting;
        UseOwnSavedDir(); // a fleet saved by another test would already be there
        FPlayTest Play;
        UWorld* World = OpenWorldLevel(Play, AGameModesTestLateVanMode::StaticClass());
        auto* Mode = Cast<AWorldGameMode>(World->GetAuthGameMode());
        ASSERT_NE(Mode, nullptr);
        ASSERT_NE(Play.PlayerController(), nullptr);

        // No vehicle for two seconds: the career waits, frame after frame.
        Play.StepSeconds(2.0);
        EXPECT_FALSE(World->GetTimerManager().TimerExists(Mode->IntroTimerHandle));

        UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
        ASSERT_NE(Fleet, nullptr);
        FFleetVehicleData Active;
        EXPECT_FALSE(Fleet->GetActiveVehicleData(Active)) << "no starting fleet before there is a vehicle";

        ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>(FVector(0, 0, 100));
        Play.PlayerController()->Possess(Van);
        // Two frames give the waiting mode time to notice the vehicle and start the timer.
        Play.Step(2);
        // Asserted first, because the rate of a timer that is not running would say nothing about
        // the delay.
        ASSERT_TRUE(World->GetTimerManager().IsTimerActive(Mode->IntroTimerHandle));
        EXPECT_FLOAT_EQ(World->GetTimerManager().GetTimerRate(Mode->IntroTimerHandle), Case.Expected);
        // The late vehicle still gets its starting fleet.
        EXPECT_TRUE(Fleet->GetActiveVehicleData(Active));
    }
}

TEST(WorldGameModeTest, TestCollectiblesAreScatteredOverTheDiscOnTheGround)
{
    FPlayTest Play;
    UWorld* World = OpenWorldLevel(Play, AGameModesTestScatterMode::StaticClass());
    struct FCase
    {
        UClass* Class;
        int32 Count;
    };
    // Together 122 items, expected as soon as the level is open, since no frame is stepped before
    // counting.
    const FCase Cases[] = {{AWheelieBin::StaticClass(), 56},
                           {AWheelieBinRecycling::StaticClass(), 50},
                           {ARecyclingBox::StaticClass(), 5},
                           {ACardboardBox::StaticClass(), 8},
                           {AWashingMachine::StaticClass(), 3}};
    for (const FCase& Case : Cases)
    {
        int32 Count = 0;
        for (TActorIterator<ACollectibleItem> It(World); It; ++It)
        {
            // The exact class is compared instead of a cast, so an item counts for its own class
            // only, even where one collectible derives from another.
            if (It->GetClass() != Case.Class)
                continue;
            ++Count;
            const FVector Where = It->GetActorLocation();
            // Only the horizontal distance counts, as the radius describes a disc. The 1e-3 allows
            // for rounding at the rim.
            EXPECT_LE(FVector2D(Where.X, Where.Y).Size(), 1500.0 + 1e-3) << *Case.Class->GetName();
            // The ground is at Z = 0 here, so an item at rest stands its own offset above it.
            EXPECT_NEAR(Where.Z, It->GroundRestOffset, 1e-3) << *Case.Class->GetName();
        }
        EXPECT_EQ(Count, Case.Count) << *Case.Class->GetName();
    }

    // A class that is no collectible spawns nothing.
    auto* Mode = Cast<AWorldGameMode>(World->GetAuthGameMode());
    ASSERT_NE(Mode, nullptr);
    // The level already holds a player start, so the count before the call is the baseline, not
    // zero.
    const int32 Starts = CountActors<APlayerStart>(World);
    Mode->SpawnTestCollectibles(APlayerStart::StaticClass(), 4, 100.f);
    EXPECT_EQ(CountActors<APlayerStart>(World), Starts);

    // The region levels never scatter them.
    EXPECT_FALSE(GetDefault<ARegionGameMode>()->bSpawnTestCollectibles);
}

TEST(MainMenuCheckTest, MatchesTheMenuLevelByNameOnly)
{
    EXPECT_FALSE(IsInMainMenu(nullptr));
    struct FCase
    {
        const TCHAR* Level;
        bool bInMenu;
    };
    // Case and the play-in-editor prefix are ignored, but the rest of the name must match in full:
    // L_MainMenu2 merely begins with the menu's name and is refused.
    const FCase Cases[] = {{TEXT("L_MainMenu"), true},
                           {TEXT("l_mainmenu"), true},
                           {TEXT("UEDPIE_0_L_MainMenu"), true},
                           {TEXT("L_MainMenu2"), false},
                           {TEXT("L_World"), false}};
    for (const FCase& Case : Cases)
    {
        FPlayTest Play;
        UWorld::RegisterBuiltLevel(Case.Level, [](UWorld&) {});
        UWorld* World = Play.GameInstance()->LoadMap(Case.Level);
        EXPECT_EQ(IsInMainMenu(World), Case.bInMenu) << Case.Level;
        // Unregistered so that the empty level does not stay behind under a name other tests open,
        // such as L_World.
        UWorld::UnregisterBuiltLevel(Case.Level);
    }
}

TEST(GameLevelsTest, MainMenuLevelShowsTheMenuWithoutAPawn)
{
    FPlayTest Play;
    UWorld* World = Play.OpenLevel(TEXT("L_MainMenu"));
    ASSERT_NE(World, nullptr);
    EXPECT_NE(Cast<AMenuGameMode>(World->GetAuthGameMode()), nullptr);
    APlayerController* Controller = Play.PlayerController();
    ASSERT_NE(Controller, nullptr);
    // Compared for the exact class, since a cast would also accept AKelpmoorPlayerController.
    EXPECT_EQ(Controller->GetClass(), APlayerController::StaticClass());
    EXPECT_EQ(Play.PlayerPawn(), nullptr);
    EXPECT_TRUE(Controller->bShowMouseCursor);
    USorvoUISubsystem* UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
    ASSERT_NE(UI, nullptr);
    EXPECT_TRUE(UI->IsMenuScreenActive());
    EXPECT_TRUE(IsInMainMenu(World));
}

TEST(GameLevelsTest, WorldLevelStartsTheCareerInTown)
{
    FPlayTest Play;
    UWorld* World = Play.OpenLevel(TEXT("L_World"));
    ASSERT_NE(World, nullptr);
    EXPECT_NE(Cast<ARegionGameMode>(World->GetAuthGameMode()), nullptr);
    EXPECT_FALSE(IsInMainMenu(World));
    Play.Step(10);
    EXPECT_NE(Cast<ASorvoVanPawn>(Play.PlayerPawn()), nullptr);

    ARestArea* RestArea = FirstActor<ARestArea>(World);
    ASSERT_NE(RestArea, nullptr);
    // This name is the level's own; a rest area left at its defaults is called "Rest Area".
    EXPECT_EQ(RestArea->GetRestAreaName().ToString(), FString(TEXT("Harbour Road Lay-by")));
    bool bHasYard = false;
    // The yard is recognised by its tag and not by its class, so the search goes over actors of
    // every type.
    for (FActorIterator It(World); It; ++It)
        bHasYard |= It->ActorHasTag(FName(TEXT("TruckYard")));
    EXPECT_TRUE(bHasYard);
}
