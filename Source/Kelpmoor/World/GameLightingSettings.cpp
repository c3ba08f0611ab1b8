/*
 * Exposes the three brightness scales as editable properties and gives them their starting value
 * of 0.5, since the header sets none.
 */
#include "Kelpmoor/World/GameLightingSettings.h"

KP_BEGIN_CLASS(UGameLightingSettings)
KP_PROPERTY(StreetLampBrightnessScale, Editable)
KP_PROPERTY(VehicleHeadlightBrightnessScale, Editable)
KP_PROPERTY(TrafficHeadlightBrightnessScale, Editable)
KP_END_CLASS()

UGameLightingSettings::UGameLightingSettings()
{
    StreetLampBrightnessScale = 0.5f;
    VehicleHeadlightBrightnessScale = 0.5f;
    TrafficHeadlightBrightnessScale = 0.5f;
}
