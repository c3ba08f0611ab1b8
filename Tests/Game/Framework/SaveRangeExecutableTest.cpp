// The real game starting on a career whose save holds a number no field can hold (an experience of
// 1e39 would be infinity and the level-up loop would never end): the slot counts as damaged, the game
// starts from the backup in its usual time, and when the backup is damaged too both files are kept
// aside and the player is told.
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/SaveGameText.h"
#include "Kelpmoor/Framework/SorvoSaveGame.h"
#include "Support/GameProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace
{
// A career's save text with the given experience written as it stands.
std::string SaveRangeCareerText(float Funds, const char* Experience)
{
    USorvoSaveGame* Game = Cast<USorvoSaveGame>(UGameplayStatics::CreateSaveGameObject(USorvoSaveGame::StaticClass()));
    Game->PlayerFunds = Funds;
    Game->PlayerEXP = 250.f;
    std::string Text;
    EXPECT_TRUE(FSaveGameText::Write(Game, Text));
    Game->MarkAsGarbage();
    for (const std::string& Written : {std::string("\"PlayerEXP\":250"), std::string("\"PlayerEXP\": 250")})
        if (const size_t At = Text.find(Written); At != std::string::npos)
            Text.replace(At, Written.size(), Written.substr(0, Written.size() - 3) + Experience);
    return Text;
}

void SaveRangeWrite(const FString& SavedDir, const TCHAR* Slot, const std::string& Text)
{
    IFileManager::Get().MakeDirectory(*FPaths::Combine(SavedDir, TEXT("SaveGames")), true);
    ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(Text), *FPaths::Combine(SavedDir, TEXT("SaveGames"), FString(Slot) + TEXT(".sav"))));
}
} // namespace

TEST(SaveRangeExecutable, AnExperienceOf1e39IsDamagedAndTheBackupCarriesOn)
{
    const FString SavedDir = FPaths::Combine(FString(TEXT("build/TestSaved")), TEXT("SaveRange_Backup"));
    IFileManager::Get().DeleteDirectory(*SavedDir, false, true);
    const std::string Damaged = SaveRangeCareerText(1234.f, "1e39");
    ASSERT_NE(Damaged.find("1e39"), std::string::npos);
    SaveRangeWrite(SavedDir, TEXT("KelpmoorSave"), Damaged);
    SaveRangeWrite(SavedDir, TEXT("KelpmoorSave_Backup"), SaveRangeCareerText(4321.f, "250"));

    const auto Start = std::chrono::steady_clock::now();
    const FGameRun Run = RunGameProcess(KP_GAME_EXECUTABLE, TEXT("L_World -headless -Frames=30"), SavedDir, false);
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    EXPECT_EQ(Run.ExitStatus, 0) << *Run.Output;
    EXPECT_LT(Seconds, 30.0);
    EXPECT_TRUE(Run.Output.Contains(TEXT("KelpmoorSave did not load; using KelpmoorSave_Backup"))) << *Run.Output;
    EXPECT_FALSE(Run.Output.Contains(TEXT("are both damaged")));
    // The damaged primary was kept aside; the career goes on from the backup's funds.
    TArray<FString> Files;
    IFileManager::Get().FindFiles(Files, *FPaths::Combine(SavedDir, TEXT("SaveGames")), TEXT("sav"));
    EXPECT_TRUE(Files.ContainsByPredicate([](const FString& F) { return F.StartsWith(TEXT("KelpmoorSave.corrupt-")); }));
    FString Primary;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Primary, *FPaths::Combine(SavedDir, TEXT("SaveGames"), TEXT("KelpmoorSave.sav"))));
    EXPECT_TRUE(Primary.Contains(TEXT("4321"))) << *Primary;
}

TEST(SaveRangeExecutable, BothSlotsDamagedAreBothKeptAsideAndThePlayerIsTold)
{
    const FString SavedDir = FPaths::Combine(FString(TEXT("build/TestSaved")), TEXT("SaveRange_Both"));
    IFileManager::Get().DeleteDirectory(*SavedDir, false, true);
    const std::string Primary = SaveRangeCareerText(1234.f, "1e39");
    const std::string Backup = SaveRangeCareerText(4321.f, "-1e40");
    SaveRangeWrite(SavedDir, TEXT("KelpmoorSave"), Primary);
    SaveRangeWrite(SavedDir, TEXT("KelpmoorSave_Backup"), Backup);

    const FGameRun Run = RunGameProcess(KP_GAME_EXECUTABLE, TEXT("L_World -headless -Frames=30"), SavedDir, false);
    EXPECT_EQ(Run.ExitStatus, 0) << *Run.Output;
    EXPECT_TRUE(Run.Output.Contains(TEXT("KelpmoorSave and KelpmoorSave_Backup are both damaged"))) << *Run.Output;
    // Each damaged file is kept whole under its own name.
    TArray<FString> Files;
    const FString Dir = FPaths::Combine(SavedDir, TEXT("SaveGames"));
    IFileManager::Get().FindFiles(Files, *Dir, TEXT("sav"));
    const auto Kept = [&](const TCHAR* Prefix) {
        for (const FString& File : Files)
            if (File.StartsWith(Prefix))
            {
                FString Text;
                FFileHelper::LoadFileToString(Text, *FPaths::Combine(Dir, File));
                return Text.Std();
            }
        return std::string();
    };
    EXPECT_EQ(Kept(TEXT("KelpmoorSave.corrupt-")), Primary);
    EXPECT_EQ(Kept(TEXT("KelpmoorSave_Backup.corrupt-")), Backup);
}
