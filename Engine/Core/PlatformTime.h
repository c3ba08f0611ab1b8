#pragma once
// The monotonic clock: seconds and cycle counts for measuring intervals. A test can pin it.
#include "Engine/Core/CoreTypes.h"

class FPlatformTime
{
public:
    static double Seconds();
    static uint64 Cycles64();
    static uint32 Cycles() { return static_cast<uint32>(Cycles64()); }
    static double GetSecondsPerCycle64() { return 1e-9; }
    static double GetSecondsPerCycle() { return 1e-9; }
    static double ToSeconds64(uint64 Cycles) { return static_cast<double>(Cycles) * GetSecondsPerCycle64(); }
    static double ToMilliseconds64(uint64 Cycles) { return ToSeconds64(Cycles) * 1000.0; }
    static float ToSeconds(uint32 Cycles) { return static_cast<float>(Cycles * GetSecondsPerCycle()); }
    static float ToMilliseconds(uint32 Cycles) { return ToSeconds(Cycles) * 1000.0f; }

    // While set, Seconds() returns this value and Cycles64() the matching count.
    static void SetTestOverride(double Seconds);
    static void ClearTestOverride();
    static bool HasTestOverride();
};
