#pragma once
// Fills a new world with a level's placed actors. The content code registers one that reads level
// files; levels can also be built in code (tests do), by name.
#include "Engine/Core/String.h"

class UWorld;

class ILevelLoader
{
public:
    virtual ~ILevelLoader() = default;
    // Spawns the named level's placed actors into the world (they begin play later, with the world).
    // False when there is no such level.
    virtual bool LoadLevelActors(UWorld& World, const FString& LevelName) = 0;
};
