#pragma once
// The collection HUD: the progress ring of a timed collection and the collect prompt.
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Types/WasteType.h"

class UProgressBar;
class UTextBlock;

class USorvoCollectionHUDWidget : public UUserWidget
{
    KP_CLASS(USorvoCollectionHUDWidget, UUserWidget)

public:
    UTextBlock* CollectPromptText = nullptr;
    UTextBlock* ProgressText = nullptr;

    bool bIsCollecting = false;
    float ProgressFraction = 0.f;

    void NativeOnInitialized() override;
    void SetCollectionProgress(bool bInIsCollecting, float InProgressFraction);
    void SetCollectPromptVisible(bool bVisible, EWasteType WasteType);
};
