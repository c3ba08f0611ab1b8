#pragma once
// The rail freight terminal: a tipping hall, a container transfer and a train that takes both away.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/Actor.h"
#include "Kelpmoor/Types/WasteType.h"

class USceneComponent;
class USplineComponent;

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
    float DepartureBonusPerTon = 0.f;
    bool bBuildTrack = true;
    // Distances along the track at which a level crossing is laid, cm.
    TArray<float> LevelCrossingDistances;
    // Where the train's front stops, in the site's own space.
    FVector StopMarkLocal = FVector(-7649.0, 0.0, 0.0);
    bool bBufferStopAtEnd = true;
    float TrolleyBayY = 850.f;
    float TrolleyTrackY = -1250.f;
    float TrolleySpeedCm = 260.f;
    float TrolleyPauseSeconds = 3.f;

    USceneComponent* SiteRoot = nullptr;
    USplineComponent* TrackSpline = nullptr;

    // The track runs from where the train comes in (+X) to its far end, 745 m, in site space.
    static const FVector TrackStartLocal;
    static const FVector TrackEndLocal;
};
