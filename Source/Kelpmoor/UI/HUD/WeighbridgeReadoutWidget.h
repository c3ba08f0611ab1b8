#pragma once
// The weighbridge's digital readout: the weight, the fee and the result of a weighing, shown while the
// player's vehicle is being weighed and for a moment after.
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Types/WasteSiteRecords.h"

class UBorder;
class UTextBlock;

class UWeighbridgeReadoutWidget : public UUserWidget
{
    KP_CLASS(UWeighbridgeReadoutWidget, UUserWidget)

public:
    UBorder* Panel = nullptr;
    UTextBlock* WeightText = nullptr;
    UTextBlock* FeeText = nullptr;
    UTextBlock* ResultTitleText = nullptr;
    UTextBlock* ResultDetailText = nullptr;

    // Lays out a readout (and shows the panel while it is active).
    void ShowReadout(const FWeighbridgeReadout& Readout);
    bool IsPanelShown() const { return bPanelShown; }

protected:
    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

private:
    bool bPanelShown = false;
};
