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
    Entry->Kg += Kg;
    Entry->SellValue += SellValue;
    SummedLocation = SummedLocation + Location;
    ++PointCount;
}

void FSweptWasteBatch::Reset()
{
    Entries.Reset();
    SummedLocation = FVector(0.0, 0.0, 0.0);
    PointCount = 0;
    FlushTimer = 0.f;
}
