#pragma once
// The town's named waste facilities, described once, and the region that handles each waste type.
#include "Engine/Config/DeveloperSettings.h"
#include "Kelpmoor/Types/WasteSiteRecords.h"

class UStaticMesh;

class UWasteFacilitySettings : public UDeveloperSettings
{
    KP_CLASS(UWasteFacilitySettings, UDeveloperSettings)

public:
    UWasteFacilitySettings();

    // Switches the regional waste rules of the drop-off points on.
    bool bEnforceRegionalWasteAccess = true;
    // The region that handles each waste type; the first rule for a type counts.
    TArray<FWasteTypeRegionRule> WasteTypeRegions;
    TArray<FWasteFacilityDefinition> Facilities;
    // Building drawn for a facility without a mesh of its own.
    TSoftObjectPtr<UStaticMesh> PlaceholderMesh;
    FVector PlaceholderMeshScale = FVector(0.15, 0.15, 0.15);

    // The first entry with that id; null when none has it.
    const FWasteFacilityDefinition* FindFacility(FName FacilityId) const;
    // The handling region of a type (first rule); None when it has no rule.
    FName FindHandlingRegion(EWasteType Type) const;
};
