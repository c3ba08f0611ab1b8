#pragma once
// FName: an interned name, compared and hashed without case. It keeps the spelling it was made with.
// A trailing "_<number>" (no leading zero) is kept beside the interned text, not in it, so that
// "PlayerController_1" ... "PlayerController_100000" share one entry of the table.
#include "Engine/Core/String.h"

// FNAME_Find looks a spelling up without adding it (None when it is not in the table): text from
// outside (a network peer) never grows the table, which never frees an entry.
enum EFindName
{
    FNAME_Find,
    FNAME_Add,
};

class FName
{
public:
    FName() = default;
    FName(const char* In);
    FName(const FString& In);
    FName(const std::string& In) : FName(FString(In)) {}
    FName(const FString& In, EFindName FindType);
    // Spellings in the table (every spelling ever made, None included).
    static int32 GetNumNames();

    bool IsNone() const { return ComparisonIndex == 0 && Number == 0; }
    bool IsValid() const { return true; }
    FString ToString() const;
    void ToString(FString& Out) const { Out = ToString(); }
    // "bIsOpen" -> "Is Open", "WasteType" -> "Waste Type"; bools lose their b prefix when asked.
    static FString NameToDisplayString(const FString& InName, bool bIsBool);

    bool operator==(const FName& O) const { return ComparisonIndex == O.ComparisonIndex && Number == O.Number; }
    bool operator!=(const FName& O) const { return !(*this == O); }
    // Lexical order without case, as sorted listings expect.
    bool LexicalLess(const FName& O) const;
    bool operator<(const FName& O) const { return LexicalLess(O); }
    bool IsEqual(const FName& O) const { return *this == O; }
    int32 Compare(const FName& O) const;
    uint32 GetComparisonIndex() const { return ComparisonIndex; }
    // The trailing number plus one (0: none).
    uint32 GetNumber() const { return Number; }
    FString GetPlainNameString() const { return ToString(); }

private:
    void Init(std::string_view Text);
    // Splits "Base_12" into "Base" and 13; false (Text whole) when it has no such number.
    static bool SplitNumber(std::string_view& Text, uint32& OutNumber);

    uint32 ComparisonIndex = 0; // by lower-cased text; 0 is None
    uint32 DisplayIndex = 0;    // by exact spelling
    uint32 Number = 0;
};

inline uint32 GetTypeHash(const FName& N) { return N.GetComparisonIndex() * 2654435761u ^ N.GetNumber() * 40503u; }

inline const FName NAME_None;

inline FString LexToString(const FName& Name) { return Name.ToString(); }
inline bool LexTryParseString(FName& Out, const char* S)
{
    Out = FName(S);
    return true;
}
