#include "Kelpmoor/UI/Screens/ShowroomWidget.h"

KP_IMPLEMENT_CLASS(UShowroomWidget)
