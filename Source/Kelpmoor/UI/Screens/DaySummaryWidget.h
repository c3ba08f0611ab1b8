#pragma once
// The end-of-day report card: a panel titled with the day counts up the day's five figures one after
// another with ticks, stamps the letter grade beside them, then fades in Zediv Iva, whose remark types out
// below. The first press skips to the end, the next starts the new day. It holds a standalone game still
// while it is up; a crew's game runs on behind it.
#include "Engine/Core/Math/Color.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/CompanyRecords.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UImage;
class USoundBase;
class USorvoMenuButton;
class UTextBlock;
class UVerticalBox;
class UWidget;
class UWidgetTree;

// One figure row of the summary.
struct FDaySummaryStatRow
{
    TWeakObjectPtr<UTextBlock> ValueText;
    float TargetValue = 0.f;
    // 0 a whole count, 1 tonnes, 2 money, 3 fines.
    int32 ValueKind = 0;
    bool bDone = false;
};

// A text block in Colour with a (1, 1) shadow, in the default font's "Bold" or "Regular" at FontSize.
UTextBlock* MakeSummaryText(UWidgetTree* Tree, int32 FontSize, const FLinearColor& Colour, bool bBold);

class UDaySummaryWidget : public USorvoActivatableWidget
{
    KP_CLASS(UDaySummaryWidget, USorvoActivatableWidget)

public:
    UDaySummaryWidget();

    UTextBlock* TitleText = nullptr;
    UTextBlock* GradeText = nullptr;
    UWidget* RayBox = nullptr;
    UImage* RayPortrait = nullptr;
    UTextBlock* RayText = nullptr;
    UWidget* Panel = nullptr;
    USorvoMenuButton* ContinueButton = nullptr;
    UTextBlock* FooterText = nullptr;
    // A crew's day: the running costs the ledger charged the player (fuel, repairs), under the rows.
    UTextBlock* CostsText = nullptr;

    FDaySummaryStats ShownStats;
    TArray<FDaySummaryStatRow> StatRows;
    float RevealElapsed = 0.f;
    float TickSoundCooldown = 0.f;
    float GradeRevealTime = -1.f;
    float TypedChars = 0.f;
    bool bRevealDone = false;
    // This modal paused the world on opening (so it is the one to let it go).
    bool bPausedWorld = false;

    // Shows Summary and starts its reveal from the beginning.
    void DisplaySummary(const FDaySummaryStats& Summary);
    // Skips the reveal to its end, or closes the modal once it is done.
    void HandleContinue();
    void SetRowValue(FDaySummaryStatRow& Row, float Value);
    FLinearColor GradeColor() const;
    void PlaySummarySound(const TSoftObjectPtr<USoundBase>& Sound, float Volume, float Pitch);
    // Runs the reveal by DeltaSeconds (the frame's tick calls it).
    void AdvanceReveal(float DeltaSeconds);

protected:
    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    FReply NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;
    UWidget* NativeGetDesiredFocusTarget() const override;

    void AddStatRow(UVerticalBox* Rows, const FString& Label, int32 ValueKind);
    void ShowPortrait(EZedivIvaMood Mood);
};
