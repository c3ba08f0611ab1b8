#pragma once
// The co-op game mode: the world game mode without the solo career's fleet, intro and tiredness; on the
// host it is the one entry for the crew's collection claims.
#include "Kelpmoor/Framework/WorldGameMode.h"

class ACollectibleItem;
class AController;
class APlayerController;
struct FKPCollectionClaim;

class AKPGameModeCoop : public AWorldGameMode
{
    KP_CLASS(AKPGameModeCoop, AWorldGameMode)

public:
    // How far beyond its collection sphere a claimed item may lie (the truck moves while the claim travels).
    static constexpr double ClaimReachAllowanceCm = 500.0;

    AKPGameModeCoop();

    void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) override;
    // The crew shares the host's fleet, and tiredness is not tracked in a session.
    void StartPlayerCareer() override {}
    void LoadTiredness() override {}

    // A crew member's claim: recomputed from the host's own item and the sender's truck (the item exists and
    // can be collected, lies within reach, its type fits and has room, a one-shot item is taken once); the
    // host's numbers go into the truck, the item is emptied and the sender gets the truck's cargo back.
    bool HandleCollectionClaim(APlayerController* Sender, const FKPCollectionClaim& Claim);
    // Marks an item collected in the crew's replicated list.
    void RecordCollectedItem(const ACollectibleItem* Item, const FString& CollectorId, float Fraction);

    // A refused or impossible request of a player: counted against that player and logged with Reason.
    void NoteSuspicious(const AController* Controller, const FString& Reason);
    int32 GetSuspicionCount(const AController* Controller) const;

    // A player asks for the truck to be put back at the depot: at most once per RespawnCooldownSeconds,
    // for RespawnCostCredits from the crew's money (less when there is less; nothing stops the respawn);
    // the truck is placed at the player's start through its vehicle sync, which tells the driver.
    void HandleRequestRespawn(APlayerController* Controller);

protected:
    // Refused requests per player (by the player's name on this host).
    TMap<FString, int32> SuspicionCountByPlayer;
};
