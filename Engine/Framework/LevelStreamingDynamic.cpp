/*
 * Creates a streaming object at run time for a named level and sets its flags, transform and
 * package name. Nothing is loaded here: the base class does that on a later tick or flush, so the
 * caller has time to bind the level's delegates on the returned object.
 */
#include "Engine/Framework/LevelStreamingDynamic.h"
#include "Engine/Framework/EngineLog.h"
#include "Engine/Framework/LevelFileLoader.h"
#include "Engine/Framework/World.h"

KP_IMPLEMENT_CLASS(ULevelStreamingDynamic)

ULevelStreamingDynamic* ULevelStreamingDynamic::LoadLevelInstance(UObject* WorldContextObject, const FString& LevelName, FVector Location,
                                                                  FRotator Rotation, bool& bOutSuccess,
                                                                  const FString& OptionalLevelNameOverride,
                                                                  UClass* OptionalLevelStreamingClass, bool bLoadAsTempPackage)
{
    // Set first so that each early return reports failure.
    bOutSuccess = false;
    UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
    if (!World || World->IsTearingDown()) return nullptr;
    if (!FLevelFileLoader::DoesLevelFileExist(LevelName) && !UWorld::HasBuiltLevel(LevelName))
    {
        UE_LOG(LogWorld, Warning, TEXT("LoadLevelInstance: no level named %s"), *LevelName);
        return nullptr;
    }
    // A class that does not derive from this one is ignored in favour of the default, which keeps
    // the cast type of the new object valid.
    UClass* Class = OptionalLevelStreamingClass && OptionalLevelStreamingClass->IsChildOf(StaticClass()) ? OptionalLevelStreamingClass
                                                                                                          : StaticClass();
    FString InstanceName = OptionalLevelNameOverride;
    if (InstanceName.IsEmpty())
    {
        static int32 Counter = 0;
        int32 Slash = INDEX_NONE;
        const FString Short = LevelName.FindLastChar('/', Slash) ? LevelName.RightChop(Slash + 1) : LevelName;
        // The counter is shared by all level names: "/Game/Levels/L_Yard" may give
        // "L_Yard_LevelInstance_1" and a following "L_Depot" then gives "L_Depot_LevelInstance_2".
        InstanceName = FString::Printf("%s_LevelInstance_%d", *Short, ++Counter);
    }
    auto* Streaming = NewObject<ULevelStreamingDynamic>(World, Class, FName(*InstanceName));
    if (!Streaming) return nullptr;
    Streaming->SetWorldAssetByPackageName(FName(*LevelName));
    Streaming->LevelTransform = FTransform(Rotation, Location);
    // Read from the new object, so a subclass can change these defaults and start unloaded or
    // hidden.
    Streaming->SetShouldBeLoaded(Streaming->bInitiallyLoaded);
    Streaming->SetShouldBeVisible(Streaming->bInitiallyVisible);
    // Known to its world from now on; it loads during the coming frames or on a flush.
    bOutSuccess = true;
    return Streaming;
}
