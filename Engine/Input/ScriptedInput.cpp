/*
 * Turns scripted presses, axis values and text into calls on the shared FInputRouter. Press and
 * Release keep Held in step with the presses and releases they send, and ReleaseAll, which the
 * destructor runs, empties that set through Release. Repeat, the axes and both typing methods go
 * straight to the router and leave Held alone, so ReleaseAll undoes nothing they sent.
 */
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Input/InputRouter.h"
#include "Engine/Input/Keys.h"

FScriptedInput::~FScriptedInput()
{
    ReleaseAll();
}

void FScriptedInput::Press(const FKey& Key, float Amount)
{
    // A key already held sends no second press, and a new Amount for it is dropped.
    if (Held.Contains(Key)) return;
    Held.Add(Key);
    FInputRouter::Get().InputKey(Key, IE_Pressed, Amount, Key.IsGamepadKey());
}

void FScriptedInput::Release(const FKey& Key)
{
    // Only keys pressed through this object are let go, so an unmatched release sends nothing.
    if (!Held.Contains(Key)) return;
    Held.Remove(Key);
    FInputRouter::Get().InputKey(Key, IE_Released, 0.f, Key.IsGamepadKey());
}

void FScriptedInput::Tap(const FKey& Key)
{
    // On a key already held, Press does nothing and Release still runs, so the tap ends the hold.
    Press(Key);
    Release(Key);
}

void FScriptedInput::Repeat(const FKey& Key)
{
    FInputRouter::Get().InputKey(Key, IE_Repeat, 1.f, Key.IsGamepadKey());
}

void FScriptedInput::SetAxis(const FKey& Key, float Value)
{
    FInputRouter::Get().InputAxis(Key, Value, 0.f, 1, Key.IsGamepadKey());
}

void FScriptedInput::MoveMouse(float DeltaX, float DeltaY)
{
    if (DeltaX != 0.f) FInputRouter::Get().InputAxis(EKeys::MouseX, DeltaX);
    if (DeltaY != 0.f) FInputRouter::Get().InputAxis(EKeys::MouseY, DeltaY);
}

void FScriptedInput::Type(const FString& Text)
{
    for (int32 i = 0; i < Text.Len(); ++i) FInputRouter::Get().InputChar(Text[i]);
}

namespace
{
// The key a character is typed with on a UK keyboard, and whether Shift goes with it; an invalid key
// for characters no single key gives.
FKey KeyForCharacter(unsigned char C, bool& bOutShift)
{
    static const char* const Digits[] = {"Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"};
    bOutShift = false;
    // Letter keys are named by their capital: 'c' is 2 past 'a', which gives "C", without Shift.
    if (C >= 'a' && C <= 'z') return FKey(FName(FString(std::string(1, char(C - 'a' + 'A')))));
    if (C >= 'A' && C <= 'Z')
    {
        bOutShift = true;
        return FKey(FName(FString(std::string(1, char(C)))));
    }
    if (C >= '0' && C <= '9') return FKey(Digits[C - '0']);
    switch (C)
    {
    case ' ': return EKeys::SpaceBar;
    case '/': return EKeys::Slash;
    case '?': bOutShift = true; return EKeys::Slash;
    case '.': return EKeys::Period;
    case ',': return EKeys::Comma;
    case '-': return EKeys::Hyphen;
    case '_': bOutShift = true; return EKeys::Hyphen;
    case '=': return EKeys::Equals;
    case '+': bOutShift = true; return EKeys::Equals;
    case ';': return EKeys::Semicolon;
    case ':': bOutShift = true; return EKeys::Semicolon;
    case '!': bOutShift = true; return EKeys::One;
    case ')': bOutShift = true; return EKeys::Zero;
    case '(': bOutShift = true; return EKeys::Nine;
    default: return EKeys::Invalid;
    }
}
} // namespace

void FScriptedInput::TypeKeys(const FString& Text)
{
    FInputRouter& Router = FInputRouter::Get();
    for (int32 i = 0; i < Text.Len(); ++i)
    {
        bool bShift = false;
        const FKey Key = KeyForCharacter(static_cast<unsigned char>(Text[i]), bShift);
        if (!Key.IsValid())
        {
            Router.InputChar(Text[i]);
            continue;
        }
        // Shift encloses the whole stroke: "A" sends Shift down, A down, the character, A up,
        // Shift up.
        if (bShift) Router.InputKey(EKeys::LeftShift, IE_Pressed);
        Router.InputKey(Key, IE_Pressed);
        Router.InputChar(Text[i]);
        Router.InputKey(Key, IE_Released, 0.f);
        if (bShift) Router.InputKey(EKeys::LeftShift, IE_Released, 0.f);
    }
}

void FScriptedInput::ReleaseAll()
{
    // Release takes keys out of Held, so the loop walks a copy.
    const TArray<FKey> Keys = Held.Array();
    for (const FKey& Key : Keys) Release(Key);
}
