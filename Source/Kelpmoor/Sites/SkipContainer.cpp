#include "Kelpmoor/Sites/SkipContainer.h"

KP_IMPLEMENT_CLASS(ASkipContainer)
