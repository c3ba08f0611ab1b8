// A crew member's game in a window, as a new player meets it, joined to a real crew server on 127.0.0.1 (Ann,
// the owner, plays headless beside him): the crew HUD, the chat opened with T ("hello :thumbsup:" typed and
// sent shows the line with its emoji), the emoji picker, and F6's six tabs, at 1280x720 and 1920x1080. Every
// view's "UI.CheckLayout" must find its texts apart and inside, and tesseract must read them. Skips without
// a display.
#include "Engine/Core/Math/Color.h"
#include "Support/GameProcess.h"
#include "Support/LaunchedGame.h"
#include "Support/SteeredGame.h"
#include "Support/TownPlaces.h"
#include "Window/WindowTestGame.h"
#include "Window/WindowTestLog.h"
#include "Window/WindowTestPng.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace
{
// The most a crew test waits for a line or an exit: the limit for a game that hangs, far past what a busy
// machine takes (the games answer by their frames, which it slows).
constexpr double CrewWaitSeconds = 300.0;

class CrewWindowTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        if (!WindowTestDisplayOpens())
            GTEST_SKIP() << "no display can be opened";
        const char* Base = std::getenv("KP_SAVED_DIR");
        Saved = std::string(Base ? Base : "/tmp") + "/CrewWindow_" + std::to_string(GetParam());
        std::filesystem::remove_all(Saved);
        std::filesystem::create_directories(Saved);
        setenv("KP_COMPAT_ID", "windowbuild", 1);
    }
    void TearDown() override { unsetenv("KP_COMPAT_ID"); }

    std::string Shot(const std::string& Name) const { return Saved + "/" + Name + ".png"; }

    std::string Saved;
};

// Pixels of the thumbs-up's light blue in the part of the picture right of and around X, Y.
int CountThumbBlueNear(const TArray<FColor>& Pixels, int32 W, int32 H, int32 X, int32 Y)
{
    int Count = 0;
    for (int32 Py = std::max(Y - 20, 0); Py < std::min(Y + 20, H); ++Py)
        for (int32 Px = std::max(X, 0); Px < std::min(X + 200, W); ++Px)
        {
            const FColor& P = Pixels[size_t(Py) * size_t(W) + size_t(Px)];
            Count += P.B > 225 && P.G > 150 && P.G < 235 && P.R < 130 ? 1 : 0;
        }
    return Count;
}

TEST_P(CrewWindowTest, TheCrewHUDTheChatWithItsEmojiAndTheCrewScreensTabsAreReadableAndFit)
{
    const int Width = GetParam(), Height = Width * 9 / 16;
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    const std::string PortText = std::to_string(Port);
    FLaunchedGame Server;
    ASSERT_TRUE(Server.Start(KP_GAME_EXECUTABLE,
                             {"L_World", "-server", "-Port=" + PortText, "-MultiHome=127.0.0.1"},
                             Saved + "/server"));
    ASSERT_TRUE(Server.WaitForLog("Listening on port " + PortText, CrewWaitSeconds)) << Server.ReadLog();
    const std::string Address = "127.0.0.1:" + PortText;
    FLaunchedGame Ann;
    ASSERT_TRUE(Ann.Start(KP_GAME_EXECUTABLE, {Address + "?Name=Ann?KPCompat=windowbuild?KPPid=ann-1?KPName=Ann", "-headless"},
                          Saved + "/ann"));
    ASSERT_TRUE(Ann.WaitForLog("Crew chat: [CREW] Ann joined the crew (1/6).", CrewWaitSeconds)) << Ann.ReadLog();

    static const char* const Tabs[] = {"CREW", "LEDGER", "SHOP & REQUESTS", "CHAT", "SESSION", "FLEET"};
    // The awaits hold the script until what comes from the crew (Ann's marker, the line sent back) is drawn,
    // however slowly a busy machine runs the two games.
    std::string Script = "400 await \"Ann\" 1800\n400 exec UI.CheckLayout KPCrewHUDWidget\n400 find \"Ann\"\n400 shot " + Shot("HUD") +
                         "\n420 T\n430 type \"hello :thumbsup:\"\n440 exec UI.CheckLayout KPCrewHUDWidget\n440 find \"hello :thumbsup:\"\n440 shot " +
                         Shot("Chat") +
                         "\n450 Enter\n480 await \"hello\" 1800\n480 find \"hello\"\n480 shot " + Shot("Line") + "\n500 F6\n";
    for (int Tab = 0; Tab < 6; ++Tab)
    {
        const int Frame = 520 + Tab * 30;
        Script += std::to_string(Frame) + " click \"" + Tabs[Tab] + "\"\n" + std::to_string(Frame + 20) + " exec UI.CheckLayout\n" +
                  std::to_string(Frame + 20) + " shot " + Shot("Tab" + std::to_string(Tab)) + "\n";
    }
    Script += "720 F6\n730 find \"SHOP & REQUESTS\"\n740 exec quit\n";
    const std::string ScriptFile = Saved + "/ben.txt";
    if (FILE* File = std::fopen(ScriptFile.c_str(), "w"))
    {
        std::fputs(Script.c_str(), File);
        std::fclose(File);
    }
    const FGameRun Run = RunGameProcess(
        KP_GAME_EXECUTABLE,
        FString::Printf(TEXT("'%s?Name=Ben?KPCompat=windowbuild?KPPid=ben-1?KPName=Ben' -ResX=%d -ResY=%d -NoSound -KPReducedMotion "
                             "-InputScript=%s"),
                        Address.c_str(), Width, Height, ScriptFile.c_str()),
        FString((Saved + "/ben").c_str()));
    const std::string Output(*Run.Output);
    EXPECT_EQ(Run.ExitStatus, 0) << Output;
    ASSERT_NE(Output.find("Crew chat: [CREW] Ben joined the crew (2/6)."), std::string::npos) << Output;

    // Two looks at the HUD (with the chat open the second time), then the six tabs: all fit.
    const std::vector<std::string> Verdicts = Layouts(Output);
    ASSERT_EQ(Verdicts.size(), 8u) << Output;
    EXPECT_EQ(Verdicts[0], "KPCrewHUDWidget ok");
    EXPECT_EQ(Verdicts[1], "KPCrewHUDWidget ok");
    for (int Tab = 0; Tab < 6; ++Tab) EXPECT_EQ(Verdicts[2 + Tab], "KPCrewScreenWidget ok") << Tabs[Tab];

    // The line went out with its emoji and is drawn with it: the thumb's blue right after "hello".
    EXPECT_NE(Output.find("Crew chat: Ben: hello \xEE\x80\x80"), std::string::npos) << Output;
    std::smatch Hello;
    const std::regex HelloAt("InputScript: \"hello\" at ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+)");
    ASSERT_TRUE(std::regex_search(Output, Hello, HelloAt)) << Output;
    TArray<FColor> Pixels;
    int32 W = 0, H = 0;
    ASSERT_TRUE(ReadWindowTestPng(FString(Shot("Line").c_str()), Pixels, W, H));
    const int32 X = std::stoi(Hello[1]) + std::stoi(Hello[3]), Y = std::stoi(Hello[2]) + std::stoi(Hello[4]) / 2;
    EXPECT_GT(CountThumbBlueNear(Pixels, W, H, X, Y), 6) << "the thumbs-up's blue beside the word";

    // Ann's truck on Ben's minimap: her name beside its marker, in the map's top-right corner (her crew rows
    // read "[OWNER] Ann ...", never the name alone).
    std::smatch Marker;
    ASSERT_TRUE(std::regex_search(Output, Marker, std::regex("InputScript: \"Ann\" at ([0-9]+) ([0-9]+)"))) << Output;
    EXPECT_GT(std::stoi(Marker[1]), Width * 3 / 4) << Marker[0];
    EXPECT_LT(std::stoi(Marker[2]), Height / 2) << Marker[0];

    // F6 closed it again.
    EXPECT_NE(Output.find("\"SHOP & REQUESTS\" is not on screen"), std::string::npos) << Output;

    // What a player reads.
    // The HUD's small print, enlarged: the crew panel on the right, the chat panel (the sent line, and the typed
    // one in the open input, found as drawn) on the left, wherever they found room.
    EXPECT_NE(ReadWindowTestPngText(Shot("HUD"), 0.7, 0.2, 1.0, 0.8, "CrewText", false).find("crew pool"), std::string::npos);
    // The chat's newest rows are read in a band round the drawn "hello": over a busy part of the town
    // (the yard's painted lines) tesseract drops the panel's block when it reads the whole left side.
    const double HelloX = std::stod(Hello[1]), HelloY = std::stod(Hello[2]), HelloW = std::stod(Hello[3]), HelloH = std::stod(Hello[4]);
    // (Read that small, the colon now and then comes back as a semicolon or a stop, or is lost, or the space after
    // it is: the name, then the word, on one line is what counts.)
    std::string LineText = ReadWindowTestPngText(Shot("Line"), 0.0, std::max(0.0, (HelloY - 3.0 * HelloH) / H),
                                                 std::min(1.0, (HelloX + HelloW) / W + 0.12),
                                                 std::min(1.0, (HelloY + 2.0 * HelloH) / H), "LineText", false);
    const auto SaysBenHello = [](const std::string& Text) {
        static const std::regex Said("ben[:;.,]? ?hello");
        return std::regex_search(Text, Said);
    };
    if (!SaysBenHello(LineText))
    {
        // The sender's name is drawn in its crew colour, a blue about as light as the panel over the yard's
        // concrete: read the line alone, by its brightest channel, where the name stands out as a player sees it.
        LineText += "\n--- the line alone:\n" +
                    ReadWindowTestPngInk(Shot("Line"), 0.0, std::max(0.0, (HelloY - 0.4 * HelloH) / H),
                                         std::min(1.0, (HelloX + HelloW) / W + 0.12), std::min(1.0, (HelloY + 1.4 * HelloH) / H),
                                         "LineAlone", [](const FColor& C) { return static_cast<unsigned char>(255 - std::max({C.R, C.G, C.B})); },
                                         "--psm 7");
    }
    EXPECT_TRUE(SaysBenHello(LineText)) << LineText;
    EXPECT_NE(Output.find("InputScript: \"hello :thumbsup:\" at"), std::string::npos) << "typed into the open input";
    // Two words of each tab, either read back enough (tesseract now and then misreads one over the picture).
    // When the whole window's reading misses them, the screen's panel is read on its own, enlarged: over the
    // town behind it tesseract now and then drops the panel's block altogether.
    static const char* const Words[][2] = {{"respawn", "respawn"}, {"balance", "balance"},     {"crew items", "crew items"},
                                           {"show chat", "show chat"}, {"invite code", "leave session"}, {"crew fleet", "crew fleet"}};
    for (int Tab = 0; Tab < 6; ++Tab)
    {
        const auto Found = [&](const std::string& Text) {
            return Text.find(Words[Tab][0]) != std::string::npos || Text.find(Words[Tab][1]) != std::string::npos;
        };
        const std::string Png = Shot("Tab" + std::to_string(Tab));
        std::string Seen = ReadScreenshotText(Png);
        if (!Found(Seen)) Seen += "\n--- the panel alone:\n" + ReadWindowTestPngText(Png, 0.22, 0.1, 0.78, 0.9, "Panel", false);
        EXPECT_TRUE(Found(Seen)) << Tabs[Tab] << "\n" << Seen;
    }

    kill(Ann.Pid, SIGTERM);
    EXPECT_TRUE(Ann.Wait(CrewWaitSeconds));
    kill(Server.Pid, SIGTERM);
    EXPECT_TRUE(Server.Wait(CrewWaitSeconds));
}

// Ben types into the chat of a session Ann hosts on her PC (a listen server): the chat's key opens it and does
// nothing else, what he types goes into the chat alone (K, U, H, "/" and the rest are game keys outside it),
// Enter sends, Escape closes it without the pause menu and T opens it again.
// A session hosted on a player's PC (a listen server), at one window size.
class CrewListenWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!WindowTestDisplayOpens())
            GTEST_SKIP() << "no display can be opened";
        const char* Base = std::getenv("KP_SAVED_DIR");
        Saved = std::string(Base ? Base : "/tmp") + "/CrewListenWindow";
        std::filesystem::remove_all(Saved);
        std::filesystem::create_directories(Saved);
        setenv("KP_COMPAT_ID", "windowbuild", 1);
    }
    void TearDown() override { unsetenv("KP_COMPAT_ID"); }

    std::string Saved;
};

TEST_F(CrewListenWindowTest, TheChatOwnsTheKeyboardWhileTypingInAListenHostsSession)
{
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    const std::string PortText = std::to_string(Port);
    FLaunchedGame Ann;
    ASSERT_TRUE(Ann.Start(KP_GAME_EXECUTABLE,
                          {"L_World?listen?Port=" + PortText +
                               "?game=/Script/Kelpmoor.KPGameModeCoop?KPSpend=0?KPSoft=1?Name=Ann?KPCompat=windowbuild?KPPid=ann-1?KPName=Ann",
                           "-headless", "-MultiHome=127.0.0.1"},
                          Saved + "/ann"));
    ASSERT_TRUE(Ann.WaitForLog("Crew chat: [CREW] Ann joined the crew (1/6).", CrewWaitSeconds)) << Ann.ReadLog();

    const std::string Script = "400 find \"Ann\"\n400 exec UI.CheckLayout HUD\n"
                               "420 T\n"
                               "430 type \"kick\"\n"
                               "440 find \"AI HELPER TELEMETRY\"\n440 find \"Vehicle reset\"\n440 find \"kick\"\n"
                               "450 Enter\n"
                               "470 T\n"
                               "480 type \"/help\"\n"
                               "490 find \"/help\"\n490 find \"AI HELPER TELEMETRY\"\n"
                               "500 Escape\n"
                               "510 find \"Resume\"\n510 find \"Say something to the crew*\"\n"
                               "520 T\n"
                               "530 find \"Say something to the crew*\"\n530 find \"Vehicle reset\"\n"
                               "540 exec quit\n";
    const std::string ScriptFile = Saved + "/ben-keys.txt";
    if (FILE* File = std::fopen(ScriptFile.c_str(), "w"))
    {
        std::fputs(Script.c_str(), File);
        std::fclose(File);
    }
    const FGameRun Run = RunGameProcess(
        KP_GAME_EXECUTABLE,
        FString::Printf(TEXT("'127.0.0.1:%d?Name=Ben?KPCompat=windowbuild?KPPid=ben-1?KPName=Ben' -ResX=1280 -ResY=720 -NoSound "
                             "-KPReducedMotion -InputScript=%s"),
                        Port, ScriptFile.c_str()),
        FString((Saved + "/ben-keys").c_str()));
    const std::string Output(*Run.Output);
    EXPECT_EQ(Run.ExitStatus, 0) << Output;
    ASSERT_NE(Output.find("Crew chat: [CREW] Ben joined the crew (2/6)."), std::string::npos) << Output;
    // The crew's panels are checked with the rest of the HUD, and keep apart from it.
    EXPECT_NE(Output.find("UI layout: HUD at 1280x720: ok"), std::string::npos) << Output;

    // What he typed is in the input, and no key of it reached the game: no screen opened, the van was not reset.
    EXPECT_NE(Output.find("InputScript: \"kick\" at"), std::string::npos) << Output;
    EXPECT_NE(Output.find("InputScript: \"/help\" at"), std::string::npos) << Output;
    const auto Count = [&Output](const std::string& Text) {
        size_t N = 0;
        for (size_t At = Output.find(Text); At != std::string::npos; At = Output.find(Text, At + 1)) ++N;
        return N;
    };
    EXPECT_EQ(Count("\"AI HELPER TELEMETRY\" is not on screen"), 2u) << Output;
    EXPECT_EQ(Count("\"Vehicle reset\" is not on screen"), 2u) << Output;

    // Enter sent the line: Ann's game has it.
    EXPECT_TRUE(Ann.WaitForLog("Crew chat: Ben: kick", CrewWaitSeconds)) << Ann.ReadLog();
    EXPECT_EQ(Output.find("Crew chat: Ben: /help"), std::string::npos) << Output;

    // Escape closed the chat, not into the pause menu; T opened it again.
    EXPECT_NE(Output.find("\"Resume\" is not on screen"), std::string::npos) << Output;
    const size_t Closed = Output.find("\"Say something to the crew*\" is not on screen");
    EXPECT_NE(Closed, std::string::npos) << Output;
    EXPECT_NE(Output.find("InputScript: \"Say something to the crew  (/help, :emoji:)\" at", Closed), std::string::npos) << Output;

    kill(Ann.Pid, SIGTERM);
    EXPECT_TRUE(Ann.Wait(CrewWaitSeconds));
}

// Ann hosts in her window and quits to the desktop while Ben plays: she is asked first, told that the session
// ends for the one other player, and Ben reads that the host ended it, with no rejoin offered.
TEST_F(CrewListenWindowTest, AListenHostQuittingIsAskedFirstAndTheCrewIsToldTheHostEndedIt)
{
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    const std::string PortText = std::to_string(Port);
    FLaunchedGame Ann;
    Ann.Environment = {"SDL_AUDIODRIVER=dummy"};
    // Her steps come as the test writes them, so that she waits for Ben at no particular frame.
    ASSERT_TRUE(Ann.Start(KP_GAME_EXECUTABLE,
                          {"L_World?listen?Port=" + PortText +
                               "?game=/Script/Kelpmoor.KPGameModeCoop?Name=Ann?KPCompat=windowbuild?KPPid=ann-1?KPName=Ann",
                           "-MultiHome=127.0.0.1", "-ResX=1280", "-ResY=720", "-NoSound", "-KPReducedMotion", "-InputScript=-"},
                          Saved + "/ann", true));
    int Frame = 30;
    ASSERT_TRUE(Ann.SendLine(std::to_string(Frame) + " where"));
    ASSERT_TRUE(Ann.WaitForLog("Listening on port " + PortText, CrewWaitSeconds)) << Ann.ReadLog();
    FLaunchedGame Ben;
    ASSERT_TRUE(Ben.Start(KP_GAME_EXECUTABLE, {"127.0.0.1:" + PortText + "?Name=Ben", "-headless"}, Saved + "/ben", true));
    // Ann's game runs on, a few frames at a time, until Ben is in.
    for (int Tries = 0; Tries < 600 && Ann.ReadLog().find("Crew chat: [CREW] Ben joined the crew (2/6).") == std::string::npos; ++Tries)
    {
        Frame += 10;
        ASSERT_TRUE(Ann.SendLine(std::to_string(Frame) + " where"));
        Ann.WaitForLog("InputScript: where", 0.1);
    }
    ASSERT_TRUE(Ann.WaitForLog("Crew chat: [CREW] Ben joined the crew (2/6).", CrewWaitSeconds)) << Ann.ReadLog();
    ASSERT_TRUE(Ben.WaitForLog("Crew chat: [CREW] Ben joined the crew (2/6).", CrewWaitSeconds)) << Ben.ReadLog();

    // The question, drawn over a few lines: "Quit to desktop? You are hosting the session: it ends for the 1 other
    // player in your crew."
    for (const std::string& Step : {std::string("20 Escape"), std::string("60 click \"Quit to Desktop\""),
                                    std::string("100 find \"Quit to desktop? *\""), std::string("100 find \"*1 other player*\""),
                                    std::string("120 click \"Confirm\"")})
    {
        const size_t Space = Step.find(' ');
        ASSERT_TRUE(Ann.SendLine(std::to_string(Frame + std::stoi(Step.substr(0, Space))) + Step.substr(Space)));
    }
    ASSERT_TRUE(Ann.SendLine(std::to_string(Frame + 400) + " where"));
    EXPECT_TRUE(Ann.Wait(CrewWaitSeconds)) << Ann.ReadLog();
    const std::string AnnLog = Ann.ReadLog();
    std::smatch First, Second;
    ASSERT_TRUE(std::regex_search(AnnLog, First, std::regex("InputScript: \"(Quit to desktop\\? [^\"]*)\" at"))) << AnnLog;
    ASSERT_TRUE(std::regex_search(AnnLog, Second, std::regex("InputScript: \"([^\"]*1 other player[^\"]*)\" at"))) << AnnLog;
    // It names how many it ends the session for.
    EXPECT_NE(Second[1].str().find("for the 1 other player"), std::string::npos) << Second[1].str();
    EXPECT_NE(AnnLog.find("Crew session ends: the host left (1 players told)"), std::string::npos) << AnnLog;

    EXPECT_TRUE(Ben.WaitForLog("Crew session: HostLeft: The host ended the session.", CrewWaitSeconds)) << Ben.ReadLog();
    ASSERT_TRUE(Ben.SendLine("KP.Rejoin"));
    EXPECT_TRUE(Ben.WaitForLog("KP.Rejoin: No session to go back to.", CrewWaitSeconds)) << Ben.ReadLog();
    kill(Ben.Pid, SIGTERM);
    EXPECT_TRUE(Ben.Wait(CrewWaitSeconds));
}

INSTANTIATE_TEST_SUITE_P(Windows, CrewWindowTest, ::testing::Values(1280, 1920),
                         [](const auto& Info) { return std::to_string(Info.param); });
} // namespace

// Ann hosts on her PC in a window and a roadside job comes up (the game's own Events.Trigger): its card and
// the crew panel are both on screen, laid out apart, and the HUD's layout check passes with both in it.
TEST_F(CrewListenWindowTest, TheCrewPanelAndARandomEventCardKeepApart)
{
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    const std::string Png = Saved + "/crew-event.png";
    // The check comes a second and a half of game time after the card shows: the HUD's cards are placed
    // four times a second and glide to their places.
    const std::string Script = "30 await \"CREW POOL\" 1800\n"
                               "40 exec Events.Trigger Sofa\n"
                               "50 await \"SOFA LEFT OUT\" 600\n"
                               "95 exec UI.CheckLayout HUD\n95 find \"CREW POOL\"\n95 find \"SOFA LEFT OUT\"\n95 shot " +
                               Png + "\n105 exec quit\n";
    const std::string ScriptFile = Saved + "/ann-event.txt";
    if (FILE* File = std::fopen(ScriptFile.c_str(), "w"))
    {
        std::fputs(Script.c_str(), File);
        std::fclose(File);
    }
    const FGameRun Run = RunGameProcess(
        KP_GAME_EXECUTABLE,
        FString::Printf(TEXT("'L_World?listen?Port=%d?game=/Script/Kelpmoor.KPGameModeCoop?Name=Ann?KPCompat=windowbuild?KPPid=ann-1?KPName=Ann' "
                             "-MultiHome=127.0.0.1 -ResX=1280 -ResY=720 -FixedDt=0.0333333 -NoSound -KPReducedMotion -InputScript=%s"),
                        Port, ScriptFile.c_str()),
        FString((Saved + "/ann-event").c_str()));
    const std::string Output(*Run.Output);
    ASSERT_NE(Output.find("Crew chat: [CREW] Ann joined the crew (1/6)."), std::string::npos) << Output;
    // Both are drawn, and where.
    std::smatch Panel, Card;
    ASSERT_TRUE(std::regex_search(Output, Panel, std::regex("InputScript: \"CREW POOL\" at ([-0-9]+) ([-0-9]+) ([0-9]+) ([0-9]+)")))
        << Output;
    ASSERT_TRUE(std::regex_search(Output, Card, std::regex("InputScript: \"SOFA LEFT OUT\" at ([-0-9]+) ([-0-9]+) ([0-9]+) ([0-9]+)")))
        << Output;
    // The layout check holds the crew's panels and the event card against each other and the rest of the HUD.
    EXPECT_NE(Output.find("UI layout: HUD at 1280x720: ok"), std::string::npos) << Output;
    EXPECT_EQ(Output.find("overlap"), std::string::npos) << Output;
    // Neither text is drawn over the other.
    const auto Box = [](const std::smatch& M, int I) { return std::stoi(M[I].str()); };
    const bool bApart = Box(Panel, 1) >= Box(Card, 1) + Box(Card, 3) || Box(Card, 1) >= Box(Panel, 1) + Box(Panel, 3) ||
                        Box(Panel, 2) >= Box(Card, 2) + Box(Card, 4) || Box(Card, 2) >= Box(Panel, 2) + Box(Panel, 4);
    EXPECT_TRUE(bApart) << Panel.str() << " / " << Card.str();
}

// Ann hosts on her PC in a window and empties the yard's black bin: with a load on board the drop-off card
// comes up on the right edge, where the crew panel stands too. At each window size, with the crew that
// joined her (the panel grows a row for each, and as wide as its longest name) and, at some sizes, the chat
// open, the two are laid out apart, and the HUD's layout check passes with both in it. In a small window a
// crew of three or more leaves the panel no room in its column beside the card: it stands aside, left of it.
namespace
{
struct FCrewCardWindow
{
    int Width = 1280, Height = 720;
    // Members joining Ann's crew, headless, and whether one of them has a long name.
    int Members = 0;
    bool bLongName = false;
    bool bChatOpen = false;
};

class CrewCardWindowTest : public ::testing::TestWithParam<FCrewCardWindow>
{
protected:
    void SetUp() override
    {
        if (!WindowTestDisplayOpens())
            GTEST_SKIP() << "no display can be opened";
        const char* Base = std::getenv("KP_SAVED_DIR");
        Saved = std::string(Base ? Base : "/tmp") + "/CrewCardWindow_" + std::to_string(GetParam().Width) + "x" +
                std::to_string(GetParam().Height);
        std::filesystem::remove_all(Saved);
        std::filesystem::create_directories(Saved);
        setenv("KP_COMPAT_ID", "windowbuild", 1);
    }
    void TearDown() override
    {
        Ann.Finish(10.0);
        for (FLaunchedGame& Member : Members)
            if (Member.Pid > 0)
            {
                kill(Member.Pid, SIGTERM);
                EXPECT_TRUE(Member.Wait(CrewWaitSeconds));
            }
        unsetenv("KP_COMPAT_ID");
    }

    std::string Saved;
    FSteeredGame Ann;
    FLaunchedGame Members[5];
};
} // namespace

TEST_P(CrewCardWindowTest, TheCrewPanelAndTheDropOffCardKeepApart)
{
    const FCrewCardWindow Window = GetParam();
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    FTownPlaces Town;
    ASSERT_TRUE(Town.Load());
    const FSteeredPoint Start = Town.Actor("PlayerStart");
    const FSteeredPoint Bin = Town.Actor("Bin_Yard_1");
    std::filesystem::create_directories(Saved + "/ann-card/Config");
    std::ofstream(Saved + "/ann-card/Config/Game.ini") << "[/Script/Kelpmoor.TrafficSettings]\nbSpawnTrafficOnStart=False\n"
                                                          "[/Script/Kelpmoor.RandomEventSettings]\nbEnableRandomEvents=False\n";
    ASSERT_TRUE(Ann.Start(KP_GAME_EXECUTABLE,
                          {"L_World?listen?Port=" + std::to_string(Port) +
                               "?game=/Script/Kelpmoor.KPGameModeCoop?Name=Ann?KPCompat=windowbuild?KPPid=ann-1?KPName=Ann",
                           "-MultiHome=127.0.0.1", "-ResX=" + std::to_string(Window.Width), "-ResY=" + std::to_string(Window.Height),
                           "-FixedDt=0.0333333", "-NoSound", "-KPReducedMotion"},
                          Saved + "/ann-card"));
    ASSERT_FALSE(Ann.WaitForText("CREW POOL", 1800).empty()) << Ann.GetOutput();
    // The crew comes in while her game runs (the host lets them in by its frames).
    static const char* const Names[] = {"Bea", "Cid", "Dot", "Eli", "Fay"};
    for (int Index = 0; Index < Window.Members; ++Index)
    {
        const std::string Name = Window.bLongName && Index == 0 ? "Bartholomew Featherstonehaugh" : Names[Index];
        const std::string Pid = std::string(Names[Index]) + "-1";
        ASSERT_TRUE(Members[Index].Start(KP_GAME_EXECUTABLE,
                                         {"127.0.0.1:" + std::to_string(Port) + "?Name=" + Name + "?KPCompat=windowbuild?KPPid=" + Pid +
                                              "?KPName=" + Name,
                                          "-headless"},
                                         Saved + "/" + Pid));
        const std::string Joined = "joined the crew (" + std::to_string(Index + 2) + "/6)";
        for (int Tries = 0; Tries < 600 && Ann.GetOutput().find(Joined) == std::string::npos; ++Tries) Ann.Step(10);
        ASSERT_NE(Ann.GetOutput().find(Joined), std::string::npos) << Ann.GetOutput() << Members[Index].ReadLog();
    }
    const double Side = Start.Y > Bin.Y ? 1.0 : -1.0;
    FSteeredDrive ToBin;
    ToBin.Speed = 150.0;
    ToBin.Until = "Hold F to Collect Mixed Waste";
    ASSERT_TRUE(Ann.DriveAlong({{Bin.X - 700.0, Bin.Y + 600.0 * Side}, {Bin.X - 200.0, Bin.Y + 230.0 * Side}, {Bin.X + 1500.0, Bin.Y + 220.0 * Side}},
                               ToBin))
        << Ann.GetOutput();
    Ann.Step(1, {"F down"});
    ASSERT_FALSE(Ann.WaitForText("*your load pays about*", 600).empty()) << Ann.GetOutput();
    Ann.Step(5, {"F up"});
    if (Window.bChatOpen) Ann.Step(5, {"T"});
    // The HUD's cards are placed four times a second and glide to their places.
    Ann.Step(60);
    const size_t From = Ann.GetOutput().size();
    Ann.Step(2, {"exec UI.CheckLayout HUD", "find \"CREW POOL\"", "find \"*your load pays about*\"", "find \"CREW  (F6*\"",
                 "shot " + Saved + "/card.png"});
    const std::string Said = Ann.GetOutput().substr(From);
    const std::string Size = std::to_string(Window.Width) + "x" + std::to_string(Window.Height);
    EXPECT_NE(Said.find("UI layout: HUD at " + Size + ": ok"), std::string::npos) << Said;
    std::smatch Panel, Card, Caption;
    ASSERT_TRUE(std::regex_search(Said, Panel, std::regex("InputScript: \"CREW POOL\" at ([-0-9]+) ([-0-9]+) ([0-9]+) ([0-9]+)"))) << Said;
    ASSERT_TRUE(std::regex_search(Said, Caption, std::regex("InputScript: \"CREW  \\(F6[^\"]*\" at ([-0-9]+) ([-0-9]+) ([0-9]+) ([0-9]+)")))
        << Said;
    ASSERT_TRUE(std::regex_search(Said, Card, std::regex("InputScript: \"[^\"]*your load pays about[^\"]*\" at ([-0-9]+) ([-0-9]+) ([0-9]+) ([0-9]+)")))
        << Said;
    const auto Box = [](const std::smatch& M, int I) { return std::stoi(M[I].str()); };
    const auto Apart = [&](const std::smatch& A, const std::smatch& B) {
        return Box(A, 1) >= Box(B, 1) + Box(B, 3) || Box(B, 1) >= Box(A, 1) + Box(A, 3) || Box(A, 2) >= Box(B, 2) + Box(B, 4) ||
               Box(B, 2) >= Box(A, 2) + Box(A, 4);
    };
    EXPECT_TRUE(Apart(Panel, Card)) << Panel.str() << " / " << Card.str();
    EXPECT_TRUE(Apart(Caption, Card)) << Caption.str() << " / " << Card.str();
}

INSTANTIATE_TEST_SUITE_P(Sizes, CrewCardWindowTest,
                         ::testing::Values(FCrewCardWindow{1280, 720, 0, false, false}, FCrewCardWindow{800, 600, 2, false, true},
                                           FCrewCardWindow{1024, 768, 5, true, true}, FCrewCardWindow{1366, 768, 3, true, false},
                                           FCrewCardWindow{1920, 1080, 5, true, false}),
                         [](const auto& Info) { return std::to_string(Info.param.Width) + "x" + std::to_string(Info.param.Height); });
