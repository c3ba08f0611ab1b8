/*
 * Feeds chat lines, list results and session listings straight into the co-op services and checks
 * the state they leave behind, with no second machine involved. Tests that need a game call
 * UseOwnSavedDir before they construct FPlayTest, then fetch the subsystem from that play
 * session's game instance; the session state test gets by with a bare object. Small builders
 * supply chat lines and listings, so each case shows just the values it turns on. The config cache
 * and the platform clock override are reached globally and outlive a play session, so tests that
 * change them put them back before they end.
 */
#include <gtest/gtest.h>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPMultiplayerMenuWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPSessionBrowserSubsystem.h"
#include "Kelpmoor/Coop/KPNetCompatSubsystem.h"
#include "Kelpmoor/Coop/KPSessionState.h"
#include "Kelpmoor/UI/Screens/ContractsWidget.h"
#include "Kelpmoor/UI/Screens/FleetManagementWidget.h"
#include "Kelpmoor/UI/Screens/PremiumShopWidget.h"
#include "Kelpmoor/UI/Screens/ShowroomWidget.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
// Leaves FilteredText and ReceivedAt at their defaults; HandleChatLine has to fill them in, which
// is what the chat test looks for.
FKPChatLine Line(EKPChatKind Kind, const TCHAR* Sender, const TCHAR* Text)
{
    FKPChatLine Out;
    Out.Kind = Kind;
    Out.SenderId = Sender;
    Out.Text = Text;
    return Out;
}

TEST(CoopChat, MutedPlayersAreDroppedButSystemLinesAreKept)
{
    UseOwnSavedDir();
    FPlayTest Play;
    UKPCoopClientSubsystem* Coop = Play.GameInstance()->GetSubsystem<UKPCoopClientSubsystem>();
    ASSERT_NE(Coop, nullptr);
    EXPECT_EQ(Coop->GetChatHistoryLimit(), 100);
    int32 Notified = 0;
    Coop->OnChatChanged.AddLambda([&] { ++Notified; });

    // Muting raises one notification of its own. Player ids compare without case: muting "p2" also
    // drops a line from "P2", and unmuting "P2" further down lets "p2" speak again.
    Coop->SetMuted(true, TEXT("p2"));
    EXPECT_EQ(Notified, 1);
    Coop->HandleChatLine(Line(EKPChatKind::Player, TEXT("P2"), TEXT("spam")));
    Coop->HandleChatLine(Line(EKPChatKind::Owner, TEXT("p2"), TEXT("owner spam")));
    Coop->HandleChatLine(Line(EKPChatKind::System, TEXT("p2"), TEXT("p2 joined")));
    Coop->HandleChatLine(Line(EKPChatKind::Player, TEXT("p3"), TEXT("hello")));
    ASSERT_EQ(Coop->GetChatHistory().Num(), 2);
    EXPECT_EQ(Coop->GetChatHistory()[0].FilteredText, FString(TEXT("p2 joined")));
    // One notification for the mute plus one for each of the two kept lines. ChatChangeCount stays
    // at 2 because the mute is not a new line, and the dropped lines raise nothing.
    EXPECT_EQ(Notified, 3);
    EXPECT_EQ(Coop->UnreadCount, 2);
    EXPECT_EQ(Coop->ChatChangeCount, 2);
    // The filtered copy is always made.
    Coop->HandleChatLine(Line(EKPChatKind::Player, TEXT("p3"), TEXT("sh1t happens")));
    // Text keeps what was typed and the mask goes into FilteredText, so turning the filter off can
    // still show the original.
    EXPECT_EQ(Coop->GetChatHistory().Last().Text, FString(TEXT("sh1t happens")));
    EXPECT_EQ(Coop->GetChatHistory().Last().FilteredText, FString(TEXT("**** happens")));
    EXPECT_GT(Coop->GetChatHistory().Last().ReceivedAt, 0.0);
    Coop->SetMuted(false, TEXT("P2"));
    Coop->HandleChatLine(Line(EKPChatKind::Player, TEXT("p2"), TEXT("back")));
    EXPECT_EQ(Coop->GetChatHistory().Last().Text, FString(TEXT("back")));
    Coop->ClearChatHistory();
    EXPECT_TRUE(Coop->GetChatHistory().IsEmpty());
    EXPECT_EQ(Coop->UnreadCount, 0);

    // The history was just cleared, so 150 lines meet a limit of 100: the count stops there and
    // the newest line, "149", must still be the last.
    for (int32 Index = 0; Index < 150; ++Index)
    {
        // The temporary string lives until the end of this statement, and Line has copied its
        // characters by then.
        Coop->HandleChatLine(Line(EKPChatKind::Player, TEXT("p3"), *FString::FromInt(Index)));
    }
    ASSERT_EQ(Coop->GetChatHistory().Num(), 100);
    EXPECT_EQ(Coop->GetChatHistory().Last().Text, FString(TEXT("149")));
}


TEST(CoopChat, TheChatPreferencesAreStoredInTheUserSettings)
{
    UseOwnSavedDir();
    FPlayTest Play;
    UKPCoopClientSubsystem* Coop = Play.GameInstance()->GetSubsystem<UKPCoopClientSubsystem>();
    ASSERT_NE(Coop, nullptr);
    EXPECT_TRUE(Coop->IsProfanityFilterOn());
    Coop->SetProfanityFilter(false);
    Coop->SetChatDisplayMode(EKPChatDisplayMode::Hidden);
    // Both start at values other than the expected ones, so a read that left them untouched would
    // fail the checks below.
    bool bFilter = true;
    int32 Mode = 0;
    ASSERT_TRUE(FConfigCache::Get().GetBool(TEXT("KPCoop"), TEXT("ProfanityFilter"), bFilter, GGameUserSettingsIni));
    ASSERT_TRUE(FConfigCache::Get().GetInt(TEXT("KPCoop"), TEXT("ChatDisplayMode"), Mode, GGameUserSettingsIni));
    EXPECT_FALSE(bFilter);
    // The display mode is stored as the enum's number, and Hidden is 2; renumbering the enum would
    // change what saved settings mean.
    EXPECT_EQ(Mode, 2);
    EXPECT_FALSE(Coop->IsProfanityFilterOn());
    EXPECT_EQ(Coop->GetChatDisplayMode(), EKPChatDisplayMode::Hidden);
    Coop->SetProfanityFilter(true);
    Coop->SetChatDisplayMode(EKPChatDisplayMode::Docked);
}

TEST(CoopSession, SessionStateHandsOutIdsFromOneAndRefusesSecondClaims)
{
    UKPSessionState* Session = NewObject<UKPSessionState>();
    EXPECT_EQ(Session->Ledger.Capacity, 200);
    EXPECT_EQ(Session->TakeCrewVehicleId(), 1);
    EXPECT_EQ(Session->TakeCrewVehicleId(), 2);
    // Request ids have a counter of their own: the first is 1 although two vehicle ids are already
    // taken.
    EXPECT_EQ(Session->TakeRequestId(), 1);

    bool bCreated = false;
    Session->FindOrAddMember(TEXT("p-ann"), TEXT("Ann"), 0.0, bCreated);
    Session->CollectedOneShot.Add(TEXT("/Game/L_World.Bin_4"), TEXT("p-ann"));
    // "p-gone" is never added as a member, so there is no name to look up and the refusal falls
    // back to "someone else".
    Session->CollectedOneShot.Add(TEXT("/Game/L_World.Bin_5"), TEXT("p-gone"));

    // An unset result means the claim may go ahead; a set one carries the reason for refusing.
    EXPECT_FALSE(Session->GetClaimRefusal(TEXT("/Game/L_World.Bin_6"), true).IsSet());
    // Item paths compare without case.
    EXPECT_EQ(Session->GetClaimRefusal(TEXT("/game/l_world.bin_4"), true).Get(FString()),
              FString(TEXT("already collected by Ann")));
    EXPECT_EQ(Session->GetClaimRefusal(TEXT("/Game/L_World.Bin_5"), true).Get(FString()),
              FString(TEXT("already collected by someone else")));
    // With false as the second argument the refusal says nothing about who collected the item.
    EXPECT_EQ(Session->GetClaimRefusal(TEXT("/Game/L_World.Bin_5"), false).Get(FString()),
              FString(TEXT("already collected")));
}

TEST(CoopBridge, SoloOnlyScreensAndTheirNotices)
{
    EXPECT_TRUE(KPCoop::IsSoloOnlyScreen(UShowroomWidget::StaticClass()));
    EXPECT_TRUE(KPCoop::IsSoloOnlyScreen(UPremiumShopWidget::StaticClass()));
    EXPECT_FALSE(KPCoop::IsSoloOnlyScreen(UContractsWidget::StaticClass()));
    EXPECT_FALSE(KPCoop::IsSoloOnlyScreen(nullptr));

    const FKPChatLine Fleet = KPCoop::MakeSoloOnlyScreenNotice(UFleetManagementWidget::StaticClass());
    EXPECT_EQ(Fleet.Kind, EKPChatKind::System);
    EXPECT_TRUE(Fleet.Text.StartsWith(TEXT("In a session the crew shares one fleet")));
    EXPECT_TRUE(KPCoop::MakeSoloOnlyScreenNotice(UPremiumShopWidget::StaticClass())
                    .Text.StartsWith(TEXT("That's part of your solo career")));

    UseOwnSavedDir();
    FPlayTest Play;
    EXPECT_FALSE(KPCoop::IsCoopWorld(nullptr));
    EXPECT_FALSE(KPCoop::IsCoopWorld(Play.OpenBuiltLevel([](UWorld&) {})));
}

TEST(SessionBrowser, WatchersNeverGoBelowZeroAndTheFirstRefreshes)
{
    UseOwnSavedDir();
    FPlayTest Play;
    UKPSessionBrowserSubsystem* Browser = Play.GameInstance()->GetSubsystem<UKPSessionBrowserSubsystem>();
    // Were the count to drop to -1 here, the first real watcher would only bring it back to 0 and
    // would not count as the first.
    Browser->SetWatching(false);
    EXPECT_EQ(Browser->GetWatcherCount(), 0);
    Browser->HandleListResult(false, {}, TEXT("unreachable"));
    EXPECT_GT(Browser->GetNextRefreshAt(), 0.0);
    // The failed result pushed the next refresh into the future; going from no watchers to one
    // sets it back to 0.0, so the list is due at once.
    Browser->SetWatching(true);
    EXPECT_EQ(Browser->GetNextRefreshAt(), 0.0);
    Browser->HandleListResult(false, {}, TEXT("unreachable"));
    Browser->SetWatching(true);
    EXPECT_EQ(Browser->GetWatcherCount(), 2);
    EXPECT_GT(Browser->GetNextRefreshAt(), 0.0) << "a second watcher does not cut the back-off short";
}
} // namespace

namespace
{
// A negative HeartbeatAgo gives a timestamp of 0, a listing with no heartbeat. The compat id is
// this build's own, so no case turns on a version mismatch.
FKPSessionListing Listing(int32 Players, bool bPublic, int64 HeartbeatAgo)
{
    FKPSessionListing Out;
    Out.SessionId = TEXT("s1");
    Out.Players = Players;
    Out.bPublic = bPublic;
    Out.CompatId = GetCompatId();
    Out.LastHeartbeatUnix = HeartbeatAgo < 0 ? 0 : FDateTime::UtcNow().ToUnixTimestamp() - HeartbeatAgo;
    return Out;
}

FString CoopButtonLabel(const USorvoMenuButton* Button)
{
    return Button->LabelTextBlock ? Button->LabelTextBlock->GetText().ToString() : FString();
}
} // namespace

TEST(CoopMultiplayerButton, PulsesAndSaysSoWhileAJoinableSessionIsLive)
{
    UseOwnSavedDir();
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UKPSessionBrowserSubsystem* Browser = Play.GameInstance()->GetSubsystem<UKPSessionBrowserSubsystem>();
    ASSERT_NE(Browser, nullptr);
    USorvoMenuButton* Button = NewObject<USorvoMenuButton>(Play.PlayerController());
    Button->SetLabel(FText::FromString(TEXT("Multiplayer")));
    Button->Initialize();
    AnimateMultiplayerButton(nullptr, Play.World()); // no button: nothing

    // Only a public session with a free seat and a recent heartbeat counts.
    const FKPSessionListing NotLive[] = {Listing(6, true, 5), Listing(1, false, 5), Listing(1, true, 60), Listing(1, true, -1)};
    // Each entry fails one condition: six players leave no free seat, the second is private, the
    // third was last heard from 60 s ago and the fourth has no heartbeat.
    for (const FKPSessionListing& Entry : NotLive)
    {
        Browser->Sessions = {Entry};
        FPlatformTime::SetTestOverride(10.5);
        AnimateMultiplayerButton(Button, Play.World());
        EXPECT_EQ(GetMultiplayerButtonState(Button), 0);
        EXPECT_EQ(CoopButtonLabel(Button), TEXT("Multiplayer"));
        // The watch time is recorded even when no session is live.
        EXPECT_DOUBLE_EQ(Browser->LastWatchedAt, 10.5);
    }

    // Live: the label changes once and the button pulses one cycle every 2 seconds.
    Browser->Sessions = {Listing(2, true, 5)};
    // 20.5 s is 0.5 s into a 2 s cycle, a quarter of the way: the peak, with scale 1.06 and full
    // opacity.
    FPlatformTime::SetTestOverride(20.5);
    AnimateMultiplayerButton(Button, Play.World());
    EXPECT_EQ(GetMultiplayerButtonState(Button), 1);
    EXPECT_EQ(CoopButtonLabel(Button), TEXT("Multiplayer  (a game is on!)"));
    EXPECT_NEAR(Button->RenderTransform.Scale.X, 1.06, 1e-4);
    EXPECT_NEAR(Button->GetRenderOpacity(), 1.0, 1e-4);
    // A marker text: if the next call rewrote the label without a change of state, it would be
    // lost.
    Button->SetLabel(FText::FromString(TEXT("kept")));
    // 1.5 s into the cycle, three quarters of the way: the trough, with scale 1.00 and opacity
    // 0.8.
    FPlatformTime::SetTestOverride(21.5);
    AnimateMultiplayerButton(Button, Play.World());
    EXPECT_EQ(CoopButtonLabel(Button), TEXT("kept")); // same state: the label is left alone
    EXPECT_NEAR(Button->RenderTransform.Scale.Y, 1.00, 1e-4);
    EXPECT_NEAR(Button->GetRenderOpacity(), 0.8, 1e-4);

    // Reduced motion: still, with its own label; then back to no session.
    FConfigCache::Get().SetBool(TEXT("KPCoop"), TEXT("ReducedMotion"), true, GGameUserSettingsIni);
    // The clock still stands at 21.5, where the pulse would give opacity 0.8, so 1.0 shows that
    // the motion has stopped. Going from state 1 to 2 also replaces the "kept" label.
    AnimateMultiplayerButton(Button, Play.World());
    EXPECT_EQ(GetMultiplayerButtonState(Button), 2);
    EXPECT_EQ(CoopButtonLabel(Button), TEXT("Multiplayer  - LIVE GAME ON"));
    EXPECT_NEAR(Button->RenderTransform.Scale.X, 1.0, 1e-6);
    EXPECT_NEAR(Button->GetRenderOpacity(), 1.0, 1e-6);
    FConfigCache::Get().SetBool(TEXT("KPCoop"), TEXT("ReducedMotion"), false, GGameUserSettingsIni);
    Browser->Sessions.Empty();
    AnimateMultiplayerButton(Button, Play.World());
    EXPECT_EQ(GetMultiplayerButtonState(Button), 0);
    EXPECT_EQ(CoopButtonLabel(Button), TEXT("Multiplayer"));
    // Without this, later tests in the same process would read a clock frozen at 21.5.
    FPlatformTime::ClearTestOverride();
}
