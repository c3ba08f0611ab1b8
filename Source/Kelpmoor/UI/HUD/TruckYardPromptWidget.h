#pragma once
// The prompt over the truck yard: "F to enter Truck Yard", shown while the player's vehicle is in reach of
// the yard (the yard starts it hidden; SetPromptVisible shows and hides it).
#include "Engine/UI/UserWidget.h"

class UTextBlock;

class UTruckYardPromptWidget : public UUserWidget
{
    KP_CLASS(UTruckYardPromptWidget, UUserWidget)

public:
    static constexpr const TCHAR* PromptString = TEXT("F to enter Truck Yard");

    UTextBlock* PromptText = nullptr;

    // Shows (opacity 1) or hides (opacity 0) a prompt widget; it keeps its place in the layout either way.
    static void SetPromptVisible(UUserWidget* PromptWidget, bool bVisible);

protected:
    void NativeConstruct() override;
};
