#include "Kelpmoor/World/SeasonSettings.h"

#include "Engine/Render/StaticMesh.h"

KP_BEGIN_CLASS(USeasonSettings)
KP_PROPERTY(SeasonTemperatures, Editable)
KP_PROPERTY(DailySwingC, Editable)
KP_PROPERTY(CloudDayNightDamping, Editable)
KP_PROPERTY(RainCoolingC, Editable)
KP_PROPERTY(WindCoolingC, Editable)
KP_PROPERTY(SnowMaxC, Editable)
KP_PROPERTY(TreeMeshPrefixes, Editable)
KP_PROPERTY(EvergreenKeywords, Editable)
KP_PROPERTY(LeavesPerTree, Editable)
KP_PROPERTY(EarlyFallShare, Editable)
KP_PROPERTY(LeafLifetimeDays, Editable)
KP_PROPERTY(PileLifetimeDays, Editable)
KP_PROPERTY(StillAirScatterCm, Editable)
KP_PROPERTY(WindDriftCm, Editable)
KP_PROPERTY(PileCellCm, Editable)
KP_PROPERTY(LeavesPerPile, Editable)
KP_PROPERTY(PileJoinChance, Editable)
KP_PROPERTY(PileScale, Editable)
KP_PROPERTY(PileFullLeaves, Editable)
KP_PROPERTY(LeafScale, Editable)
KP_PROPERTY(ActiveRadiusCm, Editable)
KP_PROPERTY(DespawnRadiusCm, Editable)
KP_PROPERTY(FallingRadiusCm, Editable)
KP_PROPERTY(MaxGroundLeaves, Editable)
KP_PROPERTY(MaxPiles, Editable)
KP_PROPERTY(MaxFallingLeaves, Editable)
KP_PROPERTY(LeafDrawDistanceCm, Editable)
KP_PROPERTY(PileDrawDistanceCm, Editable)
KP_PROPERTY(GustLeavesPerSecond, Editable)
KP_PROPERTY(KgPerLeaf, Editable)
KP_PROPERTY(SellValuePerKg, Editable)
KP_PROPERTY(ExpPerLeaf, Editable)
KP_PROPERTY(ExpPerPile, Editable)
KP_PROPERTY(LeafColors, Editable)
KP_PROPERTY(LeafMeshes, Editable)
KP_PROPERTY(PileMeshes, Editable)
KP_END_CLASS()

namespace {
TSoftObjectPtr<UStaticMesh> LeafMesh(const TCHAR* Name)
{
    return TSoftObjectPtr<UStaticMesh>(
        FSoftObjectPath(FString::Printf(TEXT("/Game/Meshes/AutumnLeaves/%s.%s"), Name, Name)));
}

FSeasonTemperature MakeTemperature(float DayHighC, float NightLowC)
{
    FSeasonTemperature Row;
    Row.DayHighC = DayHighC;
    Row.NightLowC = NightLowC;
    return Row;
}
} // namespace

USeasonSettings::USeasonSettings()
{
    SeasonTemperatures = {
        MakeTemperature(14.f, 5.f),  // Spring
        MakeTemperature(23.f, 13.f), // Summer
        MakeTemperature(14.f, 7.f),  // Autumn
        MakeTemperature(6.f, -1.f),  // Winter
    };

    TreeMeshPrefixes = {TEXT("SM_Tree")};
    EvergreenKeywords = {TEXT("Pine"), TEXT("Conifer"), TEXT("Fir")};
    LeafColors = {FColor(232, 182, 40, 255), FColor(240, 205, 70, 255), FColor(226, 140, 32, 255),
                  FColor(212, 96, 26, 255),  FColor(185, 48, 26, 255),  FColor(130, 32, 24, 255),
                  FColor(112, 72, 34, 255),  FColor(152, 106, 54, 255)};
    LeafMeshes = {LeafMesh(TEXT("SM_AutumnLeaf_A")), LeafMesh(TEXT("SM_AutumnLeaf_B"))};
    PileMeshes = {LeafMesh(TEXT("SM_AutumnLeafPile_A")), LeafMesh(TEXT("SM_AutumnLeafPile_B"))};
}
