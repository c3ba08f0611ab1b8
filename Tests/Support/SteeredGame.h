#pragma once
// The real executable played from the test frame by frame (-InputScript=-): the test writes the keys and
// clicks for the frame the game stands at, lets it run some frames, and reads where the van got to and
// what is on the screen before it decides the next keys. So a window test drives the van down the road by
// where it is, the way a player steers by what they see, rather than by keys timed for one town.
//   FSteeredGame Game;
//   Game.Start(KP_GAME_EXECUTABLE, {"L_World", "-ResX=480", "-ResY=270"}, SavedDir);
//   Game.WaitForText("Hold F to Collect *", 300);
//   Game.DriveAlong({{2950, 1000}, {2950, 5800}}, {.Until = "F to unload *"});
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

// Where the player's pawn stands: centimetres, degrees (yaw) and centimetres a second; bValid false
// without a pawn.
struct FSteeredPlace
{
    double X = 0, Y = 0, Z = 0, Yaw = 0, Speed = 0;
    bool bValid = false;
};

struct FSteeredPoint
{
    double X = 0, Y = 0;
};

struct FSteeredDrive
{
    // Cruising and cornering speeds (cm/s); the van slows for each corner of the path and for its end.
    double Speed = 900.0;
    double CornerSpeed = 350.0;
    // Stops as soon as this text is drawn (looked for every few steps), else at the path's end.
    std::string Until;
    double StopWithinCm = 300.0;
    int32_t MaxFrames = 6000;
};

class FSteeredGame
{
public:
    ~FSteeredGame();

    // Starts Executable with Args and -InputScript=-, its saved data in SavedDir (kept as it is, so that
    // the test can lay out its settings first), its output kept and written to SavedDir/stdout.log as it comes.
    bool Start(const std::string& Executable, const std::vector<std::string>& Args, const std::string& SavedDir);

    // Plays Steps (key, click, exec ... lines without their frame) at the current frame, runs Frames frames
    // and tells where the pawn is then.
    FSteeredPlace Step(int32_t Frames, const std::vector<std::string>& Steps = {});
    // The drawings of a text (with * for any run of characters) on the last frame drawn, as drawn; one frame
    // passes.
    std::vector<std::string> Find(const std::string& Text);
    // Looks for the text every Every frames for at most Frames frames; the first drawing found, or "".
    std::string WaitForText(const std::string& Text, int32_t Frames, int32_t Every = 10);
    // Runs on a few frames at a time until the game's output from From (an offset into GetOutput) on holds
    // Text, for at most Frames frames; false when it never came. The frames are the game's own clock, so a
    // busy machine or a slow build only takes longer.
    bool RunUntilOutput(const std::string& Text, int32_t Frames, size_t From = 0);
    // Plays a console command at the current frame and runs on until what the game printed from then on
    // holds Answer (at most Frames frames); false when it never came.
    bool Exec(const std::string& Command, const std::string& Answer, int32_t Frames = 300);

    // Holds exactly these of W, A, S and D from the current frame (the others let go).
    std::vector<std::string> HoldKeys(const std::set<char>& Keys);
    // Drives through the points, from where the van stands, steering and minding the speed by where it is
    // every few frames; stops (brakes to a standstill) at the end, at Until's text or after MaxFrames.
    // False when it ran out of frames.
    bool DriveAlong(const std::vector<FSteeredPoint>& Path, const FSteeredDrive& Drive, FSteeredPlace* OutPlace = nullptr);

    // Creeps the van (held under 1 m/s) to Beside and on towards Past until Prompt is drawn, then brakes to a
    // standstill; false when the prompt never showed. OutPlace: where the van got to.
    bool CreepUntil(const std::string& Prompt, const FSteeredPoint& Beside, const FSteeredPoint& Past,
                    FSteeredPlace* OutPlace = nullptr);

    // Ends the input; waits at most Seconds (in this build's measure, KpTimeLimit) for the game to end (it is
    // killed, by its id, when it overstays).
    bool Finish(double Seconds);
    // Kills the game at once (SIGKILL, by its id), as a crash would end it; what it printed stays.
    void Kill();
    int GetExitCode() const { return ExitCode; }
    int64_t GetFrame() const { return Frame; }
    const std::string& GetOutput() const { return Output; }

private:
    bool Send(const std::string& Line);
    // Reads output lines until one holds Marker (the line itself), "" when the game ends or goes quiet for
    // five minutes.
    std::string ReadUntil(const std::string& Marker);
    FSteeredPlace ParsePlace(const std::string& Line) const;

    pid_t Pid = -1;
    int InputFd = -1;
    int OutputFd = -1;
    int ExitCode = -1;
    int64_t Frame = 0;
    std::string Output;
    std::string Pending;
    FILE* LogFile = nullptr;
    std::set<char> Held;
    double LastYaw = 0;
    bool bHasLastYaw = false;
};
