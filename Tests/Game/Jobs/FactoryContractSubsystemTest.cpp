#include <gtest/gtest.h>

#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
FFactoryContract MakeContract(std::initializer_list<std::pair<const char*, float>> Objectives)
{
    FFactoryContract Contract;
    Contract.ContractName = TEXT("Glass run");
    for (const auto& [Commodity, Tons] : Objectives)
    {
        FContractObjective& Objective = Contract.Objectives.AddDefaulted_GetRef();
        Objective.CommodityId = FName(Commodity);
        Objective.RequiredTons = Tons;
    }
    return Contract;
}

class FactoryContractSubsystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Board = Play.GameInstance()->GetSubsystem<UFactoryContractSubsystem>();
    }
    FPlayTest Play;
    UFactoryContractSubsystem* Board = nullptr;
};

TEST_F(FactoryContractSubsystemTest, DeliveriesCapAtRequiredAndCompleteWhenAllObjectivesAreMet)
{
    const int32 Id = Board->AddExternalContract(MakeContract({{"Glass", 10.f}, {"Metal", 5.f}}));
    EXPECT_EQ(Board->AddExternalContract(MakeContract({{"Glass", 1.f}})), Id + 1);
    ASSERT_TRUE(Board->AcceptContract(Id));
    TArray<FString> Completed;
    Board->OnContractCompleted.AddLambda([&](const FFactoryContract& C) { Completed.Add(C.ContractName); });

    EXPECT_FLOAT_EQ(Board->DeliverToContracts(FName("Glass"), 0.0001f), 0.f);
    EXPECT_FLOAT_EQ(Board->DeliverToContracts(FName("Glass"), 25.f), 25.f);
    ASSERT_EQ(Board->ActiveContracts.Num(), 1);
    EXPECT_FLOAT_EQ(Board->ActiveContracts[0].Objectives[0].DeliveredTons, 10.f);
    EXPECT_TRUE(Completed.IsEmpty());

    Board->DeliverToContracts(FName("Metal"), 5.f);
    EXPECT_EQ(Board->ActiveContracts.Num(), 0);
    EXPECT_EQ(Completed.Num(), 1);
    // The untaken offer is untouched by deliveries.
    EXPECT_FLOAT_EQ(Board->AvailableContracts[0].Objectives[0].DeliveredTons, 0.f);
}

TEST_F(FactoryContractSubsystemTest, RandomOffersRespectTheCapSpecialsAndRating)
{
    FContractTemplate Special;
    Special.TemplateId = FName("Special");
    Special.bSpecial = true;
    FContractTemplate Rated;
    Rated.TemplateId = FName("Rated");
    Rated.bRequiresGoodRating = true;
    Board->ContractTemplates = {Special, Rated};
    Board->PlayerReputation = 0.f;
    Board->GenerateRandomContract();
    EXPECT_EQ(Board->AvailableContracts.Num(), 0);

    Board->PlayerReputation = 100.f;
    Board->MaxAvailableContracts = 2;
    for (int32 Try = 0; Try < 5; ++Try)
    {
        Board->GenerateRandomContract();
    }
    ASSERT_EQ(Board->AvailableContracts.Num(), 2);
    EXPECT_EQ(Board->AvailableContracts[0].TemplateId, FName("Rated"));

    Board->RemoveAvailableContract(Board->AvailableContracts[0].ContractId);
    EXPECT_EQ(Board->AvailableContracts.Num(), 1);
    Board->bIsCoopClient = true;
    Board->GenerateRandomContract();
    EXPECT_EQ(Board->AvailableContracts.Num(), 1);
}
} // namespace
