#pragma once
// The one owner of the career save: the slot "KelpmoorSave" with its older copy "KelpmoorSave_Backup",
// typed part saves and loads, batched saves, the autosave clock and the co-op rule that a session never
// touches the local save.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveGame.h"

class UWorld;

DECLARE_MULTICAST_DELEGATE(FOnSaveRequested);

DECLARE_LOG_CATEGORY_EXTERN(LogSorvoSave, Log, All);

class USorvoSaveSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(USorvoSaveSubsystem, UGameInstanceSubsystem)

public:
    // Assigns one part's fields (whole values) on the save being written.
    using FSaveWriter = TFunction<void(USorvoSaveGame*)>;

    static constexpr const TCHAR* PrimarySlotName = TEXT("KelpmoorSave");
    static constexpr const TCHAR* BackupSlotName = TEXT("KelpmoorSave_Backup");
    static constexpr const TCHAR* BatchLabel = TEXT("a batched save");
    static constexpr double BackupIntervalSeconds = 60.0;
    static constexpr float AutosaveIntervalSeconds = 120.f;

    // Broadcast once per batched save; each listener writes its part.
    FOnSaveRequested OnSaveRequested;

    double LastBackupTime = 0.0;
    USorvoSaveGame* BatchSaveObject = nullptr;
    int32 BatchDepth = 0;
    bool bBatchDirty = false;
    bool bBatchPrimaryExisted = false;
    bool bBatchLoadedClean = false;
    float AutosaveAccumulator = 0.f;
    // When the last batched save reached the disk; zero until one has.
    FDateTime LastSaveTime;

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    // True in a co-op world and once this process has hosted or joined a session.
    bool IsSavingBlocked() const;

    // The batch object while a batch is open; else the primary, falling back to the backup when the
    // primary does not load. A loaded object is the caller's to read until the next frame.
    USorvoSaveGame* LoadSaveGameObject(bool* bFromBackup = nullptr);
    // Applies one part: into the open batch, or load, write and commit.
    void ModifySave(const FString& Label, const FSaveWriter& Writer);
    // The object a batch writes into: the loaded save, or a new one when none loads. None when saving is
    // blocked or an unreadable primary could not be kept aside.
    USorvoSaveGame* PrepareSaveObject(const FString& Label, bool& bPrimaryExisted, bool& bLoadedClean);
    // Rotates or removes the backup, then writes the primary slot. True when the slot was written.
    bool CommitSave(USorvoSaveGame* Object, const FString& Label, bool bPrimaryExisted, bool bLoadedClean);
    // Copies the primary over the backup, at most once a minute.
    void BackupSaveFile();
    // Keeps a copy of an unreadable primary as "KelpmoorSave.corrupt-<local time>.sav" (and of an
    // unreadable backup beside it as "KelpmoorSave_Backup.corrupt-<local time>.sav").
    bool PreserveCorruptSave();
    // What the player is to be told about the saves at start-up (both slots damaged), once; empty when
    // nothing. The player controller shows it in the message log.
    FString TakePlayerNotice();
    // A batched save: every listener writes its part, one commit. Nothing in a networked or co-op world (nor
    // in the menu); true when a save reached the disk.
    bool SaveGameNow();
    bool TickSaveTimer(float DeltaTime);
    void HandleWorldBeginTearDown(UWorld* World);

    static FString GetSaveGamesDir();
    static FString GetPrimarySavePath();
    static FString GetBackupSavePath();

    // Typed parts.
    void SaveAIHelperData(const TArray<FAIHelperSavedSlot>& Slots);
    bool LoadAIHelperData(TArray<FAIHelperSavedSlot>& OutSlots);
    void SaveBoughtVehicleTypes(const TArray<FName>& Types);
    bool LoadBoughtVehicleTypes(TArray<FName>& OutTypes);
    void SaveCards(const FCardSaveData& Data);
    bool LoadCards(FCardSaveData& OutData);
    void SaveClock(int32 DayNumber, float TimeOfDay);
    bool LoadClock(FSavedClock& OutClock);
    void SaveContracts(const FContractBoardSaveData& Data);
    bool LoadContracts(FContractBoardSaveData& OutData);
    void SaveDayTally(const FDaySummarySaveData& Data);
    bool LoadDayTally(FDaySummarySaveData& OutData);
    void SaveFleetData(const TArray<FFleetVehicleData>& Vehicles, const FGuid& ActiveVehicleId,
                       ETruckYardTier TruckYardTier, const TArray<FCompanyExpense>& ExpenseHistory,
                       const TArray<FCompanyRevenue>& RevenueHistory);
    bool LoadFleetData(TArray<FFleetVehicleData>& OutVehicles, FGuid& OutActiveVehicleId,
                       ETruckYardTier& OutTruckYardTier, TArray<FCompanyExpense>& OutExpenseHistory,
                       TArray<FCompanyRevenue>& OutRevenueHistory);
    void SaveFleetTrailers(const TArray<FFleetTrailerData>& Trailers);
    bool LoadFleetTrailers(TArray<FFleetTrailerData>& OutTrailers);
    void SaveFunds(float Funds);
    bool LoadFunds(float& OutFunds);
    void SaveGoldenBins(const FGoldenBinSaveData& Data);
    bool LoadGoldenBins(FGoldenBinSaveData& OutData);
    void SaveHaulage(const FHaulageSaveData& Data);
    bool LoadHaulage(FHaulageSaveData& OutData);
    // Also in a session: there the flag alone goes into this machine's existing save.
    void SaveIntroFlag(bool bHasSeenIntro);
    bool LoadIntroFlag(bool& bOutHasSeenIntro);
    void SaveLaunchCounts(const TMap<FName, int32>& Counts);
    bool LoadLaunchCounts(TMap<FName, int32>& OutCounts);
    void SaveLuckyFindCount(int32 ItemsSinceLastFind);
    bool LoadLuckyFindCount(int32& OutItemsSinceLastFind);
    void SaveMarket(const FMarketSaveData& Data);
    bool LoadMarket(FMarketSaveData& OutData);
    void SaveMilestones(const TArray<FName>& Reached);
    bool LoadMilestones(TArray<FName>& OutReached);
    void SaveNightHorn(int32 Honks);
    bool LoadNightHorn(int32& OutHonks);
    void SaveProduction(const FProductionSaveData& Data);
    bool LoadProduction(FProductionSaveData& OutData);
    void SaveProgression(float EXP, float Reputation);
    bool LoadProgression(float& OutEXP, float& OutReputation);
    void SaveRecords(const FCompanyRecordsSaveData& Data);
    bool LoadRecords(FCompanyRecordsSaveData& OutData);
    void SaveRegionData(const FRegionSaveData& Data);
    bool LoadRegionData(FRegionSaveData& OutData);
    void SaveTirednessData(float Tiredness, int32 StrikeCount, int32 LastStrikeDayNumber);
    bool LoadTirednessData(float& OutTiredness, int32& OutStrikeCount, int32& OutLastStrikeDayNumber);
    void SaveTruckUpgrades(const TMap<EUpgradeCategory, int32>& TierIndexByCategory);
    bool LoadTruckUpgrades(TMap<EUpgradeCategory, int32>& OutTierIndexByCategory);
    bool LoadLegacyTruckUpgrades(TMap<EUpgradeCategory, int32>& OutTierIndexByCategory);

private:
    // Steps of the load path after the batch and co-op checks.
    USorvoSaveGame* LoadFromSlots(bool& bOutFromBackup);
    // A load for copying fields out; the object is let go afterwards unless it is the batch's.
    bool ReadPart(const TFunction<void(const USorvoSaveGame&)>& Reader);
    void Release(USorvoSaveGame* Object);
    void ReleaseHandedOutObjects();

    // When neither slot loads: the player is told once, and the next save keeps both files aside.
    void NoteBothSlotsDamaged();
    // Copies a slot's file to "<slot>.corrupt-<local time>.sav"; true when done (or there is no file).
    static bool KeepCopyOf(const FString& Path, const TCHAR* SlotName, FString& OutName);
    bool bBothSlotsDamaged = false;
    bool bBothSlotsDamagedTold = false;
    FString PlayerNotice;

    // The monotonic clock may read under a minute early in a run; the first clean commit copies regardless.
    bool bBackedUpThisRun = false;

    FDelegateHandle TickerHandle;
    FDelegateHandle TeardownHandle;
    // Objects given out by LoadSaveGameObject, let go a frame later.
    TArray<TWeakObjectPtr<USorvoSaveGame>> HandedOut;
    TArray<TWeakObjectPtr<USorvoSaveGame>> HandedOutLastFrame;
};
