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

// An argument that main received whole but that holds whitespace: quote it, or quote its value
// after "=", so the parsers see one token again.
std::string QuoteArg(const std::string& Arg)
{
    if (Arg.find_first_of(" \t") == std::string::npos || Arg.find('"') != std::string::npos)
        return Arg;
    const size_t Eq = Arg.find('=');
    if (Eq != std::string::npos)
        return Arg.substr(0, Eq + 1) + "\"" + Arg.substr(Eq + 1) + "\"";
    return "\"" + Arg + "\"";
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
    std::string Text;
    for (int32 I = 1; I < ArgC; ++I)
    {
        if (!Text.empty())
            Text += ' ';
        Text += QuoteArg(ArgV[I]);
    }
    Set(Text.c_str());
}
