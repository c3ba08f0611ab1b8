#pragma once
// The radio's face, shown by the driving panel and the radio screen: a bezel round a display of frequency,
// station, state, track, region, tagline and volume, a level meter and the key hint, and (where the player
// can click) a row of six buttons. Compact, it is one line. It refreshes from the radio's queries whenever
// the radio's change counter moves; the meter steps a few times a second while the radio is on air.
#include "Engine/UI/UserWidget.h"

class UBorder;
class UHorizontalBox;
class USizeBox;
class USorvoMenuButton;
class UTextBlock;
class UVerticalBox;

class UVehicleRadioFaceWidget : public UUserWidget
{
    KP_CLASS(UVehicleRadioFaceWidget, UUserWidget)

public:
    UBorder* Bezel = nullptr;
    UVerticalBox* FullBox = nullptr;
    UTextBlock* CompactText = nullptr;
    UBorder* Lcd = nullptr;
    UTextBlock* FrequencyText = nullptr;
    UTextBlock* StationText = nullptr;
    UTextBlock* StateText = nullptr;
    UTextBlock* TrackText = nullptr;
    UTextBlock* RegionText = nullptr;
    UTextBlock* TaglineText = nullptr;
    UTextBlock* VolumeText = nullptr;
    UTextBlock* HintText = nullptr;
    UHorizontalBox* ButtonRow = nullptr;
    USorvoMenuButton* NextButton = nullptr;
    USorvoMenuButton* PowerButton = nullptr;
    TArray<USizeBox*> MeterBars;
    TArray<UBorder*> MeterFills;

    int32 LastSeenChangeCounter = -1;
    bool bInteractive = false;
    bool bCompact = false;
    bool bWasOnAir = false;

    void SetCompact(bool bInCompact);
    void SetInteractive(bool bInInteractive);
    // Shows the compact line or the full display, and the button row when interactive.
    void ApplyLayout();
    // Fills every text from the radio now.
    void RefreshFromRadio();
    // A new button in the button row.
    USorvoMenuButton* MakeButton(const FText& Label);

    void HandleNextClicked();
    void HandlePowerClicked();
    void HandlePrevClicked();
    void HandleSkipClicked();
    void HandleVolumeDownClicked();
    void HandleVolumeUpClicked();

protected:
    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

private:
    void StepMeter();
    float MeterSeconds = 0.f;
    int32 MeterStep = 0;
};
