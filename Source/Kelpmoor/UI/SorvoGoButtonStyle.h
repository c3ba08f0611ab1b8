#pragma once
// The green action button for going ahead (confirm, buy, start).
#include "Kelpmoor/UI/SorvoActionButtonStyle.h"

class USorvoGoButtonStyle : public USorvoActionButtonStyle
{
    KP_CLASS(USorvoGoButtonStyle, USorvoActionButtonStyle)

public:
    USorvoGoButtonStyle();
};
