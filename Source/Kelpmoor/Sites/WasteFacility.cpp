#include "Kelpmoor/Sites/WasteFacility.h"

KP_BEGIN_CLASS(AWasteFacility)
KP_PROPERTY(FacilityId, Editable)
KP_PROPERTY(MeshYaw, Editable)
KP_PROPERTY(bMeshPivotOnGround, Editable)
KP_PROPERTY(BayHalfExtent, Editable)
KP_PROPERTY(BuildingSetbackCm, Editable)
KP_PROPERTY(DropZoneShowDistanceCm, Editable)
KP_END_CLASS()

AWasteFacility::AWasteFacility()
{
    DropOffName = TEXT("Unconfigured Waste Facility");
    MaximumCapacity = 200000.f;
    RewardScale = 0.f;
    bHaulableContainer = false;
}
