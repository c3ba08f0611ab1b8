#pragma once
// The small enums the input layer shares: key events, trigger states and events, action value kinds,
// and the settings of the stock modifiers.
#include "Engine/Core/CoreTypes.h"

// What happened to a key, for plain key bindings and the router's entry points.
enum EInputEvent : uint8
{
    IE_Pressed = 0,
    IE_Released = 1,
    IE_Repeat = 2,
    IE_DoubleClick = 3,
    IE_Axis = 4,
    IE_MAX = 5
};

// The state one trigger (or a whole action) reaches in a frame.
enum class ETriggerState : uint8
{
    None,
    Ongoing,
    Triggered
};

// What a bound handler hears: the change between last frame's state and this frame's.
enum class ETriggerEvent : uint8
{
    None = 0,
    Triggered = 1 << 0,
    Started = 1 << 1,
    Ongoing = 1 << 2,
    Canceled = 1 << 3,
    Completed = 1 << 4
};

// Explicit triggers: any one firing fires the action. Implicit: all must fire. Blockers: stop it.
enum class ETriggerType : uint8
{
    Explicit,
    Implicit,
    Blocker
};

enum class EInputActionValueType : uint8
{
    Boolean,
    Axis1D,
    Axis2D,
    Axis3D
};

// How the values of several keys mapped to the same action add up.
enum class EInputActionAccumulationBehavior : uint8
{
    // Per component, the value furthest from zero.
    TakeHighestAbsoluteValue,
    // Per component, the sum.
    Cumulative
};

enum class EInputAxisSwizzle : uint8
{
    YXZ,
    ZYX,
    XZY,
    YZX,
    ZXY
};

enum class EDeadZoneType : uint8
{
    // Each axis on its own.
    Axial,
    // By the length of the value, rescaled between the thresholds.
    Radial,
    // By the length of the value, not rescaled.
    UnscaledRadial
};
