#pragma once
// Keeps the world itself across levels and sessions: per level, bin fills and local reputation,
// drop-off stock and scrapyard debts; for the whole world, the weather and the random-event timers.
// Read from the save once at start, handed to actors as they begin play, refreshed on every batched save.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/WorldSaveRecords.h"

class AActor;
class AScrapyard;
class AWasteBin;
class AWasteDropOffPointBase;
class ULevel;
class UWorld;
struct FActorsInitializedParams;

class UWorldStateSaveSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UWorldStateSaveSubsystem, UGameInstanceSubsystem)

public:
    static constexpr const TCHAR* WorldStateLabel = TEXT("world state");
    static constexpr const TCHAR* WeatherLabel = TEXT("weather");
    static constexpr const TCHAR* RandomEventLabel = TEXT("random event timers");

    FWorldSaveData WorldData;
    FRandomEventSaveData RandomEventState;
    FWeatherSaveData WeatherState;

    // The subsystem of the context's world's game instance, or none.
    static UWorldStateSaveSubsystem* Get(const UObject* WorldContext);
    // The short package name of a level without a play-in-editor prefix; empty when it has none.
    static FString MakeLevelKey(const ULevel* Level);

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    // Called by the actors at their BeginPlay.
    static void ApplySavedBinState(AWasteBin* Bin);
    static void ApplySavedDropOffState(AWasteDropOffPointBase* DropOff);
    static void ApplySavedScrapyardState(AScrapyard* Scrapyard);

    // Listener of the batched save: captures the loaded levels and writes the three parts.
    void SaveWorldState();
    // Hands the weather and the random-event timers to a level as its actors are initialised.
    void HandleWorldActorsInitialized(const FActorsInitializedParams& Params);

    // The saved state of the actor's level, or none.
    FLevelSaveState* FindLevelState(const AActor* Actor);

private:
    // True the first time an actor asks: a streamed level shown again begins play anew, and must not
    // have its live state replaced by an older save.
    bool ClaimRestore(const AActor* Actor);

    TArray<TWeakObjectPtr<AActor>> RestoredActors;
    FDelegateHandle SaveRequestHandle;
    FDelegateHandle ActorsInitializedHandle;
};
