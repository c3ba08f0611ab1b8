/*
 * Builds a label and an icon row inside the button, and fits the label to the width the button is
 * given. The setters store their value first and touch the label if it exists; initialisation
 * applies what was stored. Layout then works in two steps: ComputeDesiredSize asks for the room of
 * the full-size label, and ArrangeChildren picks the font size that fits the room received.
 */
#include "Kelpmoor/UI/SorvoMenuButton.h"

#include "Engine/Audio/SoundBase.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Overlay.h"
#include "Engine/UI/OverlaySlot.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/UIViewport.h"
#include "Kelpmoor/Audio/GameAudioSubsystem.h"
#include "Kelpmoor/UI/SorvoActionButtonStyle.h"
#include "Kelpmoor/UI/SorvoCommonButtonStyle.h"
#include "Kelpmoor/UI/SorvoCompactButtonStyle.h"
#include "Kelpmoor/UI/SorvoGoButtonStyle.h"
#include "Kelpmoor/UI/SorvoStopButtonStyle.h"

KP_BEGIN_CLASS(USorvoMenuButton)
KP_PROPERTY(ClickSound, Editable)
KP_PROPERTY(LabelTextBlock, Plain)
KP_PROPERTY(IconRow, Plain)
KP_PROPERTY(PendingIcons, Plain)
KP_END_CLASS()

USorvoMenuButton::USorvoMenuButton()
{
    Style = USorvoCommonButtonStyle::StaticClass();
}

void USorvoMenuButton::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // An existing label means the button is built. A second pass would bind HandleClicked again
    // and play the sound twice per click.
    if (LabelTextBlock || !WidgetTree)
        return;

    UOverlay* LabelOverlay =
        WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), FName(TEXT("LabelOverlay")));
    WidgetTree->RootWidget = LabelOverlay;
    UHorizontalBox* LabelRow =
        WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("LabelRow")));
    UOverlaySlot* RowSlot = LabelOverlay->AddChildToOverlay(LabelRow);
    RowSlot->SetHorizontalAlignment(HAlign_Center);
    RowSlot->SetVerticalAlignment(VAlign_Center);

    LabelTextBlock =
        WidgetTree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass(), FName(TEXT("Label")));
    LabelTextBlock->SetJustification(ETextJustify::Center);
    LabelRow->AddChildToHorizontalBox(LabelTextBlock)->SetVerticalAlignment(VAlign_Center);
    IconRow = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("IconRow")));
    LabelRow->AddChildToHorizontalBox(IconRow)->SetVerticalAlignment(VAlign_Center);

    // Shows icons assigned before initialisation. A later change to PendingIcons needs its own
    // call to BuildIconRow.
    BuildIconRow();
    if (!PendingLabel.IsEmpty())
        LabelTextBlock->SetText(PendingLabel);
    FSlateFontInfo Font = LabelTextBlock->GetFont();
    // The fallback of 18 must match GetWantedFontSize, or the first layout would resize the label
    // and ask for another layout.
    Font.Size = PendingFontSize.IsSet() ? PendingFontSize.GetValue() : 18.f;
    LabelTextBlock->SetFont(Font);
    OnClicked().AddUObject(this, &USorvoMenuButton::HandleClicked);
}

double USorvoMenuButton::MeasureLabel(float FontSize) const
{
    if (!LabelTextBlock)
        return 0.0;
    FSlateFontInfo Font = LabelTextBlock->GetFont();
    Font.Size = FontSize;
    return FUIFontMeasure::Get().MeasureLineWidth(LabelTextBlock->GetText().ToString(), Font);
}

FVector2D USorvoMenuButton::ComputeDesiredSize(float LayoutScale) const
{
    FVector2D Size = Super::ComputeDesiredSize(LayoutScale);
    // The base size was taken with the label as it is now, perhaps shrunk. If the text is 100 wide
    // at the current 9 points and 200 at the wanted 18, 100 is added. Without this a shrunk button
    // would ask for its shrunk width and might never grow back.
    if (LabelTextBlock && LabelTextBlock->GetFont().Size < GetWantedFontSize())
        Size.X += MeasureLabel(GetWantedFontSize()) - MeasureLabel(LabelTextBlock->GetFont().Size);
    return Size;
}

void USorvoMenuButton::ArrangeChildren(const FGeometry& MyGeometry)
{
    if (LabelTextBlock)
    {
        const double IconsWidth = IconRow ? IconRow->GetDesiredSize().X : 0.0;
        // What is left for the text once the padding and the icons have taken their share.
        const double Room = MyGeometry.GetLocalSize().X - GetPadding().GetDesiredSize().X - IconsWidth;
        const float Wanted = GetWantedFontSize();
        const double Natural = MeasureLabel(Wanted);
        // Starts from the wanted size, not the current one, so a widened button gets its full-size
        // label back. With 18 wanted, a natural width of 130 and room for 100, 36 * 100 / 130 is
        // 27.7, floored to 27 and halved to 13.5. With room for 60 the same sum gives 8, raised to
        // the minimum of 9.
        float Size = Wanted;
        // Shrunk in half-point steps, to no less than half the size.
        if (Room > 0.0 && Natural > Room)
            Size = FMath::Max(Wanted * 0.5f, FMath::FloorToFloat(float(2.0 * Wanted * Room / Natural)) * 0.5f);
        // Relayout is requested just when the size changes. The size follows from the room and the
        // wanted size, so another pass with the same room finds nothing to do; asking regardless
        // would keep the layout running for ever.
        if (Size != LabelTextBlock->GetFont().Size)
        {
            FSlateFontInfo Font = LabelTextBlock->GetFont();
            Font.Size = Size;
            LabelTextBlock->SetFont(Font);
            FUIViewport::Get().RequestRelayout();
        }
    }
    Super::ArrangeChildren(MyGeometry);
}

void USorvoMenuButton::HandleClicked()
{
    if (ClickSound)
    {
        UGameplayStatics::PlaySound2D(this, ClickSound, 1.f, 1.f, 0.f);
        return;
    }
    UGameAudioSubsystem::PlayUIClick(this);
}

void USorvoMenuButton::SetLabel(const FText& InLabel)
{
    PendingLabel = InLabel;
    if (LabelTextBlock)
        LabelTextBlock->SetText(InLabel);
}

void USorvoMenuButton::SetFontSize(float NewSize)
{
    // Kept even when the label exists, because layout treats it as the full size to shrink from.
    PendingFontSize = NewSize;
    if (!LabelTextBlock)
        return;
    FSlateFontInfo Font = LabelTextBlock->GetFont();
    Font.Size = NewSize;
    LabelTextBlock->SetFont(Font);
}

void USorvoMenuButton::SetActionStyle()
{
    SetStyle(USorvoActionButtonStyle::StaticClass());
    SetFontSize(13.f);
}

void USorvoMenuButton::SetGoStyle()
{
    SetStyle(USorvoGoButtonStyle::StaticClass());
    SetFontSize(13.f);
}

void USorvoMenuButton::SetStopStyle()
{
    SetStyle(USorvoStopButtonStyle::StaticClass());
    SetFontSize(13.f);
}

void USorvoMenuButton::SetChoiceStyle()
{
    SetStyle(USorvoCompactButtonStyle::StaticClass());
    SetFontSize(12.f);
    // The button's own minimums, set to the same values as the compact style's.
    MinWidth = 0;
    MinHeight = 30;
}

void USorvoMenuButton::BuildIconRow()
{
    if (!IconRow)
        return;
    // Cleared first, so calling this again after PendingIcons changes does not show the old icons
    // twice.
    IconRow->ClearChildren();
    for (int32 Index = 0; Index < PendingIcons.Num(); ++Index)
    {
        USizeBox* Box = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
        Box->SetWidthOverride(IconSize);
        Box->SetHeightOverride(IconSize);
        UImage* Icon = WidgetTree->ConstructWidget<UImage>(UImage::StaticClass());
        // False stops the brush taking the texture's own size; the box sets it to IconSize.
        Icon->SetBrushFromTexture(PendingIcons[Index], false);
        Box->SetContent(Icon);
        UHorizontalBoxSlot* IconSlot = IconRow->AddChildToHorizontalBox(Box);
        IconSlot->SetVerticalAlignment(VAlign_Center);
        // The first icon stands 8 from the label and the others 3 apart, so three icons of 20 take
        // 8 + 20 + 3 + 20 + 3 + 20 = 74.
        IconSlot->SetPadding(FMargin(Index == 0 ? 8.f : 3.f, 0.f, 0.f, 0.f));
    }
}
