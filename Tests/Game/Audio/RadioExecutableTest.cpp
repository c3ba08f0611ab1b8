// The radio and the volumes in the real game, headless: the radio plays Kerbside Local relaying the town's
// station with every station's playlist in its report, tunes on to Boardroom FM with a track that suits
// the town too, and is tuned there at the next start; F2 opens the radio screen with its buttons, Escape
// closes it, and the driving panel names the new station; the player's volumes reach the music class.
#include <gtest/gtest.h>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/String.h"
#include "Kelpmoor/Audio/VehicleRadioSettings.h"
#include "Support/GameProcess.h"
#include "Support/NewGameIntroConfig.h"

#include <regex>
#include <string>

namespace
{
FString SavedFor(const TCHAR* Name)
{
    return FPaths::Combine(FString(TEXT("build/TestSaved")), FString(Name));
}

FString WriteScript(const FString& Saved, const TCHAR* Name, const FString& Steps)
{
    const FString Script = FPaths::Combine(Saved + TEXT("_Scripts"), FString(Name));
    IFileManager::Get().MakeDirectory(*(Saved + TEXT("_Scripts")), true);
    FFileHelper::SaveStringToFile(Steps, *Script);
    return Script;
}

bool Has(const FGameRun& Run, const std::string& Text)
{
    return Run.Output.Std().find(Text) != std::string::npos;
}
} // namespace

TEST(RadioExecutable, KerbsideLocalRelaysTheTownsStationAndTheNextStartIsTunedWhereThePlayerLeftIt)
{
    const FString Saved = SavedFor(TEXT("RadioStatus"));
    // Four seconds in, the report; then the next station, and three seconds later the report again.
    const FString Script = WriteScript(Saved, TEXT("Status.txt"), TEXT("240 exec Radio.Status\n250 exec Radio.Next\n440 exec Radio.Status\n"));
    const FGameRun Run = RunGameProcess(FString(KP_GAME_EXECUTABLE),
                                        FString::Printf(TEXT("L_World -headless -RealTime -Frames=450 -InputScript=%s"), *Script), Saved);
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
    const std::string Out = Run.Output.Std();
    const std::regex First("Radio: NOW PLAYING -- Kerbside Local \\(AUTO\\), [^,]+, volume 80%, .*relaying Rusty Saddle Radio\\n");
    EXPECT_TRUE(std::regex_search(Out, First)) << Out;
    for (const char* Line : {"  Kerbside Local: 0 tracks", "  Boardroom FM: 8 tracks", "  Rusty Saddle Radio: 10 tracks",
                             "  Concrete FM: 7 tracks", "  Rustbucket Rock: 18 tracks", "  City Static 88: 5 tracks"})
        EXPECT_TRUE(Has(Run, Line)) << Line;

    // Boardroom FM plays a track that also suits the town's Country theme.
    std::smatch Tuned;
    ASSERT_TRUE(std::regex_search(Out, Tuned, std::regex("Radio: NOW PLAYING -- Boardroom FM \\(101\\.5\\), ([^,]+), volume"))) << Out;
    const FName Asset(*FString(Tuned[1].str().c_str()).Replace(TEXT(" "), TEXT("_")));
    const FRadioTrackTuning* Row = GetDefault<UVehicleRadioSettings>()->Tracks.FindByPredicate(
        [&](const FRadioTrackTuning& T) { return T.AssetName == Asset; });
    ASSERT_NE(Row, nullptr) << Tuned[1].str();
    EXPECT_TRUE(Row->AlsoSuits.Contains(ERadioTheme::Country)) << Tuned[1].str();

    // The next start takes up the career and the radio where it was left.
    const FString Again = WriteScript(Saved, TEXT("Again.txt"), TEXT("60 exec Radio.Status\n"));
    const FGameRun Next = RunGameProcess(FString(KP_GAME_EXECUTABLE),
                                         FString::Printf(TEXT("L_World -headless -Frames=70 -InputScript=%s"), *Again), Saved, false);
    ASSERT_EQ(Next.ExitStatus, 0) << *Next.Output;
    EXPECT_TRUE(Has(Next, "-- Boardroom FM (101.5)")) << *Next.Output;
}

TEST(RadioExecutable, F2OpensTheRadioScreenEscapeClosesItAndThePanelShowsTheNewStation)
{
    const FString Saved = SavedFor(TEXT("RadioScreen"));
    const FString Script = WriteScript(Saved, TEXT("Screen.txt"),
        TEXT("200 F2\n240 find \"NEXT  >\"\n241 find \"ON / OFF\"\n260 Escape\n270 find \"NEXT  >\"\n300 exec Radio.Next\n"
             "330 find \"Boardroom FM\"\n"));
    const FGameRun Run = RunGameProcess(FString(KP_GAME_EXECUTABLE),
                                        FString::Printf(TEXT("L_World -headless -Frames=400 -InputScript=%s"), *Script), Saved);
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
    EXPECT_TRUE(Has(Run, "InputScript: \"NEXT  >\" at")) << *Run.Output;
    EXPECT_TRUE(Has(Run, "InputScript: \"ON / OFF\" at")) << *Run.Output;
    EXPECT_TRUE(Has(Run, "\"NEXT  >\" is not on screen")) << "Escape closed the screen\n" << *Run.Output;
    EXPECT_TRUE(Has(Run, "InputScript: \"Boardroom FM\" at")) << *Run.Output;
}

TEST(RadioExecutable, AudioVolumesGivesTheMusicClassTheMusicVolumeTimesTheMaster)
{
    const FString Saved = SavedFor(TEXT("AudioVolumes"));
    IFileManager::Get().DeleteDirectory(*Saved, false, true);
    IFileManager::Get().MakeDirectory(*FPaths::Combine(Saved, TEXT("SaveGames")), true);
    SkipNewGameIntroIn(Saved);
    ASSERT_TRUE(FFileHelper::SaveStringToFile(
        FString(TEXT("[/Script/Kelpmoor.SorvoGameUserSettings]\nMasterVolume=0.5\nMusicVolume=0.8\n")),
        *FPaths::Combine(Saved, TEXT("Config/GameUserSettings.ini"))));
    const FGameRun Run = RunGameProcess(FString(KP_GAME_EXECUTABLE), TEXT("L_World -headless -Frames=30 -ExecCmds=\"Audio.Volumes\""),
                                        Saved, false);
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
    EXPECT_TRUE(Has(Run, "SC_Music=0.40")) << *Run.Output;
    EXPECT_TRUE(Has(Run, "SC_UI=0.50")) << *Run.Output;
}
