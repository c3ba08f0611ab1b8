// The engine-sound console commands through the game executable, as a developer types them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
// Four seconds of the van on the test yard (a ground, the van and little else: the town has nothing to do with its
// engine's read-out, and starts far slower), headless, with Commands typed at the start.
std::string RunEngineAudioGame(const char* Commands)
{
    const std::string Line =
        std::string(KP_GAME_EXECUTABLE) + " /Game/Levels/Test/L_HaulageYard -headless -Seconds=4 -ExecCmds=\"" + Commands + "\" < /dev/null 2>&1";
    std::string Out;
    if (FILE* Pipe = popen(Line.c_str(), "r"))
    {
        char Buffer[4096];
        size_t Read = 0;
        while ((Read = fread(Buffer, 1, sizeof(Buffer), Pipe)) > 0) Out.append(Buffer, Read);
        pclose(Pipe);
    }
    return Out;
}

// The last read-out the run printed.
std::string LastEngineReadout(const std::string& Out)
{
    const size_t At = Out.rfind("ENGINE AUDIO");
    return At == std::string::npos ? std::string() : Out.substr(At, Out.find("Sound", At) - At);
}

int CountReadouts(const std::string& Out)
{
    int Count = 0;
    for (size_t At = Out.find("ENGINE AUDIO"); At != std::string::npos; At = Out.find("ENGINE AUDIO", At + 1)) ++Count;
    return Count;
}

TEST(EngineAudioCommands, FakeInputRunsTheSimulatedGearboxUpToFourthAtTwentyMph)
{
    const std::string Out = RunEngineAudioGame("EngineAudio.Fake 20 1");
    const std::string Readout = LastEngineReadout(Out);
    ASSERT_FALSE(Readout.empty()) << Out.substr(0, 2000);
    EXPECT_NE(Readout.find("ENGINE AUDIO  [FAKE INPUT]"), std::string::npos) << Readout;
    EXPECT_NE(Readout.find("Source   simulated gearbox"), std::string::npos) << Readout;
    EXPECT_NE(Readout.find("Speed    20.0 mph"), std::string::npos) << Readout;
    EXPECT_NE(Readout.find("Gear     4\n"), std::string::npos) << Readout;
    EXPECT_NE(Readout.find("RPM      0.75"), std::string::npos) << Readout;
    // It climbed through the gears on the way.
    EXPECT_NE(Out.find("Gear     2"), std::string::npos);
    EXPECT_NE(Out.find("Gear     3"), std::string::npos);
}

TEST(EngineAudioCommands, OffReturnsToTheVanAndDebugTogglesTheReadout)
{
    const std::string Back = LastEngineReadout(RunEngineAudioGame("EngineAudio.Fake 20 1; EngineAudio.Fake OFF"));
    ASSERT_FALSE(Back.empty());
    EXPECT_EQ(Back.find("[FAKE INPUT]"), std::string::npos) << Back;
    EXPECT_NE(Back.find("Source   vehicle movement"), std::string::npos) << Back;
    EXPECT_NE(Back.find("0.0 mph"), std::string::npos) << Back; // the van standing where it was placed

    // Four seconds of frames show the read-out each frame; switched on and off again, next to none.
    EXPECT_GT(CountReadouts(RunEngineAudioGame("EngineAudio.Debug")), 100);
    EXPECT_LE(CountReadouts(RunEngineAudioGame("EngineAudio.Debug; EngineAudio.Debug")), 2);
    EXPECT_LE(CountReadouts(RunEngineAudioGame("EngineAudio.Debug 1; EngineAudio.Debug 0")), 2);
}
} // namespace
