#pragma once
// The real game executable started as a player's launcher or shell starts it, left running while the
// test watches its log, types into it, signals it and waits for its end.
//   FStartedGame Game;
//   Game.Start(KP_GAME_EXECUTABLE, {"L_World", "-headless"}, Dir, EStartedGameInput::Null);
//   Game.WaitForLog("Playing:", 60); Game.Interrupt(); Game.WaitForExit(20);
#include <string>
#include <sys/types.h>
#include <vector>

enum class EStartedGameInput
{
    // Standard input on /dev/null, as a desktop launcher starts a program.
    Null,
    // No standard input at all (its descriptor closed).
    Closed,
    // A pipe the test writes console lines into (SendLine) and may close (CloseInput).
    Pipe,
};

class FStartedGame
{
public:
    ~FStartedGame();

    // Starts Executable with Args, its output to Dir/stdout.log and its saved data in Dir/Saved.
    bool Start(const std::string& Executable, const std::vector<std::string>& Args, const std::string& Dir,
               EStartedGameInput Input);
    bool SendLine(const std::string& Line);
    void CloseInput();
    // SIGINT, as Ctrl-C sends it.
    void Interrupt();
    bool IsRunning();
    // Waits at most Seconds (in this build's measure, KpTimeLimit) for the end; false (and the process
    // killed, by its id) when it overstays.
    bool WaitForExit(double Seconds);
    // The exit code once it ended (128 + the signal when one ended it).
    int GetExitCode() const { return ExitCode; }
    std::string ReadLog() const;
    bool WaitForLog(const std::string& Text, double Seconds) const;

private:
    pid_t Pid = -1;
    int InputPipe = -1;
    int ExitCode = -1;
    std::string LogPath;
};
