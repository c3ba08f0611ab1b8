/*
 * Builds a radio face entirely in code when the widget is initialised, then keeps it in step with
 * the vehicle radio subsystem. The tree holds a one-line compact text above a full form with
 * picture, display, level meter and buttons, and a mode switch decides which of them shows. A tick
 * compares the radio's change counter and on-air state with the values stored at the last repaint
 * and repaints the texts and colours when either differs. Button clicks go to the subsystem alone,
 * so the display follows them through that same comparison. Between repaints just the meter moves,
 * driven by a clock that the tick advances.
 */
#include "Kelpmoor/UI/HUD/VehicleRadioFaceWidget.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Audio/VehicleRadioSettings.h"
#include "Kelpmoor/Audio/VehicleRadioSubsystem.h"
#include "Kelpmoor/UI/SorvoCompactButtonStyle.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/UIHelpers.h"

#include <cmath>

#define LOCTEXT_NAMESPACE "VehicleRadio"

KP_IMPLEMENT_CLASS(UVehicleRadioFaceWidget)

namespace
{
const FLinearColor BezelFill(0.05f, 0.045f, 0.04f, 0.94f);
// Seen until the first Refresh that finds a radio, which replaces it with the station accent at
// its own opacity.
const FLinearColor FirstOutline(1.f, 0.78f, 0.15f, 0.4f);
const FLinearColor LcdFill(0.07f, 0.10f, 0.06f, 1.f);
const FLinearColor LcdGreen(0.55f, 0.62f, 0.5f, 1.f);
const FLinearColor TrackWhite(0.95f, 0.95f, 0.9f, 1.f);
const FLinearColor RadioHintGrey(0.6f, 0.6f, 0.6f, 1.f);
// Stands in for the station accent while the power is off, so station name, meter and bezel
// outline turn grey together.
const FLinearColor OffGrey(0.45f, 0.45f, 0.45f, 1.f);
const FLinearColor CompactOffGrey(0.55f, 0.55f, 0.55f, 1.f);
// Six bars of 4 px with five gaps of 2 px make the meter 34 px wide.
constexpr int32 MeterBarCount = 6;
// Height of the picture box, and also its width when the radio is drawn instead of loaded.
constexpr float PictureHeight = 84.f;

// Shared by the first build and later repaints, so that nothing but the outline colour can differ
// between them.
FSlateBrush BezelBrush(const FLinearColor& Outline)
{
    return SorvoUI::MakeRoundedBrush(BezelFill, 10.f, Outline, 1.5f);
}

// A rounded box of a fixed size: the speaker, its disc and the knobs of the drawn radio.
USizeBox* RoundBox(UWidgetTree* Tree, float Size, const FLinearColor& Fill, float Radius, const FLinearColor& Outline,
                   float OutlineWidth, UBorder** OutBorder = nullptr)
{
    // A radius of half the size turns the square into a circle, as with 44 and 22 or 12 and 6. A
    // caller that wants to put something inside passes OutBorder to get the inner border.
    USizeBox* Box = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    Box->SetWidthOverride(Size);
    Box->SetHeightOverride(Size);
    UBorder* Border = Tree->ConstructWidget<UBorder>(UBorder::StaticClass());
    Border->SetBrush(SorvoUI::MakeRoundedBrush(Fill, Radius, Outline, OutlineWidth));
    Box->SetContent(Border);
    if (OutBorder) *OutBorder = Border;
    return Box;
}
} // namespace

// Starts from the block's own default font, so just size and typeface change. The block comes back
// without a parent, and the caller has to add it to a panel.
UTextBlock* UVehicleRadioFaceWidget::MakeRadioText(int32 Size, const FLinearColor& Colour, bool bBold)
{
    UTextBlock* Block = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass());
    FSlateFontInfo Font = Block->GetFont();
    Font.Size = float(Size);
    Font.TypefaceFontName = bBold ? FName(TEXT("Bold")) : FName(TEXT("Regular"));
    Block->SetFont(Font);
    Block->SetColorAndOpacity(FSlateColor(Colour));
    return Block;
}

// The order matters: ButtonRow has to exist before MakeButton adds to it, and ApplyMode and
// Refresh come last because they test Bezel alone and then use the other widgets unchecked.
void UVehicleRadioFaceWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    const UVehicleRadioSettings* Settings = GetDefault<UVehicleRadioSettings>();

    // The bezel: the compact line over the full form.
    Bezel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Bezel"));
    Bezel->SetBrush(BezelBrush(FirstOutline));
    WidgetTree->RootWidget = Bezel;
    UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Bezel->SetContent(Column);
    CompactText = MakeRadioText(11, FLinearColor(1, 1, 1, 1), true);
    Column->AddChildToVerticalBox(CompactText);
    FullBox = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("Full"));
    Column->AddChildToVerticalBox(FullBox);

    // The top row: the radio's picture, then the LCD.
    UHorizontalBox* Top = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    FullBox->AddChildToVerticalBox(Top);
    PictureBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("Picture"));
    PictureBox->SetHeightOverride(PictureHeight);
    // An unset image path skips the load, and a load that yields nothing ends in the same branch,
    // the drawn radio. The load is synchronous, so the texture's size is known when the box width
    // is worked out.
    UTexture2D* Picture = Settings->RadioImage.IsNull() ? nullptr : Settings->RadioImage.LoadSynchronous();
    if (Picture)
    {
        UImage* Image = WidgetTree->ConstructWidget<UImage>(UImage::StaticClass(), FName("RadioImage"));
        Image->SetBrushFromTexture(Picture, false);
        PictureBox->SetWidthOverride(PictureWidthFor(Picture));
        PictureBox->SetContent(Image);
    }
    else
    {
        PictureBox->SetWidthOverride(PictureHeight);
        PictureBox->SetContent(MakeRadioIcon());
    }
    UHorizontalBoxSlot* PictureSlot = Top->AddChildToHorizontalBox(PictureBox);
    PictureSlot->SetVerticalAlignment(VAlign_Center);
    PictureSlot->SetPadding(FMargin(0.f, 0.f, 10.f, 0.f));

    USizeBox* LcdBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    // The fixed width keeps the face from resizing with each station or track name. Less the 10 px
    // padding on both sides, 280 px remain for text, which is where the tagline wraps.
    LcdBox->SetWidthOverride(300.f);
    Top->AddChildToHorizontalBox(LcdBox);
    Lcd = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Lcd"));
    Lcd->SetBrush(SorvoUI::MakeRoundedBrush(LcdFill, 6.f, FLinearColor(0.f, 0.f, 0.f, 0.8f), 2.f));
    Lcd->SetPadding(FMargin(10.f, 7.f, 10.f, 7.f));
    LcdBox->SetContent(Lcd);
    UVerticalBox* Display = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Lcd->SetContent(Display);

    UHorizontalBox* Dial = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Display->AddChildToVerticalBox(Dial);
    FrequencyText = MakeRadioText(10, LcdGreen, true);
    Dial->AddChildToHorizontalBox(FrequencyText);
    VolumeText = MakeRadioText(10, LcdGreen, false);
    VolumeText->SetJustification(ETextJustify::Right);
    UHorizontalBoxSlot* VolumeSlot = Dial->AddChildToHorizontalBox(VolumeText);
    // Takes the width that the frequency leaves over, which pushes the volume to the right edge of
    // the display.
    VolumeSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    VolumeSlot->SetHorizontalAlignment(HAlign_Right);

    StationText = MakeRadioText(19, FLinearColor(1, 1, 1, 1), true);
    StationText->SetShadowOffset(FVector2D(1.0, 1.0));
    StationText->SetShadowColorAndOpacity(FLinearColor(0.f, 0.f, 0.f, 0.9f));
    Display->AddChildToVerticalBox(StationText);

    // The level meter and the play state.
    UHorizontalBox* Level = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Display->AddChildToVerticalBox(Level)->SetPadding(FMargin(0.f, 3.f, 0.f, 0.f));
    USizeBox* Strip = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("Meter"));
    // Equals the tallest bar MeterBarHeight can return, 3 + 13, so the moving bars never change
    // the height of the row.
    Strip->SetHeightOverride(16.f);
    UHorizontalBox* Bars = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Strip->SetContent(Bars);
    for (int32 Bar = 0; Bar < MeterBarCount; ++Bar)
    {
        USizeBox* Box = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        Box->SetWidthOverride(4.f);
        // With the on-air flag false this is the resting height of 3 px, whatever the time.
        Box->SetHeightOverride(MeterBarHeight(Bar, 0.f, false));
        UBorder* Fill = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass());
        // White, because Refresh tints the fill with the accent and a tint multiplies the brush
        // colour.
        Fill->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(1, 1, 1, 1), 1.f));
        Box->SetContent(Fill);
        UHorizontalBoxSlot* BarSlot = Bars->AddChildToHorizontalBox(Box);
        // Bars stand on a common base line and grow upwards.
        BarSlot->SetVerticalAlignment(VAlign_Bottom);
        if (Bar > 0) BarSlot->SetPadding(FMargin(2.f, 0.f, 0.f, 0.f));
        // Both arrays grow in the same pass, and the index in MeterBars is the bar number that
        // ApplyMeter hands to MeterBarHeight.
        MeterBars.Add(Box);
        MeterFills.Add(Fill);
    }
    UHorizontalBoxSlot* StripSlot = Level->AddChildToHorizontalBox(Strip);
    StripSlot->SetVerticalAlignment(VAlign_Center);
    StripSlot->SetPadding(FMargin(0.f, 0.f, 6.f, 0.f));
    StateText = MakeRadioText(10, LcdGreen, true);
    Level->AddChildToHorizontalBox(StateText)->SetVerticalAlignment(VAlign_Center);

    TrackText = MakeRadioText(13, TrackWhite, false);
    Display->AddChildToVerticalBox(TrackText);
    RegionText = MakeRadioText(9, LcdGreen, false);
    Display->AddChildToVerticalBox(RegionText)->SetPadding(FMargin(0.f, 3.f, 0.f, 0.f));
    TaglineText = MakeRadioText(9, LcdGreen, false);
    TaglineText->SetAutoWrapText(true);
    Display->AddChildToVerticalBox(TaglineText);

    // The buttons (only where the player can click) and the key hint.
    ButtonRow = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("Buttons"));
    FullBox->AddChildToVerticalBox(ButtonRow)->SetPadding(FMargin(0.f, 10.f, 0.f, 0.f));
    // The buttons appear from left to right in the order of these calls.
    MakeButton(LOCTEXT("BtnPrev", "<  PREV"))->OnClicked().AddUObject(this, &UVehicleRadioFaceWidget::HandlePrevClicked);
    // Kept in a member because Refresh changes its label with the power state; this neutral label
    // stays for as long as no radio is found.
    PowerButton = MakeButton(LOCTEXT("BtnPower", "ON / OFF"));
    PowerButton->OnClicked().AddUObject(this, &UVehicleRadioFaceWidget::HandlePowerClicked);
    NextButton = MakeButton(LOCTEXT("BtnNext", "NEXT  >"));
    NextButton->OnClicked().AddUObject(this, &UVehicleRadioFaceWidget::HandleNextClicked);
    MakeButton(LOCTEXT("BtnVolDown", "VOL -"))->OnClicked().AddUObject(this, &UVehicleRadioFaceWidget::HandleVolumeDownClicked);
    MakeButton(LOCTEXT("BtnVolUp", "VOL +"))->OnClicked().AddUObject(this, &UVehicleRadioFaceWidget::HandleVolumeUpClicked);
    MakeButton(LOCTEXT("BtnSkip", "SKIP"))->OnClicked().AddUObject(this, &UVehicleRadioFaceWidget::HandleSkipClicked);

    HintText = MakeRadioText(8, RadioHintGrey, false);
    HintText->SetText(FText::AsCultureInvariant(Settings->ControlsHint));
    FullBox->AddChildToVerticalBox(HintText)->SetPadding(FMargin(0.f, 6.f, 0.f, 0.f));

    // A mode set before this point has only stored its flag, since ApplyMode returns while there
    // is no Bezel. This call brings the stored flags to the widgets.
    ApplyMode();
    Refresh();
}

UWidget* UVehicleRadioFaceWidget::MakeRadioIcon()
{
    UBorder* Cabinet = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("DrawnRadio"));
    Cabinet->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(0.16f, 0.13f, 0.10f, 1.f), 10.f,
                                                FLinearColor(0.45f, 0.36f, 0.20f, 1.f), 2.f));
    // Of the 84 px box, 68 px remain inside this padding. Speaker, gap and knobs need 44 + 6 + 12
    // = 62 px, so enlarging one of them soon calls for a smaller padding or another part to
    // shrink.
    Cabinet->SetPadding(FMargin(8.f));
    Cabinet->SetHorizontalAlignment(HAlign_Center);
    Cabinet->SetVerticalAlignment(VAlign_Center);
    UVerticalBox* Stack = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Cabinet->SetContent(Stack);

    UBorder* Speaker = nullptr;
    USizeBox* SpeakerBox = RoundBox(WidgetTree, 44.f, FLinearColor(0.03f, 0.03f, 0.03f, 1.f), 22.f,
                                    FLinearColor(0.5f, 0.5f, 0.5f, 1.f), 3.f, &Speaker);
    // Centres the disc: (44 - 18) / 2 = 13 px on each side. Changing either size means changing
    // this too.
    Speaker->SetPadding(FMargin(13.f));
    Speaker->SetContent(RoundBox(WidgetTree, 18.f, FLinearColor(0.2f, 0.2f, 0.2f, 1.f), 9.f, FLinearColor(0, 0, 0, 0), 0.f));
    Stack->AddChildToVerticalBox(SpeakerBox)->SetHorizontalAlignment(HAlign_Center);

    UHorizontalBox* Knobs = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    UVerticalBoxSlot* KnobsSlot = Stack->AddChildToVerticalBox(Knobs);
    KnobsSlot->SetHorizontalAlignment(HAlign_Center);
    KnobsSlot->SetPadding(FMargin(0.f, 6.f, 0.f, 0.f));
    for (int32 Knob = 0; Knob < 2; ++Knob)
        Knobs->AddChildToHorizontalBox(RoundBox(WidgetTree, 12.f, FLinearColor(0.75f, 0.6f, 0.25f, 1.f), 6.f,
                                                FLinearColor(0.1f, 0.08f, 0.05f, 1.f), 1.f))
            ->SetPadding(FMargin(6.f, 0.f, 6.f, 0.f));
    return Cabinet;
}

// Adds the button to ButtonRow with an equal share of its width and returns it so that the caller
// can bind the click.
USorvoMenuButton* UVehicleRadioFaceWidget::MakeButton(const FText& Label)
{
    USorvoMenuButton* Button = WidgetTree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass());
    Button->SetStyle(USorvoCompactButtonStyle::StaticClass());
    Button->SetLabel(Label);
    Button->SetFontSize(11.f);
    UHorizontalBoxSlot* ButtonSlot = ButtonRow->AddChildToHorizontalBox(Button);
    ButtonSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    ButtonSlot->SetPadding(FMargin(2.f, 0.f, 2.f, 0.f));
    return Button;
}

// Scales the width to the picture's proportions at the fixed height. A 512 x 256 picture has ratio
// 2 and gets 168 px; a 1024 x 256 one would get 336 and is held at 240. The lower limit of 40 px
// keeps a very narrow picture visible.
float UVehicleRadioFaceWidget::PictureWidthFor(const UTexture2D* Picture)
{
    if (!Picture) return PictureHeight;
    const float Height = float(Picture->GetSizeY());
    // A texture reporting no height counts as square, which avoids a division by zero and gives 84
    // px.
    const float Ratio = Height < 1.f ? 1.f : float(Picture->GetSizeX()) / Height;
    return FMath::Clamp(PictureHeight * Ratio, 40.f, 240.f);
}

// May be called before the widgets exist: the flag is kept and applied at the end of
// initialisation.
void UVehicleRadioFaceWidget::SetCompact(bool bInCompact)
{
    if (bCompact == bInCompact) return;
    bCompact = bInCompact;
    ApplyMode();
}

void UVehicleRadioFaceWidget::SetInteractive(bool bInInteractive)
{
    bInteractive = bInInteractive;
    ApplyMode();
}

// Applies both flags together. ButtonRow sits inside FullBox, so the compact form hides the
// buttons even when the face is interactive.
void UVehicleRadioFaceWidget::ApplyMode()
{
    if (!Bezel) return;
    CompactText->SetVisibility(bCompact ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
    // The box itself lets clicks through but its children can still take them; HitTestInvisible
    // here would disable the buttons as well.
    FullBox->SetVisibility(bCompact ? ESlateVisibility::Collapsed : ESlateVisibility::SelfHitTestInvisible);
    ButtonRow->SetVisibility(bInteractive ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
    const float Vertical = bCompact ? 5.f : 10.f;
    Bezel->SetPadding(FMargin(10.f, Vertical, 10.f, Vertical));
}

// Copies the radio's whole state into the widgets. Without a radio it returns early and leaves the
// last texts and the stored comparison values as they were.
void UVehicleRadioFaceWidget::Refresh()
{
    const UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(this);
    if (!Radio || !Bezel) return;
    // This and the on-air flag are what NativeTick compares against. Without storing them here the
    // face would repaint on every tick after the first change.
    LastSeenChangeCounter = Radio->GetChangeCounter();
    bWasOnAir = Radio->IsOnAir();
    const bool bPowered = Radio->IsPoweredOn();
    const FLinearColor Accent = bPowered ? Radio->GetStationAccent() : OffGrey;

    const FString Frequency = Radio->GetStationFrequency();
    // The word is matched in any letter case but always shown in capitals; another value such as
    // 98.4 becomes "98.4  FM".
    FrequencyText->SetText(FText::AsCultureInvariant(Frequency.Equals(TEXT("AUTO"), ESearchCase::IgnoreCase)
                                                         ? FString(TEXT("AUTO  FM"))
                                                         : Frequency + TEXT("  FM")));
    // Half up: a quarter volume reads 3.
    VolumeText->SetText(FText::AsCultureInvariant(
        FString::Printf(TEXT("VOL %d"), int32(std::floor(Radio->GetVolume() * 10.f + 0.5f)))));
    const FText Station = Radio->GetStationName();
    StationText->SetText(Station);
    StationText->SetColorAndOpacity(FSlateColor(Accent));
    if (bWasOnAir)
    {
        StateText->SetText(FText::AsCultureInvariant(FString(TEXT("\u266A")) + TEXT(" NOW PLAYING ") + TEXT("\u266A")));
        StateText->SetColorAndOpacity(FSlateColor(Accent));
    }
    else
    {
        StateText->SetText(Radio->GetStateText());
        StateText->SetColorAndOpacity(FSlateColor(LcdGreen));
    }
    const FText Track = Radio->GetTrackTitle();
    // The title is replaced while the power is off, whatever the radio still reports as its track.
    TrackText->SetText(bPowered ? Track : LOCTEXT("OffLine", "...the sound of an engine and your own thoughts."));
    RegionText->SetText(Radio->GetRegionText());
    TaglineText->SetText(FText::Format(LOCTEXT("TaglineQuoted", "\"{0}\""), Radio->GetStationTagline()));
    for (UBorder* Fill : MeterFills) Fill->SetBrushColor(Accent);
    // The label names what a click will do, not the present state.
    if (PowerButton) PowerButton->SetLabel(bPowered ? LOCTEXT("BtnSwitchOff", "SWITCH OFF") : LOCTEXT("BtnSwitchOn", "SWITCH ON"));
    // A copy, so that lowering the opacity of the outline leaves the accent used for the texts at
    // full strength.
    FLinearColor Outline = Accent;
    Outline.A = 0.45f;
    Bezel->SetBrush(BezelBrush(Outline));
    if (bPowered)
    {
        FString Line = FString(TEXT("\u266A")) + TEXT("  ") + Station.ToString();
        // Without a title the line ends after the station name, with no trailing gap.
        if (!Track.IsEmpty()) Line += TEXT("   ") + Track.ToString();
        CompactText->SetText(FText::AsCultureInvariant(Line));
        CompactText->SetColorAndOpacity(FSlateColor(Accent));
    }
    else
    {
        CompactText->SetText(FText::AsCultureInvariant(TEXT("RADIO OFF")));
        CompactText->SetColorAndOpacity(FSlateColor(CompactOffGrey));
    }
    // Brings the bars to the new on-air state at once, also in compact mode, where the tick leaves
    // them alone.
    ApplyMeter();
}

// Depends on its arguments alone. On air, the product of two sines lies between -1 and 1, so Level
// lies between 0 and 1 and the height between 3 and 16 px. The bar number shifts the phase and
// raises the speed of the first sine, from 6 for bar 0 to 14.5 for bar 5, which keeps neighbours
// out of step. At T = 0, bar 0 has Level 0.5 and stands 9.5 px high, while bar 1 stands at about
// 14.8.
float UVehicleRadioFaceWidget::MeterBarHeight(int32 Bar, float T, bool bOnAirNow)
{
    if (!bOnAirNow) return 3.f;
    const float I = float(Bar);
    const float Level = 0.5f + 0.5f * std::sin((1.7f * I + 6.f) * T + 1.3f * I) * std::sin(2.3f * T + I);
    return 3.f + 13.f * FMath::Clamp(Level, 0.f, 1.f);
}

void UVehicleRadioFaceWidget::ApplyMeter()
{
    for (int32 Bar = 0; Bar < MeterBars.Num(); ++Bar)
    {
        const float Height = MeterBarHeight(Bar, MeterClock, bWasOnAir);
        // Off air the height is the same constant every time, so the exact comparison holds and
        // resting bars are not set again each tick.
        if (MeterBars[Bar]->HeightOverride != Height) MeterBars[Bar]->SetHeightOverride(Height);
    }
}

void UVehicleRadioFaceWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    // The on-air state is compared besides the counter, so a change there repaints the face even
    // if the counter stands still. Refreshing before ApplyMeter lets the bars use the new state in
    // the same tick.
    if (const UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(this))
        if (Radio->GetChangeCounter() != LastSeenChangeCounter || Radio->IsOnAir() != bWasOnAir) Refresh();
    // Runs on in compact mode too, so the bars take up the motion at the current time when the
    // full form returns.
    MeterClock += InDeltaTime;
    // Folded away in the compact line, the bars wait for the full form.
    if (!bCompact) ApplyMeter();
}

// Like the other click handlers, does nothing without a radio and touches no widget; the next tick
// that sees a change repaints the face.
void UVehicleRadioFaceWidget::HandleNextClicked()
{
    if (UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(this)) Radio->NextStation();
}

void UVehicleRadioFaceWidget::HandlePowerClicked()
{
    if (UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(this)) Radio->TogglePower();
}

void UVehicleRadioFaceWidget::HandlePrevClicked()
{
    if (UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(this)) Radio->PreviousStation();
}

void UVehicleRadioFaceWidget::HandleSkipClicked()
{
    if (UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(this)) Radio->SkipTrack();
}

void UVehicleRadioFaceWidget::HandleVolumeDownClicked()
{
    // A tenth of volume corresponds to one step of the VOL readout.
    if (UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(this)) Radio->NudgeVolume(-0.1f);
}

void UVehicleRadioFaceWidget::HandleVolumeUpClicked()
{
    if (UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(this)) Radio->NudgeVolume(0.1f);
}

#undef LOCTEXT_NAMESPACE
