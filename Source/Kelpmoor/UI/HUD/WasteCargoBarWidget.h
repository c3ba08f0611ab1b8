#pragma once
// One labelled fill bar for one waste type of the truck's cargo: the type's name, a shaded bar in its
// colour with its icon beside it, and the fill percentage; it pops when the type's weight changes.
#include "Engine/UI/SlateTypes.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Types/WasteType.h"
#include "Kelpmoor/UI/HUDPulse.h"

class UHorizontalBox;
class UImage;
class UProgressBar;
class UTextBlock;

class UWasteCargoBarWidget : public UUserWidget
{
    KP_CLASS(UWasteCargoBarWidget, UUserWidget)

public:
    UWasteCargoBarWidget();

    UTextBlock* LabelText = nullptr;
    // Swapped for a shaded bar at initialisation.
    UProgressBar* FillBar = nullptr;
    UTextBlock* WeightText = nullptr;
    UImage* ColorSwatch = nullptr;
    EWasteType WasteType = EWasteType::MixedWaste;
    UHorizontalBox* IconStrip = nullptr;
    float IconSize = 30.f;
    EWasteType IconWasteType = EWasteType::MixedWaste;
    bool bHasIconWasteType = false;
    FHUDPulse Pulse;
    float LastWeightKg = 0.f;
    bool bHasLastWeight = false;

    void ApplySharedFont(const FSlateFontInfo& Font);
    EWasteType GetWasteType() const { return WasteType; }
    // The label, the fill (WeightKg / CapacityKg within 0..1) in the type's colour and "{0}%" (at least 1
    // while anything is loaded); pops on a change of more than 0.01 kg of the same type.
    void SetCargoInfo(EWasteType InWasteType, const FText& Label, float WeightKg, float CapacityKg);

protected:
    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
};
