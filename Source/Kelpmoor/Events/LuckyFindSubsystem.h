#pragma once
// Lucky finds in the rubbish: now and then a collected item turns out to be worth something. Counts the
// collected items, rolls once enough have passed since the last find, pays into the funds and announces it.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/EventRecords.h"

class ACollectibleItem;
class UWorld;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnLuckyFind, const FLuckyFindResult&, Result);

class ULuckyFindSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(ULuckyFindSubsystem, UGameInstanceSubsystem)

public:
    FOnLuckyFind OnLuckyFind;
    int32 ItemsSinceLastFind = 0;
    // The draws, uniform in [0, 1]; a test may put its own here.
    TFunction<float()> RandomUnit;

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    // Counts an item the player's vehicle collected and may turn it into a lucky find.
    void NotifyItemCollected(ACollectibleItem* Item);
    // Awards a lucky find now, whatever the count.
    void TriggerLuckyFind();
    // Writes the count through the save subsystem.
    void SaveState();
    // "LuckyFind.Trigger": a find now, through the world's game instance.
    static void HandleTriggerCommand(const TArray<FString>& Args, UWorld* World);

private:
    float Draw() const;

    FDelegateHandle SaveBinding;
};
