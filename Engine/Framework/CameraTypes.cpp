/*
 * Turns the progress of a camera blend into the weight of the incoming view.
 */
#include "Engine/Framework/CameraTypes.h"
#include "Engine/Core/Math/MathUtility.h"

#include <cmath>

float FViewTargetTransitionParams::GetBlendAlpha(float TimePct) const
{
    const float T = FMath::Clamp(TimePct, 0.f, 1.f);
    // A power of zero or less counts as 1, so 1 / Exp stays finite. At T = 0.5 with power 2,
    // ease-in gives 0.25 and ease-out about 0.71.
    const float Exp = BlendExp > 0.f ? BlendExp : 1.f;
    switch (BlendFunction)
    {
    case VTBlend_Cubic: return T * T * (3.f - 2.f * T);
    case VTBlend_EaseIn: return std::pow(T, Exp);
    case VTBlend_EaseOut: return std::pow(T, 1.f / Exp);
    default: return T;
    }
}
