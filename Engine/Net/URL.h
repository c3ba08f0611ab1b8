#pragma once
// A travel URL: "L_World?listen?Port=7777" opens a level, "127.0.0.1:7777?Name=A" joins a server.
// Options follow the map or address, each after a "?" (an "&" separates them too); an option is a
// bare word or "Key=Value". Keys compare without case.
#include "Engine/Core/CoreMinimal.h"

struct FURL
{
    static constexpr int32 DefaultPort = 7777;

    FString Host;
    int32 Port = DefaultPort;
    FString Map;
    TArray<FString> Op;
    bool bValid = true;
    // What followed the host's colon when it was no port ("99999", "abc"): a refusal names what was asked.
    FString BadPortText;

    FURL() = default;
    explicit FURL(const FString& Text) { Parse(Text); }
    void Parse(const FString& Text);

    // A URL that names a server to join rather than a level to open.
    bool IsExternal() const { return !Host.IsEmpty(); }
    bool Valid() const { return bValid; }
    bool HasOption(const TCHAR* Key) const;
    // The value of "Key=Value", or Default when there is no such option.
    const TCHAR* GetOption(const TCHAR* Key, const TCHAR* Default) const;
    FString GetOptionString(const FString& Key, const FString& Default = FString()) const;
    int32 GetIntOption(const FString& Key, int32 Default) const;
    void AddOption(const FString& Option);
    // "?A=1?B" (empty without options).
    FString OptionsString() const;
    // "host:port?options" or "map?options".
    FString ToString() const;
    FString GetHostPortString() const
    {
        return BadPortText.IsEmpty() ? FString::Printf(TEXT("%s:%d"), *Host, Port) : FString::Printf(TEXT("%s:%s"), *Host, *BadPortText);
    }

    // Whether the text before the options names a host ("127.0.0.1", "example.org:7000").
    static bool LooksLikeHost(const FString& Target);
};
