/*
 * Gives game code static access to the world around an object, to URL options and to save slots.
 * The world queries go through WorldOf and answer with null, zero or another neutral value when
 * there is no world, so callers need no check of their own first. Option lookups share one walker
 * over the "?" separated text. Slot functions turn a name into a path through SlotPath, which
 * refuses bad names, and leave the save text itself to FSaveGameText, which the in-memory variants
 * use as well.
 */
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
#include "Engine/Framework/SaveGameText.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/Archive.h"
#include "Engine/Object/JsonReader.h"
#include "Engine/Object/RecordJsonReader.h"
#include <mutex>
#include <nlohmann/json.hpp>

KP_IMPLEMENT_CLASS(UGameplayStatics)

DEFINE_LOG_CATEGORY(LogSaveGame);

UWorld* UGameplayStatics::WorldOf(const UObject* WorldContextObject)
{
    // A null context is allowed and gives no world, which the callers treat like an object outside
    // any world.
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
    // A player can exist without a pawn, as a spectator does, so null does not mean that there is
    // no such player.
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
    // Emptied before the checks, so that a failed query leaves no actors from an earlier one in
    // the caller's array.
    OutActors.Reset();
    const UWorld* World = WorldOf(WorldContextObject);
    if (!World || !ActorClass) return;
    for (FActorIterator It(World, ActorClass); It; ++It) OutActors.Add(*It);
}

void UGameplayStatics::GetAllActorsWithTag(const UObject* WorldContextObject, FName Tag, TArray<AActor*>& OutActors)
{
    OutActors.Reset();
    const UWorld* World = WorldOf(WorldContextObject);
    // The None tag matches nothing, instead of being compared with each actor's tags.
    if (!World || Tag.IsNone()) return;
    for (FActorIterator It(World); It; ++It)
        if (It->ActorHasTag(Tag)) OutActors.Add(*It);
}

void UGameplayStatics::GetAllActorsOfClassWithTag(const UObject* WorldContextObject, UClass* ActorClass, FName Tag, TArray<AActor*>& OutActors)
{
    OutActors.Reset();
    const UWorld* World = WorldOf(WorldContextObject);
    // Class and tag must both be given; a missing one gives an empty result and does not widen the
    // search to the other.
    if (!World || !ActorClass || Tag.IsNone()) return;
    for (FActorIterator It(World, ActorClass); It; ++It)
        if (It->ActorHasTag(Tag)) OutActors.Add(*It);
}

AActor* UGameplayStatics::GetActorOfClass(const UObject* WorldContextObject, UClass* ActorClass)
{
    const UWorld* World = WorldOf(WorldContextObject);
    if (!World || !ActorClass) return nullptr;
    // Stops at the first match, which is cheaper than GetAllActorsOfClass when one actor is
    // enough. With several of the class, which one comes back depends on the iterator's order.
    FActorIterator It(World, ActorClass);
    return It ? *It : nullptr;
}

// ---- Levels, pause, time ---------------------------------------------------------------------

void UGameplayStatics::OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute, FString Options)
{
    UGameInstance* GameInstance = GetGameInstance(WorldContextObject);
    // A game instance may itself be the context, and it may have no world yet to be found through.
    // The const_cast is needed because the travel request changes the instance.
    if (!GameInstance && WorldContextObject) GameInstance = Cast<UGameInstance>(const_cast<UObject*>(WorldContextObject));
    if (!GameInstance || LevelName.IsNone())
    {
        UE_LOG(LogEngine, Warning, TEXT("OpenLevel: no game instance or no level name"));
        return;
    }
    FString URL = LevelName.ToString();
    // The options may come with or without their leading question mark: both "listen" and
    // "?listen" turn "Arena" into "Arena?listen".
    if (!Options.IsEmpty()) URL += Options.StartsWith(TEXT("?")) ? Options : FString(TEXT("?")) + Options;
    // This only asks for the travel, so code after OpenLevel should not count on the new level
    // being there.
    GameInstance->RequestTravel(URL);
}

FString UGameplayStatics::GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString)
{
    const UWorld* World = WorldOf(WorldContextObject);
    if (!World) return FString();
    return bRemovePrefixString ? UWorld::RemovePIEPrefix(World->GetMapName()) : World->GetMapName();
}

namespace
{
// Whether a pause the game asks for takes: always alone; in a networked world only on the server, when its
// game mode is pauseable (a client never pauses the world it shares).
bool WorldAllowsPausing(const UWorld& World)
{
    // The order matters: a standalone world is allowed before the game mode is looked at, so
    // bPauseable has a say only on a server. A server world without a game mode cannot be paused.
    if (World.GetNetMode() == NM_Standalone) return true;
    if (World.GetNetMode() == NM_Client) return false;
    const AGameModeBase* Mode = World.GetAuthGameMode();
    return Mode && Mode->bPauseable;
}
} // namespace

// A pause the world does not allow changes nothing (false); unpausing always takes.
bool UGameplayStatics::SetGamePaused(const UObject* WorldContextObject, bool bPaused)
{
    UWorld* World = WorldOf(WorldContextObject);
    if (!World || (bPaused && !WorldAllowsPausing(*World))) return false;
    // True means the request was passed on, even if the world was already in that state.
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
    // Without a world the answer is 1, normal speed, so that a caller who multiplies or divides by
    // it is unaffected.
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
        // Key starts as the whole piece so that an option without "=" still has its name; Value
        // then stays empty and bHasValue is false.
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
        // Keys are compared without regard to case, and the first one with a value wins: in
        // "?name=Ann?Name=Bob" the result is "Ann". A bare "?Name" is passed over, and the search
        // goes on.
        if (!bHasValue || !K.Equals(Key, ESearchCase::IgnoreCase)) return false;
        Result = V;
        return true;
    });
    return Result;
}

bool UGameplayStatics::HasOption(const FString& Options, const FString& Key)
{
    // Only presence counts, so both "?listen" and "?listen=0" give true; use ParseOption when the
    // value matters.
    return ForEachOption(Options, [&](const FString& K, const FString&, bool) { return K.Equals(Key, ESearchCase::IgnoreCase); });
}

int32 UGameplayStatics::GetIntOption(const FString& Options, const FString& Key, int32 DefaultValue)
{
    const FString Value = ParseOption(Options, Key);
    int32 Parsed = DefaultValue;
    // A missing option, an empty value and text that does not parse as a number all give
    // DefaultValue. Parsed may have been touched by a failed parse, so it is returned only on
    // success.
    return !Value.IsEmpty() && LexTryParseString(Parsed, *Value) ? Parsed : DefaultValue;
}

// ---- Save games ------------------------------------------------------------------------------
// The file's text is FSaveGameText's.

namespace
{
// A slot name is one file name inside Saved/SaveGames: nothing that could climb out or into a folder.
bool IsSafeSlotName(const FString& SlotName)
{
    // Two dots are refused wherever they stand, so "a..b" is turned down too, although it names no
    // folder. Both kinds of slash are refused on every platform.
    if (SlotName.IsEmpty() || SlotName.Contains(TEXT("..")) || SlotName.Contains(TEXT("/")) || SlotName.Contains(TEXT("\\")))
        return false;
    // A zero character would end the path early once it is passed on as a C string, and a colon
    // has a meaning of its own in Windows paths.
    for (const char C : SlotName.Std())
        if (C == '\0' || C == ':') return false;
    return true;
}

// The first time a run touches a save folder, temp files that a killed or crashed run left beside
// its slots go (a write in progress is never one of them).
void SaveFolderFirstUse(const FString& Folder)
{
    static std::mutex Lock;
    static TSet<FString> SweptFolders;
    // The lock is held through the sweep, so a second thread waits for it to finish before it
    // starts using the folder. The folder is recorded before the sweep, so each one is swept at
    // most once per process, whatever the outcome.
    std::lock_guard<std::mutex> Guard(Lock);
    if (SweptFolders.Contains(Folder)) return;
    SweptFolders.Add(Folder);
    const int32 Removed = FFileHelper::RemoveStaleAtomicTempFiles(*Folder);
    if (Removed > 0) UE_LOG(LogSaveGame, Log, TEXT("Removed %d unfinished save file(s) left in %s"), Removed, *Folder);
}

bool SlotPath(const FString& SlotName, FString& OutPath)
{
    // The name is checked before the folder is touched, so a refused name causes no sweep and
    // leaves OutPath as it was.
    if (!IsSafeSlotName(SlotName))
    {
        UE_LOG(LogSaveGame, Warning, TEXT("Refusing save slot name \"%s\""), *SlotName);
        return false;
    }
    const FString Folder = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("SaveGames"));
    SaveFolderFirstUse(Folder);
    // The slot name "Slot1" becomes SaveGames/Slot1.sav under the project's saved directory.
    OutPath = FPaths::Combine(Folder, SlotName + TEXT(".sav"));
    return true;
}

} // namespace

USaveGame* UGameplayStatics::CreateSaveGameObject(UClass* SaveGameClass)
{
    // An abstract class cannot be instantiated, so it is refused like a null or unrelated one. The
    // caller gets null and must check for it.
    if (!SaveGameClass || !SaveGameClass->IsChildOf(USaveGame::StaticClass()) || SaveGameClass->IsAbstract()) return nullptr;
    return NewObject<USaveGame>(nullptr, SaveGameClass);
}

bool UGameplayStatics::SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, const int32 UserIndex)
{
    FString Path;
    std::string Text;
    // The whole text is made in memory before the file is opened, so an object that cannot be
    // written leaves an existing save in the slot untouched.
    if (!SlotPath(SlotName, Path) || !FSaveGameText::Write(SaveGameObject, Text)) return false;
    // The atomic write goes through a temp file, so a crash partway does not leave a half-written
    // slot; SaveFolderFirstUse clears up such leftovers in a later run.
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
    // An empty slot is an ordinary case, as on a first start, so it gives null without a log line.
    if (!FPaths::FileExists(Path) || !FFileHelper::LoadFileToString(Text, *Path)) return nullptr;
    return FSaveGameText::Read(Text.Std(), SlotName);
}

bool UGameplayStatics::DoesSaveGameExist(const FString& SlotName, const int32 UserIndex)
{
    FString Path;
    // A refused name counts as a save that does not exist. The file is not opened, so true does
    // not promise that it will load.
    return SlotPath(SlotName, Path) && FPaths::FileExists(Path);
}

bool UGameplayStatics::DeleteGameInSlot(const FString& SlotName, const int32 UserIndex)
{
    FString Path;
    // Deleting an empty slot reports false, so false does not by itself mean that a file was left
    // behind.
    if (!SlotPath(SlotName, Path) || !FPaths::FileExists(Path)) return false;
    return IFileManager::Get().Delete(*Path, false, true, true);
}

bool UGameplayStatics::SaveGameToMemory(USaveGame* SaveGameObject, TArray<uint8>& OutSaveData)
{
    std::string Text;
    if (!FSaveGameText::Write(SaveGameObject, Text)) return false;
    // The caller's array is cleared only once the text has been made, so a failed save leaves its
    // old contents alone.
    OutSaveData.Reset();
    OutSaveData.insert(OutSaveData.end(), Text.begin(), Text.end());
    return true;
}

USaveGame* UGameplayStatics::LoadGameFromMemory(const TArray<uint8>& InSaveData)
{
    if (InSaveData.IsEmpty()) return nullptr;
    // The bytes are the same text that a slot file holds, so data from SaveGameToMemory is read
    // just like a file. The label stands where a slot name would.
    return FSaveGameText::Read(std::string(InSaveData.begin(), InSaveData.end()), TEXT("in memory"));
}
