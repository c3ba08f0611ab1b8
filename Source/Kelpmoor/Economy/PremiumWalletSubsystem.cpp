#include "Kelpmoor/Economy/PremiumWalletSubsystem.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"

KP_BEGIN_CLASS(UPremiumWalletSubsystem)
KP_PROPERTY(Ledger, Plain)
KP_PROPERTY(Balance, Plain)
KP_END_CLASS()

namespace
{
// Lids per earn source until the premium earning table takes over.
constexpr int32 PremiumWalletDefaultAward = 5;
} // namespace

UPremiumWalletSubsystem* UPremiumWalletSubsystem::Get(const UObject* WorldContext)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    return Instance ? Instance->GetSubsystem<UPremiumWalletSubsystem>() : nullptr;
}

void UPremiumWalletSubsystem::AwardLidsFor(const UObject* WorldContext, const FString& SourceId, const FString& Detail)
{
    if (UPremiumWalletSubsystem* Wallet = Get(WorldContext))
    {
        Wallet->AwardLids(SourceId, Detail);
    }
}

int32 UPremiumWalletSubsystem::AwardLids(const FString& SourceId, const FString& Detail)
{
    if (SourceId.IsEmpty())
    {
        return 0;
    }
    Earn(PremiumWalletDefaultAward, FString(TEXT("Earn:")) + SourceId);
    return PremiumWalletDefaultAward;
}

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
