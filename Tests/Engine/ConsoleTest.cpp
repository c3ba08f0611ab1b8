/*
 * Feeds typed lines to the console manager and checks what it runs, prints, refuses and lists.
 * Apart from the tests of plain text splitting, commands and variables are registered through
 * local objects, and the results show up in captured locals, the variables or the log. A
 * registration ends with its local object, so the shared manager is left without the test's names.
 * The last test goes through the engine loop, which takes its commands from the command line and
 * runs them until quit.
 */
#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/CommandLine.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Launch/EngineLoop.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
std::vector<std::string> ToStd(const TArray<FString>& Words)
{
    std::vector<std::string> Out;
    for (const FString& W : Words)
        Out.push_back(W.Std());
    return Out;
}

// A stand-in world: handlers only pass the pointer along.
UWorld* FakeWorld()
{
    // A static has the same address on each call, so a test can compare the pointer a handler
    // received with a fresh FakeWorld(). No world lies behind it, so it must not be dereferenced.
    static int Dummy = 0;
    return reinterpret_cast<UWorld*>(&Dummy);
}

// Restores the build's cheat setting and clears a requested exit.
struct FConsoleTest : ::testing::Test
{
    // Read while the fixture is built, before the test body can call SetCheatsAllowed.
    bool bCheats = IConsoleManager::Get().AreCheatsAllowed();
    void TearDown() override
    {
        IConsoleManager::Get().SetCheatsAllowed(bCheats);
        // The exit request belongs to the process, so one raised by quit would still stand in the
        // next test.
        FPlatformMisc::ClearExitRequest();
    }
};
} // namespace

TEST(ConsoleWords, SplitsAtSpacesAndKeepsQuotedWordsWhole)
{
    struct FCase
    {
        const char* Line;
        std::vector<std::string> Words;
    };
    // Runs of spaces count as one gap. Quotes group words and are dropped, so the third line gives
    // three words, not five. An empty pair of quotes is still a word, while an empty line gives
    // none.
    const FCase Cases[] = {
        {"Weather.Set Rain", {"Weather.Set", "Rain"}},
        {"  Leaves.Drop    12  ", {"Leaves.Drop", "12"}},
        {"Say \"hello big world\" twice", {"Say", "hello big world", "twice"}},
        {"Radio.Region \"\"", {"Radio.Region", ""}},
        {"", {}},
    };
    for (const FCase& Case : Cases)
        EXPECT_EQ(ToStd(IConsoleManager::SplitConsoleWords(Case.Line)), Case.Words) << Case.Line;
}

TEST(ConsoleWords, ExecCmdsSplitAtSemicolons)
{
    struct FCase
    {
        const char* ExecCmds;
        std::vector<std::string> Commands;
    };
    // Semicolons and line breaks both separate commands; pieces are trimmed and blank ones
    // dropped, as between "; ;". Quotes around the whole text do not protect the semicolon inside
    // them, unlike spaces within a quoted console word.
    const FCase Cases[] = {
        {"help;quit", {"help", "quit"}},
        {" Weather.Set Rain ; ;Season.Set Winter ;", {"Weather.Set Rain", "Season.Set Winter"}},
        {"\"stat fps; quit\"", {"stat fps", "quit"}},
        {"help\nWeather.Set Rain;\r\nquit", {"help", "Weather.Set Rain", "quit"}},
        {"", {}},
    };
    for (const FCase& Case : Cases)
        EXPECT_EQ(ToStd(IConsoleManager::SplitExecCmds(Case.ExecCmds)), Case.Commands) << Case.ExecCmds;
}

TEST_F(FConsoleTest, HandlersGetTheWordsTheWorldOrBoth)
{
    // The handlers capture these locals by reference, so they are declared before the command
    // objects and outlive them.
    std::vector<std::string> BothWords, ArgWords;
    UWorld* BothWorld = nullptr;
    UWorld* OnlyWorld = nullptr;
    int32 OnlyWorldCalls = 0;
    FAutoConsoleCommandWithWorldAndArgs Both(
        TEXT("Test.Both"), TEXT("both"),
        FConsoleCommandWithWorldAndArgsDelegate::CreateLambda([&](const TArray<FString>& Args, UWorld* World) {
            BothWords = ToStd(Args);
            BothWorld = World;
        }));
    FAutoConsoleCommandWithWorld OnlyWorldCmd(TEXT("Test.World"), TEXT("world"),
                                              FConsoleCommandWithWorldDelegate::CreateLambda([&](UWorld* World) {
                                                  OnlyWorld = World;
                                                  ++OnlyWorldCalls;
                                              }));
    FAutoConsoleCommandWithArgs Words(
        TEXT("Test.Words"), TEXT("words"),
        FConsoleCommandWithArgsDelegate::CreateLambda([&](const TArray<FString>& Args) { ArgWords = ToStd(Args); }));

    IConsoleManager& Console = IConsoleManager::Get();
    // Args holds what follows the command's name, not the name itself, which matches in any case.
    EXPECT_TRUE(Console.ProcessUserConsoleInput(TEXT("test.both Rain \"very heavy\""), FakeWorld()));
    EXPECT_EQ(BothWords, (std::vector<std::string>{"Rain", "very heavy"}));
    EXPECT_EQ(BothWorld, FakeWorld());

    EXPECT_TRUE(Console.ProcessUserConsoleInput(TEXT("Test.World these words are ignored"), FakeWorld()));
    EXPECT_EQ(OnlyWorld, FakeWorld());
    EXPECT_EQ(OnlyWorldCalls, 1);

    // A words-only handler runs without a world.
    EXPECT_TRUE(Console.ProcessUserConsoleInput(TEXT("Test.Words Euros"), nullptr));
    EXPECT_EQ(ArgWords, (std::vector<std::string>{"Euros"}));
}

TEST_F(FConsoleTest, UnknownCommandIsReportedAndChangesNothing)
{
    TAutoConsoleVariable<int32> Var(TEXT("Test.Unknown.Var"), 4, TEXT("a variable"));
    FLogCapture Log;
    EXPECT_FALSE(IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Test.Nope 1 2"), nullptr));
    EXPECT_TRUE(Log.Contains(TEXT("Command not recognized: Test.Nope 1 2")));
    EXPECT_EQ(Var.GetValueOnGameThread(), 4);
}

TEST_F(FConsoleTest, VariablesAreSetAndPrintedFromTheConsole)
{
    IConsoleManager& Console = IConsoleManager::Get();
    TAutoConsoleVariable<int32> IntVar(TEXT("Test.Int"), 0, TEXT("int"));
    TAutoConsoleVariable<float> FloatVar(TEXT("Test.Float"), 1.5f, TEXT("float"));
    TAutoConsoleVariable<FString> StringVar(TEXT("Test.String"), FString("a"), TEXT("string"));
    // RefVar works directly on this local, which therefore has to outlive it; the order of
    // declaration sees to that.
    int32 Backing = 7;
    FAutoConsoleVariableRef RefVar(TEXT("Test.Ref"), Backing, TEXT("ref"));
    int32 Changes = 0;
    IntVar->SetOnChangedCallback(FConsoleVariableDelegate::CreateLambda([&](IConsoleVariable*) { ++Changes; }));

    EXPECT_TRUE(Console.ProcessUserConsoleInput(TEXT("Test.Int 3"), nullptr));
    EXPECT_EQ(IntVar.GetValueOnGameThread(), 3);
    EXPECT_EQ(Console.FindConsoleVariable(TEXT("test.int"))->GetInt(), 3);
    EXPECT_EQ(Changes, 1);
    Console.ProcessUserConsoleInput(TEXT("Test.Float 0.25"), nullptr);
    EXPECT_FLOAT_EQ(FloatVar.GetValueOnGameThread(), 0.25f);
    // The whole rest of the line becomes the string, so a value with a space needs no quotes.
    Console.ProcessUserConsoleInput(TEXT("Test.String two words"), nullptr);
    EXPECT_EQ(StringVar.GetValueOnGameThread().Std(), "two words");
    Console.ProcessUserConsoleInput(TEXT("Test.Ref 9"), nullptr);
    EXPECT_EQ(Backing, 9);
    Backing = 11; // code changing the storage is what the console reads
    EXPECT_EQ(RefVar->GetInt(), 11);

    FLogCapture Log;
    Console.ProcessUserConsoleInput(TEXT("Test.Int"), nullptr);
    EXPECT_TRUE(Log.Contains(TEXT("Test.Int = \"3\"")));

    // A value that does not parse keeps the old one and says so.
    Log.Clear();
    // True means that the name was recognised, not that the value was taken: the number stays 3
    // and the change callback is not run again.
    EXPECT_TRUE(Console.ProcessUserConsoleInput(TEXT("Test.Int lots"), nullptr));
    EXPECT_EQ(IntVar.GetValueOnGameThread(), 3);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 1);
}

TEST_F(FConsoleTest, WordsAndBuiltInsAnswerInAnyCase)
{
    IConsoleManager& Console = IConsoleManager::Get();
    TAutoConsoleVariable<bool> Flag(TEXT("Test.Flag"), false, TEXT("flag"));
    TAutoConsoleVariable<int32> Int(TEXT("Test.CaseInt"), 3, TEXT("int"));
    struct FCase
    {
        const TCHAR* Line;
        bool bExpected;
    };
    // The expected values alternate, starting from a false flag, so a word that was ignored would
    // leave the previous value and fail.
    const FCase Cases[] = {
        {TEXT("Test.Flag True"), true}, {TEXT("Test.Flag OFF"), false}, {TEXT("Test.Flag Yes"), true},
        {TEXT("Test.Flag false"), false}, {TEXT("Test.Flag On"), true}, {TEXT("Test.Flag NO"), false},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_TRUE(Console.ProcessUserConsoleInput(Case.Line, nullptr)) << Case.Line;
        EXPECT_EQ(Flag.GetValueOnGameThread(), Case.bExpected) << Case.Line;
    }
    EXPECT_TRUE(Console.ProcessUserConsoleInput(TEXT("Test.CaseInt TRUE"), nullptr));
    EXPECT_EQ(Int.GetValueOnGameThread(), 1);
    // Whole floats are accepted for integers; one beyond the int32 range is refused, not converted.
    EXPECT_TRUE(Console.ProcessUserConsoleInput(TEXT("Test.CaseInt 1e20"), nullptr));
    // 1e20 is far above the int32 limit of 2147483647, so the 1 stored for TRUE stays.
    EXPECT_EQ(Int.GetValueOnGameThread(), 1);

    FLogCapture Log;
    EXPECT_TRUE(Console.ProcessUserConsoleInput(TEXT("HELP Test.Flag"), nullptr));
    EXPECT_TRUE(Log.Contains(TEXT("Test.Flag - flag")));
    EXPECT_TRUE(Console.ProcessUserConsoleInput(TEXT("Quit"), nullptr));
    EXPECT_TRUE(FPlatformMisc::IsExitRequested());
}

TEST_F(FConsoleTest, FloatsSetFromCodeReadBackExactly)
{
    TAutoConsoleVariable<float> Var(TEXT("Test.Exact"), 0.f, TEXT("float"));
    // Each value must survive bit for bit: 0.0000001f would come back as 0 from six decimals, and
    // 0.123456789f needs nine significant digits.
    for (const float Value : {0.25f, 0.0000001f, 0.123456789f, -1234567.9f, 3.f})
    {
        Var->Set(Value);
        EXPECT_EQ(Var.GetValueOnGameThread(), Value);
    }
}

TEST_F(FConsoleTest, HandlersMayRegisterAndUnregisterAsTheyRun)
{
    IConsoleManager& Console = IConsoleManager::Get();
    // A change callback that registers many more variables moves every entry the console holds.
    TAutoConsoleVariable<int32> Grows(TEXT("Test.Grows"), 0, TEXT("grows"));
    // Keeps the new variables registered after the callback returns; each would leave the console
    // as soon as it was destroyed.
    TArray<TSharedPtr<TAutoConsoleVariable<int32>>> Made;
    Grows->SetOnChangedCallback(FConsoleVariableDelegate::CreateLambda([&](IConsoleVariable*) {
        for (int32 N = 0; N < 200; ++N)
            Made.Add(MakeShared<TAutoConsoleVariable<int32>>(*FString::Printf("Test.Grows.%d", N), N, TEXT("made")));
    }));
    FLogCapture Log;
    EXPECT_TRUE(Console.ProcessUserConsoleInput(TEXT("Test.Grows 5"), nullptr));
    // The new value is still reported although the callback added 200 entries while the line was
    // being handled. Console code must not keep a reference into its table across such a call.
    EXPECT_TRUE(Log.Contains(TEXT("Test.Grows = \"5\"")));

    // A visitor that unregisters each object it is shown.
    TArray<FString> Seen;
    // Objects are removed while the walk is under way, so the walk has to cope with entries
    // vanishing. Three are inspected, but all 200 are unregistered. The dot ending the prefix
    // keeps Test.Grows itself out.
    Console.ForEachConsoleObjectThatStartsWith(
        [&](const TCHAR* Name, IConsoleObject* Object) {
            if (Seen.Num() < 3)
            {
                Seen.Add(Name);
                // 11 is the length of "Test.Grows.", so Test.Grows.10 leaves "10", which is also
                // that variable's value as text.
                EXPECT_EQ(Object->AsVariable()->GetString(), FString(Name).RightChop(11)) << Name;
            }
            Console.UnregisterConsoleObject(Object);
        },
        TEXT("Test.Grows."));
    ASSERT_EQ(Seen.Num(), 3);
    EXPECT_EQ(Seen[0].Std(), "Test.Grows.0");
    EXPECT_EQ(Seen[1].Std(), "Test.Grows.1");
    EXPECT_EQ(Seen[2].Std(), "Test.Grows.10"); // sorted by name
    EXPECT_EQ(Console.ListCommands(TEXT("Test.Grows.")).Num(), 0);
}

TEST_F(FConsoleTest, CheatVariablesAreHiddenAndRefusedWithoutCheats)
{
    IConsoleManager& Console = IConsoleManager::Get();
    TAutoConsoleVariable<int32> Cheat(TEXT("Test.Cheat"), 0, TEXT("cheat"), ECVF_Cheat);
    TAutoConsoleVariable<int32> Plain(TEXT("Test.Plain"), 0, TEXT("plain"));

    Console.SetCheatsAllowed(false);
    FLogCapture Log;
    EXPECT_FALSE(Console.ProcessUserConsoleInput(TEXT("Test.Cheat 1"), nullptr));
    EXPECT_TRUE(Log.Contains(TEXT("Command not recognized: Test.Cheat 1")));
    // Marked as coming from the console, the change is refused even without a typed line; the
    // plain Set(2) from code below goes through.
    EXPECT_FALSE(Cheat->Set(TEXT("1"), ECVF_SetByConsole));
    EXPECT_EQ(Cheat.GetValueOnGameThread(), 0);
    EXPECT_TRUE(Console.ProcessUserConsoleInput(TEXT("Test.Plain 1"), nullptr));
    EXPECT_EQ(Plain.GetValueOnGameThread(), 1);
    bool bListed = false;
    for (const auto& Pair : Console.ListCommands(TEXT("Test.")))
        bListed |= Pair.Key.Equals(TEXT("Test.Cheat"));
    EXPECT_FALSE(bListed);
    // Code still reads and sets it.
    ASSERT_NE(Console.FindConsoleVariable(TEXT("Test.Cheat")), nullptr);
    Cheat->Set(2);
    EXPECT_EQ(Cheat.GetValueOnGameThread(), 2);

    Console.SetCheatsAllowed(true);
    EXPECT_TRUE(Console.ProcessUserConsoleInput(TEXT("Test.Cheat 1"), nullptr));
    EXPECT_EQ(Cheat.GetValueOnGameThread(), 1);
}

TEST_F(FConsoleTest, ListingIsSortedByNameAndANameHoldsOneObject)
{
    auto Nothing = FConsoleCommandDelegate::CreateLambda([] {});
    FAutoConsoleCommand B(TEXT("TestList.Beta"), TEXT("second"), Nothing);
    // Registered after Beta, yet it must be listed first. The order ignores case, since plain byte
    // order would put B ahead of a.
    FAutoConsoleCommand A(TEXT("TestList.alpha"), TEXT("first"), Nothing);
    // The first registration keeps the name: this one gets no object, and the help text listed
    // below is still "second".
    FAutoConsoleCommand Again(TEXT("TestList.Beta"), TEXT("duplicate"), Nothing);
    EXPECT_EQ(Again.GetObject(), nullptr);
    {
        // Unregistered at the closing brace, which is why two entries are listed below and not
        // three.
        FAutoConsoleCommand Gone(TEXT("TestList.Gamma"), TEXT("short-lived"), Nothing);
    }

    const auto Listed = IConsoleManager::Get().ListCommands(TEXT("TestList."));
    ASSERT_EQ(Listed.Num(), 2);
    EXPECT_EQ(Listed[0].Key.Std(), "TestList.alpha");
    EXPECT_EQ(Listed[0].Value.Std(), "first");
    EXPECT_EQ(Listed[1].Key.Std(), "TestList.Beta");
    EXPECT_EQ(Listed[1].Value.Std(), "second");

    FLogCapture Log;
    EXPECT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput(TEXT("help TestList."), nullptr));
    EXPECT_TRUE(Log.Contains(TEXT("TestList.alpha - first")));
}

TEST_F(FConsoleTest, ExecCmdsRunInOrderUntilQuit)
{
    std::vector<std::string> Ran;
    FAutoConsoleCommandWithArgs Record(TEXT("Test.Record"), TEXT("records its word"),
                                       FConsoleCommandWithArgsDelegate::CreateLambda([&](const TArray<FString>& Args) {
                                           Ran.push_back(Args.Num() > 0 ? Args[0].Std() : "");
                                       }));
    const FString SavedLine = FCommandLine::Get();
    // Set before Init, which turns the ExecCmds text into the queue of pending commands.
    FCommandLine::Set(TEXT("-ExecCmds=\"Test.Record a; Test.Record b;quit; Test.Record c\""));
    {
        FEngineLoop Loop;
        ASSERT_TRUE(Loop.Init());
        Loop.SetInteractive(false);
        // Init queues the commands without running them, so all four are waiting, including the
        // one behind quit.
        EXPECT_EQ(Loop.GetPendingCommands().Num(), 4);
        // A single Tick runs a, b and quit in order, then returns false to end the loop; the
        // command behind quit is not run.
        EXPECT_FALSE(Loop.Tick());
        Loop.Exit();
    }
    FCommandLine::Set(*SavedLine);
    EXPECT_EQ(Ran, (std::vector<std::string>{"a", "b"}));
    // The request outlasts the loop object and its Exit, until TearDown clears it.
    EXPECT_TRUE(FEngineLoop::IsExitRequested());
}
