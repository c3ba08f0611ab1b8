// The real game: a lucky find and the rivals' day pass from the console, the driver's tiredness saved as
// the run ends, the tiredness warnings on the vehicle HUD and a rest in the lay-by.
#include <gtest/gtest.h>

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Framework/RestArea.h"
#include "Kelpmoor/Framework/SorvoSaveGame.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/ServicesTestSaves.h"
#include "Support/GameProcess.h"
#include "Support/PlayTest.h"

#include <cmath>
#include <cstdlib>

namespace {
void WriteRivalsRunGameIni(const FString& Saved, const TCHAR* Lines)
{
    IFileManager::Get().MakeDirectory(*FPaths::Combine(Saved, TEXT("Config")), true);
    ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(TEXT("[/Script/Kelpmoor.TirednessSettings]\n")) + Lines,
                                              *FPaths::Combine(Saved, TEXT("Config/Game.ini"))));
}

TEST(RivalsAndTirednessExecutable, ALuckyFindTheRivalsDayAndTheTirednessSavedAtMidnight)
{
    UseOwnSavedDir();
    const FString Saved = FString(getenv("KP_SAVED_DIR"));
    TSet<FName> Properties;
    {
        FPlayTest Play;
        Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->SaveIntroFlag(true);
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        for (TActorIterator<AWasteBin> It(Play.World()); It; ++It)
            if (!It->PropertyId.IsNone()) Properties.Add(It->PropertyId);
    }
    ASSERT_GT(Properties.Num(), 10) << "the town's bins belong to properties";
    WriteRivalsRunGameIni(Saved, TEXT("TirednessIncreaseRatePerMinute=3\n"));
    const FGameRun Run = RunGameProcess(KP_GAME_EXECUTABLE, TEXT("L_World -headless -Seconds=1250 -ExecCmds=\"LuckyFind.Trigger;Rivals.Day\""),
                                        Saved, false);
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;

    const USorvoSaveGame* Save = Cast<USorvoSaveGame>(UGameplayStatics::LoadGameFromSlot(TEXT("KelpmoorSave"), 0));
    ASSERT_NE(Save, nullptr);
    const FCompanyTransaction* Find = Save->RecordsData.Transactions.FindByPredicate(
        [](const FCompanyTransaction& T) { return T.Description.StartsWith(TEXT("Lucky find: ")); });
    ASSERT_NE(Find, nullptr) << *Run.Output;
    EXPECT_EQ(Find->Category, ECompanyTransactionCategory::Bonus);
    EXPECT_GE(Find->Amount, 500.f);
    EXPECT_LE(Find->Amount, 2000.f);
    EXPECT_EQ(std::fmod(Find->Amount, 5.f), 0.f) << Find->Amount;
    static const TCHAR* const Finds[] = {TEXT("a gold ring"), TEXT("a gold necklace"), TEXT("a diamond earring"),
                                         TEXT("a string of pearls"), TEXT("a silver pocket watch"), TEXT("a gold coin"),
                                         TEXT("an envelope stuffed with cash"), TEXT("a forgotten wallet full of notes"),
                                         TEXT("an antique brooch")};
    bool bKnown = false;
    for (const TCHAR* Name : Finds) bKnown = bKnown || Find->Description == FString(TEXT("Lucky find: ")) + Name;
    EXPECT_TRUE(bKnown) << *Find->Description;

    // Rivals.Day on day 1 did the pass of day 2 (so the real turn into day 2 did nothing more), with every
    // property served on day 0.
    EXPECT_EQ(Save->RivalData.LastDay, 2);
    EXPECT_EQ(Save->RivalData.Served.Num(), Properties.Num());
    for (const FRivalServed& Served : Save->RivalData.Served) EXPECT_EQ(Served.Day, 0) << *Served.PropertyId.ToString();

    // The day turned at midnight after 20 minutes at the wheel; the save as the run ended carries the
    // tiredness of its last frame (1250 s at 3 a minute).
    EXPECT_EQ(Save->Clock.DayNumber, 2);
    EXPECT_NEAR(Save->Tiredness, 62.5f, 0.5f);
}

// A career whose van stands still in the town's lay-by with the given tiredness.
void PrepareTiredDriverInTheLayby(float Tiredness, FString& OutPlaceName)
{
    FPlayTest Play;
    Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->SaveIntroFlag(true);
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    TActorIterator<ARestArea> Area(Play.World());
    ASSERT_TRUE(Van && Area);
    OutPlaceName = Area->GetRestAreaName().ToString();
    Van->SetActorLocationAndRotation(Area->GetActorLocation() + FVector(0, 0, 60), Area->GetActorRotation(), false, nullptr,
                                     ETeleportType::ResetPhysics);
    Van->GetVanMesh()->SetPhysicsLinearVelocity(FVector(0, 0, 0));
    Play.StepSeconds(2.0);
    UTirednessSubsystem* Driver = Play.GameInstance()->GetSubsystem<UTirednessSubsystem>();
    Driver->CurrentTiredness = Tiredness;
    Driver->SaveState();
}

TEST(RivalsAndTirednessExecutable, TheHudWarnsATiredDriverAndTheLaybyRestsHim)
{
    UseOwnSavedDir();
    const FString Saved = FString(getenv("KP_SAVED_DIR"));
    // A driver who neither tires further nor nods off while the script runs.
    WriteRivalsRunGameIni(Saved, TEXT("TirednessIncreaseRatePerMinute=0\nBaseSleepChancePerCheck=0\nSleepChanceScalingPerPoint=0\n"));
    const FString Script = FPaths::Combine(Saved, TEXT("Rest.txt"));

    FString Place;
    PrepareTiredDriverInTheLayby(80.f, Place);
    ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("60 find \"Exhausted - you may fall asleep at the wheel\"\n"), *Script));
    FGameRun Run = RunGameProcess(KP_GAME_EXECUTABLE, FString::Printf(TEXT("L_World -headless -Frames=90 -InputScript=%s"), *Script), Saved, false);
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
    EXPECT_TRUE(Run.Output.Contains(TEXT("\"Exhausted - you may fall asleep at the wheel\" at "))) << *Run.Output;

    // 62 points: 4.96 hours of sleep, a quarter more in a lay-by.
    PrepareTiredDriverInTheLayby(62.f, Place);
    const FString Rested = FString::Printf(TEXT("Rested at %s -- 6.2 hours passed. Tiredness fully recovered."), *Place);
    ASSERT_TRUE(FFileHelper::SaveStringToFile(
        FString::Printf(TEXT("60 find \"Getting tired (62%%)\"\n70 F\n100 find \"%s\"\n"), *Rested), *Script));
    Run = RunGameProcess(KP_GAME_EXECUTABLE, FString::Printf(TEXT("L_World -headless -Frames=130 -InputScript=%s"), *Script), Saved, false);
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
    EXPECT_TRUE(Run.Output.Contains(TEXT("\"Getting tired (62%)\" at "))) << *Run.Output;
    EXPECT_TRUE(Run.Output.Contains(FString::Printf(TEXT("\"%s\" at "), *Rested))) << *Run.Output;
    const USorvoSaveGame* Save = Cast<USorvoSaveGame>(UGameplayStatics::LoadGameFromSlot(TEXT("KelpmoorSave"), 0));
    ASSERT_NE(Save, nullptr);
    EXPECT_FLOAT_EQ(Save->Tiredness, 0.f);
    EXPECT_GT(Save->Clock.TimeOfDay, 14.f) << "the clock moved on by the hours rested";
}
} // namespace
