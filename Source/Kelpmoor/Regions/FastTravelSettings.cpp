#include "Kelpmoor/Regions/FastTravelSettings.h"

#include "Engine/Input/Keys.h"

KP_IMPLEMENT_CLASS(UFastTravelSettings)

UFastTravelSettings::UFastTravelSettings()
{
    ScreenKey = EKeys::F8;
}
