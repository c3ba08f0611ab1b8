/*
 * Exercises URegionSubsystem together with the economy, fleet, progression, contract, production,
 * helper and save subsystems of one game instance. RegionTest starts a game on an empty built
 * level and records region messages and money transactions, so a test can act and then compare
 * what was posted, charged and stored. The tests go from unlocking and feature gates through
 * requirements and contracts to restoration, recovery, travel and the console commands. Several
 * change default settings objects, which outlive a test, and put the old values back before an
 * assertion can end the test.
 */
#include <gtest/gtest.h>

#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/Logging.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Audio/GameAudioSubsystem.h"
#include "Kelpmoor/Audio/VerticalSliceSettings.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Jobs/AIHelperSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Support/PlayTest.h"
#include "Support/PrintFString.h"

namespace {
const FName Town(TEXT("StarterTown"));
const FName Urban(TEXT("UrbanDecayDistrict"));
const FName Industrial(TEXT("IndustrialSector"));
const FName Port(TEXT("PortArea"));

// A started game on a small built level, with the region subsystem and its collaborators at hand, and
// every region message and money transaction recorded.
class RegionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        UGameInstance* Instance = Play.GameInstance();
        Regions = Instance->GetSubsystem<URegionSubsystem>();
        Economy = Instance->GetSubsystem<USorvoEconomySubsystem>();
        Fleet = Instance->GetSubsystem<UFleetManagementSubsystem>();
        Progression = Instance->GetSubsystem<UPlayerProgressionSubsystem>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use these
        // pointers unchecked.
        ASSERT_TRUE(Regions && Economy && Fleet && Progression);
        Regions->OnRegionMessage.AddLambda([this](const FString& Message, bool bWarning) {
            Messages.Add(Message);
            Warnings += bWarning ? 1 : 0;
        });
        // Listens from the start, so a test sees the charges in the order they were made, and an
        // empty list means that no money moved.
        Economy->OnMoneyTransaction.AddLambda(
            [this](float Amount, ECompanyTransactionCategory Category, const FString& Description) {
                Transactions.Add({Amount, Category, Description});
            });
        // The built level belongs to no region, so the current one is set by hand. Cleanup counts,
        // funding and travel all depend on it.
        Regions->SetCurrentRegion(Town);
    }

    // Everything the Urban Decay District asks for except the fee.
    void MeetUrbanRequirements()
    {
        FFleetVehicleData Sweeper;
        Sweeper.VehicleType = EVehicleType::RoadSweeper;
        // Written straight into the fleet's list, so no purchase is made and neither the funds nor
        // the expense history change.
        Fleet->Vehicles.Add(Sweeper);
        Regions->ForceAddCleanupOperations(3);
        Regions->ForceCompleteSpecialContract(FName(TEXT("Special.ClearTheOldTown")));
        Progression->CurrentLevel = 3;
    }

    // One recorded money transaction. Amount carries its sign: a fee of 10000 arrives as -10000.
    struct FTransaction
    {
        float Amount;
        ECompanyTransactionCategory Category;
        FString Description;
    };

    FPlayTest Play;
    URegionSubsystem* Regions = nullptr;
    USorvoEconomySubsystem* Economy = nullptr;
    UFleetManagementSubsystem* Fleet = nullptr;
    UPlayerProgressionSubsystem* Progression = nullptr;
    TArray<FString> Messages;
    int32 Warnings = 0;
    TArray<FTransaction> Transactions;
};

TEST_F(RegionTest, ANewGameOpensTheStartingRegionAndItsFeatureOnly)
{
    EXPECT_EQ(Regions->GetRegionState(Town), ERegionState::Unlocked);
    EXPECT_EQ(Regions->GetRegionState(Urban), ERegionState::Locked);
    // An unknown id reads as locked, which means that Locked alone does not prove a region exists.
    EXPECT_EQ(Regions->GetRegionState(FName(TEXT("Atlantis"))), ERegionState::Locked);
    EXPECT_TRUE(Regions->IsFeatureUnlocked(FName(TEXT("Vehicle.RoadSweeper"))));
    // Starts with text in it, to show that a gate that passes clears the reason left by an earlier
    // refusal.
    FString Reason = TEXT("stale");
    EXPECT_TRUE(Regions->CheckVehicleTypeGate(EVehicleType::RoadSweeper, Reason));
    EXPECT_TRUE(Reason.IsEmpty());
    // This type passes in a new game as well, without any region having been opened for it.
    EXPECT_TRUE(Regions->CheckVehicleTypeGate(EVehicleType::StarterCollectionTruck, Reason));
    EXPECT_FALSE(Regions->CheckVehicleTypeGate(EVehicleType::HazardousWasteVehicle, Reason));
    EXPECT_EQ(Reason, TEXT("Requires Hazardous Waste Operations (expand into a new region to unlock it)."));
    EXPECT_FALSE(Regions->CheckDestinationTypeGate(EHaulageDestinationType::Spaceport, Reason));
    EXPECT_EQ(Reason, TEXT("Requires Large-Scale Manufacturing (expand into a new region to unlock it)."));

    GetMutableDefault<URegionSettings>()->bEnforceFeatureGates = false;
    // Both calls run while the gates are off, and the result is checked once they are back on, so
    // the shared setting is changed for these lines alone.
    const bool bPassesWithGatesOff = Regions->CheckVehicleTypeGate(EVehicleType::HazardousWasteVehicle, Reason) &&
                                     Regions->CheckDestinationTypeGate(EHaulageDestinationType::Port, Reason);
    GetMutableDefault<URegionSettings>()->bEnforceFeatureGates = true;
    EXPECT_TRUE(bPassesWithGatesOff);
}

TEST_F(RegionTest, UnlockingChecksInOrderThenTakesTheFeeAndOpensTheFeatures)
{
    FString Reason;
    // With ample funds, a refusal cannot be about the fee, so the reasons below come from the id
    // and the requirements.
    Economy->FundsGBP = 1000000.f;
    EXPECT_FALSE(Regions->UnlockRegion(FName(TEXT("Atlantis")), Reason));
    EXPECT_EQ(Reason, TEXT("Unknown region."));
    EXPECT_FALSE(Regions->UnlockRegion(Urban, Reason));
    EXPECT_EQ(Reason, TEXT("Requirements not yet met."));
    // With no funds at all the answer is still that the region is open, so that check comes before
    // the one for money.
    Economy->FundsGBP = 0.f;
    EXPECT_FALSE(Regions->UnlockRegion(Town, Reason));
    EXPECT_EQ(Reason, TEXT("Already unlocked."));

    MeetUrbanRequirements();
    // Unlockable speaks of the requirements and not the fee: the state is reached before the test
    // sets any funds for it.
    EXPECT_EQ(Regions->GetRegionState(Urban), ERegionState::Unlockable);
    // One pound short of the fee of 10000. The refusal must leave the funds as they are and record
    // no transaction.
    Economy->FundsGBP = 9999.f;
    EXPECT_FALSE(Regions->CanUnlockRegion(Urban, Reason));
    EXPECT_EQ(Reason, FString::Printf(TEXT("Needs %s to open."), *FormatMoney(10000.f, 0)));
    EXPECT_FALSE(Regions->UnlockRegion(Urban, Reason));
    EXPECT_FLOAT_EQ(Economy->FundsGBP, 9999.f);
    EXPECT_TRUE(Transactions.IsEmpty());

    int32 Opened = 0;
    // Counts the broadcasts for this region, so that a second attempt to open it can be shown to
    // stay silent.
    Regions->OnRegionUnlocked.AddLambda([&](FName Id) { Opened += Id == Urban ? 1 : 0; });
    // Exactly the fee is enough, as the comparison allows funds equal to it.
    Economy->FundsGBP = 10000.f;
    const int32 ExpensesBefore = Fleet->ExpenseHistory.Num();
    ASSERT_TRUE(Regions->UnlockRegion(Urban, Reason));
    EXPECT_TRUE(Reason.IsEmpty());
    // The fee is the first change of funds (the first new region's milestone may pay out after it).
    ASSERT_GE(Transactions.Num(), 1);
    EXPECT_FLOAT_EQ(Transactions[0].Amount, -10000.f);
    EXPECT_EQ(Transactions[0].Category, ECompanyTransactionCategory::Region);
    EXPECT_EQ(Transactions[0].Description, TEXT("Opened region: Urban Decay District"));
    // The fee is booked twice over: as a money transaction with a negative amount, and in the
    // fleet's expense history as a positive one.
    ASSERT_EQ(Fleet->ExpenseHistory.Num(), ExpensesBefore + 1);
    EXPECT_EQ(Fleet->ExpenseHistory.Last().Type, EExpenseType::Facility);
    EXPECT_FLOAT_EQ(Fleet->ExpenseHistory.Last().Amount, 10000.f);
    EXPECT_TRUE(Messages.Contains(TEXT("REGION UNLOCKED: Urban Decay District -- unlocks Hazardous Waste Operations")));
    EXPECT_TRUE(Regions->IsFeatureUnlocked(FName(TEXT("Ops.HazardousWaste"))));
    EXPECT_EQ(Opened, 1);

    Messages.Empty();
    // Granting access to an open region returns false and has no side effects, neither a message
    // nor another broadcast.
    EXPECT_FALSE(Regions->GrantRegionAccess(Urban));
    EXPECT_TRUE(Messages.IsEmpty());
    EXPECT_EQ(Opened, 1);
}

TEST_F(RegionTest, AFreeRegionOpensWithoutTheMoneySoundOrAnExpense)
{
    UGameAudioSubsystem* Audio = Play.GameInstance()->GetSubsystem<UGameAudioSubsystem>();
    URegionSettings* Settings = GetMutableDefault<URegionSettings>();
    // The fee is changed in the shared defaults. The result is held in bOpened and the fee
    // restored before the ASSERT, which would otherwise skip the restoring line on failure.
    Settings->Regions[1].UnlockFee = 0.f;
    MeetUrbanRequirements();
    // Sounds and expenses are compared with their earlier counts, so whatever the setup caused
    // does not matter.
    const int32 SoundsBefore = Audio->MoneySpentPlayed;
    const int32 ExpensesBefore = Fleet->ExpenseHistory.Num();
    FString Reason;
    const bool bOpened = Regions->UnlockRegion(Urban, Reason);
    Settings->Regions[1].UnlockFee = 10000.f;
    ASSERT_TRUE(bOpened) << *Reason;
    EXPECT_EQ(Audio->MoneySpentPlayed, SoundsBefore);
    EXPECT_EQ(Fleet->ExpenseHistory.Num(), ExpensesBefore);
    // Looks for region transactions alone, because opening a first new region may also pay out a
    // milestone.
    EXPECT_FALSE(Transactions.ContainsByPredicate(
        [](const FTransaction& T) { return T.Category == ECompanyTransactionCategory::Region; }));

    Economy->FundsGBP = 25000.f;
    Regions->ForceAddCleanupOperations(0);
    Regions->SetProjectRestored(FName(TEXT("UD.PowerGrid")), true);
    // Cleanup operations count for the region that is current when they are added, so the move to
    // the district comes before the five below.
    Regions->SetCurrentRegion(Urban);
    Regions->ForceAddCleanupOperations(5);
    Progression->CurrentLevel = 8;
    ASSERT_TRUE(Regions->UnlockRegion(Industrial, Reason)) << *Reason;
    // Measured against the same starting count as the free region, so one sound in total means
    // that the fee of the second region played it.
    EXPECT_EQ(Audio->MoneySpentPlayed, SoundsBefore + 1) << "a fee plays the money-spent sound";
}

TEST_F(RegionTest, GrantedAccessOpensWithoutMoneyOrRequirements)
{
    // Five pounds and no requirement met: a granted region opens regardless of both.
    Economy->FundsGBP = 5.f;
    ASSERT_TRUE(Regions->GrantRegionAccess(Port));
    EXPECT_FALSE(Transactions.ContainsByPredicate(
        [](const FTransaction& T) { return T.Category == ECompanyTransactionCategory::Region; }));
    EXPECT_TRUE(Messages.Contains(TEXT("REGION UNLOCKED: Port Area -- unlocks Export Logistics")));
    FString Reason;
    // Opening the port unlocks Export Logistics, the feature that gates the train depot, so the
    // gate has to open without any further step.
    EXPECT_TRUE(Regions->CheckDestinationTypeGate(EHaulageDestinationType::TrainDepot, Reason));
}

TEST_F(RegionTest, ReputationCountsWholePointsAgainstTheAmountRoundedUp)
{
    FRegionRequirement Requirement;
    Requirement.Type = ERegionRequirementType::Reputation;
    Requirement.Amount = 100.f;
    // Reputation is cut to whole points before it is compared: 99.9 counts as 99 and misses the
    // target of 100, although rounding would have reached it.
    Progression->Reputation = 99.9f;
    FRegionRequirementProgress Progress;
    EXPECT_FALSE(Regions->EvaluateRequirement(Requirement, Progress));
    EXPECT_EQ(Progress.Current, 99);
    EXPECT_EQ(Progress.Target, 100);
    EXPECT_EQ(Progress.Description, TEXT("Reach 100 reputation"));
    Progression->Reputation = 100.f;
    EXPECT_TRUE(Regions->EvaluateRequirement(Requirement, Progress));

    // A label set on the requirement replaces the generated sentence.
    Requirement.Label = FText::FromString(TEXT("Be well liked"));
    EXPECT_EQ(Regions->DescribeRequirement(Requirement), TEXT("Be well liked"));
}

TEST_F(RegionTest, RequirementTextsNameTheirSubjects)
{
    // A null Id or Scope becomes NAME_None. Ids that no catalogue entry matches, such as Nowhere
    // and Special.X, appear in the text as they are.
    const struct
    {
        ERegionRequirementType Type;
        const TCHAR* Id;
        const TCHAR* Scope;
        const TCHAR* Text;
    } Cases[] = {
        {ERegionRequirementType::OwnVehicleType, nullptr, nullptr, TEXT("Own a Road Sweeper")},
        {ERegionRequirementType::CleanupOperations, nullptr, TEXT("PortArea"),
         TEXT("Complete 2 cleanup operations in Port Area")},
        {ERegionRequirementType::CleanupOperations, nullptr, nullptr, TEXT("Complete 2 cleanup operations")},
        {ERegionRequirementType::RestoreInfrastructure, TEXT("UD.WaterMain"), nullptr,
         TEXT("Restore: Water Pumping Station")},
        {ERegionRequirementType::RestoreInfrastructure, nullptr, TEXT("Nowhere"),
         TEXT("Restore 2 infrastructure projects in Nowhere")},
        {ERegionRequirementType::CompleteSpecialContract, TEXT("Special.X"), nullptr,
         TEXT("Complete the contract: Special.X")},
        {ERegionRequirementType::PlayerLevel, nullptr, nullptr, TEXT("Reach level 2")},
        {ERegionRequirementType::RegionUnlocked, TEXT("ResearchZone"), nullptr, TEXT("Unlock Research Zone")},
        {ERegionRequirementType::FeatureUnlocked, TEXT("Ops.ExportLogistics"), nullptr,
         TEXT("Unlock Export Logistics")},
    };
    for (const auto& Case : Cases)
    {
        FRegionRequirement Requirement;
        Requirement.Type = Case.Type;
        // The same count serves every row: it is the number of operations or projects in some
        // texts, the level in another, and is ignored where a single subject is named.
        Requirement.Count = 2;
        Requirement.Id = Case.Id ? FName(Case.Id) : NAME_None;
        Requirement.RegionScope = Case.Scope ? FName(Case.Scope) : NAME_None;
        EXPECT_EQ(Regions->DescribeRequirement(Requirement), Case.Text);
    }
}

TEST_F(RegionTest, ACompletedContractCountsAsCleanupAndSpecialInTheCurrentRegion)
{
    FFactoryContract Contract;
    Contract.TemplateId = FName(TEXT("Special.ClearTheOldTown"));
    Contract.ContractName = TEXT("Clear the Old Town");
    UFactoryContractSubsystem* Contracts = Play.GameInstance()->GetSubsystem<UFactoryContractSubsystem>();
    ASSERT_NE(Contracts, nullptr);

    // With neither flag set, a completed contract counts for nothing, even though its template id
    // is that of a special contract.
    Contracts->OnContractCompleted.Broadcast(Contract);
    EXPECT_EQ(Regions->GetCleanupOperationsCompleted(NAME_None), 0);
    EXPECT_FALSE(Regions->IsSpecialContractCompleted(Contract.TemplateId));
    EXPECT_TRUE(Messages.IsEmpty());

    // One contract can carry both flags, and a single completion then adds a cleanup operation and
    // marks the special contract as done.
    Contract.bIsCleanupContract = true;
    Contract.bIsSpecial = true;
    Contracts->OnContractCompleted.Broadcast(Contract);
    EXPECT_EQ(Regions->GetCleanupOperationsCompleted(Town), 1);
    EXPECT_TRUE(Regions->IsSpecialContractCompleted(Contract.TemplateId));
    EXPECT_TRUE(Messages.Contains(TEXT("Special contract complete: Clear the Old Town")));
    FRegionSaveData Saved;
    // Read from the save with no step in between, so the completion itself must have written it.
    ASSERT_TRUE(Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->LoadRegionData(Saved));
    EXPECT_EQ(Saved.CleanupOperationsByRegion.FindRef(Town), 1);
}

TEST_F(RegionTest, TheUnlockableAnnouncementIsMadeOncePerRun)
{
    MeetUrbanRequirements();
    // Emptied after the requirements are met, so the announcement counted below has to come from
    // the checks made while the game runs.
    Messages.Empty();
    Play.StepSeconds(3.5);
    int32 Announced = 0;
    for (const FString& Message : Messages)
    {
        Announced += Message == TEXT("Urban Decay District can now be unlocked -- open the Regions screen.") ? 1 : 0;
    }
    // The region stays unlockable throughout the 3.5 seconds, so repeated checks must remember
    // that they have announced it.
    EXPECT_EQ(Announced, 1);
}

TEST_F(RegionTest, SpecialContractsAreOfferedOnceTheRegionsBeforeAreOpen)
{
    UFactoryContractSubsystem* Contracts = Play.GameInstance()->GetSubsystem<UFactoryContractSubsystem>();
    const FName OldTown(TEXT("Special.ClearTheOldTown"));
    const FName Backlog(TEXT("Special.PortBacklog"));
    Contracts->AvailableContracts.Empty();
    // Evaluated twice on purpose: the second pass must see that the contract is already on offer
    // and not add it again.
    Regions->EvaluateRegionStates(false);
    Regions->EvaluateRegionStates(false);
    auto Offered = [&](FName Id) {
        int32 N = 0;
        for (const FFactoryContract& C : Contracts->AvailableContracts)
            N += C.TemplateId == Id ? 1 : 0;
        return N;
    };
    EXPECT_EQ(Offered(OldTown), 1) << "the district needs no other region open";
    EXPECT_EQ(Offered(Backlog), 0) << "the port waits for the Industrial Sector";
    FRegionRequirement Requirement;
    Requirement.Type = ERegionRequirementType::CompleteSpecialContract;
    Requirement.Id = OldTown;
    // A contract that the game knows is described by its name, unlike the unknown Special.X above,
    // which keeps its id.
    EXPECT_EQ(Regions->DescribeRequirement(Requirement), TEXT("Complete the contract: Special: Clear the Old Town"));

    Regions->ForceCompleteSpecialContract(OldTown);
    // Clears the offers, so whatever is on the list afterwards was added by the unlock below.
    Contracts->AvailableContracts.Empty();
    // Opening a region evaluates the offers by itself, so no call to EvaluateRegionStates is
    // needed here.
    Regions->SetRegionUnlocked(Industrial, true);
    EXPECT_EQ(Offered(OldTown), 0) << "a completed special contract is not offered again";
    EXPECT_EQ(Offered(Backlog), 1);
}

TEST(RegionSave, AnOldSaveWithoutTheStartingRegionStillOpensItAndKeepsItsProgress)
{
    UseOwnSavedDir();
    {
        // The inner scope ends the first game before the second one starts, so the second has to
        // read its progress from the save.
        FPlayTest Play;
        // No unlocked regions are listed, not even the port that the save names as current.
        // Loading must open the starting region and keep the rest as stored.
        FRegionSaveData Old;
        Old.CurrentRegionId = Port;
        Old.CleanupOperationsByRegion.Add(Port, 4);
        Old.RegionRecovery.Add(Port, 0.3f);
        Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->SaveRegionData(Old);
    }
    FPlayTest Play;
    const URegionSubsystem* Regions = Play.GameInstance()->GetSubsystem<URegionSubsystem>();
    EXPECT_TRUE(Regions->IsRegionUnlocked(Town));
    EXPECT_TRUE(Regions->IsFeatureUnlocked(FName(TEXT("Vehicle.RoadSweeper"))));
    EXPECT_EQ(Regions->GetCurrentRegionId(), Port);
    EXPECT_EQ(Regions->GetCleanupOperationsCompleted(Port), 4);
    EXPECT_FLOAT_EQ(Regions->GetRegionRecovery(Port), 0.3f);
}

// ---- Restoration ----

TEST_F(RegionTest, DeliveriesCountUpThenStartTheRepair)
{
    // Neither an empty id nor an unknown one is a delivery: both return false and change nothing.
    EXPECT_FALSE(Regions->DeliverResource(NAME_None));
    EXPECT_FALSE(Regions->DeliverResource(FName(TEXT("UD.Nothing"))));
    ASSERT_TRUE(Regions->DeliverResource(FName(TEXT("UD.IndustrialPumps"))));
    EXPECT_EQ(Messages.Last(),
              TEXT("Industrial Pumps delivered to the Water Pumping Station (1 of 2 supply containers)."));
    // The project stays offline with no progress until its last container is in. Partial
    // deliveries show in the message alone.
    EXPECT_EQ(Regions->GetProjectStage(FName(TEXT("UD.WaterMain"))), ERestorationStage::Offline);
    EXPECT_FLOAT_EQ(Regions->GetProjectRepairProgress(FName(TEXT("UD.WaterMain"))), 0.f);
    ASSERT_TRUE(Regions->DeliverResource(FName(TEXT("UD.FiltrationParts"))));
    EXPECT_EQ(Messages.Last(), TEXT("Filtration Parts delivered - every part is in. Repairs to the Water Pumping "
                                    "Station have started (about 2 min)."));
    EXPECT_EQ(Regions->GetProjectStage(FName(TEXT("UD.WaterMain"))), ERestorationStage::Repairing);
    const int32 Posted = Messages.Num();
    // A resource counts once. Delivering it again returns false and posts no message, so the count
    // of parts cannot be raised twice by one container.
    EXPECT_FALSE(Regions->DeliverResource(FName(TEXT("UD.IndustrialPumps"))));
    EXPECT_EQ(Messages.Num(), Posted);

    // The repair takes 120 seconds: 30 of them give a progress of 0.25, and the 90 that follow
    // complete it exactly.
    Regions->TickRepairsAndRecovery(30.f);
    EXPECT_NEAR(Regions->GetProjectRepairProgress(FName(TEXT("UD.WaterMain"))), 0.25f, 1e-5f);
    Regions->TickRepairsAndRecovery(90.f);
    EXPECT_TRUE(Regions->IsProjectRestored(FName(TEXT("UD.WaterMain"))));
    EXPECT_EQ(Messages.Last(), TEXT("ONLINE: the Water Pumping Station is running again."));
    EXPECT_FLOAT_EQ(Regions->GetProjectRepairProgress(FName(TEXT("UD.WaterMain"))), 1.f);
    EXPECT_TRUE(Play.GameInstance()->GetSubsystem<UMilestoneSubsystem>()->HasReached(EMilestone::WaterRestored));
}

TEST(RegionRepairMinutes, RoundToTheNearestMinuteWithHalvesUpAndAtLeastOne)
{
    const struct
    {
        float Seconds;
        int32 Minutes;
    } Cases[] = {{90.f, 2}, {150.f, 3}, {200.f, 3}, {220.f, 4}, {20.f, 1}, {120.f, 2}};
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(URegionSubsystem::GetRepairMinutes(Case.Seconds), Case.Minutes) << Case.Seconds;
    }
}

TEST_F(RegionTest, ThePowerStationWaitsForThePumpingStation)
{
    const FName Power(TEXT("UD.PowerGrid"));
    const FName Water(TEXT("UD.WaterMain"));
    Regions->DeliverResource(FName(TEXT("UD.SteelBeams")));
    Regions->DeliverResource(FName(TEXT("UD.ElectricalComponents")));
    // All the parts are in, but a station under repair does not yet power the street lights.
    EXPECT_FALSE(Regions->IsRegionStreetLightingPowered(Urban));
    // The first tick covers the whole repair. The two short ones after it show that the waiting
    // station posts its warning a single time.
    Regions->TickRepairsAndRecovery(150.f);
    Regions->TickRepairsAndRecovery(1.f);
    Regions->TickRepairsAndRecovery(1.f);
    EXPECT_EQ(Regions->GetProjectStage(Power), ERestorationStage::AwaitingPrerequisite);
    // Progress describes the repair and not the stage, so a station can stand at 1 and still not
    // be running.
    EXPECT_FLOAT_EQ(Regions->GetProjectRepairProgress(Power), 1.f);
    EXPECT_EQ(Warnings, 1);
    EXPECT_TRUE(Messages.Contains(
        TEXT("The Power Station is repaired, but it can't start until the Water Pumping Station is running.")));

    Regions->DeliverResource(FName(TEXT("UD.IndustrialPumps")));
    Regions->DeliverResource(FName(TEXT("UD.FiltrationParts")));
    Regions->TickRepairsAndRecovery(120.f);
    EXPECT_TRUE(Regions->IsProjectRestored(Water));
    // In the tick that completes the pumping station the power station is still waiting. It comes
    // online in the following tick, however short that is.
    EXPECT_FALSE(Regions->IsProjectRestored(Power));
    Regions->TickRepairsAndRecovery(0.1f);
    EXPECT_TRUE(Regions->IsProjectRestored(Power));
    EXPECT_TRUE(Regions->IsRegionStreetLightingPowered(Urban));
    EXPECT_EQ(Warnings, 1);
}

TEST_F(RegionTest, MoneyProjectsAreFundedOnlyInTheirRegion)
{
    FString Reason;
    Economy->FundsGBP = 100000.f;
    // A project with supply containers cannot be bought, whatever the funds, and the refusal lists
    // the containers to bring.
    EXPECT_FALSE(Regions->CanFundProject(FName(TEXT("UD.WaterMain")), Reason));
    EXPECT_EQ(Reason, TEXT("Deliver its supply containers: Industrial Pumps, Filtration Parts."));
    EXPECT_FALSE(Regions->CanFundProject(FName(TEXT("XX.None")), Reason));
    EXPECT_EQ(Reason, TEXT("Unknown project."));
    const FName Mill(TEXT("IS.SteelMill"));
    // The funds would cover the price, so the refusal rests on the town being the current region.
    EXPECT_FALSE(Regions->FundProject(Mill, Reason));
    EXPECT_EQ(Reason, TEXT("You must be in Industrial Sector to fund this."));

    Regions->SetCurrentRegion(Industrial);
    // One pound short is refused, and the exact price then succeeds and leaves nothing.
    Economy->FundsGBP = 29999.f;
    EXPECT_FALSE(Regions->CanFundProject(Mill, Reason));
    EXPECT_EQ(Reason, FString::Printf(TEXT("Needs %s."), *FormatMoney(30000.f, 0)));
    Economy->FundsGBP = 30000.f;
    ASSERT_TRUE(Regions->FundProject(Mill, Reason));
    EXPECT_FLOAT_EQ(Economy->FundsGBP, 0.f);
    ASSERT_EQ(Transactions.Num(), 1);
    // Funding a project is booked as Facility, whereas opening a region and travelling are booked
    // as Region.
    EXPECT_EQ(Transactions[0].Category, ECompanyTransactionCategory::Facility);
    EXPECT_EQ(Transactions[0].Description, TEXT("Restored: Rebuild the Steel Mill"));
    EXPECT_TRUE(Messages.Contains(TEXT("RESTORED: Rebuild the Steel Mill")));
    EXPECT_FALSE(Regions->CanFundProject(Mill, Reason));
    EXPECT_EQ(Reason, TEXT("Already restored."));
}

TEST_F(RegionTest, RecoveryClimbsTowardsProjectsAndClearedPiles)
{
    for (int32 Pile = 0; Pile < 15; ++Pile)
    {
        Regions->MarkWastePileCleared(FName(*FString::Printf(TEXT("in.UrbanDecayDistrict/Pile%d"), Pile)));
    }
    // This pile's id also names the district, but as a border pile. It does not count as one
    // inside the region, so the number stays at 15.
    Regions->MarkWastePileCleared(FName(TEXT("Border.UrbanDecayDistrict/Pile0")));
    EXPECT_EQ(Regions->CountClearedPilesInRegion(Urban), 15);
    Regions->SetProjectRestored(FName(TEXT("UD.WaterMain")), true);
    Regions->SetProjectRestored(FName(TEXT("UD.PowerGrid")), true);
    // The pumping station alone gives 0.35, as the next test uses. Together with the power station
    // and the fifteen piles the target comes to 0.725.
    EXPECT_NEAR(Regions->GetRegionRecoveryTarget(Urban), 0.725f, 1e-5f);
    // Nothing has been restored in this region, so its target is zero and unaffected by the other
    // region's progress.
    EXPECT_FLOAT_EQ(Regions->GetRegionRecoveryTarget(Industrial), 0.f);

    Regions->TickRepairsAndRecovery(60.f);
    // Recovery climbs by 0.05 a minute towards its target and does not jump to it.
    EXPECT_NEAR(Regions->GetRegionRecovery(Urban), 0.05f, 1e-5f);
    // At that rate 0.725 takes 14.5 minutes. The 21 minutes in all run well past it, so recovery
    // must stop at the target.
    for (int32 Minute = 0; Minute < 20; ++Minute)
    {
        Regions->TickRepairsAndRecovery(60.f);
    }
    EXPECT_NEAR(Regions->GetRegionRecovery(Urban), 0.725f, 1e-5f);
    FRegionSaveData Saved;
    ASSERT_TRUE(Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->LoadRegionData(Saved));
    EXPECT_NEAR(Saved.RegionRecovery.FindRef(Urban), 0.725f, 1e-5f) << "reaching the target is saved";
}

TEST_F(RegionTest, RecoveryIsSavedEveryTwoHundredthsAndAtItsTarget)
{
    USorvoSaveSubsystem* Save = Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>();
    // Loads the save anew on each call, so it shows what has been written and not what the running
    // game holds.
    auto SavedRecovery = [&] {
        FRegionSaveData Saved;
        Save->LoadRegionData(Saved);
        return Saved.RegionRecovery.FindRef(Urban);
    };
    Regions->SetProjectRestored(FName(TEXT("UD.WaterMain")), true); // target 0.35, 0.05 a minute
    Regions->TickRepairsAndRecovery(1.f);
    const float First = Regions->GetRegionRecovery(Urban);
    EXPECT_NEAR(SavedRecovery(), First, 1e-6f) << "the first rise is saved";
    // Twenty seconds add about 0.0167, which stays under the step of 0.02, so the save keeps the
    // earlier value.
    Regions->TickRepairsAndRecovery(20.f);
    EXPECT_NEAR(SavedRecovery(), First, 1e-6f) << "less than 0.02 above the last save";
    // Thirty seconds after the last save the rise is 0.025, which passes the step and is written.
    Regions->TickRepairsAndRecovery(10.f);
    EXPECT_NEAR(SavedRecovery(), Regions->GetRegionRecovery(Urban), 1e-6f);
}

TEST_F(RegionTest, CompletedRebuildsOfTheRegionAddTheirShare)
{
    UProductionSettings* Production = GetMutableDefault<UProductionSettings>();
    // The list in the shared defaults is replaced for this test, so a copy is kept and put back
    // before the checks.
    const TArray<FRebuildProjectDef> Saved = Production->RebuildProjects;
    FRebuildProjectDef Block;
    Block.RegionId = Urban;
    Block.RebuildId = FName(TEXT("Test.BlockA"));
    FRebuildProjectDef Other = Block;
    Other.RebuildId = FName(TEXT("Test.BlockB"));
    FRebuildProjectDef Elsewhere = Block;
    Elsewhere.RebuildId = FName(TEXT("Test.PortBlock"));
    Elsewhere.RegionId = Port;
    Production->RebuildProjects = {Block, Other, Elsewhere};
    FProductionSaveData& Data = Play.GameInstance()->GetSubsystem<UProductionSubsystem>()->Data;
    // Three rebuilds are complete, but one belongs to the port and one has no definition. BlockB
    // has no state at all, so one of the district's two counts.
    for (const FName Id : {Block.RebuildId, Elsewhere.RebuildId, FName(TEXT("Test.Unlisted"))})
    {
        // The reference points into the array and is good until the next element is added, so it
        // is taken again in each round.
        FRebuildState& State = Data.Rebuilds.AddDefaulted_GetRef();
        State.RebuildId = Id;
        State.bComplete = true;
    }
    const float Target = Regions->GetRegionRecoveryTarget(Urban);
    const int32 Counted = Production->CountRebuildProjects(Urban);
    const int32 Completed = Play.GameInstance()->GetSubsystem<UProductionSubsystem>()->CountCompletedRebuilds(Urban);
    Production->RebuildProjects = Saved;
    EXPECT_EQ(Counted, 2);
    EXPECT_EQ(Completed, 1);
    EXPECT_NEAR(Target, 0.1f, 1e-5f) << "one of two rebuilds of the district's 0.2 share";
}

TEST_F(RegionTest, ARegionsGoalIsAnnouncedOnItsFirstVisitOnly)
{
    // The district is entered twice with the town in between. Its goal must be remembered as
    // announced when it is entered again.
    Regions->SetCurrentRegion(Urban);
    Regions->SetCurrentRegion(Town);
    Regions->SetCurrentRegion(Urban);
    int32 Goals = 0;
    for (const FString& Message : Messages)
    {
        Goals += Message.StartsWith(TEXT("NEW GOAL - ")) ? 1 : 0;
    }
    EXPECT_EQ(Goals, 1);
    EXPECT_TRUE(Messages.Contains(TEXT("NEW GOAL - RESTORE URBAN UTILITIES: The district's power station and water "
                                       "pumping station are offline. Find the four supply containers out in the "
                                       "district and haul them to the stations (Regions screen, M).")));
}

// ---- Travel ----

TEST_F(RegionTest, TravelRefusesInItsOrder)
{
    FString Reason;
    // Being there already is checked first, and for the third call an unknown id is told apart
    // from a region that is merely locked.
    EXPECT_FALSE(Regions->CanTravelToRegion(Town, Reason));
    EXPECT_EQ(Reason, TEXT("You are already there."));
    EXPECT_FALSE(Regions->CanTravelToRegion(Port, Reason));
    EXPECT_EQ(Reason, TEXT("That region is still locked."));
    EXPECT_FALSE(Regions->CanTravelToRegion(FName(TEXT("Atlantis")), Reason));
    EXPECT_EQ(Reason, TEXT("Unknown region."));

    // With the region open nothing else stands in the way, so each refusal that follows comes from
    // the one condition set up for it.
    Regions->SetRegionUnlocked(Port, true);
    EXPECT_TRUE(Regions->CanTravelToRegion(Port, Reason)) << *Reason;
    GetMutableDefault<UVerticalSliceSettings>()->bVerticalSlice = true;
    // The answer and its reason are kept while the demo is on and checked after the shared flag is
    // off again.
    const bool bDemoAllows = Regions->CanTravelToRegion(Port, Reason);
    GetMutableDefault<UVerticalSliceSettings>()->bVerticalSlice = false;
    EXPECT_FALSE(bDemoAllows);
    EXPECT_EQ(Reason, TEXT("The other regions aren't part of this demo."));

    UAIHelperSubsystem* Helpers = Play.GameInstance()->GetSubsystem<UAIHelperSubsystem>();
    Helpers->Slots.AddDefaulted(2);
    // One helper at work is enough to refuse, although the other slot keeps its default phase.
    Helpers->Slots[1].Phase = EAIHelperPhase::Collecting;
    EXPECT_FALSE(Regions->CanTravelToRegion(Port, Reason));
    EXPECT_EQ(Reason, TEXT("Recall your AI helpers to the yard before leaving the region."));
    // The slots are emptied so the helpers do not answer before the missing map does.
    Helpers->Slots.Empty();

    URegionSettings* Settings = GetMutableDefault<URegionSettings>();
    const TSoftObjectPtr<UWorld> PortMap = Settings->Regions[3].Map;
    // The region still has a map set, but no such package exists, so the check has to look for the
    // level and not just for a value.
    Settings->Regions[3].Map = TSoftObjectPtr<UWorld>(FSoftObjectPath(TEXT("/Game/Levels/Regions/L_Gone.L_Gone")));
    const bool bMissingMapAllows = Regions->CanTravelToRegion(Port, Reason);
    Settings->Regions[3].Map = PortMap;
    EXPECT_FALSE(bMissingMapAllows);
    EXPECT_EQ(Reason, TEXT("The map for Port Area doesn't exist yet (/Game/Levels/Regions/L_Gone)."));
}

TEST_F(RegionTest, TravelChargesItsFeeAndCarriesTheClockOverOnce)
{
    URegionSettings* Settings = GetMutableDefault<URegionSettings>();
    Settings->TravelFee = 500.f;
    Regions->SetRegionUnlocked(Port, true);
    Economy->FundsGBP = 499.f;
    FString Reason;
    const bool bAffords499 = Regions->TravelToRegion(Port, Reason);
    // Copied at once, because the successful call below writes to the same Reason.
    const FString Refusal = Reason;
    Economy->FundsGBP = 500.f;
    // The journey takes day and hour from this actor in the world and leaves them in the subsystem
    // as the pending clock.
    ADayNightCycleManager* Clock = Play.Spawn<ADayNightCycleManager>();
    Clock->DayNumber = 12;
    Clock->TimeOfDay = 17.5f;
    const bool bTravelled = Regions->TravelToRegion(Port, Reason);
    Settings->TravelFee = 0.f;

    EXPECT_FALSE(bAffords499);
    EXPECT_EQ(Refusal, FString::Printf(TEXT("Travel costs %s."), *FormatMoney(500.f, 0)));
    ASSERT_TRUE(bTravelled) << *Reason;
    EXPECT_FLOAT_EQ(Economy->FundsGBP, 0.f);
    // One transaction for two attempts, so the refused journey charged nothing.
    ASSERT_EQ(Transactions.Num(), 1);
    EXPECT_EQ(Transactions[0].Description, TEXT("Travel fee"));
    EXPECT_EQ(Transactions[0].Category, ECompanyTransactionCategory::Region);
    EXPECT_EQ(Regions->GetCurrentRegionId(), Port);
    EXPECT_EQ(Messages.Last(), TEXT("Travelling to Port Area..."));
    int32 Day = 0;
    float Hour = 0.f;
    // The clock waits for a single reader: the first call hands it over and the second finds
    // nothing.
    ASSERT_TRUE(Regions->ConsumePendingClock(Day, Hour));
    EXPECT_EQ(Day, 12);
    EXPECT_FLOAT_EQ(Hour, 17.5f);
    EXPECT_FALSE(Regions->ConsumePendingClock(Day, Hour));
}

TEST_F(RegionTest, ALevelOfNoRegionLeavesTheCurrentRegion)
{
    // The map matches no region, so the region set before is kept and not cleared to NAME_None.
    Regions->SetCurrentRegionFromWorld(Play.World());
    EXPECT_EQ(Regions->GetCurrentRegionId(), Town);
}

// ---- Console ----

TEST_F(RegionTest, ConsoleArgumentsAreReadAsTheCommandsSay)
{
    IConsoleManager& Console = IConsoleManager::Get();
    // The totals accumulate from row to row. No argument adds 1, text that is not a number adds 0,
    // and the large number stops at the int32 maximum where 6 + 2147483647 would overflow.
    const struct
    {
        const TCHAR* Command;
        int32 Total;
    } Cleanups[] = {{TEXT("Region.Cleanup"), 1},
                    {TEXT("Region.Cleanup 5"), 6},
                    {TEXT("Region.Cleanup lots"), 6},
                    {TEXT("Region.Cleanup 2147483647"), 2147483647},
                    {TEXT("Region.Cleanup 2147483647"), 2147483647}};
    for (const auto& Case : Cleanups)
    {
        Console.ProcessUserConsoleInput(Case.Command, Play.World());
        EXPECT_EQ(Regions->GetCleanupOperationsCompleted(Town), Case.Total) << Case.Command;
    }

    Regions->SetCurrentRegion(Port);
    // Without a region name the command acts on the current region. Values are held between 0 and
    // 1, so 1.7 becomes 1 and -0.3 becomes 0.
    Console.ProcessUserConsoleInput(TEXT("Restoration.Recovery 1.7"), Play.World());
    EXPECT_FLOAT_EQ(Regions->GetRegionRecovery(Port), 1.f);
    Console.ProcessUserConsoleInput(TEXT("Restoration.Recovery -0.3 PortArea"), Play.World());
    EXPECT_FLOAT_EQ(Regions->GetRegionRecovery(Port), 0.f);
    // Raises the value from 0 first, so the 0 after the next command is a result of that command
    // and not left over.
    Console.ProcessUserConsoleInput(TEXT("Restoration.Recovery 0.4"), Play.World());
    Console.ProcessUserConsoleInput(TEXT("Restoration.Recovery nan"), Play.World());
    EXPECT_FLOAT_EQ(Regions->GetRegionRecovery(Port), 0.f) << "what is not a number reads as 0";
    Console.ProcessUserConsoleInput(TEXT("Restoration.Recovery 0.5 UrbanDecayDistrict"), Play.World());
    // Nothing is restored in the district, so its target is 0. The tick must not pull the higher
    // value down.
    Regions->TickRepairsAndRecovery(60.f);
    EXPECT_FLOAT_EQ(Regions->GetRegionRecovery(Urban), 0.5f) << "above its target it stays";

    // With a project id the command delivers the parts of that project alone, so the pumps of the
    // other station are still missing.
    Console.ProcessUserConsoleInput(TEXT("Restoration.Deliver UD.PowerGrid"), Play.World());
    EXPECT_EQ(Regions->GetProjectStage(FName(TEXT("UD.PowerGrid"))), ERestorationStage::Repairing);
    EXPECT_FALSE(Regions->IsRestorationResourceDelivered(FName(TEXT("UD.IndustrialPumps"))));
    // Without an argument the delivery reaches beyond the current region, as this cabinet shows.
    Console.ProcessUserConsoleInput(TEXT("Restoration.Deliver"), Play.World());
    EXPECT_TRUE(Regions->IsRestorationResourceDelivered(FName(TEXT("MI.ControlCabinet"))));

    Messages.Empty();
    Console.ProcessUserConsoleInput(TEXT("Region.Restore PA.Breakwater"), Play.World());
    EXPECT_TRUE(Regions->IsProjectRestored(FName(TEXT("PA.Breakwater"))));
    // A restoration forced from the console is applied without posting a message.
    EXPECT_TRUE(Messages.IsEmpty());

    Console.ProcessUserConsoleInput(TEXT("Region.Grant Ops.ExportLogistics"), Play.World());
    FString Reason;
    EXPECT_TRUE(Regions->CheckDestinationTypeGate(EHaulageDestinationType::Port, Reason));
    // Unlocking a region rebuilds the features from the open regions. The port is not among them,
    // so the feature granted by hand is lost.
    Console.ProcessUserConsoleInput(TEXT("Region.Unlock ResearchZone"), Play.World());
    EXPECT_FALSE(Regions->CheckDestinationTypeGate(EHaulageDestinationType::Port, Reason))
        << "a granted feature lasts until the next rebuild";

    // The reset is limited to the region named, so the breakwater restored in the port stays
    // restored.
    Console.ProcessUserConsoleInput(TEXT("Restoration.Reset UrbanDecayDistrict"), Play.World());
    EXPECT_EQ(Regions->GetProjectStage(FName(TEXT("UD.PowerGrid"))), ERestorationStage::Offline);
    EXPECT_FLOAT_EQ(Regions->GetRegionRecovery(Urban), 0.f);
    EXPECT_TRUE(Regions->IsProjectRestored(FName(TEXT("PA.Breakwater"))));

    Console.ProcessUserConsoleInput(TEXT("Region.Reset"), Play.World());
    EXPECT_FALSE(Regions->IsRegionUnlocked(FName(TEXT("ResearchZone"))));
    EXPECT_TRUE(Regions->IsRegionUnlocked(Town));
    EXPECT_EQ(Regions->GetCleanupOperationsCompleted(NAME_None), 0);
    // A full reset clears progress and locks, but the player stays in the region where they are.
    EXPECT_EQ(Regions->GetCurrentRegionId(), Port);
}

TEST_F(RegionTest, ACrewMembersConsoleMayLookButNotForce)
{
    // As a client, the world is one whose state belongs to the host, so commands that change
    // progress must be refused.
    Play.World()->SetNetMode(NM_Client);
    const TCHAR* Forcing[] = {TEXT("Region.Unlock PortArea"),
                              TEXT("Region.Lock StarterTown"),
                              TEXT("Region.Grant Ops.ExportLogistics"),
                              TEXT("Region.Restore UD.WaterMain"),
                              TEXT("Region.Complete Special.PortBacklog"),
                              TEXT("Region.Cleanup 3"),
                              TEXT("Region.Reset"),
                              TEXT("Restoration.Deliver"),
                              TEXT("Restoration.FinishRepairs"),
                              TEXT("Restoration.Recovery 1 PortArea"),
                              TEXT("Restoration.Reset UrbanDecayDistrict")};
    // These calls go to the subsystem directly and start a repair, which gives the commands for
    // finishing and resetting something they could change.
    Regions->DeliverResource(FName(TEXT("UD.IndustrialPumps")));
    Regions->DeliverResource(FName(TEXT("UD.FiltrationParts")));
    // Taken after the deliveries, so the later comparison covers the effect of the commands and
    // nothing before them.
    const FRegionSaveData Before = Regions->MakeSaveData();
    FLogCapture Log;
    for (const TCHAR* Command : Forcing)
    {
        IConsoleManager::Get().ProcessUserConsoleInput(Command, Play.World());
        FString Name(Command);
        int32 Space = INDEX_NONE;
        // The refusal starts with the command's name alone. A command without arguments has no
        // space, so its name is used whole.
        if (Name.FindChar(TEXT(' '), Space))
            Name = Name.Left(Space);
        EXPECT_TRUE(Log.Contains(Name + TEXT(": only the host can do that"))) << Command;
    }
    // Dump only reads, so it is allowed on a client. Its output is looked for at the end of the
    // test.
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Region.Dump"), Play.World());
    Play.World()->SetNetMode(NM_Standalone);

    const FRegionSaveData After = Regions->MakeSaveData();
    EXPECT_EQ(After.UnlockedRegions.Num(), Before.UnlockedRegions.Num());
    EXPECT_FALSE(Regions->IsRegionUnlocked(Port));
    EXPECT_TRUE(Regions->IsRegionUnlocked(Town));
    EXPECT_FALSE(Regions->IsFeatureUnlocked(FName(TEXT("Ops.ExportLogistics"))));
    EXPECT_EQ(After.CleanupOperationsByRegion.Num(), 0);
    // Two is what the setup delivered: Restoration.Deliver would have raised the number and
    // Restoration.Reset would have lowered it.
    EXPECT_EQ(After.DeliveredResources.Num(), 2);
    // The full 120 seconds are left, so neither finishing nor resetting repairs had any effect.
    EXPECT_FLOAT_EQ(After.RepairSecondsLeft.FindRef(FName(TEXT("UD.WaterMain"))), 120.f);
    EXPECT_TRUE(After.RegionRecovery.IsEmpty());
    EXPECT_TRUE(Log.Contains(TEXT("  [locked] Port Area (PortArea)")));
}
} // namespace
