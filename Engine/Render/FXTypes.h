/*
 * EAttachLocation tells UFXSystemComponent::SpawnAttached how to apply the given location,
 * rotation and scale. The two pool enums list the same names in the same order.
 */
#pragma once
// Enums shared by the effect spawning helpers.
#include "Engine/Core/CoreTypes.h"

namespace EAttachLocation
{
// An unscoped enum inside a namespace: the type is EAttachLocation::Type, the values
// EAttachLocation::SnapToTarget and so on.
enum Type : uint8
{
    KeepRelativeOffset,
    KeepWorldPosition,
    SnapToTarget,
    SnapToTargetIncludingScale
};
}

enum class ENCPoolMethod : uint8
{
    None,
    AutoRelease,
    ManualRelease,
    ManualRelease_OnComplete,
    FreeInPool
};

enum class EPSCPoolMethod : uint8
{
    None,
    AutoRelease,
    ManualRelease,
    ManualRelease_OnComplete,
    FreeInPool
};
