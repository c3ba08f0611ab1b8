#pragma once
// The options the executable understands, in one table: the usage text of --help is printed from it
// and every argument of a start is checked against it, so a mistyped option or a value that is not a
// number is reported by name instead of being passed over in silence.
//
//   if (FLaunchOptions::WantsHelp(ArgC, ArgV)) { std::fputs(*FLaunchOptions::GetUsageText(), stdout); return 0; }
//   for (const FString& Warning : FLaunchOptions::Check(ArgC, ArgV)) UE_LOG(LogInit, Warning, TEXT("%s"), *Warning);
#include "Engine/Core/Array.h"
#include "Engine/Core/String.h"

#include <string>

enum class ELaunchOptionValue : uint8
{
    // A switch: -headless
    None,
    // -Frames=N: a whole number.
    Integer,
    // -FixedDt=S: a number.
    Number,
    // -ExecCmds="A;B": any text.
    Text,
};

struct FLaunchOption
{
    const TCHAR* Name = nullptr;
    ELaunchOptionValue Value = ELaunchOptionValue::None;
    // The usage row this option is listed under (options of one row share it); empty: not listed.
    const TCHAR* Usage = nullptr;
    const TCHAR* Meaning = nullptr;
    // A value outside Min..Max (when bRanged) is named in a warning and left out, so the option's
    // default applies; with bClampHigh a value above Max is clamped to it instead. bWhole: whole numbers only.
    bool bRanged = false;
    double Min = 0.0;
    double Max = 0.0;
    bool bClampHigh = false;
    bool bWhole = false;
    // The default named in the warning.
    const TCHAR* DefaultText = nullptr;
    // Given without a dash after the level, as the game reads it: KPPlayerId=ID.
    bool bBare = false;
};

class FLaunchOptions
{
public:
    static const TArray<FLaunchOption>& GetOptions();
    // The known option of that name (without its dash, any case), or null.
    static const FLaunchOption* Find(const FString& Name);

    // --help, -help, -h or -? among the arguments.
    static bool WantsHelp(int32 ArgC, const char* const* ArgV);
    // How to start the game, with one line per row of options.
    static FString GetUsageText();

    // One warning per unknown option, malformed or missing value, value out of its range, switch given a
    // value and extra word. OutArguments (when given) gets the arguments to run with: values out of
    // range are left out or clamped.
    static TArray<FString> Check(int32 ArgC, const char* const* ArgV, TArray<FString>* OutArguments = nullptr);

    // The level names (without ".level.json") in Content/Levels/, sorted.
    static TArray<FString> GetLevelNames();

private:
    static void CheckArgument(const std::string& Arg, bool& bLevelSeen, TArray<FString>& Warnings, std::string& Kept);
};
