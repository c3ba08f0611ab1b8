// The game as started from a shell: an argument holding a double quote before -ExecCmds, and a line
// break inside its value, still run every command given.
#include <array>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

TEST(CommandLineRun, EveryExecCmdRunsWhateverTheOtherArgumentsHold)
{
    int Pipe[2];
    ASSERT_EQ(pipe(Pipe), 0);
    const pid_t Game = fork();
    ASSERT_GE(Game, 0);
    if (Game == 0)
    {
        const int Null = open("/dev/null", O_RDONLY);
        dup2(Null, STDIN_FILENO);
        dup2(Pipe[1], STDOUT_FILENO);
        dup2(Pipe[1], STDERR_FILENO);
        close(Pipe[0]);
        execl(KP_GAME_EXECUTABLE, "Kelpmoor", "Content-test-level", "-headless", "-Frames=600", "-Note=a \"quoted\" word",
              "-ExecCmds=help\nCurrency.Set Euros; quit", nullptr);
        _exit(127);
    }
    close(Pipe[1]);
    std::string Output;
    std::array<char, 4096> Buffer;
    for (ssize_t N; (N = read(Pipe[0], Buffer.data(), Buffer.size())) > 0;) Output.append(Buffer.data(), size_t(N));
    close(Pipe[0]);
    int Status = 0;
    waitpid(Game, &Status, 0);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
    for (const char* Command : {"Running command: help", "Running command: Currency.Set Euros", "Running command: quit"})
        EXPECT_NE(Output.find(Command), std::string::npos) << Command << "\n" << Output.substr(0, 2000);
}
