#include "Kelpmoor/UI/HUD/PhotoModeHUDWidget.h"

#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/UI/HUD/PhotoModeSettings.h"
#include "Kelpmoor/UI/UIHelpers.h"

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

namespace
{
const FLinearColor PanelColor(0.02f, 0.03f, 0.04f, 0.72f);

UBorder* MakePanel(UWidgetTree* Tree, UCanvasPanel* Root, const TCHAR* Name, const FAnchors& Anchors, const FVector2D& Alignment,
                   const FVector2D& Position, UWidget* Content)
{
    UBorder* Panel = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(Name));
    Panel->SetBrush(SorvoUI::MakeRoundedBrush(PanelColor, 8.f, FLinearColor(1.f, 1.f, 1.f, 0.15f), 1.f));
    Panel->SetPadding(FMargin(16.f, 10.f, 16.f, 10.f));
    if (Content) Panel->SetContent(Content);
    UCanvasPanelSlot* Slot = Root->AddChildToCanvas(Panel);
    Slot->SetAnchors(Anchors);
    Slot->SetAlignment(Alignment);
    Slot->SetPosition(Position);
    Slot->SetAutoSize(true);
    Panel->SetVisibility(ESlateVisibility::Collapsed);
    return Panel;
}

void Show(UWidget* Widget, bool bShown)
{
    if (Widget) Widget->SetVisibility(bShown ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
}
} // namespace

UCommonTextBlock* UPhotoModeHUDWidget::MakeText(float FontSize, const FLinearColor& Color, bool bBold, bool bShadow)
{
    UCommonTextBlock* Block = WidgetTree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass());
    Block->SetColorAndOpacity(FSlateColor(Color));
    FSlateFontInfo Font = Block->GetFont();
    Font.Size = FontSize;
    if (bBold) Font.TypefaceFontName = FName(TEXT("Bold"));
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
    if (!WidgetTree || TitleBox) return;
    UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Root;
    SetVisibility(ESlateVisibility::HitTestInvisible);
    const UPhotoModeSettings* Settings = GetDefault<UPhotoModeSettings>();

    // The flash lies under everything else and covers the screen.
    FlashPanel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("FlashPanel")));
    FlashPanel->SetBrush(MakeColorBrush(FLinearColor(1.f, 1.f, 1.f, 0.85f)));
    UCanvasPanelSlot* FlashSlot = Root->AddChildToCanvas(FlashPanel);
    FlashSlot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
    FlashSlot->SetOffsets(FMargin(0.f));
    FlashPanel->SetVisibility(ESlateVisibility::Collapsed);

    ShotText = MakeText(20.f, FLinearColor::White, true, true);
    TitleBox = MakePanel(WidgetTree, Root, TEXT("TitleBox"), FAnchors(0.5f, 0.f), FVector2D(0.5, 0.0), FVector2D(0.0, 24.0), ShotText);

    HelpText = MakeText(13.f, FLinearColor(0.92f, 0.94f, 0.96f, 1.f), false, true);
    HelpPanel = MakePanel(WidgetTree, Root, TEXT("HelpPanel"), FAnchors(0.f, 1.f), FVector2D(0.0, 1.0), FVector2D(24.0, -24.0), HelpText);

    UVerticalBox* BrandLines = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("BrandLines")));
    BrandText = MakeText(30.f, FLinearColor::White, true, true);
    BrandText->SetText(Settings->BrandText);
    BrandSubText = MakeText(14.f, FLinearColor(1.f, 0.82f, 0.25f, 1.f), true, true);
    BrandSubText->SetText(Settings->HighlightTitleText);
    BrandSubText->SetVisibility(ESlateVisibility::Collapsed);
    BrandLines->AddChildToVerticalBox(BrandText);
    BrandLines->AddChildToVerticalBox(BrandSubText);
    BrandBox = MakePanel(WidgetTree, Root, TEXT("BrandBox"), FAnchors(1.f, 1.f), FVector2D(1.0, 1.0), FVector2D(-24.0, -24.0), BrandLines);
    BrandBox->SetBrush(MakeColorBrush(FLinearColor(0.f, 0.f, 0.f, 0.f), ESlateBrushDrawType::NoDrawType));

    OfferText = MakeText(16.f, FLinearColor(1.f, 0.86f, 0.3f, 1.f), true, true);
    OfferPanel = MakePanel(WidgetTree, Root, TEXT("OfferPanel"), FAnchors(0.5f, 0.78f), FVector2D(0.5, 0.5), FVector2D(0.0, 0.0), OfferText);

    ToastText = MakeText(16.f, FLinearColor::White, true, true);
    ToastPanel = MakePanel(WidgetTree, Root, TEXT("ToastPanel"), FAnchors(0.5f, 0.88f), FVector2D(0.5, 0.5), FVector2D(0.0, 0.0), ToastText);
    Refresh();
}

void UPhotoModeHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    const bool bWasShowing = OfferSecondsLeft > 0.f || ToastSecondsLeft > 0.f || FlashSecondsLeft > 0.f;
    if (!bWasShowing) return;
    OfferSecondsLeft = FMath::Max(0.f, OfferSecondsLeft - InDeltaTime);
    ToastSecondsLeft = FMath::Max(0.f, ToastSecondsLeft - InDeltaTime);
    FlashSecondsLeft = FMath::Max(0.f, FlashSecondsLeft - InDeltaTime);
    if (FlashPanel && FlashSecondsLeft > 0.f) FlashPanel->SetRenderOpacity(FMath::Clamp(FlashSecondsLeft / 0.35f, 0.f, 1.f));
    Refresh();
}

void UPhotoModeHUDWidget::Refresh()
{
    Show(TitleBox, bInteractive && !bCapturing);
    Show(HelpPanel, bInteractive && bShowHelp && !bCapturing);
    Show(BrandBox, bShowBrand && (bInteractive || bCapturing));
    Show(OfferPanel, OfferSecondsLeft > 0.f && !bInteractive && !bCapturing);
    Show(ToastPanel, ToastSecondsLeft > 0.f && !bCapturing);
    Show(FlashPanel, FlashSecondsLeft > 0.f && !bCapturing);
}

void UPhotoModeHUDWidget::ShowToast(const FText& Text, float Seconds)
{
    if (ToastText) ToastText->SetText(Text);
    ToastSecondsLeft = Seconds;
    Refresh();
}

void UPhotoModeHUDWidget::ShowOffer(const FText& Text, float Seconds)
{
    if (OfferText) OfferText->SetText(Text);
    OfferSecondsLeft = Seconds;
    Refresh();
}

void UPhotoModeHUDWidget::ShowFlash(float Seconds)
{
    FlashSecondsLeft = Seconds;
    if (FlashPanel) FlashPanel->SetRenderOpacity(1.f);
    Refresh();
}

void UPhotoModeHUDWidget::SetCaptureMode(bool bBrand, bool bHighlight)
{
    bShowBrand = bBrand;
    Show(BrandSubText, bHighlight);
}
