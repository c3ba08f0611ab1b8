#pragma once
// FDateTime: a calendar date and time in ticks of 100 nanoseconds since midnight, 1 January of year 1.
// Now() and UtcNow() read the system clock unless a test has fixed them with SetTestNow.
#include "Engine/Core/Templates.h"
#include "Engine/Core/Timespan.h"

enum class EDayOfWeek : uint8
{
    Monday = 0,
    Tuesday,
    Wednesday,
    Thursday,
    Friday,
    Saturday,
    Sunday
};

enum class EMonthOfYear : uint8
{
    January = 1,
    February,
    March,
    April,
    May,
    June,
    July,
    August,
    September,
    October,
    November,
    December
};

class FDateTime
{
public:
    FDateTime() = default;
    explicit FDateTime(int64 InTicks) : Ticks(InTicks) {}
    FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour = 0, int32 Minute = 0, int32 Second = 0,
              int32 Millisecond = 0);

    static FDateTime Now();
    static FDateTime UtcNow();
    static FDateTime Today() { return Now().GetDate(); }
    static FDateTime MinValue() { return FDateTime(0); }
    static FDateTime MaxValue();
    // Fixes Now() to Local and UtcNow() to Utc (or to Local too when Utc is unset); unset to clear.
    static void SetTestNow(TOptional<FDateTime> Local, TOptional<FDateTime> Utc = {});

    static bool IsLeapYear(int32 Year);
    static int32 DaysInMonth(int32 Year, int32 Month);
    static int32 DaysInYear(int32 Year) { return IsLeapYear(Year) ? 366 : 365; }
    static bool Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond);
    static FDateTime FromUnixTimestamp(int64 UnixTime);

    int64 GetTicks() const { return Ticks; }
    FDateTime GetDate() const { return FDateTime(Ticks - Ticks % ETimespan::TicksPerDay); }
    FTimespan GetTimeOfDay() const { return FTimespan(Ticks % ETimespan::TicksPerDay); }
    void GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const;
    int32 GetYear() const;
    int32 GetMonth() const;
    EMonthOfYear GetMonthOfYear() const { return static_cast<EMonthOfYear>(GetMonth()); }
    int32 GetDay() const;
    int32 GetDayOfYear() const;
    EDayOfWeek GetDayOfWeek() const;
    int32 GetHour() const { return static_cast<int32>((Ticks / ETimespan::TicksPerHour) % 24); }
    int32 GetHour12() const;
    int32 GetMinute() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMinute) % 60); }
    int32 GetSecond() const { return static_cast<int32>((Ticks / ETimespan::TicksPerSecond) % 60); }
    int32 GetMillisecond() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMillisecond) % 1000); }
    bool IsMorning() const { return GetHour() < 12; }
    bool IsAfternoon() const { return GetHour() >= 12; }
    int64 ToUnixTimestamp() const;

    // "YYYY.MM.DD-HH.MM.SS"
    FString ToString() const { return ToString("%Y.%m.%d-%H.%M.%S"); }
    // %Y year, %y two-digit year, %m month, %d day, %D day of year, %H hour, %h 12-hour, %M minute,
    // %S second, %s millisecond, %a am/pm, %A AM/PM, %% a percent sign.
    FString ToString(const TCHAR* Format) const;
    // "YYYY-MM-DDTHH:MM:SS.mmmZ"
    FString ToIso8601() const;
    // Parses what ToString() writes, optionally followed by ":mmm".
    static bool Parse(const FString& Text, FDateTime& Out);
    // "YYYY-MM-DD", optionally "THH:MM[:SS[.fff]]" and "Z" or "+hh:mm"/"-hh:mm" (converted to UTC).
    static bool ParseIso8601(const TCHAR* Text, FDateTime& Out);

    FDateTime operator+(const FTimespan& T) const { return FDateTime(Ticks + T.GetTicks()); }
    FDateTime operator-(const FTimespan& T) const { return FDateTime(Ticks - T.GetTicks()); }
    FTimespan operator-(const FDateTime& O) const { return FTimespan(Ticks - O.Ticks); }
    FDateTime& operator+=(const FTimespan& T)
    {
        Ticks += T.GetTicks();
        return *this;
    }
    FDateTime& operator-=(const FTimespan& T)
    {
        Ticks -= T.GetTicks();
        return *this;
    }
    auto operator<=>(const FDateTime& O) const = default;

private:
    int64 Ticks = 0;
};

inline uint32 GetTypeHash(const FDateTime& D)
{
    return GetTypeHash(D.GetTicks());
}
