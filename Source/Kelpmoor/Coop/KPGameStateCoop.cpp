#include "Kelpmoor/Coop/KPGameStateCoop.h"

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Framework/WorldGameMode.h"

KP_BEGIN_CLASS(AKPGameStateCoop)
KP_PROPERTY(SessionSettings, Plain)
KP_PROPERTY(LedgerTail, Plain)
KP_PROPERTY(IncomeFeed, Plain)
KP_PROPERTY(Jobs, Plain)
KP_PROPERTY(Pings, Plain)
KP_PROPERTY(PendingPurchases, Plain)
KP_PROPERTY(CollectedItems, Plain)
KP_PROPERTY(CareerBlobs, Plain)
KP_PROPERTY(CrewFleet, Plain)
KP_END_CLASS()

AKPGameStateCoop::AKPGameStateCoop()
{
    CollectedItems.Owner = this;
}

void AKPGameStateCoop::BeginPlay()
{
    Super::BeginPlay();
    CollectedItems.Owner = this;
    UWorld* World = GetWorld();
    if (World && World->GetNetMode() == NM_Client && !bCoreActorsSpawned)
    {
        bCoreActorsSpawned = true;
        SpawnCoreActorsForClient(World);
    }
}

void AKPGameStateCoop::HandleCollectedItemAdded(const FKPCollectedItem& Item)
{
    SettledItemPaths.Add(Item.Path);
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    for (TActorIterator<ACollectibleItem> It(World); It; ++It)
    {
        ACollectibleItem* WorldItem = *It;
        if (IsValid(WorldItem) && (WorldItem->GetPathName() == Item.Path || WorldItem->GetName() == Item.Path))
        {
            WorldItem->SetActorHiddenInGame(true);
            WorldItem->SetActorEnableCollision(false);
        }
    }
}

void AKPGameStateCoop::SpawnCoreActorsForClient(UWorld* World)
{
    AWorldGameMode::SpawnCoreActors(World);
}
