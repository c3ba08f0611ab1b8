#pragma once
// The rail freight terminal: a tipping hall, a container transfer and a train that takes both away on its
// timetable, with a gantry that moves booked containers onto the wagons.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/Actor.h"
#include "Kelpmoor/Types/WasteType.h"

class AHaulageDestination;
class ARailFreightTrain;
class AWasteDropOffPointBase;
class UChildActorComponent;
class UInstancedStaticMeshComponent;
class USceneComponent;
class USplineComponent;
class UStaticMesh;
class UStaticMeshComponent;

class ARailFreightTerminal : public AActor
{
    KP_CLASS(ARailFreightTerminal, AActor)

public:
    ARailFreightTerminal();

    // Prefix of the two drop-off names and part of every message.
    FString SiteName = TEXT("Vivara Raverari");
    // What the tipping hall accepts.
    TArray<EWasteType> BulkWasteTypes;
    float BulkCapacityKg = 80000.f;
    float BulkFeePerTon = 0.f;
    bool bTrainStandingAtStart = true;
    float FirstTrainSeconds = 20.f;
    float LoadingSeconds = 240.f;
    float HoldAfterDeliverySeconds = 15.f;
    float AwaySeconds = 150.f;
    // Paid per tonne that leaves on the train (0: no bonus).
    float DepartureBonusPerTon = 0.f;
    bool bBuildTrack = true;
    // Distances along the track at which a level crossing is laid, cm.
    TArray<float> LevelCrossingDistances;
    // Where the train's front stops, in the site's own space.
    FVector StopMarkLocal = FVector(-7649.0, 0.0, 0.0);
    // With a buffer stop the train leaves by reversing.
    bool bBufferStopAtEnd = true;
    TSoftObjectPtr<UStaticMesh> TrackTileMesh;
    TSoftObjectPtr<UStaticMesh> CrossingMesh;
    TSoftObjectPtr<UStaticMesh> BufferStopMesh;
    float TrolleyBayY = 850.f;
    float TrolleyTrackY = -1250.f;
    float TrolleySpeedCm = 260.f;
    float TrolleyPauseSeconds = 3.f;

    USceneComponent* SiteRoot = nullptr;
    USplineComponent* TrackSpline = nullptr;
    UStaticMeshComponent* YardMesh = nullptr;
    UStaticMeshComponent* ShedMesh = nullptr;
    UStaticMeshComponent* OfficeMesh = nullptr;
    UStaticMeshComponent* PlatformMesh = nullptr;
    UStaticMeshComponent* GantryMesh = nullptr;
    UStaticMeshComponent* TrolleyMesh = nullptr;
    UStaticMeshComponent* CarriedContainer = nullptr;
    UInstancedStaticMeshComponent* ContainerStack = nullptr;
    UChildActorComponent* BulkDropOff = nullptr;
    UChildActorComponent* ContainerDropOff = nullptr;
    UChildActorComponent* TrainActor = nullptr;

    // The track runs from where the train comes in (+X) to its far end, 745 m, in site space.
    static const FVector TrackStartLocal;
    static const FVector TrackEndLocal;
    static const FLinearColor InfoColour;
    static const FLinearColor DepartureColour;

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void Tick(float DeltaSeconds) override;
    void PostInitializeComponents() override;
    void OnConstruction(const FTransform& Transform) override;

    AWasteDropOffPointBase* GetBulkDropOff() const;
    AHaulageDestination* GetContainerDropOff() const;
    ARailFreightTrain* GetTrain() const;
    void HandleBulkFillChanged(AWasteDropOffPointBase* DropOff);
    // A container handed over at the container transfer (the destination and its weight, kg).
    void HandleContainerDelivered(AHaulageDestination* Destination, float WeightKg);

    float GetStopDistance() const;
    // "Rail: <site> train <state>, hall <kg> kg, booked <n>, loaded <n>, departures <n>"
    FString GetStatusLine() const;
    void CallTrainNow();
    void DepartNow();

    static void ConsoleStatus(UWorld* World);
    static void ConsoleCall(UWorld* World);
    static void ConsoleDepart(UWorld* World);

    int32 TrolleyPhase = 0;
    float TrolleyY = 850.f;
    float TrolleyPauseLeft = 0.f;
    int32 BookedContainers = 0;
    int32 LoadedContainers = 0;
    float BookedContainerKg = 0.f;
    float StandingSeconds = 0.f;
    float NextTrainCountdown = 0.f;
    double LastActivityTime = -1000.0;
    float DisplayFill = 0.f;
    int32 DepartureCount = 0;

protected:
    void LayTrack();
    void ConfigureDropOffs();
    void RebuildContainerStack();
    void RunTimetable(float Dt);
    void RunTrolley(float Dt);
    bool MoveTrolley(float Target, float Dt);
    void Depart();
    void HandleTrainArrived(ARailFreightTrain* Train);
    void HandleTrainGone(ARailFreightTrain* Train);
    float GetHallFill() const;
    bool IsPlayerNear() const;
    void PushMessage(const FString& Message, const FLinearColor& Colour) const;

    bool bBound = false;
};
