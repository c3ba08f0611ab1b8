#pragma once
// The player's premium record: lids, owned shop items, liveries and the ledger. Kept apart from the
// company save (slots "KelpmoorPremium" and "KelpmoorPremium_Backup"): it belongs to the player, not
// to one company.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/SaveGame.h"
#include "Kelpmoor/Types/PremiumRecords.h"
#include "Kelpmoor/Types/VehicleType.h"

class UPremiumSaveGame : public USaveGame
{
    KP_CLASS(UPremiumSaveGame, USaveGame)

public:
    int32 SaveVersion = 1;
    // Never below 0 after loading.
    int32 LidsBalance = 0;
    // Oldest first.
    TArray<FPremiumTransaction> Ledger;
    // Shop item id -> how many are owned.
    TMap<FName, int32> OwnedItems;
    // Earn keys of once-per-account sources already paid.
    TArray<FName> ClaimedEarnKeys;
    // Livery equipped per vehicle type.
    TMap<EVehicleType, FName> EquippedCosmeticByType;
    // The UTC day ("%Y-%m-%d") that LidsEarnedOnEarnDay counts.
    FString EarnDay;
    int32 LidsEarnedOnEarnDay = 0;
    // Store receipts already applied; kept for a real store, never filled by the offline one.
    TArray<FString> AppliedReceiptIds;
    // Once-only lids the daily cap held back, still owed.
    TArray<FPremiumDeferredEarn> DeferredEarnings;
};
