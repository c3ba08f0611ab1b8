#pragma once
// The company's truck yard: where the vehicles not being driven stand in painted bays, the point where a
// vehicle taken out is placed, the inside and parked tests, the requests to take out or switch to another
// vehicle, and a four-times-a-second watch for vehicles that come back and park.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Guid.h"
#include "Engine/Core/Math/Box2D.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/TimerManager.h"

class AController;
class APetrolStationBase;
class ASorvoVanPawn;
class ATruckYardWorkshop;
class UBoxComponent;
class UFleetManagementSubsystem;
class UInteractionRangeIndicatorComponent;
class UMaterialInterface;
class USceneComponent;
class UStaticMeshComponent;
class UWidgetComponent;

class ATruckYardBase : public AActor
{
    KP_CLASS(ATruckYardBase, AActor)

public:
    ATruckYardBase();

    // A vehicle inside the yard counts as parked at or below this speed, cm/s.
    float ParkedMaxSpeed = 50.f;
    // The yard area; its world transform is the base of the yard frame.
    UBoxComponent* YardArea = nullptr;
    // Where vehicles taken out of the yard are placed.
    USceneComponent* RetrievalPoint = nullptr;
    UWidgetComponent* HubPromptWidgetComponent = nullptr;
    // The yard's own fuel depot and workshop, set on the placed yard.
    APetrolStationBase* FuelDepot = nullptr;
    ATruckYardWorkshop* Workshop = nullptr;

    // Parking layout, in the yard frame: the bays in use in fill order and the painted lines beside them.
    TArray<FTransform> ParkingSlots;
    TArray<FTransform> ParkingBayMarkingLines;
    TArray<UStaticMeshComponent*> ParkedVehicleProxies;
    TArray<UStaticMeshComponent*> ParkingBayMarkings;
    // The parking interior and the zones where no bay may lie, in YardArea's local units.
    FBox2D ParkingInteriorBounds;
    TArray<FBox2D> ParkingBlockedZones;
    // Bay size along and away from its wall, and the clearances kept, cm.
    float ParkingBayWidth = 780.f;
    float ParkingBayDepth = 1700.f;
    float ParkingWallClearance = 150.f;
    float ParkingObstacleClearance = 150.f;
    bool bShowParkingBayMarkings = true;
    FLinearColor ParkingBayMarkingColor = FLinearColor(0.95f, 0.78f, 0.10f, 1.0f);

    UInteractionRangeIndicatorComponent* InteractionRangeIndicator = nullptr;

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;

    // The first truck yard of the context's world, or null.
    static ATruckYardBase* FindYard(const UObject* WorldContext);
    FTransform GetRetrievalTransform() const;
    // Strictly inside the parking interior (Z ignored).
    bool IsLocationInsideYard(const FVector& WorldLocation) const;
    // Inside the yard and at most ParkedMaxSpeed.
    bool IsVehicleParkedInYard(const ASorvoVanPawn* Vehicle) const;
    // Takes another vehicle out of the yard; a vehicle parked inside the yard goes back into it.
    bool RequestSelectVehicle(const FGuid& TargetVehicleId, AController* PlayerController, FString& OutReason);
    bool RequestSwitchVehicle(const FGuid& TargetVehicleId, AController* PlayerController, FString& OutReason);
    void SetHubPromptVisible(bool bVisible);
    APetrolStationBase* GetFuelDepot() const { return FuelDepot; }
    ATruckYardWorkshop* GetWorkshop() const { return Workshop; }

    void RebuildParkingSlots();
    void RebuildParkingBayMarkings();
    void RefreshParkingVisuals();
    void RebuildParkingSlotsAndRefreshVisuals();
    void HandleFleetChanged();
    // The vehicle capacity the bays were last built for (-1 before the first build).
    int32 GetBuiltForCapacity() const { return BuiltForCapacity; }

protected:
    void PollParkedVehicles();
    void LayOutParkingRow(bool bAlongY, double Wall, double Facing, double Start, double End,
                          const TArray<FBox2D>& Obstacles, TArray<FTransform>& OutCandidates);
    UFleetManagementSubsystem* GetFleet() const;
    void PostYardMessage(const FString& Message) const;
    // The yard frame: YardArea's world transform with unit scale.
    FTransform GetYardFrame() const;

    FTimerHandle ParkedPollTimer;
    FGuid LastSeenActiveVehicleId;
    bool bLastSeenActiveVehicleParked = false;
    int32 BuiltForCapacity = -1;
};
