/*
 * Exercises the on-screen message log from both ends: by pushing lines and calling its handlers
 * directly, and by letting game subsystems raise the events it listens to. The fixture opens a
 * bare level, creates one widget there and reads results back through the widget's list of lines
 * and its column of panels. Checks that depend on time step the play session by set amounts.
 * Because lines expire and only a handful are kept, an index names a different message once older
 * ones have gone.
 */
#include <gtest/gtest.h>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Kelpmoor/Economy/PremiumSaveGame.h"
#include "Kelpmoor/Economy/PremiumShopSettings.h"
#include "Kelpmoor/Economy/PremiumWalletSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Events/RivalSubsystem.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Types/ContractRecords.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Support/PlayTest.h"

namespace {
class MessageLogHUDWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Play.OpenBuiltLevel([](UWorld&) {});
        // A failed assertion in SetUp makes GoogleTest skip the test body but still run TearDown,
        // so the bodies can use Log unchecked while TearDown has to test it.
        ASSERT_NE(Play.PlayerController(), nullptr);
        Log = CreateWidget<UMessageLogHUDWidget>(Play.PlayerController());
        ASSERT_NE(Log, nullptr);
        ASSERT_NE(Log->LogColumn, nullptr);
        Log->AddToViewport(10);
    }
    void TearDown() override
    {
        if (Log)
            Log->RemoveFromParent();
    }

    // Index is not checked, so callers first assert the line count. A text block that is gone
    // gives a marker string, which fails the comparison instead of dereferencing null.
    FString LineText(int32 Index) const
    {
        const UCommonTextBlock* Text = Log->GetLines()[Index]->Text.Get();
        return Text ? Text->GetText().ToString() : FString(TEXT("<gone>"));
    }
    // Unlike LineText, this follows the text pointer without a check, so use it only for a line
    // known to be still displayed.
    FLinearColor LineColor(int32 Index) const
    {
        return Log->GetLines()[Index]->Text.Get()->ColorAndOpacity.SpecifiedColor;
    }
    int32 NumLines() const { return Log->GetLines().Num(); }
    // The empty string for an empty log keeps the index from becoming -1.
    FString LastText() const { return NumLines() ? LineText(NumLines() - 1) : FString(); }

    FPlayTest Play;
    // A raw pointer: a test that destroys the widget itself must set this to null before TearDown
    // runs.
    UMessageLogHUDWidget* Log = nullptr;
};

TEST_F(MessageLogHUDWidgetTest, OldestLineGivesWayBeyondTheLimit)
{
    for (int32 I = 1; I <= 6; ++I)
        Log->PushMessage(FString::Printf(TEXT("Line %d"), I), FLinearColor::White);
    ASSERT_EQ(NumLines(), 5);
    // The column is counted as well as the list, because dropping an entry must also take its
    // panel off the screen.
    EXPECT_EQ(Log->LogColumn->GetChildrenCount(), 5);
    EXPECT_EQ(LineText(0), FString(TEXT("Line 2")));
    EXPECT_EQ(LineText(4), FString(TEXT("Line 6")));
    const UBorder* Panel = Log->GetLines()[4]->Panel.Get();
    ASSERT_NE(Panel, nullptr);
    EXPECT_EQ(Panel->GetParent(), Log->LogColumn);

    // Five lines are showing when the limit drops, so the next push has to remove all of them, not
    // just one.
    Log->MaxVisibleMessages = 0; // counts as one
    Log->PushMessage(TEXT("Only"), FLinearColor::White);
    ASSERT_EQ(NumLines(), 1);
    EXPECT_EQ(LineText(0), FString(TEXT("Only")));
    EXPECT_EQ(Log->LogColumn->GetChildrenCount(), 1);
}

TEST_F(MessageLogHUDWidgetTest, LinesStayOpaqueThenFadeAndLeave)
{
    TSharedPtr<FMessageLogEntry> Entry = Log->PushMessage(TEXT("Hello"), FLinearColor(0.2f, 0.4f, 0.6f, 1.f));
    ASSERT_TRUE(Entry.IsValid());
    EXPECT_EQ(LineColor(0), FLinearColor(0.2f, 0.4f, 0.6f, 1.f));
    // A line lives 4 s and fades during the last 0.75 s. After 3 s it has 1 s left, so it is still
    // fully opaque.
    Play.StepSeconds(3.0);
    EXPECT_FLOAT_EQ(Entry->Panel.Get()->GetRenderOpacity(), 1.f);
    Play.StepSeconds(0.625); // 0.375 s left of a 0.75 s fade
    // 0.375 / 0.75 gives 0.5, and the tolerance leaves room for about 0.02 s of frame timing.
    EXPECT_NEAR(Entry->Panel.Get()->GetRenderOpacity(), 0.5f, 0.03f);
    Play.StepSeconds(0.5);
    EXPECT_EQ(NumLines(), 0);
    EXPECT_EQ(Log->LogColumn->GetChildrenCount(), 0);
}

TEST_F(MessageLogHUDWidgetTest, MoneyOfOneKindMergesIntoOneCountingLine)
{
    // The amount is the positive total, 10 + 5 + 10 = 25, with the sign put in front separately.
    const FString Expected25 = FString(TEXT("-")) + SorvoUI::FormatMoneyWhole(25.f) + TEXT("  Fuel at Harbour Pumps");
    Log->HandleMoneyTransaction(-10.f, ECompanyTransactionCategory::Fuel, TEXT("Fuel at Harbour Pumps"));
    Play.StepSeconds(1.0);
    Log->HandleMoneyTransaction(-5.f, ECompanyTransactionCategory::Fuel, TEXT("Fuel at Harbour Pumps"));
    // The merge at 1 s restarted the 4 s life, so after this step 0.5 s is left and the line can
    // still take another amount.
    Play.StepSeconds(3.5); // the first line would have faded by now
    Log->HandleMoneyTransaction(-10.f, ECompanyTransactionCategory::Fuel, TEXT("FUEL AT HARBOUR PUMPS"));
    ASSERT_EQ(NumLines(), 1);
    EXPECT_EQ(LineText(0), Expected25);
    // A merge sets the life back to the full 4 s and does not add to what was left.
    EXPECT_FLOAT_EQ(Log->GetLines()[0]->RemainingSeconds, 4.f);
    EXPECT_EQ(LineColor(0), FLinearColor(1.f, 0.5f, 0.4f, 1.f));

    // A refund in the same category, another category and another description each start a line.
    Log->HandleMoneyTransaction(8.f, ECompanyTransactionCategory::Fuel, TEXT("Fuel at Harbour Pumps"));
    Log->HandleMoneyTransaction(-3.f, ECompanyTransactionCategory::Repair, TEXT("Fuel at Harbour Pumps"));
    Log->HandleMoneyTransaction(-3.f, ECompanyTransactionCategory::Fuel, TEXT("Fuel at Quay"));
    ASSERT_EQ(NumLines(), 4);
    EXPECT_EQ(LineText(1), FString(TEXT("+")) + SorvoUI::FormatMoneyWhole(8.f) + TEXT("  Fuel at Harbour Pumps"));
    EXPECT_EQ(LineColor(1), FLinearColor(0.55f, 1.f, 0.55f, 1.f));

    // Changes too small to matter show nothing.
    Log->HandleMoneyTransaction(1e-9f, ECompanyTransactionCategory::Fuel, TEXT("x"));
    EXPECT_EQ(NumLines(), 4);
}

TEST_F(MessageLogHUDWidgetTest, EconomyTransactionsReachTheLog)
{
    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    ASSERT_NE(Economy, nullptr);
    // Nothing in the test connects the two: the widget has subscribed to the economy by the time
    // SetUp is done.
    Economy->AddCreditsWithCategory(120.f, ECompanyTransactionCategory::WasteSale, TEXT("Glass"));
    ASSERT_EQ(NumLines(), 1);
    EXPECT_EQ(LineText(0), FString(TEXT("+")) + SorvoUI::FormatMoneyWhole(120.f) + TEXT("  Glass"));
    // After the widget goes, the subsystem no longer reaches it.
    Log->RemoveFromParent();
    Log->MarkAsGarbage();
    // Keeps TearDown from calling into an object that the collector has freed.
    Log = nullptr;
    FObjectLifetime::CollectGarbage();
    // No expectation follows, because the check is that this call returns without touching the
    // collected widget.
    Economy->AddCreditsWithCategory(5.f, ECompanyTransactionCategory::WasteSale, TEXT("Glass"));
}

TEST_F(MessageLogHUDWidgetTest, DamageLinesNameTheWorstTierAndTheSpeedInMph)
{
    // HandleDamageApplied takes the damage after the hit, then what this hit added. The tier named
    // in the line comes from the added part.
    FVehicleDamageState Added;
    FVehicleDamageState State;
    Added.Minor = 0.1f;
    State.Minor = 0.1f;
    // The speed goes in as km/h: 50 x 0.6214 = 31.07, shown as 31.
    Log->HandleDamageApplied(State, Added, 50.f);
    ASSERT_EQ(NumLines(), 1);
    EXPECT_EQ(LineText(0), FString(TEXT("Minor damage  (hit at 31 mph)")));
    EXPECT_EQ(LineColor(0), FLinearColor(1.f, 0.8f, 0.2f, 1.f));

    // A hit that brings major damage to full also cuts the engine.
    FVehicleDamageState Big;
    Big.Minor = 0.2f;
    Big.Major = 0.5f;
    FVehicleDamageState Full;
    Full.Major = 1.f;
    // Major was 1 - 0.5 = 0.5 before this hit and reaches 1 with it, so a damage line and a
    // cut-out line appear. The 0.2 of minor damage goes unmentioned, as only the worst tier is
    // named.
    Log->HandleDamageApplied(Full, Big, 100.f);
    ASSERT_EQ(NumLines(), 3);
    EXPECT_EQ(LineText(1), FString(TEXT("Major damage  (hit at 62 mph)")));
    EXPECT_EQ(LineText(2), FString(TEXT("Engine cut out!")));
    // Already at full before this hit: no second cut-out line.
    FVehicleDamageState Scrape;
    // 0.0005 is enough for a line and the 0.00005 further down is not, so the threshold lies
    // between them. The total less this amount is 0.9995, which must still count as full.
    Scrape.Major = 0.0005f;
    Log->HandleDamageApplied(Full, Scrape, 20.f);
    EXPECT_EQ(LastText(), FString(TEXT("Major damage  (hit at 12 mph)")));

    // Nothing above the threshold: no line.
    FVehicleDamageState Tiny;
    Tiny.Moderate = 0.00005f;
    // Four lines are showing, one below the limit, so an unwanted line would raise the count.
    const int32 Before = NumLines();
    Log->HandleDamageApplied(State, Tiny, 80.f);
    EXPECT_EQ(NumLines(), Before);
}

TEST_F(MessageLogHUDWidgetTest, PremiumEarningsShowTheReasonFromTheirTag)
{
    const UPremiumShopSettings* Settings = GetDefault<UPremiumShopSettings>();
    ASSERT_NE(Settings, nullptr);
    const FString Currency = Settings->CurrencyName.ToString();
    // Tags match without regard to case. A day grade carries its letter into the text, the
    // region's name is left out, and the Shop tag gets no reason at all.
    const struct
    {
        const char* Reason;
        const char* Shown;
    } Cases[] = {
        {"earn:goldenbin", " -- golden bin"},
        {"Earn:DayGrade.A", " -- day graded A"},
        {"Earn:RegionUnlock.Harbour", " -- new region"},
        {"Earn:Milestone", " -- milestone"},
        {"Shop:Refund", ""},
    };
    for (const auto& Case : Cases)
    {
        Log->HandleLidsChanged(10, 3, Case.Reason);
        EXPECT_EQ(LastText(), FString(TEXT("+3 ")) + Currency + Case.Shown) << Case.Reason;
    }
    const int32 Before = NumLines();
    Log->HandleLidsChanged(7, -3, TEXT("Earn:Milestone"));
    Log->HandleLidsChanged(7, 0, TEXT("Earn:Milestone"));
    EXPECT_EQ(NumLines(), Before);

    // The wallet's own event reaches the log.
    UPremiumWalletSubsystem* Wallet = Play.GameInstance()->GetSubsystem<UPremiumWalletSubsystem>();
    ASSERT_NE(Wallet, nullptr);
    Wallet->Data->LidsBalance += 2;
    Wallet->AddLedgerEntry(2, TEXT("Earn:GoldenBin"), FString());
    EXPECT_EQ(LastText(), FString(TEXT("+2 ")) + Currency + TEXT(" -- golden bin"));
}

TEST_F(MessageLogHUDWidgetTest, ContractEventsAreWorded)
{
    FFactoryContract Contract;
    Contract.ContractName = TEXT("Harbour Sweep");
    Log->HandleContractGenerated(Contract);
    EXPECT_EQ(NumLines(), 0); // not a cleanup contract
    Contract.bIsCleanupContract = true;
    Log->HandleContractGenerated(Contract);
    EXPECT_EQ(LastText(), FString(TEXT("New cleanup job: Harbour Sweep")));
    Log->HandleContractAccepted(Contract);
    EXPECT_EQ(LastText(), FString(TEXT("Contract accepted: Harbour Sweep")));
    Log->HandleContractCompleted(Contract);
    EXPECT_EQ(LastText(), FString(TEXT("\u2713 Contract complete: Harbour Sweep")));
    // One handler serves both endings and the contract's State picks the word, so State has to be
    // set before the call.
    Contract.State = EContractState::Failed;
    Log->HandleContractExpired(Contract);
    EXPECT_EQ(LastText(), FString(TEXT("Contract abandoned: Harbour Sweep")));
    Contract.State = EContractState::Expired;
    Log->HandleContractExpired(Contract);
    EXPECT_EQ(LastText(), FString(TEXT("Contract expired: Harbour Sweep")));
    // The argument is a multiplier: (1.25 - 1) x 100 = 25%.
    Log->HandleContractEarlyBonusApplied(Contract, 1.25f);
    EXPECT_EQ(LastText(), FString(TEXT("Early completion bonus: +25%")));

    UFactoryContractSubsystem* Contracts = Play.GameInstance()->GetSubsystem<UFactoryContractSubsystem>();
    ASSERT_NE(Contracts, nullptr);
    // The newest line is the bonus text at this point, so the accepted line can only come from
    // this broadcast.
    Contracts->OnContractAccepted.Broadcast(Contract);
    EXPECT_EQ(LastText(), FString(TEXT("Contract accepted: Harbour Sweep")));
}

TEST_F(MessageLogHUDWidgetTest, ReadyMadeMessagesShowAsGiven)
{
    UGameInstance* Instance = Play.GameInstance();
    UContainerHaulageSubsystem* Haulage = Instance->GetSubsystem<UContainerHaulageSubsystem>();
    UProductionSubsystem* Production = Instance->GetSubsystem<UProductionSubsystem>();
    URivalSubsystem* Rivals = Instance->GetSubsystem<URivalSubsystem>();
    ASSERT_TRUE(Haulage && Production && Rivals);
    const FLinearColor Teal(0.1f, 0.8f, 0.7f, 1.f);
    Haulage->OnHaulageMessage.Broadcast(TEXT("Container delivered"), Teal);
    Production->OnProductionMessage.Broadcast(TEXT("Line finished"), FLinearColor::White);
    Rivals->OnRivalMessage.Broadcast(TEXT("Rival took a customer"), FLinearColor::White);
    ASSERT_EQ(NumLines(), 3);
    EXPECT_EQ(LineText(0), FString(TEXT("Container delivered")));
    EXPECT_EQ(LineColor(0), Teal);
    EXPECT_EQ(LineText(1), FString(TEXT("Line finished")));
    EXPECT_EQ(LineText(2), FString(TEXT("Rival took a customer")));
}

TEST_F(MessageLogHUDWidgetTest, DamageFollowsTheVehicleInUse)
{
    ASorvoVanPawn* OldVan = Play.Spawn<ASorvoVanPawn>(FVector(0, 0, 0));
    ASorvoVanPawn* NewVan = Play.Spawn<ASorvoVanPawn>(FVector(1000, 0, 0));
    ASSERT_TRUE(OldVan && NewVan && OldVan->Damage && NewVan->Damage);
    Log->HandleActiveVehicleChanged(OldVan);
    OldVan->Damage->ApplyImpactSpeed(40.f, 0.f);
    ASSERT_EQ(NumLines(), 1);
    EXPECT_EQ(LineText(0), FString(TEXT("Moderate damage  (hit at 25 mph)")));

    Log->HandleActiveVehicleChanged(NewVan);
    // The old van takes the same blow again; the count stays at 1 only if the switch dropped the
    // old subscription.
    OldVan->Damage->ApplyImpactSpeed(40.f, 0.f);
    EXPECT_EQ(NumLines(), 1);
    NewVan->Damage->ApplyImpactSpeed(40.f, 0.f);
    // An equal hit on the second van gives a line of its own, as damage is not merged the way
    // money is.
    EXPECT_EQ(NumLines(), 2);

    // Null means that no vehicle is in use: the widget lets go of the last van and follows
    // nothing.
    Log->HandleActiveVehicleChanged(nullptr);
    NewVan->Damage->ApplyImpactSpeed(40.f, 0.f);
    EXPECT_EQ(NumLines(), 2);
}
TEST_F(MessageLogHUDWidgetTest, ALogMadeWhileDrivingFollowsThatVehicleAtOnce)
{
    ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>(FVector(0, 0, 0));
    ASSERT_TRUE(Van && Van->Damage);
    Play.PlayerController()->Possess(Van);
    // Possession comes first and no vehicle change is passed to this widget by hand, so it has to
    // find the current van while it is being created.
    UMessageLogHUDWidget* Fresh = CreateWidget<UMessageLogHUDWidget>(Play.PlayerController());
    ASSERT_NE(Fresh, nullptr);
    Van->Damage->ApplyImpactSpeed(25.f, 0.f);
    ASSERT_EQ(Fresh->GetLines().Num(), 1);
    EXPECT_EQ(Fresh->GetLines()[0]->Text.Get()->GetText().ToString(), FString(TEXT("Minor damage  (hit at 16 mph)")));
}
} // namespace
