// The crew's own widgets in a crew world of this machine (the co-op game mode on a built level, its player
// Ann the owner): the crew HUD's panel, banner, chat modes, chat input and pings, the chat lines' layout,
// the emoji picker, and the crew screen's tabs.
#include <gtest/gtest.h>

#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/DrawElements.h"
#include "Engine/UI/EditableTextBox.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/Input/Keys.h"
#include "Engine/UI/Geometry.h"
#include "Engine/UI/ProgressBar.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/VerticalBox.h"
#include "Game/Coop/CoopTestLogin.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Coop/KPChatLinesWidget.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPCrewHUDWidget.h"
#include "Kelpmoor/Coop/KPCrewScreenWidget.h"
#include "Kelpmoor/Coop/KPEmoji.h"
#include "Kelpmoor/Coop/KPEmojiPickerWidget.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Coop/KPPlayerStateCoop.h"
#include "Kelpmoor/Coop/KPSessionState.h"
#include "Kelpmoor/Coop/SKPChatLines.h"
#include "Kelpmoor/Coop/SKPEmojiPicker.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Support/PlayTest.h"
#include "Support/PrintFString.h"
#include "Support/WidgetTexts.h"

#include <algorithm>
#include <cmath>

namespace
{
// Text must not be null here, unlike in CrewHUDTextOf below. The specified colour comes back
// exactly as it was set, so the tests can compare it with ==.
FLinearColor CrewHUDColourOf(const UTextBlock* Text)
{
    return Text->ColorAndOpacity.SpecifiedColor;
}

// A null widget reads as an empty string, so a missing text block fails a comparison with expected
// words instead of crashing the test run.
FString CrewHUDTextOf(const UTextBlock* Text)
{
    return Text ? Text->GetText().ToString() : FString();
}

// The visible rows' texts.
TArray<FString> CrewHUDShown(const TArray<UCommonTextBlock*>& Rows)
{
    // The HUD keeps its rows and collapses the spare ones, so the array's length says nothing
    // about what is on screen. Indices here match those in Rows only while no earlier row is
    // collapsed; the colour checks that index FeedRows and CrewRows directly rely on that.
    TArray<FString> Texts;
    for (const UCommonTextBlock* Row : Rows)
        if (Row->GetVisibility() != ESlateVisibility::Collapsed) Texts.Add(CrewHUDTextOf(Row));
    return Texts;
}

// Opens a real level under the co-op game mode with Ann joined. The tests then write state
// straight into the game state, the host's session or the client subsystem and call
// HUD->Refresh(), or step the world where the widget's own timing is the point. Widget members are
// read directly to see the result.
class CrewHUDTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        // The subsystem belongs to the game instance, not to a world, so it can be fetched before
        // the level is opened.
        Client = Play.GameInstance()->GetSubsystem<UKPCoopClientSubsystem>();
        ASSERT_NE(Client, nullptr);
        // The URL's game option selects the co-op game mode for this level, and the join options
        // after it carry Ann's name and id, so she enters by login and not by a hand-made player
        // state. The empty lambda adds nothing to the level.
        ASSERT_NE(Play.OpenBuiltLevel([](UWorld&) {}, TEXT("CrewHUDLevel"),
                                      TEXT("?game=/Script/Kelpmoor.KPGameModeCoop") + CoopTestJoinOptions(TEXT("Ann"), TEXT("ann-1"))),
                  nullptr);
        Play.Step(2);
        Host = Play.World()->GetAuthGameMode<AKPGameModeCoop>();
        Crew = Play.World()->GetGameState<AKPGameStateCoop>();
        Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests use
        // these pointers without checking them again.
        ASSERT_TRUE(Host && Crew && Controller);
        HUD = Controller->CoopHUDWidget;
        ASSERT_NE(HUD, nullptr);
        Ann = Controller->GetPlayerState<AKPPlayerStateCoop>();
        ASSERT_NE(Ann, nullptr);
    }

    // The clock override is global to the process: left set, it would freeze time for the tests
    // that follow. TearDown also runs after a failed ASSERT, which a reset at the end of a test
    // body would miss.
    void TearDown() override { FPlatformTime::ClearTestOverride(); }

    // A chat line as the host sends it.
    void Say(EKPChatKind Kind, const FString& Sender, const FString& SenderId, const FString& Text)
    {
        FKPChatLine Line;
        // Ids start at 1 and keep rising through ClearChatHistory, so no two lines of one test
        // share an id.
        Line.LineId = ++LineIds;
        Line.Kind = Kind;
        Line.SenderName = Sender;
        Line.SenderId = SenderId;
        Line.Text = Text;
        Client->HandleChatLine(Line);
    }

    // A chat lines widget of Size painted now: its draw elements.
    FSlateWindowElementList PaintLines(UKPChatLinesWidget* Lines, FVector2D Size)
    {
        // The geometry has scale 1 and no offset, so drawn positions are the widget's own
        // coordinates. The 4000 x 4000 clip rectangle is far larger than the sizes painted.
        // Painting starts at layer 10, which puts the row backings on 10 and the words on 12; the
        // tests pick elements by those numbers.
        FSlateWindowElementList Elements;
        Lines->TakeWidget()->OnPaint(FPaintArgs(), FGeometry(Size, 1.f, FSlateRenderTransform()), FSlateRect(0, 0, 4000, 4000),
                                     Elements, 10, FWidgetStyle(), true);
        return Elements;
    }
    // A separate widget, built in the HUD's tree but not placed in a panel, so a test can change
    // bFadeOld or MaxLines without the HUD's own refresh setting them back.
    UKPChatLinesWidget* MakeLines()
    {
        return HUD->WidgetTree->ConstructWidget<UKPChatLinesWidget>(UKPChatLinesWidget::StaticClass());
    }

    // Play holds the game the tests run in; the pointers below are borrowed from it and filled in
    // by SetUp.
    FPlayTest Play;
    UKPCoopClientSubsystem* Client = nullptr;
    AKPGameModeCoop* Host = nullptr;
    AKPGameStateCoop* Crew = nullptr;
    AKelpmoorPlayerController* Controller = nullptr;
    AKPPlayerStateCoop* Ann = nullptr;
    UKPCrewHUDWidget* HUD = nullptr;
    int32 LineIds = 0;
};

// The text runs a chat paint drew (not their shadows), in order.
struct FCrewDrawnRun
{
    FString Text;
    FVector2D Position;
    FLinearColor Colour;
};
// TextLayer must be the layer of the words themselves, 12 when the paint came from PaintLines.
// Each word is its own run, so the run count is the number of words shown, tags and names
// included.
TArray<FCrewDrawnRun> CrewDrawnRuns(const FSlateWindowElementList& Elements, int32 TextLayer)
{
    TArray<FCrewDrawnRun> Runs;
    for (const FSlateDrawElement& E : Elements.GetElements())
        if (E.Type == ESlateDrawElementType::Text && E.Layer == TextLayer) Runs.Add({E.Text, E.GetPosition(), E.Tint});
    return Runs;
}
} // namespace

TEST_F(CrewHUDTest, TheCrewPanelShowsTheNewestFeedLinesTheFirstJobAndTheCrewByJoinOrder)
{
    const int64 Amounts[] = {-500, 100, 0, 200, -300, 400, 500};
    Crew->IncomeFeed.Reset();
    for (int32 I = 0; I < 7; ++I)
    {
        FKPLedgerEntry Entry;
        Entry.PlayerName = TEXT("Ann");
        Entry.What = FString::Printf(TEXT("line %d"), I + 1);
        Entry.AmountUnits = Amounts[I];
        Crew->IncomeFeed.Add(Entry);
    }
    Crew->Jobs.Reset();
    for (int32 I = 0; I < 3; ++I)
    {
        // Only the first job is spelled out, and the other two become "+2 more". 250 of 1000 kg
        // fills the bar to 0.25, and 250000 units read as 2,500.
        FKPCrewJob Job;
        Job.Title = I == 0 ? TEXT("Clear the kerbside backlog (1000 kg)") : TEXT("Later");
        Job.TargetKg = 1000.f;
        Job.ProgressKg = 250.f;
        Job.RewardUnits = 250000;
        Crew->Jobs.Add(Job);
    }
    // Joined in another order than the player array's.
    Ann->JoinOrder = 5;
    AKPPlayerStateCoop* Ben = Play.World()->SpawnActor<AKPPlayerStateCoop>();
    AKPPlayerStateCoop* Cat = Play.World()->SpawnActor<AKPPlayerStateCoop>();
    // A spawned player state may already have entered the array by itself; adding it again would
    // give that member two rows.
    for (AKPPlayerStateCoop* State : {Ben, Cat})
        if (!Crew->PlayerArray.Contains(State)) Crew->PlayerArray.Add(State);
    Cat->SetPlayerName(TEXT("Cat"));
    Cat->CoopPlayerId = TEXT("cat-1");
    Cat->JoinOrder = 9;
    Cat->TruckStatus = EKPTruckStatus::Disconnected;
    Ben->SetPlayerName(TEXT("Ben"));
    Ben->CoopPlayerId = TEXT("ben-1");
    // The join orders are Ben 2, Ann 5 and Cat 9, so Ben must come out above Ann although she was
    // in the world first.
    Ben->JoinOrder = 2;
    Ben->TruckStatus = EKPTruckStatus::Spawning;
    // 12.4 kg is shown as whole kilograms, 12, while 123456 units keep their hundredths as
    // 1,234.56.
    Ben->Contribution.CollectedKg = 12.4f;
    Ben->Contribution.EarnedUnits = 123456;
    Ann->TruckStatus = EKPTruckStatus::Driving;
    HUD->Refresh();

    EXPECT_EQ(CrewHUDShown(HUD->FeedRows), (TArray<FString>{TEXT("+0 Ann: line 3"), TEXT("+2 Ann: line 4"), TEXT("-3 Ann: line 5"),
                                                     TEXT("+4 Ann: line 6"), TEXT("+5 Ann: line 7")}));
    EXPECT_EQ(CrewHUDColourOf(HUD->FeedRows[0]), FLinearColor(0.45f, 0.85f, 0.45f, 1.f)) << "zero is a gain";
    EXPECT_EQ(CrewHUDColourOf(HUD->FeedRows[2]), FLinearColor(0.95f, 0.45f, 0.35f, 1.f));
    EXPECT_EQ(CrewHUDTextOf(HUD->JobText), FString(TEXT("JOB: Clear the kerbside backlog (1000 kg)  250 / 1000 kg  (+2,500)  +2 more")));
    EXPECT_FLOAT_EQ(HUD->JobBar->Percent, 0.25f);
    const TArray<FString> Rows = CrewHUDShown(HUD->CrewRows);
    ASSERT_EQ(Rows.Num(), 3) << *FString::Join(Rows, TEXT(" | "));
    EXPECT_EQ(Rows[0], FString(TEXT("Ben  arriving  12 kg  1,234.56")));
    // Only the start of Ann's row is compared, because the test doesn't set what she has earned.
    EXPECT_TRUE(Rows[1].StartsWith(TEXT("[OWNER] Ann  driving  0 kg  "))) << *Rows[1];
    EXPECT_EQ(Rows[2], FString(TEXT("Cat  away  0 kg  0")));
    EXPECT_EQ(CrewHUDColourOf(HUD->CrewRows[1]), FLinearColor(0.91f, 0.64f, 0.24f, 1.f)) << "my own row";
    EXPECT_EQ(CrewHUDColourOf(HUD->CrewRows[0]), FLinearColor(0.85f, 0.85f, 0.85f, 1.f));

    // A member who left with its place kept follows the crew, as away, with how long its place is kept.
    UKPSessionState* Session = Host->GetSession();
    // Members and Reservations are separate maps, so adding the reservation below can't move the
    // member that Dee refers to. A second add to Members could.
    FKPCrewMember& Dee = Session->Members.FindOrAdd(TEXT("dee-1"));
    Dee.PlayerId = TEXT("dee-1");
    Dee.PlayerName = TEXT("Dee");
    // 7 lies between Ann's 5 and Cat's 9, yet Dee is expected last: members known only by a kept
    // place come after those with a player state, whatever their join order. Cat is away too, but
    // still has a player state.
    Dee.JoinOrder = 7;
    Dee.Contribution.CollectedKg = 30.f;
    Dee.Contribution.EarnedUnits = 899;
    FKPReconnectSlot& Kept = Session->Reservations.FindOrAdd(TEXT("dee-1"));
    Kept.PlayerId = TEXT("dee-1");
    // The expiry is a moment in world time, not a duration. The remaining time shown depends on
    // when the row is built, so the checks below pin only the text on either side of it.
    Kept.ExpiresAt = Play.World()->GetTimeSeconds() + 600.0;
    // The session is the host's own record and the HUD reads the replicated game state, so the
    // change has to be copied across before the refresh.
    Host->SyncReplicatedState();
    HUD->Refresh();
    const TArray<FString> WithAway = CrewHUDShown(HUD->CrewRows);
    ASSERT_EQ(WithAway.Num(), 4) << *FString::Join(WithAway, TEXT(" | "));
    EXPECT_TRUE(WithAway[3].StartsWith(TEXT("Dee  away (place kept "))) << *WithAway[3];
    EXPECT_TRUE(WithAway[3].EndsWith(TEXT("  30 kg  8.99"))) << *WithAway[3];
    // Its place gone, it is no longer shown.
    Session->Reservations.Remove(TEXT("dee-1"));
    // Dee is still in Session->Members; only the reservation was removed. It is the kept place
    // that earns an away row, not having been a member.
    Host->SyncReplicatedState();
    HUD->Refresh();
    EXPECT_EQ(CrewHUDShown(HUD->CrewRows).Num(), 3);
    Crew->IncomeFeed.Reset();
    for (int32 I = 0; I < 2; ++I)
    {
        FKPLedgerEntry Entry;
        Entry.What = TEXT("line");
        Crew->IncomeFeed.Add(Entry);
    }
    Crew->Jobs.SetNum(1);

    // Fewer lines reuse the rows; a job of 0 kg has an empty bar.
    Crew->IncomeFeed.SetNum(2);
    // SetNum leaves exactly one job whatever the count was before, so Jobs[0] below exists, and
    // the "+n more" ending has nothing left to count.
    Crew->Jobs.SetNum(1);
    // A target of 0 would make progress / target a division by zero; the bar is expected to read 0
    // instead.
    Crew->Jobs[0].TargetKg = 0.f;
    HUD->Refresh();
    // All five row widgets are still there; the three without a line are merely collapsed.
    EXPECT_EQ(HUD->FeedRows.Num(), 5);
    EXPECT_EQ(CrewHUDShown(HUD->FeedRows).Num(), 2);
    EXPECT_FLOAT_EQ(HUD->JobBar->Percent, 0.f);
    EXPECT_FALSE(CrewHUDTextOf(HUD->JobText).Contains(TEXT("more")));
}

TEST_F(CrewHUDTest, WithoutACrewGameStateTheHUDHidesAndComesBackWithIt)
{
    ASSERT_EQ(HUD->Root->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
    // Only the world's reference is cleared. The actor itself stays, so the same game state can be
    // handed back below.
    Play.World()->SetGameState(nullptr);
    // No Refresh() call here: half a second of play has to be enough for the HUD's own periodic
    // refresh to notice the change.
    Play.StepSeconds(0.5);
    EXPECT_EQ(HUD->Root->GetVisibility(), ESlateVisibility::Collapsed);
    Play.World()->SetGameState(Crew);
    Play.StepSeconds(0.5);
    EXPECT_EQ(HUD->Root->GetVisibility(), ESlateVisibility::SelfHitTestInvisible) << "the next refresh brings it back";
}

TEST_F(CrewHUDTest, TheBannerWarnsOfInactivityFirstAndShowsAnEndUntilASecondAfterIt)
{
    // A deadline of 0 means none is set. The server clock has to be well past 1.5 s, or T - 1.5 in
    // the table could fall to zero or below and no longer stand for a deadline that has passed.
    Play.StepSeconds(2.5);
    const float T = static_cast<float>(Crew->GetServerWorldTimeSeconds());
    const struct
    {
        // Seconds left are rounded up for inactivity: 0.2 gives 1 and 4.5 gives 5. The second case
        // sets both deadlines, and the inactivity warning wins. For the end, 65 s reads as 1m,
        // half a second past still reads 0s, and 1.5 s past shows nothing.
        float Afk, End;
        const TCHAR* Expected;
    } Cases[] = {
        {T + 0.2f, 0.f, TEXT("Still there? Removed for inactivity in 1 s. Drive or press a key.")},
        {T + 4.5f, T + 30.f, TEXT("Still there? Removed for inactivity in 5 s. Drive or press a key.")},
        {0.f, T + 65.f, TEXT("The server is closing.  (1m)")},
        {0.f, T - 0.5f, TEXT("The server is closing.  (0s)")},
        {0.f, T - 1.5f, TEXT("")},
        {0.f, 0.f, TEXT("")},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(*FString(Case.Expected));
        // The world isn't stepped between cases, so the server time stays at T and every offset in
        // the table holds.
        Client->AfkWarningDeadline = Case.Afk;
        Client->SessionEndDeadline = Case.End;
        // The reason is set in every case, so an empty banner in the last two comes from the
        // deadlines and not from missing words.
        Client->SessionEndReason = TEXT("The server is closing.");
        HUD->Refresh();
        EXPECT_EQ(CrewHUDTextOf(HUD->BannerText), FString(Case.Expected)) << *CrewHUDTextOf(HUD->BannerText);
        // A banner without words has to collapse as well, or its empty frame would stay on screen.
        // While shown it lets clicks through.
        EXPECT_EQ(HUD->Banner->GetVisibility(), FString(Case.Expected).IsEmpty() ? ESlateVisibility::Collapsed
                                                                                 : ESlateVisibility::HitTestInvisible);
    }
}

TEST_F(CrewHUDTest, EachChatDisplayModeShowsThePanelFadingAndTheUnreadBadgeItsWay)
{
    // The mode is set before the lines arrive, because it decides what happens to the unread
    // count: Popup leaves them counted, Docked brings the count to 0.
    Client->SetChatDisplayMode(EKPChatDisplayMode::Popup);
    Say(EKPChatKind::System, FString(), FString(), TEXT("one"));
    Say(EKPChatKind::System, FString(), FString(), TEXT("two"));
    HUD->Refresh();
    EXPECT_EQ(HUD->ChatPanel->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
    // In Popup the panel is present but its background is fully transparent, so just the lines
    // float over the game. Once the chat is opened the background has an alpha of 0.35.
    EXPECT_FLOAT_EQ(HUD->ChatPanel->Background.TintColor.GetSpecifiedColor().A, 0.f);
    EXPECT_TRUE(HUD->ChatLines->bFadeOld);
    EXPECT_EQ(Client->UnreadCount, 2) << "counted while popping up";
    EXPECT_EQ(HUD->UnreadText->GetVisibility(), ESlateVisibility::Collapsed);

    // The two lines counted under Popup carry over, and only this mode shows them in the badge.
    Client->SetChatDisplayMode(EKPChatDisplayMode::Hidden);
    HUD->Refresh();
    EXPECT_EQ(HUD->ChatPanel->GetVisibility(), ESlateVisibility::Collapsed);
    EXPECT_FALSE(HUD->ChatLines->bFadeOld);
    EXPECT_EQ(HUD->UnreadText->GetVisibility(), ESlateVisibility::HitTestInvisible);
    EXPECT_EQ(CrewHUDTextOf(HUD->UnreadText), FString(TEXT("Chat: 2 unread (T to open)")));

    // Opening the chat reads it; so does Docked.
    HUD->OpenChat();
    // OpenChat and CloseChat take effect at once; no Refresh() is needed between them and these
    // checks.
    EXPECT_EQ(Client->UnreadCount, 0);
    EXPECT_EQ(HUD->ChatPanel->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
    EXPECT_FLOAT_EQ(HUD->ChatPanel->Background.TintColor.GetSpecifiedColor().A, 0.35f);
    EXPECT_EQ(HUD->UnreadText->GetVisibility(), ESlateVisibility::Collapsed);
    HUD->CloseChat();
    EXPECT_EQ(HUD->UnreadText->GetVisibility(), ESlateVisibility::Collapsed) << "nothing unread";
    // This line arrives while the chat is closed and Hidden, so there is something unread for the
    // switch to Docked to clear.
    Say(EKPChatKind::System, FString(), FString(), TEXT("three"));
    Client->SetChatDisplayMode(EKPChatDisplayMode::Docked);
    HUD->Refresh();
    EXPECT_EQ(Client->UnreadCount, 0);
    EXPECT_FALSE(HUD->ChatLines->bFadeOld);
}

TEST_F(CrewHUDTest, TheChatInputClosesOnEnterOrCancelStaysOnLostFocusAndTakesPickedEmoji)
{
    HUD->OpenChat();
    ASSERT_TRUE(HUD->bChatOpen);
    EXPECT_EQ(HUD->ChatInput->GetVisibility(), ESlateVisibility::Visible);
    EXPECT_EQ(HUD->EmojiPicker->GetVisibility(), ESlateVisibility::Visible);
    EXPECT_TRUE(Controller->bShowMouseCursor);

    HUD->ChatInput->SetText(FText::FromString(TEXT("hello")));
    // Picking appends the emoji's code and a space to what is already typed, with no space put
    // before it: "hello" becomes "hello:thumbsup: ".
    HUD->HandleEmojiPicked(0);
    EXPECT_EQ(HUD->ChatInput->GetText().ToString(), FString(TEXT("hello:thumbsup: ")));
    // The picker offers 18 emoji, indices 0 to 17, so 18 is the first index past the end and must
    // leave the text alone.
    HUD->HandleEmojiPicked(18);
    EXPECT_EQ(HUD->ChatInput->GetText().ToString(), FString(TEXT("hello:thumbsup: ")));

    HUD->HandleChatCommitted(FText::FromString(TEXT("hello")), ETextCommit::OnUserMovedFocus);
    EXPECT_TRUE(HUD->bChatOpen) << "clicking elsewhere leaves it open";

    // Enter on an empty line simply closes the chat: no reply appears on the notice line, and the
    // input, the picker and the mouse cursor all go away.
    HUD->HandleChatCommitted(FText::GetEmpty(), ETextCommit::OnEnter);
    EXPECT_FALSE(HUD->bChatOpen);
    EXPECT_EQ(CrewHUDTextOf(HUD->ChatNotice), FString());
    EXPECT_EQ(HUD->ChatInput->GetVisibility(), ESlateVisibility::Collapsed);
    EXPECT_EQ(HUD->EmojiPicker->GetVisibility(), ESlateVisibility::Collapsed);
    EXPECT_FALSE(Controller->bShowMouseCursor);

    // A reply stays 8 s on the notice line.
    HUD->OpenChat();
    HUD->HandleChatCommitted(FText::FromString(TEXT("/help")), ETextCommit::OnEnter);
    EXPECT_TRUE(CrewHUDTextOf(HUD->ChatNotice).StartsWith(TEXT("/mute name"))) << *CrewHUDTextOf(HUD->ChatNotice);
    // The clock is set around the stored expiry instead of waiting for it: half a second before,
    // the reply is still there; a tenth after, the next refresh clears it. The override then stays
    // until TearDown.
    FPlatformTime::SetTestOverride(HUD->ChatNoticeUntil - 0.5);
    HUD->Refresh();
    EXPECT_FALSE(CrewHUDTextOf(HUD->ChatNotice).IsEmpty());
    FPlatformTime::SetTestOverride(HUD->ChatNoticeUntil + 0.1);
    HUD->Refresh();
    EXPECT_TRUE(CrewHUDTextOf(HUD->ChatNotice).IsEmpty());

    HUD->OpenChat();
    HUD->HandleChatCommitted(FText::FromString(TEXT("typed")), ETextCommit::OnCleared);
    EXPECT_FALSE(HUD->bChatOpen);
    // Not over a menu screen.
    Play.GameInstance()->GetSubsystem<USorvoUISubsystem>()->PushScreen(UKPCrewScreenWidget::StaticClass());
    // With a screen on the stack OpenChat does nothing, so the chat can't take the keyboard away
    // from a menu.
    HUD->OpenChat();
    EXPECT_FALSE(HUD->bChatOpen);
}

TEST_F(CrewHUDTest, PingsInViewArePaintedWithTheirDistanceAndOnesBehindAreNot)
{
    FVector Eye;
    FRotator View;
    Controller->GetPlayerViewPoint(Eye, View);
    // World units are centimetres, so the two pings lie 30 m ahead of the eye and 30 m behind it.
    // Equal distances leave direction as the only reason for one to be dropped.
    const FVector Ahead = Eye + View.Vector() * 3000.0;
    FKPMapPing Front;
    Front.Location = Ahead;
    Front.PlayerName = TEXT("Ben");
    FKPMapPing Behind = Front;
    Behind.Location = Eye - View.Vector() * 3000.0;
    Behind.PlayerName = TEXT("Cat");
    Crew->Pings = {Front, Behind};
    // Repaints the whole viewport on each call, so the labels reflect the current pings and pawn.
    // The filter wants a known name, two spaces and a final " m", which keeps the HUD's other
    // texts out.
    const auto Labels = [] {
        FUIViewport::Get().Paint();
        TArray<FString> Found;
        for (const FSlateDrawElement& E : FUIViewport::Get().GetElements().GetElements())
            if (E.Type == ESlateDrawElementType::Text && E.Text.EndsWith(TEXT(" m")) &&
                (E.Text.StartsWith(TEXT("Ben  ")) || E.Text.StartsWith(TEXT("Cat  "))))
                Found.Add(E.Text);
        return Found;
    };
    const APawn* Pawn = Controller->GetPawn();
    const TArray<FString> WithPawn = Labels();
    ASSERT_EQ(WithPawn.Num(), 1) << *FString::Join(WithPawn, TEXT(" | "));
    ASSERT_NE(Pawn, nullptr) << "the crew's truck";
    // The distance is measured from the truck and not from the camera, so the expected number is
    // computed from the pawn's location and isn't simply 30.
    EXPECT_EQ(WithPawn[0], FString::Printf(TEXT("Ben  %.0f m"), FVector::Dist(Pawn->GetActorLocation(), Ahead) / 100.0));
    // Without a pawn there is nothing to measure from; the ping is still drawn and its distance
    // reads 0.
    Controller->UnPossess();
    const TArray<FString> WithoutPawn = Labels();
    ASSERT_EQ(WithoutPawn.Num(), 1);
    EXPECT_EQ(WithoutPawn[0], FString(TEXT("Ben  0 m")));
}

TEST_F(CrewHUDTest, ChatLinesAreLaidOutWithTagsColoursSpacingWrappingAndTheFilter)
{
    UKPChatLinesWidget* Lines = MakeLines();
    EXPECT_EQ(PaintLines(Lines, FVector2D(420, 160)).Num(), 0) << "an empty history draws nothing";
    // The desired size is 420 x 160 even without lines, so the panel doesn't grow or shrink as the
    // chat fills.
    EXPECT_EQ(Lines->TakeWidget()->ComputeDesiredSize(1.f), FVector2D(420, 160));

    // Headless the widths are estimated: 13 x 0.55 a character, rows 13 x 1.35 high.
    const float Ch = 13.f * 0.55f, H = 13.f * 1.35f;
    Say(EKPChatKind::System, FString(), FString(), TEXT("Ben   joined"));
    TArray<FCrewDrawnRun> Runs = CrewDrawnRuns(PaintLines(Lines, FVector2D(420, 160)), 12);
    ASSERT_EQ(Runs.Num(), 3);
    EXPECT_EQ(Runs[0].Text, FString(TEXT("[CREW]")));
    EXPECT_EQ(Runs[0].Colour, KPChatColours::CrewTag);
    EXPECT_EQ(Runs[1].Text, FString(TEXT("Ben")));
    EXPECT_EQ(Runs[1].Colour, KPChatColours::SystemWords);
    EXPECT_NEAR(Runs[0].Position.X, 4.0, 1e-3);
    EXPECT_NEAR(Runs[1].Position.X, 4.0 + 7 * Ch, 1e-3) << "one space after the tag";
    EXPECT_NEAR(Runs[2].Position.X, 4.0 + 11 * Ch, 1e-3) << "three typed spaces show as one";
    EXPECT_NEAR(Runs[0].Position.Y, 160.0 - H, 1e-3) << "a short history sits at the bottom";

    // My own line: the name in my colour; an owner's line: the tag, then the name.
    Client->ClearChatHistory();
    // Lines name their sender by crew handle.
    Say(EKPChatKind::Player, TEXT("Ann"), Ann->CrewHandle, TEXT("hi"));
    Say(EKPChatKind::Owner, TEXT("Ben"), TEXT("#7"), TEXT("yo"));
    Runs = CrewDrawnRuns(PaintLines(Lines, FVector2D(420, 160)), 12);
    ASSERT_EQ(Runs.Num(), 5);
    EXPECT_EQ(Runs[0].Text, FString(TEXT("Ann:")));
    EXPECT_EQ(Runs[0].Colour, KPChatColours::OwnName);
    EXPECT_EQ(Runs[1].Colour, KPChatColours::PlayerWords);
    EXPECT_EQ(Runs[2].Text, FString(TEXT("[OWNER]")));
    EXPECT_EQ(Runs[3].Text, FString(TEXT("Ben:")));
    EXPECT_EQ(Runs[3].Colour, KPChatColours::OtherName);
    EXPECT_NEAR(Runs[2].Position.Y - Runs[0].Position.Y, H, 1e-3);

    // Two emoji in a row: 0.4 space widths apart.
    Client->ClearChatHistory();
    Say(EKPChatKind::Player, TEXT("Ben"), TEXT("ben-1"), KPCoop::MakeEmojiText(0) + KPCoop::MakeEmojiText(0));
    // An emoji is a square of 0.92 row heights, about 16.15. The box looked for below is 0.56 of
    // that wide and starts 0.22 in, which centres it. Its width is what singles it out among the
    // boxes drawn.
    const float E = 0.92f * H;
    TArray<double> Fists;
    // Kept in a named object because the loop walks a list inside it; looping over the temporary's
    // list directly could outlive the temporary.
    const FSlateWindowElementList EmojiPainted = PaintLines(Lines, FVector2D(420, 160));
    for (const FSlateDrawElement& Element : EmojiPainted.GetElements())
        if (Element.Type == ESlateDrawElementType::Box && std::abs(Element.GetSize().X - 0.56 * E) < 1e-3) Fists.Add(Element.GetPosition().X);
    ASSERT_EQ(Fists.Num(), 2);
    // 16.146 + 0.4 x 7.15 gives about 19.0 from one emoji to the next, where a full space would
    // give 23.3.
    EXPECT_NEAR(Fists[1] - Fists[0], E + 0.4 * Ch, 1e-3);
    EXPECT_NEAR(Fists[0], 4.0 + 5 * Ch + 0.22 * E, 1e-3) << "one space after the name";

    // Too long for a narrow box: continuation rows start two spaces in.
    Client->ClearChatHistory();
    Say(EKPChatKind::Player, TEXT("Ben"), TEXT("ben-1"), TEXT("aaaa bbbb cccc dddd eeee ffff"));
    // "Ben: aaaa" ends at 68.35, and "bbbb" would reach 104.1, past the width of 100, so it wraps.
    // The seven runs are the name and six words; wrapping must neither lose nor split one.
    Runs = CrewDrawnRuns(PaintLines(Lines, FVector2D(100, 160)), 12);
    ASSERT_EQ(Runs.Num(), 7);
    TArray<double> RowStarts;
    // A run lower than the one before it begins a new row. The first row is left out because it
    // starts at the margin, not two spaces in.
    for (int32 I = 0; I < Runs.Num(); ++I)
        if (I > 0 && Runs[I].Position.Y > Runs[I - 1].Position.Y) RowStarts.Add(Runs[I].Position.X);
    ASSERT_GE(RowStarts.Num(), 2);
    for (const double X : RowStarts) EXPECT_NEAR(X, 4.0 + 2 * Ch, 1e-3);

    // A box shorter than a row still draws one, at the top.
    Runs = CrewDrawnRuns(PaintLines(Lines, FVector2D(420, 5)), 12);
    ASSERT_FALSE(Runs.IsEmpty());
    EXPECT_NEAR(Runs[0].Position.Y, 0.0, 1e-3);

    // The filter shows the masked copy.
    UKPCoopSettings* Settings = const_cast<UKPCoopSettings*>(GetDefault<UKPCoopSettings>());
    const TArray<FString> Blocked = Settings->BlockedWords;
    Settings->BlockedWords = {TEXT("rubbish")};
    Client->ClearChatHistory();
    Say(EKPChatKind::Player, TEXT("Ben"), TEXT("ben-1"), TEXT("rubbish"));
    // The words are restored before anything is painted and the mask must still show below, so the
    // masked copy is made when the line arrives. The filter merely chooses which of the two copies
    // to draw.
    Settings->BlockedWords = Blocked;
    Client->SetProfanityFilter(true);
    EXPECT_EQ(CrewDrawnRuns(PaintLines(Lines, FVector2D(420, 160)), 12).Last().Text, FString(TEXT("*******")));
    Client->SetProfanityFilter(false);
    EXPECT_EQ(CrewDrawnRuns(PaintLines(Lines, FVector2D(420, 160)), 12).Last().Text, FString(TEXT("rubbish")));
}

TEST_F(CrewHUDTest, ChatLinesFadeAfterEightSecondsAndOnlyTheNewestMaxLinesAreLaidOut)
{
    UKPChatLinesWidget* Lines = MakeLines();
    Lines->bFadeOld = true;
    // Lines are stamped with the platform clock on arrival. At 1010 the first is 10 s old and the
    // second 9 s. A fade that begins at 8 s and ends at 10 s leaves the second at half and the
    // first gone.
    FPlatformTime::SetTestOverride(1000.0);
    Say(EKPChatKind::System, FString(), FString(), TEXT("old"));
    FPlatformTime::SetTestOverride(1001.0);
    Say(EKPChatKind::System, FString(), FString(), TEXT("older"));
    FPlatformTime::SetTestOverride(1010.0);
    const FSlateWindowElementList Elements = PaintLines(Lines, FVector2D(420, 160));
    const TArray<FCrewDrawnRun> Runs = CrewDrawnRuns(Elements, 12);
    ASSERT_EQ(Runs.Num(), 2) << "the 10 s old line is gone";
    EXPECT_EQ(Runs[1].Text, FString(TEXT("older")));
    EXPECT_NEAR(Runs[1].Colour.A, 0.5f, 1e-4) << "9 s old: half";
    EXPECT_NEAR(Runs[1].Position.Y, 160.0 - 13.0 * 1.35, 1e-3) << "it closes up at the bottom";
    int32 Backings = 0;
    for (const FSlateDrawElement& E : Elements.GetElements())
        if (E.Type == ESlateDrawElementType::Box && E.Layer == 10)
        {
            // Layer 10 holds one backing for each row drawn. It fades along with its words, 0.45 x
            // 0.5 = 0.225, and the expired line must not leave one behind.
            ++Backings;
            EXPECT_NEAR(E.Tint.A, 0.45f * 0.5f, 1e-4);
        }
    EXPECT_EQ(Backings, 1);

    FPlatformTime::ClearTestOverride();
    Lines->bFadeOld = false;
    // All ten rows would fit in the 400 high box below, at 175.5, so MaxLines is what limits them.
    // Three lines of a tag and a word make six runs, from w7 at index 1 to w9 at index 5.
    Lines->MaxLines = 3;
    Client->ClearChatHistory();
    for (int32 I = 0; I < 10; ++I) Say(EKPChatKind::System, FString(), FString(), FString::Printf(TEXT("w%d"), I));
    const TArray<FCrewDrawnRun> Newest = CrewDrawnRuns(PaintLines(Lines, FVector2D(420, 400)), 12);
    ASSERT_EQ(Newest.Num(), 6);
    EXPECT_EQ(Newest[1].Text, FString(TEXT("w7")));
    EXPECT_EQ(Newest[5].Text, FString(TEXT("w9")));
}

// The picker needs neither a world nor a player, so this test does without the fixture.
TEST(CrewEmojiPicker, TheGridHoversLabelsAndPicksWithAnyButton)
{
    UKPEmojiPickerWidget* Widget = NewObject<UKPEmojiPickerWidget>();
    SKPEmojiPicker* Picker = Widget->GetPicker();
    ASSERT_NE(Picker, nullptr);
    // Nine columns of 30 make 270. The 18 emoji fill two rows of 30, and the label strip adds 18,
    // which gives 78.
    EXPECT_EQ(Picker->ComputeDesiredSize(1.f), FVector2D(270, 78));
    // The widget is placed at (100, 200) and At() adds the same offset, so the checks also cover
    // the step from screen to local coordinates.
    const FGeometry Geometry(FVector2D(270, 78), 1.f, FSlateRenderTransform(FVector2D(100, 200)));
    const auto At = [](double X, double Y, const FKey& Button = EKeys::LeftMouseButton) {
        return FPointerEvent(FVector2D(100 + X, 200 + Y), FVector2D(100 + X, 200 + Y), TSet<FKey>(), Button, 0.f, FModifierKeysState());
    };
    TArray<int32> Picked;
    EXPECT_TRUE(Picker->OnMouseButtonDown(Geometry, At(5, 5)).IsEventHandled()) << "nothing bound: nothing happens";
    Widget->OnEmojiPicked.BindLambda([&Picked](int32 Index) { Picked.Add(Index); });

    // The first cell of the second row is the skull.
    Picker->OnMouseMove(Geometry, At(5, 35));
    // (5, 35) is column 0 of row 1, and 1 x 9 + 0 = 9.
    EXPECT_EQ(Picker->HoveredIndex, 9);
    FSlateWindowElementList Elements;
    // The return value is the layer that whatever is painted next may use: starting from 3 the
    // label sits on 7, and 8 comes back.
    EXPECT_EQ(Picker->OnPaint(FPaintArgs(), Geometry, FSlateRect(0, 0, 4000, 4000), Elements, 3, FWidgetStyle(), true), 8);
    bool bLabel = false;
    for (const FSlateDrawElement& E : Elements.GetElements())
        if (E.Type == ESlateDrawElementType::Text)
        {
            bLabel = true;
            EXPECT_EQ(E.Text, FString(TEXT("Skull  :skull:")));
            EXPECT_EQ(E.Layer, 7);
            EXPECT_NEAR(E.GetPosition().Y, 200 + 60, 1e-3);
        }
    EXPECT_TRUE(bLabel);

    // The label strip and the right of the grid are inert, but take the click.
    for (const FVector2D P : {FVector2D(10, 65), FVector2D(275, 10), FVector2D(280, 40)})
    {
        Picker->OnMouseMove(Geometry, At(P.X, P.Y));
        EXPECT_EQ(Picker->HoveredIndex, -1) << P.X << "," << P.Y;
        EXPECT_TRUE(Picker->OnMouseButtonDown(Geometry, At(P.X, P.Y)).IsEventHandled());
    }
    EXPECT_TRUE(Picked.IsEmpty());
    // (35, 5) is column 1, picked with the right button; the left button then picks 0. The
    // recorded order shows that the clicks on inert places added nothing.
    Picker->OnMouseButtonDown(Geometry, At(35, 5, EKeys::RightMouseButton));
    Picker->OnMouseButtonDown(Geometry, At(5, 5));
    EXPECT_EQ(Picked, (TArray<int32>{1, 0}));
    Picker->OnMouseLeave(FPointerEvent());
    EXPECT_EQ(Picker->HoveredIndex, -1);

    // No columns is one column.
    Widget->Columns = 0;
    // With one column the 18 emoji stack up to 540, plus 18 for the label. (5, 35) is now index 1
    // where it was 9, and (35, 5) lies outside the grid.
    EXPECT_EQ(Picker->ComputeDesiredSize(1.f), FVector2D(30, 18 * 30 + 18));
    EXPECT_EQ(Picker->GetCellAt(FVector2D(5, 35)), 1);
    EXPECT_EQ(Picker->GetCellAt(FVector2D(35, 5)), -1);
}

TEST_F(CrewHUDTest, TheCrewScreenShowsItsTabsTheOwnersControlsAndRebuildsOnANewLedgerEntry)
{
    // Ben joins as a second player, so the crew tab has a row that isn't Ann's own.
    APlayerController* BenController = CoopTestJoin(Play, Host, CoopTestJoinOptions(TEXT("Ben"), TEXT("ben-1")));
    ASSERT_NE(BenController, nullptr);
    USorvoUISubsystem* UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
    UKPCrewScreenWidget* Screen = Cast<UKPCrewScreenWidget>(UI->PushScreen(UKPCrewScreenWidget::StaticClass()));
    ASSERT_NE(Screen, nullptr);
    EXPECT_FALSE(Screen->bPausesGame);
    Play.Step(1);

    // CREW: the owner (Ann, this player) sees moderation on Ben's row.
    ASSERT_TRUE(Ann->bSessionOwner);
    EXPECT_TRUE(WidgetShowsText(Screen->Body, TEXT("Pool "))) << *JoinWidgetTexts(Screen->Body);
    // Only on the others' rows (this player joined as "ann-1", whatever this machine's own id).
    for (const TCHAR* Label : {TEXT("MUTE"), TEXT("REPORT"), TEXT("MUTE FOR ALL"), TEXT("KICK"), TEXT("BAN"), TEXT("RESPAWN MY TRUCK AT THE DEPOT")})
    {
        int32 Count = 0;
        // Whole texts are compared because "MUTE" is also part of "MUTE FOR ALL". A count of
        // exactly 1 proves both that Ben's row has the button and that Ann's row doesn't.
        for (const FString& Text : CollectWidgetTexts(Screen->Body)) Count += Text == Label ? 1 : 0;
        EXPECT_EQ(Count, 1) << Label << " " << *JoinWidgetTexts(Screen->Body);
    }
    Screen->ShowTab(4);
    EXPECT_TRUE(WidgetShowsText(Screen->Body, TEXT("HOST CONTROLS")));
    EXPECT_TRUE(WidgetShowsText(Screen->Body, TEXT("Build: ")));
    Ann->bSessionOwner = false;
    // Owner controls are decided when a tab is built, so the tab is shown again after the flag
    // changes. The flag is put back further down for the rest of the test.
    Screen->ShowTab(4);
    EXPECT_FALSE(WidgetShowsText(Screen->Body, TEXT("HOST CONTROLS")));
    Screen->ShowTab(0);
    EXPECT_FALSE(WidgetShowsText(Screen->Body, TEXT("KICK")));
    Ann->bSessionOwner = true;

    // LEDGER: a table under its header, newest first, cut, coloured; a new entry shows within half a second.
    Screen->ShowTab(1);
    // Added oldest first, so the table must turn them round: Ben's sale at child 1 and this one at
    // child 2, with the header at child 0. -1250 reads -12.50 and 30000 reads +300.
    Host->AddLedgerEntry(TEXT("Alexandrina-Smithson"), TEXT("A very long description of a delivery at the waste centre"), -1250, false);
    Host->AddLedgerEntry(TEXT("Ben"), TEXT("Sale"), 30000, false);
    Host->SyncReplicatedState();
    Play.StepSeconds(0.6);
    ASSERT_GE(Screen->Body->GetChildrenCount(), 3);
    UHorizontalBox* Header = Cast<UHorizontalBox>(Screen->Body->GetChildAt(0));
    UHorizontalBox* Newest = Cast<UHorizontalBox>(Screen->Body->GetChildAt(1));
    UHorizontalBox* Older = Cast<UHorizontalBox>(Screen->Body->GetChildAt(2));
    ASSERT_TRUE(Header && Newest && Older);
    const auto Cells = [](UHorizontalBox* Row) { return CollectWidgetTexts(Row); };
    EXPECT_EQ(Cells(Header), (TArray<FString>{TEXT("time"), TEXT("who"), TEXT("what"), TEXT("amount"), TEXT("balance")}));
    ASSERT_EQ(Cells(Newest).Num(), 5);
    EXPECT_EQ(Cells(Newest)[1], FString(TEXT("Ben")));
    EXPECT_EQ(Cells(Newest)[2], FString(TEXT("Sale")));
    EXPECT_EQ(Cells(Newest)[3], FString(TEXT("+300")));
    ASSERT_EQ(Cells(Older).Num(), 5);
    // Names are cut to 14 characters, and the description shows 44, so a long entry can't push the
    // later columns out of line.
    EXPECT_EQ(Cells(Older)[1], FString(TEXT("Alexandrina-Sm")));
    EXPECT_EQ(Cells(Older)[2], FString(TEXT("A very long description of a delivery at the")));
    EXPECT_EQ(Cells(Older)[3], FString(TEXT("-12.50")));
    // Each column stands under its header: the same cell widths on every line, the sums right-aligned.
    for (int32 Column = 0; Column < 5; ++Column)
    {
        const USizeBox* Top = Cast<USizeBox>(Header->GetChildAt(Column));
        const USizeBox* Line = Cast<USizeBox>(Older->GetChildAt(Column));
        ASSERT_TRUE(Top && Line);
        EXPECT_FLOAT_EQ(Top->WidthOverride, Line->WidthOverride) << Column;
        const UTextBlock* Amount = Cast<UTextBlock>(Line->GetContent());
        ASSERT_NE(Amount, nullptr);
        // Columns 3 and 4 are the amount and the balance, the two that hold sums.
        if (Column >= 3)
        {
            EXPECT_EQ(Amount->Justification, ETextJustify::Right) << Column;
        }
    }
    EXPECT_EQ(CrewHUDColourOf(Cast<UTextBlock>(Cast<USizeBox>(Newest->GetChildAt(3))->GetContent())), KPCoopPalette::Gain);
    EXPECT_EQ(CrewHUDColourOf(Cast<UTextBlock>(Cast<USizeBox>(Older->GetChildAt(3))->GetContent())), KPCoopPalette::Error);
    // The tab isn't shown again after this: the screen has to notice the new entry by itself, and
    // exactly one line more means it rebuilt the list and didn't append to the old one.
    const int32 Children = Screen->Body->GetChildrenCount();
    Host->AddLedgerEntry(TEXT("Ben"), TEXT("Another sale"), 100, false);
    Host->SyncReplicatedState();
    Play.StepSeconds(0.6);
    EXPECT_EQ(Screen->Body->GetChildrenCount(), Children + 1);

    // SHOP: an owned item without BUY.
    Host->GetSession()->OwnedSharedItems.Add(EKPSharedItem::RecoveryCrew);
    Host->SyncReplicatedState();
    Screen->ShowTab(2);
    EXPECT_TRUE(WidgetShowsText(Screen->Body, TEXT("(owned)"))) << *JoinWidgetTexts(Screen->Body);
    int32 Buys = 0;
    for (const FString& Text : CollectWidgetTexts(Screen->Body)) Buys += Text == TEXT("BUY") ? 1 : 0;
    EXPECT_EQ(Buys, 2);
    EXPECT_TRUE(WidgetShowsText(Screen->Body, TEXT("(none)")));

    // FLEET: a truck whose driver left is in the yard; trucks the pool can't afford are offered in dim.
    FKPCrewVehicle Truck;
    Truck.Id = 4;
    Truck.Name = TEXT("Crew van");
    Truck.BoughtBy = TEXT("Ann");
    // No player in the crew has this id, which is what puts the truck in the yard and lets it be
    // taken out. Its price is left unset, hence "for 0" in the row.
    Truck.DriverPlayerId = TEXT("gone-1");
    Host->GetSession()->CrewFleet.Add(Truck);
    // With an empty pool, trucks that cost anything are beyond reach, so dim offers are certain to
    // appear if the list has such trucks.
    Host->GetSession()->PoolUnits = 0;
    Host->SyncReplicatedState();
    Screen->ShowTab(5);
    UTextBlock* Row = FindTextBlockShowing(Screen->Body, TEXT("Crew van  (bought by Ann for 0)  in the yard"));
    ASSERT_NE(Row, nullptr) << *JoinWidgetTexts(Screen->Body);
    EXPECT_TRUE(WidgetShowsText(Screen->Body, TEXT("TAKE IT OUT")));
    UTextBlock* Offer = FindTextBlockShowing(Screen->Body, TEXT("BUY FOR THE CREW (pool 0)"));
    ASSERT_NE(Offer, nullptr);
    int32 DimOffers = 0;
    // An offer is a horizontal row whose first child is its text. Rows of trucks already owned say
    // "bought by" and are left out, so a dim one can't be counted as an offer.
    for (UWidget* Child : Screen->Body->GetAllChildren())
        if (UHorizontalBox* OfferRow = Cast<UHorizontalBox>(Child))
            if (const UCommonTextBlock* Text = Cast<UCommonTextBlock>(OfferRow->GetChildAt(0));
                Text && CrewHUDColourOf(Text) == KPCoopPalette::Dim && !CrewHUDTextOf(Text).Contains(TEXT("bought by")))
                ++DimOffers;
    EXPECT_GT(DimOffers, 0) << *JoinWidgetTexts(Screen->Body);
}

TEST_F(CrewHUDTest, CrewItemsAndPurchaseDecisionsGoThroughTheHostsDoor)
{
    UKPSessionState* Session = Host->GetSession();
    Session->PoolUnits = 0;
    Client->BuySharedItem(EKPSharedItem::RecoveryCrew);
    EXPECT_FALSE(Session->OwnedSharedItems.Contains(EKPSharedItem::RecoveryCrew)) << "the host refuses what the pool can't pay";
    // The pool holds the price plus 100, so the 100 left afterwards shows that the full price was
    // taken, and taken once.
    Session->PoolUnits = KPCoop::GetSharedItemPriceUnits(EKPSharedItem::RecoveryCrew) + 100;
    Client->BuySharedItem(EKPSharedItem::RecoveryCrew);
    EXPECT_TRUE(Session->OwnedSharedItems.Contains(EKPSharedItem::RecoveryCrew));
    EXPECT_EQ(Session->PoolUnits, 100);

    FKPPendingPurchase Request;
    Request.RequestId = 7;
    Request.PlayerId = TEXT("gone-1");
    Request.What = TEXT("Engine tier 2");
    Session->PendingPurchases.Add(Request);
    // Request 8 doesn't exist. The decision must not fall on whichever request happens to be
    // waiting, so number 7 stays in the list.
    Client->DecidePurchase(8, false);
    EXPECT_EQ(Session->PendingPurchases.Num(), 1) << "no such request";
    // Refusing removes the request from the list, although the player who made it is no longer in
    // the crew.
    Client->DecidePurchase(7, false);
    EXPECT_TRUE(Session->PendingPurchases.IsEmpty());
}
