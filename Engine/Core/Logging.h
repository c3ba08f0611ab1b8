#pragma once
// Log categories and UE_LOG. A line goes to stdout ("LogKelpmoor: Warning: text"), to
// Saved/Logs/Kelpmoor.log (flushed per line) and to every registered sink.
//   DECLARE_LOG_CATEGORY_EXTERN(LogKelpmoor, Log, All);   in a header
//   DEFINE_LOG_CATEGORY(LogKelpmoor);                      in one .cpp
//   UE_LOG(LogKelpmoor, Warning, TEXT("Truck %s is lost"), *Name);
// Set KP_LOG_QUIET=1 (or call FLog::SetStdoutEnabled(false)) to keep stdout quiet.
#include "Engine/Core/String.h"
#include "Engine/Core/Templates.h"

namespace ELogVerbosity {
enum Type : uint8
{
    NoLogging = 0,
    Fatal,
    Error,
    Warning,
    Display,
    Log,
    Verbose,
    VeryVerbose,
    All = VeryVerbose
};
const TCHAR* ToString(Type Verbosity);
// "Warning" -> Warning (without case); false for an unknown name.
bool FromString(const FString& Name, Type& Out);
} // namespace ELogVerbosity

// A named category with its own level: lines more verbose than the level are dropped.
class FLogCategoryBase
{
public:
    FLogCategoryBase(const TCHAR* InName, ELogVerbosity::Type InDefaultVerbosity);
    ~FLogCategoryBase();
    FLogCategoryBase(const FLogCategoryBase&) = delete;
    FLogCategoryBase& operator=(const FLogCategoryBase&) = delete;

    const TCHAR* GetCategoryName() const { return Name; }
    ELogVerbosity::Type GetVerbosity() const { return Verbosity; }
    void SetVerbosity(ELogVerbosity::Type NewVerbosity) { Verbosity = NewVerbosity; }
    bool IsSuppressed(ELogVerbosity::Type LineVerbosity) const { return LineVerbosity > Verbosity; }

private:
    const TCHAR* Name;
    ELogVerbosity::Type Verbosity;
};

struct FLogLine
{
    FString Category;
    ELogVerbosity::Type Verbosity = ELogVerbosity::Log;
    FString Message;
    // As printed: "LogX: message", or "LogX: Warning: message" for verbosities other than Log.
    FString Formatted;
};

using FLogSinkHandle = uint64;

// Receivers of every line that passes its category's level. Sinks are called under the log lock:
// they must not log themselves.
class FLogSinks
{
public:
    static FLogSinkHandle Add(TFunction<void(const FLogLine&)> Sink);
    static void Remove(FLogSinkHandle Handle);
};

class FLog
{
public:
    static void Write(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const FString& Message);
    // For callers without a category object (on-screen messages, console echo).
    static void Write(const FString& CategoryName, ELogVerbosity::Type Verbosity, const FString& Message);
    static void Logf(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const TCHAR* Format, ...)
        __attribute__((format(printf, 3, 4)));

    // To the log file (and the sinks) but not standard output: detail the console would drown in.
    static void WriteToFile(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const FString& Message);
    static void SetStdoutEnabled(bool bEnabled);
    static void SetFileEnabled(bool bEnabled);
    // Where the log file goes; by default Saved/Logs/Kelpmoor.log, opened (and emptied) on first use.
    static void SetLogFilePath(const FString& Path);
    static FString GetLogFilePath();
    static void Flush();

    static FLogCategoryBase* FindCategory(const FString& Name);
    static bool SetCategoryVerbosity(const FString& Name, ELogVerbosity::Type Verbosity);
};

// An allowance of log lines for one outside source (a network peer), so that what it sends cannot
// flood the log: while a scope of the allowance is open on a thread, the lines logged there (by any
// code, at any verbosity but Fatal) count against it; the first few of each window of a few seconds
// are written, the rest are only counted, and the owner writes the count once the window is over.
//   FLogAllowance::FScope Scope(Connection->LogAllowance);   // around handling its messages
//   if (const int32 Left = Allowance.TakeLeftOut(Now, false)) UE_LOG(LogNet, Warning, TEXT("%d more ..."), Left);
class FLogAllowance
{
public:
    explicit FLogAllowance(int32 InLinesPerWindow = 20, double InWindowSeconds = 5.0)
        : LinesPerWindow(InLinesPerWindow), WindowSeconds(InWindowSeconds)
    {
    }

    struct FScope
    {
        explicit FScope(FLogAllowance& Allowance);
        ~FScope();
        FScope(const FScope&) = delete;
        FScope& operator=(const FScope&) = delete;

    private:
        FLogAllowance* Previous = nullptr;
    };

    // The lines left out in a window that is over (or in the current one when bNow), counting afresh.
    int32 TakeLeftOut(double Now, bool bNow);
    // Whether a line logged now may be written; counts it either way.
    bool Admit(double Now);

    int32 LinesPerWindow;
    double WindowSeconds;

private:
    double WindowStart = -1.0;
    double LastTaken = -1.0;
    int32 Written = 0;
    int32 LeftOut = 0;
};

// Collects the lines logged while it lives; for tests.
class FLogCapture
{
public:
    FLogCapture();
    ~FLogCapture();
    FLogCapture(const FLogCapture&) = delete;
    FLogCapture& operator=(const FLogCapture&) = delete;

    TArray<FLogLine> GetLines() const;
    // Formatted lines, as printed.
    TArray<FString> GetFormattedLines() const;
    bool Contains(const FString& Text) const;
    int32 Count(ELogVerbosity::Type Verbosity) const;
    void Clear();

private:
    struct FState;
    TSharedPtr<FState> State;
    FLogSinkHandle Handle = 0;
};

#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                              \
    extern struct FLogCategory##CategoryName : public FLogCategoryBase                                                 \
    {                                                                                                                  \
        FLogCategory##CategoryName() : FLogCategoryBase(#CategoryName, ELogVerbosity::DefaultVerbosity) {}             \
    } CategoryName

#define DEFINE_LOG_CATEGORY(CategoryName) FLogCategory##CategoryName CategoryName

#define DEFINE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                               \
    static struct FLogCategory##CategoryName : public FLogCategoryBase                                                 \
    {                                                                                                                  \
        FLogCategory##CategoryName() : FLogCategoryBase(#CategoryName, ELogVerbosity::DefaultVerbosity) {}             \
    } CategoryName

// Fatal lines are written, then the process stops.
#define UE_LOG(CategoryName, Verbosity, Format, ...)                                                                   \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(CategoryName).IsSuppressed(ELogVerbosity::Verbosity))                                                    \
            FLog::Logf(CategoryName, ELogVerbosity::Verbosity, Format __VA_OPT__(, ) __VA_ARGS__);                     \
    } while (0)

#define UE_CLOG(Condition, CategoryName, Verbosity, Format, ...)                                                       \
    do                                                                                                                 \
    {                                                                                                                  \
        if (Condition)                                                                                                 \
            UE_LOG(CategoryName, Verbosity, Format __VA_OPT__(, ) __VA_ARGS__);                                        \
    } while (0)

DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogCore, Log, All);
