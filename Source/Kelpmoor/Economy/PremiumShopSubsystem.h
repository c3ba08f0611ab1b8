#pragma once
// The premium shop: its rows, loaded from the tables the shop settings name.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/PremiumRecords.h"
#include "Kelpmoor/Types/VehicleType.h"

class ASorvoVanPawn;

class UPremiumShopSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UPremiumShopSubsystem, UGameInstanceSubsystem)

public:
    void Initialize(FSubsystemCollectionBase& Collection) override;

    // Dresses a fleet vehicle's pawn with its premium variant and the livery equipped for its type; the
    // pawn stays as it is until premium vehicles and liveries are on sale.
    void ApplyVariantAndLivery(EVehicleType Type, FName PremiumVariantId, ASorvoVanPawn* Pawn) const;
    // Extra truck-yard spaces of the owned yard annex for BaseSlots; 0 without an annex.
    int32 GetExtraYardSlots(int32 BaseSlots) const;

    // Shop rows by row name.
    TMap<FName, FShopItemRow> ShopItems;
};
