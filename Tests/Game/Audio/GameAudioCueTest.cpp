// The money cues and the fine as the game plays them: money coming in and going out each sound their own
// cue, at most one a direction every 0.15 s, and a property fine sounds the fine beside the money going
// out; the sounds are the ones the game's configuration and damage settings name.
#include "Engine/Audio/ActiveSound.h"
#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/SoundBase.h"
#include "Kelpmoor/Audio/GameAudioSettings.h"
#include "Kelpmoor/Audio/GameAudioSubsystem.h"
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
