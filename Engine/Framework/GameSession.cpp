/*
 * Limits how many players may join and removes remote ones. It reaches the world through its
 * outer, the game mode, and counts players through that world's game mode.
 */
#include "Engine/Framework/GameSession.h"
#include "Engine/Core/Logging.h"
#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Net/NetDriver.h"

KP_IMPLEMENT_CLASS(AGameSession)

DEFINE_LOG_CATEGORY_STATIC(LogGameSession, Log, All);

UWorld* AGameSession::GetWorld() const
{
    const UObject* Outer = GetOuter();
    return Outer ? Outer->GetWorld() : nullptr;
}

bool AGameSession::KickPlayer(APlayerController* KickedPlayer, const FText& KickReason)
{
    UNetConnection* Connection = KickedPlayer ? KickedPlayer->NetConnection : nullptr;
    UNetDriver* Driver = Connection ? Connection->GetDriver() : nullptr;
    // A local player has no connection and so no driver, and cannot be kicked.
    if (!Driver) return false;
    UE_LOG(LogGameSession, Log, TEXT("Kicking %s: %s"), *Connection->PlayerName, *KickReason.ToString());
    Driver->SendFailureAndClose(Connection, ENetworkFailure::FailureReceived, KickReason.ToString());
    return true;
}

FString AGameSession::ApproveLogin(const FString& Options)
{
    const UWorld* World = GetWorld();
    const AGameModeBase* GameMode = World ? World->GetAuthGameMode() : nullptr;
    // Zero or a negative MaxPlayers means no limit. With 16, a player is let in while 15 are
    // present and refused once 16 are.
    if (GameMode && MaxPlayers > 0 && GameMode->GetNumPlayers() >= MaxPlayers) return TEXT("Server full.");
    return FString();
}
