/*
 * Finds its player through its outer and its world through that player, giving null when either is
 * missing.
 */
#include "Engine/Framework/LocalPlayerSubsystem.h"
#include "Engine/Framework/LocalPlayer.h"

KP_IMPLEMENT_ABSTRACT_CLASS(ULocalPlayerSubsystem)

ULocalPlayer* ULocalPlayerSubsystem::GetLocalPlayer() const
{
    return Cast<ULocalPlayer>(GetOuter());
}

UWorld* ULocalPlayerSubsystem::GetWorld() const
{
    const ULocalPlayer* Player = GetLocalPlayer();
    return Player ? Player->GetWorld() : nullptr;
}
