/*
 * Finds the game instance through the subsystem's outer object and asks it for the world; either
 * lookup can give null.
 */
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Engine/Framework/GameInstance.h"

KP_IMPLEMENT_ABSTRACT_CLASS(UGameInstanceSubsystem)

UGameInstance* UGameInstanceSubsystem::GetGameInstance() const
{
    return Cast<UGameInstance>(GetOuter());
}

UWorld* UGameInstanceSubsystem::GetWorld() const
{
    const UGameInstance* GameInstance = GetGameInstance();
    return GameInstance ? GameInstance->GetWorld() : nullptr;
}
