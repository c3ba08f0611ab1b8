/*
 * Builds spans from parts or from fractional units, scales them and formats them as text. The
 * constructors that take separate parts all end in the five-part one, which adds everything up in
 * ticks, while the From functions multiply by the unit's tick count and round. Formatting prints
 * the digits of the absolute span and takes the sign from the original.
 */
#include "Engine/Core/Timespan.h"

#include <cmath>
#include <limits>

namespace {
// Rounds to the nearest tick, halves away from zero: 0.25 microseconds is 2.5 ticks and becomes 3,
// and -0.25 becomes -3.
int64 TicksFrom(double Value, int64 TicksPerUnit)
{
    return static_cast<int64>(std::llround(Value * static_cast<double>(TicksPerUnit)));
}
} // namespace

FTimespan::FTimespan(int32 Hours, int32 Minutes, int32 Seconds) : FTimespan(0, Hours, Minutes, Seconds, 0)
{
}

FTimespan::FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds)
    : FTimespan(Days, Hours, Minutes, Seconds, 0)
{
}

// Parts need not stay in their usual range and may be negative: 90 minutes equals 1 hour 30
// minutes. The unit constants are 64-bit, so each product is too. Nanoseconds short of a full tick
// are cut off: 250 gives 2 ticks.
FTimespan::FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano)
    : Ticks(Days * ETimespan::TicksPerDay + Hours * ETimespan::TicksPerHour + Minutes * ETimespan::TicksPerMinute +
            Seconds * ETimespan::TicksPerSecond + FractionNano / ETimespan::NanosecondsPerTick)
{
}

FTimespan FTimespan::FromDays(double Days)
{
    return FTimespan(TicksFrom(Days, ETimespan::TicksPerDay));
}
FTimespan FTimespan::FromHours(double Hours)
{
    return FTimespan(TicksFrom(Hours, ETimespan::TicksPerHour));
}
FTimespan FTimespan::FromMinutes(double Minutes)
{
    return FTimespan(TicksFrom(Minutes, ETimespan::TicksPerMinute));
}
FTimespan FTimespan::FromSeconds(double Seconds)
{
    return FTimespan(TicksFrom(Seconds, ETimespan::TicksPerSecond));
}
FTimespan FTimespan::FromMilliseconds(double Ms)
{
    return FTimespan(TicksFrom(Ms, ETimespan::TicksPerMillisecond));
}
FTimespan FTimespan::FromMicroseconds(double Us)
{
    return FTimespan(TicksFrom(Us, ETimespan::TicksPerMicrosecond));
}
FTimespan FTimespan::MinValue()
{
    return FTimespan(std::numeric_limits<int64>::min());
}
FTimespan FTimespan::MaxValue()
{
    return FTimespan(std::numeric_limits<int64>::max());
}

FTimespan FTimespan::operator*(double Scalar) const
{
    return FTimespan(static_cast<int64>(std::llround(static_cast<double>(Ticks) * Scalar)));
}

FTimespan FTimespan::operator/(double Scalar) const
{
    return FTimespan(static_cast<int64>(std::llround(static_cast<double>(Ticks) / Scalar)));
}

FString FTimespan::ToString() const
{
    // The day part appears only when there is one: 90 minutes gives 01:30:00.000 and 25 hours
    // gives 1.01:00:00.000.
    return ToString(GetDays() == 0 ? "%n%h:%m:%s.%f" : "%n%d.%h:%m:%s.%f");
}

FString FTimespan::ToString(const TCHAR* Format) const
{
    // The components of a negative span are negative themselves; without the absolute value each
    // field would print its own minus.
    const FTimespan Abs = GetDuration();
    FString Out;
    for (const char* C = Format; *C; ++C)
    {
        // A percent sign that ends the format has no letter after it and is copied as it is.
        if (*C != '%' || !C[1])
        {
            Out += *C;
            continue;
        }
        switch (*++C)
        {
        case 'n':
            if (Ticks < 0)
                Out += '-';
            break;
        case 'N':
            Out += Ticks < 0 ? '-' : '+';
            break;
        case 'd':
            Out += FString::Printf("%d", Abs.GetDays());
            break;
        case 'D':
            Out += FString::Printf("%08d", Abs.GetDays());
            break;
        case 'h':
            Out += FString::Printf("%02d", Abs.GetHours());
            break;
        case 'm':
            Out += FString::Printf("%02d", Abs.GetMinutes());
            break;
        case 's':
            Out += FString::Printf("%02d", Abs.GetSeconds());
            break;
        case 'f':
            Out += FString::Printf("%03d", Abs.GetFractionMilli());
            break;
        case 'u':
            // Whole microseconds within the second: 1234567 ticks are 123456700 nanoseconds and
            // print as 123456.
            Out += FString::Printf("%06d", Abs.GetFractionNano() / 1000);
            break;
        default:
            // An unknown letter is printed without its percent sign, which also makes a doubled
            // percent sign print one.
            Out += *C;
            break;
        }
    }
    return Out;
}
