#pragma once
// Loose waste swept by one source (litter patches, waste piles, leaves), gathered between flushes: one
// entry per waste type plus where it was swept.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Kelpmoor/Types/WasteType.h"

struct FSweptWasteEntry
{
    EWasteType WasteType = EWasteType::MixedWaste;
    float WeightKg = 0.f;
    float SellValue = 0.f;
};

struct FSweptWasteBatch
{
    TArray<FSweptWasteEntry> Entries;
    FVector LocationSum = FVector(0.0, 0.0, 0.0);
    int32 LocationCount = 0;
    float SecondsSinceFlush = 0.f;

    // Adds to the type's entry (appended on first use) and sums the swept piece's location.
    void Add(EWasteType WasteType, float Kg, float SellValue, const FVector& Location);
    bool IsEmpty() const { return Entries.Num() == 0; }
    // Empties the entries (keeping their storage) and zeroes the location sum, count and wait.
    void Reset();
};
