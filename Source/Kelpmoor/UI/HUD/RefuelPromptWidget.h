#pragma once
// The prompt over a petrol pump: "Press F to Refuel Full", or while filling "Refuelling to full... F to stop"
// (it starts hidden; the station shows and hides it with SetPromptVisible).
#include "Engine/UI/UserWidget.h"

class UTextBlock;

class URefuelPromptWidget : public UUserWidget
{
    KP_CLASS(URefuelPromptWidget, UUserWidget)

public:
    static constexpr const TCHAR* PromptString = TEXT("Press F to Refuel Full");
    static constexpr const TCHAR* RefuellingString = TEXT("Refuelling to full... F to stop");

    UTextBlock* PromptText = nullptr;

    void SetRefueling(bool bRefueling);
    FText GetPromptText() const;

protected:
    void NativeConstruct() override;
};
