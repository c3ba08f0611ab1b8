#pragma once
// The shared look of the hedges: the shrub mesh, how the shrubs are spaced and jittered, and the box
// that stops vehicles.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Object/SoftObjectPtr.h"

class UStaticMesh;

class UHedgeSettings : public UDeveloperSettings
{
    KP_CLASS(UHedgeSettings, UDeveloperSettings)

public:
    UHedgeSettings();

    TSoftObjectPtr<UStaticMesh> LeafMesh;
    // Distance between shrubs along a row (at least 10 is used), cm.
    float SpacingCm = 55.f;
    // Rows of shrubs (1 to 4 are used).
    int32 Rows = 2;
    float RowGapCm = 45.f;
    float ShrubWidthScale = 2.6f;
    float ShrubHeightScale = 0.95f;
    // Relative random variation of the width and height scales (plus or minus).
    float WidthJitter = 0.1f;
    float HeightJitter = 0.07f;
    // Random sideways offset of a shrub (plus or minus), cm.
    float SideJitterCm = 8.f;
    bool bCastShadows = true;
    float CullDistanceCm = 30000.f;
    // The box blocks vehicles; false turns its collision off.
    bool bBlocksVehicles = true;
    float CollisionThicknessCm = 150.f;
    float CollisionHeightCm = 150.f;
};
