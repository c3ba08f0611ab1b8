#pragma once
// The collection HUD: "Hold F to Collect <type>" while the truck can collect a bin, and "Collecting"
// with a shaded progress bar while a collection runs. Its three widgets come from its layout, by name.
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Types/WasteType.h"

class UProgressBar;
class UTextBlock;

class USorvoCollectionHUDWidget : public UUserWidget
{
    KP_CLASS(USorvoCollectionHUDWidget, UUserWidget)

public:
    // Swapped for a shaded bar when the widget initialises.
    UProgressBar* CollectionProgressBar = nullptr;
    UTextBlock* CollectingText = nullptr;
    UTextBlock* CollectPromptText = nullptr;

    void NativeOnInitialized() override;
    // Shows the bar and "Collecting" while collecting; the fraction goes to the bar as it is.
    void SetCollectionProgress(bool bIsCollecting, float ProgressFraction);
    void SetCollectPromptVisible(bool bVisible, EWasteType WasteType);
};
