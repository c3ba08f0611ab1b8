#include "Kelpmoor/Economy/TruckYardSettings.h"

KP_BEGIN_CLASS(UTruckYardSettings)
KP_PROPERTY(VehicleClassByType, Editable)
KP_PROPERTY(ThumbnailByType, Editable)
KP_END_CLASS()

UClass* UTruckYardSettings::GetVehicleClass(EVehicleType Type) const
{
    const TSubclassOf<ASorvoVanPawn>* Found = VehicleClassByType.Find(Type);
    return Found ? Found->Get() : nullptr;
}
