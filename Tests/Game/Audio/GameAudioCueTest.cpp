// The money cues and the fine as the game plays them: money coming in and going out each sound their own
// cue, at most one a direction every 0.15 s, and a property fine sounds the fine beside the money going
// out; the sounds are the ones the game's configuration and damage settings name.
#include "Engine/Audio/ActiveSound.h"
#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Audio/SoundClass.h"
#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/AssetManifest.h"
#include "Kelpmoor/Audio/GameAudioSettings.h"
#include "Kelpmoor/Audio/GameAudioSubsystem.h"
#include "Kelpmoor/Audio/SorvoAudioMixSubsystem.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Events/LuckyFindSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Vehicle/VehicleDamageSubsystem.h"
#include "Support/PlayTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
int32 CuePlays(UWorld* World, const TCHAR* Name)
{
    TArray<FActiveSound> Sounds;
    FAudioDevice::GetForWorld(World)->GetActiveSounds(Sounds);
    return Sounds.FilterByPredicate([&](const FActiveSound& S) { return S.Sound && S.Sound->GetName() == Name; }).Num();
}
} // namespace

TEST(GameAudioCues, MoneyInAndOutSoundApartAndAFineSoundsItsOwnCue)
{
    FPlayTest Play;
    ASSERT_NE(Play.OpenBuiltLevel([](UWorld&) {}), nullptr);
    Play.Step(1);
    UWorld* World = Play.World();
    const UGameAudioSettings* Settings = GetDefault<UGameAudioSettings>();
    EXPECT_FLOAT_EQ(Settings->MoneySoundMinInterval, 0.15f);

    // A sale and a purchase at once both sound; a second sale straight after does not.
    UGameAudioSubsystem::PlayMoneyEarned(World);
    UGameAudioSubsystem::PlayMoneySpent(World);
    UGameAudioSubsystem::PlayMoneyEarned(World);
    Play.Step(1);
    EXPECT_EQ(CuePlays(World, TEXT("Money_In")), 1);
    EXPECT_EQ(CuePlays(World, TEXT("Money_Out")), 1);
    // The spacing of the money sounds is kept on the real clock: the test is about that time, and waits it out.
    std::this_thread::sleep_for(std::chrono::milliseconds(170));
    UGameAudioSubsystem::PlayMoneyEarned(World);
    Play.Step(1);
    EXPECT_EQ(CuePlays(World, TEXT("Money_In")), 2) << "0.17 s later it sounds again";

    // A fine: the money going out and the fine's own sound.
    std::this_thread::sleep_for(std::chrono::milliseconds(170));
    UVehicleDamageSubsystem* Damage = Play.GameInstance()->GetSubsystem<UVehicleDamageSubsystem>();
    ASSERT_NE(Damage, nullptr);
    Damage->ApplyPropertyFine(EPropertyFineCategory::Lamppost, EVehicleDamageTier::Minor, 40.f, 30.f);
    Play.Step(1);
    EXPECT_EQ(CuePlays(World, TEXT("Fine_Issued")), 1);
    EXPECT_EQ(CuePlays(World, TEXT("Money_Out")), 2);
}

namespace
{
// The cues on a pinned monotonic clock.
class GameAudioLimitsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FPlatformTime::SetTestOverride(Now);
        ASSERT_NE(Play.OpenBuiltLevel([](UWorld&) {}), nullptr);
        Play.Step(1);
        Audio = Play.GameInstance()->GetSubsystem<UGameAudioSubsystem>();
        ASSERT_NE(Audio, nullptr);
        UGameAudioSubsystem::LastPreviewSeconds = -1000.0;
    }
    void TearDown() override { FPlatformTime::ClearTestOverride(); }
    void At(double Seconds) { FPlatformTime::SetTestOverride(Now + Seconds); }

    double Now = 9000.0;
    FPlayTest Play;
    UGameAudioSubsystem* Audio = nullptr;
};
} // namespace

TEST_F(GameAudioLimitsTest, MoneyDirectionsAndClicksKeepTheirOwnLimits)
{
    const UGameAudioSettings* Settings = GetDefault<UGameAudioSettings>();
    EXPECT_FLOAT_EQ(Settings->UISoundMinInterval, 0.08f);
    // A sale and a purchase 0.05 s apart both sound; two sales 0.10 s apart sound once.
    UGameAudioSubsystem::PlayMoneyEarned(Play.World());
    At(0.05);
    UGameAudioSubsystem::PlayMoneySpent(Play.World());
    At(0.10);
    UGameAudioSubsystem::PlayMoneyEarned(Play.World());
    EXPECT_EQ(Audio->MoneyEarnedPlayed, 1);
    EXPECT_EQ(Audio->MoneySpentPlayed, 1);
    At(0.16);
    UGameAudioSubsystem::PlayMoneyEarned(Play.World());
    EXPECT_EQ(Audio->MoneyEarnedPlayed, 2);

    // Two clicks 0.05 s apart sound once; one 0.08 s after the first sounds.
    At(1.0);
    UGameAudioSubsystem::PlayUIClick(Play.World());
    At(1.05);
    UGameAudioSubsystem::PlayUIClick(Play.World());
    EXPECT_EQ(Audio->UIClicksPlayed, 1);
    At(1.08);
    UGameAudioSubsystem::PlayUIClick(Play.World());
    EXPECT_EQ(Audio->UIClicksPlayed, 2);
}

TEST_F(GameAudioLimitsTest, SliderPreviewsByCategory)
{
    auto Preview = [&](EGameVolumeCategory Category, double Seconds)
    {
        At(Seconds);
        UGameAudioSubsystem::PlayPreviewSound(Play.World(), Category);
    };
    // Dragging the Vehicle slider: the horn at most every 0.15 s.
    for (int32 Step = 0; Step < 10; ++Step) Preview(EGameVolumeCategory::Vehicle, Step * 0.06);
    Play.Step(1);
    EXPECT_EQ(Audio->PreviewsPlayed, 4);
    EXPECT_GE(CuePlays(Play.World(), TEXT("Horn_1")), 1);
    // Music, Ambient and Aircraft have no preview.
    Preview(EGameVolumeCategory::Music, 2.0);
    Preview(EGameVolumeCategory::Ambient, 3.0);
    Preview(EGameVolumeCategory::Aircraft, 4.0);
    EXPECT_EQ(Audio->PreviewsPlayed, 4);
    // Master and Effects share the effects sound and the same limit.
    Preview(EGameVolumeCategory::Master, 5.0);
    Preview(EGameVolumeCategory::Effects, 5.1);
    EXPECT_EQ(Audio->PreviewsPlayed, 5);
    // UI is the click, under the click's own limit.
    const int32 Clicks = Audio->UIClicksPlayed;
    Preview(EGameVolumeCategory::UI, 6.0);
    Preview(EGameVolumeCategory::UI, 6.05);
    Preview(EGameVolumeCategory::UI, 6.1);
    EXPECT_EQ(Audio->UIClicksPlayed, Clicks + 2);
}

TEST_F(GameAudioLimitsTest, GameEventsSoundTheirCues)
{
    Audio->HandleContractCompleted(FFactoryContract());
    Audio->HandleLevelUp(3);
    Audio->NotifyHiddenItemFound();
    Play.GameInstance()->GetSubsystem<ULuckyFindSubsystem>()->OnLuckyFind.Broadcast(FLuckyFindResult());
    Play.Step(1);
    for (const TCHAR* Cue : {TEXT("Contract_Complete"), TEXT("Level_Up"), TEXT("Hidden_Item_Found"), TEXT("Lucky_Find")})
        EXPECT_GE(CuePlays(Play.World(), Cue), 1) << Cue;
}

// The player's volumes through the mix: master times category, for the six classes, and the music
// class's child (the radio) with it; applying again pushes nothing more and overwrites the values.
TEST_F(GameAudioLimitsTest, TheMixScalesEachClassByItsVolumeTimesTheMaster)
{
    USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    ASSERT_NE(User, nullptr);
    const float OldMaster = User->MasterVolume, OldMusic = User->MusicVolume;
    User->MasterVolume = 0.5f;
    User->MusicVolume = 0.8f;
    USorvoAudioMixSubsystem* Mix = Play.World()->GetSubsystem<USorvoAudioMixSubsystem>();
    ASSERT_NE(Mix, nullptr);
    ASSERT_TRUE(Mix->bMixPushed);
    Mix->ApplyVolumeMix();
    Mix->ApplyVolumeMix();
    Play.Step(6);
    FAudioDevice* Device = FAudioDevice::GetForWorld(Play.World());
    USoundClass* Music = GetDefault<UGameAudioSettings>()->MusicClass.LoadSynchronous();
    USoundClass* Radio = Cast<USoundClass>(StaticLoadObject(USoundClass::StaticClass(), nullptr, TEXT("/Game/Audio/SC_Radio.SC_Radio")));
    USoundClass* Effects = GetDefault<UGameAudioSettings>()->EffectsClass.LoadSynchronous();
    ASSERT_NE(Music, nullptr);
    ASSERT_NE(Radio, nullptr);
    EXPECT_NEAR(Device->GetMixVolumeForClass(Music), 0.4f, 1e-4f);
    EXPECT_NEAR(Device->GetMixVolumeForClass(Radio), 0.4f, 1e-4f);
    EXPECT_NEAR(Device->GetMixVolumeForClass(Effects), 0.5f * User->EffectsVolume, 1e-4f);
    EXPECT_NE(Mix->LastAppliedText.Find(TEXT("SC_Music=0.40")), INDEX_NONE) << *Mix->LastAppliedText;
    User->MasterVolume = OldMaster;
    User->MusicVolume = OldMusic;
}

// Every sound of the game's content sits in one of the volume classes (tests' own sounds aside).
TEST(GameAudioClasses, EverySoundOfTheGameHasAVolumeClass)
{
    FAssetManifest& Manifest = FAssetManifest::Get();
    int32 Checked = 0;
    for (const FString& Path : Manifest.GetAssetPaths(TEXT("Sounds")))
    {
        if (Path.StartsWith(TEXT("/Game/Test/"))) continue;
        const USoundBase* Sound = Cast<USoundBase>(StaticLoadObject(USoundBase::StaticClass(), nullptr, *Path));
        ASSERT_NE(Sound, nullptr) << *Path;
        EXPECT_NE(Sound->GetSoundClass(), nullptr) << *Path << " has no sound class";
        ++Checked;
    }
    EXPECT_GT(Checked, 100);
}
