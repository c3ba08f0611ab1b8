#pragma once
// The company's truck yard: parking, office and the spot where recovered vehicles are put back.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/Actor.h"

class APetrolStationBase;
class ATruckYardWorkshop;
class UBoxComponent;
class USceneComponent;

class ATruckYardBase : public AActor
{
    KP_CLASS(ATruckYardBase, AActor)

public:
    ATruckYardBase();

    // A vehicle inside the yard counts as parked at or below this speed, cm/s.
    float ParkedMaxSpeed = 50.f;
    // The yard's own fuel depot and workshop, set on the placed yard.
    APetrolStationBase* FuelDepot = nullptr;
    ATruckYardWorkshop* Workshop = nullptr;
    // Parking layout: bay size along and away from its wall, and the clearances kept, cm.
    float ParkingBayWidth = 780.f;
    float ParkingBayDepth = 1700.f;
    float ParkingWallClearance = 150.f;
    float ParkingObstacleClearance = 150.f;
    bool bShowParkingBayMarkings = true;
    FLinearColor ParkingBayMarkingColor = FLinearColor(0.95f, 0.78f, 0.10f, 1.0f);

    // The yard area; its world transform is the base of the yard frame.
    UBoxComponent* YardArea = nullptr;
    // Where vehicles taken out of the yard are placed.
    USceneComponent* RetrievalPoint = nullptr;

    // Where a vehicle brought back to the yard stands, relative to the yard.
    FTransform RetrievalOffset = FTransform::Identity;

    // The retrieval spot in world space.
    FTransform GetRetrievalTransform() const;
};
