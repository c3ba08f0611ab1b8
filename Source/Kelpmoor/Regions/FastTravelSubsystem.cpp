#include "Kelpmoor/Regions/FastTravelSubsystem.h"

KP_IMPLEMENT_CLASS(UFastTravelSubsystem)
