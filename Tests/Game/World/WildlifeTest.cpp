#include <gtest/gtest.h>

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Core/String.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/World.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/FoxActor.h"
#include "Kelpmoor/World/GullActor.h"
#include "Kelpmoor/World/WildlifeSettings.h"
#include "Kelpmoor/World/WildlifeSubsystem.h"
#include "Support/GameProcess.h"
#include "Support/PlayTest.h"
#include "Support/PrintFString.h"

// Gull time and fox time at the edges of their windows.
TEST(Wildlife, TimeWindows)
{
    const UWildlifeSettings* S = GetDefault<UWildlifeSettings>();
    struct FCase
    {
        double Hour;
        bool bGull;
        bool bGullWithDusk;
        bool bFox;
    };
    const FCase Cases[] = {
        {6.99, false, false, false}, {7.0, true, true, false},   {18.84, true, true, false}, {18.92, false, true, false},
        {19.0, false, false, false}, {20.99, false, false, false}, {21.0, false, false, true}, {23.99, false, false, true},
        {4.99, false, false, true},  {5.0, false, false, false},
    };
    for (const FCase& C : Cases)
    {
        EXPECT_EQ(UWildlifeSubsystem::IsInWindow(C.Hour, S->GullDayStartHour, S->GullDayEndHour - S->GullDuskLeaveHours), C.bGull) << C.Hour;
        EXPECT_EQ(UWildlifeSubsystem::IsInWindow(C.Hour, S->GullDayStartHour, S->GullDayEndHour), C.bGullWithDusk) << C.Hour;
        EXPECT_EQ(UWildlifeSubsystem::IsInWindow(C.Hour, S->FoxStartHour, S->FoxEndHour), C.bFox) << C.Hour;
    }
    EXPECT_FALSE(UWildlifeSubsystem::IsInWindow(-1.0, 0.0, 24.0));
}

// Without waste centres, haulable containers under 60 m apart make one site at their midpoint, a lone one none.
TEST(Wildlife, ContainerClustersMakeSites)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld& World) {
        World.SpawnActor<AWasteDropOffPointBase>(FVector(0, 0, 0), FRotator::ZeroRotator);
        World.SpawnActor<AWasteDropOffPointBase>(FVector(5900, 0, 0), FRotator::ZeroRotator);
        World.SpawnActor<AWasteDropOffPointBase>(FVector(50000, 0, 0), FRotator::ZeroRotator);
    });
    UWildlifeSubsystem* Wildlife = UWildlifeSubsystem::Get(Play.World());
    ASSERT_NE(Wildlife, nullptr);
    Wildlife->RescanGullSites();
    ASSERT_EQ(Wildlife->GullSites.Num(), 1);
    EXPECT_TRUE(Wildlife->GullSites[0].Equals(FVector(2950, 0, 0), 1.0));
    EXPECT_TRUE(Wildlife->bHasGullSites);
}

// The gull's own rules: leaving twice keeps the first flight, the wings beat while leaving, a paused gull
// stays, an unmoving orbit is unbanked.
TEST(Wildlife, GullFlightAndLeaving)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    AGullActor* Gull = Play.Spawn<AGullActor>(FVector(0, 0, 2000));
    EXPECT_TRUE(Gull->ActorHasTag(FName("NoFine")));
    EXPECT_EQ(Gull->ShapeParts.Num(), 8);
    Gull->InitFlight(FVector(0, 0, 0), nullptr, 1500.f, 1500.f, 0.f);
    const FVector Before = Gull->GetActorLocation();
    Gull->Tick(0.f);
    EXPECT_EQ(Gull->GetActorLocation(), Before) << "dt 0 moves nothing";
    EXPECT_FLOAT_EQ(Gull->FlapUntilSeconds, 0.f);
    Play.StepSeconds(2.0);
    EXPECT_NEAR(Gull->GetActorRotation().Roll, 0.0, 1e-6) << "speed 0: no bank";

    Gull->Leave();
    const FVector Velocity = Gull->LeaveVelocity;
    Play.StepSeconds(1.0);
    Gull->Leave();
    EXPECT_EQ(Gull->LeaveVelocity, Velocity);
    EXPECT_GT(Gull->LeaveSeconds, 0.9f);
    bool bFast = false;
    for (int32 I = 0; I < 60; ++I)
    {
        Play.Step(1);
        if (IsValid(Gull) && std::abs(Gull->GetWingAngle()) > 12.f) bFast = true;
    }
    EXPECT_TRUE(bFast) << "the wings beat fast while leaving";
    Play.StepSeconds(4.5);
    EXPECT_FALSE(TActorIterator<AGullActor>(Play.World())) << "a leaving gull is gone after 5 s";
}

// A fox spawned 12 m from a bin trots there in about 3.5 s, knocks it at 0.25 s into the knock and runs for 4 s.
TEST(Wildlife, FoxKnocksTheBinAndRuns)
{
    FPlayTest Play;
    AWasteBin* Bin = nullptr;
    Play.OpenBuiltLevel([&](UWorld& World) { Bin = World.SpawnActor<AWasteBin>(FVector(0, 0, 0), FRotator::ZeroRotator); });
    ASSERT_NE(Bin, nullptr);
    Bin->CurrentFillKg = Bin->MaxCapacityKg * 0.5f;
    AFoxActor* Fox = Play.Spawn<AFoxActor>(FVector(1200, 0, 0), FRotator(0, 180, 0));
    Fox->TargetBin = Bin;
    EXPECT_EQ(Fox->ShapeParts.Num(), 13);
    ASSERT_TRUE(Play.StepUntil([&] { return Fox->State != EFoxState::Approach; }, 600));
    EXPECT_NEAR(double(Play.FramesStepped()) / 60.0, 3.5, 0.3);
    ASSERT_TRUE(Play.StepUntil([&] { return !Fox->TargetBin.IsValid(); }, 60));
    EXPECT_NEAR(Fox->StateSeconds, 0.25f, 0.02f);
    ASSERT_TRUE(Play.StepUntil([&] { return Fox->State == EFoxState::Flee; }, 60));
    const FVector Start = Fox->GetActorLocation();
    ASSERT_TRUE(Play.StepUntil([&] { return Fox->bFinished; }, 600));
    EXPECT_NEAR(Fox->StateSeconds, 4.f, 0.05f);
    EXPECT_NEAR(FVector::Dist2D(Fox->GetActorLocation(), Start), 3000.0, 150.0);
}

// The real game with a save whose intro was seen: a test flock of six gulls at 08:00, then a fox that comes for a
// half-full bin and is gone again.
TEST(WildlifeExecutable, TestFlockAndAFoxFromTheConsole)
{
    UseOwnSavedDir();
    const FString Saved = FPlatformMisc::GetEnvironmentVariable("KP_SAVED_DIR");
    const FString Script = Saved + TEXT(".Wildlife.txt");
    ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("60 exec Wildlife.TestFlock\n240 exec Wildlife.Status\n300 exec Waste.Fill 50\n"
                                                   "310 exec Wildlife.Fox\n330 exec Wildlife.Status\n1500 exec Wildlife.Status\n"),
                                              *Script));
    // A career saved a moment into its first day, whose intro was seen.
    const FGameRun First = RunGameProcess(KP_GAME_EXECUTABLE, TEXT("L_World -headless -Frames=20"), Saved);
    ASSERT_EQ(First.ExitStatus, 0) << *First.Output;
    const FString SavePath = Saved + TEXT("/SaveGames/KelpmoorSave.sav");
    FString SaveText;
    ASSERT_TRUE(FFileHelper::LoadFileToString(SaveText, *SavePath));
    ASSERT_TRUE(SaveText.Contains(TEXT("\"bHasSeenIntro\":false")));
    SaveText.ReplaceInline(TEXT("\"bHasSeenIntro\":false"), TEXT("\"bHasSeenIntro\":true"));
    ASSERT_TRUE(FFileHelper::SaveStringToFile(SaveText, *SavePath));
    const FGameRun Run = RunGameProcess(KP_GAME_EXECUTABLE, FString::Printf(TEXT("L_World -headless -Frames=1800 -InputScript=%s"), *Script),
                                        Saved, false);
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
    const FString& Out = Run.Output;
    const int32 A = Out.Find(TEXT("Wildlife: 8.0"));
    ASSERT_NE(A, INDEX_NONE) << *Out;
    const FString Rest = Out.Mid(A);
    EXPECT_TRUE(Rest.Contains(TEXT("waste centre(s), 6 site gulls, 0 truck gulls, 6 gull actors, 0 fox(es), gull time: yes, fox time: no"))) << *Out;
    const int32 B = Rest.Find(TEXT("1 fox(es)"));
    ASSERT_NE(B, INDEX_NONE) << *Out;
    EXPECT_TRUE(Rest.Mid(B).Contains(TEXT("0 fox(es)"))) << *Out;
}
