#pragma once
// The crew pool's ledger as the session keeps it: numbered lines, the oldest dropped past the limit.
#include "Kelpmoor/Types/CoopRecords.h"

struct FKPLedger
{
    int32 Capacity = 200; // 0 or less keeps every line
    int32 NextSequence = 1;
    TArray<FKPLedgerEntry> Entries;

    // Longest description a line keeps, in characters.
    static constexpr int32 MaxDescriptionChars = 80;

    // Appends a line numbered with NextSequence, first dropping the oldest lines so that at most
    // Capacity remain afterwards; returns the new line.
    const FKPLedgerEntry& Append(float SessionSeconds, const FString& PlayerName, const FString& What,
        int64 AmountUnits, int64 BalanceAfterUnits);
};
