#include "Kelpmoor/Regions/RegionSettings.h"

KP_BEGIN_CLASS(URegionSettings)
KP_PROPERTY(Regions, Editable)
KP_PROPERTY(bEnforceFeatureGates, Editable)
KP_PROPERTY(RegionTileMin, Editable)
KP_PROPERTY(RegionTileMax, Editable)
KP_END_CLASS()

const FRegionDefinition* URegionSettings::FindRegionForMap(const FString& MapName) const
{
    if (MapName.IsEmpty())
    {
        return nullptr;
    }
    const FString InstanceName = MapName + TEXT("_LevelInstance");
    for (const FRegionDefinition& Region : Regions)
    {
        const FString AssetName = Region.Map.GetAssetName();
        if (!AssetName.IsEmpty() && (AssetName.Equals(MapName) || AssetName.Equals(InstanceName)))
        {
            return &Region;
        }
    }
    return nullptr;
}

const FRegionDefinition* URegionSettings::FindRegion(FName RegionId) const
{
    return Regions.FindByPredicate([RegionId](const FRegionDefinition& R) { return R.RegionId == RegionId; });
}
