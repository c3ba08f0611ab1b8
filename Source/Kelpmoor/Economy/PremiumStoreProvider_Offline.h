#pragma once
// The store of a build without one: nothing to query, every purchase fails at once.
#include "Engine/Object/Object.h"
#include "Kelpmoor/Economy/PremiumStoreProvider.h"

class UPremiumStoreProvider_Offline : public UObject, public IPremiumStoreProvider
{
    KP_CLASS(UPremiumStoreProvider_Offline, UObject)

public:
    UObject* GetProviderObject() override { return this; }
    FName GetProviderName() const override { return FName("Offline"); }
    bool IsStoreAvailable() const override { return false; }
    void QueryProducts(const FOnStoreProductsQueried& OnDone) override;
    void PurchaseProduct(const FStoreProductRow& Product, const FOnStoreProductPurchased& OnDone) override;
};
