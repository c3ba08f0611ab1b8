/*
 * Bills a vehicle for the scrap recorded against it and wipes the record once the fee is taken.
 * CalculateFee only reads: it looks up the debt by vehicle id in the yard that owns this actor and
 * turns it into money through the current metal price. OnFeeCharged clears the debt under the same
 * id. When the owner is not an AScrapyard, the quote comes to zero and nothing is cleared.
 */
#include "Kelpmoor/Sites/ScrapyardWeighbridge.h"

#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Sites/Scrapyard.h"
#include "Kelpmoor/Sites/ScrapyardSettings.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_IMPLEMENT_CLASS(AScrapyardWeighbridge)

AScrapyardWeighbridge::AScrapyardWeighbridge()
{
    CheckpointName = TEXT("Scrapyard Weighbridge");
    AutoResetSeconds = 60.f;
    if (CabinMesh)
    {
        CabinMesh->SetStaticMesh(nullptr);
        CabinMesh->SetCollisionProfileName(FName(TEXT("NoCollision")), false);
    }
}

FWeighbridgeFeeQuote AScrapyardWeighbridge::CalculateFee(const ASorvoVanPawn* Truck) const
{
    FWeighbridgeFeeQuote Quote;
    Quote.CheckpointName = CheckpointName;
    const USorvoVanMovementComponent* Movement = Truck ? Truck->VanMovement : nullptr;
    if (!Movement) return Quote;
    Quote.UnloadedWeightKg = Movement->VehicleMassKg;
    Quote.MeasuredWeightKg = Movement->VehicleMassKg + Movement->GetSorvoWeightKg();
    const AScrapyard* Yard = Cast<AScrapyard>(GetOwner());
    const float Owed = Yard ? Yard->GetOwedKg(Truck->VehicleId) : 0.f;
    // The billed weight is the recorded debt, not the measured load above, so waste already aboard
    // adds nothing to the fee.
    Quote.TrashWeightKg = Owed;
    const UWasteMarketSubsystem* Market = UWasteMarketSubsystem::Get(this);
    Quote.TrashPotentialEarnings = Market ? Owed / 1000.f * Market->GetCurrentPricePerTonForWasteType(EWasteType::Metal) : 0.f;
    Quote.TrashFeeFraction = GetDefault<UScrapyardSettings>()->ScrapPriceFraction;
    Quote.BaseTruckFee = 0.f;
    // At 200 per tonne, 500 kg is worth 100, and a fraction of 0.4 makes the fee 40.
    Quote.TrashFee = Quote.TotalFee = Quote.TrashFeeFraction * Quote.TrashPotentialEarnings;
    Quote.FeeBreakdown = Owed > 0.0001f ? FString::Printf(TEXT("scrap %.0f kg"), Owed) : FString(TEXT("no scrap"));
    return Quote;
}

void AScrapyardWeighbridge::OnFeeCharged(ASorvoVanPawn* Truck, const FWeighbridgeFeeQuote& Quote)
{
    if (AScrapyard* Yard = Cast<AScrapyard>(GetOwner()); Yard && Truck) Yard->ClearDebt(Truck->VehicleId);
}

FString AScrapyardWeighbridge::GetTransactionDescription(const FWeighbridgeFeeQuote& Quote) const
{
    const AScrapyard* Yard = Cast<AScrapyard>(GetOwner());
    return FString::Printf(TEXT("Scrap purchase: %s"), Yard ? *Yard->SiteName : *CheckpointName);
}
