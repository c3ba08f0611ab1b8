// The co-op bridge: roles, money and time as text, the text cleaners, the settings, the compatibility id,
// and a crew member's money in pool mode.
#include <gtest/gtest.h>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/CommandLine.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/GameMapsSettings.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Net/NetworkVersion.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Coop/KPNetCompatSubsystem.h"
#include "Kelpmoor/Coop/KPSessionState.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/Coop/CoopTestLogin.h"
#include "Support/PlayTest.h"
#include "Support/PrintFString.h"

#include <cstdlib>

namespace
{
TEST(CoopBridge, MoneyAndTimeAsText)
{
    // A credit is 100 units. 0.125 credits are 12.5 units, and the half is rounded away from zero
    // on both sides: 13 and -13.
    EXPECT_EQ(KPCoop::CreditsToUnits(0.125), 13);
    EXPECT_EQ(KPCoop::CreditsToUnits(-0.125), -13);
    // 1e20 credits would be 1e22 units, more than an int64 can hold, so the amount has to be
    // limited instead of simply converted.
    EXPECT_EQ(KPCoop::CreditsToUnits(1e20), KPCoop::MaxPoolUnits);
    EXPECT_EQ(KPCoop::CreditsToUnits(-1e20), -KPCoop::MaxPoolUnits);
    // The flag asks for a plus sign. Zero then reads "+0", while a negative amount shows its minus
    // with or without the flag. The two decimals appear only when they are not zero: 500000 units
    // give "+5,000" and 5 units give "0.05".
    const TPair<TPair<int64, bool>, const TCHAR*> Units[] = {
        {{-123456789, false}, TEXT("-1,234,567.89")}, {{500000, true}, TEXT("+5,000")}, {{0, true}, TEXT("+0")},
        {{5, false}, TEXT("0.05")},                   {{100, false}, TEXT("1")},       {{-100000, true}, TEXT("-1,000")},
    };
    for (const auto& Case : Units)
    {
        EXPECT_EQ(KPCoop::FormatUnits(Case.Key.Key, Case.Key.Value), FString(Case.Value)) << Case.Key.Key;
    }
    // Time is cut down, not rounded: 59.9 is still "59s". From a minute on the seconds are
    // dropped, and after an hour the minutes take two digits: 7500 s are 2 h and 300 s, so "2h
    // 05m". A negative time reads as zero.
    const TPair<double, const TCHAR*> Durations[] = {
        {59.9, TEXT("59s")}, {60.0, TEXT("1m")}, {3660.0, TEXT("1h 01m")}, {7500.0, TEXT("2h 05m")}, {-5.0, TEXT("0s")}};
    for (const auto& Case : Durations)
    {
        EXPECT_EQ(KPCoop::FormatDuration(Case.Key), FString(Case.Value)) << Case.Key;
    }
    EXPECT_EQ(KPCoop::GetSpendingModeName(EKPSpendingMode::HostApproves), FString(TEXT("Host approves purchases")));
    EXPECT_EQ(KPCoop::GetSharedItemName(EKPSharedItem::None), FString(TEXT("?")));
    // Prices are in units, so 500000 is 5,000 credits.
    EXPECT_EQ(KPCoop::GetSharedItemPriceUnits(EKPSharedItem::DeliveryBonus), 500000);
    EXPECT_EQ(KPCoop::GetSharedItemPriceUnits(EKPSharedItem::RecoveryCrew), 200000);
    EXPECT_EQ(KPCoop::GetSharedItemPriceUnits(EKPSharedItem::ExtraJobBoard), 300000);
}

TEST(CoopBridge, TheTextCleaners)
{
    // A MaxChars of 0 means no limit, as the long cases show by coming out whole. MaxRepeats is
    // the longest run of one character that is kept: with 3, six y's become three.
    struct FCase
    {
        const char* In;
        int32 MaxChars;
        int32 MaxRepeats;
        const char* Out;
    };
    // A closed tag is removed but a bare "<" stays, so "<3" survives. A link is broken by a space
    // after its colon. Control and zero-width characters vanish, and the blanks around them shrink
    // to one. Of the two private-use characters, U+E001 is kept and U+E030 is dropped together
    // with the space left before it.
    const FCase Cases[] = {
        {"Heyyyyyy", 0, 3, "Heyyy"},
        {"a <b>bold</b> word", 0, 3, "a bold word"},
        {"1 < 2 and <3", 0, 3, "1 < 2 and <3"},
        {"see https://example.org", 0, 3, "see https: //example.org"},
        {"  tabs\tand\nlines   ", 0, 3, "tabs and lines"},
        {"zero\xe2\x80\x8bwidth \x07 bell", 0, 3, "zerowidth bell"},
        {"a tag <not closed within sixty-four characters of its start, so it stays in the text>", 0, 3,
         "a tag <not closed within sixty-four characters of its start, so it stays in the text>"},
        {"a long line of text", 6, 3, "a long"},
        {"emoji \xee\x80\x81 and \xee\x80\xb0", 0, 3, "emoji \xee\x80\x81 and"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(KPCoop::SanitizeText(FString(Case.In), Case.MaxChars, Case.MaxRepeats), FString(Case.Out)) << Case.In;
    }
    // A name with nothing left after cleaning becomes "Driver", so it is never empty. Brackets,
    // "#" and "<" are taken out of a name, although the chat text above may keep "<".
    EXPECT_EQ(KPCoop::SanitizeDisplayName(TEXT("     ")), FString(TEXT("Driver")));
    EXPECT_EQ(KPCoop::SanitizeDisplayName(TEXT("[Ann] #1 <3")), FString(TEXT("Ann 1 3")));
    // An overlong "/" and a lone surrogate read as U+FFFD, never as the characters they imitate.
    EXPECT_EQ(KPCoop::DecodeUtf8(FString(std::string("a\xC0\xAF" "b"))), (TArray<uint32>{'a', 0xFFFD, 0xFFFD, 'b'}));
    // Every byte of the bad sequence becomes its own U+FFFD, so three bytes give three.
    EXPECT_EQ(KPCoop::DecodeUtf8(FString(std::string("\xED\xA0\x80"))), (TArray<uint32>{0xFFFD, 0xFFFD, 0xFFFD}));
    // A lax decoder would read the bytes C0 AF as "/", so the name cleaner is checked with them as
    // well.
    EXPECT_FALSE(KPCoop::SanitizeDisplayName(FString(std::string("a\xC0\xAF" "b"))).Contains(TEXT("/")));
    // The ends are trimmed first, so the outer blanks leave no underscores; the inner blank and
    // the slash become one each.
    EXPECT_EQ(KPCoop::SanitizeId(TEXT("  my build/2  ")), FString(TEXT("my_build_2")));
    EXPECT_EQ(KPCoop::SanitizeId(FString::ChrN(70, 'a')).Len(), 64);
}

// Neither world here has a network connection. What makes the second one a co-op world is its game
// mode, and with it the crew's game state.
TEST(CoopBridge, StandaloneWorldsAreSoloUnlessTheyHoldTheCrewState)
{
    UseOwnSavedDir();
    {
        // The inner scope ends the solo game before the co-op one starts, so the two never exist
        // side by side.
        FPlayTest Play;
        Play.OpenBuiltLevel([](UWorld&) {});
        // Role 0 is a solo world; the co-op world below reports 1.
        EXPECT_EQ(KPCoop::GetRole(Play.World()), 0);
        EXPECT_FALSE(KPCoop::IsCoopWorld(Play.World()));
        EXPECT_FALSE(KPCoop::IsInCoopWorld(Play.GameInstance()->GetSubsystem<UKPCoopClientSubsystem>()));
        EXPECT_EQ(AKPGameModeCoop::Get(Play.World()), nullptr);
    }
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld& World) { World.GameModeOverride = AKPGameModeCoop::StaticClass(); }, TEXT("PlayTestLevel"),
                            CoopTestJoinOptions(TEXT("Hosty"), TEXT("host-1")));
    UKPCoopClientSubsystem* Coop = Play.GameInstance()->GetSubsystem<UKPCoopClientSubsystem>();
    EXPECT_EQ(KPCoop::GetRole(Play.World()), 1);
    EXPECT_TRUE(KPCoop::IsInCoopWorld(Coop));
    EXPECT_NE(KPCoop::GetCoopGameState(Coop), nullptr);
    EXPECT_NE(AKPGameModeCoop::Get(Play.World()), nullptr);
    EXPECT_TRUE(KPCoop::ShouldForwardToHost(Play.World()));
    {
        // While this object lives, actions are applied here and not forwarded. A host that carries
        // out a crew action would otherwise forward it to itself again.
        KPCoop::FScopedCrewAction Applying;
        EXPECT_FALSE(KPCoop::ShouldForwardToHost(Play.World()));
    }
}

TEST(CoopSettings, DefaultsAndTheGamesBlockedWords)
{
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    // The size is asserted first because the next line reads both entries. The longer time must
    // come first, as warnings are given while the remaining time shrinks.
    ASSERT_EQ(Settings->LifetimeWarningSeconds.Num(), 2);
    EXPECT_GT(Settings->LifetimeWarningSeconds[0], Settings->LifetimeWarningSeconds[1]);
    EXPECT_EQ(Settings->Areas.Num(), 6);
    EXPECT_EQ(Settings->Areas[0], FString(TEXT("L_World")));
    EXPECT_FLOAT_EQ(Settings->ServerTickBudgetMs, 33.f);
    EXPECT_EQ(Settings->RegistryGameId, FString(TEXT("kelpmoor")));
    EXPECT_TRUE(Settings->SessionServiceUrl.IsEmpty());
    EXPECT_TRUE(Settings->bOverrideNetworkVersion);
    // The ledger test further down relies on this length when it expects all ten of its lines in
    // the tail.
    EXPECT_EQ(Settings->LedgerReplicatedTail, 40);
    // The game's own list, from its configuration: seventeen lower-case words, some of three letters.
    ASSERT_EQ(Settings->BlockedWords.Num(), 17);
    bool bThreeLetters = false;
    for (const FString& Word : Settings->BlockedWords)
    {
        // Compared as std::string, whose equality is case-sensitive, so a single capital letter
        // fails the check.
        EXPECT_TRUE(Word.Std() == Word.ToLower().Std()) << *Word;
        bThreeLetters |= Word.Len() == 3;
    }
    EXPECT_TRUE(bThreeLetters);
}

// The compatibility id's sources, in order, and the network version made from it.
TEST(CoopCompat, TheIdComesFromTheCommandLineTheEnvironmentTheSettingOrTheBuild)
{
    // The command line, the environment and the settings object are shared by the whole process,
    // so they are put back at the end. The checks in between are EXPECTs, which let the test run
    // on to that cleanup even when one fails.
    const FString SavedLine = FCommandLine::Get();
    UKPCoopSettings* Settings = GetMutableDefault<UKPCoopSettings>();
    unsetenv("KP_COMPAT_ID");
    FCommandLine::Set(TEXT("L_World -headless"));
    // With none of the other sources set, the id is the project version followed by the build's
    // suffix.
    EXPECT_EQ(GetCompatId(), FNetworkVersion::GetProjectVersion() + TEXT("+e5dc9a7"));
    // From here each source is added on top of the earlier ones, which stay set. That proves the
    // order: the setting beats the build, the environment beats the setting, and the command line
    // beats the environment.
    Settings->CompatIdOverride = TEXT(" fixed ");
    EXPECT_EQ(GetCompatId(), FString(TEXT("fixed")));
    setenv("KP_COMPAT_ID", "  my build/2  ", 1);
    EXPECT_EQ(GetCompatId(), FString(TEXT("my_build_2")));
    // An id from the environment goes through the same cleaning and is cut at 64 characters.
    setenv("KP_COMPAT_ID", FString::ChrN(80, 'x').Std().c_str(), 1);
    EXPECT_EQ(GetCompatId(), FString::ChrN(64, 'x'));
    FCommandLine::Set(TEXT("L_World -KPCompatId=beta -headless"));
    EXPECT_EQ(GetCompatId(), FString(TEXT("beta")));
    FCommandLine::Set(*SavedLine);
    unsetenv("KP_COMPAT_ID");
    Settings->CompatIdOverride.Empty();

    // Players can only meet if equal ids give equal versions in separate runs, so the result must
    // depend on nothing random.
    EXPECT_EQ(UKPNetCompatSubsystem::ComputeNetworkVersion(TEXT("alpha")),
              UKPNetCompatSubsystem::ComputeNetworkVersion(TEXT("alpha")));
    EXPECT_NE(UKPNetCompatSubsystem::ComputeNetworkVersion(TEXT("alpha")),
              UKPNetCompatSubsystem::ComputeNetworkVersion(TEXT("beta")));
    // The exact number is pinned only when no custom network versions are registered; with some
    // present, this check is skipped.
    if (FNetworkVersion::GetNetworkCustomVersions().IsEmpty())
    {
        EXPECT_EQ(UKPNetCompatSubsystem::ComputeNetworkVersion(TEXT("alpha")), 1479484020u);
    }
}

TEST(CoopCompat, TheGameTiesTheNetworkVersionToItsIdOnlyWhenAskedAndUnboundAndUntiesItAtTheEnd)
{
    UseOwnSavedDir();
    // The override is removed and the cached checksum dropped before Plain is read, so Plain is
    // the version without any co-op id. The later comparisons depend on that.
    FNetworkVersion::GetLocalNetworkVersionOverride().Unbind();
    FNetworkVersion::InvalidateNetworkChecksum();
    const uint32 Plain = FNetworkVersion::GetLocalNetworkVersion();
    {
        // The subsystem installs its override while the game starts and removes it when Play is
        // destroyed at the closing brace, which is why the checks for its removal stand after the
        // scope.
        FPlayTest Play;
        EXPECT_TRUE(Play.GameInstance()->GetSubsystem<UKPNetCompatSubsystem>()->HasInstalledOverride());
        EXPECT_EQ(FNetworkVersion::GetLocalNetworkVersion(), UKPNetCompatSubsystem::ComputeNetworkVersion(GetCompatId()));
    }
    EXPECT_FALSE(FNetworkVersion::GetLocalNetworkVersionOverride().IsBound());
    EXPECT_EQ(FNetworkVersion::GetLocalNetworkVersion(), Plain);

    // The setting has to change before the game is built, since the override is installed during
    // start-up.
    GetMutableDefault<UKPCoopSettings>()->bOverrideNetworkVersion = false;
    {
        FPlayTest Play;
        EXPECT_FALSE(Play.GameInstance()->GetSubsystem<UKPNetCompatSubsystem>()->HasInstalledOverride());
        EXPECT_EQ(FNetworkVersion::GetLocalNetworkVersion(), Plain);
    }
    // The settings object outlives this test, so later games need the default back.
    GetMutableDefault<UKPCoopSettings>()->bOverrideNetworkVersion = true;

    // Somebody else's override stays.
    FNetworkVersion::GetLocalNetworkVersionOverride().BindLambda([] { return 77u; });
    {
        FPlayTest Play;
        EXPECT_FALSE(Play.GameInstance()->GetSubsystem<UKPNetCompatSubsystem>()->HasInstalledOverride());
        EXPECT_EQ(FNetworkVersion::GetLocalNetworkVersion(), 77u);
    }
    // The foreign override is still bound after the game has ended: the subsystem removes only an
    // override that it installed itself.
    EXPECT_EQ(FNetworkVersion::GetLocalNetworkVersion(), 77u);
    // The test's own override must go too, or every later test in this process would see version
    // 77.
    FNetworkVersion::GetLocalNetworkVersionOverride().Unbind();
    FNetworkVersion::InvalidateNetworkChecksum();
}

// A player's co-op id is made once and kept in the user settings, so the next run (and the host it joins)
// knows the same player.
TEST(CoopClient, ANewPlayerIdIsKeptForTheNextRun)
{
    // Declared outside the scope so that the id outlives the first game and can be compared with
    // the second one's.
    FString First;
    {
        FPlayTest Play;
        First = Play.GameInstance()->GetSubsystem<UKPCoopClientSubsystem>()->GetPlayerId();
    }
    EXPECT_EQ(First.Len(), 32);
    EXPECT_EQ(First, First.ToLower());
    // Drops the settings held in memory, so the second game has to read them from disk. Without
    // this the id could match although it was never saved.
    FConfigCache::Get().Unload(GGameUserSettingsIni);
    FPlayTest Again;
    EXPECT_EQ(Again.GameInstance()->GetSubsystem<UKPCoopClientSubsystem>()->GetPlayerId(), First);
}

// A crew member's game in pool mode: the displayed funds are the pool, delivery income is claimed, running
// costs are limited by what the pool still holds, everything else is not applied.
class CoopPoolMoneyTest : public ::testing::Test
{
protected:
    // The player's own funds are set to 900 once the session runs. A test can then tell them from
    // the pool, which starts at 0, and see them come back when the session ends.
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld& World) { World.GameModeOverride = AKPGameModeCoop::StaticClass(); }, TEXT("PlayTestLevel"),
                            CoopTestJoinOptions(TEXT("Hosty"), TEXT("host-1")));
        Coop = Play.GameInstance()->GetSubsystem<UKPCoopClientSubsystem>();
        Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        State = Play.World()->GetGameState<AKPGameStateCoop>();
        Economy->FundsGBP = 900.f;
    }
    // The clock override and the default map are global to the process, and a session changes that
    // map, so both are reset even when a test fails.
    void TearDown() override
    {
        FPlatformTime::ClearTestOverride();
        UGameMapsSettings::SetGameDefaultMap(FString());
    }

    // Play owns the game that the pointers below lead into. Coop and Economy belong to the game
    // instance and are used across level changes; State belongs to the world, so the tests read it
    // only before they open another level.
    FPlayTest Play;
    UKPCoopClientSubsystem* Coop = nullptr;
    USorvoEconomySubsystem* Economy = nullptr;
    AKPGameStateCoop* State = nullptr;
};

TEST_F(CoopPoolMoneyTest, TheDisplayedFundsAreThePoolForTheWholeSession)
{
    ASSERT_TRUE(Coop && Economy && State);
    EXPECT_TRUE(Coop->IsSessionActive());
    EXPECT_TRUE(Economy->IsCoopPoolMode());
    // The pool is empty, so 0 is shown although the player owns 900.
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 0.f);
    // A lost connection lands in the main menu.
    EXPECT_EQ(UKPCoopClientSubsystem::GetReturnMap(), FString(TEXT("/Game/Levels/L_MainMenu")));
    EXPECT_EQ(UGameMapsSettings::GetGameDefaultMap(), UKPCoopClientSubsystem::GetReturnMap());
    TArray<TPair<float, float>> Announced;
    Economy->OnFundsChanged.AddLambda([&](float Funds, float Change) { Announced.Add({Funds, Change}); });
    AKPGameModeCoop* Mode = AKPGameModeCoop::Get(Play.World());
    KPCoop::AwardCrewIncome(Play.World(), 12.5f, TEXT("contract: Glass run"));
    // 0.004 credits are 0.4 units, which round to nothing: no pool change, no ledger line and no
    // announcement.
    KPCoop::AwardCrewIncome(Play.World(), 0.004f, TEXT("too little"));
    EXPECT_EQ(State->PoolUnits, 1250);
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 12.5f);
    ASSERT_EQ(Announced.Num(), 1);
    EXPECT_FLOAT_EQ(Announced[0].Value, 12.5f);
    ASSERT_EQ(State->LedgerTail.Num(), 1);
    // Income of the whole crew is booked under "Crew" and not under a player's name.
    EXPECT_EQ(State->LedgerTail[0].PlayerName, FString(TEXT("Crew")));
    // Near the cap the pool stops at 10^15; the ledger shows the full amount.
    Mode->GetSession()->PoolUnits = KPCoop::MaxPoolUnits - 100;
    // 50,000 units are awarded with room for just 100, so the pool stops at its cap. The line has
    // the same name and text as the first award, so the two merge to 51,250.
    KPCoop::AwardCrewIncome(Play.World(), 500.f, TEXT("contract: Glass run"));
    EXPECT_EQ(State->PoolUnits, KPCoop::MaxPoolUnits);
    EXPECT_EQ(State->LedgerTail.Last().AmountUnits, 1250 + 50000) << "merged with the line before";
    // The session over (the next level is a solo one), the player's own funds again from its first frame.
    Play.OpenBuiltLevel([](UWorld&) {}, TEXT("SoloAfterTheSession"));
    Play.Step(1);
    EXPECT_FALSE(Coop->IsSessionActive());
    EXPECT_FALSE(Economy->IsCoopPoolMode());
    // The 900 come back unchanged: nothing awarded to the pool has touched the player's own funds.
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 900.f);
    EXPECT_EQ(Coop->GetCrewGameState(), nullptr);
}

TEST_F(CoopPoolMoneyTest, TheGameStateCarriesTheLedgersTailAndTheNewestFewAsTheIncomeFeed)
{
    AKPGameModeCoop* Mode = AKPGameModeCoop::Get(Play.World());
    ASSERT_NE(Mode, nullptr);
    for (int32 Line = 1; Line <= 10; ++Line)
    {
        // Merging is off, so ten calls are sure to give ten lines.
        Mode->AddLedgerEntry(TEXT("Ann"), FString::Printf(TEXT("Sale %d"), Line), Line * 100, /*bMerge=*/false);
    }
    // Entries added to the session reach the game state with this call, so it comes before each
    // look at State.
    Mode->SyncReplicatedState();
    ASSERT_EQ(State->LedgerTail.Num(), 10) << "a tail of 40 holds all ten";
    EXPECT_EQ(State->LedgerTail[0].What, FString(TEXT("Sale 1")));
    // The feed holds the six newest lines, oldest first: of ten sales those are 5 to 10.
    ASSERT_EQ(State->IncomeFeed.Num(), 6);
    EXPECT_EQ(State->IncomeFeed[0].What, FString(TEXT("Sale 5")));
    EXPECT_EQ(State->IncomeFeed.Last().What, FString(TEXT("Sale 10")));
    // Lines of one player and text merge within 10 s; a charge never merges into an income.
    Mode->AddLedgerEntry(TEXT("Ann"), TEXT("Sale 10"), 50, true);
    // The 50 joins "Sale 10", 1000 + 50 = 1050 at index 9, while the -50 gets a line of its own as
    // the eleventh.
    Mode->AddLedgerEntry(TEXT("Ann"), TEXT("Sale 10"), -50, true);
    Mode->SyncReplicatedState();
    EXPECT_EQ(State->LedgerTail.Num(), 11);
    EXPECT_EQ(State->LedgerTail[9].AmountUnits, 1050);
}

TEST_F(CoopPoolMoneyTest, IncomeIsClaimedAndABonusOnlyRightAfterADelivery)
{
    using ECat = ECompanyTransactionCategory;
    // The clock is set by hand because a bonus is accepted or not by the time since the last
    // delivery.
    FPlatformTime::SetTestOverride(1000.0);
    // The whole amount is reported as taken, but just 1000 units are claimed: the part below a
    // unit is left out.
    EXPECT_FLOAT_EQ(Economy->AddCreditsWithCategory(10.005f, ECat::WasteSale, TEXT("Harbour Recycling")), 10.005f);
    FPlatformTime::SetTestOverride(1003.5);
    // 3.5 seconds after the sale is too late for a bonus, so nothing is taken.
    EXPECT_FLOAT_EQ(Coop->HandlePoolMoneyChange(5.f, ECat::Bonus, TEXT("late bonus")), 0.f);
    FPlatformTime::SetTestOverride(1005.0);
    Coop->HandlePoolMoneyChange(1.f, ECat::ContainerHaulage, TEXT("haul"));
    FPlatformTime::SetTestOverride(1007.0);
    // Two seconds after the haul the bonus is accepted. The sale is seven seconds old by then, so
    // it must be the haul that allows it: container haulage counts as a delivery too.
    EXPECT_FLOAT_EQ(Coop->HandlePoolMoneyChange(5.f, ECat::Bonus, TEXT("streak bonus")), 5.f);
    EXPECT_FLOAT_EQ(Coop->HandlePoolMoneyChange(3.f, ECat::Other, TEXT("found")), 0.f);
    // The two are the late bonus and the "Other" amount, a category that is never claimed.
    EXPECT_EQ(Coop->GetUnclaimedIncomeChanges(), 2);
    const TMap<uint8, int64>& Income = Coop->GetPendingIncome();
    EXPECT_EQ(Income.FindRef(uint8(ECat::WasteSale)), 1000);
    EXPECT_EQ(Income.FindRef(uint8(ECat::ContainerHaulage)), 100);
    EXPECT_EQ(Income.FindRef(uint8(ECat::Bonus)), 500);
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 0.f) << "the pool moves only when the host takes a claim";
    // They leave through the local player's link, one claim per category, with ids one after another.
    const int64 Before = Coop->GetLastClaimId();
    Coop->FlushMoneyClaims();
    // Three categories are pending, so three claims leave, and the last id moves on by three.
    EXPECT_EQ(Coop->GetIncomeClaimsSent(), 3);
    EXPECT_EQ(Coop->GetLastClaimId(), Before + 3);
    EXPECT_TRUE(Coop->GetPendingIncome().IsEmpty());
    Coop->HandlePoolMoneyChange(2.f, ECat::WasteSale, TEXT("Harbour Recycling"));
    Coop->HandlePoolMoneyChange(4.f, ECat::ContainerHaulage, TEXT("haul"));
    Coop->FlushMoneyClaims();
    EXPECT_EQ(Coop->GetIncomeClaimsSent(), 5);
    EXPECT_EQ(Coop->GetLastClaimId(), Before + 5) << "two categories, two claims, never an id twice";
}

TEST_F(CoopPoolMoneyTest, NothingIsSentOnceTheWorldIsNoCrewWorldAnyMore)
{
    using ECat = ECompanyTransactionCategory;
    Play.Step(1);
    ASSERT_TRUE(Coop->IsSessionActive());
    // The counters are noted before any money moves, so a claim sent during the level change would
    // show up below.
    const int32 Sent = Coop->GetIncomeClaimsSent();
    const int32 Costs = Coop->GetRunningCostsSent();
    State->PoolUnits = 5000;
    // One income and one cost are queued and deliberately not flushed, so that the level change
    // finds both still waiting.
    Economy->AddCreditsWithCategory(10.f, ECat::WasteSale, TEXT("Harbour Recycling"));
    Economy->AddCreditsWithCategory(-5.f, ECat::Fuel, TEXT("Fuel: 5 L"));
    ASSERT_FALSE(Coop->GetPendingIncome().IsEmpty());
    Play.OpenBuiltLevel([](UWorld&) {}, TEXT("SoloAfterTheClaims"));
    // Sixty steps give a late flush time to happen. What was pending must be dropped, neither sent
    // nor kept for the next session.
    Play.Step(60);
    EXPECT_FALSE(Coop->IsSessionActive());
    EXPECT_TRUE(Coop->GetPendingIncome().IsEmpty());
    EXPECT_TRUE(Coop->GetPendingRunningCosts().IsEmpty());
    EXPECT_EQ(Coop->GetIncomeClaimsSent(), Sent);
    EXPECT_EQ(Coop->GetRunningCostsSent(), Costs);
}

// What a charge takes from the pool is what the member sees and what the host is asked to book: no more
// than the pool holds after the charges still on their way, the rest not charged at all.
TEST_F(CoopPoolMoneyTest, RunningCostsTakeOnlyWhatThePoolCoversAndAskTheHostForExactlyThat)
{
    using ECat = ECompanyTransactionCategory;
    State->PoolUnits = 5000; // 50 credits
    // The pool is set directly in this test, so the client is told by hand; the first argument is
    // the new total and the second the change.
    Coop->HandlePoolUnitsChanged(5000, 0);
    // 80 credits are asked for and 50 are there, so -50 is returned and 5000 units are queued for
    // the host.
    EXPECT_FLOAT_EQ(Coop->HandlePoolMoneyChange(-80.f, ECat::Repair, TEXT("Repair: body")), -50.f);
    EXPECT_EQ(Coop->GetPendingRunningCosts().FindRef(uint8(ECat::Repair)), 5000);
    // Shown at once: the pool on the member's screen is what is left of it.
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 0.f);
    // Nothing is left for the next charges: they take nothing and nothing of them goes to the host.
    EXPECT_FLOAT_EQ(Coop->HandlePoolMoneyChange(-10.f, ECat::Fuel, TEXT("Fuel: 10 L")), 0.f);
    EXPECT_FLOAT_EQ(Coop->HandlePoolMoneyChange(-20.f, ECat::Fine, TEXT("Speeding")), 0.f);
    // Spending the host alone may book is not applied at all.
    EXPECT_FLOAT_EQ(Coop->HandlePoolMoneyChange(-20.f, ECat::Upgrade, TEXT("Upgrade")), 0.f);
    // The three refused charges leave no entry behind, not even one of zero, so a single charge is
    // sent.
    EXPECT_EQ(Coop->GetPendingRunningCosts().Num(), 1);
    Coop->FlushMoneyClaims();
    EXPECT_EQ(Coop->GetRunningCostsSent(), 1);

    // The host's pool shows the charge: not news twice. Income refills it, and a charge within it is taken
    // whole; two categories of one moment leave as their own charges.
    State->PoolUnits = 0;
    // The host has now booked the 5000 units. The funds stay at 0 instead of falling to -50,
    // because the charge on its way is settled and not subtracted a second time.
    Coop->HandlePoolUnitsChanged(0, -5000);
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 0.f);
    State->PoolUnits = 3000;
    Coop->HandlePoolUnitsChanged(3000, 3000);
    // Of 30 credits the fuel takes 5 and then 10, which leaves 15, so the fine of 20 is cut to 15.
    EXPECT_FLOAT_EQ(Coop->HandlePoolMoneyChange(-5.f, ECat::Fuel, TEXT("Fuel: 5 L")), -5.f);
    EXPECT_FLOAT_EQ(Coop->HandlePoolMoneyChange(-10.f, ECat::Fuel, TEXT("Fuel: 10 L")), -10.f);
    EXPECT_FLOAT_EQ(Coop->HandlePoolMoneyChange(-20.f, ECat::Fine, TEXT("Speeding")), -15.f);
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 0.f);
    const TMap<uint8, int64>& Costs = Coop->GetPendingRunningCosts();
    EXPECT_EQ(Costs.FindRef(uint8(ECat::Fuel)), 1500);
    EXPECT_EQ(Costs.FindRef(uint8(ECat::Fine)), 1500);
    // The two fuel charges add up to 1500 units, but the label is that of the latest one.
    EXPECT_EQ(Coop->GetPendingRunningCostLabels().FindRef(uint8(ECat::Fuel)), FString(TEXT("Fuel: 10 L")));
    Coop->FlushMoneyClaims();
    // One charge from before and two now, one for each category, make three.
    EXPECT_EQ(Coop->GetRunningCostsSent(), 3);
    EXPECT_EQ(Coop->GetPendingRunningCostTotal(), 0);
}

// The host's answers to one player, on that player's machine.
TEST_F(CoopPoolMoneyTest, TheHostsAnswersReachThePlayersChatAndTruck)
{
    UKPCoopControllerComponent* Link = Play.PlayerController()->FindComponentByClass<UKPCoopControllerComponent>();
    ASSERT_NE(Link, nullptr);
    // The warning shows whole seconds: 29.5 is announced as 30.
    Link->ClientAfkWarning(29.5f);
    ASSERT_FALSE(Coop->GetChatHistory().IsEmpty());
    EXPECT_EQ(Coop->GetChatHistory().Last().Text,
              FString(TEXT("Are you still there? You'll be removed for inactivity in 30 seconds unless you drive or press a key.")));
    EXPECT_GT(Coop->AfkWarningDeadline, 29.f);
    const int32 Lines = Coop->GetChatHistory().Num();
    // Zero seconds withdraws the warning: the deadline is cleared and no chat line is added.
    Link->ClientAfkWarning(0.f);
    EXPECT_EQ(Coop->AfkWarningDeadline, 0.f);
    EXPECT_EQ(Coop->GetChatHistory().Num(), Lines);

    // A confirmed tier that is not the next one leaves the truck as it is, but counts.
    ASorvoVanPawn* Van = KPCoop::GetLocalVan(Play.World());
    ASSERT_TRUE(Van && Van->GetUpgradeComponent());
    const int32 Tier = Van->GetUpgradeComponent()->GetCurrentTierIndex(EUpgradeCategory::Engine);
    int32 Changes = 0;
    Coop->OnSessionStateChanged.AddLambda([&] { ++Changes; });
    // Tiers go up one at a time. Tier + 2 would skip one, so the truck keeps its tier although the
    // purchase is counted and announced.
    Link->ClientPurchaseResult(uint8(EUpgradeCategory::Engine), Tier + 2, true, FString());
    EXPECT_EQ(Van->GetUpgradeComponent()->GetCurrentTierIndex(EUpgradeCategory::Engine), Tier);
    EXPECT_EQ(Coop->GetAppliedPurchases(), 1);
    EXPECT_EQ(Changes, 1);
    Link->ClientPurchaseResult(uint8(EUpgradeCategory::Engine), Tier + 1, false, TEXT("Not enough in the crew pool (needs 50)."));
    EXPECT_EQ(Link->FailedPurchases, 1);
    // A refused purchase shows the host's reason word for word, without anything put before it.
    EXPECT_EQ(Coop->GetChatHistory().Last().Text, FString(TEXT("Not enough in the crew pool (needs 50).")));
    Link->ClientSessionEnding(12.f, TEXT("The owner ended the session."));
    EXPECT_EQ(Coop->SessionEndReason, FString(TEXT("The owner ended the session.")));
    Link->ClientChatCleared();
    EXPECT_TRUE(Coop->GetChatHistory().IsEmpty());
}
} // namespace
