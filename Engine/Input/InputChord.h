/*
 * Plain value type pairing a key with four modifier flags.
 */
#pragma once
// A key with the modifier keys that must be held with it ("Ctrl+S").
#include "Engine/Input/Key.h"

struct FInputChord
{
    FInputChord() = default;
    // The flags come in the order Shift, Ctrl, Alt, Cmd, so FInputChord(Key, false, true) means
    // Ctrl with the key.
    FInputChord(const FKey& InKey, bool bInShift = false, bool bInCtrl = false, bool bInAlt = false, bool bInCmd = false)
        : Key(InKey), bShift(bInShift), bCtrl(bInCtrl), bAlt(bInAlt), bCmd(bInCmd)
    {
    }

    FKey Key;
    bool bShift = false;
    bool bCtrl = false;
    bool bAlt = false;
    bool bCmd = false;

    // Looks at the key alone; modifiers without a valid key do not make a chord.
    bool IsValidChord() const { return Key.IsValid(); }
    // "Ctrl+Shift+S"
    FText GetInputText(bool bLongDisplayName = true) const;
    bool operator==(const FInputChord& O) const
    {
        return Key == O.Key && bShift == O.bShift && bCtrl == O.bCtrl && bAlt == O.bAlt && bCmd == O.bCmd;
    }
};
