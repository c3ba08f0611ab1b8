/*
 * Exercises the platform layer through its public calls: dates, time spans, the clock,
 * command-line parsing, paths, file operations, logging and tickers. Text and calendar rules are
 * checked as tables of input and expected result, while tests that touch the disk run in a fixture
 * that gives each one its own folder. Much of what is tested is process-wide, such as the test
 * clock, the command line, environment variables, the log file and a resource limit. A test that
 * changes one of these sets it back in its own body, so the order of its closing steps matters.
 */
#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Logging.h"
#include "Engine/Core/Parse.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Core/Ticker.h"
#include "Engine/Framework/GameLoop.h"

#include <csignal>
#include <filesystem>
#include "Support/PrintFString.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>


// The run-time level starts at Log, so Verbose lines are dropped until a test raises it, while All
// keeps the Verbose calls compiled in.
DEFINE_LOG_CATEGORY_STATIC(LogPlatformTest, Log, All);

namespace {
// A fresh folder per test, removed afterwards.
class FTempDirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps parallel runs of the same test apart. The trailing slash is
        // required, since Path joins by plain concatenation.
        Dir = FString::Printf("%s/kp_platform_%d_%s/", std::filesystem::temp_directory_path().c_str(),
                              static_cast<int>(getpid()), Info->name());
        // Clears what an earlier run with the same process id may have left; a missing folder is
        // not an error for remove_all.
        std::filesystem::remove_all(Dir.Std());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(IFileManager::Get().MakeDirectory(*Dir, true));
    }
    void TearDown() override { std::filesystem::remove_all(Dir.Std()); }
    FString Path(const char* Name) const { return Dir + Name; }
    // The load result is dropped, so a failed read shows up as wrong text in the caller's
    // comparison; callers therefore expect non-empty text.
    static FString Read(const FString& File)
    {
        FString Out;
        FFileHelper::LoadFileToString(Out, *File);
        return Out;
    }

    FString Dir;
};
} // namespace

TEST(DateTime, FormatsFixedTime)
{
    const FDateTime T(2024, 2, 29, 13, 5, 9, 42);
    struct FCase
    {
        const char* Format;
        const char* Expected;
    };
    // In the last row 13 h becomes 01 pm, 42 ms is padded to 042, and 29 February is day 31 + 29 =
    // 060.
    const FCase Cases[] = {
        {"%Y.%m.%d-%H.%M.%S", "2024.02.29-13.05.09"},
        {"%Y%m%d-%H%M%S", "20240229-130509"},
        {"%y %h %a %A %s %D %%", "24 01 pm PM 042 060 %"},
    };
    for (const FCase& C : Cases)
        EXPECT_EQ(T.ToString(C.Format).Std(), C.Expected) << C.Format;
    EXPECT_EQ(T.ToString().Std(), "2024.02.29-13.05.09");
    EXPECT_EQ(T.ToIso8601().Std(), "2024-02-29T13:05:09.042Z");
    EXPECT_EQ(T.GetDayOfWeek(), EDayOfWeek::Thursday);
    EXPECT_EQ(FDateTime(2024, 1, 1).GetHour12(), 12);

    FDateTime::SetTestNow(T);
    EXPECT_EQ(FDateTime::Now(), T);
    EXPECT_EQ(FDateTime::UtcNow(), T);
    EXPECT_EQ(FDateTime::Today(), FDateTime(2024, 2, 29));
    // The second argument sets UTC apart from local time: 13:05 less one hour gives hour 12.
    FDateTime::SetTestNow(T, T - FTimespan::FromHours(1));
    EXPECT_EQ(FDateTime::UtcNow().GetHour(), 12);
    // An unset value hands the clock back to the system; later tests would otherwise still see
    // 2024.
    FDateTime::SetTestNow({});
    EXPECT_GT(FDateTime::UtcNow().GetYear(), 2020);
}

TEST(DateTime, CalendarRoundTripsAtBoundaries)
{
    struct FCase
    {
        int32 Y, M, D;
        EDayOfWeek Dow;
    };
    // 1900 is no leap year (divisible by 100 but not by 400), so Wednesday 28 February is followed
    // directly by Thursday 1 March; 2000 is one and has a 29th.
    const FCase Cases[] = {
        {1, 1, 1, EDayOfWeek::Monday},      {1900, 2, 28, EDayOfWeek::Wednesday}, {1900, 3, 1, EDayOfWeek::Thursday},
        {1970, 1, 1, EDayOfWeek::Thursday}, {2000, 2, 29, EDayOfWeek::Tuesday},   {9999, 12, 31, EDayOfWeek::Friday},
    };
    for (const FCase& C : Cases)
    {
        const FDateTime T(C.Y, C.M, C.D, 23, 59, 59, 999);
        int32 Y, M, D;
        T.GetDate(Y, M, D);
        EXPECT_EQ((TArray<int32>{Y, M, D}), (TArray<int32>{C.Y, C.M, C.D}));
        EXPECT_EQ(T.GetDayOfWeek(), C.Dow) << C.Y;
        EXPECT_EQ(T.GetMillisecond(), 999);
    }
    EXPECT_EQ(FDateTime(1, 1, 1).GetTicks(), 0);
    EXPECT_EQ(FDateTime::FromUnixTimestamp(0), FDateTime(1970, 1, 1));
    // Half a second before the epoch is -0.5 s and must round down to -1; cutting towards zero
    // would give 0, the epoch itself.
    EXPECT_EQ(FDateTime(1969, 12, 31, 23, 59, 59, 500).ToUnixTimestamp(), -1);
    EXPECT_EQ(FDateTime(2000, 12, 31).GetDayOfYear(), 366);
}

TEST(DateTime, ParsesIso8601AndOwnFormat)
{
    struct FCase
    {
        const char* Text;
        bool bOk;
        FDateTime Expected;
    };
    // Offsets are taken off to reach UTC: 13:05 at +02:00 is 11:05, and 01:00 at -0130 is 02:30. A
    // fraction of .5 means 500 ms. Dates that do not exist, hour 24 and text after the zone are
    // refused.
    const FCase Cases[] = {
        {"2024-02-29T13:05:09.042Z", true, FDateTime(2024, 2, 29, 13, 5, 9, 42)},
        {"2024-02-29T13:05:09.5+02:00", true, FDateTime(2024, 2, 29, 11, 5, 9, 500)},
        {"2024-03-01T01:00:00-0130", true, FDateTime(2024, 3, 1, 2, 30, 0)},
        {"2024-02-29", true, FDateTime(2024, 2, 29)},
        {"2023-02-29", false, {}},
        {"2024-13-01T00:00:00Z", false, {}},
        {"2024-02-29T24:00:00Z", false, {}},
        {"2024-02-29T10:00:00Zjunk", false, {}},
        {"", false, {}},
    };
    for (const FCase& C : Cases)
    {
        FDateTime Out;
        EXPECT_EQ(FDateTime::ParseIso8601(C.Text, Out), C.bOk) << C.Text;
        if (C.bOk)
        {
            EXPECT_EQ(Out, C.Expected) << C.Text;
        }
    }
    FDateTime Out;
    EXPECT_TRUE(FDateTime::Parse("2024.02.29-13.05.09", Out));
    EXPECT_EQ(Out, FDateTime(2024, 2, 29, 13, 5, 9));
    EXPECT_FALSE(FDateTime::Parse("2024.02.30-13.05.09", Out));
}

TEST(Timespan, ComponentsAndText)
{
    const FTimespan T = FTimespan::FromSeconds(90.5);
    EXPECT_EQ(T.ToString().Std(), "00:01:30.500");
    EXPECT_EQ((-T).ToString().Std(), "-00:01:30.500");
    EXPECT_EQ(FTimespan(2, 3, 4, 5).ToString().Std(), "2.03:04:05.000");
    EXPECT_DOUBLE_EQ(FTimespan::FromMinutes(1.5).GetTotalSeconds(), 90.0);
    // GetDays and GetHours return parts, not totals: 25 hours is 1 day plus 1 hour.
    EXPECT_EQ(FTimespan::FromHours(25).GetDays(), 1);
    EXPECT_EQ(FTimespan::FromHours(25).GetHours(), 1);
    EXPECT_EQ(FDateTime(2024, 3, 1) - FDateTime(2024, 2, 28), FTimespan::FromDays(2));
}

TEST(PlatformTime, OverrideDrivesSecondsAndCycles)
{
    const double Before = FPlatformTime::Seconds();
    EXPECT_GE(FPlatformTime::Seconds(), Before);
    FPlatformTime::SetTestOverride(12.5);
    EXPECT_DOUBLE_EQ(FPlatformTime::Seconds(), 12.5);
    // Cycles follow the same override. The tolerance covers the conversion to whole cycle counts
    // and back.
    EXPECT_NEAR(FPlatformTime::ToSeconds64(FPlatformTime::Cycles64()), 12.5, 1e-6);
    FPlatformTime::ClearTestOverride();
    EXPECT_GE(FPlatformTime::Seconds(), Before);
}

TEST(Parse, Values)
{
    // ServerPort= stands ahead of Port= and a Map= sits inside quotes, so a plain substring search
    // would return wrong values.
    const char* Line = "-ServerPort=1 -Port=7777 -ExecCmds=\"stat fps; open Map=Fake\" -Rate=0.25 -Name=Big(1),x "
                       "-Headless -Fast=on";
    FString S;
    EXPECT_TRUE(FParse::Value(Line, "ExecCmds=", S));
    EXPECT_EQ(S.Std(), "stat fps; open Map=Fake");
    EXPECT_FALSE(FParse::Value(Line, "Map=", S)) << "a key inside a quoted value is not a key";
    int32 Port = 0;
    EXPECT_TRUE(FParse::Value(Line, "Port=", Port));
    EXPECT_EQ(Port, 7777) << "ServerPort= must not match Port=";
    // Keys match without regard to case. An unquoted value ends by default at the closing bracket,
    // so Big(1),x is cut to Big(1; passing false below turns that stop off.
    EXPECT_TRUE(FParse::Value(Line, "name=", S));
    EXPECT_EQ(S.Std(), "Big(1");
    EXPECT_TRUE(FParse::Value(Line, "Name=", S, false));
    EXPECT_EQ(S.Std(), "Big(1),x");
    float Rate = 0;
    EXPECT_TRUE(FParse::Value(Line, "Rate=", Rate));
    EXPECT_FLOAT_EQ(Rate, 0.25f);
    FName Name;
    EXPECT_TRUE(FParse::Value("Level=L_World", "Level=", Name));
    EXPECT_EQ(Name, FName("L_World"));
    bool bFast = false;
    EXPECT_TRUE(FParse::Bool(Line, "Fast=", bFast));
    EXPECT_TRUE(bFast);
    EXPECT_FALSE(FParse::Value(Line, "Missing=", S));
}

TEST(Parse, ParamsTokensAndCommands)
{
    struct FCase
    {
        const char* Line;
        const char* Param;
        bool bExpected;
    };
    const FCase Cases[] = {
        {"L_World -headless", "headless", true}, {"-HEADLESS", "headless", true},
        {"-headlessx", "headless", false},       {"-ExecCmds=\"x -headless\"", "headless", false},
        {"/server -log", "server", true},        {"", "headless", false},
    };
    for (const FCase& C : Cases)
        EXPECT_EQ(FParse::Param(C.Line, C.Param), C.bExpected) << C.Line;

    // A token in quotes loses them, while quotes that begin inside a token stay, so Key="a b"
    // comes out whole.
    const char* Stream = "  give \"Old Truck\" Key=\"a b\" 5";
    TArray<FString> Tokens;
    FString Token;
    while (FParse::Token(Stream, Token))
        Tokens.Add(Token);
    EXPECT_EQ(Tokens, TArray<FString>({"give", "Old Truck", "Key=\"a b\"", "5"}));

    const char* Cmd = "quit now";
    // A command must match a whole word. The failed try leaves Cmd in place, which the next call
    // relies on; a match moves it past the word and the space.
    EXPECT_FALSE(FParse::Command(&Cmd, "qui"));
    EXPECT_TRUE(FParse::Command(&Cmd, "QUIT"));
    EXPECT_STREQ(Cmd, "now");
}

TEST(CommandLine, ArgumentsWithSpacesSurviveAsOneValue)
{
    const char* Args[] = {"Kelpmoor", "L_World", "-ExecCmds=stat fps; quit", "-headless"};
    // The first argument is the program name and is dropped. The value with spaces gets its quotes
    // after the equals sign, the form FParse::Value reads back.
    FCommandLine::SetFromArgs(4, Args);
    EXPECT_STREQ(FCommandLine::Get(), "L_World -ExecCmds=\"stat fps; quit\" -headless");
    FString Cmds;
    EXPECT_TRUE(FParse::Value(FCommandLine::Get(), "ExecCmds=", Cmds));
    EXPECT_EQ(Cmds.Std(), "stat fps; quit");
    FCommandLine::Append(" -log");
    EXPECT_TRUE(FParse::Param(FCommandLine::Get(), "log"));
    FCommandLine::Set("");
}

TEST(CommandLine, EveryArgumentReadsBackExactlyAsGiven)
{
    // A quote in an earlier argument once hid -ExecCmds; a line break in its value cut the commands.
    const char* Args[] = {"Kelpmoor", "my level", "-Name=say \"hi\"", "-Odd=a\"b", "x -ExecCmds=evil", "-Path=C:\\dir\\",
                          "",         "-ExecCmds=help\nquit", "-headless", "-Tail=a,b)c", "-ExecCmds=second"};
    FCommandLine::SetFromArgs(11, Args);
    const TCHAR* Line = FCommandLine::Get();
    TArray<FString> Expected;
    for (int32 I = 1; I < 11; ++I) Expected.Add(Args[I]);
    EXPECT_EQ(FCommandLine::ParseArgs(Line), Expected) << Line;

    // ExecCmds yields the first real switch: the text inside "x -ExecCmds=evil" is part of a plain
    // argument, and the later value "second" loses. Tail comes back whole with the default stops
    // on, unlike the bare Name=Big(1),x in the Parse test.
    const std::pair<const char*, const char*> Values[] = {
        {"ExecCmds=", "help\nquit"}, {"Name=", "say \"hi\""}, {"Odd=", "a\"b"}, {"Path=", "C:\\dir\\"}, {"Tail=", "a,b)c"}};
    for (const auto& [Key, Value] : Values)
    {
        FString Read;
        EXPECT_TRUE(FParse::Value(Line, Key, Read)) << Key;
        EXPECT_EQ(Read.Std(), Value) << Key;
    }
    FString ExecCmds;
    ASSERT_TRUE(FParse::Value(Line, "ExecCmds=", ExecCmds, false));
    EXPECT_EQ(IConsoleManager::SplitExecCmds(ExecCmds), (TArray<FString>{"help", "quit"}));
    EXPECT_TRUE(FParse::Param(Line, "headless"));
    EXPECT_FALSE(FParse::Param(Line, "ExecCmds=evil"));
    // The map is the first argument that is not a switch, spaces and all.
    EXPECT_EQ(FGameLoopOptions::FromCommandLine(Line).Map.Std(), "my level");
    FCommandLine::Set("");
}

TEST(Paths, StringHelpers)
{
    EXPECT_EQ(FPaths::Combine("a", "b", "c.txt").Std(), "a/b/c.txt");
    EXPECT_EQ(FPaths::Combine(FString("a/"), "/b", "").Std(), "a/b");
    EXPECT_EQ(FPaths::Combine("", "b").Std(), "b");

    struct FCase
    {
        const char* Path;
        const char* Clean;
        const char* Base;
        const char* Ext;
        const char* Dir;
    };
    const FCase Cases[] = {
        {"Saved/SaveGames/Slot1.sav", "Slot1.sav", "Slot1", "sav", "Saved/SaveGames"},
        {"a.b/file", "file", "file", "", "a.b"},
        {"archive.tar.gz", "archive.tar.gz", "archive.tar", "gz", ""},
        {"dir\\name.ini", "name.ini", "name", "ini", "dir"},
    };
    for (const FCase& C : Cases)
    {
        EXPECT_EQ(FPaths::GetCleanFilename(C.Path).Std(), C.Clean) << C.Path;
        EXPECT_EQ(FPaths::GetBaseFilename(C.Path).Std(), C.Base) << C.Path;
        EXPECT_EQ(FPaths::GetExtension(C.Path).Std(), C.Ext) << C.Path;
        EXPECT_EQ(FPaths::GetPath(C.Path).Std(), C.Dir) << C.Path;
    }
    EXPECT_EQ(FPaths::GetExtension("x.sav", true).Std(), ".sav");
    EXPECT_EQ(FPaths::SetExtension("a/b.json", "sav").Std(), "a/b.sav");

    FString P = "a/./b/../c/";
    EXPECT_TRUE(FPaths::CollapseRelativeDirectories(P));
    EXPECT_EQ(P.Std(), "a/c/");
    FString Up = "a/../../b";
    EXPECT_FALSE(FPaths::CollapseRelativeDirectories(Up));
    EXPECT_EQ(FPaths::ConvertRelativePathToFull("/base/dir", "../x/./y").Std(), "/base/x/y");
    // The path is collapsed before the comparison, so this one is /etc/passwd, outside the folder.
    EXPECT_FALSE(FPaths::IsUnderDirectory("/saves/../etc/passwd", "/saves"));
    // A shared prefix is not enough; the match must end at a folder boundary.
    EXPECT_FALSE(FPaths::IsUnderDirectory("/savesX/a", "/saves"));
    EXPECT_TRUE(FPaths::IsUnderDirectory("/saves/a/b.sav", "/saves/"));
    EXPECT_EQ(FPaths::MakeValidFileName("../my:slot?*\n").Std(), "..myslot");
    EXPECT_EQ(FPaths::MakeValidFileName("a/b", '_').Std(), "a_b");
}

TEST(Paths, ProjectFoldersFollowEnvironment)
{
    const FString OldSaved = FPlatformMisc::GetEnvironmentVariable("KP_SAVED_DIR");
    const FString OldProject = FPlatformMisc::GetEnvironmentVariable("KP_PROJECT_DIR");
    FPlatformMisc::SetEnvironmentVar("KP_PROJECT_DIR", "/proj");
    // While KP_SAVED_DIR names no folder, the saved folder is found below the project folder.
    FPlatformMisc::SetEnvironmentVar("KP_SAVED_DIR", "");
    EXPECT_EQ(FPaths::ProjectDir().Std(), "/proj/");
    EXPECT_EQ(FPaths::ProjectSavedDir().Std(), "/proj/Saved/");
    EXPECT_EQ(FPaths::ProjectLogDir().Std(), "/proj/Saved/Logs/");
    EXPECT_EQ(FPaths::ProjectContentDir().Std(), "/proj/Content/");
    FPlatformMisc::SetEnvironmentVar("KP_SAVED_DIR", "/tmp/s");
    EXPECT_EQ(FPaths::ProjectSavedDir().Std(), "/tmp/s/");
    FPlatformMisc::SetEnvironmentVar("KP_PROJECT_DIR", *OldProject);
    FPlatformMisc::SetEnvironmentVar("KP_SAVED_DIR", *OldSaved);
    // Runs after the variables are restored, since it needs the real project folder and not
    // /proj/.
    EXPECT_TRUE(FPaths::DirectoryExists(FPaths::ProjectDir() + "Engine"));
}

TEST_F(FTempDirTest, FileManagerOperations)
{
    IFileManager& FM = IFileManager::Get();
    const FString A = Path("deep/er/a.sav");
    ASSERT_TRUE(FFileHelper::SaveStringToFile("hello", *A)) << "writes create the folder";
    EXPECT_EQ(FM.FileSize(*A), 5);
    EXPECT_EQ(FM.FileSize(*Path("none")), -1);

    const FString B = Path("deep/b.sav");
    EXPECT_EQ(FM.Copy(*B, *A), COPY_OK);
    ASSERT_TRUE(FFileHelper::SaveStringToFile("other", *B));
    EXPECT_EQ(FM.Copy(*B, *A, false), COPY_Fail);
    EXPECT_EQ(Read(B).Std(), "other");
    EXPECT_EQ(FM.Copy(*B, *Path("missing")), COPY_Fail);

    ASSERT_TRUE(FFileHelper::SaveStringToFile("x", *Path("deep/c.txt")));
    TArray<FString> Found;
    FM.FindFiles(Found, *Path("deep"), TEXT(".sav"));
    EXPECT_EQ(Found, TArray<FString>({"b.sav"}));
    Found.Reset();
    FM.FindFiles(Found, *Path("deep/*.txt"), true, false);
    EXPECT_EQ(Found, TArray<FString>({"c.txt"}));
    // Found still holds c.txt, yet the count is 2 (a.sav and b.sav), so this call empties the list
    // before it fills it.
    FM.FindFilesRecursive(Found, *Dir, TEXT("*.sav"), true, false);
    EXPECT_EQ(Found.Num(), 2);

    EXPECT_TRUE(FM.Move(*Path("moved/b.sav"), *B));
    EXPECT_FALSE(FM.FileExists(*B));
    EXPECT_EQ(Read(Path("moved/b.sav")).Std(), "other");

    ASSERT_TRUE(FM.SetReadOnly(*A, true));
    EXPECT_FALSE(FM.Delete(*A)) << "read-only needs EvenReadOnly";
    EXPECT_FALSE(FFileHelper::SaveStringToFile("new", *A));
    EXPECT_TRUE(FM.Delete(*A, true, true));
    EXPECT_FALSE(FM.FileExists(*A));
    // Deleting a file that is already gone succeeds, unless the second argument demands that it
    // exists.
    EXPECT_TRUE(FM.Delete(*A));
    EXPECT_FALSE(FM.Delete(*A, true));
    EXPECT_GT(FM.GetTimeStamp(*Path("deep/c.txt")).GetYear(), 2000);
    EXPECT_EQ(FM.GetTimeStamp(*A), FDateTime::MinValue());
    EXPECT_TRUE(FM.DeleteDirectory(*Path("deep"), true, true));
    EXPECT_FALSE(FM.DirectoryExists(*Path("deep")));
}

TEST_F(FTempDirTest, TextLoadingHandlesBomAndLineEndings)
{
    const FString F = Path("lines.ini");
    // ForceUTF8 writes a byte order mark ahead of the text; loading must strip it, or the text
    // would not start with [A].
    ASSERT_TRUE(FFileHelper::SaveStringToFile("[A]\r\nB=1\r\n\r\nC=2\n", *F, FFileHelper::EEncodingOptions::ForceUTF8));
    FString Text;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *F));
    EXPECT_TRUE(Text.StartsWith("[A]"));
    TArray<FString> Lines;
    ASSERT_TRUE(FFileHelper::LoadFileToStringArray(Lines, *F));
    EXPECT_EQ(Lines, TArray<FString>({"[A]", "B=1", "", "C=2"}));
    EXPECT_FALSE(FFileHelper::LoadFileToString(Text, *Path("missing")));
    EXPECT_FALSE(FFileHelper::LoadFileToString(Text, *Dir));

    const TArray<uint8> Bytes = {0, 1, 255};
    ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes, *Path("b.bin")));
    TArray<uint8> Back;
    ASSERT_TRUE(FFileHelper::LoadFileToArray(Back, *Path("b.bin")));
    EXPECT_EQ(Back, Bytes);
}

TEST_F(FTempDirTest, AtomicWriteReplacesWholeOrNotAtAll)
{
    const FString Save = Path("SaveGames/slot.sav");
    ASSERT_TRUE(FFileHelper::SaveStringToFileAtomic("old save", *Save));
    ASSERT_TRUE(FFileHelper::SaveStringToFileAtomic("new save", *Save));
    EXPECT_EQ(Read(Save).Std(), "new save");

    // Make the write itself fail part-way: the file-size limit stops the temporary file at 1 KiB.
    rlimit Old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Old), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default; ignored, the write
    // returns an error instead.
    auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Starts from the old limits so that the hard limit stays as it was; an unprivileged process
    // could not raise it again afterwards.
    rlimit Small = Old;
    Small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
    const bool bWritten = FFileHelper::SaveStringToFileAtomic(FString::ChrN(64 * 1024, 'x'), *Save);
    // Limit and handler are put back before the first check, as the limit applies to any file the
    // process writes, reports included.
    setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);

    EXPECT_FALSE(bWritten);
    EXPECT_EQ(Read(Save).Std(), "new save");
    TArray<FString> Left;
    IFileManager::Get().FindFiles(Left, *Path("SaveGames"), nullptr);
    EXPECT_EQ(Left, TArray<FString>({"slot.sav"})) << "no temporary file is left behind";
}

TEST_F(FTempDirTest, LogLinesReachCaptureAndFile)
{
    FLog::SetStdoutEnabled(false);
    const FString LogPath = Path("Logs/Test.log");
    FLog::SetLogFilePath(LogPath);
    {
        FLogCapture Capture;
        UE_LOG(LogPlatformTest, Warning, TEXT("Truck %s lost %d bins"), "T1", 3);
        UE_LOG(LogPlatformTest, Log, TEXT("plain"));
        UE_LOG(LogPlatformTest, Verbose, TEXT("hidden"));
        // The same kind of line that was dropped above is now let through. The level is put back
        // afterwards because the category is shared by this file's tests.
        LogPlatformTest.SetVerbosity(ELogVerbosity::Verbose);
        UE_LOG(LogPlatformTest, Verbose, TEXT("shown"));
        LogPlatformTest.SetVerbosity(ELogVerbosity::Log);
        FLog::Write("OnScreen", ELogVerbosity::Display, "hi");

        // The formatted line names the level unless it is Log, and carries no time stamp.
        EXPECT_EQ(Capture.GetFormattedLines(),
                  TArray<FString>({"LogPlatformTest: Warning: Truck T1 lost 3 bins", "LogPlatformTest: plain",
                                   "LogPlatformTest: Verbose: shown", "OnScreen: Display: hi"}));
        EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 1);
        EXPECT_EQ(Capture.GetLines()[0].Message.Std(), "Truck T1 lost 3 bins");
    }
    // Readable while the log is still open.
    TArray<FString> FileLines;
    ASSERT_TRUE(FFileHelper::LoadFileToStringArray(FileLines, *LogPath));
    ASSERT_EQ(FileLines.Num(), 4);
    EXPECT_TRUE(FileLines[0].EndsWith("]LogPlatformTest: Warning: Truck T1 lost 3 bins"));
    EXPECT_TRUE(FileLines[0].StartsWith("["));

    FLogCapture After;
    UE_LOG(LogPlatformTest, Error, TEXT("after"));
    EXPECT_EQ(After.GetLines().Num(), 1);
    // Moves logging away from the temporary folder before TearDown removes it; the path falls back
    // to the project default.
    FLog::SetLogFilePath("");
    FLog::SetFileEnabled(true);
    EXPECT_TRUE(FLog::GetLogFilePath().EndsWith("Logs/Kelpmoor.log"));
}

TEST(LogAllowance, ASourceGetsAFewLinesAWindowAndACountForTheRest)
{
    FLog::SetStdoutEnabled(false);
    FPlatformTime::SetTestOverride(100.0);
    FLogAllowance Allowance(3, 5.0);
    FLogCapture Capture;
    {
        FLogAllowance::FScope Scope(Allowance);
        for (int32 I = 0; I < 1000; ++I) UE_LOG(LogPlatformTest, Warning, TEXT("refused %d"), I);
    }
    // Outside the scope, lines are not counted.
    UE_LOG(LogPlatformTest, Warning, TEXT("someone else"));
    // Three of the 1000 lines pass, plus the one outside the scope.
    EXPECT_EQ(Capture.GetLines().Num(), 4);
    EXPECT_EQ(Allowance.TakeLeftOut(101.0, false), 0) << "counted once the window is over";
    // 100 + 5 = 105 closes the window, giving 1000 - 3 = 997; taking the count resets it, so the
    // next call returns 0.
    EXPECT_EQ(Allowance.TakeLeftOut(105.0, false), 997);
    EXPECT_EQ(Allowance.TakeLeftOut(105.0, true), 0);

    // A new window writes a few again; a closing source gives its count at once.
    FPlatformTime::SetTestOverride(106.0);
    {
        FLogAllowance::FScope Scope(Allowance);
        for (int32 I = 0; I < 10; ++I) UE_LOG(LogPlatformTest, Warning, TEXT("again %d"), I);
    }
    EXPECT_EQ(Capture.GetLines().Num(), 7);
    // 10 - 3 = 7. At 106 s the window is still open, but true asks for the count anyway.
    EXPECT_EQ(Allowance.TakeLeftOut(106.0, true), 7);
    FPlatformTime::ClearTestOverride();
}

TEST(Ticker, PerFrameDelayedAndRemoval)
{
    FTSTicker Ticker;
    TArray<FString> Calls;
    int32 Frames = 0;
    Ticker.AddTicker(FTickerDelegate::CreateLambda([&](float) { return ++Frames < 3; }));
    // With steps of 0.4 s the delay of 1 s is first passed on the third tick (1.2 s). The next
    // call is due at 2.2 s and falls on the sixth tick (2.4 s). Dt is the frame's step, not the
    // time since the last call.
    Ticker.AddTicker(TEXT("Every second"), 1.0f, [&](float Dt) {
        Calls.Add(FString::Printf("delayed %.2f", Dt));
        return true;
    });
    // Declared ahead of the remover, which captures it by reference; the handle is filled in
    // before the first Tick. The remover was added first, so it runs before the victim gets its
    // turn.
    FTSTicker::FDelegateHandle Victim;
    Ticker.AddTicker(TEXT("Remover"), 0.0f, [&](float) {
        FTSTicker::RemoveTicker(Victim);
        return false;
    });
    Victim = Ticker.AddTicker(TEXT("Victim"), 0.0f, [&](float) {
        Calls.Add("victim");
        return true;
    });

    for (int32 I = 0; I < 6; ++I)
        Ticker.Tick(0.4f);
    EXPECT_EQ(Frames, 3) << "returning false removes a ticker";
    EXPECT_EQ(Calls, TArray<FString>({"delayed 0.40", "delayed 0.40"})) << "at 1.2 s and 2.2 s; victim never ran";
    EXPECT_EQ(Ticker.NumTickers(), 1);

    int32 CoreCalls = 0;
    // The core ticker outlives this test and the lambda refers to a local variable, so it must be
    // removed before the test returns.
    const auto Handle =
        FTSTicker::GetCoreTicker().AddTicker(TEXT("Core"), 0.0f, [&](float) { return ++CoreCalls > 0; });
    FTSTicker::GetCoreTicker().Tick(0.016f);
    FTSTicker::RemoveTicker(Handle);
    FTSTicker::GetCoreTicker().Tick(0.016f);
    EXPECT_EQ(CoreCalls, 1);
}
