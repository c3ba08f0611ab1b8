#pragma once
// How full one waste container is: its percentage, its container icon (small or large by capacity) and
// an upright shaded bar in the colour of the waste it takes.
#include "Engine/UI/SlateTypes.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Types/WasteType.h"

class AWasteDropOffPointBase;
class UImage;
class UProgressBar;
class UTextBlock;

class UContainerProgressBarWidget : public UUserWidget
{
    KP_CLASS(UContainerProgressBarWidget, UUserWidget)

public:
    UProgressBar* FillBar = nullptr;
    // Only in a designer layout.
    UTextBlock* NameText = nullptr;
    UTextBlock* PercentText = nullptr;
    UImage* TypeIcon = nullptr;
    float IconSize = 30.f;
    float SmallContainerMaxCapacityKg = 20000.f;
    EWasteType IconWasteType = EWasteType::MixedWaste;
    bool bHasIconWasteType = false;
    bool bIconLarge = false;
    TWeakObjectPtr<AWasteDropOffPointBase> BoundContainer;

    void SetContainer(AWasteDropOffPointBase* Container);
    AWasteDropOffPointBase* GetContainer() const { return BoundContainer.Get(); }
    void HandleFillChanged(AWasteDropOffPointBase* Container);
    void ApplySharedFont(const FSlateFontInfo& Font);

protected:
    void NativeOnInitialized() override;
    void NativeDestruct() override;
    void Refresh();
};
