// The mentor's radio card: bound to the chatter of its world, it types a line out at 70 letters a second
// with the on-air light blinking and then steady, slides in from the left over 0.2 s and out again once the
// line's time is up (with the squelch, cutting off a line not yet typed), shows an empty line at once, sits
// in the HUD layout's column as mode 6 and lets go of the chatter when it is destroyed.
#include <gtest/gtest.h>

#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/Audio/RadioChatterSubsystem.h"
#include "Kelpmoor/UI/HUD/RadioChatterHUDWidget.h"
#include "Kelpmoor/UI/HUDAutoLayout.h"
#include "Support/HUDTestObstacle.h"
#include "Support/PlayTest.h"

namespace
{
class RadioChatterCardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FUIViewport::Get().Reset();
        FWidgetInput::Get().Reset();
        Play.OpenBuiltLevel([](UWorld&) {});
        Chatter = URadioChatterSubsystem::Get(Play.World());
        ASSERT_NE(Chatter, nullptr);
        Card = CreateWidget<URadioChatterHUDWidget>(Play.World());
        Card->AddToViewport();
        Play.Step(1);
    }
    void TearDown() override { FUIViewport::Get().Reset(); }

    void Say(const FString& Line, float ShowSeconds) { Chatter->OnRadioLine.Broadcast(TEXT("ZEDIV IVA"), Line, ShowSeconds); }
    int32 Typed() const { return Card->LineText->GetText().ToString().Len(); }
    float Light() const { return Card->OnAirLight->GetRenderOpacity(); }
    double Slide() const { return Card->Card->RenderTransform.Translation.X; }

    FPlayTest Play;
    URadioChatterSubsystem* Chatter = nullptr;
    URadioChatterHUDWidget* Card = nullptr;
};

const FString Line140 = FString::ChrN(140, TEXT('a'));

TEST_F(RadioChatterCardTest, ALineOf140LettersIsTypedInTwoSecondsWhileTheLightBlinks)
{
    ASSERT_TRUE(Card->BoundChatter.IsValid()) << "bound to the world's chatter";
    const FHUDPanelEntry* Entry = GetHUDPanelRegistry().FindByPredicate(
        [&](const FHUDPanelEntry& E) { return E.Panel.Get() == Card; });
    ASSERT_NE(Entry, nullptr);
    EXPECT_EQ(Entry->Mode, 6);
    EXPECT_EQ(Entry->Anchor.Get(), static_cast<UWidget*>(Card->Card));
    EXPECT_EQ(Card->Card->GetVisibility(), ESlateVisibility::Collapsed) << "hidden until he speaks";

    Say(Line140, 10.f);
    EXPECT_EQ(Card->NameText->GetText().ToString(), FString(TEXT("ZEDIV IVA")));
    float Dimmest = 1.f, Brightest = 0.f;
    for (int32 Frame = 0; Frame < 60; ++Frame)
    {
        Play.Step(1);
        Dimmest = FMath::Min(Dimmest, Light());
        Brightest = FMath::Max(Brightest, Light());
    }
    EXPECT_NEAR(Typed(), 70, 1) << "half of it after a second";
    EXPECT_EQ(Card->Card->GetVisibility(), ESlateVisibility::HitTestInvisible);
    EXPECT_LT(Dimmest, 0.65f);
    EXPECT_GT(Brightest, 0.95f);
    EXPECT_GE(Dimmest, 0.55f);
    Play.Step(61);
    EXPECT_EQ(Typed(), 140);
    EXPECT_FLOAT_EQ(Light(), 0.9f) << "steady once typed";
    EXPECT_FALSE(Card->bSquelchOutPlayed);
}

TEST_F(RadioChatterCardTest, ItSlidesInOverAFifthOfASecondAndOutAfterItsTime)
{
    Say(TEXT("Mind the bins, kid."), 1.f);
    Play.Step(6);
    EXPECT_NEAR(Slide(), -420.0 * 0.125, 1.0) << "halfway in after 0.1 s (cubic)";
    Play.Step(12);
    EXPECT_DOUBLE_EQ(Slide(), 0.0);
    Play.Step(42);
    EXPECT_TRUE(Card->bShowing);
    Play.Step(6);
    EXPECT_TRUE(Card->bSquelchOutPlayed);
    EXPECT_NEAR(Slide(), -420.0 * (1.0 - 0.125), 12.0) << "halfway out 0.1 s after its time";
    Play.Step(7);
    EXPECT_FALSE(Card->bShowing);
    EXPECT_EQ(Card->Card->GetVisibility(), ESlateVisibility::Collapsed);
}

TEST_F(RadioChatterCardTest, PushedToTheRightEdgeItSlidesInFromTheRight)
{
    // The left column taken from top to bottom: the layout puts the card on the right.
    UHUDTestObstacle* Column = CreateWidget<UHUDTestObstacle>(Play.World());
    Column->AddToViewport();
    Column->Place(FVector2D(0, 0), FVector2D(600, 1080));
    Play.Step(2);
    Say(TEXT("Mind the bins, kid."), 3.f);
    Play.Step(6);
    const UCanvasPanelSlot* CardSlot = Cast<UCanvasPanelSlot>(Card->Card->Slot);
    ASSERT_NE(CardSlot, nullptr);
    EXPECT_GT(CardSlot->GetPosition().X, 960.0);
    EXPECT_NEAR(Slide(), 420.0 * 0.125, 1.0);
}

TEST_F(RadioChatterCardTest, AShortShowTimeCutsTheLineOffAndANewLineStartsAgain)
{
    Say(Line140, 1.f);
    Play.Step(61);
    EXPECT_TRUE(Card->bSquelchOutPlayed) << "the squelch as it leaves";
    EXPECT_LT(Typed(), 80);
    Play.Step(13);
    EXPECT_FALSE(Card->bShowing);
    EXPECT_LT(Typed(), 100) << "gone with the text incomplete";

    // An empty line: nothing to type, the light steady at once.
    Say(FString(), 3.f);
    Play.Step(1);
    EXPECT_TRUE(Card->bShowing);
    EXPECT_FALSE(Card->bSquelchOutPlayed);
    EXPECT_EQ(Typed(), 0);
    EXPECT_FLOAT_EQ(Light(), 0.9f);
    EXPECT_EQ(Card->Card->GetVisibility(), ESlateVisibility::HitTestInvisible);
}

TEST_F(RadioChatterCardTest, DestroyedItLetsGoOfTheChatter)
{
    ASSERT_TRUE(Chatter->OnRadioLine.IsAlreadyBound(Card, &URadioChatterHUDWidget::HandleRadioLine));
    Card->RemoveFromParent();
    EXPECT_FALSE(Chatter->OnRadioLine.IsAlreadyBound(Card, &URadioChatterHUDWidget::HandleRadioLine));
    Say(TEXT("Anyone there?"), 3.f);
    EXPECT_FALSE(Card->bShowing);
}
} // namespace
