// The contracts board in the town as a player meets it: J opens it over the paused game with the van's
// line, the offers ordered by how well the van fits them and the details of the selected one; Enter takes
// the offer, the board's timer then only rewrites the running contract's texts (the countdown in its
// colour from the unrounded seconds, the bar by each objective's share, the details only of that
// contract), ABANDON gives it back; a full
// waste-centre container waits under CONTAINER REMOVALS, its destination is chosen in the picker and it can
// be given back.
#include <gtest/gtest.h>

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/ProgressBar.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WidgetInput.h"
#include "Engine/UI/WidgetTree.h"
#include "Engine/UI/WrapBox.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Events/RivalSettings.h"
#include "Kelpmoor/Events/RivalSubsystem.h"
#include "Kelpmoor/Jobs/ContainerHaulageSettings.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/UI/Screens/ContractFitCheck.h"
#include "Kelpmoor/UI/Screens/ContractsWidget.h"
#include "Kelpmoor/UI/Screens/HaulageDestinationWidget.h"
#include "Kelpmoor/UI/SorvoSelectableCard.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/ServicesTestSaves.h"
#include "Game/UI/TownScreenTest.h"
#include "Support/PlayTest.h"
#include "Support/WidgetTexts.h"

namespace {
// Plays the contracts board in the town level through real keys and through the screen's own
// methods, and compares what it shows with the subsystems behind it. The level, the game and the
// UI subsystem come from the base fixture; this one adds the van and the two job subsystems. Tests
// change contracts and jobs directly in those subsystems, then let time pass or call a refresh,
// and read the cards, the details pane and the status text.
class ContractsWidgetTest : public FTownScreenTest
{
protected:
    void SetUp() override
    {
        FTownScreenTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the lines below would go on with a game that may not have started.
        if (HasFatalFailure()) return;
        Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        Board = Play.GameInstance()->GetSubsystem<UFactoryContractSubsystem>();
        Haulage = Play.GameInstance()->GetSubsystem<UContainerHaulageSubsystem>();
        ASSERT_TRUE(Van && UI && Board && Haulage);
    }
    // Lets two frames pass after the key, so that callers read the screen once it has reacted.
    void Tap(const FKey& Key)
    {
        Input.Tap(Key);
        Play.Step(2);
    }
    UCommonActivatableWidget* Top() const { return UI->GetRootWidget()->MenuStack->GetActiveWidget(); }
    // Returns null when J brought up something other than the contracts board, so callers assert
    // on the result.
    UContractsWidget* Open()
    {
        Tap(EKeys::J);
        return Cast<UContractsWidget>(Top());
    }
    // The ids of the offers as their cards stand in the grid.
    static TArray<int32> CardOrder(UContractsWidget* Screen)
    {
        TArray<int32> Ids;
        // A grid child doesn't tell which contract it stands for, so each child is compared with
        // the card of every shown offer. An offer whose card is not in the grid drops out of the
        // result, which makes the comparison with the expected order fail.
        for (int32 Index = 0; Index < Screen->AvailableGrid->GetChildrenCount(); ++Index)
            for (int32 Id : Screen->GetShownOfferIds())
                if (Screen->FindCard({FContractsItemKey::Offer, Id}) == Screen->AvailableGrid->GetChildAt(Index))
                    Ids.Add(Id);
        return Ids;
    }
    // The waste centre's general-waste container.
    AWasteDropOffPointBase* GeneralWasteBay() const
    {
        for (TActorIterator<AWasteDropOffPointBase> It(Play.World()); It; ++It)
            if (It->GetName() == TEXT("WasteCentre_LT_DropOff_1"))
                return *It;
        // Null when the level has no bay of that name; the tests assert on it before filling the
        // container.
        return nullptr;
    }
    // An offer of the board built here, so that its objectives are known.
    FFactoryContract& AddOffer(const TCHAR* Goods, const TCHAR* Name)
    {
        FFactoryContract Offer;
        // Takes the id from the board's own counter and moves it on, so a built offer can't share
        // an id with one the board makes.
        Offer.ContractId = Board->NextContractId++;
        Offer.ContractName = Name;
        Offer.TimeLimitSeconds = 900.f;
        Offer.RewardCreditsPerTon = 100.f;
        FContractObjective Objective;
        Objective.CommodityId = FName(Goods);
        Objective.RequiredTons = 2.f;
        Offer.Objectives.Add(Objective);
        // The reference points into the board's array, so it is good only until that array next
        // changes. Tests that need the offer for longer keep its id.
        return Board->AvailableContracts.Add_GetRef(Offer);
    }

    FScriptedInput Input;
    ASorvoVanPawn* Van = nullptr;
    UFactoryContractSubsystem* Board = nullptr;
    UContainerHaulageSubsystem* Haulage = nullptr;
};

TEST_F(ContractsWidgetTest, JShowsTheBoardAndEnterTakesTheSelectedOffer)
{
    UContractsWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);
    EXPECT_TRUE(UI->IsMenuScreenActive());
    // Gathered only for the failure messages, so that a missing text is reported along with
    // everything the screen did show.
    const FString Texts = JoinWidgetTexts(Screen);
    for (const TCHAR* Text : {TEXT("CONTRACTS"), TEXT("AVAILABLE"), TEXT("CONTAINER REMOVALS"), TEXT("LEVEL / REPUTATION"),
                              TEXT("YOUR VEHICLE: OLD TRANSIT VAN - CARRIES"), TEXT("ACCEPT"), TEXT("0 / 3"),
                              TEXT("None yet - accept one from Available."),
                              TEXT("None waiting. A full waste-centre container appears here.")})
        EXPECT_TRUE(WidgetShowsText(Screen, Text)) << Text << "\n" << *Texts;
    ASSERT_FALSE(Board->AvailableContracts.IsEmpty());

    // The offers stand by fit, the board's order kept within a state; a card the van can't do is faded.
    TArray<TPair<int32, EContractFitState>> Expected;
    // Judges each offer again with the same fit check the board is expected to use, so the test
    // holds for whatever offers the board happens to have.
    for (const FFactoryContract& Offer : Board->AvailableContracts)
        Expected.Add({Offer.ContractId, EvaluateVehicleForContract(Play.World(), Offer, Van)});
    // The enum's numeric order is the ranking, lowest first. A stable sort is needed because
    // offers of equal fit must keep the board's order; a plain sort could swap them and fail at
    // random.
    Expected.StableSort([](const TPair<int32, EContractFitState>& A, const TPair<int32, EContractFitState>& B) {
        return uint8(A.Value) < uint8(B.Value);
    });
    TArray<int32> ExpectedIds;
    for (const auto& Entry : Expected)
    {
        ExpectedIds.Add(Entry.Key);
        USorvoSelectableCard* Card = Screen->FindCard({FContractsItemKey::Offer, Entry.Key});
        ASSERT_NE(Card, nullptr);
        // Only None fades the card. Partial and Unknown offers stay at full opacity, as the van
        // may still be of use there.
        EXPECT_FLOAT_EQ(Card->GetRenderOpacity(), Entry.Value == EContractFitState::None ? 0.6f : 1.f);
        if (Entry.Value == EContractFitState::Full)
        {
            EXPECT_EQ(Card->FillColor, FLinearColor(0.07f, 0.11f, 0.07f, 0.95f));
        }
        EXPECT_TRUE(WidgetShowsText(Card, GetCompatibilityBadgeText(Entry.Value).ToString()));
        EXPECT_TRUE(WidgetShowsText(Card, TEXT("£"))) << *JoinWidgetTexts(Card);
    }
    EXPECT_EQ(CardOrder(Screen), ExpectedIds);

    // The first offer is selected and the details pane tells of it.
    const int32 First = ExpectedIds[0];
    EXPECT_EQ(Screen->GetSelectedKey(), (FContractsItemKey{FContractsItemKey::Offer, First}));
    const FFactoryContract* Offer = Board->AvailableContracts.FindByPredicate([&](const FFactoryContract& C) { return C.ContractId == First; });
    ASSERT_NE(Offer, nullptr);
    // Copied before Enter is tapped: taking the offer removes it from the array that Offer points
    // into.
    const FString Name = Offer->ContractName;
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, Name)) << *JoinWidgetTexts(Screen->DetailBox);
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, TEXT("TIME LIMIT")));
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, TEXT("ACCEPT CONTRACT")));

    // Enter on the focused card takes it: the selection and the pane move to the running contract.
    Tap(EKeys::Enter);
    ASSERT_EQ(Board->ActiveContracts.Num(), 1);
    EXPECT_EQ(Board->ActiveContracts[0].ContractId, First);
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("Contract accepted.")));
    EXPECT_EQ(Screen->SlotsText->GetText().ToString(), FString(TEXT("1 / 3")));
    // The contract keeps its id and changes its kind from Offer to Active, so the selection has to
    // be moved to a new key and would otherwise point at a card that is gone.
    EXPECT_EQ(Screen->GetSelectedKey(), (FContractsItemKey{FContractsItemKey::Active, First}));
    USorvoSelectableCard* Running = Screen->FindCard({FContractsItemKey::Active, First});
    ASSERT_NE(Running, nullptr);
    EXPECT_TRUE(WidgetShowsText(Screen->ActiveColumn, Name));
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, TEXT("TIME LEFT")));
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, TEXT("ABANDON CONTRACT")));
    EXPECT_FALSE(WidgetShowsText(Screen->DetailBox, TEXT("RIVAL BID")));

    // The board's timer leaves the lists alone while they stand as shown; the countdown runs on.
    const int32 OfferBuilds = Screen->OfferBuilds, ActiveBuilds = Screen->ActiveBuilds;
    const FString Before = JoinWidgetTexts(Screen->ActiveColumn);
    // Brings the expiry 200 s nearer by hand, so the shown time must change however little the
    // contract clock itself moves in the wait below.
    Board->ActiveContracts[0].ExpiryWorldTimeSeconds -= 200.f;
    Play.StepSeconds(2.5);
    EXPECT_EQ(Screen->OfferBuilds, OfferBuilds);
    EXPECT_EQ(Screen->ActiveBuilds, ActiveBuilds);
    EXPECT_NE(JoinWidgetTexts(Screen->ActiveColumn), Before) << "the countdown is rewritten in place";
    // The card is the same widget as before, so focus and selection on it survive the update.
    EXPECT_EQ(Screen->FindCard({FContractsItemKey::Active, First}), Running);

    // Escape closes the board; the game runs on.
    Tap(EKeys::Escape);
    EXPECT_FALSE(UI->IsMenuScreenActive());
}

TEST_F(ContractsWidgetTest, TheBoardRefusesAFourthContractAndGivesOneBack)
{
    // Six offers of our own make sure that a fourth is left to try after three have been taken,
    // whatever the board offers by itself.
    for (int32 Count = 0; Count < 6; ++Count)
        AddOffer(TEXT("Waste.MixedWaste"), TEXT("Bag run"));
    UContractsWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);
    // The first id is read anew each time, because an accepted offer leaves the list and the next
    // one moves up.
    for (int32 Taken = 0; Taken < 3; ++Taken)
        Screen->AcceptOffer(Screen->GetShownOfferIds()[0]);
    ASSERT_EQ(Board->ActiveContracts.Num(), 3);
    EXPECT_EQ(Screen->SlotsText->GetText().ToString(), FString(TEXT("3 / 3")));
    const int32 Offers = Board->AvailableContracts.Num(), Builds = Screen->OfferBuilds;
    Screen->AcceptOffer(Screen->GetShownOfferIds()[0]);
    EXPECT_EQ(Screen->StatusText->GetText().ToString(),
              FString(TEXT("You already have 3 active contracts - finish or abandon one first.")));
    EXPECT_EQ(Board->ActiveContracts.Num(), 3);
    // The refused offer must stay on the board; an accept that removed it before checking the
    // limit would lose it.
    EXPECT_EQ(Board->AvailableContracts.Num(), Offers);
    EXPECT_GT(Screen->OfferBuilds, Builds) << "both lists are rebuilt all the same";

    // Takes the middle contract, so that one is left on either side, and copies its id because
    // abandoning removes the entry.
    const int32 Given = Board->ActiveContracts[1].ContractId;
    Screen->SelectItem({FContractsItemKey::Active, Given});
    Screen->AbandonActiveContract(Given);
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("Contract abandoned.")));
    EXPECT_EQ(Board->ActiveContracts.Num(), 2);
    EXPECT_EQ(Screen->FindCard({FContractsItemKey::Active, Given}), nullptr);
    // The abandoned contract was the selected one. The selection has to pass to another item and
    // not be left empty.
    EXPECT_NE(Screen->GetSelectedKey().Kind, FContractsItemKey::None);
    // The id is no longer among the running contracts, so the second call changes nothing and
    // reports the failure.
    Screen->AbandonActiveContract(Given);
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("Could not abandon that contract.")));
    Tap(EKeys::Escape);
}

TEST_F(ContractsWidgetTest, HoverShowsACardAndLeavingGoesBackToTheSelection)
{
    AddOffer(TEXT("Waste.MixedWaste"), TEXT("Bag run"));
    AddOffer(TEXT("Waste.Textiles"), TEXT("Rag run"));
    UContractsWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);
    const FContractsItemKey Selected = Screen->GetSelectedKey();
    FContractsItemKey Other;
    // Ends up with the last shown offer that is not selected. The two offers added above see to it
    // that there is one.
    for (int32 Id : Screen->GetShownOfferIds())
        if (FContractsItemKey{FContractsItemKey::Offer, Id} != Selected)
            Other = {FContractsItemKey::Offer, Id};
    USorvoSelectableCard* Card = Screen->FindCard(Other);
    ASSERT_NE(Card, nullptr);
    // Calls the card's hover handler directly, so the test does not depend on where the card lies
    // or on scrolling.
    Card->OnCardHoverChanged(Card, true);
    // The detail key follows the hover while the selected key stays, which is what lets the pane
    // find its way back.
    EXPECT_EQ(Screen->GetDetailKey(), Other);
    // The pane's first child serves as a mark: a rebuilt pane has another widget there, an
    // untouched one still has this.
    UWidget* Shown = Screen->DetailBox->GetChildAt(0);
    Card->OnCardHoverChanged(Card, false);
    EXPECT_EQ(Screen->GetDetailKey(), Selected);
    EXPECT_NE(Screen->DetailBox->GetChildAt(0), Shown);
    // Leaving again while the selection is shown rebuilds nothing.
    Shown = Screen->DetailBox->GetChildAt(0);
    Card->OnCardHoverChanged(Card, false);
    EXPECT_EQ(Screen->DetailBox->GetChildAt(0), Shown);

    // The van's abilities change: within a second the lists are judged again.
    const int32 Builds = Screen->OfferBuilds;
    // Gives the van room for textiles, which changes the verdict on the rag run and so the order
    // of the offers.
    Van->UpgradeComponent->BaseWasteTypeCapacitiesKg.Add({EWasteType::Textiles, 300.f});
    // A little over a second, so that at least one check by the board's timer falls within the
    // wait.
    Play.StepSeconds(1.2);
    EXPECT_GT(Screen->OfferBuilds, Builds);
    Tap(EKeys::Escape);
}

TEST_F(ContractsWidgetTest, TheDetailsPaneTellsWhatAnOfferNeedsAndPays)
{
    // (Posted once the board is open: opening it drops ordinary offers whose goods can't be delivered.)
    UContractsWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);
    FFactoryContract& Glass = AddOffer(TEXT("Material.RecycledGlassAndMetal"), TEXT("Cullet order"));
    // The figures are chosen to show the rounding in the pane: 120.4 experience reads 120, 4.6
    // reputation reads +5, and a chance of 0.25 reads 25%.
    Glass.RewardEXP = 120.4f;
    Glass.RewardReputation = 4.6f;
    Glass.CardRewardChance = 0.25f;
    // The first number is the share of time left and the second the pay factor, so 1.25 reads as
    // +25% and 0.5 as 50% of the time left.
    Glass.EarlyBonusTiers = {{0.5f, 1.25f}};
    // The id is kept for everything that follows, since the reference may not outlast changes to
    // the board's list.
    const int32 Id = Glass.ContractId;
    URivalSubsystem* Rivals = URivalSubsystem::Get(Van);
    ASSERT_NE(Rivals, nullptr);
    FRivalBid Bid;
    Bid.ContractId = Id;
    // No rival has this id, so the line has to fall back on the id itself as the name.
    Bid.RivalId = FName(TEXT("NoSuchRival"));
    // A bid's remaining time is rounded up: 61.2 s reads 1:02, where rounding to the nearest would
    // give 1:01.
    Bid.Deadline = Board->GetContractClockSeconds() + 61.2f;
    Rivals->RivalData.Bids.Add(Bid);
    // The offer was added behind the open screen's back, so its card appears only after a refresh.
    Screen->RefreshOffers();
    ASSERT_NE(Screen->FindCard({FContractsItemKey::Offer, Id}), nullptr);
    Screen->SelectItem({FContractsItemKey::Offer, Id});
    const FString Pane = JoinWidgetTexts(Screen->DetailBox);
    for (const TCHAR* Text : {TEXT("RIVAL BID: NoSuchRival will take this in 1:02 unless you accept it."), TEXT("DELIVER"),
                              TEXT("0 / 2 t Recycled Glass And Metal"), TEXT("or Metal  -  "), TEXT("REWARD"), TEXT("XP"),
                              TEXT("120"), TEXT("+5"), TEXT("+25% if finished with 50% of the time left"),
                              TEXT("25% chance of a card"), TEXT("15:00")})
        EXPECT_TRUE(Pane.Contains(Text, ESearchCase::CaseSensitive)) << Text << "\n" << *Pane;
    // These goods can be made from glass or metal. The first waste type stands alone and each
    // later one begins with "or", so "or Metal" is expected and "or Glass" is not.
    EXPECT_TRUE(Pane.Contains(TEXT("Glass  -  "), ESearchCase::CaseSensitive));
    EXPECT_FALSE(Pane.Contains(TEXT("or Glass"), ESearchCase::CaseSensitive));
    Tap(EKeys::Escape);
}

TEST_F(ContractsWidgetTest, AFullContainerIsSentThroughThePickerAndGivenBack)
{
    AWasteDropOffPointBase* Bay = GeneralWasteBay();
    ASSERT_NE(Bay, nullptr);
    UContractsWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);

    // The container fills while the board is open: its card and the request lines appear.
    Bay->RestoreFill(Bay->MaximumCapacity, {{EWasteType::MixedWaste, Bay->MaximumCapacity, 0.f, 0.f}});
    // Filling the bay to its maximum is what creates the haul job; no other call is made for it
    // here.
    const FContainerHaulJob* Job = Haulage->FindJobBySourceBay(Bay);
    ASSERT_NE(Job, nullptr);
    // Jobs live in the subsystem's list, so the id is kept and the job is looked up again after it
    // has been assigned.
    const int32 JobId = Job->JobId;
    USorvoSelectableCard* Card = Screen->FindCard({FContractsItemKey::Haul, JobId});
    ASSERT_NE(Card, nullptr) << *JoinWidgetTexts(Screen->HaulColumn);
    EXPECT_TRUE(WidgetShowsText(Card, TEXT("COLLECT NOW")));
    EXPECT_TRUE(WidgetShowsText(Card, Job->ContainerName));
    EXPECT_EQ(Card->FillColor, FLinearColor(0.3f, 0.22f, 0.02f, 0.95f));
    // Jobs that bring supplies share the same list but have no card in the removals column.
    for (const FContainerHaulJob& Other : Haulage->Jobs)
        if (!Other.SupplyResourceId.IsNone() && Other.JobId != JobId)
        {
            ASSERT_EQ(Screen->FindCard({FContractsItemKey::Haul, Other.JobId}), nullptr) << "supply jobs are not listed";
        }

    Screen->SelectItem({FContractsItemKey::Haul, JobId});
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, TEXT("CHOOSE A DESTINATION")));
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, TEXT("destinations open"))) << *JoinWidgetTexts(Screen->DetailBox);
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, TEXT("CHOOSE DESTINATION")));

    // The card's confirm opens the picker over the board, best first.
    Card->OnCardActivated(Card);
    Play.Step(1);
    UHaulageDestinationWidget* Picker = Cast<UHaulageDestinationWidget>(Top());
    ASSERT_NE(Picker, nullptr);
    EXPECT_EQ(Picker->JobId, JobId);
    EXPECT_EQ(Picker->HeaderText->GetText().ToString(), FString(TEXT("CHOOSE A DESTINATION")));
    EXPECT_TRUE(Picker->SummaryText->GetText().ToString().StartsWith(Job->ContainerName));
    TArray<FHaulDestinationOffer> Offers;
    // Asks the subsystem for the same offers the picker should show, so that the number of rows
    // and the first row can be compared.
    Haulage->BuildDestinationOffers(JobId, Offers);
    ASSERT_FALSE(Offers.IsEmpty());
    // The first offer is the one selected further down, so it has to be open to the player.
    ASSERT_TRUE(Offers[0].bEligible);
    EXPECT_EQ(Picker->OfferListBox->GetChildrenCount(), Offers.Num());
    EXPECT_TRUE(WidgetShowsText(Picker->OfferListBox->GetChildAt(0), Offers[0].DestinationName.ToString()));
    EXPECT_TRUE(WidgetShowsText(Picker->OfferListBox->GetChildAt(0), TEXT("SELECT")));

    // Back returns to the board; SELECT assigns and closes the picker.
    Tap(EKeys::Escape);
    EXPECT_EQ(Top(), Screen);
    Screen->OpenDestinationPicker(JobId);
    Play.Step(1);
    Picker = Cast<UHaulageDestinationWidget>(Top());
    ASSERT_NE(Picker, nullptr);
    Picker->SelectDestination(Offers[0].Destination);
    Play.Step(1);
    EXPECT_EQ(Top(), Screen);
    Job = Haulage->FindJob(JobId);
    ASSERT_NE(Job, nullptr);
    // Selecting a destination moves the job from awaiting one to Assigned, and the card's texts
    // below follow from that state.
    EXPECT_EQ(Job->State, EHaulJobState::Assigned);
    Card = Screen->FindCard({FContractsItemKey::Haul, JobId});
    ASSERT_NE(Card, nullptr);
    EXPECT_TRUE(WidgetShowsText(Card, TEXT("READY TO HITCH"))) << *JoinWidgetTexts(Card);
    EXPECT_TRUE(WidgetShowsText(Card, TEXT("Hitch it: drive to ")));
    Screen->SelectItem({FContractsItemKey::Haul, JobId});
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, TEXT("Pays about "))) << *JoinWidgetTexts(Screen->DetailBox);
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, TEXT("CHANGE DESTINATION")));

    // The container has not been hitched yet, so giving the job back only takes its destination
    // away. The job itself stays and waits for a new choice.
    Screen->ReturnHaulJob(JobId);
    EXPECT_EQ(Screen->StatusText->GetText().ToString(),
              FString(TEXT("Contract abandoned - choose a new destination when you're ready.")));
    EXPECT_EQ(Haulage->FindJob(JobId)->State, EHaulJobState::AwaitingDestination);
    // No job has this id, so the call is refused and only the status text changes.
    Screen->ReturnHaulJob(9999);
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("Could not abandon that contract.")));
    Tap(EKeys::Escape);
}

TEST_F(ContractsWidgetTest, TheRemovalsColumnShowsLimitsRequestsAndAHauledContainer)
{
    AWasteDropOffPointBase* Bay = GeneralWasteBay();
    ASSERT_NE(Bay, nullptr);
    Bay->RestoreFill(Bay->MaximumCapacity, {{EWasteType::MixedWaste, Bay->MaximumCapacity, 0.f, 0.f}});
    const int32 JobId = Haulage->FindJobBySourceBay(Bay)->JobId;
    // Another container already on its way fills the one slot for container contracts.
    FContainerHaulJob Other;
    // Set by hand and put straight into the list, with an id far from those the game has given so
    // far.
    Other.JobId = 900;
    Other.ContainerName = TEXT("Skip 9");
    // Assigned is enough to count against the limit; the container need not be moving yet.
    Other.State = EHaulJobState::Assigned;
    Haulage->Jobs.Add(Other);
    FBusinessRequest Request;
    Request.BusinessName = FText::FromString(TEXT("Tip Hill"));
    Request.WasteType = EWasteType::Glass;
    Request.DemandMultiplier = 1.4f;
    // Expires on the current day, which the line shows as 0 d and still lists.
    Request.ExpiresOnDay = Haulage->GetCurrentDay();
    Haulage->Requests.Add(Request);
    // The limit sits on settings shared by the whole test program, so the old value is kept and
    // put back at the end.
    const int32 SavedMax = GetDefault<UContainerHaulageSettings>()->MaxActiveHaulJobs;
    GetMutableDefault<UContainerHaulageSettings>()->MaxActiveHaulJobs = 1;

    // Opened only now, so the first build of the removals column already meets the filled bay, the
    // request and the lowered limit.
    UContractsWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);
    EXPECT_TRUE(WidgetShowsText(Screen->HaulColumn, TEXT("BUSINESS REQUESTS")));
    EXPECT_TRUE(WidgetShowsText(Screen->HaulColumn, TEXT("Glass  x1.4  -  Tip Hill, 0 d"))) << *JoinWidgetTexts(Screen->HaulColumn);
    Screen->SelectItem({FContractsItemKey::Haul, JobId});
    // Skip 9 takes up the only slot, so the waiting container reads 1/1. The button to choose a
    // destination is still shown next to the warning.
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, TEXT("Container contract limit reached (1/1) - finish or return one first.")))
        << *JoinWidgetTexts(Screen->DetailBox);
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, TEXT("CHOOSE DESTINATION")));

    // A container on a truck: its card is not tinted and does not open the picker; giving it back returns it.
    Haulage->FindJob(JobId)->State = EHaulJobState::InTransit;
    // The state was written straight into the job, which notifies nobody, so the screen's handler
    // is called by hand.
    Screen->HandleHaulJobsChanged();
    USorvoSelectableCard* Card = Screen->FindCard({FContractsItemKey::Haul, JobId});
    ASSERT_NE(Card, nullptr);
    EXPECT_TRUE(WidgetShowsText(Card, TEXT("IN TRANSIT")));
    // The delegate is left unbound, so confirming the card does nothing. The cast is needed
    // because its conversion to bool is explicit.
    EXPECT_FALSE(static_cast<bool>(Card->OnCardActivated));
    EXPECT_EQ(Card->FillColor, FLinearColor(0.08f, 0.085f, 0.1f, 0.95f));
    Screen->SelectItem({FContractsItemKey::Haul, JobId});
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, TEXT("ABANDON (RETURN CONTAINER)")));
    Screen->ReturnHaulJob(JobId);
    // The wording differs from that for a job not yet hitched, since here a container has to go
    // back to its bay.
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("Contract abandoned - container returned to its bay.")));
    GetMutableDefault<UContainerHaulageSettings>()->MaxActiveHaulJobs = SavedMax;
    Tap(EKeys::Escape);
}

TEST_F(ContractsWidgetTest, TheArrowsMoveBetweenCardsAndButtons)
{
    AddOffer(TEXT("Waste.MixedWaste"), TEXT("Bag run"));
    AddOffer(TEXT("Waste.MixedWaste"), TEXT("Sack run"));
    UContractsWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);
    // Focus and the positions compared below depend on a finished layout, so two more frames pass
    // first.
    Play.Step(2);
    USorvoSelectableCard* First = Screen->FindCard(Screen->GetSelectedKey());
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(FWidgetInput::Get().GetFocusedWidget(), First);
    Tap(EKeys::Right);
    UWidget* Next = FWidgetInput::Get().GetFocusedWidget();
    ASSERT_NE(Next, nullptr);
    EXPECT_NE(Next, First);
    // Compared by position and not by identity, because what stands to the right depends on how
    // the cards wrap.
    EXPECT_GT(Next->GetCachedGeometry().GetAbsolutePosition().X, First->GetCachedGeometry().GetAbsolutePosition().X);
    // Moving onto a card selects it, and its details follow.
    if (USorvoSelectableCard* Card = Cast<USorvoSelectableCard>(Next))
    {
        EXPECT_TRUE(Card->bSelected);
    }
    Tap(EKeys::Left);
    EXPECT_EQ(FWidgetInput::Get().GetFocusedWidget(), First);
    Tap(EKeys::Down);
    UWidget* Below = FWidgetInput::Get().GetFocusedWidget();
    ASSERT_NE(Below, nullptr);
    // Down may lead to another card or to a button; all that is asked is that it lies lower on the
    // screen.
    EXPECT_GT(Below->GetCachedGeometry().GetAbsolutePosition().Y, First->GetCachedGeometry().GetAbsolutePosition().Y);
    Tap(EKeys::Escape);
    EXPECT_FALSE(UI->IsMenuScreenActive());
}

TEST_F(ContractsWidgetTest, ThePickerRowsReadDistanceDemandAndLocks)
{
    // Pushed without a job, so the picker finds no contract: it shows the message, lists no rows
    // and gives the test an empty list to add its own to.
    UHaulageDestinationWidget* Picker = Cast<UHaulageDestinationWidget>(UI->PushScreen(UHaulageDestinationWidget::StaticClass()));
    ASSERT_NE(Picker, nullptr);
    Play.Step(1);
    EXPECT_EQ(Picker->SummaryText->GetText().ToString(), FString(TEXT("This contract no longer exists.")));
    EXPECT_EQ(Picker->OfferListBox->GetChildrenCount(), 0);
    // Adds one row made from the given values and returns its texts together with the row widget.
    // The reason for a lock is filled in for open offers too, so a row showing it at the wrong
    // time could be caught.
    auto Row = [&](float Km, float Demand, bool bRequested, const TCHAR* Business, float Rental, bool bOpen) {
        FHaulDestinationOffer Offer;
        Offer.DestinationName = FText::FromString(TEXT("Tip Hill"));
        Offer.BusinessName = FText::FromString(Business);
        Offer.bEligible = bOpen;
        Offer.IneligibleReason = TEXT("Reach level 4 first.");
        Offer.Payout.DistanceKm = Km;
        Offer.Payout.DemandMultiplier = Demand;
        Offer.Payout.bRequested = bRequested;
        Offer.Payout.RentalFee = Rental;
        Offer.Payout.NetPayout = 1234.f;
        Offer.Payout.XP = 40.f;
        Picker->AddOfferRow(Offer);
        // New rows go to the end of the list, so the last child is the one just added.
        UWidget* Added = Picker->OfferListBox->GetChildAt(Picker->OfferListBox->GetChildrenCount() - 1);
        return std::make_pair(CollectWidgetTexts(Added), Added);
    };
    auto Has = [](const TArray<FString>& Texts, const FString& Text) { return Texts.Contains(Text); };
    // Below 1 km the distance is given in metres, 0.85 reading 850 m. A demand of 1.01 is too near
    // 1 to be mentioned, and the business name equals the destination's when case is ignored.
    auto [Near, NearRow] = Row(0.85f, 1.01f, false, TEXT("tip hill"), 0.f, true);
    EXPECT_TRUE(Has(Near, TEXT("850 m")));
    EXPECT_TRUE(Has(Near, TEXT("Tip Hill"))) << "a business of the destination's own name is not repeated";
    EXPECT_FALSE(Near.ContainsByPredicate([](const FString& T) { return T.StartsWith(TEXT("DEMAND")); }));
    EXPECT_TRUE(Has(Near, TEXT("40 EXP")));
    EXPECT_TRUE(Has(Near, TEXT("SELECT")));
    EXPECT_FALSE(NearRow->GetToolTipText().IsEmpty());
    // A demand of 0.97 is far enough from 1 to be shown, the other business name is added after
    // the destination, and the rental fee brings in the line that begins with "after".
    auto [Far, FarRow] = Row(1.5f, 0.97f, false, TEXT("Hill Tips Ltd"), 50.f, true);
    EXPECT_TRUE(Has(Far, TEXT("1.5 km")));
    EXPECT_TRUE(Has(Far, TEXT("DEMAND x0.97")));
    EXPECT_TRUE(Has(Far, TEXT("Tip Hill  -  Hill Tips Ltd")));
    EXPECT_TRUE(Far.ContainsByPredicate([](const FString& T) { return T.StartsWith(TEXT("after ")) && T.EndsWith(TEXT(" rental")); }));
    // Exactly 1 km already reads in kilometres. A requested load names its factor even at 1.00,
    // where an ordinary row would leave it out.
    auto [Exact, ExactRow] = Row(1.f, 1.f, true, TEXT("Tip Hill"), 0.f, true);
    EXPECT_TRUE(Has(Exact, TEXT("1.0 km")));
    EXPECT_TRUE(Has(Exact, TEXT("REQUESTED  x1.00")));
    // A locked row gives the reason instead of the pay and the button, has no tooltip and is
    // dimmed.
    auto [Locked, LockedRow] = Row(1.f, 1.f, false, TEXT("Tip Hill"), 0.f, false);
    EXPECT_TRUE(Has(Locked, TEXT("LOCKED")));
    EXPECT_TRUE(Has(Locked, TEXT("Reach level 4 first.")));
    EXPECT_FALSE(Has(Locked, TEXT("SELECT")));
    EXPECT_FALSE(Locked.ContainsByPredicate([](const FString& T) { return T.Contains(TEXT("EXP")); }));
    EXPECT_TRUE(LockedRow->GetToolTipText().IsEmpty());
    EXPECT_FLOAT_EQ(LockedRow->GetRenderOpacity(), 0.7f);

    // A destination gone before SELECT leaves the picker open with the refusal.
    Picker->SelectDestination(nullptr);
    EXPECT_EQ(Top(), Picker);
    EXPECT_EQ(Picker->StatusText->GetText().ToString(), FString(TEXT("Could not select that destination.")));
    Tap(EKeys::Escape);
    EXPECT_FALSE(UI->IsMenuScreenActive());
}

// The first progress bar under Root (nested user widgets included), or null.
UProgressBar* ContractsFindBar(UWidget* Root)
{
    // Lets callers and the recursion pass a missing widget without checking for it.
    if (!Root) return nullptr;
    if (UProgressBar* Bar = Cast<UProgressBar>(Root)) return Bar;
    // Goes down each child to the end before trying the next, so the bar found is the first in the
    // order of the tree.
    for (int32 Index = 0; Index < Root->GetNumChildWidgets(); ++Index)
        if (UProgressBar* Bar = ContractsFindBar(Root->GetChildWidgetAt(Index))) return Bar;
    return nullptr;
}

TEST_F(ContractsWidgetTest, TheLiveUpdateRewritesTheRunningCardsInPlaceAndOnlyTheirOwnDetails)
{
    // Two running contracts of the board, an hour to go each; the board's clock stands while it is open.
    auto Running = [this](const TCHAR* Name) -> FFactoryContract& {
        FFactoryContract Contract;
        Contract.ContractId = Board->NextContractId++;
        Contract.ContractName = Name;
        Contract.TimeLimitSeconds = 3600.f;
        Contract.ExpiryWorldTimeSeconds = Board->GetContractClockSeconds() + 3600.f;
        for (const TCHAR* Goods : {TEXT("Waste.MixedWaste"), TEXT("Waste.Glass")})
        {
            FContractObjective Objective;
            Objective.CommodityId = FName(Goods);
            Objective.RequiredTons = 10.f;
            Contract.Objectives.Add(Objective);
        }
        // The reference lasts only until the next contract is added, which may move the array.
        // Both callers below take just the id from it.
        return Board->ActiveContracts.Add_GetRef(Contract);
    };
    const int32 A = Running(TEXT("Harbour sweep")).ContractId;
    const int32 B = Running(TEXT("Glass round")).ContractId;
    UContractsWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);
    USorvoSelectableCard* CardA = Screen->FindCard({FContractsItemKey::Active, A});
    ASSERT_TRUE(CardA && Screen->FindCard({FContractsItemKey::Active, B}));
    // Taken after the board is open, so any rise later on can only come from a rebuild of the
    // running list.
    const int32 Builds = Screen->ActiveBuilds;
    // Looks the contract up again at each use, so no pointer into the array is held across
    // updates.
    auto Contract = [this](int32 Id) { return Board->ActiveContracts.FindByPredicate([Id](const FFactoryContract& C) { return C.ContractId == Id; }); };

    // The details show B: A's update leaves them as they stand.
    Screen->SelectItem({FContractsItemKey::Active, B});
    ASSERT_EQ(Screen->GetDetailKey(), (FContractsItemKey{FContractsItemKey::Active, B}));
    const FString DetailsOfB = JoinWidgetTexts(Screen->DetailBox);

    // Over-delivery of one objective fills only its own share of the bar.
    Contract(A)->Objectives[0].DeliveredTons = 15.f;
    const FLinearColor Red(1.f, 0.2f, 0.2f, 1.f), Amber(1.f, 0.75f, 0.1f, 1.f), Green(0.6f, 1.f, 0.6f, 1.f);
    // At 59.6 s the text is already rounded to 01:00 but the colour is still red; at 60 s the same
    // text is amber. At 5 s past the expiry the text stops at 00:00 and stays red.
    struct
    {
        float Seconds;
        const TCHAR* Shown;
        FLinearColor Colour;
    } const Cases[] = {{59.6f, TEXT("01:00"), Red}, {60.f, TEXT("01:00"), Amber}, {300.f, TEXT("05:00"), Green}, {-5.f, TEXT("00:00"), Red}};
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Seconds);
        // Sets the expiry from the board's present clock, so the time left is just the case's
        // number when the update reads it.
        Contract(A)->ExpiryWorldTimeSeconds = Board->GetContractClockSeconds() + Case.Seconds;
        // Called directly, so the test need not wait for the timer and no time passes between
        // setting the expiry and reading the text.
        Screen->UpdateLiveContractFields();
        UTextBlock* Timer = FindTextBlockShowing(CardA, Case.Shown);
        ASSERT_NE(Timer, nullptr) << *JoinWidgetTexts(CardA);
        EXPECT_EQ(Timer->GetText().ToString(), FString(Case.Shown));
        EXPECT_EQ(Timer->ColorAndOpacity.GetSpecifiedColor(), Case.Colour);
    }
    ASSERT_NE(ContractsFindBar(CardA), nullptr);
    // The first objective counts as 10 of its 10 t though 15 were delivered, and the second as 0,
    // so 10 / 20 = 0.5. Without the cap the bar would stand at 0.75 and hide the missing glass.
    EXPECT_FLOAT_EQ(ContractsFindBar(CardA)->GetPercent(), 0.5f);
    // The cap holds for the bar alone: the text still shows all 15 t.
    EXPECT_TRUE(WidgetShowsText(CardA, TEXT("15 / 10 t Mixed Waste"))) << *JoinWidgetTexts(CardA);
    EXPECT_EQ(JoinWidgetTexts(Screen->DetailBox), DetailsOfB) << "another contract's details are left alone";

    // With A's details up, its objective lines and countdown follow too; nothing was built anew.
    Screen->SelectItem({FContractsItemKey::Active, A});
    Contract(A)->Objectives[1].DeliveredTons = 4.f;
    Contract(A)->ExpiryWorldTimeSeconds = Board->GetContractClockSeconds() + 125.f;
    Screen->UpdateLiveContractFields();
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, TEXT("4 / 10 t Glass"))) << *JoinWidgetTexts(Screen->DetailBox);
    EXPECT_TRUE(WidgetShowsText(Screen->DetailBox, TEXT("02:05")));
    // The first objective stays capped at 10 and the second adds its 4, so 14 of 20.
    EXPECT_FLOAT_EQ(ContractsFindBar(CardA)->GetPercent(), 14.f / 20.f);
    EXPECT_EQ(Screen->ActiveBuilds, Builds);
    // The card is the same widget after five updates, which together with the unchanged counter
    // shows that its texts were rewritten in place.
    EXPECT_EQ(Screen->FindCard({FContractsItemKey::Active, A}), CardA);
}
} // namespace
