#pragma once
// The real executable as a process of its own, for tests that play against it from outside (a
// dedicated server and its clients on 127.0.0.1): its output goes to a log file, its saved data to its
// own folder, and its standard input is /dev/null or a pipe the test writes console commands into.
//   FLaunchedGame Server;
//   Server.Start(KP_GAME_EXECUTABLE, {"L_World", "-server", "-Port=7777"}, Dir / "server", true);
//   Server.WaitForLog("Listening on port 7777", 30);
//   Server.SendLine("net.Status");
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// A UDP port on 127.0.0.1 that was free a moment ago.
int LaunchFreeUdpPort();
std::string LaunchReadFile(const std::filesystem::path& Path);

struct FLaunchedGame
{
    pid_t Pid = -1;
    std::filesystem::path Log;
    int ExitCode = -1;
    // The write end of the process's standard input (with bPipeInput), else -1.
    int InputFd = -1;
    // "NAME=value" words the next Start adds to the environment this process passes on.
    std::vector<std::string> Environment;

    bool Start(const std::string& Executable, const std::vector<std::string>& Args, const std::filesystem::path& Dir,
               bool bPipeInput = false);
    // Waits at most Seconds (a plain build's, scaled to this build's measure: KpTimeLimit); kills the
    // process (by its id) when it overstays.
    bool Wait(double Seconds);
    // Waits at most Seconds (scaled the same way) for Text in the log (from the offset From on).
    bool WaitForLog(const std::string& Text, double Seconds, size_t From = 0) const;
    // Types a console command (with bPipeInput) and waits at most Seconds (scaled) until the game has run
    // it: the answer to an "Engine.Time" typed after it, run in the same frame, stands in the log. What
    // the log says from the command on; "" when the game never answered.
    std::string Ask(const std::string& Line, double Seconds = 30) const;
    // Asks again, each time once the game has answered, until Done holds for an answer or Seconds (scaled)
    // have gone by: for a state the game reaches in its own time (a truck that joins, weather from the
    // host). The last answer.
    std::string AskUntil(const std::string& Line, const std::function<bool(const std::string& Answer)>& Done, double Seconds) const;
    // The log so far.
    std::string ReadLog() const { return LaunchReadFile(Log); }
    // Types a console command into the process (with bPipeInput).
    bool SendLine(const std::string& Line) const;

    FLaunchedGame() = default;
    FLaunchedGame(const FLaunchedGame&) = delete;
    FLaunchedGame& operator=(const FLaunchedGame&) = delete;
    ~FLaunchedGame();
};
