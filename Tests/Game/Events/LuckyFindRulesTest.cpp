// Lucky finds: when a collected item rolls, what is found in proportion to the weights, what it pays and
// the count kept in the save.
#include <gtest/gtest.h>

#include "Engine/Console/ConsoleManager.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Collection/WasteLitter.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Events/LuckyFindSettings.h"
#include "Kelpmoor/Events/LuckyFindSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace {
// Replaces the subsystem's random source with a scripted queue, so each test decides what every
// roll and draw returns and can count how many were made.
class LuckyFindRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Settings = GetMutableDefault<ULuckyFindSettings>();
        bSavedEnabled = Settings->bEnabled;
        Play.OpenBuiltLevel([](UWorld&) {});
        Finds = Play.GameInstance()->GetSubsystem<ULuckyFindSubsystem>();
        // Each call takes the front value of Draws. An empty queue gives 1, which is never below
        // the chance, so an unscripted roll finds nothing.
        Finds->RandomUnit = [this] {
            ++Rolls;
            if (Draws.IsEmpty()) return 1.f;
            const float Next = Draws[0];
            Draws.RemoveAt(0);
            return Next;
        };
        Finds->OnLuckyFind.AddLambda([this](const FLuckyFindResult& Result) { Results.Add(Result); });
        Bin = Play.Spawn<AWasteBin>(FVector(0, 0, 0));
        Litter = Play.Spawn<AWasteLitter>(FVector(500, 0, 0));
    }
    void TearDown() override
    {
        Settings->bEnabled = bSavedEnabled;
        // The source captures this fixture, so it is taken out before the fixture goes.
        Finds->RandomUnit = nullptr;
    }

    FPlayTest Play;
    ULuckyFindSettings* Settings = nullptr;
    bool bSavedEnabled = true;
    ULuckyFindSubsystem* Finds = nullptr;
    AWasteBin* Bin = nullptr;
    AWasteLitter* Litter = nullptr;
    TArray<float> Draws;
    int32 Rolls = 0;
    TArray<FLuckyFindResult> Results;
};

TEST_F(LuckyFindRulesTest, RollsBeginAtTheTwentyFifthItemAtTwoPercentOrAFortiethForLitter)
{
    for (int32 Item = 1; Item <= 24; ++Item) Finds->NotifyItemCollected(Bin);
    // Below the 25th item the random source is not even asked, rather than asked and ignored.
    EXPECT_EQ(Rolls, 0);
    // A draw just above the chance finds nothing; at the chance it finds.
    const struct
    {
        bool bLitter;
        float Draw;
        bool bFind;
    } Cases[] = {{false, 0.02f, false}, {false, 0.0199f, true}, {true, 0.0005f, false}, {true, 0.00049f, true}};
    // A roll finds when the draw is strictly below the chance. That is 0.02 for a bin and 0.02 /
    // 40 = 0.0005 for litter, so 0.02 and 0.0005 themselves miss while 0.0199 and 0.00049 find.
    for (const auto& Case : Cases)
    {
        // With 24 already counted, the next item is the 25th and rolls.
        Finds->ItemsSinceLastFind = 24;
        Results.Reset();
        // The first value is the roll; the two zeros serve the name and the cash if it succeeds.
        Draws = {Case.Draw, 0.f, 0.f};
        // The two branches have unrelated pointer types, so one is cast to the shared base for the
        // conditional to compile.
        Finds->NotifyItemCollected(Case.bLitter ? static_cast<ACollectibleItem*>(Litter) : Bin);
        EXPECT_EQ(Results.Num(), Case.bFind ? 1 : 0) << Case.bLitter << " " << Case.Draw;
        // A miss keeps the count at 25, so the next item rolls again; only a find starts it over.
        EXPECT_EQ(Finds->ItemsSinceLastFind, Case.bFind ? 0 : 25);
    }
}

TEST_F(LuckyFindRulesTest, TheCashIsRoundedToFivesAndTheNameDrawnByWeight)
{
    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    const struct
    {
        float Cash;
        float Paid;
    } Cases[] = {{1247.4f, 1245.f}, {1247.5f, 1250.f}, {500.f, 500.f}, {2000.f, 2000.f}};
    // Rounding goes to the nearest five: 1247.4 / 5 = 249.48 gives 249 and pays 1245, while 1247.5
    // / 5 = 249.5 goes up to 250 and pays 1250.
    for (const auto& Case : Cases)
    {
        Results.Reset();
        const float Before = Economy->GetFunds();
        // The first draw picks the name and the second the cash, as 500 + draw × 1500. This
        // inverts that: 1247.5 needs 747.5 / 1500 = 0.4983.
        Draws = {0.f, (Case.Cash - 500.f) / 1500.f};
        Finds->TriggerLuckyFind();
        ASSERT_EQ(Results.Num(), 1);
        EXPECT_FLOAT_EQ(Results[0].Cash, Case.Paid) << Case.Cash;
        EXPECT_NEAR(Economy->GetFunds() - Before, Case.Paid, 0.01f);
    }

    // Weights 3, 2, 1, 1.5, 2, 2, 3, 3, 1.5 (sum 19): the draw walks them in order.
    const struct
    {
        float Draw;
        const TCHAR* Name;
    } Names[] = {{0.f, TEXT("a gold ring")},
                 {3.f / 19.f, TEXT("a gold ring")},
                 {3.01f / 19.f, TEXT("a gold necklace")},
                 {5.5f / 19.f, TEXT("a diamond earring")},
                 {1.f, TEXT("an antique brooch")}};
    // The running sums begin 3, 5, 6 and end at 19, and the draw times 19 is held against them.
    // Exactly 3 still belongs to the ring, 3.01 falls to the necklace, 5.5 to the earring, and a
    // draw of 1 to the last item.
    for (const auto& Case : Names)
    {
        Results.Reset();
        Draws = {Case.Draw, 0.f};
        Finds->TriggerLuckyFind();
        EXPECT_EQ(Results[0].ItemName.ToString(), FString(Case.Name)) << Case.Draw;
    }
    // By the shared source, a gold ring comes about three times as often as a diamond earring.
    Finds->RandomUnit = nullptr;
    // Out of 4,000 finds about 632 are rings (3/19) and 211 earrings (1/19), enough for the ratio
    // to settle within 0.6 of 3.
    int32 Rings = 0, Earrings = 0;
    Results.Reset();
    for (int32 I = 0; I < 4000; ++I) Finds->TriggerLuckyFind();
    for (const FLuckyFindResult& Result : Results)
    {
        Rings += Result.ItemName.ToString() == TEXT("a gold ring");
        Earrings += Result.ItemName.ToString() == TEXT("a diamond earring");
    }
    EXPECT_NEAR(double(Rings) / double(Earrings), 3.0, 0.6) << Rings << " " << Earrings;
}

TEST_F(LuckyFindRulesTest, TheCountSurvivesAReloadAndSwitchedOffOnlyTheConsolePays)
{
    for (int32 Item = 0; Item < 20; ++Item) Finds->NotifyItemCollected(Bin);
    Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->SaveGameNow();
    {
        // A second game starts on the same saved directory, so its count can only come from what
        // was just saved.
        FPlayTest Next;
        EXPECT_EQ(Next.GameInstance()->GetSubsystem<ULuckyFindSubsystem>()->ItemsSinceLastFind, 20);
    }
    Finds->TriggerLuckyFind();
    Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->SaveGameNow();
    {
        FPlayTest Next;
        EXPECT_EQ(Next.GameInstance()->GetSubsystem<ULuckyFindSubsystem>()->ItemsSinceLastFind, 0);
    }

    Settings->bEnabled = false;
    // Thirty items would be enough to pass the 25th and roll if they were counted.
    for (int32 Item = 0; Item < 30; ++Item) Finds->NotifyItemCollected(Bin);
    EXPECT_EQ(Finds->ItemsSinceLastFind, 0);
    Results.Reset();
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("LuckyFind.Trigger"), Play.World());
    EXPECT_EQ(Results.Num(), 1);
}
} // namespace
