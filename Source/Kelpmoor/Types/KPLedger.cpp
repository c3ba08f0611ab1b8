/*
 * Keeps a ledger's numbered lines within its Capacity, cutting each description to
 * MaxDescriptionChars.
 */
#include "Kelpmoor/Types/KPLedger.h"

const FKPLedgerEntry& FKPLedger::Append(float SessionSeconds, const FString& PlayerName, const FString& What,
    int64 AmountUnits, int64 BalanceAfterUnits)
{
    if (Capacity > 0 && Entries.Num() >= Capacity)
    {
        Entries.RemoveAt(0, Entries.Num() - (Capacity - 1));
    }
    FKPLedgerEntry& Line = Entries.AddDefaulted_GetRef();
    Line.Sequence = NextSequence++;
    Line.SessionSeconds = SessionSeconds;
    Line.PlayerName = PlayerName;
    Line.What = What.LeftChars(MaxDescriptionChars);
    Line.AmountUnits = AmountUnits;
    Line.BalanceAfterUnits = BalanceAfterUnits;
    // The reference points into Entries, so a later Append may leave it dangling; copy what must
    // last.
    return Line;
}
