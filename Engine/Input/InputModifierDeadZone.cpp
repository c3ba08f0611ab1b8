/*
 * Maps small values to zero and limits large ones, either per axis or by the length of the whole
 * vector, and returns the result in the value's own kind.
 */
#include "Engine/Input/InputModifierDeadZone.h"
#include "Engine/Core/Math/MathUtility.h"

KP_BEGIN_CLASS(UInputModifierDeadZone)
    KP_PROPERTY(LowerThreshold, Editable)
    KP_PROPERTY(UpperThreshold, Editable)
KP_END_CLASS()

FInputActionValue UInputModifierDeadZone::ModifyRaw(const UPlayerInput*, FInputActionValue CurrentValue, float)
{
    if (CurrentValue.GetValueType() == EInputActionValueType::Boolean) return CurrentValue;
    const double Lower = FMath::Max(0.0, double(LowerThreshold));
    // An upper threshold at or below the lower one would divide by zero: treat it as a hard step.
    const double Range = FMath::Max(1.e-6, double(UpperThreshold) - Lower);
    // With thresholds 0.2 and 1.0, a magnitude of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5.
    auto Scale = [&](double Magnitude) { return FMath::Clamp((Magnitude - Lower) / Range, 0.0, 1.0); };

    const FVector V = CurrentValue.Get<FVector>();
    FVector Out(0, 0, 0);
    if (Type == EDeadZoneType::Axial)
    {
        // The sign is taken off before scaling and put back after, so -0.6 becomes -0.5.
        for (int32 Axis = 0; Axis < 3; ++Axis) Out[Axis] = FMath::Sign(V[Axis]) * Scale(FMath::Abs(V[Axis]));
    }
    else
    {
        const double Length = V.Size();
        // Lower is at least 0, so passing this test also means Length is not zero in the divisions
        // below.
        if (Length > Lower)
        {
            if (Type == EDeadZoneType::Radial)
                Out = V / Length * Scale(Length);
            else
                Out = V / Length * FMath::Min(Length, double(UpperThreshold));
        }
    }
    return FInputActionValue(CurrentValue.GetValueType(), Out);
}
