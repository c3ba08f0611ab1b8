// The host's side of crew chat and the session's life in a host world: chat relayed with its limits and
// report copies, the owner's commands, the report file, pings, status reports, the session's end and the
// kept places a kick or a second login leaves behind.
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Support/WidgetTexts.h"
#include <gtest/gtest.h>

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Game/Coop/CoopTestLogin.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPEmoji.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Coop/KPPlayerStateCoop.h"
#include "Kelpmoor/Coop/KPSessionState.h"
#include "Support/PlayTest.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <limits>

namespace
{
// Opens a fresh host world for each test, with Hosty logged in as host-1 and owning the session,
// and calls the game mode's handlers directly in place of the players' own requests. Crew members
// who join are further controllers in that same world, so what any of them is told ends up in the
// one chat history of the client subsystem. The checks therefore read that history, the session's
// records, the game state and the report file. A failed assertion in SetUp keeps the test body
// from running on null pointers.
class CrewModeration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        // Reports left by an earlier test would throw off the line counts below. The path is built
        // only after UseOwnSavedDir has run.
        IFileManager::Get().DeleteDirectory(*(FPaths::ProjectSavedDir() + TEXT("Coop")), false, true);
        Play = MakeUnique<FPlayTest>();
        Play->OpenBuiltLevel([](UWorld& World) { World.GameModeOverride = AKPGameModeCoop::StaticClass(); }, TEXT("CrewModerationLevel"),
                             CoopTestJoinOptions(TEXT("Hosty"), TEXT("host-1")));
        Mode = Play->World()->GetAuthGameMode<AKPGameModeCoop>();
        // The guard keeps a world that opened with another game mode from crashing here, so the
        // assertion below can report it.
        Session = Mode ? Mode->GetSession() : nullptr;
        ASSERT_TRUE(Mode && Session);
        Host = Play->PlayerController();
        Coop = Play->GameInstance()->GetSubsystem<UKPCoopClientSubsystem>();
        // Owner commands are refused for anyone else, so a host who doesn't own the session would
        // make most tests fail for the wrong reason.
        ASSERT_TRUE(Host && Coop && Mode->IsSessionOwner(Host));
    }
    APlayerController* Join(const FString& Name, const FString& Pid, const FString& Extra = FString())
    {
        return CoopTestJoin(*Play, Mode, CoopTestJoinOptions(Name, Pid) + Extra);
    }
    // Logout comes first because the game mode needs the live controller to find its member and
    // decide whether to keep a place. Afterwards the controller is gone: look the member up by
    // player id in the session, not with MemberOf.
    void Leave(APlayerController* Controller)
    {
        Mode->Logout(Controller);
        Controller->Destroy();
    }
    // The newest line whoever it was meant for, since the history is shared. The empty check keeps
    // Last from being called on an empty array.
    FString LastLine() const { return Coop->GetChatHistory().IsEmpty() ? FString() : Coop->GetChatHistory().Last().Text; }
    // Looks through the whole history for an exact match, for lines that others may have followed.
    bool Said(const FString& Text) const
    {
        return Coop->GetChatHistory().ContainsByPredicate([&Text](const FKPChatHistoryEntry& Entry) { return Entry.Text == Text; });
    }
    // Reads the file anew on each call. A file that isn't there gives an empty list, and the line
    // feed that ends the last report adds no extra entry.
    std::vector<std::string> ReportLines() const
    {
        std::vector<std::string> Lines;
        std::ifstream File(AKPGameModeCoop::GetChatReportPath().Std());
        for (std::string Line; std::getline(File, Line);) Lines.push_back(Line);
        return Lines;
    }
    double Now() const { return Play->World()->GetTimeSeconds(); }
    FKPCrewMember* MemberOf(const APlayerController* Controller) const { return Mode->FindMemberOf(Controller); }

    // Owns the world. The mode, session and host pointers below are borrowed from it and are no
    // use once the game has travelled to another level.
    TUniquePtr<FPlayTest> Play;
    AKPGameModeCoop* Mode = nullptr;
    UKPSessionState* Session = nullptr;
    APlayerController* Host = nullptr;
    UKPCoopClientSubsystem* Coop = nullptr;
};
} // namespace

TEST_F(CrewModeration, AcceptedChatGoesToEveryoneNumberedAndTheReportCopyKeepsShortcodes)
{
    APlayerController* Ann = Join(TEXT("Ann"), TEXT("ann-1"));
    const int32 Before = Coop->GetChatHistory().Num();
    // Blanks and the tab at the ends are trimmed, while the emoji inside the line stays.
    Mode->HandleSendChat(Host, TEXT("  hello ") + KPCoop::MakeEmojiText(0) + TEXT("\t"));
    // Both players' components got it (here both on this machine).
    ASSERT_EQ(Coop->GetChatHistory().Num(), Before + 2);
    // A copy: the history grows below, and its storage may move.
    const FKPChatHistoryEntry Line = Coop->GetChatHistory().Last();
    EXPECT_EQ(Line.Text, TEXT("hello ") + KPCoop::MakeEmojiText(0));
    EXPECT_EQ(Line.Kind, EKPChatKind::Owner);
    EXPECT_EQ(Line.SenderName, FString(TEXT("Hosty")));
    // The sender as the players know it: its crew handle, not its player id.
    EXPECT_EQ(Line.SenderId, MemberOf(Host)->CrewHandle);
    EXPECT_EQ(Line.SenderId, FString(TEXT("#1")));
    EXPECT_GT(Line.LineId, 0);
    // The copy kept for reports spells the emoji as a shortcode, so it stays readable as plain
    // text outside the game.
    EXPECT_EQ(MemberOf(Host)->RecentLines.Last(), FString(TEXT("hello :thumbsup:")));

    Mode->HandleSendChat(Ann, TEXT("hi"));
    EXPECT_EQ(Coop->GetChatHistory().Last().Kind, EKPChatKind::Player);
    // The number belongs to the line, not to its delivery: the host's line arrived twice under one
    // number, and Ann's takes the next.
    EXPECT_EQ(Coop->GetChatHistory().Last().LineId, Line.LineId + 1);
    // An empty line is dropped without a word.
    const int32 Lines = Coop->GetChatHistory().Num();
    Mode->HandleSendChat(Ann, TEXT("   "));
    EXPECT_EQ(Coop->GetChatHistory().Num(), Lines);
    // The report copy keeps the newest ChatReportLines lines.
    for (int32 Index = 0; Index < 14; ++Index)
    {
        // A fresh limiter on each pass, or the flood limit would refuse most of these lines and
        // they would never reach the report copy.
        MemberOf(Ann)->ChatLimiter = FKPChatLimiter();
        Mode->HandleSendChat(Ann, FString::Printf(TEXT("line %d"), Index));
    }
    ASSERT_EQ(MemberOf(Ann)->RecentLines.Num(), GetDefault<UKPCoopSettings>()->ChatReportLines);
    EXPECT_EQ(MemberOf(Ann)->RecentLines[0], FString(TEXT("line 4")));
}

TEST_F(CrewModeration, TheSixthLineInASecondIsToldWhenItMaySendAgain)
{
    // No time passes between the calls, so the five lines use up the allowance and the sixth is
    // answered with the wait. Owning the session doesn't exempt the host.
    for (int32 Index = 0; Index < 5; ++Index) Mode->HandleSendChat(Host, FString::Printf(TEXT("line %d"), Index));
    Mode->HandleSendChat(Host, TEXT("line 5"));
    EXPECT_EQ(LastLine(), FString(TEXT("Slow down: you can send again in 10 s.")));
    EXPECT_EQ(Coop->GetChatHistory().Last().Kind, EKPChatKind::System);
}

TEST_F(CrewModeration, OnlyTheOwnerCommandsAndKickBanAndMuteNeedAnotherKnownPlayer)
{
    APlayerController* Ann = Join(TEXT("Ann"), TEXT("ann-1"));
    APlayerController* Ben = Join(TEXT("Ben"), TEXT("ben-1"));
    Mode->HandleHostCommand(Ann, EKPHostCommand::EndSession, FString(), 0);
    EXPECT_EQ(LastLine(), FString(TEXT("Only the session owner can do that.")));
    EXPECT_EQ(Mode->GetSuspicionCount(Ann), 1);
    // A negative end time means that no end is pending.
    EXPECT_LT(Mode->GetEndAt(), 0.0);

    // On oneself, on nobody, or a command past the list: nothing.
    const int32 Lines = Coop->GetChatHistory().Num();
    // These commands reach the host itself by name and by its handle #1, and a player nobody
    // knows. Silence is checked by the line count, which any reply would raise.
    Mode->HandleHostCommand(Host, EKPHostCommand::Kick, TEXT("Hosty"), 0);
    Mode->HandleHostCommand(Host, EKPHostCommand::Ban, TEXT("nobody"), 0);
    Mode->HandleHostCommand(Host, EKPHostCommand::Mute, TEXT("#1"), 0);
    // A value outside the enum can arrive as a command, so it has to fall through without acting
    // on Ann.
    Mode->HandleHostCommand(Host, static_cast<EKPHostCommand>(9), TEXT("Ann"), 0);
    // A player id names nobody: the owner names members by what everyone sees.
    Mode->HandleHostCommand(Host, EKPHostCommand::Mute, TEXT("ann-1"), 0);
    EXPECT_EQ(Coop->GetChatHistory().Num(), Lines);
    EXPECT_FALSE(MemberOf(Host)->ChatLimiter.bMuted);
    EXPECT_FALSE(MemberOf(Ann)->ChatLimiter.bMuted);

    // By name, in any case; by crew handle.
    Mode->HandleHostCommand(Host, EKPHostCommand::Mute, TEXT("ANN"), 0);
    // A mute is held in two places that must agree: the limiter that refuses her lines, and the
    // flag on her player state.
    EXPECT_TRUE(MemberOf(Ann)->ChatLimiter.bMuted);
    EXPECT_TRUE(Ann->GetPlayerState<AKPPlayerStateCoop>()->bOwnerMuted);
    EXPECT_EQ(LastLine(), FString(TEXT("The session owner muted you in chat.")));
    Mode->HandleSendChat(Ann, TEXT("let me speak"));
    EXPECT_EQ(LastLine(), FString(TEXT("The session owner has muted you.")));
    Mode->HandleHostCommand(Host, EKPHostCommand::Unmute, MemberOf(Ann)->CrewHandle, 0);
    EXPECT_EQ(LastLine(), FString(TEXT("The session owner unmuted you.")));

    Mode->HandleHostCommand(Host, EKPHostCommand::SetPrivate, FString(), 0);
    EXPECT_EQ(LastLine(), FString::Printf(TEXT("The session is now private (invite code %s)."), *Session->Settings.InviteCode));
    EXPECT_FALSE(Mode->GetCoopGameState()->SessionSettings.bPublic);
    Mode->HandleHostCommand(Host, EKPHostCommand::SetPublic, FString(), 0);
    EXPECT_EQ(LastLine(), FString(TEXT("The session is now public.")));
    // A mode past the end of the list is held to SharedItemsOnly, never stored as 7.
    Mode->HandleHostCommand(Host, EKPHostCommand::SetSpendingMode, FString(), 7);
    EXPECT_EQ(Session->Settings.SpendingMode, EKPSpendingMode::SharedItemsOnly);
    EXPECT_EQ(LastLine(), FString::Printf(TEXT("Spending mode: %s."), *KPCoop::GetSpendingModeName(EKPSpendingMode::SharedItemsOnly)));

    // A ban keeps the player out for the session; neither a ban nor a kick keeps a place.
    Mode->HandleHostCommand(Host, EKPHostCommand::Ban, TEXT("Ben"), 0);
    EXPECT_TRUE(Said(TEXT("Ben was banned by the session owner.")));
    EXPECT_TRUE(Session->BannedIds.Contains(TEXT("ben-1")));
    Mode->HandleHostCommand(Host, EKPHostCommand::Kick, TEXT("Ann"), 0);
    EXPECT_TRUE(Said(TEXT("Ann was removed by the session owner.")));
    // The commands leave the controllers standing, and it is the logout that would normally keep a
    // place. So the kick and the ban must have been noted by then, or both players would get a
    // reservation.
    Leave(Ann);
    Leave(Ben);
    EXPECT_FALSE(Session->HasLiveReservation(TEXT("ann-1"), Now())) << "a kicked player's logout reserves nothing";
    EXPECT_FALSE(Session->HasLiveReservation(TEXT("ben-1"), Now()));
    EXPECT_EQ(Session->CountLiveReservations(Now()), 0);
}

TEST_F(CrewModeration, AnOwnerEndCountsDownCanBeCancelledAndRestartedAndEndsOnce)
{
    const double Countdown = GetDefault<UKPCoopSettings>()->OwnerEndCountdownSeconds;
    // A delay of 0 stands for the configured countdown. The end is stored as a world time, not as
    // seconds left.
    Mode->HandleHostCommand(Host, EKPHostCommand::EndSession, FString(), 0);
    EXPECT_NEAR(Mode->GetEndAt(), Now() + Countdown, 1e-6);
    EXPECT_EQ(LastLine(), FString::Printf(TEXT("The session owner is ending the session in %d seconds."), static_cast<int32>(Countdown)));
    EXPECT_EQ(Coop->SessionEndReason, FString(TEXT("The session owner ended the session.")));
    EXPECT_GT(Coop->SessionEndDeadline, 0.f);
    Play->StepSeconds(5.0);
    Mode->HandleHostCommand(Host, EKPHostCommand::CancelEnd, FString(), 0);
    EXPECT_EQ(LastLine(), FString(TEXT("The session owner cancelled the end of the session.")));
    EXPECT_LT(Mode->GetEndAt(), 0.0);
    // The game state marks "no end pending" with 0, whereas the game mode uses a negative time.
    EXPECT_EQ(Mode->GetCoopGameState()->EndingAtServerTime, 0.f);
    // With the 5 seconds already gone, this runs past the first deadline, so a cancel that only
    // hid the countdown would show up here.
    Play->StepSeconds(Countdown);
    EXPECT_FALSE(Mode->IsSessionEnded());
    // A cancel without a pending end says nothing.
    const int32 Lines = Coop->GetChatHistory().Num();
    Mode->HandleHostCommand(Host, EKPHostCommand::CancelEnd, FString(), 0);
    EXPECT_EQ(Coop->GetChatHistory().Num(), Lines);

    Mode->HandleHostCommand(Host, EKPHostCommand::EndSession, FString(), 30);
    Play->StepSeconds(3.0);
    // The new delay counts from now and replaces the old one, even when it is shorter: the end
    // comes 8 seconds after the first command, not 30.
    Mode->HandleHostCommand(Host, EKPHostCommand::EndSession, FString(), 5);
    EXPECT_NEAR(Mode->GetEndAt(), Now() + 5.0, 1e-6) << "a second end restarts the countdown";
    EXPECT_EQ(LastLine(), FString(TEXT("The session owner is ending the session in 5 seconds.")));
    Play->StepSeconds(4.0);
    // Four of the five seconds have gone, so the end must not come early. The wait below then
    // allows for the step on which the deadline is noticed.
    EXPECT_FALSE(Mode->IsSessionEnded());
    ASSERT_TRUE(Play->StepUntil([this] { return Mode->IsSessionEnded(); }, 150));
    EXPECT_EQ(Mode->GetCoopGameState()->Phase, EKPSessionPhase::Ending);
    EXPECT_EQ(Coop->GetPendingLeaveReason(), EKPJoinError::SessionEnded);
    // Nothing is taken any more; a second end does nothing.
    Mode->EndSession(TEXT("again"));
    Mode->HandleSendChat(Host, TEXT("still here?"));
    EXPECT_NE(LastLine(), FString(TEXT("still here?")));
    FString Refusal;
    Mode->PreLogin(CoopTestJoinOptions(TEXT("Late"), TEXT("late-1")), TEXT("10.0.0.9:5000"), FUniqueNetIdRepl(), Refusal);
    // The refusal opens with a code that the joining game can read, followed by the words for the
    // player.
    EXPECT_TRUE(Refusal.StartsWith(TEXT("KPJOIN:SessionEnded:"))) << *Refusal;
    // A second later the host's own game leaves the session for its menu.
    Play->StepSeconds(1.2);
    // Mode, Session and Host belonged to the world that was left, so nothing from here on may use
    // them. Coop comes from the game instance, which outlives the travel.
    EXPECT_EQ(Play->World()->GetAuthGameMode<AKPGameModeCoop>(), nullptr);
    // The menu it lands on takes the reason and shows it, once.
    EXPECT_FALSE(Coop->HasLastFailure()) << *Coop->GetLastFailureMessage();
    USorvoUISubsystem* UI = Play->GameInstance()->GetSubsystem<USorvoUISubsystem>();
    ASSERT_NE(UI, nullptr);
    EXPECT_TRUE(WidgetShowsText(UI->GetRootWidget(), TEXT("The session has ended."))) << *JoinWidgetTexts(UI->GetRootWidget());
}

TEST_F(CrewModeration, ReportsAreOneValidLineEachAndRepeatsAreRefused)
{
    // The quotes in her name, like the backslashes and the line break further down, would break a
    // JSON line that was put together without escaping.
    APlayerController* Ann = Join(TEXT("Ann \"Q\""), TEXT("ann-1"));
    Mode->HandleSendChat(Ann, TEXT("first ") + KPCoop::MakeEmojiText(17));
    MemberOf(Ann)->ChatLimiter = FKPChatLimiter();
    Mode->HandleSendChat(Ann, TEXT("back\\slash"));
    // Ann has left: the report is still written, with her last lines.
    Leave(Ann);
    // Her controller is destroyed, but the member's record stays in the session with its handle
    // and last lines, which is what the report draws on.
    const FString AnnHandle = Session->FindMember(TEXT("ann-1"))->CrewHandle;
    ASSERT_TRUE(Mode->AppendChatReport(Host, AnnHandle, TEXT("said \"this\" \\ and\nthat")));
    EXPECT_EQ(LastLine(), FString(TEXT("Thanks: your report about Ann \"Q\" was saved.")));
    std::vector<std::string> Lines = ReportLines();
    ASSERT_EQ(Lines.size(), 1u);
    // Parsing throws on invalid JSON, which fails the test.
    const nlohmann::json Record = nlohmann::json::parse(Lines[0]);
    std::vector<std::string> Keys;
    for (auto It = Record.begin(); It != Record.end(); ++It) Keys.push_back(It.key());
    // The order of the keys is checked on the raw text, because the parsed object sorts its keys
    // and would hide it.
    EXPECT_EQ(Lines[0].find("{\"utc\":\""), 0u);
    EXPECT_LT(Lines[0].find("\"session\""), Lines[0].find("\"reporter\""));
    EXPECT_LT(Lines[0].find("\"targetName\""), Lines[0].find("\"reason\""));
    EXPECT_LT(Lines[0].find("\"reason\""), Lines[0].find("\"lines\""));
    EXPECT_EQ(Record["session"], Session->SessionId.Std());
    EXPECT_EQ(Record["reporter"], "host-1");
    // The reporter gave only a crew handle; the file records the player id behind it.
    EXPECT_EQ(Record["target"], "ann-1");
    EXPECT_EQ(Record["targetName"], "Ann \"Q\"");
    // The line break in the reason became a space, so one report stays on one line of the file.
    EXPECT_EQ(Record["reason"], "said \"this\" \\ and that");
    EXPECT_EQ(Record["lines"], (nlohmann::json{"first :stinky:", "back\\slash"}));
    EXPECT_EQ(Record["utc"].get<std::string>().size(), 24u);
    // No byte-order mark, a line feed at the end.
    FString Whole;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Whole, *AKPGameModeCoop::GetChatReportPath()));
    TArray<uint8> Bytes;
    FFileHelper::LoadFileToArray(Bytes, *AKPGameModeCoop::GetChatReportPath());
    ASSERT_FALSE(Bytes.IsEmpty());
    // Checked on the raw bytes, since loading as text may drop a byte-order mark without a trace.
    EXPECT_EQ(Bytes[0], '{');
    EXPECT_EQ(Bytes.Last(), '\n');

    // At once again: refused, nothing written; after a minute it is taken.
    EXPECT_FALSE(Mode->AppendChatReport(Host, AnnHandle, TEXT("again")));
    EXPECT_EQ(LastLine(), FString(TEXT("You already reported Ann \"Q\"; the host has it.")));
    EXPECT_EQ(ReportLines().size(), 1u);
    Play->StepSeconds(AKPGameModeCoop::ReportRepeatSeconds + 0.1);
    EXPECT_TRUE(Mode->AppendChatReport(Host, TEXT("Ann \"Q\""), TEXT("again")));
    EXPECT_FALSE(Mode->AppendChatReport(Host, TEXT("nobody"), TEXT("who?")));
    // Ten from one reporter a session.
    for (int32 Index = 0; Index < 12; ++Index)
    {
        Join(FString::Printf(TEXT("P%d"), Index), FString::Printf(TEXT("p-%d"), Index));
        // A new target each time keeps the repeat rule out of the way, leaving only the limit per
        // reporter. Two reports are already written, so P0 to P7 fill the ten and P8 to P11 are
        // refused. The refused repeat and the unknown name used up none of the allowance.
        Mode->AppendChatReport(Host, FString::Printf(TEXT("P%d"), Index), TEXT("spam"));
    }
    EXPECT_EQ(ReportLines().size(), 10u);
}

TEST_F(CrewModeration, AFullReportFileMovesAsideAndANewOneBegins)
{
    APlayerController* Ann = Join(TEXT("Ann"), TEXT("ann-1"));
    const FString Path = AKPGameModeCoop::GetChatReportPath();
    const FString Old = FPaths::ProjectSavedDir() + TEXT("Coop/ChatReports/reports.1.jsonl");
    // An older moved file is already there, to show that the next move replaces it.
    FFileHelper::SaveStringToFile(TEXT("older\n"), *Old);
    {
        // An output stream doesn't create directories. The block around it closes the stream, so
        // the whole file is on disk before the report is appended.
        IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true);
        std::ofstream Full(Path.Std(), std::ios::binary);
        const std::string Chunk(1024 * 1024, 'x');
        // Eight chunks of 1,048,576 bytes make 8,388,608, exactly the limit: a file that has just
        // reached it is already full.
        for (int32 Index = 0; Index < 8; ++Index) Full << Chunk;
    }
    ASSERT_TRUE(Mode->AppendChatReport(Ann, TEXT("Hosty"), TEXT("why not")));
    // The moved file has the full size and nothing more, so the "older" line was replaced, not
    // added to.
    EXPECT_EQ(IFileManager::Get().FileSize(*Old), AKPGameModeCoop::MaxReportFileBytes);
    const std::vector<std::string> Lines = ReportLines();
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(Lines[0])["reporter"], "ann-1");
}

TEST_F(CrewModeration, PingsAreOneASecondAndAtMostThreeAPlayer)
{
    AKPGameStateCoop* Crew = Mode->GetCoopGameState();
    APlayerController* Ann = Join(TEXT("Ann"), TEXT("ann-1"));
    const double Nan = std::numeric_limits<double>::quiet_NaN();
    // A position that is not a number, or 6e7 along an axis, is dropped before it becomes a ping.
    Mode->HandlePlacePing(Host, FVector_NetQuantize(FVector(Nan, 0.0, 0.0)));
    Mode->HandlePlacePing(Host, FVector_NetQuantize(FVector(6e7, 0.0, 0.0)));
    EXPECT_TRUE(Crew->Pings.IsEmpty());

    Mode->HandlePlacePing(Ann, FVector_NetQuantize(FVector(100.0, 0.0, 0.0)));
    Play->StepSeconds(0.5);
    Mode->HandlePlacePing(Ann, FVector_NetQuantize(FVector(200.0, 0.0, 0.0)));
    ASSERT_EQ(Crew->Pings.Num(), 1) << "two pings half a second apart keep the first";
    EXPECT_EQ(Crew->Pings[0].Location.X, 100.0);
    // The wait is counted per player, so Ann's ping moments ago doesn't hold the host back. Nor do
    // the host's two refused ones half a second earlier, which started no wait.
    Mode->HandlePlacePing(Host, FVector_NetQuantize(FVector(5.0, 0.0, 0.0)));
    for (const double X : {300.0, 400.0, 500.0})
    {
        // Just over a second, to clear the limit. Ann's accepted pings are then 100, 300, 400 and
        // 500, and the fourth pushes out 100.
        Play->StepSeconds(1.05);
        Mode->HandlePlacePing(Ann, FVector_NetQuantize(FVector(X, 0.0, 0.0)));
    }
    TArray<double> Anns;
    int32 LastId = 0;
    for (const FKPMapPing& Ping : Crew->Pings)
    {
        // Rising ids show that the list stays in the order of placing, also after one was removed
        // from it.
        EXPECT_GT(Ping.PingId, LastId);
        LastId = Ping.PingId;
        if (Ping.PlayerName == TEXT("Ann")) Anns.Add(Ping.Location.X);
    }
    EXPECT_EQ(Anns, (TArray<double>{300.0, 400.0, 500.0})) << "the fourth removed the oldest";
    EXPECT_EQ(Crew->Pings.Num(), 4) << "the host's own ping stays";
    EXPECT_NEAR(Crew->Pings.Last().ExpiresAtServerTime,
                Crew->GetServerWorldTimeSeconds() + GetDefault<UKPCoopSettings>()->PingLifetimeSeconds, 0.05);
}

TEST_F(CrewModeration, AStatusReportKeepsTwentyFourCheckedLoads)
{
    APlayerController* Ann = Join(TEXT("Ann"), TEXT("ann-1"));
    TArray<FKPCargoLoad> Cargo;
    for (int32 Index = 0; Index < 30; ++Index)
    {
        FKPCargoLoad Load;
        Load.WasteType = static_cast<uint8>(Index % 3);
        // The first four loads each carry bad figures: a negative weight, a huge one, a negative
        // value, and more contaminated weight than the load weighs. The last also holds for the
        // loads after them.
        Load.WeightKg = Index == 0 ? -50.f : (Index == 1 ? 1e9f : 100.f);
        Load.ContaminatedKg = Index == 0 ? 20.f : 500.f;
        Load.SellValue = Index == 2 ? -3.f : 10.f;
        Cargo.Add(Load);
    }
    AKPPlayerStateCoop* State = Ann->GetPlayerState<AKPPlayerStateCoop>();
    State->LastActivityTime = 0.0;
    // A game may not report itself as disconnected, so the status becomes Driving. The false says
    // that the player did nothing, which must leave the activity time at the 0 set above.
    Mode->HandleReportStatus(Ann, EKPTruckStatus::Disconnected, Cargo, false);
    const FKPCrewMember* Member = MemberOf(Ann);
    ASSERT_EQ(Member->Cargo.Num(), 24);
    EXPECT_EQ(Member->Cargo[0].WeightKg, 0.f);
    // Contamination is held to the corrected weight, not the reported one: -50 kg becomes 0, so
    // the 20 kg becomes 0 too. In load 3, 500 kg is cut to the load's 100.
    EXPECT_EQ(Member->Cargo[0].ContaminatedKg, 0.f);
    EXPECT_EQ(Member->Cargo[1].WeightKg, 60000.f);
    EXPECT_EQ(Member->Cargo[2].SellValue, 0.f);
    EXPECT_EQ(Member->Cargo[3].ContaminatedKg, 100.f);
    EXPECT_EQ(State->TruckStatus, EKPTruckStatus::Driving);
    EXPECT_EQ(State->LastActivityTime, 0.0);
    Mode->HandleReportStatus(Ann, EKPTruckStatus::Collecting, {}, true);
    EXPECT_EQ(State->LastActivityTime, Now());
    EXPECT_EQ(State->TruckStatus, EKPTruckStatus::Collecting);
}

TEST_F(CrewModeration, ALoginAsAMemberEndsItsKeptPlaceSoItsExpiryLeavesTheTruckAlone)
{
    APlayerController* Ann = Join(TEXT("Ann"), TEXT("ann-1"));
    // Copied before she leaves, because MemberOf needs her controller.
    const FString Token = MemberOf(Ann)->Token;
    Leave(Ann);
    ASSERT_TRUE(Session->Reservations.Contains(TEXT("ann-1")));
    // The place has run out but the tick has not swept it yet: the login is no reconnect.
    Session->Reservations.Find(TEXT("ann-1"))->ExpiresAt = Now();
    APlayerController* Back = Join(TEXT("Ann"), TEXT("ann-1"), TEXT("?KPToken=") + Token);
    FKPCrewMember* Member = MemberOf(Back);
    ASSERT_NE(Member, nullptr);
    EXPECT_EQ(Member->PlayerId, FString(TEXT("ann-1")));
    // Had the login left the expired place behind, the next sweep would take a connected player
    // for one who never came back, and empty the truck.
    EXPECT_FALSE(Session->Reservations.Contains(TEXT("ann-1")));

    // A place left for a connected member is dropped by the sweep without touching the truck.
    FKPCargoLoad Load;
    Load.WeightKg = 120.f;
    Member->Cargo.Add(Load);
    Member->ValidatedUnits = 400;
    // Put in by hand, already a second past its time, to reach the sweep's own check that the
    // member is connected.
    Session->Reservations.Add(TEXT("ann-1"), FKPReconnectSlot{TEXT("ann-1"), Token, Now() - 1.0});
    Mode->TickReconnects(Now());
    EXPECT_FALSE(Session->Reservations.Contains(TEXT("ann-1")));
    EXPECT_EQ(Member->Cargo.Num(), 1);
    EXPECT_EQ(Member->ValidatedUnits, 400);
    EXPECT_FALSE(Said(TEXT("Ann didn't come back in time: their truck went back to the depot and its load (120 kg) was lost.")));
}

TEST_F(CrewModeration, TheFrameMonitorLogsItsFiguresOnceAPeriodAndStartsAfresh)
{
    const double Period = GetDefault<UKPCoopSettings>()->MonitorLogSeconds;
    // Times are passed in, not read from a clock. This first call sets where the period starts,
    // and the log is captured only afterwards.
    Mode->TickMonitor(Period);
    // The samples 1 to 100 add up to 5050, so the average is 50.5, the 99th percentile 99 and the
    // peak 100. The average is above the 33 ms budget, hence "over".
    for (int32 Ms = 1; Ms <= 100; ++Ms) Mode->AddMonitorSample(Ms);
    FLogCapture Log;
    Mode->TickMonitor(Period + 10.0);
    EXPECT_TRUE(Log.GetLines().IsEmpty()) << "not before a period has passed";
    Mode->TickMonitor(2 * Period);
    EXPECT_TRUE(Log.Contains(TEXT("Server monitor: frame 50.5 ms average, 99.0 ms at the 99th percentile, 100.0 ms peak over 100 "
                                  "samples (budget 33 ms, over)")))
        << *FString::Join(Log.GetFormattedLines(), TEXT("\n"));
    // One sample must give the same figure three times. Had the earlier hundred been kept, the
    // average would be about 50 and the peak still 100.
    Mode->AddMonitorSample(2.0);
    Mode->TickMonitor(3 * Period);
    EXPECT_TRUE(Log.Contains(TEXT("frame 2.0 ms average, 2.0 ms at the 99th percentile, 2.0 ms peak over 1 samples (budget 33 ms)")));
}
