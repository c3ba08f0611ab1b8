// How far a launched bin, scrap item or cone went, what the player is told, and the launch counters with
// their milestones.
#include <gtest/gtest.h>

#include "Engine/Console/ConsoleManager.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Events/LaunchTrackerSubsystem.h"
#include "Kelpmoor/Events/MilestoneSettings.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/KnockableProp.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

class ALaunchCountTestGameMode : public AGameModeBase
{
    KP_CLASS(ALaunchCountTestGameMode, AGameModeBase)

public:
    ALaunchCountTestGameMode()
    {
        PlayerControllerClass = AKelpmoorPlayerController::StaticClass();
        DefaultPawnClass = nullptr;
    }
};

KP_IMPLEMENT_CLASS(ALaunchCountTestGameMode)

namespace {
// The player's floating van at 20 km/h, and weightless things to send flying and put down where a test
// wants them.
class LaunchCountTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld& World) { World.GameModeOverride = ALaunchCountTestGameMode::StaticClass(); });
        Play.Step(1);
        Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
        ASSERT_TRUE(Controller && Controller->MessageLogHUDWidget);
        // Room for the milestone lines a long launch brings as well.
        Controller->MessageLogHUDWidget->MaxVisibleMessages = 20;
        UClass* VanClass = StaticLoadClass(ASorvoVanPawn::StaticClass(), nullptr, TEXT("/Game/Blueprints/Vans/BP_Van_StarterVan.BP_Van_StarterVan_C"));
        const FTransform Where(FVector(0, 0, 5000));
        Van = Cast<ASorvoVanPawn>(Play.World()->SpawnActor(VanClass, &Where));
        ASSERT_NE(Van, nullptr);
        Controller->Possess(Van);
        Van->GetVanMovementComponent()->AeroDragCoefficient = 0.f;
        Van->GetVanMovementComponent()->RollingResistanceForce = 0.f;
        Van->GetVanMesh()->SetEnableGravity(false);
        Van->GetVanMesh()->SetLinearDamping(0.f);
        Van->GetVanMesh()->SetPhysicsLinearVelocity(Van->GetVanMesh()->GetForwardVector() * (20.0 / 0.036));
        Play.Step(2);
        Tracker = Play.World()->GetSubsystem<ULaunchTrackerSubsystem>();
        Milestones = Play.GameInstance()->GetSubsystem<UMilestoneSubsystem>();
        ASSERT_TRUE(Tracker && Milestones);
    }

    AWasteBin* FloatingBin(const FVector& At)
    {
        AWasteBin* Bin = Play.Spawn<AWasteBin>(At);
        Bin->Mesh->SetSimulatePhysics(true);
        Bin->Mesh->SetEnableGravity(false);
        return Bin;
    }
    // Puts the launched thing down Offset from where it started, at rest.
    void Land(AActor* Item, UPrimitiveComponent* Component, const FVector& Offset)
    {
        const FLaunchTrack* Track = Tracker->GetTracks().FindByPredicate([Item](const FLaunchTrack& T) { return T.Item.Get() == Item; });
        ASSERT_NE(Track, nullptr);
        Item->SetActorLocation(Track->StartLocation + Offset, false, nullptr, ETeleportType::ResetPhysics);
        Component->SetPhysicsLinearVelocity(FVector(0, 0, 0));
    }
    TArray<FString> LogLines() const
    {
        TArray<FString> Lines;
        for (const auto& Line : Controller->MessageLogHUDWidget->GetLines())
            if (Line && Line->Text.Get()) Lines.Add(Line->Text.Get()->GetText().ToString());
        return Lines;
    }
    int32 Count(const TCHAR* Name) const { return Milestones->LaunchCounts.FindRef(FName(Name)); }

    FPlayTest Play;
    AKelpmoorPlayerController* Controller = nullptr;
    ASorvoVanPawn* Van = nullptr;
    ULaunchTrackerSubsystem* Tracker = nullptr;
    UMilestoneSubsystem* Milestones = nullptr;
};

TEST_F(LaunchCountTest, ABinIsAnnouncedAndCountedFromFiftyMetres)
{
    const struct
    {
        double Metres;
        const TCHAR* Message;
        int32 Short, Long;
    } Cases[] = {{49.9, nullptr, 0, 0}, {50.0, TEXT("Wheelie bin launched 50 m!"), 1, 0}, {120.7, TEXT("Wheelie bin launched 120 m!"), 2, 1}};
    AWasteBin* Bin = FloatingBin(FVector(3000, 0, 5000));
    for (const auto& Case : Cases)
    {
        const int32 LinesBefore = LogLines().Num();
        ULaunchTrackerSubsystem::NotifyVehicleHit(Van, Bin, Bin->Mesh);
        ASSERT_EQ(Tracker->GetTracks().Num(), 1);
        // Height does not count: it lands 30 m below as well.
        Land(Bin, Bin->Mesh, FVector(0, Case.Metres * 100.0, -3000));
        ASSERT_TRUE(Play.StepUntil([&] { return Tracker->GetTracks().IsEmpty(); }, 200));
        EXPECT_NEAR(Tracker->GetLastLaunchMetres(), Case.Metres, 0.01);
        const TArray<FString> Lines = LogLines();
        if (Case.Message)
            EXPECT_TRUE(Lines.Contains(FString(Case.Message))) << Case.Metres;
        else
            EXPECT_EQ(Lines.Num(), LinesBefore) << Case.Metres;
        EXPECT_EQ(Count(TEXT("BinLaunches50")), Case.Short) << Case.Metres;
        EXPECT_EQ(Count(TEXT("BinLaunches100")), Case.Long) << Case.Metres;
    }
    // The first bin of 50 m reached its milestone at once.
    EXPECT_TRUE(Milestones->HasReachedId(FName(TEXT("BinLaunch50_1"))));
}

TEST_F(LaunchCountTest, AThingInFlightIsMeasuredWhenItRestsForASecondOrAfterThirtySeconds)
{
    AKnockableProp* Cone = Play.Spawn<AKnockableProp>(FVector(3000, 0, 5000));
    Cone->Body->SetEnableGravity(false);
    Cone->Body->SetLinearDamping(0.f);
    ULaunchTrackerSubsystem::NotifyVehicleHit(Van, Cone, Cone->Body);
    ASSERT_EQ(Tracker->GetTracks().Num(), 1);
    // Rolling on at 2 m/s: measured where it is after 30 s.
    Cone->Body->SetPhysicsLinearVelocity(FVector(200, 0, 0));
    Play.StepSeconds(29.9);
    ASSERT_EQ(Tracker->GetTracks().Num(), 1);
    Play.StepSeconds(0.2);
    ASSERT_TRUE(Tracker->GetTracks().IsEmpty());
    EXPECT_NEAR(Tracker->GetLastLaunchMetres(), 60.f, 1.f);
    EXPECT_EQ(Count(TEXT("ConeLaunches50")), 1);
    EXPECT_TRUE(LogLines().Contains(FString(TEXT("Traffic cone launched 60 m!"))) || LogLines().Contains(FString(TEXT("Traffic cone launched 59 m!"))));

    // Hit again once landed: a new launch. Resting 0.8 s, then a bounce: the rest second starts again.
    ULaunchTrackerSubsystem::NotifyVehicleHit(Van, Cone, Cone->Body);
    ASSERT_EQ(Tracker->GetTracks().Num(), 1);
    Cone->Body->SetPhysicsLinearVelocity(FVector(0, 0, 0));
    Play.StepSeconds(0.5 + 0.8);
    ASSERT_EQ(Tracker->GetTracks().Num(), 1);
    Cone->Body->SetPhysicsLinearVelocity(FVector(0, 100, 0));
    Play.Step(1);
    Cone->Body->SetPhysicsLinearVelocity(FVector(0, 0, 0));
    Play.StepSeconds(0.8);
    EXPECT_EQ(Tracker->GetTracks().Num(), 1) << "the bounce restarted the count";
    Play.StepSeconds(0.4);
    EXPECT_TRUE(Tracker->GetTracks().IsEmpty());
    EXPECT_LT(Tracker->GetLastLaunchMetres(), 1.f);

    // A thing collected in flight is dropped without a count.
    ULaunchTrackerSubsystem::NotifyVehicleHit(Van, Cone, Cone->Body);
    Cone->SetActorHiddenInGame(true);
    Play.Step(1);
    EXPECT_TRUE(Tracker->GetTracks().IsEmpty());
    EXPECT_EQ(Count(TEXT("ConeLaunches50")), 1);
}

TEST_F(LaunchCountTest, AtMostSixtyFourThingsAreFollowedAtOnce)
{
    TArray<AWasteBin*> Bins;
    for (int32 I = 0; I < 65; ++I) Bins.Add(FloatingBin(FVector(3000.0 + I * 200.0, 2000, 5000)));
    for (AWasteBin* Bin : Bins) ULaunchTrackerSubsystem::NotifyVehicleHit(Van, Bin, Bin->Mesh);
    EXPECT_EQ(Tracker->GetTracks().Num(), 64);
    EXPECT_FALSE(Tracker->GetTracks().ContainsByPredicate([&](const FLaunchTrack& T) { return T.Item.Get() == Bins.Last(); }));
}

TEST(LaunchCounters, LongLaunchesCountTwiceAndShortOnesNotAtAll)
{
    UseOwnSavedDir();
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UMilestoneSubsystem* Milestones = Play.GameInstance()->GetSubsystem<UMilestoneSubsystem>();
    Milestones->RecordLaunch(ELaunchKind::Scrap, 49.99f);
    Milestones->RecordLaunch(ELaunchKind::Scrap, 100.f);
    Milestones->RecordLaunch(ELaunchKind::Cone, 50.f);
    EXPECT_EQ(Milestones->LaunchCounts.FindRef(FName(TEXT("ScrapLaunches50"))), 1);
    EXPECT_EQ(Milestones->LaunchCounts.FindRef(FName(TEXT("ScrapLaunches100"))), 1);
    EXPECT_EQ(Milestones->LaunchCounts.FindRef(FName(TEXT("ConeLaunches50"))), 1);
    EXPECT_EQ(Milestones->LaunchCounts.Num(), 3);
    // Saved at once as "launch counts".
    FPlayTest Next;
    Next.OpenBuiltLevel([](UWorld&) {});
    EXPECT_EQ(Next.GameInstance()->GetSubsystem<UMilestoneSubsystem>()->LaunchCounts.FindRef(FName(TEXT("ScrapLaunches100"))), 1);
}
} // namespace

namespace {
// The town: the player's van driven into a kerbside bin at 50 km/h sends it flying, and the launch is
// followed to its rest, announced and counted (here from 2 m, so that a street's length is enough).
TEST(LaunchInTown, RammingABinAtSpeedAnnouncesAndCountsItsLaunch)
{
    UseOwnSavedDir();
    UMilestoneSettings* Settings = GetMutableDefault<UMilestoneSettings>();
    const float SavedShort = Settings->LaunchShortMetres;
    Settings->LaunchShortMetres = 2.f;
    struct FRestore
    {
        UMilestoneSettings* Settings;
        float Short;
        ~FRestore() { Settings->LaunchShortMetres = Short; }
    } Restore{Settings, SavedShort};
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    // No passing car in the way of the run.
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Traffic.Clear"), Play.World());
    Play.Step(3);
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
    ASSERT_TRUE(Van && Controller && Controller->MessageLogHUDWidget);
    AWasteBin* Bin = nullptr;
    // A house's bin out on its street.
    for (TActorIterator<AWasteBin> It(Play.World()); It && !Bin; ++It)
        if (It->PropertyKind == EBinPropertyKind::House && !It->bIsOverflowBin && !It->IsHidden() && It->Mesh &&
            It->Mesh->IsSimulatingPhysics())
            Bin = *It;
    ASSERT_NE(Bin, nullptr);
    // Lined up 12 m away along the street, already at 50 km/h, low enough for its body to meet the bin (the bin
    // may stand on the pavement, a kerb higher than the road).
    const FVector Target = Bin->GetActorLocation();
    const FVector From(Target.X - 1200, Target.Y, Target.Z - 60);
    Van->SetActorLocationAndRotation(From, FRotator(0, 0, 0), false, nullptr, ETeleportType::ResetPhysics);
    ULaunchTrackerSubsystem* Tracker = Play.World()->GetSubsystem<ULaunchTrackerSubsystem>();
    UMilestoneSubsystem* Milestones = Play.GameInstance()->GetSubsystem<UMilestoneSubsystem>();
    bool bTracked = false;
    for (int32 Frame = 0; Frame < 120 && !bTracked; ++Frame)
    {
        Van->GetVanMesh()->SetPhysicsLinearVelocity(FVector(50.0 / 0.036, 0, 0));
        Play.Step(1);
        bTracked = Tracker->GetTracks().ContainsByPredicate([Bin](const FLaunchTrack& T) { return T.Item.Get() == Bin; });
    }
    ASSERT_TRUE(bTracked) << "the hit started a launch";
    // The van brakes hard after the hit, so that it rams no second bin down the street.
    Van->GetVanMesh()->SetPhysicsLinearVelocity(FVector(0, 0, 0));
    ASSERT_TRUE(Play.StepUntil([&] { return Tracker->GetTracks().IsEmpty(); }, 60 * 31));
    const float Metres = Tracker->GetLastLaunchMetres();
    ASSERT_GE(Metres, 2.f);
    bool bAnnounced = false;
    for (const auto& Line : Controller->MessageLogHUDWidget->GetLines())
        bAnnounced = bAnnounced || (Line && Line->Text.Get() &&
                                    Line->Text.Get()->GetText().ToString() == FString::Printf(TEXT("Wheelie bin launched %d m!"), int32(Metres)));
    EXPECT_TRUE(bAnnounced) << Metres;
    EXPECT_EQ(Milestones->LaunchCounts.FindRef(FName(TEXT("BinLaunches50"))), 1);
    EXPECT_TRUE(Milestones->HasReachedId(FName(TEXT("BinLaunch50_1")))) << "BIN THERE, FLUNG THAT";
}
} // namespace
