/*
 * Runs the game through a shell, reads its printed text until the pipe closes, and lets tests
 * search that text. The script runners write Input.txt and then go through RunGameProcess without
 * a fresh start; GameRunDrew and GameRunWheres read the output afterwards, relying on the exact
 * wording of the log lines.
 */
#include "Support/GameProcess.h"

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Support/NewGameIntroConfig.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

FGameRun RunGameProcess(const FString& Executable, const FString& Arguments, const FString& SavedDir, bool bFreshStart,
                        const FString& Environment)
{
    if (bFreshStart)
    {
        IFileManager::Get().DeleteDirectory(*SavedDir, false, true);
        IFileManager::Get().MakeDirectory(*FPaths::Combine(SavedDir, TEXT("SaveGames")), true);
        SkipNewGameIntroIn(SavedDir);
    }
    // Errors are merged into standard output because popen hands back that stream only.
    const FString Command =
        FString::Printf(TEXT("KP_SAVED_DIR=%s %s %s %s < /dev/null 2>&1"), *SavedDir, *Environment, *Executable, *Arguments);
    FGameRun Run;
    FILE* Pipe = popen(*Command, "r");
    if (!Pipe)
        return Run;
    char Buffer[4096];
    while (fgets(Buffer, sizeof(Buffer), Pipe))
        Run.Output += Buffer;
    // A wait status, not the bare exit code: on Linux, exit code 1 arrives here as 256, and 0
    // stays 0.
    Run.ExitStatus = pclose(Pipe);
    return Run;
}

FGameRun RunSavedCareerScript(const FString& Executable, const FString& Script, int32 Frames)
{
    const char* Dir = std::getenv("KP_SAVED_DIR");
    const FString Saved(Dir ? Dir : "");
    SkipNewGameIntroIn(Saved);
    const FString ScriptFile = FPaths::Combine(Saved, TEXT("Input.txt"));
    if (!FFileHelper::SaveStringToFile(Script, *ScriptFile))
        return FGameRun();
    return RunGameProcess(Executable,
                          FString::Printf(TEXT("L_World -headless -Frames=%d -InputScript=%s"), Frames, *ScriptFile),
                          Saved, false);
}

FGameRun RunSavedCareerScriptToEnd(const FString& Executable, const FString& Script, int32 Frames)
{
    FGameRun Run = RunSavedCareerScript(Executable, Script, Frames);
    EXPECT_EQ(Run.ExitStatus, 0) << *Run.Output;
    return Run;
}

bool GameRunDrew(const FGameRun& Run, const FString& Text)
{
    // The quotes and the " at " make the match end where the logged text ends: "Save" is not found
    // in a line that logged "Save game".
    return Run.Output.Contains(FString::Printf(TEXT("\"%s\" at "), *Text));
}

TArray<FVector2D> GameRunWheres(const FString& Output)
{
    const TCHAR* Mark = TEXT("InputScript: where ");
    TArray<FVector2D> At;
    for (int32 From = Output.Find(Mark); From != INDEX_NONE; From = Output.Find(Mark, ESearchCase::CaseSensitive, ESearchDir::FromStart, From + 1))
    {
        double X = 0.0, Y = 0.0;
        // "where 120.5 -40" gives (120.5, -40); a mark not followed by two numbers is skipped.
        if (std::sscanf(*Output.Mid(From + FCString::Strlen(Mark), 64), "%lf %lf", &X, &Y) == 2) At.Add(FVector2D(X, Y));
    }
    return At;
}
