#include "Kelpmoor/Sites/ScrapyardSettings.h"

#include "Engine/Framework/SettingsTable.h"
#include "Engine/Render/StaticMesh.h"

KP_BEGIN_CLASS(UScrapyardSettings)
KP_PROPERTY(StockItemCount, Editable)
KP_PROPERTY(InitialSpawnPerSecond, Editable)
KP_PROPERTY(RestockIntervalSeconds, Editable)
KP_PROPERTY(RestockBatch, Editable)
KP_PROPERTY(ItemScale, Editable)
KP_PROPERTY(ItemCollectSeconds, Editable)
KP_PROPERTY(ItemTypes, Editable)
KP_PROPERTY(ScrapPriceFraction, Editable)
KP_END_CLASS()

namespace {
const FSettingsTable::FRegistrar GScrapyardItemsTable(TEXT("DT_ScrapyardItems"),
                                                      [] { GetDefault<UScrapyardSettings>(); });
} // namespace

UScrapyardSettings::UScrapyardSettings()
{
    // The pieces the yard stacks (the yard's own scrap, then scrapped household and workshop items) live in
    // Content/Data (DT_ScrapyardItems).
    ItemTypes = FSettingsTable::Read<FScrapyardItemType>(TEXT("DT_ScrapyardItems"), "Mesh");
}
