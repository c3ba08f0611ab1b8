#pragma once
// A curve asset of one float over time: keys joined linearly, held flat before the first key and after
// the last.
#include "Engine/Core/Array.h"
#include "Engine/Object/Object.h"

struct FCurveFloatKey
{
    float Time = 0.f;
    float Value = 0.f;
};

class UCurveFloat : public UObject
{
    KP_CLASS(UCurveFloat, UObject)

public:
    // Kept in time order by AddKey.
    TArray<FCurveFloatKey> Keys;

    void AddKey(float Time, float Value);
    // 0 without keys.
    float GetFloatValue(float InTime) const;
};
