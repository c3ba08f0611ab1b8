#include "Kelpmoor/Types/KPCrewLedger.h"

namespace
{
// The first MaxChars characters of a UTF-8 string, never splitting a character.
FString LeftChars(const FString& Text, int32 MaxChars)
{
    const std::string& Bytes = Text.Std();
    int32 Chars = 0;
    for (size_t i = 0; i < Bytes.size(); ++i)
    {
        const bool bStartsCharacter = (static_cast<unsigned char>(Bytes[i]) & 0xC0) != 0x80;
        if (bStartsCharacter && Chars++ == MaxChars)
        {
            return FString(Bytes.substr(0, i));
        }
    }
    return Text;
}
}

const FKPLedgerEntry& FKPCrewLedger::AddLine(float SessionSeconds, const FString& PlayerName, const FString& What,
    int64 AmountUnits, int64 BalanceAfterUnits)
{
    if (MaxEntries > 0 && Entries.Num() >= MaxEntries)
    {
        Entries.RemoveAt(0, Entries.Num() - (MaxEntries - 1));
    }
    FKPLedgerEntry& Line = Entries.AddDefaulted_GetRef();
    Line.Sequence = NextSequence++;
    Line.SessionSeconds = SessionSeconds;
    Line.PlayerName = PlayerName;
    Line.What = LeftChars(What, MaxDescriptionChars);
    Line.AmountUnits = AmountUnits;
    Line.BalanceAfterUnits = BalanceAfterUnits;
    return Line;
}
