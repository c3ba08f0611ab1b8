#pragma once
// FMath: the scalar maths, interpolation and process-wide random numbers the game calls.
#include "Engine/Core/CoreTypes.h"
#include "Engine/Core/Math/Vector2D.h"
#include <cmath>
#include <type_traits>

struct FVector;
struct FRotator;
struct FBox;

inline constexpr float UE_PI = 3.1415926535897932f;
inline constexpr double UE_DOUBLE_PI = 3.141592653589793238462643383279502884;
inline constexpr float UE_TWO_PI = 6.28318530717958647692f;
inline constexpr float UE_HALF_PI = 1.57079632679489661923f;
inline constexpr float UE_INV_PI = 0.31830988618f;
inline constexpr float UE_SMALL_NUMBER = 1.e-8f;
inline constexpr float UE_KINDA_SMALL_NUMBER = 1.e-4f;
inline constexpr float UE_BIG_NUMBER = 3.4e+38f;
inline constexpr double UE_DOUBLE_SMALL_NUMBER = 1.e-8;
inline constexpr double UE_DOUBLE_KINDA_SMALL_NUMBER = 1.e-4;
inline constexpr float PI = UE_PI;
inline constexpr float TWO_PI = UE_TWO_PI;
inline constexpr float HALF_PI = UE_HALF_PI;
inline constexpr float INV_PI = UE_INV_PI;
inline constexpr float SMALL_NUMBER = UE_SMALL_NUMBER;
inline constexpr float KINDA_SMALL_NUMBER = UE_KINDA_SMALL_NUMBER;
inline constexpr float BIG_NUMBER = UE_BIG_NUMBER;

// The floating type a maths function answers in: float for float and integer arguments, double for double.
template <typename... T> using TMathReal = std::common_type_t<T..., float>;

struct FMath
{
    // Comparison and sign.
    template <typename T> static constexpr T Min(T A, T B) { return B < A ? B : A; }
    template <typename T> static constexpr T Max(T A, T B) { return A < B ? B : A; }
    template <typename A, typename B>
    requires(!std::is_same_v<A, B> && std::is_arithmetic_v<A> &&
             std::is_arithmetic_v<B>) static constexpr std::common_type_t<A, B> Min(A X, B Y)
    {
        using R = std::common_type_t<A, B>;
        return Min<R>(static_cast<R>(X), static_cast<R>(Y));
    }
    template <typename A, typename B>
    requires(!std::is_same_v<A, B> && std::is_arithmetic_v<A> &&
             std::is_arithmetic_v<B>) static constexpr std::common_type_t<A, B> Max(A X, B Y)
    {
        using R = std::common_type_t<A, B>;
        return Max<R>(static_cast<R>(X), static_cast<R>(Y));
    }
    template <typename T> static constexpr T Min3(T A, T B, T C) { return Min(Min(A, B), C); }
    template <typename T> static constexpr T Max3(T A, T B, T C) { return Max(Max(A, B), C); }
    template <typename T> static constexpr T Clamp(T X, T Lo, T Hi) { return X < Lo ? Lo : (Hi < X ? Hi : X); }
    template <typename A, typename B, typename C>
    requires(!(std::is_same_v<A, B> && std::is_same_v<B, C>)&&std::is_arithmetic_v<A> && std::is_arithmetic_v<B> &&
             std::is_arithmetic_v<C>) static constexpr std::common_type_t<A, B, C> Clamp(A X, B Lo, C Hi)
    {
        using R = std::common_type_t<A, B, C>;
        return Clamp<R>(static_cast<R>(X), static_cast<R>(Lo), static_cast<R>(Hi));
    }
    template <typename T> static constexpr T Abs(T A) { return A < T(0) ? -A : A; }
    template <typename T> static constexpr T Sign(T A) { return A > T(0) ? T(1) : (A < T(0) ? T(-1) : T(0)); }
    template <typename T> static constexpr T Square(T A) { return A * A; }
    template <typename T> static constexpr T Cube(T A) { return A * A * A; }
    // Whether Min <= V < Max.
    template <typename T, typename U> static constexpr bool IsWithin(T V, U Lo, U Hi) { return V >= Lo && V < Hi; }
    template <typename T, typename U> static constexpr bool IsWithinInclusive(T V, U Lo, U Hi)
    {
        return V >= Lo && V <= Hi;
    }

    static bool IsNearlyEqual(double A, double B, double Tolerance = UE_SMALL_NUMBER)
    {
        return std::abs(A - B) <= Tolerance;
    }
    static bool IsNearlyZero(double V, double Tolerance = UE_SMALL_NUMBER) { return std::abs(V) <= Tolerance; }
    static bool IsNaN(double V) { return std::isnan(V); }
    static bool IsFinite(double V) { return std::isfinite(V); }
    static constexpr bool IsPowerOfTwo(uint64 V) { return V != 0 && (V & (V - 1)) == 0; }
    static constexpr int32 DivideAndRoundUp(int32 A, int32 B) { return (A + B - 1) / B; }

    // Rounding. Round* rounds halves up (towards +infinity), as the engine does.
    template <typename T> static int32 RoundToInt(T V)
    {
        return static_cast<int32>(std::floor(static_cast<TMathReal<T>>(V) + TMathReal<T>(0.5)));
    }
    template <typename T> static int32 FloorToInt(T V) { return static_cast<int32>(std::floor(V)); }
    template <typename T> static int32 CeilToInt(T V) { return static_cast<int32>(std::ceil(V)); }
    template <typename T> static int32 TruncToInt(T V) { return static_cast<int32>(V); }
    template <typename T> static int64 RoundToInt64(T V)
    {
        return static_cast<int64>(std::floor(static_cast<double>(V) + 0.5));
    }
    template <typename T> static int64 FloorToInt64(T V) { return static_cast<int64>(std::floor(V)); }
    template <typename T> static TMathReal<T> RoundToFloat(T V)
    {
        return std::floor(static_cast<TMathReal<T>>(V) + TMathReal<T>(0.5));
    }
    template <typename T> static TMathReal<T> FloorToFloat(T V) { return std::floor(static_cast<TMathReal<T>>(V)); }
    template <typename T> static TMathReal<T> CeilToFloat(T V) { return std::ceil(static_cast<TMathReal<T>>(V)); }
    template <typename T> static TMathReal<T> TruncToFloat(T V) { return std::trunc(static_cast<TMathReal<T>>(V)); }
    static double RoundToDouble(double V) { return std::floor(V + 0.5); }
    static double FloorToDouble(double V) { return std::floor(V); }
    // Fraction above the floor: Frac(-1.25) is 0.75.
    template <typename T> static TMathReal<T> Frac(T V) { return V - FloorToFloat(V); }
    // Fraction towards zero: Fractional(-1.25) is -0.25.
    template <typename T> static TMathReal<T> Fractional(T V) { return V - TruncToFloat(V); }
    // Floating remainder; a divisor of (nearly) zero gives 0 instead of NaN.
    template <typename A, typename B> static TMathReal<A, B> Fmod(A X, B Y)
    {
        using R = TMathReal<A, B>;
        return std::abs(static_cast<R>(Y)) <= R(UE_SMALL_NUMBER) ? R(0)
                                                                 : std::fmod(static_cast<R>(X), static_cast<R>(Y));
    }
    template <typename T> static T GridSnap(T Location, T Grid)
    {
        return Grid == T(0) ? Location : FloorToFloat((Location + Grid / T(2)) / Grid) * Grid;
    }
    // X wrapped into [Lo, Hi].
    static double Wrap(double X, double Lo, double Hi);
    // The remainder of Value / Divisor in [0, Divisor) for a positive divisor (-1 mod 7 is 6).
    static int32 PositiveMod(int32 Value, int32 Divisor)
    {
        const int32 Remainder = Value % Divisor;
        return Remainder < 0 ? Remainder + Divisor : Remainder;
    }

    // Powers, roots and trigonometry (radians).
    template <typename T> static TMathReal<T> Sqrt(T V) { return std::sqrt(static_cast<TMathReal<T>>(V)); }
    template <typename T> static TMathReal<T> InvSqrt(T V)
    {
        return TMathReal<T>(1) / std::sqrt(static_cast<TMathReal<T>>(V));
    }
    template <typename A, typename B> static TMathReal<A, B> Pow(A X, B Y)
    {
        return std::pow(static_cast<TMathReal<A, B>>(X), static_cast<TMathReal<A, B>>(Y));
    }
    template <typename T> static TMathReal<T> Exp(T V) { return std::exp(static_cast<TMathReal<T>>(V)); }
    template <typename T> static TMathReal<T> Loge(T V) { return std::log(static_cast<TMathReal<T>>(V)); }
    template <typename T> static TMathReal<T> Log2(T V) { return std::log2(static_cast<TMathReal<T>>(V)); }
    template <typename A, typename B> static TMathReal<A, B> LogX(A Base, B V)
    {
        return Loge(static_cast<TMathReal<A, B>>(V)) / Loge(static_cast<TMathReal<A, B>>(Base));
    }
    template <typename T> static TMathReal<T> Sin(T V) { return std::sin(static_cast<TMathReal<T>>(V)); }
    template <typename T> static TMathReal<T> Cos(T V) { return std::cos(static_cast<TMathReal<T>>(V)); }
    template <typename T> static TMathReal<T> Tan(T V) { return std::tan(static_cast<TMathReal<T>>(V)); }
    // Asin and Acos clamp their argument to [-1, 1], so rounding never gives NaN.
    template <typename T> static TMathReal<T> Asin(T V)
    {
        return std::asin(Clamp<TMathReal<T>>(static_cast<TMathReal<T>>(V), -1, 1));
    }
    template <typename T> static TMathReal<T> Acos(T V)
    {
        return std::acos(Clamp<TMathReal<T>>(static_cast<TMathReal<T>>(V), -1, 1));
    }
    template <typename T> static TMathReal<T> Atan(T V) { return std::atan(static_cast<TMathReal<T>>(V)); }
    template <typename A, typename B> static TMathReal<A, B> Atan2(A Y, B X)
    {
        return std::atan2(static_cast<TMathReal<A, B>>(Y), static_cast<TMathReal<A, B>>(X));
    }
    template <typename T> static void SinCos(T* OutSin, T* OutCos, T V)
    {
        *OutSin = std::sin(V);
        *OutCos = std::cos(V);
    }
    template <typename T> static TMathReal<T> DegreesToRadians(T Deg)
    {
        return static_cast<TMathReal<T>>(Deg) * TMathReal<T>(UE_DOUBLE_PI / 180.0);
    }
    template <typename T> static TMathReal<T> RadiansToDegrees(T Rad)
    {
        return static_cast<TMathReal<T>>(Rad) * TMathReal<T>(180.0 / UE_DOUBLE_PI);
    }

    // Angles in degrees.
    // Into [-180, 180].
    static double UnwindDegrees(double A);
    static double UnwindRadians(double A);
    // Shortest signed turn from A1 to A2, in [-180, 180].
    static double FindDeltaAngleDegrees(double A1, double A2) { return UnwindDegrees(A2 - A1); }
    static double FindDeltaAngleRadians(double A1, double A2) { return UnwindRadians(A2 - A1); }
    // Clamps an angle into the arc running from Min to Max counter-clockwise; result in (-180, 180].
    static double ClampAngle(double AngleDegrees, double MinAngleDegrees, double MaxAngleDegrees);

    // Interpolation.
    template <typename T, typename U> static T Lerp(const T& A, const T& B, const U& Alpha)
    {
        return static_cast<T>(A + Alpha * (B - A));
    }
    template <typename A, typename B, typename U>
    requires(!std::is_same_v<A, B> && std::is_arithmetic_v<A> &&
             std::is_arithmetic_v<B>) static std::common_type_t<A, B> Lerp(A X, B Y, U Alpha)
    {
        using R = std::common_type_t<A, B>;
        return Lerp<R>(static_cast<R>(X), static_cast<R>(Y), Alpha);
    }
    template <typename T> static T InterpEaseIn(const T& A, const T& B, float Alpha, float Exponent)
    {
        return Lerp(A, B, EaseIn(Alpha, Exponent));
    }
    template <typename T> static T InterpEaseOut(const T& A, const T& B, float Alpha, float Exponent)
    {
        return Lerp(A, B, EaseOut(Alpha, Exponent));
    }
    template <typename T> static T InterpEaseInOut(const T& A, const T& B, float Alpha, float Exponent)
    {
        return Lerp(A, B, EaseInOut(Alpha, Exponent));
    }
    // The eased alpha for a linear one in [0, 1].
    static float EaseIn(float Alpha, float Exponent);
    static float EaseOut(float Alpha, float Exponent);
    static float EaseInOut(float Alpha, float Exponent);
    // 0 below A, 1 from B on, the Hermite curve between.
    static double SmoothStep(double A, double B, double X);

    // Moves Current towards Target by a share DeltaTime x InterpSpeed of the distance left (all of it when
    // the speed is not positive).
    template <typename A, typename B, typename C, typename D>
    static TMathReal<A, B> FInterpTo(A Current, B Target, C DeltaTime, D InterpSpeed)
    {
        return static_cast<TMathReal<A, B>>(FInterpToImpl(Current, Target, DeltaTime, InterpSpeed));
    }
    // Moves Current towards Target by at most DeltaTime x InterpSpeed.
    template <typename A, typename B, typename C, typename D>
    static TMathReal<A, B> FInterpConstantTo(A Current, B Target, C DeltaTime, D InterpSpeed)
    {
        return static_cast<TMathReal<A, B>>(FInterpConstantToImpl(Current, Target, DeltaTime, InterpSpeed));
    }
    static double FInterpToImpl(double Current, double Target, double DeltaTime, double InterpSpeed);
    static double FInterpConstantToImpl(double Current, double Target, double DeltaTime, double InterpSpeed);
    static FVector VInterpTo(const FVector& Current, const FVector& Target, double DeltaTime, double InterpSpeed);
    static FVector VInterpConstantTo(const FVector& Current, const FVector& Target, double DeltaTime,
                                     double InterpSpeed);
    static FVector2D Vector2DInterpTo(const FVector2D& Current, const FVector2D& Target, double DeltaTime,
                                      double InterpSpeed);
    static FVector2D Vector2DInterpConstantTo(const FVector2D& Current, const FVector2D& Target, double DeltaTime,
                                              double InterpSpeed);
    static FRotator RInterpTo(const FRotator& Current, const FRotator& Target, double DeltaTime, double InterpSpeed);
    static FRotator RInterpConstantTo(const FRotator& Current, const FRotator& Target, double DeltaTime,
                                      double InterpSpeed);

    // Ranges: where Value sits between Min and Max (0 at Min, 1 at Max), and mapping one range onto another.
    static double GetRangePct(double MinValue, double MaxValue, double Value);
    static double GetRangePct(const FVector2D& Range, double Value) { return GetRangePct(Range.X, Range.Y, Value); }
    static double GetRangeValue(const FVector2D& Range, double Pct) { return Lerp(Range.X, Range.Y, Pct); }
    static double GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value);
    static double GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value);

    // Smooth gradient noise along one axis: 0 at every whole number, between -1 and 1 elsewhere, repeating
    // every 256 units; the same input always gives the same value.
    static float PerlinNoise1D(float Value);

    // Process-wide random numbers: a C-library style generator (state = state x 1103515245 + 12345, 15 bits out),
    // reproducible after SRand. Default seed: 1, as the C library's rand.
    static constexpr uint32 DefaultRandSeed = 1;
    static void SRand(int32 Seed);
    static void RandInit(int32 Seed) { SRand(Seed); }
    // 0 .. 32767.
    static int32 Rand();
    // Rand() / 32767, in [0, 1].
    static float FRand();
    // Min + Rand() % (Max - Min + 1); ranges wider than 32768 use two draws (30 bits). Max < Min gives Min.
    static int32 RandRange(int32 Min, int32 Max);
    static float RandRange(float Min, float Max) { return FRandRange(Min, Max); }
    static double RandRange(double Min, double Max) { return FRandRange(Min, Max); }
    // Min + (Max - Min) x FRand().
    static float FRandRange(float Min, float Max) { return Min + (Max - Min) * FRand(); }
    static double FRandRange(double Min, double Max) { return Min + (Max - Min) * static_cast<double>(FRand()); }
    // Rand() % 2 == 1.
    static bool RandBool() { return Rand() % 2 == 1; }
    // 0 .. A-1 (0 when A <= 0).
    static int32 RandHelper(int32 A);
    // A uniformly random unit vector.
    static FVector VRand();
    static FVector RandPointInBox(const FBox& Box);
};
