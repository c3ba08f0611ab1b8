#include "Kelpmoor/Economy/PremiumShopSubsystem.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Framework/DataTable.h"
#include "Kelpmoor/Economy/PremiumShopSettings.h"

KP_IMPLEMENT_CLASS(UPremiumShopSubsystem)

void UPremiumShopSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    ShopItems.Empty();
    const UPremiumShopSettings* Settings = GetDefault<UPremiumShopSettings>();
    if (UDataTable* Table = Settings->ShopItemsTable.LoadSynchronous())
    {
        for (const FName& RowName : Table->GetRowNames())
        {
            if (const FShopItemRow* Row = Table->FindRow<FShopItemRow>(RowName, TEXT("PremiumShop")))
            {
                ShopItems.Add(RowName, *Row);
            }
        }
    }
}

void UPremiumShopSubsystem::ApplyVariantAndLivery(EVehicleType, FName, ASorvoVanPawn*) const
{
}

int32 UPremiumShopSubsystem::GetExtraYardSlots(int32) const
{
    return 0;
}
