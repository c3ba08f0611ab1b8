// The radio and the volumes in the real game, headless: the radio plays Kerbside Local relaying the town's
// station with every station's playlist in its report, tunes on to Boardroom FM with a track that suits
// the town too, and is tuned there at the next start; F2 opens the radio screen with its title, its
// buttons and "Back to the Road", F2 and Escape close it, and the driving panel names the new station; the
// player's volumes reach the music class.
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

TEST(RadioExecutable, F2OpensTheRadioScreenF2AndEscapeCloseItAndThePanelShowsTheNewStation)
{
    const FString Saved = SavedFor(TEXT("RadioScreen"));
    const FString Script = WriteScript(Saved, TEXT("Screen.txt"),
        TEXT("200 F2\n240 find \"NEXT  >\"\n241 find \"SWITCH OFF\"\n242 find \"IN-CAB ENTERTAINMENT SYSTEM\"\n"
             "243 find \"One careful owner. Several careless ones.   F2 or Esc to close.\"\n244 find \"Back to the Road\"\n"
             "250 F2\n255 find \"Back to the Road\"\n260 F2\n265 find \"IN-CAB ENTERTAINMENT SYSTEM\"\n270 Escape\n"
             "275 find \"IN-CAB ENTERTAINMENT SYSTEM\"\n300 exec Radio.Next\n330 find \"Boardroom FM\"\n"));
    const FGameRun Run = RunGameProcess(FString(KP_GAME_EXECUTABLE),
                                        FString::Printf(TEXT("L_World -headless -Frames=400 -InputScript=%s"), *Script), Saved);
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
    for (const char* Text : {"\"NEXT  >\" at", "\"SWITCH OFF\" at", "\"IN-CAB ENTERTAINMENT SYSTEM\" at",
                             "\"One careful owner. Several careless ones.   F2 or Esc to close.\" at", "\"Back to the Road\" at"})
        EXPECT_TRUE(Has(Run, std::string("InputScript: ") + Text)) << Text << "\n" << *Run.Output;
    EXPECT_TRUE(Has(Run, "\"Back to the Road\" is not on screen")) << "F2 closed the screen\n" << *Run.Output;
    // Opened again by the second F2, after the first closed it.
    const std::string Out = Run.Output.Std();
    const size_t Closed = Out.find("\"Back to the Road\" is not on screen");
    EXPECT_NE(Out.find("InputScript: \"IN-CAB ENTERTAINMENT SYSTEM\" at", Closed), std::string::npos) << Out;
    EXPECT_TRUE(Has(Run, "\"IN-CAB ENTERTAINMENT SYSTEM\" is not on screen")) << "Escape closed it\n" << Out;
    EXPECT_TRUE(Has(Run, "InputScript: \"Boardroom FM\" at")) << Out;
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
