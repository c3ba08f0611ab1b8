// The screens the van's keys open in the town: each key opens its own screen with the game's state in
// it, and the upgrade screen buys through the upgrade component with its refusal shown.
#include <gtest/gtest.h>

#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/TextBlock.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Kelpmoor/UI/Screens/AIHelperTelemetryWidget.h"
#include "Kelpmoor/UI/Screens/CardChoiceModalWidget.h"
#include "Kelpmoor/UI/Screens/CardsWidget.h"
#include "Kelpmoor/UI/Screens/ContractsWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WidgetTree.h"
#include "Engine/Framework/ActorIterator.h"
#include "Kelpmoor/Jobs/CardSettings.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/UI/Screens/InventoryWidget.h"
#include "Kelpmoor/UI/Screens/RegionMapWidget.h"
#include "Kelpmoor/UI/Screens/TruckUpgradeWidget.h"
#include "Kelpmoor/UI/Screens/VehicleSelectionWidget.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/ServicesTestSaves.h"
#include "Engine/Core/FileHelper.h"
#include "Support/NewGameIntroConfig.h"
#include "Support/GameProcess.h"
#include "Support/PlayTest.h"
#include "Support/WidgetTexts.h"

namespace
{
class VehicleScreensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
        UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
        ASSERT_NE(UI, nullptr);
        ASSERT_NE(UI->GetRootWidget(), nullptr);
    }
    void Tap(const FKey& Key)
    {
        Input.Tap(Key);
        Play.Step(2);
    }
    USorvoInfoScreenWidget* Top() const { return Cast<USorvoInfoScreenWidget>(TopScreen()); }
    UCommonActivatableWidget* TopScreen() const { return UI->GetRootWidget()->MenuStack->GetActiveWidget(); }
    static bool HasRow(const USorvoInfoScreenWidget* Screen, const FString& Text)
    {
        for (const FString& Row : Screen->GetRowTexts())
            if (Row.Contains(Text)) return true;
        return false;
    }

    FPlayTest Play;
    FScriptedInput Input;
    ASorvoVanPawn* Van = nullptr;
    USorvoUISubsystem* UI = nullptr;
};

TEST_F(VehicleScreensTest, EachKeyOpensItsScreenWithTheGamesStateAndClosesIt)
{
    struct FCase
    {
        FKey Key;
        UClass* Screen;
        const TCHAR* Title;
        const TCHAR* Row;
    };
    const FCase Cases[] = {
        {EKeys::I, UInventoryWidget::StaticClass(), TEXT("INVENTORY"), TEXT("Hopper is empty.")},
        {EKeys::C, UCardsWidget::StaticClass(), TEXT("Owned Cards"), TEXT("SLOT EMPTY")},
        {EKeys::U, UTruckUpgradeWidget::StaticClass(), TEXT("TRUCK UPGRADES"), TEXT("Engine")},
        {EKeys::K, UAIHelperTelemetryWidget::StaticClass(), TEXT("AI HELPER TELEMETRY"),
         TEXT("Hire new helpers at the Truck Yard HQ.")},
        {EKeys::M, URegionMapWidget::StaticClass(), TEXT("REGIONS"), TEXT("")}, // the town defines no regions of its own
        {EKeys::Tab, UVehicleSelectionWidget::StaticClass(), TEXT("YOUR VEHICLES"), TEXT("driving now")},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(*Case.Key.ToString());
        Tap(Case.Key);
        UCommonActivatableWidget* Screen = TopScreen();
        ASSERT_NE(Screen, nullptr);
        EXPECT_TRUE(Screen->IsA(Case.Screen));
        EXPECT_TRUE(WidgetShowsText(Screen, Case.Title)) << *JoinWidgetTexts(Screen);
        EXPECT_TRUE(WidgetShowsText(Screen, Case.Row)) << *JoinWidgetTexts(Screen);
        if (auto* Helpers = Cast<UAIHelperTelemetryWidget>(Screen)) EXPECT_FALSE(Helpers->IsAtTruckYard());
        // A screen key closes whatever screen is open (Tab only opens); the close button does too.
        if (Case.Key == EKeys::Tab)
            Cast<USorvoInfoScreenWidget>(Screen)->CloseScreen();
        else
            Tap(EKeys::J);
        Play.Step(2);
        EXPECT_FALSE(UI->IsMenuScreenActive());
    }
}

TEST_F(VehicleScreensTest, TheCardsScreenPlaysACard)
{
    UCardSubsystem* Cards = UCardSubsystem::Get(Van);
    ASSERT_NE(Cards, nullptr);
    const FCardDefinition& First = GetDefault<UCardSettings>()->CardPool[0];
    ASSERT_TRUE(Cards->GrantCard(First.CardId));
    const int32 InstanceId = Cards->GetOwnedCards().Last().InstanceId;
    Tap(EKeys::C);
    auto* CardScreen = Cast<UCardsWidget>(TopScreen());
    ASSERT_NE(CardScreen, nullptr);
    EXPECT_TRUE(WidgetShowsText(CardScreen, First.CardName.ToString())) << *JoinWidgetTexts(CardScreen);
    auto* PlayButton =
        CardScreen->WidgetTree->FindWidget<USorvoMenuButton>(FName(*FString::Printf(TEXT("Play_%s"), *First.CardId.ToString())));
    ASSERT_NE(PlayButton, nullptr);
    PlayButton->OnClicked().Broadcast();
    EXPECT_FALSE(Cards->GetOwnedCards().ContainsByPredicate([&](const FOwnedCard& C) { return C.InstanceId == InstanceId; }));
    EXPECT_TRUE(WidgetShowsText(CardScreen, FString::Printf(TEXT("\xE2\x9A\xA1 %s activated"), *First.CardName.ToString())))
        << *JoinWidgetTexts(CardScreen);
    Tap(EKeys::C);
}

TEST_F(VehicleScreensTest, ACardChoiceOpensOverTheGameAndGrantsTheOneCardPicked)
{
    UFactoryContractSubsystem* Board = Play.GameInstance()->GetSubsystem<UFactoryContractSubsystem>();
    UCardSubsystem* Cards = UCardSubsystem::Get(Van);
    ASSERT_TRUE(Board && Cards);
    const TArray<FCardDefinition>& Pool = GetDefault<UCardSettings>()->CardPool;
    ASSERT_GE(Pool.Num(), 3);
    const TArray<FName> Offered = {Pool[2].CardId, FName(TEXT("NoSuchCard")), Pool[0].CardId, Pool[1].CardId};
    for (const bool bPick : {true, false})
    {
        SCOPED_TRACE(bPick ? "picked" : "backed out");
        const int32 Held = Cards->GetOwnedCards().Num();
        Board->OnCardChoiceOffered.Broadcast(Offered);
        Play.Step(1);
        auto* Modal = Cast<UCardChoiceModalWidget>(UI->GetRootWidget()->ModalStack->GetActiveWidget());
        ASSERT_NE(Modal, nullptr);
        // The title, then one row per card that exists, in the order offered.
        ASSERT_EQ(Modal->ChoiceColumn->GetChildrenCount(), 4);
        for (int32 Row = 0; Row < 3; ++Row)
            EXPECT_NE(Modal->WidgetTree->FindWidget<USorvoMenuButton>(
                          FName(*FString::Printf(TEXT("Choose_%s"), *Offered[Row == 0 ? 0 : Row + 1].ToString()))),
                      nullptr);
        if (bPick)
        {
            auto* Choose = Modal->WidgetTree->FindWidget<USorvoMenuButton>(FName(*FString::Printf(TEXT("Choose_%s"), *Pool[0].CardId.ToString())));
            ASSERT_NE(Choose, nullptr);
            Choose->OnClicked().Broadcast();
            Choose->OnClicked().Broadcast(); // a second press of the closed modal grants nothing more
            ASSERT_EQ(Cards->GetOwnedCards().Num(), Held + 1);
            EXPECT_EQ(Cards->GetOwnedCards().Last().CardId, Pool[0].CardId);
        }
        else
        {
            Tap(EKeys::Escape);
            EXPECT_EQ(Cards->GetOwnedCards().Num(), Held);
        }
        Play.Step(1);
        EXPECT_EQ(UI->GetRootWidget()->ModalStack->GetActiveWidget(), nullptr);
    }
}

TEST_F(VehicleScreensTest, TheUpgradeScreenBuysThroughTheVanAndShowsARefusal)
{
    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    ASSERT_NE(Economy, nullptr);
    UTruckUpgradeComponent* Upgrades = Van->GetUpgradeComponent();
    ASSERT_NE(Upgrades, nullptr);
    Tap(EKeys::U);
    auto* Screen = Cast<UTruckUpgradeWidget>(Top());
    ASSERT_NE(Screen, nullptr);

    Economy->FundsGBP = 0.f;
    const int32 Before = Upgrades->GetCurrentTierIndex(EUpgradeCategory::Engine);
    // What the next tier needs shows before any click, and the click moves no row.
    Screen->Refresh();
    FString Needs;
    EXPECT_FALSE(Upgrades->CanPurchaseNextUpgrade(EUpgradeCategory::Engine, Needs));
    EXPECT_TRUE(HasRow(Screen, TEXT("  ") + Needs)) << *Needs;
    const int32 RowsBefore = Screen->GetRowTexts().Num();
    EXPECT_FALSE(Screen->BuyNext(EUpgradeCategory::Engine));
    EXPECT_EQ(Screen->GetRowTexts().Num(), RowsBefore);
    EXPECT_FALSE(Screen->GetStatusText().IsEmpty());
    EXPECT_TRUE(HasRow(Screen, Screen->GetStatusText())) << "the refusal is shown";
    EXPECT_EQ(Upgrades->GetCurrentTierIndex(EUpgradeCategory::Engine), Before);

    // With money in the bank and some experience the first tier the van may take is installed.
    Economy->FundsGBP = 1e7f;
    UPlayerProgressionSubsystem* Progression = Play.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>();
    ASSERT_NE(Progression, nullptr);
    Progression->AddEXP(Progression->GetEXPRequiredForLevel(10));
    Progression->AddReputation(100.f);
    FString Reason;
    const UEnum* Categories = StaticEnum<EUpgradeCategory>();
    bool bBought = false;
    for (int32 Index = 0; Index < Categories->NumEnums() && !bBought; ++Index)
    {
        const EUpgradeCategory Category = EUpgradeCategory(Categories->GetValueByIndex(Index));
        if (!Upgrades->CanPurchaseNextUpgrade(Category, Reason)) continue;
        const int32 Tier = Upgrades->GetCurrentTierIndex(Category);
        ASSERT_TRUE(Screen->BuyNext(Category));
        EXPECT_EQ(Upgrades->GetCurrentTierIndex(Category), Tier + 1);
        EXPECT_TRUE(Screen->GetStatusText().StartsWith(TEXT("Installed "))) << *Screen->GetStatusText();
        bBought = true;
    }
    EXPECT_TRUE(bBought) << "no upgrade is for sale to a new player";
}

TEST_F(VehicleScreensTest, TabSwitchesToTheOtherVehicleOutOnTheMapButNotInsideTheYard)
{
    UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
    ASSERT_NE(Fleet, nullptr);
    const FGuid First = Fleet->GetActiveVehicleId();
    ASSERT_TRUE(First.IsValid());
    const FGuid Second = Fleet->AddStoredVehicle(EVehicleType::SorvoTruck);
    ASSERT_TRUE(Second.IsValid());
    // Out into the town with the second vehicle; the first stays where it stands.
    FString Reason;
    const FTransform Out(FRotator(0, 0, 0), Van->GetActorLocation() + FVector(0, 1500, 200));
    ASSERT_TRUE(Fleet->ActivateVehicle(Second, Play.PlayerController(), Out, false, Reason)) << *Reason;
    Play.Step(2);
    ASSERT_EQ(Fleet->GetActiveVehicleId(), Second);
    ASSERT_EQ(Fleet->GetOtherActiveVehicleId(), First);

    TArray<FString> Messages;
    Play.GameInstance()->GetSubsystem<URegionSubsystem>()->OnRegionMessage.AddLambda(
        [&](const FString& Message, bool bWarning) { Messages.Add(Message); });
    FFleetVehicleData FirstRecord;
    ASSERT_TRUE(Fleet->GetVehicleData(First, FirstRecord));
    Tap(EKeys::Tab);
    EXPECT_EQ(Fleet->GetActiveVehicleId(), First);
    EXPECT_FALSE(UI->IsMenuScreenActive());
    ASSERT_FALSE(Messages.IsEmpty());
    EXPECT_EQ(Messages.Last(), FString::Printf("Now driving %s.", *FirstRecord.VehicleName));

    // Inside the truck yard Tab opens the vehicle selection instead, even with another vehicle out.
    ATruckYardBase* Yard = nullptr;
    TArray<AActor*> Yards;
    UGameplayStatics::GetAllActorsOfClass(Play.World(), ATruckYardBase::StaticClass(), Yards);
    ASSERT_FALSE(Yards.IsEmpty());
    Yard = Cast<ATruckYardBase>(Yards[0]);
    APawn* Driven = Play.PlayerPawn();
    ASSERT_NE(Driven, nullptr);
    Driven->SetActorLocation(Yard->GetActorLocation() + FVector(0, 0, 100), false, nullptr, ETeleportType::ResetPhysics);
    Play.Step(2);
    ASSERT_TRUE(Fleet->GetOtherActiveVehicleId().IsValid());
    Tap(EKeys::Tab);
    EXPECT_EQ(Fleet->GetActiveVehicleId(), First);
    EXPECT_TRUE(Cast<UVehicleSelectionWidget>(Top()) != nullptr);
}

TEST_F(VehicleScreensTest, ParkedAtTheYardTheSelectionTakesAParkedVehicleOut)
{
    UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
    ASSERT_NE(Fleet, nullptr);
    const FGuid First = Fleet->GetActiveVehicleId();
    const FGuid Parked = Fleet->AddStoredVehicle(EVehicleType::MediumRecyclingTruck);
    ATruckYardBase* Yard = ATruckYardBase::FindYard(Play.World());
    ASSERT_TRUE(Parked.IsValid() && Yard);
    const FString Button = FString::Printf(TEXT("TakeOut_%s"), *Parked.ToString());

    // Away from the yard the list only tells where each vehicle is.
    Tap(EKeys::Tab);
    auto* Screen = Cast<UVehicleSelectionWidget>(Top());
    ASSERT_NE(Screen, nullptr);
    EXPECT_EQ(Screen->WidgetTree->FindWidget<USorvoMenuButton>(FName(*Button)), nullptr);
    Screen->CloseScreen();
    Play.Step(2);

    // Parked inside the yard, the parked truck has its button, and taking it out puts the van away.
    Van->SetActorLocation(Yard->GetActorLocation() + FVector(0, 0, 100), false, nullptr, ETeleportType::ResetPhysics);
    ASSERT_TRUE(Play.StepUntil([&] { return Yard->IsVehicleParkedInYard(Van); }, 300));
    Tap(EKeys::Tab);
    Screen = Cast<UVehicleSelectionWidget>(Top());
    ASSERT_NE(Screen, nullptr);
    USorvoMenuButton* TakeOut = Screen->WidgetTree->FindWidget<USorvoMenuButton>(FName(*Button));
    ASSERT_NE(TakeOut, nullptr) << *FString::Join(Screen->GetRowTexts(), TEXT(" | "));
    TakeOut->OnClicked().Broadcast();
    Play.Step(2);
    EXPECT_EQ(Fleet->GetActiveVehicleId(), Parked);
    EXPECT_FALSE(UI->IsMenuScreenActive());
    FFleetVehicleData Record;
    ASSERT_TRUE(Fleet->GetVehicleData(First, Record));
    EXPECT_EQ(Record.Status, EVehicleStatus::Stored);
    const ASorvoVanPawn* Now = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_NE(Now, nullptr);
    EXPECT_EQ(Now->VehicleId, Parked);
}
} // namespace

namespace
{
// The real game: the screen keys open their screens in the town, drawn with the game's own texts.
TEST(VehicleScreensGame, TheKeysOpenTheScreensInTheGameItself)
{
    UseOwnSavedDir();
    const FString Saved = FString(getenv("KP_SAVED_DIR"));
    SkipNewGameIntroIn(Saved);
    const FString Script = FPaths::Combine(Saved, TEXT("ScreenKeys.txt"));
    ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("120 I\n130 find \"Hopper is empty.\"\n140 I\n150 K\n"
                                                   "160 find \"Hire new helpers at the Truck Yard HQ.\"\n170 K\n180 U\n"
                                                   "190 find \"TRUCK UPGRADES\"\n200 U\n210 J\n220 click \"ACCEPT\"\n"
                                                   "230 find \"Contract accepted.\"\n230 find \"ABANDON CONTRACT\"\n"),
                                              *Script));
    const FGameRun Run = RunGameProcess(KP_GAME_EXECUTABLE, FString::Printf(TEXT("L_World -headless -Frames=250 -InputScript=%s"), *Script),
                                        FPaths::Combine(Saved, TEXT("Run")));
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;
    for (const TCHAR* Text : {TEXT("\"Hopper is empty.\" at "), TEXT("\"Hire new helpers at the Truck Yard HQ.\" at "),
                              TEXT("\"TRUCK UPGRADES\" at "), TEXT("\"Contract accepted.\" at "),
                              TEXT("\"ABANDON CONTRACT\" at ")})
        EXPECT_TRUE(Run.Output.Contains(Text)) << Text << "\n" << *Run.Output;
}
} // namespace
