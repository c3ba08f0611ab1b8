#pragma once
// Loose waste picked up by sweeping, gathered between flushes: one entry per waste type plus where it
// was swept.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Kelpmoor/Types/WasteType.h"

struct FSweptWasteEntry
{
    EWasteType WasteType = EWasteType::MixedWaste;
    float Kg = 0.f;
    float SellValue = 0.f;
};

struct FSweptWasteBatch
{
    TArray<FSweptWasteEntry> Entries;
    FVector SummedLocation = FVector(0.0, 0.0, 0.0);
    int32 PointCount = 0;
    float FlushTimer = 0.f;

    // Adds to the type's entry (made on first use) and counts the swept point.
    void Add(EWasteType WasteType, float Kg, float SellValue, const FVector& Location);
    bool IsEmpty() const { return Entries.Num() == 0; }
    // Empties the entries (keeping their storage) and zeroes the location, point count and timer.
    void Reset();
};
