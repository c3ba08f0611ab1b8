#pragma once
// The weighbridge's readout of weight, band and fee.
#include "Engine/UI/UserWidget.h"

class UWeighbridgeReadoutWidget : public UUserWidget
{
    KP_CLASS(UWeighbridgeReadoutWidget, UUserWidget)
};
