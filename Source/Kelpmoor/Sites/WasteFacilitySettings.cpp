/*
 * Reads the rules for waste regions and the catalogue of facilities from two data tables when the
 * settings object is constructed, then answers lookups from those arrays. Both tables pass their
 * rows' region ids through a check while being read. The lookups are linear searches in which the
 * first matching row wins, so row order matters when an id or a type occurs twice.
 */
#include "Kelpmoor/Sites/WasteFacilitySettings.h"

#include "Engine/Framework/SettingsTable.h"
#include "Engine/Render/StaticMesh.h"
#include "Kelpmoor/Regions/RegionSettings.h"

KP_BEGIN_CLASS(UWasteFacilitySettings)
KP_PROPERTY(bEnforceRegionalWasteAccess, Editable)
KP_PROPERTY(WasteTypeRegions, Editable)
KP_PROPERTY(Facilities, Editable)
KP_PROPERTY(PlaceholderMesh, Editable)
KP_PROPERTY(PlaceholderMeshScale, Editable)
KP_END_CLASS()

namespace {
// The callback asks for the default settings object, whose constructor is what reads both tables.
const FSettingsTable::FRegistrar GWasteFacilityTables({TEXT("DT_WasteTypeRegions"), TEXT("DT_WasteFacilities")},
                                                      [] { GetDefault<UWasteFacilitySettings>(); });

FString WasteFacilityCheckRegion(const FWasteTypeRegionRule& Rule)
{
    return URegionSettings::CheckRegionReference(TEXT("RegionId"), Rule.RegionId);
}

FString WasteFacilityCheck(const FWasteFacilityDefinition& Facility)
{
    return URegionSettings::CheckRegionReference(TEXT("RegionId"), Facility.RegionId);
}
} // namespace

UWasteFacilitySettings::UWasteFacilitySettings()
{
    // Where each waste type may be taken and the facilities' catalogue live in Content/Data
    // (DT_WasteTypeRegions, DT_WasteFacilities).
    WasteTypeRegions =
        FSettingsTable::Read<FWasteTypeRegionRule>(TEXT("DT_WasteTypeRegions"), "WasteType", WasteFacilityCheckRegion);
    Facilities =
        FSettingsTable::Read<FWasteFacilityDefinition>(TEXT("DT_WasteFacilities"), "FacilityId", WasteFacilityCheck);
    PlaceholderMesh = FSoftObjectPath(TEXT("/Game/Meshes/Houses/Factory.Factory"));
}

const FWasteFacilityDefinition* UWasteFacilitySettings::FindFacility(FName FacilityId) const
{
    if (FacilityId.IsNone())
    {
        return nullptr;
    }
    // The result points into Facilities, so it must not be kept across a change to that array.
    return Facilities.FindByPredicate(
        [FacilityId](const FWasteFacilityDefinition& F) { return F.FacilityId == FacilityId; });
}

FName UWasteFacilitySettings::FindWasteTypeRegion(EWasteType Type) const
{
    const FWasteTypeRegionRule* Rule =
        WasteTypeRegions.FindByPredicate([Type](const FWasteTypeRegionRule& R) { return R.WasteType == Type; });
    // None can also come from a rule whose own RegionId is None; callers can't tell the two apart.
    return Rule ? Rule->RegionId : NAME_None;
}
