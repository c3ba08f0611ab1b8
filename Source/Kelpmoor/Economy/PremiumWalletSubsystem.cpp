#include "Kelpmoor/Economy/PremiumWalletSubsystem.h"

KP_BEGIN_CLASS(UPremiumWalletSubsystem)
KP_PROPERTY(Ledger, Plain)
KP_PROPERTY(Balance, Plain)
KP_END_CLASS()

void UPremiumWalletSubsystem::Earn(int32 Amount, const FString& Reason)
{
    if (Amount > 0)
    {
        Change(Amount, Reason);
    }
}

bool UPremiumWalletSubsystem::Spend(int32 Amount, const FString& Reason)
{
    if (Amount <= 0 || Amount > Balance)
    {
        return false;
    }
    Change(-Amount, Reason);
    return true;
}

void UPremiumWalletSubsystem::Change(int32 Delta, const FString& Reason)
{
    Balance += Delta;
    FPremiumTransaction& Entry = Ledger.AddDefaulted_GetRef();
    Entry.TransactionId = FGuid::NewGuid();
    Entry.Amount = Delta;
    Entry.BalanceAfter = Balance;
    Entry.Source = Reason;
    Entry.UtcTime = FDateTime::UtcNow();
    OnLidsChanged.Broadcast(Balance, Delta, Reason);
}
