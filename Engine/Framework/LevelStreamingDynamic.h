#pragma once
// A level instance loaded at run time, by name, at a place in the world.
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/LevelStreaming.h"

class ULevelStreamingDynamic : public ULevelStreaming
{
    KP_CLASS(ULevelStreamingDynamic, ULevelStreaming)

public:
    bool bInitiallyLoaded = true;
    bool bInitiallyVisible = true;

    // Asks for LevelName ("L_Yard" or "/Game/Levels/L_Yard") to load and show at Location/Rotation; it
    // arrives during the next frames (or on a flush). Nothing, with bOutSuccess false, when there is no
    // such level or no world. The instance is named OptionalLevelNameOverride when given, else
    // "<Level>_LevelInstance_<n>".
    static ULevelStreamingDynamic* LoadLevelInstance(UObject* WorldContextObject, const FString& LevelName, FVector Location,
                                                     FRotator Rotation, bool& bOutSuccess,
                                                     const FString& OptionalLevelNameOverride = FString(),
                                                     UClass* OptionalLevelStreamingClass = nullptr, bool bLoadAsTempPackage = false);
};
