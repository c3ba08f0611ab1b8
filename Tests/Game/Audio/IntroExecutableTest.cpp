// The real game on a new career: the mentor's intro shows, SpaceBar reads it through, the van's name and
// the money come with their notifications and the save remembers it; a second start shows nothing.
#include <gtest/gtest.h>

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/String.h"

#include <algorithm>
#include <cstdio>
#include <vector>
#include <regex>
#include <string>

namespace {
// Runs the game through the shell and returns what it printed. KP_SAVED_DIR is set for that one
// process, and stderr is joined to stdout so a single pipe carries both. Saved and Script go into
// the command unquoted, so neither may hold a space.
std::string IntroRun(const FString& Saved, const FString& Script, int32 Frames = 600)
{
    const FString Command = FString::Printf(
        TEXT("KP_SAVED_DIR=%s %s L_World -headless -Frames=%d -InputScript=%s < /dev/null 2>&1"), *Saved,
        KP_GAME_EXECUTABLE, Frames, *Script);
    std::string Output;
    FILE* Pipe = popen(*Command, "r");
    if (!Pipe) return Output;
    char Buffer[4096];
    while (size_t Read = std::fread(Buffer, 1, sizeof(Buffer), Pipe)) Output.append(Buffer, Read);
    // The exit status is not passed on, so callers judge a run by its text alone; a pipe that
    // never opened gives an empty string, which fails their searches.
    pclose(Pipe);
    return Output;
}
} // namespace

// Three runs share one saved directory, and their order matters: the first writes the save, and
// the other two need it to start as a career that has seen the intro.
TEST(IntroExecutable, ANewCareerReadsTheIntroWithSpaceAndTheSaveRemembersIt)
{
    const FString Saved = TEXT("build/TestSaved/IntroExecutable");
    // A save left by an earlier test run would count as a career that has seen the intro, and the
    // first run would then show nothing.
    IFileManager::Get().DeleteDirectory(*Saved, false, true);
    IFileManager::Get().MakeDirectory(*FPaths::Combine(Saved, TEXT("SaveGames")), true);
    FString Steps = TEXT("200 find \"Press any key to continue\"\n201 find \"ZEDIV IVA\"\n");
    // Ten presses, at frames 220, 240 and so on to 400. The last search is at frame 562, inside
    // the 600 frames a run lasts by default.
    for (int32 Frame = 220; Frame <= 400; Frame += 20) Steps += FString::Printf(TEXT("%d SpaceBar\n"), Frame);
    Steps += TEXT("560 find \"Received: *\"\n561 find \"+£2,000  Starting funds\"\n562 find \"Received: £2,000\"\n");
    const FString Script = FPaths::Combine(Saved, TEXT("Intro.txt"));
    ASSERT_TRUE(FFileHelper::SaveStringToFile(Steps, *Script));

    const std::string First = IntroRun(Saved, Script);
    // The closing " at" is what tells a hit from a miss: a text that was not found is logged as
    // "is not on screen" instead.
    EXPECT_NE(First.find("InputScript: \"Press any key to continue\" at"), std::string::npos) << First;
    EXPECT_NE(First.find("InputScript: \"ZEDIV IVA\" at"), std::string::npos) << First;
    // The script searched for "Received: *"; the log gives the whole text that matched, so the
    // van's name can be checked here.
    EXPECT_NE(First.find("InputScript: \"Received: Old Transit Van\" at"), std::string::npos) << First;
    // The money's own line after the van's, and the funds path's booking of it in the message log.
    EXPECT_NE(First.find("InputScript: \"+£2,000  Starting funds\" at"), std::string::npos) << First;
    EXPECT_NE(First.find("InputScript: \"Received: £2,000\" at"), std::string::npos) << First;

    FString Save;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Save, *FPaths::Combine(Saved, TEXT("SaveGames/KelpmoorSave.sav"))));
    EXPECT_TRUE(Save.Contains(TEXT("\"bHasSeenIntro\":true"))) << "the seen flag is saved";
    std::smatch Funds;
    // The match results point into the searched string, so it needs a name and must outlive Funds.
    const std::string SaveText = Save.Std();
    ASSERT_TRUE(std::regex_search(SaveText, Funds, std::regex("\"PlayerFunds\":([0-9.]+)")));
    EXPECT_DOUBLE_EQ(std::atof(Funds[1].str().c_str()), 2000.0) << "a new company starts with nothing, then 2000";

    // The directory is not cleared this time, and the same script now has to miss the intro's
    // prompt.
    const std::string Second = IntroRun(Saved, Script);
    EXPECT_NE(Second.find("\"Press any key to continue\" is not on screen"), std::string::npos) << Second;

    // The same career: the mentor's golden-bin line on his card, and the landmarks he knows, nearest first.
    FString Radio = TEXT("100 exec Radio.Say GoldenBin\n150 exec Radio.Places 5\n300 find \"ZEDIV IVA\"\n");
    const TCHAR* GoldenLines[] = {TEXT("Is that... a GOLDEN BIN?! Oh, I've come over all emotional."),
                                  TEXT("A golden bin! Tell no one. Actually, tell everyone."), TEXT("Gold! Kid, you're a natural."),
                                  TEXT("Another golden one. The boys at the yard won't believe it.")};
    // Which line he says is drawn at random, so all four are searched for on the same frame and
    // exactly one may hit.
    for (const TCHAR* Line : GoldenLines) Radio += FString::Printf(TEXT("301 find \"%s\"\n"), Line);
    const FString RadioScript = FPaths::Combine(Saved, TEXT("Radio.txt"));
    ASSERT_TRUE(FFileHelper::SaveStringToFile(Radio, *RadioScript));
    const std::string Third = IntroRun(Saved, RadioScript, 400);
    EXPECT_NE(Third.find("InputScript: \"ZEDIV IVA\" at"), std::string::npos) << Third;
    int32 LinesDrawn = 0;
    for (const TCHAR* Line : GoldenLines)
        LinesDrawn += Third.find(std::string("InputScript: \"") + FString(Line).Std() + "\" at") != std::string::npos;
    EXPECT_EQ(LinesDrawn, 1) << "one of the four, in full\n" << Third;
    // Fits a line such as "Display: Cafe  36 m (radius 30 m)", with two spaces after the name; the
    // second group is the distance, here 36.
    const std::regex Place("Display: ([A-Za-z]+)  ([0-9]+) m \\(radius ([0-9]+) m\\)");
    std::vector<int> Distances;
    for (std::sregex_iterator It(Third.begin(), Third.end(), Place), End; It != End; ++It)
        Distances.push_back(std::atoi((*It)[2].str().c_str()));
    // Radio.Places was asked for five. Without this count an empty list would pass the sorted
    // check below.
    ASSERT_EQ(Distances.size(), 5u) << Third;
    EXPECT_TRUE(std::is_sorted(Distances.begin(), Distances.end())) << Third;
}
