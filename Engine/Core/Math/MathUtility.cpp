/*
 * Implements the heavier scalar maths: angle wrapping, easing, interpolation, range mapping,
 * random numbers and one-dimensional noise. Interpolators take the current value and return the
 * next one, so the caller keeps the state and feeds the result back each step. The random
 * functions here all draw through Rand(), which advances one process-wide atomic state; a draw
 * anywhere therefore shifts the sequence seen everywhere else. The noise uses a fixed table
 * instead and does not touch that state.
 */
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Math/Box.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Vector.h"
#include <atomic>
#include <cmath>

namespace {
// Shared by all threads; SRand replaces it and Rand advances it.
std::atomic<uint32> GRandState{FMath::DefaultRandSeed};
}

double FMath::Wrap(double X, double Lo, double Hi)
{
    const double Size = Hi - Lo;
    if (Size == 0.0)
    {
        return Hi;
    }
    // Both ends count as inside, so with 0..360 an input of 360 stays 360, while 720 wraps to 0.
    if (X >= Lo && X <= Hi)
    {
        return X;
    }
    double R = std::fmod(X - Lo, Size);
    // fmod keeps the sign of its first argument, so values below Lo need one more period: -10 in
    // 0..360 leaves -10, then 350.
    if (R < 0.0)
    {
        R += Size;
    }
    return Lo + R;
}

double FMath::UnwindDegrees(double A)
{
    // Leaves a value strictly between -360 and 360, so a single correction is enough: 540 becomes
    // 180, and -190 becomes 170.
    A = std::fmod(A, 360.0);
    if (A > 180.0)
    {
        A -= 360.0;
    }
    else if (A < -180.0)
    {
        A += 360.0;
    }
    return A;
}

double FMath::UnwindRadians(double A)
{
    const double TwoPi = 2.0 * UE_DOUBLE_PI;
    A = std::fmod(A, TwoPi);
    if (A > UE_DOUBLE_PI)
    {
        A -= TwoPi;
    }
    else if (A < -UE_DOUBLE_PI)
    {
        A += TwoPi;
    }
    return A;
}

double FMath::ClampAngle(double AngleDegrees, double MinAngleDegrees, double MaxAngleDegrees)
{
    // Works from the arc's centre and half width so that arcs crossing zero need no special case.
    // For 350 to 10, the difference -340 wraps to 20, giving half width 10 and centre 0; an angle
    // of 30 lies 30 from the centre and is clamped to 10.
    const double MaxDelta = FRotator::ClampAxis(MaxAngleDegrees - MinAngleDegrees) * 0.5;
    const double RangeCenter = FRotator::ClampAxis(MinAngleDegrees + MaxDelta);
    const double DeltaFromCenter = FRotator::NormalizeAxis(AngleDegrees - RangeCenter);
    if (DeltaFromCenter > MaxDelta)
    {
        return FRotator::NormalizeAxis(RangeCenter + MaxDelta);
    }
    if (DeltaFromCenter < -MaxDelta)
    {
        return FRotator::NormalizeAxis(RangeCenter - MaxDelta);
    }
    return FRotator::NormalizeAxis(AngleDegrees);
}

float FMath::EaseIn(float Alpha, float Exponent)
{
    return std::pow(Alpha, Exponent);
}

float FMath::EaseOut(float Alpha, float Exponent)
{
    // EaseIn mirrored: with exponent 2, alpha 0.5 gives 0.75 here and 0.25 there.
    return 1.f - std::pow(1.f - Alpha, Exponent);
}

float FMath::EaseInOut(float Alpha, float Exponent)
{
    // Each half is rescaled to a full 0..1 ease and they meet at 0.5. With exponent 2, alpha 0.25
    // gives 0.125 and alpha 0.75 gives 0.875.
    return Alpha < 0.5f ? EaseIn(Alpha * 2.f, Exponent) * 0.5f : EaseOut(Alpha * 2.f - 1.f, Exponent) * 0.5f + 0.5f;
}

double FMath::SmoothStep(double A, double B, double X)
{
    if (X < A)
    {
        return 0.0;
    }
    if (X >= B)
    {
        return 1.0;
    }
    // The two early returns leave only A <= X < B, so the divisor is positive even when callers
    // pass A equal to B. T = 0.25 gives 0.15625.
    const double T = (X - A) / (B - A);
    return T * T * (3.0 - 2.0 * T);
}

double FMath::FInterpToImpl(double Current, double Target, double DeltaTime, double InterpSpeed)
{
    if (InterpSpeed <= 0.0)
    {
        return Target;
    }
    const double Dist = Target - Current;
    // The threshold applies to the squared distance, so the value snaps once it is within about
    // 0.0001. Without the snap, the shrinking steps would only creep towards Target.
    if (Dist * Dist < UE_SMALL_NUMBER)
    {
        return Target;
    }
    // The clamp prevents overshoot on a long step: from 0 to 10 at speed 5, a DeltaTime of 0.1
    // gives 5, and 0.2 or more gives 10.
    return Current + Dist * Clamp(DeltaTime * InterpSpeed, 0.0, 1.0);
}

double FMath::FInterpConstantToImpl(double Current, double Target, double DeltaTime, double InterpSpeed)
{
    const double Dist = Target - Current;
    if (Dist * Dist < UE_SMALL_NUMBER)
    {
        return Target;
    }
    const double Step = InterpSpeed * DeltaTime;
    // Limits the move in either direction. A zero speed holds Current here, whereas FInterpToImpl
    // jumps to Target.
    return Current + Clamp(Dist, -Step, Step);
}

FVector FMath::VInterpTo(const FVector& Current, const FVector& Target, double DeltaTime, double InterpSpeed)
{
    if (InterpSpeed <= 0.0)
    {
        return Target;
    }
    const FVector Dist = Target - Current;
    // Also a squared distance, so the snap happens within about 0.01 units.
    if (Dist.SizeSquared() < UE_KINDA_SMALL_NUMBER)
    {
        return Target;
    }
    return Current + Dist * Clamp(DeltaTime * InterpSpeed, 0.0, 1.0);
}

FVector FMath::VInterpConstantTo(const FVector& Current, const FVector& Target, double DeltaTime, double InterpSpeed)
{
    const FVector Delta = Target - Current;
    const double DeltaM = Delta.Size();
    const double MaxStep = InterpSpeed * DeltaTime;
    if (DeltaM > MaxStep)
    {
        // Delta / DeltaM is the unit direction, and DeltaM is above zero here because it exceeds a
        // positive MaxStep. Going from (0, 0, 0) to (10, 0, 0) with a step of 2 gives (2, 0, 0).
        return MaxStep > 0.0 ? Current + Delta / DeltaM * MaxStep : Current;
    }
    return Target;
}

FVector2D FMath::Vector2DInterpTo(const FVector2D& Current, const FVector2D& Target, double DeltaTime,
                                  double InterpSpeed)
{
    if (InterpSpeed <= 0.0)
    {
        return Target;
    }
    const FVector2D Dist = Target - Current;
    if (Dist.SizeSquared() < UE_KINDA_SMALL_NUMBER)
    {
        return Target;
    }
    return Current + Dist * Clamp(DeltaTime * InterpSpeed, 0.0, 1.0);
}

FVector2D FMath::Vector2DInterpConstantTo(const FVector2D& Current, const FVector2D& Target, double DeltaTime,
                                          double InterpSpeed)
{
    const FVector2D Delta = Target - Current;
    const double DeltaM = Delta.Size();
    const double MaxStep = InterpSpeed * DeltaTime;
    if (DeltaM > MaxStep)
    {
        // A step that is zero or negative holds Current rather than moving away from Target.
        return MaxStep > 0.0 ? Current + Delta / DeltaM * MaxStep : Current;
    }
    return Target;
}

FRotator FMath::RInterpTo(const FRotator& Current, const FRotator& Target, double DeltaTime, double InterpSpeed)
{
    // Tested before the speed, so a zero DeltaTime holds Current even when the speed would
    // otherwise mean an immediate jump.
    if (DeltaTime == 0.0 || Current == Target)
    {
        return Current;
    }
    if (InterpSpeed <= 0.0)
    {
        return Target;
    }
    // Turn the short way round on each axis.
    const FRotator Delta = (Target - Current).GetNormalized();
    if (Delta.IsNearlyZero())
    {
        return Target;
    }
    // Normalised again because the sum can pass 180: yaw 170 towards -170 has a delta of 20, and a
    // full step reaches 190, which is -170.
    return (Current + Delta * Clamp(DeltaTime * InterpSpeed, 0.0, 1.0)).GetNormalized();
}

FRotator FMath::RInterpConstantTo(const FRotator& Current, const FRotator& Target, double DeltaTime, double InterpSpeed)
{
    if (DeltaTime == 0.0 || Current == Target)
    {
        return Current;
    }
    if (InterpSpeed <= 0.0)
    {
        return Target;
    }
    const double Step = InterpSpeed * DeltaTime;
    const FRotator Delta = (Target - Current).GetNormalized();
    FRotator Result = Current;
    // Each axis is limited separately, so an axis with a small delta arrives before the others.
    Result.Pitch += Clamp(Delta.Pitch, -Step, Step);
    Result.Yaw += Clamp(Delta.Yaw, -Step, Step);
    Result.Roll += Clamp(Delta.Roll, -Step, Step);
    return Result.GetNormalized();
}

double FMath::GetRangePct(double MinValue, double MaxValue, double Value)
{
    const double Divisor = MaxValue - MinValue;
    if (IsNearlyZero(Divisor))
    {
        // An empty range acts as a step at MaxValue, avoiding a division by nearly zero.
        return Value >= MaxValue ? 1.0 : 0.0;
    }
    return (Value - MinValue) / Divisor;
}

double FMath::GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value)
{
    // Clamping the share rather than the output also works when OutputRange runs downwards.
    // Mapping 15 from 0..10 to 100..200 gives 200 here and 250 unclamped.
    const double Pct = Clamp(GetRangePct(InputRange, Value), 0.0, 1.0);
    return GetRangeValue(OutputRange, Pct);
}

double FMath::GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value)
{
    return GetRangeValue(OutputRange, GetRangePct(InputRange, Value));
}

void FMath::SRand(int32 Seed)
{
    GRandState.store(static_cast<uint32>(Seed));
}

int32 FMath::Rand()
{
    uint32 Old = GRandState.load(std::memory_order_relaxed);
    uint32 Next;
    do
    {
        // A failed exchange reloads Old, so Next is recomputed and no two successful draws consume
        // the same state step. Relaxed order suffices because the state publishes no other data.
        Next = Old * 1103515245u + 12345u;
    } while (!GRandState.compare_exchange_weak(Old, Next, std::memory_order_relaxed));
    // Takes higher bits because the low bits of this kind of generator repeat quickly. Seed 1
    // gives state 1103527590 and returns 16838.
    return static_cast<int32>((Next >> 16) & 0x7FFFu);
}

float FMath::FRand()
{
    return static_cast<float>(Rand()) / 32767.f;
}

int32 FMath::RandRange(int32 Min, int32 Max)
{
    // Widened first, so the span from the lowest to the highest int32 does not overflow.
    const int64 Range = static_cast<int64>(Max) - Min + 1;
    if (Range <= 0)
    {
        return Min;
    }
    int64 Draw = Rand();
    if (Range > 32768)
    {
        // The first draw becomes the upper 15 bits and the second the lower 15.
        Draw = (Draw << 15) | Rand();
    }
    return static_cast<int32>(Min + Draw % Range);
}

int32 FMath::RandHelper(int32 A)
{
    // FRand() can return exactly 1, which would yield A itself; Min brings that back to A - 1, for
    // example 6 to 5.
    return A > 0 ? Min(TruncToInt(FRand() * static_cast<float>(A)), A - 1) : 0;
}

FVector FMath::VRand()
{
    FVector V;
    double L;
    // Keeps only points inside the unit sphere, since scaling cube corners too would favour
    // diagonal directions. The lower limit avoids dividing by a tiny length. Each retry uses three
    // more draws, so the shared state advances by a varying amount.
    do
    {
        V = FVector(FRand() * 2.0 - 1.0, FRand() * 2.0 - 1.0, FRand() * 2.0 - 1.0);
        L = V.SizeSquared();
    } while (L > 1.0 || L < UE_KINDA_SMALL_NUMBER);
    return V * (1.0 / std::sqrt(L));
}

FVector FMath::RandPointInBox(const FBox& Box)
{
    // Draws each axis independently, which spreads points evenly through the box.
    return FVector(FRandRange(Box.Min.X, Box.Max.X), FRandRange(Box.Min.Y, Box.Max.Y),
                   FRandRange(Box.Min.Z, Box.Max.Z));
}

namespace
{
// Ken Perlin's reference permutation of 0..255.
constexpr uint8 MathPerlinPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

float MathPerlinGradient1D(int32 Hash, float X)
{
    // Only the lowest bit of Hash matters; it chooses a slope of +1 or -1.
    return (Hash & 1) ? X : -X;
}
} // namespace

float FMath::PerlinNoise1D(float Value)
{
    const float Floor = std::floor(Value);
    // Floor and mask together handle negative input: -0.25 has floor -1, cell 255 and X 0.75.
    const int32 Cell = int32(Floor) & 255;
    const float X = Value - Floor;
    // Quintic fade, as in improved Perlin noise.
    const float Fade = X * X * X * (X * (X * 6.f - 15.f) + 10.f);
    const float A = MathPerlinGradient1D(MathPerlinPermutation[Cell], X);
    // Measures from the cell's right edge, hence X - 1. Masking the next index joins cell 255 to
    // cell 0, so the repeat has no seam.
    const float B = MathPerlinGradient1D(MathPerlinPermutation[(Cell + 1) & 255], X - 1.f);
    // The gradients are +-1, so each side reaches at most 0.5; doubling gives the full -1..1 range.
    return 2.f * (A + Fade * (B - A));
}
