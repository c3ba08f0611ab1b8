/*
 * Lists the keys once, in KP_KEY_LIST, and lets code expand that list with a macro of its own. The
 * expansion here declares one static FKey per row inside EKeys; Keys.cpp expands the list again
 * for the definitions and for the rows of the lookup table. A key's C++ name, its FName and its
 * table entry thus come from one token and stay in step, and a new key takes one new row. FKey
 * itself holds only the name, so a question about a key's kind is answered by finding its
 * FKeyDetails and testing the flags there.
 */
#pragma once
// EKeys: every key the game can bind, and the table behind FKey (display names and what kind of key
// each is). The window back end reports keys by these names.
#include "Engine/Input/Key.h"

namespace EKeyFlags {
// Bits that a row combines with |, so each value must stay a separate power of two and fit the
// uint8 that FKeyDetails stores. LeftMouseButton, for example, has Mouse | MouseButton = 2 | 16 =
// 18, and Gamepad_LeftX has Gamepad | Axis1D = 1 | 4 = 5.
enum Type : uint8
{
    // Ordinary keyboard keys have no bit set; their rows write a plain 0.
    None = 0,
    // Set on gamepad buttons, on the stick directions and on the analog axes alike; Axis1D tells
    // the axes from the rest.
    Gamepad = 1 << 0,
    // On an axis this bit also decides how UPlayerInput::InputAxis treats the value: a mouse axis
    // adds up its movement within a frame, while an axis without the bit keeps the last value
    // reported.
    Mouse = 1 << 1,
    // InputAxis refuses a key that lacks this bit. A gamepad trigger therefore has two rows,
    // Gamepad_LeftTriggerAxis with the bit for the analog value and Gamepad_LeftTrigger without it
    // for the button.
    Axis1D = 1 << 2,
    // Set on both the left and right Shift, Ctrl, Alt and Cmd. ChordModifiersMatch lets a binding
    // on such a key through without comparing the chord's modifier flags.
    Modifier = 1 << 3,
    // A button that is mouse-related but not a click (the wheel's steps).
    MouseButton = 1 << 4,
};
}

// One entry of the key table, built from a row of KP_KEY_LIST. The table fills these in once and
// hands them out as const, so a pointer from GetKeyDetails can be kept. The tests below read only
// Flags, and one key may pass several of them: MouseX is both a mouse key and an axis, but not a
// mouse button.
struct FKeyDetails
{
    // Its name is also the map key under which this entry is stored, which is how GetAllKeys can
    // return whole keys from the entries alone.
    FKey Key;
    // Culture invariant, so it reads the same in every language the game runs in.
    FText LongDisplayName;
    // Not unique: LeftShift and RightShift both show "Shift", and the A key shares "A" with
    // Gamepad_FaceButton_Bottom. Use the key's name, not this text, to tell keys apart or to store
    // them.
    FText ShortDisplayName;
    // A combination of EKeyFlags bits; test it with & rather than ==, since mouse and gamepad rows
    // often have more than one.
    uint8 Flags = 0;

    bool IsGamepadKey() const { return (Flags & EKeyFlags::Gamepad) != 0; }
    // Tests the MouseButton bit, not Mouse. The left, right, middle and thumb buttons pass;
    // MouseScrollUp, MouseScrollDown and the mouse axes have only the Mouse bit among the two and
    // do not.
    bool IsMouseButton() const { return (Flags & EKeyFlags::MouseButton) != 0; }
    // True for the mouse axes, the stick axes and the two trigger axes. Stick directions such as
    // Gamepad_LeftStick_Up count as buttons.
    bool IsAxis1D() const { return (Flags & EKeyFlags::Axis1D) != 0; }
    bool IsModifierKey() const { return (Flags & EKeyFlags::Modifier) != 0; }
};

// KEY(Name, "Long display name", "Short display name or empty", flags)
#define KP_KEY_LIST(KEY)                                                                                   \
    KEY(AnyKey, "Any Key", "", 0)                                                                          \
    KEY(MouseX, "Mouse X", "", EKeyFlags::Mouse | EKeyFlags::Axis1D)                                       \
    KEY(MouseY, "Mouse Y", "", EKeyFlags::Mouse | EKeyFlags::Axis1D)                                       \
    KEY(MouseWheelAxis, "Mouse Wheel Axis", "", EKeyFlags::Mouse | EKeyFlags::Axis1D)                      \
    KEY(MouseScrollUp, "Mouse Wheel Up", "", EKeyFlags::Mouse)                                             \
    KEY(MouseScrollDown, "Mouse Wheel Down", "", EKeyFlags::Mouse)                                         \
    KEY(LeftMouseButton, "Left Mouse Button", "LMB", EKeyFlags::Mouse | EKeyFlags::MouseButton)            \
    KEY(RightMouseButton, "Right Mouse Button", "RMB", EKeyFlags::Mouse | EKeyFlags::MouseButton)          \
    KEY(MiddleMouseButton, "Middle Mouse Button", "MMB", EKeyFlags::Mouse | EKeyFlags::MouseButton)        \
    KEY(ThumbMouseButton, "Thumb Mouse Button", "", EKeyFlags::Mouse | EKeyFlags::MouseButton)             \
    KEY(ThumbMouseButton2, "Thumb Mouse Button 2", "", EKeyFlags::Mouse | EKeyFlags::MouseButton)          \
    KEY(BackSpace, "Backspace", "", 0)                                                                     \
    KEY(Tab, "Tab", "", 0)                                                                                 \
    KEY(Enter, "Enter", "", 0)                                                                             \
    KEY(Pause, "Pause", "", 0)                                                                             \
    KEY(CapsLock, "Caps Lock", "Caps", 0)                                                                  \
    KEY(Escape, "Escape", "Esc", 0)                                                                        \
    KEY(SpaceBar, "Space Bar", "Space", 0)                                                                 \
    KEY(PageUp, "Page Up", "PgUp", 0)                                                                      \
    KEY(PageDown, "Page Down", "PgDn", 0)                                                                  \
    KEY(End, "End", "", 0)                                                                                 \
    KEY(Home, "Home", "", 0)                                                                               \
    KEY(Left, "Left", "", 0)                                                                               \
    KEY(Up, "Up", "", 0)                                                                                   \
    KEY(Right, "Right", "", 0)                                                                             \
    KEY(Down, "Down", "", 0)                                                                               \
    KEY(Insert, "Insert", "Ins", 0)                                                                        \
    KEY(Delete, "Delete", "Del", 0)                                                                        \
    KEY(Zero, "0", "", 0) KEY(One, "1", "", 0) KEY(Two, "2", "", 0) KEY(Three, "3", "", 0) KEY(Four, "4", "", 0)   \
    KEY(Five, "5", "", 0) KEY(Six, "6", "", 0) KEY(Seven, "7", "", 0) KEY(Eight, "8", "", 0) KEY(Nine, "9", "", 0) \
    KEY(A, "A", "", 0) KEY(B, "B", "", 0) KEY(C, "C", "", 0) KEY(D, "D", "", 0) KEY(E, "E", "", 0)                 \
    KEY(F, "F", "", 0) KEY(G, "G", "", 0) KEY(H, "H", "", 0) KEY(I, "I", "", 0) KEY(J, "J", "", 0)                 \
    KEY(K, "K", "", 0) KEY(L, "L", "", 0) KEY(M, "M", "", 0) KEY(N, "N", "", 0) KEY(O, "O", "", 0)                 \
    KEY(P, "P", "", 0) KEY(Q, "Q", "", 0) KEY(R, "R", "", 0) KEY(S, "S", "", 0) KEY(T, "T", "", 0)                 \
    KEY(U, "U", "", 0) KEY(V, "V", "", 0) KEY(W, "W", "", 0) KEY(X, "X", "", 0) KEY(Y, "Y", "", 0)                 \
    KEY(Z, "Z", "", 0)                                                                                     \
    KEY(NumPadZero, "Num 0", "", 0) KEY(NumPadOne, "Num 1", "", 0) KEY(NumPadTwo, "Num 2", "", 0)              \
    KEY(NumPadThree, "Num 3", "", 0) KEY(NumPadFour, "Num 4", "", 0) KEY(NumPadFive, "Num 5", "", 0)           \
    KEY(NumPadSix, "Num 6", "", 0) KEY(NumPadSeven, "Num 7", "", 0) KEY(NumPadEight, "Num 8", "", 0)           \
    KEY(NumPadNine, "Num 9", "", 0)                                                                        \
    KEY(Multiply, "Num *", "", 0) KEY(Add, "Num +", "", 0) KEY(Subtract, "Num -", "", 0)                       \
    KEY(Decimal, "Num .", "", 0) KEY(Divide, "Num /", "", 0)                                                 \
    KEY(F1, "F1", "", 0) KEY(F2, "F2", "", 0) KEY(F3, "F3", "", 0) KEY(F4, "F4", "", 0) KEY(F5, "F5", "", 0)       \
    KEY(F6, "F6", "", 0) KEY(F7, "F7", "", 0) KEY(F8, "F8", "", 0) KEY(F9, "F9", "", 0) KEY(F10, "F10", "", 0)     \
    KEY(F11, "F11", "", 0) KEY(F12, "F12", "", 0)                                                            \
    KEY(NumLock, "Num Lock", "", 0) KEY(ScrollLock, "Scroll Lock", "", 0)                                    \
    KEY(LeftShift, "Left Shift", "Shift", EKeyFlags::Modifier)                                             \
    KEY(RightShift, "Right Shift", "Shift", EKeyFlags::Modifier)                                           \
    KEY(LeftControl, "Left Ctrl", "Ctrl", EKeyFlags::Modifier)                                             \
    KEY(RightControl, "Right Ctrl", "Ctrl", EKeyFlags::Modifier)                                           \
    KEY(LeftAlt, "Left Alt", "Alt", EKeyFlags::Modifier)                                                   \
    KEY(RightAlt, "Right Alt", "Alt", EKeyFlags::Modifier)                                                 \
    KEY(LeftCommand, "Left Cmd", "Cmd", EKeyFlags::Modifier)                                               \
    KEY(RightCommand, "Right Cmd", "Cmd", EKeyFlags::Modifier)                                             \
    KEY(Semicolon, ";", "", 0) KEY(Equals, "=", "", 0) KEY(Comma, ",", "", 0) KEY(Hyphen, "-", "", 0)            \
    KEY(Period, ".", "", 0) KEY(Slash, "/", "", 0) KEY(Tilde, "`", "", 0) KEY(LeftBracket, "[", "", 0)           \
    KEY(Backslash, "\\", "", 0) KEY(RightBracket, "]", "", 0) KEY(Apostrophe, "'", "", 0)                      \
    KEY(Gamepad_LeftX, "Gamepad Left Thumbstick X-Axis", "Left Stick X", EKeyFlags::Gamepad | EKeyFlags::Axis1D)      \
    KEY(Gamepad_LeftY, "Gamepad Left Thumbstick Y-Axis", "Left Stick Y", EKeyFlags::Gamepad | EKeyFlags::Axis1D)      \
    KEY(Gamepad_RightX, "Gamepad Right Thumbstick X-Axis", "Right Stick X", EKeyFlags::Gamepad | EKeyFlags::Axis1D)   \
    KEY(Gamepad_RightY, "Gamepad Right Thumbstick Y-Axis", "Right Stick Y", EKeyFlags::Gamepad | EKeyFlags::Axis1D)   \
    KEY(Gamepad_LeftTriggerAxis, "Gamepad Left Trigger Axis", "LT Axis", EKeyFlags::Gamepad | EKeyFlags::Axis1D)      \
    KEY(Gamepad_RightTriggerAxis, "Gamepad Right Trigger Axis", "RT Axis", EKeyFlags::Gamepad | EKeyFlags::Axis1D)    \
    KEY(Gamepad_LeftThumbstick, "Gamepad Left Thumbstick Button", "L3", EKeyFlags::Gamepad)                \
    KEY(Gamepad_RightThumbstick, "Gamepad Right Thumbstick Button", "R3", EKeyFlags::Gamepad)              \
    KEY(Gamepad_Special_Left, "Gamepad Special Left", "Back", EKeyFlags::Gamepad)                          \
    KEY(Gamepad_Special_Right, "Gamepad Special Right", "Start", EKeyFlags::Gamepad)                       \
    KEY(Gamepad_FaceButton_Bottom, "Gamepad Face Button Bottom", "A", EKeyFlags::Gamepad)                  \
    KEY(Gamepad_FaceButton_Right, "Gamepad Face Button Right", "B", EKeyFlags::Gamepad)                    \
    KEY(Gamepad_FaceButton_Left, "Gamepad Face Button Left", "X", EKeyFlags::Gamepad)                      \
    KEY(Gamepad_FaceButton_Top, "Gamepad Face Button Top", "Y", EKeyFlags::Gamepad)                        \
    KEY(Gamepad_LeftShoulder, "Gamepad Left Shoulder", "LB", EKeyFlags::Gamepad)                           \
    KEY(Gamepad_RightShoulder, "Gamepad Right Shoulder", "RB", EKeyFlags::Gamepad)                         \
    KEY(Gamepad_LeftTrigger, "Gamepad Left Trigger", "LT", EKeyFlags::Gamepad)                             \
    KEY(Gamepad_RightTrigger, "Gamepad Right Trigger", "RT", EKeyFlags::Gamepad)                           \
    KEY(Gamepad_DPad_Up, "Gamepad D-pad Up", "D-pad Up", EKeyFlags::Gamepad)                               \
    KEY(Gamepad_DPad_Down, "Gamepad D-pad Down", "D-pad Down", EKeyFlags::Gamepad)                         \
    KEY(Gamepad_DPad_Right, "Gamepad D-pad Right", "D-pad Right", EKeyFlags::Gamepad)                      \
    KEY(Gamepad_DPad_Left, "Gamepad D-pad Left", "D-pad Left", EKeyFlags::Gamepad)                         \
    KEY(Gamepad_LeftStick_Up, "Gamepad Left Thumbstick Up", "Left Stick Up", EKeyFlags::Gamepad)           \
    KEY(Gamepad_LeftStick_Down, "Gamepad Left Thumbstick Down", "Left Stick Down", EKeyFlags::Gamepad)     \
    KEY(Gamepad_LeftStick_Right, "Gamepad Left Thumbstick Right", "Left Stick Right", EKeyFlags::Gamepad)  \
    KEY(Gamepad_LeftStick_Left, "Gamepad Left Thumbstick Left", "Left Stick Left", EKeyFlags::Gamepad)     \
    KEY(Gamepad_RightStick_Up, "Gamepad Right Thumbstick Up", "Right Stick Up", EKeyFlags::Gamepad)        \
    KEY(Gamepad_RightStick_Down, "Gamepad Right Thumbstick Down", "Right Stick Down", EKeyFlags::Gamepad)  \
    KEY(Gamepad_RightStick_Right, "Gamepad Right Thumbstick Right", "Right Stick Right", EKeyFlags::Gamepad) \
    KEY(Gamepad_RightStick_Left, "Gamepad Right Thumbstick Left", "Right Stick Left", EKeyFlags::Gamepad)

// Holds no data per instance; it is a scope for the key constants and the lookups. The constants
// are objects set up during static initialization in Keys.cpp, so a static object in another
// source file that reads one in its constructor may run before the key has its name.
struct EKeys
{
// Only Name is used here, but the macro must take all four arguments because every row passes
// four. The texts and flags are picked up when Keys.cpp expands the same list.
#define KP_DECLARE_KEY(Name, Long, Short, Flags) static const FKey Name;
    // Becomes one declaration per row, such as static const FKey SpaceBar. Two rows with the same
    // name would declare the same member twice and fail to compile, so a duplicate cannot reach
    // the table.
    KP_KEY_LIST(KP_DECLARE_KEY)
#undef KP_DECLARE_KEY
    static const FKey Invalid;

    // The row for a key, or nullptr for a name the table does not know.
    static const FKeyDetails* GetKeyDetails(const FKey& Key);
    // Replaces what OutKeys held with the table's keys, in the order the map yields them. AnyKey
    // is among them, as it has a row like the others; Invalid has none and is left out.
    static void GetAllKeys(TArray<FKey>& OutKeys);
};
