#pragma once
// Starting the game executable in its window for the window tests: whether a display opens, a run with its
// printed output, a Saved folder of a test's own and a fixture base for the tests that play input scripts.
#include "Engine/Core/FileManager.h"
#include "Engine/Core/String.h"
#include "Support/NewGameIntroConfig.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Whether a window can be opened here (the tests skip without one).
inline bool WindowTestDisplayOpens()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_Quit();
    return true;
}

// Runs the game with Arguments in a window as fast as it can go, silent (then the options in Tail), its Saved
// folder at Saved and no standard input; returns what it printed (output and errors). OutExitCode, when
// given, gets pclose's status.
inline std::string RunWindowTestGame(const FString& Saved, const FString& Arguments, int* OutExitCode = nullptr,
                                     const FString& Tail = FString())
{
    const FString Command = FString::Printf(TEXT("KP_SAVED_DIR=%s %s %s -MaxFPS=0 -NoVSync -NoSound%s < /dev/null 2>&1"), *Saved,
                                            KP_GAME_EXECUTABLE, *Arguments, *Tail);
    std::string Output;
    FILE* Pipe = popen(*Command, "r");
    if (!Pipe) return Output;
    char Buffer[4096];
    while (size_t Read = std::fread(Buffer, 1, sizeof(Buffer), Pipe)) Output.append(Buffer, Read);
    const int Code = pclose(Pipe);
    if (OutExitCode) *OutExitCode = Code;
    return Output;
}

// The running test's name, fit for a folder ("Suite/Case/1" parameters give "Case_1").
inline std::string WindowTestName()
{
    std::string Name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(Name.begin(), Name.end(), '/', '_');
    return Name;
}

// The settings of a quiet career for a window test: a driver who never tires and no roadside job.
inline std::string QuietCareerGameIni()
{
    return "[/Script/Kelpmoor.TirednessSettings]\nTirednessIncreaseRatePerMinute=0\n"
           "[/Script/Kelpmoor.RandomEventSettings]\nbEnableRandomEvents=False\n";
}

// Empties Folder and makes it a new career's Saved folder (an empty SaveGames folder, the new-game intro
// skipped), with GameIni's settings in its Config/Game.ini first when given. Returns Folder.
inline FString FreshWindowTestSaved(const FString& Folder, const std::string& GameIni = std::string())
{
    IFileManager::Get().DeleteDirectory(*Folder, false, true);
    IFileManager::Get().MakeDirectory(*(Folder + TEXT("/SaveGames")), true);
    if (!GameIni.empty())
    {
        IFileManager::Get().MakeDirectory(*(Folder + TEXT("/Config")), true);
        std::ofstream(*(Folder + TEXT("/Config/Game.ini"))) << GameIni;
    }
    SkipNewGameIntroIn(Folder);
    return Folder;
}

// The absolute path of the screenshot Name.png in Saved.
inline std::string WindowTestShotIn(const FString& Saved, const char* Name)
{
    return (std::filesystem::absolute(std::string(*Saved)) / (std::string(Name) + ".png")).string();
}

// The arguments of a steered game on L_World in a window of Width at 16:9, as fast as it can go, silent
// and with reduced motion.
inline std::vector<std::string> WindowTestWorldArguments(int Width)
{
    return {"L_World", "-ResX=" + std::to_string(Width), "-ResY=" + std::to_string(Width * 9 / 16), "-FixedDt=0.0333333",
            "-Frames=20000", "-MaxFPS=0", "-NoVSync", "-NoSound", "-KPReducedMotion"};
}

// A window test that plays input scripts in the game: skips without a display; Saved is the folder
// KP_SAVED_DIR gives (fresh for each test), with the new-game intro skipped. A test that needs more set
// up calls this SetUp first and returns when it skipped.
template <class TBase = ::testing::Test>
class TWindowGameTest : public TBase
{
protected:
    void SetUp() override
    {
        if (!WindowTestDisplayOpens()) GTEST_SKIP() << "no display can be opened";
        Saved = FString(std::getenv("KP_SAVED_DIR"));
        SkipNewGameIntroIn(Saved);
    }

    // Writes Script to ScriptName in Saved and runs the game with Arguments playing it (Tail as in
    // RunWindowTestGame).
    std::string PlayScript(const char* ScriptName, const std::string& Script, const FString& Arguments, int& OutExitCode,
                           const FString& Tail = FString())
    {
        const FString ScriptFile = Saved + TEXT("/") + FString(ScriptName);
        std::ofstream(*ScriptFile) << Script;
        return RunWindowTestGame(Saved, Arguments + TEXT(" -InputScript=") + ScriptFile, &OutExitCode, Tail);
    }

    std::string Shot(const char* Name) const { return std::string(*Saved) + "/" + Name; }

    FString Saved;
};
