/*
 * Defines a float colour for arithmetic and an 8-bit colour for storage, packing and hex text,
 * with the conversions between them. Passing an FColor where an FLinearColor is expected converts
 * it implicitly and decodes sRGB; going back takes an explicit call that chooses the encoding and
 * rounding. Float arithmetic does not clamp, so values may leave 0..1 until GetClamped or a
 * quantising method is used. The named constants are declared inside each type and defined after
 * both.
 */
#pragma once
// FLinearColor: a linear-space colour of floats; FColor: an 8-bit colour, normally sRGB encoded.
#include "Engine/Core/CoreTypes.h"
#include "Engine/Core/Hash.h"
#include "Engine/Core/String.h"

// FLinearColor only names these types in references and return types, so declarations are enough
// here, and Vector.h need not be included.
struct FColor;
struct FVector;

// The operators treat alpha like any other channel: adding two opaque colours gives alpha 2, and
// scaling by 0.5 halves opacity too. Use CopyWithNewOpacity afterwards where alpha must stay
// fixed.
struct FLinearColor
{
    float R = 0.f;
    float G = 0.f;
    float B = 0.f;
    // Defaults to 0, so a default colour equals Transparent, not Black. The constructor taking
    // channel values defaults alpha to 1 instead.
    float A = 0.f;

    // Declared without a value because the type is still incomplete here; the constexpr
    // definitions follow below.
    static const FLinearColor White;
    static const FLinearColor Gray;
    static const FLinearColor Black;
    static const FLinearColor Transparent;
    static const FLinearColor Red;
    static const FLinearColor Green;
    static const FLinearColor Blue;
    static const FLinearColor Yellow;

    constexpr FLinearColor() = default;
    constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.f) : R(InR), G(InG), B(InB), A(InA) {}
    // Leaves the member defaults in place, so the result is all zeros, as with the default
    // constructor.
    constexpr explicit FLinearColor(EForceInit) {}
    // Decodes an sRGB colour into linear space (alpha is linear already).
    FLinearColor(const FColor& C);
    // X, Y and Z become R, G and B, narrowed from double to float without clamping, and alpha is
    // 1.
    explicit FLinearColor(const FVector& V);

    constexpr FLinearColor operator+(const FLinearColor& O) const { return {R + O.R, G + O.G, B + O.B, A + O.A}; }
    constexpr FLinearColor operator-(const FLinearColor& O) const { return {R - O.R, G - O.G, B - O.B, A - O.A}; }
    constexpr FLinearColor operator*(const FLinearColor& O) const { return {R * O.R, G * O.G, B * O.B, A * O.A}; }
    constexpr FLinearColor operator/(const FLinearColor& O) const { return {R / O.R, G / O.G, B / O.B, A / O.A}; }
    constexpr FLinearColor operator*(float S) const { return {R * S, G * S, B * S, A * S}; }
    constexpr FLinearColor operator/(float S) const { return {R / S, G / S, B / S, A / S}; }
    friend constexpr FLinearColor operator*(float S, const FLinearColor& C) { return C * S; }
    FLinearColor& operator+=(const FLinearColor& O)
    {
        R += O.R;
        G += O.G;
        B += O.B;
        A += O.A;
        return *this;
    }
    FLinearColor& operator-=(const FLinearColor& O)
    {
        R -= O.R;
        G -= O.G;
        B -= O.B;
        A -= O.A;
        return *this;
    }
    FLinearColor& operator*=(const FLinearColor& O)
    {
        R *= O.R;
        G *= O.G;
        B *= O.B;
        A *= O.A;
        return *this;
    }
    FLinearColor& operator*=(float S)
    {
        R *= S;
        G *= S;
        B *= S;
        A *= S;
        return *this;
    }
    FLinearColor& operator/=(float S)
    {
        R /= S;
        G /= S;
        B /= S;
        A /= S;
        return *this;
    }
    // Compares exactly; use Equals for results of arithmetic, where rounding can make
    // equal-looking colours differ.
    constexpr bool operator==(const FLinearColor& O) const { return R == O.R && G == O.G && B == O.B && A == O.A; }
    constexpr bool operator!=(const FLinearColor& O) const { return !(*this == O); }
    // Indices 0, 1 and 2 are R, G and B; any other index, not just 3, selects A. This overload
    // returns a reference, so the channel can be written through it.
    float& Component(int32 I) { return I == 0 ? R : (I == 1 ? G : (I == 2 ? B : A)); }
    float Component(int32 I) const { return I == 0 ? R : (I == 1 ? G : (I == 2 ? B : A)); }

    bool Equals(const FLinearColor& O, float Tolerance = 1.e-4f) const;
    FLinearColor GetClamped(float InMin = 0.f, float InMax = 1.f) const;
    constexpr FLinearColor CopyWithNewOpacity(float NewOpacity) const { return {R, G, B, NewOpacity}; }
    // GetMax and GetMin include alpha in the comparison.
    float GetMax() const;
    float GetMin() const;
    // The weights add up to 1, so a grey keeps its level: 0.5 in all three channels gives 0.5.
    // Alpha plays no part.
    float GetLuminance() const { return R * 0.3f + G * 0.59f + B * 0.11f; }
    // Blends towards grey of the same luminance by Desaturation (0..1).
    FLinearColor Desaturate(float Desaturation) const;

    // Quantises to 8 bits; with bSRGB the colour channels are sRGB encoded first. Inputs are clamped to [0, 1].
    FColor ToFColor(bool bSRGB) const;
    FColor ToFColorSRGB() const;
    // Quantises each channel to the nearest 8-bit value, with no encoding.
    FColor QuantizeRound() const;
    // Same decoding as the FColor constructor, spelled out at the call site.
    static FLinearColor FromSRGBColor(const FColor& C);

    // HSV packed as (R = hue in degrees [0, 360), G = saturation, B = value, A = alpha).
    FLinearColor LinearRGBToHSV() const;
    // Reads the channels in the packing LinearRGBToHSV writes and copies alpha through. Hue wraps,
    // so 390 acts as 30, but saturation and value are not clamped.
    FLinearColor HSVToLinearRGB() const;
    // Blends in HSV, taking the shorter way round the hue circle.
    static FLinearColor LerpUsingHSV(const FLinearColor& From, const FLinearColor& To, float Progress);
    // All three inputs use the full 0..255 range, hue included, so H 85 is 120 degrees, pure green
    // at full S and V.
    static FLinearColor MakeFromHSV8(uint8 H, uint8 S, uint8 V);
    // Straight-line distance over four channels, so colours differing only in alpha are still
    // apart.
    static float Dist(const FLinearColor& V1, const FLinearColor& V2);

    // "(R=1.000000,G=0.000000,B=0.000000,A=1.000000)"
    FString ToString() const;
    // Needs R, G and B; if one cannot be read it returns false and leaves the colour unchanged.
    bool InitFromString(const FString& In);
};

// Holds plain bytes and does not record whether they are sRGB encoded. Conversion to FLinearColor
// assumes they are; for data that is already linear, call ReinterpretAsLinear, or the values will
// come out darker.
struct FColor
{
    uint8 R = 0;
    uint8 G = 0;
    uint8 B = 0;
    // Defaults to 0, so a default FColor equals Transparent, which is also what FromHex returns on
    // failure.
    uint8 A = 0;

    static const FColor White;
    static const FColor Black;
    static const FColor Transparent;
    static const FColor Red;
    static const FColor Green;
    static const FColor Blue;
    static const FColor Yellow;
    static const FColor Cyan;
    static const FColor Magenta;
    static const FColor Orange;
    static const FColor Purple;
    static const FColor Turquoise;
    static const FColor Silver;
    static const FColor Emerald;

    constexpr FColor() = default;
    constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : R(InR), G(InG), B(InB), A(InA) {}
    constexpr explicit FColor(EForceInit) {}
    // From 0xAARRGGBB.
    constexpr explicit FColor(uint32 ARGB)
        : R(uint8(ARGB >> 16)), G(uint8(ARGB >> 8)), B(uint8(ARGB)), A(uint8(ARGB >> 24))
    {
    }

    constexpr bool operator==(const FColor& O) const { return R == O.R && G == O.G && B == O.B && A == O.A; }
    constexpr bool operator!=(const FColor& O) const { return !(*this == O); }

    // Channels divided by 255, no sRGB decoding.
    FLinearColor ReinterpretAsLinear() const;
    constexpr FColor WithAlpha(uint8 Alpha) const { return {R, G, B, Alpha}; }
    // Inverse of the uint32 constructor. Each channel is widened before shifting, since a uint8
    // would promote to signed int and 255 << 24 does not fit one. Orange (243, 156, 18, 255) packs
    // to 0xFFF39C12.
    constexpr uint32 ToPackedARGB() const
    {
        return (uint32(A) << 24) | (uint32(R) << 16) | (uint32(G) << 8) | uint32(B);
    }
    // Same digit order as ToHex, so Orange gives 0xF39C12FF. Do not pass this to the uint32
    // constructor, which expects alpha in the top byte.
    constexpr uint32 ToPackedRGBA() const
    {
        return (uint32(R) << 24) | (uint32(G) << 16) | (uint32(B) << 8) | uint32(A);
    }
    constexpr uint32 DWColor() const { return ToPackedARGB(); }

    // Reads "RRGGBB", "RRGGBBAA", "RGB" or "RGBA" hex, with or without a leading '#'; alpha defaults to FF.
    // Anything else (wrong length or a non-hex digit) gives transparent black.
    static FColor FromHex(const FString& HexString);
    // "RRGGBBAA", uppercase.
    FString ToHex() const;
    // "(R=255,G=0,B=0,A=255)"
    FString ToString() const;
    // Values are rounded and clamped to 0..255; alpha may be left out. On failure the colour is
    // unchanged.
    bool InitFromString(const FString& In);
};

// These must follow the class bodies, because a constexpr object needs a complete type. Being
// inline, they can be included in many source files without duplicate definitions.
inline constexpr FLinearColor FLinearColor::White{1.f, 1.f, 1.f, 1.f};
inline constexpr FLinearColor FLinearColor::Gray{0.5f, 0.5f, 0.5f, 1.f};
inline constexpr FLinearColor FLinearColor::Black{0.f, 0.f, 0.f, 1.f};
inline constexpr FLinearColor FLinearColor::Transparent{0.f, 0.f, 0.f, 0.f};
inline constexpr FLinearColor FLinearColor::Red{1.f, 0.f, 0.f, 1.f};
inline constexpr FLinearColor FLinearColor::Green{0.f, 1.f, 0.f, 1.f};
inline constexpr FLinearColor FLinearColor::Blue{0.f, 0.f, 1.f, 1.f};
inline constexpr FLinearColor FLinearColor::Yellow{1.f, 1.f, 0.f, 1.f};

// Channels here are 0..255 bytes, and alpha is written out in each.
inline constexpr FColor FColor::White{255, 255, 255, 255};
inline constexpr FColor FColor::Black{0, 0, 0, 255};
inline constexpr FColor FColor::Transparent{0, 0, 0, 0};
inline constexpr FColor FColor::Red{255, 0, 0, 255};
inline constexpr FColor FColor::Green{0, 255, 0, 255};
inline constexpr FColor FColor::Blue{0, 0, 255, 255};
inline constexpr FColor FColor::Yellow{255, 255, 0, 255};
inline constexpr FColor FColor::Cyan{0, 255, 255, 255};
inline constexpr FColor FColor::Magenta{255, 0, 255, 255};
inline constexpr FColor FColor::Orange{243, 156, 18, 255};
inline constexpr FColor FColor::Purple{169, 7, 228, 255};
inline constexpr FColor FColor::Turquoise{26, 188, 156, 255};
inline constexpr FColor FColor::Silver{189, 195, 199, 255};
inline constexpr FColor FColor::Emerald{46, 204, 113, 255};

inline uint32 GetTypeHash(const FColor& C)
{
    // The packed value holds all 32 bits of the colour, so different colours never share a hash.
    return C.ToPackedARGB();
}
inline uint32 GetTypeHash(const FLinearColor& C)
{
    // Channels are hashed without rounding, so two colours that Equals accepts can hash
    // differently; look up with the exact value.
    return HashCombine(HashCombine(GetTypeHash(C.R), GetTypeHash(C.G)),
                       HashCombine(GetTypeHash(C.B), GetTypeHash(C.A)));
}
