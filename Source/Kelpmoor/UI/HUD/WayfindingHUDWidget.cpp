/*
 * Builds and drives the on-screen guidance: a card at the right edge with a turning arrow and the
 * objective's texts, and a pool of markers for the targets. The widget tree is made once at
 * initialisation; after that each tick reads the subsystem's level and targets and updates or
 * collapses the card and the markers. The first target feeds the card, which is restyled when a
 * key made from that target changes, while the arrow is animated on each update. Placing the card
 * runs on a slower timer and moves it clear of the vehicle displays and the minimap.
 */
#include "Kelpmoor/UI/HUD/WayfindingHUDWidget.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Render/WidgetLayoutLibrary.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/FontMeasure.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/SlateBrush.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/WrapBox.h"
#include "Engine/UI/WrapBoxSlot.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"
#include "Kelpmoor/UI/HUD/WayfindingSettings.h"
#include "Kelpmoor/UI/HUD/WayfindingSubsystem.h"
#include "Kelpmoor/UI/HUDAutoLayout.h"
#include "Kelpmoor/UI/UIHelpers.h"

#include <algorithm>
#include <cmath>

// LOCTEXT takes its namespace from this macro, so changing it changes the identity of the texts
// below for translation. It is undefined again at the end so that it cannot reach other code in
// the same compilation unit.
#define LOCTEXT_NAMESPACE "Wayfinding"

KP_BEGIN_CLASS(UWayfindingHUDWidget)
KP_REFERENCE(RootCanvas, Editable)
KP_REFERENCE(ArrowPanel, Editable)
KP_REFERENCE(AccentBar, Editable)
KP_REFERENCE(ArrowCanvas, Editable)
KP_REFERENCE(DialRing, Editable)
KP_REFERENCE(ArrowBase, Editable)
KP_REFERENCE(ArrowGloss, Editable)
KP_REFERENCE_ARRAY(ArrowBars, Editable)
KP_REFERENCE(IconBadge, Editable)
KP_REFERENCE(IconImage, Editable)
KP_REFERENCE(ArrowKind, Editable)
KP_REFERENCE(ArrowTitle, Editable)
KP_REFERENCE(ArrowDetail, Editable)
KP_REFERENCE(ArrowCost, Editable)
KP_REFERENCE(ArrowDistance, Editable)
KP_REFERENCE(ArrowNear, Editable)
KP_REFERENCE(ArrowBaseTexture, Editable)
KP_REFERENCE(ArrowGlossTexture, Editable)
KP_END_CLASS()

namespace
{
// Side of the square dial in canvas units. The arrow's images and the padding around the dial
// follow it, but the fallback bars in BuildArrowWidgets have fixed positions made for 104 and do
// not.
constexpr float DialSize = 104.f;
// The accent bar's width on the card's outer edge.
constexpr float AccentWidthUnits = 5.f;
// The arrow's images against the dial, their largest breath (near the target) and how far they nudge.
constexpr float ArrowImageScale = 1.15f;
// Used by the animation and by the padding that makes room for it, as is the nudge below, so the
// two cannot drift apart.
constexpr float NearPulseMaxScale = 1.07f;
constexpr float ArrowNudgeMax = 2.5f;
// 50 m: nearer than this the "NEARLY THERE" note shows and the arrow pulses faster.
constexpr float NearCm = 5000.f;
// 360 degrees over the 64 cells of the arrow sheet. GetArrowFrameForAngle has the 64 and
// SetArrowFrame the 8 by 8 grid as literals, so a sheet of another size needs all three changed.
constexpr float WayfindingFrameStep = 5.625f;
// Markers stand this high over their target, cm, and this far in from the screen's edge at the least.
constexpr double WayfindingMarkerRaiseCm = 500.0;
// Serves both as the limit for a marker at its projected point and as the line on which edge
// markers stand, so a marker crossing it does not jump outwards or inwards.
constexpr float WayfindingMarkerEdgeInset = 70.f;

// Brings an angle to within half a turn of zero, so that a difference of two yaws is the short way
// round: a bearing of 170 seen from a view at -170 gives 340, which becomes -20.
float Wrap180(float Angle)
{
    return float(FMath::UnwindDegrees(double(Angle)));
}

FSlateBrush RoundedBox(const FLinearColor& Fill, float Radius, const FLinearColor& Outline = FLinearColor(0.f, 0.f, 0.f, 0.f), float Width = 0.f)
{
    FSlateBrush Brush = MakeColorBrush(Fill, ESlateBrushDrawType::RoundedBox);
    Brush.OutlineSettings = FSlateBrushOutlineSettings(FVector4(Radius, Radius, Radius, Radius), FSlateColor(Outline), Width);
    return Brush;
}

FLinearColor WithAlpha(FLinearColor Colour, float Alpha)
{
    Colour.A = Alpha;
    return Colour;
}
} // namespace

// The path repeats the name as package and as object, so a texture must be called the same as its
// package. A missing one gives null without a warning, and the callers count on that to fall back
// to the pin icon or to the arrow made of bars.
UTexture2D* UWayfindingHUDWidget::LoadWayfindingIcon(const FString& Name)
{
    if (Name.IsEmpty()) return nullptr;
    return LoadObject<UTexture2D>(nullptr, *FString::Printf(TEXT("/Game/UI/Wayfinding/%s.%s"), *Name, *Name), nullptr, LOAD_NoWarn);
}

// Kind and place alone decide the label, so a bare arrow target with those two fields set is
// enough to share the rule of the other overload.
FText UWayfindingHUDWidget::GetKindLabel(const FWayfindingTarget& Target)
{
    FWayfindingArrowTarget Kind;
    Kind.Kind = uint8(Target.Kind);
    Kind.Place = uint8(Target.Place);
    return GetKindLabel(Kind);
}

// The place refines two of the kinds. A haulage target is a delivery at a depot and a hitch
// anywhere else; a contract is a collection at a bin, a sale at a factory and a delivery
// elsewhere. A kind without a case gives an empty text.
FText UWayfindingHUDWidget::GetKindLabel(const FWayfindingArrowTarget& Target)
{
    switch (EWayfindingTargetKind(Target.Kind))
    {
    case EWayfindingTargetKind::Haulage:
        return Target.Place == uint8(EWayfindingPlaceKind::Depot) ? LOCTEXT("KindHaulDeliver", "CONTAINER HAUL \xC2\xB7 DELIVER")
                                                                  : LOCTEXT("KindHaulHitch", "CONTAINER HAUL \xC2\xB7 HITCH");
    case EWayfindingTargetKind::Event: return LOCTEXT("KindEvent", "EVENT");
    case EWayfindingTargetKind::Load: return LOCTEXT("KindLoad", "DROP OFF LOAD");
    case EWayfindingTargetKind::Cleanup: return LOCTEXT("KindCleanup", "CLEANUP JOB");
    case EWayfindingTargetKind::Contract:
        if (Target.Place == uint8(EWayfindingPlaceKind::Bin)) return LOCTEXT("KindContractCollect", "CONTRACT \xC2\xB7 COLLECT");
        if (Target.Place == uint8(EWayfindingPlaceKind::Factory)) return LOCTEXT("KindContractSell", "CONTRACT \xC2\xB7 SELL");
        return LOCTEXT("KindContractDeliver", "CONTRACT \xC2\xB7 DELIVER");
    case EWayfindingTargetKind::Route: return LOCTEXT("KindRoute", "COLLECTION ROUTE \xC2\xB7 NEXT STOP");
    default: return FText::GetEmpty();
    }
}

// Holds the pool between 1 and 12 whatever is asked for: 0 gives 1 and 20 gives 12.
int32 UWayfindingHUDWidget::GetMarkerPoolSize(int32 MaxMarkers)
{
    return std::max(1, std::min(MaxMarkers, 12));
}

// Finds the point on the inset rectangle that lies in the target's direction, with 0 up and
// positive yaw to the right. On a 1920 by 1080 screen with inset 70, 90 degrees gives (1850, 540).
// At 45 degrees the top edge limits first, K being 470 / 0.707 or about 665, and the point is
// (1430, 70).
FVector2D UWayfindingHUDWidget::GetEdgeMarkerPosition(float RelativeYaw, const FVector2D& Size, float Inset)
{
    const double Radians = double(RelativeYaw) * 3.14159265358979 / 180.0;
    const double S = std::sin(Radians), C = std::cos(Radians);
    // As far out along the direction as the nearer pair of edges allows.
    double K = 1.0e30;
    // A direction almost parallel to a pair of edges does not meet them within reach, so that pair
    // is skipped, which also avoids dividing by nearly zero. Sine and cosine cannot both be that
    // small, so at least one limit applies.
    if (std::fabs(S) > 0.0001) K = std::min(K, (Size.X * 0.5 - Inset) / std::fabs(S));
    if (std::fabs(C) > 0.0001) K = std::min(K, (Size.Y * 0.5 - Inset) / std::fabs(C));
    return FVector2D(Size.X * 0.5 + K * S, Size.Y * 0.5 - K * C);
}

// Picks the nearest cell and hands back the turn still missing, at most half a cell either way.
// For -10 degrees C is 350, which rounds to cell 62 at 348.75 and leaves 1.25. For 359 degrees the
// rounding gives 64, the modulo turns that into cell 0, and the rest of 359 is brought down to -1.
int32 UWayfindingHUDWidget::GetArrowFrameForAngle(float Angle, float& OutRemainingAngle)
{
    float C = std::fmod(Angle, 360.f);
    if (C < 0.f) C += 360.f;
    const int32 Frame = int32(std::floor(C / WayfindingFrameStep + 0.5f)) % 64;
    float Rest = C - float(Frame) * WayfindingFrameStep;
    // Frame 0 reached from just under 360 degrees leaves a small negative turn.
    if (Rest > 180.f) Rest -= 360.f;
    OutRemainingAngle = Rest;
    return Frame;
}

// Scales an icon so that its longer side is 36 and its proportions stay: 128 by 64 becomes 36 by
// 18. A side under 1 counts as 1, so a texture without a size cannot cause a division by zero.
FVector2D UWayfindingHUDWidget::FitIconSize(int32 Width, int32 Height)
{
    const double W = std::max(Width, 1), H = std::max(Height, 1);
    const double Fit = 36.0 / std::max(W, H);
    return FVector2D(W * Fit, H * Fit);
}

// Copies what the card's look depends on. The IconKind numbers are read again by the switch in
// ApplyTarget and must stay in step with it; 0 has no case there and ends at the pin. The distance
// is left out, as UpdateObjective reads it from the target itself.
FWayfindingArrowTarget UWayfindingHUDWidget::MakeArrowTarget(const FWayfindingTarget& Target)
{
    FWayfindingArrowTarget Arrow;
    Arrow.Kind = uint8(Target.Kind);
    Arrow.Place = uint8(Target.Place);
    // The place decides the icon: a bin shows its waste, a drop-off its container.
    switch (Target.Place)
    {
    case EWayfindingPlaceKind::Bin: Arrow.IconKind = 1; break;
    case EWayfindingPlaceKind::DropOff: Arrow.IconKind = 2; break;
    case EWayfindingPlaceKind::Factory: Arrow.IconKind = 3; break;
    case EWayfindingPlaceKind::Depot: Arrow.IconKind = 4; break;
    case EWayfindingPlaceKind::Event: Arrow.IconKind = 5; break;
    default: Arrow.IconKind = 0; break;
    }
    Arrow.bHasWasteType = Target.bHasWasteType;
    Arrow.WasteType = Target.WasteType;
    Arrow.Title = Target.Title;
    Arrow.Detail = Target.Detail;
    Arrow.CostLine = Target.CostLine;
    Arrow.bCostPaysItsWay = Target.bCostPaysItsWay;
    Arrow.AccentColor = Target.Color;
    Arrow.Target = Target.Actor.Get();
    return Arrow;
}

// Finds the largest of three sizes at which the title wraps without a line holding fewer than two
// words. If 16 breaks a title into "Harbour -" and "Yard", both lines count one word and 14 is
// tried next. A title of one word, or one that fits on a single line, keeps 16. If 12 still leaves
// a lone word, 12 is used anyway.
int32 UWayfindingHUDWidget::GetTitleFontSize(const FString& Title, const FSlateFontInfo& Font, float Width)
{
    // A word has a letter or a digit: a dash or an ampersand left alone on a line keeps its word company.
    auto Words = [](const FString& Line) {
        int32 Count = 0;
        TArray<FString> Tokens;
        Line.ParseIntoArray(Tokens, " ", true);
        for (const FString& Token : Tokens)
            for (int32 Index = 0; Index < Token.Len(); ++Index)
                if (FChar::IsAlnum(Token[Index]))
                {
                    ++Count;
                    break;
                }
        return Count;
    };
    if (Words(Title) < 2) return 16;
    for (const int32 Size : {16, 14, 12})
    {
        FSlateFontInfo Sized = Font;
        Sized.Size = float(Size);
        FTextLayoutLines Layout;
        FUIFontMeasure::Get().Layout(Title, Sized, Width, Layout);
        bool bLoneWord = false;
        for (const FString& Line : Layout.Lines) bLoneWord |= Layout.Lines.Num() > 1 && Words(Line) < 2;
        if (!bLoneWord) return Size;
    }
    return 12;
}

// Centres the image on the dial; a scale above 1 reaches past the dial's box on all sides. Canvas
// children of equal order draw in the order they were added, so the order of the calls is the
// stacking order.
UImage* UWayfindingHUDWidget::MakeArrowImage(UTexture2D* Texture, float Scale)
{
    auto* Image = WidgetTree->ConstructWidget<UImage>(UImage::StaticClass());
    FSlateBrush Brush;
    Brush.DrawAs = ESlateBrushDrawType::Image;
    Brush.SetResourceObject(Texture);
    Brush.SetImageSize(FVector2D(DialSize * Scale, DialSize * Scale));
    Image->SetBrush(Brush);
    if (ArrowCanvas)
    {
        UCanvasPanelSlot* Slot = ArrowCanvas->AddChildToCanvas(Image);
        Slot->SetAlignment(FVector2D(0.5, 0.5));
        Slot->SetPosition(FVector2D(DialSize * 0.5, DialSize * 0.5));
        Slot->SetSize(FVector2D(DialSize * Scale, DialSize * Scale));
    }
    return Image;
}

// The font starts from the text block's own and changes only in size and typeface. The caller
// still has to add the block to a parent.
UCommonTextBlock* UWayfindingHUDWidget::MakeArrowText(int32 FontSize, const FLinearColor& Colour, bool bBold, bool bAutoWrap)
{
    auto* Text = WidgetTree->ConstructWidget<UCommonTextBlock>(UCommonTextBlock::StaticClass());
    Text->SetAutoWrapText(bAutoWrap);
    Text->SetColorAndOpacity(FSlateColor(Colour));
    Text->SetShadowOffset(FVector2D(1, 1));
    Text->SetShadowColorAndOpacity(FLinearColor(0.f, 0.f, 0.f, 0.6f));
    FSlateFontInfo Font = Text->GetFont();
    Font.Size = float(FontSize);
    Font.TypefaceFontName = bBold ? FName(TEXT("Bold")) : FName(TEXT("Regular"));
    Text->SetFont(Font);
    return Text;
}

// Builds the tree from the outside in: canvas, card, accent bar, dial, text column, and last the
// marker pool. The card and the markers start collapsed, and the tick shows them once there is a
// target.
void UWayfindingHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    RootCanvas = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = RootCanvas;
    // Neither the widget nor its children take part in hit testing, so clicks pass through the
    // guidance to what lies behind it.
    SetVisibility(ESlateVisibility::HitTestInvisible);

    ArrowPanel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("ArrowPanel")));
    ArrowPanel->SetBrush(RoundedBox(FLinearColor(0.025f, 0.03f, 0.04f, 0.84f), 10.f));
    ArrowPanel->SetPadding(FMargin(0.f));
    ArrowPanel->SetVisibility(ESlateVisibility::Collapsed);
    // The opening animation in UpdateObjective scales the card about this point, so its right edge
    // stays in place while it grows.
    ArrowPanel->SetRenderTransformPivot(FVector2D(1.0, 0.5));
    UCanvasPanelSlot* PanelSlot = RootCanvas->AddChildToCanvas(ArrowPanel);
    PanelSlot->SetAnchors(FAnchors(1.f, 0.5f));
    PanelSlot->SetAlignment(FVector2D(1.0, 0.5));
    PanelSlot->SetPosition(FVector2D(-24.0, 0.0));
    // The card is sized by its content, so its height follows the wrapped texts. PlaceCard
    // therefore measures it instead of assuming a height.
    PanelSlot->SetAutoSize(true);

    auto* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    ArrowPanel->SetContent(Row);
    AccentBar = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("AccentBar")));
    AccentBar->SetPadding(FMargin(0.f));
    // An empty border has no width of its own; the box inside gives the bar its 5 units, and
    // filling the row vertically gives it its height.
    auto* AccentWidth = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    AccentWidth->SetWidthOverride(AccentWidthUnits);
    AccentBar->SetContent(AccentWidth);
    UHorizontalBoxSlot* AccentSlot = Row->AddChildToHorizontalBox(AccentBar);
    AccentSlot->SetVerticalAlignment(VAlign_Fill);
    AccentSlot->SetPadding(FMargin(0.f, 10.f, 0.f, 10.f));

    auto* Dial = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    Dial->SetWidthOverride(DialSize);
    Dial->SetHeightOverride(DialSize);
    ArrowCanvas = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("ArrowCanvas")));
    Dial->SetContent(ArrowCanvas);
    UHorizontalBoxSlot* DialSlot = Row->AddChildToHorizontalBox(Dial);
    DialSlot->SetVerticalAlignment(VAlign_Center);
    // The arrow's images are larger than the dial and breathe larger still (most near the target), turned up
    // to half a sheet cell and nudged along the way they point: the dial keeps that much room inside the
    // card on its outer sides.
    const float HalfCell = FMath::DegreesToRadians(WayfindingFrameStep * 0.5f);
    const float Turned = std::cos(HalfCell) + std::sin(HalfCell);
    const float ArrowRoom = DialSize * (ArrowImageScale * NearPulseMaxScale * Turned - 1.f) * 0.5f + ArrowNudgeMax;
    DialSlot->SetPadding(FMargin(FMath::Max(6.f, ArrowRoom - AccentWidthUnits), FMath::Max(6.f, ArrowRoom), 2.f,
                                 FMath::Max(6.f, ArrowRoom)));

    auto* TextWidth = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    TextWidth->SetWidthOverride(208.f);
    UHorizontalBoxSlot* TextSlot = Row->AddChildToHorizontalBox(TextWidth);
    TextSlot->SetVerticalAlignment(VAlign_Center);
    TextSlot->SetPadding(FMargin(4.f, 10.f, 14.f, 10.f));
    auto* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    TextWidth->SetContent(Column);

    auto* Header = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    Column->AddChildToVerticalBox(Header);
    auto* BadgeBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    BadgeBox->SetWidthOverride(46.f);
    BadgeBox->SetHeightOverride(46.f);
    IconBadge = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("IconBadge")));
    IconBadge->SetPadding(FMargin(3.f));
    BadgeBox->SetContent(IconBadge);
    IconImage = WidgetTree->ConstructWidget<UImage>(UImage::StaticClass(), FName(TEXT("IconImage")));
    IconBadge->SetContent(IconImage);
    UHorizontalBoxSlot* BadgeSlot = Header->AddChildToHorizontalBox(BadgeBox);
    BadgeSlot->SetVerticalAlignment(VAlign_Center);
    BadgeSlot->SetPadding(FMargin(0.f, 0.f, 9.f, 0.f));
    auto* Names = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    UHorizontalBoxSlot* NamesSlot = Header->AddChildToHorizontalBox(Names);
    NamesSlot->SetVerticalAlignment(VAlign_Center);
    // Fill gives the kind's label the width the badge leaves, and the whole row when ApplyTarget
    // collapses the badge.
    NamesSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
    // The kind wraps: "COLLECTION ROUTE · NEXT STOP" is wider than the column beside the icon. The title
    // has the column's whole width under the icon: beside it a place's name broke one word a line.
    ArrowKind = MakeArrowText(11, FLinearColor(1.f, 1.f, 1.f, 1.f), true, true);
    ArrowTitle = MakeArrowText(16, FLinearColor(1.f, 1.f, 1.f, 1.f), true, true);
    Names->AddChildToVerticalBox(ArrowKind);
    Column->AddChildToVerticalBox(ArrowTitle)->SetPadding(FMargin(0.f, 4.f, 0.f, 0.f));
    ArrowDetail = MakeArrowText(11, FLinearColor(0.8f, 0.8f, 0.8f, 1.f), false, true);
    Column->AddChildToVerticalBox(ArrowDetail)->SetPadding(FMargin(0.f, 6.f, 0.f, 0.f));
    ArrowCost = MakeArrowText(11, FLinearColor(0.55f, 0.95f, 0.6f, 1.f), true, true);
    ArrowCost->SetVisibility(ESlateVisibility::Collapsed);
    Column->AddChildToVerticalBox(ArrowCost)->SetPadding(FMargin(0.f, 3.f, 0.f, 0.f));
    // The distance and "NEARLY THERE" share a line when both fit the column; a wide distance puts the note
    // on the line under it rather than cutting either short.
    auto* DistanceRow = WidgetTree->ConstructWidget<UWrapBox>(UWrapBox::StaticClass());
    // The row wraps at the same width that ApplyTarget uses to measure titles.
    DistanceRow->SetWrapSize(TextColumnWidth);
    DistanceRow->SetExplicitWrapSize(true);
    // The gap between them only where they share the line.
    DistanceRow->SetInnerSlotPadding(FVector2D(10.0, 0.0));
    Column->AddChildToVerticalBox(DistanceRow)->SetPadding(FMargin(0.f, 3.f, 0.f, 0.f));
    ArrowDistance = MakeArrowText(22, FLinearColor(1.f, 1.f, 1.f, 1.f), true, false);
    DistanceRow->AddChildToWrapBox(ArrowDistance)->SetVerticalAlignment(VAlign_Center);
    ArrowNear = MakeArrowText(11, FLinearColor(1.f, 1.f, 1.f, 1.f), true, false);
    ArrowNear->SetText(LOCTEXT("NearlyThere", "NEARLY THERE"));
    ArrowNear->SetVisibility(ESlateVisibility::Collapsed);
    UWrapBoxSlot* NearSlot = DistanceRow->AddChildToWrapBox(ArrowNear);
    NearSlot->SetVerticalAlignment(VAlign_Center);
    NearSlot->SetPadding(FMargin(0.f, 2.f, 0.f, 0.f));

    // The canvas has to exist by now, because MakeArrowImage adds each image to it as it is made.
    BuildArrowWidgets(ArrowCanvas);

    // The marker pool: a white diamond (a square turned by 45 degrees, tinted per target) and a label
    // under it, collapsed until a target needs them.
    const int32 Pool = GetMarkerPoolSize(GetDefault<UWayfindingSettings>()->MaxMarkers);
    // The pool is not enlarged later, so targets past its end get no marker. ScreenMarkers and
    // MarkerLabels are filled side by side: one index serves both, and UpdateMarkers uses the same
    // index for the target.
    for (int32 Index = 0; Index < Pool; ++Index)
    {
        auto* Dot = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(*FString::Printf(TEXT("MarkerDot_%d"), Index)));
        Dot->SetBrush(MakeColorBrush(FLinearColor(1.f, 1.f, 1.f, 1.f)));
        Dot->SetPadding(FMargin(0.f));
        Dot->SetRenderTransformAngle(45.f);
        Dot->SetVisibility(ESlateVisibility::Collapsed);
        UCanvasPanelSlot* DotSlot = RootCanvas->AddChildToCanvas(Dot);
        DotSlot->SetAlignment(FVector2D(0.5, 0.5));
        DotSlot->SetSize(FVector2D(16.0, 16.0));
        UCommonTextBlock* Label = MakeArrowText(13, FLinearColor(1.f, 1.f, 1.f, 1.f), true, false);
        Label->SetJustification(ETextJustify::Center);
        Label->SetVisibility(ESlateVisibility::Collapsed);
        UCanvasPanelSlot* LabelSlot = RootCanvas->AddChildToCanvas(Label);
        // The label hangs from the middle of its top edge. UpdateMarkers puts that point 14 under
        // the dot's centre, just past the diamond's lower tip, which is half the diagonal of a
        // 16-unit square, about 11.3, below it.
        LabelSlot->SetAlignment(FVector2D(0.5, 0.0));
        LabelSlot->SetAutoSize(true);
        ScreenMarkers.Add(TPair<UBorder*, UCommonTextBlock*>(Dot, Label));
        MarkerLabels.AddDefaulted();
    }
}

// Chooses between two arrows. With the base texture, the plate, ring, base and gloss are stacked
// in that order, and the other three may be missing. Without it the arrow is three plain bars,
// ArrowBase stays null, and UpdateObjective turns the whole canvas instead of picking cells.
void UWayfindingHUDWidget::BuildArrowWidgets(UCanvasPanel* Canvas)
{
    ArrowBaseTexture = LoadWayfindingIcon(TEXT("T_WFArrow_Base"));
    ArrowGlossTexture = LoadWayfindingIcon(TEXT("T_WFArrow_Gloss"));
    UTexture2D* Plate = LoadWayfindingIcon(TEXT("T_WFArrow_Plate"));
    UTexture2D* Ring = LoadWayfindingIcon(TEXT("T_WFArrow_Ring"));
    if (ArrowBaseTexture)
    {
        if (Plate) MakeArrowImage(Plate, 1.f);
        if (Ring) DialRing = MakeArrowImage(Ring, 1.f);
        ArrowBase = MakeArrowImage(ArrowBaseTexture, ArrowImageScale);
        if (ArrowGlossTexture) ArrowGloss = MakeArrowImage(ArrowGlossTexture, ArrowImageScale);
        SetArrowFrame(0);
        return;
    }
    if (!Canvas) return;
    // The bars form an arrow pointing up in the 104-unit canvas: a shaft on the middle line x =
    // 52, and two strokes turned 45 degrees about their own centres so that their upper ends meet
    // near (52, 19).
    const struct
    {
        FVector2D Position;
        FVector2D Size;
        float Angle;
    } Bars[] = {{FVector2D(52.0, 64.133), FVector2D(10.4, 60.667), 0.f},
                {FVector2D(63.267, 31.2), FVector2D(10.4, 34.667), -45.f},
                {FVector2D(40.733, 31.2), FVector2D(10.4, 34.667), 45.f}};
    for (const auto& Bar : Bars)
    {
        auto* Image = WidgetTree->ConstructWidget<UImage>(UImage::StaticClass());
        Image->SetBrush(MakeColorBrush(FLinearColor(1.f, 1.f, 1.f, 1.f)));
        UCanvasPanelSlot* Slot = Canvas->AddChildToCanvas(Image);
        Slot->SetAlignment(FVector2D(0.5, 0.5));
        Slot->SetPosition(Bar.Position);
        Slot->SetSize(Bar.Size);
        Image->SetRenderTransformAngle(Bar.Angle);
        ArrowBars.Add(Image);
    }
}

// Shows one cell of the sheet by moving the brushes' UV window. Frame 62 is column 6 in row 7, so
// U runs from 0.75 to 0.875 and V from 0.875 to 1. The gloss moves together with the base to stay
// aligned with it. Without a base image, or when the frame is unchanged, nothing is touched.
void UWayfindingHUDWidget::SetArrowFrame(int32 Frame)
{
    if (Frame == ArrowFrame || !ArrowBase) return;
    ArrowFrame = Frame;
    const int32 Column = Frame % 8, Row = Frame / 8;
    const FBox2D Cell(FVector2D(Column / 8.0, Row / 8.0), FVector2D((Column + 1) / 8.0, (Row + 1) / 8.0));
    for (UImage* Image : {ArrowBase, ArrowGloss})
    {
        if (!Image) continue;
        FSlateBrush Brush = Image->GetBrush();
        Brush.SetUVRegion(Cell);
        Image->SetBrush(Brush);
    }
}

// Restyles the card for another objective: accent colour, icon, kind and title. UpdateObjective
// calls it when its key changes. Detail, cost and distance are written there instead, because they
// can change while the objective stays the same.
void UWayfindingHUDWidget::ApplyTarget(const FWayfindingArrowTarget& Target)
{
    AccentColor = Target.AccentColor;
    if (ArrowPanel) ArrowPanel->SetBrush(RoundedBox(FLinearColor(0.025f, 0.03f, 0.04f, 0.84f), 10.f, WithAlpha(AccentColor, 0.45f), 1.5f));
    if (AccentBar) AccentBar->SetBrush(RoundedBox(AccentColor, 2.5f));
    if (IconBadge) IconBadge->SetBrush(RoundedBox(FLinearColor(0.07f, 0.075f, 0.09f, 0.95f), 8.f, WithAlpha(AccentColor, 0.75f), 1.5f));
    for (UImage* Image : {DialRing, ArrowBase})
        if (Image) Image->SetColorAndOpacity(AccentColor);
    for (UImage* Bar : ArrowBars)
        if (Bar) Bar->SetColorAndOpacity(AccentColor);

    UTexture2D* Icon = nullptr;
    // Waste and container icons keep their own colours; the other icons are tinted with the
    // accent.
    bool bTinted = true;
    // A cleanup job keeps its own icon whatever kind of place it is at.
    if (Target.Kind == uint8(EWayfindingTargetKind::Cleanup))
        Icon = LoadWayfindingIcon(TEXT("T_ObjIcon_Cleanup"));
    else
        switch (Target.IconKind)
        {
        case 1:
            Icon = Target.bHasWasteType ? GetIconForWasteType(Target.WasteType) : nullptr;
            bTinted = false;
            break;
        case 2:
            Icon = Target.bHasWasteType ? GetContainerIconForWasteType(Target.WasteType, true) : nullptr;
            bTinted = false;
            break;
        case 3: Icon = LoadWayfindingIcon(TEXT("T_ObjIcon_Factory")); break;
        case 4: Icon = LoadWayfindingIcon(TEXT("T_ObjIcon_Depot")); break;
        case 5: Icon = LoadWayfindingIcon(TEXT("T_ObjIcon_Event")); break;
        default: break;
        }
    // A bin or drop-off without a waste type, an icon number without a case and a texture that did
    // not load all end here. The tint is switched on again because cases 1 and 2 have cleared it.
    if (!Icon)
    {
        Icon = LoadWayfindingIcon(TEXT("T_ObjIcon_Pin"));
        bTinted = true;
    }
    // The size box around the badge is what gets collapsed. Hiding only the badge would leave the
    // box's 46 units empty beside the label.
    UWidget* BadgeParent = IconBadge ? static_cast<UWidget*>(IconBadge->GetParent()) : nullptr;
    if (Icon && IconImage)
    {
        IconImage->SetBrushFromTexture(Icon, false);
        IconImage->SetDesiredSizeOverride(FitIconSize(Icon->GetSizeX(), Icon->GetSizeY()));
        IconImage->SetColorAndOpacity(bTinted ? AccentColor : FLinearColor(1.f, 1.f, 1.f, 1.f));
        if (BadgeParent) BadgeParent->SetVisibility(ESlateVisibility::HitTestInvisible);
    }
    else if (BadgeParent)
    {
        BadgeParent->SetVisibility(ESlateVisibility::Collapsed);
    }
    if (ArrowKind)
    {
        ArrowKind->SetText(GetKindLabel(Target));
        ArrowKind->SetColorAndOpacity(FSlateColor(AccentColor));
    }
    if (ArrowTitle)
    {
        // Measuring starts from the title's own font, so the line breaks that were tested are
        // those of the typeface being drawn.
        FSlateFontInfo Font = ArrowTitle->GetFont();
        const int32 Size = GetTitleFontSize(Target.Title.ToString(), Font, TextColumnWidth);
        if (int32(Font.Size) != Size)
        {
            Font.Size = float(Size);
            ArrowTitle->SetFont(Font);
        }
        ArrowTitle->SetText(Target.Title);
    }
    if (ArrowNear) ArrowNear->SetColorAndOpacity(FSlateColor(AccentColor));
    LastDetailText.Empty();
    LastCostText.Empty();
    LastDistanceText.Empty();
    // Restarts the opening animation, which UpdateObjective works out from this time.
    TimeSinceTargetChange = 0.f;
}

// Forgets the objective as well as hiding it. With an empty key the next objective is applied
// afresh even if it is the same one, and without a kept angle the arrow starts on its bearing
// instead of swinging there from an old one.
void UWayfindingHUDWidget::CollapseCard()
{
    if (ArrowPanel) ArrowPanel->SetVisibility(ESlateVisibility::Collapsed);
    TargetKey.Empty();
    bHasArrowAngle = false;
}

void UWayfindingHUDWidget::CollapseMarkers()
{
    for (const TPair<UBorder*, UCommonTextBlock*>& Marker : ScreenMarkers)
    {
        if (Marker.Key) Marker.Key->SetVisibility(ESlateVisibility::Collapsed);
        if (Marker.Value) Marker.Value->SetVisibility(ESlateVisibility::Collapsed);
    }
}

void UWayfindingHUDWidget::HideArrow()
{
    CollapseCard();
    CollapseMarkers();
}

// The camera comes first because directions are shown relative to what the player sees, and the
// camera may look elsewhere than the pawn faces. Without a camera manager the pawn's yaw is used,
// and without a pawn 0.
double UWayfindingHUDWidget::GetViewYaw(const APawn* Pawn) const
{
    const APlayerController* Controller = GetOwningPlayer();
    if (Controller && Controller->PlayerCameraManager) return Controller->PlayerCameraManager->GetCameraRotation().Yaw;
    return Pawn ? Pawn->GetActorRotation().Yaw : 0.0;
}

// Decides from the level what is on screen. The parts a level does not use are collapsed on each
// tick, so a change of level takes effect at the next one without any notification. At
// SignageOnly, or without a subsystem, a pawn or targets, both the card and the markers go.
void UWayfindingHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    UWayfindingSubsystem* Wayfinding = UWayfindingSubsystem::Get(this);
    const APawn* Pawn = GetOwningPlayerPawn();
    if (!Wayfinding || !Pawn || Wayfinding->Level == EWayfindingAssistance::SignageOnly)
    {
        HideArrow();
        return;
    }
    const TArray<FWayfindingTarget>& Targets = Wayfinding->GetTargets(Pawn);
    // This has to stay ahead of the use of Targets[0] below.
    if (Targets.IsEmpty())
    {
        HideArrow();
        return;
    }
    // Markers at SignageAndMarkers and FullNavigation, the card at DirectionalArrow and FullNavigation.
    const EWayfindingAssistance Level = Wayfinding->Level;
    if (Level == EWayfindingAssistance::SignageAndMarkers)
        CollapseCard();
    else
    {
        // The objective goes first: it shows the card and, when the target has changed, brings
        // forward the timer that PlaceCard reads next.
        UpdateObjective(Targets[0], Wayfinding->GetGuideLocation(Pawn), InDeltaTime);
        PlaceCard(MyGeometry, InDeltaTime);
    }
    if (Level == EWayfindingAssistance::SignageAndMarkers || Level == EWayfindingAssistance::FullNavigation)
        UpdateMarkers(Targets, Pawn);
    else
        CollapseMarkers();
}

// Returns how far to move the card vertically, 0 when it is already clear. With a gap of 10 on a
// screen 1080 high, a card from 400 to 680 and an obstacle from 300 to 450 give two candidates: 60
// puts the card just under it, -390 just over it. Both fit, and 60 is the smaller move. If no
// candidate fits, the result is 0 and the card stays where it is.
double UWayfindingHUDWidget::FindCardShift(const FBox2D& Card, const TArray<FBox2D>& Obstacles, double ScreenHeight, double Gap)
{
    // Only what stands beside the card in its column can be in its way.
    TArray<FBox2D> Beside;
    for (const FBox2D& Obstacle : Obstacles)
        if (Obstacle.bIsValid && Obstacle.Min.X < Card.Max.X + Gap && Obstacle.Max.X > Card.Min.X - Gap)
            Beside.Add(Obstacle);
    // The comparisons are strict, so a card one gap away from an obstacle or the screen's edge
    // fits, and that is where the candidates put it. Each candidate is tested against all
    // obstacles in the column, since clearing one can run into another.
    auto Fits = [&](double Shift) {
        const double Top = Card.Min.Y + Shift, Bottom = Card.Max.Y + Shift;
        if (Top < Gap || Bottom > ScreenHeight - Gap) return false;
        for (const FBox2D& Obstacle : Beside)
            if (Obstacle.Min.Y < Bottom + Gap && Obstacle.Max.Y > Top - Gap) return false;
        return true;
    };
    if (Fits(0.0)) return 0.0;
    // The card clears an obstacle by standing just under it or just over it; the smallest move wins.
    double Best = 0.0;
    bool bFound = false;
    for (const FBox2D& Obstacle : Beside)
        for (const double Shift : {Obstacle.Max.Y + Gap - Card.Min.Y, Obstacle.Min.Y - Gap - Card.Max.Y})
            if ((!bFound || std::fabs(Shift) < std::fabs(Best)) && Fits(Shift))
            {
                Best = Shift;
                bFound = true;
            }
    return bFound ? Best : 0.0;
}

// Looks for a clear place about every quarter of a second, and sooner after a change of target.
// While the card or the screen has no size yet it returns without resetting the timer, so the next
// frame tries again.
void UWayfindingHUDWidget::PlaceCard(const FGeometry& MyGeometry, float DeltaTime)
{
    SincePlaced += DeltaTime;
    if (SincePlaced < 0.25f || !ArrowPanel) return;
    const FVector2D Size = ArrowPanel->GetCachedGeometry().GetLocalSize();
    const FVector2D Screen = MyGeometry.GetLocalSize();
    // Not laid out yet: the next frame will be.
    if (Size.X < 2.0 || Size.Y < 2.0 || Screen.X < 2.0 || Screen.Y < 2.0) return;
    SincePlaced = 0.f;
    TArray<FBox2D> Obstacles;
    GatherVehicleHUDObstacles(this, MyGeometry, Obstacles);
    const AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(GetOwningPlayer());
    FBox2D Map;
    // The map's rectangle is converted from absolute coordinates to this widget's local ones, the
    // space in which the card and the screen are measured here.
    if (Controller && Controller->MinimapHUDWidget && Controller->MinimapHUDWidget->GetScreenRect(Map))
        Obstacles.Add(FBox2D(MyGeometry.AbsoluteToLocal(Map.Min), MyGeometry.AbsoluteToLocal(Map.Max)));
    // Where the card stands when centred on the right edge, 24 in.
    const FBox2D Centred(FVector2D(Screen.X - 24.0 - Size.X, (Screen.Y - Size.Y) * 0.5),
                         FVector2D(Screen.X - 24.0, (Screen.Y + Size.Y) * 0.5));
    // The shift is worked out from the centred place, not from where the card stands now. Shifts
    // therefore do not add up, and the card returns to the middle once the way is clear.
    const double Shift = FindCardShift(Centred, Obstacles, Screen.Y);
    // Moves under half a unit are ignored, so small differences in measurement do not make the
    // card tremble.
    if (std::fabs(Shift - CardOffsetY) < 0.5) return;
    CardOffsetY = Shift;
    if (UCanvasPanelSlot* Slot = Cast<UCanvasPanelSlot>(ArrowPanel->Slot)) Slot->SetPosition(FVector2D(-24.0, Shift));
}

// Gives each target the pool entry of the same index and collapses the entries left over. A marker
// stands at the target's raised point when that projects inside the inset. A target off the
// screen, without a projection or too close to an edge has its marker moved to the inset line
// along its bearing.
void UWayfindingHUDWidget::UpdateMarkers(const TArray<FWayfindingTarget>& Targets, const APawn* Pawn)
{
    APlayerController* Controller = GetOwningPlayer();
    // Pixels divided by this scale give canvas units: at 1.5 a viewport of 1920 by 1080 is 1280 by
    // 720 here. The lower limit keeps the division valid when the scale is 0.
    const float Scale = std::max(UWidgetLayoutLibrary::GetViewportScale(this), 0.0001f);
    // The screen in the canvas's own units, as the projection gives its points.
    const FVector2D Size = UWidgetLayoutLibrary::GetViewportSize(this) / double(Scale);
    const double ViewYaw = GetViewYaw(Pawn);
    for (int32 Index = 0; Index < ScreenMarkers.Num(); ++Index)
    {
        UBorder* Dot = ScreenMarkers[Index].Key;
        UCommonTextBlock* Label = ScreenMarkers[Index].Value;
        if (Index >= Targets.Num() || !Controller || Size.X < 1.0)
        {
            if (Dot) Dot->SetVisibility(ESlateVisibility::Collapsed);
            if (Label) Label->SetVisibility(ESlateVisibility::Collapsed);
            continue;
        }
        const FWayfindingTarget& Target = Targets[Index];
        FVector2D Point;
        const bool bProjected = UWidgetLayoutLibrary::ProjectWorldLocationToWidgetPosition(
            Controller, Target.Location + FVector(0.0, 0.0, WayfindingMarkerRaiseCm), Point, false);
        if (!bProjected || Point.X <= WayfindingMarkerEdgeInset || Point.X >= Size.X - WayfindingMarkerEdgeInset || Point.Y <= WayfindingMarkerEdgeInset ||
            Point.Y >= Size.Y - WayfindingMarkerEdgeInset)
        {
            // The bearing runs from the pawn to the target on the ground plane, without height,
            // and is then taken relative to the view's yaw.
            const FVector To = Target.Location - Pawn->GetActorLocation();
            const float Yaw = Wrap180(float(std::atan2(To.Y, To.X) * 180.0 / 3.14159265358979 - ViewYaw));
            Point = GetEdgeMarkerPosition(Yaw, Size, WayfindingMarkerEdgeInset);
        }
        if (Dot)
        {
            Dot->SetBrushColor(Target.Color);
            Dot->SetVisibility(ESlateVisibility::HitTestInvisible);
            if (UCanvasPanelSlot* Slot = Cast<UCanvasPanelSlot>(Dot->Slot)) Slot->SetPosition(Point);
        }
        if (Label)
        {
            const FString Text = FString::Printf(TEXT("%s\n%s\n%s"), *Target.Title.ToString(), *Target.Detail.ToString(),
                                                 *SorvoUI::FormatDistance(Target.Distance));
            // The text is put together on each update but handed to the label only when it differs
            // from the last one, which spares a new text layout while nothing has changed.
            if (MarkerLabels.IsValidIndex(Index) && MarkerLabels[Index] != Text)
            {
                MarkerLabels[Index] = Text;
                Label->SetText(FText::FromString(Text));
            }
            Label->SetColorAndOpacity(FSlateColor(Target.Color));
            Label->SetVisibility(ESlateVisibility::HitTestInvisible);
            if (UCanvasPanelSlot* Slot = Cast<UCanvasPanelSlot>(Label->Slot)) Slot->SetPosition(Point + FVector2D(0.0, 14.0));
        }
    }
}

// Feeds the card on each tick that shows it. A different objective goes through the key and
// ApplyTarget; the arrow and the opening animation advance on every call. The texts and the
// distance come from Target, while GuideLocation serves only the arrow's direction, so the arrow
// can follow a road while the card names the place at its end.
void UWayfindingHUDWidget::UpdateObjective(const FWayfindingTarget& Target, const FVector& GuideLocation, float DeltaTime)
{
    const FWayfindingArrowTarget Arrow = MakeArrowTarget(Target);
    const FColor Packed = Target.Color.ToFColor(false);
    // The key holds what ApplyTarget shows, and the actor as well, so two places with the same
    // title still count as different. The colour is packed to 8 bits a channel, so a change too
    // small to alter that does not restyle the card. Detail, cost and distance stay out: they
    // change on the way and would restart the opening animation each time.
    const FString Key = FString::Printf(TEXT("%d|%d|%d|%u|%p|%s"), int32(Target.Kind), int32(Target.Place),
                                        Target.bHasWasteType ? int32(Target.WasteType) : -1,
                                        (uint32(Packed.A) << 24) | (uint32(Packed.R) << 16) | (uint32(Packed.G) << 8) | uint32(Packed.B),
                                        static_cast<const void*>(Target.Actor.Get()), *Target.Title.ToString());
    if (Key != TargetKey)
    {
        TargetKey = Key;
        ApplyTarget(Arrow);
        // Its new texts change the card's height: placed again once they are laid out.
        SincePlaced = std::max(SincePlaced, 0.2f);
    }
    const FString Detail = Target.Detail.ToString();
    if (Detail != LastDetailText && ArrowDetail)
    {
        LastDetailText = Detail;
        ArrowDetail->SetText(Target.Detail);
        ArrowDetail->SetVisibility(Detail.IsEmpty() ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
    }
    // The cost moves with the market and the load, the colour with whether the visit pays its way.
    const FString Cost = Target.CostLine.ToString();
    if ((Cost != LastCostText || Target.bCostPaysItsWay != bLastCostPays) && ArrowCost)
    {
        LastCostText = Cost;
        bLastCostPays = Target.bCostPaysItsWay;
        ArrowCost->SetText(Target.CostLine);
        ArrowCost->SetColorAndOpacity(FSlateColor(Target.bCostPaysItsWay ? FLinearColor(0.55f, 0.95f, 0.6f, 1.f) : FLinearColor(1.f, 0.7f, 0.3f, 1.f)));
        ArrowCost->SetVisibility(Target.CostLine.IsEmpty() ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
    }
    const FString Distance = SorvoUI::FormatDistance(Target.Distance);
    if (Distance != LastDistanceText && ArrowDistance)
    {
        LastDistanceText = Distance;
        ArrowDistance->SetText(FText::FromString(Distance));
    }
    const bool bNear = Target.Distance < NearCm;
    if (ArrowNear) ArrowNear->SetVisibility(bNear ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);

    // The arrow turns towards the guide point (the objective, or at full navigation the road ahead to it)
    // as the view sees it; 0 is straight ahead.
    const APawn* Pawn = GetOwningPlayerPawn();
    const double ViewYaw = GetViewYaw(Pawn);
    const FVector To = GuideLocation - (Pawn ? Pawn->GetActorLocation() : FVector::ZeroVector);
    // The guide point's world bearing less the view's yaw, positive to the right: a bearing of 90
    // with the view at 60 gives 30.
    const float Wanted = Wrap180(float(std::atan2(To.Y, To.X) * 180.0 / 3.14159265358979 - ViewYaw));
    // Closes part of the gap each frame, 14 / 60 or about 0.23 of it at 60 frames a second. The
    // cap at 1 keeps a frame longer than 1/14 s from overshooting. The inner wrap takes the short
    // way: from 170 to -170 the gap is 20 and not -340, so the next angle is about 174.7, and the
    // outer wrap brings a sum past 180 back into range.
    if (bHasArrowAngle)
        ArrowAngle = Wrap180(ArrowAngle + Wrap180(Wanted - ArrowAngle) * std::min(14.f * DeltaTime, 1.f));
    else
    {
        ArrowAngle = Wanted;
        bHasArrowAngle = true;
    }
    AnimTime += DeltaTime;
    TimeSinceTargetChange += DeltaTime;
    if (ArrowBase)
    {
        // The sheet's nearest cell, turned the rest of the way; it breathes (faster when near) and
        // nudges along the way it points, the screen's vertical squashed as the dial's perspective is.
        float Rest = 0.f;
        // This call also fills Rest, so it must come before the transform that uses it.
        SetArrowFrame(GetArrowFrameForAngle(ArrowAngle, Rest));
        const float C = float(FMath::DegreesToRadians(double(ArrowAngle)));
        // E swings between -1 and 1, about 2.2 times a second when near and 0.9 times otherwise.
        // The scale then runs from 1 to 1.07 when near and from 1 to 1.035 when far, so the images
        // do not shrink below the size they were laid out at.
        const float E = bNear ? std::sin(13.823009f * AnimTime) : std::sin(5.6548667f * AnimTime);
        const float Scale = bNear ? 1.f + (NearPulseMaxScale - 1.f) * 0.5f * (1.f + E) : 1.0175f + 0.0175f * E;
        // Straight ahead nudges the arrow up, 90 degrees nudges it to the right. The direction is
        // normalised after the squash, so the nudge is equally long all round; E takes it from 0
        // to ArrowNudgeMax, the room reserved beside the dial.
        FVector2D Along(std::sin(C), -0.81915206f * std::cos(C));
        const double Length2 = Along.SizeSquared();
        Along = Length2 < 1e-8 ? FVector2D(0.0, 0.0) : Along / std::sqrt(Length2);
        const FWidgetTransform Transform(Along * double((E + 1.f) * 0.5f * ArrowNudgeMax), FVector2D(Scale, Scale), FVector2D(0.0, 0.0), Rest);
        for (UImage* Image : {ArrowBase, ArrowGloss})
            if (Image) Image->SetRenderTransform(Transform);
        // Near the target the ring's opacity swings from 0.75 to 1 in step with the arrow; farther
        // off it is steady.
        if (DialRing) DialRing->SetRenderOpacity(bNear ? 0.875f + 0.125f * E : 0.85f);
    }
    else if (ArrowCanvas)
    {
        ArrowCanvas->SetRenderTransformAngle(ArrowAngle);
    }
    // The opening takes 0.18 s and slows towards its end. At 0.09 s Cf is 0.5 and the eased share
    // 0.75, which gives an opacity of 0.8 and a scale of 0.985. After that time U stays at 1 and
    // the card rests at full opacity and size.
    const float U = std::clamp(TimeSinceTargetChange / 0.18f, 0.f, 1.f), Cf = 1.f - U;
    if (ArrowPanel)
    {
        ArrowPanel->SetRenderOpacity(0.2f + 0.8f * (1.f - Cf * Cf));
        const float Scale = 0.94f + 0.06f * (1.f - Cf * Cf);
        ArrowPanel->SetRenderScale(FVector2D(Scale, Scale));
        // Undoes CollapseCard. Opacity and scale are set just before, so a card that reappears
        // starts faint instead of flashing at full strength.
        ArrowPanel->SetVisibility(ESlateVisibility::HitTestInvisible);
    }
}

#undef LOCTEXT_NAMESPACE
