#include "Engine/Framework/LevelFileLoader.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/BlueprintClassLoader.h"
#include "Engine/Framework/ContentJson.h"
#include "Engine/Framework/ContentManager.h"
#include "Engine/Framework/EngineLog.h"
#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/Archive.h"

#include <nlohmann/json.hpp>

using FJson = FContentJson::FJson;

namespace
{
UActorComponent* FindComponentByName(const AActor* Actor, const FString& Name)
{
    for (UActorComponent* Component : Actor->GetComponents())
        if (Component && Component->GetName().Equals(Name)) return Component;
    return nullptr;
}

void ApplyComponentOverrides(AActor* Actor, const FJson& Components, const FString& LevelName)
{
    auto Apply = [&](const FString& Name, const FJson& Entry) {
        if (UActorComponent* Component = FindComponentByName(Actor, Name))
            FBlueprintClassLoader::ApplyComponentJson(Component, Entry);
        else
            UE_LOG(LogWorld, Warning, TEXT("%s: actor %s has no component %s"), *LevelName, *Actor->GetName(), *Name);
    };
    if (Components.is_object())
        for (auto It = Components.begin(); It != Components.end(); ++It) Apply(FString(It.key().c_str()), *It);
    else if (Components.is_array())
        for (const FJson& Entry : Components) Apply(FContentJson::ReadString(Entry, "Name"), Entry);
}

void SpawnPlacedActor(UWorld& World, ULevel* Level, const FJson& Entry, const FString& LevelName, const FTransform& LevelTransform)
{
    const FString ClassPath = FContentJson::ReadString(Entry, "Class", TEXT("/Script/Kelpmoor.Actor"));
    UClass* Class = StaticLoadClass(AActor::StaticClass(), nullptr, *ClassPath);
    if (!Class)
    {
        UE_LOG(LogWorld, Warning, TEXT("%s: actor %s skipped, class %s not found"), *LevelName,
               *FContentJson::ReadString(Entry, "Name"), *ClassPath);
        return;
    }
    const FTransform Transform = FContentJson::ReadTransform(Entry) * LevelTransform;
    FActorSpawnParameters Params;
    const FString Name = FContentJson::ReadString(Entry, "Name");
    if (!Name.IsEmpty()) Params.Name = FName(*Name);
    Params.OverrideLevel = Level;
    Params.bDeferConstruction = true;
    AActor* Actor = World.SpawnActor(Class, &Transform, Params);
    if (!Actor) return;
    if (Entry.contains("Tags")) Actor->Tags = FContentJson::ReadNames(Entry, "Tags");
    if (Entry.contains("Properties") && Entry["Properties"].is_object())
    {
        FString Error;
        if (!FRecordArchive::FromJson(Actor, Entry["Properties"], &Error))
            UE_LOG(LogWorld, Warning, TEXT("%s: actor %s: %s"), *LevelName, *Actor->GetName(), *Error);
    }
    if (Entry.contains("Components")) ApplyComponentOverrides(Actor, Entry["Components"], LevelName);
    Actor->FinishSpawning(Transform);
}
} // namespace

FString FLevelFileLoader::GetLevelFile(const FString& LevelName)
{
    FString Name = LevelName.TrimStartAndEnd();
    if (Name.IsEmpty()) return FString();
    if (Name.StartsWith(TEXT("/"))) return FContentManager::GetContentFile(Name, TEXT(".level.json"));
    // A bare name is a level in Content/Levels/.
    return FContentManager::GetContentFile(TEXT("/Game/Levels/") + Name, TEXT(".level.json"));
}

bool FLevelFileLoader::DoesLevelFileExist(const FString& LevelName)
{
    const FString File = GetLevelFile(LevelName);
    return !File.IsEmpty() && IFileManager::Get().FileExists(*File);
}

bool FLevelFileLoader::LoadLevelActors(UWorld& World, const FString& LevelName)
{
    return SpawnLevelActors(World, World.GetCurrentLevel(), LevelName);
}

bool FLevelFileLoader::SpawnLevelActors(UWorld& World, ULevel* Level, const FString& LevelName, const FTransform& LevelTransform)
{
    if (!Level || !DoesLevelFileExist(LevelName)) return false;
    FJson Doc;
    FString Error;
    if (!FContentJson::LoadFile(GetLevelFile(LevelName), Doc, &Error) || !Doc.is_object())
    {
        UE_LOG(LogWorld, Error, TEXT("Level %s not loaded: %s"), *LevelName, Error.IsEmpty() ? "not an object" : *Error);
        return false;
    }
    if (Level == World.PersistentLevel)
    {
        const FString GameMode = FContentJson::ReadString(Doc, "GameMode");
        if (!GameMode.IsEmpty())
        {
            World.GameModeOverride = StaticLoadClass(AGameModeBase::StaticClass(), nullptr, *GameMode);
            if (!World.GameModeOverride) UE_LOG(LogWorld, Warning, TEXT("%s: game mode %s not found"), *LevelName, *GameMode);
        }
    }
    if (Doc.contains("Actors") && Doc["Actors"].is_array())
        for (const FJson& Entry : Doc["Actors"]) SpawnPlacedActor(World, Level, Entry, LevelName, LevelTransform);
    return true;
}
