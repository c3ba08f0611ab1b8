#pragma once
// A region's broken utility (pumping station, power station, cranes ...): a haulage destination that takes
// the supply containers of its restoration project and follows the project's stage with meshes that swap,
// rotors that turn, lights that come on, a status lamp and a label.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"

class UMaterialInterface;
class UMaterialInstanceDynamic;
class UPointLightComponent;
class UStaticMesh;
class UStaticMeshComponent;

class AUtilityStation : public AHaulageDestination
{
    KP_CLASS(AUtilityStation, AHaulageDestination)

public:
    AUtilityStation();

    // The restoration project of this station.
    FName ProjectId = NAME_None;
    // Mesh put on every "Rotor_" socket of the base mesh.
    TSoftObjectPtr<UStaticMesh> RotorPart;
    // Rotor speed at full power.
    float RotorDegreesPerSecond = 240.f;
    // Rotor speed factor while repairs run.
    float RepairTestSpeed = 0.12f;
    // How far the flow mesh rises as the station comes online, cm.
    float FlowRiseCm = 160.f;
    // "Brightness" of the lights material at full power.
    float LightsBrightness = 6.f;
    float PointLightCandelas = 5000.f;
    float PointLightRadiusCm = 3200.f;
    FLinearColor PointLightColor = FLinearColor(1.f, 0.9f, 0.75f, 1.f);
    TSoftObjectPtr<UMaterialInterface> StatusLampMaterial;
    // Half extent of the delivery zone, cm.
    FVector SiteHalfExtent = FVector(2600.0, 2400.0, 1200.0);
    // Delivery point when the base mesh has no "Deliver" socket.
    FVector DeliveryLocal = FVector(1500.0, -900.0, 100.0);
    float DeliveryRadius = 1100.f;
    float LabelHeightCm = 2200.f;

    UStaticMeshComponent* BaseMesh = nullptr;
    UStaticMeshComponent* DamageMesh = nullptr;
    UStaticMeshComponent* RepairedMesh = nullptr;
    UStaticMeshComponent* ScaffoldMesh = nullptr;
    UStaticMeshComponent* FlowMesh = nullptr;
    UStaticMeshComponent* LightsMesh = nullptr;
    UStaticMeshComponent* StatusMesh = nullptr;
    TArray<UStaticMeshComponent*> Rotors;
    TArray<UPointLightComponent*> PointLights;
    UMaterialInstanceDynamic* LightsMaterial = nullptr;
    UMaterialInstanceDynamic* StatusMaterial = nullptr;

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void Tick(float DeltaSeconds) override;
    void OnConstruction(const FTransform& Transform) override;
    bool AcceptsSupplyResource(FName ResourceId) const override;
    bool IsSupplyDestination() const override { return true; }
    void ReceiveSupply(FName ResourceId) override;
    void RefreshVisuals() override;

    ERestorationStage GetStage() const { return Stage; }
    void HandleRegionsChanged();
    // Reads the project's stage and refreshes the station; bSnap jumps the online blend instead of fading.
    void RefreshStage(bool bSnap);
    float GetOnlineBlend() const { return OnlineBlend; }
    bool HasSuppliesDelivered() const { return bSuppliesDelivered; }

private:
    void ApplyStageMeshes();
    void Animate(float DeltaSeconds);
    void CreateRotorsAndLights();

    ERestorationStage Stage = ERestorationStage::Offline;
    bool bSuppliesDelivered = false;
    float OnlineBlend = 0.f;
    float RotorAngle = 0.f;
    float ElapsedSeconds = 0.f;
};
