#pragma once
// The container-haulage panel: the job, its destination and payout.
#include "Engine/UI/UserWidget.h"

class UHaulageHUDWidget : public UUserWidget
{
    KP_CLASS(UHaulageHUDWidget, UUserWidget)
};
