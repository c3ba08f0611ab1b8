#pragma once
// Short gameplay feedback popups (collections, deliveries, fines).
#include "Engine/UI/UserWidget.h"

class UGameplayFeedbackHUDWidget : public UUserWidget
{
    KP_CLASS(UGameplayFeedbackHUDWidget, UUserWidget)
};
