#include "Kelpmoor/Sites/LogisticsVehicleBase.h"

#include "Engine/Framework/SceneComponent.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

KP_BEGIN_CLASS(ALogisticsVehicleBase)
KP_PROPERTY(VehicleName, Editable)
KP_PROPERTY(TransportCapacityTons, Editable)
KP_PROPERTY(HaulDurationSeconds, Editable)
KP_REFERENCE(SourceDropOff, Editable)
KP_REFERENCE(DestinationDropOff, Editable)
KP_END_CLASS()

ALogisticsVehicleBase::ALogisticsVehicleBase()
{
    Root = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
    SetRootComponent(Root);
}
