/*
 * Keeps the player's lid balance, owned items, earn claims and ledger in one save record, and pays
 * lids for game events under a daily cap. An award finds its row in the earn table, claims
 * once-only keys, changes the balance, then logs and saves through AddLedgerEntry. Saves funnel
 * through SavePremiumData, which only marks the record dirty while a batch is open or saving is
 * blocked; the end of the batch or a ticker then writes it. The record must be loaded before the
 * event handlers are bound.
 */
#include "Kelpmoor/Economy/PremiumWalletSubsystem.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Core/Ticker.h"
#include "Engine/Framework/DataTable.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Kelpmoor/Collection/GoldenBinSubsystem.h"
#include "Kelpmoor/Economy/PremiumSaveGame.h"
#include "Kelpmoor/Economy/PremiumShopSettings.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"

#include <algorithm>

KP_BEGIN_CLASS(UPremiumWalletSubsystem)
KP_PROPERTY(Data, Plain)
KP_END_CLASS()

namespace
{
// A ledger never keeps fewer entries than this, whatever the settings say.
constexpr int32 PremiumWalletMinLedgerEntries = 10;
} // namespace

void UPremiumWalletSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    Collection.InitializeDependency<USorvoSaveSubsystem>();
    // Loaded before the bindings below, because AwardLids drops any award that arrives while Data
    // is null.
    LoadPremiumData();
    if (UGoldenBinSubsystem* GoldenBins = Collection.InitializeDependency<UGoldenBinSubsystem>())
    {
        // Unique binding keeps a repeated Initialize from paying twice for one bin.
        GoldenBins->OnGoldenBinCollected.AddUniqueDynamic(this, &UPremiumWalletSubsystem::HandleGoldenBinCollected);
    }
    if (URegionSubsystem* Regions = Collection.InitializeDependency<URegionSubsystem>())
    {
        Regions->OnRegionUnlocked.AddUniqueDynamic(this, &UPremiumWalletSubsystem::HandleRegionUnlocked);
    }
}

void UPremiumWalletSubsystem::Deinitialize()
{
    if (UGameInstance* Instance = GetGameInstance())
    {
        if (UGoldenBinSubsystem* GoldenBins = Instance->GetSubsystem<UGoldenBinSubsystem>())
        {
            GoldenBins->OnGoldenBinCollected.RemoveDynamic(this, &UPremiumWalletSubsystem::HandleGoldenBinCollected);
        }
        if (URegionSubsystem* Regions = Instance->GetSubsystem<URegionSubsystem>())
        {
            Regions->OnRegionUnlocked.RemoveDynamic(this, &UPremiumWalletSubsystem::HandleRegionUnlocked);
        }
    }
    // Lids earned while saving was blocked would be lost with the session: write them when we may.
    if (bDirty && !IsSavingBlocked())
    {
        // A batch still open here would make SavePremiumData return without writing, so the depth
        // is cleared first.
        SaveBatchDepth = 0;
        SavePremiumData();
    }
    if (DirtyWatchHandle.IsValid())
    {
        FTSTicker::RemoveTicker(DirtyWatchHandle);
        DirtyWatchHandle.Reset();
    }
    Super::Deinitialize();
}

UPremiumWalletSubsystem* UPremiumWalletSubsystem::Get(const UObject* WorldContext)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    return Instance ? Instance->GetSubsystem<UPremiumWalletSubsystem>() : nullptr;
}

void UPremiumWalletSubsystem::AwardLidsFor(const UObject* WorldContext, FName SourceId, FName Detail)
{
    if (UPremiumWalletSubsystem* Wallet = Get(WorldContext))
    {
        Wallet->AwardLids(SourceId, Detail);
    }
}

// ---- Queries ---------------------------------------------------------------------------------

int32 UPremiumWalletSubsystem::GetBalance() const
{
    return Data ? Data->LidsBalance : 0;
}

bool UPremiumWalletSubsystem::CanAfford(int32 Lids) const
{
    // A negative price is refused, as any balance would otherwise cover it.
    return Lids >= 0 && GetBalance() >= Lids;
}

int32 UPremiumWalletSubsystem::GetOwnedCount(FName ItemId) const
{
    if (!Data)
    {
        return 0;
    }
    const int32* Count = Data->OwnedItems.Find(ItemId);
    return Count ? *Count : 0;
}

// The day is counted in UTC, so the earning cap rolls over at UTC midnight whatever the local time
// zone.
FString UPremiumWalletSubsystem::GetUtcDay()
{
    return FDateTime::UtcNow().ToString(TEXT("%Y-%m-%d"));
}

int32 UPremiumWalletSubsystem::GetRemainingEarnToday() const
{
    if (!Data)
    {
        return 0;
    }
    // A stored day other than today counts as nothing earned. The stored counter itself is reset
    // only by AwardLids.
    const int32 EarnedToday = Data->EarnDay.Equals(GetUtcDay(), ESearchCase::IgnoreCase) ? Data->LidsEarnedOnEarnDay : 0;
    // Clamped because the cap in the settings may be below what was already earned: cap 100 with
    // 120 earned gives 0, not -20.
    return std::max(GetDefault<UPremiumShopSettings>()->MaxLidsEarnedPerRealDay - EarnedToday, 0);
}

FName UPremiumWalletSubsystem::GetEquippedCosmetic(EVehicleType Type) const
{
    if (!Data)
    {
        return NAME_None;
    }
    const FName* Id = Data->EquippedCosmeticByType.Find(Type);
    return Id ? *Id : NAME_None;
}

const TArray<FPremiumTransaction>& UPremiumWalletSubsystem::GetLedger() const
{
    // Static because a reference is returned, which must outlive the call when there is no record.
    static const TArray<FPremiumTransaction> NoLedger;
    return Data ? Data->Ledger : NoLedger;
}

// ---- Earning ---------------------------------------------------------------------------------

const UDataTable* UPremiumWalletSubsystem::GetEarnTable()
{
    if (!bEarnTableLoaded)
    {
        // Set before loading, so an unset or failed table is tried once and not again on every
        // award.
        bEarnTableLoaded = true;
        const UPremiumShopSettings* Settings = GetDefault<UPremiumShopSettings>();
        EarnTable = Settings->LidEarnSourcesTable.IsNull() ? nullptr : Settings->LidEarnSourcesTable.LoadSynchronous();
    }
    return EarnTable;
}

// Returns the lids paid now for this source. What the cap held back and older debts paid along the
// way are not in the result.
int32 UPremiumWalletSubsystem::AwardLids(FName SourceId, FName Detail)
{
    const UDataTable* Table = GetEarnTable();
    if (!Data || !Table || SourceId.IsNone())
    {
        return 0;
    }
    // The key keeps the detail even when a more general row supplies the amount. RegionUnlock with
    // detail Docks looks for RegionUnlock.Docks, then RegionUnlock, then RegionUnlock.Default, yet
    // a once-only claim is stored as RegionUnlock.Docks, so each region can be claimed separately.
    const FName EarnKey = Detail.IsNone()
                              ? SourceId
                              : FName(*FString::Printf(TEXT("%s.%s"), *SourceId.ToString(), *Detail.ToString()));
    const TCHAR* Context = TEXT("Lid earn");
    const FLidEarnRow* Row = Table->FindRow<FLidEarnRow>(EarnKey, Context, false);
    if (!Row)
    {
        Row = Table->FindRow<FLidEarnRow>(SourceId, Context, false);
    }
    if (!Row)
    {
        Row = Table->FindRow<FLidEarnRow>(FName(*(SourceId.ToString() + TEXT(".Default"))), Context, false);
    }
    // Leaves before the claim below, so a source without a paying row does not use up its key.
    if (!Row || Row->Lids < 1)
    {
        return 0;
    }
    if (Row->bOncePerAccount)
    {
        if (Data->ClaimedEarnKeys.Contains(EarnKey))
        {
            return 0;
        }
        Data->ClaimedEarnKeys.Add(EarnKey);
    }

    const FString Today = GetUtcDay();
    // The reset must come before any lids are added, or today's earnings would pile onto an
    // earlier day's count.
    if (!Data->EarnDay.Equals(Today, ESearchCase::IgnoreCase))
    {
        Data->EarnDay = Today;
        Data->LidsEarnedOnEarnDay = 0;
    }
    const int32 Awarded = std::min(Row->Lids, GetRemainingEarnToday());

    // One award can add several ledger entries; the batch turns their saves into a single write.
    BeginSaveBatch();
    // With a row of 50 lids and room for 20 today, 20 are paid now and 30 are owed. A repeatable
    // source simply loses the excess.
    if (Row->bOncePerAccount && Awarded < Row->Lids)
    {
        // A claimed once-only source keeps what the cap held back, to be paid on a later day.
        FPremiumDeferredEarn& Owed = Data->DeferredEarnings.AddDefaulted_GetRef();
        Owed.EarnKey = EarnKey;
        Owed.Lids = Row->Lids - std::max(Awarded, 0);
        Owed.HeldOnDay = Today;
    }
    if (Awarded > 0)
    {
        Data->LidsBalance += Awarded;
        Data->LidsEarnedOnEarnDay += Awarded;
        AddLedgerEntry(Awarded, FString::Printf(TEXT("Earn:%s"), *EarnKey.ToString()), FString());
    }
    else
    {
        // The claimed key and the day reset persist.
        SavePremiumData();
    }
    // Runs last, so the new award takes today's room before older debts do.
    PayDeferredEarnings(Today);
    EndSaveBatch();
    return std::max(Awarded, 0);
}

// Pays debts from earlier days, oldest first, until the day's room is used up. Needs a valid Data
// and a day counter already reset for Today, both of which AwardLids ensures.
void UPremiumWalletSubsystem::PayDeferredEarnings(const FString& Today)
{
    for (int32 Index = 0; Index < Data->DeferredEarnings.Num();)
    {
        FPremiumDeferredEarn& Owed = Data->DeferredEarnings[Index];
        // Read again on each pass, since every payment below shrinks it.
        const int32 Room = GetRemainingEarnToday();
        if (Room <= 0)
        {
            return;
        }
        // A debt held back today waits for another day; an entry with nothing owed is dropped.
        if (Owed.HeldOnDay.Equals(Today, ESearchCase::IgnoreCase) || Owed.Lids <= 0)
        {
            if (Owed.Lids <= 0)
            {
                Data->DeferredEarnings.RemoveAt(Index);
                continue;
            }
            ++Index;
            continue;
        }
        const int32 Paid = std::min(Owed.Lids, Room);
        // Copied because RemoveAt may destroy the entry before the ledger line is written.
        const FName Key = Owed.EarnKey;
        Owed.Lids -= Paid;
        if (Owed.Lids <= 0)
        {
            // Index stays put, as the next entry slides into this place.
            Data->DeferredEarnings.RemoveAt(Index);
        }
        else
        {
            ++Index;
        }
        Data->LidsBalance += Paid;
        Data->LidsEarnedOnEarnDay += Paid;
        AddLedgerEntry(Paid, FString::Printf(TEXT("Earn:%s"), *Key.ToString()), FString());
    }
}

void UPremiumWalletSubsystem::HandleGoldenBinCollected(FName RegionId, int32 RunningCount)
{
    // The running count is part of the key, so each bin of a region has its own claim, such as
    // GoldenBin.Docks_3.
    AwardLids(FName("GoldenBin"), FName(*FString::Printf(TEXT("%s_%d"), *RegionId.ToString(), RunningCount)));
}

void UPremiumWalletSubsystem::HandleRegionUnlocked(FName RegionId)
{
    AwardLids(FName("RegionUnlock"), RegionId);
}

// ---- Ledger ----------------------------------------------------------------------------------

void UPremiumWalletSubsystem::AppendLedger(int32 Amount, const FString& Source, const FString& ReceiptId)
{
    if (!Data)
    {
        return;
    }
    FPremiumTransaction& Entry = Data->Ledger.AddDefaulted_GetRef();
    Entry.TransactionId = FGuid::NewGuid();
    Entry.Amount = Amount;
    // Callers must change the balance before logging, or this records the old figure.
    Entry.BalanceAfter = Data->LidsBalance;
    Entry.Source = Source;
    Entry.UtcTime = FDateTime::UtcNow();
    Entry.ReceiptId = ReceiptId;
    // A setting of 3 still keeps 10 entries; past the limit the oldest go first.
    const int32 Limit = std::max(GetDefault<UPremiumShopSettings>()->MaxLedgerEntries, PremiumWalletMinLedgerEntries);
    if (Data->Ledger.Num() > Limit)
    {
        Data->Ledger.RemoveAt(0, Data->Ledger.Num() - Limit);
    }
}

void UPremiumWalletSubsystem::AddLedgerEntry(int32 Amount, const FString& Source, const FString& ReceiptId)
{
    if (!Data)
    {
        return;
    }
    AppendLedger(Amount, Source, ReceiptId);
    SavePremiumData();
    // Listeners may hear of the change before it is on disk, as the save above can be held back by
    // a batch or a block.
    OnLidsChanged.Broadcast(Data->LidsBalance, Amount, Source);
}

// ---- Loading and saving ----------------------------------------------------------------------

void UPremiumWalletSubsystem::LoadPremiumData()
{
    Data = nullptr;
    if (UGameplayStatics::DoesSaveGameExist(PrimarySlotName, 0))
    {
        Data = Cast<UPremiumSaveGame>(UGameplayStatics::LoadGameFromSlot(PrimarySlotName, 0));
        if (!Data)
        {
            Data = Cast<UPremiumSaveGame>(UGameplayStatics::LoadGameFromSlot(BackupSlotName, 0));
        }
    }
    if (!Data)
    {
        Data = Cast<UPremiumSaveGame>(UGameplayStatics::CreateSaveGameObject(UPremiumSaveGame::StaticClass()));
    }
    if (Data)
    {
        // A negative balance in a loaded record is raised to zero.
        Data->LidsBalance = std::max(Data->LidsBalance, 0);
    }
    bDirty = false;
}

bool UPremiumWalletSubsystem::IsSavingBlocked() const
{
    const UGameInstance* Instance = GetGameInstance();
    const USorvoSaveSubsystem* Save = Instance ? Instance->GetSubsystem<USorvoSaveSubsystem>() : nullptr;
    // Without a save subsystem nothing counts as blocked.
    return Save && Save->IsSavingBlocked();
}

void UPremiumWalletSubsystem::SavePremiumData()
{
    if (!Data)
    {
        return;
    }
    // Marked before the early returns, so EndSaveBatch or the dirty watch knows a write is still
    // due.
    bDirty = true;
    if (SaveBatchDepth > 0)
    {
        return;
    }
    if (IsSavingBlocked())
    {
        StartDirtyWatch();
        return;
    }
    ++WriteCount;
    if (UGameplayStatics::SaveGameToSlot(Data, PrimarySlotName, 0))
    {
        // The backup is written only after the primary succeeded, so a failed write leaves the
        // previous backup untouched.
        UGameplayStatics::SaveGameToSlot(Data, BackupSlotName, 0);
        bDirty = false;
    }
}

void UPremiumWalletSubsystem::EndSaveBatch()
{
    // Batches nest and only the outermost end writes. The clamp keeps an unmatched end from
    // driving the depth negative.
    SaveBatchDepth = std::max(SaveBatchDepth - 1, 0);
    if (SaveBatchDepth == 0 && bDirty)
    {
        SavePremiumData();
    }
}

void UPremiumWalletSubsystem::StartDirtyWatch()
{
    // One ticker is enough, however many saves are asked for during a block.
    if (DirtyWatchHandle.IsValid())
    {
        return;
    }
    DirtyWatchHandle = FTSTicker::GetCoreTicker().AddTicker(
        FTickerDelegate::CreateUObject(this, &UPremiumWalletSubsystem::TickDirtyWatch), 1.0f);
}

// Checks once a second until the block lifts; returning true keeps the ticker, false removes it.
bool UPremiumWalletSubsystem::TickDirtyWatch(float /*DeltaSeconds*/)
{
    if (!bDirty)
    {
        DirtyWatchHandle.Reset();
        return false;
    }
    if (IsSavingBlocked())
    {
        return true;
    }
    // Cleared before saving, so that SavePremiumData can start a new watch if it finds saving
    // blocked again.
    DirtyWatchHandle.Reset();
    SavePremiumData();
    return false;
}
