// The real game on the town: a milestone pays, its experience levels the player up and each level deals a
// perk card; after midnight the board offers a contract from its templates, and every part is saved.
#include <gtest/gtest.h>

#include <fstream>

#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/String.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Jobs/CardSettings.h"
#include "Kelpmoor/Jobs/ContractSettings.h"
#include "Support/PlayTest.h"

#include <cstdio>
#include <cstdlib>

namespace {
FString RunCareerGame(const FString& Saved, const FString& Arguments)
{
    const FString Command =
        FString::Printf(TEXT("KP_SAVED_DIR=%s %s %s < /dev/null 2>&1"), *Saved, KP_GAME_EXECUTABLE, *Arguments);
    FILE* Pipe = popen(*Command, "r");
    FString Output;
    if (!Pipe)
    {
        return Output;
    }
    char Buffer[4096];
    while (fgets(Buffer, sizeof(Buffer), Pipe))
    {
        Output += Buffer;
    }
    Output += FString::Printf(TEXT("\n[exit %d]"), pclose(Pipe));
    return Output;
}

TEST(CareerExecutable, MilestoneTriggerPaysLevelsUpDealsCardsAndTheBoardOffersAfterMidnight)
{
    const FString Saved = TEXT("build/TestSaved/CareerExecutable");
    IFileManager::Get().DeleteDirectory(*Saved, false, true);
    IFileManager::Get().MakeDirectory(*FPaths::Combine(Saved, TEXT("SaveGames")), true);
    // A rival may bid for the board's offer and take it after five minutes; this run looks at the board itself.
    IFileManager::Get().MakeDirectory(*FPaths::Combine(Saved, TEXT("Config")), true);
    std::ofstream(*FPaths::Combine(Saved, TEXT("Config/Game.ini"))) << "[/Script/Kelpmoor.RivalSettings]\nbRivalsEnabled=False\n";
    setenv("KP_SAVED_DIR", *Saved, 1);
    {
        // A career with 100 experience, the intro seen, on day 1 at 20:00 so that midnight comes within the run.
        FPlayTest Play;
        USorvoSaveSubsystem* Save = Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>();
        ASSERT_NE(Save, nullptr);
        Save->SaveProgression(100.f, 0.f);
        Save->SaveIntroFlag(true);
        Save->SaveClock(1, 20.f);
    }

    const FString Output =
        RunCareerGame(Saved, TEXT("L_World -headless -Seconds=1250 -ExecCmds=\"Milestones.Trigger FirstUpgrade\""));
    ASSERT_TRUE(Output.Contains(TEXT("[exit 0]"))) << *Output;
    EXPECT_FALSE(Output.Contains(TEXT("not available yet"))) << *Output;

    FPlayTest Play;
    USorvoSaveSubsystem* Save = Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>();
    ASSERT_NE(Save, nullptr);

    FCompanyRecordsSaveData Records;
    ASSERT_TRUE(Save->LoadRecords(Records));
    const FCompanyTransaction* Bonus = Records.Transactions.FindByPredicate([](const FCompanyTransaction& T) {
        return T.Category == ECompanyTransactionCategory::Bonus &&
               T.Description == TEXT("Milestone: First Truck Upgrade");
    });
    ASSERT_NE(Bonus, nullptr);
    EXPECT_FLOAT_EQ(Bonus->Amount, 250.f);

    TArray<FName> Reached;
    ASSERT_TRUE(Save->LoadMilestones(Reached));
    EXPECT_TRUE(Reached.Contains(FName(TEXT("FirstUpgrade"))));

    float EXP = 0.f;
    float Reputation = 0.f;
    ASSERT_TRUE(Save->LoadProgression(EXP, Reputation));
    EXPECT_FLOAT_EQ(EXP, 200.f);
    EXPECT_EQ(Play.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>()->CurrentLevel, 5);

    // Levels 2 to 5: one card each, every one a drawable card of the pool.
    FCardSaveData Cards;
    ASSERT_TRUE(Save->LoadCards(Cards));
    ASSERT_EQ(Cards.HeldCardIds.Num(), 4);
    const UCardSettings* CardPool = GetDefault<UCardSettings>();
    for (const FName& CardId : Cards.HeldCardIds)
    {
        const FCardDefinition* Definition =
            CardPool->CardPool.FindByPredicate([CardId](const FCardDefinition& D) { return D.CardId == CardId; });
        ASSERT_NE(Definition, nullptr) << *CardId.ToString();
        EXPECT_FALSE(Definition->IsInert()) << *CardId.ToString();
    }

    FContractBoardSaveData Board;
    ASSERT_TRUE(Save->LoadContracts(Board));
    ASSERT_TRUE(Board.bValid);
    EXPECT_NEAR(Board.ContractClockSeconds, 1250.0, 5.0);
    // The regions put the Urban Decay District's special contract on the board from the start; the
    // generated offer is the first one of another template.
    const FFactoryContract* Generated = Board.AvailableContracts.FindByPredicate(
        [](const FFactoryContract& C) { return !C.bIsSpecial; });
    ASSERT_NE(Generated, nullptr);
    EXPECT_TRUE(Board.AvailableContracts.ContainsByPredicate(
        [](const FFactoryContract& C) { return C.TemplateId == FName(TEXT("Special.ClearTheOldTown")); }));
    const FFactoryContract& Offer = *Generated;
    const FContractTemplate* Template = GetDefault<UContractSettings>()->FindTemplate(Offer.TemplateId);
    ASSERT_NE(Template, nullptr) << *Offer.TemplateId.ToString();
    EXPECT_FALSE(Template->bSpecial);
    EXPECT_EQ(Offer.ContractName, Template->ContractName);
    ASSERT_EQ(Offer.Objectives.Num(), Template->Objectives.Num());
    for (int32 Index = 0; Index < Offer.Objectives.Num(); ++Index)
    {
        EXPECT_EQ(Offer.Objectives[Index].CommodityId, Template->Objectives[Index].CommodityId);
        EXPECT_GE(Offer.Objectives[Index].RequiredTons, Template->Objectives[Index].MinTons);
        EXPECT_LE(Offer.Objectives[Index].RequiredTons, Template->Objectives[Index].MaxTons);
    }
}
} // namespace
