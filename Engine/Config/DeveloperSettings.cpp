/*
 * Fills a settings object from its config section once its properties are initialized, and writes
 * its values back to the user's layer.
 */
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/Paths.h"

KP_IMPLEMENT_CLASS(UDeveloperSettings)

int32 UDeveloperSettings::LoadConfig()
{
    return FConfigCache::Get().LoadObjectConfig(this, GetConfigFileName());
}

bool UDeveloperSettings::SaveConfig() const
{
    const FString Path = FPaths::GeneratedConfigDir() + GetConfigFileName() + ".ini";
    if (!FConfigCache::Get().SaveObjectConfig(this, Path))
        return false;
    // What is on disk now is what the next read sees.
    FConfigCache::Get().Unload(GetConfigFileName());
    return true;
}

void UDeveloperSettings::PostInitProperties()
{
    Super::PostInitProperties();
    // Runs after the parent's step, so config has the last word.
    LoadConfig();
}
