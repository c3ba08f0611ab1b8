#pragma once
// What the game knows of one player: name and id, kept in the game state's player list.
#include "Engine/Net/NetTypes.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Object/ObjectPtrTypes.h"

class APlayerState : public AActor
{
    KP_CLASS(APlayerState, AActor)

public:
    APlayerState();
    const FUniqueNetIdRepl& GetUniqueId() const { return UniqueId; }
    void SetUniqueId(const FUniqueNetIdRepl& InUniqueId) { UniqueId = InUniqueId; }
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    FString GetPlayerName() const { return PlayerName; }
    virtual void SetPlayerName(const FString& S) { PlayerName = S; }
    int32 GetPlayerId() const { return PlayerId; }
    void SetPlayerId(int32 NewId) { PlayerId = NewId; }
    bool IsABot() const { return false; }
    bool IsSpectator() const { return false; }
    // The pawn this player drives: its controller's where the controller is here (the server, its own player),
    // else the pawn whose replicated player state names this one (another player's, on a client).
    APawn* GetPawn() const;
    // Kept by the pawn as its player state changes.
    void SetPawnPrivate(APawn* InPawn);
    APawn* GetPawnPrivate() const;
    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;

private:
    FString PlayerName = TEXT("Player");
    int32 PlayerId = 0;
    FUniqueNetIdRepl UniqueId;
    TWeakObjectPtr<APawn> PawnPrivate;
};
