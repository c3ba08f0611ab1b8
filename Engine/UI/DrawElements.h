#pragma once
// The paint pass's output: draw elements (boxes, images, lines, text) in paint order, each on a layer
// with its geometry, tint, opacity and accumulated render transform. Tests read the list; a back end
// draws it. FPaintArgs and FWidgetStyle travel down the paint pass.
#include "Engine/Core/Array.h"
#include "Engine/Core/Text.h"
#include "Engine/Object/ObjectPtr.h"
#include "Engine/UI/Geometry.h"
#include "Engine/UI/SlateBrush.h"

class UWidget;

enum class ESlateDrawEffect : uint8
{
    None = 0,
    NoBlending = 1 << 0,
    PreMultipliedAlpha = 1 << 1,
    NoGamma = 1 << 2,
    InvertAlpha = 1 << 3,
    DisabledEffect = 1 << 4,
};
inline ESlateDrawEffect operator|(ESlateDrawEffect A, ESlateDrawEffect B) { return ESlateDrawEffect(uint8(A) | uint8(B)); }

enum class ESlateDrawElementType : uint8
{
    Box,
    Image,
    Lines,
    Text
};

// What a parent passes to its children's paint: the inherited tint (colour and opacity) and the
// foreground colour text uses by default.
struct FWidgetStyle
{
    FLinearColor ColorAndOpacityTint = FLinearColor(1.f, 1.f, 1.f, 1.f);
    FLinearColor ForegroundColor = FLinearColor(1.f, 1.f, 1.f, 1.f);

    const FLinearColor& GetColorAndOpacityTint() const { return ColorAndOpacityTint; }
    const FLinearColor& GetForegroundColor() const { return ForegroundColor; }
    FWidgetStyle& BlendColorAndOpacityTint(const FLinearColor& InTint) { ColorAndOpacityTint *= InTint; return *this; }
    FWidgetStyle& SetForegroundColor(const FLinearColor& InColor) { ForegroundColor = InColor; return *this; }
    FWidgetStyle& SetForegroundColor(const FSlateColor& InColor)
    {
        if (InColor.IsColorSpecified()) ForegroundColor = InColor.GetSpecifiedColor();
        return *this;
    }
};

struct FSlateDrawElement
{
    ESlateDrawElementType Type = ESlateDrawElementType::Box;
    int32 Layer = 0;
    FPaintGeometry Geometry;
    ESlateDrawEffect Effects = ESlateDrawEffect::None;
    // Tint after the widget's inherited colour and opacity.
    FLinearColor Tint = FLinearColor(1.f, 1.f, 1.f, 1.f);
    // The accumulated opacity of the widgets the element was painted in.
    float Opacity = 1.f;
    // Boxes and images.
    FSlateBrush Brush;
    // Lines, in the geometry's local space.
    TArray<FVector2D> Points;
    bool bAntialias = true;
    float Thickness = 1.f;
    // Text.
    FString Text;
    FSlateFontInfo Font;
    // Set when a clipping widget above limits where the element shows.
    bool bClipped = false;
    FSlateRect ClipRect;
    // The widget whose paint made the element (valid while that frame's widgets are: a layout check
    // reads it straight after painting).
    const UWidget* Painter = nullptr;

    const FSlateRenderTransform& GetRenderTransform() const { return Geometry.Transform; }
    FVector2D GetPosition() const { return Geometry.GetDrawPosition(); }
    FVector2D GetSize() const { return Geometry.GetDrawSize(); }
    // Line points in viewport pixels.
    TArray<FVector2D> GetAbsolutePoints() const;

    static void MakeBox(class FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry,
                        const FSlateBrush* InBrush, ESlateDrawEffect InEffects = ESlateDrawEffect::None,
                        const FLinearColor& InTint = FLinearColor(1.f, 1.f, 1.f, 1.f));
    static void MakeLines(class FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry,
                          const TArray<FVector2D>& InPoints, ESlateDrawEffect InEffects = ESlateDrawEffect::None,
                          const FLinearColor& InTint = FLinearColor(1.f, 1.f, 1.f, 1.f), bool bInAntialias = true,
                          float InThickness = 1.f);
    static void MakeText(class FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry,
                         const FString& InText, const FSlateFontInfo& InFont,
                         ESlateDrawEffect InEffects = ESlateDrawEffect::None,
                         const FLinearColor& InTint = FLinearColor(1.f, 1.f, 1.f, 1.f));
    static void MakeText(class FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry,
                         const FText& InText, const FSlateFontInfo& InFont,
                         ESlateDrawEffect InEffects = ESlateDrawEffect::None,
                         const FLinearColor& InTint = FLinearColor(1.f, 1.f, 1.f, 1.f));
};

// One frame's draw elements in paint order.
class FSlateWindowElementList
{
public:
    const TArray<FSlateDrawElement>& GetElements() const { return Elements; }
    int32 Num() const { return Elements.Num(); }
    void Reset();
    FSlateDrawElement& AddElement();
    // A list that keeps nothing: a paint pass run only to tick the widgets writes its elements here.
    void SetDiscarding(bool bInDiscarding) { bDiscarding = bInDiscarding; }
    bool IsDiscarding() const { return bDiscarding; }

    // The opacity and clipping the paint pass is in; elements added now take them.
    void PushOpacity(float Opacity);
    void PopOpacity();
    float GetCurrentOpacity() const { return OpacityStack.IsEmpty() ? 1.f : OpacityStack.Last(); }
    void PushClip(const FSlateRect& Rect);
    void PopClip();
    // The widget painting now; elements added take it as their painter.
    void PushPainter(const UWidget* Widget) { PainterStack.Add(Widget); }
    void PopPainter() { if (!PainterStack.IsEmpty()) PainterStack.Pop(); }
    bool HasClip() const { return !ClipStack.IsEmpty(); }
    const FSlateRect& GetClip() const { return ClipStack.Last(); }

private:
    TArray<FSlateDrawElement> Elements;
    // What a discarding list hands out for every element.
    FSlateDrawElement Scratch;
    bool bDiscarding = false;
    TArray<float> OpacityStack;
    TArray<FSlateRect> ClipStack;
    TArray<const UWidget*> PainterStack;
};

// A widget the paint pass reached, for hit testing: the last one is the top-most.
struct FHitTestEntry
{
    TWeakObjectPtr<UWidget> Widget;
    FGeometry Geometry;
    FSlateRect ClipRect;
    bool bClipped = false;
    // The widget itself takes pointer events (its own visibility and its ancestors' allow it).
    bool bHitTestable = true;
    // The entry of the nearest painted ancestor, or INDEX_NONE.
    int32 ParentIndex = INDEX_NONE;
};

class FHitTestGrid
{
public:
    void Reset() { Entries.Reset(); }
    int32 Add(const FHitTestEntry& Entry);
    const TArray<FHitTestEntry>& GetEntries() const { return Entries; }
    // The path from the root to the top-most hit-testable widget under Point (empty if none).
    TArray<int32> HitTestPath(const FVector2D& AbsolutePoint) const;
    // The path from the root to Widget as last painted (empty if it was not painted).
    TArray<int32> PathTo(const UWidget* Widget) const;

private:
    TArray<FHitTestEntry> Entries;
};

class FPaintArgs
{
public:
    FPaintArgs() = default;
    FPaintArgs(FHitTestGrid* InGrid, float InDeltaTime) : Grid(InGrid), DeltaTime(InDeltaTime) {}

    FHitTestGrid* GetHitTestGrid() const { return Grid; }
    float GetDeltaTime() const { return DeltaTime; }
    int32 GetParentEntry() const { return ParentEntry; }
    bool IsAncestorHitTestInvisible() const { return bAncestorHitTestInvisible; }
    bool ShouldTick() const { return bTick; }
    // The args for the children of a widget painted as Entry.
    FPaintArgs WithNewParent(int32 Entry, bool bChildrenHitTestInvisible) const
    {
        FPaintArgs Args = *this;
        Args.ParentEntry = Entry;
        Args.bAncestorHitTestInvisible = bAncestorHitTestInvisible || bChildrenHitTestInvisible;
        return Args;
    }
    FPaintArgs& SetTick(bool bInTick) { bTick = bInTick; return *this; }

private:
    FHitTestGrid* Grid = nullptr;
    float DeltaTime = 0.f;
    int32 ParentEntry = INDEX_NONE;
    bool bAncestorHitTestInvisible = false;
    bool bTick = false;
};
