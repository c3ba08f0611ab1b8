// The rival firms: customers taken after their bins were left full, customers coming back, bids for new
// contracts and the rivals' save part.
#include <gtest/gtest.h>

#include "Engine/Console/ConsoleManager.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Events/RivalSettings.h"
#include "Kelpmoor/Events/RivalSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveGame.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace {
// A small street of the starter region (the level is a copy of its map), a clock, and the rivals' draws
// taken from a list (0 once it runs out: every chance succeeds).
class RivalTest : public ::testing::Test
{
protected:
    // The saved directory is switched before the level opens, so whatever the game loads or saves
    // belongs to this test. The draws and the message handler are hooked up last, once Rivals is
    // known to exist.
    void SetUp() override
    {
        UseOwnSavedDir();
        // This is the class default object, shared by the whole process: a value changed here
        // outlives the test unless TearDown puts it back.
        Settings = GetMutableDefault<URivalSettings>();
        Play.OpenBuiltLevel([](UWorld&) {}, TEXT("L_World_LevelInstance"));
        Clock = Play.Spawn<ADayNightCycleManager>();
        Rivals = URivalSubsystem::Get(Play.World());
        ASSERT_NE(Rivals, nullptr);
        Rivals->RandomUnit = [this] {
            if (Draws.IsEmpty()) return 0.f;
            const float Next = Draws[0];
            Draws.RemoveAt(0);
            return Next;
        };
        Rivals->OnRivalMessage.AddLambda([this](const FString& Message, const FLinearColor&) { Messages.Add(Message); });
    }
    // Runs after a failed assertion too, so a test that stops while the rivals are switched off
    // does not switch them off for the next one. RandomUnit is cleared because its lambda holds a
    // pointer to this fixture. Rivals may be null if SetUp gave up early.
    void TearDown() override
    {
        Settings->bRivalsEnabled = true;
        if (Rivals) Rivals->RandomUnit = nullptr;
    }

    // A house with Bins bins of the given fill.
    TArray<AWasteBin*> AddProperty(const TCHAR* Id, float Fill, int32 Bins = 1)
    {
        TArray<AWasteBin*> Made;
        for (int32 I = 0; I < Bins; ++I)
        {
            // Properties stand 500 apart along X and the bins of one property 150 apart along Y:
            // the second bin of the third property is at (1000, 150, 0).
            const FTransform Where(FVector(double(Properties.Num()) * 500.0, double(I) * 150.0, 0.0));
            // Spawning is deferred so that kind and id are already set when the bin begins play in
            // FinishSpawning. The fill is set after that, on the finished bin.
            AWasteBin* Bin = Play.World()->SpawnActorDeferred<AWasteBin>(AWasteBin::StaticClass(), Where);
            Bin->PropertyKind = EBinPropertyKind::House;
            Bin->PropertyId = FName(Id);
            Bin->FinishSpawning(Where);
            Bin->SetFillFraction(Fill);
            Made.Add(Bin);
        }
        // Adding an id a second time replaces its list, and SetFill and TurnInto would then no
        // longer reach the earlier bins. Use each id once per test, or clear the map first.
        Properties.Add(FName(Id), Made);
        return Made;
    }
    void SetFill(const TCHAR* Id, float Fill)
    {
        // FindRef gives an empty list for an unknown id, so a mistyped id changes nothing and
        // raises no error.
        for (AWasteBin* Bin : Properties.FindRef(FName(Id))) Bin->SetFillFraction(Fill);
    }
    // The day turns into Day: the pass runs on the bins as they stand now.
    void TurnInto(int32 Day)
    {
        // bPutAway is cleared on each bin first, so that only the fill the test has set differs
        // between turns.
        for (const auto& Pair : Properties)
            for (AWasteBin* Bin : Pair.Value) Bin->bPutAway = false;
        Clock->SetClock(Day, 0.f);
        // Called directly, so the result can be checked without stepping the world. A day that
        // already had its pass is not run again, so a test must move to a new day to get another
        // one.
        Rivals->AdvanceRivalDay(Day);
    }
    bool IsLost(const TCHAR* Id) const
    {
        return Rivals->RivalData.Lost.ContainsByPredicate([Id](const FRivalLostCustomer& L) { return L.PropertyId == FName(Id); });
    }
    int32 NeglectDays(const TCHAR* Id) const
    {
        const FRivalNeglect* Found =
            Rivals->RivalData.Neglect.FindByPredicate([Id](const FRivalNeglect& N) { return N.PropertyId == FName(Id); });
        // 0 means either no entry or an entry with no days. The tests treat both as not neglected.
        return Found ? Found->Days : 0;
    }
    // Writes the loss straight into the save data, without a pass, a draw, a message or a change
    // to the firm's record. It does not look for an existing entry, and the id needs no bins in
    // the world.
    void LoseToGrimewell(const TCHAR* Id)
    {
        FRivalLostCustomer& Lost = Rivals->RivalData.Lost.AddDefaulted_GetRef();
        Lost.PropertyId = FName(Id);
        Lost.RivalId = FName(TEXT("Grimewell"));
        Lost.RegionId = FName(TEXT("StarterTown"));
    }

    FPlayTest Play;
    URivalSettings* Settings = nullptr;
    ADayNightCycleManager* Clock = nullptr;
    URivalSubsystem* Rivals = nullptr;
    // Taken from the front, one value per draw. Assigning a new list also drops values left over
    // from an earlier step.
    TArray<float> Draws;
    TArray<FString> Messages;
    TMap<FName, TArray<AWasteBin*>> Properties;
};

// Checks the configured firms through both lookups. One firm can hold several regions, as
// Grimewell does, and an unknown region or firm gives null.
TEST_F(RivalTest, TheFirmsAndTheirHomeRegions)
{
    const struct
    {
        const TCHAR* Region;
        const TCHAR* Rival;
        const TCHAR* Name;
        float BidChance;
    } Cases[] = {
        {TEXT("StarterTown"), TEXT("Grimewell"), TEXT("Grimewell Waste Ltd"), 0.315f},
        {TEXT("UrbanDecayDistrict"), TEXT("Grimewell"), TEXT("Grimewell Waste Ltd"), 0.315f},
        {TEXT("PortArea"), TEXT("Binfinity"), TEXT("Binfinity Services"), 0.385f},
        {TEXT("MegaIndustrialRegion"), TEXT("Crown"), TEXT("Crown Disposal plc"), 0.455f},
    };
    for (const auto& Case : Cases)
    {
        const FRivalDef* Rival = Settings->FindRivalForRegion(FName(Case.Region));
        ASSERT_NE(Rival, nullptr) << Case.Region;
        EXPECT_EQ(Rival->RivalId, FName(Case.Rival));
        EXPECT_EQ(Rival->DisplayName.ToString(), FString(Case.Name));
        // The 0.315 for StarterTown is the limit the bid test below works against: a draw of 0.315
        // brings a bid, 0.316 does not.
        EXPECT_NEAR(2.f * Rival->Aggression * Settings->BidChance, Case.BidChance, 1e-5f) << Case.Region;
        // Compares addresses: both lookups must return the same definition, not two equal copies.
        EXPECT_EQ(Settings->FindRival(FName(Case.Rival)), Rival);
    }
    EXPECT_EQ(Settings->FindRivalForRegion(FName(TEXT("Nowhere"))), nullptr);
    EXPECT_EQ(Settings->FindRival(FName(TEXT("Nobody"))), nullptr);
    EXPECT_EQ(Settings->Rivals[0].Slogan.ToString(), FString(TEXT("Bins? Sorted. Eventually.")));
}

TEST_F(RivalTest, ACustomerLeftFullAtTwoTurnsWithinTheServedWindowMayDefect)
{
    // Ten houses, so the region may lose three.
    AddProperty(TEXT("P.Kept"), 0.9f, 2);
    AddProperty(TEXT("P.Emptied"), 0.9f);
    AddProperty(TEXT("P.Stale"), 1.f);
    for (int32 I = 0; I < 7; ++I) AddProperty(*FString::Printf(TEXT("P.Other%d"), I), 0.f);
    // At the turn into day 11 these were served 1, 1 and 8 days ago. Only the first two are inside
    // the window, so the full bin of P.Stale is not counted.
    Rivals->ServedDays.Add(FName(TEXT("P.Kept")), 10);
    Rivals->ServedDays.Add(FName(TEXT("P.Emptied")), 10);
    Rivals->ServedDays.Add(FName(TEXT("P.Stale")), 3);
    Rivals->RivalData.LastDay = 10;

    TurnInto(11);
    EXPECT_EQ(NeglectDays(TEXT("P.Kept")), 1);
    EXPECT_EQ(NeglectDays(TEXT("P.Emptied")), 1);
    EXPECT_EQ(NeglectDays(TEXT("P.Stale")), 0) << "served 8 days ago: nobody's customer";
    EXPECT_TRUE(Rivals->RivalData.Lost.IsEmpty()) << "one full turn is not enough";

    // Below 0.85 on average at the second turn: the count starts again.
    SetFill(TEXT("P.Emptied"), 0.5f);
    // P.Kept has now been full at two turns in a row. The draw list is empty, so its chance
    // succeeds and it leaves. Its two bins count as one customer.
    TurnInto(12);
    EXPECT_EQ(NeglectDays(TEXT("P.Emptied")), 0);
    EXPECT_FALSE(IsLost(TEXT("P.Emptied")));
    EXPECT_TRUE(IsLost(TEXT("P.Kept")));
    EXPECT_FALSE(IsLost(TEXT("P.Stale")));
    EXPECT_EQ(Rivals->CountLostCustomers(FName(TEXT("Grimewell")), FName(TEXT("StarterTown"))), 1);
    // NAME_None matches any firm or any region, so this is the total.
    EXPECT_EQ(Rivals->CountLostCustomers(NAME_None, NAME_None), 1);
    EXPECT_EQ(Rivals->CountLostCustomers(FName(TEXT("Crown")), NAME_None), 0);
    ASSERT_NE(Rivals->FindRecord(FName(TEXT("Grimewell"))), nullptr);
    EXPECT_EQ(Rivals->FindRecord(FName(TEXT("Grimewell")))->CustomersTaken, 1);
    ASSERT_EQ(Messages.Num(), 1);
    EXPECT_EQ(Messages[0], TEXT("Grimewell Waste Ltd signed up 1 of your customers in Lower Tipping -- their bins were left full "
                                "for days. Keep the streets clean to win them back."));
    // The waste areas leave its bins in from now on, and the part is saved at once.
    EXPECT_TRUE(Play.World()->GetSubsystem<UWasteAreaSubsystem>()->RivalTakenProperties.Contains(FName(TEXT("P.Kept"))));
    EXPECT_FALSE(Rivals->IsDirty());
    const USorvoSaveGame* Saved = Cast<USorvoSaveGame>(UGameplayStatics::LoadGameFromSlot(TEXT("KelpmoorSave"), 0));
    ASSERT_NE(Saved, nullptr);
    EXPECT_EQ(Saved->RivalData.LastDay, 12);
    EXPECT_EQ(Saved->RivalData.Lost.Num(), 1);
    // The lost and the stale property keep their served day in the save, next to P.Emptied.
    EXPECT_EQ(Saved->RivalData.Served.Num(), 3);

    // The same day again does nothing; a failed draw keeps the customer neglected.
    Messages.Reset();
    TurnInto(12);
    EXPECT_TRUE(Messages.IsEmpty());
    SetFill(TEXT("P.Emptied"), 1.f);
    Draws = {1.f, 1.f};
    // Day 12 cleared the count of P.Emptied, so a full bin now reads 1 again, not 2.
    TurnInto(13);
    EXPECT_EQ(NeglectDays(TEXT("P.Emptied")), 1);
}

// Each house starts out due to leave, served the day before with three neglected days, and an
// empty draw list lets every chance succeed. Only the caps can then hold customers back.
TEST_F(RivalTest, ShareAndDailyCapsHoldWhateverTheDraws)
{
    const struct
    {
        int32 Houses;
        int32 LostAfterOneDay;
    } Cases[] = {{3, 0}, {10, 3}, {20, 5}};
    for (const auto& Case : Cases)
    {
        // The old bins have to go, or they would still count as houses of the region in the next
        // case, which also uses their ids again.
        for (const auto& Pair : Properties)
            for (AWasteBin* Bin : Pair.Value) Bin->Destroy();
        Properties.Reset();
        Rivals->RivalData = FRivalSaveData();
        Rivals->ServedDays.Reset();
        for (int32 I = 0; I < Case.Houses; ++I)
        {
            const FString Id = FString::Printf(TEXT("H%d"), I);
            AddProperty(*Id, 1.f);
            Rivals->ServedDays.Add(FName(*Id), 4);
            FRivalNeglect& Neglect = Rivals->RivalData.Neglect.AddDefaulted_GetRef();
            Neglect.PropertyId = FName(*Id);
            Neglect.Days = 3;
        }
        // Every case turns into day 5. That works only because the data was replaced and LastDay
        // set back to 4; otherwise the later cases would be a repeated day and do nothing.
        Rivals->RivalData.LastDay = 4;
        TurnInto(5);
        EXPECT_EQ(Rivals->RivalData.Lost.Num(), Case.LostAfterOneDay) << Case.Houses << " houses";
    }

    // Twenty houses, six held: at most four come back a day, then one more; singular and plural.
    for (int32 I = 0; I < 6; ++I) LoseToGrimewell(*FString::Printf(TEXT("H%d"), 10 + I));
    // Two characters means H0 to H9, which drops the five taken on day 5 and leaves H10 to H15.
    // The count of six also shows that the pass took none of those, as they would now be listed
    // twice.
    Rivals->RivalData.Lost.RemoveAll([](const FRivalLostCustomer& L) { return L.PropertyId.ToString().Len() == 2; });
    ASSERT_EQ(Rivals->RivalData.Lost.Num(), 6);
    for (int32 I = 0; I < 20; ++I) SetFill(*FString::Printf(TEXT("H%d"), I), 0.f);
    Messages.Reset();
    TurnInto(6);
    EXPECT_EQ(Rivals->RivalData.Lost.Num(), 2);
    EXPECT_EQ(Rivals->FindRecord(FName(TEXT("Grimewell")))->CustomersWonBack, 4);
    ASSERT_EQ(Messages.Num(), 1);
    EXPECT_EQ(Messages[0], TEXT("4 customers in Lower Tipping came back from Grimewell Waste Ltd. Their bins are out for you again."));
    // Two customers are still held: the first draw succeeds and the second fails, so one comes
    // back and the message is in the singular.
    Draws = {0.f, 1.f};
    TurnInto(7);
    EXPECT_EQ(Rivals->RivalData.Lost.Num(), 1);
    ASSERT_EQ(Messages.Num(), 2);
    EXPECT_EQ(Messages[1], TEXT("1 customer in Lower Tipping came back from Grimewell Waste Ltd. Their bins are out for you again."));
}

TEST_F(RivalTest, WinBacksFollowReputationAndNeedTheBinsInTheLoadedWorld)
{
    AddProperty(TEXT("Back"), 0.f);
    UPlayerProgressionSubsystem* Progression = Play.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>();
    const struct
    {
        float Reputation;
        float Draw;
        bool bBack;
    } Cases[] = {{200.f, 0.26f, true}, {200.f, 0.27f, false}, {1000.f, 0.9f, true}, {5000.f, 0.91f, false}, {0.f, 0.1f, true}};
    int32 Day = 1;
    for (const auto& Case : Cases)
    {
        Rivals->RivalData.Lost.Reset();
        LoseToGrimewell(TEXT("Back"));
        LoseToGrimewell(TEXT("InAnotherRegionsLevel"));
        Progression->Reputation = Case.Reputation;
        // Exactly one draw is supplied. If the customer without bins were drawn for as well, it
        // would get 0 from the empty list and come back, and the check below would fail.
        Draws = {Case.Draw};
        // The day moves on for every case, because a second turn into the same day would be
        // ignored.
        TurnInto(++Day);
        EXPECT_EQ(!IsLost(TEXT("Back")), Case.bBack) << Case.Reputation << " " << Case.Draw;
        EXPECT_TRUE(IsLost(TEXT("InAnotherRegionsLevel"))) << "never drawn for while its bins are not loaded";
    }
    Progression->Reputation = 0.f;
}

TEST_F(RivalTest, BidsForNewContractsInARivalsRegion)
{
    UFactoryContractSubsystem* Board = Play.GameInstance()->GetSubsystem<UFactoryContractSubsystem>();
    URegionSubsystem* Regions = Play.GameInstance()->GetSubsystem<URegionSubsystem>();
    ASSERT_TRUE(Board && Regions);
    Board->AvailableContracts.Reset();
    // Posts a contract with a single prepared draw and returns its id. Shape must set its flags
    // before the contract reaches the board, because the bid is decided during
    // AddExternalContract: the tests look for it straight afterwards.
    auto Post = [&](const TCHAR* Name, float Draw, TFunction<void(FFactoryContract&)> Shape = nullptr) {
        FFactoryContract Contract;
        Contract.ContractName = Name;
        Contract.TimeLimitSeconds = 3600.f;
        if (Shape) Shape(Contract);
        Draws = {Draw};
        return Board->AddExternalContract(Contract);
    };

    Regions->SetCurrentRegion(FName(TEXT("Nowhere")));
    EXPECT_FALSE(Rivals->FindBid(Post(TEXT("Quiet"), 0.f))) << "no rival in this region";
    Regions->SetCurrentRegion(FName(TEXT("StarterTown")));
    // A draw of 0 would succeed for an ordinary contract, so a missing bid shows that these three
    // kinds are ruled out whatever the draw.
    EXPECT_FALSE(Rivals->FindBid(Post(TEXT("Cleanup"), 0.f, [](FFactoryContract& C) { C.bIsCleanupContract = true; })));
    EXPECT_FALSE(Rivals->FindBid(Post(TEXT("Special"), 0.f, [](FFactoryContract& C) { C.bIsSpecial = true; })));
    EXPECT_FALSE(Rivals->FindBid(Post(TEXT("Service"), 0.f, [](FFactoryContract& C) { C.bIsServiceContract = true; })));
    EXPECT_FALSE(Rivals->FindBid(Post(TEXT("Unlucky"), 0.316f)));
    EXPECT_TRUE(Messages.IsEmpty());

    const int32 Beaten = Post(TEXT("Glass Run"), 0.315f);
    ASSERT_NE(Rivals->FindBid(Beaten), nullptr);
    EXPECT_NEAR(Rivals->GetBidTimeRemaining(*Rivals->FindBid(Beaten)), 300.f, 0.1f);
    ASSERT_EQ(Messages.Num(), 1);
    EXPECT_EQ(Messages[0], TEXT("Grimewell Waste Ltd are bidding for the Glass Run contract. Accept it within 5 min or it's theirs."));
    const int32 Lost = Post(TEXT("Paper Chase"), 0.f);
    ASSERT_NE(Rivals->FindBid(Lost), nullptr);

    // Switched off, the clock settles nothing, but an accepted contract still beats its bid.
    Settings->bRivalsEnabled = false;
    // The bid is settled inside AcceptContract, with no frame stepped in between.
    ASSERT_TRUE(Board->AcceptContract(Beaten));
    EXPECT_EQ(Rivals->FindBid(Beaten), nullptr);
    EXPECT_EQ(Messages.Last(), TEXT("You beat Grimewell Waste Ltd to the Glass Run contract."));
    EXPECT_EQ(Rivals->FindRecord(FName(TEXT("Grimewell")))->BidsBeaten, 1);
    Play.FixedDt = 0.5f;
    // 620 steps of half a second, which takes the clock past the 300 seconds the bid had left.
    Play.StepSeconds(310.0);
    EXPECT_NE(Rivals->FindBid(Lost), nullptr);
    Settings->bRivalsEnabled = true;

    // Switched on again, the deadline has passed: the rival takes the contract off the board.
    Play.Step(4);
    EXPECT_EQ(Rivals->FindBid(Lost), nullptr);
    EXPECT_FALSE(Board->AvailableContracts.ContainsByPredicate([Lost](const FFactoryContract& C) { return C.ContractId == Lost; }));
    EXPECT_EQ(Rivals->FindRecord(FName(TEXT("Grimewell")))->ContractsWon, 1);
    EXPECT_EQ(Messages.Last(), TEXT("Grimewell Waste Ltd won the Paper Chase contract -- you didn't take it in time."));
}

// The loss stays in the save data while the switch is off, but the waste areas are not told of it.
// They get the property on the first frame after the rivals are switched on.
TEST_F(RivalTest, SwitchedOffTheRivalsKeepTheirCustomersButHandNothingOver)
{
    AddProperty(TEXT("Kept"), 1.f);
    LoseToGrimewell(TEXT("Kept"));
    Settings->bRivalsEnabled = false;
    Play.Step(2);
    UWasteAreaSubsystem* Areas = Play.World()->GetSubsystem<UWasteAreaSubsystem>();
    EXPECT_TRUE(Areas->RivalTakenProperties.IsEmpty());
    TurnInto(5);
    EXPECT_EQ(Rivals->RivalData.LastDay, 0) << "no day pass";
    EXPECT_TRUE(IsLost(TEXT("Kept")));
    Settings->bRivalsEnabled = true;
    Play.Step(1);
    EXPECT_TRUE(Areas->RivalTakenProperties.Contains(FName(TEXT("Kept"))));

    // Everyone back by console.
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Rivals.WinBackAll"), Play.World());
    // The command empties the list at once, while the waste areas follow on the next frame.
    EXPECT_TRUE(Rivals->RivalData.Lost.IsEmpty());
    Play.Step(1);
    EXPECT_TRUE(Areas->RivalTakenProperties.IsEmpty());
}

// The command runs the pass for the day after the clock's, and marks every property as served on
// the day before it: at day 4 that gives a pass for day 5 and a served day of 3.
TEST_F(RivalTest, RivalsDayServesEveryPropertyTheDayBeforeAndRunsEveryTime)
{
    AddProperty(TEXT("A"), 1.f);
    AddProperty(TEXT("B"), 1.f);
    Clock->SetClock(4, 10.f);
    // Ones make the chances fail, enough for one draw per house in each of the two passes.
    Draws = {1.f, 1.f, 1.f, 1.f};
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Rivals.Day"), Play.World());
    EXPECT_EQ(Rivals->RivalData.LastDay, 5);
    EXPECT_EQ(Rivals->ServedDays.FindRef(FName(TEXT("A"))), 3);
    EXPECT_EQ(NeglectDays(TEXT("A")), 1);
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Rivals.Day"), Play.World());
    EXPECT_EQ(Rivals->RivalData.LastDay, 5);
    EXPECT_EQ(NeglectDays(TEXT("A")), 2) << "the second run on the same day is a second pass";
    // The real turn into day 5 is done already.
    Rivals->AdvanceRivalDay(5);
    EXPECT_EQ(NeglectDays(TEXT("A")), 2);
    // Served today: recorded once, and the pass of the next turn sees it.
    Rivals->NotifyPropertyServed(FName(TEXT("A")));
    Rivals->NotifyPropertyServed(NAME_None);
    // The clock still stands on day 4, which replaces the 3 written by the command. The empty name
    // adds nothing, leaving A and B.
    EXPECT_EQ(Rivals->ServedDays.FindRef(FName(TEXT("A"))), 4);
    EXPECT_EQ(Rivals->ServedDays.Num(), 2);
    // Saved within 30 s of such a change.
    EXPECT_TRUE(Rivals->IsDirty());
    Play.FixedDt = 0.5f;
    // 62 steps of half a second, just past the 30 seconds.
    Play.StepSeconds(31.0);
    EXPECT_FALSE(Rivals->IsDirty());
    const USorvoSaveGame* Saved = Cast<USorvoSaveGame>(UGameplayStatics::LoadGameFromSlot(TEXT("KelpmoorSave"), 0));
    ASSERT_NE(Saved, nullptr);
    EXPECT_TRUE(Saved->RivalData.Served.ContainsByPredicate([](const FRivalServed& S) { return S.PropertyId == FName(TEXT("A")) && S.Day == 4; }));
}

// Plays two games one after the other on the same saved directory. The inner block ends the first
// game before the second one starts and loads what it saved.
TEST(RivalSave, CustomersOfFirmsNoLongerDefinedComeBackAtStart)
{
    UseOwnSavedDir();
    {
        FPlayTest Play;
        Play.OpenBuiltLevel([](UWorld&) {});
        URivalSubsystem* Rivals = URivalSubsystem::Get(Play.World());
        // GoneBust has no definition, so only its customer should be missing after loading. The
        // other two keep their order.
        for (const TCHAR* Rival : {TEXT("Grimewell"), TEXT("GoneBust"), TEXT("Crown")})
        {
            FRivalLostCustomer& Lost = Rivals->RivalData.Lost.AddDefaulted_GetRef();
            Lost.PropertyId = FName(*FString::Printf(TEXT("Of%s"), Rival));
            Lost.RivalId = FName(Rival);
        }
        Rivals->NotifyPropertyServed(FName(TEXT("Served")));
        // Saved directly, without waiting for the delayed save.
        Rivals->SaveRivals();
    }
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    URivalSubsystem* Rivals = URivalSubsystem::Get(Play.World());
    ASSERT_EQ(Rivals->RivalData.Lost.Num(), 2);
    EXPECT_EQ(Rivals->RivalData.Lost[0].RivalId, FName(TEXT("Grimewell")));
    EXPECT_EQ(Rivals->RivalData.Lost[1].RivalId, FName(TEXT("Crown")));
    // The map of served days is filled again from the saved list. The test spawns no clock, and
    // the day recorded is 1.
    EXPECT_EQ(Rivals->ServedDays.FindRef(FName(TEXT("Served"))), 1);
}
} // namespace
