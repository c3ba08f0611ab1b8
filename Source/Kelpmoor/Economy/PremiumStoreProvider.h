#pragma once
// What an outside store would offer the premium shop: selling lids and items for real money. The game
// ships only the offline provider, which sells nothing.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Delegates.h"
#include "Kelpmoor/Types/PremiumRecords.h"

class UObject;

DECLARE_DELEGATE_OneParam(FOnStoreProductsQueried, const TArray<FStoreProductRow>& /*Products*/);
DECLARE_DELEGATE_ThreeParams(FOnStoreProductPurchased, bool /*bSuccess*/, const FString& /*ReceiptId*/,
                             const FText& /*Error*/);

class IPremiumStoreProvider
{
public:
    virtual ~IPremiumStoreProvider() = default;

    // The object that implements the provider.
    virtual UObject* GetProviderObject() = 0;
    virtual FName GetProviderName() const = 0;
    virtual bool IsStoreAvailable() const = 0;
    virtual void QueryProducts(const FOnStoreProductsQueried& OnDone) = 0;
    virtual void PurchaseProduct(const FStoreProductRow& Product, const FOnStoreProductPurchased& OnDone) = 0;
};
