#include "Kelpmoor/Sites/DoseMeterHUDWidget.h"

KP_IMPLEMENT_CLASS(UDoseMeterHUDWidget)
