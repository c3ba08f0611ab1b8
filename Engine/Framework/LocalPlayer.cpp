/*
 * Stores the controller id and ties the player's subsystems to its time in the game: PlayerAdded
 * starts them, PlayerRemoved ends them. The world is found through the game instance that is this
 * object's outer.
 */
#include "Engine/Framework/LocalPlayer.h"
#include "Engine/Framework/GameInstance.h"

KP_IMPLEMENT_CLASS(ULocalPlayer)

void ULocalPlayer::PlayerAdded(UGameInstance* InGameInstance, int32 InControllerId)
{
    ControllerId = InControllerId;
    Subsystems.Initialize(this);
}

void ULocalPlayer::PlayerRemoved()
{
    Subsystems.Deinitialize();
}

UGameInstance* ULocalPlayer::GetGameInstance() const
{
    return Cast<UGameInstance>(GetOuter());
}

UWorld* ULocalPlayer::GetWorld() const
{
    const UGameInstance* GameInstance = GetGameInstance();
    return GameInstance ? GameInstance->GetWorld() : nullptr;
}
