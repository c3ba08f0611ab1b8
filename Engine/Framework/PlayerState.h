#pragma once
// What the game knows of one player: name and id, kept in the game state's player list.
#include "Engine/Net/NetTypes.h"
#include "Engine/Framework/Actor.h"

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
    APawn* GetPawn() const;
    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;

private:
    FString PlayerName = TEXT("Player");
    int32 PlayerId = 0;
    FUniqueNetIdRepl UniqueId;
};
