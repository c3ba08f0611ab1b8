#pragma once
// The experience panel at the bottom centre: "LEVEL {0}", "{0} / {1} EXP" against the next level's
// threshold and a bar of the progress within the current level.
#include "Engine/Core/Math/Color.h"
#include "Engine/UI/UserWidget.h"

class UCommonTextBlock;
class UProgressBar;

class UExperienceHUDWidget : public UUserWidget
{
    KP_CLASS(UExperienceHUDWidget, UUserWidget)

public:
    UCommonTextBlock* LevelText = nullptr;
    UCommonTextBlock* EXPText = nullptr;
    // A shaded bar.
    UProgressBar* EXPBar = nullptr;
    float PanelWidth = 340.f;
    FLinearColor BarColor = FLinearColor(0.35f, 0.85f, 0.45f, 1.f);

    void HandleEXPChanged(float NewTotalEXP, float Delta);
    void HandleLevelUp(int32 NewLevel);
    // Reads the progression subsystem into the texts and the bar.
    void Refresh();
    // "{0} / {1} EXP": the EXP rounded down, the next threshold rounded up.
    static FString FormatEXP(float EXP, float NextThreshold);
    // The progress within a level, 0..1; full when the thresholds meet.
    static float LevelFraction(float EXP, float Low, float High);

protected:
    void NativeOnInitialized() override;
    void NativeConstruct() override;
    // Out of sight while a screen stands over the HUD: the screens' buttons stand where it does.
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

private:
    UWidget* LevelPanel = nullptr;
};
