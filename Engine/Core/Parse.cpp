/*
 * Pulls switches, key/value pairs, tokens and lines out of C strings without changing the text.
 * The Value overloads locate a key with FindAfter, cut out its text with ReadValue and then
 * convert it, so quoting works alike for strings, names, numbers and booleans. Param scans word by
 * word itself, because a switch must match a whole word. Token, Command and Line move the caller's
 * pointer forward, so repeated calls walk through the text.
 */
#include "Engine/Core/Parse.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {
bool IsSpace(char C)
{
    return C == ' ' || C == '\t' || C == '\r' || C == '\n';
}

// Decides where a word begins or ends. '-' is not a word character, so "Port=" is found in
// "-Port=7777" but not in "-ViewPort=1".
bool IsWordChar(char C)
{
    return FChar::IsAlnum(C) || C == '_';
}

// Inside quotes a backslash escapes '"' and '\\' (the command line writes them so).
bool ParseIsQuotedEscape(const char* P)
{
    return *P == '\\' && (P[1] == '"' || P[1] == '\\');
}

// Where the text after Match starts, for the first Match outside quotes that begins a word.
const char* FindAfter(const char* Stream, const char* Match)
{
    if (!Stream || !Match || !*Match)
        return nullptr;
    const size_t MatchLen = std::strlen(Match);
    bool bInQuotes = false;
    for (const char* P = Stream; *P; ++P)
    {
        if (*P == '"')
        {
            bInQuotes = !bInQuotes;
            continue;
        }
        if (bInQuotes)
        {
            // Steps over the escaped character too, so that \" does not end the quoted stretch.
            if (ParseIsQuotedEscape(P))
                ++P;
            continue;
        }
        if (P != Stream && IsWordChar(P[-1]))
            continue;
        if (strncasecmp(P, Match, MatchLen) == 0)
            return P + MatchLen;
    }
    return nullptr;
}

// A value as written after "Key=": quoted text whole, else up to a delimiter.
FString ReadValue(const char* P, bool bShouldStopOnSeparator)
{
    if (*P == '"')
    {
        std::string Out;
        for (++P; *P && *P != '"'; ++P)
        {
            if (ParseIsQuotedEscape(P))
                ++P;
            Out += *P;
        }
        return FString(std::move(Out));
    }
    // With "(X=1,Y=2)" and "X=" this yields "1", or "1,Y=2)" when separators do not stop it.
    // Nothing after the key gives an empty string, which still counts as found.
    const char* End = P;
    while (*End && !IsSpace(*End) && !(bShouldStopOnSeparator && (*End == ',' || *End == ')')))
        ++End;
    return FString(std::string(P, End));
}

// Text without leading digits converts to 0 and still returns true; only a missing key returns
// false. The cast keeps the low bits, so 300 read into a uint8 becomes 44.
template <typename T> bool ReadInteger(const TCHAR* Stream, const TCHAR* Match, T& Out, bool bSigned)
{
    FString Text;
    if (!FParse::Value(Stream, Match, Text))
        return false;
    if (bSigned)
        Out = static_cast<T>(std::strtoll(*Text, nullptr, 10));
    else
        Out = static_cast<T>(std::strtoull(*Text, nullptr, 10));
    return true;
}
} // namespace

// Out is left alone when the key is absent, so a caller can put a default in it beforehand.
bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FString& Out, bool bShouldStopOnSeparator)
{
    const char* After = FindAfter(Stream, Match);
    if (!After)
        return false;
    Out = ReadValue(After, bShouldStopOnSeparator);
    return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FName& Out)
{
    FString Text;
    if (!Value(Stream, Match, Text))
        return false;
    Out = FName(Text);
    return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int32& Out)
{
    return ReadInteger(Stream, Match, Out, true);
}
bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int64& Out)
{
    return ReadInteger(Stream, Match, Out, true);
}
bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint32& Out)
{
    return ReadInteger(Stream, Match, Out, false);
}
bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint8& Out)
{
    return ReadInteger(Stream, Match, Out, false);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, float& Out)
{
    FString Text;
    if (!Value(Stream, Match, Text))
        return false;
    Out = FCString::Atof(*Text);
    return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, double& Out)
{
    FString Text;
    if (!Value(Stream, Match, Text))
        return false;
    Out = FCString::Atod(*Text);
    return true;
}

bool FParse::Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff)
{
    FString Text;
    if (!Value(Stream, Match, Text))
        return false;
    // A word in neither list, such as "2", returns false and leaves OnOff as it was, just like a
    // missing key.
    if (Text == "1" || Text == "true" || Text == "yes" || Text == "on")
    {
        OnOff = true;
        return true;
    }
    if (Text == "0" || Text == "false" || Text == "no" || Text == "off")
    {
        OnOff = false;
        return true;
    }
    return false;
}

bool FParse::Param(const TCHAR* Stream, const TCHAR* Param)
{
    if (!Stream || !Param || !*Param)
        return false;
    const size_t ParamLen = std::strlen(Param);
    const char* P = Stream;
    while (*P)
    {
        while (IsSpace(*P))
            ++P;
        const char* Start = P;
        bool bInQuotes = false;
        // Spaces inside quotes do not end the word, so a switch named within a quoted value is not
        // seen as a word of its own.
        while (*P && (bInQuotes || !IsSpace(*P)))
        {
            if (*P == '"')
                bInQuotes = !bInQuotes;
            else if (bInQuotes && ParseIsQuotedEscape(P))
                ++P;
            ++P;
        }
        const size_t Len = static_cast<size_t>(P - Start);
        // The length test demands the whole word: "-headless" has 9 characters, 8 plus the prefix,
        // while "-headless=1" has 11 and fails.
        if (Len == ParamLen + 1 && (*Start == '-' || *Start == '/') && strncasecmp(Start + 1, Param, ParamLen) == 0)
        {
            return true;
        }
    }
    return false;
}

bool FParse::Token(const TCHAR*& Str, FString& Arg, bool bUseEscape)
{
    Arg.Reset();
    if (!Str)
        return false;
    while (IsSpace(*Str))
        ++Str;
    // Past this point the result is true, even for an empty pair of quotes, which gives an empty
    // Arg.
    if (!*Str)
        return false;

    std::string Out;
    if (*Str == '"')
    {
        ++Str;
        while (*Str && *Str != '"')
        {
            if (bUseEscape && ParseIsQuotedEscape(Str))
                ++Str;
            Out += *Str++;
        }
        if (*Str == '"')
            ++Str;
    }
    else
    {
        // Quotes met here are copied to the result, so Key="a b" comes back with them; they only
        // stop the space from splitting the token.
        bool bInQuotes = false;
        while (*Str && (bInQuotes || !IsSpace(*Str)))
        {
            if (bUseEscape && bInQuotes && ParseIsQuotedEscape(Str))
            {
                Out += *++Str;
                ++Str;
                continue;
            }
            if (*Str == '"')
                bInQuotes = !bInQuotes;
            Out += *Str++;
        }
    }
    Arg = FString(std::move(Out));
    return true;
}

FString FParse::Token(const TCHAR*& Str, bool bUseEscape)
{
    FString Arg;
    Token(Str, Arg, bUseEscape);
    return Arg;
}

bool FParse::Command(const TCHAR** Str, const TCHAR* Match, bool bParseMightTriggerExecution)
{
    if (!Str || !*Str || !Match)
        return false;
    const char* P = *Str;
    while (*P == ' ' || *P == '\t')
        ++P;
    const size_t Len = std::strlen(Match);
    // The character after Match must end the word: "stat" accepts "stat fps" but not "statistics".
    // On failure *Str has not moved, so the caller can try another command.
    if (strncasecmp(P, Match, Len) != 0 || IsWordChar(P[Len]))
        return false;
    P += Len;
    while (*P == ' ' || *P == '\t')
        ++P;
    *Str = P;
    return true;
}

bool FParse::Line(const TCHAR** Str, FString& Result)
{
    Result.Reset();
    if (!Str || !*Str || !**Str)
        return false;
    const char* P = *Str;
    const char* End = P;
    while (*End && *End != '\n')
        ++End;
    // An empty line has End == P, and the first test then keeps End[-1] from reading before it.
    // Such a line still returns true, with an empty Result.
    const char* LineEnd = (End > P && End[-1] == '\r') ? End - 1 : End;
    Result = FString(std::string(P, LineEnd));
    *Str = *End ? End + 1 : End;
    return true;
}
