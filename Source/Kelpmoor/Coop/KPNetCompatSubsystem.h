#pragma once
// Builds that can play together share a compatibility id; this subsystem ties the engine's network
// version to it for the life of the game, so the connection handshake turns away a build of another id
// before any co-op code runs.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"

// The build tag joined to the project version when no id is given.
inline constexpr const TCHAR* KPBuildTag = TEXT("e5dc9a7");

// The compatibility id: "KPCompatId=" of the command line, else the environment's KP_COMPAT_ID, else
// CompatIdOverride of the co-op settings, else "<project version>+<build tag>"; cleaned as an id (at most 64
// letters, digits, "+", "-", "." and "_"). Made afresh at each call.
FString GetCompatId();

class UKPNetCompatSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UKPNetCompatSubsystem, UGameInstanceSubsystem)

public:
    // The network version of a compatibility id: the CRC-32 (of characters) of the lower-cased text
    // "<project> compat <id>" followed by ", <name>: <version>" for every registered network custom version.
    static uint32 ComputeNetworkVersion(const FString& CompatId);

    // Binds the engine's network-version override to the id's version (when the settings ask for it and
    // nobody else bound it); Deinitialize removes what this subsystem bound.
    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    bool HasInstalledOverride() const { return bInstalledOverride; }

protected:
    bool bInstalledOverride = false;
};
