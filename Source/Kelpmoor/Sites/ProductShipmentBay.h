#pragma once
// A dispatch bay: a container loaded with one shipment from the production stock, hauled to a buyer like
// any other container or taken by a courier. Its sign says what is loaded and where it goes; its fill
// follows the production state, never the level's saved world state.
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

class AProductShipmentBay : public AWasteDropOffPointBase
{
    KP_CLASS(AProductShipmentBay, AWasteDropOffPointBase)

public:
    AProductShipmentBay();

    // The id under which shipments and courier runs name this bay.
    FName BayId = FName(TEXT("Dispatch1"));
    // Shown on the sign and in production messages.
    FText BayName;

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void OnConstruction(const FTransform& Transform) override;
    // After a haul or a courier delivery: the container comes back empty.
    void EmptyContainer() override;
    // Goods to be hauled out: their job comes at once and their fill is not kept across loads.
    bool IsGoodsContainer() const override { return true; }
    bool IsProductionContainer() const override { return true; }
    // "Shipment." + BayId while a shipment waits here; None while empty or on a courier run.
    FName GetSupplyResourceId() const override;
    void RefreshSign() override;

    // Makes the container show this bay's shipment: full at its weight (at least 100 kg), no full bonus.
    void SyncFromShipment();

    // "Shipment." + the bay id.
    static FName MakeShipmentId(FName BayId);
    // The bay id of a shipment id (letter case of the prefix ignored); None for any other id.
    static FName ParseShipmentId(FName SupplyId);
};
