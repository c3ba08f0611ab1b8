#include <gtest/gtest.h>

#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Core/String.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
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
    // No refill in the seconds the fox takes: only the knock changes the fill.
    Bin->bUseProjectRefillDefaults = false;
    Bin->RefillPercentPerEvent = 0.f;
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
    EXPECT_LT(Bin->CurrentFillKg, Bin->MaxCapacityKg * 0.5f) << "the knock spilt some";

    // A bin put away before the fox gets there refuses the knock, keeps its fill, and the fox still runs.
    AWasteBin* Stored = Play.Spawn<AWasteBin>(FVector(5000, 0, 0));
    Stored->CurrentFillKg = Stored->MaxCapacityKg * 0.5f;
    AFoxActor* Second = Play.Spawn<AFoxActor>(FVector(6200, 0, 0), FRotator(0, 180, 0));
    Second->TargetBin = Stored;
    Stored->PutAway(Stored->GetActorLocation(), FRotator::ZeroRotator, true);
    ASSERT_TRUE(Play.StepUntil([&] { return Second->State == EFoxState::Flee; }, 600));
    EXPECT_FLOAT_EQ(Stored->CurrentFillKg, Stored->MaxCapacityKg * 0.5f);
    ASSERT_TRUE(Play.StepUntil([&] { return Second->bFinished; }, 600));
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

// Site gulls come within 300 m of the site and go only beyond 1.3 times that.
TEST(Wildlife, SiteGullsComeAndGoByDistance)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UWildlifeSubsystem* Wildlife = UWildlifeSubsystem::Get(Play.World());
    ASSERT_NE(Wildlife, nullptr);
    Wildlife->GullSites = {FVector(0, 0, 0)};
    Wildlife->bHasGullSites = true;
    auto Gulls = [&] { return Wildlife->SiteGulls.FindOrAdd(0).Num(); };
    Wildlife->UpdateSiteGulls(FVector(30500, 0, 0));
    EXPECT_EQ(Gulls(), 0) << "305 m: no flock yet";
    Wildlife->UpdateSiteGulls(FVector(29900, 0, 0));
    EXPECT_EQ(Gulls(), 6);
    Wildlife->UpdateSiteGulls(FVector(38900, 0, 0));
    EXPECT_EQ(Gulls(), 6) << "389 m: they stay";
    Wildlife->UpdateSiteGulls(FVector(39100, 0, 0));
    EXPECT_EQ(Gulls(), 0) << "391 m: gone";
}

// On the town as the game starts it: a fox sent for a half-full bin 50 m from the van knocks it over, spilling
// 15 % of it, and is gone within 12 s; the fox keeps to bins 30 to 110 m away and at least 20 % full, and the
// night's roll sends none while one is out.
TEST(WildlifePlay, FoxOnTheTown)
{
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    UWorld* World = Play.World();
    APawn* Van = Play.PlayerPawn();
    ASSERT_NE(Van, nullptr);
    UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(World);
    UWildlifeSubsystem* Wildlife = UWildlifeSubsystem::Get(World);
    ASSERT_TRUE(Areas && Wildlife);
    AWasteBin* Target = nullptr;
    double Best = 1e30;
    for (const TWeakObjectPtr<AWasteBin>& Entry : Areas->GetBins())
        if (AWasteBin* Bin = Entry.Get())
        {
            Bin->CurrentFillKg = 0.f;
            const double Off = std::abs(FVector::Dist2D(Bin->GetActorLocation(), Van->GetActorLocation()) - 5000.0);
            if (Off < Best && !Bin->bPutAway && !Bin->IsAwayFromHome())
            {
                Best = Off;
                Target = Bin;
            }
        }
    ASSERT_NE(Target, nullptr);
    ASSERT_LT(Best, 1500.0) << "a bin about 50 m from the van";
    Target->CurrentFillKg = 0.5f * Target->MaxCapacityKg;
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Wildlife.Fox"), World);
    ASSERT_EQ(Wildlife->Foxes.Num(), 1);
    EXPECT_EQ(Wildlife->Foxes[0]->TargetBin.Get(), Target);
    ASSERT_TRUE(Play.StepUntil([&] { return !TActorIterator<AFoxActor>(World); }, 12 * 60)) << "the fox is gone within 12 s";
    EXPECT_NEAR(Target->CurrentFillKg, 0.5f * 0.85f * Target->MaxCapacityKg, 0.01f * Target->MaxCapacityKg) << "15 % of its fill spilt";

    // The bins the fox may pick: the van put down beside one bin at a time, every other bin empty.
    Target->CurrentFillKg = 0.f;
    AWasteBin* Bin = nullptr;
    for (const TWeakObjectPtr<AWasteBin>& Entry : Areas->GetBins())
        if (Entry.IsValid() && Entry.Get() != Target && !Entry->bPutAway && !Entry->IsAwayFromHome()) Bin = Entry.Get();
    ASSERT_NE(Bin, nullptr);
    struct FCase
    {
        double DistanceCm;
        float Fill;
        bool bFox;
    };
    for (const FCase& Case : {FCase{2990.0, 0.5f, false}, FCase{3010.0, 0.5f, true}, FCase{10990.0, 0.5f, true}, FCase{11010.0, 0.5f, false},
                              FCase{5000.0, 0.19f, false}, FCase{5000.0, 0.2f, true}})
    {
        Bin->CurrentFillKg = Case.Fill * Bin->MaxCapacityKg;
        Van->SetActorLocation(Bin->GetActorLocation() + FVector(0, Case.DistanceCm, 300), false, nullptr, ETeleportType::TeleportPhysics);
        EXPECT_EQ(Wildlife->SpawnFox(), Case.bFox) << Case.DistanceCm << " cm, fill " << Case.Fill;
        for (const TWeakObjectPtr<AFoxActor>& Fox : Wildlife->Foxes)
            if (Fox.IsValid()) Fox->Destroy();
        Wildlife->Foxes.Reset();
    }

    // The night's roll: none while a fox is out, one when none is.
    UWildlifeSettings* Settings = GetMutableDefault<UWildlifeSettings>();
    const float Chance = Settings->FoxChance;
    Settings->FoxChance = 1.f;
    ADayNightCycleManager* Clock = TActorIterator<ADayNightCycleManager>(World) ? *TActorIterator<ADayNightCycleManager>(World) : nullptr;
    ASSERT_NE(Clock, nullptr);
    Clock->SetClock(1, 23.f);
    Van->SetActorLocation(Bin->GetActorLocation() + FVector(0, 5000, 300), false, nullptr, ETeleportType::TeleportPhysics);
    Bin->CurrentFillKg = 0.5f * Bin->MaxCapacityKg;
    ASSERT_TRUE(Wildlife->SpawnFox());
    Wildlife->FoxRollAccumulator = Settings->FoxRollSeconds;
    Wildlife->Tick(0.01f);
    EXPECT_EQ(Wildlife->Foxes.Num(), 1) << "no second fox while one is out";
    Wildlife->Foxes[0]->Destroy();
    Wildlife->Foxes.Reset();
    Wildlife->FoxRollAccumulator = Settings->FoxRollSeconds;
    Wildlife->Tick(0.01f);
    EXPECT_EQ(Wildlife->Foxes.Num(), 1) << "the roll sends one at night";
    Settings->FoxChance = Chance;
}

// Gulls round the van: three come at 90 % of its payload, stay down to 75 % and leave below it; at dusk every
// gull flies off, and from 19:00 they are gone at once.
TEST(WildlifePlay, TruckGullsByFillAndDusk)
{
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    UWorld* World = Play.World();
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_TRUE(Van && Van->CollectionSphere && Van->VanMovement);
    UWildlifeSubsystem* Wildlife = UWildlifeSubsystem::Get(World);
    ASSERT_NE(Wildlife, nullptr);
    const float Payload = Van->VanMovement->GetMaxGrossVehicleWeightKg() - Van->VanMovement->VehicleMassKg;
    ASSERT_GT(Payload, 1.f);
    struct FCase
    {
        float Fill;
        int32 Gulls;
    };
    for (const FCase& Case : {FCase{0.8f, 0}, FCase{0.9f, 3}, FCase{0.8f, 3}, FCase{0.76f, 3}, FCase{0.74f, 0}})
    {
        Van->CollectionSphere->ClearCargo();
        Van->CollectionSphere->DebugAddCargo(EWasteType::MixedWaste, Case.Fill * Payload);
        Wildlife->UpdateTruckGulls(Van);
        EXPECT_EQ(Wildlife->TruckGulls.Num(), Case.Gulls) << Case.Fill;
    }
    int32 Leaving = 0;
    for (TActorIterator<AGullActor> It(World); It; ++It) Leaving += It->bLeaving && It->FollowTarget.Get() == Van;
    EXPECT_EQ(Leaving, 3) << "the three leave rather than vanish";

    ADayNightCycleManager* Clock = *TActorIterator<ADayNightCycleManager>(World);
    Van->CollectionSphere->DebugAddCargo(EWasteType::MixedWaste, 0.2f * Payload);
    Clock->SetClock(1, 12.f);
    Wildlife->GullUpdateSeconds = 0.f;
    Wildlife->Tick(0.01f);
    ASSERT_EQ(Wildlife->TruckGulls.Num(), 3);
    Clock->SetClock(1, 18.92f);
    Wildlife->GullUpdateSeconds = 0.f;
    Wildlife->Tick(0.01f);
    EXPECT_TRUE(Wildlife->TruckGulls.IsEmpty());
    EXPECT_TRUE(TActorIterator<AGullActor>(World)) << "18:55: they fly off";
    Clock->SetClock(1, 19.f);
    Wildlife->GullUpdateSeconds = 0.f;
    Wildlife->Tick(0.01f);
    EXPECT_FALSE(TActorIterator<AGullActor>(World)) << "19:00: gone";
}
