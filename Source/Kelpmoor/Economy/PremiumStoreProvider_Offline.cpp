/*
 * Both requests answer through the caller's delegate before they return, so a caller must have its
 * state ready before asking; an unbound delegate is skipped.
 */
#include "Kelpmoor/Economy/PremiumStoreProvider_Offline.h"

KP_IMPLEMENT_CLASS(UPremiumStoreProvider_Offline)

void UPremiumStoreProvider_Offline::QueryProducts(const FOnStoreProductsQueried& OnDone)
{
    OnDone.ExecuteIfBound(TArray<FStoreProductRow>());
}

void UPremiumStoreProvider_Offline::PurchaseProduct(const FStoreProductRow&, const FOnStoreProductPurchased& OnDone)
{
    OnDone.ExecuteIfBound(false, FString(), FText::FromString(TEXT("No store is available in this build.")));
}
