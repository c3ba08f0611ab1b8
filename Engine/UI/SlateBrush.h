/*
 * Plain value records that describe how widgets look, with little logic beyond constructors and
 * setters. A brush holds the resource, size, tint and outline, and the widget styles hold whole
 * brushes by value. Copying a style therefore copies its brushes, while the resource objects
 * behind them stay shared through raw pointers.
 */
#pragma once
// Brushes (what a box or image draws: a resource or flat colour, its size, tint, rounding and outline)
// and the style records of the stock widgets.
#include "Engine/Core/Math/Box2D.h"
#include "Engine/Core/Math/Vector4.h"
#include "Engine/UI/SlateTypes.h"

namespace ESlateBrushDrawType
{
enum Type : uint8
{
    NoDrawType,
    Box,
    Border,
    Image,
    RoundedBox
};
}

namespace ESlateBrushTileType
{
enum Type : uint8
{
    NoTile,
    Horizontal,
    Vertical,
    Both
};
}

namespace ESlateBrushRoundingType
{
enum Type : uint8
{
    FixedRadius,
    HalfHeightRadius
};
}

// The rounding type depends on how the struct is built: default construction leaves
// HalfHeightRadius with zero radii, while passing radii selects FixedRadius.
struct FSlateBrushOutlineSettings
{
    // Top left, top right, bottom right, bottom left.
    FVector4 CornerRadii = FVector4(0, 0, 0, 0);
    FSlateColor Color = FSlateColor(FLinearColor(0.f, 0.f, 0.f, 0.f));
    float Width = 0.f;
    ESlateBrushRoundingType::Type RoundingType = ESlateBrushRoundingType::HalfHeightRadius;
    bool bUseBrushTransparency = false;

    FSlateBrushOutlineSettings() = default;
    // Not explicit, so an FVector4 of radii converts to outline settings by itself; the colour
    // stays transparent and the width 0.
    FSlateBrushOutlineSettings(const FVector4& InRadii) : CornerRadii(InRadii), RoundingType(ESlateBrushRoundingType::FixedRadius) {}
    FSlateBrushOutlineSettings(const FVector4& InRadii, const FSlateColor& InColor, float InWidth)
        : CornerRadii(InRadii), Color(InColor), Width(InWidth), RoundingType(ESlateBrushRoundingType::FixedRadius)
    {
    }
};

struct FSlateBrush
{
    FVector2D ImageSize = FVector2D(32, 32);
    FMargin Margin;
    FSlateColor TintColor;
    ESlateBrushDrawType::Type DrawAs = ESlateBrushDrawType::Image;
    ESlateBrushTileType::Type Tiling = ESlateBrushTileType::NoTile;
    FSlateBrushOutlineSettings OutlineSettings;
    // A texture or material, or a path the back end resolves.
    UObject* ResourceObject = nullptr;
    FName ResourceName;
    // The part of the texture drawn, in 0..1 texture coordinates (an icon of an atlas); invalid: all of it.
    FBox2D UVRegion;

    UObject* GetResourceObject() const { return ResourceObject; }
    // Stores the bare pointer: ResourceName is left as it was, and the brush neither owns nor
    // frees the object.
    void SetResourceObject(UObject* InObject) { ResourceObject = InObject; }
    FName GetResourceName() const { return ResourceName; }
    const FVector2D& GetImageSize() const { return ImageSize; }
    void SetImageSize(const FVector2D& InSize) { ImageSize = InSize; }
    // Looks at the object pointer only; a brush that has just a ResourceName answers false.
    bool HasUObject() const { return ResourceObject != nullptr; }
    const FBox2D& GetUVRegion() const { return UVRegion; }
    void SetUVRegion(const FBox2D& InUVRegion) { UVRegion = InUVRegion; }
};

// A brush of flat colour (no resource) drawn as a box.
FSlateBrush MakeColorBrush(const FLinearColor& Color, ESlateBrushDrawType::Type DrawAs = ESlateBrushDrawType::Box);

// The setters return the style itself, so one can be built in a single expression, as in
// SetNormal(A).SetHovered(B). The foreground colours have no setter and are assigned directly.
struct FButtonStyle
{
    FSlateBrush Normal;
    FSlateBrush Hovered;
    FSlateBrush Pressed;
    FSlateBrush Disabled;
    FMargin NormalPadding;
    FMargin PressedPadding;
    FSlateColor NormalForeground;
    FSlateColor HoveredForeground;
    FSlateColor PressedForeground;
    FSlateColor DisabledForeground;

    FButtonStyle& SetNormal(const FSlateBrush& B) { Normal = B; return *this; }
    FButtonStyle& SetHovered(const FSlateBrush& B) { Hovered = B; return *this; }
    FButtonStyle& SetPressed(const FSlateBrush& B) { Pressed = B; return *this; }
    FButtonStyle& SetDisabled(const FSlateBrush& B) { Disabled = B; return *this; }
    FButtonStyle& SetNormalPadding(const FMargin& M) { NormalPadding = M; return *this; }
    FButtonStyle& SetPressedPadding(const FMargin& M) { PressedPadding = M; return *this; }
};

struct FTextBlockStyle
{
    FSlateFontInfo Font;
    FSlateColor ColorAndOpacity;
    FVector2D ShadowOffset = FVector2D(0, 0);
    // Alpha 0, so setting ShadowOffset alone leaves the shadow colour fully transparent.
    FLinearColor ShadowColorAndOpacity = FLinearColor(0.f, 0.f, 0.f, 0.f);

    FTextBlockStyle& SetFont(const FSlateFontInfo& F) { Font = F; return *this; }
    FTextBlockStyle& SetColorAndOpacity(const FSlateColor& C) { ColorAndOpacity = C; return *this; }
    // Changes the size inside the current Font, so call it after SetFont, which replaces the whole
    // record: SetFontSize(20) followed by SetFont(F) ends with the size in F.
    FTextBlockStyle& SetFontSize(float S) { Font.Size = S; return *this; }
};

struct FProgressBarStyle
{
    FSlateBrush BackgroundImage;
    FSlateBrush FillImage;
    FSlateBrush MarqueeImage;
};

// Checked and unchecked each have a normal and a hovered brush; the undetermined state has one
// brush for both.
struct FCheckBoxStyle
{
    FSlateBrush UncheckedImage;
    FSlateBrush UncheckedHoveredImage;
    FSlateBrush CheckedImage;
    FSlateBrush CheckedHoveredImage;
    FSlateBrush UndeterminedImage;
};

// Only the thumb has a separate hovered brush; the bar has a single one.
struct FSliderStyle
{
    FSlateBrush NormalBarImage;
    FSlateBrush NormalThumbImage;
    FSlateBrush HoveredThumbImage;
    float BarThickness = 2.f;
};
