/*
 * Converts colours between linear floats, 8-bit sRGB, HSV and text. 8-bit input is decoded to
 * linear when an FLinearColor is built from it, and ToFColor encodes it again on the way out;
 * alpha is only scaled, never passed through the sRGB curve. HSV work reuses FLinearColor as a
 * container, so the blend converts both ends, mixes hue, saturation and value, then converts back.
 * The parsers assign to the object only once the required channels have been read.
 */
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/MathParse.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Math/Vector.h"
#include <cmath>

namespace {
// sRGB decoding: a straight line near black and a power curve above it. LinearToSRGB is the
// inverse, with its threshold on the linear side.
float SRGBToLinear(float C)
{
    return C <= 0.04045f ? C / 12.92f : std::pow((C + 0.055f) / 1.055f, 2.4f);
}

float LinearToSRGB(float C)
{
    // Negative values take the straight-line branch, so pow is not given a negative base.
    return C <= 0.0031308f ? C * 12.92f : 1.055f * std::pow(C, 1.f / 2.4f) - 0.055f;
}

uint8 Quantize(float C)
{
    // 255.999 rather than 255 so that exactly 1.0 maps to 255 and each code gets an equal share.
    return static_cast<uint8>(FMath::FloorToInt(FMath::Clamp(C, 0.f, 1.f) * 255.999f));
}

// Returns 0 to 15, or -1 for a character that is not a hex digit, which FromHex uses to reject the
// string.
int32 HexDigit(char C)
{
    if (C >= '0' && C <= '9')
    {
        return C - '0';
    }
    if (C >= 'a' && C <= 'f')
    {
        return C - 'a' + 10;
    }
    if (C >= 'A' && C <= 'F')
    {
        return C - 'A' + 10;
    }
    return -1;
}
} // namespace

FLinearColor::FLinearColor(const FColor& C)
    : R(SRGBToLinear(C.R / 255.f)), G(SRGBToLinear(C.G / 255.f)), B(SRGBToLinear(C.B / 255.f)), A(C.A / 255.f)
{
}

FLinearColor::FLinearColor(const FVector& V)
    : R(static_cast<float>(V.X)), G(static_cast<float>(V.Y)), B(static_cast<float>(V.Z)), A(1.f)
{
}

bool FLinearColor::Equals(const FLinearColor& O, float Tolerance) const
{
    return std::abs(R - O.R) <= Tolerance && std::abs(G - O.G) <= Tolerance && std::abs(B - O.B) <= Tolerance &&
           std::abs(A - O.A) <= Tolerance;
}

FLinearColor FLinearColor::GetClamped(float InMin, float InMax) const
{
    return {FMath::Clamp(R, InMin, InMax), FMath::Clamp(G, InMin, InMax), FMath::Clamp(B, InMin, InMax),
            FMath::Clamp(A, InMin, InMax)};
}

float FLinearColor::GetMax() const
{
    // Alpha counts too, so opaque black gives 1, not 0.
    return FMath::Max(FMath::Max(R, G), FMath::Max(B, A));
}

float FLinearColor::GetMin() const
{
    return FMath::Min(FMath::Min(R, G), FMath::Min(B, A));
}

FLinearColor FLinearColor::Desaturate(float Desaturation) const
{
    const float Lum = GetLuminance();
    // The grey has alpha 0, so the blend changes alpha as well; CopyWithNewOpacity puts the
    // original back. Pure red has luminance 0.3, so half desaturation gives about (0.65, 0.15,
    // 0.15).
    return FMath::Lerp(*this, FLinearColor(Lum, Lum, Lum, 0.f), Desaturation).CopyWithNewOpacity(A);
}

FColor FLinearColor::ToFColor(bool bSRGB) const
{
    // Clamping comes before encoding so the curve works on 0..1. Alpha skips this step because
    // Quantize clamps it.
    float FR = FMath::Clamp(R, 0.f, 1.f);
    float FG = FMath::Clamp(G, 0.f, 1.f);
    float FB = FMath::Clamp(B, 0.f, 1.f);
    if (bSRGB)
    {
        FR = LinearToSRGB(FR);
        FG = LinearToSRGB(FG);
        FB = LinearToSRGB(FB);
    }
    return FColor(Quantize(FR), Quantize(FG), Quantize(FB), Quantize(A));
}

FColor FLinearColor::ToFColorSRGB() const
{
    return ToFColor(true);
}

FColor FLinearColor::QuantizeRound() const
{
    // Differs from Quantize, which floors: 0.25 becomes 63.75 and rounds to 64 here, while
    // Quantize gives 63.
    auto Round = [](float C) { return static_cast<uint8>(FMath::RoundToInt(FMath::Clamp(C, 0.f, 1.f) * 255.f)); };
    return FColor(Round(R), Round(G), Round(B), Round(A));
}

FLinearColor FLinearColor::FromSRGBColor(const FColor& C)
{
    return FLinearColor(C);
}

FLinearColor FLinearColor::LinearRGBToHSV() const
{
    const float Max = FMath::Max3(R, G, B);
    const float Min = FMath::Min3(R, G, B);
    const float Range = Max - Min;
    float Hue = 0.f;
    // A grey has no hue and a zero range, so hue stays 0 and the divisions by Range are skipped.
    if (Range > 0.f)
    {
        if (Max == R)
        {
            // Blue above green makes the first term negative; adding 360 before fmod keeps hue in
            // range. (1, 0, 0.5) gives -30 + 360 = 330.
            Hue = std::fmod((G - B) / Range * 60.f + 360.f, 360.f);
        }
        else if (Max == G)
        {
            Hue = (B - R) / Range * 60.f + 120.f;
        }
        else
        {
            Hue = (R - G) / Range * 60.f + 240.f;
        }
    }
    // Black has a maximum of 0, which would otherwise be a zero divisor.
    const float Saturation = Max == 0.f ? 0.f : Range / Max;
    return FLinearColor(Hue, Saturation, Max, A);
}

FLinearColor FLinearColor::HSVToLinearRGB() const
{
    const float Hue = R;
    const float Saturation = G;
    const float Value = B;
    // The whole part of Hue / 60 picks the sixth and the fraction is the position within it. Hue
    // 90 at full saturation and value gives sixth 1, fraction 0.5 and levels {1, 0, 0.5, 0.5}; row
    // {2, 0, 1} then yields (0.5, 1, 0).
    const float HDiv60 = Hue / 60.f;
    const float HDiv60Floor = std::floor(HDiv60);
    const float Fraction = HDiv60 - HDiv60Floor;
    // The four levels a channel can take, and which level each channel takes in each sixth of the hue circle.
    const float Levels[4] = {Value, Value * (1.f - Saturation), Value * (1.f - Fraction * Saturation),
                             Value * (1.f - (1.f - Fraction) * Saturation)};
    static const int32 Swizzle[6][3] = {{0, 3, 1}, {2, 0, 1}, {1, 0, 3}, {1, 2, 0}, {3, 1, 0}, {0, 1, 2}};
    int32 Sixth = static_cast<int32>(HDiv60Floor) % 6;
    // In C++ the remainder of a negative number is not positive, so hue -30 gives -1 here and
    // becomes sixth 5. Without this the table index would be negative.
    if (Sixth < 0)
    {
        Sixth += 6;
    }
    return FLinearColor(Levels[Swizzle[Sixth][0]], Levels[Swizzle[Sixth][1]], Levels[Swizzle[Sixth][2]], A);
}

FLinearColor FLinearColor::LerpUsingHSV(const FLinearColor& From, const FLinearColor& To, float Progress)
{
    const FLinearColor FromHSV = From.LinearRGBToHSV();
    const FLinearColor ToHSV = To.LinearRGBToHSV();
    float FromHue = FromHSV.R;
    float ToHue = ToHSV.R;
    // Hues more than half a circle apart are closer across 0, so the smaller one is raised by a
    // full turn. From 350 to 10 becomes 350 to 370, and halfway is 360, which wraps to 0.
    if (std::abs(FromHue - ToHue) > 180.f)
    {
        if (ToHue > FromHue)
        {
            FromHue += 360.f;
        }
        else
        {
            ToHue += 360.f;
        }
    }
    float NewHue = std::fmod(FMath::Lerp(FromHue, ToHue, Progress), 360.f);
    // fmod keeps the sign, so a Progress outside 0..1 can leave a negative hue: from 10 to 20 at
    // -2 gives -10, corrected to 350.
    if (NewHue < 0.f)
    {
        NewHue += 360.f;
    }
    const float NewSaturation = FMath::Lerp(FromHSV.G, ToHSV.G, Progress);
    const float NewValue = FMath::Lerp(FromHSV.B, ToHSV.B, Progress);
    FLinearColor Result = FLinearColor(NewHue, NewSaturation, NewValue).HSVToLinearRGB();
    // The HSV colour was built with the default alpha of 1, so alpha is blended here from the two
    // inputs.
    Result.A = FMath::Lerp(From.A, To.A, Progress);
    return Result;
}

FLinearColor FLinearColor::MakeFromHSV8(uint8 H, uint8 S, uint8 V)
{
    // H 255 maps to 360 degrees, which wraps to the same red as H 0.
    return FLinearColor(H * 360.f / 255.f, S / 255.f, V / 255.f).HSVToLinearRGB();
}

float FLinearColor::Dist(const FLinearColor& V1, const FLinearColor& V2)
{
    return std::sqrt(FMath::Square(V2.R - V1.R) + FMath::Square(V2.G - V1.G) + FMath::Square(V2.B - V1.B) +
                     FMath::Square(V2.A - V1.A));
}

FString FLinearColor::ToString() const
{
    return FString::Printf("(R=%f,G=%f,B=%f,A=%f)", R, G, B, A);
}

bool FLinearColor::InitFromString(const FString& In)
{
    double NR = 0, NG = 0, NB = 0, NA = 1;
    if (!MathParse::NamedNumber(In, "R", NR) || !MathParse::NamedNumber(In, "G", NG) ||
        !MathParse::NamedNumber(In, "B", NB))
    {
        return false;
    }
    // Alpha is optional: the result is ignored, so text without it still succeeds.
    MathParse::NamedNumber(In, "A", NA);
    *this =
        FLinearColor(static_cast<float>(NR), static_cast<float>(NG), static_cast<float>(NB), static_cast<float>(NA));
    return true;
}

FLinearColor FColor::ReinterpretAsLinear() const
{
    return FLinearColor(R / 255.f, G / 255.f, B / 255.f, A / 255.f);
}

FColor FColor::FromHex(const FString& HexString)
{
    const std::string& S = HexString.Std();
    const size_t Start = (!S.empty() && S[0] == '#') ? 1 : 0;
    const size_t Len = S.size() - Start;
    int32 Digits[8] = {};
    // Checking the length first keeps the loop within the eight entries of Digits.
    if (Len != 3 && Len != 4 && Len != 6 && Len != 8)
    {
        return FColor();
    }
    for (size_t I = 0; I < Len; ++I)
    {
        Digits[I] = HexDigit(S[Start + I]);
        if (Digits[I] < 0)
        {
            return FColor();
        }
    }
    // Multiplying by 17 repeats a hex digit: 8 * 17 = 136, which is 0x88.
    if (Len <= 4)
    {
        // Short form: each digit doubled ("F80" is "FF8800").
        auto Channel = [&](size_t I) { return static_cast<uint8>(Digits[I] * 17); };
        return FColor(Channel(0), Channel(1), Channel(2), Len == 4 ? Channel(3) : 255);
    }
    // Two digits make one channel, high digit first: "1A" is 1 * 16 + 10 = 26.
    auto Channel = [&](size_t I) { return static_cast<uint8>(Digits[I * 2] * 16 + Digits[I * 2 + 1]); };
    return FColor(Channel(0), Channel(1), Channel(2), Len == 8 ? Channel(3) : 255);
}

FString FColor::ToHex() const
{
    // Alpha is written even when it is FF, so FromHex reads back exactly the same colour.
    return FString::Printf("%02X%02X%02X%02X", R, G, B, A);
}

FString FColor::ToString() const
{
    return FString::Printf("(R=%d,G=%d,B=%d,A=%d)", R, G, B, A);
}

bool FColor::InitFromString(const FString& In)
{
    double NR = 0, NG = 0, NB = 0, NA = 255;
    if (!MathParse::NamedNumber(In, "R", NR) || !MathParse::NamedNumber(In, "G", NG) ||
        !MathParse::NamedNumber(In, "B", NB))
    {
        return false;
    }
    MathParse::NamedNumber(In, "A", NA);
    // Rounds to a whole number, then clamps before narrowing, so 300 becomes 255 and does not wrap
    // to 44.
    auto Byte = [](double V) { return static_cast<uint8>(FMath::Clamp(FMath::RoundToInt(V), 0, 255)); };
    *this = FColor(Byte(NR), Byte(NG), Byte(NB), Byte(NA));
    return true;
}
