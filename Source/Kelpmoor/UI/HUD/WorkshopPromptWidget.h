#pragma once
// The prompt over a workshop: "F to enter Workshop", shown while the player's vehicle is in reach of the
// workshop (it starts hidden; the workshop shows and hides it with SetPromptVisible).
#include "Engine/UI/UserWidget.h"

class UTextBlock;

class UWorkshopPromptWidget : public UUserWidget
{
    KP_CLASS(UWorkshopPromptWidget, UUserWidget)

public:
    static constexpr const TCHAR* PromptString = TEXT("F to enter Workshop");

    UTextBlock* PromptText = nullptr;

protected:
    void NativeConstruct() override;
};
