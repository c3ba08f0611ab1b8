/*
 * Draws random numbers from either the shared engine source or a private seeded sequence, with
 * Rand15 as the one place that chooses between them.
 */
#include "Kelpmoor/Types/GameRandom.h"

#include "Engine/Core/Math/MathUtility.h"

namespace {
bool GGameRandomSeeded = false;
uint32 GGameRandomState = 1;
} // namespace

int32 FGameRandom::Rand15()
{
    if (!GGameRandomSeeded)
    {
        return FMath::Rand() & MaxValue;
    }
    // Unsigned arithmetic wraps, so the same seed repeats the same sequence.
    GGameRandomState = GGameRandomState * 1103515245u + 12345u;
    return static_cast<int32>((GGameRandomState >> 16) & MaxValue);
}

float FGameRandom::Unit()
{
    return static_cast<float>(Rand15()) / static_cast<float>(MaxValue);
}

int32 FGameRandom::RandRange(int32 Min, int32 Max)
{
    // Widened to 64 bits so that extreme bounds cannot overflow.
    const int64 Range = static_cast<int64>(Max) - Min + 1;
    if (Range <= 1)
    {
        return Min;
    }
    if (Range <= MaxValue + 1)
    {
        // For 3 to 7, a draw of 12 gives 3 + 12 % 5 = 5.
        return Min + static_cast<int32>(Rand15() % Range);
    }
    const int64 Wide = (static_cast<int64>(Rand15()) << 15) | Rand15();
    return static_cast<int32>(Min + Wide % Range);
}

void FGameRandom::UseSeededSource(int32 Seed)
{
    GGameRandomSeeded = true;
    GGameRandomState = static_cast<uint32>(Seed);
}

void FGameRandom::UseSharedSource()
{
    GGameRandomSeeded = false;
}
