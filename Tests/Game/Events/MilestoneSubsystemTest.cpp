// Milestones: what reaching one pays and says, the count milestones, the console commands, the mentor's
// lines and co-op worlds.
#include <gtest/gtest.h>

#include "Engine/Audio/SoundBase.h"
#include "Engine/Console/ConsoleManager.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Audio/DialogueAsset.h"
#include "Kelpmoor/Audio/DialogueComponent.h"
#include "Kelpmoor/Audio/DialogueSettings.h"
#include "Kelpmoor/Audio/NewGameIntroSubsystem.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/PremiumShopSettings.h"
#include "Kelpmoor/Economy/PremiumWalletSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Events/MilestoneSettings.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Support/PlayTest.h"

#include <memory>

// An empty screen whose only use is to be pushed, so that the UI subsystem reports an active menu.
class UMilestoneTestScreen : public USorvoActivatableWidget
{
    KP_CLASS(UMilestoneTestScreen, USorvoActivatableWidget)
};
KP_IMPLEMENT_CLASS(UMilestoneTestScreen)

namespace {
// Holds the game through a pointer, so a test can close it and start another on the same saved
// directory. Each milestone reached arrives either as a text in Messages or, with stamps switched
// on, as an entry in Presented.
class MilestoneSubsystemTest : public ::testing::Test
{
protected:
    // Stamps are off by default here, so milestones arrive as message texts. Tests that need ids
    // or titles switch them on themselves.
    void SetUp() override
    {
        UseOwnSavedDir();
        GetMutableDefault<UMilestoneSettings>()->bUseStampPresentation = false;
        Start();
    }

    // The game is closed before the shared setting goes back to true. Its delegates capture this
    // fixture, so it also must not outlive the arrays they fill.
    void TearDown() override
    {
        Play.reset();
        GetMutableDefault<UMilestoneSettings>()->bUseStampPresentation = true;
    }

    // The old game is closed first, so that two never run side by side on one saved directory. The
    // subsystem pointers belong to the instance and have to be fetched again after each start.
    // Messages and Presented are not cleared and carry on over a restart.
    void Start()
    {
        Play.reset();
        Play = std::make_unique<FPlayTest>();
        Play->OpenBuiltLevel([](UWorld&) {});
        UGameInstance* Instance = Play->GameInstance();
        Milestones = Instance->GetSubsystem<UMilestoneSubsystem>();
        Economy = Instance->GetSubsystem<USorvoEconomySubsystem>();
        Records = Instance->GetSubsystem<UCompanyRecordsSubsystem>();
        Milestones->OnMilestoneReached.AddLambda([this](const FString& Message) { Messages.Add(Message); });
        Milestones->OnMilestonePresented.AddLambda([this](const FMilestonePresentation& P) { Presented.Add(P); });
    }

    // The lids part a grant adds, from what the wallet awarded for it.
    FString LidsPartSince(int32 BalanceBefore) const
    {
        // The award is worked out from the change of balance, so the expected text does not depend
        // on how many lids a milestone gives. No lids means an empty part, and callers then leave
        // out the separator too.
        const int32 Lids = Play->GameInstance()->GetSubsystem<UPremiumWalletSubsystem>()->GetBalance() - BalanceBefore;
        return Lids > 0
                   ? FString::Printf(TEXT("+%d %s"), Lids, *GetDefault<UPremiumShopSettings>()->CurrencyName.ToString())
                   : FString();
    }

    int32 Balance() const { return Play->GameInstance()->GetSubsystem<UPremiumWalletSubsystem>()->GetBalance(); }

    // Runs the command object directly, with the arguments already split and without the command's
    // name. A failed assertion here returns from this helper only, not from the test that called
    // it.
    void Console(const TCHAR* Name, const TArray<FString>& Args)
    {
        IConsoleCommand* Command = IConsoleManager::Get().FindConsoleCommand(Name);
        ASSERT_NE(Command, nullptr);
        Command->Execute(Args, Play->World());
    }

    std::unique_ptr<FPlayTest> Play;
    UMilestoneSubsystem* Milestones = nullptr;
    USorvoEconomySubsystem* Economy = nullptr;
    UCompanyRecordsSubsystem* Records = nullptr;
    TArray<FString> Messages;
    TArray<FMilestonePresentation> Presented;
};

TEST_F(MilestoneSubsystemTest, CatalogueHoldsEveryNamedMilestoneOnceAndFortyEightCountOnes)
{
    const UMilestoneSettings* Settings = GetDefault<UMilestoneSettings>();
    ASSERT_EQ(Settings->Milestones.Num(), 25);
    TSet<EMilestone> Named;
    // A set drops duplicates, so a set as large as the list proves that each milestone is listed
    // once. The ids of the count milestones are checked in the same way.
    for (const FMilestoneDefinition& Definition : Settings->Milestones)
        Named.Add(Definition.Milestone);
    EXPECT_EQ(Named.Num(), 25);
    ASSERT_EQ(Settings->CountMilestones.Num(), 48);
    TSet<FName> Ids;
    for (const FStatMilestoneDefinition& Definition : Settings->CountMilestones)
        Ids.Add(Definition.Id);
    EXPECT_EQ(Ids.Num(), 48);
    // One id inside the list and the last one pin down the order. The size assertion above keeps
    // the index in range.
    EXPECT_EQ(Settings->CountMilestones[6].Id, FName(TEXT("BinLaunch50_1")));
    EXPECT_EQ(Settings->CountMilestones.Last().Id, FName(TEXT("ConeLaunch100_1000000")));
    EXPECT_NE(Settings->StampSound.LoadSynchronous(), nullptr) << "the stamp sound is our own content";
    const UDialogueAsset* Intro = GetDefault<UDialogueSettings>()->IntroDialogue.LoadSynchronous();
    ASSERT_NE(Intro, nullptr) << "the intro dialogue is our own content";
    EXPECT_EQ(Intro->DefaultSpeakerName.ToString(), FString(TEXT("ZEDIV IVA")));
    EXPECT_GE(Intro->Lines.Num(), 6);
}

TEST_F(MilestoneSubsystemTest, FirstUpgradePaysOnceAndSaysWhatItPaid)
{
    const float Funds = Economy->GetFunds();
    const float EXP = Play->GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>()->CurrentEXP;
    const int32 Lids = Balance();
    // A single notification has to pay, book the transaction, announce, queue the mentor's lines
    // and save; the checks below take these one after another.
    UMilestoneSubsystem::NotifyMilestone(Play->World(), EMilestone::FirstUpgrade);
    EXPECT_FLOAT_EQ(Economy->GetFunds(), Funds + 250.f);
    EXPECT_FLOAT_EQ(Play->GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>()->CurrentEXP, EXP + 100.f);
    // This refers into the transaction array, so it is read before the forced repeat below books
    // another entry and may move the storage.
    const FCompanyTransaction& Booked = Records->RecordsData.Transactions.Last();
    EXPECT_EQ(Booked.Category, ECompanyTransactionCategory::Bonus);
    EXPECT_EQ(Booked.Description, FString(TEXT("Milestone: First Truck Upgrade")));
    // The parts of the message are joined by three spaces: title, money, experience and then lids,
    // if there are any.
    FString Expected = TEXT("MILESTONE: First Truck Upgrade   +") + GetCurrencySymbol() + TEXT("250   +100 XP");
    const FString LidsPart = LidsPartSince(Lids);
    if (!LidsPart.IsEmpty())
        Expected += TEXT("   ") + LidsPart;
    ASSERT_EQ(Messages.Num(), 1);
    EXPECT_EQ(Messages[0], Expected);
    EXPECT_TRUE(Presented.IsEmpty());
    EXPECT_TRUE(Milestones->HasReached(EMilestone::FirstUpgrade));
    EXPECT_EQ(Milestones->PendingDialogues.Num(), 1);

    // Reached already: nothing more without force; forced, it pays again but is recorded once.
    UMilestoneSubsystem::NotifyMilestone(Play->World(), EMilestone::FirstUpgrade);
    EXPECT_FLOAT_EQ(Economy->GetFunds(), Funds + 250.f);
    Milestones->ReachMilestone(EMilestone::FirstUpgrade, true);
    // Two payments of 250 make 500; the unforced repeat in between added nothing.
    EXPECT_FLOAT_EQ(Economy->GetFunds(), Funds + 500.f);
    // The entries are counted instead of using Contains, which would not notice the id being
    // stored twice.
    EXPECT_EQ(
        Milestones->ReachedMilestones.FilterByPredicate([](FName Id) { return Id == TEXT("FirstUpgrade"); }).Num(), 1);

    TArray<FName> Saved;
    // This test never asks for a save, so reaching the milestone must itself have handed the id to
    // the save subsystem.
    ASSERT_TRUE(Play->GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->LoadMilestones(Saved));
    EXPECT_TRUE(Saved.Contains(FName(TEXT("FirstUpgrade"))));
}

TEST_F(MilestoneSubsystemTest, RewardTextsLeaveOutWhatIsNotPaid)
{
    struct FCase
    {
        float Cash;
        float XP;
        const TCHAR* Reward;
    };
    // No cash in either case, so the money part must be missing. The second pays no experience
    // either and leaves only the title, plus lids if the wallet awards them.
    const FCase Cases[] = {{0.f, 50.f, TEXT("+50 XP")}, {0.f, 0.f, TEXT("")}};
    for (const FCase& Case : Cases)
    {
        Messages.Reset();
        const int32 Lids = Balance();
        // The same id is granted in both rounds, and each round must still give its one message.
        Milestones->GrantMilestone(FName(TEXT("TestMilestone")), FText::FromString(TEXT("Test")), FText::GetEmpty(),
                                   Case.Cash, Case.XP, {}, true);
        FString Reward = Case.Reward;
        const FString LidsPart = LidsPartSince(Lids);
        // The separator is added only when something stands before it, so a reward of lids alone
        // does not begin with spaces.
        if (!LidsPart.IsEmpty())
            Reward += (Reward.IsEmpty() ? TEXT("") : TEXT("   ")) + LidsPart;
        ASSERT_EQ(Messages.Num(), 1);
        EXPECT_EQ(Messages[0],
                  Reward.IsEmpty() ? FString(TEXT("MILESTONE: Test")) : TEXT("MILESTONE: Test   ") + Reward);
    }
}

TEST_F(MilestoneSubsystemTest, CountMilestonesPassedAtStartAreRecordedSilentlyAndLaterOnesInThresholdOrder)
{
    // The change is made on a copy and goes straight to the save. The running game never sees the
    // 150 bins; only the next start does.
    FCompanyRecordsSaveData Data = Records->RecordsData;
    FWasteCollectionStat& Stat = Data.Collection.AddDefaulted_GetRef();
    Stat.WasteType = EWasteType::MixedWaste;
    Stat.BinsCollected = 150;
    Play->GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->SaveRecords(Data);
    Play.reset();
    Start();
    // The 150 bins are past the first threshold of 100. It counts as reached at the start, but
    // without a message or a mentor line, and is therefore not granted later.
    EXPECT_TRUE(Milestones->HasReachedId(FName(TEXT("Bins_100"))));
    EXPECT_TRUE(Messages.IsEmpty());
    EXPECT_TRUE(Milestones->PendingDialogues.IsEmpty());
    const float Funds = Economy->GetFunds();

    // One change of the records passes 500 and 1,000 at once.
    GetMutableDefault<UMilestoneSettings>()->bUseStampPresentation = true;
    // The count jumps from 150 to 1,200. Writing the field tells nobody, so the change is
    // broadcast by hand on the next line, and both thresholds are handled within that one
    // broadcast.
    Records->RecordsData.Collection[0].BinsCollected = 1200;
    Records->OnRecordsChanged.Broadcast();
    GetMutableDefault<UMilestoneSettings>()->bUseStampPresentation = false;
    // Bins_100 is not among the two, having been recorded at the start.
    ASSERT_EQ(Presented.Num(), 2);
    EXPECT_EQ(Presented[0].Id, FName(TEXT("Bins_500")));
    EXPECT_EQ(Presented[1].Id, FName(TEXT("Bins_1000")));
    // The two rewards add up to 400 + 750 = 1,150, so neither threshold swallows the other.
    EXPECT_FLOAT_EQ(Economy->GetFunds(), Funds + 400.f + 750.f);
}

TEST_F(MilestoneSubsystemTest, TriggerCommandGrantsNamedAndCountMilestonesAndIgnoresNothing)
{
    GetMutableDefault<UMilestoneSettings>()->bUseStampPresentation = true;
    // Without an argument the command has nothing to grant and must leave everything as it was.
    Console(TEXT("Milestones.Trigger"), {});
    EXPECT_TRUE(Presented.IsEmpty());
    Console(TEXT("Milestones.Trigger"), {TEXT("Bins_100")});
    ASSERT_EQ(Presented.Num(), 1);
    EXPECT_EQ(Presented[0].Id, FName(TEXT("Bins_100")));
    EXPECT_EQ(Presented[0].Title.ToString(), FString(TEXT("FIRST 100 BINS")));
    // Count milestones carry a title alone, while a named one, further down, also brings its
    // description.
    EXPECT_TRUE(Presented[0].Description.IsEmpty());
    Console(TEXT("Milestones.Trigger"), {TEXT("FirstProcessingSite")});
    EXPECT_TRUE(Milestones->HasReached(EMilestone::FirstProcessingSite));
    EXPECT_EQ(Presented.Last().Description.ToString(), FString(TEXT("Buy your first processing site.")));
    Console(TEXT("Milestones.Trigger"), {TEXT("NoSuchMilestone")});
    // The two entries are the ones granted above; an unknown id adds none.
    EXPECT_EQ(Presented.Num(), 2);

    Console(TEXT("Milestones.Reset"), {});
    // Resetting clears the queued mentor lines along with the reached ids, so none plays for a
    // milestone that no longer counts.
    EXPECT_TRUE(Milestones->ReachedMilestones.IsEmpty());
    EXPECT_TRUE(Milestones->PendingDialogues.IsEmpty());
}

TEST_F(MilestoneSubsystemTest, MentorLinesWaitForTheMenuAndStartAtMostOneEveryHalfSecond)
{
    APlayerController* Controller = Play->PlayerController();
    ASSERT_NE(Controller, nullptr);
    UDialogueComponent* Dialogue = Controller->FindComponentByClass<UDialogueComponent>();
    // The component is created only if the controller has none, so the test does not end up with
    // two of them.
    if (!Dialogue)
    {
        Dialogue = NewObject<UDialogueComponent>(Controller);
        Dialogue->RegisterComponent();
    }
    Controller->Possess(Play->Spawn<APawn>());
    // The intro is marked as seen, so the dialogue found active later is a milestone's and not the
    // opening one.
    Play->GameInstance()->GetSubsystem<UNewGameIntroSubsystem>()->HasSeenIntroCache = true;
    USorvoUISubsystem* UI = Play->GameInstance()->GetSubsystem<USorvoUISubsystem>();
    UI->EnsureRootWidget(Controller);
    UI->PushScreen(UMilestoneTestScreen::StaticClass());
    // The waiting part of the test means nothing unless the menu really counts as active, hence
    // the assertion.
    ASSERT_TRUE(UI->IsMenuScreenActive());

    Milestones->ReachMilestone(EMilestone::FirstUpgrade, false);
    Milestones->ReachMilestone(EMilestone::FirstNewVehicle, false);
    // Two seconds cover about four half-second attempts, and the open menu must hold back all of
    // them without losing either entry.
    Play->StepSeconds(2.0);
    EXPECT_EQ(Milestones->PendingDialogues.Num(), 2);
    EXPECT_FALSE(Dialogue->IsDialogueActive());

    UI->PopScreen();
    // Just over one interval, so exactly one attempt falls due: one dialogue starts and the other
    // stays queued.
    Play->StepSeconds(0.55);
    ASSERT_TRUE(Dialogue->IsDialogueActive());
    EXPECT_EQ(Milestones->PendingDialogues.Num(), 1);
    ASSERT_NE(Dialogue->ActiveDialogue, nullptr);
    // Two lines here and three for the next dialogue tell them apart, which shows that they play
    // in the order they were reached.
    EXPECT_EQ(Dialogue->ActiveDialogue->Lines.Num(), 2);
    EXPECT_EQ(Dialogue->ActiveDialogue->GetSpeakerNameForLine(0).ToString(), FString(TEXT("ZEDIV IVA")));
    EXPECT_NE(Dialogue->ActiveDialogue->GetPortraitForLine(0), nullptr) << "the mentor's Happy portrait";
    // The second waits while the first plays, then starts on a later tick.
    while (Dialogue->IsDialogueActive())
        Dialogue->AdvanceDialogue();
    // Ending the first dialogue does not start the second by itself; that happens on the next
    // attempt, half a second later.
    EXPECT_EQ(Milestones->PendingDialogues.Num(), 1);
    Play->StepSeconds(0.55);
    EXPECT_TRUE(Dialogue->IsDialogueActive());
    EXPECT_EQ(Dialogue->ActiveDialogue->Lines.Num(), 3);
    EXPECT_TRUE(Milestones->PendingDialogues.IsEmpty());
}

TEST_F(MilestoneSubsystemTest, NothingIsGrantedOrRememberedInACoopWorld)
{
    const float Funds = Economy->GetFunds();
    // The network mode is changed only around the two calls and put back before the checks. The
    // console command is held to the same rule as the notification.
    Play->World()->SetNetMode(NM_ListenServer);
    UMilestoneSubsystem::NotifyMilestone(Play->World(), EMilestone::FirstUpgrade);
    Console(TEXT("Milestones.Trigger"), {TEXT("Bins_100")});
    Play->World()->SetNetMode(NM_Standalone);
    EXPECT_TRUE(Milestones->ReachedMilestones.IsEmpty());
    EXPECT_TRUE(Milestones->PendingDialogues.IsEmpty());
    EXPECT_TRUE(Messages.IsEmpty());
    EXPECT_FLOAT_EQ(Economy->GetFunds(), Funds);
}
} // namespace
