#pragma once
// The options screen: volumes, graphics, minimap and radio placement and the gameplay preferences. Each
// change goes into the user settings at once; the settings are written to disk when the screen closes.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Object/ObjectPtr.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UCommonTextBlock;
class UHorizontalBox;
class USlider;
class USorvoMenuButton;
class UVerticalBox;

class UOptionsWidget : public USorvoActivatableWidget
{
    KP_CLASS(UOptionsWidget, USorvoActivatableWidget)

public:
    struct FToggleRow
    {
        TFunction<bool()> Getter;
        TFunction<void(bool)> Setter;
        TWeakObjectPtr<USorvoMenuButton> OnButton;
        TWeakObjectPtr<USorvoMenuButton> OffButton;
    };
    struct FChoiceRow
    {
        // The chosen index, -1 for none.
        TFunction<int32()> Getter;
        TFunction<void(int32)> Setter;
        TArray<TWeakObjectPtr<USorvoMenuButton>> Buttons;
    };
    struct FCurrencyButton
    {
        ESorvoCurrency Currency = ESorvoCurrency::Pounds;
        TWeakObjectPtr<USorvoMenuButton> Button;
    };
    struct FVolumeRow
    {
        EGameVolumeCategory Category = EGameVolumeCategory::Master;
        TWeakObjectPtr<USlider> Slider;
        TWeakObjectPtr<UCommonTextBlock> ValueText;
        float LastValue = 1.f;
        double LastChangeTime = 0.0;
    };
    struct FCornerButton
    {
        EMinimapCorner Corner = EMinimapCorner::TopRight;
        TWeakObjectPtr<USorvoMenuButton> Button;
    };
    struct FRadioPositionButton
    {
        ERadioHUDPosition Position = ERadioHUDPosition::LeftSide;
        TWeakObjectPtr<USorvoMenuButton> Button;
    };

    // Seconds a slider must rest before the world or the resolution is re-applied.
    static constexpr double ApplyRestSeconds = 0.25;

    TArray<FToggleRow> ToggleRows;
    TArray<FChoiceRow> ChoiceRows;
    TArray<FCurrencyButton> CurrencyButtons;
    TArray<FVolumeRow> VolumeRows;
    TWeakObjectPtr<USlider> ViewDistanceSlider;
    TWeakObjectPtr<UCommonTextBlock> ViewDistanceValueText;
    float LastViewDistance = 1.f;
    double ViewDistanceChangeTime = 0.0;
    bool bViewDistancePending = false;
    TWeakObjectPtr<USlider> ResolutionScaleSlider;
    TWeakObjectPtr<UCommonTextBlock> ResolutionScaleValueText;
    int32 LastResolutionPercent = 100;
    double ResolutionChangeTime = 0.0;
    bool bResolutionPending = false;
    TWeakObjectPtr<USorvoMenuButton> MinimapOnButton;
    TWeakObjectPtr<USorvoMenuButton> MinimapOffButton;
    TArray<FCornerButton> CornerButtons;
    TArray<FRadioPositionButton> RadioPositionButtons;
    TWeakObjectPtr<USorvoMenuButton> ResetButton;
    TWeakObjectPtr<USorvoMenuButton> BackButton;

    // "35%": the volume times 100, rounded half up.
    static FString FormatVolumeText(float Volume);
    // The resolution slider's value snapped to a multiple of 5, halves up.
    static int32 SnapResolutionPercent(float SliderValue);
    // "640 m" of the player's draw distance at Scale, "Unlimited" while distance culling is off.
    FText FormatViewDistanceText(float Scale) const;

    void SyncSliders();
    void RefreshSelections();
    void RefreshMinimapButtons();
    void RefreshRadioPositionButtons();
    // Volumes and the radio's place back to their defaults, saved at once.
    void ResetSoundAndRadio();
    void HandleBackClicked();
    void HandleChoiceClicked(int32 RowIndex, int32 ChoiceIndex);

protected:
    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;
    UWidget* NativeGetDesiredFocusTarget() const override;

private:
    void BuildSoundSection(UVerticalBox* Column);
    void BuildGraphicsSection(UVerticalBox* Column);
    void BuildMinimapSection(UVerticalBox* Column);
    void BuildRadioSection(UVerticalBox* Column);
    void BuildGameplaySection(UVerticalBox* Column);
    void BuildActions(UVerticalBox* Column);

    void AddToggleRow(UVerticalBox* Column, const FText& Label, const FText& Hint, TFunction<bool()> Getter,
                      TFunction<void(bool)> Setter);
    void AddChoiceRow(UVerticalBox* Column, const FText& Label, const FText& Hint, const TArray<FText>& Choices,
                      TFunction<int32()> Getter, TFunction<void(int32)> Setter);
    UHorizontalBox* AddRow(UVerticalBox* Column, const FText& Label, const FMargin& Padding);
    USorvoMenuButton* AddChoiceButton(UHorizontalBox* Row, const FText& Label);
    USlider* AddSlider(UHorizontalBox* Row, float Min, float Max, float Step);
    UCommonTextBlock* AddValueText(UHorizontalBox* Row, float Width);
    void AddHint(UVerticalBox* Column, const FText& Hint, const FMargin& Padding);

    void PollSliders();
    void UpdateViewDistanceText(float Scale);
};
