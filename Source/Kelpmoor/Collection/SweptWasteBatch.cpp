/*
 * Merges swept waste into one entry per type and sums the locations, so that LocationSum divided
 * by LocationCount is the mean place; a count of zero means there is no mean to take.
 */
#include "Kelpmoor/Collection/SweptWasteBatch.h"

void FSweptWasteBatch::Add(EWasteType WasteType, float Kg, float SellValue, const FVector& Location)
{
    FSweptWasteEntry* Entry =
        Entries.FindByPredicate([WasteType](const FSweptWasteEntry& E) { return E.WasteType == WasteType; });
    if (!Entry)
    {
        Entry = &Entries.AddDefaulted_GetRef();
        Entry->WasteType = WasteType;
    }
    Entry->WeightKg += Kg;
    Entry->SellValue += SellValue;
    LocationSum = LocationSum + Location;
    ++LocationCount;
}

void FSweptWasteBatch::Reset()
{
    Entries.Reset();
    LocationSum = FVector(0.0, 0.0, 0.0);
    LocationCount = 0;
    SecondsSinceFlush = 0.f;
}
