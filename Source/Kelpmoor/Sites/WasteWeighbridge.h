#pragma once
// A drive-over weighbridge at a transfer station: every visit costs a disposal charge and a surcharge over the
// free allowance.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"

class UBoxComponent;

class AWasteWeighbridge : public AActor
{
    KP_CLASS(AWasteWeighbridge, AActor)

public:
    AWasteWeighbridge();

    FString SiteName = TEXT("Waste Transfer Station");
    // Charged on every visit.
    float BaseDisposalCost = 25.f;
    // Gross weight free of surcharge, kg.
    float FreeAllowanceKg = 5000.f;
    // Surcharge per kg over the allowance.
    float CostPerKgOverAllowance = 0.08f;

    UBoxComponent* WeighTrigger = nullptr;
};
