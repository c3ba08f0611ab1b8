#pragma once
// A scripted run's input: a text file of timed key presses, screenshots and console commands that the
// engine loop plays into the running game through the scripted input source, the same router the
// window's keyboard feeds (-InputScript=F). One step a line, by the frame it comes before:
//   30 Down             a tap (down and up) of the key "Down" before frame 30
//   40 Enter down       held from frame 40 ...
//   42 Enter up         ... and let go before frame 42
//   90 shot Saved/Screenshots/Options.png    the frame drawn after frame 90's step, as a PNG (a window run)
//   95 exec Radio.Next  a console command
//   50 click "Options"  a left click on the middle of the on-screen text "Options" (as drawn last frame)
//   52 click "Master Volume" 260 0   ... at 260, 0 pixels from the left middle of that text
//   55 wheel "Temperature" -5        the mouse wheel turned over that text
//   56 wheel 3          the mouse wheel turned 3 steps (away from the player) over the game
//   60 find "Play"      logs where that text is drawn ("InputScript: "Play" at X Y W H"), once for each
//                       drawing of it, the topmost last
//   70 find "FINED *"   a * in the text stands for any run of characters ("* / 50 L" finds "35 / 50 L");
//                       the log names the drawn text; click and wheel take the same form; a text wrapped
//                       over several lines is found whole, its lines joined by spaces
//   80 await "hello" 600  holds the script until that text is drawn, for at most 600 frames (600 when no
//                       number is given): every step after it plays as many frames later as it waited; logs
//                       "InputScript: "hello" awaited N frames", or a warning that it is not on screen after them
//   65 type "hello :)"  the characters typed as on a keyboard: each one's key goes down, the character
//                       follows, the key comes up (so the game hears the keys a text box does not keep)
//   120 where           logs where the player's pawn is and where the view looks ("InputScript: where X Y Z
//                       yaw Y speed S view V", cm, degrees, cm/s and the camera's yaw in degrees), or
//                       "InputScript: where nobody" without one
//   125 mouse 40 -10    the mouse moved 40 pixels right and 10 up over the game, as the window reports a move
//                       (the look axes)
// Blank lines and lines starting with # are skipped. With -InputScript=- the steps come from standard
// input as they are written, for a test that steers by what the game tells it: the game never runs a
// frame the script has not reached yet, but waits for the next line (a step written for a frame already
// reached plays at once); once standard input ends, the game runs on by itself. Key names are the engine's (Down, Enter, Escape,
// SpaceBar, Gamepad_FaceButton_Bottom ...).
#include "Engine/Core/Array.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Core/String.h"
#include "Engine/Input/ScriptedInput.h"

class UWorld;

class FInputScript
{
public:
    enum class EAction : uint8
    {
        Tap,
        Press,
        Release,
        Screenshot,
        Command,
        Click,
        Wheel,
        Find,
        GameWheel,
        Where,
        Type,
        Await,
        Mouse,
    };
    struct FStep
    {
        int64 Frame = 0;
        EAction Action = EAction::Tap;
        // The key name, the screenshot file, the console command, the on-screen text or the typed text.
        FString Argument;
        // Click: the offset from the text's left middle (with bOffset), else its centre; Wheel and GameWheel:
        // X is the turn; Mouse: the move in pixels (X right, Y down).
        FVector2D Offset = FVector2D(0, 0);
        bool bOffset = false;
    };

    // False (with a message naming the line) when the file cannot be read or a line is not a step.
    bool Load(const FString& Path, FString& OutError);
    bool Parse(const FString& Text, FString& OutError);
    // Takes the steps from standard input, line by line as they come (the -InputScript=- form).
    void StreamFromStandardInput() { bStreaming = true; }
    bool IsStreaming() const { return bStreaming; }
    const TArray<FStep>& GetSteps() const { return Steps; }
    bool IsFinished() const { return !bStreaming && Next >= Steps.Num(); }

    // Plays every step due before the frame with that index (0 = the first frame).
    void PlayUntil(int64 Frame, UWorld* World);
    // Where the user interface last drew this text (viewport pixels); false when it is not on screen.
    static bool FindDrawnText(const FString& Text, FVector2D& OutPosition, FVector2D& OutSize, FString* OutDrawnText = nullptr);
    // Whether a drawn text is the text asked for (each * in it standing for any run of characters).
    static bool MatchesText(const FString& Drawn, const FString& Text);
    // Every drawing of the text (position, size), the topmost last; with OutDrawnTexts, the texts drawn.
    static TArray<TPair<FVector2D, FVector2D>> FindAllDrawnText(const FString& Text, TArray<FString>* OutDrawnTexts = nullptr);

private:
    // One line as a step; false (with the reason) when it is none. Blank lines and comments give no step.
    static bool ParseLine(const FString& Line, FStep& OutStep, bool& bOutIsStep, FString& OutWhy);
    void PlayStep(const FStep& Step, UWorld* World);
    static void LogWhere(UWorld* World);

    TArray<FStep> Steps;
    bool bStreaming = false;
    int32 Next = 0;
    // Frames the script has waited at its awaits so far (every later step is due that much later), and at
    // the await now due.
    int64 Delay = 0;
    int64 Waited = 0;
    FScriptedInput Input;
};
