/*
 * Does the rectangle and affine-transform arithmetic that places widgets in the viewport. MakeRoot
 * starts a chain with the DPI scale, MakeChild and WithRenderTransform extend it by concatenating
 * a local transform on the inner side, and ToPaintGeometry hands the result to drawing. Hit
 * testing runs the chain backwards through Inverse, while bounding rectangles come from
 * transformed corners. The methods return new values, so a parent's geometry is not altered by
 * placing a child.
 */
#include "Engine/UI/Geometry.h"

#include <algorithm>
#include <cmath>

FSlateRect FSlateRect::IntersectionWith(const FSlateRect& O) const
{
    FSlateRect R(std::max(Left, O.Left), std::max(Top, O.Top), std::min(Right, O.Right), std::min(Bottom, O.Bottom));
    // Rectangles that do not meet would give a negative extent, so the result collapses to an
    // empty one at its top left. Spans 0 to 10 and 20 to 30 give Left 20 and Right 10, which
    // becomes 20 to 20.
    if (!R.IsValid()) R = FSlateRect(R.Left, R.Top, R.Left, R.Top);
    return R;
}

FSlateRenderTransform FSlateRenderTransform::Concatenate(const FSlateRenderTransform& In) const
{
    FSlateRenderTransform R;
    R.M00 = M00 * In.M00 + M01 * In.M10;
    R.M01 = M00 * In.M01 + M01 * In.M11;
    R.M10 = M10 * In.M00 + M11 * In.M10;
    R.M11 = M10 * In.M01 + M11 * In.M11;
    // In acts first, so its offset is scaled and moved by this transform: scale 2 with offset 10
    // over an inner offset of 5 gives 20.
    R.Translation = TransformPoint(In.Translation);
    return R;
}

FSlateRenderTransform FSlateRenderTransform::Inverse() const
{
    const double Det = M00 * M11 - M01 * M10;
    FSlateRenderTransform R;
    if (Det == 0.0)
    {
        // A degenerate transform (a zero scale) maps everything to one point; nothing maps back.
        R.M00 = R.M11 = 0.0;
        // The huge offset puts every point far beyond a normal widget's size, so IsUnderLocation
        // answers false for a widget scaled to zero.
        R.Translation = FVector2D(1e30, 1e30);
        return R;
    }
    R.M00 = M11 / Det;
    R.M01 = -M01 / Det;
    R.M10 = -M10 / Det;
    R.M11 = M00 / Det;
    // Solving P' = M * P + T for P leaves minus the inverted matrix times T, so R's matrix must be
    // filled in first. Scale 2 with offset 10 inverts to scale 0.5 with offset -5.
    const FVector2D T = R.TransformVector(Translation);
    R.Translation = FVector2D(-T.X, -T.Y);
    return R;
}

FSlateRenderTransform FSlateRenderTransform::FromWidgetTransform(const FWidgetTransform& W, const FVector2D& Pivot,
                                                                 const FVector2D& LocalSize)
{
    // Scale, shear, rotate, translate; all about the pivot point.
    FSlateRenderTransform Scale;
    Scale.M00 = W.Scale.X;
    Scale.M11 = W.Scale.Y;
    FSlateRenderTransform Shear;
    Shear.M01 = std::tan(W.Shear.X * M_PI / 180.0);
    Shear.M10 = std::tan(W.Shear.Y * M_PI / 180.0);
    FSlateRenderTransform Rotate;
    const double Rad = W.Angle * M_PI / 180.0;
    Rotate.M00 = std::cos(Rad);
    Rotate.M01 = -std::sin(Rad);
    Rotate.M10 = std::sin(Rad);
    Rotate.M11 = std::cos(Rad);
    const FVector2D PivotPoint = Pivot * LocalSize;
    // Each Concatenate wraps the new step around the earlier ones, so a point goes through them in
    // the order written. With width 100, pivot 0.5 and scale 2, x = 0 goes to -50, then -100, then
    // back to -50.
    FSlateRenderTransform Result = FSlateRenderTransform(-PivotPoint);
    Result = Scale.Concatenate(Result);
    Result = Shear.Concatenate(Result);
    Result = Rotate.Concatenate(Result);
    Result = FSlateRenderTransform(PivotPoint + W.Translation).Concatenate(Result);
    return Result;
}

static FSlateRect BoundsOf(const FSlateRenderTransform& T, const FVector2D& Size)
{
    // Under rotation or shear any corner can be the outermost, so all four are compared.
    const FVector2D A = T.TransformPoint(FVector2D(0, 0));
    const FVector2D B = T.TransformPoint(FVector2D(Size.X, 0));
    const FVector2D C = T.TransformPoint(FVector2D(0, Size.Y));
    const FVector2D D = T.TransformPoint(Size);
    return FSlateRect(std::min({A.X, B.X, C.X, D.X}), std::min({A.Y, B.Y, C.Y, D.Y}), std::max({A.X, B.X, C.X, D.X}),
                      std::max({A.Y, B.Y, C.Y, D.Y}));
}

FSlateRect FPaintGeometry::GetBounds() const
{
    return BoundsOf(Transform, LocalSize);
}

FGeometry FGeometry::MakeRoot(const FVector2D& SizeInPixels, float DPIScale)
{
    const float Scale = DPIScale > 0.f ? DPIScale : 1.f;
    return FGeometry(SizeInPixels / double(Scale), Scale, FSlateRenderTransform(Scale, FVector2D(0, 0)));
}

FVector2D FGeometry::AbsoluteToLocal(const FVector2D& Absolute) const
{
    return AccumulatedRenderTransform.Inverse().TransformPoint(Absolute);
}

bool FGeometry::IsUnderLocation(const FVector2D& AbsolutePoint) const
{
    const FVector2D L = AbsoluteToLocal(AbsolutePoint);
    // Testing in local space follows a rotated widget's true outline. The far edges are excluded,
    // so a point on the border of two adjacent widgets hits just one.
    return L.X >= 0.0 && L.Y >= 0.0 && L.X < Size.X && L.Y < Size.Y;
}

FSlateRect FGeometry::GetLayoutBoundingRect() const
{
    return BoundsOf(AccumulatedRenderTransform, Size);
}

FGeometry FGeometry::MakeChild(const FVector2D& LocalOffset, const FVector2D& LocalSize, float LocalScale) const
{
    return FGeometry(LocalSize, Scale * LocalScale,
                     AccumulatedRenderTransform.Concatenate(FSlateRenderTransform(LocalScale, LocalOffset)));
}

FGeometry FGeometry::WithRenderTransform(const FWidgetTransform& Transform, const FVector2D& Pivot) const
{
    if (Transform.IsIdentity()) return *this;
    FGeometry Result = *this;
    Result.AccumulatedRenderTransform =
        AccumulatedRenderTransform.Concatenate(FSlateRenderTransform::FromWidgetTransform(Transform, Pivot, Size));
    return Result;
}

FPaintGeometry FGeometry::ToPaintGeometry() const
{
    FPaintGeometry P;
    P.LocalSize = Size;
    P.Transform = AccumulatedRenderTransform;
    P.DrawScale = Scale;
    return P;
}

FPaintGeometry FGeometry::ToPaintGeometry(const FVector2D& LocalOffset, const FVector2D& LocalSize, float LocalScale) const
{
    return MakeChild(LocalOffset, LocalSize, LocalScale).ToPaintGeometry();
}
