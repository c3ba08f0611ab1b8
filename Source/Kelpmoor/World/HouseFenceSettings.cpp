/*
 * Registers the fence settings as editable properties and fills the two default word lists.
 */
#include "Kelpmoor/World/HouseFenceSettings.h"

KP_BEGIN_CLASS(UHouseFenceSettings)
KP_PROPERTY(bBuildHouseFences, Editable)
KP_PROPERTY(Seed, Editable)
KP_PROPERTY(HouseMeshFolder, Editable)
KP_PROPERTY(MaxHouseHeightCm, Editable)
KP_PROPERTY(ExcludedMeshWords, Editable)
KP_PROPERTY(NoFenceGroundWords, Editable)
KP_PROPERTY(FrontLineFromRoadCentreCm, Editable)
KP_PROPERTY(MinFrontGardenCm, Editable)
KP_PROPERTY(MinSideMarginCm, Editable)
KP_PROPERTY(MaxSideMarginCm, Editable)
KP_PROPERTY(MinBackGardenCm, Editable)
KP_PROPERTY(MaxBackGardenCm, Editable)
KP_PROPERTY(NeighbourClearanceCm, Editable)
KP_PROPERTY(GateWidthCm, Editable)
KP_PROPERTY(PanelLengthCm, Editable)
KP_PROPERTY(BinStoreAccessCm, Editable)
KP_END_CLASS()

UHouseFenceSettings::UHouseFenceSettings()
{
    // Words match as parts of a mesh name, so Shop also rules out a name like CornerShop. Curb and
    // Kerb are both listed because neither spelling contains the other.
    ExcludedMeshWords = {TEXT("Flat"), TEXT("Cafe"), TEXT("Shop")};
    NoFenceGroundWords = {TEXT("Road"), TEXT("Concrete"), TEXT("Junction"), TEXT("Curb"), TEXT("Kerb"), TEXT("Driveway")};
}
