/*
 * Answers questions about a key by looking up its details in EKeys on each call, so a key is valid
 * exactly when EKeys returns details for it.
 */
#include "Engine/Input/Key.h"
#include "Engine/Input/Keys.h"

bool FKey::IsValid() const
{
    return EKeys::GetKeyDetails(*this) != nullptr;
}

FText FKey::GetDisplayName(bool bLongDisplayName) const
{
    // Without details the raw key name is shown, and a None name gives empty text.
    if (const FKeyDetails* Details = EKeys::GetKeyDetails(*this))
        return bLongDisplayName ? Details->LongDisplayName : Details->ShortDisplayName;
    // An unknown key still shows something a player can read.
    return KeyName.IsNone() ? FText::GetEmpty() : FText::AsCultureInvariant(KeyName.ToString());
}

bool FKey::IsGamepadKey() const
{
    const FKeyDetails* Details = EKeys::GetKeyDetails(*this);
    return Details && Details->IsGamepadKey();
}

bool FKey::IsMouseButton() const
{
    const FKeyDetails* Details = EKeys::GetKeyDetails(*this);
    return Details && Details->IsMouseButton();
}

bool FKey::IsModifierKey() const
{
    const FKeyDetails* Details = EKeys::GetKeyDetails(*this);
    return Details && Details->IsModifierKey();
}

bool FKey::IsAxis1D() const
{
    const FKeyDetails* Details = EKeys::GetKeyDetails(*this);
    // False can mean a key of another kind or one without details; IsValid tells the two apart.
    return Details && Details->IsAxis1D();
}
