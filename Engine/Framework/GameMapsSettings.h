#pragma once
// The maps and classes the game starts with, from config:
//   [/Script/EngineSettings.GameMapsSettings]
//   GameDefaultMap=/Game/Levels/L_MainMenu
//   GlobalDefaultGameMode=/Script/Kelpmoor.KelpmoorGameMode
//   GameInstanceClass=/Script/Kelpmoor.KelpmoorGameInstance
#include "Engine/Core/String.h"

class UClass;

class UGameMapsSettings
{
public:
    static FString GetGameDefaultMap();
    static UClass* GetGlobalDefaultGameModeClass();
    static UClass* GetGameInstanceClass();
    // Tests and tools may set these in place of config; an empty value falls back to config.
    static void SetGameDefaultMap(const FString& Map);
};
