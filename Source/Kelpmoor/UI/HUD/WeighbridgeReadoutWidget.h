#pragma once
// The weighbridge's LED readout: a dark panel headed "WEIGHBRIDGE" with the gross weight counting up, the fee
// and the result of the weighing, shown while the player's vehicle is being weighed (it only displays what
// the vehicle's weighbridge interaction publishes each frame).
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Types/WasteSiteRecords.h"

class UBorder;
class UCanvasPanel;
class UHorizontalBox;
class UTextBlock;

class UWeighbridgeReadoutWidget : public UUserWidget
{
    KP_CLASS(UWeighbridgeReadoutWidget, UUserWidget)

public:
    UBorder* Panel = nullptr;
    UTextBlock* WeightValue = nullptr;
    UTextBlock* FeeLabel = nullptr;
    UTextBlock* FeeValue = nullptr;
    UTextBlock* ResultTitle = nullptr;
    UTextBlock* ResultDetail = nullptr;
    // 0..1: how far the panel has faded in.
    float PanelAlpha = 0.f;
    // Seconds the panel has been up, over every weighing.
    float PanelTime = 0.f;

    // One frame of the readout (the tick passes the vehicle's; none when there is no vehicle).
    void UpdateReadout(const FWeighbridgeReadout* Readout, float DeltaSeconds);
    bool IsPanelShown() const;

    // A caption filling the row and the value right-justified in a 190-unit box, both centred vertically.
    UHorizontalBox* MakeReadoutRow(UTextBlock* Caption, UTextBlock* Value);

protected:
    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
};
