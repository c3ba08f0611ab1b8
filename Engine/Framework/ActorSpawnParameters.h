#pragma once
// What a spawn may say besides class and transform.
#include "Engine/Core/Name.h"
#include "Engine/Framework/EngineTypes.h"

class AActor;
class APawn;
class ULevel;

struct FActorSpawnParameters
{
    // NAME_None gives "<Class>_<n>".
    FName Name;
    AActor* Template = nullptr;
    AActor* Owner = nullptr;
    APawn* Instigator = nullptr;
    ULevel* OverrideLevel = nullptr;
    ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined;
    // The caller finishes the spawn with FinishSpawning.
    bool bDeferConstruction = false;
    bool bNoFail = false;
    bool bAllowDuringConstructionScript = false;
};
