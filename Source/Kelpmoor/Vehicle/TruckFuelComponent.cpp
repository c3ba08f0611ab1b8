#include "Kelpmoor/Vehicle/TruckFuelComponent.h"

KP_BEGIN_CLASS(UTruckFuelComponent)
KP_PROPERTY(MaxFuel, Editable)
KP_PROPERTY(CurrentFuel, Plain)
KP_PROPERTY(FuelConsumptionIdle, Editable)
KP_PROPERTY(FuelConsumptionDriving, Editable)
KP_PROPERTY(MaxLoadConsumptionMultiplier, Editable)
KP_END_CLASS()
