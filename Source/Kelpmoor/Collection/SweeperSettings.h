#pragma once
// Tuning of swept loose waste: how much a new waste pile holds and how it splits by waste type.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Kelpmoor/Types/CargoRecords.h"


class USweeperSettings : public UDeveloperSettings
{
    KP_CLASS(USweeperSettings, UDeveloperSettings)

public:
    USweeperSettings();

    float ReferenceSweeperCapacityKg = 2500.f;
    FVector2D PileYieldFractionRange = FVector2D(0.2, 0.25);
    TArray<FSweptPileWasteShare> PileWasteMix;

    // The kilograms of a new pile and their split by type, in the mix's row order.
    void RollPileContents(float& OutTotalKg, TArray<TPair<EWasteType, float>>& OutShares) const;
};
