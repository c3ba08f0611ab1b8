#pragma once
// The container haulage card at the top centre: the job the player's vehicle hauls, else the first one
// ready to hitch, with where to drive (distance and direction) and what the delivery pays.
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Types/WasteType.h"

class UBorder;
class UCommonTextBlock;
class UImage;
class USizeBox;

class UHaulageHUDWidget : public UUserWidget
{
    KP_CLASS(UHaulageHUDWidget, UUserWidget)

public:
    UBorder* Panel = nullptr;
    UCommonTextBlock* TitleText = nullptr;
    USizeBox* IconBox = nullptr;
    UImage* TypeIcon = nullptr;
    EWasteType IconWasteType = EWasteType::MixedWaste;
    bool bHasIconWasteType = false;
    UCommonTextBlock* RouteText = nullptr;
    UCommonTextBlock* PayoutText = nullptr;
    float RefreshTimer = 0.f;
    float RefreshInterval = 0.25f;

    void Refresh();

protected:
    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
};
