#pragma once
// Random roadside jobs: every few minutes of play one short job appears near a bin location of the town
// (a sofa left out, a street party's mess, fly-tipping, storm damage, the Mayor's visit, a house
// clearance). One runs at a time; each type has its cooldown, and the timers are kept in the saved world
// state.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/TickableWorldSubsystem.h"
#include "Engine/Object/ObjectPtr.h"
#include "Kelpmoor/Types/EventRecords.h"
#include "Kelpmoor/Types/WorldSaveRecords.h"

class AActor;
class AEventWasteItem;
class AHouseClearancePile;
class AJobAreaMarker;
class APawn;
class AWasteBin;
class ACollectibleItem;
class USoundBase;
class UWorld;
struct FLinearColor;
struct FRandomEventProfile;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnRandomEventStarted, const FActiveRandomEvent&, Event);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnRandomEventEnded, const FActiveRandomEvent&, Event, bool,
                                             bSucceeded);

class URandomEventSubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(URandomEventSubsystem, UTickableWorldSubsystem)

public:
    FOnRandomEventStarted OnRandomEventStarted;
    FOnRandomEventEnded OnRandomEventEnded;

    // World time of the next event; negative when none is scheduled.
    double NextEventTime = -1.0;
    // Cooldown end times by event type (world seconds).
    TMap<uint8, double> CooldownEndTimes;
    int32 LastType = -1;

    static URandomEventSubsystem* Get(const UObject* WorldContext);

    void Tick(float DeltaSeconds) override;

    bool HasActiveEvent() const { return bEventActive; }
    FActiveRandomEvent GetActiveEvent() const { return ActiveEvent; }
    float GetSecondsRemaining() const;
    AActor* GetFocusActor() const;
    AHouseClearancePile* GetClearancePile() const;
    const TArray<TWeakObjectPtr<AEventWasteItem>>& GetSpawnedItems() const { return SpawnedItems; }
    const TArray<TWeakObjectPtr<AWasteBin>>& GetTargetBins() const { return TargetBins; }
    AWasteBin* GetPlaceBin() const;

    bool StartEvent(ERandomEventType Type);
    void TryStartRandomEvent();
    void CancelEvent();
    // An event item of the running event was collected.
    void NotifyEventItemCollected(AEventWasteItem* Item);
    void UpdateEvent();
    // The clearance kind for the next start only (the console's choice).
    void ForceClearanceKind(EClearanceSiteKind Kind);

    static FString FormatPlaceText(const AWasteBin* Bin, const APawn* Pawn);
    // Whether type's profile may be drawn at the hour (its window, if any, allows it).
    static bool IsHourInWindow(float EarliestHour, float LatestHour, double Hour);

    // When valid and no event runs: schedules the next event (none for a negative delay) and restores the
    // cooldowns and the last type.
    void ApplySaveData(const FRandomEventSaveData& Data);
    void WriteSaveData(FRandomEventSaveData& OutData) const;

    // Console bodies.
    static void ConsoleTrigger(const TArray<FString>& Words, UWorld* World);
    static void ConsoleCancel(const TArray<FString>& Words, UWorld* World);
    static void ConsoleStatus(const TArray<FString>& Words, UWorld* World);

protected:
    bool DoesSupportWorldType(const EWorldType::Type WorldType) const override;
    double Now() const;
    TArray<AWasteBin*> GatherEventPlaces(const FRandomEventProfile& Profile);
    bool SetUpEvent(const FRandomEventProfile& Profile, AWasteBin* Place);
    bool SpawnClearancePile(const FClearanceSiteProfile& Site, AWasteBin* Place);
    bool PickTargetBins(const FRandomEventProfile& Profile, AWasteBin* Place);
    int32 SpawnEventItems(const FRandomEventProfile& Profile, AWasteBin* Place);
    bool CanVehicleCollect(const ACollectibleItem* Item) const;
    void FinishEvent(bool bSucceeded);
    void EndEventCleanUp(bool bSucceeded);
    void ClearEventActors();
    void ScheduleNextEvent(float MinMinutes, float MaxMinutes);
    void AddHighlight(AActor* Actor);
    void RemoveHighlight(AActor* Actor);
    void ClearHighlights();
    void PushEventMessage(const FString& Text, const FLinearColor& Colour);
    void PlayEventSound(const TSoftObjectPtr<USoundBase>& Sound);
    static float BinFillFraction(const AWasteBin* Bin);

public:
    bool bEventActive = false;

protected:
    FActiveRandomEvent ActiveEvent;
    TWeakObjectPtr<AWasteBin> PlaceBin;
    TArray<TWeakObjectPtr<AEventWasteItem>> SpawnedItems;
    TArray<TWeakObjectPtr<AWasteBin>> TargetBins;
    TWeakObjectPtr<AHouseClearancePile> ClearancePile;
    TArray<TPair<TWeakObjectPtr<AActor>, TWeakObjectPtr<AJobAreaMarker>>> Highlights;
    EClearanceSiteKind ForcedClearanceKind = EClearanceSiteKind::House;
    bool bForceClearanceKind = false;
    int32 CollectedCount = 0;
    int32 EventCounter = 1;
    float TickAccumulator = 0.f;
    bool bStormPending = false;
};
