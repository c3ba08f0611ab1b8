/*
 * Splits a travel URL into a host and port or a map, plus a list of options, and joins them again.
 * Parse cuts the text at the first separator, collects the options, then decides whether the
 * target is a host or a map. Option lookups scan the list from the front and compare keys without
 * case, so the first match wins.
 */
#include "Engine/Net/URL.h"

#include <string>

namespace
{
// The key of an option ("Key" of "Key=Value", or the bare word).
FString UrlOptionKey(const FString& Option)
{
    int32 Eq = INDEX_NONE;
    return Option.FindChar('=', Eq) ? Option.Left(Eq) : Option;
}
} // namespace

bool FURL::LooksLikeHost(const FString& Target)
{
    // A leading slash marks a path, which stays a map even if it contains a dot.
    if (Target.IsEmpty() || Target.StartsWith(TEXT("/"))) return false;
    int32 Index = INDEX_NONE;
    return Target.FindChar(':', Index) || Target.FindChar('.', Index);
}

void FURL::Parse(const FString& Text)
{
    // Every field is set back first, so an object parsed twice keeps nothing of the earlier URL.
    Host.Reset();
    Map.Reset();
    Op.Reset();
    Port = DefaultPort;
    bValid = true;
    BadPortText.Reset();
    const FString Trimmed = Text.TrimStartAndEnd();
    const std::string& S = Trimmed.Std();
    const size_t FirstOption = S.find_first_of("?&");
    const FString Target = FString(S.substr(0, FirstOption)).TrimStartAndEnd();
    if (FirstOption != std::string::npos)
    {
        size_t Start = FirstOption + 1;
        // Start may equal the size after a trailing separator; substr allows that and yields an
        // empty option, which is skipped.
        while (Start <= S.size())
        {
            const size_t End = S.find_first_of("?&", Start);
            const FString Option = FString(S.substr(Start, End == std::string::npos ? std::string::npos : End - Start));
            if (!Option.IsEmpty()) Op.Add(Option);
            if (End == std::string::npos) break;
            Start = End + 1;
        }
    }
    if (!LooksLikeHost(Target))
    {
        Map = Target;
        return;
    }
    const std::string& TargetText = Target.Std();
    // The last colon splits off the port. In "a:b:80" the host would be "a:b", which the check
    // below refuses for its colon.
    const size_t Colon = TargetText.rfind(':');
    if (Colon == std::string::npos)
    {
        Host = Target;
        return;
    }
    Host = FString(TargetText.substr(0, Colon));
    const FString PortText = FString(TargetText.substr(Colon + 1));
    // Text that is no number becomes -1 and fails the same range check as a port out of range.
    const int64 Value = PortText.IsNumeric() ? FCString::Atoi64(*PortText) : -1;
    if (Host.IsEmpty() || Value < 1 || Value > 65535 || Host.Contains(TEXT(":")))
    {
        bValid = false;
        if (Value < 1 || Value > 65535) BadPortText = PortText.Left(32);
        return;
    }
    Port = static_cast<int32>(Value);
}

bool FURL::HasOption(const TCHAR* Key) const
{
    const FString Wanted(Key);
    for (const FString& Option : Op)
        if (UrlOptionKey(Option).Equals(Wanted, ESearchCase::IgnoreCase)) return true;
    return false;
}

const TCHAR* FURL::GetOption(const TCHAR* Key, const TCHAR* Default) const
{
    FString Wanted(Key);
    // Callers may pass "Port" or "Port=".
    if (Wanted.EndsWith(TEXT("="))) Wanted = Wanted.LeftChop(1);
    for (const FString& Option : Op)
    {
        int32 Eq = INDEX_NONE;
        // For "Port=7777" Eq is 4, so the result points at the fifth character on, "7777". It
        // points into the stored option and lasts only until Op changes. A bare word has no value
        // and is passed over, even though HasOption finds it.
        if (Option.FindChar('=', Eq) && Option.Left(Eq).Equals(Wanted, ESearchCase::IgnoreCase)) return *Option + Eq + 1;
    }
    return Default;
}

FString FURL::GetOptionString(const FString& Key, const FString& Default) const
{
    // Null as the default tells a missing option from an empty one: "Name=" returns empty text,
    // not Default.
    const TCHAR* Value = GetOption(*Key, nullptr);
    return Value ? FString(Value) : Default;
}

int32 FURL::GetIntOption(const FString& Key, int32 Default) const
{
    const FString Value = GetOptionString(Key);
    return Value.IsNumeric() ? FCString::Atoi(*Value) : Default;
}

void FURL::AddOption(const FString& Option)
{
    const FString Key = UrlOptionKey(Option);
    // Every option with this key goes, bare or with a value, so adding "Port=1" replaces
    // "port=7777" and the new one stands last.
    Op.RemoveAll([&](const FString& Existing) { return UrlOptionKey(Existing).Equals(Key, ESearchCase::IgnoreCase); });
    Op.Add(Option);
}

FString FURL::OptionsString() const
{
    FString Result;
    for (const FString& Option : Op) Result += FString(TEXT("?")) + Option;
    // Options are rejoined with "?" whatever separated them: "M?A&B" comes back as "M?A?B".
    return Result;
}

FString FURL::ToString() const
{
    return (IsExternal() ? GetHostPortString() : Map) + OptionsString();
}
