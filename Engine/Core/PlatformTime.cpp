/*
 * Reads the steady clock in nanoseconds, one cycle being one nanosecond, unless a test has pinned
 * the time; Seconds and Cycles64 check the same flag first.
 */
#include "Engine/Core/PlatformTime.h"

#include <atomic>
#include <chrono>

namespace {
std::atomic<bool> bOverridden{false};
std::atomic<double> OverrideSeconds{0.0};

uint64 SteadyNanoseconds()
{
    using namespace std::chrono;
    return static_cast<uint64>(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}
} // namespace

double FPlatformTime::Seconds()
{
    if (bOverridden.load())
        return OverrideSeconds.load();
    return static_cast<double>(SteadyNanoseconds()) * 1e-9;
}

uint64 FPlatformTime::Cycles64()
{
    if (bOverridden.load())
    {
        const double S = OverrideSeconds.load();
        // Converting a negative double to an unsigned integer is undefined, so such times count as
        // 0.
        return S > 0.0 ? static_cast<uint64>(S / GetSecondsPerCycle64()) : 0;
    }
    return SteadyNanoseconds();
}

void FPlatformTime::SetTestOverride(double Seconds)
{
    // Stored before the flag, so a reader that sees the flag newly set also sees this value.
    OverrideSeconds.store(Seconds);
    bOverridden.store(true);
}

void FPlatformTime::ClearTestOverride()
{
    bOverridden.store(false);
}

bool FPlatformTime::HasTestOverride()
{
    return bOverridden.load();
}
