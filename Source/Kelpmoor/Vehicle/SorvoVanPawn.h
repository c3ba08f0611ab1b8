#pragma once
// The player's collection vehicle: a pawn assembled from its movement, condition, cargo and sensor
// components. Any sensor may be missing on a vehicle class that has no use for it.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Pawn.h"
#include "Kelpmoor/Types/VehicleType.h"

class UBoxComponent;
class UCollectionComponent;
class UWasteDisposalComponent;
class UVehicleRefuelComponent;
class UWorkshopInteractionComponent;
class UTruckYardInteractionComponent;
class UShowroomInteractionComponent;
class UWeighbridgeInteractionComponent;
class UContainerHaulageComponent;
class URestAreaInteractionComponent;
class UVehicleSuspensionComponent;
class UVehicleDamageComponent;
class UVehicleWearComponent;
class USorvoVanMovementComponent;
class UTruckUpgradeComponent;
class UTruckFuelComponent;
class UVehicleWheelAnimationComponent;
class UViewDistanceComponent;

class ASorvoVanPawn : public APawn
{
    KP_CLASS(ASorvoVanPawn, APawn)

public:
    ASorvoVanPawn();

    UBoxComponent* Chassis = nullptr;
    USorvoVanMovementComponent* VanMovement = nullptr;
    UCollectionComponent* CollectionSphere = nullptr;
    UWasteDisposalComponent* DisposalSphere = nullptr;
    UVehicleRefuelComponent* RefuelSphere = nullptr;
    UWorkshopInteractionComponent* WorkshopSphere = nullptr;
    UTruckYardInteractionComponent* TruckYardSphere = nullptr;
    UShowroomInteractionComponent* ShowroomSphere = nullptr;
    UWeighbridgeInteractionComponent* WeighbridgeSphere = nullptr;
    UContainerHaulageComponent* HaulageSphere = nullptr;
    URestAreaInteractionComponent* RestAreaSphere = nullptr;
    UVehicleSuspensionComponent* Suspension = nullptr;
    UVehicleWheelAnimationComponent* WheelAnimation = nullptr;
    UVehicleDamageComponent* Damage = nullptr;
    UVehicleWearComponent* Wear = nullptr;
    UTruckUpgradeComponent* TruckUpgrade = nullptr;
    UTruckFuelComponent* Fuel = nullptr;
    UViewDistanceComponent* ViewDistance = nullptr;

    EVehicleType VehicleType = EVehicleType::StarterCollectionTruck;
    // The sweeper brushes are running (road sweepers only).
    bool bSweeperActive = false;

    bool IsRoadSweeper() const;
    bool IsSweeperActive() const { return IsRoadSweeper() && bSweeperActive; }
    // The body's velocity, cm/s.
    FVector GetVelocity() const;

    // Key handlers: the pause action pauses and opens the in-game menu; help (F1) and map filters (N)
    // open their screens unless a menu screen is already up.
    void HandlePauseAction();
    void HandleHelpKey();
    void HandleMapFiltersKey();
};
