/*
 * Ties a haulage destination to the production subsystem, which knows it as a buyer from BeginPlay
 * to EndPlay. Both supply calls first turn the id they are given into a dispatch bay's id.
 * Acceptance then looks up that bay's shipment afresh and judges its resource, while delivery
 * passes the bay on and leaves the sale to the subsystem.
 */
#include "Kelpmoor/Production/ProductBuyer.h"

#include "Kelpmoor/Production/ProductionSettings.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Sites/ProductShipmentBay.h"

KP_BEGIN_CLASS(AProductBuyer)
KP_PROPERTY(BuyerIds, Editable)
KP_PROPERTY(PriceMultiplier, Editable)
KP_END_CLASS()

AProductBuyer::AProductBuyer()
{
    BuyerIds = {FName(TEXT("BuildersMerchant")), FName(TEXT("IndustrialSupplier")), FName(TEXT("TechExport"))};
    DestinationName = NSLOCTEXT("Production", "ProductBuyerName", "Trade & Export Depot");
    BusinessName = DestinationName;
    BusinessId = FName(TEXT("ProductBuyer"));
    DestinationType = EHaulageDestinationType::Factory;
    // Open from the first level, with no reputation, no own haulage truck and any truck tier.
    MinPlayerLevelOverride = 1;
    MinCityReputationOverride = 0.f;
    MinBusinessReputationOverride = 0.f;
    RequiresOwnedHaulageOverride = 0;
    MinHaulageTierOverride = 0;
}

void AProductBuyer::BeginPlay()
{
    Super::BeginPlay();
    if (UProductionSubsystem* Production = UProductionSubsystem::Get(this))
        Production->RegisterBuyer(this);
}

void AProductBuyer::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    // Leaves before the base class ends play, mirroring BeginPlay; with no subsystem there is no
    // list to leave.
    if (UProductionSubsystem* Production = UProductionSubsystem::Get(this))
        Production->UnregisterBuyer(this);
    Super::EndPlay(EndPlayReason);
}

bool AProductBuyer::BuysResource(FName ResourceId) const
{
    const FProductionResourceDef* Res = GetDefault<UProductionSettings>()->FindResource(ResourceId);
    // A resource with no buyer is refused before the search, so a None entry in BuyerIds cannot
    // match it.
    return Res && !Res->BuyerId.IsNone() && BuyerIds.Contains(Res->BuyerId);
}

bool AProductBuyer::AcceptsSupplyResource(FName SupplyId) const
{
    const UProductionSubsystem* Production = UProductionSubsystem::Get(this);
    const FName BayId = AProductShipmentBay::ParseShipmentId(SupplyId);
    // An id that names no bay is not a shipment and is refused.
    if (!Production || BayId.IsNone())
        return false;
    const FProductionShipment* Shipment = Production->FindShipment(BayId);
    return Shipment && BuysResource(Shipment->ResourceId);
}

void AProductBuyer::ReceiveSupply(FName SupplyId)
{
    UProductionSubsystem* Production = UProductionSubsystem::Get(this);
    const FName BayId = AProductShipmentBay::ParseShipmentId(SupplyId);
    if (Production && !BayId.IsNone())
        Production->DeliverBayToBuyer(BayId, this);
}
