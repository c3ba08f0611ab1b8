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
