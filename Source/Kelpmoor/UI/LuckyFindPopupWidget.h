#pragma once
// A box in the upper middle of the driving view announcing a lucky find in the rubbish and what it is
// worth; it holds, then fades. A new find replaces the one showing.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Types/EventRecords.h"

class UBorder;
class UCommonTextBlock;

class ULuckyFindPopupWidget : public UUserWidget
{
    KP_CLASS(ULuckyFindPopupWidget, UUserWidget)

public:
    UBorder* Panel = nullptr;
    UCommonTextBlock* BodyText = nullptr;
    UCommonTextBlock* AmountText = nullptr;
    // Time at full opacity, then the fade.
    float DisplaySeconds = 5.f;
    float FadeSeconds = 0.6f;
    // Time left of the current showing.
    float RemainingSeconds = 0.f;

    void HandleLuckyFind(const FLuckyFindResult& Result);

protected:
    void NativeOnInitialized() override;
    void NativeConstruct() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
};
