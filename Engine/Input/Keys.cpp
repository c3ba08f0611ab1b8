/*
 * Expands KP_KEY_LIST twice, first into the EKeys constants and then into plain rows of text and
 * flags, which the first lookup turns into a map from name to details that later lookups share.
 */
#include "Engine/Input/Keys.h"
#include "Engine/Core/Map.h"

#define KP_DEFINE_KEY(Name, Long, Short, Flags) const FKey EKeys::Name(TEXT(#Name));
KP_KEY_LIST(KP_DEFINE_KEY)
#undef KP_DEFINE_KEY
const FKey EKeys::Invalid;

namespace
{
struct FKeyRow
{
    const TCHAR* Name;
    const TCHAR* Long;
    const TCHAR* Short;
    uint8 Flags;
};

const FKeyRow KeyRows[] = {
#define KP_KEY_ROW(Name, Long, Short, Flags) {TEXT(#Name), TEXT(Long), TEXT(Short), uint8(Flags)},
    KP_KEY_LIST(KP_KEY_ROW)
#undef KP_KEY_ROW
};

// Built on first use, so keys work from anywhere after start-up.
const TMap<FName, FKeyDetails>& KeyTable()
{
    static const TMap<FName, FKeyDetails>* Table = []
    {
        // Not deleted at exit, so a key can still be looked up while other static objects are
        // being destroyed.
        auto* T = new TMap<FName, FKeyDetails>();
        for (const FKeyRow& Row : KeyRows)
        {
            FKeyDetails Details;
            Details.Key = FKey(FName(Row.Name));
            Details.LongDisplayName = FText::AsCultureInvariant(FString(Row.Long));
            // A key without a short text gets its long one for both forms.
            Details.ShortDisplayName = FText::AsCultureInvariant(FString(*Row.Short ? Row.Short : Row.Long));
            Details.Flags = Row.Flags;
            T->Add(Details.Key.GetFName(), Details);
        }
        return T;
    }();
    return *Table;
}
} // namespace

const FKeyDetails* EKeys::GetKeyDetails(const FKey& Key)
{
    // A key without a name has no row, and asking for it does not build the table.
    if (Key.GetFName().IsNone()) return nullptr;
    return KeyTable().Find(Key.GetFName());
}

void EKeys::GetAllKeys(TArray<FKey>& OutKeys)
{
    OutKeys.Reset();
    for (const auto& Pair : KeyTable()) OutKeys.Add(Pair.Value.Key);
}
