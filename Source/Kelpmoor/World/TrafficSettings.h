#pragma once
// Tunables of the road network and the town's traffic: which meshes are roads and junctions, how road
// ends weld into nodes, lane offsets and driving side, and the first traffic batch.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Object/SoftObjectPtrTypes.h"

class ATrafficCar;

// A car class the traffic spawns, a row of Content/Data/DT_TrafficCars.
struct FTrafficCarRow
{
    KP_STRUCT(FTrafficCarRow)

    TSoftClassPtr<ATrafficCar> Class;
};

// Which level meshes are road and which junction, the one row of Content/Data/DT_TrafficRoadKeywords.
struct FTrafficRoadKeywords
{
    KP_STRUCT(FTrafficRoadKeywords)

    TArray<FString> RoadMeshKeywords;
    TArray<FString> JunctionMeshKeywords;
};

class UTrafficSettings : public UDeveloperSettings
{
    KP_CLASS(UTrafficSettings, UDeveloperSettings)

public:
    UTrafficSettings();

    FName GetCategoryName() const override { return FName("Game"); }

    // A spline mesh whose mesh name contains one of these (any case) is a road piece.
    TArray<FString> RoadMeshKeywords;
    // Any other static mesh whose mesh name contains one of these (any case) is a junction.
    TArray<FString> JunctionMeshKeywords;
    // Piece ends closer than this horizontally (and within 200 cm in height) share one node.
    float EndpointMergeCm = 150.f;
    // Margin round a junction mesh's box within which a piece end joins the junction's node.
    float JunctionCaptureCm = 300.f;
    // Target distance between the points of a piece, and the point spacing of turn paths.
    float SampleSpacingCm = 100.f;
    // Sideways distance of a driving lane from the centreline of an ordinary road.
    float LaneOffsetCm = 300.f;
    // The same on a dual road.
    float DualLaneOffsetCm = 712.f;
    // Width of one lane of a dual road (an ordinary road's lane counts as twice LaneOffsetCm).
    float DualLaneWidthCm = 375.f;
    // Lanes lie left of the travel direction; false puts them on the right.
    bool bDriveOnLeft = true;
    // Traffic spawning starts by itself when the world begins play.
    bool bSpawnTrafficOnStart = true;
    // Bounds of the first traffic batch.
    int32 MinSpawnCount = 30;
    int32 MaxSpawnCount = 50;
    // Car types traffic spawning picks from.
    TArray<TSoftClassPtr<ATrafficCar>> SpawnClasses;
    // Minimum horizontal distance between a new car and every traffic car.
    float MinSpawnSpacingCm = 4000.f;
    // Minimum horizontal distance between a new car and every player start and pawn.
    float PlayerClearanceCm = 4000.f;
};
