// The volume classes as the player hears them: the town in a window, its mix written by SDL's disk audio
// driver, every volume but the menu sounds' set to 0 in the player's settings. Without a command the mix
// is silent; "Radio.Next" typed four seconds in sounds the dial's squelch; with the menu volume at 0 as
// well, the same run is silent again. Skips without a display.
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/String.h"
#include "Support/GameProcess.h"
#include "Support/NewGameIntroConfig.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int RadioMixRate = 48000;
constexpr int Window = RadioMixRate / 20;

// The loudness of each 50 ms of the mix (interleaved stereo floats).
std::vector<double> WindowLoudness(const std::string& File)
{
    std::ifstream In(File, std::ios::binary);
    std::vector<char> Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    const float* Samples = reinterpret_cast<const float*>(Bytes.data());
    const size_t Frames = Bytes.size() / 8;
    std::vector<double> Out;
    for (size_t Start = 0; Start + Window <= Frames; Start += Window)
    {
        double Energy = 0.0;
        for (int I = 0; I < Window; ++I)
        {
            const double Mono = 0.5 * (Samples[(Start + I) * 2] + Samples[(Start + I) * 2 + 1]);
            Energy += Mono * Mono;
        }
        Out.push_back(std::sqrt(Energy / Window));
    }
    return Out;
}

class RadioSoundWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display can be opened";
        SDL_Quit();
        Saved = FString(std::getenv("KP_SAVED_DIR") ? std::getenv("KP_SAVED_DIR") : "/tmp") + TEXT("/RadioSound");
    }

    struct FRunSetup
    {
        FString Dir;
        std::string Mix, Script;
        float UIVolume = 1.f;
        FGameRun Game;
    };

    // A run of the town with the UI volume given (every other volume 0), optionally with Radio.Next at
    // frame 120, in a Saved folder of its own.
    FRunSetup Prepare(const TCHAR* Name, float UIVolume, bool bTune)
    {
        FRunSetup Setup;
        Setup.Dir = Saved + TEXT("_") + Name;
        Setup.UIVolume = UIVolume;
        IFileManager::Get().DeleteDirectory(*Setup.Dir, false, true);
        IFileManager::Get().MakeDirectory(*FPaths::Combine(Setup.Dir, TEXT("SaveGames")), true);
        SkipNewGameIntroIn(Setup.Dir);
        FFileHelper::SaveStringToFile(
            FString::Printf(TEXT("[/Script/Kelpmoor.SorvoGameUserSettings]\nMasterVolume=1\nMusicVolume=0\nAmbientVolume=0\n"
                                 "VehicleVolume=0\nEffectsVolume=0\nUIVolume=%g\nAircraftVolume=0\n"), UIVolume),
            *FPaths::Combine(Setup.Dir, TEXT("Config/GameUserSettings.ini")));
        Setup.Mix = std::string(*Setup.Dir) + ".mix";
        Setup.Script = std::string(*Setup.Dir) + ".input.txt";
        std::remove(Setup.Mix.c_str());
        std::ofstream(Setup.Script) << (bTune ? "120 exec Radio.Next\n" : "");
        return Setup;
    }

    // The three runs side by side (each process its own window and mix file); the loudness of each mix.
    std::vector<std::vector<double>> RunAll(std::vector<FRunSetup>& Setups)
    {
        std::vector<std::thread> Threads;
        for (FRunSetup& Setup : Setups)
            Threads.emplace_back([&Setup]()
            {
                Setup.Game = RunGameProcess(
                    FString(KP_GAME_EXECUTABLE),
                    FString::Printf(TEXT("L_World -ResX=480 -ResY=270 -FixedDt=0.0333333 -MaxFPS=30 -Frames=240 -InputScript=%s"),
                                    Setup.Script.c_str()),
                    Setup.Dir, false, TEXT("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=") + FString(Setup.Mix.c_str()));
            });
        for (std::thread& Thread : Threads) Thread.join();
        std::vector<std::vector<double>> Out;
        for (const FRunSetup& Setup : Setups)
        {
            EXPECT_EQ(Setup.Game.ExitStatus, 0) << *Setup.Game.Output;
            EXPECT_NE(Setup.Game.Output.Find(TEXT("Audio device open (disk)")), INDEX_NONE) << *Setup.Game.Output;
            EXPECT_NE(Setup.Game.Output.Find(FString::Printf(
                          TEXT("SC_Music=0.00 SC_Ambient=0.00 SC_Vehicle=0.00 SC_Effects=0.00 SC_UI=%.2f"), Setup.UIVolume)),
                      INDEX_NONE) << *Setup.Game.Output;
            Out.push_back(WindowLoudness(Setup.Mix));
        }
        return Out;
    }
    FString Saved;
};

int LoudWindows(const std::vector<double>& Loudness)
{
    int Count = 0;
    for (double Value : Loudness) Count += Value > 1e-4;
    return Count;
}

TEST_F(RadioSoundWindowTest, OnlyTheMenuSoundsClassIsHeardAndTheDialsSquelchIsOne)
{
    std::vector<FRunSetup> Setups;
    Setups.push_back(Prepare(TEXT("Quiet"), 1.f, false));
    Setups.push_back(Prepare(TEXT("Tuned"), 1.f, true));
    Setups.push_back(Prepare(TEXT("Muted"), 0.f, true));
    const std::vector<std::vector<double>> Mixes = RunAll(Setups);
    const std::vector<double>& Quiet = Mixes[0];
    const std::vector<double>& Tuned = Mixes[1];
    ASSERT_GT(Quiet.size(), size_t(100)) << "the mix is too short";
    EXPECT_EQ(LoudWindows(Quiet), 0) << "engine, traffic, ambience and music are all at 0";

    ASSERT_GT(Tuned.size(), size_t(100));
    const int Loud = LoudWindows(Tuned);
    EXPECT_GE(Loud, 2) << "the squelch of the dial is heard";
    EXPECT_LE(Loud, 12) << "and only the squelch, a quarter of a second";

    ASSERT_GT(Mixes[2].size(), size_t(100));
    EXPECT_EQ(LoudWindows(Mixes[2]), 0) << "with the menu sounds at 0 too, nothing";
}
} // namespace
