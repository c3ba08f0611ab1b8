/*
 * Compares the world's map name, stripped of its play-in-editor prefix, with the menu level from
 * the settings, or with L_MainMenu when there are no settings.
 */
#include "Kelpmoor/Framework/MainMenuCheck.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/UI/SorvoFrontEndSettings.h"

bool IsInMainMenu(const UWorld* World)
{
    if (!World)
        return false;
    const USorvoFrontEndSettings* Settings = GetFrontEndSettings();
    const FString MenuLevel = Settings ? Settings->MainMenuLevelName.ToString() : FString(TEXT("L_MainMenu"));
    return UWorld::RemovePIEPrefix(World->GetMapName()).Equals(MenuLevel, ESearchCase::IgnoreCase);
}
