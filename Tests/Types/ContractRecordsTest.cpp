/*
 * Pins down the contract records: their starting values, three small calculations on them and
 * their passage through the archive. The defaults come first, because the later tests build on
 * default-made records and set only the fields they care about. The calculations cover the next
 * contract id after loading, the summed tonnage and the time left. The last test sends untouched
 * records and then filled-in samples through the shared round-trip helpers, with contracts nested
 * inside a board.
 */
#include "Kelpmoor/Types/ContractRecords.h"
#include "Types/RecordTestHelpers.h"

using namespace RecordTest;

TEST(ContractRecords, DefaultsThatDifferFromZero)
{
    ExpectDefaults<FContractTemplate>({{"Tier", "Small"},
                                       {"TimeLimitSeconds", 1800},
                                       {"RewardCreditsPerTon", 150},
                                       {"RewardEXP", 200},
                                       {"RewardReputation", 25},
                                       {"CardRewardChance", 0.5},
                                       {"bSpecial", false}});
    ExpectDefaults<FContractObjectiveTemplate>({{"MinTons", 20}, {"MaxTons", 100}});
    ExpectDefaults<FContractBonusTier>({{"MinTimeRemainingFraction", 0.5}, {"RewardMultiplier", 1.1}});
    ExpectDefaults<FContractMilestone>({{"ContractsRequired", 5}});
    ExpectDefaults<FContractBoardSaveData>({{"bValid", false}, {"NextContractId", 1}, {"ContractClockSeconds", 0}});
    ExpectDefaults<FBusinessRequest>({{"WasteType", "MixedWaste"}, {"DemandMultiplier", 1.5}});

    // Checked directly on a default-made contract. The reward chance is 0 here, although the
    // template it shares the field name with starts at 0.5.
    const FFactoryContract Contract;
    EXPECT_EQ(Contract.State, EContractState::Available);
    EXPECT_EQ(Contract.RequiredVehicleType, EVehicleType::StarterCollectionTruck);
    EXPECT_EQ(Contract.ServiceAreaCentre.X, 0.0);
    EXPECT_EQ(Contract.ServiceAreaCentre.Z, 0.0);
    EXPECT_EQ(Contract.CardRewardChance, 0.f);
    EXPECT_FALSE(Contract.CleanupTarget.IsValid());
}

TEST(ContractRecords, BoardHandsOutAtLeastIdOneAfterLoading)
{
    // Each pair is the stored id and the id expected back. Anything below 1 is raised to 1, so -5
    // and 0 both give 1, while 42 passes unchanged.
    const int32 Cases[][2] = {{-5, 1}, {0, 1}, {1, 1}, {42, 42}};
    for (const auto& Case : Cases)
    {
        FContractBoardSaveData Board;
        Board.NextContractId = Case[0];
        EXPECT_EQ(Board.GetLoadedNextContractId(), Case[1]) << Case[0];
    }
}

TEST(ContractRecords, ContractTotalsAndTimeLeft)
{
    FFactoryContract Contract;
    EXPECT_EQ(Contract.GetTotalRequiredTons(), 0.f);
    // Only the second value of an objective counts towards the total: 12.5 + 30 = 42.5. Adding the
    // third value as well would give 45.5.
    Contract.Objectives.Add({FName(TEXT("Glass")), 12.5f, 3.f});
    Contract.Objectives.Add({FName(TEXT("Cardboard")), 30.f, 0.f});
    EXPECT_FLOAT_EQ(Contract.GetTotalRequiredTons(), 42.5f);

    // Time left is expiry minus now, 900 - 300 = 600. It is not held at zero: one second past
    // expiry gives -1, so callers can tell an overdue contract by its sign.
    Contract.ExpiryWorldTimeSeconds = 900.f;
    EXPECT_DOUBLE_EQ(Contract.GetSecondsRemaining(300.0), 600.0);
    EXPECT_LT(Contract.GetSecondsRemaining(901.0), 0.0);
}

TEST(ContractRecords, RoundTripThroughTheArchive)
{
    ExpectDefaultsRoundTrip<FContractObjectiveTemplate, FContractBonusTier, FContractTemplate, FContractMilestone,
                            FContractObjective, FFactoryContract, FContractBoardSaveData, FBusinessRequest,
                            FSavedBusinessDemand>();

    FContractTemplate Template;
    Template.TemplateId = FName(TEXT("GlassRun"));
    Template.Tier = EContractTier::Large;
    Template.Objectives.Add({FName(TEXT("CrushedGlass")), 40.f, 80.f});
    Template.EarlyBonusTiers.Add({0.75f, 1.3f});
    Template.bSpecial = true;
    ExpectSampleRoundTrips(Template);

    FContractBoardSaveData Board;
    Board.bValid = true;
    // Offer refers to an element inside AvailableContracts, so that array must not grow while it
    // is in use. Adding it to ActiveContracts further down is fine, since that is a different
    // array.
    FFactoryContract& Offer = Board.AvailableContracts.AddDefaulted_GetRef();
    Offer.ContractId = 7;
    Offer.State = EContractState::Active;
    Offer.bIsCleanupContract = true;
    Offer.CleanupProblem = ECleanupProblem::OverflowingWaste;
    Offer.ServiceAreaCentre = FVector(1200.0, -40.0, 5.0);
    Offer.Objectives.Add({FName(TEXT("Paper")), 25.f, 5.f});
    Board.ActiveContracts.Add(Offer);
    Board.NextContractId = 8;
    // Nine significant digits are more than a 32-bit float can hold.
    Board.ContractClockSeconds = 123456.789;
    ExpectSampleRoundTrips(Board);

    FSavedBusinessDemand Demand;
    Demand.BusinessId = FName(TEXT("Foundry"));
    Demand.DemandByType.Add(EWasteType::Metal, 1.4f);
    ExpectSampleRoundTrips(Demand);

    FBusinessRequest Request;
    Request.BusinessName = FText::FromString(TEXT("Kelpmoor Glassworks"));
    Request.WasteType = EWasteType::Glass;
    Request.ExpiresOnDay = 9;
    ExpectSampleRoundTrips(Request);
}
