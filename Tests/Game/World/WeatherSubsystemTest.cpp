#include <gtest/gtest.h>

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
#include "Engine/Render/SkyLight.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/World/WeatherSettings.h"
#include "Kelpmoor/World/WeatherSubsystem.h"
#include "Kelpmoor/World/WinterRoadSubsystem.h"
#include "Support/PlayTest.h"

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
const TCHAR* ClearingMessage = TEXT("The weather's clearing up.");

// A level with a Kelpmoor player driving a pawn (the weather runs only then); the settings and the
// season override are restored afterwards.
class WeatherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(EGameSeason::Spring));
        UWeatherSettings* Config = GetMutableDefault<UWeatherSettings>();
        SavedProfiles = Config->Profiles;
        SavedTransitionSeconds = Config->TransitionSeconds;
        SavedEnable = Config->bEnableWeather;

        FUIViewport::Get().Reset();
        FWidgetInput::Get().Reset();
        Play.OpenBuiltLevel([this](UWorld& World) {
            World.GameModeOverride = AWeatherTestGameMode::StaticClass();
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
        Weather->OnWeatherChanged.AddLambda([this](EWeatherType Type) { Changes.Add(Type); });
    }

    void TearDown() override
    {
        UWeatherSettings* Config = GetMutableDefault<UWeatherSettings>();
        Config->Profiles = SavedProfiles;
        Config->TransitionSeconds = SavedTransitionSeconds;
        Config->bEnableWeather = SavedEnable;
        UWinterRoadSubsystem::SetSeasonOverride(-1);
        FWidgetInput::Get().Reset();
    }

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

    double SecondsLeft() const { return Weather->WeatherEndTime - Play.World()->GetTimeSeconds(); }

    static FWeatherProfile Profile(EWeatherType Type, float Weight)
    {
        FWeatherProfile Row;
        Row.Type = Type;
        Row.Weight = Weight;
        Row.MinMinutes = 2.f;
        Row.MaxMinutes = 3.f;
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
};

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
    EXPECT_NEAR(Weather->WindDirection.Size(), 1.0, 1e-6);
    EXPECT_EQ(Weather->WindDirection.Z, 0.0);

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
    };
    const FCase Cases[] = {
        {"all weights zero",
         {Profile(EWeatherType::Rain, 0.f), Profile(EWeatherType::Fog, 0.f)},
         EWeatherType::Fog,
         EGameSeason::Spring,
         EWeatherType::Clear,
         true},
        {"rain never follows rain",
         {Profile(EWeatherType::Rain, 5.f)},
         EWeatherType::Rain,
         EGameSeason::Spring,
         EWeatherType::Clear,
         true},
        {"clear may follow clear",
         {Profile(EWeatherType::Clear, 5.f)},
         EWeatherType::Clear,
         EGameSeason::Summer,
         EWeatherType::Clear,
         false},
        {"no snow outside winter",
         {Profile(EWeatherType::Snow, 100.f), Profile(EWeatherType::Fog, 0.01f)},
         EWeatherType::Clear,
         EGameSeason::Autumn,
         EWeatherType::Fog,
         true},
        {"snow in winter",
         {Profile(EWeatherType::Snow, 1.f)},
         EWeatherType::Clear,
         EGameSeason::Winter,
         EWeatherType::Snow,
         true},
        {"no storm when rain has no odds",
         {Profile(EWeatherType::Storm, 100.f), Profile(EWeatherType::Fog, 0.01f)},
         EWeatherType::Clear,
         EGameSeason::Summer,
         EWeatherType::Fog,
         true},
    };
    GetMutableDefault<UWeatherSettings>()->SeasonalWeather[1].Rain = 0.f; // summer's storm odds go with its rain
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        GetMutableDefault<UWeatherSettings>()->Profiles = Case.Profiles;
        UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(Case.Season));
        for (int32 Draw = 0; Draw < 20; ++Draw)
        {
            Weather->Weather = Case.Current;
            Changes.Reset();
            Weather->WeatherEndTime = -2.0;
            Weather->PickNextWeather();
            EXPECT_EQ(Weather->GetWeather(), Case.Expected);
            EXPECT_GT(Weather->WeatherEndTime, 0.0);
            EXPECT_EQ(Changes.Num(), Case.bNotified ? 1 : 0);
        }
    }
    GetMutableDefault<UWeatherSettings>()->SeasonalWeather[1].Rain = 0.3f;
}

TEST_F(WeatherTest, SnowOutsideWinterEndsAtOnceWithTheClearingAnnouncement)
{
    UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(EGameSeason::Winter));
    Weather->SetWeather(EWeatherType::Snow, false);
    Play.Step(1);
    EXPECT_EQ(Weather->GetWeather(), EWeatherType::Snow);

    UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(EGameSeason::Spring));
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
    EXPECT_EQ(Changes.Last(), EWeatherType::Clear);
}

TEST_F(WeatherTest, AmountsBlendTowardTheTypeAndTransitionsTakeAtLeastASecond)
{
    GetMutableDefault<UWeatherSettings>()->TransitionSeconds = 0.f;
    Weather->SetWeather(EWeatherType::Storm, false);
    Play.StepSeconds(0.5);
    EXPECT_NEAR(Weather->RainAmount, 0.5f, 0.02f);
    Play.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Weather->RainAmount, 1.f);
    EXPECT_FLOAT_EQ(Weather->WindAmount, 0.9f);
    EXPECT_FLOAT_EQ(Weather->FogAmount, 0.f);
    EXPECT_FLOAT_EQ(Weather->Wetness, 1.f);

    Weather->SetWeather(EWeatherType::Snow, false); // blends in even though spring ends it next frame
    EXPECT_EQ(Weather->GetWeather(), EWeatherType::Snow);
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
    EXPECT_NEAR(UWeatherSubsystem::GetGripMultiplier(Controller->GetPawn()), 0.72f, 1e-5);
    EXPECT_NEAR(UWeatherSubsystem::GetBrakeMultiplier(Controller->GetPawn()), 0.8f, 1e-5);

    Weather->SetWeather(EWeatherType::Clear, false);
    Play.StepSeconds(45.0);
    EXPECT_FLOAT_EQ(Weather->RainAmount, 0.f);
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
    EXPECT_NEAR(Saved.SecondsLeft, SecondsLeft(), 1e-3);
    EXPECT_FLOAT_EQ(Saved.FogAmount, 1.f);

    // A spell with nothing left still runs one more second.
    FWeatherSaveData Restore;
    Restore.bValid = true;
    Restore.Weather = static_cast<uint8>(EWeatherType::HighWind);
    Restore.SecondsLeft = 0.f;
    Restore.RainAmount = 3.f;
    Restore.FogAmount = -1.f;
    Restore.Wetness = 0.4f;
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
    EXPECT_TRUE(Changes.IsEmpty());

    // A saved direction with nothing in it leaves the current one; a vertical one cannot be flattened.
    Restore.WindDirection = FVector(0.0, 0.00005, 0.0);
    Weather->ApplySaveData(Restore);
    EXPECT_NEAR(Weather->WindDirection.X, 0.6, 1e-6);
    Restore.WindDirection = FVector(0.0, 0.0, 1.0);
    Weather->ApplySaveData(Restore);
    EXPECT_EQ(Weather->WindDirection, FVector(0.0, 0.0, 0.0));

    FWeatherSaveData Invalid = Restore;
    Invalid.bValid = false;
    Invalid.Weather = static_cast<uint8>(EWeatherType::Rain);
    Weather->ApplySaveData(Invalid);
    FWeatherSaveData Unknown = Restore;
    Unknown.Weather = 6;
    Weather->ApplySaveData(Unknown);
    EXPECT_EQ(Weather->GetWeather(), EWeatherType::HighWind);

    FWeatherSaveData Fresh;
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

    UWinterRoadSubsystem::SetSeasonOverride(-1);
    Weather->SetWeather(EWeatherType::Clear, false);
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Weather.Snow"), Play.World());
    EXPECT_EQ(Weather->GetWeather(), EWeatherType::Snow);
    EXPECT_TRUE(UWinterRoadSubsystem::IsSeasonForced());

    Weather->SetWeather(EWeatherType::Rain, false);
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
    EXPECT_NEAR(SkyActor->GetLightComponent()->Intensity, 1.6f, 1e-4);

    Weather->SetWeather(EWeatherType::Clear, false);
    Play.StepSeconds(1.5);
    EXPECT_NEAR(FogActor->GetComponent()->FogDensity, 0.02f, 1e-5);
    EXPECT_NEAR(SunActor->GetLightComponent()->Intensity, 10.f, 1e-4);
    EXPECT_NEAR(SkyActor->GetLightComponent()->Intensity, 2.f, 1e-4);
}
