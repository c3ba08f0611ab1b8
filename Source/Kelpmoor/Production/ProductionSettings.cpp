#include "Kelpmoor/Production/ProductionSettings.h"

#include "Engine/Input/Keys.h"

KP_BEGIN_CLASS(UProductionSettings)
KP_PROPERTY(RebuildProjects, Editable)
KP_END_CLASS()

UProductionSettings::UProductionSettings()
{
    ProductionScreenKey = EKeys::F4;
    ToggleUnloadModeKey = EKeys::Q;
}

const FRebuildProjectDef* UProductionSettings::FindRebuild(FName RebuildId) const
{
    return RebuildProjects.FindByPredicate([RebuildId](const FRebuildProjectDef& D) { return D.RebuildId == RebuildId; });
}

int32 UProductionSettings::CountRebuildProjects(FName RegionId) const
{
    int32 Count = 0;
    for (const FRebuildProjectDef& Project : RebuildProjects)
    {
        Count += Project.RegionId == RegionId ? 1 : 0;
    }
    return Count;
}
