#pragma once
// The radio's face, shown by the driving panel and the radio screen: a dark bezel round the picture of a
// radio and an LCD of frequency and volume, the station, a six-bar level meter with the play state, the
// track, the region line and the station's tagline, then (where the player can click) a row of six
// buttons and the key hint. Compact, it is one line. It refreshes from the radio whenever the radio's
// change counter moves or it goes on or off the air; the meter bars dance while it is on air.
#include "Engine/UI/UserWidget.h"

class UBorder;
class UHorizontalBox;
class USizeBox;
class USorvoMenuButton;
class UTextBlock;
class UTexture2D;
class UVerticalBox;
class UWidget;
struct FLinearColor;

class UVehicleRadioFaceWidget : public UUserWidget
{
    KP_CLASS(UVehicleRadioFaceWidget, UUserWidget)

public:
    UBorder* Bezel = nullptr;
    UTextBlock* CompactText = nullptr;
    UVerticalBox* FullBox = nullptr;
    UBorder* Lcd = nullptr;
    UTextBlock* FrequencyText = nullptr;
    UTextBlock* VolumeText = nullptr;
    UTextBlock* StationText = nullptr;
    UTextBlock* StateText = nullptr;
    UTextBlock* TrackText = nullptr;
    UTextBlock* RegionText = nullptr;
    UTextBlock* TaglineText = nullptr;
    UTextBlock* HintText = nullptr;
    UHorizontalBox* ButtonRow = nullptr;
    USorvoMenuButton* NextButton = nullptr;
    USorvoMenuButton* PowerButton = nullptr;
    TArray<USizeBox*> MeterBars;
    TArray<UBorder*> MeterFills;
    // The box the radio's picture (or the drawn radio) sits in, 84 high.
    USizeBox* PictureBox = nullptr;

    // The radio's change counter at the last refresh.
    int32 LastSeenChangeCounter = -1;
    float MeterClock = 0.f;
    bool bInteractive = false;
    bool bCompact = false;
    // On air at the last refresh.
    bool bWasOnAir = false;

    void SetCompact(bool bInCompact);
    void SetInteractive(bool bInInteractive);
    // Rereads the radio: every text and colour.
    void Refresh();

    // A bar's height at meter time T: 3 px off air, dancing between 3 and 16 on air.
    static float MeterBarHeight(int32 Bar, float T, bool bOnAirNow);
    // The picture box's width for a picture of that size: 84 x its aspect, within 40..240.
    static float PictureWidthFor(const UTexture2D* Picture);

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
    // Compact line or full box, buttons or none, and the bezel's padding for the form.
    void ApplyMode();
    // A text block of the face: the block's own font at Size in "Bold" or "Regular".
    UTextBlock* MakeRadioText(int32 Size, const FLinearColor& Colour, bool bBold);
    // A compact button of the row.
    USorvoMenuButton* MakeButton(const FText& Label);
    // The radio drawn in boxes, for when the picture is missing: a cabinet with a speaker and two knobs.
    UWidget* MakeRadioIcon();
    // The meter bars at the meter's clock (only the ones whose height moved).
    void ApplyMeter();
};
