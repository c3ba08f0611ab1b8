/*
 * Builds the overlay's widget tree once, then works out what each panel shows from a few flags and
 * three countdown timers. The Show methods load a timer, restore the panel's opacity and call
 * UpdateLayout; NativeTick runs the timers down, fades the panels and calls UpdateLayout when one
 * runs out. UpdateLayout is where flags and timers turn into visibility. Code that writes
 * bFreeMode, bShowHelp or bCapturing directly has to call it afterwards, because the tick does so
 * only at the end of a timer.
 */
#include "Kelpmoor/UI/HUD/PhotoModeHUDWidget.h"

#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/UI/HUD/PhotoModeSettings.h"
#include "Kelpmoor/UI/UIHelpers.h"

#define LOCTEXT_NAMESPACE "PhotoMode"

KP_BEGIN_CLASS(UPhotoModeHUDWidget)
KP_REFERENCE(TitleBox, Plain)
KP_REFERENCE(ShotText, Plain)
KP_REFERENCE(HelpPanel, Plain)
KP_REFERENCE(HelpText, Plain)
KP_REFERENCE(BrandBox, Plain)
KP_REFERENCE(BrandText, Plain)
KP_REFERENCE(BrandSubText, Plain)
KP_REFERENCE(OfferPanel, Plain)
KP_REFERENCE(OfferText, Plain)
KP_REFERENCE(ToastPanel, Plain)
KP_REFERENCE(ToastText, Plain)
KP_REFERENCE(FlashPanel, Plain)
KP_END_CLASS()

namespace {
// Anchor is a fraction of the screen and Alignment the point of the widget that sits on it. The
// toast's (0.5, 0.86) with (0.5, 1.0) pins its bottom centre at 86 % of the height, so a taller
// toast grows upwards. The widget starts collapsed and waits for UpdateLayout.
void PlacePhotoPanel(UCanvasPanel* Root, UWidget* Widget, const FVector2D& Anchor, const FVector2D& Alignment)
{
    UCanvasPanelSlot* Slot = Root->AddChildToCanvas(Widget);
    Slot->SetAnchors(FAnchors(float(Anchor.X), float(Anchor.Y)));
    Slot->SetAlignment(Alignment);
    Slot->SetPosition(FVector2D(0.0, 0.0));
    Slot->SetAutoSize(true);
    Widget->SetVisibility(ESlateVisibility::Collapsed);
}

UBorder* MakePhotoPanel(UWidgetTree* Tree, const TCHAR* Name, const FSlateBrush& Brush, const FMargin& Padding,
                        UWidget* Content)
{
    UBorder* Panel = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(Name));
    Panel->SetBrush(Brush);
    Panel->SetPadding(Padding);
    if (Content)
        Panel->SetContent(Content);
    return Panel;
}

void AddPhotoLine(UVerticalBox* Box, UCommonTextBlock* Line, EHorizontalAlignment Alignment, ETextJustify::Type Justify)
{
    // Justification places the lines of text inside the block, the slot's alignment places the
    // block inside the box; short lines need the second to reach the right edge.
    Line->SetJustification(Justify);
    Box->AddChildToVerticalBox(Line)->SetHorizontalAlignment(Alignment);
}

void ShowPhotoPanel(UWidget* Widget, bool bShown)
{
    // HitTestInvisible draws the panel but lets the mouse through. The null check lets the setters
    // run before the tree is built.
    if (Widget)
        Widget->SetVisibility(bShown ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
}

// One fade step of an offer or the toast: counts down and fades the panel over its last 0.4 s. True when
// it ended in this step.
bool FadePhotoPanel(float& SecondsLeft, UWidget* Panel, float Dt)
{
    // A timer already at zero returns false, so the end of a fade is reported in one step only and
    // the layout isn't redone each frame.
    if (SecondsLeft <= 0.f)
        return false;
    SecondsLeft -= Dt;
    if (SecondsLeft > 0.f)
    {
        // 2.5 is 1 / 0.4: with 0.2 s left the opacity is 0.5, and with more than 0.4 s left the
        // clamp holds it at 1.
        if (Panel)
            Panel->SetRenderOpacity(FMath::Clamp(SecondsLeft * 2.5f, 0.f, 1.f));
        return false;
    }
    SecondsLeft = 0.f;
    return true;
}
} // namespace

UCommonTextBlock* UPhotoModeHUDWidget::MakeText(float FontSize, const FLinearColor& Color, bool bBold, bool bShadow)
{
    UCommonTextBlock* Block = WidgetTree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass());
    Block->SetColorAndOpacity(FSlateColor(Color));
    // Font is a copy, so the size and typeface take effect only through SetFont below.
    FSlateFontInfo Font = Block->GetFont();
    Font.Size = FontSize;
    Font.TypefaceFontName = FName(bBold ? TEXT("Bold") : TEXT("Regular"));
    Block->SetFont(Font);
    if (bShadow)
    {
        Block->SetShadowOffset(FVector2D(1.5, 1.5));
        Block->SetShadowColorAndOpacity(FLinearColor(0.f, 0.f, 0.f, 0.75f));
    }
    return Block;
}

void UPhotoModeHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // TitleBox doubles as the mark that the tree exists; a second pass would replace the root and
    // all the panel pointers.
    if (!WidgetTree || TitleBox)
        return;
    UCanvasPanel* Root =
        WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Root;
    const UPhotoModeSettings* Settings = GetDefault<UPhotoModeSettings>();

    // The flash lies under everything else and covers the screen; it is drawn only while it fades.
    FlashPanel = MakePhotoPanel(WidgetTree, TEXT("Flash"), MakeColorBrush(FLinearColor::White), FMargin(0.f), nullptr);
    // Anchors from 0 to 1 with zero offsets stretch the flash over the whole canvas.
    // PlacePhotoPanel would size it to its content, and it has none.
    UCanvasPanelSlot* FlashSlot = Root->AddChildToCanvas(FlashPanel);
    FlashSlot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
    FlashSlot->SetOffsets(FMargin(0.f));
    FlashPanel->SetRenderOpacity(0.f);
    FlashPanel->SetVisibility(ESlateVisibility::Collapsed);

    TitleBox = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("TitleBox")));
    UCommonTextBlock* Title = MakeText(22.f, FLinearColor::White, true, true);
    Title->SetText(LOCTEXT("Title", "PHOTO MODE"));
    AddPhotoLine(TitleBox, Title, HAlign_Center, ETextJustify::Center);
    ShotText = MakeText(13.f, FLinearColor(1.f, 0.85f, 0.35f, 1.f), false, true);
    AddPhotoLine(TitleBox, ShotText, HAlign_Center, ETextJustify::Center);
    PlacePhotoPanel(Root, TitleBox, FVector2D(0.5, 0.03), FVector2D(0.5, 0.0));

    HelpText = MakeText(12.f, FLinearColor(0.92f, 0.92f, 0.92f, 1.f), false, false);
    HelpPanel =
        MakePhotoPanel(WidgetTree, TEXT("Help"), SorvoUI::MakeRoundedBrush(FLinearColor(0.f, 0.f, 0.f, 0.55f), 6.f),
                       FMargin(14.f, 10.f, 14.f, 10.f), HelpText);
    PlacePhotoPanel(Root, HelpPanel, FVector2D(0.015, 0.97), FVector2D(0.0, 1.0));

    BrandBox = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("BrandBox")));
    BrandText = MakeText(20.f, FLinearColor::White, true, true);
    BrandText->SetText(Settings->BrandText);
    AddPhotoLine(BrandBox, BrandText, HAlign_Right, ETextJustify::Right);
    BrandSubText = MakeText(12.f, FLinearColor(1.f, 0.82f, 0.25f, 1.f), true, true);
    BrandSubText->SetText(Settings->HighlightTitleText);
    // The second line has its own visibility inside BrandBox, changed by SetBrandMark and left
    // alone by UpdateLayout.
    BrandSubText->SetVisibility(ESlateVisibility::Collapsed);
    AddPhotoLine(BrandBox, BrandSubText, HAlign_Right, ETextJustify::Right);
    PlacePhotoPanel(Root, BrandBox, FVector2D(0.985, 0.965), FVector2D(1.0, 1.0));

    OfferText = MakeText(15.f, FLinearColor(1.f, 0.85f, 0.35f, 1.f), true, false);
    OfferPanel = MakePhotoPanel(WidgetTree, TEXT("Offer"),
                                SorvoUI::MakeRoundedBrush(FLinearColor(0.05f, 0.05f, 0.05f, 0.72f), 6.f,
                                                          FLinearColor(1.f, 0.8f, 0.25f, 0.9f), 2.f),
                                FMargin(18.f, 8.f, 18.f, 8.f), OfferText);
    PlacePhotoPanel(Root, OfferPanel, FVector2D(0.5, 0.14), FVector2D(0.5, 0.0));

    ToastText = MakeText(13.f, FLinearColor::White, false, false);
    ToastPanel =
        MakePhotoPanel(WidgetTree, TEXT("Toast"), SorvoUI::MakeRoundedBrush(FLinearColor(0.f, 0.f, 0.f, 0.65f), 6.f),
                       FMargin(16.f, 8.f, 16.f, 8.f), ToastText);
    PlacePhotoPanel(Root, ToastPanel, FVector2D(0.5, 0.86), FVector2D(0.5, 1.0));

    SetVisibility(ESlateVisibility::HitTestInvisible);
    // Applies flags and timers that were set before the tree existed.
    UpdateLayout();
}

void UPhotoModeHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    if (OfferSecondsLeft <= 0.f && ToastSecondsLeft <= 0.f && FlashSecondsLeft <= 0.f)
        return;
    // A negative frame time counts as zero. With the cap of 0.1 s a flash of 0.35 s takes at least
    // four steps: 0.25, 0.15, 0.05, then done.
    const float Dt = FMath::Min(FMath::Max(InDeltaTime, 0.f), MaxFadeStep);
    bool bEnded = FadePhotoPanel(OfferSecondsLeft, OfferPanel, Dt);
    // The |= runs the toast's step even when the offer has just ended; a short-circuiting || would
    // skip it for that frame.
    bEnded |= FadePhotoPanel(ToastSecondsLeft, ToastPanel, Dt);
    if (FlashSecondsLeft > 0.f)
    {
        FlashSecondsLeft -= Dt;
        // Halfway through, with 0.175 s left, this gives 0.5 * 0.85 = 0.425.
        if (FlashPanel)
            FlashPanel->SetRenderOpacity(FMath::Clamp(FlashSecondsLeft / FlashSeconds, 0.f, 1.f) * FlashPeakOpacity);
        if (FlashSecondsLeft <= 0.f)
        {
            FlashSecondsLeft = 0.f;
            UpdateLayout();
            // The layout is already up to date here, also for an offer or toast that ended in this
            // same frame.
            return;
        }
    }
    if (bEnded)
        UpdateLayout();
}

void UPhotoModeHUDWidget::UpdateLayout()
{
    // A capture hides every panel but the brand mark, which also shows in a highlight's capture
    // outside free mode. The timers keep running while their panels are hidden, so an offer may
    // run out unseen.
    ShowPhotoPanel(TitleBox, bFreeMode && !bCapturing);
    ShowPhotoPanel(HelpPanel, bFreeMode && bShowHelp && !bCapturing);
    ShowPhotoPanel(BrandBox, bShowBrand && (bFreeMode || bCapturing));
    ShowPhotoPanel(OfferPanel, OfferSecondsLeft > 0.f && !bFreeMode && !bCapturing);
    ShowPhotoPanel(ToastPanel, ToastSecondsLeft > 0.f && !bCapturing);
    ShowPhotoPanel(FlashPanel, FlashSecondsLeft > 0.f && !bCapturing);
}

void UPhotoModeHUDWidget::SetBrandMark(bool bShow, bool bShowSubline)
{
    bShowBrand = bShow;
    ShowPhotoPanel(BrandSubText, bShowSubline);
    UpdateLayout();
}

void UPhotoModeHUDWidget::ShowToast(const FText& Text, float Seconds)
{
    if (ToastText)
        ToastText->SetText(Text);
    ToastSecondsLeft = Seconds;
    // The last fade left the panel almost transparent. A new toast replaces the running one and
    // starts its time afresh.
    if (ToastPanel)
        ToastPanel->SetRenderOpacity(1.f);
    UpdateLayout();
}

void UPhotoModeHUDWidget::ShowOffer(const FText& Text, float Seconds)
{
    if (OfferText)
        OfferText->SetText(Text);
    OfferSecondsLeft = Seconds;
    if (OfferPanel)
        OfferPanel->SetRenderOpacity(1.f);
    UpdateLayout();
}

void UPhotoModeHUDWidget::ShowFlash(float Seconds)
{
    // The timer is set before UpdateLayout, which collapses the flash at zero. During a capture
    // the flash stays hidden until bCapturing is cleared and the layout is updated.
    FlashSecondsLeft = Seconds;
    if (FlashPanel)
        FlashPanel->SetRenderOpacity(FlashPeakOpacity);
    UpdateLayout();
}

#undef LOCTEXT_NAMESPACE
