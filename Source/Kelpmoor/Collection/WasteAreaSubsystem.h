#pragma once
// The level's waste areas: status queries, the level's bins and the game hours they fill by.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/WorldSubsystem.h"
#include "Kelpmoor/Types/CargoRecords.h"

class AWasteBin;

class UWasteAreaSubsystem : public UWorldSubsystem
{
    KP_CLASS(UWasteAreaSubsystem, UWorldSubsystem)

public:
    static UWasteAreaSubsystem* Get(const UObject* WorldContext);

    // The anchor bins of the level's bin locations.
    void RegisterLocation(AWasteBin* Anchor);
    void UnregisterLocation(AWasteBin* Anchor);
    // A location's bins were emptied of Kg: stamps the anchor's last-emptied hour.
    void NoteLocationCollected(AWasteBin* Anchor, float Kg);
    // The level's bins; entries of destroyed bins read as null.
    const TArray<TWeakObjectPtr<AWasteBin>>& GetBins() const { return Bins; }

    // (day - 1) x 24 + hour of the level's clock, looked up at most every 2 s; without a clock, world
    // seconds x 24 / day length + 8.
    double GetGameHours() const;

    TArray<FWasteTypeRefillProfile> WasteTypeRefillProfiles;
    TArray<FCleanupContractProfile> CleanupContractProfiles;

protected:
    // The day and hour of the level's day/night manager; false when the level has none.
    static bool FindLevelClock(const UWorld* World, int32& OutDay, float& OutHour);

    TArray<TWeakObjectPtr<AWasteBin>> Bins;
    mutable double CachedGameHours = 0.0;
    mutable double CachedAtWorldSeconds = -1.0;
};
