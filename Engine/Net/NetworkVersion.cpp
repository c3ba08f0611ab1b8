/*
 * Works out the local network version from one process-wide record that holds the cached checksum,
 * the override delegate and the custom versions. A request tries a number from the command line
 * first, then the bound delegate, then the cache, and builds the checksum last. Registering a
 * custom version drops the cache, so the next request hashes the new list.
 */
#include "Engine/Net/NetworkVersion.h"
#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/CommandLine.h"
#include "Engine/Core/Crc.h"
#include "Engine/Core/Parse.h"

namespace
{
struct FNetworkVersionState
{
    bool bCached = false;
    uint32 Cached = 0;
    FGetLocalNetworkVersionOverride Override;
    TArray<FNetworkCustomVersion> CustomVersions;
};

FNetworkVersionState& NetworkVersionState()
{
    // Built on first use, so static initialisers in other source files can register versions
    // whatever order they run in.
    static FNetworkVersionState State;
    return State;
}
} // namespace

FGetLocalNetworkVersionOverride& FNetworkVersion::GetLocalNetworkVersionOverride()
{
    return NetworkVersionState().Override;
}

void FNetworkVersion::InvalidateNetworkChecksum()
{
    NetworkVersionState().bCached = false;
}

FString FNetworkVersion::GetProjectVersion()
{
    FString Version;
    FConfigCache::Get().GetString(TEXT("/Script/EngineSettings.GeneralProjectSettings"), TEXT("ProjectVersion"), Version, GGameIni);
    // A value of blanks alone becomes empty here and so takes the default.
    Version.TrimStartAndEndInline();
    return Version.IsEmpty() ? FString(TEXT("1.0.0.0")) : Version;
}

void FNetworkVersion::RegisterNetworkCustomVersion(FName FriendlyName, int32 Version)
{
    for (FNetworkCustomVersion& Existing : NetworkVersionState().CustomVersions)
    {
        if (Existing.FriendlyName == FriendlyName)
        {
            // Replaced in place: the entry keeps its position, and the order of entries is part of
            // the hashed text.
            Existing.Version = Version;
            InvalidateNetworkChecksum();
            return;
        }
    }
    NetworkVersionState().CustomVersions.Add({FriendlyName, Version});
    InvalidateNetworkChecksum();
}

const TArray<FNetworkCustomVersion>& FNetworkVersion::GetNetworkCustomVersions()
{
    return NetworkVersionState().CustomVersions;
}

uint32 FNetworkVersion::GetLocalNetworkVersion(bool bAllowOverrideDelegate)
{
    FNetworkVersionState& State = NetworkVersionState();
    uint32 Forced = 0;
    // Zero counts as not given. This applies even when the caller rules the delegate out.
    if (FParse::Value(FCommandLine::Get(), TEXT("NetworkVersionOverride="), Forced) && Forced != 0) return Forced;
    // The delegate is asked at each request and its answer is not cached.
    if (bAllowOverrideDelegate && State.Override.IsBound()) return State.Override.Execute();
    if (State.bCached) return State.Cached;
    FString Text = FString::Printf(TEXT("%s %s, net %u"), *GetProjectName(), *GetProjectVersion(), EngineNetworkProtocolVersion);
    for (const FNetworkCustomVersion& Custom : State.CustomVersions)
        Text += FString::Printf(TEXT(", %s: %d"), *Custom.FriendlyName.ToString(), Custom.Version);
    State.Cached = FCrc::StrCrc32(*Text.ToLower());
    State.bCached = true;
    return State.Cached;
}
