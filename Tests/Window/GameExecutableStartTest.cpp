// The game executable as a player starts it from a terminal: what it says about its command line and
// content, and how its clock keeps time over a game day. Each run gets a Saved folder of its own.
#include "Engine/Core/FileManager.h"
#include "Engine/Core/String.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace
{
struct FRun
{
    int ExitCode = -1;
    std::string Output;

    bool Has(const std::string& Text) const { return Output.find(Text) != std::string::npos; }
    int Count(const std::string& Text) const
    {
        int N = 0;
        for (size_t At = Output.find(Text); At != std::string::npos; At = Output.find(Text, At + 1)) ++N;
        return N;
    }
};

FString StartTestSavedDir(const char* Name)
{
    const FString Dir = FString(std::getenv("KP_SAVED_DIR") ? std::getenv("KP_SAVED_DIR") : "/tmp") + TEXT("/") + Name;
    IFileManager::Get().DeleteDirectory(*Dir, false, true);
    return Dir;
}

// A driver who never tires: a run this long would otherwise end in a sleep at the wheel, and the clock
// would move on by the hours slept.
void StartTestAwakeDriver(const FString& Saved)
{
    IFileManager::Get().MakeDirectory(*(Saved + TEXT("/Config")), true);
    std::ofstream(*(Saved + TEXT("/Config/Game.ini"))) << "[/Script/Kelpmoor.TirednessSettings]\nTirednessIncreaseRatePerMinute=0\n";
}

// The executable with these arguments, headless, standard input closed, in its own Saved folder.
FRun RunGame(const FString& SavedDir, const FString& Arguments)
{
    const FString Command = FString::Printf(TEXT("KP_SAVED_DIR=%s %s %s < /dev/null 2>&1"), *SavedDir, KP_GAME_EXECUTABLE, *Arguments);
    FRun Run;
    FILE* Pipe = popen(*Command, "r");
    if (!Pipe) return Run;
    char Buffer[4096];
    while (size_t Read = std::fread(Buffer, 1, sizeof(Buffer), Pipe)) Run.Output.append(Buffer, Read);
    const int Status = pclose(Pipe);
    Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    return Run;
}
} // namespace

TEST(GameExecutableStart, TellsWhatItCannotUseAndExplainsItself)
{
    const FString Saved = StartTestSavedDir("StartMessages");

    const FRun Unknown = RunGame(Saved, TEXT("NoSuchLevel -headless -Frames=10"));
    EXPECT_NE(Unknown.ExitCode, 0);
    EXPECT_TRUE(Unknown.Has("Unknown level \"NoSuchLevel\"")) << Unknown.Output;
    EXPECT_TRUE(Unknown.Has("L_World") && Unknown.Has("L_MainMenu")) << "the levels there are listed";

    for (const TCHAR* Help : {TEXT("--help"), TEXT("-help")})
    {
        const FRun Usage = RunGame(Saved, Help);
        EXPECT_EQ(Usage.ExitCode, 0) << Help;
        for (const char* Option : {"-headless", "-Frames=N", "-FixedDt=S", "-ExecCmds=", "-ScreenshotAt=N"})
            EXPECT_TRUE(Usage.Has(Option)) << Help << " lists " << Option;
        EXPECT_FALSE(Usage.Has("Opening level")) << "help starts no game";
    }

    // A mistyped option and a value that is not a number are named; the run goes on. A screenshot
    // needs a window. The town ships every asset it loads: no placeholder is reported, in the console or
    // the log (the one summary line for missing content is the engine's own test).
    const FRun Warned = RunGame(Saved, TEXT("L_World -headless -Frames=30 -Framez=5 -Seconds=abc -ScreenshotAt=10"));
    EXPECT_EQ(Warned.ExitCode, 0) << Warned.Output;
    EXPECT_TRUE(Warned.Has("Unknown option \"-Framez=5\"")) << Warned.Output;
    EXPECT_TRUE(Warned.Has("Malformed value for -Seconds: \"abc\"")) << Warned.Output;
    EXPECT_TRUE(Warned.Has("-ScreenshotAt needs a window")) << Warned.Output;
    EXPECT_EQ(Warned.Count("content assets are not in Content/"), 0) << Warned.Output;
    EXPECT_EQ(Warned.Count("Failed to find"), 0) << Warned.Output;
    EXPECT_EQ(Warned.Count("Warning"), 3) << "only the three named above: " << Warned.Output;
    std::ifstream Log(*(Saved + TEXT("/Logs/Kelpmoor.log")));
    const std::string LogText((std::istreambuf_iterator<char>(Log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(LogText.find("Failed to find"), std::string::npos) << LogText;

    // The console's help lists every command, each one built.
    const FRun Commands = RunGame(Saved, TEXT("-headless -ExecCmds=\"help;quit\""));
    EXPECT_TRUE(Commands.Has("KP.Server")) << Commands.Output;
    EXPECT_FALSE(Commands.Has("(not available yet)")) << Commands.Output;
}

TEST(GameExecutableStart, OneGameDayAtSixtyHertzEndsOnTheSecond)
{
    const FString Saved = StartTestSavedDir("OneGameDay");
    StartTestAwakeDriver(Saved);
    const FRun Day = RunGame(Saved, TEXT("L_World -headless -Frames=108000"));
    ASSERT_EQ(Day.ExitCode, 0) << Day.Output;

    // The clock is saved as the world ends: a new career starts on day 1 at 08:00.
    std::ifstream File(*(Saved + TEXT("/SaveGames/KelpmoorSave.sav")));
    const nlohmann::json Save = nlohmann::json::parse(File, nullptr, false);
    ASSERT_FALSE(Save.is_discarded());
    ASSERT_TRUE(Save.contains("Properties") && Save["Properties"].contains("Clock"));
    const nlohmann::json& Clock = Save["Properties"]["Clock"];
    EXPECT_EQ(Clock.at("DayNumber").get<int>(), 2);
    EXPECT_NEAR(Clock.at("TimeOfDay").get<double>() * 3600.0, 8.0 * 3600.0, 1.0) << "to the game second";
}
