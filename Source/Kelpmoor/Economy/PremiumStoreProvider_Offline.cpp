#include "Kelpmoor/Economy/PremiumStoreProvider_Offline.h"

KP_IMPLEMENT_CLASS(UPremiumStoreProvider_Offline)

void UPremiumStoreProvider_Offline::QueryProducts(const FOnStoreProductsReady& OnDone) const
{
    OnDone.ExecuteIfBound(TArray<FString>());
}

void UPremiumStoreProvider_Offline::Purchase(const FString& ProductId, const FOnStorePurchaseComplete& OnDone) const
{
    OnDone.ExecuteIfBound(false, TEXT("No store is available in this build."));
}

void UPremiumStoreProvider_Offline::RestorePurchases(const FOnStoreProductsReady& OnDone) const
{
    OnDone.ExecuteIfBound(TArray<FString>());
}
