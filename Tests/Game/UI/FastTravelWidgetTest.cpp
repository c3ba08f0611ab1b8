// The fast-travel screen: its cards' texts, the load line, refused places dimmed with their reason, the
// question before a load is thrown away (declined: nothing changes; confirmed: the screens close once the
// question has gone), and the screen's own key closing it.
#include <gtest/gtest.h>

#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/UI/ConfirmModalWidget.h"
#include "Kelpmoor/UI/Screens/FastTravelWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/Regions/FastTravelTestWorld.h"
#include "Support/PlayTest.h"
#include "Support/WidgetTexts.h"

namespace {
// Each test gets its own world with a van, the UI root and two drop-off points: Tip 400 m along X
// and Corner Skip 50 m along it. The first is far enough to travel to, the second counts as
// already reached.
class FastTravelWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // FWidgetInput is one object for the whole process, so it is reset before and after each
        // test to keep one test's input state out of the next.
        FWidgetInput::Get().Reset();
        Van = OpenFastTravelTestWorld(Play);
        UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
        UI->EnsureRootWidget(Play.PlayerController());
        Play.Spawn<AWasteDropOffPointBase>(FVector(40000.0, 0.0, 0.0))->DropOffName = TEXT("Tip");
        Play.Spawn<AWasteDropOffPointBase>(FVector(5000.0, 0.0, 0.0))->DropOffName = TEXT("Corner Skip");
        Play.Step(1);
    }
    void TearDown() override { FWidgetInput::Get().Reset(); }

    // Puts one load of the given weight on board without collecting anything. Tests call it before
    // Open, because the load line is read as soon as the screen is up.
    void Load(float Kg)
    {
        FWasteCargoLoad Cargo;
        Cargo.WeightKg = Kg;
        Van->GetCollectionComponent()->RestoreCargoLoads({Cargo});
    }

    // Returns null if the pushed screen is not a fast-travel screen, so callers assert on the
    // result first.
    UFastTravelWidget* Open()
    {
        UFastTravelWidget* Screen = Cast<UFastTravelWidget>(UI->PushScreen(UFastTravelWidget::StaticClass()));
        Play.Step(1); // laid out and painted, as a player first sees it
        return Screen;
    }

    // The result is INDEX_NONE when no place has that name. The same index serves DestinationList
    // and TravelButtons, and doubled it finds the card in ListBox.
    int32 IndexOf(const UFastTravelWidget* Screen, const TCHAR* Name) const
    {
        return Screen->DestinationList.IndexOfByPredicate(
            [Name](const FFastTravelDestination& D) { return D.PlaceName.ToString() == Name; });
    }

    // Owns the session that Van and UI point into; both are borrowed and set in SetUp.
    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
    USorvoUISubsystem* UI = nullptr;
};

// Distances pick their unit before rounding: 99960 cm is 999.6 m, below a kilometre, and so reads
// 1000 m, while 100000 cm reads 1.0 km. Times pick their form after rounding: 0.995 h is 59.7 min,
// which rounds to 60 and so reads 1h 00m instead of 60 min.
TEST(FastTravelFigures, DistancesAndTimesTakeTheirFormAfterRounding)
{
    const struct
    {
        float Cm;
        const TCHAR* Shown;
    } Distances[] = {{99960.f, TEXT("1000 m")}, {100000.f, TEXT("1.0 km")}, {1234500.f, TEXT("12.3 km")}, {4040.f, TEXT("40 m")}};
    for (const auto& Case : Distances)
        EXPECT_EQ(UFastTravelWidget::FormatTravelDistance(Case.Cm), Case.Shown) << Case.Cm;
    const struct
    {
        float Hours;
        const TCHAR* Shown;
    } Times[] = {{0.99f, TEXT("59 min")}, {0.995f, TEXT("1h 00m")}, {2.5f, TEXT("2h 30m")}, {0.f, TEXT("0 min")}};
    for (const auto& Case : Times)
        EXPECT_EQ(UFastTravelWidget::FormatTravelTime(Case.Hours), Case.Shown) << Case.Hours;
}

TEST_F(FastTravelWidgetTest, CardsShowThePlacesAndARefusedOneIsDimmedWithItsReason)
{
    UFastTravelWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);
    EXPECT_EQ(Screen->CloseButton->LabelTextBlock->GetText().ToString(), TEXT("Close (F8)"));
    EXPECT_EQ(Screen->CargoText->GetText().ToString(), TEXT("Vehicle empty - ready to travel.     Funds: £10,000"));
    const int32 Tip = IndexOf(Screen, TEXT("Tip"));
    const int32 Near = IndexOf(Screen, TEXT("Corner Skip"));
    ASSERT_NE(Tip, INDEX_NONE);
    ASSERT_NE(Near, INDEX_NONE);
    // Buttons and destinations run in parallel, and the checks below index one with the other's
    // position.
    ASSERT_EQ(Screen->TravelButtons.Num(), Screen->DestinationList.Num());
    const FFastTravelDestination& Trip = Screen->DestinationList[Tip];
    // The expected line is built from the destination's own values with the screen's formatters,
    // so this checks the order and separators of the parts; the figures have their own test above.
    const FString Detail = FString::Printf(TEXT("%s  ·  %s  ·  %s  ·  %s"), *Trip.KindLabel.ToString(),
                                           *UFastTravelWidget::FormatTravelDistance(Trip.DistanceCm),
                                           *UFastTravelWidget::FormatTravelTime(Trip.TravelHours), *Trip.ArrivalNote.ToString());
    const TArray<FString> Texts = CollectWidgetTexts(Screen->ListBox);
    EXPECT_TRUE(Texts.Contains(Detail)) << *JoinWidgetTexts(Screen->ListBox);
    EXPECT_TRUE(Texts.Contains(FString::Printf(TEXT("£%.0f"), Trip.TravelFee)));
    EXPECT_TRUE(Screen->TravelButtons[Tip]->GetIsEnabled());
    EXPECT_EQ(Screen->TravelButtons[Tip]->LabelTextBlock->GetText().ToString(), TEXT("TRAVEL"));
    // 50 m away: "already here", dimmed, its TRAVEL disabled.
    EXPECT_FALSE(Screen->TravelButtons[Near]->GetIsEnabled());
    EXPECT_TRUE(Texts.Contains(TEXT("You're already here."))) << *JoinWidgetTexts(Screen->ListBox);
    // A destination takes two children of the list box, with its card at the even index:
    // destination 1 has its card at child 2.
    EXPECT_FLOAT_EQ(Screen->ListBox->GetChildAt(2 * Near)->GetRenderOpacity(), 0.75f);
    EXPECT_FLOAT_EQ(Screen->ListBox->GetChildAt(2 * Tip)->GetRenderOpacity(), 1.f);

    // The screen's key closes it; the back keys too.
    FScriptedInput Input;
    Input.Tap(EKeys::F8);
    EXPECT_FALSE(UI->IsMenuScreenActive());
    // The F8 tap has closed the screen, so Escape needs a fresh one.
    ASSERT_NE(Open(), nullptr);
    Input.Tap(EKeys::Escape);
    EXPECT_FALSE(UI->IsMenuScreenActive());
}

// A trace of weight above zero must count as empty, both in the load line and when deciding
// whether to ask.
TEST_F(FastTravelWidgetTest, AnAllButEmptyVanTravelsAtOnce)
{
    Load(0.00005f);
    UFastTravelWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);
    EXPECT_TRUE(Screen->CargoText->GetText().ToString().StartsWith(TEXT("Vehicle empty - ready to travel.")));
    Screen->HandleTravelClicked(IndexOf(Screen, TEXT("Tip")));
    EXPECT_FALSE(UI->IsModalActive()) << "no question for 0.00005 kg";
    EXPECT_FALSE(UI->IsMenuScreenActive());
    // No step has run since the click, so the trip is under way but not yet finished.
    EXPECT_TRUE(UFastTravelSubsystem::Get(Play.World())->IsTravelPending());
}

// Walks one screen through both answers. The declined round comes first because it must leave
// screen, load and place list fit for the second.
TEST_F(FastTravelWidgetTest, ALoadIsOnlyThrownAwayOnceTheQuestionIsAnswered)
{
    Load(1234.4f);
    UFastTravelWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);
    EXPECT_EQ(Screen->CargoText->GetText().ToString(),
              TEXT("On board: 1234 kg of garbage - travelling will throw it away.     Funds: £10,000"));
    EXPECT_EQ(Screen->CargoText->ColorAndOpacity.SpecifiedColor, FLinearColor(1.f, 0.6f, 0.3f, 1.f));
    const int32 Tip = IndexOf(Screen, TEXT("Tip"));
    ASSERT_NE(Tip, INDEX_NONE);
    // Taken from the list before the click, since the question must quote the same fee as the
    // card, in whole pounds.
    const FString Fee = FString::Printf(TEXT("£%.0f"), Screen->DestinationList[Tip].TravelFee);
    const int32 Cards = Screen->ListBox->GetChildrenCount();

    // Declined: the screen as it was.
    Screen->HandleTravelClicked(Tip);
    // The question sits on the modal stack while the travel screen stays on the menu stack beneath
    // it, so declining uncovers the same screen object.
    auto* Question = Cast<UConfirmModalWidget>(UI->GetRootWidget()->ModalStack->GetActiveWidget());
    ASSERT_NE(Question, nullptr);
    EXPECT_EQ(Question->MessageText->GetText().ToString(),
              FString::Printf(TEXT("Discard all 1234 kg of garbage on board and travel to Tip for %s?\nThe discarded waste is not paid for."),
                              *Fee));
    Question->HandleCancelClicked();
    Play.Step(2);
    EXPECT_EQ(UI->GetRootWidget()->MenuStack->GetActiveWidget(), Screen);
    EXPECT_EQ(Screen->ListBox->GetChildrenCount(), Cards);
    EXPECT_TRUE(Screen->StatusText->GetText().IsEmpty());
    EXPECT_FALSE(UFastTravelSubsystem::Get(Play.World())->IsTravelPending());
    // The tolerance allows for the weight being a float; what matters is that the load is still on
    // board.
    EXPECT_NEAR(GetCargoKg(UFastTravelSubsystem::Get(Play.World())), 1234.4f, 0.01f);

    // Confirmed: the screens close once the question has gone, and the trip runs.
    Screen->HandleTravelClicked(Tip);
    // The first question was cancelled, so the second click's question has to be fetched anew.
    Question = Cast<UConfirmModalWidget>(UI->GetRootWidget()->ModalStack->GetActiveWidget());
    ASSERT_NE(Question, nullptr);
    Question->HandleConfirmClicked();
    // Confirming does not close the screen on the spot; it sets this flag, and the following steps
    // close the screen once no modal is left.
    EXPECT_TRUE(Screen->bCloseWhenModalsGone);
    Play.Step(3);
    EXPECT_FALSE(UI->IsMenuScreenActive());
    EXPECT_FALSE(UI->IsModalActive());
    EXPECT_NEAR(GetCargoKg(UFastTravelSubsystem::Get(Play.World())), 0.f, 0.001f);
    // Tip lies at X = 40000, and the margin leaves room for an arrival spot beside it. Corner Skip
    // at 5000 would fail this.
    EXPECT_GT(Van->GetActorLocation().X, 30000.0);
}
} // namespace
