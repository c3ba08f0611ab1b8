// The truck yard's hub and office and the showroom in the game's window, at 1280x720 and at 1920x1080,
// opened as a new player opens them: F in the yard, a click on the OFFICE tile, F at the showroom. Each
// screen's "UI.CheckLayout" must find every text apart from the others and inside its panel and the
// window, and a screenshot of each is kept in the run's Saved folder. Skips without a display.
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Economy/VehicleShowroom.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/GameProcess.h"
#include "Support/NewGameIntroConfig.h"
#include "Support/PlayTest.h"
#include "Window/WindowTestGame.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {
class TruckYardScreensWindowTest : public TWindowGameTest<::testing::TestWithParam<int>>
{
protected:
    // The career's van, still, in the yard (or at the showroom), tired and with money to spend.
    void LeaveVan(bool bInYard)
    {
        FPlayTest Play;
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.StepSeconds(1.5); // past the placement at the spot the van was last driven to
        ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
        FVector Where;
        if (bInYard)
        {
            ATruckYardBase* Yard = ATruckYardBase::FindYard(Play.World());
            ASSERT_NE(Yard, nullptr);
            FTransform Frame = Yard->YardArea->GetComponentTransform();
            Frame.SetScale3D(FVector(1, 1, 1));
            Where = Frame.TransformPosition(FVector(4500.0, -4000.0, 0.0));
            Where.Z = 150.0;
        }
        else
        {
            TArray<AActor*> Found;
            UGameplayStatics::GetAllActorsOfClass(Play.World(), AVehicleShowroom::StaticClass(), Found);
            ASSERT_FALSE(Found.IsEmpty());
            Where = Found[0]->GetActorLocation() + FVector(0, 0, 150);
        }
        Van->SetActorLocationAndRotation(Where, FRotator(0, 0, 0), false, nullptr, ETeleportType::ResetPhysics);
        Van->GetVanMesh()->SetPhysicsLinearVelocity(FVector(0, 0, 0));
        Play.StepSeconds(1.0);
        USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        Economy->AddCreditsWithCategory(50000.f - Economy->GetFunds(), ECompanyTransactionCategory::Other,
                                        TEXT("Savings"));
        Economy->FlushPendingSave();
        UTirednessSubsystem* Tired = Play.GameInstance()->GetSubsystem<UTirednessSubsystem>();
        Tired->CurrentTiredness = 55.f;
        Tired->SaveState();
        Play.Step(1);
    }

    // Plays Script in the window at the test's size; the layout verdicts it logged, in order.
    std::vector<std::pair<std::string, std::string>> Check(const std::string& Script, std::string& OutOutput)
    {
        const int Width = GetParam(), Height = Width * 9 / 16;
        const FString ScriptFile = Saved + TEXT("/Input.txt");
        if (FILE* File = std::fopen(*ScriptFile, "w"))
        {
            std::fputs(Script.c_str(), File);
            std::fclose(File);
        }
        const FGameRun Run = RunGameProcess(
            KP_GAME_EXECUTABLE,
            FString::Printf(
                TEXT("L_World -ResX=%d -ResY=%d -MaxFPS=0 -NoVSync -NoSound -KPReducedMotion -FixedDt=0.0333333 "
                     "-Frames=%d -InputScript=%s"),
                Width, Height, 260, *ScriptFile),
            Saved, false);
        OutOutput = std::string(*Run.Output);
        EXPECT_EQ(Run.ExitStatus, 0) << OutOutput;
        std::vector<std::pair<std::string, std::string>> Verdicts;
        const std::regex Verdict("UI layout: ([A-Za-z_0-9]+) at [0-9]+x[0-9]+: (ok|[0-9]+ faults)");
        for (std::sregex_iterator It(OutOutput.begin(), OutOutput.end(), Verdict), End; It != End; ++It)
            Verdicts.emplace_back((*It)[1], (*It)[2]);
        return Verdicts;
    }

    std::string Shot(const char* Name) const
    {
        return std::string(*Saved) + "/" + Name + "_" + std::to_string(GetParam()) + ".png";
    }
};

TEST_P(TruckYardScreensWindowTest, TheHubTheOfficeAndTheShowroomFitTheWindow)
{
    LeaveVan(true);
    if (HasFatalFailure())
        return;
    std::string Output;
    auto Verdicts = Check("120 F\n150 exec UI.CheckLayout\n150 shot " + Shot("Hub") +
                              "\n160 click \"OFFICE\"\n190 exec UI.CheckLayout\n190 shot " + Shot("Office") +
                              "\n200 Escape\n210 Escape\n240 exec quit\n",
                          Output);
    ASSERT_EQ(Verdicts.size(), 2u) << Output;
    EXPECT_EQ(Verdicts[0], std::make_pair(std::string("TruckYardHubWidget"), std::string("ok"))) << Output;
    EXPECT_EQ(Verdicts[1], std::make_pair(std::string("TruckYardOfficeWidget"), std::string("ok"))) << Output;

    LeaveVan(false);
    if (HasFatalFailure())
        return;
    Verdicts =
        Check("120 F\n150 exec UI.CheckLayout\n150 shot " + Shot("Showroom") + "\n160 Escape\n200 exec quit\n", Output);
    ASSERT_EQ(Verdicts.size(), 1u) << Output;
    EXPECT_EQ(Verdicts[0], std::make_pair(std::string("ShowroomWidget"), std::string("ok"))) << Output;
}

INSTANTIATE_TEST_SUITE_P(Windows, TruckYardScreensWindowTest, ::testing::Values(1280, 1920),
                         [](const auto& Info) { return std::to_string(Info.param); });
} // namespace
