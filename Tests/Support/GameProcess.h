#pragma once
// Runs the real game executable to its end and collects what it prints (standard output and errors).
#include "Engine/Core/Array.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Core/String.h"

struct FGameRun
{
    FString Output;
    // The process's exit status as pclose reports it; -1 when it could not be started.
    int ExitStatus = -1;
};

// Starts Executable with Arguments (a shell command line tail), its Saved folder at SavedDir, no standard
// input. A fresh start empties SavedDir first (leaving an empty SaveGames folder); otherwise the run takes
// up the career saved there.
// Environment: extra "NAME=value" words for the game's environment (shell words, before the executable).
FGameRun RunGameProcess(const FString& Executable, const FString& Arguments, const FString& SavedDir,
                        bool bFreshStart = true, const FString& Environment = FString());

// Takes up the career in KP_SAVED_DIR (its new-game intro skipped) in L_World, headless for Frames frames,
// with Script as its input script (written beside the career as Input.txt).
FGameRun RunSavedCareerScript(const FString& Executable, const FString& Script, int32 Frames);

// RunSavedCareerScript for a run expected to end well: a test failure (showing what it printed) unless its
// exit status is 0.
FGameRun RunSavedCareerScriptToEnd(const FString& Executable, const FString& Script, int32 Frames);

// Whether the run's input script found Text drawn on screen (its find logged "<Text>" at x y w h).
bool GameRunDrew(const FGameRun& Run, const FString& Text);

// Where each of the run's input script "where" steps found the player's pawn (x, y in cm), in order.
TArray<FVector2D> GameRunWheres(const FString& Output);
