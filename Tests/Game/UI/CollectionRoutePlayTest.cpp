// The collection route as the player meets it in L_World: F5 switches it on with its message in the
// message log and the ring at the first stop on the ground, is ignored while a screen is open, and
// switches it off again; the bins of the stop carry their signs, turned to the camera.
#include <gtest/gtest.h>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Config/GameUserSettings.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/World.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Render/TextRenderComponent.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Sites/WasteFacility.h"
#include "Kelpmoor/UI/HUD/JobAreaHighlightComponent.h"
#include "Kelpmoor/UI/HUD/TriBillboard.h"
#include "Kelpmoor/UI/HUD/WayfindingSettings.h"
#include "Kelpmoor/UI/HUD/WayfindingSubsystem.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"
#include "Kelpmoor/UI/HUD/CollectionRouteSettings.h"
#include "Kelpmoor/UI/HUD/CollectionRouteSubsystem.h"
#include "Kelpmoor/UI/HUD/RouteStopMarker.h"
#include "Kelpmoor/UI/HUD/WasteSignComponent.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/UI/MinimapFiltersWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"

namespace
{
// The fixture starts each test from fresh user settings in L_World and drives the route with the
// F5 key. Tests compare the route subsystem's stops with what the player meets: message log,
// ground marker, bin signs and guide arrow. Play is held by pointer because its lifetime has to
// sit inside the time the game's own settings class is registered.
class CollectionRoutePlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        // The settings object and its cached ini are dropped and the settings class is chosen
        // before the play is created, so the game starts with this class and with no values left
        // from an earlier test.
        UGameUserSettings::ResetGameUserSettings();
        FConfigCache::Get().Unload(GGameUserSettingsIni);
        UGameUserSettings::SetGameUserSettingsClass(USorvoGameUserSettings::StaticClass());
        Play = MakeUnique<FPlayTest>();
        ASSERT_NE(Play->OpenLevel(TEXT("L_World")), nullptr);
        Play->Step(2);
        Controller = Cast<AKelpmoorPlayerController>(Play->PlayerController());
        ASSERT_TRUE(Controller && Controller->MessageLogHUDWidget);
        Route = UCollectionRouteSubsystem::Get(Play->World());
        ASSERT_NE(Route, nullptr);
    }
    void TearDown() override
    {
        // The play goes first, while its settings class is still registered. The steps after it
        // put the plain settings class back for other tests.
        Play.reset();
        UGameUserSettings::ResetGameUserSettings();
        FConfigCache::Get().Unload(GGameUserSettingsIni);
        UGameUserSettings::SetGameUserSettingsClass(UGameUserSettings::StaticClass());
    }

    // Gives an empty string when the log has no lines or the last line has no text widget, so a
    // missing message fails a comparison instead of crashing.
    FString LastMessage() const
    {
        const TArray<TSharedPtr<FMessageLogEntry>>& Lines = Controller->MessageLogHUDWidget->GetLines();
        return Lines.IsEmpty() || !Lines.Last()->Text.IsValid() ? FString() : Lines.Last()->Text->GetText().ToString();
    }

    // The step after the tap lets the game handle the key before the caller looks at the result.
    void PressF5()
    {
        Input.Tap(EKeys::F5);
        Play->Step(1);
    }

    TUniquePtr<FPlayTest> Play;
    FScriptedInput Input;
    AKelpmoorPlayerController* Controller = nullptr;
    UCollectionRouteSubsystem* Route = nullptr;
};

TEST_F(CollectionRoutePlayTest, F5SwitchesTheRouteOnWithItsMessageAndRingAndOffAgain)
{
    EXPECT_FALSE(Route->IsRouteEnabled()) << "fresh settings";
    PressF5();
    ASSERT_TRUE(Route->IsRouteEnabled());
    // The count is taken right after switching on, because the message has to name the same number
    // of stops.
    const int32 Count = Route->GetStops().Num();
    ASSERT_GE(Count, 2);
    EXPECT_EQ(LastMessage(), FString::Printf(TEXT("Collection route on - %d stops nearby (choose what it covers on the Map Filters screen, N)"), Count));
    EXPECT_EQ(Controller->MessageLogHUDWidget->GetLines().Last()->Text->ColorAndOpacity.GetSpecifiedColor(),
              FLinearColor(0.15f, 0.95f, 0.85f, 1.f));
    Play->Step(1);
    // First is used only while the route is on; switching it off empties the list it comes from.
    const FRouteStop& First = Route->GetStops()[0];
    ASSERT_NE(Route->Marker, nullptr);
    EXPECT_FALSE(Route->Marker->IsHidden());
    EXPECT_NEAR(Route->Marker->GetActorLocation().X, First.Location.X, 10.0);
    EXPECT_NEAR(Route->Marker->GetActorLocation().Y, First.Location.Y, 10.0);
    FHitResult Ground;
    // The trace ignores the marker, so the ring cannot be taken for the ground it lies on. It runs
    // from 400 above the stop to 2000 below it and looks for world-static objects only.
    FCollisionQueryParams Params(FName("RouteMarkerGround"), false, Route->Marker);
    ASSERT_TRUE(Play->World()->LineTraceSingleByObjectType(Ground, First.Location + FVector(0, 0, 400), First.Location - FVector(0, 0, 2000),
                                                           FCollisionObjectQueryParams(ECC_WorldStatic), Params));
    EXPECT_NEAR(Route->Marker->GetActorLocation().Z, Ground.ImpactPoint.Z, 1.0) << "the ring lies on the ground";
    EXPECT_EQ(Route->Marker->RingSegments.Num(), 15);
    // A new settings object with a forced load reads the stored file, so the check cannot pass on
    // the value held in memory by the running game.
    USorvoGameUserSettings* Stored = NewObject<USorvoGameUserSettings>();
    Stored->LoadSettings(true);
    EXPECT_TRUE(Stored->bCollectionRouteEnabled) << "the user settings file holds the route as on";

    // A screen open: the key does nothing.
    USorvoUISubsystem* UI = Play->GameInstance()->GetSubsystem<USorvoUISubsystem>();
    ASSERT_NE(UI->PushScreen(UMinimapFiltersWidget::StaticClass()), nullptr);
    Play->Step(1);
    PressF5();
    EXPECT_TRUE(Route->IsRouteEnabled());
    // The screen is closed and a step is run before the next press, since F5 is ignored while a
    // screen is open.
    UI->PopScreen();
    Play->Step(1);

    PressF5();
    EXPECT_FALSE(Route->IsRouteEnabled());
    EXPECT_EQ(LastMessage(), FString(TEXT("Collection route off")));
    EXPECT_TRUE(Route->GetStops().IsEmpty());
    // The marker is hidden but not destroyed when the route goes off, so the pointer can still be
    // used here.
    EXPECT_TRUE(Route->Marker->IsHidden());
}

// Driving up to the first stop's bins: their signs show three lines and face the camera.
TEST_F(CollectionRoutePlayTest, TheBinsOfTheFirstStopCarrySignsTurnedToTheCamera)
{
    PressF5();
    ASSERT_FALSE(Route->GetStops().IsEmpty());
    // The cast gives null for any other kind of item, so the test needs a route that starts at a
    // waste bin.
    AWasteBin* Bin = Cast<AWasteBin>(Route->GetStops()[0].FirstItem.Get());
    ASSERT_NE(Bin, nullptr);
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play->PlayerPawn());
    ASSERT_NE(Van, nullptr);
    // The van is put 2000 units along +X from the bin and given a yaw of 180, so that it looks
    // back at the bin.
    const FVector Towards = Bin->GetActorLocation() + FVector(2000.0, 0.0, 0.0);
    Van->SetActorLocationAndRotation(FVector(Towards.X, Towards.Y, Van->GetActorLocation().Z), FRotator(0.0, 180.0, 0.0), false, nullptr,
                                     ETeleportType::ResetPhysics);
    Play->Step(30);
    UWasteSignComponent* Sign = Bin->Sign;
    ASSERT_TRUE(Sign && Sign->TitleLine && Sign->SecondLine && Sign->ThirdLine);
    EXPECT_TRUE(Sign->bSignVisible);
    EXPECT_TRUE(Sign->TitleLine->IsVisible());
    EXPECT_TRUE(Sign->TitleLine->Text.ToString().StartsWith(FString::Printf(TEXT("[%s]"), Bin->WasteType == EWasteType::MixedWaste ? TEXT("GEN") : TEXT(""))));
    EXPECT_FALSE(Sign->SecondLine->Text.IsEmpty());
    EXPECT_EQ(Sign->ThirdLine->Text.ToString(), AWasteBin::GetBinTypeTitle(Bin->BinType).ToString());
    const FVector Camera = Controller->PlayerCameraManager->GetCameraLocation();
    // Atan2 turns the direction from sign to camera into a yaw: a camera straight along +X gives 0
    // degrees, one along +Y gives 90. Both angles are normalized before they are compared, with 2
    // degrees allowed.
    const FVector ToCamera = Camera - Sign->GetComponentLocation();
    EXPECT_NEAR(FRotator::NormalizeAxis(Sign->GetComponentRotation().Yaw),
                FRotator::NormalizeAxis(FMath::RadiansToDegrees(FMath::Atan2(ToCamera.Y, ToCamera.X))), 2.0);
}

// At full navigation the arrow aims at the first corner of the road path more than 12 m from the van,
// re-planned every 2 s or when the target moves; without road guidance straight at the target.
TEST_F(CollectionRoutePlayTest, FullNavigationAimsAtTheFirstRoadCornerBeyondTwelveMetres)
{
    PressF5();
    UWayfindingSubsystem* Wayfinding = UWayfindingSubsystem::Get(Play->World());
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play->PlayerPawn());
    const TArray<FWayfindingTarget>& Targets = Wayfinding->GetTargets(Van);
    ASSERT_FALSE(Targets.IsEmpty());
    // Kept as a copy, so the later comparisons use one fixed place even if the target list
    // changes.
    const FVector Target = Targets[0].Location;
    EXPECT_EQ(Wayfinding->GetGuideLocation(Van), Target) << "the arrow level aims straight";
    Wayfinding->Level = EWayfindingAssistance::FullNavigation;
    TArray<FVector> Path;
    URoadNetworkSubsystem* Roads = Play->World()->GetSubsystem<URoadNetworkSubsystem>();
    // The test plans its own path with the subsystem's snap distance, so both should choose the
    // same roads. At least two points are needed because the search below starts at index 1.
    ASSERT_TRUE(Roads && Roads->FindRoute(Van->GetActorLocation(), Target, Path, UWayfindingSubsystem::NavigationSnapCm) && Path.Num() >= 2);
    FVector Expected = Path[1];
    // Index 0, where the path starts, is skipped. The loop stops at the first point more than 1200
    // units away on the ground plane: with points at 500, 900 and 1500 it takes the third. If none
    // is that far, the last point remains.
    for (int32 I = 1; I < Path.Num(); ++I)
    {
        Expected = Path[I];
        if (FVector::DistSquared2D(Path[I], Van->GetActorLocation()) > 1200.0 * 1200.0) break;
    }
    const FVector Guide = Wayfinding->GetGuideLocation(Van);
    EXPECT_TRUE(Guide.Equals(Expected, 1.0)) << *Guide.ToString() << " vs " << *Expected.ToString();
    // Makes sure the guide differs from the plain target; otherwise the check above could pass
    // without any road guidance.
    EXPECT_FALSE(Guide.Equals(Target, 1.0));
    // The default settings object is shared by the whole process, so the flag is put back at the
    // end. No step is run in between, so the change has to show on the very next call.
    GetMutableDefault<UWayfindingSettings>()->bArrowFollowsNavigation = false;
    EXPECT_EQ(Wayfinding->GetGuideLocation(Van), Target);
    GetMutableDefault<UWayfindingSettings>()->bArrowFollowsNavigation = true;
}

// What the town places: the facilities' drop zones as hidden 13-part boxes, drop-off signs with their
// lines, and the roadside billboards with their boards.
TEST_F(CollectionRoutePlayTest, TheTownsSitesCarryTheirBoxesSignsAndBillboards)
{
    // The counts here and for the billboards keep the test from passing when a loop finds no
    // actors at all.
    int32 Facilities = 0;
    for (TActorIterator<AWasteFacility> It(Play->World()); It; ++It)
    {
        ++Facilities;
        ASSERT_NE(It->DropZoneHighlight, nullptr);
        // The drop zone box has to be fully built, with all its parts, while it is still hidden.
        EXPECT_EQ(It->DropZoneHighlight->Parts.Num(), 13) << *It->GetName();
        EXPECT_FALSE(It->DropZoneHighlight->IsShown());
        EXPECT_TRUE(It->Sign && It->Sign->bHasContent) << *It->GetName();
    }
    EXPECT_GE(Facilities, 7);
    int32 Boards = 0;
    for (TActorIterator<ATriBillboard> It(Play->World()); It; ++It)
    {
        ++Boards;
        ASSERT_NE(It->Sign->GetStaticMesh(), nullptr) << *It->GetName();
        // Only the start of the mesh name is checked, so any board variant is accepted.
        EXPECT_TRUE(It->Sign->GetStaticMesh()->GetName().StartsWith(TEXT("SM_TriBillboard_")));
    }
    EXPECT_GE(Boards, 5);
}

// The message counts its stops: "1 stop", "3 stops" (the route capped by its setting).
TEST_F(CollectionRoutePlayTest, TheMessageSaysStopOrStops)
{
    UCollectionRouteSettings* Settings = GetMutableDefault<UCollectionRouteSettings>();
    // MaxStops is changed on the shared default object, so its value is saved here and restored
    // after the loop.
    const int32 Saved = Settings->MaxStops;
    // Each text includes the word after the noun, so "1 stops nearby" would fail the first case.
    // The second case needs at least three stops in reach of the van.
    for (const TPair<int32, const TCHAR*>& Case : {TPair<int32, const TCHAR*>{1, TEXT("1 stop nearby")}, TPair<int32, const TCHAR*>{3, TEXT("3 stops nearby")}})
    {
        // The cap is set before the key press, because the stops are gathered and counted when the
        // route is switched on.
        Settings->MaxStops = Case.Key;
        PressF5();
        EXPECT_TRUE(LastMessage().StartsWith(FString(TEXT("Collection route on - ")) + Case.Value)) << *LastMessage();
        // The second press switches the route off, so the next case starts with a press that
        // switches it on.
        PressF5();
    }
    Settings->MaxStops = Saved;
}
} // namespace
