/*
 * Drives the game through two pipes: timed script lines go to its standard input, and its answers
 * come back on its output. Frame is the script's clock. Step sends lines stamped with it, moves it
 * on and blocks until the game reports the van's place, which keeps test and game in step. The
 * lines ReadUntil takes in are added to Output, where Find and RunUntilOutput look for answers.
 * DriveAlong and CreepUntil build on these as feedback loops: look at the place, choose keys, step
 * a few frames. Finish or Kill ends the game and drains what it still had to say.
 */
#include "Support/SteeredGame.h"
#include "Support/SanitizerBuild.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
constexpr double SteeredPi = 3.14159265358979323846;

// Brings an angle into -180 to 180, so that a turn is measured the short way round: 350 becomes
// -10 and -190 becomes 170.
double SteeredWrap(double Degrees)
{
    while (Degrees > 180.0) Degrees -= 360.0;
    while (Degrees < -180.0) Degrees += 360.0;
    return Degrees;
}

// The frames between two looks at the van while driving (a tenth of a second at 30 steps a second).
constexpr int32_t SteerEvery = 3;
} // namespace

FSteeredGame::~FSteeredGame()
{
    if (LogFile) std::fclose(LogFile);
    if (InputFd >= 0) close(InputFd);
    if (OutputFd >= 0) close(OutputFd);
    if (Pid > 0)
    {
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
    }
}

bool FSteeredGame::Start(const std::string& Executable, const std::vector<std::string>& Args, const std::string& SavedDir)
{
    std::filesystem::create_directories(std::filesystem::path(SavedDir) / "SaveGames");
    // The game's output as it comes, for a look while the test runs.
    LogFile = std::fopen((std::filesystem::path(SavedDir) / "stdout.log").string().c_str(), "w");
    if (LogFile) setvbuf(LogFile, nullptr, _IOLBF, 0);
    int In[2] = {-1, -1}, Out[2] = {-1, -1};
    if (pipe(In) != 0 || pipe(Out) != 0) return false;
    std::vector<std::string> Words = {Executable};
    Words.insert(Words.end(), Args.begin(), Args.end());
    Words.push_back("-InputScript=-");
    std::vector<char*> Argv;
    for (std::string& Word : Words) Argv.push_back(Word.data());
    Argv.push_back(nullptr);
    std::vector<std::string> Environment;
    for (char** Entry = environ; *Entry; ++Entry)
        if (std::string(*Entry).rfind("KP_SAVED_DIR=", 0) != 0) Environment.emplace_back(*Entry);
    Environment.push_back("KP_SAVED_DIR=" + SavedDir);
    std::vector<char*> Envp;
    for (std::string& Entry : Environment) Envp.push_back(Entry.data());
    Envp.push_back(nullptr);

    Pid = fork();
    if (Pid < 0) return false;
    if (Pid == 0)
    {
        dup2(In[0], STDIN_FILENO);
        dup2(Out[1], STDOUT_FILENO);
        dup2(Out[1], STDERR_FILENO);
        close(In[0]);
        close(In[1]);
        close(Out[0]);
        close(Out[1]);
        execve(Executable.c_str(), Argv.data(), Envp.data());
        _exit(127);
    }
    // The parent gives up the child's ends. While it held the write end of the output pipe, read
    // would never report the end of output after the game is gone.
    close(In[0]);
    close(Out[1]);
    InputFd = In[1];
    OutputFd = Out[0];
    // A game that ended early must not kill the test with SIGPIPE on the next line written.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

bool FSteeredGame::Send(const std::string& Line)
{
    if (InputFd < 0) return false;
    const std::string Text = Line + "\n";
    return write(InputFd, Text.data(), Text.size()) == ssize_t(Text.size());
}

// Takes whole lines from Pending, reading more when none is complete, and returns the first that
// contains Marker. Lines passed over on the way are kept in Output. A returned line includes its
// newline, so an empty string can only mean that the output ended or the wait ran out, and loops
// that drain the output stop on it.
std::string FSteeredGame::ReadUntil(const std::string& Marker)
{
    for (;;)
    {
        const size_t NewLine = Pending.find('\n');
        if (NewLine != std::string::npos)
        {
            std::string Line = Pending.substr(0, NewLine + 1);
            Pending.erase(0, NewLine + 1);
            Output += Line;
            if (LogFile) std::fputs(Line.c_str(), LogFile);
            if (Line.find(Marker) != std::string::npos) return Line;
            continue;
        }
        if (OutputFd < 0) return std::string();
        pollfd Fd{OutputFd, POLLIN, 0};
        // Generous: on a busy machine loading the town or one frame of it can take long.
        if (poll(&Fd, 1, 300000) <= 0)
        {
            Output += "[the game said nothing for five minutes]\n";
            if (LogFile) std::fputs("[the game said nothing for five minutes]\n", LogFile);
            return std::string();
        }
        char Chunk[8192];
        const ssize_t Read = read(OutputFd, Chunk, sizeof(Chunk));
        if (Read <= 0)
        {
            // The output has ended, so an unfinished last line is kept in Output as well, though
            // it is not matched against Marker.
            Output += Pending;
            if (LogFile) std::fputs(Pending.c_str(), LogFile);
            Pending.clear();
            close(OutputFd);
            OutputFd = -1;
            return std::string();
        }
        Pending.append(Chunk, size_t(Read));
    }
}

FSteeredPlace FSteeredGame::ParsePlace(const std::string& Line) const
{
    FSteeredPlace Place;
    const size_t At = Line.find("InputScript: where ");
    if (At == std::string::npos) return Place;
    // Valid only if all five numbers were read; a line cut short leaves bValid false.
    Place.bValid = std::sscanf(Line.c_str() + At, "InputScript: where %lf %lf %lf yaw %lf speed %lf", &Place.X, &Place.Y, &Place.Z,
                               &Place.Yaw, &Place.Speed) == 5;
    return Place;
}

// With Frame at 100, Step(3, {"W down"}) sends "100 W down" and "103 where", then waits for the
// answer to the latter. Every step thus costs one round trip, and lines given to the next call are
// stamped 103. A negative Frames counts as 0, so the clock never runs backwards.
FSteeredPlace FSteeredGame::Step(int32_t Frames, const std::vector<std::string>& Steps)
{
    for (const std::string& Line : Steps) Send(std::to_string(Frame) + " " + Line);
    Frame += std::max<int32_t>(Frames, 0);
    Send(std::to_string(Frame) + " where");
    return ParsePlace(ReadUntil("InputScript: where "));
}

std::vector<std::string> FSteeredGame::Find(const std::string& Text)
{
    Send(std::to_string(Frame) + " find \"" + Text + "\"");
    // Output grows only while ReadUntil runs, so the answers to the line just sent must land after
    // this mark, during the Step below.
    const size_t From = Output.size();
    Step(1);
    std::vector<std::string> Found;
    const std::string Head = "InputScript: \"";
    for (size_t At = Output.find(Head, From); At != std::string::npos; At = Output.find(Head, At + 1))
    {
        const size_t Start = At + Head.size();
        const size_t End = Output.find('\n', Start);
        const std::string Line = Output.substr(Start, End - Start);
        // Searched from the end, because the text itself may contain the same characters. A line
        // ending in "Open" at 10 20 yields Open; lines without a position are skipped.
        const size_t Close = Line.rfind("\" at ");
        if (Close != std::string::npos) Found.push_back(Line.substr(0, Close));
    }
    return Found;
}

std::string FSteeredGame::WaitForText(const std::string& Text, int32_t Frames, int32_t Every)
{
    // Find itself steps one frame, hence Every + 1. With Frames 10 and Every 4 it looks at 0, 5
    // and 10 frames waited.
    for (int32_t Waited = 0; Waited <= Frames; Waited += Every + 1)
    {
        const std::vector<std::string> Found = Find(Text);
        if (!Found.empty()) return Found.back();
        Step(Every);
    }
    return std::string();
}

// Looks in Output from position From on, stepping at most five frames between looks: 12 frames go
// as 5, 5 and 2. The look comes before the frame check, so Frames 0 still searches what has
// already been read.
bool FSteeredGame::RunUntilOutput(const std::string& Text, int32_t Frames, size_t From)
{
    const int64_t Until = Frame + std::max<int32_t>(Frames, 0);
    for (;;)
    {
        if (Output.find(Text, std::min(From, Output.size())) != std::string::npos) return true;
        if (Frame >= Until || OutputFd < 0) return false;
        Step(int32_t(std::min<int64_t>(5, Until - Frame)));
    }
}

bool FSteeredGame::Exec(const std::string& Command, const std::string& Answer, int32_t Frames)
{
    // Marked before the command is sent, so the same answer to an earlier command does not count,
    // while one that arrives during the Step below does.
    const size_t From = Output.size();
    Step(1, {"exec " + Command});
    return RunUntilOutput(Answer, Frames, From);
}

// Returns only the changes from the keys held now: with W held, asking for W and D gives just "D
// down", and an empty set releases everything. Held is updated at once, so the caller must send
// the lines, or the record and the game disagree.
std::vector<std::string> FSteeredGame::HoldKeys(const std::set<char>& Keys)
{
    std::vector<std::string> Lines;
    for (const char Key : {'W', 'A', 'S', 'D'})
    {
        const bool bWant = Keys.count(Key) > 0, bHeld = Held.count(Key) > 0;
        if (bWant && !bHeld) Lines.push_back(std::string(1, Key) + " down");
        if (!bWant && bHeld) Lines.push_back(std::string(1, Key) + " up");
    }
    Held = Keys;
    return Lines;
}

// Follows the path by steering at a point that moves ahead along it, with speed limits for corners
// and the end. True means the van came within StopWithinCm of the last point or the Until text
// appeared; false means the frames ran out, the path was empty or the place could not be read.
bool FSteeredGame::DriveAlong(const std::vector<FSteeredPoint>& Path, const FSteeredDrive& Drive, FSteeredPlace* OutPlace)
{
    FSteeredPlace Place = Step(1, HoldKeys({}));
    if (!Place.bValid || Path.empty()) return false;
    // The van's own place becomes the first point, so even a path of one point has a leg to
    // follow.
    std::vector<FSteeredPoint> Points = {{Place.X, Place.Y}};
    Points.insert(Points.end(), Path.begin(), Path.end());
    const int64_t First = Frame;
    size_t Leg = 0;
    int32_t Looks = 0;
    bool bArrived = false;
    bHasLastYaw = false;
    while (Frame - First < Drive.MaxFrames)
    {
        // The leg the van is on: the first whose end it has not passed.
        auto Along = [&](size_t Index) {
            const FSteeredPoint& A = Points[Index];
            const FSteeredPoint& B = Points[Index + 1];
            // The result is the share of the leg covered: from (0, 0) to (1000, 0), a van at (250,
            // 80) gives 0.25. It falls below 0 before the start and passes 1 beyond the end. The
            // minimum of 1.0 avoids dividing by zero when two points coincide.
            const double DX = B.X - A.X, DY = B.Y - A.Y, Length2 = std::max(DX * DX + DY * DY, 1.0);
            return ((Place.X - A.X) * DX + (Place.Y - A.Y) * DY) / Length2;
        };
        // Leg only moves forward, so a path that crosses itself does not pull the van back. It
        // stops at the last leg, which keeps Points[Leg + 1] in range.
        while (Leg + 2 < Points.size() &&
               (Along(Leg) >= 1.0 || std::hypot(Points[Leg + 1].X - Place.X, Points[Leg + 1].Y - Place.Y) < 150.0))
            ++Leg;
        const bool bLastLeg = Leg + 2 >= Points.size();
        const FSteeredPoint& End = Points.back();
        const double ToEnd = std::hypot(End.X - Place.X, End.Y - Place.Y);
        // Only the last leg can arrive, so a route that passes close to its own end early on
        // drives on.
        if (bLastLeg && ToEnd < Drive.StopWithinCm)
        {
            bArrived = true;
            break;
        }
        // Each Find costs a frame of driving without a new place, so the text is looked for only
        // every third time round.
        if (!Drive.Until.empty() && ++Looks % 3 == 0 && !Find(Drive.Until).empty())
        {
            bArrived = true;
            break;
        }

        // Aim at the point a little ahead along the path (farther at speed), from the van's nearest point on
        // its leg.
        const double T = std::clamp(Along(Leg), 0.0, 1.0);
        FSteeredPoint From = {Points[Leg].X + (Points[Leg + 1].X - Points[Leg].X) * T,
                              Points[Leg].Y + (Points[Leg + 1].Y - Points[Leg].Y) * T};
        // At speed 1000 this is 1200. If 300 of the leg remain, the loop below takes them off and
        // aims 900 into the next leg. At the last point Share is capped at 1, so the aim never
        // lies beyond the end.
        double Ahead = std::max(500.0, Place.Speed * 1.2);
        FSteeredPoint Aim = From;
        for (size_t Next = Leg + 1; Next < Points.size(); ++Next)
        {
            const double Length = std::hypot(Points[Next].X - From.X, Points[Next].Y - From.Y);
            if (Length >= Ahead || Next + 1 == Points.size())
            {
                const double Share = Length > 0.0 ? std::min(1.0, Ahead / Length) : 0.0;
                Aim = {From.X + (Points[Next].X - From.X) * Share, From.Y + (Points[Next].Y - From.Y) * Share};
                break;
            }
            Ahead -= Length;
            From = Points[Next];
        }
        // The steering keys answer late: the heading still to come from the turn under way counts already.
        const double Rate = bHasLastYaw ? SteeredWrap(Place.Yaw - LastYaw) / (SteerEvery / 30.0) : 0.0;
        LastYaw = Place.Yaw;
        bHasLastYaw = true;
        // Positive means the aim lies on the D side. If the aim is 10 degrees off and the van
        // already turns towards it at 20 degrees a second, 6 are taken off and 4 remain, so D
        // stays down; at 30 a second only 1 remains and the key is let go.
        const double Error = SteeredWrap(std::atan2(Aim.Y - Place.Y, Aim.X - Place.X) * 180.0 / SteeredPi - Place.Yaw) - Rate * 0.3;
        std::set<char> Keys;
        if (Error > 3.0) Keys.insert('D');
        else if (Error < -3.0) Keys.insert('A');
        // Slow enough to take the next corner, and to stop at the end.
        double Target = Drive.Speed;
        // The limits follow v² = v0² + 2ad, the speed from which steady braking still reaches v0
        // in time. With CornerSpeed 500 and the corner 1400 away, the root of 250000 + 500 * 1000
        // allows about 866. The last leg brakes towards zero, but the limit never drops under 200,
        // so the van does not stall short of the end.
        const double ToCorner = std::hypot(Points[Leg + 1].X - Place.X, Points[Leg + 1].Y - Place.Y);
        if (!bLastLeg)
            Target = std::min(Target, std::sqrt(Drive.CornerSpeed * Drive.CornerSpeed + 2.0 * 250.0 * std::max(0.0, ToCorner - 400.0)));
        else
            Target = std::min(Target, std::max(200.0, std::sqrt(2.0 * 200.0 * std::max(0.0, ToEnd - 100.0))));
        // Straight again before speeding up out of a turn.
        if (std::abs(Error) > 12.0) Target = std::min(Target, Drive.CornerSpeed * 1.5);
        // Between the two bounds the van coasts, which keeps it from switching between throttle
        // and brake: for a Target of 1000, W is pressed below 900 and S above 1150.
        if (Place.Speed < Target * 0.9) Keys.insert('W');
        else if (Place.Speed > Target * 1.15) Keys.insert('S');
        Place = Step(SteerEvery, HoldKeys(Keys));
        if (!Place.bValid) return false;
    }
    // Brakes to a standstill, then lets go of everything.
    for (int32_t Tries = 0; Tries < 60 && Place.bValid && Place.Speed > 20.0; ++Tries) Place = Step(2, HoldKeys({'S'}));
    Place = Step(2, HoldKeys({}));
    // Set after braking, also when the frames ran out, so the caller gets the place where the van
    // ended up and not where the loop stopped.
    if (OutPlace) *OutPlace = Place;
    return bArrived;
}

// Rolls slowly to Beside and on towards Past until Prompt shows, looking before each move, for at
// most 300 moves. The return value tells whether the prompt was seen.
bool FSteeredGame::CreepUntil(const std::string& Prompt, const FSteeredPoint& Beside, const FSteeredPoint& Past,
                              FSteeredPlace* OutPlace)
{
    FSteeredPlace Place = Step(1, HoldKeys({}));
    bool bBeside = false;
    bool bPrompt = false;
    for (int Tries = 0; Tries < 300 && !(bPrompt = !Find(Prompt).empty()); ++Tries)
    {
        // Once true it stays true, so the van does not turn back to Beside after leaving its 150
        // radius.
        bBeside = bBeside || std::hypot(Beside.X - Place.X, Beside.Y - Place.Y) < 150.0;
        const FSteeredPoint& Aim = bBeside ? Past : Beside;
        const double Heading = std::atan2(Aim.Y - Place.Y, Aim.X - Place.X) * 180.0 / 3.14159265358979;
        const double Error = std::remainder(Heading - Place.Yaw, 360.0);
        std::set<char> Keys;
        // Throttle only below 100, which keeps the van slow enough for a look every few frames to
        // catch the prompt.
        if (Place.Speed < 100.0) Keys.insert('W');
        if (Error > 3.0) Keys.insert('D');
        if (Error < -3.0) Keys.insert('A');
        Place = Step(3, HoldKeys(Keys));
    }
    if (bPrompt)
    {
        Step(2, HoldKeys({'S'}));
        Place = Step(2, HoldKeys({}));
    }
    if (OutPlace) *OutPlace = Place;
    return bPrompt;
}

void FSteeredGame::Kill()
{
    if (Pid > 0)
    {
        kill(Pid, SIGKILL);
        int Status = 0;
        waitpid(Pid, &Status, 0);
        ExitCode = 128 + SIGKILL;
        Pid = -1;
    }
    if (InputFd >= 0) close(InputFd);
    InputFd = -1;
    // Every line contains a newline, so this reads line by line until the output ends, leaving the
    // game's last lines in Output.
    while (OutputFd >= 0 && !ReadUntil("\n").empty()) {}
}

// Closes the game's input and gives it the scaled time to exit by itself. True means it did, with
// ExitCode set; an overstaying game is killed and ExitCode keeps its earlier value.
bool FSteeredGame::Finish(double Seconds)
{
    if (InputFd >= 0) close(InputFd);
    InputFd = -1;
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(KpTimeLimit(Seconds));
    bool bEnded = false;
    while (std::chrono::steady_clock::now() < Deadline)
    {
        // Its last words, so that the pipe never fills while it ends.
        if (OutputFd >= 0)
        {
            pollfd Fd{OutputFd, POLLIN, 0};
            if (poll(&Fd, 1, 20) > 0) ReadUntil("\n");
        }
        int Status = 0;
        if (Pid > 0 && waitpid(Pid, &Status, WNOHANG) == Pid)
        {
            ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
            Pid = -1;
            bEnded = true;
            break;
        }
        // While the output is open, the poll above does the waiting; once it has closed, this
        // sleep keeps the loop from spinning.
        if (OutputFd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!bEnded && Pid > 0)
    {
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
        Pid = -1;
    }
    // The game may exit with text still in the pipe, so the rest is read before the caller
    // searches Output.
    while (OutputFd >= 0 && !ReadUntil("\n").empty()) {}
    return bEnded;
}
