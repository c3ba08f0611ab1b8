#pragma once
// A petrol station: sells fuel at its pumps and, where it has an EV lane, electricity, each limited to
// what the company can pay for; the vehicle adds only what was paid for.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"

class UBoxComponent;
class UInteractionRangeIndicatorComponent;
class UStaticMeshComponent;
class UWidgetComponent;

class APetrolStationBase : public AActor
{
    KP_CLASS(APetrolStationBase, AActor)

public:
    static constexpr const TCHAR* EVBaysMeshPath =
        TEXT("/Game/Meshes/Sites/PetrolStation/SM_PetrolStation_EVBays.SM_PetrolStation_EVBays");
    // The forecourt's painted apron (its lanes and the green EV lane), the two pump islands in the pump
    // area and the canopy over them.
    static constexpr const TCHAR* ForecourtMeshPath =
        TEXT("/Game/Meshes/Sites/PetrolStation/SM_PetrolStation_Forecourt.SM_PetrolStation_Forecourt");
    static constexpr const TCHAR* PumpIslandMeshPath =
        TEXT("/Game/Meshes/Sites/PetrolStation/SM_PetrolStation_PumpIsland.SM_PetrolStation_PumpIsland");
    static constexpr const TCHAR* CanopyMeshPath =
        TEXT("/Game/Meshes/Sites/PetrolStation/SM_PetrolStation_Canopy.SM_PetrolStation_Canopy");
    // The pump islands stand this far either side of the pump area's middle, along its length: a lane
    // between them and one outside each.
    static constexpr double PumpIslandOffsetCm = 420.0;

    APetrolStationBase();

    FString StationName = TEXT("Petrol Station");
    float FuelPricePerLitre = 2.f;
    bool bStationMeshBlocks = true;
    bool bHasEVCharging = true;
    float EVChargePricePerUnit = 0.75f;

    UBoxComponent* PumpArea = nullptr;
    UWidgetComponent* RefuelPromptWidgetComponent = nullptr;
    UBoxComponent* EVChargeArea = nullptr;
    UStaticMeshComponent* EVChargeMesh = nullptr;
    UStaticMeshComponent* ForecourtMesh = nullptr;
    UStaticMeshComponent* PumpIslandNear = nullptr;
    UStaticMeshComponent* PumpIslandFar = nullptr;
    UStaticMeshComponent* CanopyMesh = nullptr;
    UInteractionRangeIndicatorComponent* InteractionRangeIndicator = nullptr;

    void OnConstruction(const FTransform& Transform) override;
    void BeginPlay() override;

    float GetFuelPricePerLitre() const { return FuelPricePerLitre; }
    float GetEVChargePricePerUnit() const { return EVChargePricePerUnit; }
    bool HasEVCharging() const { return bHasEVCharging && EVChargeArea; }
    // Charges the company for up to Litres of fuel; the litres paid for.
    float ChargeForFuel(float Litres);
    // Charges the company for up to Units of electricity; the units paid for.
    float ChargeForElectricity(float Units);
    void SetRefuelPromptVisible(bool bVisible);
    void SetRefuelPromptRefueling(bool bRefueling);

private:
    void ApplyStationMeshCollision();
    float GetCardDiscount() const;
};
