#pragma once
// The store used when no platform store is present: every request completes at once, purchases fail.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Object/Object.h"

DECLARE_DELEGATE_TwoParams(FOnStorePurchaseComplete, bool /*bSuccess*/, const FString& /*Message*/);
DECLARE_DELEGATE_OneParam(FOnStoreProductsReady, const TArray<FString>& /*ProductIds*/);

class UPremiumStoreProvider_Offline : public UObject
{
    KP_CLASS(UPremiumStoreProvider_Offline, UObject)

public:
    FString GetProviderName() const { return TEXT("Offline"); }
    void QueryProducts(const FOnStoreProductsReady& OnDone) const;
    void Purchase(const FString& ProductId, const FOnStorePurchaseComplete& OnDone) const;
    void RestorePurchases(const FOnStoreProductsReady& OnDone) const;
};
