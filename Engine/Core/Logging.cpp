/*
 * Carries a log line from a caller to stdout, the log file and the registered sinks. The FLog
 * entry points drop lines by category level and by the thread's open allowance, then Emit formats
 * what is left and delivers it under one lock. Categories, sinks and the file handle live in a
 * single shared state, which categories join as they are constructed. The file is opened by the
 * first line that needs it, so a path set before then takes effect without touching the default
 * file. FLogCapture is an ordinary sink that stores lines for later inspection.
 */
#include "Engine/Core/Logging.h"

#include "Engine/Core/DateTime.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Core/PlatformTime.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

DEFINE_LOG_CATEGORY(LogTemp);
DEFINE_LOG_CATEGORY(LogCore);

namespace {
// The lock is recursive because a sink runs while it is held and may log, or add and remove sinks,
// on the same thread.
struct FLogState
{
    std::recursive_mutex Lock;
    std::vector<FLogCategoryBase*> Categories;
    std::vector<std::pair<FLogSinkHandle, TFunction<void(const FLogLine&)>>> Sinks;
    FLogSinkHandle NextSink = 1;
    int32 StdoutMode = -1; // -1: not yet read from the environment
    bool bFileEnabled = true;
    bool bFileFailed = false;
    FString FilePath;
    FILE* File = nullptr;
};

// Never destroyed: categories and late log lines outlive static destruction order.
FLogState& State()
{
    // Built on first use, so category constructors in other source files can register during
    // static initialization, whatever order they run in.
    static FLogState* S = new FLogState();
    return *S;
}

// Nesting of Emit on this thread: 1 for an ordinary line, 2 for one logged by a sink while it
// handles another.
thread_local int32 WriteDepth = 0;

bool StdoutEnabled(FLogState& S)
{
    // The environment is read once, and not at all if SetStdoutEnabled was called earlier. Unset,
    // "0" or "false" prints; another value such as "1" keeps stdout quiet.
    if (S.StdoutMode < 0)
    {
        const FString Quiet = FPlatformMisc::GetEnvironmentVariable("KP_LOG_QUIET");
        S.StdoutMode = (Quiet.IsEmpty() || Quiet == "0" || Quiet == "false") ? 1 : 0;
    }
    return S.StdoutMode == 1;
}

FString DefaultLogPath()
{
    return FPaths::ProjectLogDir() + "Kelpmoor.log";
}

// Returns the open file, opening it if needed, or null when file output is off or has failed. Call
// with the lock held.
FILE* LogFile(FLogState& S)
{
    if (!S.bFileEnabled || S.bFileFailed)
        return nullptr;
    if (!S.File)
    {
        if (S.FilePath.IsEmpty())
            S.FilePath = DefaultLogPath();
        // fopen does not create folders, so the folder has to be made first.
        const FString Dir = FPaths::GetPath(S.FilePath);
        if (!Dir.IsEmpty())
            IFileManager::Get().MakeDirectory(*Dir, true);
        S.File = std::fopen(*S.FilePath, "w");
        // Remembered so that a path that cannot be opened is not tried again for each line;
        // CloseFile clears it.
        if (!S.File)
            S.bFileFailed = true;
    }
    return S.File;
}

void CloseFile(FLogState& S)
{
    if (S.File)
        std::fclose(S.File);
    S.File = nullptr;
    S.bFileFailed = false;
}

FString FormatLine(const FString& Category, ELogVerbosity::Type Verbosity, const FString& Message)
{
    if (Verbosity == ELogVerbosity::Log)
        return Category + ": " + Message;
    return Category + ": " + ELogVerbosity::ToString(Verbosity) + ": " + Message;
}

void Emit(const FString& Category, ELogVerbosity::Type Verbosity, const FString& Message, bool bFileOnly = false)
{
    FLogState& S = State();
    // Formatted before the lock is taken, so other threads do not wait for it.
    FLogLine Line{Category, Verbosity, Message, FormatLine(Category, Verbosity, Message)};
    {
        std::lock_guard<std::recursive_mutex> Guard(S.Lock);
        ++WriteDepth;
        if (!bFileOnly && StdoutEnabled(S))
        {
            std::fwrite(*Line.Formatted, 1, Line.Formatted.Len(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        }
        if (FILE* F = LogFile(S))
        {
            // The time stamp goes to the file only; stdout and the sinks get the plain formatted
            // line.
            const FString Stamp = FDateTime::UtcNow().ToString("[%Y.%m.%d-%H.%M.%S:%s]");
            std::fprintf(F, "%s%s\n", *Stamp, *Line.Formatted);
            std::fflush(F);
        }
        // A sink that logs gets its own line printed, but not fed back to the sinks.
        if (WriteDepth == 1)
        {
            // Iterates over a copy because a sink may add or remove sinks during the call, which
            // would invalidate the iterators. A sink removed midway still receives this line.
            const auto Sinks = S.Sinks;
            for (const auto& Sink : Sinks)
                Sink.second(Line);
        }
        --WriteDepth;
    }
    if (Verbosity == ELogVerbosity::Fatal)
    {
        // abort need not flush open streams, so all of them are flushed first.
        std::fflush(nullptr);
        std::abort();
    }
}
} // namespace

const TCHAR* ELogVerbosity::ToString(Type Verbosity)
{
    switch (Verbosity)
    {
    case NoLogging:
        return "NoLogging";
    case Fatal:
        return "Fatal";
    case Error:
        return "Error";
    case Warning:
        return "Warning";
    case Display:
        return "Display";
    case Log:
        return "Log";
    case Verbose:
        return "Verbose";
    case VeryVerbose:
        return "VeryVerbose";
    }
    return "Unknown";
}

bool ELogVerbosity::FromString(const FString& Name, Type& Out)
{
    // Goes through ToString so that both directions use one table of names.
    for (int32 V = NoLogging; V <= VeryVerbose; ++V)
    {
        if (Name == ToString(static_cast<Type>(V)))
        {
            Out = static_cast<Type>(V);
            return true;
        }
    }
    // All has the same value as VeryVerbose, so ToString does not produce this name and the loop
    // cannot find it.
    if (Name == "All")
    {
        Out = All;
        return true;
    }
    return false;
}

FLogCategoryBase::FLogCategoryBase(const TCHAR* InName, ELogVerbosity::Type InDefaultVerbosity)
    : Name(InName), Verbosity(InDefaultVerbosity)
{
    FLogState& S = State();
    std::lock_guard<std::recursive_mutex> Guard(S.Lock);
    S.Categories.push_back(this);
}

FLogCategoryBase::~FLogCategoryBase()
{
    FLogState& S = State();
    std::lock_guard<std::recursive_mutex> Guard(S.Lock);
    // Without this, FindCategory could return a pointer to a destroyed category.
    std::erase(S.Categories, this);
}

FLogSinkHandle FLogSinks::Add(TFunction<void(const FLogLine&)> Sink)
{
    FLogState& S = State();
    std::lock_guard<std::recursive_mutex> Guard(S.Lock);
    // Handles start at 1 and count up, so 0 can stand for no sink and a removed handle is not
    // given out again.
    const FLogSinkHandle Handle = S.NextSink++;
    S.Sinks.emplace_back(Handle, std::move(Sink));
    return Handle;
}

void FLogSinks::Remove(FLogSinkHandle Handle)
{
    FLogState& S = State();
    std::lock_guard<std::recursive_mutex> Guard(S.Lock);
    std::erase_if(S.Sinks, [Handle](const auto& Sink) { return Sink.first == Handle; });
}

namespace
{
// The allowance lines on this thread count against (none outside its scopes).
thread_local FLogAllowance* GLogAllowance = nullptr;

bool LogAllowanceAdmits(ELogVerbosity::Type Verbosity)
{
    // Admit changes the counts, so ask once per line. Fatal lines are let through before it and
    // use up nothing.
    return !GLogAllowance || Verbosity == ELogVerbosity::Fatal || GLogAllowance->Admit(FPlatformTime::Seconds());
}
} // namespace

// Scopes nest: the inner allowance replaces the outer one, which the destructor puts back. The
// allowance must outlive the scope, and the scope must end on the thread that opened it.
FLogAllowance::FScope::FScope(FLogAllowance& Allowance) : Previous(GLogAllowance)
{
    GLogAllowance = &Allowance;
}

FLogAllowance::FScope::~FScope()
{
    GLogAllowance = Previous;
}

bool FLogAllowance::Admit(double Now)
{
    // A window starts with a line, not at fixed clock times. With 20 lines per 5 seconds and a
    // window begun at 10.0, the 21st line at 12.0 is left out and a line at 15.0 opens a new
    // window. LeftOut carries over until it is taken.
    if (WindowStart < 0.0 || Now - WindowStart >= WindowSeconds)
    {
        WindowStart = Now;
        Written = 0;
    }
    if (Written < LinesPerWindow)
    {
        ++Written;
        return true;
    }
    ++LeftOut;
    return false;
}

int32 FLogAllowance::TakeLeftOut(double Now, bool bNow)
{
    // One count line every window at most, however long the flood goes on.
    if (LastTaken < 0.0)
        LastTaken = WindowStart;
    // Now must come from the same clock as Admit's, FPlatformTime::Seconds. With a first window
    // begun at 10.0, a call at 12.0 returns 0 and leaves the count standing, and one at 15.0
    // returns it; bNow skips the wait.
    if (LeftOut == 0 || (!bNow && Now - LastTaken < WindowSeconds))
        return 0;
    const int32 Result = LeftOut;
    LeftOut = 0;
    LastTaken = Now;
    return Result;
}

void FLog::Write(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const FString& Message)
{
    // The level is tested first, so lines the category drops do not use up the allowance.
    if (Category.IsSuppressed(Verbosity) || !LogAllowanceAdmits(Verbosity))
        return;
    Emit(Category.GetCategoryName(), Verbosity, Message);
}

void FLog::WriteToFile(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const FString& Message)
{
    if (Category.IsSuppressed(Verbosity) || !LogAllowanceAdmits(Verbosity))
        return;
    Emit(Category.GetCategoryName(), Verbosity, Message, true);
}

void FLog::Write(const FString& CategoryName, ELogVerbosity::Type Verbosity, const FString& Message)
{
    // A registered name follows its category's level; an unknown name has no level and is limited
    // by the allowance alone.
    if (const FLogCategoryBase* Category = FindCategory(CategoryName))
    {
        Write(*Category, Verbosity, Message);
        return;
    }
    if (LogAllowanceAdmits(Verbosity))
        Emit(CategoryName, Verbosity, Message);
}

void FLog::Logf(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const TCHAR* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    va_list Copy;
    // The measuring pass consumes its argument list, so it works on a copy and leaves Args for the
    // real one.
    va_copy(Copy, Args);
    const int Needed = std::vsnprintf(nullptr, 0, Format, Copy);
    va_end(Copy);
    std::string Text(Needed > 0 ? static_cast<size_t>(Needed) : 0, '\0');
    // The size passed includes the terminator, which lands on the string's own closing zero. If
    // formatting fails, Needed is negative and an empty message is written.
    if (Needed > 0)
        std::vsnprintf(Text.data(), Text.size() + 1, Format, Args);
    va_end(Args);
    Write(Category, Verbosity, FString(std::move(Text)));
}

void FLog::SetStdoutEnabled(bool bEnabled)
{
    FLogState& S = State();
    std::lock_guard<std::recursive_mutex> Guard(S.Lock);
    S.StdoutMode = bEnabled ? 1 : 0;
}

void FLog::SetFileEnabled(bool bEnabled)
{
    FLogState& S = State();
    std::lock_guard<std::recursive_mutex> Guard(S.Lock);
    S.bFileEnabled = bEnabled;
    if (!bEnabled)
        CloseFile(S);
}

void FLog::SetLogFilePath(const FString& Path)
{
    FLogState& S = State();
    std::lock_guard<std::recursive_mutex> Guard(S.Lock);
    // Closing makes the next line open the new path and also forgets an earlier failure. An empty
    // Path goes back to the default.
    CloseFile(S);
    S.FilePath = Path;
}

FString FLog::GetLogFilePath()
{
    FLogState& S = State();
    std::lock_guard<std::recursive_mutex> Guard(S.Lock);
    return S.FilePath.IsEmpty() ? DefaultLogPath() : S.FilePath;
}

void FLog::Flush()
{
    FLogState& S = State();
    std::lock_guard<std::recursive_mutex> Guard(S.Lock);
    std::fflush(stdout);
    if (S.File)
        std::fflush(S.File);
}

// Linear search; the first registered category wins if names repeat. The pointer is good only
// while that category lives.
FLogCategoryBase* FLog::FindCategory(const FString& Name)
{
    FLogState& S = State();
    std::lock_guard<std::recursive_mutex> Guard(S.Lock);
    for (FLogCategoryBase* Category : S.Categories)
    {
        if (Name == Category->GetCategoryName())
            return Category;
    }
    return nullptr;
}

bool FLog::SetCategoryVerbosity(const FString& Name, ELogVerbosity::Type Verbosity)
{
    FLogCategoryBase* Category = FindCategory(Name);
    if (Category)
        Category->SetVerbosity(Verbosity);
    return Category != nullptr;
}

struct FLogCapture::FState
{
    // Separate from the log lock, so reading captured lines does not hold up logging elsewhere for
    // longer than a copy.
    std::mutex Lock;
    TArray<FLogLine> Lines;
};

FLogCapture::FLogCapture() : State(MakeShared<FState>())
{
    // The sink holds the shared state rather than this, so a call from Emit's copied list still
    // has valid storage after the capture is gone.
    TSharedPtr<FState> Captured = State;
    Handle = FLogSinks::Add([Captured](const FLogLine& Line) {
        std::lock_guard<std::mutex> Guard(Captured->Lock);
        Captured->Lines.Add(Line);
    });
}

FLogCapture::~FLogCapture()
{
    FLogSinks::Remove(Handle);
}

TArray<FLogLine> FLogCapture::GetLines() const
{
    // Returns a copy, so the other queries can walk the lines without holding the lock.
    std::lock_guard<std::mutex> Guard(State->Lock);
    return State->Lines;
}

TArray<FString> FLogCapture::GetFormattedLines() const
{
    TArray<FString> Out;
    for (const FLogLine& Line : GetLines())
        Out.Add(Line.Formatted);
    return Out;
}

bool FLogCapture::Contains(const FString& Text) const
{
    for (const FLogLine& Line : GetLines())
    {
        if (Line.Formatted.Contains(Text, ESearchCase::CaseSensitive))
            return true;
    }
    return false;
}

int32 FLogCapture::Count(ELogVerbosity::Type Verbosity) const
{
    int32 N = 0;
    // Counts exact matches: asking for Warning does not include Error.
    for (const FLogLine& Line : GetLines())
        N += Line.Verbosity == Verbosity ? 1 : 0;
    return N;
}

void FLogCapture::Clear()
{
    std::lock_guard<std::mutex> Guard(State->Lock);
    State->Lines.Reset();
}
