/*
 * Builds the options screen in code and keeps it in step with the user settings object. The widget
 * tree is made once on initialisation, and its values are read from the settings when the screen
 * is activated. Button clicks write a setting at once and then re-read the settings to decide
 * which buttons look chosen. Sliders have no change handler here: they are compared on each tick
 * with the last value seen, so code that moves a slider itself must also update that remembered
 * value. Volumes take effect straight away, while view distance and resolution wait until the
 * slider rests or the screen closes. Deactivation applies what is still waiting and saves the
 * settings.
 */
#include "Kelpmoor/UI/OptionsWidget.h"

#include "Kelpmoor/World/GraphicsDetailSubsystem.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/BorderSlot.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/ScrollBox.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/SizeBoxSlot.h"
#include "Engine/UI/SlateBrush.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Kelpmoor/Audio/GameAudioSubsystem.h"
#include "Kelpmoor/Audio/SorvoAudioMixSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"
#include "Kelpmoor/UI/HUD/VehicleRadioHUDWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/ViewDistanceComponent.h"

// The LOCTEXT keys below share this namespace, so a key must not be used again for a different
// text. That is why the minimap buttons have their own MinimapOn and MinimapOff keys beside
// ToggleOn and ToggleOff.
#define LOCTEXT_NAMESPACE "Options"

KP_IMPLEMENT_CLASS(UOptionsWidget)

namespace {
const FLinearColor LabelColor(0.9f, 0.9f, 0.9f, 1.f);
const FLinearColor HintColor(0.6f, 0.6f, 0.6f, 1.f);
const FLinearColor SectionColor(0.8f, 0.8f, 0.8f, 1.f);
const FLinearColor SliderBarColor(0.25f, 0.25f, 0.25f, 1.f);
const FLinearColor AccentColor(0.91f, 0.64f, 0.24f, 1.f);

// The margins are given as left, top, right, bottom. The larger bottom value ties a hint to the
// row above it and separates it from the next row.
const FMargin ChoiceHintPadding(0.f, 2.f, 0.f, 10.f);
const FMargin SliderHintPadding(0.f, 4.f, 0.f, 10.f);

// Frame-rate limits of the "Frame Rate Cap" buttons, in button order (0 = no limit).
const int32 FrameCaps[] = {30, 60, 120, 144, 0};

// Adds a half and takes the floor, so ties go upwards: 2.5 gives 3 and -2.5 gives -2. It also
// absorbs float error that a plain cast would turn into a lower number: 0.35f times 100 is
// slightly below 35, which a cast would cut to 34.
int32 RoundHalfUp(double Value)
{
    return FMath::FloorToInt(Value + 0.5);
}

// Fetches the settings anew on each call, so the row lambdas need not hold a pointer to them. The
// result can be null, and the code here tests it before use and falls back to a default for
// display.
USorvoGameUserSettings* Settings()
{
    return USorvoGameUserSettings::Get();
}

// The rows keep weak pointers to their buttons, so a button that no longer exists is passed over.
// This sets the look to match a setting and does not store anything itself.
void SetSelected(const TWeakObjectPtr<USorvoMenuButton>& Button, bool bSelected)
{
    if (USorvoMenuButton* Resolved = Button.Get())
        Resolved->SetIsSelected(bSelected, false);
}

// Like SetSelected, does nothing when the button is gone. Selection and enabling are separate, so
// a greyed-out button can still be marked as the chosen one.
void SetEnabled(const TWeakObjectPtr<USorvoMenuButton>& Button, bool bEnabled)
{
    if (USorvoMenuButton* Resolved = Button.Get())
        Resolved->SetIsEnabled(bEnabled);
}

void SetValueText(const TWeakObjectPtr<UCommonTextBlock>& Text, const FText& Value)
{
    if (UCommonTextBlock* Resolved = Text.Get())
        Resolved->SetText(Value);
}

// Culture-invariant text keeps the digits and the percent sign in the same form in any language,
// for example "85%".
FText PercentText(int32 Percent)
{
    return FText::AsCultureInvariant(FString::Printf("%d%%", Percent));
}

UCommonTextBlock* AddSectionTitle(UWidgetTree* Tree, UVerticalBox* Column, const FText& Title, const FMargin& Padding)
{
    UCommonTextBlock* Text = SorvoUI::MakeTextLine(Tree, Title, 14.f, SectionColor);
    Column->AddChildToVerticalBox(Text)->SetPadding(Padding);
    return Text;
}
} // namespace

// Turns a volume from 0 to 1 into a whole percentage: 0.05 gives "5%" and 1 gives "100%". It
// returns a plain string, which the callers here wrap in culture-invariant text.
FString UOptionsWidget::FormatVolumeText(float Volume)
{
    return FString::Printf("%d%%", RoundHalfUp(double(Volume) * 100.0));
}

// Rounds to the nearest multiple of 5, with the midpoint going up. 72.4 / 5 is 14.48, which rounds
// to 14 and gives 70; 72.5 / 5 is 14.5, which rounds to 15 and gives 75.
int32 UOptionsWidget::SnapResolutionPercent(float SliderValue)
{
    return RoundHalfUp(double(SliderValue) / 5.0) * 5;
}

FText UOptionsWidget::FormatViewDistanceText(float Scale) const
{
    // The distance is asked for at the given scale, so the label can follow the slider before the
    // new scale has been applied to the view. It is in centimetres, hence the division by 100:
    // 150000 shows as "1500 m".
    const float DistanceCm = UViewDistanceComponent::GetPlayerDrawDistance(this, Scale);
    if (DistanceCm > 0.f)
        return FText::AsCultureInvariant(FString::Printf("%d m", RoundHalfUp(double(DistanceCm) / 100.0)));
    // A distance of zero or less means that there is no limit to show, so the text says so instead
    // of printing "0 m".
    return LOCTEXT("ViewDistanceUnlimited", "Unlimited");
}

// --- Building the screen.

void UOptionsWidget::NativeOnInitialized()
{
    // The guard after this call keeps the tree from being built twice: a second pass would add
    // more entries to the row arrays and replace the root. It also leaves a tree that already has
    // a root as it is.
    Super::NativeOnInitialized();
    if (!WidgetTree || WidgetTree->RootWidget)
        return;

    UCanvasPanel* Canvas = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName("RootCanvas"));
    WidgetTree->RootWidget = Canvas;

    // The backdrop goes onto the canvas before the panel so that it lies behind it. Anchors from 0
    // to 1 with zero offsets stretch it over the whole canvas at any screen size.
    UBorder* Dim = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Dim"));
    Dim->SetBrush(MakeColorBrush(FLinearColor(0.f, 0.f, 0.f, 0.75f)));
    UCanvasPanelSlot* DimSlot = Canvas->AddChildToCanvas(Dim);
    DimSlot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
    DimSlot->SetOffsets(FMargin(0.f, 0.f, 0.f, 0.f));

    UBorder* Panel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Panel"));
    Panel->SetBrush(MakeColorBrush(FLinearColor(0.04f, 0.04f, 0.04f, 0.97f)));
    Panel->SetPadding(FMargin(32.f, 24.f, 32.f, 24.f));
    UCanvasPanelSlot* PanelSlot = Canvas->AddChildToCanvas(Panel);
    // A single anchor point in the middle, together with an alignment of 0.5, centres the panel on
    // that point. Its size is fixed at 760 by 880, so rows that do not fit are reached through the
    // scroll box inside it.
    PanelSlot->SetAnchors(FAnchors(0.5f, 0.5f));
    PanelSlot->SetAlignment(FVector2D(0.5, 0.5));
    PanelSlot->SetPosition(FVector2D(0.0, 0.0));
    PanelSlot->SetSize(FVector2D(760.0, 880.0));
    PanelSlot->SetAutoSize(false);

    UScrollBox* Scroll = WidgetTree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName("Scroll"));
    Panel->SetContent(Scroll);
    UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("Column"));
    Scroll->AddChildToScrollBox(Column);

    UCommonTextBlock* Title = SorvoUI::MakeTextLine(WidgetTree, LOCTEXT("Title", "OPTIONS"), 22.f, AccentColor);
    Column->AddChildToVerticalBox(Title)->SetPadding(FMargin(0.f, 0.f, 0.f, 6.f));

    // The call order is the order of the sections from top to bottom. The sections also fill the
    // row arrays that NativeOnActivated and PollSliders walk through later, so building has to be
    // finished before either has something to work on.
    BuildSoundSection(Column);
    BuildGraphicsSection(Column);
    BuildMinimapSection(Column);
    BuildRadioSection(Column);
    BuildGameplaySection(Column);
    BuildActions(Column);
}

// Lays out the common start of a row: a label column of fixed width, after which the caller adds
// its controls from left to right. The returned box is already in the column.
UHorizontalBox* UOptionsWidget::AddRow(UVerticalBox* Column, const FText& Label, const FMargin& Padding)
{
    UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Column->AddChildToVerticalBox(Row)->SetPadding(Padding);
    USizeBox* LabelBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    // The fixed 240 units make the controls of all rows start at the same place. The box is added
    // even when the label is empty, which keeps the row of minimap corners lined up under the On
    // and Off buttons.
    LabelBox->SetWidthOverride(240.f);
    if (!Label.IsEmpty())
    {
        UCommonTextBlock* LabelText = SorvoUI::MakeTextLine(WidgetTree, Label, 14.f, LabelColor);
        if (UPanelSlot* LabelSlot = LabelBox->SetContent(LabelText))
            if (USizeBoxSlot* BoxSlot = Cast<USizeBoxSlot>(LabelSlot))
                BoxSlot->SetVerticalAlignment(VAlign_Center);
    }
    Row->AddChildToHorizontalBox(LabelBox)->SetVerticalAlignment(VAlign_Center);
    return Row;
}

// Creates a button that can look chosen but does not store anything by itself. The caller binds
// the click, and one of the refresh methods decides later which button of the row is marked.
USorvoMenuButton* UOptionsWidget::AddChoiceButton(UHorizontalBox* Row, const FText& Label)
{
    USorvoMenuButton* Button = WidgetTree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass());
    Button->SetLabel(Label);
    Button->SetChoiceStyle();
    Button->SetIsSelectable(true);
    // A click on the chosen button still stores (the radio may show a position other than the stored one).
    Button->SetIsInteractableWhenSelected(true);
    UHorizontalBoxSlot* ButtonSlot = Row->AddChildToHorizontalBox(Button);
    // Equal fill weights share the space left by the label, so four buttons each get a quarter of
    // it and two get half.
    ButtonSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    ButtonSlot->SetPadding(FMargin(4.f, 0.f, 4.f, 0.f));
    return Button;
}

// Returns a slider without a value or a change handler. SyncSliders gives it its value, and
// PollSliders notices when the player moves it.
USlider* UOptionsWidget::AddSlider(UHorizontalBox* Row, float Min, float Max, float Step)
{
    USlider* Slider = WidgetTree->ConstructWidget<USlider>(USlider::StaticClass());
    // The maximum is set before the minimum. For a range such as 50 to 100 the other order would
    // put the minimum above the maximum for a moment if the old maximum were still below 50.
    Slider->SetMaxValue(Max);
    Slider->SetMinValue(Min);
    Slider->SetStepSize(Step);
    Slider->SliderBarColor = SliderBarColor;
    Slider->SliderHandleColor = AccentColor;
    UHorizontalBoxSlot* SliderSlot = Row->AddChildToHorizontalBox(Slider);
    SliderSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    SliderSlot->SetVerticalAlignment(VAlign_Center);
    SliderSlot->SetPadding(FMargin(0.f, 0.f, 16.f, 0.f));
    return Slider;
}

// The fixed width keeps the slider beside it from changing length as the text goes from "5%" to
// "100%". The text starts empty and is filled by SyncSliders.
UCommonTextBlock* UOptionsWidget::AddValueText(UHorizontalBox* Row, float Width)
{
    USizeBox* Box = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    Box->SetWidthOverride(Width);
    UCommonTextBlock* Value = SorvoUI::MakeTextLine(WidgetTree, FText::GetEmpty(), 14.f, LabelColor);
    Value->SetJustification(ETextJustify::Right);
    if (USizeBoxSlot* BoxSlot = Cast<USizeBoxSlot>(Box->SetContent(Value)))
    {
        BoxSlot->SetHorizontalAlignment(HAlign_Right);
        BoxSlot->SetVerticalAlignment(VAlign_Center);
    }
    Row->AddChildToHorizontalBox(Box)->SetVerticalAlignment(VAlign_Center);
    return Value;
}

void UOptionsWidget::AddHint(UVerticalBox* Column, const FText& Hint, const FMargin& Padding)
{
    // A row without a hint gets no text block at all, so it does not leave an empty padded line
    // behind.
    if (Hint.IsEmpty())
        return;
    UCommonTextBlock* Text = SorvoUI::MakeText(WidgetTree, Hint, 11.f, HintColor, true);
    Column->AddChildToVerticalBox(Text)->SetPadding(Padding);
}

// Stores a getter and a setter with the two buttons. A click only runs the setter; which button is
// then marked comes from the getter, so the row shows what was really stored.
void UOptionsWidget::AddToggleRow(UVerticalBox* Column, const FText& Label, const FText& Hint, TFunction<bool()> Getter,
                                  TFunction<void(bool)> Setter)
{
    UHorizontalBox* Row = AddRow(Column, Label, FMargin(0.f, 0.f, 0.f, 4.f));
    FToggleRow Toggle;
    Toggle.Getter = MoveTemp(Getter);
    Toggle.Setter = MoveTemp(Setter);
    USorvoMenuButton* On = AddChoiceButton(Row, LOCTEXT("ToggleOn", "On"));
    USorvoMenuButton* Off = AddChoiceButton(Row, LOCTEXT("ToggleOff", "Off"));
    Toggle.OnButton = On;
    Toggle.OffButton = Off;
    // The index is taken before the row is added, so it equals the place the row will get. The
    // click handlers keep this index and not a reference, because later rows can make the array
    // grow and move its elements.
    const int32 RowIndex = ToggleRows.Num();
    ToggleRows.Add(MoveTemp(Toggle));
    // One handler is bound for each value: the On button passes true and the Off button false. The
    // weak binding keeps a click from reaching this screen after it has been destroyed.
    for (const bool bValue : {true, false})
    {
        (bValue ? On : Off)->OnClicked().AddWeakLambda(this, [this, RowIndex, bValue] {
            if (ToggleRows.IsValidIndex(RowIndex) && ToggleRows[RowIndex].Setter)
                ToggleRows[RowIndex].Setter(bValue);
            RefreshSelections();
        });
    }
    AddHint(Column, Hint, ChoiceHintPadding);
}

// The position of a label in Choices is the number handed to the setter and expected back from the
// getter. For the quality row, a click on "High" passes 2, and "High" is marked when the getter
// returns 2. Reordering the labels therefore changes what is stored.
void UOptionsWidget::AddChoiceRow(UVerticalBox* Column, const FText& Label, const FText& Hint,
                                  const TArray<FText>& Choices, TFunction<int32()> Getter,
                                  TFunction<void(int32)> Setter)
{
    UHorizontalBox* Row = AddRow(Column, Label, FMargin(0.f, 0.f, 0.f, 4.f));
    FChoiceRow Choice;
    Choice.Getter = MoveTemp(Getter);
    Choice.Setter = MoveTemp(Setter);
    const int32 RowIndex = ChoiceRows.Num();
    for (int32 Index = 0; Index < Choices.Num(); ++Index)
    {
        USorvoMenuButton* Button = AddChoiceButton(Row, Choices[Index]);
        Button->OnClicked().AddWeakLambda(this, [this, RowIndex, Index] { HandleChoiceClicked(RowIndex, Index); });
        Choice.Buttons.Add(Button);
    }
    // The row is moved into the array only after its buttons have been collected; after the move
    // the local copy must not be used. RowIndex stays right because nothing else is added to the
    // array in between.
    ChoiceRows.Add(MoveTemp(Choice));
    AddHint(Column, Hint, ChoiceHintPadding);
}

void UOptionsWidget::HandleChoiceClicked(int32 RowIndex, int32 ChoiceIndex)
{
    if (!ChoiceRows.IsValidIndex(RowIndex))
        return;
    if (ChoiceRows[RowIndex].Setter)
        ChoiceRows[RowIndex].Setter(ChoiceIndex);
    // Runs after the setter and re-reads all rows, so a setter that stores nothing leaves the old
    // choice marked.
    RefreshSelections();
}

void UOptionsWidget::BuildSoundSection(UVerticalBox* Column)
{
    AddSectionTitle(WidgetTree, Column, LOCTEXT("SoundSection", "SOUND"), FMargin(0.f, 0.f, 0.f, 12.f));
    // Aircraft sits with the other world sounds although it is the last category.
    const EGameVolumeCategory Order[] = {EGameVolumeCategory::Master,   EGameVolumeCategory::Music,
                                         EGameVolumeCategory::Ambient,  EGameVolumeCategory::Vehicle,
                                         EGameVolumeCategory::Aircraft, EGameVolumeCategory::Effects,
                                         EGameVolumeCategory::UI};
    // The first category here becomes VolumeRows[0], which is where NativeGetDesiredFocusTarget
    // puts the focus. Putting another category first would also move the starting point for pad
    // and keyboard.
    for (const EGameVolumeCategory Category : Order)
    {
        UHorizontalBox* Row =
            AddRow(Column, USorvoGameUserSettings::GetCategoryDisplayText(Category), FMargin(0.f, 0.f, 0.f, 8.f));
        FVolumeRow Volume;
        Volume.Category = Category;
        // Volumes run from 0 to 1 in steps of 0.05, which is 5 percent on the label. The rows
        // start without a value, and SyncSliders fills them in on activation.
        Volume.Slider = AddSlider(Row, 0.f, 1.f, 0.05f);
        Volume.ValueText = AddValueText(Row, 64.f);
        VolumeRows.Add(Volume);
    }
}

void UOptionsWidget::BuildGraphicsSection(UVerticalBox* Column)
{
    AddSectionTitle(WidgetTree, Column, LOCTEXT("GraphicsSection", "GRAPHICS"), FMargin(0.f, 10.f, 0.f, 12.f));

    // View distance, with captions under the slider lined up between the label and the value columns.
    UHorizontalBox* ViewRow = AddRow(Column, LOCTEXT("ViewDistance", "View Distance"), FMargin(0.f, 0.f, 0.f, 4.f));
    // The slider holds a scale factor and not a distance; 1 is the value shown when there are no
    // settings. The label beside it turns the factor into metres through FormatViewDistanceText.
    ViewDistanceSlider = AddSlider(ViewRow, 0.25f, 5.f, 0.25f);
    ViewDistanceValueText = AddValueText(ViewRow, 80.f);
    UHorizontalBox* Captions = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    // The left 240 is the width of the label column. The right 96 is the 80 of the value column
    // plus the 16 of padding after the slider. Both captions thus end where the slider does, and
    // these numbers must change together with those widths.
    Column->AddChildToVerticalBox(Captions)->SetPadding(FMargin(240.f, 0.f, 96.f, 4.f));
    UCommonTextBlock* Low = SorvoUI::MakeTextLine(WidgetTree, LOCTEXT("ViewDistanceLow", "< Better performance"), 11.f,
                                                  FLinearColor(0.45f, 0.8f, 0.45f, 1.f));
    UCommonTextBlock* High = SorvoUI::MakeTextLine(WidgetTree, LOCTEXT("ViewDistanceHigh", "See further (slower) >"),
                                                   11.f, FLinearColor(0.9f, 0.55f, 0.35f, 1.f));
    High->SetJustification(ETextJustify::Right);
    UHorizontalBoxSlot* LowSlot = Captions->AddChildToHorizontalBox(Low);
    LowSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    LowSlot->SetHorizontalAlignment(HAlign_Left);
    UHorizontalBoxSlot* HighSlot = Captions->AddChildToHorizontalBox(High);
    HighSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    HighSlot->SetHorizontalAlignment(HAlign_Right);
    AddHint(Column,
            LOCTEXT("ViewDistanceHint", "How far away buildings, grass, roads and bins are drawn. Lower it if the game "
                                        "stutters or runs slowly; raise it to see more of the world at the cost of "
                                        "frame rate."),
            SliderHintPadding);

    // Without settings the getter returns -1, which matches no button, so none is marked; the same
    // happens for any level outside 0 to 3. The setter stores the level first and calls
    // ApplyResolutionScale afterwards, a call that also follows a change of frame cap or VSync.
    AddChoiceRow(
        Column, LOCTEXT("Quality", "Quality"),
        LOCTEXT("QualityHint", "Overall picture quality: shadows, lighting, effects, fog and clouds. High is the "
                               "recommended balance; drop to Medium or Low for a higher frame rate."),
        {LOCTEXT("QLow", "Low"), LOCTEXT("QMedium", "Medium"), LOCTEXT("QHigh", "High"), LOCTEXT("QEpic", "Epic")},
        [] { return Settings() ? Settings()->GetOverallScalabilityLevel() : -1; },
        [](int32 Index) {
            if (USorvoGameUserSettings* User = Settings())
            {
                User->SetOverallScalabilityLevel(Index);
                User->ApplyResolutionScale();
            }
        });

    UHorizontalBox* ResolutionRow =
        AddRow(Column, LOCTEXT("ResolutionScale", "Resolution Scale"), FMargin(0.f, 6.f, 0.f, 4.f));
    // The ends of this range match the clamp from 50 to 100 in PollSliders, and the step matches
    // the rounding to 5 in SnapResolutionPercent. A change to one of them needs the others changed
    // as well.
    ResolutionScaleSlider = AddSlider(ResolutionRow, 50.f, 100.f, 5.f);
    ResolutionScaleValueText = AddValueText(ResolutionRow, 80.f);
    AddHint(Column,
            LOCTEXT("ResolutionScaleHint", "How much of the screen is drawn at full detail before it is sharpened up "
                                           "to your resolution. 100% is sharpest; 70-85% gives a big frame-rate boost "
                                           "and still looks clean."),
            SliderHintPadding);

    AddChoiceRow(
        Column, LOCTEXT("FrameCap", "Frame Rate Cap"),
        LOCTEXT("FrameCapHint", "The most frames per second the game will draw. A cap keeps the frame rate steady and "
                                "the graphics card cooler."),
        {INVTEXT("30"), INVTEXT("60"), INVTEXT("120"), INVTEXT("144"), LOCTEXT("FrameCapNone", "Unlimited")},
        [] {
            const USorvoGameUserSettings* User = Settings();
            // The stored limit is a fraction-capable number, so it is rounded before it is
            // compared: 59.94 counts as 60 and marks the second button. Without settings the limit
            // is taken as 0, which marks "Unlimited".
            const int32 Limit = User ? RoundHalfUp(User->GetFrameRateLimit()) : 0;
            for (int32 Index = 0; Index < int32(std::size(FrameCaps)); ++Index)
                if (FrameCaps[Index] == Limit)
                    return Index;
            // A limit that has no button, such as 90, leaves the whole row unmarked and the stored
            // value untouched until the player picks one.
            return -1;
        },
        [](int32 Index) {
            // The index is checked before it is used on FrameCaps, so an index from outside the
            // table stores nothing. The last button, index 4, stores 0.
            USorvoGameUserSettings* User = Settings();
            if (!User || Index < 0 || Index >= int32(std::size(FrameCaps)))
                return;
            User->SetFrameRateLimit(float(FrameCaps[Index]));
            User->ApplyResolutionScale();
        });

    AddToggleRow(
        Column, LOCTEXT("VSync", "VSync"),
        LOCTEXT("VSyncHint", "Matches frames to the monitor's refresh to stop tearing. Can add a little input delay."),
        [] { return Settings() ? Settings()->IsVSyncEnabled() : false; },
        [](bool bOn) {
            if (USorvoGameUserSettings* User = Settings())
            {
                User->SetVSyncEnabled(bOn);
                User->ApplyResolutionScale();
            }
        });

    // The button order has to follow the values of EPropDetailLevel, because the getter turns the
    // stored value directly into a button index. Without settings, index 1 marks "Medium", the
    // default named in the hint.
    AddChoiceRow(
        Column, LOCTEXT("PropDetail", "Prop Detail"),
        LOCTEXT("PropDetailHint", "How much set dressing is drawn: garden and roof clutter, farm and yard props, shop "
                                  "waste. High shows everything; Medium (default) and Low thin it out for speed. Bins, "
                                  "buildings and anything you can collect always stay."),
        {LOCTEXT("PLow", "Low"), LOCTEXT("PMedium", "Medium"), LOCTEXT("PHigh", "High")},
        [] { return Settings() ? int32(Settings()->PropDetail) : 1; },
        [this](int32 Index) {
            if (USorvoGameUserSettings* User = Settings())
            {
                // The clamp comes before the cast so that only the values 0 to 2 can end up in the
                // setting. The world is refreshed after the new level has been stored, since the
                // refresh call is not given the level.
                User->PropDetail = EPropDetailLevel(FMath::Clamp(Index, 0, 2));
                UGraphicsDetailSubsystem::RefreshForWorld(this);
            }
        });

    AddToggleRow(
        Column, LOCTEXT("PropShadows", "Small Prop Shadows"),
        LOCTEXT("PropShadowsHint", "Shadows from bins, garden ornaments, overhead wires, roof clutter and litter. Off "
                                   "(default) is noticeably faster."),
        [] { return Settings() ? Settings()->bSmallPropShadows : false; },
        [this](bool bOn) {
            if (USorvoGameUserSettings* User = Settings())
            {
                User->bSmallPropShadows = bOn;
                UGraphicsDetailSubsystem::RefreshForWorld(this);
            }
        });

    AddChoiceRow(
        Column, LOCTEXT("Trees", "Trees"),
        LOCTEXT("TreesHint", "Simple (default): solid low-poly trees and hedges, much cheaper to draw. Detailed: the "
                             "leafy trees, which cost a lot of graphics power."),
        {LOCTEXT("TreesSimple", "Simple"), LOCTEXT("TreesDetailed", "Detailed")},
        [] { return Settings() ? int32(Settings()->TreeQuality) : 0; },
        [this](int32 Index) {
            if (USorvoGameUserSettings* User = Settings())
            {
                // Works like the prop detail row but with two values: 0 is "Simple" and 1 is
                // "Detailed". The setting has to be written before the refresh.
                User->TreeQuality = ETreeQuality(FMath::Clamp(Index, 0, 1));
                UGraphicsDetailSubsystem::RefreshForWorld(this);
            }
        });

    AddToggleRow(
        Column, LOCTEXT("AutumnLeaves", "Autumn Leaves"),
        LOCTEXT("AutumnLeavesHint", "In autumn, leaves fall from the trees and gather into piles on the grass and "
                                    "roads, for road sweepers to clear. Off saves the thousands of extra leaves for a "
                                    "higher frame rate."),
        [] { return Settings() ? Settings()->bAutumnLeaves : true; },
        [](bool bOn) {
            if (USorvoGameUserSettings* User = Settings())
                User->bAutumnLeaves = bOn;
        });
}

// These buttons are bound by hand and not through AddToggleRow, because a click here has more to
// update than a selection: switching the map off greys out the corners, and it can change which
// radio positions are free.
void UOptionsWidget::BuildMinimapSection(UVerticalBox* Column)
{
    AddSectionTitle(WidgetTree, Column, LOCTEXT("MinimapSection", "MINIMAP"), FMargin(0.f, 0.f, 0.f, 10.f));

    UHorizontalBox* ShowRow = AddRow(Column, LOCTEXT("MinimapShow", "Minimap"), FMargin(0.f, 0.f, 0.f, 8.f));
    USorvoMenuButton* On = AddChoiceButton(ShowRow, LOCTEXT("MinimapOn", "On"));
    USorvoMenuButton* Off = AddChoiceButton(ShowRow, LOCTEXT("MinimapOff", "Off"));
    MinimapOnButton = On;
    MinimapOffButton = Off;
    for (const bool bShown : {true, false})
    {
        (bShown ? On : Off)->OnClicked().AddWeakLambda(this, [this, bShown] {
            if (USorvoGameUserSettings* User = Settings())
                User->bMinimapEnabled = bShown;
            // Both refreshes run after the setting is written. The first marks On or Off and
            // enables the corners; the second asks again which radio positions are available, as
            // the minimap takes up some of them.
            RefreshMinimapButtons();
            RefreshRadioPositionButtons();
        });
    }

    UHorizontalBox* CornerRow = AddRow(Column, FText::GetEmpty(), FMargin(0.f, 0.f, 0.f, 4.f));
    for (const EMinimapCorner Corner :
         {EMinimapCorner::TopLeft, EMinimapCorner::TopRight, EMinimapCorner::BottomLeft, EMinimapCorner::BottomRight})
    {
        USorvoMenuButton* Button = AddChoiceButton(CornerRow, UMinimapHUDWidget::CornerToText(Corner));
        Button->OnClicked().AddWeakLambda(this, [this, Corner] {
            if (USorvoGameUserSettings* User = Settings())
                User->MinimapCorner = Corner;
            RefreshMinimapButtons();
            RefreshRadioPositionButtons();
        });
        // The corner is kept beside its button so that RefreshMinimapButtons can compare it with
        // the stored one without relying on the order of the buttons.
        CornerButtons.Add({Corner, Button});
    }
    AddHint(Column,
            LOCTEXT("MinimapHint", "Which corner the minimap sits in. It moves itself clear of the other on-screen "
                                   "readouts. Press N while driving to choose what it shows."),
            FMargin(0.f, 4.f, 0.f, 4.f));
}

void UOptionsWidget::BuildRadioSection(UVerticalBox* Column)
{
    AddSectionTitle(WidgetTree, Column, LOCTEXT("RadioSection", "RADIO"), FMargin(0.f, 14.f, 0.f, 10.f));

    TWeakObjectPtr<UOptionsWidget> Self(this);
    AddToggleRow(
        Column, LOCTEXT("RadioHUD", "Radio"),
        LOCTEXT("RadioHUDHint", "Show the radio on screen while driving. Off hides it completely; the music carries "
                                "on and F2 still opens the radio."),
        [] { return Settings() ? Settings()->bRadioHUDEnabled : true; },
        [Self](bool bOn) {
            if (USorvoGameUserSettings* User = Settings())
                User->bRadioHUDEnabled = bOn;
            // The toggle row itself refreshes only the currency, choice and toggle buttons after a
            // click. The position buttons are not among them, so they have to be enabled or greyed
            // out from here.
            if (UOptionsWidget* Screen = Self.Get())
                Screen->RefreshRadioPositionButtons();
        });

    UHorizontalBox* Row = AddRow(Column, LOCTEXT("RadioPosition", "Radio Position"), FMargin(0.f, 0.f, 0.f, 4.f));
    for (const ERadioHUDPosition Position : {ERadioHUDPosition::LeftSide, ERadioHUDPosition::RightSide,
                                             ERadioHUDPosition::BottomLeft, ERadioHUDPosition::BottomRight})
    {
        USorvoMenuButton* Button = AddChoiceButton(Row, UVehicleRadioHUDWidget::PositionToText(Position));
        Button->OnClicked().AddWeakLambda(this, [this, Position] {
            USorvoGameUserSettings* User = Settings();
            // A place the minimap needs is refused even when a click reaches its disabled button.
            if (User && User->IsRadioHUDPositionAvailable(Position))
                User->RadioHUDPosition = Position;
            // Runs even when the position was refused, so the marking goes back to the position
            // that is in force.
            RefreshRadioPositionButtons();
        });
        RadioPositionButtons.Add({Position, Button});
    }
    AddHint(Column,
            LOCTEXT("RadioPositionHint", "Where the radio sits on screen. Places the minimap and its compass need are "
                                         "greyed out, and the radio steps aside by itself if the minimap ever moves "
                                         "into its spot."),
            FMargin(0.f, 2.f, 0.f, 4.f));
}

void UOptionsWidget::BuildGameplaySection(UVerticalBox* Column)
{
    AddSectionTitle(WidgetTree, Column, LOCTEXT("GameplaySection", "GAMEPLAY"), FMargin(0.f, 14.f, 0.f, 10.f));

    AddToggleRow(
        Column, LOCTEXT("DaySummary", "End-of-Day Summary"),
        LOCTEXT("DaySummaryHint", "Show the day's tally, grade and Zediv Iva's verdict when each day ends."),
        [] { return Settings() ? Settings()->bShowEndOfDaySummary : true; },
        [](bool bOn) {
            if (USorvoGameUserSettings* User = Settings())
                User->bShowEndOfDaySummary = bOn;
        });

    UHorizontalBox* CurrencyRow = AddRow(Column, LOCTEXT("Currency", "Currency"), FMargin(0.f, 0.f, 0.f, 4.f));
    // The buttons are made from the enum's own list, so an added currency gets a button without a
    // change here. If the enum data cannot be found, the loop does not run and the row stays
    // without buttons.
    const UEnum* CurrencyEnum = StaticEnum<ESorvoCurrency>();
    for (int32 Index = 0; CurrencyEnum && Index < CurrencyEnum->NumEnums(); ++Index)
    {
        const ESorvoCurrency Currency = ESorvoCurrency(CurrencyEnum->GetValueByIndex(Index));
        const FText Label = FText::Format(INVTEXT("{0} {1}"), FText::AsCultureInvariant(SymbolForCurrency(Currency)),
                                          DisplayNameForCurrency(Currency));
        USorvoMenuButton* Button = AddChoiceButton(CurrencyRow, Label);
        Button->OnClicked().AddWeakLambda(this, [this, Currency] {
            if (USorvoGameUserSettings* User = Settings())
                User->Currency = Currency;
            // Currency has its own array of buttons, but RefreshSelections handles it together
            // with the other rows, so this one call updates the marking.
            RefreshSelections();
        });
        CurrencyButtons.Add({Currency, Button});
    }
    AddHint(Column,
            LOCTEXT("CurrencyHint",
                    "Which symbol money is shown in. Only the display changes -- prices and savings stay the same."),
            ChoiceHintPadding);

    AddToggleRow(
        Column, LOCTEXT("RadioChatter", "Zediv Iva on the Radio"),
        LOCTEXT("RadioChatterHint", "Short radio comments from Zediv Iva when things happen out on the round."),
        [] { return Settings() ? Settings()->bRadioChatter : true; },
        [](bool bOn) {
            if (USorvoGameUserSettings* User = Settings())
                User->bRadioChatter = bOn;
        });
    AddToggleRow(
        Column, LOCTEXT("ChaseCamera", "Chase Camera"),
        LOCTEXT("ChaseCameraHint", "The camera swings back behind the vehicle when you stop moving the mouse, leans "
                                   "into turns and widens at speed. Off keeps the camera exactly where you leave it."),
        [] { return Settings() ? Settings()->bChaseCamera : true; },
        [](bool bOn) {
            if (USorvoGameUserSettings* User = Settings())
                User->bChaseCamera = bOn;
        });
    AddToggleRow(
        Column, LOCTEXT("ReversingGuides", "Reversing Guide Lines"),
        LOCTEXT("ReversingGuidesHint", "Coloured guide lines showing where the back of the vehicle will go, and how "
                                       "close the nearest obstacle is, while reversing slowly."),
        [] { return Settings() ? Settings()->bReversingGuides : true; },
        [](bool bOn) {
            if (USorvoGameUserSettings* User = Settings())
                User->bReversingGuides = bOn;
        });
    // Index 0 is Celsius and index 1 is Fahrenheit. The conjunction binds more tightly than the
    // conditional, so missing settings give 0 and mark Celsius.
    AddChoiceRow(
        Column, LOCTEXT("Temperature", "Temperature"),
        LOCTEXT("TemperatureHint", "The unit of the outside temperature shown on the edge of the minimap."),
        {LOCTEXT("Celsius", "°C Celsius"), LOCTEXT("Fahrenheit", "°F Fahrenheit")},
        [] { return Settings() && Settings()->bTemperatureFahrenheit ? 1 : 0; },
        [](int32 Index) {
            if (USorvoGameUserSettings* User = Settings())
                User->bTemperatureFahrenheit = Index == 1;
        });
}

void UOptionsWidget::BuildActions(UVerticalBox* Column)
{
    USizeBox* Spacer = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("Spacer"));
    Column->AddChildToVerticalBox(Spacer)->SetPadding(FMargin(0.f, 10.f, 0.f, 10.f));
    UHorizontalBox* Actions =
        WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("Actions"));
    Column->AddChildToVerticalBox(Actions);

    // Captures the local Actions box by reference, which is fine because the lambda is used only
    // inside this method. These buttons are not made selectable as the choice buttons are: they
    // start an action and have no state to show.
    auto AddAction = [&](const FText& Label) {
        USorvoMenuButton* Button = WidgetTree->ConstructWidget<USorvoMenuButton>(USorvoMenuButton::StaticClass());
        Button->SetActionStyle();
        Button->SetLabel(Label);
        UHorizontalBoxSlot* ButtonSlot = Actions->AddChildToHorizontalBox(Button);
        ButtonSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
        ButtonSlot->SetPadding(FMargin(4.f, 0.f, 4.f, 0.f));
        return Button;
    };
    USorvoMenuButton* Reset = AddAction(LOCTEXT("Reset", "Reset Sound & Radio to Defaults"));
    USorvoMenuButton* Back = AddAction(LOCTEXT("Back", "Back"));
    Reset->OnClicked().AddUObject(this, &UOptionsWidget::ResetSoundAndRadio);
    Back->OnClicked().AddUObject(this, &UOptionsWidget::HandleBackClicked);
    ResetButton = Reset;
    BackButton = Back;
}

// Gives null when there are no volume rows or when the first slider no longer exists.
UWidget* UOptionsWidget::NativeGetDesiredFocusTarget() const
{
    // The pad and the arrow keys start on the first volume slider.
    return VolumeRows.IsEmpty() ? nullptr : VolumeRows[0].Slider.Get();
}

// --- Showing values.

void UOptionsWidget::NativeOnActivated()
{
    // Values are read again on each activation, so changes made elsewhere while the screen was
    // closed show up. Sliders and their remembered values are set together before polling goes on;
    // otherwise the next tick could take an old slider position for a move by the player and store
    // it.
    Super::NativeOnActivated();
    SyncSliders();
    RefreshMinimapButtons();
    RefreshSelections();
    RefreshRadioPositionButtons();
}

void UOptionsWidget::NativeOnDeactivated()
{
    // A slider moved just before closing may not have rested long enough for PollSliders to apply
    // it. The setting itself was stored during the move, so only the apply step is made up for
    // here, once per pending slider. Saving comes after that.
    USorvoGameUserSettings* User = Settings();
    if (bViewDistancePending)
    {
        bViewDistancePending = false;
        UViewDistanceComponent::RefreshForPlayer(this);
    }
    if (bResolutionPending)
    {
        bResolutionPending = false;
        if (User)
            User->ApplyResolutionScale();
    }
    if (User)
        User->SaveSettings();
    Super::NativeOnDeactivated();
}

void UOptionsWidget::UpdateViewDistanceText(float Scale)
{
    SetValueText(ViewDistanceValueText, FormatViewDistanceText(Scale));
}

// Sets three things for each slider: its position, the value remembered for polling, and its
// label. Without settings the sliders show 100 percent volume, a scale of 1 and 100 percent
// resolution, and they are disabled, because PollSliders would not store a move.
void UOptionsWidget::SyncSliders()
{
    const USorvoGameUserSettings* User = Settings();
    for (FVolumeRow& Row : VolumeRows)
    {
        const float Volume = User ? User->GetVolume(Row.Category) : 1.f;
        if (USlider* Slider = Row.Slider.Get())
        {
            Slider->SetValue(Volume);
            Slider->SetIsEnabled(User != nullptr);
        }
        // Must be the same value that was given to the slider. If they differed by more than
        // 0.001, the next poll would count that as a move, store it and play a preview sound.
        Row.LastValue = Volume;
        SetValueText(Row.ValueText, FText::AsCultureInvariant(FormatVolumeText(Volume)));
    }

    const float Scale = User ? User->ViewDistanceScale : 1.f;
    if (USlider* Slider = ViewDistanceSlider.Get())
    {
        Slider->SetValue(Scale);
        Slider->SetIsEnabled(User != nullptr);
    }
    LastViewDistance = Scale;
    bViewDistancePending = false;
    UpdateViewDistanceText(Scale);

    const int32 Percent = User ? User->ResolutionScalePercent : 100;
    if (USlider* Slider = ResolutionScaleSlider.Get())
    {
        Slider->SetValue(float(Percent));
        Slider->SetIsEnabled(User != nullptr);
    }
    LastResolutionPercent = Percent;
    bResolutionPending = false;
    SetValueText(ResolutionScaleValueText, PercentText(Percent));
}

// Marks the currency, choice and toggle buttons purely from the stored values. It does not cover
// the minimap and radio position buttons, which have their own refresh methods.
void UOptionsWidget::RefreshSelections()
{
    const ESorvoCurrency Currency = GetCurrencySetting();
    for (const FCurrencyButton& Entry : CurrencyButtons)
        SetSelected(Entry.Button, Entry.Currency == Currency);

    for (const FChoiceRow& Row : ChoiceRows)
    {
        // A result of -1 equals no index, so the loop clears the marking of the whole row.
        const int32 Chosen = Row.Getter ? Row.Getter() : -1;
        for (int32 Index = 0; Index < Row.Buttons.Num(); ++Index)
            SetSelected(Row.Buttons[Index], Index == Chosen);
    }

    for (const FToggleRow& Row : ToggleRows)
    {
        const bool bOn = Row.Getter ? Row.Getter() : true;
        SetSelected(Row.OnButton, bOn);
        SetSelected(Row.OffButton, !bOn);
    }
}

void UOptionsWidget::RefreshMinimapButtons()
{
    const USorvoGameUserSettings* User = Settings();
    const bool bShown = User ? User->bMinimapEnabled : true;
    const EMinimapCorner Stored = User ? User->MinimapCorner : EMinimapCorner::TopRight;
    SetSelected(MinimapOnButton, bShown);
    SetSelected(MinimapOffButton, !bShown);
    for (const FCornerButton& Entry : CornerButtons)
    {
        // The stored corner stays marked while the minimap is off, and only the enabling changes.
        // The player can thus see where the map will be when it is switched on again.
        SetSelected(Entry.Button, Entry.Corner == Stored);
        SetEnabled(Entry.Button, bShown);
    }
}

void UOptionsWidget::RefreshRadioPositionButtons()
{
    const USorvoGameUserSettings* User = Settings();
    const bool bShown = User ? User->bRadioHUDEnabled : true;
    // Marks the adjusted position, which can differ from the stored one when the radio has had to
    // give way to the minimap. A click on the marked button is therefore not pointless: it stores
    // the position that is being shown.
    const ERadioHUDPosition Current = User ? User->GetAdjustedRadioHUDPosition() : ERadioHUDPosition::LeftSide;
    for (const FRadioPositionButton& Entry : RadioPositionButtons)
    {
        SetSelected(Entry.Button, Entry.Position == Current);
        const bool bAvailable = !User || User->IsRadioHUDPositionAvailable(Entry.Position);
        // A position can be picked only if the radio is shown and the place is free. Hiding the
        // radio greys out the entire row.
        SetEnabled(Entry.Button, bShown && bAvailable);
    }
}

// --- Slider polling.

void UOptionsWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    PollSliders();
}

// Compares each slider with the value seen last. Volumes are stored and mixed in the same tick.
// View distance and resolution are stored in the same tick too, but are applied only after the
// slider has rested for ApplyRestSeconds, so a drag does not trigger the apply step at every value
// it passes.
void UOptionsWidget::PollSliders()
{
    USorvoGameUserSettings* User = Settings();
    if (!User)
        return;
    const double Now = FPlatformTime::Seconds();

    bool bAnyVolumeChanged = false;
    TArray<EGameVolumeCategory> Moved;
    for (FVolumeRow& Row : VolumeRows)
    {
        const USlider* Slider = Row.Slider.Get();
        if (!Slider)
            continue;
        const float Value = Slider->GetValue();
        // The margin of 0.001 ignores tiny float differences and is far below the slider step of
        // 0.05, so a real step is not missed.
        if (FMath::Abs(Value - Row.LastValue) > 0.001f)
        {
            Row.LastValue = Value;
            Row.LastChangeTime = Now;
            User->SetVolume(Row.Category, Value);
            SetValueText(Row.ValueText, FText::AsCultureInvariant(FormatVolumeText(Value)));
            bAnyVolumeChanged = true;
            Moved.Add(Row.Category);
        }
    }
    // The mix is refreshed once after all moved volumes have been stored, not once per row. It has
    // to come before the preview loop, or the preview would still sound at the old volume.
    if (bAnyVolumeChanged)
        USorvoAudioMixSubsystem::RefreshVolumeMix(this);
    // The preview sounds while a slider moves, at the new volume (its own limit keeps a drag to a few).
    for (EGameVolumeCategory Category : Moved) UGameAudioSubsystem::PlayPreviewSound(this, Category);

    if (const USlider* Slider = ViewDistanceSlider.Get())
    {
        const float Value = Slider->GetValue();
        // Each further move sets the change time again, so the waiting time counts from the last
        // move. The apply branch is reached only in a tick without movement, and clearing the flag
        // there makes it run once.
        if (FMath::Abs(Value - LastViewDistance) > 0.001f)
        {
            LastViewDistance = Value;
            ViewDistanceChangeTime = Now;
            bViewDistancePending = true;
            User->SetViewDistanceScale(Value);
            UpdateViewDistanceText(Value);
        }
        else if (bViewDistancePending && Now - ViewDistanceChangeTime > ApplyRestSeconds)
        {
            bViewDistancePending = false;
            UViewDistanceComponent::RefreshForPlayer(this);
        }
    }

    if (const USlider* Slider = ResolutionScaleSlider.Get())
    {
        const int32 Percent = SnapResolutionPercent(Slider->GetValue());
        // The comparison uses the snapped percentage, so moves within one step do nothing: 71 and
        // 72.4 both give 70. Reaching 72.5 gives 75, which stores the new value and restarts the
        // wait.
        if (Percent != LastResolutionPercent)
        {
            ResolutionChangeTime = Now;
            LastResolutionPercent = Percent;
            bResolutionPending = true;
            User->ResolutionScalePercent = FMath::Clamp(Percent, 50, 100);
            SetValueText(ResolutionScaleValueText, PercentText(Percent));
        }
        else if (bResolutionPending && Now - ResolutionChangeTime > ApplyRestSeconds)
        {
            bResolutionPending = false;
            User->ApplyResolutionScale();
        }
    }
}

// --- Actions.

void UOptionsWidget::ResetSoundAndRadio()
{
    USorvoGameUserSettings* User = Settings();
    if (!User)
        return;
    // Both resets change only the settings object. The controls still show the old values until
    // the sync and refresh calls below have run.
    User->ResetVolumesToDefaults();
    User->ResetRadioHUDToDefaults();
    User->SaveSettings();
    SyncSliders();
    // Needed because the switch that shows the radio is an ordinary toggle row. The position
    // buttons are refreshed separately in the next call.
    RefreshSelections();
    RefreshRadioPositionButtons();
    // SyncSliders has already made the remembered volumes equal to the new ones, so PollSliders
    // will see no move and will not refresh the mix. Without this call the reset volumes would not
    // be passed on from here.
    USorvoAudioMixSubsystem::RefreshVolumeMix(this);
}

void UOptionsWidget::HandleBackClicked()
{
    // World, game instance and subsystem are looked up in turn, and if one is missing the click
    // does nothing. Nothing is saved here, as NativeOnDeactivated takes care of that.
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr)
        UI->PopScreen();
}

#undef LOCTEXT_NAMESPACE
