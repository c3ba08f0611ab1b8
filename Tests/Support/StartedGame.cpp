/*
 * Starts a program in a child process with its own saved folder and a log file for its output,
 * then lets a test follow it from outside by polling. WaitForExit polls IsRunning, which collects
 * the ended child and records its exit code, while WaitForLog rereads the log file. A Pid above
 * zero means a child not yet collected; it goes back to -1 afterwards, so that no later signal
 * reaches another process given the same id.
 */
#include "Support/StartedGame.h"
#include "Support/SanitizerBuild.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

FStartedGame::~FStartedGame()
{
    CloseInput();
    if (Pid > 0)
    {
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
    }
}

bool FStartedGame::Start(const std::string& Executable, const std::vector<std::string>& Args, const std::string& Dir,
                         EStartedGameInput Input)
{
    // Everything already in Dir is deleted, so each start begins with an empty Saved folder.
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(std::filesystem::path(Dir) / "Saved" / "SaveGames");
    LogPath = (std::filesystem::path(Dir) / "stdout.log").string();
    const std::string Saved = (std::filesystem::path(Dir) / "Saved").string();
    int Pipe[2] = {-1, -1};
    if (Input == EStartedGameInput::Pipe && pipe(Pipe) != 0) return false;
    std::vector<std::string> Words = {Executable};
    Words.insert(Words.end(), Args.begin(), Args.end());
    // Argv points into the strings of Words, so Words must be complete before this and stay
    // unchanged until execve.
    std::vector<char*> Argv;
    for (std::string& Word : Words) Argv.push_back(Word.data());
    Argv.push_back(nullptr);
    std::vector<std::string> Environment;
    // The test process may have a KP_SAVED_DIR of its own (PerTestSavedDir sets one); it is left
    // out so that the child gets a single value, the one added below.
    for (char** Entry = environ; *Entry; ++Entry)
        if (std::string(*Entry).rfind("KP_SAVED_DIR=", 0) != 0) Environment.emplace_back(*Entry);
    Environment.push_back("KP_SAVED_DIR=" + Saved);
    std::vector<char*> Envp;
    for (std::string& Entry : Environment) Envp.push_back(Entry.data());
    Envp.push_back(nullptr);

    Pid = fork();
    if (Pid < 0) return false;
    if (Pid == 0)
    {
        const int Out = open(LogPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(Out, STDOUT_FILENO);
        dup2(Out, STDERR_FILENO);
        close(Out);
        if (Input == EStartedGameInput::Null)
        {
            const int Null = open("/dev/null", O_RDONLY);
            dup2(Null, STDIN_FILENO);
            close(Null);
        }
        else if (Input == EStartedGameInput::Closed)
            close(STDIN_FILENO);
        else
        {
            dup2(Pipe[0], STDIN_FILENO);
            close(Pipe[0]);
            // If the child kept this copy of the write end, the game would never see the end of
            // its input after CloseInput.
            close(Pipe[1]);
        }
        execve(Executable.c_str(), Argv.data(), Envp.data());
        // Reached only when execve fails. Start still returns true then, and the failure shows
        // later as exit code 127.
        _exit(127);
    }
    if (Input == EStartedGameInput::Pipe)
    {
        close(Pipe[0]);
        InputPipe = Pipe[1];
    }
    return true;
}

bool FStartedGame::SendLine(const std::string& Line)
{
    if (InputPipe < 0) return false;
    const std::string Text = Line + "\n";
    return write(InputPipe, Text.data(), Text.size()) == ssize_t(Text.size());
}

void FStartedGame::CloseInput()
{
    if (InputPipe >= 0) close(InputPipe);
    InputPipe = -1;
}

void FStartedGame::Interrupt()
{
    if (Pid > 0) kill(Pid, SIGINT);
}

bool FStartedGame::IsRunning()
{
    if (Pid <= 0) return false;
    int Status = 0;
    if (waitpid(Pid, &Status, WNOHANG) != Pid) return true;
    // A game ended by SIGINT (2) gives 130, one that returned 3 gives 3.
    ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
    Pid = -1;
    return false;
}

bool FStartedGame::WaitForExit(double Seconds)
{
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(KpTimeLimit(Seconds));
    while (std::chrono::steady_clock::now() < Deadline)
    {
        if (!IsRunning()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // An overstaying game is killed and collected here, not through IsRunning, so ExitCode keeps
    // its earlier value.
    if (Pid > 0)
    {
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
        Pid = -1;
    }
    return false;
}

std::string FStartedGame::ReadLog() const
{
    std::ifstream In(LogPath);
    std::stringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

bool FStartedGame::WaitForLog(const std::string& Text, double Seconds) const
{
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(KpTimeLimit(Seconds));
    while (std::chrono::steady_clock::now() < Deadline)
    {
        if (ReadLog().find(Text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}
