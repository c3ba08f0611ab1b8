/*
 * Appends numbered entries to a bounded list, trimming from the front so that the newest lines
 * survive.
 */
#include "Kelpmoor/Types/KPCrewLedger.h"

const FKPLedgerEntry& FKPCrewLedger::AddLine(float SessionSeconds, const FString& PlayerName, const FString& What,
    int64 AmountUnits, int64 BalanceAfterUnits)
{
    if (MaxEntries > 0 && Entries.Num() >= MaxEntries)
    {
        // Leaves room for the new line: with MaxEntries 200 and 203 entries, 4 go and 199 stay.
        Entries.RemoveAt(0, Entries.Num() - (MaxEntries - 1));
    }
    FKPLedgerEntry& Line = Entries.AddDefaulted_GetRef();
    Line.Sequence = NextSequence++;
    Line.SessionSeconds = SessionSeconds;
    Line.PlayerName = PlayerName;
    Line.What = What.LeftChars(MaxDescriptionChars);
    Line.AmountUnits = AmountUnits;
    Line.BalanceAfterUnits = BalanceAfterUnits;
    return Line;
}
