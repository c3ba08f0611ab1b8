/*
 * Stores what is needed to draw a piece of world text, with defaults that the constructor
 * completes by supplying initial text. The setters write straight to the public fields without
 * clamping or checking, so calling a setter and assigning the field have the same effect.
 */
#pragma once
// Text drawn in the world (signs, plates, floating labels): text, colour, size and alignment.
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Text.h"
#include "Engine/Physics/PrimitiveComponent.h"

class UMaterialInterface;

// Unscoped, so the values are written without the enum's name, which is why they carry a prefix.
enum EHorizTextAligment : uint8
{
    EHTA_Left,
    EHTA_Center,
    EHTA_Right
};

enum EVerticalTextAligment : uint8
{
    EVRTA_TextTop,
    EVRTA_TextCenter,
    EVRTA_TextBottom,
    EVRTA_QuadTop
};

class UTextRenderComponent : public UPrimitiveComponent
{
    KP_CLASS(UTextRenderComponent, UPrimitiveComponent)

public:
    UTextRenderComponent();

    FText Text;
    FColor TextRenderColor = FColor(255, 255, 255, 255);
    // Height of a line in world units.
    float WorldSize = 26.f;
    float XScale = 1.f;
    float YScale = 1.f;
    float HorizSpacingAdjust = 0.f;
    float VertSpacingAdjust = 0.f;
    EHorizTextAligment HorizontalAlignment = EHTA_Left;
    // By default text is aligned left horizontally and to its bottom vertically.
    EVerticalTextAligment VerticalAlignment = EVRTA_TextBottom;
    // Null until a material is assigned; the component only keeps the pointer.
    UMaterialInterface* TextMaterial = nullptr;

    void SetText(const FText& Value);
    // Forwards to SetText, so both entry points share one path.
    void K2_SetText(const FText& Value) { SetText(Value); }
    void SetTextRenderColor(FColor Value) { TextRenderColor = Value; }
    void SetWorldSize(float Value) { WorldSize = Value; }
    void SetXScale(float Value) { XScale = Value; }
    void SetYScale(float Value) { YScale = Value; }
    void SetHorizSpacingAdjust(float Value) { HorizSpacingAdjust = Value; }
    void SetVertSpacingAdjust(float Value) { VertSpacingAdjust = Value; }
    void SetHorizontalAlignment(EHorizTextAligment Value) { HorizontalAlignment = Value; }
    void SetVerticalAlignment(EVerticalTextAligment Value) { VerticalAlignment = Value; }
    void SetTextMaterial(UMaterialInterface* Material) { TextMaterial = Material; }
};
