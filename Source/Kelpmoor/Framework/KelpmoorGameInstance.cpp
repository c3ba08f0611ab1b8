#include "Kelpmoor/Framework/KelpmoorGameInstance.h"

#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Framework/WorldGameMode.h"

KP_IMPLEMENT_CLASS(UKelpmoorGameInstance)

UClass* UKelpmoorGameInstance::OverrideGameModeClass(UClass* GameModeClass, const FString& MapName, const FString& Options,
                                                     const FString& Portal) const
{
    // Only the town's playing levels (a world game mode of their own), never the menu.
    if (IsDedicatedServerInstance() && UGameplayStatics::ParseOption(Options, TEXT("game")).IsEmpty() && GameModeClass &&
        GameModeClass->IsChildOf(AWorldGameMode::StaticClass()))
        return AKPGameModeCoop::StaticClass();
    return GameModeClass;
}

FString UKelpmoorGameInstance::CompleteConnectURL(const FString& URL)
{
    UKPCoopClientSubsystem* Client = GetSubsystem<UKPCoopClientSubsystem>();
    return Client ? Client->CompleteJoinURL(URL) : URL;
}

FString UKelpmoorGameInstance::CompleteLocalLoginOptions(const FString& Options)
{
    // Only the host's own player of a crew session it hosts on this PC.
    const UWorld* InstanceWorld = GetWorld();
    UKPCoopClientSubsystem* Client = GetSubsystem<UKPCoopClientSubsystem>();
    if (!Client || !InstanceWorld || InstanceWorld->GetNetMode() != NM_ListenServer || !AKPGameModeCoop::Get(InstanceWorld))
        return Options;
    return Client->CompleteHostLogin(Options);
}
