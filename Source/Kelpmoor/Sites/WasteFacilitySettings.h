#pragma once
// The catalogue of the town's named waste facilities, and the region that handles each waste type.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/WasteSiteRecords.h"

class UStaticMesh;

class UWasteFacilitySettings : public UDeveloperSettings
{
    KP_CLASS(UWasteFacilitySettings, UDeveloperSettings)

public:
    UWasteFacilitySettings();

    FName GetCategoryName() const override { return FName("Game"); }

    // Switches the regional waste rules on.
    bool bEnforceRegionalWasteAccess = true;
    // The first rule for a waste type names its handling region.
    TArray<FWasteTypeRegionRule> WasteTypeRegions;
    TArray<FWasteFacilityDefinition> Facilities;
    // Drawn for a facility without a mesh of its own.
    TSoftObjectPtr<UStaticMesh> PlaceholderMesh;
    // Scale of the placeholder, and of a catalogue mesh whose own scale is zero.
    FVector PlaceholderMeshScale = FVector(0.15, 0.15, 0.15);

    // The first facility with the id; null when none (or for None).
    const FWasteFacilityDefinition* FindFacility(FName FacilityId) const;
    // The region of the first rule for the type; None when the type has no rule.
    FName FindWasteTypeRegion(EWasteType Type) const;
};
