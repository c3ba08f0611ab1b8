#pragma once
// FKey: one key, button or axis of the keyboard, mouse or gamepad, by name ("W", "LeftMouseButton",
// "Gamepad_LeftX"). What a key is (its display names, whether it is a gamepad key, an axis ...) comes
// from the table EKeys keeps.
#include "Engine/Core/Name.h"
#include "Engine/Core/Text.h"

struct FKey
{
    FKey() = default;
    FKey(FName InName) : KeyName(InName) {}
    FKey(const TCHAR* InName) : KeyName(InName) {}

    // A key the table knows.
    bool IsValid() const;
    FName GetFName() const { return KeyName; }
    FString ToString() const { return KeyName.ToString(); }
    // "Left Mouse Button"; the short form ("LMB") where a key has one.
    FText GetDisplayName(bool bLongDisplayName = true) const;
    bool IsGamepadKey() const;
    bool IsMouseButton() const;
    bool IsModifierKey() const;
    // An analog axis (mouse movement, sticks, triggers' analog side) rather than a button.
    bool IsAxis1D() const;
    bool IsAnalog() const { return IsAxis1D(); }
    bool IsDigital() const { return IsValid() && !IsAxis1D(); }

    bool operator==(const FKey& Other) const { return KeyName == Other.KeyName; }
    bool operator!=(const FKey& Other) const { return !(*this == Other); }

private:
    FName KeyName;
};

inline uint32 GetTypeHash(const FKey& Key)
{
    return GetTypeHash(Key.GetFName());
}
