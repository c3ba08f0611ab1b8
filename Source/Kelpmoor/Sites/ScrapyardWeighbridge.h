#pragma once
// The scrapyard's exit weighbridge: it bills a vehicle for the scrap written against it at its yard, at a share
// of the metal price, before it opens the exit gate.
#include "Kelpmoor/Sites/WeighbridgeCheckpoint.h"

class AScrapyardWeighbridge : public AWeighbridgeCheckpoint
{
    KP_CLASS(AScrapyardWeighbridge, AWeighbridgeCheckpoint)

public:
    AScrapyardWeighbridge();

    FWeighbridgeFeeQuote CalculateFee(const ASorvoVanPawn* Truck) const override;

protected:
    void OnFeeCharged(ASorvoVanPawn* Truck, const FWeighbridgeFeeQuote& Quote) override;
    FString GetTransactionDescription(const FWeighbridgeFeeQuote& Quote) const override;
};
