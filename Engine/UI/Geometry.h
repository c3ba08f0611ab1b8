#pragma once
// Where a widget is: its local size and the transform from its local space to the viewport (in
// pixels), made of the layout's offset and scale and any render transforms on the way down.
#include "Engine/UI/SlateTypes.h"

// An axis-aligned rectangle in viewport pixels.
struct FSlateRect
{
    double Left = 0.0;
    double Top = 0.0;
    double Right = 0.0;
    double Bottom = 0.0;

    constexpr FSlateRect() = default;
    constexpr FSlateRect(double InLeft, double InTop, double InRight, double InBottom)
        : Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom)
    {
    }
    FSlateRect(const FVector2D& TopLeft, const FVector2D& BottomRight)
        : Left(TopLeft.X), Top(TopLeft.Y), Right(BottomRight.X), Bottom(BottomRight.Y)
    {
    }

    FVector2D GetTopLeft() const { return FVector2D(Left, Top); }
    FVector2D GetBottomRight() const { return FVector2D(Right, Bottom); }
    FVector2D GetSize() const { return FVector2D(Right - Left, Bottom - Top); }
    bool IsValid() const { return Right >= Left && Bottom >= Top; }
    bool ContainsPoint(const FVector2D& P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
    bool Intersects(const FSlateRect& O) const { return O.Left < Right && O.Right > Left && O.Top < Bottom && O.Bottom > Top; }
    FSlateRect IntersectionWith(const FSlateRect& O) const;
    bool operator==(const FSlateRect& O) const
    {
        return Left == O.Left && Top == O.Top && Right == O.Right && Bottom == O.Bottom;
    }
};

// A 2D affine transform: P' = M * P + Translation.
struct FSlateRenderTransform
{
    double M00 = 1.0, M01 = 0.0, M10 = 0.0, M11 = 1.0;
    FVector2D Translation = FVector2D(0, 0);

    FSlateRenderTransform() = default;
    explicit FSlateRenderTransform(const FVector2D& InTranslation) : Translation(InTranslation) {}
    FSlateRenderTransform(double Scale, const FVector2D& InTranslation) : M00(Scale), M11(Scale), Translation(InTranslation) {}

    FVector2D TransformPoint(const FVector2D& P) const
    {
        return FVector2D(M00 * P.X + M01 * P.Y + Translation.X, M10 * P.X + M11 * P.Y + Translation.Y);
    }
    FVector2D TransformVector(const FVector2D& V) const { return FVector2D(M00 * V.X + M01 * V.Y, M10 * V.X + M11 * V.Y); }
    // This transform applied after Inner.
    FSlateRenderTransform Concatenate(const FSlateRenderTransform& Inner) const;
    FSlateRenderTransform Inverse() const;
    bool IsIdentity() const { return M00 == 1.0 && M01 == 0.0 && M10 == 0.0 && M11 == 1.0 && Translation == FVector2D(0, 0); }
    // Only a translation and a uniform positive scale (no rotation or shear).
    bool IsAxisAligned() const { return M01 == 0.0 && M10 == 0.0; }
    bool operator==(const FSlateRenderTransform& O) const
    {
        return M00 == O.M00 && M01 == O.M01 && M10 == O.M10 && M11 == O.M11 && Translation == O.Translation;
    }

    // The local transform of a widget of LocalSize: Transform about Pivot (fractions of the size).
    static FSlateRenderTransform FromWidgetTransform(const FWidgetTransform& Transform, const FVector2D& Pivot,
                                                     const FVector2D& LocalSize);
};

// What a draw element needs of a widget's geometry.
struct FPaintGeometry
{
    // Local size (layout units) and the transform from that space to viewport pixels.
    FVector2D LocalSize = FVector2D(0, 0);
    FSlateRenderTransform Transform;
    float DrawScale = 1.f;

    FVector2D GetDrawPosition() const { return Transform.Translation; }
    FVector2D GetLocalSize() const { return LocalSize; }
    FVector2D GetDrawSize() const { return Transform.TransformVector(LocalSize); }
    FVector2D LocalToAbsolute(const FVector2D& Local) const { return Transform.TransformPoint(Local); }
    // The bounding rectangle in viewport pixels.
    FSlateRect GetBounds() const;
};

struct FGeometry
{
    // Local size in layout units.
    FVector2D Size = FVector2D(0, 0);
    // Layout units to pixels (DPI scale times any scale boxes above).
    float Scale = 1.f;
    // Local space to viewport pixels, render transforms included.
    FSlateRenderTransform AccumulatedRenderTransform;

    FGeometry() = default;
    FGeometry(const FVector2D& InSize, float InScale, const FSlateRenderTransform& InTransform)
        : Size(InSize), Scale(InScale), AccumulatedRenderTransform(InTransform)
    {
    }
    // The geometry of a viewport of SizeInPixels at DPIScale.
    static FGeometry MakeRoot(const FVector2D& SizeInPixels, float DPIScale);

    const FVector2D& GetLocalSize() const { return Size; }
    FVector2D GetAbsolutePosition() const { return AccumulatedRenderTransform.Translation; }
    FVector2D GetAbsoluteSize() const { return AccumulatedRenderTransform.TransformVector(Size); }
    FVector2D LocalToAbsolute(const FVector2D& Local) const { return AccumulatedRenderTransform.TransformPoint(Local); }
    FVector2D AbsoluteToLocal(const FVector2D& Absolute) const;
    bool IsUnderLocation(const FVector2D& AbsolutePoint) const;
    // The bounding rectangle in viewport pixels.
    FSlateRect GetLayoutBoundingRect() const;
    FSlateRect GetRenderBoundingRect() const { return GetLayoutBoundingRect(); }

    // A child placed at LocalOffset with LocalSize, optionally scaled.
    FGeometry MakeChild(const FVector2D& LocalOffset, const FVector2D& LocalSize, float LocalScale = 1.f) const;
    // The same geometry with a widget's render transform applied about its pivot.
    FGeometry WithRenderTransform(const FWidgetTransform& Transform, const FVector2D& Pivot) const;

    FPaintGeometry ToPaintGeometry() const;
    FPaintGeometry ToPaintGeometry(const FVector2D& LocalOffset, const FVector2D& LocalSize, float LocalScale = 1.f) const;
    FPaintGeometry ToOffsetPaintGeometry(const FVector2D& LocalOffset) const { return ToPaintGeometry(LocalOffset, Size); }
};
