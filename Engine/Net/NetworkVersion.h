#pragma once
// The network version a machine speaks: a checksum of the project's name and version and of every
// registered network custom version. The handshake refuses a peer whose version differs. A game may
// bind the override (the co-op build ties it to its compatibility id); "-NetworkVersionOverride=N" on
// the command line sets the number outright.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Delegates.h"

struct FNetworkCustomVersion
{
    FName FriendlyName;
    int32 Version = 0;
};

DECLARE_DELEGATE_RetVal(uint32, FGetLocalNetworkVersionOverride);

class FNetworkVersion
{
public:
    // Bumped whenever the engine's own wire format changes.
    static constexpr uint32 EngineNetworkProtocolVersion = 1;

    static uint32 GetLocalNetworkVersion(bool bAllowOverrideDelegate = true);
    static bool IsNetworkCompatible(uint32 LocalNetworkVersion, uint32 RemoteNetworkVersion)
    {
        return LocalNetworkVersion == RemoteNetworkVersion;
    }
    // The cached checksum is made again at the next request.
    static void InvalidateNetworkChecksum();
    static FGetLocalNetworkVersionOverride& GetLocalNetworkVersionOverride();

    // "ProjectVersion" of [/Script/EngineSettings.GeneralProjectSettings], "1.0.0.0" when unset.
    static FString GetProjectVersion();
    static FString GetProjectName() { return TEXT("Kelpmoor"); }
    static void RegisterNetworkCustomVersion(FName FriendlyName, int32 Version);
    static const TArray<FNetworkCustomVersion>& GetNetworkCustomVersions();
};
