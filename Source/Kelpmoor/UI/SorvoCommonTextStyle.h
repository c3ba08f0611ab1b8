#pragma once
// The game's button text: white with a soft drop shadow; the font stays the default, sized per label.
#include "Engine/UI/CommonTextStyle.h"

class USorvoCommonTextStyle : public UCommonTextStyle
{
    KP_CLASS(USorvoCommonTextStyle, UCommonTextStyle)

public:
    USorvoCommonTextStyle();
};
