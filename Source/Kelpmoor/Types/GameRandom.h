#pragma once
// The game's one source of random draws for its career rules: 15-bit values from the process-wide
// generator, or from a seeded generator of its own that a test installs.
#include "Engine/Core/CoreMinimal.h"

class FGameRandom
{
public:
    static constexpr int32 MaxValue = 32767;

    // 0 .. 32767.
    static int32 Rand15();
    // Rand15() / 32767, in [0, 1].
    static float Unit();
    // Uniform in [Min, Max], both ends included; Min when Max < Min.
    static int32 RandRange(int32 Min, int32 Max);

    // From now on the draws come from a generator of their own started at Seed (tests).
    static void UseSeededSource(int32 Seed);
    // Back to the process-wide generator.
    static void UseSharedSource();
};
