#pragma once
// The smaller action button used inside screens.
#include "Kelpmoor/UI/SorvoCommonButtonStyle.h"

class USorvoActionButtonStyle : public USorvoCommonButtonStyle
{
    KP_CLASS(USorvoActionButtonStyle, USorvoCommonButtonStyle)

public:
    USorvoActionButtonStyle();
};
