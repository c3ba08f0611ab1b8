#pragma once
// Tunables of the picket fences laid round the town's houses at level start.
#include "Engine/Config/DeveloperSettings.h"

class UHouseFenceSettings : public UDeveloperSettings
{
    KP_CLASS(UHouseFenceSettings, UDeveloperSettings)

public:
    UHouseFenceSettings();

    bool bBuildHouseFences = true;
    // Base seed of every house's own stream.
    int32 Seed = 4242;
    // A static mesh whose path begins with this (any case) is a house candidate.
    FString HouseMeshFolder = TEXT("/Game/Meshes/Houses/");
    // Candidates taller than this are not fenced, cm.
    float MaxHouseHeightCm = 1200.f;
    // Candidates whose mesh name contains one of these (any case) are not fenced.
    TArray<FString> ExcludedMeshWords;
    // Ground whose mesh name contains one of these carries no fence.
    TArray<FString> NoFenceGroundWords;
    float FrontLineFromRoadCentreCm = 960.f;
    float MinFrontGardenCm = 150.f;
    float MinSideMarginCm = 250.f;
    float MaxSideMarginCm = 650.f;
    float MinBackGardenCm = 450.f;
    float MaxBackGardenCm = 1300.f;
    // A neighbouring building closer than this to the outline makes the fence give way.
    float NeighbourClearanceCm = 120.f;
    float GateWidthCm = 140.f;
    float PanelLengthCm = 200.f;
    // Depth of the kept-clear zone in front of a bin store; 0 or less: bin stores are not kept clear.
    float BinStoreAccessCm = 200.f;
};
