/*
 * Registers the shared fuel-use multiplier as an editable property of the settings.
 */
#include "Kelpmoor/Vehicle/VehicleFuelSettings.h"

KP_BEGIN_CLASS(UVehicleFuelSettings)
KP_PROPERTY(GlobalConsumptionMultiplier, Editable)
KP_END_CLASS()
