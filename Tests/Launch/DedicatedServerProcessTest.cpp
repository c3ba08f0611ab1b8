// The real executable as a dedicated server with real clients, on 127.0.0.1 and a free port.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace
{
int LaunchFreeUdpPort()
{
    const int Socket = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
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

struct FLaunchedGame
{
    pid_t Pid = -1;
    std::filesystem::path Log;
    int ExitCode = -1;

    // Runs the game with its output to a log file and its saved data in its own folder.
    bool Start(const std::vector<std::string>& Args, const std::filesystem::path& Dir)
    {
        std::filesystem::create_directories(Dir);
        Log = Dir / "stdout.log";
        std::vector<std::string> Env;
        for (char** E = environ; *E; ++E)
            if (std::string(*E).rfind("KP_SAVED_DIR=", 0) != 0) Env.emplace_back(*E);
        Env.push_back("KP_SAVED_DIR=" + (Dir / "Saved").string());
        std::vector<char*> EnvP, ArgP;
        for (std::string& S : Env) EnvP.push_back(S.data());
        EnvP.push_back(nullptr);
        std::vector<std::string> Full = {KP_GAME_EXECUTABLE};
        Full.insert(Full.end(), Args.begin(), Args.end());
        for (std::string& S : Full) ArgP.push_back(S.data());
        ArgP.push_back(nullptr);
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&Actions, STDOUT_FILENO, STDERR_FILENO);
        const int Result = posix_spawn(&Pid, KP_GAME_EXECUTABLE, &Actions, nullptr, ArgP.data(), EnvP.data());
        posix_spawn_file_actions_destroy(&Actions);
        return Result == 0;
    }

    // Waits at most Seconds; kills the process (by its id) when it overstays.
    bool Wait(double Seconds)
    {
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
        while (std::chrono::steady_clock::now() < Deadline)
        {
            int Status = 0;
            if (waitpid(Pid, &Status, WNOHANG) == Pid)
            {
                ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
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

    bool WaitForLog(const std::string& Text, double Seconds) const
    {
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
        while (std::chrono::steady_clock::now() < Deadline)
        {
            if (LaunchReadFile(Log).find(Text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    ~FLaunchedGame()
    {
        if (Pid > 0)
        {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
    }
};
} // namespace

TEST(DedicatedServerProcess, ServesTwoClientsRefusesAnOutdatedOneAndStopsCleanly)
{
    const int Port = LaunchFreeUdpPort();
    ASSERT_GT(Port, 0);
    const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("kp_dedicated_" + std::to_string(getpid()));
    std::filesystem::remove_all(Dir);
    const std::string PortText = std::to_string(Port);

    FLaunchedGame Server;
    ASSERT_TRUE(Server.Start({"L_World", "-server", "-Port=" + PortText, "-MultiHome=127.0.0.1"}, Dir / "server"));
    ASSERT_TRUE(Server.WaitForLog("Listening on port " + PortText, 30)) << LaunchReadFile(Server.Log);
    ASSERT_TRUE(Server.WaitForLog("WorldGameMode", 30));

    const std::string Address = "127.0.0.1:" + PortText;
    FLaunchedGame A, B, Old;
    ASSERT_TRUE(A.Start({Address + "?Name=A", "-headless", "-Seconds=4"}, Dir / "a"));
    ASSERT_TRUE(B.Start({Address + "?Name=B", "-headless", "-Seconds=4"}, Dir / "b"));
    ASSERT_TRUE(Old.Start({Address + "?Name=Old", "-headless", "-Seconds=3", "-NetworkVersionOverride=4242"}, Dir / "old"));
    ASSERT_TRUE(A.Wait(60));
    ASSERT_TRUE(B.Wait(60));
    ASSERT_TRUE(Old.Wait(60));
    EXPECT_EQ(A.ExitCode, 0);
    EXPECT_EQ(B.ExitCode, 0);
    EXPECT_EQ(Old.ExitCode, 0);
    EXPECT_NE(LaunchReadFile(A.Log).find("Joined the server at " + Address + " as A"), std::string::npos) << LaunchReadFile(A.Log);
    EXPECT_NE(LaunchReadFile(B.Log).find("Joined the server at " + Address + " as B"), std::string::npos);
    const std::string OldLog = LaunchReadFile(Old.Log);
    EXPECT_NE(OldLog.find("Network failure (OutdatedClient): Outdated client: version mismatch"), std::string::npos) << OldLog;
    EXPECT_EQ(OldLog.find("Joined the server"), std::string::npos);

    EXPECT_TRUE(Server.WaitForLog("Logout: B", 10));
    EXPECT_TRUE(Server.WaitForLog("Logout: A", 10));
    kill(Server.Pid, SIGTERM);
    ASSERT_TRUE(Server.Wait(20));
    EXPECT_EQ(Server.ExitCode, 0);
    const std::string ServerLog = LaunchReadFile(Server.Log);
    for (const char* Line : {"Login: A from 127.0.0.1:", "Login: B from 127.0.0.1:", "Logout: A", "Logout: B", "Refused 127.0.0.1:"})
        EXPECT_NE(ServerLog.find(Line), std::string::npos) << Line;
    // The server writes its log file under Saved/Logs as well.
    EXPECT_NE(LaunchReadFile(Dir / "server" / "Saved" / "Logs" / "Kelpmoor.log").find("Login: A"), std::string::npos);
    std::filesystem::remove_all(Dir);
}
