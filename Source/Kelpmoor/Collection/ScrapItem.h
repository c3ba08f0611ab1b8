#pragma once
// A loose scrap item (an old appliance, a bike ...) collected as metal, which hides after collection and
// comes back at its place some minutes later unless the player is close by.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/TimerManager.h"
#include "Kelpmoor/Collection/CollectibleItem.h"

class AScrapItem : public ACollectibleItem
{
    KP_CLASS(AScrapItem, ACollectibleItem)

public:
    AScrapItem();

    // Id of an entry of the scrap item types.
    FName ScrapType = FName(TEXT("WashingMachine"));
    // Variant mesh index; below 0 picks one from the item's position.
    int32 Variant = -1;
    // The item comes back after collection.
    bool bRespawns = true;

    // The ids of the scrap item types, in order.
    TArray<FString> GetScrapTypeOptions() const;

    void OnConstruction(const FTransform& Transform) override;
    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void Collect() override;
    bool CanBeCollected() const override { return !bAwaitingRespawn; }
    FName GetBreakdownItemId() const override;

    // Copies the type's weight, value, experience and collect time and shows its variant mesh.
    void ApplyScrapType();
    void SetAwaitingRespawn(bool bAwaiting);
    void RespawnTick();
    // The variant a type of VariantCount meshes shows at Location (Variant below 0).
    static int32 ChooseVariant(int32 Variant, const FVector& Location, int32 VariantCount);

    bool IsAwaitingRespawn() const { return bAwaitingRespawn; }
    float GetLastRespawnDelaySeconds() const { return LastRespawnDelaySeconds; }
    const FTransform& GetHomeTransform() const { return HomeTransform; }

protected:
    FTransform HomeTransform;
    bool bAwaitingRespawn = false;
    FTimerHandle RespawnTimer;
    float LastRespawnDelaySeconds = 0.f;
};
