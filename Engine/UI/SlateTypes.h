#pragma once
// The small value types of the widget layer: visibility, alignment, margins, anchors, child sizes,
// colours and fonts, and the enums the leaf widgets share.
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Core/Name.h"
#include "Engine/Object/Reflection.h"

class UObject;
struct FWidgetStyle;

enum class ESlateVisibility : uint8
{
    Visible,
    Collapsed,
    Hidden,
    HitTestInvisible,
    SelfHitTestInvisible
};

enum EHorizontalAlignment : uint8
{
    HAlign_Fill,
    HAlign_Left,
    HAlign_Center,
    HAlign_Right
};

enum EVerticalAlignment : uint8
{
    VAlign_Fill,
    VAlign_Top,
    VAlign_Center,
    VAlign_Bottom
};

enum EOrientation : uint8
{
    Orient_Horizontal,
    Orient_Vertical
};

enum class EWidgetClipping : uint8
{
    Inherit,
    ClipToBounds,
    ClipToBoundsWithoutIntersecting,
    ClipToBoundsAlways,
    OnDemand
};

namespace ETextJustify
{
enum Type : uint8
{
    Left,
    Center,
    Right
};
}

// What a line that does not fit its slot's width does: shortened with an ellipsis, or cut off where the
// slot's clipping ends.
enum class ETextOverflowPolicy : uint8
{
    Ellipsis,
    Clip
};

namespace ETextCommit
{
enum Type : uint8
{
    Default,
    OnEnter,
    OnUserMovedFocus,
    OnCleared
};
}

namespace ESelectInfo
{
enum Type : uint8
{
    OnKeyPress,
    OnNavigation,
    OnMouseClick,
    Direct
};
}

enum class ECheckBoxState : uint8
{
    Unchecked,
    Checked,
    Undetermined
};

struct FMargin
{
    float Left = 0.f;
    float Top = 0.f;
    float Right = 0.f;
    float Bottom = 0.f;

    constexpr FMargin() = default;
    constexpr FMargin(float Uniform) : Left(Uniform), Top(Uniform), Right(Uniform), Bottom(Uniform) {}
    constexpr FMargin(float Horizontal, float Vertical) : Left(Horizontal), Top(Vertical), Right(Horizontal), Bottom(Vertical) {}
    constexpr FMargin(float InLeft, float InTop, float InRight, float InBottom)
        : Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom)
    {
    }

    FVector2D GetDesiredSize() const { return FVector2D(Left + Right, Top + Bottom); }
    FVector2D GetTopLeft() const { return FVector2D(Left, Top); }
    constexpr bool operator==(const FMargin& O) const
    {
        return Left == O.Left && Top == O.Top && Right == O.Right && Bottom == O.Bottom;
    }
    constexpr bool operator!=(const FMargin& O) const { return !(*this == O); }
};

// Where a canvas child is pinned, as fractions of the canvas: equal minimum and maximum on an axis pin
// to a point, different ones stretch between two points.
struct FAnchors
{
    FVector2D Minimum = FVector2D(0, 0);
    FVector2D Maximum = FVector2D(0, 0);

    constexpr FAnchors() = default;
    constexpr FAnchors(float Uniform) : Minimum(Uniform, Uniform), Maximum(Uniform, Uniform) {}
    constexpr FAnchors(float X, float Y) : Minimum(X, Y), Maximum(X, Y) {}
    constexpr FAnchors(float MinX, float MinY, float MaxX, float MaxY) : Minimum(MinX, MinY), Maximum(MaxX, MaxY) {}

    bool IsStretchedHorizontal() const { return Minimum.X != Maximum.X; }
    bool IsStretchedVertical() const { return Minimum.Y != Maximum.Y; }
    constexpr bool operator==(const FAnchors& O) const { return Minimum == O.Minimum && Maximum == O.Maximum; }
};

namespace ESlateSizeRule
{
enum Type : uint8
{
    Automatic,
    Fill
};
}

// How much of a box a child takes: its desired size, or a share of what is left by weight.
struct FSlateChildSize
{
    ESlateSizeRule::Type SizeRule = ESlateSizeRule::Fill;
    float Value = 1.f;

    constexpr FSlateChildSize() = default;
    constexpr FSlateChildSize(ESlateSizeRule::Type InRule) : SizeRule(InRule) {}
    constexpr FSlateChildSize(ESlateSizeRule::Type InRule, float InValue) : SizeRule(InRule), Value(InValue) {}
};

enum class ESlateColorStylingMode : uint8
{
    UseColor_Specified,
    UseColor_Foreground
};

// A colour that is either given or taken from the inherited foreground colour.
struct FSlateColor
{
    FLinearColor SpecifiedColor = FLinearColor(1.f, 1.f, 1.f, 1.f);
    ESlateColorStylingMode ColorUseRule = ESlateColorStylingMode::UseColor_Specified;

    FSlateColor() = default;
    FSlateColor(const FLinearColor& InColor) : SpecifiedColor(InColor) {}
    static FSlateColor UseForeground();

    bool IsColorSpecified() const { return ColorUseRule == ESlateColorStylingMode::UseColor_Specified; }
    const FLinearColor& GetSpecifiedColor() const { return SpecifiedColor; }
    FLinearColor GetColor(const FWidgetStyle& InWidgetStyle) const;
    bool operator==(const FSlateColor& O) const
    {
        return ColorUseRule == O.ColorUseRule && SpecifiedColor == O.SpecifiedColor;
    }
};

struct FFontOutlineSettings
{
    int32 OutlineSize = 0;
    FLinearColor OutlineColor = FLinearColor(0.f, 0.f, 0.f, 1.f);
};

// A font face ("Regular", "Bold" ...) of a font family at a size in points.
struct FSlateFontInfo
{
    KP_STRUCT(FSlateFontInfo)

    UObject* FontObject = nullptr;
    FName TypefaceFontName = FName(TEXT("Regular"));
    float Size = 24.f;
    int32 LetterSpacing = 0;
    FFontOutlineSettings OutlineSettings;

    FSlateFontInfo() = default;
    FSlateFontInfo(UObject* InFontObject, float InSize, FName InTypeface = FName(TEXT("Regular")))
        : FontObject(InFontObject), TypefaceFontName(InTypeface), Size(InSize)
    {
    }
    bool operator==(const FSlateFontInfo& O) const
    {
        return FontObject == O.FontObject && TypefaceFontName == O.TypefaceFontName && Size == O.Size &&
               LetterSpacing == O.LetterSpacing;
    }
    bool operator!=(const FSlateFontInfo& O) const { return !(*this == O); }
};

// A widget's render transform, applied about its pivot after layout: scale, then shear, then
// rotation (degrees, clockwise on screen), then translation.
struct FWidgetTransform
{
    FVector2D Translation = FVector2D(0, 0);
    FVector2D Scale = FVector2D(1, 1);
    FVector2D Shear = FVector2D(0, 0);
    float Angle = 0.f;

    FWidgetTransform() = default;
    FWidgetTransform(const FVector2D& InTranslation, const FVector2D& InScale, const FVector2D& InShear, float InAngle)
        : Translation(InTranslation), Scale(InScale), Shear(InShear), Angle(InAngle)
    {
    }
    bool IsIdentity() const
    {
        return Translation == FVector2D(0, 0) && Scale == FVector2D(1, 1) && Shear == FVector2D(0, 0) && Angle == 0.f;
    }
};
