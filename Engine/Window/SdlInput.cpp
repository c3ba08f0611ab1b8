/*
 * Translates SDL events into the layer's keys and passes them to the input router as key,
 * character, axis and pointer input. HandleEvent is the way in: keyboard keys and controller
 * buttons are mapped by the two KeyFrom functions and sent through ReportKey, mouse input goes to
 * the router directly, and stick or trigger motion goes through ControllerAxis, which also derives
 * button presses from it. Opened controllers are held by joystick instance id from OpenControllers
 * until they are unplugged or CloseControllers runs.
 */
#include "Engine/Window/SdlInput.h"

#include "Engine/Framework/PlayerController.h"
#include "Engine/Input/InputRouter.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Input/Keys.h"

namespace
{
// One row of the key-code table. It holds the address of a key, not a copy, so the table does not
// depend on the key objects having been constructed before it.
struct FKeyCodeEntry
{
    SDL_Keycode Code;
    const FKey* Key;
};

// Searched from the top by KeyFromSdl. Letters and digits are missing because they are found by
// arithmetic before the search. Two codes may share a key: Return and keypad Enter both give
// Enter, so nothing after this point can tell them apart.
const FKeyCodeEntry KeyCodes[] = {
    {SDLK_BACKSPACE, &EKeys::BackSpace}, {SDLK_TAB, &EKeys::Tab}, {SDLK_RETURN, &EKeys::Enter}, {SDLK_KP_ENTER, &EKeys::Enter},
    {SDLK_PAUSE, &EKeys::Pause}, {SDLK_CAPSLOCK, &EKeys::CapsLock}, {SDLK_ESCAPE, &EKeys::Escape}, {SDLK_SPACE, &EKeys::SpaceBar},
    {SDLK_PAGEUP, &EKeys::PageUp}, {SDLK_PAGEDOWN, &EKeys::PageDown}, {SDLK_END, &EKeys::End}, {SDLK_HOME, &EKeys::Home},
    {SDLK_LEFT, &EKeys::Left}, {SDLK_UP, &EKeys::Up}, {SDLK_RIGHT, &EKeys::Right}, {SDLK_DOWN, &EKeys::Down},
    {SDLK_INSERT, &EKeys::Insert}, {SDLK_DELETE, &EKeys::Delete},
    {SDLK_KP_0, &EKeys::NumPadZero}, {SDLK_KP_1, &EKeys::NumPadOne}, {SDLK_KP_2, &EKeys::NumPadTwo},
    {SDLK_KP_3, &EKeys::NumPadThree}, {SDLK_KP_4, &EKeys::NumPadFour}, {SDLK_KP_5, &EKeys::NumPadFive},
    {SDLK_KP_6, &EKeys::NumPadSix}, {SDLK_KP_7, &EKeys::NumPadSeven}, {SDLK_KP_8, &EKeys::NumPadEight},
    {SDLK_KP_9, &EKeys::NumPadNine}, {SDLK_KP_MULTIPLY, &EKeys::Multiply}, {SDLK_KP_PLUS, &EKeys::Add},
    {SDLK_KP_MINUS, &EKeys::Subtract}, {SDLK_KP_PERIOD, &EKeys::Decimal}, {SDLK_KP_DIVIDE, &EKeys::Divide},
    {SDLK_F1, &EKeys::F1}, {SDLK_F2, &EKeys::F2}, {SDLK_F3, &EKeys::F3}, {SDLK_F4, &EKeys::F4}, {SDLK_F5, &EKeys::F5},
    {SDLK_F6, &EKeys::F6}, {SDLK_F7, &EKeys::F7}, {SDLK_F8, &EKeys::F8}, {SDLK_F9, &EKeys::F9}, {SDLK_F10, &EKeys::F10},
    {SDLK_F11, &EKeys::F11}, {SDLK_F12, &EKeys::F12}, {SDLK_NUMLOCKCLEAR, &EKeys::NumLock}, {SDLK_SCROLLLOCK, &EKeys::ScrollLock},
    {SDLK_LSHIFT, &EKeys::LeftShift}, {SDLK_RSHIFT, &EKeys::RightShift}, {SDLK_LCTRL, &EKeys::LeftControl},
    {SDLK_RCTRL, &EKeys::RightControl}, {SDLK_LALT, &EKeys::LeftAlt}, {SDLK_RALT, &EKeys::RightAlt},
    {SDLK_LGUI, &EKeys::LeftCommand}, {SDLK_RGUI, &EKeys::RightCommand},
    {SDLK_SEMICOLON, &EKeys::Semicolon}, {SDLK_EQUALS, &EKeys::Equals}, {SDLK_COMMA, &EKeys::Comma},
    {SDLK_MINUS, &EKeys::Hyphen}, {SDLK_PERIOD, &EKeys::Period}, {SDLK_SLASH, &EKeys::Slash}, {SDLK_BACKQUOTE, &EKeys::Tilde},
    {SDLK_LEFTBRACKET, &EKeys::LeftBracket}, {SDLK_BACKSLASH, &EKeys::Backslash}, {SDLK_RIGHTBRACKET, &EKeys::RightBracket},
    {SDLK_QUOTE, &EKeys::Apostrophe},
};

// Indexed by the distance from SDLK_a or SDL_SCANCODE_A, so the entries must stay in alphabetical
// order.
const FKey* const Letters[] = {&EKeys::A, &EKeys::B, &EKeys::C, &EKeys::D, &EKeys::E, &EKeys::F, &EKeys::G, &EKeys::H, &EKeys::I,
                               &EKeys::J, &EKeys::K, &EKeys::L, &EKeys::M, &EKeys::N, &EKeys::O, &EKeys::P, &EKeys::Q, &EKeys::R,
                               &EKeys::S, &EKeys::T, &EKeys::U, &EKeys::V, &EKeys::W, &EKeys::X, &EKeys::Y, &EKeys::Z};
// Indexed by the digit's value, so Zero comes first.
const FKey* const Digits[] = {&EKeys::Zero, &EKeys::One, &EKeys::Two, &EKeys::Three, &EKeys::Four,
                              &EKeys::Five, &EKeys::Six, &EKeys::Seven, &EKeys::Eight, &EKeys::Nine};

// The stick directions as buttons, past half-way.
constexpr float StickButtonThreshold = 0.5f;

// Turns a button state into a router event with value 1 while down and 0 on release. bRepeat
// counts only while the key is down.
void ReportKey(const FKey& Key, bool bDown, bool bRepeat, bool bGamepad)
{
    // Keys and buttons without a mapping arrive here as EKeys::Invalid and end here, so callers
    // need no check of their own.
    if (!Key.IsValid()) return;
    FInputRouter::Get().InputKey(Key, bDown ? (bRepeat ? IE_Repeat : IE_Pressed) : IE_Released, bDown ? 1.f : 0.f, bGamepad);
}
} // namespace

// Tries the key code first and the physical place second. On a French layout the key right of Tab
// sends the code for a and gives A, though its scan code is Q's.
FKey FSdlInput::KeyFromSdl(SDL_Keycode KeyCode, SDL_Scancode ScanCode)
{
    // SDL's letter codes are the consecutive lower-case ASCII values: SDLK_c - SDLK_a is 2, which
    // picks C.
    if (KeyCode >= SDLK_a && KeyCode <= SDLK_z) return *Letters[KeyCode - SDLK_a];
    if (KeyCode >= SDLK_0 && KeyCode <= SDLK_9) return *Digits[KeyCode - SDLK_0];
    for (const FKeyCodeEntry& Entry : KeyCodes)
        if (Entry.Code == KeyCode) return *Entry.Key;
    // A layout whose key gives another character: fall back on the key's place.
    if (ScanCode >= SDL_SCANCODE_A && ScanCode <= SDL_SCANCODE_Z) return *Letters[ScanCode - SDL_SCANCODE_A];
    // SDL numbers these scan codes 1 to 9 and then 0, so 3 gives index 2 + 1 = 3, while 0 needs
    // the separate test below. This is how an unshifted French top-row key that types & still
    // counts as One.
    if (ScanCode >= SDL_SCANCODE_1 && ScanCode <= SDL_SCANCODE_9) return *Digits[ScanCode - SDL_SCANCODE_1 + 1];
    if (ScanCode == SDL_SCANCODE_0) return EKeys::Zero;
    return EKeys::Invalid;
}

// Maps by position on the pad, so the game sees the bottom face button whatever letter is printed
// on it. Buttons not listed give Invalid, which ReportKey drops.
FKey FSdlInput::KeyFromControllerButton(Uint8 Button)
{
    switch (Button)
    {
    case SDL_CONTROLLER_BUTTON_A: return EKeys::Gamepad_FaceButton_Bottom;
    case SDL_CONTROLLER_BUTTON_B: return EKeys::Gamepad_FaceButton_Right;
    case SDL_CONTROLLER_BUTTON_X: return EKeys::Gamepad_FaceButton_Left;
    case SDL_CONTROLLER_BUTTON_Y: return EKeys::Gamepad_FaceButton_Top;
    case SDL_CONTROLLER_BUTTON_BACK: return EKeys::Gamepad_Special_Left;
    case SDL_CONTROLLER_BUTTON_START: return EKeys::Gamepad_Special_Right;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return EKeys::Gamepad_LeftThumbstick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return EKeys::Gamepad_RightThumbstick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return EKeys::Gamepad_LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return EKeys::Gamepad_RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return EKeys::Gamepad_DPad_Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return EKeys::Gamepad_DPad_Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return EKeys::Gamepad_DPad_Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return EKeys::Gamepad_DPad_Right;
    default: return EKeys::Invalid;
    }
}

// The result tells whether the event's type belongs to input, not whether anything reached the
// router: an unmapped key or a wheel event without vertical steps still returns true.
bool FSdlInput::HandleEvent(const SDL_Event& Event, double PixelScale)
{
    FInputRouter& Router = FInputRouter::Get();
    switch (Event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        ReportKey(KeyFromSdl(Event.key.keysym.sym, Event.key.keysym.scancode), Event.type == SDL_KEYDOWN, Event.key.repeat != 0, false);
        return true;
    case SDL_TEXTINPUT:
        for (const char* C = Event.text.text; *C; ++C) Router.InputChar(*C);
        return true;
    case SDL_MOUSEMOTION:
        // The pointer position is scaled to viewport pixels (x 400 at PixelScale 2 becomes 800),
        // but the relative motion below goes out in SDL's own units.
        Router.InputMouseMove(FVector2D(Event.motion.x * PixelScale, Event.motion.y * PixelScale));
        // Mouse Y grows upwards for the game, as on a stick.
        if (Event.motion.xrel) Router.InputAxis(EKeys::MouseX, float(Event.motion.xrel));
        if (Event.motion.yrel) Router.InputAxis(EKeys::MouseY, float(-Event.motion.yrel));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        // The pointer is moved first so that the press or release is handled at the place where it
        // happened.
        Router.InputMouseMove(FVector2D(Event.button.x * PixelScale, Event.button.y * PixelScale));
        const FKey* Key = Event.button.button == SDL_BUTTON_LEFT     ? &EKeys::LeftMouseButton
                          : Event.button.button == SDL_BUTTON_RIGHT  ? &EKeys::RightMouseButton
                          : Event.button.button == SDL_BUTTON_MIDDLE ? &EKeys::MiddleMouseButton
                          : Event.button.button == SDL_BUTTON_X1     ? &EKeys::ThumbMouseButton
                          : Event.button.button == SDL_BUTTON_X2     ? &EKeys::ThumbMouseButton2
                                                                      : nullptr;
        if (Key)
        {
            const bool bDown = Event.type == SDL_MOUSEBUTTONDOWN;
            // Only the second click of a run is a double click, so two quick clicks arrive as
            // Pressed, Released, DoubleClick, Released, and a third click is an ordinary Pressed
            // again.
            Router.InputKey(*Key, bDown ? (Event.button.clicks == 2 ? IE_DoubleClick : IE_Pressed) : IE_Released, bDown ? 1.f : 0.f);
        }
        return true;
    }
    case SDL_MOUSEWHEEL:
    {
        // SDL marks the wheel as flipped when the system reverses its direction; negating y gives
        // the wheel's own direction back.
        const float Steps = Event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -float(Event.wheel.y) : float(Event.wheel.y);
        if (Steps == 0.f) return true;
        Router.InputAxis(EKeys::MouseWheelAxis, Steps);
        const FKey& Key = Steps > 0.f ? EKeys::MouseScrollUp : EKeys::MouseScrollDown;
        // A wheel has no held state, so the press is released at once. The pair is sent once per
        // event: y = 3 gives an axis value of 3 but a single press.
        Router.InputKey(Key, IE_Pressed);
        Router.InputKey(Key, IE_Released, 0.f);
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // The whole device list is scanned again, so the event's device index is not needed.
        OpenControllers();
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        // For a removal, SDL's which is the instance id, the same value the map is keyed by. A
        // device that was never opened as a controller is not found and is ignored.
        if (SDL_GameController** Found = Controllers.Find(Event.cdevice.which))
        {
            SDL_GameControllerClose(*Found);
            Controllers.Remove(Event.cdevice.which);
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        ReportKey(KeyFromControllerButton(Event.cbutton.button), Event.type == SDL_CONTROLLERBUTTONDOWN, false, true);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        ControllerAxis(Event.caxis.axis, Event.caxis.value);
        return true;
    default: return false;
    }
}

// Sends the axis value on every motion event, and a key event only when the value crosses the
// threshold. Sticks is indexed by SDL's axis number, so its rows must keep the order left X, left
// Y, right X, right Y, left trigger, right trigger.
void FSdlInput::ControllerAxis(Uint8 Axis, Sint16 Value)
{
    FInputRouter& Router = FInputRouter::Get();
    // The lowest Sint16, -32768, would give slightly less than -1, hence the clamp.
    const float V = FMath::Clamp(float(Value) / 32767.f, -1.f, 1.f);
    struct FStick
    {
        const FKey* Axis;
        const FKey* Positive;
        const FKey* Negative;
        bool bInvert;
    };
    // SDL's sticks grow downwards; the game's grow upwards.
    static const FStick Sticks[] = {
        {&EKeys::Gamepad_LeftX, &EKeys::Gamepad_LeftStick_Right, &EKeys::Gamepad_LeftStick_Left, false},
        {&EKeys::Gamepad_LeftY, &EKeys::Gamepad_LeftStick_Up, &EKeys::Gamepad_LeftStick_Down, true},
        {&EKeys::Gamepad_RightX, &EKeys::Gamepad_RightStick_Right, &EKeys::Gamepad_RightStick_Left, false},
        {&EKeys::Gamepad_RightY, &EKeys::Gamepad_RightStick_Up, &EKeys::Gamepad_RightStick_Down, true},
        {&EKeys::Gamepad_LeftTriggerAxis, &EKeys::Gamepad_LeftTrigger, nullptr, false},
        {&EKeys::Gamepad_RightTriggerAxis, &EKeys::Gamepad_RightTrigger, nullptr, false},
    };
    // Must come before Sticks and Last are indexed, as Axis is taken straight from the event.
    if (Axis >= SDL_CONTROLLER_AXIS_MAX) return;
    static float Last[SDL_CONTROLLER_AXIS_MAX] = {};
    const FStick& Stick = Sticks[Axis];
    const float Value01 = Stick.bInvert ? -V : V;
    Router.InputAxis(*Stick.Axis, Value01, 0.f, 1, true);
    // Direction buttons change as the value crosses the threshold.
    const float Before = Last[Axis];
    Last[Axis] = Value01;
    // Reports a change of state only, so a stick held over does not repeat its press. Triggers
    // have no negative key, hence the null test.
    auto Edge = [&](const FKey* Key, bool bWas, bool bIs)
    {
        if (Key && bWas != bIs) ReportKey(*Key, bIs, false, true);
    };
    // With the threshold at 0.5, a move from 0.4 to 0.6 presses the positive key, and a further
    // move to 0.8 sends nothing. For a jump from 0.9 to -0.9 the positive key is released before
    // the negative one is pressed.
    Edge(Stick.Positive, Before > StickButtonThreshold, Value01 > StickButtonThreshold);
    Edge(Stick.Negative, Before < -StickButtonThreshold, Value01 < -StickButtonThreshold);
}

// Does nothing while the router has no target player controller.
void FSdlInput::ReleaseAll()
{
    if (APlayerController* Player = FInputRouter::Get().GetTargetPlayerController()) Player->FlushPressedKeys();
}

// May be called again at any time: controllers already in the map are kept, and only new ones are
// added.
void FSdlInput::OpenControllers()
{
    for (int I = 0; I < SDL_NumJoysticks(); ++I)
    {
        if (!SDL_IsGameController(I)) continue;
        SDL_GameController* Controller = SDL_GameControllerOpen(I);
        if (!Controller) continue;
        // The loop index is a position in SDL's current device list and shifts as devices come and
        // go; the instance id stays the same for as long as the device is connected.
        const int32 Id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Controller));
        // SDL counts the opens of a controller, so opening one again adds a reference that is
        // given back here; the one held by the map remains.
        if (Controllers.Contains(Id)) SDL_GameControllerClose(Controller);
        else Controllers.Add(Id, Controller);
    }
}

// Emptying the map lets the destructor call this again without closing a controller twice. It has
// to run before SDL_Quit.
void FSdlInput::CloseControllers()
{
    for (auto& Pair : Controllers) SDL_GameControllerClose(Pair.Value);
    Controllers.Empty();
}
