// A saved career continued: the driver and the van come back as they were saved, in a new game instance
// (the state a fresh start of the game reads) and through the real executable (a run that plays and saves
// as it ends, a second that continues and shows the driver's tiredness on the HUD).
#include <gtest/gtest.h>

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveGame.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/Vehicle/VehicleWearComponent.h"
#include "Kelpmoor/World/TrafficSettings.h"
#include "Support/GameProcess.h"
#include "Support/PlayTest.h"
#include "Support/NoTrafficOnStart.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {
float CargoKg(const ASorvoVanPawn& Van, EWasteType Type)
{
    for (const FWasteCargoLoad& Load : Van.GetCollectionComponent()->GetCargoLoads())
        if (Load.WasteType == Type)
            return Load.WeightKg;
    return 0.f;
}

// One saved value of the driver or the van: how the game holds it now, and how close it must come back.
struct FSavedField
{
    const char* Name;
    std::function<float(UGameInstance&, ASorvoVanPawn&)> Read;
    float Tolerance;
};

const std::vector<FSavedField>& SavedFields()
{
    static const std::vector<FSavedField> Fields = {
        {"tiredness", [](UGameInstance& G, ASorvoVanPawn&) { return G.GetSubsystem<UTirednessSubsystem>()->GetCurrentTiredness(); }, 0.25f},
        {"fuel (L)", [](UGameInstance&, ASorvoVanPawn& V) { return V.GetFuelComponent()->GetCurrentFuel(); }, 0.05f},
        {"minor damage", [](UGameInstance&, ASorvoVanPawn& V) { return V.GetDamageComponent()->GetDamageState().Minor; }, 1e-4f},
        {"moderate damage", [](UGameInstance&, ASorvoVanPawn& V) { return V.GetDamageComponent()->GetDamageState().Moderate; }, 1e-4f},
        {"condition (%)", [](UGameInstance&, ASorvoVanPawn& V) { return V.Wear->GetCondition(); }, 0.05f},
        {"mixed waste (kg)", [](UGameInstance&, ASorvoVanPawn& V) { return CargoKg(V, EWasteType::MixedWaste); }, 1e-3f},
        {"glass (kg)", [](UGameInstance&, ASorvoVanPawn& V) { return CargoKg(V, EWasteType::Glass); }, 1e-3f},
        {"position X (cm)", [](UGameInstance&, ASorvoVanPawn& V) { return float(V.GetActorLocation().X); }, 60.f},
        {"position Y (cm)", [](UGameInstance&, ASorvoVanPawn& V) { return float(V.GetActorLocation().Y); }, 60.f},
        {"heading (deg)", [](UGameInstance&, ASorvoVanPawn& V) { return float(V.GetActorRotation().Yaw); }, 3.f},
    };
    return Fields;
}

TEST(ContinuedCareer, TheDriverAndTheVanComeBackAsTheyWereSaved)
{
    UseOwnSavedDir();
    // No traffic: a car passing on Crawler Way may nudge the parked van between the save and its reading.
    const FNoTrafficOnStart NoTraffic;
    std::vector<float> Saved;
    {
        FPlayTest Play;
        Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->SaveIntroFlag(true);
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);

        // A morning's work: out of the yard onto Crawler Way, part of the tank used, knocks, a load aboard
        // and a tired driver. None of it is written until the menu's save.
        AActor* Road = nullptr;
        for (TActorIterator<AActor> It(Play.World()); It && !Road; ++It)
            if (It->GetName() == TEXT("Road_CrawlerWay_3"))
                Road = *It;
        ASSERT_NE(Road, nullptr);
        Van->SetActorLocationAndRotation(FVector(Road->GetActorLocation().X, Road->GetActorLocation().Y, Van->GetActorLocation().Z + 80.0),
                                         FRotator(0.0, 90.0, 0.0), false, nullptr, ETeleportType::ResetPhysics);
        Van->GetVanMesh()->SetPhysicsLinearVelocity(FVector(0, 0, 0));
        Van->GetFuelComponent()->SetCurrentFuel(31.5f);
        FVehicleDamageState Damage;
        Damage.Minor = 0.35f;
        Damage.Moderate = 0.12f;
        Van->GetDamageComponent()->SetDamageState(Damage);
        Van->Wear->SetCondition(83.f);
        FWasteCargoLoad Mixed;
        Mixed.WasteType = EWasteType::MixedWaste;
        Mixed.WeightKg = 23.f;
        FWasteCargoLoad Glass;
        Glass.WasteType = EWasteType::Glass;
        Glass.WeightKg = 11.5f;
        Van->GetCollectionComponent()->RestoreCargoLoads({Mixed, Glass});
        Play.GameInstance()->GetSubsystem<UTirednessSubsystem>()->CurrentTiredness = 36.f;
        Play.StepSeconds(3.0); // the van settles on the road

        Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->SaveGameNow();
        for (const FSavedField& Field : SavedFields())
            Saved.push_back(Field.Read(*Play.GameInstance(), *Van));
    }

    // Continue: a new game instance opens the town from the save. The van is put back where it was driven
    // a second into the level, and read just after.
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.StepSeconds(1.1);
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_NE(Van, nullptr);
    for (size_t Index = 0; Index < SavedFields().size(); ++Index)
    {
        const FSavedField& Field = SavedFields()[Index];
        EXPECT_NEAR(Field.Read(*Play.GameInstance(), *Van), Saved[Index], Field.Tolerance) << Field.Name;
    }
    EXPECT_NEAR(Saved[0], 36.25f, 0.05f) << "three seconds more at the wheel";
}

// Where each of the script's "where" steps found the player's pawn, in the run's log order.
TArray<FVector2D> Wheres(const FString& Output)
{
    return GameRunWheres(Output);
}

void WriteGameIni(const FString& Saved, const FString& Text)
{
    IFileManager::Get().MakeDirectory(*FPaths::Combine(Saved, TEXT("Config")), true);
    ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *FPaths::Combine(Saved, TEXT("Config/Game.ini"))));
}

// A continued career puts the van back where it was saved a second into the level; a trip taken before
// then is the player's choice and stands.
TEST(ContinuedCareerExecutable, ATripTakenInTheFirstSecondIsNotUndoneByTheSavedPlace)
{
    UseOwnSavedDir();
    const FString Saved = FString(getenv("KP_SAVED_DIR"));
    {
        FPlayTest Play;
        USorvoSaveSubsystem* Save = Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>();
        Save->SaveIntroFlag(true);
        Save->SaveFunds(1000.f);
    }
    // No traffic: a trip lands on the first clear one of the scrapyard's road spots, and a car standing on
    // it would send one run's van to the next spot.
    WriteGameIni(Saved, TEXT("[/Script/Kelpmoor.TrafficSettings]\nbSpawnTrafficOnStart=False\n"));
    const FString Script = FPaths::Combine(Saved, TEXT("Trip.txt"));
    // The first run travels to the scrapyard and drives on up the street for a while: the game saves the van
    // there, away from the trip's landing, as it ends.
    ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("90 exec FastTravel.To Lower Tipping\n100 where\n110 W down\n200 W up\n400 where\n"),
                                              *Script));
    FGameRun Run = RunGameProcess(KP_GAME_EXECUTABLE, FString::Printf(TEXT("L_World -headless -Frames=420 -InputScript=%s"), *Script),
                                  Saved, false);
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
    ASSERT_TRUE(Run.Output.Contains(TEXT("Fast travelled to Lower Tipping Scrapyard ("))) << *Run.Output;
    const TArray<FVector2D> First = Wheres(Run.Output);
    ASSERT_EQ(First.Num(), 2) << *Run.Output;
    const FVector2D Landing = First[0], SavedAt = First[1];
    ASSERT_GT(FVector2D::Distance(Landing, SavedAt), 1500.0) << "the van drove on from the landing: " << *Run.Output;

    // Continued, the player travels there again as soon as the van has settled on its wheels (a trip needs
    // it standing), still inside the first second (60 frames), before the saved place comes back; seconds
    // later the van is still where the trip put it.
    ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("50 exec FastTravel.To Lower Tipping\n56 where\n200 where\n"), *Script));
    Run = RunGameProcess(KP_GAME_EXECUTABLE, FString::Printf(TEXT("L_World -headless -Frames=210 -InputScript=%s"), *Script),
                         Saved, false);
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
    ASSERT_TRUE(Run.Output.Contains(TEXT("Fast travelled to Lower Tipping Scrapyard ("))) << *Run.Output;
    const TArray<FVector2D> Second = Wheres(Run.Output);
    ASSERT_EQ(Second.Num(), 2) << *Run.Output;
    EXPECT_LT(FVector2D::Distance(Second[0], Landing), 300.0) << "the trip landed: " << *Run.Output;
    EXPECT_LT(FVector2D::Distance(Second[1], Landing), 300.0) << "the van stays where the trip landed it: " << *Run.Output;
    EXPECT_GT(FVector2D::Distance(Second[1], SavedAt), 1000.0) << "the saved place did not come back: " << *Run.Output;
}

TEST(ContinuedCareerExecutable, ATirednessOf36PercentReads36PercentAfterContinue)
{
    UseOwnSavedDir();
    const FString Saved = FString(getenv("KP_SAVED_DIR"));
    {
        FPlayTest Play;
        Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->SaveIntroFlag(true);
    }

    // A minute at the wheel with a driver who tires 36 points a minute; the game saves as the run ends.
    WriteGameIni(Saved, TEXT("[/Script/Kelpmoor.TirednessSettings]\nTirednessIncreaseRatePerMinute=36\n"
                             "BaseSleepChancePerCheck=0\nSleepChanceScalingPerPoint=0\n"));
    FGameRun Run = RunGameProcess(KP_GAME_EXECUTABLE, TEXT("L_World -headless -Seconds=60"), Saved, false);
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
    const USorvoSaveGame* Save = Cast<USorvoSaveGame>(UGameplayStatics::LoadGameFromSlot(TEXT("KelpmoorSave"), 0));
    ASSERT_NE(Save, nullptr);
    EXPECT_NEAR(Save->Tiredness, 36.f, 0.5f) << *Run.Output;
    const int32 Percent = int32(std::floor(Save->Tiredness + 0.5f));

    // Continue, with a driver who tires no further and a HUD that warns from 30 %: its warning reads
    // what was saved, and so does the save this run makes as it ends.
    WriteGameIni(Saved, TEXT("[/Script/Kelpmoor.TirednessSettings]\nTirednessIncreaseRatePerMinute=0\n"
                             "BaseSleepChancePerCheck=0\nSleepChanceScalingPerPoint=0\n"
                             "[/Script/Kelpmoor.PlayerAlertSettings]\nTiredRaise=30\nTiredClear=25\n"));
    const FString Script = FPaths::Combine(Saved, TEXT("Continue.txt"));
    const FString Warning = FString::Printf(TEXT("Getting tired (%d%%)"), Percent);
    ASSERT_TRUE(FFileHelper::SaveStringToFile(FString::Printf(TEXT("60 find \"%s\"\n"), *Warning), *Script));
    Run = RunGameProcess(KP_GAME_EXECUTABLE, FString::Printf(TEXT("L_World -headless -Frames=90 -InputScript=%s"), *Script),
                         Saved, false);
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
    EXPECT_TRUE(Run.Output.Contains(FString::Printf(TEXT("\"%s\" at "), *Warning))) << *Run.Output;
    const float Before = Save->Tiredness;
    Save = Cast<USorvoSaveGame>(UGameplayStatics::LoadGameFromSlot(TEXT("KelpmoorSave"), 0));
    ASSERT_NE(Save, nullptr);
    EXPECT_FLOAT_EQ(Save->Tiredness, Before);
}
} // namespace
