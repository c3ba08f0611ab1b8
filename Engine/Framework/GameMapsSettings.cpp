/*
 * Reads the startup map and classes from the game ini each time they are asked for, caching no
 * results. The one piece of state is a map override in a function-local static: while it is
 * non-empty it wins over config.
 */
#include "Engine/Framework/GameMapsSettings.h"
#include "Engine/Config/ConfigCache.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameModeBase.h"

namespace
{
const TCHAR* const Section = TEXT("/Script/EngineSettings.GameMapsSettings");

FString& DefaultMapOverride()
{
    static FString Value;
    return Value;
}

FString ReadSetting(const TCHAR* Key)
{
    FString Value;
    FConfigCache::Get().GetString(Section, Key, Value, GGameIni);
    return Value.TrimQuotes();
}

UClass* ReadClass(const TCHAR* Key, UClass* Base)
{
    const FString Path = ReadSetting(Key);
    if (Path.IsEmpty()) return nullptr;
    UClass* Class = StaticLoadClass(Base, nullptr, *Path);
    // A path that loads a class outside Base's hierarchy gives null, just as an unset key does, so
    // callers need only test for null.
    return Class && Class->IsChildOf(Base) ? Class : nullptr;
}
} // namespace

FString UGameMapsSettings::GetGameDefaultMap()
{
    return DefaultMapOverride().IsEmpty() ? ReadSetting(TEXT("GameDefaultMap")) : DefaultMapOverride();
}

void UGameMapsSettings::SetGameDefaultMap(const FString& Map)
{
    DefaultMapOverride() = Map;
}

UClass* UGameMapsSettings::GetGlobalDefaultGameModeClass()
{
    return ReadClass(TEXT("GlobalDefaultGameMode"), AGameModeBase::StaticClass());
}

UClass* UGameMapsSettings::GetGameInstanceClass()
{
    return ReadClass(TEXT("GameInstanceClass"), UGameInstance::StaticClass());
}
