// The executable's argument check and its input scripts.
#include "Engine/Launch/InputScript.h"
#include "Engine/Launch/LaunchOptions.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/WidgetTree.h"
#include "UITestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

// Each row is checked as a whole command line. The number of warnings must match exactly, but of
// each warning only the start is compared, so the wording after it may change freely.
TEST(LaunchOptions, EveryArgumentThatCannotBeUsedIsNamed)
{
    struct FCase
    {
        std::vector<const char*> Args;
        // The warnings' starts, in order; none for a clean line.
        std::vector<const char*> Warnings;
    };
    // The clean rows also fix what is let through: a repeated -headless, option and map names in
    // another case, and an address with its own ?Name= part.
    const FCase Cases[] = {
        {{"L_World", "-headless", "-Frames=600", "-FixedDt=0.05", "-ExecCmds=help; quit", "-headless"}, {}},
        {{"l_world?listen?Port=7777", "-SERVER", "-port=7777"}, {}},
        {{"127.0.0.1:7777?Name=A"}, {}},
        {{"-Framez=5"}, {"Unknown option \"-Framez=5\""}},
        {{"-Frames=abc", "-Seconds=1e", "-FixedDt=0.02", "-ResX=1.5"},
         {"Malformed value for -Frames: \"abc\"", "Malformed value for -Seconds: \"1e\"", "Malformed value for -ResX: \"1.5\""}},
        {{"-Frames", "-headless=1"}, {"Option -Frames needs a value", "Option -headless takes no value"}},
        {{"L_World", "L_Depot"}, {"Unexpected argument \"L_Depot\""}},
        {{"127.0.0.1:7777?Name=Ann", "KPPlayerId=ann-1", "KPName=Ann", "KPSoft=0"}, {"Unexpected argument \"KPSoft=0\""}},
    };
    for (const FCase& Case : Cases)
    {
        // The program's name takes slot 0, as in a real argv, and the count given to Check
        // includes it.
        std::vector<const char*> Argv = {"Kelpmoor"};
        Argv.insert(Argv.end(), Case.Args.begin(), Case.Args.end());
        const TArray<FString> Warnings = FLaunchOptions::Check(int32(Argv.size()), Argv.data());
        // An assertion rather than an expectation, because the loop below indexes Warnings by the
        // expected count. Argv[1] exists for each row, since no row has an empty argument list.
        ASSERT_EQ(size_t(Warnings.Num()), Case.Warnings.size()) << Argv[1] << ": " << (Warnings.Num() ? *Warnings[0] : "");
        for (size_t I = 0; I < Case.Warnings.size(); ++I)
            EXPECT_TRUE(Warnings[int32(I)].StartsWith(Case.Warnings[I])) << *Warnings[int32(I)];
    }

    const char* Help[] = {"Kelpmoor", "L_World", "--help"};
    EXPECT_TRUE(FLaunchOptions::WantsHelp(3, Help));
    // The same array with a count of 2 ends before --help, so the count decides how far the
    // arguments are read.
    EXPECT_FALSE(FLaunchOptions::WantsHelp(2, Help));
    // Every option with a row of its own is in the usage text.
    const FString Usage = FLaunchOptions::GetUsageText();
    for (const FLaunchOption& Option : FLaunchOptions::GetOptions())
    {
        // An option may have no usage row; its null Usage is skipped here before it can reach
        // Contains.
        if (Option.Usage) { EXPECT_TRUE(Usage.Contains(Option.Usage)) << Option.Name; }
    }
}

// Two outcomes are told apart for a value out of range. Some are left out of the kept arguments,
// as -Port=99999 is; others are kept at the limit, as -ResY=99999 becomes -ResY=16384. Both give
// one warning.
TEST(LaunchOptions, ValuesOutOfRangeAreNamedAndReplacedOrClamped)
{
    struct FCase
    {
        const char* Arg;
        // The warning's start (none: in range), and what the run takes ("" when left out).
        const char* Warning;
        // The text of the argument as the run sees it, so a clamped value is written back in the
        // option's own form.
        const char* Kept;
    };
    const FCase Cases[] = {
        {"-Port=7000", nullptr, "-Port=7000"},
        {"-Port=99999", "Value of -Port out of range: 99999", ""},
        {"-Port=0", "Value of -Port out of range: 0", ""},
        {"-ResX=0", "Value of -ResX out of range: 0", ""},
        {"-ResY=99999", "Value of -ResY out of range: 99999 is above 16384: clamped", "-ResY=16384"},
        {"-FixedDt=1e9", "Value of -FixedDt out of range: 1e9 is above 1: clamped to 1", "-FixedDt=1"},
        {"-FixedDt=-1", "Value of -FixedDt out of range: -1", ""},
        {"-FixedDt=0.05", nullptr, "-FixedDt=0.05"},
        {"-NetworkVersionOverride=4242", nullptr, "-NetworkVersionOverride=4242"},
        {"-NetworkVersionOverride=99999999999", "Value of -NetworkVersionOverride out of range", ""},
        {"-NetworkVersionOverride=1.5", "Value of -NetworkVersionOverride out of range", ""},
        {"-NetworkVersionOverride=-3", "Value of -NetworkVersionOverride out of range", ""},
    };
    for (const FCase& Case : Cases)
    {
        const char* Argv[] = {"Kelpmoor", "L_World", Case.Arg};
        TArray<FString> Kept;
        // The optional third parameter receives the arguments that remain after the check, without
        // the program's name: L_World comes first.
        const TArray<FString> Warnings = FLaunchOptions::Check(3, Argv, &Kept);
        ASSERT_EQ(Warnings.Num(), Case.Warning ? 1 : 0) << Case.Arg;
        if (Case.Warning) { EXPECT_TRUE(Warnings[0].StartsWith(Case.Warning)) << *Warnings[0]; }
        ASSERT_GE(Kept.Num(), 1);
        EXPECT_EQ(Kept[0].Std(), "L_World");
        // A dropped argument leaves only L_World, so the missing second entry is read as an empty
        // string and matches the "" in the table.
        EXPECT_EQ(Kept.Num() > 1 ? Kept[1].Std() : std::string(), std::string(Case.Kept)) << Case.Arg;
    }
}

// The pattern has to cover the drawn text from end to end, with case respected: "Play" does not
// match "Play now". A star may also stand for nothing. In "Reset*in*s*" the stars take " ready ",
// " 5 " and an empty run.
TEST(InputScript, AStarInAFoundTextStandsForAnyRun)
{
    struct FCase
    {
        const TCHAR* Drawn;
        const TCHAR* Asked;
        bool bMatches;
    };
    // In the 43% row the first star takes "43" and the second " service is ". The last row fails
    // because nothing is left of "ab" to supply the c.
    const FCase Cases[] = {
        {TEXT("Play"), TEXT("Play"), true},
        {TEXT("Play"), TEXT("play"), false},
        {TEXT("Play now"), TEXT("Play"), false},
        {TEXT("FINED -£200  (Major damage)"), TEXT("FINED -£*"), true},
        {TEXT("35 / 50 L"), TEXT("* / 50 L"), true},
        {TEXT("35 / 50 kWh"), TEXT("* / 50 L"), false},
        {TEXT("Vehicle condition 43%: a service is due"), TEXT("Vehicle condition *%: a*due"), true},
        {TEXT("Reset ready in 5 s"), TEXT("Reset*in*s*"), true},
        {TEXT("ab"), TEXT("a*b*c"), false},
    };
    for (const FCase& Case : Cases)
        EXPECT_EQ(FInputScript::MatchesText(Case.Drawn, Case.Asked), Case.bMatches) << Case.Drawn << " / " << Case.Asked;
}

// The good script mixes a comment, a blank line and steps out of frame order; the bad ones are
// single lines that each break one rule of the format.
TEST(InputScript, ReadsTimedStepsAndRefusesALineItCannotPlay)
{
    FInputScript Script;
    FString Error;
    ASSERT_TRUE(Script.Parse(TEXT("# menu\n40 Enter down\n30 Down\n\n42 Enter up\n50 click \"°F Fahrenheit\"\n"
                                  "51 click \"Master Volume\" 300 -2\n55 wheel \"SOUND\" -40\n56 wheel -3\n60 shot a.png\n61 exec quit\n62 where\n63 type \"hi :)\"\n"
                                  "64 mouse 40 -10.5\n"),
                             Error))
        << *Error;
    const TArray<FInputScript::FStep>& Steps = Script.GetSteps();
    // The comment and the blank line make no steps.
    ASSERT_EQ(Steps.Num(), 12);
    // Steps are ordered by frame, not by their place in the text: the "30 Down" line is written
    // after "40 Enter down" but comes first.
    EXPECT_EQ(Steps[0].Frame, 30);
    // A key with neither down nor up after it is a tap.
    EXPECT_EQ(Steps[0].Action, FInputScript::EAction::Tap);
    EXPECT_EQ(Steps[1].Action, FInputScript::EAction::Press);
    EXPECT_EQ(Steps[2].Action, FInputScript::EAction::Release);
    EXPECT_EQ(Steps[3].Argument, FString(TEXT("°F Fahrenheit")));
    // bOffset tells a click without an offset from one that gives numbers, as "300 -2" does on the
    // next step.
    EXPECT_FALSE(Steps[3].bOffset);
    EXPECT_TRUE(Steps[4].bOffset);
    EXPECT_DOUBLE_EQ(Steps[4].Offset.Y, -2.0);
    EXPECT_EQ(Steps[5].Action, FInputScript::EAction::Wheel);
    EXPECT_EQ(Steps[6].Action, FInputScript::EAction::GameWheel) << "a wheel without a text turns over the game";
    // A wheel step's single amount is held in Offset.X.
    EXPECT_DOUBLE_EQ(Steps[6].Offset.X, -3.0);
    EXPECT_EQ(Steps[7].Action, FInputScript::EAction::Screenshot);
    EXPECT_EQ(Steps[8].Argument, FString(TEXT("quit")));
    EXPECT_EQ(Steps[9].Action, FInputScript::EAction::Where);
    EXPECT_EQ(Steps[10].Action, FInputScript::EAction::Type);
    EXPECT_EQ(Steps[10].Argument, FString(TEXT("hi :)")));
    EXPECT_EQ(Steps[11].Action, FInputScript::EAction::Mouse);
    EXPECT_DOUBLE_EQ(Steps[11].Offset.X, 40.0);
    EXPECT_DOUBLE_EQ(Steps[11].Offset.Y, -10.5);

    // Script still holds the twelve steps when the first bad line is parsed, so the empty list
    // checked below shows that a failed Parse does not leave old steps to be played.
    for (const TCHAR* Bad : {TEXT("Down"), TEXT("x Down"), TEXT("-3 Down"), TEXT("10 NoSuchKey"), TEXT("10 Enter sideways"),
                             TEXT("10 click Options"), TEXT("10 click \"Options\" 5"), TEXT("10 exec"), TEXT("10 wheel"), TEXT("10 wheel up"),
                             TEXT("10 wheel 0"), TEXT("10 where now"), TEXT("10 type hi"), TEXT("10 type \""),
                             TEXT("10 mouse"), TEXT("10 mouse 4"), TEXT("10 mouse 4 up"), TEXT("10 mouse 1 2 3")})
    {
        EXPECT_FALSE(Script.Parse(Bad, Error)) << Bad;
        EXPECT_TRUE(Error.StartsWith(TEXT("line 1"))) << *Error;
        EXPECT_TRUE(Script.GetSteps().IsEmpty());
    }
}

namespace
{
// A bare widget class for the tests below, which give each instance its own text block as root.
class UInputScriptTestLabel : public UUserWidget
{
    KP_CLASS(UInputScriptTestLabel, UUserWidget)
};
KP_IMPLEMENT_CLASS(UInputScriptTestLabel)
} // namespace

class InputScriptFind : public FUITest
{
protected:
    // Puts a one-line text on the viewport at a chosen depth and place. The widget is returned so
    // that a test can alter it further before the next frame, as the transparent label does.
    UInputScriptTestLabel* Label(const TCHAR* Text, int32 ZOrder, FVector2D Position)
    {
        auto* Widget = Make<UInputScriptTestLabel>();
        auto* Block = Widget->WidgetTree->ConstructWidget<UTextBlock>();
        Block->SetText(FText::FromString(Text));
        Widget->WidgetTree->RootWidget = Block;
        Widget->AddToViewport(ZOrder);
        Widget->SetPositionInViewport(Position, true);
        Widget->SetDesiredSizeInViewport(FVector2D(200, 40));
        return Widget;
    }
};

// The label at depth 5 is created first and still has to be found last, so the order of the
// results follows the depth and not the order of creation.
TEST_F(InputScriptFind, EveryDrawingOfATextIsFoundTopmostLastAndAnInvisibleOneNot)
{
    SetViewport(800, 600);
    Label(TEXT("Park here"), 5, FVector2D(10, 10));
    Label(TEXT("Park here"), -5, FVector2D(300, 300));
    Label(TEXT("Park here"), 0, FVector2D(500, 100))->SetRenderOpacity(0.f);
    // The search looks at what has been drawn, so a frame has to run after the labels are set up.
    Frame();
    const TArray<TPair<FVector2D, FVector2D>> Found = FInputScript::FindAllDrawnText(TEXT("Park here"));
    ASSERT_EQ(Found.Num(), 2) << "the transparent one is not on screen";
    EXPECT_TRUE(Found[0].Key.Equals(FVector2D(300, 300), 1e-3)) << *Found[0].Key.ToString();
    EXPECT_TRUE(Found[1].Key.Equals(FVector2D(10, 10), 1e-3)) << "the topmost last";
    FVector2D Position, Size;
    // With several matches the single search gives the topmost, the same one that ends the list
    // above.
    ASSERT_TRUE(FInputScript::FindDrawnText(TEXT("Park here"), Position, Size));
    EXPECT_TRUE(Position.Equals(FVector2D(10, 10), 1e-3));
    EXPECT_FALSE(FInputScript::FindDrawnText(TEXT("Nowhere"), Position, Size));
}

// Frames are fed in by hand, so the delay that an await adds to later steps can be counted
// exactly.
TEST_F(InputScriptFind, AnAwaitHoldsTheStepsAfterItUntilItsTextIsDrawnOrItsFramesRunOut)
{
    SetViewport(800, 600);
    FInputScript Script;
    FString Error;
    ASSERT_TRUE(Script.Parse(TEXT("5 await \"Ready\" 100\n6 where\n20 await \"Never\" 3\n21 where\n"), Error)) << *Error;
    // The first await starts at frame 5 and may wait 100 frames, so at frame 30 it is still
    // holding and the step for frame 6 has not played.
    for (int64 At = 0; At <= 30; ++At)
    {
        Frame();
        Script.PlayUntil(At, nullptr);
    }
    EXPECT_FALSE(Script.IsFinished()) << "held at the first await while its text is not drawn";
    // Drawn from frame 31: the first await passes and the script goes on 26 frames late; the second waits
    // out its 3 frames and lets the last step play at 21 + 26 + 3.
    Label(TEXT("Ready"), 0, FVector2D(10, 10));
    // Declared outside the loop so that the finishing frame can be read after the break. With a
    // delay of 26, the step for frame 6 falls due at 32 and the second await at 46. A script that
    // never finished would leave 200 here.
    int64 At = 31;
    for (; At < 200; ++At)
    {
        Frame();
        Script.PlayUntil(At, nullptr);
        if (Script.IsFinished()) break;
    }
    EXPECT_EQ(At, 50);

    // The text must be quoted, the frame limit a whole number above zero, and nothing may follow
    // it.
    for (const TCHAR* Bad : {TEXT("10 await Ready"), TEXT("10 await \"Ready\" 0"), TEXT("10 await \"Ready\" 2.5"),
                             TEXT("10 await \"Ready\" 5 6")})
        EXPECT_FALSE(Script.Parse(Bad, Error)) << Bad;
}
