/*
 * Builds the help text and the checks on a command line from one static table of options. Check
 * walks the arguments in order and hands each to CheckArgument, which looks the name up through
 * Find, tests the value by its kind and range, and reports through a shared warning list and a
 * kept copy of the argument. A flag carried from one argument to the next remembers whether the
 * level word has been taken. No option value is stored here: the caller gets warnings and, on
 * request, a filtered argument list.
 */
#include "Engine/Launch/LaunchOptions.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// The table is built on the first call and lives until the program ends, so pointers into it stay
// valid. Rows are filled by position, in the order of FLaunchOption's fields: a field added in the
// middle of that struct shifts every longer row. This is why the bare rows spell out zeros and a
// nullptr to reach bBare.
const TArray<FLaunchOption>& FLaunchOptions::GetOptions()
{
    using V = ELaunchOptionValue;
    // Rows in the order of the README's option table; an option with no usage of its own is listed in
    // the row above it.
    static const TArray<FLaunchOption> Options = {
        {TEXT("headless"), V::None, TEXT("-headless"),
         TEXT("never opens a window or a sound device (servers and tests always run this way)")},
        {TEXT("server"), V::None, TEXT("-server"), TEXT("runs as a dedicated server (no window)")},
        {TEXT("fullscreen"), V::None, TEXT("-fullscreen, -ResX=1920 -ResY=1080"), TEXT("window mode and size")},
        {TEXT("ResX"), V::Integer, nullptr, nullptr, true, 64, 16384, true, true, TEXT("1280")},
        {TEXT("ResY"), V::Integer, nullptr, nullptr, true, 64, 16384, true, true, TEXT("720")},
        {TEXT("NoVSync"), V::None, TEXT("-NoVSync, -MaxFPS=N"), TEXT("frame pacing in a window (0 means no limit)")},
        {TEXT("MaxFPS"), V::Number, nullptr, nullptr},
        {TEXT("NoSound"), V::None, TEXT("-NoSound"), TEXT("opens no sound device in a window")},
        {TEXT("ExecCmds"), V::Text, TEXT("-ExecCmds=\"A;B\""), TEXT("runs these console commands once the level is open")},
        {TEXT("Frames"), V::Integer, TEXT("-Frames=N, -Seconds=N"),
         TEXT("stops after N frames, or after N seconds of game time (and runs as fast as it can)")},
        {TEXT("Seconds"), V::Number, nullptr, nullptr},
        {TEXT("FixedDt"), V::Number, TEXT("-FixedDt=S"),
         TEXT("the length of one frame in seconds, up to 1 (default 1/60; runs as fast as it can, but at real-time pace while it "
              "serves or joins a session)"),
         true, 1e-6, 1.0, true, false,
         TEXT("1/60")},
        {TEXT("RealTime"), V::None, TEXT("-RealTime"),
         TEXT("keeps to real-time pace even with -Frames, -Seconds or -FixedDt (headless)")},
        {TEXT("ScreenshotAt"), V::Integer, TEXT("-ScreenshotAt=N -ScreenshotFile=F"), TEXT("writes frame N as a PNG (in a window)")},
        {TEXT("ScreenshotFile"), V::Text, nullptr, nullptr},
        {TEXT("InputScript"), V::Text, TEXT("-InputScript=F"),
         TEXT("plays a file of timed key presses, screenshots and console commands, or with - the steps written to standard input (see Engine/Launch/InputScript.h)")},
        {TEXT("KPReducedMotion"), V::None, TEXT("-KPReducedMotion"),
         TEXT("the menus' Multiplayer button announces live sessions without pulsing")},
        {TEXT("Port"), V::Integer, TEXT("-server -Port=N -MultiHome=ADDR"),
         TEXT("a dedicated server on UDP port N (1-65535, 7777 by default), listening on one address only with -MultiHome"), true, 1,
         65535, false, true, TEXT("7777")},
        {TEXT("MultiHome"), V::Text, nullptr, nullptr},
        {TEXT("KPWatchdog"), V::Number, TEXT("-server -KPWatchdog=S"),
         TEXT("a dedicated server whose frames stop for more than S seconds ends itself with exit code 3 (else KP_WATCHDOG_SECONDS, else 60; 0 switches it off)")},
        {TEXT("NetworkVersionOverride"), V::Number, TEXT("-NetworkVersionOverride=N"),
         TEXT("speaks network version N (1-4294967295) instead of the build's own"), true, 1, 4294967295.0, false, true,
         TEXT("the build's own")},
        {TEXT("KPPlayerId"), V::Text, TEXT("KPPlayerId=ID"),
         TEXT("plays this run under co-op id ID; the stored id is kept as it is"), false, 0, 0, false, false, nullptr, true},
        {TEXT("KPName"), V::Text, TEXT("KPName=NAME"), TEXT("plays this run under display name NAME (never stored)"), false, 0, 0,
         false, false, nullptr, true},
        {TEXT("KPCompatId"), V::Text, TEXT("-KPCompatId=ID"),
         TEXT("plays with builds of compatibility id ID only (else KP_COMPAT_ID, else the build's own)")},
        {TEXT("KPSessionService"), V::Text, TEXT("-KPSessionService=URL"),
         TEXT("the co-op session service's base address (else SessionServiceUrl of the co-op settings; none by default)")},
        {TEXT("help"), V::None, TEXT("--help, -help"), TEXT("prints this text and exits")},
    };
    return Options;
}

// A linear search that ignores case, so -port finds the row "Port". The result points into the
// static table and must not be freed.
const FLaunchOption* FLaunchOptions::Find(const FString& Name)
{
    for (const FLaunchOption& Option : GetOptions())
        if (Name.Equals(Option.Name, ESearchCase::IgnoreCase))
            return &Option;
    return nullptr;
}

// Ask this before Check: -h and -? are accepted here but have no row in the table, so Check would
// warn of them as unknown.
bool FLaunchOptions::WantsHelp(int32 ArgC, const char* const* ArgV)
{
    for (int32 I = 1; I < ArgC; ++I)
    {
        const FString Arg(ArgV[I]);
        if (Arg.Equals(TEXT("--help"), ESearchCase::IgnoreCase) || Arg.Equals(TEXT("-help"), ESearchCase::IgnoreCase) ||
            Arg == TEXT("-h") || Arg == TEXT("-?"))
            return true;
    }
    return false;
}

FString FLaunchOptions::GetUsageText()
{
    FString Text = TEXT("Usage: Kelpmoor [Level[?listen?Port=N] | host:port?Name=A] [options]\n\n"
                        "The first argument names a level in Content/Levels/ (without .level.json), or a server to\n"
                        "join; without one the game opens its configured first map.\n\nOptions:\n");
    // A first pass finds the widest usage text, so that the second can pad each row to it and line
    // the meanings up in one column.
    size_t Width = 0;
    for (const FLaunchOption& Option : GetOptions())
        if (Option.Usage) Width = std::max(Width, std::strlen(Option.Usage));
    for (const FLaunchOption& Option : GetOptions())
    {
        if (!Option.Usage) continue;
        Text += FString::Printf("  %-*s  %s\n", int(Width), Option.Usage, Option.Meaning);
    }
    Text += TEXT("\nWithout -Frames, -Seconds or -FixedDt a headless run keeps to real-time pace. With a terminal on\n"
                 "standard input the game reads console commands typed at its prompt (\"help\" lists them; \"quit\"\n"
                 "leaves).\n");
    return Text;
}

namespace
{
// Accepts a decimal number that fits in 32 bits, with nothing after it: "12" passes, "12.0" and
// "12abc" stop before the end and fail, and "2147483648" parses but exceeds INT32_MAX.
bool LaunchOptionIsInteger(const std::string& Text)
{
    // Needed because strtoll on an empty text leaves End on the terminating zero, which would pass
    // as a complete 0.
    if (Text.empty()) return false;
    // strtoll sets errno on overflow but never clears it, so a value left by an earlier call would
    // refuse a good number.
    errno = 0;
    char* End = nullptr;
    const long long Parsed = std::strtoll(Text.c_str(), &End, 10);
    return errno == 0 && End && *End == '\0' && Parsed >= INT32_MIN && Parsed <= INT32_MAX;
}

// Takes fractions and exponents such as 1e-3. "1/60" stops at the slash and fails; "inf", "nan"
// and an overflow such as 1e999 parse to the end but are refused by isfinite.
bool LaunchOptionIsNumber(const std::string& Text)
{
    if (Text.empty()) return false;
    char* End = nullptr;
    const double Parsed = std::strtod(Text.c_str(), &End);
    return End && *End == '\0' && std::isfinite(Parsed);
}
} // namespace

TArray<FString> FLaunchOptions::Check(int32 ArgC, const char* const* ArgV, TArray<FString>* OutArguments)
{
    TArray<FString> Warnings;
    bool bLevelSeen = false;
    if (OutArguments) OutArguments->Reset();
    for (int32 I = 1; I < ArgC; ++I)
    {
        const std::string Arg(ArgV[I] ? ArgV[I] : "");
        // What the run takes of it: the argument as given, unless its value is out of range.
        std::string Kept = Arg;
        CheckArgument(Arg, bLevelSeen, Warnings, Kept);
        // An empty Kept means the argument is dropped, either because it was empty to begin with
        // or because its value was refused by the range check.
        if (OutArguments && !Kept.empty()) OutArguments->Add(FString(Kept.c_str()));
    }
    return Warnings;
}

// Each kind of argument leaves by an early return with Kept untouched; the range check at the end
// is the one place that changes it.
void FLaunchOptions::CheckArgument(const std::string& Arg, bool& bLevelSeen, TArray<FString>& Warnings, std::string& Kept)
{
    if (Arg.empty()) return;
    if (Arg[0] != '-')
    {
        // The first word is the level (or a server to join), with URL options after a "?"; the frame
        // loop takes no other.
        const size_t Question = Arg.find('?'), Equals = Arg.find('=');
        // An equals sign counts as naming a value when no question mark comes before it:
        // "KPName=Ann" is a named value, while "Harbour?listen?Port=7777" is a level with URL
        // options.
        const bool bNamedValue = Equals != std::string::npos && (Question == std::string::npos || Equals < Question);
        if (bNamedValue)
        {
            // The co-op id and name the game reads from anywhere on the command line.
            const FLaunchOption* Option = Find(FString(Arg.substr(0, Equals).c_str()));
            if (Option && Option->bBare) return;
        }
        // A named value never takes the level's place: "ResX=800" without its dash is warned of
        // even as the first word, and a level after it is still accepted.
        if (!bLevelSeen && !bNamedValue) bLevelSeen = true;
        else Warnings.Add(FString::Printf("Unexpected argument \"%s\": ignored", Arg.c_str()));
        return;
    }
    // Handled apart because one dash is stripped below, which would leave "-help", a name the
    // table does not have.
    if (Arg == "--help") return;
    const size_t Equals = Arg.find('=');
    // For "-Port=7777" the equals sign is at 5, so four characters from 1 give "Port"; without
    // one, the rest of the argument is the name.
    const std::string Name = Arg.substr(1, Equals == std::string::npos ? std::string::npos : Equals - 1);
    const FLaunchOption* Option = Find(FString(Name.c_str()));
    if (!Option)
    {
        Warnings.Add(FString::Printf("Unknown option \"%s\": ignored (--help lists the options)", Arg.c_str()));
        return;
    }
    if (Option->Value == ELaunchOptionValue::None)
    {
        if (Equals != std::string::npos) Warnings.Add(FString::Printf("Option -%s takes no value: \"%s\"", Option->Name, Arg.c_str()));
        return;
    }
    if (Equals == std::string::npos)
    {
        Warnings.Add(FString::Printf("Option -%s needs a value (-%s=...): ignored", Option->Name, Option->Name));
        return;
    }
    const std::string Value = Arg.substr(Equals + 1);
    // This comes before the range check, so -ResX=99999999999 is reported as malformed and not
    // clamped. An empty value, as in "-Frames=", fails here too, whereas a Text option accepts it.
    if (Option->Value == ELaunchOptionValue::Integer && !LaunchOptionIsInteger(Value))
    {
        Warnings.Add(FString::Printf("Malformed value for -%s: \"%s\" is not a whole number: ignored", Option->Name, Value.c_str()));
        return;
    }
    if (Option->Value == ELaunchOptionValue::Number && !LaunchOptionIsNumber(Value))
    {
        Warnings.Add(FString::Printf("Malformed value for -%s: \"%s\" is not a number: ignored", Option->Name, Value.c_str()));
        return;
    }
    if (!Option->bRanged) return;
    // The ranged rows are all Integer or Number, so the text has already been proved to parse in
    // full. A double holds every 32-bit whole number exactly, which the limit 4294967295 relies
    // on.
    const double Number = std::strtod(Value.c_str(), nullptr);
    const bool bWholeOk = !Option->bWhole || Number == std::floor(Number);
    // Must be tested before the general case, which would drop the value: -ResX=20000 becomes
    // -ResX=16384, while -ResX=32 falls through and is left out. Both limits are themselves
    // allowed.
    if (Number > Option->Max && Option->bClampHigh && bWholeOk)
    {
        Warnings.Add(FString::Printf("Value of -%s out of range: %s is above %g: clamped to %g", Option->Name, Value.c_str(), Option->Max,
                                     Option->Max));
        // Rewritten with the table's spelling of the name; 17 significant digits let a double
        // survive the trip through text, and a whole limit still prints plainly as 16384.
        Kept = FString::Printf("-%s=%.17g", Option->Name, Option->Max).Std();
    }
    else if (Number < Option->Min || Number > Option->Max || !bWholeOk)
    {
        // Max is printed with %.0f because %g would show 4294967295 as 4.29497e+09; Min keeps %g
        // so that 1e-06 does not become 0.
        Warnings.Add(FString::Printf("Value of -%s out of range: %s is not %s from %g to %.0f: using %s", Option->Name, Value.c_str(),
                                     Option->bWhole ? "a whole number" : "a number", Option->Min, Option->Max,
                                     Option->DefaultText ? Option->DefaultText : "its default"));
        Kept.clear();
    }
}

TArray<FString> FLaunchOptions::GetLevelNames()
{
    TArray<FString> Files;
    IFileManager::Get().FindFiles(Files, *(FPaths::ProjectContentDir() + TEXT("Levels/")), TEXT(".level.json"));
    TArray<FString> Names;
    for (const FString& File : Files)
    {
        FString Name = FPaths::GetCleanFilename(File);
        // "Harbour.level.json" loses its last 11 characters and gives "Harbour".
        if (Name.EndsWith(TEXT(".level.json"))) Name = Name.LeftChop(int32(std::strlen(".level.json")));
        Names.Add(Name);
    }
    // Sorted by byte value, so the order does not depend on how the files were found, and capitals
    // come before small letters: "Zoo" precedes "abc".
    std::sort(Names.begin(), Names.end(), [](const FString& A, const FString& B) { return std::strcmp(*A, *B) < 0; });
    return Names;
}
