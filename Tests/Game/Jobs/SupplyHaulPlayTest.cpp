// A restoration supply hauled as the player does it: a haulage truck reversed up to the "Industrial
// Pumps" container, F to hitch, the ring over the Water Pumping Station, F inside its sphere; in the town's
// Urban Decay District and, through the real executable, in a small yard of our own.
#include <gtest/gtest.h>

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/TextRenderComponent.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/DeliveryZoneHighlight.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Regions/UtilityStation.h"
#include "Kelpmoor/Sites/SupplyContainer.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/Vehicle/ContainerHaulageComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/ServicesTestSaves.h"
#include "Support/NewGameIntroConfig.h"
#include "Support/GameProcess.h"
#include "Support/PlayTest.h"
#include "Support/PrintFString.h"

namespace
{
const TCHAR* const SupplyHaulDelivered = TEXT("Industrial Pumps delivered to the Water Pumping Station (1 of 2 supply containers).");

template <typename T>
T* FindPlaced(UWorld* World, const TCHAR* Name)
{
    for (TActorIterator<T> It(World); It; ++It)
        if (It->GetName() == Name) return *It;
    return nullptr;
}

// The player takes a small hauler of the fleet out and reverses it up to the container: square behind
// it, its rear hitch point a metre off the container's +X face.
ASorvoVanPawn* ReverseHaulerUpTo(FPlayTest& Play, ASupplyContainer* Supply)
{
    UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
    const FGuid Id = Fleet->AddStoredVehicle(EVehicleType::SmallContainerHauler);
    FTransform Box;
    FVector Half;
    Supply->GetUnloadZone(Box, Half);
    const FVector Face = Box.TransformPositionNoScale(FVector(Half.X + 100.0, 0.0, 0.0));
    const FRotator Away = Box.GetRotation().Rotator();
    FString Reason;
    EXPECT_TRUE(Fleet->ActivateVehicle(Id, Play.PlayerController(), FTransform(Away, FVector(Face.X, Face.Y, 80.0)), false, Reason))
        << *Reason;
    Play.Step(2);
    ASorvoVanPawn* Truck = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    if (!Truck) return nullptr;
    const FVector Hitch = Truck->HaulageSphere->GetRearHitchPoint();
    Truck->SetActorLocationAndRotation(Truck->GetActorLocation() + FVector(Face.X - Hitch.X, Face.Y - Hitch.Y, 0.0), Away, false,
                                       nullptr, ETeleportType::ResetPhysics);
    Play.StepSeconds(1.0);
    return Truck;
}

bool MessageLogHas(FPlayTest& Play, const FString& Wanted)
{
    const AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
    if (!Controller || !Controller->MessageLogHUDWidget) return false;
    for (const TSharedPtr<FMessageLogEntry>& Line : Controller->MessageLogHUDWidget->GetLines())
        if (Line && Line->Text.IsValid() && Line->Text->GetText().ToString() == Wanted) return true;
    return false;
}

TEST(SupplyHaulPlayTest, TheIndustrialPumpsGoToTheWaterPumpingStationInTheUrbanDecayDistrict)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("/Game/Levels/Regions/L_UrbanDecayDistrict")), nullptr);
    Play.Step(2);
    ASupplyContainer* Supply = FindPlaced<ASupplyContainer>(Play.World(), TEXT("Supply_UD_IndustrialPumps"));
    AUtilityStation* Station = FindPlaced<AUtilityStation>(Play.World(), TEXT("Utility_UD_WaterMain"));
    ASSERT_TRUE(Supply && Station);
    EXPECT_FALSE(Station->ScaffoldMesh->IsVisible());
    UContainerHaulageSubsystem* Haulage = Play.GameInstance()->GetSubsystem<UContainerHaulageSubsystem>();
    const FContainerHaulJob* Job = Haulage->FindJobBySourceBay(Supply);
    ASSERT_NE(Job, nullptr);
    EXPECT_EQ(Job->Destination.Get(), Station);

    ASorvoVanPawn* Truck = ReverseHaulerUpTo(Play, Supply);
    ASSERT_NE(Truck, nullptr);
    UContainerHaulageComponent* Sensor = Truck->HaulageSphere;
    EXPECT_EQ(Sensor->GetPromptText().ToString(), TEXT("F to hitch container to Water Pumping Station"));
    FScriptedInput Input;
    Input.Tap(EKeys::F);
    Play.Step(2);
    ASSERT_TRUE(Sensor->IsHitched());
    EXPECT_TRUE(Supply->IsContainerAway());
    ASSERT_NE(Sensor->DeliveryHighlight, nullptr);
    EXPECT_EQ(Sensor->DeliveryHighlight->GetShownDestination(), Station);
    EXPECT_NEAR(FVector::Dist2D(Sensor->DeliveryHighlight->GetActorLocation(), Station->GetDeliveryPointLocation()), 0.0, 1.0);

    // Across the district to the station's apron, into its delivery sphere.
    const FVector Point = Station->GetDeliveryPointLocation();
    Truck->SetActorLocationAndRotation(FVector(Point.X, Point.Y, 80.0), FRotator(0.0, 0.0, 0.0), false, nullptr,
                                       ETeleportType::ResetPhysics);
    Play.StepSeconds(1.0);
    ASSERT_TRUE(Station->IsWithinDeliveryRange(Truck->GetActorLocation()));
    EXPECT_EQ(Sensor->GetPromptText().ToString(), TEXT("F to deliver container to Water Pumping Station"));
    Input.Tap(EKeys::F);
    const float Seconds = Station->GetEffectiveProfile().ProcessingSeconds;
    Play.StepSeconds(Seconds - 0.25);
    EXPECT_TRUE(Sensor->IsDelivering()) << "the handover takes the station's time";
    EXPECT_FALSE(Play.GameInstance()->GetSubsystem<URegionSubsystem>()->IsRestorationResourceDelivered(FName(TEXT("UD.IndustrialPumps"))));
    Play.StepSeconds(0.5);
    EXPECT_FALSE(Sensor->IsHitched());
    EXPECT_TRUE(Play.GameInstance()->GetSubsystem<URegionSubsystem>()->IsRestorationResourceDelivered(FName(TEXT("UD.IndustrialPumps"))));
    EXPECT_TRUE(MessageLogHas(Play, SupplyHaulDelivered));
    EXPECT_TRUE(Supply->IsSpent());
    EXPECT_FALSE(Supply->ContainerMesh->IsVisible());
    EXPECT_EQ(Haulage->FindJobBySourceBay(Supply), nullptr);
    EXPECT_TRUE(Station->ScaffoldMesh->IsVisible());
    EXPECT_EQ(Station->NameLabel->Text.ToString(), TEXT("WATER PUMPING STATION\nOFFLINE - needs: Filtration Parts"));
}

// The real game: a career whose small hauler was left reversed up to the container in the haulage yard,
// beside the station's apron; the script presses F to hitch and F again to deliver.
TEST(SupplyHaulPlayTest, TheGameItselfHitchesAndDeliversTheIndustrialPumps)
{
    UseOwnSavedDir();
    const FString Saved = FString(getenv("KP_SAVED_DIR"));
    SkipNewGameIntroIn(Saved);
    const TCHAR* const Yard = TEXT("/Game/Levels/Test/L_HaulageYard");
    {
        FPlayTest Play;
        ASSERT_NE(Play.OpenLevel(Yard), nullptr);
        Play.Step(2);
        ASupplyContainer* Supply = FindPlaced<ASupplyContainer>(Play.World(), TEXT("Supply_UD_IndustrialPumps"));
        AUtilityStation* Station = FindPlaced<AUtilityStation>(Play.World(), TEXT("Utility_UD_WaterMain"));
        ASSERT_TRUE(Supply && Station);
        ASorvoVanPawn* Truck = ReverseHaulerUpTo(Play, Supply);
        ASSERT_NE(Truck, nullptr);
        EXPECT_EQ(Truck->HaulageSphere->GetPromptText().ToString(), TEXT("F to hitch container to Water Pumping Station"));
        ASSERT_TRUE(Station->IsWithinDeliveryRange(Truck->GetActorLocation())) << "the yard keeps the haul to one stand";
    } // the world's teardown saves the career, the hauler where it stands

    const FString Script = FPaths::Combine(Saved, TEXT("HitchAndDeliver.txt"));
    ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("150 F down\n156 F up\n240 F down\n246 F up\n"), *Script));
    const FGameRun Run = RunGameProcess(KP_GAME_EXECUTABLE, FString::Printf(TEXT("%s -headless -Frames=900 -InputScript=%s"), Yard, *Script),
                                        Saved, false);
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;

    // The next start: the pumps are booked, their container is gone for good and the station has its scaffold.
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(Yard), nullptr);
    Play.Step(2);
    EXPECT_TRUE(Play.GameInstance()->GetSubsystem<URegionSubsystem>()->IsRestorationResourceDelivered(FName(TEXT("UD.IndustrialPumps"))))
        << *Run.Output;
    ASupplyContainer* Supply = FindPlaced<ASupplyContainer>(Play.World(), TEXT("Supply_UD_IndustrialPumps"));
    AUtilityStation* Station = FindPlaced<AUtilityStation>(Play.World(), TEXT("Utility_UD_WaterMain"));
    ASSERT_TRUE(Supply && Station);
    EXPECT_TRUE(Supply->IsSpent());
    EXPECT_FALSE(Supply->ContainerMesh->IsVisible());
    EXPECT_EQ(Play.GameInstance()->GetSubsystem<UContainerHaulageSubsystem>()->FindJobBySourceBay(Supply), nullptr);
    EXPECT_TRUE(Station->ScaffoldMesh->IsVisible());
}
} // namespace
