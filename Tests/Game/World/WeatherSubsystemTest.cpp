/*
 * Tests the weather subsystem through a running level: how spells are chosen and ended, how
 * amounts blend, and what they do to grip, fog, lights, material parameters, sounds and waste
 * bins. The fixture fixes the season, saves the shared settings, opens a level with a possessed
 * pawn and records type changes as they are broadcast. A test usually edits the settings, calls
 * SetWeather and steps the world, since the blending happens in the tick; then it reads the
 * subsystem's fields or the objects it drives. Many set TransitionSeconds to 0, which shortens the
 * blend to one second.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Engine/Audio/ActiveSound.h"
#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/SoundWave.h"
#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/Logging.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/DirectionalLight.h"
#include "Engine/Render/ExponentialHeightFog.h"
#include "Engine/Render/KismetMaterialLibrary.h"
#include "Engine/Render/MaterialParameterCollection.h"
#include "Engine/Render/SkyLight.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/WeatherSettings.h"
#include "Kelpmoor/World/WeatherSubsystem.h"
#include "Kelpmoor/World/WinterRoadSubsystem.h"
#include "Support/PlayTest.h"

// Gives the test level the Kelpmoor controller, whose message log the tests read, and no default
// pawn, so the fixture decides when a pawn is possessed and the weather may run.
class AWeatherTestGameMode : public AGameModeBase
{
    KP_CLASS(AWeatherTestGameMode, AGameModeBase)

public:
    AWeatherTestGameMode()
    {
        PlayerControllerClass = AKelpmoorPlayerController::StaticClass();
        DefaultPawnClass = nullptr;
    }
};

KP_IMPLEMENT_CLASS(AWeatherTestGameMode)

namespace {
// Compared with whole log lines, so it must match the game's text to the letter.
const TCHAR* ClearingMessage = TEXT("The weather's clearing up.");

// A level with a Kelpmoor player driving a pawn (the weather runs only then); the settings and the
// season override are restored afterwards.
class WeatherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The season is pinned so the date of the run has no say. Spring does not allow snow, so a
        // test that wants snow to last has to switch to Winter first.
        UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(EGameSeason::Spring));
        UWeatherSettings* Config = GetMutableDefault<UWeatherSettings>();
        // The tests edit the one default settings object of the process. A setting that a new test
        // changes must be saved here and put back in TearDown, or it leaks into the tests that
        // follow.
        SavedProfiles = Config->Profiles;
        SavedTransitionSeconds = Config->TransitionSeconds;
        SavedEnable = Config->bEnableWeather;
        SavedParameters = Config->WeatherParameters;
        SavedRainLoop = Config->RainLoop;
        SavedWindLoop = Config->WindLoop;
        SavedBinSound = Config->BinBlownOverSound;
        SavedThunder = Config->ThunderSound;
        SavedThunderGap = Config->ThunderIntervalSeconds;
        SavedGustChance = Config->BinGustChance;
        SavedGustInterval = Config->BinGustIntervalSeconds;

        FUIViewport::Get().Reset();
        FWidgetInput::Get().Reset();
        Play.OpenBuiltLevel([this](UWorld& World) {
            World.GameModeOverride = AWeatherTestGameMode::StaticClass();
            // Read while the level is being built, so a derived fixture has to set the flag before
            // it calls this SetUp.
            if (bWithScene)
            {
                World.SpawnActor<AExponentialHeightFog>();
                World.SpawnActor<ADirectionalLight>();
                World.SpawnActor<ASkyLight>();
            }
        });
        Play.Step(1);
        Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
        ASSERT_NE(Controller, nullptr);
        Controller->Possess(Play.Spawn<APawn>());
        Weather = UWeatherSubsystem::Get(Play.World());
        ASSERT_NE(Weather, nullptr);
        // Subscribed last, so Changes holds only what is broadcast from here on and nothing from
        // opening the level.
        Weather->OnWeatherChanged.AddLambda([this](EWeatherType Type) { Changes.Add(Type); });
    }

    void TearDown() override
    {
        UWeatherSettings* Config = GetMutableDefault<UWeatherSettings>();
        Config->Profiles = SavedProfiles;
        Config->TransitionSeconds = SavedTransitionSeconds;
        Config->bEnableWeather = SavedEnable;
        Config->WeatherParameters = SavedParameters;
        Config->RainLoop = SavedRainLoop;
        Config->WindLoop = SavedWindLoop;
        Config->BinBlownOverSound = SavedBinSound;
        Config->ThunderSound = SavedThunder;
        Config->ThunderIntervalSeconds = SavedThunderGap;
        Config->BinGustChance = SavedGustChance;
        Config->BinGustIntervalSeconds = SavedGustInterval;
        // -1 lifts the override, so no forced season reaches the next test.
        UWinterRoadSubsystem::SetSeasonOverride(-1);
        FWidgetInput::Get().Reset();
    }

    // Counts log lines whose whole text equals the given one, passing over entries without a text
    // block. Returning a count rather than a yes or no lets a test tell one announcement from a
    // repeated one.
    int32 CountMessages(const FString& Text) const
    {
        int32 Count = 0;
        for (const TSharedPtr<FMessageLogEntry>& Line : Controller->MessageLogHUDWidget->GetLines())
        {
            if (Line && Line->Text.IsValid() && Line->Text->GetText().ToString() == Text)
                ++Count;
        }
        return Count;
    }

    // WeatherEndTime is a point on the world's clock, not a duration, so the current time is taken
    // off; the result is negative once that point has passed.
    double SecondsLeft() const { return Weather->WeatherEndTime - Play.World()->GetTimeSeconds(); }

    // The prefix sets these texts apart from the game's own, so finding one in the log proves that
    // it came from a test profile.
    static FString ArrivalOf(EWeatherType Type)
    {
        return TEXT("Test arrival: ") + UWeatherSubsystem::GetWeatherName(Type);
    }

    static USoundWave* MakeSound(const TCHAR* Name, bool bLooping)
    {
        USoundWave* Sound = NewObject<USoundWave>(nullptr, FName(Name));
        Sound->bLooping = bLooping;
        // Long enough that a one-shot sound is still active when a test counts it: thunder and bin
        // hits are counted seconds after they start, and an ended sound would be missed.
        Sound->Duration = 100.f;
        return Sound;
    }

    // A row whose spell lasts two to three minutes, so a pick made from it ends well in the
    // future.
    static FWeatherProfile Profile(EWeatherType Type, float Weight)
    {
        FWeatherProfile Row;
        Row.Type = Type;
        Row.Weight = Weight;
        Row.MinMinutes = 2.f;
        Row.MaxMinutes = 3.f;
        Row.ArrivalMessage = ArrivalOf(Type);
        return Row;
    }

    bool bWithScene = false;
    FPlayTest Play;
    AKelpmoorPlayerController* Controller = nullptr;
    UWeatherSubsystem* Weather = nullptr;
    TArray<EWeatherType> Changes;
    TArray<FWeatherProfile> SavedProfiles;
    float SavedTransitionSeconds = 25.f;
    bool SavedEnable = true;
    TSoftObjectPtr<UMaterialParameterCollection> SavedParameters;
    TSoftObjectPtr<USoundBase> SavedRainLoop;
    TSoftObjectPtr<USoundBase> SavedWindLoop;
    TSoftObjectPtr<USoundBase> SavedBinSound;
    TSoftObjectPtr<USoundBase> SavedThunder;
    FVector2D SavedThunderGap;
    float SavedGustChance = 0.6f;
    float SavedGustInterval = 9.f;
};

// Adds fog, a sun and a sky light to the level. The flag is set before the base SetUp, because
// that is where the level is built.
class WeatherSceneTest : public WeatherTest
{
protected:
    void SetUp() override
    {
        bWithScene = true;
        WeatherTest::SetUp();
    }
};
} // namespace

TEST_F(WeatherTest, FreshLevelStartsAQuietClearSpellFromTheClearProfile)
{
    Play.Step(1);
    EXPECT_EQ(Weather->GetWeather(), EWeatherType::Clear);
    // A clear spell runs six to twelve minutes; the second taken off the lower bound allows for
    // the steps since it began.
    EXPECT_GE(SecondsLeft(), 6 * 60 - 1);
    EXPECT_LE(SecondsLeft(), 12 * 60);
    EXPECT_TRUE(Changes.IsEmpty());
    EXPECT_EQ(CountMessages(ClearingMessage), 0);
}

TEST_F(WeatherTest, SettingTheSameTypeOnlyRenewsTheSpell)
{
    Weather->SetWeather(EWeatherType::Rain, true);
    ASSERT_EQ(Changes.Num(), 1);
    EXPECT_EQ(CountMessages(TEXT("Rain's coming in - roads are slippery, brake early.")), 1);
    // The wind direction is a horizontal unit vector, so its length can be left out of later sums.
    EXPECT_NEAR(Weather->WindDirection.Size(), 1.0, 1e-6);
    EXPECT_EQ(Weather->WindDirection.Z, 0.0);

    // Cutting the spell to one second makes the renewal visible: only a newly drawn length can
    // bring it back to nearly three minutes or more. The type stays the same, so there is neither
    // a second broadcast nor a second message.
    Weather->WeatherEndTime = Play.World()->GetTimeSeconds() + 1.0;
    Weather->SetWeather(EWeatherType::Rain, true);
    EXPECT_GE(SecondsLeft(), 3 * 60 - 1);
    EXPECT_EQ(Changes.Num(), 1);
    EXPECT_EQ(CountMessages(TEXT("Rain's coming in - roads are slippery, brake early.")), 1);

    // A type without a profile runs five minutes.
    GetMutableDefault<UWeatherSettings>()->Profiles.Empty();
    Weather->SetWeather(EWeatherType::Fog, true);
    EXPECT_NEAR(SecondsLeft(), 300.0, 1e-6);
    EXPECT_EQ(Changes.Num(), 2);
}

TEST_F(WeatherTest, NextWeatherFollowsTheRepeatAndSeasonRules)
{
    struct FCase
    {
        const char* Name;
        TArray<FWeatherProfile> Profiles;
        EWeatherType Current;
        EGameSeason Season;
        EWeatherType Expected;
        bool bNotified;
        bool bAnnounced;
    };
    // Where the row that must lose weighs 100 against 0.01, it would win practically every draw if
    // its rule failed. When no row is left to draw from, as with Rain alone after Rain, the pick
    // falls back to Clear. Clear after Clear only renews the spell, so it is neither broadcast nor
    // announced, although its profile has a message.
    const FCase Cases[] = {
        {"all weights zero",
         {Profile(EWeatherType::Rain, 0.f), Profile(EWeatherType::Fog, 0.f)},
         EWeatherType::Fog,
         EGameSeason::Spring,
         EWeatherType::Clear,
         true,
         false},
        {"rain never follows rain",
         {Profile(EWeatherType::Rain, 5.f)},
         EWeatherType::Rain,
         EGameSeason::Spring,
         EWeatherType::Clear,
         true,
         false},
        {"clear may follow clear",
         {Profile(EWeatherType::Clear, 5.f)},
         EWeatherType::Clear,
         EGameSeason::Summer,
         EWeatherType::Clear,
         false,
         false},
        {"no snow outside winter",
         {Profile(EWeatherType::Snow, 100.f), Profile(EWeatherType::Fog, 0.01f)},
         EWeatherType::Clear,
         EGameSeason::Autumn,
         EWeatherType::Fog,
         true,
         true},
        {"snow in winter",
         {Profile(EWeatherType::Snow, 1.f)},
         EWeatherType::Clear,
         EGameSeason::Winter,
         EWeatherType::Snow,
         true,
         true},
        {"no storm when rain has no odds",
         {Profile(EWeatherType::Storm, 100.f), Profile(EWeatherType::Fog, 0.01f)},
         EWeatherType::Clear,
         EGameSeason::Summer,
         EWeatherType::Fog,
         true,
         true},
    };
    GetMutableDefault<UWeatherSettings>()->SeasonalWeather[1].Rain = 0.f; // summer's storm odds go with its rain
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        GetMutableDefault<UWeatherSettings>()->Profiles = Case.Profiles;
        UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(Case.Season));
        // The pick is random, so a single draw could be right by luck.
        for (int32 Draw = 0; Draw < 20; ++Draw)
        {
            // Written directly, as SetWeather would broadcast and draw a spell of its own.
            Weather->Weather = Case.Current;
            Changes.Reset();
            // A negative end time lets the check below prove that the pick has set a new one, even
            // when the type does not change.
            Weather->WeatherEndTime = -2.0;
            Weather->PickNextWeather();
            EXPECT_EQ(Weather->GetWeather(), Case.Expected);
            EXPECT_GT(Weather->WeatherEndTime, 0.0);
            EXPECT_EQ(Changes.Num(), Case.bNotified ? 1 : 0);
        }
        // Only the test profiles carry messages, so a type without one (the Clear fallback) says nothing.
        EXPECT_EQ(CountMessages(ArrivalOf(Case.Expected)) > 0, Case.bAnnounced);
    }
    // SeasonalWeather is not among the settings TearDown restores, so the test puts summer's rain
    // odds back itself.
    GetMutableDefault<UWeatherSettings>()->SeasonalWeather[1].Rain = 0.3f;
}

TEST_F(WeatherTest, SnowOutsideWinterEndsAtOnceWithTheClearingAnnouncement)
{
    UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(EGameSeason::Winter));
    Weather->SetWeather(EWeatherType::Snow, false);
    Play.Step(1);
    EXPECT_EQ(Weather->GetWeather(), EWeatherType::Snow);

    UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(EGameSeason::Spring));
    // SetWeather accepted the snow and the tick is what ends it, so the season is changed first
    // and one step is enough. The Clear that follows is announced although the snow was not.
    Play.Step(1);
    EXPECT_EQ(Weather->GetWeather(), EWeatherType::Clear);
    EXPECT_EQ(CountMessages(ClearingMessage), 1);
}

TEST_F(WeatherTest, DisabledWeatherReturnsQuietlyToClear)
{
    Weather->SetWeather(EWeatherType::Storm, false);
    GetMutableDefault<UWeatherSettings>()->bEnableWeather = false;
    Play.Step(1);
    EXPECT_EQ(Weather->GetWeather(), EWeatherType::Clear);
    EXPECT_EQ(CountMessages(ClearingMessage), 0);
    // Only the message is left out; listeners are still told, so whatever follows OnWeatherChanged
    // does not stay in the storm.
    EXPECT_EQ(Changes.Last(), EWeatherType::Clear);
}

TEST_F(WeatherTest, AmountsBlendTowardTheTypeAndTransitionsTakeAtLeastASecond)
{
    GetMutableDefault<UWeatherSettings>()->TransitionSeconds = 0.f;
    Weather->SetWeather(EWeatherType::Storm, false);
    Play.StepSeconds(0.5);
    // A transition time of 0 is taken as one second, so half a second brings the rain to 0.5; used
    // as it stands, it would have jumped to 1 at once. The next full second passes the end and the
    // amounts stop at the storm's values.
    EXPECT_NEAR(Weather->RainAmount, 0.5f, 0.02f);
    Play.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Weather->RainAmount, 1.f);
    EXPECT_FLOAT_EQ(Weather->WindAmount, 0.9f);
    EXPECT_FLOAT_EQ(Weather->FogAmount, 0.f);
    EXPECT_FLOAT_EQ(Weather->Wetness, 1.f);

    Weather->SetWeather(EWeatherType::Snow, false); // blends in even though spring ends it next frame
    EXPECT_EQ(Weather->GetWeather(), EWeatherType::Snow);
    // The switch to Winter has to come before the next step, because the tick would otherwise end
    // the snow before it could blend in.
    UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(EGameSeason::Winter));
    Play.StepSeconds(1.5);
    EXPECT_FLOAT_EQ(Weather->SnowAmount, 1.f);
    EXPECT_FLOAT_EQ(Weather->RainAmount, 0.f);
    EXPECT_FLOAT_EQ(Weather->WindAmount, 0.f);
}

TEST_F(WeatherTest, WetRoadsDryOverNinetySecondsAfterTheRainAndGripRecovers)
{
    GetMutableDefault<UWeatherSettings>()->TransitionSeconds = 10.f;
    Weather->SetWeather(EWeatherType::Rain, false);
    Play.StepSeconds(11.0);
    ASSERT_FLOAT_EQ(Weather->Wetness, 1.f);
    // Both multipliers fall in a straight line with wetness: grip is 1 - 0.28 x wetness and
    // braking 1 - 0.2 x wetness. A half-dry road therefore gives 0.86 and 0.9.
    EXPECT_NEAR(UWeatherSubsystem::GetGripMultiplier(Controller->GetPawn()), 0.72f, 1e-5);
    EXPECT_NEAR(UWeatherSubsystem::GetBrakeMultiplier(Controller->GetPawn()), 0.8f, 1e-5);

    Weather->SetWeather(EWeatherType::Clear, false);
    Play.StepSeconds(45.0);
    EXPECT_FLOAT_EQ(Weather->RainAmount, 0.f);
    // 45 of 90 seconds leave half the wetness, so drying counts from the change of weather and the
    // rain's ten-second fade is not added to it. The 46 seconds below take the total to 91, just
    // past the end.
    EXPECT_NEAR(Weather->Wetness, 0.5f, 0.01f);
    EXPECT_NEAR(UWeatherSubsystem::GetGripMultiplier(Controller->GetPawn()), 0.86f, 0.005f);
    EXPECT_NEAR(UWeatherSubsystem::GetBrakeMultiplier(Controller->GetPawn()), 0.9f, 0.005f);
    Play.StepSeconds(46.0);
    EXPECT_FLOAT_EQ(Weather->Wetness, 0.f);
    EXPECT_FLOAT_EQ(UWeatherSubsystem::GetGripMultiplier(Controller->GetPawn()), 1.f);

    // Without a world there is no weather to slow anyone down.
    EXPECT_FLOAT_EQ(UWeatherSubsystem::GetGripMultiplier(nullptr), 1.f);
}

TEST_F(WeatherTest, WeatherWaitsForAPlayerPawn)
{
    Controller->UnPossess();
    Weather->SetWeather(EWeatherType::Rain, false);
    Play.StepSeconds(5.0);
    // Exactly zero: time passes, but without a pawn the blend does not even begin.
    EXPECT_FLOAT_EQ(Weather->RainAmount, 0.f);
}

TEST_F(WeatherTest, SaveDataRoundTripsAndBadSavesAreIgnored)
{
    GetMutableDefault<UWeatherSettings>()->TransitionSeconds = 0.f;
    Weather->SetWeather(EWeatherType::Fog, false);
    Play.StepSeconds(2.0);
    FWeatherSaveData Saved;
    Weather->WriteSaveData(Saved);
    EXPECT_TRUE(Saved.bValid);
    EXPECT_EQ(Saved.Weather, static_cast<uint8>(EWeatherType::Fog));
    // The save holds the time remaining, not the end time, which would mean nothing on another
    // world's clock.
    EXPECT_NEAR(Saved.SecondsLeft, SecondsLeft(), 1e-3);
    EXPECT_FLOAT_EQ(Saved.FogAmount, 1.f);

    // A spell with nothing left still runs one more second.
    FWeatherSaveData Restore;
    Restore.bValid = true;
    Restore.Weather = static_cast<uint8>(EWeatherType::HighWind);
    Restore.SecondsLeft = 0.f;
    // Amounts outside 0 to 1 are clamped on loading: 3 becomes 1 and -1 becomes 0.
    Restore.RainAmount = 3.f;
    Restore.FogAmount = -1.f;
    Restore.Wetness = 0.4f;
    // The height is dropped before the length is made 1: (3, 4) has length 5, which gives (0.6,
    // 0.8).
    Restore.WindDirection = FVector(3.0, 4.0, 9.0);
    Changes.Reset();
    Weather->ApplySaveData(Restore);
    EXPECT_EQ(Weather->GetWeather(), EWeatherType::HighWind);
    EXPECT_NEAR(SecondsLeft(), 1.0, 1e-6);
    EXPECT_FLOAT_EQ(Weather->RainAmount, 1.f);
    EXPECT_FLOAT_EQ(Weather->FogAmount, 0.f);
    EXPECT_FLOAT_EQ(Weather->Wetness, 0.4f);
    EXPECT_NEAR(Weather->WindDirection.X, 0.6, 1e-6);
    EXPECT_NEAR(Weather->WindDirection.Y, 0.8, 1e-6);
    EXPECT_EQ(Weather->WindDirection.Z, 0.0);
    // Loading sets the type without a broadcast, so listeners do not take a restored spell for a
    // change of weather.
    EXPECT_TRUE(Changes.IsEmpty());

    // A saved direction with nothing in it leaves the current one; a vertical one cannot be flattened.
    Restore.WindDirection = FVector(0.0, 0.00005, 0.0);
    Weather->ApplySaveData(Restore);
    EXPECT_NEAR(Weather->WindDirection.X, 0.6, 1e-6);
    // This direction has length, so it is not turned away as empty; losing its Z leaves nothing to
    // normalise, and the result is the zero vector.
    Restore.WindDirection = FVector(0.0, 0.0, 1.0);
    Weather->ApplySaveData(Restore);
    EXPECT_EQ(Weather->WindDirection, FVector(0.0, 0.0, 0.0));

    FWeatherSaveData Invalid = Restore;
    Invalid.bValid = false;
    // A different type from the current one, so the check below would notice if the invalid save
    // were applied after all.
    Invalid.Weather = static_cast<uint8>(EWeatherType::Rain);
    Weather->ApplySaveData(Invalid);
    FWeatherSaveData Unknown = Restore;
    Unknown.Weather = 6;
    Weather->ApplySaveData(Unknown);
    EXPECT_EQ(Weather->GetWeather(), EWeatherType::HighWind);

    FWeatherSaveData Fresh;
    // A negative end time marks a spell that has not started, so there is nothing worth saving and
    // the data stays invalid.
    Weather->WeatherEndTime = -1.0;
    Weather->WriteSaveData(Fresh);
    EXPECT_FALSE(Fresh.bValid);
}

TEST_F(WeatherTest, ConsoleCommandsPickTypesByPrefixAndReportStatus)
{
    struct FCase
    {
        const TCHAR* Line;
        EWeatherType Expected;
    };
    // The order matters: the bare Weather.Set must leave the type alone, which shows as the
    // HighWind of the entry before it, and snow comes last because the check after the loop
    // expects the Winter that it forces.
    const FCase Cases[] = {
        {TEXT("Weather.Set RAINY"), EWeatherType::Rain},        {TEXT("Weather.Set fog"), EWeatherType::Fog},
        {TEXT("Weather.Set highwind"), EWeatherType::HighWind}, {TEXT("Weather.Set Storm"), EWeatherType::Storm},
        {TEXT("Weather.Set sunny"), EWeatherType::Clear},       {TEXT("Weather.Set Wind"), EWeatherType::HighWind},
        {TEXT("Weather.Set"), EWeatherType::HighWind},          {TEXT("Weather.Set snow"), EWeatherType::Snow},
    };
    for (const FCase& Case : Cases)
    {
        IConsoleManager::Get().ProcessUserConsoleInput(Case.Line, Play.World());
        EXPECT_EQ(Weather->GetWeather(), Case.Expected) << Case.Line;
    }
    EXPECT_EQ(UWinterRoadSubsystem::GetSeasonOverride(), static_cast<int32>(EGameSeason::Winter));

    // The loop left Winter forced, so the override is lifted first; otherwise the check below
    // could not tell that Weather.Snow forces the season too.
    UWinterRoadSubsystem::SetSeasonOverride(-1);
    Weather->SetWeather(EWeatherType::Clear, false);
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Weather.Snow"), Play.World());
    EXPECT_EQ(Weather->GetWeather(), EWeatherType::Snow);
    EXPECT_TRUE(UWinterRoadSubsystem::IsSeasonForced());

    Weather->SetWeather(EWeatherType::Rain, false);
    // The fraction keeps the value clear of a rounding edge, so it prints as 120. Nothing is
    // stepped between these writes and the command, so no tick can move the amounts.
    Weather->WeatherEndTime = Play.World()->GetTimeSeconds() + 120.2;
    Weather->RainAmount = 1.f;
    Weather->FogAmount = 0.f;
    Weather->WindAmount = 0.25f;
    Weather->SnowAmount = 0.5f;
    Weather->Wetness = 1.f;
    FLogCapture Log;
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Weather.Status"), Play.World());
    EXPECT_TRUE(
        Log.Contains(TEXT("Weather: Rain (120 s left) rain 1.00 fog 0.00 wind 0.25 snow 0.50 wet 1.00 grip x0.72")));
}

TEST_F(WeatherSceneTest, FogSunAndSkyLightFollowTheWeatherFromTheirBaseValues)
{
    AExponentialHeightFog* FogActor = Cast<AExponentialHeightFog>(
        UGameplayStatics::GetActorOfClass(Play.World(), AExponentialHeightFog::StaticClass()));
    ADirectionalLight* SunActor =
        Cast<ADirectionalLight>(UGameplayStatics::GetActorOfClass(Play.World(), ADirectionalLight::StaticClass()));
    ASkyLight* SkyActor = Cast<ASkyLight>(UGameplayStatics::GetActorOfClass(Play.World(), ASkyLight::StaticClass()));
    ASSERT_TRUE(FogActor && SunActor && SkyActor);
    FogActor->GetComponent()->FogDensity = 0.02f;
    SunActor->GetLightComponent()->Intensity = 10.f;
    SkyActor->GetLightComponent()->Intensity = 2.f;
    // Forgetting the actors and zeroing the scan timer makes the next tick look them up again and
    // take the values just written as their base values.
    Weather->HeightFog = nullptr;
    Weather->SunLight = nullptr;
    Weather->SkyLight = nullptr;
    Weather->SceneScanTimer = 0.f;

    GetMutableDefault<UWeatherSettings>()->TransitionSeconds = 0.f;
    Weather->SetWeather(EWeatherType::Fog, false);
    Play.StepSeconds(1.5);
    // Full fog: density max(0.02 x 12, 0.06); sun x 0.6; sky half as much.
    EXPECT_NEAR(FogActor->GetComponent()->FogDensity, 0.24f, 1e-5);
    EXPECT_NEAR(SunActor->GetLightComponent()->Intensity, 6.f, 1e-4);
    // The sun loses 40 %, from 10 to 6, and the sky light half that share, 20 %, from 2 to 1.6.
    EXPECT_NEAR(SkyActor->GetLightComponent()->Intensity, 1.6f, 1e-4);

    Weather->SetWeather(EWeatherType::Clear, false);
    Play.StepSeconds(1.5);
    // The exact return shows that each value is worked out from the stored base; scaling the
    // previous frame's value would have drifted away from it.
    EXPECT_NEAR(FogActor->GetComponent()->FogDensity, 0.02f, 1e-5);
    EXPECT_NEAR(SunActor->GetLightComponent()->Intensity, 10.f, 1e-4);
    EXPECT_NEAR(SkyActor->GetLightComponent()->Intensity, 2.f, 1e-4);
}

TEST_F(WeatherTest, ParameterCollectionCarriesWetnessWindAndTheClocksNightLight)
{
    UMaterialParameterCollection* Collection =
        NewObject<UMaterialParameterCollection>(nullptr, FName("MPC_WeatherTest"));
    for (const TCHAR* Name : {TEXT("Wetness"), TEXT("Wind"), TEXT("NightLight")})
        Collection->ScalarParameters.Add({FName(Name), -5.f});
    GetMutableDefault<UWeatherSettings>()->WeatherParameters = Collection;
    auto Parameter = [&](const TCHAR* Name) {
        return UKismetMaterialLibrary::GetScalarParameterValue(Play.World(), Collection, FName(Name));
    };

    GetMutableDefault<UWeatherSettings>()->TransitionSeconds = 0.f;
    Weather->SetWeather(EWeatherType::Storm, false);
    Play.StepSeconds(1.5);
    EXPECT_FLOAT_EQ(Parameter(TEXT("Wetness")), 1.f);
    EXPECT_FLOAT_EQ(Parameter(TEXT("Wind")), 0.9f);
    EXPECT_FLOAT_EQ(Parameter(TEXT("NightLight")), 0.f); // no clock in the level

    ADayNightCycleManager* Clock = Play.Spawn<ADayNightCycleManager>();
    ASSERT_NE(Clock, nullptr);
    Clock->DayLengthRealSecondsOverride = 1.0e9f; // the clock stands still while the test steps
    // Pairs of hour and expected light. It fades out in a straight line from 6:00 to 7:30 and in
    // again from 18:00 to 20:00, so 6:45 and 19:00 both give one half.
    const float Cases[][2] = {
        {0.f, 1.f},  {6.f, 1.f},   {6.75f, 0.5f}, {7.5f, 0.f},  {12.f, 0.f},
        {18.f, 0.f}, {19.f, 0.5f}, {20.f, 1.f},   {23.5f, 1.f},
    };
    for (const auto& Case : Cases)
    {
        Clock->TimeOfDay = Case[0];
        Play.Step(1);
        EXPECT_NEAR(Parameter(TEXT("NightLight")), Case[1], 1e-3) << "hour " << Case[0];
    }
}

TEST_F(WeatherTest, AMissingLoopSoundIsLookedForAgainOnlyWhenItsPathChanges)
{
    UWeatherSettings* Config = GetMutableDefault<UWeatherSettings>();
    Config->RainLoop = FSoftObjectPath(TEXT("/Game/Missing/Amb_NoRain.Amb_NoRain"));
    // The wind loop does exist, so its component shows that sound works here and that only the
    // missing path keeps the rain silent.
    Config->WindLoop = MakeSound(TEXT("WindLoopMissingTest"), true);
    Config->TransitionSeconds = 0.f;
    Weather->SetWeather(EWeatherType::Storm, false);
    Play.StepSeconds(0.5);
    EXPECT_EQ(Weather->RainAudio, nullptr);
    ASSERT_NE(Weather->WindAudio, nullptr);

    // A loop that now names a sound that is there plays at once.
    Config->RainLoop = MakeSound(TEXT("RainLoopFoundTest"), true);
    Play.Step(1);
    ASSERT_NE(Weather->RainAudio, nullptr);
    EXPECT_TRUE(Weather->RainAudio->IsPlaying());
}

TEST_F(WeatherTest, SoundLoopsFollowRainAndWindAndStopWhenQuiet)
{
    UWeatherSettings* Config = GetMutableDefault<UWeatherSettings>();
    Config->RainLoop = MakeSound(TEXT("RainLoopTest"), true);
    Config->WindLoop = MakeSound(TEXT("WindLoopTest"), true);
    Config->TransitionSeconds = 0.f;

    Play.Step(2);
    // A component is not made until there is something to hear, so null is the expected state and
    // users of these pointers must allow for it.
    EXPECT_EQ(Weather->RainAudio, nullptr); // nothing to hear in clear weather
    EXPECT_EQ(Weather->WindAudio, nullptr);

    Weather->SetWeather(EWeatherType::Storm, false);
    Play.StepSeconds(1.5);
    ASSERT_TRUE(Weather->RainAudio && Weather->WindAudio);
    EXPECT_TRUE(Weather->RainAudio->IsPlaying());
    EXPECT_FLOAT_EQ(Weather->RainAudio->VolumeMultiplier, 0.8f);
    // The wind loop takes 0.9 of the wind amount plus 0.15 of the rain amount: 0.81 + 0.15 = 0.96
    // in a full storm.
    EXPECT_FLOAT_EQ(Weather->WindAudio->VolumeMultiplier, 0.9f * 0.9f + 0.15f);
    EXPECT_FLOAT_EQ(Weather->RainAudio->PitchMultiplier, 1.f);

    // Fog: the rain loop falls silent and stops, the wind loop goes with the last of the storm.
    UAudioComponent* Rain = Weather->RainAudio;
    Weather->SetWeather(EWeatherType::Fog, false);
    Play.StepSeconds(1.5);
    EXPECT_FALSE(Weather->RainAudio->IsPlaying());
    EXPECT_FALSE(Weather->WindAudio->IsPlaying());

    // The component is kept and started again by the next rain.
    Weather->SetWeather(EWeatherType::Rain, false);
    Play.StepSeconds(0.5);
    EXPECT_EQ(Weather->RainAudio, Rain);
    EXPECT_TRUE(Rain->IsPlaying());
    // Half a second into a one-second blend the rain stands at 0.5, so its loop plays at 0.8 x 0.5
    // = 0.4 and the wind loop at 0.15 x 0.5 = 0.075.
    EXPECT_NEAR(Rain->VolumeMultiplier, 0.4f, 0.02f);
    EXPECT_NEAR(Weather->WindAudio->VolumeMultiplier, 0.075f, 0.005f); // rain alone still stirs the wind loop
}

TEST_F(WeatherTest, ThunderRollsAtItsGapsInAStormAndNeverInRain)
{
    UWeatherSettings* Config = GetMutableDefault<UWeatherSettings>();
    Config->ThunderSound = MakeSound(TEXT("ThunderTest"), false);
    // Equal ends leave nothing to chance, so every gap is four seconds and the rolls can be
    // counted exactly.
    Config->ThunderIntervalSeconds = FVector2D(4.0, 4.0);
    Config->TransitionSeconds = 0.f;
    auto Playing = [&] {
        TArray<FActiveSound> Sounds;
        FAudioDevice::GetForWorld(Play.World())->GetActiveSounds(Sounds);
        return Sounds.FilterByPredicate([&](const FActiveSound& S) { return S.Sound == Config->ThunderSound.Get(); }).Num();
    };

    Weather->SetWeather(EWeatherType::Rain, false);
    Play.StepSeconds(20.0);
    EXPECT_EQ(Weather->ThunderRolls, 0) << "rain alone brings no thunder";

    // The first roll a quarter of a gap into the storm (1 s), then one every 4 s: 1, 5, 9.
    Weather->SetWeather(EWeatherType::Storm, false);
    Play.StepSeconds(1.5);
    EXPECT_EQ(Weather->ThunderRolls, 1);
    EXPECT_EQ(Playing(), 1) << "heard";
    // 9.5 s into the storm, so the rolls at 1, 5 and 9 s have happened and the next would come at
    // 13 s.
    Play.StepSeconds(8.0);
    EXPECT_EQ(Weather->ThunderRolls, 3);

    Weather->SetWeather(EWeatherType::Fog, false);
    // Ten more seconds of storm would have brought the rolls at 13 and 17 s, so an unchanged count
    // means that thunder stopped with it.
    Play.StepSeconds(10.0);
    EXPECT_EQ(Weather->ThunderRolls, 3) << "the storm is over";
}

TEST_F(WeatherTest, GustsBlowOverOnlyHomeBinsWithinTheirBandAroundThePlayer)
{
    UWeatherSettings* Config = GetMutableDefault<UWeatherSettings>();
    // A certain gust every 0.2 s, so a bin that is still full was spared by a rule and not by
    // luck.
    Config->BinGustChance = 1.f;
    Config->BinGustIntervalSeconds = 0.2f;
    Config->BinBlownOverSound = MakeSound(TEXT("BinHitTest"), false);
    Config->TransitionSeconds = 0.f;

    const FVector PawnLocation = Controller->GetPawn()->GetActorLocation();
    auto SpawnBin = [&](double DistanceCm, bool bPhysics) {
        AWasteBin* Bin = Play.Spawn<AWasteBin>(PawnLocation + FVector(DistanceCm, 0.0, 500.0));
        Bin->CurrentFillKg = 40.f;
        Bin->Mesh->SetSimulatePhysics(bPhysics);
        return Bin;
    };
    AWasteBin* TooClose = SpawnBin(700.0, true);
    // 3000 cm lies inside the band. The put-away and the fixed bin stand close to that distance as
    // well, so only their state can keep them full.
    AWasteBin* InReach = SpawnBin(3000.0, true);
    AWasteBin* TooFar = SpawnBin(6100.0, true);
    AWasteBin* PutAway = SpawnBin(3300.0, true); // clear of InReach, so the two bodies never push each other
    PutAway->bPutAway = true;
    AWasteBin* Refuses = SpawnBin(3500.0, false); // fixed in place: it cannot fall
    Play.Step(1);

    // Fog is calm: no gusts at all.
    Weather->SetWeather(EWeatherType::Fog, false);
    Play.StepSeconds(3.0);
    EXPECT_FLOAT_EQ(InReach->CurrentFillKg, 40.f);

    Weather->SetWeather(EWeatherType::HighWind, false);
    // The wind needs a second to build up, so the number of gusts that hit is not fixed; it is
    // worked out from the fill below.
    Play.StepSeconds(2.0);
    // Each gust spills a fifth of what is left (the headless bin stays on its spot, so it can go again).
    ASSERT_LT(InReach->CurrentFillKg, 40.f);
    // Each fall leaves 0.8 of the fill, so the count is a logarithm to base 0.8: 40 falls to 32
    // and then 25.6, and log(0.64) / log(0.8) = 2. Rounding only removes float error, because the
    // check below demands that the fill really is that power: 30 kg would round to one fall but
    // does not match 32.
    const int32 Knocks = FMath::RoundToInt(std::log(InReach->CurrentFillKg / 40.0) / std::log(0.8));
    EXPECT_GE(Knocks, 1);
    EXPECT_NEAR(InReach->CurrentFillKg, 40.0 * std::pow(0.8, Knocks), 1e-3);
    for (const AWasteBin* Safe : {TooClose, TooFar, PutAway, Refuses})
        EXPECT_FLOAT_EQ(Safe->CurrentFillKg, 40.f);

    TArray<FActiveSound> Sounds;
    FAudioDevice::GetForWorld(Play.World())->GetActiveSounds(Sounds);
    int32 BinHits = 0;
    for (const FActiveSound& Sound : Sounds)
    {
        // Other sounds may be active too, such as the wind loop, so only the bin's own sound is
        // counted.
        if (Sound.Sound == Config->BinBlownOverSound.Get())
        {
            ++BinHits;
            EXPECT_NEAR(Sound.Volume, 0.8f, 1e-4);
        }
    }
    EXPECT_EQ(BinHits, Knocks); // one sound a fall; the bin that cannot fall made none
}
