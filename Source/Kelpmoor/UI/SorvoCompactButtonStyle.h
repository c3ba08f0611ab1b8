#pragma once
// The compact choice button: tight padding and no minimum width.
#include "Kelpmoor/UI/SorvoCommonButtonStyle.h"

class USorvoCompactButtonStyle : public USorvoCommonButtonStyle
{
    KP_CLASS(USorvoCompactButtonStyle, USorvoCommonButtonStyle)

public:
    USorvoCompactButtonStyle();
};
