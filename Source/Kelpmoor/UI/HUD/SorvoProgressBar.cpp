/*
 * Paints a progress bar with a shaded fill and a layer of marks on top, and can swap an ordinary
 * bar for one. SynchronizeProperties puts the shared gradient into the style, and RebuildWidget
 * stacks the fill and the marks in an overlay. OnPaint goes through that overlay, whose first
 * layer calls back into the bar's PaintBar.
 */
#include "Kelpmoor/UI/HUD/SorvoProgressBar.h"

#include "Engine/Render/Texture2D.h"
#include "Engine/UI/PanelWidget.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/UI/HUD/SorvoProgressBarMarks.h"

#include <algorithm>

KP_IMPLEMENT_CLASS(USorvoProgressBar)

// The bar's own painting as the overlay's first layer.
class SSorvoProgressBarFill : public SLeafWidget
{
public:
    TWeakObjectPtr<USorvoProgressBar> OwnerBar;

    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override
    {
        // Calls PaintBar and not OnPaint, which would paint the overlay again and recurse without
        // end. The weak pointer lets the layer draw nothing once the bar is gone.
        USorvoProgressBar* Bar = OwnerBar.Get();
        return Bar ? Bar->PaintBar(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled)
                   : LayerId;
    }
};

UTexture2D* GetProgressBarGradientTexture()
{
    static TWeakObjectPtr<UTexture2D> Cached;
    static UTexture2D* Kept = nullptr;
    // The weak pointer decides whether the texture can be reused; if it has been destroyed, a new
    // one is built and both statics are replaced.
    if (UTexture2D* Existing = Cached.Get()) return Existing;
    UTexture2D* Texture = UTexture2D::CreateTransient(1, 64, FName(TEXT("T_SorvoProgressBarGradient")));
    if (!Texture || Texture->Pixels.Num() != 64) return nullptr;
    Texture->SRGB = true;
    Texture->Filter = TF_Bilinear;
    Texture->AddressX = TA_Clamp;
    Texture->AddressY = TA_Clamp;
    for (int32 Row = 0; Row < 64; ++Row)
    {
        // The highlight fades out by row 13. Together the two lines give 1.12 - Row / 63 up to
        // there, capped at 1, so rows 0 to 7 are white and row 8 is about 0.99. After that the
        // shade alone falls to 0.6 at row 63.
        const float Highlight = std::clamp(1.f - float(Row) * 5.f / 63.f, 0.f, 1.f);
        const float Grey = std::min(1.f, Highlight * 0.12f + 1.f - float(Row) * 0.4f / 63.f);
        // Encodes the linear grey as sRGB, matching the SRGB flag set on the texture.
        FColor Pixel = FLinearColor(Grey, Grey, Grey, 1.f).ToFColor(true);
        Pixel.A = 255;
        Texture->Pixels[Row] = Pixel;
    }
    Texture->SetFlags(RF_Standalone);
    Kept = Texture;
    Cached = Texture;
    return Kept;
}

void USorvoProgressBar::ReleaseSlateResources(bool bReleaseChildren)
{
    Super::ReleaseSlateResources(bReleaseChildren);
    MyOverlay.reset();
}

void USorvoProgressBar::SynchronizeProperties()
{
    // The comparison makes the swap happen once per style. The old tint is carried over, so the
    // grey gradient shades the bar's own colour, and the swap precedes the base call so that it
    // works with the new brush.
    if (UTexture2D* Gradient = GetProgressBarGradientTexture(); Gradient && WidgetStyle.FillImage.GetResourceObject() != Gradient)
    {
        FProgressBarStyle Style = WidgetStyle;
        FSlateBrush Fill;
        Fill.DrawAs = ESlateBrushDrawType::Image;
        Fill.SetResourceObject(Gradient);
        Fill.TintColor = WidgetStyle.FillImage.TintColor;
        Style.FillImage = Fill;
        SetWidgetStyle(Style);
    }
    Super::SynchronizeProperties();
}

TSharedPtr<SWidget> USorvoProgressBar::RebuildWidget()
{
    auto Fill = std::make_shared<SSorvoProgressBarFill>();
    Fill->OwnerBar = this;
    auto Marks = std::make_shared<SSorvoProgressBarMarks>();
    Marks->OwnerBar = this;
    Marks->SetVisibility(ESlateVisibility::HitTestInvisible);
    auto Overlay = std::make_shared<SOverlay>();
    // Slots paint in the order they are added, so the marks must follow the fill to lie on top.
    Overlay->AddSlot(Fill);
    Overlay->AddSlot(Marks);
    MyOverlay = Overlay;
    return MyOverlay;
}

int32 USorvoProgressBar::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                                 FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                                 bool bParentEnabled)
{
    // Makes sure the overlay has been built before it is used; without one the bar paints itself,
    // unmarked.
    TakeWidget();
    if (!MyOverlay) return PaintBar(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
    return MyOverlay->OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}

void ReplaceWidgetInSlot(UWidget* OldWidget, UWidget* NewWidget)
{
    if (!OldWidget || !OldWidget->Slot || !NewWidget) return;
    OldWidget->ReplaceWidgetInSlot(NewWidget);
}

// Returns the bar to use from now on, so callers must replace their pointer with the result. A
// null bar, one already of this class or one placed nowhere in the tree comes back unchanged.
UProgressBar* ReplaceWithSorvoProgressBar(UWidgetTree* WidgetTree, UProgressBar* Bar)
{
    if (!WidgetTree || !Bar || Cast<USorvoProgressBar>(Bar)) return Bar;
    const bool bRoot = WidgetTree->RootWidget == Bar;
    if (!Bar->GetParent() && !bRoot) return Bar;
    USorvoProgressBar* NewBar = WidgetTree->ConstructWidget<USorvoProgressBar>(USorvoProgressBar::StaticClass());
    NewBar->SetWidgetStyle(Bar->WidgetStyle);
    NewBar->SetBarFillType(Bar->BarFillType);
    // The engine's bar has no separate fill style or border padding, nor bound attributes: the style
    // and the fields below are all it holds.
    NewBar->SetFillColorAndOpacity(Bar->FillColorAndOpacity);
    NewBar->SetPercent(Bar->GetPercent());
    NewBar->SetIsMarquee(Bar->bIsMarquee);
    NewBar->SetVisibility(Bar->GetVisibility());
    NewBar->SetRenderOpacity(Bar->GetRenderOpacity());
    NewBar->SetRenderTransform(Bar->RenderTransform);
    NewBar->SetRenderTransformPivot(Bar->RenderTransformPivot);
    // A root widget has no parent slot to swap in, so the tree's root pointer is changed instead.
    if (!Bar->GetParent())
        WidgetTree->RootWidget = NewBar;
    else
        ReplaceWidgetInSlot(Bar, NewBar);
    return NewBar;
}
