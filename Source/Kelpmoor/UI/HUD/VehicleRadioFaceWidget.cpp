#include "Kelpmoor/UI/HUD/VehicleRadioFaceWidget.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Audio/VehicleRadioSettings.h"
#include "Kelpmoor/Audio/VehicleRadioSubsystem.h"
#include "Kelpmoor/UI/HUD/HUDTextBlock.h"
#include "Kelpmoor/UI/SorvoCompactButtonStyle.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/UIHelpers.h"

#define LOCTEXT_NAMESPACE "VehicleRadio"

KP_IMPLEMENT_CLASS(UVehicleRadioFaceWidget)

namespace
{
const FLinearColor BezelFill(0.06f, 0.065f, 0.075f, 0.9f);
const FLinearColor LcdFill(0.02f, 0.05f, 0.04f, 0.95f);
const FLinearColor LcdText(0.75f, 1.f, 0.8f, 1.f);
const FLinearColor LcdDim(0.5f, 0.7f, 0.55f, 1.f);
constexpr int32 MeterBarCount = 8;
constexpr float MeterBarHeight = 14.f;
// The meter's pattern: a bar's height (share of the full bar) at each step while on air.
float MeterLevel(int32 Bar, int32 Step)
{
    const int32 Hash = (Bar * 7 + Step * 13 + (Bar * Step) % 5) % 10;
    return 0.2f + 0.08f * float(Hash);
}
} // namespace

void UVehicleRadioFaceWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    const UVehicleRadioSettings* Settings = GetDefault<UVehicleRadioSettings>();
    Bezel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Bezel"));
    Bezel->SetBrush(SorvoUI::MakeRoundedBrush(BezelFill, 8.f));
    WidgetTree->RootWidget = Bezel;
    UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Bezel->SetContent(Column);

    CompactText = MakeHUDTextBlock(this, 12, LcdText, true);
    Column->AddChildToVerticalBox(CompactText);

    FullBox = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("FullBox"));
    Column->AddChildToVerticalBox(FullBox);
    Lcd = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Lcd"));
    Lcd->SetBrush(SorvoUI::MakeRoundedBrush(LcdFill, 4.f));
    Lcd->SetPadding(FMargin(8.f, 6.f));
    FullBox->AddChildToVerticalBox(Lcd);
    UVerticalBox* Display = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    Lcd->SetContent(Display);

    UHorizontalBox* Dial = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Display->AddChildToVerticalBox(Dial);
    FrequencyText = MakeHUDTextBlock(this, 16, LcdText, true);
    Dial->AddChildToHorizontalBox(FrequencyText)->SetPadding(FMargin(0.f, 0.f, 10.f, 0.f));
    StationText = MakeHUDTextBlock(this, 16, LcdText, true);
    Dial->AddChildToHorizontalBox(StationText);
    StateText = MakeHUDTextBlock(this, 10, LcdDim, true);
    Display->AddChildToVerticalBox(StateText);
    TrackText = MakeHUDTextBlock(this, 13, LcdText, false);
    Display->AddChildToVerticalBox(TrackText);
    RegionText = MakeHUDTextBlock(this, 10, LcdDim, false);
    Display->AddChildToVerticalBox(RegionText);
    TaglineText = MakeHUDTextBlock(this, 10, LcdDim, false);
    Display->AddChildToVerticalBox(TaglineText);

    UHorizontalBox* Level = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Display->AddChildToVerticalBox(Level)->SetPadding(FMargin(0.f, 3.f, 0.f, 0.f));
    VolumeText = MakeHUDTextBlock(this, 10, LcdText, false);
    Level->AddChildToHorizontalBox(VolumeText)->SetPadding(FMargin(0.f, 0.f, 8.f, 0.f));
    for (int32 Bar = 0; Bar < MeterBarCount; ++Bar)
    {
        USizeBox* Box = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        Box->SetWidthOverride(5.f);
        Box->SetHeightOverride(2.f);
        UBorder* Fill = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass());
        Fill->SetBrush(SorvoUI::MakeRoundedBrush(FLinearColor(1, 1, 1, 1), 1.f));
        Fill->SetBrushColor(LcdText);
        Box->SetContent(Fill);
        UHorizontalBoxSlot* BarSlot = Level->AddChildToHorizontalBox(Box);
        BarSlot->SetVerticalAlignment(VAlign_Bottom);
        BarSlot->SetPadding(FMargin(0.f, 0.f, 2.f, 0.f));
        MeterBars.Add(Box);
        MeterFills.Add(Fill);
    }

    HintText = MakeHUDTextBlock(this, 9, FLinearColor(0.7f, 0.7f, 0.7f, 1.f), false);
    HintText->SetText(FText::AsCultureInvariant(Settings->ControlsHint));
    FullBox->AddChildToVerticalBox(HintText)->SetPadding(FMargin(0.f, 4.f, 0.f, 0.f));

    ButtonRow = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("ButtonRow"));
    Column->AddChildToVerticalBox(ButtonRow)->SetPadding(FMargin(0.f, 6.f, 0.f, 0.f));
    MakeButton(LOCTEXT("BtnPrev", "<  PREV"))->OnClicked().AddUObject(this, &UVehicleRadioFaceWidget::HandlePrevClicked);
    PowerButton = MakeButton(LOCTEXT("BtnPower", "ON / OFF"));
    PowerButton->OnClicked().AddUObject(this, &UVehicleRadioFaceWidget::HandlePowerClicked);
    NextButton = MakeButton(LOCTEXT("BtnNext", "NEXT  >"));
    NextButton->OnClicked().AddUObject(this, &UVehicleRadioFaceWidget::HandleNextClicked);
    MakeButton(LOCTEXT("BtnVolDown", "VOL -"))->OnClicked().AddUObject(this, &UVehicleRadioFaceWidget::HandleVolumeDownClicked);
    MakeButton(LOCTEXT("BtnVolUp", "VOL +"))->OnClicked().AddUObject(this, &UVehicleRadioFaceWidget::HandleVolumeUpClicked);
    MakeButton(LOCTEXT("BtnSkip", "SKIP"))->OnClicked().AddUObject(this, &UVehicleRadioFaceWidget::HandleSkipClicked);

    ApplyLayout();
    RefreshFromRadio();
}

USorvoMenuButton* UVehicleRadioFaceWidget::MakeButton(const FText& Label)
{
    USorvoMenuButton* Button = WidgetTree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass());
    Button->SetStyle(USorvoCompactButtonStyle::StaticClass());
    Button->SetLabel(Label);
    Button->SetFontSize(11.f);
    if (ButtonRow)
    {
        UHorizontalBoxSlot* ButtonSlot = ButtonRow->AddChildToHorizontalBox(Button);
        ButtonSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
        ButtonSlot->SetPadding(FMargin(2.f, 0.f, 2.f, 0.f));
    }
    return Button;
}

void UVehicleRadioFaceWidget::SetCompact(bool bInCompact)
{
    if (bCompact == bInCompact) return;
    bCompact = bInCompact;
    ApplyLayout();
}

void UVehicleRadioFaceWidget::SetInteractive(bool bInInteractive)
{
    if (bInteractive == bInInteractive) return;
    bInteractive = bInInteractive;
    ApplyLayout();
}

void UVehicleRadioFaceWidget::ApplyLayout()
{
    if (!Bezel) return;
    CompactText->SetVisibility(bCompact ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
    FullBox->SetVisibility(bCompact ? ESlateVisibility::Collapsed : ESlateVisibility::SelfHitTestInvisible);
    ButtonRow->SetVisibility(bInteractive ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
    Bezel->SetPadding(FMargin(10.f, bCompact ? 5.f : 10.f, 10.f, bCompact ? 5.f : 10.f));
}

void UVehicleRadioFaceWidget::RefreshFromRadio()
{
    const UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(this);
    if (!Radio || !Bezel) return;
    LastSeenChangeCounter = Radio->GetChangeCounter();
    const FLinearColor Accent = Radio->GetStationAccent();
    const FText Station = Radio->GetStationName();
    const FString Frequency = Radio->GetStationFrequency();
    const FText Track = Radio->GetTrackTitle();
    const FText State = Radio->GetStateText();
    const int32 VolumePercent = FMath::RoundToInt(Radio->GetVolume() * 100.f);
    FrequencyText->SetText(FText::AsCultureInvariant(Frequency));
    FrequencyText->SetColorAndOpacity(FSlateColor(Accent));
    StationText->SetText(Station);
    StateText->SetText(State);
    TrackText->SetText(Track.IsEmpty() ? FText::AsCultureInvariant(TEXT("-")) : Track);
    RegionText->SetText(Radio->GetRegionText());
    TaglineText->SetText(Radio->GetStationTagline());
    VolumeText->SetText(FText::Format(LOCTEXT("Volume", "VOL {0}%"), FText::AsNumber(VolumePercent)));
    CompactText->SetText(FText::AsCultureInvariant(FString::Printf(
        TEXT("%s %s  |  %s  |  %d%%"), *Frequency, *Station.ToString(),
        Track.IsEmpty() ? *State.ToString() : *Track.ToString(), VolumePercent)));
    CompactText->SetColorAndOpacity(FSlateColor(Accent));
    bWasOnAir = Radio->IsOnAir();
    StepMeter();
}

void UVehicleRadioFaceWidget::StepMeter()
{
    for (int32 Bar = 0; Bar < MeterBars.Num(); ++Bar)
        MeterBars[Bar]->SetHeightOverride(bWasOnAir ? MeterBarHeight * MeterLevel(Bar, MeterStep) : 2.f);
}

void UVehicleRadioFaceWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    const UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(this);
    if (!Radio) return;
    if (Radio->GetChangeCounter() != LastSeenChangeCounter)
    {
        RefreshFromRadio();
        return;
    }
    // The meter moves while the music plays, eight steps a second.
    if (!bWasOnAir || bCompact) return;
    MeterSeconds += InDeltaTime;
    if (MeterSeconds < 0.125f) return;
    MeterSeconds = 0.f;
    ++MeterStep;
    StepMeter();
}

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
    if (UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(this)) Radio->NudgeVolume(-0.1f);
}

void UVehicleRadioFaceWidget::HandleVolumeUpClicked()
{
    if (UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(this)) Radio->NudgeVolume(0.1f);
}

#undef LOCTEXT_NAMESPACE
