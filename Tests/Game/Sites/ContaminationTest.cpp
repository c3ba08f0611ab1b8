// The hot zone: hotspot dose rates, the cap and the re-armed warnings, the meter's fade, the wash at a stop and
// at speed, its messages and the dose console command.
#include <gtest/gtest.h>

#include "Engine/Console/ConsoleManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/Geometry.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Sites/ContaminationSubsystem.h"
#include "Kelpmoor/Sites/ContaminationZone.h"
#include "Kelpmoor/Sites/DeconStation.h"
#include "Kelpmoor/Sites/DoseMeterHUDWidget.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
// A supply destination that takes every resource (a test double).
class AContaminationTestLab : public AHaulageDestination
{
    KP_CLASS(AContaminationTestLab, AHaulageDestination)

public:
    // Taking every supply leaves the washing rule as the reason under test when a container is
    // refused.
    bool IsSupplyDestination() const override { return true; }
    bool AcceptsSupplyResource(FName ResourceId) const override { return true; }
};
KP_IMPLEMENT_CLASS(AContaminationTestLab)

class ContaminationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        Van = Play.Spawn<ASorvoVanPawn>(FVector(0.0, 0.0, 60.0));
        // The level has no ground, so without this the van would fall away from the zones and the
        // wash that the tests place around it.
        Van->VanMesh->SetSimulatePhysics(false);
        Play.PlayerController()->Possess(Van);
        Contamination = UContaminationSubsystem::Get(Play.World());
        Play.GameInstance()->GetSubsystem<URegionSubsystem>()->OnRegionMessage.AddLambda(
            [this](const FString& Message, bool bWarning) { Messages.Add(Message); });
    }

    AContaminationZone* Zone(const FVector& At)
    {
        AContaminationZone* Hotspot = Play.Spawn<AContaminationZone>(At);
        // Unties the hotspot from any restoration project. The marker test spawns its zone
        // directly instead, because it needs the default project.
        Hotspot->RevealProjectId = NAME_None;
        return Hotspot;
    }

    // Counts by prefix, so "Decontaminated." matches both the short message and "Decontaminated.
    // Dose cleared.".
    int32 Count(const TCHAR* Start) const
    {
        int32 N = 0;
        for (const FString& M : Messages) N += M.StartsWith(Start) ? 1 : 0;
        return N;
    }

    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
    UContaminationSubsystem* Contamination = nullptr;
    TArray<FString> Messages;
};

TEST_F(ContaminationTest, HotspotRatesFallOffAndAddUp)
{
    ASSERT_NE(Contamination, nullptr);
    struct FCase
    {
        TArray<FVector> Zones;
        float Rate;
    };
    // The van stands at the origin. At 900 cm the rate is 43.75 % of the 1.5 at the centre, at
    // 1250 cm nothing is left, and two zones add up: 1.5 + 0.65625 = 2.15625.
    const TArray<FCase> Cases = {
        {{FVector(0, 0, 0)}, 1.5f},
        {{FVector(900, 0, 0)}, 0.65625f},
        {{FVector(0, 1250, 0)}, 0.f},
        {{FVector(0, 0, 0), FVector(900, 0, 0)}, 2.15625f},
    };
    for (const FCase& Case : Cases)
    {
        TArray<AContaminationZone*> Made;
        // Raises each zone to the van's own height of 60 cm, so the distances in the table are the
        // true ones.
        for (const FVector& At : Case.Zones) Made.Add(Zone(At + FVector(0, 0, 60)));
        Play.Step(1);
        EXPECT_NEAR(Contamination->GetDoseRate(), Case.Rate, 1e-4f) << Case.Zones.Num();
        for (AContaminationZone* Made1 : Made) Made1->Destroy();
        // A frame without the zones, so they cannot add to the next case.
        Play.Step(1);
    }
}

TEST_F(ContaminationTest, AMarkerShowsOnceTheSensorGridIsOnline)
{
    // Far beyond the reach of the dose, since only the marker matters here.
    AContaminationZone* Hidden = Play.Spawn<AContaminationZone>(FVector(50000, 0, 0));
    Play.StepSeconds(1.0);
    EXPECT_FALSE(Hidden->IsMarkerRevealed());
    EXPECT_TRUE(Hidden->MarkerMesh->bHiddenInGame);
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Region.Restore RZ.SensorGrid"), Play.World());
    Play.StepSeconds(0.6);
    EXPECT_TRUE(Hidden->IsMarkerRevealed());
    EXPECT_FALSE(Hidden->MarkerMesh->bHiddenInGame);
}

TEST_F(ContaminationTest, DoseCapsAt100AndTheLimitWarningReArmsBelow90)
{
    Zone(FVector(0, 0, 60));
    // At 1.5 a second the dose passes 100 after about 0.7 s, and two seconds would take it to 102
    // without the cap.
    Contamination->SetDose(99.f);
    Play.StepSeconds(2.0);
    EXPECT_EQ(Contamination->GetDose(), 100.f);
    EXPECT_EQ(Count(TEXT("Dose limit reached!")), 1);
    EXPECT_EQ(Count(TEXT("Dose at half the safe limit.")), 1);
    // 91 is above the re-arming point. The dose climbs back to 100 in 6 s, inside the 8 s allowed,
    // and has to stay silent.
    Contamination->SetDose(91.f);
    Play.StepSeconds(8.0);
    EXPECT_EQ(Count(TEXT("Dose limit reached!")), 1);
    // From 89 the climb takes about 7.3 s, so the second warning arrives before the 8 s are over.
    // The half-limit warning stays at one, as the dose never fell that far.
    Contamination->SetDose(89.f);
    Play.StepSeconds(8.0);
    EXPECT_EQ(Count(TEXT("Dose limit reached!")), 2);
    EXPECT_EQ(Count(TEXT("Dose at half the safe limit.")), 1);
}

TEST_F(ContaminationTest, MeterHidesAfterFourQuietSecondsAndShowsOnExposure)
{
    UDoseMeterHUDWidget* Meter = CreateWidget<UDoseMeterHUDWidget>(Play.PlayerController(), UDoseMeterHUDWidget::StaticClass());
    ASSERT_NE(Meter, nullptr);
    const FGeometry Geometry;
    // Steps the world first and then ticks the meter by hand, so the widget reads the dose of the
    // same frame. The meter is never added to the viewport, so the test has to drive it.
    auto Run = [&](double Seconds) {
        for (int32 i = 0; i < int32(Seconds * 60.0); ++i)
        {
            Play.Step(1);
            Meter->NativeTick(Geometry, 1.f / 60.f);
        }
    };
    Contamination->SetDose(0.f);
    // The two runs fall on either side of the four quiet seconds: 3.5 s is still visible, and 4.5
    // s in all is hidden.
    Run(3.5);
    EXPECT_GT(Meter->GetFade(), 0.f);
    Run(1.0);
    EXPECT_EQ(Meter->GetFade(), 0.f);
    EXPECT_EQ(Meter->Panel->GetVisibility(), ESlateVisibility::Collapsed);
    Zone(FVector(0, 0, 60));
    Run(0.2);
    EXPECT_EQ(Meter->GetFade(), 1.f);
    EXPECT_TRUE(Meter->StatusLine->GetText().ToString().StartsWith(TEXT("IN HOTSPOT  +1.5% / s")));
}

TEST_F(ContaminationTest, WashAtAStopTakesFourSecondsAndNotAtSpeed)
{
    ADeconStation* Wash = Play.Spawn<ADeconStation>(FVector(0, 0, 0));
    Contamination->SetDose(20.f);
    // Just short of the four seconds. The next 0.4 s brings the total to 4.2 s and finishes the
    // wash.
    Play.StepSeconds(3.8);
    EXPECT_TRUE(Contamination->IsWashing());
    EXPECT_TRUE(Wash->GetSignText().StartsWith(TEXT("WASHING")));
    Play.StepSeconds(0.4);
    EXPECT_EQ(Contamination->GetDose(), 0.f);
    EXPECT_EQ(Count(TEXT("Decontaminated. Dose cleared.")), 1);
    Play.StepSeconds(0.2);
    EXPECT_EQ(Wash->GetSignText(), TEXT("CLEAN - DRIVE ON"));

    // Out and back in after the clean time, too fast: never washed.
    Van->SetActorLocation(FVector(5000, 0, 60));
    Play.StepSeconds(9.0);
    Contamination->SetDose(0.3f);
    Van->SetActorLocation(FVector(0, 0, 60));
    // 600 frames are ten seconds, far more than a wash needs, so speed is the only thing holding
    // it back.
    for (int32 i = 0; i < 600; ++i)
    {
        // Set again on each frame, so the movement component cannot slow the van below the limit
        // between steps.
        Van->GetVanMovementComponent()->Velocity = FVector(601.0, 0.0, 0.0);
        Play.Step(1);
    }
    EXPECT_EQ(Wash->GetSignText(), TEXT("SLOW DOWN"));
    EXPECT_FALSE(Wash->IsSpraying());
    // The prefix without its full stop covers every form of the message, so one match means the
    // fast pass added none.
    EXPECT_EQ(Count(TEXT("Decontaminated")), 1);
    // The van has not moved, so stopping under the same station is enough to start a wash.
    Van->GetVanMovementComponent()->Velocity = FVector(0.0);
    Contamination->SetDose(0.3f);
    Play.StepSeconds(4.2);
    // The first wash's longer message is counted too, which gives two. The next check shows that a
    // dose as small as 0.3 gets the short form.
    EXPECT_EQ(Count(TEXT("Decontaminated.")), 2);
    EXPECT_EQ(Messages.Last(), TEXT("Decontaminated."));
}

TEST_F(ContaminationTest, AHauledSupplyContainerIsNamedOnlyOnItsFirstWash)
{
    const URegionSettings* Catalogue = GetDefault<URegionSettings>();
    FName ResourceId;
    FString Display;
    for (const FRegionDefinition& Region : Catalogue->Regions)
        for (const FRegionRestorationProject& Project : Region.RestorationProjects)
            for (const FRegionRestorationResource& Resource : Project.RequiredResources)
                if (Resource.bRequiresDecontamination && ResourceId.IsNone())
                {
                    ResourceId = Resource.ResourceId;
                    Display = Resource.DisplayName.ToString();
                }
    ASSERT_FALSE(ResourceId.IsNone());
    FContainerHaulJob Job;
    Job.State = EHaulJobState::InTransit;
    // The job has to be in transit behind this very van for the wash to find the container.
    Job.HaulingTruck = Van;
    Job.SupplyResourceId = ResourceId;
    Play.GameInstance()->GetSubsystem<UContainerHaulageSubsystem>()->Jobs.Add(Job);
    Contamination->Decontaminate(Van);
    Contamination->Decontaminate(Van);
    EXPECT_TRUE(Contamination->IsResourceWashed(ResourceId));
    // An assert, because the two lines below index into the list.
    ASSERT_EQ(Messages.Num(), 2);
    EXPECT_EQ(Messages[0], Display + TEXT(" decontaminated. The Containment Lab will take it now."));
    EXPECT_EQ(Messages[1], TEXT("Decontaminated."));
}

// The lab takes everything and has its feature gate off, so the first refusal must come from the
// missing wash.
TEST_F(ContaminationTest, AnUnwashedContaminatedSupplyIsRefusedEverywhere)
{
    FName ResourceId;
    for (const FRegionDefinition& Region : GetDefault<URegionSettings>()->Regions)
        for (const FRegionRestorationProject& Project : Region.RestorationProjects)
            for (const FRegionRestorationResource& Resource : Project.RequiredResources)
                if (Resource.bRequiresDecontamination && ResourceId.IsNone()) ResourceId = Resource.ResourceId;
    ASSERT_FALSE(ResourceId.IsNone());
    AContaminationTestLab* Lab = Play.Spawn<AContaminationTestLab>(FVector(9000, 0, 0));
    Lab->bUseTypeFeatureGate = false;
    FContainerHaulJob Job;
    Job.ContainerName = TEXT("Sealed Drum");
    Job.SupplyResourceId = ResourceId;
    const UContainerHaulageSubsystem* Haulage = Play.GameInstance()->GetSubsystem<UContainerHaulageSubsystem>();
    FString Reason;
    EXPECT_FALSE(Haulage->GetEligibility(Job, Lab, FHaulTruckInfo(), Reason));
    EXPECT_EQ(Reason, TEXT("Sealed Drum has to be washed at the decontamination station first."));
    // Marks the resource as washed directly, without a van or a station.
    Contamination->WashedResources.Add(ResourceId);
    Haulage->GetEligibility(Job, Lab, FHaulTruckInfo(), Reason);
    // The job is otherwise bare and may be refused for another reason, so only the washing reason
    // is ruled out. Reason still holds the old text before the second call, which therefore has to
    // overwrite it.
    EXPECT_NE(Reason, TEXT("Sealed Drum has to be washed at the decontamination station first."));
}

TEST_F(ContaminationTest, SetDoseCommandDefaultsTo60AndClamps)
{
    // The cases run in this order on one world, so -5 has to bring the dose down from 100 and
    // cannot pass on a dose that was zero already.
    for (const auto& [Command, Dose] : {std::pair{TEXT("Contamination.SetDose"), 60.f}, std::pair{TEXT("Contamination.SetDose 250"), 100.f},
                                        std::pair{TEXT("Contamination.SetDose -5"), 0.f}})
    {
        IConsoleManager::Get().ProcessUserConsoleInput(Command, Play.World());
        EXPECT_EQ(Contamination->GetDose(), Dose) << Command;
    }
}
} // namespace
