#pragma once
// A waste facility of the catalogue: a drop-off with a drive-in bay, a building behind it and a highlighted
// drop zone; it takes the waste types its entry lists and works the stored waste off at a steady rate.
#include "Engine/Core/Math/Vector.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

class ADayNightCycleManager;
class UJobAreaHighlightComponent;
class USpotLightComponent;
class UStaticMesh;

class AWasteFacility : public AWasteDropOffPointBase
{
    KP_CLASS(AWasteFacility, AWasteDropOffPointBase)

public:
    AWasteFacility();

    // Catalogue key; the one setting a placed facility needs.
    FName FacilityId = NAME_None;
    // Building mesh that wins over the catalogue; drawn at scale 1.
    UStaticMesh* MeshOverride = nullptr;
    // Yaw of the building mesh, degrees.
    float MeshYaw = 0.f;
    // The building mesh's pivot already sits at its base.
    bool bMeshPivotOnGround = false;
    // Optional apron (hardstanding) under the bay.
    UStaticMesh* ApronMeshOverride = nullptr;
    // Half size of the drive-in bay, cm.
    FVector BayHalfExtent = FVector(700.0, 600.0, 300.0);
    // Gap between the back edge of the bay and the front of the building, cm.
    float BuildingSetbackCm = 150.f;
    UStaticMeshComponent* ApronMesh = nullptr;
    UJobAreaHighlightComponent* DropZoneHighlight = nullptr;
    // Horizontal distance from the player's vehicle within which the drop zone may show, cm.
    float DropZoneShowDistanceCm = 25000.f;
    // The floodlight on the building's front that lights the bay and its approach through the night.
    USpotLightComponent* BayLight = nullptr;
    // The floodlight on the mast at the bay's mouth that lights the building's front through the night, so
    // that the building stands out of the dark behind the bay.
    USpotLightComponent* BuildingLight = nullptr;

    void OnConstruction(const FTransform& Transform) override;
    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    void GetUnloadZone(FTransform& OutTransform, FVector& OutHalfExtent) const override;
    void RefreshSign() override;

    // Copies the catalogue entry into the drop-off and lays out bay, apron and building.
    void ApplyFacilityDefinition();
    void UpdateDropZoneHighlight();
    // The floodlights burn from dusk until dawn.
    void UpdateBayLight();
    // Where the building's front stands and how high its roof is, in the bay's frame (cm).
    double GetBuildingFrontX() const { return -(BayHalfExtent.X + BuildingSetbackCm); }
    double GetBuildingTopZ() const;
    float GetProcessingKgPerSecond() const { return ProcessingKgPerSecond; }

private:
    float ProcessingKgPerSecond = 50.f;
    TWeakObjectPtr<ADayNightCycleManager> Clock;
};
