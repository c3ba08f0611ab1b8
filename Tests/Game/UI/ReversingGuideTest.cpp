// The reversing guide: how strongly it shows by reverse speed, the path straight and at full lock, the
// obstacle traces (a wall near and far, nothing, an obstacle too low or only in the outer strip, the van's
// own trailer) with their readouts, and in the town the van reversing in the chase view with the guide
// gone under a menu, a modal and in the cab view.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <tuple>

#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/UI/TextBlock.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/ConfirmModalWidget.h"
#include "Kelpmoor/UI/HUD/ReversingGuideHUDWidget.h"
#include "Kelpmoor/UI/InGameMenuWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"

namespace
{
AStaticMeshActor* GuideBlock(UWorld& World, const FVector& Centre, const FVector& SizeCm)
{
    AStaticMeshActor* Block = World.SpawnActor<AStaticMeshActor>(AStaticMeshActor::StaticClass(), Centre, FRotator::ZeroRotator);
    Block->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
    Block->SetActorScale3D(SizeCm / 100.0);
    return Block;
}

bool SameColour(const FLinearColor& A, const FLinearColor& B)
{
    return FMath::Abs(A.R - B.R) < 1e-4f && FMath::Abs(A.G - B.G) < 1e-4f && FMath::Abs(A.B - B.B) < 1e-4f;
}

const FLinearColor GuideRed(1.f, 0.18f, 0.12f, 1.f);
const FLinearColor GuideAmber(1.f, 0.72f, 0.10f, 1.f);
const FLinearColor GuideGreen(0.25f, 1.f, 0.35f, 1.f);

TEST(ReversingGuide, StrengthByReverseSpeedAndBlend)
{
    const struct
    {
        float Speed, Blend, Strength;
    } Cases[] = {{300.f, 1.f, 1.f}, {490.f, 1.f, 1.f}, {595.f, 1.f, 0.5f}, {700.f, 1.f, 0.f}, {900.f, 1.f, 0.f}, {300.f, 0.4f, 0.4f}, {595.f, 0.f, 0.f}};
    for (const auto& Case : Cases)
        EXPECT_NEAR(UReversingGuideHUDWidget::GetGuideStrength(Case.Speed, Case.Blend), Case.Strength, 1e-5f) << Case.Speed << " " << Case.Blend;
}

TEST(ReversingGuide, StraightUnderHalfADegreeAndFullLockBendsBothEdgesOneWay)
{
    USorvoVanMovementComponent* Movement = NewObject<USorvoVanMovementComponent>();
    for (const float Steer : {0.f, 0.01f, -0.01f})
    {
        Movement->SetSteeringInput(Steer);
        EXPECT_TRUE(UReversingGuideHUDWidget::GetGuideArc(*Movement).bStraight) << Steer;
    }
    FVector Centre, Side;
    UReversingGuideHUDWidget::GuideArcPoint(FGuideArc(), 800.f, Centre, Side);
    EXPECT_TRUE(Centre.Equals(FVector(-800, 0, 0), 1e-6)) << "two parallel edges 8 m long";
    EXPECT_TRUE(Side.Equals(FVector(0, 1, 0), 1e-9));

    const double HalfWidth = 100.0;
    for (const float Steer : {1.f, -1.f})
    {
        Movement->SetSteeringInput(Steer);
        const FGuideArc Arc = UReversingGuideHUDWidget::GetGuideArc(*Movement);
        ASSERT_FALSE(Arc.bStraight);
        EXPECT_NEAR(std::fabs(Arc.Radius), Movement->WheelBaseLength / std::tan(FMath::DegreesToRadians(double(Movement->MaxSteerAngleDegrees))), 0.1);
        for (const float S : {200.f, 400.f, 800.f})
        {
            UReversingGuideHUDWidget::GuideArcPoint(Arc, S, Centre, Side);
            const double Left = (Centre - Side * HalfWidth).Y, Right = (Centre + Side * HalfWidth).Y;
            // Both edges leave their straight lines (at -w and +w) towards the same side.
            EXPECT_GT((Left + HalfWidth) * Steer, 0.0) << Steer << " at " << S;
            EXPECT_GT((Right - HalfWidth) * Steer, 0.0) << Steer << " at " << S;
        }
    }
    Movement->SetSteeringInput(1.f);
    EXPECT_GT(UReversingGuideHUDWidget::GetGuideArc(*Movement).Radius, 0.f) << "steering right curves the path to +y";
}

TEST(ReversingGuide, ReadoutTextsAndColours)
{
    FLinearColor Colour;
    EXPECT_EQ(UReversingGuideHUDWidget::GetReadoutText(-1.f, Colour), FString(TEXT("CLEAR")));
    EXPECT_TRUE(SameColour(Colour, GuideGreen));
    EXPECT_EQ(UReversingGuideHUDWidget::GetReadoutText(20.f, Colour), FString(TEXT("STOP")));
    EXPECT_TRUE(SameColour(Colour, GuideRed));
    EXPECT_EQ(UReversingGuideHUDWidget::GetReadoutText(30.f, Colour), FString(TEXT("0.3 m")));
    EXPECT_TRUE(SameColour(Colour, GuideRed));
    EXPECT_EQ(UReversingGuideHUDWidget::GetReadoutText(150.f, Colour), FString(TEXT("1.5 m")));
    EXPECT_TRUE(SameColour(Colour, GuideAmber));
    EXPECT_EQ(UReversingGuideHUDWidget::GetReadoutText(640.f, Colour), FString(TEXT("6.4 m")));
    EXPECT_TRUE(SameColour(Colour, GuideGreen));
}

// A frame at the origin looking along +x (so "behind" is -x), 4 cm over flat ground, half width 100 cm; the
// van stands far off. Each case puts one obstacle in (or none) and measures.
TEST(ReversingGuide, ObstacleTracesSeeWallsButNotLowThingsTheOuterStripOrTheVansTrailer)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld& World) { GuideBlock(World, FVector(0, 0, -54), FVector(8000, 8000, 100)); });
    UClass* VanClass = StaticLoadClass(ASorvoVanPawn::StaticClass(), nullptr, TEXT("/Game/Blueprints/Vans/BP_Van_StarterVan.BP_Van_StarterVan_C"));
    ASSERT_NE(VanClass, nullptr);
    const FTransform VanAt(FVector(3000, 3000, 20));
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.World()->SpawnActor(VanClass, &VanAt));
    ASSERT_NE(Van, nullptr);
    UReversingGuideHUDWidget* Guide = NewObject<UReversingGuideHUDWidget>(Play.World());
    const FTransform Frame(FRotator::ZeroRotator, FVector(0, 0, 0));
    Play.Step(1);
    auto Measure = [&] { return Guide->MeasureObstacleDistance(Van, Frame, 100.0); };
    EXPECT_FLOAT_EQ(Measure(), -1.f) << "nothing within 10 m";

    // A wall 25 cm behind the bumper (distances count from 5 cm behind it), one 150 cm from there; one the
    // bumper touches and one the back has run 10 cm into (a container at the bay) read 0: "STOP", never "CLEAR".
    for (const auto& [Face, Expected, Text] :
         {std::tuple{25.0, 20.f, TEXT("STOP")}, std::tuple{155.0, 150.f, TEXT("1.5 m")}, std::tuple{995.0, 990.f, TEXT("9.9 m")},
          std::tuple{0.0, 0.f, TEXT("STOP")}, std::tuple{-10.0, 0.f, TEXT("STOP")}})
    {
        AStaticMeshActor* Wall = GuideBlock(*Play.World(), FVector(-Face - 50.0, 0, 100), FVector(100, 600, 200));
        Play.Step(1);
        EXPECT_NEAR(Measure(), Expected, 0.5f) << Face;
        FLinearColor Colour;
        EXPECT_EQ(UReversingGuideHUDWidget::GetReadoutText(Measure(), Colour), FString(Text));
        Wall->Destroy();
    }

    // Lower than the low traces (40 cm over the frame): unseen; a post in the middle at bumper height: seen.
    AStaticMeshActor* Kerb = GuideBlock(*Play.World(), FVector(-200, 0, 15), FVector(60, 600, 38));
    Play.Step(1);
    EXPECT_FLOAT_EQ(Measure(), -1.f) << "a kerb 34 cm over the frame";
    Kerb->Destroy();
    // Posts only in the outer 15 % of the half width on either side: unseen; the same just inside: seen.
    for (const double Y : {92.0, -92.0})
    {
        AStaticMeshActor* Post = GuideBlock(*Play.World(), FVector(-200, Y, 100), FVector(20, 12, 200));
        Play.Step(1);
        EXPECT_FLOAT_EQ(Measure(), -1.f) << "a post at " << Y;
        Post->SetActorLocation(FVector(-200, Y * 0.85 / 0.92, 100));
        Play.Step(1);
        EXPECT_NEAR(Measure(), 185.f, 0.5f) << "a post at 0.85 w";
        Post->Destroy();
    }

    // The van's trailer (and what rides on it) right behind the bumper is the van's own: never an obstacle.
    AStaticMeshActor* Trailer = GuideBlock(*Play.World(), FVector(-300, 0, 100), FVector(200, 200, 200));
    AStaticMeshActor* Load = GuideBlock(*Play.World(), FVector(-100, 0, 100), FVector(50, 200, 200));
    Play.Step(1);
    EXPECT_NEAR(Measure(), 70.f, 0.5f) << "loose, they are in the way";
    Trailer->AttachToActor(Van, FAttachmentTransformRules::KeepWorldTransform);
    Load->AttachToActor(Trailer, FAttachmentTransformRules::KeepWorldTransform);
    EXPECT_FLOAT_EQ(Measure(), -1.f) << "attached to the van, and to its trailer";
}

// The town as it starts: the van reverses in the chase view and the guide comes up with its readout at the
// strength its speed and the reverse view give; a menu, a modal or the cab view takes it away at once.
TEST(ReversingGuide, ReversingInTownShowsTheGuideAndMenusModalsAndTheCabTakeItAway)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.StepSeconds(1.0);
    AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
    ASSERT_TRUE(Controller && Controller->ReversingGuideHUDWidget);
    UReversingGuideHUDWidget* Guide = Controller->ReversingGuideHUDWidget;
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Controller->GetPawn());
    ASSERT_TRUE(Van && Van->GetVanMovementComponent());
    USorvoVanMovementComponent* Movement = Van->GetVanMovementComponent();
    EXPECT_TRUE(Guide->Segments.IsEmpty()) << "standing, nothing";
    EXPECT_FALSE(Guide->DistanceText->IsVisible());

    const bool bShown = Play.StepUntil(
        [&] {
            Movement->SetThrottleInput(-1.f);
            return Van->GetReverseViewBlend() > 0.6f && !Guide->Segments.IsEmpty();
        },
        60 * 10);
    ASSERT_TRUE(bShown) << "reversing brings the guide up";
    EXPECT_LE(Guide->Segments.Num(), 54);
    int32 Marks = 0;
    for (const FGuideSegment& Segment : Guide->Segments) Marks += Segment.Thickness == 3.f ? 1 : 0;
    EXPECT_GE(Marks, 2) << "the 1 m marks at least";
    ASSERT_TRUE(Guide->DistanceText->IsVisible());
    const std::string Readout = Guide->DistanceText->GetText().ToString().Std();
    EXPECT_TRUE(std::regex_match(Readout, std::regex("CLEAR|STOP|[0-9]\\.[0-9] m"))) << Readout;
    const float Strength = UReversingGuideHUDWidget::GetGuideStrength(-Movement->GetForwardSpeed(), Van->GetReverseViewBlend());
    EXPECT_NEAR(Guide->DistanceText->ColorAndOpacity.GetSpecifiedColor().A, Strength, 0.05f);

    UGameInstance* Instance = Play.GameInstance();
    USorvoUISubsystem* UI = Instance->GetSubsystem<USorvoUISubsystem>();
    ASSERT_NE(UI, nullptr);
    auto Removed = [&] { return Guide->Segments.IsEmpty() && !Guide->DistanceText->IsVisible(); };
    // Off the throttle the reverse view eases away, and with it the guide, down to a strength of 0.02.
    Movement->SetThrottleInput(0.f);
    ASSERT_TRUE(Play.StepUntil([&] { return Van->GetReverseViewBlend() < 0.03f; }, 60 * 10));
    EXPECT_TRUE(Guide->DistanceText->IsVisible()) << "still there at a strength of 0.03";
    ASSERT_TRUE(Play.StepUntil([&] { return Van->GetReverseViewBlend() < 0.019f; }, 60 * 10));
    Play.Step(1);
    EXPECT_TRUE(Removed()) << "gone below 0.02";
    ASSERT_TRUE(Play.StepUntil(
        [&] {
            Movement->SetThrottleInput(-1.f);
            return !Guide->Segments.IsEmpty();
        },
        60 * 10));
    ASSERT_NE(UI->PushScreen(UInGameMenuWidget::StaticClass()), nullptr);
    Play.Step(1);
    EXPECT_TRUE(Removed()) << "under the pause menu";
    UI->PopScreen();
    Movement->SetThrottleInput(-1.f);
    Play.Step(2);
    EXPECT_FALSE(Guide->Segments.IsEmpty()) << "back after the menu";
    ASSERT_NE(UI->PushModal<UConfirmModalWidget>(), nullptr);
    Play.Step(1);
    EXPECT_TRUE(Removed()) << "under a modal";
    UI->PopScreen();
    Movement->SetThrottleInput(-1.f);
    Play.Step(2);
    EXPECT_FALSE(Guide->Segments.IsEmpty());
    Van->SetFirstPersonView(true);
    Movement->SetThrottleInput(-1.f);
    Play.Step(1);
    EXPECT_TRUE(Removed()) << "in the cab view";
}
} // namespace
