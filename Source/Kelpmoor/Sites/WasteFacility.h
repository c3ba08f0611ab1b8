#pragma once
// A waste facility of the catalogue: takes the waste types it lists.
#include "Engine/Core/Math/Vector.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

class AWasteFacility : public AWasteDropOffPointBase
{
    KP_CLASS(AWasteFacility, AWasteDropOffPointBase)

public:
    AWasteFacility();

    // Catalogue key; the one setting a placed facility needs.
    FName FacilityId = NAME_None;
    // Yaw of the building mesh, degrees.
    float MeshYaw = 0.f;
    // The building mesh's pivot already sits at its base.
    bool bMeshPivotOnGround = false;
    // Half size of the drive-in bay, cm.
    FVector BayHalfExtent = FVector(700.0, 600.0, 300.0);
    // Gap between the back edge of the bay and the front of the building, cm.
    float BuildingSetbackCm = 150.f;
    // Horizontal distance from the player's vehicle within which the drop zone may show, cm.
    float DropZoneShowDistanceCm = 25000.f;
};
