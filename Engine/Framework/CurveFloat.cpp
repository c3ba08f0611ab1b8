/*
 * Stores keys sorted by time and evaluates the curve by scanning for the first key at or after the
 * requested time.
 */
#include "Engine/Framework/CurveFloat.h"

KP_IMPLEMENT_CLASS(UCurveFloat)

void UCurveFloat::AddKey(float Time, float Value)
{
    // Walks back past later keys only, so a key with an equal time goes after the existing ones.
    int32 At = Keys.Num();
    while (At > 0 && Keys[At - 1].Time > Time) --At;
    Keys.Insert(FCurveFloatKey{Time, Value}, At);
}

float UCurveFloat::GetFloatValue(float InTime) const
{
    if (Keys.IsEmpty()) return 0.f;
    if (InTime <= Keys[0].Time) return Keys[0].Value;
    for (int32 Index = 1; Index < Keys.Num(); ++Index)
    {
        const FCurveFloatKey& A = Keys[Index - 1];
        const FCurveFloatKey& B = Keys[Index];
        if (InTime <= B.Time)
        {
            const float Span = B.Time - A.Time;
            return Span > 0.f ? A.Value + (B.Value - A.Value) * (InTime - A.Time) / Span : B.Value;
        }
    }
    return Keys[Keys.Num() - 1].Value;
}
