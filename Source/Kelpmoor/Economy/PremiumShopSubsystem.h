#pragma once
// The premium shop: its rows, loaded from the tables the shop settings name.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/PremiumRecords.h"

class UPremiumShopSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UPremiumShopSubsystem, UGameInstanceSubsystem)

public:
    void Initialize(FSubsystemCollectionBase& Collection) override;

    // Shop rows by row name.
    TMap<FName, FShopItemRow> ShopItems;
};
