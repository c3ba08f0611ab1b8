#pragma once
// The red action button for stopping or giving something up (sell, cancel, quit).
#include "Kelpmoor/UI/SorvoActionButtonStyle.h"

class USorvoStopButtonStyle : public USorvoActionButtonStyle
{
    KP_CLASS(USorvoStopButtonStyle, USorvoActionButtonStyle)

public:
    USorvoStopButtonStyle();
};
