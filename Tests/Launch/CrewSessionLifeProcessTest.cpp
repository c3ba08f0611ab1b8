// Crew chat and the session's life through the real executable: a dedicated server whose session runs to
// its time limit while ownership passes on, and a standalone crew world whose player types in the chat.
#include <gtest/gtest.h>

#include "Support/LaunchedGame.h"

#include <nlohmann/json.hpp>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// The process id keeps two runs of the test program at one time out of each other's folders, and
// Name keeps the tests of one run apart. Nothing is created here: each test clears the folder
// first, since a process id can come round again.
std::filesystem::path CrewLifeDir(const std::string& Name)
{
    return std::filesystem::temp_directory_path() / ("kp_crewlife_" + Name + "_" + std::to_string(getpid()));
}

// The join options of record for a player of this build.
std::string CrewLifeJoinOptions(const std::string& Name, const std::string& Pid)
{
    return "?Name=" + Name + "?KPCompat=lifebuild?KPPid=" + Pid + "?KPName=" + Name;
}

// Holds KP_COMPAT_ID at the same value that CrewLifeJoinOptions sends as KPCompat; change one and
// the other has to follow. Declared at the top of a test, it is set before the first game starts,
// and the destructor unsets it even when a failed ASSERT returns early.
struct FCrewLifeCompat
{
    FCrewLifeCompat() { setenv("KP_COMPAT_ID", "lifebuild", 1); }
    ~FCrewLifeCompat() { unsetenv("KP_COMPAT_ID"); }
};

// A file that can't be opened gives an empty list, not an error, so the caller has to check the
// size before it takes a line. A newline at the end of the file adds no empty last line.
std::vector<std::string> CrewLifeLines(const std::filesystem::path& Path)
{
    std::vector<std::string> Lines;
    std::ifstream File(Path);
    for (std::string Line; std::getline(File, Line);) Lines.push_back(Line);
    return Lines;
}
} // namespace

// The steps build on each other: Ann joins first, so that her leaving passes ownership to Ben, and
// Ben stays on to hear the warning and the end. Everything up to the warning at 25 s has to fit
// into the first half of the 50 s session.
TEST(CrewSessionLifeProcess, ADedicatedSessionPassesOwnershipOnWarnsAndEndsAtItsTimeLimit)
{
    FCrewLifeCompat Compat;
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    const std::filesystem::path Dir = CrewLifeDir("server");
    std::filesystem::remove_all(Dir);
    const std::string PortText = std::to_string(Port);

    // A session of 50 s, with warnings at 40 s and 25 s before its end.
    std::filesystem::create_directories(Dir / "server" / "Saved" / "Config");
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // the server starts and reads them. The array is cleared first to leave 40 and 25 as its only
    // entries: they fall due 10 s and 25 s into the session.
    std::ofstream(Dir / "server" / "Saved" / "Config" / "Game.ini")
        << "[/Script/Kelpmoor.KPCoopSettings]\nMaxSessionLifetimeSeconds=50\n!LifetimeWarningSeconds=ClearArray\n"
           "+LifetimeWarningSeconds=40\n+LifetimeWarningSeconds=25\n";
    FLaunchedGame Server;
    ASSERT_TRUE(Server.Start(KP_GAME_EXECUTABLE,
                             {"L_World?game=/Script/Kelpmoor.KPGameModeCoop", "-server", "-Port=" + PortText, "-MultiHome=127.0.0.1"},
                             Dir / "server"));
    ASSERT_TRUE(Server.WaitForLog("Listening on port " + PortText, 30)) << Server.ReadLog();

    const std::string Address = "127.0.0.1:" + PortText;
    FLaunchedGame Ann, Ben;
    ASSERT_TRUE(Ann.Start(KP_GAME_EXECUTABLE, {Address + CrewLifeJoinOptions("Ann", "ann-1"), "-headless"}, Dir / "ann"));
    // Ben is started only once Ann is in; the counts 1/6 and 2/6 depend on that order.
    ASSERT_TRUE(Ann.WaitForLog("Crew chat: [CREW] Ann joined the crew (1/6).", 40)) << Ann.ReadLog() << Server.ReadLog();
    ASSERT_TRUE(Ben.Start(KP_GAME_EXECUTABLE, {Address + CrewLifeJoinOptions("Ben", "ben-1"), "-headless"}, Dir / "ben"));
    ASSERT_TRUE(Ben.WaitForLog("Crew chat: [CREW] Ben joined the crew (2/6).", 40)) << Ben.ReadLog();

    kill(Ann.Pid, SIGTERM);
    ASSERT_TRUE(Ann.Wait(30));
    EXPECT_TRUE(Ben.WaitForLog("Crew chat: [CREW] Ann left the session (their truck and purchases are kept for 10m).", 30)) << Ben.ReadLog();
    EXPECT_TRUE(Ben.WaitForLog("Crew chat: [CREW] Ben is now the session owner.", 10)) << Ben.ReadLog();
    EXPECT_TRUE(Ben.WaitForLog("Crew chat: [CREW] This session reaches its time limit in 25s. Bank your loads!", 60)) << Ben.ReadLog();
    EXPECT_TRUE(Ben.WaitForLog("Crew session: SessionEnded: The session reached its time limit.", 40)) << Ben.ReadLog();
    // The server shuts itself down once the session is over.
    ASSERT_TRUE(Server.Wait(30)) << Server.ReadLog();
    // No signal was sent to the server, so this exit code comes from its own shutdown. Ben's game
    // is still running after the session's end and has to be stopped.
    EXPECT_EQ(Server.ExitCode, 0);
    kill(Ben.Pid, SIGTERM);
    EXPECT_TRUE(Ben.Wait(30));

    const std::string BenLog = Ben.ReadLog();
    // Ben may have joined after the first warning on a busy machine; when he heard it, it came first.
    const size_t Forty = BenLog.find("Crew chat: [CREW] This session reaches its time limit in 40s. Bank your loads!");
    const size_t TwentyFive = BenLog.find("This session reaches its time limit in 25s.");
    const std::string ServerLog = Server.ReadLog();
    EXPECT_NE(ServerLog.find("Crew session ends: The session reached its time limit."), std::string::npos) << ServerLog;
    if (Forty != std::string::npos) { EXPECT_LT(Forty, TwentyFive); }
    const size_t Joined = ServerLog.find("Ben is ben-1");
    const size_t FirstWarning = ServerLog.find("Crew session: the time limit is 40s away");
    // The server's log decides whether Ben must have heard the first warning. With his join at
    // offset 900 and the warning at 1400 it is required of him; the other way round, or with
    // either line absent, nothing is asked.
    if (Joined != std::string::npos && FirstWarning != std::string::npos && Joined < FirstWarning)
    {
        EXPECT_NE(Forty, std::string::npos) << BenLog;
    }
    // The search starts at the 25 s warning, so the earlier 40 s line doesn't count against it.
    EXPECT_EQ(BenLog.find("time limit in 40s", TwentyFive), std::string::npos) << "each warning once";
    std::filesystem::remove_all(Dir);
}

TEST(CrewSessionLifeProcess, TheOwnerOfAStandaloneCrewWorldChatsRunsCommandsAndReportsOnce)
{
    FCrewLifeCompat Compat;
    const std::filesystem::path Dir = CrewLifeDir("standalone");
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    const std::filesystem::path Script = Dir / "chat.txt";
    // Only /help goes through the chat box, with T, typing and Enter; the other lines call KP.Chat
    // directly. The six messages at 200 to 205 come close together to run into the sending limit,
    // and the same report is sent twice. The last step, 235, lies below the game's 300 frames.
    std::ofstream(Script) << "120 exec KP.Chat /emoji\n"
                             "125 exec KP.Chat /dance\n"
                             "140 T\n"
                             "150 type \"/help\"\n"
                             "160 Enter\n"
                             "200 exec KP.Chat hello :thumbsup:\n"
                             "201 exec KP.Chat two\n"
                             "202 exec KP.Chat three\n"
                             "203 exec KP.Chat four\n"
                             "204 exec KP.Chat five\n"
                             "205 exec KP.Chat six\n"
                             "230 exec KP.Chat /report Ann spamming\n"
                             "235 exec KP.Chat /report Ann spamming\n";
    FLaunchedGame Game;
    ASSERT_TRUE(Game.Start(KP_GAME_EXECUTABLE,
                           {"L_World?game=/Script/Kelpmoor.KPGameModeCoop" + CrewLifeJoinOptions("Ann", "ann-1"), "-headless",
                            "-Frames=300", "-InputScript=" + Script.string()},
                           Dir / "game"));
    // The game ends by its frame count, and its log and report file are read only after that, when
    // both are complete.
    ASSERT_TRUE(Game.Wait(120));
    EXPECT_EQ(Game.ExitCode, 0);
    const std::string Log = Game.ReadLog();
    EXPECT_NE(Log.find("Crew chat reply: :thumbsup: :thumbsdown: :cry: :angry: :surprised: :laugh: :heart: :fire: :gg: :skull: "
                       ":thinking: :salute: :smile: :boom: :bin: :truck: :recycle: :stinky: \n"),
              std::string::npos)
        << Log;
    EXPECT_NE(Log.find("Crew chat reply: Say who: for example /mute Sam.\n"), std::string::npos) << Log;
    // Typed into the crew's chat box, as the other replies are written.
    EXPECT_NE(Log.find("Crew chat reply: /mute name, /unmute name, /clear, /report name [why], /ping, /emoji. Session owner: "
                       "/kick name, /ban name, /silence name, /unsilence name, /end.\n"),
              std::string::npos)
        << Log;
    // The emoji character (U+E000) in place of the shortcode.
    EXPECT_NE(Log.find("Crew chat: Ann: hello \xEE\x80\x80\n"), std::string::npos) << Log;
    EXPECT_NE(Log.find("Crew chat: Ann: five\n"), std::string::npos) << Log;
    // The sixth message in a row is held back: five is shown, six is not, and the player is told
    // how long to wait.
    EXPECT_EQ(Log.find("Crew chat: Ann: six"), std::string::npos) << Log;
    EXPECT_NE(Log.find("Crew chat: [CREW] Slow down: you can send again in 10 s.\n"), std::string::npos) << Log;

    const std::vector<std::string> Lines = CrewLifeLines(Dir / "game" / "Saved" / "Coop" / "ChatReports" / "reports.jsonl");
    // Two reports were sent but one record is expected, as the second only gets the reply that Ann
    // was already reported. This is an ASSERT because Lines[0] is read next.
    ASSERT_EQ(Lines.size(), 1u) << Log;
    const nlohmann::json Record = nlohmann::json::parse(Lines[0]);
    // Ann is alone in this world and reports herself, so reporter and target carry the same id.
    EXPECT_EQ(Record["reporter"], "ann-1");
    EXPECT_EQ(Record["target"], "ann-1");
    EXPECT_EQ(Record["targetName"], "Ann");
    EXPECT_EQ(Record["reason"], "spamming");
    // The record keeps the shortcode as it was typed, where the chat log has the emoji character.
    // The messages stand in the order they were sent, without the refused sixth.
    EXPECT_EQ(Record["lines"], (nlohmann::json{"hello :thumbsup:", "two", "three", "four", "five"}));
    EXPECT_NE(Log.find("Crew chat: [CREW] Thanks: your report about Ann was saved.\n"), std::string::npos) << Log;
    EXPECT_NE(Log.find("Crew chat: [CREW] You already reported Ann; the host has it.\n"), std::string::npos) << Log;
    std::filesystem::remove_all(Dir);
}
