#pragma once
// The premium currency wallet and its ledger.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/PremiumRecords.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnLidsChanged, int32, NewBalance, int32, Delta, const FString&, Reason);

class UPremiumWalletSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UPremiumWalletSubsystem, UGameInstanceSubsystem)

public:
    // Fired when the balance changes; Reason is a tag such as "Earn:GoldenBin".
    FOnLidsChanged OnLidsChanged;

    static UPremiumWalletSubsystem* Get(const UObject* WorldContext);
    // AwardLids on the wallet of the context's game instance; nothing without one.
    static void AwardLidsFor(const UObject* WorldContext, const FString& SourceId, const FString& Detail);
    // Lids earned in play from a named source ("DayGrade.A", "Milestone" ...); the lids awarded.
    int32 AwardLids(const FString& SourceId, const FString& Detail);

    int32 GetBalance() const { return Balance; }
    // Adds a positive amount.
    void Earn(int32 Amount, const FString& Reason);
    // Takes Amount when the balance covers it.
    bool Spend(int32 Amount, const FString& Reason);

    TArray<FPremiumTransaction> Ledger;

protected:
    void Change(int32 Delta, const FString& Reason);

    int32 Balance = 0;
};
