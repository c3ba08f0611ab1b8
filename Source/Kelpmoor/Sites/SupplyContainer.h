#pragma once
// A container of restoration supplies waiting out in a region: it starts full, is hauled to the utility
// station that needs it, and is spent for good once delivered.
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

class ASupplyContainer : public AWasteDropOffPointBase
{
    KP_CLASS(ASupplyContainer, AWasteDropOffPointBase)

public:
    ASupplyContainer();

    // The restoration resource this container holds.
    FName ResourceId = NAME_None;
    // Weight of the load, kg; also the capacity.
    float LoadWeightKg = 18000.f;

    void OnConstruction(const FTransform& Transform) override;
    void BeginPlay() override;
    // Spends the container: it stays away and never comes back to its spot.
    void EmptyContainer() override;
    // Goods to be hauled out: their job comes at once and their fill is not kept across loads.
    bool IsGoodsContainer() const override { return true; }
    bool IsProductionContainer() const override { return true; }
    FName GetSupplyResourceId() const override { return ResourceId; }
    void RefreshSign() override;

    // Delivered: hidden, without collision or sign.
    bool IsSpent() const { return bSpent; }

private:
    void SpendContainer();

    bool bSpent = false;
};
