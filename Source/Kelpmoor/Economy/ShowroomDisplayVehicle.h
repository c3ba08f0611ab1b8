#pragma once
// A vehicle on the showroom's forecourt: a static copy of one vehicle type with a box that keeps vehicles
// off it and a sphere where driving up offers that type for sale.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"
#include "Kelpmoor/Types/VehicleType.h"

class UBoxComponent;
class USphereComponent;
class UStaticMeshComponent;

class AShowroomDisplayVehicle : public AActor
{
    KP_CLASS(AShowroomDisplayVehicle, AActor)

public:
    AShowroomDisplayVehicle();

    // The type on show.
    EVehicleType VehicleType = EVehicleType::SorvoTruck;
    // Added to the body's half-diagonal for the purchase sphere, cm.
    float TriggerMargin = 450.f;
    // A second press is asked for before buying.
    bool bRequireConfirm = true;

    USphereComponent* PurchaseSphere = nullptr;
    UStaticMeshComponent* BodyMesh = nullptr;
    UBoxComponent* Blocker = nullptr;
    TArray<UStaticMeshComponent*> PartMeshes;

    void BeginPlay() override;

    EVehicleType GetVehicleType() const { return VehicleType; }
    FText GetVehicleName() const;
    // The type's purchase price; 0 without one.
    float GetPrice() const;
    virtual bool CanPurchase(FString& OutReason) const;
    virtual bool Purchase(FString& OutReason);
    // Builds the copy of VehicleType and sizes the blocker and the purchase sphere around it.
    void RebuildDisplay();

protected:
    void ApplyCollisionSetup();
};
