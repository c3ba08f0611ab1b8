#pragma once
// A piece of scrap in a scrapyard's stock: only a crane moves it; set down in the open yard it becomes loose
// and can be loaded, and whatever a vehicle loads is written against that vehicle at its yard.
#include "Kelpmoor/Collection/CollectibleItem.h"

class AScrapyard;

class AScrapyardScrapItem : public ACollectibleItem
{
    KP_CLASS(AScrapyardScrapItem, ACollectibleItem)

public:
    AScrapyardScrapItem();

    bool CanBeCollected() const override { return !bInStock; }
    bool IsCraneOnly() const override { return true; }
    void OnCollectedBy(AActor* Collector) override;
    bool IsInStock() const override { return bInStock; }
    void OnCraneRelease(AActor* Vehicle) override;

    void SetYard(AScrapyard* InYard) { Yard = InYard; }
    AScrapyard* GetYard() const { return Yard.Get(); }
    void SetInStock(bool bIn) { bInStock = bIn; }

private:
    bool bInStock = true;
    TWeakObjectPtr<AScrapyard> Yard;
};
