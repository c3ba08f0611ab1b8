// A screen-space widget component puts its widget on the screen when play begins and keeps it, at the
// component's draw size and pivot, over the point where the player's camera sees the component; behind
// the camera or hidden the widget collapses, and it leaves the screen with its actor.
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Render/CameraComponent.h"
#include "Engine/Render/WidgetComponent.h"
#include "Support/PlayTest.h"
#include "UITestHelpers.h"

namespace
{
class UScreenWidgetTestPrompt : public UUserWidget
{
    KP_CLASS(UScreenWidgetTestPrompt, UUserWidget)

public:
    int32 Constructions = 0;

protected:
    void NativeConstruct() override { ++Constructions; }
};
KP_IMPLEMENT_CLASS(UScreenWidgetTestPrompt)

class AScreenWidgetTestCamera : public AActor
{
    KP_CLASS(AScreenWidgetTestCamera, AActor)

public:
    AScreenWidgetTestCamera()
    {
        Camera = CreateDefaultSubobject<UCameraComponent>(TEXT("Camera"));
        SetRootComponent(Camera);
    }
    UCameraComponent* Camera = nullptr;
};
KP_IMPLEMENT_CLASS(AScreenWidgetTestCamera)

class AScreenWidgetTestSign : public AActor
{
    KP_CLASS(AScreenWidgetTestSign, AActor)

public:
    AScreenWidgetTestSign()
    {
        Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
        SetRootComponent(Root);
        Prompt = CreateDefaultSubobject<UWidgetComponent>(TEXT("Prompt"));
        Prompt->SetupAttachment(Root);
        Prompt->SetWidgetClass(UScreenWidgetTestPrompt::StaticClass());
        Prompt->SetWidgetSpace(EWidgetSpace::Screen);
        Prompt->SetDrawSize(FVector2D(320.0, 60.0));
        Prompt->SetRelativeLocation(FVector(0.0, 0.0, 300.0));
    }
    USceneComponent* Root = nullptr;
    UWidgetComponent* Prompt = nullptr;
};
KP_IMPLEMENT_CLASS(AScreenWidgetTestSign)
} // namespace

class ScreenWidgetComponentTest : public FUITest
{
protected:
    // A level in a 1920 x 1080 window at DPI 2, seen by a 90 degree camera 1 m up looking along +X.
    static AScreenWidgetTestCamera* OpenLookingAlongX(FPlayTest& Play)
    {
        Play.OpenBuiltLevel([](UWorld&) {});
        SetViewport(1920, 1080, 2.f);
        AScreenWidgetTestCamera* Cam = Play.Spawn<AScreenWidgetTestCamera>(FVector(0, 0, 100), FRotator(0, 0, 0));
        Cam->Camera->SetFieldOfView(90.f);
        Play.PlayerController()->SetViewTarget(Cam);
        return Cam;
    }
};

TEST_F(ScreenWidgetComponentTest, TheWidgetStandsOverTheComponentWhileTheCameraSeesIt)
{
    FPlayTest Play;
    OpenLookingAlongX(Play);
    // The prompt 3 m over the sign's foot: the camera sees it at pixel (1440, 540), layout (720, 270).
    AScreenWidgetTestSign* Sign = Play.Spawn<AScreenWidgetTestSign>(FVector(1000, 500, -200));
    auto* Widget = Cast<UScreenWidgetTestPrompt>(Sign->Prompt->GetUserWidgetObject());
    ASSERT_NE(Widget, nullptr);
    EXPECT_TRUE(Widget->IsInViewport()) << "on the screen from the start of play";
    EXPECT_EQ(Widget->Constructions, 1);

    Play.Step(1);
    FUIViewport::Get().Layout();
    EXPECT_TRUE(Widget->IsVisible());
    const FGeometry& Placed = Widget->GetCachedGeometry();
    EXPECT_TRUE(Placed.GetLocalSize().Equals(FVector2D(320, 60), 1e-3)) << *Placed.GetLocalSize().ToString();
    // Centred on the point (pivot 0.5, 0.5), in layout units.
    EXPECT_TRUE(Placed.GetAbsolutePosition().Equals(FVector2D(2.0 * (720 - 160), 2.0 * (270 - 30)), 1e-2))
        << *Placed.GetAbsolutePosition().ToString();

    // Behind the camera, or hidden, it is not drawn; back in view it returns without being built again.
    Sign->SetActorLocation(FVector(-1000, 0, -200));
    Play.Step(1);
    EXPECT_FALSE(Widget->IsVisible());
    Sign->SetActorLocation(FVector(1000, 0, -200));
    Sign->Prompt->SetVisibility(false);
    Play.Step(1);
    EXPECT_FALSE(Widget->IsVisible());
    Sign->Prompt->SetVisibility(true);
    Play.Step(1);
    EXPECT_TRUE(Widget->IsVisible());
    EXPECT_EQ(Widget->Constructions, 1);

    Sign->Destroy();
    Play.Step(1);
    EXPECT_FALSE(Widget->IsInViewport());
}

// Frames in which nothing moved leave the widget where it was; the first frame after the camera, its
// field of view or the viewport changed puts it where the new view sees the component.
TEST_F(ScreenWidgetComponentTest, AfterStandingStillTheWidgetFollowsTheViewAndTheViewport)
{
    FPlayTest Play;
    AScreenWidgetTestCamera* Cam = OpenLookingAlongX(Play);
    AScreenWidgetTestSign* Sign = Play.Spawn<AScreenWidgetTestSign>(FVector(1000, 500, -200));
    UUserWidget* Widget = Sign->Prompt->GetUserWidgetObject();
    ASSERT_NE(Widget, nullptr);
    Play.Step(3);

    // The prompt's top left corner in the viewport's pixels after each change (kept from the one before).
    struct FCase
    {
        const char* What;
        TFunction<void()> Change;
        FVector2D Corner;
    };
    const FCase Cases[] = {
        {"nothing", [] {}, FVector2D(2.0 * (720 - 160), 2.0 * (270 - 30))},
        {"the camera moved", [Cam] { Cam->SetActorLocation(FVector(0, 250, 100)); }, FVector2D(2.0 * (600 - 160), 2.0 * (270 - 30))},
        {"the viewport", [] { SetViewport(1280, 720, 1.f); }, FVector2D(800 - 160, 360 - 30)},
        {"the field of view", [Cam] { Cam->Camera->SetFieldOfView(60.f); },
         FVector2D(640.0 + 0.25 * 640.0 / std::tan(FMath::DegreesToRadians(30.0)) - 160, 360 - 30)},
    };
    for (const FCase& Case : Cases)
    {
        Case.Change();
        Play.Step(1);
        FUIViewport::Get().Layout();
        EXPECT_TRUE(Widget->IsVisible()) << Case.What;
        EXPECT_TRUE(Widget->GetCachedGeometry().GetAbsolutePosition().Equals(Case.Corner, 1e-2))
            << Case.What << ": " << *Widget->GetCachedGeometry().GetAbsolutePosition().ToString();
    }
}

TEST_F(ScreenWidgetComponentTest, APromptOverAPointNearTheEdgeIsMovedInUntilItIsWhole)
{
    FPlayTest Play;
    OpenLookingAlongX(Play);
    AScreenWidgetTestSign* Sign = Play.Spawn<AScreenWidgetTestSign>(FVector(1000, 0, -200));
    UUserWidget* Widget = Sign->Prompt->GetUserWidgetObject();
    ASSERT_NE(Widget, nullptr);

    // Where the sign stands (1000 cm ahead; sideways and up from the camera's line), and where the
    // 320 x 60 prompt's top left corner lies then, in layout units of the 960 x 540 viewport.
    struct FCase
    {
        const char* Where;
        double Side, Up;
        FVector2D Corner;
    };
    const FCase Cases[] = {
        // The point at (720, 270): the prompt centred on it, nothing to move.
        {"well inside", 500, 0, FVector2D(560, 240)},
        // At (936, 270): the right half would run out of the window.
        {"at the right edge", 950, 0, FVector2D(640, 240)},
        // At (4.8, 270).
        {"at the left edge", -990, 0, FVector2D(0, 240)},
        // At (720, 6): the top half would be above the window.
        {"at the top edge", 500, 550, FVector2D(560, 0)},
        // At (4.8, 534): out by the corner, both ways.
        {"in the bottom left corner", -990, -550, FVector2D(0, 480)},
        // Ahead but outside the view: it waits at the edge nearest its point.
        {"beyond the right edge", 3000, 0, FVector2D(640, 240)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Where);
        Sign->SetActorLocation(FVector(1000, Case.Side, -200 + Case.Up));
        Play.Step(1);
        FUIViewport::Get().Layout();
        ASSERT_TRUE(Widget->IsVisible());
        const FGeometry& Placed = Widget->GetCachedGeometry();
        EXPECT_TRUE(Placed.GetLocalSize().Equals(FVector2D(320, 60), 1e-3)) << *Placed.GetLocalSize().ToString();
        EXPECT_TRUE(Placed.GetAbsolutePosition().Equals(Case.Corner * 2.0, 1e-2))
            << *Placed.GetAbsolutePosition().ToString();
    }
}
