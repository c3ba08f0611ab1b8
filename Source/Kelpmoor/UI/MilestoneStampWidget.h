#pragma once
// A clipboard card for a reached milestone: it slides in, a rubber stamp winds up and strikes it, the
// card shakes, holds and slides out. Milestones that arrive meanwhile wait their turn.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Types/EventRecords.h"

class UCommonTextBlock;
class USizeBox;
class USoundBase;

class UMilestoneStampWidget : public UUserWidget
{
    KP_CLASS(UMilestoneStampWidget, UUserWidget)

public:
    // Longest step of the animation per frame, so a hitch never skips most of it.
    static constexpr float MaxFrameSeconds = 0.1f;
    // How long the stamp stays pressed down.
    static constexpr float PressSeconds = 0.07f;

    USizeBox* Card = nullptr;
    UCommonTextBlock* HeaderText = nullptr;
    UCommonTextBlock* TitleText = nullptr;
    UCommonTextBlock* DescriptionText = nullptr;
    UCommonTextBlock* RewardText = nullptr;
    USizeBox* StampMark = nullptr;
    UCommonTextBlock* StampMarkText = nullptr;
    UWidget* StampTool = nullptr;
    USoundBase* StampSound = nullptr;

    // Presentations waiting, oldest first.
    TArray<FMilestonePresentation> Queue;
    bool bShowing = false;
    bool bStampPlayed = false;
    // Seconds since this presentation started.
    float Elapsed = 0.f;

    void HandleMilestonePresented(const FMilestonePresentation& Presentation);

protected:
    void NativeOnInitialized() override;
    void NativeConstruct() override;
    void NativeDestruct() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

private:
    void ShowNext();
    void ApplyAnimation(float T);
};
