/*
 * Appends the section that turns the intro off to SavedDir's Game.ini, keeping what the file
 * already holds; a second call repeats the section.
 */
#include "Support/NewGameIntroConfig.h"

#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"

#include <fstream>

void SkipNewGameIntroIn(const FString& SavedDir)
{
    const FString Dir = FPaths::Combine(SavedDir, TEXT("Config"));
    IFileManager::Get().MakeDirectory(*Dir, true);
    std::ofstream Ini(*FPaths::Combine(Dir, TEXT("Game.ini")), std::ios::app);
    Ini << "\n[/Script/Kelpmoor.DialogueSettings]\nbEnableNewGameIntro=False\n";
}
