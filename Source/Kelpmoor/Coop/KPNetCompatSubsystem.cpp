/*
 * Picks the compatibility id from the first source that gives one and turns it into the network
 * version the engine reports. Initialize fixes the id once inside the bound override; Deinitialize
 * undoes that binding only if this subsystem made it. Each change of the binding is followed by
 * dropping the engine's cached checksum, or the old version would stay in use.
 */
#include "Kelpmoor/Coop/KPNetCompatSubsystem.h"

#include "Engine/Core/CommandLine.h"
#include "Engine/Core/Crc.h"
#include "Engine/Core/Parse.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Net/NetworkVersion.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Kelpmoor.h"

KP_IMPLEMENT_CLASS(UKPNetCompatSubsystem)

FString GetCompatId()
{
    FString Id;
    if (!FParse::Value(FCommandLine::Get(), TEXT("KPCompatId="), Id))
    {
        Id = FPlatformMisc::GetEnvironmentVariable(TEXT("KP_COMPAT_ID"));
    }
    // Trimmed before the test, so an id of blanks alone counts as none and the settings are asked
    // next.
    Id.TrimStartAndEndInline();
    if (Id.IsEmpty())
    {
        const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
        Id = Settings ? Settings->CompatIdOverride.TrimStartAndEnd() : FString();
    }
    if (Id.IsEmpty())
    {
        Id = FString::Printf(TEXT("%s+%s"), *FNetworkVersion::GetProjectVersion(), KPBuildTag);
    }
    return KPCoop::SanitizeId(Id);
}

uint32 UKPNetCompatSubsystem::ComputeNetworkVersion(const FString& CompatId)
{
    FString Text = FString::Printf(TEXT("%s compat %s"), *FNetworkVersion::GetProjectName(), *CompatId);
    // The order of the entries is part of the text, so two builds match only if they list the same
    // versions in the same order.
    for (const FNetworkCustomVersion& Custom : FNetworkVersion::GetNetworkCustomVersions())
    {
        Text += FString::Printf(TEXT(", %s: %d"), *Custom.FriendlyName.ToString(), Custom.Version);
    }
    // Ids that differ only in case give the same version here, whereas GetJoinableSessions tells
    // them apart.
    return FCrc::StrCrc32(*Text.ToLower());
}

void UKPNetCompatSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    FGetLocalNetworkVersionOverride& Override = FNetworkVersion::GetLocalNetworkVersionOverride();
    if (!Settings || !Settings->bOverrideNetworkVersion || Override.IsBound())
    {
        return;
    }
    const FString CompatId = GetCompatId();
    // The lambda owns a copy of the id and doesn't touch the subsystem.
    Override.BindLambda([CompatId]() { return ComputeNetworkVersion(CompatId); });
    FNetworkVersion::InvalidateNetworkChecksum();
    bInstalledOverride = true;
    UE_LOG(LogKelpmoor, Log, TEXT("Compatibility id %s: network version %u"), *CompatId, ComputeNetworkVersion(CompatId));
}

void UKPNetCompatSubsystem::Deinitialize()
{
    if (bInstalledOverride)
    {
        FNetworkVersion::GetLocalNetworkVersionOverride().Unbind();
        FNetworkVersion::InvalidateNetworkChecksum();
        bInstalledOverride = false;
    }
    Super::Deinitialize();
}
