/*
 * Keeps a span as one signed 64-bit tick count, from which every component, total, comparison and
 * hash is worked out. Component getters use integer division and remainder, which cut toward zero,
 * so a negative span gives components that are negative or zero. The total getters convert the
 * whole span to one unit as a double instead. Arithmetic works directly on the ticks.
 */
#pragma once
// FTimespan: a signed length of time in ticks of 100 nanoseconds.
#include "Engine/Core/String.h"

namespace ETimespan {
// The one constant here that counts nanoseconds in a tick, not ticks in a unit: multiply ticks by
// it to get nanoseconds, divide nanoseconds by it to get ticks.
constexpr int64 NanosecondsPerTick = 100;
constexpr int64 TicksPerMicrosecond = 10;
constexpr int64 TicksPerMillisecond = 10000;
constexpr int64 TicksPerSecond = 10000000;
constexpr int64 TicksPerMinute = 600000000;
constexpr int64 TicksPerHour = 36000000000;
constexpr int64 TicksPerDay = 864000000000;
constexpr int64 TicksPerWeek = 6048000000000;
// A plain 365 days, with no allowance for leap years.
constexpr int64 TicksPerYear = 365 * TicksPerDay;
} // namespace ETimespan

class FTimespan
{
public:
    FTimespan() = default;
    // Explicit, so a bare integer never turns into a span of ticks unnoticed.
    explicit FTimespan(int64 InTicks) : Ticks(InTicks) {}
    FTimespan(int32 Hours, int32 Minutes, int32 Seconds);
    FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds);
    FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano);

    static FTimespan FromDays(double Days);
    static FTimespan FromHours(double Hours);
    static FTimespan FromMinutes(double Minutes);
    static FTimespan FromSeconds(double Seconds);
    static FTimespan FromMilliseconds(double Milliseconds);
    static FTimespan FromMicroseconds(double Microseconds);
    static FTimespan Zero() { return FTimespan(0); }
    static FTimespan MinValue();
    static FTimespan MaxValue();

    int64 GetTicks() const { return Ticks; }
    // Components: whole days, then hours 0..23, minutes and seconds 0..59 (negative for a negative span).
    int32 GetDays() const { return static_cast<int32>(Ticks / ETimespan::TicksPerDay); }
    // The remainder drops what the larger unit already counts: 90061 seconds reads as 1 day, 1
    // hour, 1 minute and 1 second.
    int32 GetHours() const { return static_cast<int32>((Ticks / ETimespan::TicksPerHour) % 24); }
    int32 GetMinutes() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMinute) % 60); }
    int32 GetSeconds() const { return static_cast<int32>((Ticks / ETimespan::TicksPerSecond) % 60); }
    int32 GetFractionMilli() const
    {
        // The remainder leaves only the part below a second: 1.234 seconds is 12340000 ticks, of
        // which 2340000 remain, giving 234.
        return static_cast<int32>((Ticks % ETimespan::TicksPerSecond) / ETimespan::TicksPerMillisecond);
    }
    int32 GetFractionNano() const
    {
        // The whole fraction in nanoseconds, not just what is left after the milliseconds. It is
        // at most 999999900 either side of zero, which fits an int32.
        return static_cast<int32>((Ticks % ETimespan::TicksPerSecond) * ETimespan::NanosecondsPerTick);
    }
    // Totals keep the fraction and cover the whole span: 36 hours is 1.5 total days, while GetDays
    // gives 1.
    double GetTotalDays() const { return static_cast<double>(Ticks) / ETimespan::TicksPerDay; }
    double GetTotalHours() const { return static_cast<double>(Ticks) / ETimespan::TicksPerHour; }
    double GetTotalMinutes() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMinute; }
    double GetTotalSeconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerSecond; }
    double GetTotalMilliseconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMillisecond; }
    double GetTotalMicroseconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMicrosecond; }
    FTimespan GetDuration() const { return FTimespan(Ticks < 0 ? -Ticks : Ticks); }
    bool IsZero() const { return Ticks == 0; }

    // "[-][d.]hh:mm:ss.fff"
    FString ToString() const;
    // %d days, %D days (8 digits), %h hours, %m minutes, %s seconds, %f milliseconds, %n sign ("-" or "").
    FString ToString(const TCHAR* Format) const;

    FTimespan operator+(const FTimespan& O) const { return FTimespan(Ticks + O.Ticks); }
    FTimespan operator-(const FTimespan& O) const { return FTimespan(Ticks - O.Ticks); }
    FTimespan operator-() const { return FTimespan(-Ticks); }
    FTimespan operator*(double Scalar) const;
    FTimespan operator/(double Scalar) const;
    FTimespan& operator+=(const FTimespan& O)
    {
        Ticks += O.Ticks;
        return *this;
    }
    FTimespan& operator-=(const FTimespan& O)
    {
        Ticks -= O.Ticks;
        return *this;
    }
    // Compares the tick counts, so a negative span sorts before zero; the defaulted form supplies
    // equality as well.
    auto operator<=>(const FTimespan& O) const = default;

private:
    int64 Ticks = 0;
};

inline uint32 GetTypeHash(const FTimespan& T)
{
    // Hashes the value that equality compares, so equal spans hash alike however they were built.
    return GetTypeHash(T.GetTicks());
}
