#pragma once
// Tunables of the graphics detail options: what counts as a small prop, as set dressing, as a tiered
// building, which meshes skip their best LOD at low detail, and which trees have simple stand-ins.
#include "Engine/Config/DeveloperSettings.h"
#include "Kelpmoor/Types/WeatherRecords.h"

// The graphics detail's keyword and path lists, the one row of Content/Data/DT_GraphicsDetailLists.
struct FGraphicsDetailLists
{
    KP_STRUCT(FGraphicsDetailLists)

    TArray<FString> SmallPropMeshKeywords;
    TArray<FString> KeepShadowMeshKeywords;
    TArray<FString> DressingPathPrefixes;
    TArray<FString> DressingExcludeKeywords;
    TArray<FString> TieredMeshPathPrefixes;
    TArray<FString> LowMinLODPathPrefixes;
};

class UGraphicsDetailSettings : public UDeveloperSettings
{
    KP_CLASS(UGraphicsDetailSettings, UDeveloperSettings)

public:
    UGraphicsDetailSettings();

    // Overall quality level and prop detail (0..2) set on the very first run.
    int32 FirstRunQualityLevel = 2;
    int32 FirstRunPropDetail = 1;
    // A prop whose largest scaled dimension is at most this (cm) is small.
    float SmallPropMaxSizeCm = 150.f;
    // A mesh whose name contains one of these is small, whatever its size...
    TArray<FString> SmallPropMeshKeywords;
    // ...and one whose name contains one of these never is.
    TArray<FString> KeepShadowMeshKeywords;
    // A mesh whose path starts with one of these is set dressing, unless its name contains an exclusion.
    TArray<FString> DressingPathPrefixes;
    TArray<FString> DressingExcludeKeywords;
    // Share of dressing cells left visible at Low and at Medium.
    float LowDressingFraction = 0.35f;
    float MediumDressingFraction = 0.65f;
    // Edge (cm) of the square cells that show or hide their dressing together.
    float DressingGroupCellCm = 300.f;
    // Meshes under these get their "_Detail" and "_Fine" tiers attached.
    TArray<FString> TieredMeshPathPrefixes;
    // Meshes under these skip their best LOD at Low, drawing from LowMinLOD on.
    TArray<FString> LowMinLODPathPrefixes;
    int32 LowMinLOD = 1;
    // Minimum LOD of components tagged KP_TierUpper, indexed by prop detail.
    TArray<int32> UpperMinLODByDetail;
    TArray<FTreeMeshSwap> TreeSwaps;
};
