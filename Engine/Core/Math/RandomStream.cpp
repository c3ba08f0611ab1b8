/*
 * Draws ranges, indices and directions from one 32-bit state, where each GetFraction or
 * GetUnsignedInt call advances the state by one step, so adding or dropping a draw shifts all the
 * later ones.
 */
#include "Engine/Core/Math/RandomStream.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Math/Vector.h"
#include <cstring>

void FRandomStream::GenerateNewSeed()
{
    // Initialize replaces the initial seed too, so a later Reset returns to this new seed.
    Initialize(FMath::Rand());
}

float FRandomStream::GetFraction() const
{
    MutateSeed();
    // 1.0 with the state's top 23 bits as mantissa is in [1, 2).
    const uint32 Bits = 0x3F800000u | (Seed >> 9);
    float Result;
    std::memcpy(&Result, &Bits, sizeof(Result));
    return Result - 1.f;
}

uint32 FRandomStream::GetUnsignedInt() const
{
    MutateSeed();
    return Seed;
}

int32 FRandomStream::RandRange(int32 Min, int32 Max) const
{
    // Widened first because the full int32 span is 2^32. For 5 to 8, Range is 4 and a fraction of
    // 0.6 picks 5 + 2 = 7.
    const int64 Range = static_cast<int64>(Max) - Min + 1;
    if (Range <= 0)
    {
        // An empty range leaves the state unadvanced.
        return Min;
    }
    // Float arithmetic, as the fraction itself is a float: the same draws give the same picks everywhere.
    const int64 Offset = static_cast<int64>(GetFraction() * static_cast<float>(Range));
    return static_cast<int32>(Min + FMath::Min(Offset, Range - 1));
}

int32 FRandomStream::RandHelper(int32 A) const
{
    return A > 0 ? FMath::Min(FMath::TruncToInt(GetFraction() * static_cast<float>(A)), A - 1) : 0;
}

FVector FRandomStream::VRand() const
{
    FVector V;
    double L;
    do
    {
        // Points outside the unit sphere are redrawn, otherwise directions would crowd towards the
        // cube's corners.
        V = FVector(GetFraction() * 2.0 - 1.0, GetFraction() * 2.0 - 1.0, GetFraction() * 2.0 - 1.0);
        L = V.SizeSquared();
    } while (L > 1.0 || L < UE_KINDA_SMALL_NUMBER);
    return V * (1.0 / std::sqrt(L));
}

FVector FRandomStream::GetUnitVector() const
{
    return VRand();
}

FString FRandomStream::ToString() const
{
    return FString::Printf("FRandomStream(InitialSeed=%d, Seed=%u)", static_cast<int32>(InitialSeed), Seed);
}
