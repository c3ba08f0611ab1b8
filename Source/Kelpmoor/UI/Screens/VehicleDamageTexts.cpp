/*
 * Turns damage shares, repair prices and tier numbers into the shared texts and colours, without
 * keeping any state.
 */
#include "Kelpmoor/UI/Screens/VehicleDamageTexts.h"

#include <cmath>

#include "Kelpmoor/Economy/SorvoCurrency.h"

#define LOCTEXT_NAMESPACE "VehicleDamage"

int32 DamagePercent(float Fraction)
{
    // Adding a half before the floor rounds halves up: 0.125 becomes 12.5, then 13. Nothing is
    // clamped, so a share of 1.2 reads 120.
    return int32(std::floor(double(Fraction) * 100.0 + 0.5));
}

FText MakeDamageTierRowText(int32 Tier, float Damage, float Cost)
{
    // Any tier other than 0 or 1, negative ones included, is named as the engine, matching the
    // fallback in GetDamageTierColour.
    const FText Name = Tier == 0   ? LOCTEXT("TierMinor", "Bodywork (minor)")
                       : Tier == 1 ? LOCTEXT("TierModerate", "Steering & suspension (moderate)")
                                   : LOCTEXT("TierMajor", "Engine (major)");
    return FText::Format(LOCTEXT("TierRow", "{0}: {1}% damaged - repair {2}"), Name,
                         FText::FromString(FString::Printf(TEXT("%d"), DamagePercent(Damage))), FormatMoneyText(Cost, 0));
}

FText MakeTotalRepairCostText(float Cost)
{
    return FText::Format(LOCTEXT("TotalCost", "Total repair cost {0}"), FormatMoneyText(Cost, 0));
}

FLinearColor GetDamageTierColour(int32 Tier)
{
    if (Tier == 0)
        return FLinearColor(0.95f, 0.8f, 0.2f, 1.f);
    if (Tier == 1)
        return FLinearColor(1.f, 0.55f, 0.15f, 1.f);
    return FLinearColor(0.95f, 0.25f, 0.2f, 1.f);
}

#undef LOCTEXT_NAMESPACE
