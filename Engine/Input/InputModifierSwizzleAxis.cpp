/*
 * Reorders a value's components and returns them as Axis3D; UInputModifier::ApplyAll then converts
 * the result back to the kind it started with.
 */
#include "Engine/Input/InputModifierSwizzleAxis.h"

KP_IMPLEMENT_CLASS(UInputModifierSwizzleAxis)

FInputActionValue UInputModifierSwizzleAxis::ModifyRaw(const UPlayerInput*, FInputActionValue CurrentValue, float)
{
    // Swizzling widens the value: the moved component must survive in the action's own type.
    const FVector V = CurrentValue.Get<FVector>();
    FVector Out = V;
    switch (Order)
    {
    // Each name lists the source axes in output order: YXZ turns (1, 0, 0) into (0, 1, 0).
    case EInputAxisSwizzle::YXZ: Out = FVector(V.Y, V.X, V.Z); break;
    case EInputAxisSwizzle::ZYX: Out = FVector(V.Z, V.Y, V.X); break;
    case EInputAxisSwizzle::XZY: Out = FVector(V.X, V.Z, V.Y); break;
    // YZX and ZXY undo each other: (1, 2, 3) becomes (2, 3, 1) here, and ZXY turns that back.
    case EInputAxisSwizzle::YZX: Out = FVector(V.Y, V.Z, V.X); break;
    case EInputAxisSwizzle::ZXY: Out = FVector(V.Z, V.X, V.Y); break;
    }
    return FInputActionValue(EInputActionValueType::Axis3D, Out);
}
