/*
 * Tests the wayfinding signs, billboards, job area boxes and layout audit against a small
 * FRouteTestWorld that each world test builds for itself. The sign tests put content on a bin's
 * sign, then read back its components or cached texts; two of them also move a camera and tick
 * UWayfindingSubsystem by hand. Time comes from W.Clock through a test override, so a test decides
 * whether a tick falls in a new distance pass or between two. The settings are one default object
 * shared by all tests in the process, so a test that changes them has to put them back.
 */
#include <gtest/gtest.h>

#include "Engine/Framework/Engine.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/TextRenderComponent.h"
#include "Game/UI/RouteTestWorld.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/UI/HUD/JobAreaHighlightComponent.h"
#include "Kelpmoor/UI/HUD/JobAreaMarker.h"
#include "Kelpmoor/UI/HUD/TriBillboard.h"
#include "Kelpmoor/UI/HUD/WasteSignComponent.h"
#include "Kelpmoor/UI/HUD/WayfindingConsole.h"
#include "Kelpmoor/UI/HUD/WayfindingSettings.h"
#include "Kelpmoor/UI/HUD/WayfindingSubsystem.h"

namespace {
// Restores the sign styles a test changes.
struct FStylesGuard
{
    // The copy is taken when the guard is constructed, so the guard must exist before the first
    // change. Its destructor also runs when a failed ASSERT returns early, which a restore at the
    // end of the test body would miss.
    TArray<FWasteSignStyle> Saved = GetDefault<UWayfindingSettings>()->SignStyles;
    ~FStylesGuard() { GetMutableDefault<UWayfindingSettings>()->SignStyles = Saved; }
};

// Covers how the style rows are searched, what stands in for a missing row, and how a long list of
// types is shortened.
TEST(WayfindingSettingsTest, SignNamesSymbolsAndElidedListsFollowTheStyleRows)
{
    FStylesGuard Guard;
    // Defaults and the mutable Styles below reach the same settings object, so the first three
    // checks must run before the rows are edited.
    const UWayfindingSettings* Defaults = GetDefault<UWayfindingSettings>();
    ASSERT_EQ(Defaults->SignStyles.Num(), 16);
    EXPECT_EQ(UWayfindingSettings::GetSignName(EWasteType::Cardboard).ToString(), FString(TEXT("Paper & Card")));
    EXPECT_EQ(UWayfindingSettings::GetSignSymbol(EWasteType::HazardousWaste), FString(TEXT("!HAZ")));
    TArray<FWasteSignStyle>& Styles = GetMutableDefault<UWayfindingSettings>()->SignStyles;
    // With these rows gone, Glass has no style at all and Metal has just the two rows added below.
    Styles.RemoveAll([](const FWasteSignStyle& S) { return S.WasteType == EWasteType::Glass || S.WasteType == EWasteType::Metal; });
    FWasteSignStyle Unnamed;
    Unnamed.WasteType = EWasteType::Metal;
    Unnamed.Symbol = TEXT("");
    FWasteSignStyle Named = Unnamed;
    Named.Name = FText::FromString(TEXT("Scrap Metal"));
    Named.Symbol = TEXT("SCR");
    // Order matters here: the unnamed row goes to the front and the named one to the end. The name
    // search must pass over the first Metal row to reach "Scrap Metal", while the symbol search
    // stops at the first row.
    Styles.Insert(Unnamed, 0);
    Styles.Add(Named);
    EXPECT_EQ(UWayfindingSettings::GetSignName(EWasteType::Metal).ToString(), FString(TEXT("Scrap Metal"))) << "an empty name is skipped";
    EXPECT_EQ(UWayfindingSettings::GetSignSymbol(EWasteType::Metal), FString()) << "the symbol is not";
    // With no row, the symbol becomes a question mark and the name falls back to the enum's
    // display name.
    EXPECT_EQ(UWayfindingSettings::GetSignSymbol(EWasteType::Glass), FString(TEXT("?")));
    EXPECT_EQ(UWayfindingSettings::GetSignName(EWasteType::Glass).ToString(), UEnum::GetDisplayValueAsText(EWasteType::Glass).ToString());

    const TArray<EWasteType> Three = {EWasteType::MixedWaste, EWasteType::Recycling, EWasteType::Plastic};
    // Each key is the most names to show. Three types with a limit of 2 give two names and "+1
    // more"; limits of 0 and -2 act as 1, so one name is left and 2 are counted.
    const TPair<int32, const char*> Cases[] = {{3, "General Waste, Recycling, Plastic"}, {0, "General Waste +2 more"},
                                               {-2, "General Waste +2 more"}, {2, "General Waste, Recycling +1 more"}};
    for (const TPair<int32, const char*>& Case : Cases)
        EXPECT_EQ(UWayfindingSettings::ElideTypeNames(Three, Case.Key).ToString(), FString(Case.Value)) << Case.Key;
    EXPECT_EQ(UWayfindingSettings::ElideTypeNames({}, 3).ToString(), FString(TEXT("no waste type set")));
}

// Gives each test a fresh world, a bin's sign to fill and, on request, a camera that can be placed
// freely.
class WasteSignTest : public ::testing::Test
{
protected:
    UWasteSignComponent* Sign()
    {
        // Every call spawns another bin at the origin, so a test calls this once and keeps the
        // pointer. The sign belongs to that bin, which is why tests reach the bin through
        // GetOwner.
        AWasteBin* Owner = W.Bin(FVector(0, 0, 0));
        Owner->Sign->SetSignHidden(false);
        return Owner->Sign;
    }
    // A van in play and the player's camera looking from an actor the test moves.
    AActor* ViewFromAnEye()
    {
        W.Van({EWasteType::MixedWaste});
        W.Play.Step(2);
        Camera = W.Play.PlayerController()->PlayerCameraManager;
        AActor* Eye = W.Play.Spawn<AActor>(FVector(0, 0, 0));
        Eye->SetRootComponent(NewObject<USceneComponent>(Eye));
        Eye->GetRootComponent()->RegisterComponent();
        // Camera may still be null here. A fatal ASSERT cannot be used in a function that returns
        // a value, so the calling tests check Camera themselves before using it.
        if (Camera) Camera->SetViewTarget(Eye);
        return Eye;
    }
    FRouteTestWorld W;
    APlayerCameraManager* Camera = nullptr;
};

// Follows one glass sign from empty to full and then through hiding, checking colours and the
// panel size, which scales with the text height h (36 cm here).
TEST_F(WasteSignTest, BinSignsGreyWhenEmptyAmberWhenFullAndShortWithoutAThirdLine)
{
    UWasteSignComponent* S = Sign();
    S->SetSignForBin(EWasteType::Glass, FText::FromString(TEXT("Wheelie bin")), 36.f, ESignFillStatus::Empty);
    ASSERT_NE(S->TitleLine, nullptr);
    EXPECT_EQ(S->TitleLine->Text.ToString(), FString(TEXT("[GLS]  EMPTY")));
    EXPECT_EQ(S->TitleLine->TextRenderColor, FColor(110, 110, 110, 255));
    EXPECT_EQ(S->SecondLine->Text.ToString(), FString(TEXT("Glass")));
    // An empty bin's bar is grey; the Full case below shows the bar in the waste type's own
    // colour.
    EXPECT_EQ(S->BarMaterial->K2_GetVectorParameterValue(FName("Color")), FLinearColor(0.28f, 0.28f, 0.28f, 1.f));
    EXPECT_EQ(S->PanelMaterial->K2_GetVectorParameterValue(FName("Color")), FLinearColor(0.01f, 0.01f, 0.012f, 1.f));
    // The scale times 100 is the size in cm: 4.65 x 36 = 167.4.
    EXPECT_NEAR(S->Panel->GetRelativeScale3D().Z * 100.0, 4.65 * 36.0, 1e-3) << "three lines";

    // The empty name drops the third line, so the panel shrinks by 1.25 h, from 167.4 to 122.4 cm.
    S->SetSignForBin(EWasteType::Glass, FText::GetEmpty(), 36.f, ESignFillStatus::Full);
    EXPECT_EQ(S->TitleLine->Text.ToString(), FString(TEXT("[GLS]  FULL")));
    EXPECT_EQ(S->TitleLine->TextRenderColor, FColor(255, 200, 50, 255));
    EXPECT_EQ(S->BarMaterial->K2_GetVectorParameterValue(FName("Color")), GetColorForWasteType(EWasteType::Glass));
    EXPECT_NEAR(S->Panel->GetRelativeScale3D().Z * 100.0, 3.4 * 36.0, 1e-3);
    // In numbers, 61.2 - 50.4 leaves the title 10.8 cm above the sign's origin.
    EXPECT_NEAR(S->TitleLine->GetRelativeLocation().Z, 0.3 * 36.0, 1e-3) << "v = 1.7 h, the title at v - 1.4 h";
    // Width: the longest line in characters (the title's 11) at 0.62 h each, plus 1.2 h.
    EXPECT_NEAR(S->Panel->GetRelativeScale3D().Y * 100.0, 1.2 * 36.0 + FMath::Max(11 * 0.62 * 36.0, 6 * 36.0), 1e-2);

    // Hiding drops the panel, so component pointers have to be read again from the sign once it is
    // shown.
    S->SetSignHidden(true);
    EXPECT_EQ(S->Panel, nullptr);
    S->SetSignHidden(false);
    ASSERT_NE(S->TitleLine, nullptr);
    EXPECT_EQ(S->TitleLine->Text.ToString(), FString(TEXT("[GLS]  FULL"))) << "laid out again from the cache";
}

// Checks the cached texts and colour for several accepted types, for one and for none.
TEST_F(WasteSignTest, DropOffSignsNameOneTypeElideSeveralAndWarnOfNone)
{
    UWasteSignComponent* S = Sign();
    const FText Site = FText::FromString(TEXT("ACCEPTS"));
    const FText Third = FText::FromString(TEXT("Tip Road"));
    // Five types show three names and count the other 2. The colour comes from the first type in
    // the list, and the title carries no symbol because no single one would fit.
    S->SetSignForDropOff({EWasteType::Recycling, EWasteType::Glass, EWasteType::Plastic, EWasteType::Metal, EWasteType::Textiles},
                         Site, Third, 34.f);
    EXPECT_EQ(S->CachedTitle.ToString(), FString(TEXT("ACCEPTS")));
    EXPECT_EQ(S->CachedSecondLine.ToString(), FString(TEXT("Recycling, Glass, Plastic +2 more")));
    EXPECT_EQ(S->CachedColor, GetColorForWasteType(EWasteType::Recycling));
    S->SetSignForDropOff({EWasteType::Glass}, Site, Third, 34.f);
    EXPECT_EQ(S->CachedTitle.ToString(), FString(TEXT("ACCEPTS  [GLS]")));
    // With no types, the warning replaces both the site title and the list, in red.
    S->SetSignForDropOff({}, Site, Third, 34.f);
    EXPECT_EQ(S->CachedTitle.ToString(), FString(TEXT("NO WASTE TYPE SET")));
    EXPECT_EQ(S->CachedSecondLine.ToString(), FString(TEXT("set Accepted Waste Types")));
    EXPECT_EQ(S->CachedColor, FLinearColor(0.9f, 0.1f, 0.1f, 1.f));
}

// The subsystem shows signs within 90 m of the camera and turns those within 60 m to face it.
TEST_F(WasteSignTest, SignsHideFarAwayAndTurnToTheCameraNearBy)
{
    AActor* Eye = ViewFromAnEye();
    ASSERT_NE(Camera, nullptr);
    UWasteSignComponent* S = Sign();
    S->SetSignForBin(EWasteType::MixedWaste, FText::GetEmpty(), 36.f, ESignFillStatus::HasWaste);
    UWayfindingSubsystem* Wayfinding = UWayfindingSubsystem::Get(W.Play.World());
    // The tick works through the subsystem's own Signs list, so a sign that had not registered
    // would make the cases below meaningless.
    ASSERT_TRUE(Wayfinding->Signs.ContainsByPredicate([S](const TWeakObjectPtr<UWasteSignComponent>& Weak) { return Weak.Get() == S; }));
    const FVector P = S->GetOwner()->GetActorLocation() + S->SignOffset;
    struct FCase
    {
        FVector From;
        bool bShown;
        // The yaw expected after the tick, also where the sign should be left unturned.
        double Yaw;
    };
    // 45 degrees faces none of the camera positions, so a sign that was left alone can be told
    // from one that turned.
    S->SetWorldRotation(FRotator(0.0, 45.0, 0.0));
    // The cases run in order and each starts from the yaw the last one left. At 90.01 m the sign
    // is hidden, at 70 m it shows but keeps its 45 degrees, and at 60 m it turns. In the last case
    // the camera is 20 m overhead and just 0.5 cm to the side, too little to give a direction, so
    // 180 stays instead of becoming 0.
    const FCase Cases[] = {{P + FVector(9001, 0, 0), false, 45.0}, {P + FVector(0, 7000, 0), true, 45.0},
                           {P + FVector(0, 6000, 0), true, 90.0}, {P + FVector(-3000, 0, 0), true, 180.0},
                           {P + FVector(0.5, 0, 2000), true, 180.0}};
    for (const FCase& Case : Cases)
    {
        Eye->SetActorLocation(Case.From);
        // The world is not stepped here, so the camera must be updated by hand before the
        // subsystem reads its place.
        Camera->UpdateCamera(0.f);
        ASSERT_TRUE(Camera->GetCameraLocation().Equals(Case.From, 1.0));
        // The distance pass runs a few times a second.
        W.Clock += UWayfindingSubsystem::SignPassSeconds;
        FPlatformTime::SetTestOverride(W.Clock);
        Wayfinding->Tick(0.016f);
        EXPECT_EQ(S->bSignVisible, Case.bShown) << *Case.From.ToString();
        EXPECT_EQ(S->IsVisible(), Case.bShown);
        // Both sides are normalised so that -180 and 180 compare as the same heading.
        EXPECT_NEAR(FRotator::NormalizeAxis(S->GetComponentRotation().Yaw), FRotator::NormalizeAxis(Case.Yaw), 0.1) << *Case.From.ToString();
    }
}

// Between the distance passes a near sign left alone while nothing moves still answers each frame to
// the camera moving, to its bin moving and to anything else turning it.
TEST_F(WasteSignTest, ANearSignKeepsFacingTheCameraBetweenPassesAfterStandingStill)
{
    AActor* Eye = ViewFromAnEye();
    ASSERT_NE(Camera, nullptr);
    UWasteSignComponent* S = Sign();
    S->SetSignForBin(EWasteType::MixedWaste, FText::GetEmpty(), 36.f, ESignFillStatus::HasWaste);
    UWayfindingSubsystem* Wayfinding = UWayfindingSubsystem::Get(W.Play.World());
    AActor* Bin = S->GetOwner();
    const FVector P = Bin->GetActorLocation() + S->SignOffset;
    // Runs one frame without moving the clock, so after the first call no further distance pass
    // falls due.
    auto Frame = [&](const FVector& From) {
        Eye->SetActorLocation(From);
        Camera->UpdateCamera(0.f);
        Wayfinding->Tick(0.016f);
    };
    // One pass finds the sign near; every later frame runs inside the same pass.
    W.Clock += UWayfindingSubsystem::SignPassSeconds;
    FPlatformTime::SetTestOverride(W.Clock);
    // The first frame runs the pass and turns the sign; the next two change nothing, which brings
    // it to the standing-still state the rest of the test starts from.
    for (int32 I = 0; I < 3; ++I) Frame(P + FVector(0, 3000, 0));
    ASSERT_TRUE(S->bSignVisible);
    EXPECT_NEAR(FRotator::NormalizeAxis(S->GetComponentRotation().Yaw), 90.0, 0.1);

    Frame(P + FVector(-3000, 0, 0));
    EXPECT_NEAR(FRotator::NormalizeAxis(S->GetComponentRotation().Yaw), 180.0, 0.1) << "the camera moved";
    // A still frame first, so that the turn to 10 degrees is the one thing that differs in the
    // next frame.
    Frame(P + FVector(-3000, 0, 0));
    S->SetWorldRotation(FRotator(0.0, 10.0, 0.0));
    Frame(P + FVector(-3000, 0, 0));
    EXPECT_NEAR(FRotator::NormalizeAxis(S->GetComponentRotation().Yaw), 180.0, 0.1) << "something else turned it";
    // 70 m off: beyond the 60 m facing range until it is widened.
    Frame(P + FVector(0, 7000, 0));
    // The sign was near at the last pass, yet it must not turn now: the facing range is checked
    // against the present distance.
    Frame(P + FVector(0, 7000, 0));
    EXPECT_NEAR(FRotator::NormalizeAxis(S->GetComponentRotation().Yaw), 180.0, 0.1);
    UWayfindingSettings* Settings = GetMutableDefault<UWayfindingSettings>();
    const float KeptRange = Settings->SignFaceCameraRange;
    Settings->SignFaceCameraRange = 8000.f;
    // Camera and sign are where they were in the frame before, so just the changed setting can
    // make the sign turn.
    Frame(P + FVector(0, 7000, 0));
    // Restored before the check, so the shared settings are back whatever the result.
    Settings->SignFaceCameraRange = KeptRange;
    EXPECT_NEAR(FRotator::NormalizeAxis(S->GetComponentRotation().Yaw), 90.0, 0.1) << "the facing range widened";
    Bin->SetActorLocation(Bin->GetActorLocation() + FVector(0, 500, 0));
    // Puts the sign back at its old spot although the bin has moved 5 m. The next frame must place
    // it from the bin's location plus SignOffset, at P + 500 in Y.
    S->SetWorldLocation(P);
    Frame(P + FVector(-3000, 0, 0));
    EXPECT_TRUE(S->GetComponentLocation().Equals(P + FVector(0, 500, 0), 0.5)) << *S->GetComponentLocation().ToString();
}

// Checks which mesh a board resolves to: a showroom board ignores its waste type, a waste site
// board is chosen by it.
TEST(TriBillboardTest, TheBoardFollowsTheKindAndAWasteSiteItsType)
{
    FRouteTestWorld W;
    ATriBillboard* Board = W.Play.Spawn<ATriBillboard>(FVector(0, 0, 0));
    Board->Kind = ETriBillboardKind::Showroom;
    Board->WasteType = EWasteType::Glass;
    ASSERT_NE(Board->ResolveMesh(), nullptr);
    EXPECT_EQ(Board->ResolveMesh()->GetName(), FString(TEXT("SM_TriBillboard_Showroom")));
    Board->Kind = ETriBillboardKind::WasteSite;
    // Kind changed after the spawn, so construction is run again by hand to put the new mesh on
    // the Sign component.
    Board->OnConstruction(Board->GetActorTransform());
    ASSERT_NE(Board->Sign->GetStaticMesh(), nullptr);
    EXPECT_EQ(Board->Sign->GetStaticMesh()->GetName(), FString(TEXT("SM_TriBillboard_Waste_Glass")));
    EXPECT_EQ(Board->Sign->GetCollisionResponseToChannel(ECC_Camera), ECR_Ignore);
    // A type without a board gives no mesh rather than some other type's.
    Board->WasteType = EWasteType(200);
    EXPECT_EQ(Board->ResolveMesh(), nullptr);
}

// Checks the box's parts through several resizes, then the marker laid round an actor.
TEST(JobAreaHighlightTest, TheBoxIsCappedInHeightKeepsItsShownStateAndItsFirstColours)
{
    FRouteTestWorld W;
    AJobAreaMarker* Marker = W.Play.Spawn<AJobAreaMarker>(FVector(0, 0, 0));
    UJobAreaHighlightComponent* Box = Marker->Highlight;
    // Parts[0] is the fill; the other 12 match the edges of a box.
    EXPECT_EQ(Box->Parts.Num(), 13) << "the default box at BeginPlay";
    Box->SetBoxExtent(FVector(500, 300, 400));
    ASSERT_EQ(Box->Parts.Num(), 13);
    // SetBoxExtent takes half sizes, so 400 means a box 800 high, of which 250 is drawn. The
    // fill's centre goes to 125 - 400 = -275, which keeps it standing on the bottom of the box.
    EXPECT_NEAR(Box->Parts[0]->GetRelativeScale3D().Z * 100.0, 250.0, 1e-6) << "250 cm, not 800";
    EXPECT_NEAR(Box->Parts[0]->GetRelativeLocation().Z, 125.0 - 400.0, 1e-6);
    EXPECT_NEAR(Box->Parts[1]->GetRelativeLocation().Z, -400.0, 1e-6) << "a bottom rail";
    EXPECT_EQ(Box->FillMaterial->K2_GetScalarParameterValue(FName("Opacity")), 0.12f);
    EXPECT_EQ(Box->EdgeMaterial->K2_GetScalarParameterValue(FName("Glow")), 6.f);
    // Hidden before the resize, because parts laid out afterwards have to come up hidden too.
    Box->SetShown(false);
    Box->Color = FLinearColor(1.f, 0.f, 0.f, 1.f);
    Box->SetBoxExtent(FVector(200, 200, 100));
    for (UStaticMeshComponent* Part : Box->Parts) EXPECT_TRUE(Part->bHiddenInGame);
    // The materials keep the colour they were first given: setting Color and resizing does not
    // recolour the box.
    EXPECT_EQ(Box->EdgeMaterial->K2_GetVectorParameterValue(FName("Color")), FLinearColor(0.08f, 1.f, 0.18f, 1.f));
    // One zero side is enough to leave the box without parts.
    Box->SetBoxExtent(FVector(0, 200, 100));
    EXPECT_TRUE(Box->Parts.IsEmpty());

    // Round an actor of 200 x 100 x 50 half size, padded by 100: a 600 x 400 box on the bounds' bottom.
    AActor* Crate = W.Play.Spawn<AActor>(FVector(3000, 0, 0));
    UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>(Crate);
    Crate->SetRootComponent(Mesh);
    Mesh->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
    Mesh->SetWorldScale3D(FVector(4.0, 2.0, 1.0));
    // The cube is 100 cm high at this scale, so a centre at 50 puts its bottom, and with it the
    // marker, at height 0.
    Mesh->SetWorldLocation(FVector(3000, 0, 50));
    Mesh->RegisterComponent();
    AJobAreaMarker* Round = AJobAreaMarker::SpawnForActor(W.Play.World(), Crate, 100.f);
    ASSERT_NE(Round, nullptr);
    EXPECT_NEAR(Round->GetActorLocation().Z, 0.0, 1e-3);
    UStaticMeshComponent* Fill = Round->Highlight->Parts[0];
    // Padding is added on both sides: 2 x (200 + 100) = 600, and 2 x (100 + 100) = 400 for Y.
    EXPECT_NEAR(Fill->GetRelativeScale3D().X * 100.0, 600.0, 1e-3);
    EXPECT_NEAR(Fill->GetRelativeScale3D().Y * 100.0, 400.0, 1e-3);
    EXPECT_NEAR(Round->Highlight->GetRelativeLocation().Z, 125.0, 1e-6);
    EXPECT_EQ(AJobAreaMarker::SpawnForActor(W.Play.World(), nullptr, 100.f), nullptr);
}

// Three glass bins that only a container-haulage destination takes: one problem, the red summary; the
// destination's own unloading point is not a drop-off, and an overflow bin of a type nobody takes is
// left out.
TEST(WayfindingAuditTest, BinsWithNowhereToTipAreOneProblemEach)
{
    FRouteTestWorld W;
    // Three bins of one type, to show that the audit reports by type with a count and not once for
    // each bin.
    for (int32 I = 0; I < 3; ++I) W.Bin(FVector(1000.0 * I, 0, 0), EWasteType::Glass);
    W.Bin(FVector(0, 3000, 0), EWasteType::MixedWaste);
    AWasteBin* Overflow = W.Bin(FVector(0, 6000, 0), EWasteType::Textiles);
    Overflow->bIsOverflowBin = true;
    AWasteDropOffPointBase* Centre = W.Play.Spawn<AWasteDropOffPointBase>(FVector(5000, 0, 0));
    Centre->AcceptedWasteTypes = {EWasteType::MixedWaste};
    AHaulageDestination* Depot = W.Play.Spawn<AHaulageDestination>(FVector(-20000, 0, 0));
    // Read from the depot's profile rather than assumed, because the wording of the expected
    // problem depends on whether Glass is among them.
    const TArray<EWasteType> DepotTypes = Depot->GetEffectiveProfile().AcceptedWasteTypes;
    ASSERT_FALSE(DepotTypes.IsEmpty());
    AWasteDropOffPointBase* OwnPoint = W.Play.Spawn<AWasteDropOffPointBase>(FVector(-20000, 500, 0));
    OwnPoint->SetOwner(Depot);
    // The audit's messages are read by index below, so older ones must be gone first.
    GEngine->ClearOnScreenDebugMessages();
    const bool bDepotTakesGlass = DepotTypes.Contains(EWasteType::Glass);
    const int32 Problems = RunWayfindingAudit(W.Play.World());
    TArray<FOnScreenDebugMessage> Lines = GEngine->GetOnScreenDebugMessages();
    // One line for the summary and one for each problem; this has to hold before Lines[1] is read.
    ASSERT_EQ(Lines.Num(), Problems + 1);
    EXPECT_EQ(Problems, 1);
    const FOnScreenDebugMessage& Summary = Lines[0];
    EXPECT_EQ(Summary.Message, FString(TEXT("Wayfinding audit: 1 problem(s) -- see the Output Log for details.")));
    EXPECT_EQ(Summary.DisplayColor, FColor(255, 0, 0, 255));
    EXPECT_EQ(Lines[1].Message,
              FString::Printf(TEXT("3 'Glass' bin(s) placed but no drop-off container or direct-unloading destination takes Glass%s -- a "
                                   "truck can collect it but has nowhere to tip it."),
                              bDepotTakesGlass ? TEXT(" (only container-haulage destinations do)") : TEXT("")));
    EXPECT_EQ(Lines[1].DisplayColor, FColor(243, 156, 18, 255));

    // Once a drop-off takes Glass, the same bins are no problem and the summary turns green.
    Centre->AcceptedWasteTypes.Add(EWasteType::Glass);
    GEngine->ClearOnScreenDebugMessages();
    EXPECT_EQ(RunWayfindingAudit(W.Play.World()), 0);
    EXPECT_EQ(GEngine->GetOnScreenDebugMessages()[0].DisplayColor, FColor(0, 255, 0, 255));
}
} // namespace
