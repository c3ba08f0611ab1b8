#pragma once
// The prompt over the truck yard: "F to enter Truck Yard", shown while the player's vehicle is in reach of
// the yard (it starts hidden; the yard shows and hides it with SetPromptVisible).
#include "Engine/UI/UserWidget.h"

class UTextBlock;

class UTruckYardPromptWidget : public UUserWidget
{
    KP_CLASS(UTruckYardPromptWidget, UUserWidget)

public:
    static constexpr const TCHAR* PromptString = TEXT("F to enter Truck Yard");

    UTextBlock* PromptText = nullptr;

protected:
    void NativeConstruct() override;
};
