// The command line and console input. The input is a list of arguments separated by NUL bytes: the
// line rebuilt from them reads back as exactly those arguments, every "-Key=value" is found with its
// value, every "-Switch" is seen, and "-ExecCmds=" splits into trimmed commands. The same bytes as one
// typed console line split into words without harm.
#include "FuzzSupport.h"
#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/CommandLine.h"
#include "Engine/Core/Parse.h"

namespace
{
bool CommandLineFuzzIsWord(char C)
{
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_';
}

// "-Key" (or "/Key", or "Key") of word characters: the name FParse::Value finds the argument by.
bool CommandLineFuzzKey(const std::string& Arg, std::string& OutKey, std::string& OutValue)
{
    const size_t Eq = Arg.find('=');
    if (Eq == std::string::npos) return false;
    const size_t Start = Arg[0] == '-' || Arg[0] == '/' ? 1 : 0;
    if (Eq == Start) return false;
    for (size_t I = Start; I < Eq; ++I)
        if (!CommandLineFuzzIsWord(Arg[I])) return false;
    OutKey = Arg.substr(Start, Eq - Start);
    OutValue = Arg.substr(Eq + 1);
    return true;
}

std::string CommandLineFuzzShow(const TArray<FString>& Args, const FString& Line)
{
    std::string Out = "args:";
    for (const FString& A : Args) Out += " [" + A.Std() + "]";
    return Out + "\nline: " + Line.Std();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    KelpmoorFuzz::Init();
    const std::string Text = KelpmoorFuzz::Text(Data, Size);

    TArray<FString> Args;
    for (size_t Start = 0; Start <= Text.size() && Args.Num() < 16;)
    {
        const size_t End = std::min(Text.find('\0', Start), Text.size());
        Args.Add(FString(Text.substr(Start, End - Start)));
        Start = End + 1;
    }
    const FString Line = FCommandLine::BuildFromArgs(Args);
    const std::string Shown = CommandLineFuzzShow(Args, Line);
    KP_FUZZ_CHECK(FCommandLine::ParseArgs(*Line) == Args, Shown);

    for (int32 I = 0; I < Args.Num(); ++I)
    {
        const std::string& Arg = Args[I].Std();
        std::string Key, Value;
        if (CommandLineFuzzKey(Arg, Key, Value))
        {
            // The first argument of that key (keys compare without case) is the one found.
            bool bFirst = true;
            for (int32 J = 0; J < I && bFirst; ++J)
            {
                std::string OtherKey, OtherValue;
                bFirst = !(CommandLineFuzzKey(Args[J].Std(), OtherKey, OtherValue) && FString(OtherKey).Equals(FString(Key), ESearchCase::IgnoreCase));
            }
            FString Found;
            KP_FUZZ_CHECK(FParse::Value(*Line, *FString(Key + "="), Found, false), Shown);
            if (bFirst) KP_FUZZ_CHECK(Found.Std() == Value, Shown + "\nkey " + Key + " read " + Found.Std());
        }
        else if (Arg.size() > 1 && Arg[0] == '-')
        {
            bool bWord = true;
            for (size_t C = 1; C < Arg.size(); ++C) bWord = bWord && CommandLineFuzzIsWord(Arg[C]);
            if (bWord) KP_FUZZ_CHECK(FParse::Param(*Line, *FString(Arg.substr(1))), Shown);
        }
    }

    FString ExecCmds;
    if (FParse::Value(*Line, TEXT("ExecCmds="), ExecCmds, false))
        for (const FString& Command : IConsoleManager::SplitExecCmds(ExecCmds))
        {
            KP_FUZZ_CHECK(!Command.IsEmpty() && Command == Command.TrimStartAndEnd(), Shown);
            KP_FUZZ_CHECK(Command.Std().find_first_of(";\n\r") == std::string::npos, Shown);
        }

    // One typed line, as the prompt and the console read it.
    const FString Typed(Text);
    IConsoleManager::SplitConsoleWords(Typed);
    const TCHAR* Cursor = *Typed;
    FString Word;
    while (FParse::Token(Cursor, Word, true)) {}
    FString Ignored;
    FParse::Value(*Typed, TEXT("Key="), Ignored);
    FParse::Param(*Typed, TEXT("headless"));
    return 0;
}
