#include "Engine/Core/CommandLine.h"

#include <mutex>

namespace {
struct FLine
{
    std::mutex Lock;
    std::string Text;
};

FLine& Line()
{
    static FLine L;
    return L;
}

// Bytes an argument may hold and still be written bare: nothing the readers treat specially (no
// whitespace, quote, backslash, "=", "," or ")").
bool CommandLineIsPlain(char C)
{
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' || C == '.' ||
           C == ':' || C == '/' || C == '+' || C == '-';
}

bool CommandLineIsPlain(const std::string& Text)
{
    for (const char C : Text)
        if (!CommandLineIsPlain(C))
            return false;
    return true;
}

bool CommandLineIsWordChar(char C)
{
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_';
}

// "-Key" or "Key" with word characters only: what FParse::Value finds as "Key=".
bool CommandLineIsSwitchKey(const std::string& Key)
{
    const size_t Start = !Key.empty() && (Key[0] == '-' || Key[0] == '/') ? 1 : 0;
    if (Key.size() == Start)
        return false;
    for (size_t I = Start; I < Key.size(); ++I)
        if (!CommandLineIsWordChar(Key[I]))
            return false;
    return true;
}

// In double quotes, with '"' and '\' escaped by a backslash.
std::string CommandLineQuote(const std::string& Text)
{
    std::string Out = "\"";
    for (const char C : Text)
    {
        if (C == '"' || C == '\\')
            Out += '\\';
        Out += C;
    }
    Out += '"';
    return Out;
}

// One argument as the line holds it, so that it reads back exactly as main received it: bare when
// it is plain, "-Key=\"value\"" when only the value needs quotes (FParse::Value still finds the key),
// else wholly quoted (then nothing inside it is ever taken for a switch or a value).
std::string CommandLineArg(const std::string& Arg)
{
    if (!Arg.empty() && CommandLineIsPlain(Arg))
        return Arg;
    const size_t Eq = Arg.find('=');
    if (Eq != std::string::npos && CommandLineIsSwitchKey(Arg.substr(0, Eq)))
    {
        const std::string Value = Arg.substr(Eq + 1);
        return Arg.substr(0, Eq + 1) + (CommandLineIsPlain(Value) ? Value : CommandLineQuote(Value));
    }
    return CommandLineQuote(Arg);
}
} // namespace

const TCHAR* FCommandLine::Get()
{
    // The pointer stays valid until the next Set or Append, as the engine's does.
    FLine& L = Line();
    std::lock_guard<std::mutex> Guard(L.Lock);
    return L.Text.c_str();
}

void FCommandLine::Set(const TCHAR* NewCommandLine)
{
    FLine& L = Line();
    std::lock_guard<std::mutex> Guard(L.Lock);
    L.Text = NewCommandLine ? NewCommandLine : "";
}

void FCommandLine::Append(const TCHAR* AppendString)
{
    FLine& L = Line();
    std::lock_guard<std::mutex> Guard(L.Lock);
    if (AppendString)
        L.Text += AppendString;
}

void FCommandLine::SetFromArgs(int32 ArgC, const char* const* ArgV)
{
    TArray<FString> Args;
    for (int32 I = 1; I < ArgC; ++I)
        Args.Add(FString(ArgV[I] ? ArgV[I] : ""));
    Set(*BuildFromArgs(Args));
}

FString FCommandLine::BuildFromArgs(const TArray<FString>& Args)
{
    std::string Text;
    for (int32 I = 0; I < Args.Num(); ++I)
    {
        if (I > 0)
            Text += ' ';
        Text += CommandLineArg(Args[I].Std());
    }
    return FString(std::move(Text));
}

TArray<FString> FCommandLine::ParseArgs(const TCHAR* Line)
{
    TArray<FString> Args;
    const char* P = Line ? Line : "";
    for (;;)
    {
        while (*P == ' ' || *P == '\t' || *P == '\r' || *P == '\n')
            ++P;
        if (!*P)
            break;
        std::string Arg;
        bool bInQuotes = false;
        for (; *P && (bInQuotes || !(*P == ' ' || *P == '\t' || *P == '\r' || *P == '\n')); ++P)
        {
            if (*P == '"')
                bInQuotes = !bInQuotes;
            else if (bInQuotes && *P == '\\' && (P[1] == '"' || P[1] == '\\'))
                Arg += *++P;
            else
                Arg += *P;
        }
        Args.Add(FString(std::move(Arg)));
    }
    return Args;
}
