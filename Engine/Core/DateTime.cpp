/*
 * Converts between ticks of 100 nanoseconds counted from 0001-01-01, calendar fields, Unix seconds
 * and text. Calendar work passes through DaysFromCivil and its inverse CivilFromDays, which deal
 * in whole days. Now and UtcNow ask a mutex-guarded test clock first and read the system clock
 * only when it is unset. Both parsers read fixed-width digits, run Validate, and write their
 * result only on success.
 */
#include "Engine/Core/DateTime.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace {
// Ticks between 0001-01-01 and the Unix epoch.
constexpr int64 UnixEpochTicks = 621355968000000000;

struct FTestClock
{
    std::mutex Lock;
    TOptional<FDateTime> Local;
    TOptional<FDateTime> Utc;
};

FTestClock& TestClock()
{
    // Built on first use, so it is ready even for a call made during static initialization.
    static FTestClock Clock;
    return Clock;
}

// Days since 0001-01-01 of a proleptic Gregorian date.
int64 DaysFromCivil(int64 Y, int64 M, int64 D)
{
    // The year is taken to start in March, which puts the leap day at its very end; January and
    // February count to the year before.
    Y -= M <= 2;
    const int64 Era = (Y >= 0 ? Y : Y - 399) / 400;
    const int64 Yoe = Y - Era * 400;
    // (153 * m + 2) / 5 is the number of days before month m, with March as 0: 31 for April, 61
    // for May. For 0001-01-01 the year becomes 0 and Doy is 306, so the shift by 306 below gives
    // day 0.
    const int64 Doy = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
    const int64 Doe = Yoe * 365 + Yoe / 4 - Yoe / 100 + Doy;
    return Era * 146097 + Doe - 306; // 0000-03-01 based, shifted to 0001-01-01
}

void CivilFromDays(int64 Days, int32& OutY, int32& OutM, int32& OutD)
{
    const int64 Z = Days + 306;
    const int64 Era = (Z >= 0 ? Z : Z - 146096) / 146097;
    const int64 Doe = Z - Era * 146097;
    // Takes the leap days out before dividing by 365, so the last day of a leap year does not
    // spill into the next. Day 0 gives Doe 306, Yoe 0 and Mp 10, which comes out as 0001-01-01.
    const int64 Yoe = (Doe - Doe / 1460 + Doe / 36524 - Doe / 146096) / 365;
    const int64 Doy = Doe - (365 * Yoe + Yoe / 4 - Yoe / 100);
    const int64 Mp = (5 * Doy + 2) / 153;
    OutD = static_cast<int32>(Doy - (153 * Mp + 2) / 5 + 1);
    OutM = static_cast<int32>(Mp < 10 ? Mp + 3 : Mp - 9);
    OutY = static_cast<int32>(Yoe + Era * 400 + (OutM <= 2));
}

FDateTime FromSystemClock(bool bLocal)
{
    using namespace std::chrono;
    const auto Now = system_clock::now();
    const int64 Micros = duration_cast<microseconds>(Now.time_since_epoch()).count();
    int64 Ticks = UnixEpochTicks + Micros * ETimespan::TicksPerMicrosecond;
    if (bLocal)
    {
        const std::time_t Secs = system_clock::to_time_t(Now);
        std::tm Local{};
        localtime_r(&Secs, &Local);
        // tm_gmtoff is the offset in seconds east of UTC at that moment, daylight saving included.
        Ticks += static_cast<int64>(Local.tm_gmtoff) * ETimespan::TicksPerSecond;
    }
    return FDateTime(Ticks);
}

// Reads exactly Count digits.
bool ReadDigits(const char*& P, int32 Count, int32& Out)
{
    Out = 0;
    for (int32 I = 0; I < Count; ++I, ++P)
    {
        // The terminator is not a digit, so a short text stops here and is never read past its
        // end.
        if (!FChar::IsDigit(*P))
            return false;
        Out = Out * 10 + (*P - '0');
    }
    return true;
}
} // namespace

// Nothing is checked: an Hour of 24 gives midnight of the next day. The parsers call Validate
// first for this reason.
FDateTime::FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
    : Ticks(DaysFromCivil(Year, Month, Day) * ETimespan::TicksPerDay + Hour * ETimespan::TicksPerHour +
            Minute * ETimespan::TicksPerMinute + Second * ETimespan::TicksPerSecond +
            Millisecond * ETimespan::TicksPerMillisecond)
{
}

FDateTime FDateTime::Now()
{
    {
        // The inner block releases the lock before the system clock is read.
        FTestClock& Clock = TestClock();
        std::lock_guard<std::mutex> Guard(Clock.Lock);
        if (Clock.Local)
            return *Clock.Local;
    }
    return FromSystemClock(true);
}

FDateTime FDateTime::UtcNow()
{
    {
        FTestClock& Clock = TestClock();
        std::lock_guard<std::mutex> Guard(Clock.Lock);
        if (Clock.Utc)
            return *Clock.Utc;
        // With only a local test time set, UTC reads the same, as if the offset were zero.
        if (Clock.Local)
            return *Clock.Local;
    }
    return FromSystemClock(false);
}

void FDateTime::SetTestNow(TOptional<FDateTime> Local, TOptional<FDateTime> Utc)
{
    FTestClock& Clock = TestClock();
    std::lock_guard<std::mutex> Guard(Clock.Lock);
    Clock.Local = Local;
    // Utc counts only together with Local, so clearing Local puts both clocks back on system time.
    Clock.Utc = Local ? Utc : TOptional<FDateTime>();
}

FDateTime FDateTime::MaxValue()
{
    // Adds the ticks left in the last millisecond, giving the final tick before the year 10000.
    return FDateTime(9999, 12, 31, 23, 59, 59, 999) + FTimespan(ETimespan::TicksPerMillisecond - 1);
}

bool FDateTime::IsLeapYear(int32 Year)
{
    // 2000 is a leap year, 1900 is not.
    return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
}

int32 FDateTime::DaysInMonth(int32 Year, int32 Month)
{
    static const int32 Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // An impossible month has no days, which also keeps the table index in range.
    if (Month < 1 || Month > 12)
        return 0;
    return Month == 2 && IsLeapYear(Year) ? 29 : Days[Month - 1];
}

bool FDateTime::Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
    // Second 60 is refused, so a leap second does not parse.
    return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInMonth(Year, Month) &&
           Hour >= 0 && Hour <= 23 && Minute >= 0 && Minute <= 59 && Second >= 0 && Second <= 59 && Millisecond >= 0 &&
           Millisecond <= 999;
}

FDateTime FDateTime::FromUnixTimestamp(int64 UnixTime)
{
    return FDateTime(UnixEpochTicks + UnixTime * ETimespan::TicksPerSecond);
}

int64 FDateTime::ToUnixTimestamp() const
{
    // Plain integer division cuts towards zero: one tick before 1970 would give 0, where this
    // gives -1.
    const int64 Delta = Ticks - UnixEpochTicks;
    // Round towards minus infinity so times before 1970 give the second they fall in.
    return Delta >= 0 ? Delta / ETimespan::TicksPerSecond
                      : -((-Delta + ETimespan::TicksPerSecond - 1) / ETimespan::TicksPerSecond);
}

void FDateTime::GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const
{
    CivilFromDays(Ticks / ETimespan::TicksPerDay, OutYear, OutMonth, OutDay);
}

int32 FDateTime::GetYear() const
{
    int32 Y, M, D;
    GetDate(Y, M, D);
    return Y;
}

int32 FDateTime::GetMonth() const
{
    int32 Y, M, D;
    GetDate(Y, M, D);
    return M;
}

int32 FDateTime::GetDay() const
{
    int32 Y, M, D;
    GetDate(Y, M, D);
    return D;
}

int32 FDateTime::GetDayOfYear() const
{
    // Day numbers start at 0, so the 1 added makes January 1 day 1.
    return static_cast<int32>(Ticks / ETimespan::TicksPerDay - DaysFromCivil(GetYear(), 1, 1)) + 1;
}

// Relies on EDayOfWeek having Monday as 0 and running on in week order.
EDayOfWeek FDateTime::GetDayOfWeek() const
{
    // 0001-01-01 was a Monday.
    return static_cast<EDayOfWeek>((Ticks / ETimespan::TicksPerDay) % 7);
}

int32 FDateTime::GetHour12() const
{
    // Hours 0 and 12 both show as 12.
    const int32 Hour = GetHour() % 12;
    return Hour == 0 ? 12 : Hour;
}

FString FDateTime::ToString(const TCHAR* Format) const
{
    int32 Y, M, D;
    GetDate(Y, M, D);
    FString Out;
    for (const char* C = Format; *C; ++C)
    {
        // A lone % at the end of Format is copied as it stands.
        if (*C != '%' || !C[1])
        {
            Out += *C;
            continue;
        }
        switch (*++C)
        {
        case 'a':
            Out += IsMorning() ? "am" : "pm";
            break;
        case 'A':
            Out += IsMorning() ? "AM" : "PM";
            break;
        case 'd':
            Out += FString::Printf("%02d", D);
            break;
        case 'D':
            Out += FString::Printf("%03d", GetDayOfYear());
            break;
        case 'm':
            Out += FString::Printf("%02d", M);
            break;
        case 'y':
            Out += FString::Printf("%02d", Y % 100);
            break;
        case 'Y':
            Out += FString::Printf("%04d", Y);
            break;
        case 'h':
            Out += FString::Printf("%02d", GetHour12());
            break;
        case 'H':
            Out += FString::Printf("%02d", GetHour());
            break;
        case 'M':
            Out += FString::Printf("%02d", GetMinute());
            break;
        case 'S':
            Out += FString::Printf("%02d", GetSecond());
            break;
        case 's':
            Out += FString::Printf("%03d", GetMillisecond());
            break;
        default:
            // An unknown letter stands for itself, so %% prints a single %.
            Out += *C;
            break;
        }
    }
    return Out;
}

FString FDateTime::ToIso8601() const
{
    // The Z is written without any conversion, so the time must already be UTC.
    return ToString("%Y-%m-%dT%H:%M:%S.%sZ");
}

bool FDateTime::Parse(const FString& Text, FDateTime& Out)
{
    const char* P = *Text;
    int32 Y, Mo, D, H, Mi, S, Ms = 0;
    // Reads text such as 2024.03.05-14.07.09. The chain stops at the first mismatch, so P never
    // reads beyond the terminator.
    if (!ReadDigits(P, 4, Y) || *P++ != '.' || !ReadDigits(P, 2, Mo) || *P++ != '.' || !ReadDigits(P, 2, D) ||
        *P++ != '-' || !ReadDigits(P, 2, H) || *P++ != '.' || !ReadDigits(P, 2, Mi) || *P++ != '.' ||
        !ReadDigits(P, 2, S))
    {
        return false;
    }
    // Milliseconds are optional, but after a colon there must be exactly three digits.
    if (*P == ':' && (++P, !ReadDigits(P, 3, Ms)))
        return false;
    if (*P || !Validate(Y, Mo, D, H, Mi, S, Ms))
        return false;
    Out = FDateTime(Y, Mo, D, H, Mi, S, Ms);
    return true;
}

// Gives UTC: a stated offset is taken off, and a time without one is read as UTC already. A date
// alone means midnight.
bool FDateTime::ParseIso8601(const TCHAR* Text, FDateTime& Out)
{
    if (!Text)
        return false;
    const char* P = Text;
    int32 Y, Mo, D, H = 0, Mi = 0, S = 0, Ms = 0;
    if (!ReadDigits(P, 4, Y) || *P++ != '-' || !ReadDigits(P, 2, Mo) || *P++ != '-' || !ReadDigits(P, 2, D))
    {
        return false;
    }
    int64 OffsetTicks = 0;
    if (*P == 'T' || *P == 't' || *P == ' ')
    {
        ++P;
        if (!ReadDigits(P, 2, H) || *P++ != ':' || !ReadDigits(P, 2, Mi))
            return false;
        if (*P == ':')
        {
            ++P;
            if (!ReadDigits(P, 2, S))
                return false;
            if (*P == '.' || *P == ',')
            {
                ++P;
                // Any number of fraction digits; milliseconds are kept.
                int32 Digits = 0;
                for (; FChar::IsDigit(*P); ++P, ++Digits)
                {
                    if (Digits < 3)
                        Ms = Ms * 10 + (*P - '0');
                }
                if (Digits == 0)
                    return false;
                // Pads a short fraction: .5 reads as 5 and becomes 500, while .123456 has already
                // been cut to 123.
                for (; Digits < 3; ++Digits)
                    Ms *= 10;
            }
        }
        if (*P == 'Z' || *P == 'z')
        {
            ++P;
        }
        else if (*P == '+' || *P == '-')
        {
            const int64 Sign = *P++ == '-' ? -1 : 1;
            int32 OH, OM = 0;
            if (!ReadDigits(P, 2, OH))
                return false;
            // The colon and the minutes are optional: +02, +0230 and +02:30 all pass.
            if (*P == ':')
                ++P;
            if (FChar::IsDigit(*P) && !ReadDigits(P, 2, OM))
                return false;
            if (OH > 23 || OM > 59)
                return false;
            OffsetTicks = Sign * (OH * ETimespan::TicksPerHour + OM * ETimespan::TicksPerMinute);
        }
    }
    if (*P || !Validate(Y, Mo, D, H, Mi, S, Ms))
        return false;
    // 12:00+02:00 becomes 10:00 UTC, so the offset is subtracted.
    Out = FDateTime(Y, Mo, D, H, Mi, S, Ms) - FTimespan(OffsetTicks);
    return true;
}
