#pragma once
// Tunables of the scrapyard: its stock of scrap pieces, how they are spawned and topped up, and the share of
// the metal price charged for scrap.
#include "Engine/Config/DeveloperSettings.h"
#include "Kelpmoor/Types/CargoRecords.h"

class UScrapyardSettings : public UDeveloperSettings
{
    KP_CLASS(UScrapyardSettings, UDeveloperSettings)

public:
    UScrapyardSettings();

    // Stock the yard spawns at start and refills to.
    int32 StockItemCount = 150;
    // Spawn rate of the initial stock (at least 1 is used).
    float InitialSpawnPerSecond = 40.f;
    float RestockIntervalSeconds = 20.f;
    // Most pieces added by one restock check.
    int32 RestockBatch = 4;
    // Uniform scale of a spawned piece.
    float ItemScale = 1.4f;
    float ItemCollectSeconds = 1.5f;
    TArray<FScrapyardItemType> ItemTypes;
    // Share of the metal market value charged for scrap.
    float ScrapPriceFraction = 0.4f;
};
