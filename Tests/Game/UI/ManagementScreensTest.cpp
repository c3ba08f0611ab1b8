// The cards, card choice, inventory, AI helper and fleet screens in the town: what each shows of the
// game's state, and what its buttons ask of the services behind it.
#include <gtest/gtest.h>

#include "Engine/Framework/PlayerController.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/EditableTextBox.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/ProgressBar.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WidgetInput.h"
#include "Engine/UI/WidgetTree.h"
#include "Engine/UI/WrapBox.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Events/TirednessSettings.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Jobs/AIHelperSubsystem.h"
#include "Kelpmoor/Jobs/CardSettings.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/UI/Screens/AIHelperTelemetryWidget.h"
#include "Kelpmoor/UI/Screens/CardChoiceModalWidget.h"
#include "Kelpmoor/UI/Screens/CardsWidget.h"
#include "Kelpmoor/UI/Screens/FleetManagementWidget.h"
#include "Kelpmoor/UI/Screens/InventoryWidget.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoSelectableCard.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Engine/Framework/ActorIterator.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"
#include "Support/WidgetTexts.h"

namespace
{
// Every test starts from a freshly opened L_World and borrows the services behind the screens.
// Tests set up a case by writing straight into those services' public arrays and fields, then open
// the screen, so what is drawn comes from that state and not from earlier play. Pushing state in
// after a screen is open calls for a redraw: a RefreshRows, a rebuild, a timer tick or a change
// the screen listens to.
class ManagementScreensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the level opens, so that the game starts with the test's own saved
        // directory already in place.
        UseOwnSavedDir();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on null
        // pointers.
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        // The pawn is looked up after two frames, not straight after the level opens.
        Play.Step(2);
        Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
        UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
        Cards = UCardSubsystem::Get(Van);
        Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
        Helpers = Play.GameInstance()->GetSubsystem<UAIHelperSubsystem>();
        Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        // From here on the tests use these five pointers without checking them again.
        ASSERT_TRUE(UI && Cards && Fleet && Helpers && Economy);
    }
    // Pushes the screen and runs one frame, so that callers read a screen that has ticked once.
    // Gives null if the pushed widget is not a T, which is why several tests assert on the result
    // before using it.
    template <typename T> T* Open()
    {
        T* Screen = Cast<T>(UI->PushScreen(T::StaticClass()));
        Play.Step(1);
        return Screen;
    }
    // The widget of that name the screen shows now (a rebuild leaves its old widgets behind, unplaced).
    template <typename T> T* Named(UUserWidget* Screen, const FString& Name)
    {
        // Type, validity, name and liveness must all match. Searching by name alone could return a
        // leftover of an earlier build that still carries the same name.
        for (UObject* Object : Screen->WidgetTree->GetOwnedObjects())
            if (T* Widget = Cast<T>(Object); Widget && IsValid(Widget) && Widget->GetFName() == FName(*Name) && Widget->IsLive())
                return Widget;
        // Null is a meaningful answer here: many tests expect it as proof that a button or section
        // is not offered.
        return nullptr;
    }
    // A null button reads as an empty string, so a label check on an absent button fails with a
    // message and does not crash. The const_cast is there because JoinWidgetTexts takes a
    // non-const widget.
    static FString Label(const USorvoMenuButton* Button) { return Button ? JoinWidgetTexts(const_cast<USorvoMenuButton*>(Button)) : FString(); }
    const FCardDefinition& PoolCard(int32 Index) const { return GetDefault<UCardSettings>()->CardPool[Index]; }
    // The first lasting card of the pool after Start.
    int32 LastingCard(int32 Start = 0) const
    {
        // The search includes Start itself, so callers that want a second, different card pass the
        // first index plus one. If no first card exists, INDEX_NONE (-1) plus one is 0, the second
        // search covers the whole pool again and also finds none; checking the second index
        // therefore covers both.
        const TArray<FCardDefinition>& Pool = GetDefault<UCardSettings>()->CardPool;
        for (int32 I = Start; I < Pool.Num(); ++I)
            if (!FCardDefinition::IsInstantEffect(Pool[I].EffectType) && !Pool[I].IsInert()) return I;
        return INDEX_NONE;
    }

    // Owns the running game. The raw pointers below are borrowed from it and mean nothing once it
    // has shut down.
    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
    USorvoUISubsystem* UI = nullptr;
    UCardSubsystem* Cards = nullptr;
    UFleetManagementSubsystem* Fleet = nullptr;
    UAIHelperSubsystem* Helpers = nullptr;
    USorvoEconomySubsystem* Economy = nullptr;
};

// ---- cards ----

TEST_F(ManagementScreensTest, AnEmptyHandShowsFourEmptyFacesAndThreeEmptySlots)
{
    // Both lists are cleared by hand, so the counts below don't depend on what a new game hands
    // out.
    Cards->OwnedCards.Reset();
    Cards->ActiveEffects.Reset();
    UCardsWidget* Screen = Open<UCardsWidget>();
    ASSERT_NE(Screen, nullptr);
    const UWrapBox* Faces = Named<UWrapBox>(Screen, TEXT("OwnedCardsWrap"));
    ASSERT_NE(Faces, nullptr);
    // These four are placeholder faces: the hand holds no card at this point.
    EXPECT_EQ(Faces->GetChildrenCount(), 4);
    EXPECT_TRUE(WidgetShowsText(Screen, TEXT("No cards held. Level up, fill a container, or complete a contract to earn one.")));
    EXPECT_TRUE(WidgetShowsText(Screen, TEXT("A card you earn\nwill appear here")));
    EXPECT_NE(Named<UScrollBox>(Screen, TEXT("OwnedCardsScroll")), nullptr) << "the section still scrolls";
    // Whole texts are compared and counted, one per slot. The 3 has to agree with MaxActiveCards,
    // which sets how many slots are drawn.
    const TArray<FString> Texts = CollectWidgetTexts(Named<UWrapBox>(Screen, TEXT("ActiveSlotsWrap")));
    EXPECT_EQ(Texts.FilterByPredicate([](const FString& T) { return T == TEXT("SLOT EMPTY"); }).Num(), 3);
}

TEST_F(ManagementScreensTest, CardsGroupByKindInTheOrderTheyCameNumberedAndCounted)
{
    const int32 A = LastingCard(), B = LastingCard(A + 1);
    ASSERT_NE(B, INDEX_NONE);
    Cards->OwnedCards.Reset();
    // The order matters: A, B, A, A must give two faces, A first as number 1 with x3 and B as
    // number 2 with x1. The later copies of A join its first face and do not open a third.
    for (int32 Id : {A, B, A, A})
        ASSERT_TRUE(Cards->GrantCard(PoolCard(Id).CardId));
    UCardsWidget* Screen = Open<UCardsWidget>();
    const UWrapBox* Faces = Named<UWrapBox>(Screen, TEXT("OwnedCardsWrap"));
    // Asserted, not just expected, because both children are read by index next.
    ASSERT_EQ(Faces->GetChildrenCount(), 2);
    const TArray<FString> First = CollectWidgetTexts(Faces->GetChildAt(0));
    const TArray<FString> Second = CollectWidgetTexts(Faces->GetChildAt(1));
    // Contains on the array compares whole texts, so "1" has to be a text of its own and is not
    // satisfied by "x1" or by a digit in the description.
    EXPECT_TRUE(First.Contains(PoolCard(A).CardName.ToString()) && First.Contains(TEXT("1")) && First.Contains(TEXT("x3")))
        << *FString::Join(First, TEXT(" | "));
    EXPECT_TRUE(Second.Contains(PoolCard(B).CardName.ToString()) && Second.Contains(TEXT("2")) && Second.Contains(TEXT("x1")))
        << *FString::Join(Second, TEXT(" | "));
    EXPECT_TRUE(First.Contains(TEXT("PLAY CARD")));
    // The expected text comes from the screen's own formatter, so the check holds for whichever
    // card the pool settings put first.
    EXPECT_TRUE(First.Contains(UCardsWidget::GetCardDurationText(PoolCard(A)).ToString()));
}

TEST_F(ManagementScreensTest, AClickOnTheHandLeavesTheArrowsWithTheCards)
{
    const int32 A = LastingCard(), B = LastingCard(A + 1);
    ASSERT_NE(B, INDEX_NONE);
    Cards->OwnedCards.Reset();
    Cards->ActiveEffects.Reset();
    for (int32 Id : {A, B})
        ASSERT_TRUE(Cards->GrantCard(PoolCard(Id).CardId));
    UCardsWidget* Screen = Open<UCardsWidget>();
    // One more frame before the cached geometry is read, since that geometry comes from the last
    // layout and the click position is worked out from it.
    Play.Step(1);
    UScrollBox* Scroll = Named<UScrollBox>(Screen, TEXT("OwnedCardsScroll"));
    const UWrapBox* Faces = Named<UWrapBox>(Screen, TEXT("OwnedCardsWrap"));
    ASSERT_TRUE(Scroll && Faces && Faces->GetChildrenCount() == 2);
    // A click on the hand beside the cards, then the arrows: the focus walks from card to card.
    const FGeometry& Hand = Scroll->GetCachedGeometry();
    // Input goes through the real mouse and key path, not through the screen's handlers, because
    // the subject is where the focus ends up.
    FWidgetInput& Input = FWidgetInput::Get();
    // Picks a point nine tenths across and down the hand, clear of two cards laid out from the top
    // left. For a hand at (100, 200) sized 800 by 300 that is (820, 470).
    Input.ProcessMouseMove(Hand.GetAbsolutePosition() + Hand.GetAbsoluteSize() * FVector2D(0.9, 0.9));
    Input.ProcessMouseButtonDown(EKeys::LeftMouseButton);
    Input.ProcessMouseButtonUp(EKeys::LeftMouseButton);
    // If the scroll box held the focus, the arrow keys would be handled there and not reach the
    // cards.
    EXPECT_NE(Input.GetFocusedWidget(), Scroll) << "the hand's scroll box takes no keyboard focus";
    Input.ProcessKeyDown(FKeyEvent(EKeys::Right, FModifierKeysState(), false));
    Input.ProcessKeyUp(FKeyEvent(EKeys::Right, FModifierKeysState(), false));
    Play.Step(1);
    // Which card gets the focus first is left open; either will do, as the next step adapts to it.
    ASSERT_TRUE(Faces->GetChildAt(0)->HasFocusedDescendants() || Faces->GetChildAt(1)->HasFocusedDescendants())
        << (Input.GetFocusedWidget() ? *Input.GetFocusedWidget()->GetName() : TEXT("nothing")) << " has the focus";
    // With First as 0 the other card lies to the right, with First as 1 to the left. That picks
    // the key to press, and 1 - First is the index of the card that must gain the focus.
    const int32 First = Faces->GetChildAt(0)->HasFocusedDescendants() ? 0 : 1;
    Input.ProcessKeyDown(FKeyEvent(First == 0 ? EKeys::Right : EKeys::Left, FModifierKeysState(), false));
    Play.Step(1);
    EXPECT_TRUE(Faces->GetChildAt(1 - First)->HasFocusedDescendants()) << "the arrow moves on to the other card";
}

TEST_F(ManagementScreensTest, PlayingTellsWhatCameOfItAndOnlyFullSlotsSaySo)
{
    const int32 A = LastingCard();
    Cards->OwnedCards.Reset();
    Cards->ActiveEffects.Reset();
    ASSERT_TRUE(Cards->GrantCard(PoolCard(A).CardId));
    UCardsWidget* Screen = Open<UCardsWidget>();
    // Called directly, in place of a click on PLAY CARD; the outcome is read back from StatusText.
    Screen->PlayCardById(PoolCard(A).CardId);
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString::Printf(TEXT("\xE2\x9A\xA1 %s activated"), *PoolCard(A).CardName.ToString()));
    // Free slots go on saying SLOT EMPTY after one card is played, so that text alone proves
    // nothing. The check fails only when it appears and the row holds exactly three texts, meaning
    // that all three slots are still bare.
    EXPECT_FALSE(WidgetShowsText(Named<UWrapBox>(Screen, TEXT("ActiveSlotsWrap")), TEXT("SLOT EMPTY")) &&
                 CollectWidgetTexts(Named<UWrapBox>(Screen, TEXT("ActiveSlotsWrap"))).Num() == 3)
        << "a slot shows the card";
    // The wording follows the card's duration mode, and the pool decides which card was picked, so
    // the expected text is chosen to match.
    EXPECT_TRUE(WidgetShowsText(Screen, PoolCard(A).DurationMode == ECardDurationMode::Uses ? TEXT(" USES") : TEXT(" REMAINING")));

    // With every slot running, the card stays in the hand.
    while (Cards->ActiveEffects.Num() < GetDefault<UCardSettings>()->MaxActiveCards)
        Cards->ActiveEffects.Add(Cards->ActiveEffects[0]);
    // A fresh copy is granted because the first was played. With the card in hand, the full slots
    // are the only reason left for a refusal.
    ASSERT_TRUE(Cards->GrantCard(PoolCard(A).CardId));
    // Taken after the grant, so an equal count later shows that the refused play did not use up
    // the card.
    const int32 Held = Cards->OwnedCards.Num();
    Screen->PlayCardById(PoolCard(A).CardId);
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("ALL CARD SLOTS FULL -- deactivate a card before playing another.")));
    EXPECT_EQ(Cards->OwnedCards.Num(), Held);
    // A card no longer in the hand is refused for another reason.
    Cards->ActiveEffects.Reset();
    // The slots were emptied first; were they still full, the slot message could hide the reason
    // under test.
    Screen->PlayCardById(FName(TEXT("NotInTheHand")));
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("That card can't be played right now.")));
}

TEST_F(ManagementScreensTest, SlotsCountDownByTheRoundedSecondColouredByTheExactOne)
{
    const FLinearColor Green(0.6f, 1.f, 0.6f, 1.f), Amber(1.f, 0.75f, 0.1f, 1.f), Red(1.f, 0.2f, 0.2f, 1.f);
    // Text and colour use different values on purpose. 59.6 rounds to 60 seconds and reads 01:00,
    // yet is still red; 299.9 rounds to 300 and reads 05:00 like 300.0, but stays amber where
    // 300.0 is green. Negative time reads 00:00, and minutes run past 99 with no hours: 6000 / 60
    // gives 100:00.
    const struct
    {
        double Left;
        const TCHAR* Text;
        FLinearColor Colour;
    } Cases[] = {{59.6, TEXT("01:00"), Red},   {59.4, TEXT("00:59"), Red},     {299.9, TEXT("05:00"), Amber},
                 {300.0, TEXT("05:00"), Green}, {-12.0, TEXT("00:00"), Red},    {6000.0, TEXT("100:00"), Green}};
    for (const auto& Case : Cases)
    {
        // Filled in by FormatRemaining as an out parameter, and fresh for each case so that no
        // colour carries over from the last one.
        FLinearColor Colour;
        EXPECT_EQ(UCardsWidget::FormatRemaining(Case.Left, Colour), FString(Case.Text)) << Case.Left;
        EXPECT_EQ(Colour, Case.Colour) << Case.Left;
    }
    FCardDefinition Timed;
    Timed.DurationMode = ECardDurationMode::Time;
    // From 30 seconds on the text is in whole minutes, with halves rounded up: 30 / 60 = 0.5 gives
    // 1 and 90 / 60 = 1.5 gives 2. Rounding halves to even would turn 30 seconds into 0 minutes.
    for (const auto& [Seconds, Text] : {std::pair{29.f, "Duration: 29 secs"}, std::pair{30.f, "Duration: 1 mins"}, std::pair{90.f, "Duration: 2 mins"}})
    {
        Timed.DurationSeconds = Seconds;
        EXPECT_EQ(UCardsWidget::GetCardDurationText(Timed).ToString(), FString(Text));
    }
}

TEST_F(ManagementScreensTest, OnlyAsManySlotsAsTheSettingsAllowAndAnUnknownCardFromItsDefaults)
{
    Cards->ActiveEffects.Reset();
    // Its id matches no card in the pool, so the slot has to be drawn without a definition to look
    // up.
    FActiveCardEffect Unknown;
    Unknown.CardId = FName(TEXT("NoSuchCard"));
    Unknown.DurationMode = ECardDurationMode::Uses;
    Unknown.RemainingUses = 2;
    // Added straight to the array, past the playing rules, to give the screen more effects than it
    // has slots for.
    for (int32 I = 0; I < 5; ++I)
        Cards->ActiveEffects.Add(Unknown);
    UCardsWidget* Screen = Open<UCardsWidget>();
    const UWrapBox* Slots = Named<UWrapBox>(Screen, TEXT("ActiveSlotsWrap"));
    ASSERT_EQ(Slots->GetChildrenCount(), GetDefault<UCardSettings>()->MaxActiveCards);
    // A slot is a size box whose content is the coloured border; the casts below rely on that
    // nesting.
    const USizeBox* First = Cast<USizeBox>(Slots->GetChildAt(0));
    const UBorder* Fill = Cast<UBorder>(First->GetContent());
    // An unknown card is drawn in the Collection category's colour, each channel dimmed to 0.3 of
    // its value with alpha kept at 1. A channel of 0.5 would come out as 0.15.
    const FLinearColor Collection = GetColorForCardCategory(ECardCategory::Collection);
    EXPECT_EQ(Fill->BrushColor, FLinearColor(Collection.R * 0.3f, Collection.G * 0.3f, Collection.B * 0.3f, 1.f));
    // The uses left come from the running effect itself, so they show even though the card is
    // unknown.
    EXPECT_TRUE(WidgetShowsText(const_cast<USizeBox*>(First), TEXT("2 USES")));
}

TEST_F(ManagementScreensTest, TheSlotsRedrawEverySecondWithoutPilingUpOldWidgets)
{
    Cards->ActiveEffects.Reset();
    UCardsWidget* Screen = Open<UCardsWidget>();
    // Long enough for one redraw, so that the baseline count is taken from a redrawn screen and
    // not from the first build.
    Play.StepSeconds(1.5);
    const int32 Before = Screen->WidgetTree->GetOwnedObjects().Num();
    // A weak pointer tells when this very row is destroyed. Looking it up by name would not do,
    // since each redraw makes a new row under the same name.
    const TWeakObjectPtr<UWrapBox> First(Named<UWrapBox>(Screen, TEXT("ActiveSlotsWrap")));
    ASSERT_TRUE(First.IsValid());
    // Time for several more redraws. If each left its old row behind, the number of owned objects
    // would climb well past the slack of 2 allowed below.
    Play.StepSeconds(5.0);
    EXPECT_FALSE(First.IsValid()) << "redrawn, and the old row let go";
    EXPECT_NE(Named<UWrapBox>(Screen, TEXT("ActiveSlotsWrap")), nullptr);
    EXPECT_LE(Screen->WidgetTree->GetOwnedObjects().Num(), Before + 2);
}

TEST_F(ManagementScreensTest, TheCardChoiceShowsATileAboveEachCardAndNothingForAnEmptyOffer)
{
    UCardChoiceModalWidget* Modal = UI->PushModal<UCardChoiceModalWidget>();
    ASSERT_NE(Modal, nullptr);
    // The offer is passed in directly, so no level-up or other event is needed to bring up the
    // choice.
    Modal->BuildChoices({PoolCard(0).CardId, PoolCard(1).CardId, PoolCard(2).CardId});
    // The title plus one row for each of three cards. The title is child 0, which is why the loop
    // starts at 1 and row N shows pool card N - 1.
    ASSERT_EQ(Modal->ChoiceColumn->GetChildrenCount(), 4);
    EXPECT_NE(Modal->WidgetTree->FindWidget(FName(TEXT("TitleText"))), nullptr);
    for (int32 Row = 1; Row <= 3; ++Row)
    {
        const UVerticalBox* Box = Cast<UVerticalBox>(Modal->ChoiceColumn->GetChildAt(Row));
        // The tile has to be the row's first child to stand above the card's text.
        const USizeBox* Tile = Cast<USizeBox>(Box->GetChildAt(0));
        ASSERT_NE(Tile, nullptr);
        EXPECT_FLOAT_EQ(Tile->WidthOverride, 210.f);
        EXPECT_FLOAT_EQ(Tile->HeightOverride, 72.f);
        EXPECT_TRUE(WidgetShowsText(const_cast<UVerticalBox*>(Box), PoolCard(Row - 1).Description.ToString()));
    }
    // Building again on the same modal also shows that the three earlier rows are cleared, leaving
    // a single child.
    Modal->BuildChoices({});
    EXPECT_EQ(Modal->ChoiceColumn->GetChildrenCount(), 1);
}

// ---- inventory ----

TEST_F(ManagementScreensTest, TheInventoryShowsTheTiersCargoAndStrikesAndRedrawsOnDamage)
{
    FVehicleDamageState Quarter;
    Quarter.Minor = 0.25f;
    Van->Damage->SetDamageState(Quarter);
    USorvoVanMovementComponent* Move = Van->GetVanMovementComponent();
    // Makes room for exactly 2000 kg of cargo whatever the van itself weighs, so the bar's
    // expected fill can be worked out: 1234.6 / 2000 = 0.6173.
    Move->SetMaxGrossVehicleWeightKg(Move->GetBaseVehicleWeightKg() + 2000.f);
    UCollectionComponent* Hold = Van->GetCollectionComponent();
    Hold->CargoLoads.Reset();
    Hold->CargoLoads.Add(FWasteCargoLoad{EWasteType::Glass, 1234.6f});
    // Not zero, but so little that the screen must treat it as nothing and give it no bar.
    Hold->CargoLoads.Add(FWasteCargoLoad{EWasteType::MixedWaste, 0.00005f});
    UTirednessSubsystem* Tiredness = Play.GameInstance()->GetSubsystem<UTirednessSubsystem>();
    ASSERT_NE(Tiredness, nullptr);
    // Set before the screen opens, so the first build already has strikes to show.
    Tiredness->StrikeCount = 2;

    UInventoryWidget* Screen = Open<UInventoryWidget>();
    ASSERT_NE(Screen, nullptr);
    // The expected text stops just before the repair price, which this test doesn't fix.
    EXPECT_TRUE(WidgetShowsText(Screen->ConditionColumn, TEXT("Bodywork (minor): 25% damaged - repair "))) << *JoinWidgetTexts(Screen->ConditionColumn);
    TArray<UWidget*> All;
    Screen->WidgetTree->GetAllWidgets(All);
    TArray<float> Bars;
    for (UWidget* W : All)
        if (const UProgressBar* Bar = Cast<UProgressBar>(W)) Bars.Add(Bar->Percent);
    // The bars are read by position in the widget tree: the damage tiers come first, with minor at
    // 0, and the cargo bar is at 3. A bar added anywhere on the screen shifts these indices.
    ASSERT_EQ(Bars.Num(), 4) << "three tiers and one cargo bar (the speck of paper is not listed)";
    EXPECT_FLOAT_EQ(Bars[0], 0.25f);
    EXPECT_NEAR(Bars[3], 1234.6f / 2000.f, 1e-4f);
    // The weight is rounded to whole kilograms: 1234.6 reads 1235.
    EXPECT_TRUE(WidgetShowsText(Screen->CargoColumn, TEXT("1235 kg")));
    EXPECT_FALSE(WidgetShowsText(Screen->CargoColumn, TEXT("Hopper is empty.")));
    EXPECT_TRUE(WidgetShowsText(Screen->DriverRecordColumn, TEXT("Sleep strikes: 2")));
    EXPECT_TRUE(WidgetShowsText(Screen->DriverRecordColumn,
                                FString::Printf(TEXT("Clears after %d in-game days"), GetDefault<UTirednessSettings>()->StrikeResetDays)));

    // Damage taken while the screen is open shows at once.
    FVehicleDamageState Worse = Quarter;
    // Starts as a copy of Quarter, so the minor damage stays and only the major tier changes.
    Worse.Major = 0.5f;
    // No frame is stepped between this call and the check, so the screen has to redraw within the
    // call and not on a later tick.
    Van->Damage->SetDamageState(Worse);
    EXPECT_TRUE(WidgetShowsText(Screen->ConditionColumn, TEXT("Engine (major): 50% damaged"))) << *JoinWidgetTexts(Screen->ConditionColumn);
    UI->PopScreen();
    Tiredness->StrikeCount = 0;
    Hold->CargoLoads.Reset();
    Hold->CargoLoads.Add(FWasteCargoLoad{EWasteType::MixedWaste, 0.00005f});
    // Assigned again because the stack may hand back another widget than the one just popped.
    Screen = Open<UInventoryWidget>();
    // With no strikes the line on when they clear is gone too.
    EXPECT_EQ(CollectWidgetTexts(Screen->DriverRecordColumn).Num(), 2) << "the title and one line";
    // The hold is not an empty array here: it contains the speck. So there is neither a cargo row
    // nor the line saying the hopper is empty.
    EXPECT_EQ(CollectWidgetTexts(Screen->CargoColumn).Num(), 1) << "only the title";
}

TEST_F(ManagementScreensTest, ARefusedRoadsideRepairIsToldInTheMessageLog)
{
    FVehicleDamageState Hurt;
    Hurt.Major = 0.6f;
    Van->Damage->SetDamageState(Hurt);
    // With no money at all, a repair at any price is out of reach.
    Economy->FundsGBP = 0.f;
    UInventoryWidget* Screen = Open<UInventoryWidget>();
    EXPECT_TRUE(WidgetShowsText(Screen->ConditionColumn, TEXT(" -- more than you have")));
    // The button isn't offered when the money is short, so the handler is called directly below to
    // reach the refusal.
    EXPECT_EQ(Named<USorvoMenuButton>(Screen, TEXT("RoadsideRepairButton")), nullptr);
    auto* Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
    ASSERT_TRUE(Controller && Controller->MessageLogHUDWidget);
    Screen->HandleRoadsideRepairClicked();
    // The handler closes the menu even when the repair is refused. The reason therefore has to go
    // to the message log, as a status line on the screen would no longer be seen.
    EXPECT_FALSE(UI->IsMenuScreenActive());
    ASSERT_FALSE(Controller->MessageLogHUDWidget->GetLines().IsEmpty());
    const UCommonTextBlock* Line = Controller->MessageLogHUDWidget->GetLines().Last()->Text.Get();
    ASSERT_NE(Line, nullptr);
    // The wording of the refusal is left open; what matters is that there is some text and that it
    // is in red.
    EXPECT_FALSE(Line->GetText().IsEmpty());
    EXPECT_EQ(Line->ColorAndOpacity.SpecifiedColor, FLinearColor(1.f, 0.3f, 0.3f, 1.f));
}

// ---- AI helpers ----

TEST_F(ManagementScreensTest, TheHelperScreenOffersHiringOnlyAtTheYardAndUpToTheMaximum)
{
    Helpers->Slots.Reset();
    UAIHelperTelemetryWidget* Screen = Open<UAIHelperTelemetryWidget>();
    // False stands for opening the screen away from the yard: the hint takes the place of the buy
    // button.
    Screen->InitializeHiring(false);
    EXPECT_EQ(Screen->HintText->GetText().ToString(), FString(TEXT("Hire new helpers at the Truck Yard HQ.")));
    EXPECT_EQ(Screen->BuyButton->GetVisibility(), ESlateVisibility::Collapsed);
    EXPECT_TRUE(WidgetShowsText(Screen->RowContainer, TEXT("No helpers hired yet - hire one at the Truck Yard HQ.")));
    // One text in all, so no helper row is drawn beside the line saying there are none.
    EXPECT_EQ(CollectWidgetTexts(Screen->RowContainer).Num(), 1);
    // The slots are filled by hand, without paying for each hire; ids run from 1.
    for (int32 Id = 1; Id <= Helpers->GetMaxSlots(); ++Id)
    {
        FAIHelperSlot Slot;
        Slot.SlotId = Id;
        Slot.DriverName = FString::Printf(TEXT("Driver %d"), Id);
        Helpers->Slots.Add(Slot);
    }
    // Called a second time on the open screen, which must pick up both the new place and the slots
    // added since.
    Screen->InitializeHiring(true);
    EXPECT_EQ(Label(Screen->BuyButton), FString::Printf(TEXT("MAXIMUM OF %d AI HELPERS REACHED"), Helpers->GetMaxSlots()));
    // At the maximum the button stays but can't be pressed, and its label gives the reason.
    EXPECT_FALSE(Screen->BuyButton->GetIsEnabled());
}

TEST_F(ManagementScreensTest, AHelperRowReadsItsPhaseTruckLoadAndMoney)
{
    Helpers->Slots.Reset();
    FAIHelperSlot Slot;
    // Deliberately unlike the row's position: the row must read AI HELPER 1, its place in the
    // list, and not 7.
    Slot.SlotId = 7;
    Slot.DriverName = TEXT("Ada");
    Helpers->Slots.Add(Slot);
    UAIHelperTelemetryWidget* Screen = Open<UAIHelperTelemetryWidget>();
    ASSERT_EQ(Screen->GetRows().Num(), 1);
    // A reference into the screen's own rows. It can be kept through the whole test because
    // RefreshRows updates the row's widgets in place for an unchanged set of helpers.
    const FHelperRow& Row = Screen->GetRows()[0];
    EXPECT_EQ(Row.NameText->GetText().ToString(), FString(TEXT("AI HELPER 1  -  Ada")));
    EXPECT_TRUE(Row.OverviewText->GetText().ToString().Contains(TEXT("Truck: none assigned")));
    EXPECT_TRUE(WidgetShowsText(Row.TruckPictureBox, TEXT("NO TRUCK")));
    // Without a truck there is nothing to set a collecting mode for and nobody to send out, so
    // both buttons are off.
    EXPECT_FALSE(Row.ModeButton->GetIsEnabled());
    EXPECT_FALSE(Row.GoButton->GetIsEnabled());
    EXPECT_TRUE(Row.LoadText->GetText().ToString().EndsWith(TEXT("   |   empty")));
    EXPECT_TRUE(Row.LoadText->GetText().ToString().StartsWith(TEXT("Load: 0 kg"))) << "no truck, no capacity";

    // Awaiting orders, then returning, with a losing run.
    FAIHelperSlot& Live = Helpers->Slots[0];
    // Written through a reference into the service's array, so the screen isn't told; the
    // RefreshRows below brings it in.
    Live.Phase = EAIHelperPhase::AwaitingStopChoice;
    // The run has earned nothing, so the profit is 0 - 40. The minus sign goes before the
    // formatted amount, and a loss turns the line orange.
    Live.RunOperatingCost = 40.f;
    Screen->RefreshRows();
    EXPECT_EQ(Row.StatusText->GetText().ToString(), FString(TEXT("STOPPED")));
    EXPECT_EQ(Row.StatusText->ColorAndOpacity.SpecifiedColor, FLinearColor(1.f, 0.75f, 0.1f, 1.f));
    EXPECT_EQ(Label(Row.GoButton), FString(TEXT("RESUME WORK")));
    // Already stopped, so stopping is off while the row of choices is open and GO reads as
    // resuming.
    EXPECT_FALSE(Row.StopButton->GetIsEnabled());
    EXPECT_EQ(Row.StopChoiceRow->GetVisibility(), ESlateVisibility::Visible);
    EXPECT_TRUE(Row.MoneyText->GetText().ToString().Contains(TEXT("=  -") + FormatMoney(40.f, 0) + TEXT(" profit")));
    EXPECT_EQ(Row.MoneyText->ColorAndOpacity.SpecifiedColor, FLinearColor(1.f, 0.5f, 0.35f, 1.f));
    Live.Phase = EAIHelperPhase::ReturningToYard;
    Screen->RefreshRows();
    EXPECT_EQ(Row.StatusText->GetText().ToString(), FString(TEXT("RETURNING")));
    // On the way back the helper takes neither order, and the choices offered while stopped are
    // gone.
    EXPECT_FALSE(Row.StopButton->GetIsEnabled());
    EXPECT_FALSE(Row.GoButton->GetIsEnabled());
    EXPECT_EQ(Row.StopChoiceRow->GetVisibility(), ESlateVisibility::Collapsed);

    // The unit is chosen by the exact distance, before rounding: 1000 becomes 1.0 km, while 999.6
    // is still below the limit and rounds to 1000 m.
    EXPECT_EQ(UAIHelperTelemetryWidget::FormatDistanceMetres(1000.f), FString(TEXT("1.0 km")));
    EXPECT_EQ(UAIHelperTelemetryWidget::FormatDistanceMetres(999.6f), FString(TEXT("1000 m")));
    // No region reads as a dash, and an id with no display name is shown as it is.
    EXPECT_EQ(RegionDisplayName(NAME_None), FString(TEXT("-")));
    EXPECT_EQ(RegionDisplayName(FName(TEXT("NoSuchRegion"))), FString(TEXT("NoSuchRegion")));
}

TEST_F(ManagementScreensTest, RenamingCommitsOnEnterOrFocusAndACancelKeepsTheName)
{
    Helpers->Slots.Reset();
    FAIHelperSlot Slot;
    Slot.SlotId = 3;
    Slot.DriverName = TEXT("Ada");
    Helpers->Slots.Add(Slot);
    UAIHelperTelemetryWidget* Screen = Open<UAIHelperTelemetryWidget>();
    const FHelperRow& Row = Screen->GetRows()[0];
    // The handlers take the slot's id, not the row's index; here the row is 0 and the id 3.
    Screen->HandleRenameClicked(3);
    EXPECT_EQ(Screen->GetRenamingSlotId(), 3);
    EXPECT_EQ(Row.NameEditor->GetVisibility(), ESlateVisibility::Visible);
    EXPECT_EQ(Label(Row.RenameButton), FString(TEXT("OK")));
    // While the editor is open the label drops the name, which would otherwise stand there twice.
    EXPECT_EQ(Row.NameText->GetText().ToString(), FString(TEXT("AI HELPER 1  -")));
    // A new text is passed along with the cancel to show that it is thrown away and not committed.
    Screen->HandleNameCommitted(FText::FromString(TEXT("Bea")), ETextCommit::OnCleared);
    EXPECT_EQ(Helpers->Slots[0].DriverName, FString(TEXT("Ada")));
    EXPECT_EQ(Row.NameEditor->GetVisibility(), ESlateVisibility::Collapsed);
    // An empty name is refused by the service, in amber, and the editor closes.
    Screen->HandleRenameClicked(3);
    // Blanks, not an empty string, so the check has to look past white space.
    Screen->HandleNameCommitted(FText::FromString(TEXT("   ")), ETextCommit::OnEnter);
    EXPECT_EQ(Helpers->Slots[0].DriverName, FString(TEXT("Ada")));
    EXPECT_EQ(Screen->StatusText->ColorAndOpacity.SpecifiedColor, FLinearColor(1.f, 0.75f, 0.1f, 1.f));
    // 0 means that no rename is under way, so it can't serve as a real slot id.
    EXPECT_EQ(Screen->GetRenamingSlotId(), 0);
    // Focus leaving the editor commits like Enter.
    Screen->HandleRenameClicked(3);
    Screen->HandleNameCommitted(FText::FromString(TEXT("Bea")), ETextCommit::OnUserMovedFocus);
    EXPECT_EQ(Helpers->Slots[0].DriverName, FString(TEXT("Bea")));
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("Renamed to Bea.")));
}

TEST_F(ManagementScreensTest, ATruckButtonOffersAChangeOnlyWithASecondTruck)
{
    Helpers->Slots.Reset();
    FAIHelperSlot Slot;
    Slot.SlotId = 4;
    Slot.DriverName = TEXT("Ada");
    Helpers->Slots.Add(Slot);
    UAIHelperTelemetryWidget* Screen = Open<UAIHelperTelemetryWidget>();
    TArray<FFleetVehicleData> Eligible;
    // Whether the starting fleet has a spare truck is not assumed. With none, the branch checks
    // the disabled button first and then adds one, so both ways go on with a single eligible
    // truck.
    Helpers->GetEligibleTrucks(4, Eligible);
    if (Eligible.IsEmpty())
    {
        EXPECT_EQ(Label(Screen->GetRows()[0].TruckButton), FString(TEXT("NO TRUCK AVAILABLE IN THE YARD")));
        EXPECT_FALSE(Screen->GetRows()[0].TruckButton->GetIsEnabled());
        Fleet->AddStoredVehicle(EVehicleType::StarterCollectionTruck);
        // Asked again because the list is a copy made before the truck was added.
        Helpers->GetEligibleTrucks(4, Eligible);
    }
    ASSERT_EQ(Eligible.Num(), 1) << "one parked truck in the yard";
    // The fleet changed behind the open screen, so the row has to be refreshed before its label is
    // read.
    Screen->RefreshRows();
    EXPECT_EQ(Label(Screen->GetRows()[0].TruckButton), FString(TEXT("ASSIGN A TRUCK")));
    // With a single candidate one click assigns it at once. Eligible still holds the copy taken
    // before, which supplies the name to expect.
    Screen->HandleTruckClicked(4);
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString::Printf(TEXT("Assigned %s."), *Eligible[0].VehicleName));
    const FHelperRow& Row = Screen->GetRows()[0];
    EXPECT_EQ(Label(Row.TruckButton), FString::Printf(TEXT("TRUCK: %s"), *Eligible[0].VehicleName));
    EXPECT_TRUE(Row.ModeButton->GetIsEnabled());
    EXPECT_TRUE(Row.GoButton->GetIsEnabled());
    // -1 stands for no picture, as for a helper without a truck.
    EXPECT_NE(Row.ShownTruckType, -1) << "the truck's picture";
    // Only one type: the mode cycles to it and back.
    Screen->HandleModeClicked(4);
    // Two modes, so the second click leads back to the first; the button for picking the type
    // shows while one type is chosen.
    EXPECT_EQ(Helpers->Slots[0].Preference, EAIHelperPreference::OnlyType);
    EXPECT_EQ(Row.TypeButton->GetVisibility(), ESlateVisibility::Visible);
    Screen->HandleModeClicked(4);
    EXPECT_EQ(Helpers->Slots[0].Preference, EAIHelperPreference::AllTypes);
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("Collecting all types.")));
}

// ---- fleet ----

class FleetScreenTest : public ManagementScreensTest
{
protected:
    // Looks the vehicle up afresh on each call and expects the id to exist, as the result is
    // dereferenced unchecked. The reference points into the Vehicles array, so don't keep it
    // across an AddStoredVehicle, which may move the elements.
    FFleetVehicleData& Record(const FGuid& Id) { return *Fleet->Vehicles.FindByPredicate([&](const FFleetVehicleData& V) { return V.VehicleId == Id; }); }
    // The context is given after the push, and the cards are read after that. A null yard is a
    // valid case: the screen then works without one.
    UFleetManagementWidget* OpenFleet(ATruckYardBase* Yard)
    {
        auto* Screen = Open<UFleetManagementWidget>();
        if (Screen) Screen->InitializeContext(Yard, nullptr);
        return Screen;
    }
    // Action buttons are named by kind and vehicle id, such as Sell_ followed by the id. Null
    // means that the card does not offer that action, which is what most of these tests check.
    USorvoMenuButton* Action(UFleetManagementWidget* Screen, const TCHAR* Kind, const FGuid& Id)
    {
        return Named<USorvoMenuButton>(Screen, FString::Printf(TEXT("%s_%s"), Kind, *Id.ToString()));
    }
    // Any yard will do, as the tests need one to be present and not a particular one.
    ATruckYardBase* AnyYard()
    {
        for (TActorIterator<ATruckYardBase> It(Play.World()); It; ++It) return *It;
        return nullptr;
    }
};

TEST_F(FleetScreenTest, AnEmptyFleetCountsNoVehicles)
{
    // A full copy, put back at the end once the screen is closed, so that the game shuts down with
    // its vehicles in the fleet.
    const TArray<FFleetVehicleData> Kept = Fleet->Vehicles;
    // Only the list is emptied; ActiveVehicleId keeps its value, so the screen has to cope with an
    // active vehicle it can't find.
    Fleet->Vehicles.Reset();
    UFleetManagementWidget* Screen = OpenFleet(nullptr);
    EXPECT_EQ(Screen->VehicleListBox->GetChildrenCount(), 0);
    EXPECT_TRUE(Screen->SummaryText->GetText().ToString().Contains(FString::Printf(TEXT("Vehicles 0/%d"), Fleet->GetVehicleCapacity())));
    UI->PopScreen();
    Fleet->Vehicles = Kept;
}

TEST_F(FleetScreenTest, EachCardShowsItsTagBarsAndOnlyTheActionsItsStateAllows)
{
    ATruckYardBase* Yard = AnyYard();
    ASSERT_NE(Yard, nullptr);
    const FGuid Driving = Fleet->ActiveVehicleId;
    const FGuid Mechanic = Fleet->AddStoredVehicle(EVehicleType::MediumRecyclingTruck);
    const FGuid Helper = Fleet->AddStoredVehicle(EVehicleType::SorvoTruck);
    const FGuid OnMap = Fleet->AddStoredVehicle(EVehicleType::RoadSweeper);
    const FGuid Electric = Fleet->AddStoredVehicle(EVehicleType::ElectricVan);
    // An add that fails gives back an invalid id, and Record would then have nothing to find.
    ASSERT_TRUE(Mechanic.IsValid() && Helper.IsValid() && OnMap.IsValid() && Electric.IsValid());
    Record(Mechanic).bParkedAtMechanic = true;
    Record(Mechanic).Status = EVehicleStatus::Deployed; // deployed and at the mechanic: the mechanic wins
    Record(Helper).Status = EVehicleStatus::Deployed;
    // Active, but not the fleet's ActiveVehicleId, so it must read as out on the map and not as
    // being driven.
    Record(OnMap).Status = EVehicleStatus::Active;
    // A capacity of zero must read as 0% without a division by zero.
    Record(Electric).MaxFuel = 0.f;
    // Differs from the type's display name in case alone, for the check on the name line below.
    Record(Electric).VehicleName = UTruckYardSettings::GetVehicleTypeDisplayName(EVehicleType::ElectricVan).ToString().ToUpper();

    UFleetManagementWidget* Screen = OpenFleet(Yard);
    ASSERT_NE(Screen, nullptr);
    EXPECT_TRUE(WidgetShowsText(Screen->FindCard(Driving), TEXT("DRIVING")));
    EXPECT_EQ(Screen->FindCard(Driving)->FillColor, FLinearColor(0.07f, 0.11f, 0.07f, 0.95f));
    // The vehicle being driven can't be switched to, charged or sold from here.
    for (const TCHAR* Kind : {TEXT("Switch"), TEXT("Recharge"), TEXT("Sell")})
        EXPECT_EQ(Action(Screen, Kind, Driving), nullptr) << Kind;
    EXPECT_TRUE(WidgetShowsText(Screen->FindCard(Mechanic), TEXT("AT MECHANIC - NEEDS REPAIR")));
    EXPECT_TRUE(WidgetShowsText(Screen->FindCard(Helper), TEXT("AI HELPER")));
    // A truck out with a helper offers nothing at all, the trailer included.
    for (const TCHAR* Kind : {TEXT("Switch"), TEXT("Recharge"), TEXT("Sell"), TEXT("Trailer")})
        EXPECT_EQ(Action(Screen, Kind, Helper), nullptr) << Kind;
    EXPECT_TRUE(WidgetShowsText(Screen->FindCard(OnMap), TEXT("OUT ON THE MAP")));
    // It can be taken over, but not sold while it is out.
    EXPECT_NE(Action(Screen, TEXT("Switch"), OnMap), nullptr);
    EXPECT_EQ(Action(Screen, TEXT("Sell"), OnMap), nullptr);
    // The name that is its type but for case reads as the type, with no second line.
    const FString TypeName = UTruckYardSettings::GetVehicleTypeDisplayName(EVehicleType::ElectricVan).ToString();
    const TArray<FString> Texts = CollectWidgetTexts(Screen->FindCard(Electric));
    // Both comparisons are case-sensitive because the two names differ in nothing else.
    EXPECT_TRUE(Texts.ContainsByPredicate([&](const FString& T) { return T.Equals(TypeName, ESearchCase::CaseSensitive); }));
    EXPECT_FALSE(Texts.ContainsByPredicate([&](const FString& T) { return T.Equals(TypeName.ToUpper(), ESearchCase::CaseSensitive); }));
    EXPECT_TRUE(Texts.Contains(TEXT("BATTERY  0%")));
    // One sample for each colour: red at 0, amber at 0.25 and green at 0.5.
    EXPECT_EQ(UFleetManagementWidget::BarColour(0.f), FLinearColor(1.f, 0.42f, 0.32f, 1.f));
    EXPECT_EQ(UFleetManagementWidget::BarColour(0.25f), FLinearColor(1.f, 0.75f, 0.1f, 1.f));
    EXPECT_EQ(UFleetManagementWidget::BarColour(0.5f), FLinearColor(0.45f, 0.9f, 0.45f, 1.f));
    EXPECT_EQ(Action(Screen, TEXT("Recharge"), Electric), nullptr) << "full (of nothing)";
    // A sell price reads with its plus sign.
    ASSERT_NE(Action(Screen, TEXT("Sell"), Electric), nullptr);
    // The amount depends on the settings, so the check stops at the plus sign.
    EXPECT_TRUE(Label(Action(Screen, TEXT("Sell"), Electric)).StartsWith(TEXT("SELL (+")));

    // Nearly full and less: only a real shortfall is offered a charge.
    UI->PopScreen();
    // Back in the yard by status but still flagged as at the mechanic, so the flag by itself has
    // to take SWITCH away.
    Record(Mechanic).Status = EVehicleStatus::Stored;
    Record(Electric).MaxFuel = 100.f;
    // A shortfall a float can still hold: near 100 its steps are about 0.0000076, so this is not
    // simply 100. A plain less-than check would offer a charge for it.
    Record(Electric).CurrentFuel = 100.f - 0.00005f;
    // The records were changed while the screen was closed, so reopening it shows them with no
    // refresh.
    Screen = OpenFleet(Yard);
    EXPECT_EQ(Action(Screen, TEXT("Recharge"), Electric), nullptr);
    EXPECT_EQ(Action(Screen, TEXT("Switch"), Mechanic), nullptr);
    EXPECT_NE(Action(Screen, TEXT("Sell"), Mechanic), nullptr) << "at the mechanic, only SELL";
    UI->PopScreen();
    Record(Electric).CurrentFuel = 50.f;
    Screen = OpenFleet(Yard);
    EXPECT_NE(Action(Screen, TEXT("Recharge"), Electric), nullptr);
    // Opened without a yard (after a wreck), nothing offers SWITCH.
    UI->PopScreen();
    Screen = OpenFleet(nullptr);
    EXPECT_EQ(Action(Screen, TEXT("Switch"), Electric), nullptr);
    // This vehicle did offer SWITCH with a yard, so the lack of one makes the difference.
    EXPECT_EQ(Action(Screen, TEXT("Switch"), OnMap), nullptr);
}

TEST_F(FleetScreenTest, ThePurchasePanelSellsSpareTrailersAndKeepsItsStateOnAReusedScreen)
{
    UFleetManagementWidget* Screen = OpenFleet(AnyYard());
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    EXPECT_EQ(Screen->PurchaseRowBox->GetVisibility(), ESlateVisibility::Collapsed);
    Screen->SetPurchasesVisible(true);
    EXPECT_EQ(Label(Screen->PurchaseToggle), FString(TEXT("HIDE PURCHASES")));
    // The part that varies is one child for each trailer type with a price, so the count follows
    // the settings.
    EXPECT_EQ(Screen->PurchaseRowBox->GetChildrenCount(), 24 + Settings->TrailerPriceByType.Num());
    // No spare trailer of this type is owned yet, so there is none to sell.
    EXPECT_EQ(Named<USorvoMenuButton>(Screen, TEXT("SellTrailer_HeavyIndustrial")), nullptr);

    // A trailer the company can't afford: the reason, and every section rebuilt.
    Economy->FundsGBP = 0.f;
    Screen->HandleBuyTrailerClicked(ETrailerType::HeavyIndustrial);
    EXPECT_FALSE(Screen->StatusText->GetText().IsEmpty());
    EXPECT_NE(Screen->StatusText->GetText().ToString(), FString(TEXT("Trailer bought -- use ATTACH TRAILER on a tractor to couple it.")));
    // The same count as before: the rebuild cleared the old children and did not add a second set.
    EXPECT_EQ(Screen->PurchaseRowBox->GetChildrenCount(), 24 + Settings->TrailerPriceByType.Num());
    Economy->FundsGBP = 1e7f;
    Screen->HandleBuyTrailerClicked(ETrailerType::HeavyIndustrial);
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("Trailer bought -- use ATTACH TRAILER on a tractor to couple it.")));
    // Looked up after the purchase, because the button first appears in the rebuild that follows
    // it.
    USorvoMenuButton* SellTrailer = Named<USorvoMenuButton>(Screen, TEXT("SellTrailer_HeavyIndustrial"));
    ASSERT_NE(SellTrailer, nullptr);
    EXPECT_TRUE(Label(SellTrailer).Contains(TEXT("(+")));

    // Closed and opened again, the same screen keeps its panel and its selection.
    Screen->SelectVehicle(Fleet->ActiveVehicleId);
    // Selecting a vehicle opens the details on its card.
    EXPECT_EQ(Screen->FindDetails(Fleet->ActiveVehicleId)->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
    UI->PopScreen();
    Play.Step(1);
    // OpenFleet calls InitializeContext again, and that must not reset the panel or the selection.
    UFleetManagementWidget* Again = OpenFleet(AnyYard());
    // Keeping the state makes sense only if the stack gives back the same widget, so with a new
    // one the rest is skipped and not failed.
    if (Again != Screen)
        GTEST_SKIP() << "the menu stack made a new screen";
    EXPECT_TRUE(Again->ArePurchasesVisible());
    EXPECT_EQ(Again->PurchaseRowBox->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
    EXPECT_EQ(Again->GetSelectedVehicleId(), Fleet->ActiveVehicleId);
    // The remembered id is not enough: the card drawn after reopening must be marked as selected
    // too.
    EXPECT_TRUE(Again->FindCard(Fleet->ActiveVehicleId)->bSelected);
}
} // namespace
