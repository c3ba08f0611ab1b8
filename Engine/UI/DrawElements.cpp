/*
 * Builds one frame's paint output and answers which widget lies under a point. The Make functions
 * filter out what would draw nothing, then take an element from the list, which stamps it with the
 * opacity, clip and painter on top of its stacks. Pushes and pops must therefore bracket the
 * painting of the widgets they cover. The hit-test grid keeps entries in paint order and links
 * them by parent index, so a search runs backwards and a path is found by climbing.
 */
#include "Engine/UI/DrawElements.h"

#include "Engine/UI/Widget.h"

TArray<FVector2D> FSlateDrawElement::GetAbsolutePoints() const
{
    TArray<FVector2D> Out;
    Out.Reserve(Points.Num());
    for (const FVector2D& P : Points) Out.Add(Geometry.LocalToAbsolute(P));
    return Out;
}

// Fills what the element kinds share. Opacity, painter and clip are already set by AddElement, so
// they are not parameters here.
static FSlateDrawElement& AddCommon(FSlateWindowElementList& List, ESlateDrawElementType Type, int32 Layer,
                                    const FPaintGeometry& Geometry, ESlateDrawEffect Effects, const FLinearColor& Tint)
{
    FSlateDrawElement& E = List.AddElement();
    E.Type = Type;
    E.Layer = Layer;
    E.Geometry = Geometry;
    E.Effects = Effects;
    E.Tint = Tint;
    return E;
}

void FSlateDrawElement::MakeBox(FSlateWindowElementList& List, int32 InLayer, const FPaintGeometry& PaintGeometry,
                                const FSlateBrush* InBrush, ESlateDrawEffect InEffects, const FLinearColor& InTint)
{
    if (List.IsDiscarding() || !InBrush || InBrush->DrawAs == ESlateBrushDrawType::NoDrawType) return;
    // An Image brush with no resource falls back to a Box element.
    const ESlateDrawElementType Type =
        InBrush->DrawAs == ESlateBrushDrawType::Image && InBrush->ResourceObject ? ESlateDrawElementType::Image
                                                                                  : ESlateDrawElementType::Box;
    FSlateDrawElement& E = AddCommon(List, Type, InLayer, PaintGeometry, InEffects, InTint);
    // The brush is copied, so the element does not depend on the caller's brush afterwards.
    E.Brush = *InBrush;
}

void FSlateDrawElement::MakeLines(FSlateWindowElementList& List, int32 InLayer, const FPaintGeometry& PaintGeometry,
                                  const TArray<FVector2D>& InPoints, ESlateDrawEffect InEffects,
                                  const FLinearColor& InTint, bool bInAntialias, float InThickness)
{
    // One point makes no segment.
    if (List.IsDiscarding() || InPoints.Num() < 2) return;
    FSlateDrawElement& E = AddCommon(List, ESlateDrawElementType::Lines, InLayer, PaintGeometry, InEffects, InTint);
    E.Points = InPoints;
    E.bAntialias = bInAntialias;
    E.Thickness = InThickness;
}

void FSlateDrawElement::MakeText(FSlateWindowElementList& List, int32 InLayer, const FPaintGeometry& PaintGeometry,
                                 const FString& InText, const FSlateFontInfo& InFont, ESlateDrawEffect InEffects,
                                 const FLinearColor& InTint)
{
    if (List.IsDiscarding() || InText.IsEmpty()) return;
    FSlateDrawElement& E = AddCommon(List, ESlateDrawElementType::Text, InLayer, PaintGeometry, InEffects, InTint);
    E.Text = InText;
    E.Font = InFont;
}

void FSlateDrawElement::MakeText(FSlateWindowElementList& List, int32 InLayer, const FPaintGeometry& PaintGeometry,
                                 const FText& InText, const FSlateFontInfo& InFont, ESlateDrawEffect InEffects,
                                 const FLinearColor& InTint)
{
    // Checked before the overload does so again, to spare the string conversion.
    if (List.IsDiscarding()) return;
    MakeText(List, InLayer, PaintGeometry, InText.ToString(), InFont, InEffects, InTint);
}

void FSlateWindowElementList::Reset()
{
    // The stacks are emptied too, so a push left without its pop cannot reach the next frame. The
    // discarding flag stays as it was.
    Elements.Reset();
    OpacityStack.Reset();
    ClipStack.Reset();
    PainterStack.Reset();
}

FSlateDrawElement& FSlateWindowElementList::AddElement()
{
    // The reference points into the array, so finish with it before adding another element, which
    // may move the storage.
    FSlateDrawElement& E = bDiscarding ? Scratch : Elements.AddDefaulted_GetRef();
    E.Opacity = GetCurrentOpacity();
    E.Painter = PainterStack.IsEmpty() ? nullptr : PainterStack.Last();
    if (HasClip())
    {
        E.bClipped = true;
        E.ClipRect = GetClip();
    }
    return E;
}

void FSlateWindowElementList::PushOpacity(float Opacity)
{
    // Stores the product, not the factor: pushing 0.5 twice gives 0.5 and then 0.25, and one pop
    // brings back 0.5.
    OpacityStack.Add(GetCurrentOpacity() * Opacity);
}

void FSlateWindowElementList::PopOpacity()
{
    if (!OpacityStack.IsEmpty()) OpacityStack.Pop();
}

void FSlateWindowElementList::PushClip(const FSlateRect& Rect)
{
    // A nested clip can only narrow the one around it.
    ClipStack.Add(HasClip() ? GetClip().IntersectionWith(Rect) : Rect);
}

void FSlateWindowElementList::PopClip()
{
    if (!ClipStack.IsEmpty()) ClipStack.Pop();
}

int32 FHitTestGrid::Add(const FHitTestEntry& Entry)
{
    return Entries.Add(Entry);
}

static TArray<int32> PathFrom(const TArray<FHitTestEntry>& Entries, int32 Index)
{
    TArray<int32> Path;
    // Inserting at the front puts the root first: entry 5 with parent 2, whose parent is 0, gives
    // {0, 2, 5}.
    for (int32 I = Index; I != INDEX_NONE; I = Entries[I].ParentIndex) Path.Insert(I, 0);
    return Path;
}

TArray<int32> FHitTestGrid::HitTestPath(const FVector2D& Point) const
{
    for (int32 I = Entries.Num() - 1; I >= 0; --I)
    {
        const FHitTestEntry& E = Entries[I];
        // This only rules an entry out as the target; it can still appear in the path as an
        // ancestor.
        if (!E.bHitTestable || !E.Widget.IsValid()) continue;
        if (E.bClipped && !E.ClipRect.ContainsPoint(Point)) continue;
        if (E.Geometry.IsUnderLocation(Point)) return PathFrom(Entries, I);
    }
    return {};
}

TArray<int32> FHitTestGrid::PathTo(const UWidget* Widget) const
{
    // Searches from the end, so a widget entered twice yields its latest entry. Hit testability
    // and clipping play no part.
    for (int32 I = Entries.Num() - 1; I >= 0; --I)
        if (Entries[I].Widget.Get() == Widget) return PathFrom(Entries, I);
    return {};
}
