#pragma once
// A buyer of shipped goods (the Trade & Export Depot): a haulage destination that takes a dispatch bay's
// container when one of its buyer types buys the loaded resource, and sells the load when it arrives.
#include "Kelpmoor/Jobs/HaulageDestination.h"

class AProductBuyer : public AHaulageDestination
{
    KP_CLASS(AProductBuyer, AHaulageDestination)

public:
    AProductBuyer();

    // The buyer types this place stands for.
    TArray<FName> BuyerIds;
    // Multiplies the value of loads sold here.
    float PriceMultiplier = 1.0f;

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    // A shipment container whose load this place buys.
    bool AcceptsSupplyResource(FName SupplyId) const override;
    bool IsSupplyDestination() const override { return true; }
    // Settles the shipment of the delivered container.
    void ReceiveSupply(FName SupplyId) override;

    // Whether this place buys the resource: its buyer type is one of BuyerIds.
    virtual bool BuysResource(FName ResourceId) const;
    // The rebuild project supplied here; None for an ordinary buyer.
    virtual FName GetRebuildId() const { return NAME_None; }
};
