#pragma once
// The premium lids wallet: balance, owned shop items, equipped liveries and a capped ledger, kept in a
// record of its own (primary and backup slot). It also holds the earning rules: how much each source
// pays, sources that pay once per account, and the cap on lids earned per UTC calendar day.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Delegates.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/PremiumRecords.h"
#include "Kelpmoor/Types/VehicleType.h"

class UDataTable;
class UPremiumSaveGame;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnLidsChanged, int32, NewBalance, int32, Delta, const FString&, Reason);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnEntitlementsChanged);

class UPremiumWalletSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UPremiumWalletSubsystem, UGameInstanceSubsystem)

public:
    static constexpr const TCHAR* PrimarySlotName = TEXT("KelpmoorPremium");
    static constexpr const TCHAR* BackupSlotName = TEXT("KelpmoorPremium_Backup");

    // The balance changed; Reason is the ledger source ("Earn:GoldenBin.R_3", "Buy:Item").
    FOnLidsChanged OnLidsChanged;
    // Owned items or equipped liveries changed.
    FOnEntitlementsChanged OnEntitlementsChanged;

    // The whole premium record; null only before Initialize. The shop changes it directly and then
    // saves through SavePremiumData or AddLedgerEntry.
    UPremiumSaveGame* Data = nullptr;

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    static UPremiumWalletSubsystem* Get(const UObject* WorldContext);
    // AwardLids on the wallet of the context's game instance; nothing without one.
    static void AwardLidsFor(const UObject* WorldContext, FName SourceId, FName Detail);

    int32 GetBalance() const;
    bool CanAfford(int32 Lids) const;
    int32 GetOwnedCount(FName ItemId) const;
    int32 GetRemainingEarnToday() const;
    FName GetEquippedCosmetic(EVehicleType Type) const;

    // Lids earned from a source of the earn table; returns what was paid.
    int32 AwardLids(FName SourceId, FName Detail = NAME_None);
    void HandleGoldenBinCollected(FName RegionId, int32 RunningCount);
    void HandleRegionUnlocked(FName RegionId);

    // Records a change the caller already made to the balance, saves and announces it.
    void AddLedgerEntry(int32 Amount, const FString& Source, const FString& ReceiptId);
    // Writes the record to the primary slot and then the backup. While saving is blocked (a crew
    // session) the record is kept dirty and written as soon as saving is allowed again.
    void SavePremiumData();

    // Groups several changes into one write: SavePremiumData inside a batch only marks the record
    // dirty, and the outermost EndSaveBatch writes it once.
    void BeginSaveBatch() { ++SaveBatchDepth; }
    void EndSaveBatch();

    bool IsDirty() const { return bDirty; }
    // Writes of the record to its primary slot since start-up.
    int32 GetWriteCount() const { return WriteCount; }
    const TArray<FPremiumTransaction>& GetLedger() const;

    // Today's UTC date as the record stores it ("%Y-%m-%d").
    static FString GetUtcDay();

protected:
    void LoadPremiumData();
    const UDataTable* GetEarnTable();
    void AppendLedger(int32 Amount, const FString& Source, const FString& ReceiptId);
    void StartDirtyWatch();
    bool TickDirtyWatch(float DeltaSeconds);
    bool IsSavingBlocked() const;
    // Pays owed once-only lids held back on an earlier day, within what the cap leaves today.
    void PayDeferredEarnings(const FString& Today);

    UDataTable* EarnTable = nullptr;
    bool bEarnTableLoaded = false;
    bool bDirty = false;
    int32 SaveBatchDepth = 0;
    int32 WriteCount = 0;
    FDelegateHandle DirtyWatchHandle;
};
