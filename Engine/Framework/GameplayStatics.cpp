#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/Engine.h"
#include "Engine/Framework/EngineLog.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/SaveGame.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/Archive.h"
#include "Engine/Object/JsonReader.h"
#include "Engine/Object/RecordJsonReader.h"
#include <nlohmann/json.hpp>

KP_IMPLEMENT_CLASS(UGameplayStatics)

DEFINE_LOG_CATEGORY(LogSaveGame);

UWorld* UGameplayStatics::WorldOf(const UObject* WorldContextObject)
{
    return WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
}

// ---- Players and framework -------------------------------------------------------------------

UGameInstance* UGameplayStatics::GetGameInstance(const UObject* WorldContextObject)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetGameInstance() : nullptr;
}

APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetPlayerControllerByIndex(PlayerIndex) : nullptr;
}

APawn* UGameplayStatics::GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex)
{
    const APlayerController* PC = GetPlayerController(WorldContextObject, PlayerIndex);
    return PC ? PC->GetPawn() : nullptr;
}

APlayerCameraManager* UGameplayStatics::GetPlayerCameraManager(const UObject* WorldContextObject, int32 PlayerIndex)
{
    const APlayerController* PC = GetPlayerController(WorldContextObject, PlayerIndex);
    return PC ? PC->PlayerCameraManager : nullptr;
}

int32 UGameplayStatics::GetNumPlayerControllers(const UObject* WorldContextObject)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetNumPlayerControllers() : 0;
}

AGameModeBase* UGameplayStatics::GetGameMode(const UObject* WorldContextObject)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetAuthGameMode() : nullptr;
}

AGameStateBase* UGameplayStatics::GetGameState(const UObject* WorldContextObject)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetGameState() : nullptr;
}

// ---- Actor queries ---------------------------------------------------------------------------

void UGameplayStatics::GetAllActorsOfClass(const UObject* WorldContextObject, UClass* ActorClass, TArray<AActor*>& OutActors)
{
    OutActors.Reset();
    const UWorld* World = WorldOf(WorldContextObject);
    if (!World || !ActorClass) return;
    for (FActorIterator It(World, ActorClass); It; ++It) OutActors.Add(*It);
}

void UGameplayStatics::GetAllActorsWithTag(const UObject* WorldContextObject, FName Tag, TArray<AActor*>& OutActors)
{
    OutActors.Reset();
    const UWorld* World = WorldOf(WorldContextObject);
    if (!World || Tag.IsNone()) return;
    for (FActorIterator It(World); It; ++It)
        if (It->ActorHasTag(Tag)) OutActors.Add(*It);
}

void UGameplayStatics::GetAllActorsOfClassWithTag(const UObject* WorldContextObject, UClass* ActorClass, FName Tag, TArray<AActor*>& OutActors)
{
    OutActors.Reset();
    const UWorld* World = WorldOf(WorldContextObject);
    if (!World || !ActorClass || Tag.IsNone()) return;
    for (FActorIterator It(World, ActorClass); It; ++It)
        if (It->ActorHasTag(Tag)) OutActors.Add(*It);
}

AActor* UGameplayStatics::GetActorOfClass(const UObject* WorldContextObject, UClass* ActorClass)
{
    const UWorld* World = WorldOf(WorldContextObject);
    if (!World || !ActorClass) return nullptr;
    FActorIterator It(World, ActorClass);
    return It ? *It : nullptr;
}

// ---- Levels, pause, time ---------------------------------------------------------------------

void UGameplayStatics::OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute, FString Options)
{
    UGameInstance* GameInstance = GetGameInstance(WorldContextObject);
    if (!GameInstance && WorldContextObject) GameInstance = Cast<UGameInstance>(const_cast<UObject*>(WorldContextObject));
    if (!GameInstance || LevelName.IsNone())
    {
        UE_LOG(LogEngine, Warning, TEXT("OpenLevel: no game instance or no level name"));
        return;
    }
    FString URL = LevelName.ToString();
    if (!Options.IsEmpty()) URL += Options.StartsWith(TEXT("?")) ? Options : FString(TEXT("?")) + Options;
    GameInstance->RequestTravel(URL);
}

FString UGameplayStatics::GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString)
{
    const UWorld* World = WorldOf(WorldContextObject);
    if (!World) return FString();
    return bRemovePrefixString ? UWorld::RemovePIEPrefix(World->GetMapName()) : World->GetMapName();
}

bool UGameplayStatics::SetGamePaused(const UObject* WorldContextObject, bool bPaused)
{
    UWorld* World = WorldOf(WorldContextObject);
    if (!World) return false;
    World->SetPaused(bPaused);
    return true;
}

bool UGameplayStatics::IsGamePaused(const UObject* WorldContextObject)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World && World->IsPaused();
}

void UGameplayStatics::SetGlobalTimeDilation(const UObject* WorldContextObject, float TimeDilation)
{
    if (UWorld* World = WorldOf(WorldContextObject)) World->SetGlobalTimeDilation(TimeDilation);
}

float UGameplayStatics::GetGlobalTimeDilation(const UObject* WorldContextObject)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetGlobalTimeDilation() : 1.f;
}

double UGameplayStatics::GetTimeSeconds(const UObject* WorldContextObject)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetTimeSeconds() : 0.0;
}

double UGameplayStatics::GetUnpausedTimeSeconds(const UObject* WorldContextObject)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetUnpausedTimeSeconds() : 0.0;
}

double UGameplayStatics::GetRealTimeSeconds(const UObject* WorldContextObject)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetRealTimeSeconds() : 0.0;
}

double UGameplayStatics::GetAudioTimeSeconds(const UObject* WorldContextObject)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetAudioTimeSeconds() : 0.0;
}

float UGameplayStatics::GetWorldDeltaSeconds(const UObject* WorldContextObject)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetDeltaSeconds() : 0.f;
}

// ---- URL options -----------------------------------------------------------------------------

namespace
{
// Walks "?A=1?B?C=x" calling Fn(Key, Value, bHasValue) until it returns true.
template <typename F>
bool ForEachOption(const FString& Options, F&& Fn)
{
    TArray<FString> Pairs;
    Options.ParseIntoArray(Pairs, TEXT("?"), true);
    for (const FString& Pair : Pairs)
    {
        FString Key = Pair, Value;
        const bool bHasValue = Pair.Split(TEXT("="), &Key, &Value);
        if (Fn(Key.TrimStartAndEnd(), Value.TrimStartAndEnd(), bHasValue)) return true;
    }
    return false;
}
} // namespace

FString UGameplayStatics::ParseOption(const FString& Options, const FString& Key)
{
    FString Result;
    ForEachOption(Options, [&](const FString& K, const FString& V, bool bHasValue) {
        if (!bHasValue || !K.Equals(Key, ESearchCase::IgnoreCase)) return false;
        Result = V;
        return true;
    });
    return Result;
}

bool UGameplayStatics::HasOption(const FString& Options, const FString& Key)
{
    return ForEachOption(Options, [&](const FString& K, const FString&, bool) { return K.Equals(Key, ESearchCase::IgnoreCase); });
}

int32 UGameplayStatics::GetIntOption(const FString& Options, const FString& Key, int32 DefaultValue)
{
    const FString Value = ParseOption(Options, Key);
    int32 Parsed = DefaultValue;
    return !Value.IsEmpty() && LexTryParseString(Parsed, *Value) ? Parsed : DefaultValue;
}

// ---- Save games ------------------------------------------------------------------------------
// A save file is JSON: {"SaveGameClass": "/Script/Kelpmoor.X", "Properties": {<reflected fields>}}.

namespace
{
const char* const ClassKey = "SaveGameClass";
const char* const PropertiesKey = "Properties";

// A slot name is one file name inside Saved/SaveGames: nothing that could climb out or into a folder.
bool IsSafeSlotName(const FString& SlotName)
{
    if (SlotName.IsEmpty() || SlotName.Contains(TEXT("..")) || SlotName.Contains(TEXT("/")) || SlotName.Contains(TEXT("\\")))
        return false;
    for (const char C : SlotName.Std())
        if (C == '\0' || C == ':') return false;
    return true;
}

bool SlotPath(const FString& SlotName, FString& OutPath)
{
    if (!IsSafeSlotName(SlotName))
    {
        UE_LOG(LogSaveGame, Warning, TEXT("Refusing save slot name \"%s\""), *SlotName);
        return false;
    }
    OutPath = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("SaveGames"), SlotName + TEXT(".sav"));
    return true;
}

bool WriteSaveText(USaveGame* SaveGameObject, std::string& OutText)
{
    if (!SaveGameObject || !IsValid(SaveGameObject)) return false;
    // Written straight to text: {"SaveGameClass":"...","Properties":{...}}.
    OutText.clear();
    OutText.reserve(16 * 1024);
    OutText += "{\"";
    OutText += ClassKey;
    OutText += "\":";
    FRecordArchive::WriteJsonString(SaveGameObject->GetClass()->GetPathName().Std(), OutText);
    OutText += ",\"";
    OutText += PropertiesKey;
    OutText += "\":";
    FRecordArchive::WriteJson(SaveGameObject, OutText);
    OutText += '}';
    return true;
}

// Files as we write them are read in one pass straight into the object; anything that pass leaves open
// (a hand-edited file, a wrong-typed field) is read again through the JSON tree, which decides.
USaveGame* ReadSaveTextStreaming(const std::string& Text, const FString& Source, bool& bOutRetry)
{
    bOutRetry = false;
    FString ClassPath;
    UObject* Object = nullptr;
    const FRecordJsonReader::EResult Result = FRecordJsonReader::ReadEnvelope(
        Text, ClassKey, PropertiesKey,
        [&ClassPath](const FString& Path) -> UObject* {
            ClassPath = Path;
            UClass* Class = StaticLoadClass(USaveGame::StaticClass(), nullptr, *Path);
            if (!Class || !Class->IsChildOf(USaveGame::StaticClass())) return nullptr;
            return NewObject<USaveGame>(nullptr, Class);
        },
        Object);
    USaveGame* Loaded = Cast<USaveGame>(Object);
    if (Result == FRecordJsonReader::EResult::Read)
    {
        if (!Loaded) UE_LOG(LogSaveGame, Warning, TEXT("Save %s names unknown save class %s"), *Source, *ClassPath);
        return Loaded;
    }
    // Never hand out a half-filled object.
    if (Object) Object->MarkAsGarbage();
    if (Result == FRecordJsonReader::EResult::Malformed)
        UE_LOG(LogSaveGame, Warning, TEXT("Save %s is damaged and was not loaded"), *Source);
    else bOutRetry = true;
    return nullptr;
}

USaveGame* ReadSaveTextTree(const std::string& Text, const FString& Source)
{
    nlohmann::ordered_json Root;
    if (!FJsonReader::Parse(Text, Root) || !Root.is_object() || !Root.contains(ClassKey) || !Root[ClassKey].is_string() ||
        !Root.contains(PropertiesKey) || !Root[PropertiesKey].is_object())
    {
        UE_LOG(LogSaveGame, Warning, TEXT("Save %s is damaged and was not loaded"), *Source);
        return nullptr;
    }
    const FString ClassPath(Root[ClassKey].get<std::string>());
    UClass* Class = StaticLoadClass(USaveGame::StaticClass(), nullptr, *ClassPath);
    if (!Class || !Class->IsChildOf(USaveGame::StaticClass()))
    {
        UE_LOG(LogSaveGame, Warning, TEXT("Save %s names unknown save class %s"), *Source, *ClassPath);
        return nullptr;
    }
    USaveGame* Loaded = NewObject<USaveGame>(nullptr, Class);
    if (!Loaded) return nullptr;
    if (!FRecordArchive::FromJson(Loaded, Root[PropertiesKey]))
    {
        // Never hand out a half-filled object.
        UE_LOG(LogSaveGame, Warning, TEXT("Save %s does not match %s and was not loaded"), *Source, *ClassPath);
        Loaded->MarkAsGarbage();
        return nullptr;
    }
    return Loaded;
}

USaveGame* ReadSaveText(const std::string& Text, const FString& Source)
{
    bool bRetry = false;
    USaveGame* Loaded = ReadSaveTextStreaming(Text, Source, bRetry);
    return bRetry ? ReadSaveTextTree(Text, Source) : Loaded;
}
} // namespace

USaveGame* UGameplayStatics::CreateSaveGameObject(UClass* SaveGameClass)
{
    if (!SaveGameClass || !SaveGameClass->IsChildOf(USaveGame::StaticClass()) || SaveGameClass->IsAbstract()) return nullptr;
    return NewObject<USaveGame>(nullptr, SaveGameClass);
}

bool UGameplayStatics::SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, const int32 UserIndex)
{
    FString Path;
    std::string Text;
    if (!SlotPath(SlotName, Path) || !WriteSaveText(SaveGameObject, Text)) return false;
    if (!FFileHelper::SaveStringToFileAtomic(FString(MoveTemp(Text)), *Path))
    {
        UE_LOG(LogSaveGame, Error, TEXT("Could not write save slot %s"), *SlotName);
        return false;
    }
    return true;
}

USaveGame* UGameplayStatics::LoadGameFromSlot(const FString& SlotName, const int32 UserIndex)
{
    FString Path;
    if (!SlotPath(SlotName, Path)) return nullptr;
    FString Text;
    if (!FPaths::FileExists(Path) || !FFileHelper::LoadFileToString(Text, *Path)) return nullptr;
    return ReadSaveText(Text.Std(), SlotName);
}

bool UGameplayStatics::DoesSaveGameExist(const FString& SlotName, const int32 UserIndex)
{
    FString Path;
    return SlotPath(SlotName, Path) && FPaths::FileExists(Path);
}

bool UGameplayStatics::DeleteGameInSlot(const FString& SlotName, const int32 UserIndex)
{
    FString Path;
    if (!SlotPath(SlotName, Path) || !FPaths::FileExists(Path)) return false;
    return IFileManager::Get().Delete(*Path, false, true, true);
}

bool UGameplayStatics::SaveGameToMemory(USaveGame* SaveGameObject, TArray<uint8>& OutSaveData)
{
    std::string Text;
    if (!WriteSaveText(SaveGameObject, Text)) return false;
    OutSaveData.Reset();
    OutSaveData.insert(OutSaveData.end(), Text.begin(), Text.end());
    return true;
}

USaveGame* UGameplayStatics::LoadGameFromMemory(const TArray<uint8>& InSaveData)
{
    if (InSaveData.IsEmpty()) return nullptr;
    return ReadSaveText(std::string(InSaveData.begin(), InSaveData.end()), TEXT("in memory"));
}
