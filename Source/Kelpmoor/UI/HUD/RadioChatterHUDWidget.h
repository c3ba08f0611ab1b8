#pragma once
// The mentor's radio chatter subtitles.
#include "Engine/UI/UserWidget.h"

class URadioChatterHUDWidget : public UUserWidget
{
    KP_CLASS(URadioChatterHUDWidget, UUserWidget)
};
