#include "Kelpmoor/Sites/WasteFacility.h"

KP_IMPLEMENT_CLASS(AWasteFacility)
