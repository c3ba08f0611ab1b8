/*
 * Spawns the game with its output sent to a log file, then steers it by writing lines to its
 * standard input and polling that log. Start fills Pid, Log and InputFd, which the other methods
 * use, so it comes first. Ask joins the two directions: it types a command and a marker command,
 * then returns the new log text. Wait or the destructor reaps the process.
 */
#include "Support/LaunchedGame.h"
#include "Support/SanitizerBuild.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

int LaunchFreeUdpPort()
{
    const int Socket = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, read back with getsockname. The socket is closed
    // before returning, so the port is not reserved; a result of 0 means failure.
    Address.sin_port = 0;
    socklen_t Length = sizeof(Address);
    int Port = 0;
    if (bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0 &&
        getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length) == 0)
        Port = ntohs(Address.sin_port);
    close(Socket);
    return Port;
}

std::string LaunchReadFile(const std::filesystem::path& Path)
{
    std::ifstream In(Path);
    std::stringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

bool FLaunchedGame::Start(const std::string& Executable, const std::vector<std::string>& Args, const std::filesystem::path& Dir,
                          bool bPipeInput)
{
    std::filesystem::create_directories(Dir);
    Log = Dir / "stdout.log";
    std::vector<std::string> Env;
    // The inherited KP_SAVED_DIR is left out so that the child sees only the one added below.
    for (char** E = environ; *E; ++E)
        if (std::string(*E).rfind("KP_SAVED_DIR=", 0) != 0) Env.emplace_back(*E);
    Env.push_back("KP_SAVED_DIR=" + (Dir / "Saved").string());
    // Later words win over the inherited ones of the same name.
    for (const std::string& Extra : Environment)
    {
        // Name keeps its '=', so "KP_A=1" replaces "KP_A=0" but leaves "KP_AB=2" alone.
        const std::string Name = Extra.substr(0, Extra.find('=') + 1);
        Env.erase(std::remove_if(Env.begin(), Env.end(), [&Name](const std::string& E) { return E.rfind(Name, 0) == 0; }), Env.end());
        Env.push_back(Extra);
    }
    // These point into the strings of Env and Full, which must not change until posix_spawn has
    // returned.
    std::vector<char*> EnvP, ArgP;
    for (std::string& S : Env) EnvP.push_back(S.data());
    EnvP.push_back(nullptr);
    std::vector<std::string> Full = {Executable};
    Full.insert(Full.end(), Args.begin(), Args.end());
    for (std::string& S : Full) ArgP.push_back(S.data());
    ArgP.push_back(nullptr);
    int Pipe[2] = {-1, -1};
    if (bPipeInput && pipe(Pipe) != 0) return false;
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    if (bPipeInput)
    {
        posix_spawn_file_actions_adddup2(&Actions, Pipe[0], STDIN_FILENO);
        // If the child kept its copy of the write end, it would never see the end of its input.
        posix_spawn_file_actions_addclose(&Actions, Pipe[1]);
    }
    else
        posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Comes after the open above, so that errors land in the log as well.
    posix_spawn_file_actions_adddup2(&Actions, STDOUT_FILENO, STDERR_FILENO);
    const int Result = posix_spawn(&Pid, Executable.c_str(), &Actions, nullptr, ArgP.data(), EnvP.data());
    posix_spawn_file_actions_destroy(&Actions);
    if (bPipeInput)
    {
        // With this end closed here, writing fails once the game no longer holds it.
        close(Pipe[0]);
        InputFd = Pipe[1];
        // A game that ended early fails the test's next line typed, rather than ending the test with SIGPIPE.
        signal(SIGPIPE, SIG_IGN);
    }
    return Result == 0;
}

bool FLaunchedGame::SendLine(const std::string& Line) const
{
    if (InputFd < 0) return false;
    const std::string Text = Line + "\n";
    return write(InputFd, Text.data(), Text.size()) == ssize_t(Text.size());
}

bool FLaunchedGame::Wait(double Seconds)
{
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(KpTimeLimit(Seconds));
    while (std::chrono::steady_clock::now() < Deadline)
    {
        int Status = 0;
        if (waitpid(Pid, &Status, WNOHANG) == Pid)
        {
            // Death by a signal becomes 128 plus its number, as in shells: SIGSEGV (11) gives 139.
            // After a timeout ExitCode is left untouched.
            ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
            // Keeps the destructor from signalling an id the system may have reused.
            Pid = -1;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(Pid, SIGKILL);
    waitpid(Pid, nullptr, 0);
    Pid = -1;
    return false;
}

bool FLaunchedGame::WaitForLog(const std::string& Text, double Seconds, size_t From) const
{
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(KpTimeLimit(Seconds));
    while (std::chrono::steady_clock::now() < Deadline)
    {
        const std::string Now = LaunchReadFile(Log);
        if (Now.size() > From && Now.find(Text, From) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::string FLaunchedGame::Ask(const std::string& Line, double Seconds) const
{
    // Taken before typing, so an earlier Engine.Time answer can't be mistaken for this one.
    const size_t From = LaunchReadFile(Log).size();
    if (!SendLine(Line) || !SendLine("Engine.Time")) return std::string();
    if (!WaitForLog(" s since the first step, ", Seconds, From)) return std::string();
    return LaunchReadFile(Log).substr(From);
}

std::string FLaunchedGame::AskUntil(const std::string& Line, const std::function<bool(const std::string& Answer)>& Done,
                                    double Seconds) const
{
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(KpTimeLimit(Seconds));
    std::string Answer;
    // Asks at least once. Each Ask has the full Seconds to itself, so with an unscaled limit of 30
    // one begun just before the deadline may end nearly 60 s after the start.
    do
        Answer = Ask(Line, Seconds);
    while (!Done(Answer) && std::chrono::steady_clock::now() < Deadline);
    return Answer;
}

FLaunchedGame::~FLaunchedGame()
{
    if (InputFd >= 0) close(InputFd);
    if (Pid > 0)
    {
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
    }
}
