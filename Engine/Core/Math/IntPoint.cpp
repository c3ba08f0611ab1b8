/*
 * Computes a truncated length and builds the text form of an integer pair.
 */
#include "Engine/Core/Math/IntPoint.h"
#include <cmath>

int32 FIntPoint::Size() const
{
    // Squares in double, so large coordinates do not overflow int32; (1, 1) gives 1.
    return static_cast<int32>(std::sqrt(static_cast<double>(X) * X + static_cast<double>(Y) * Y));
}

FString FIntPoint::ToString() const
{
    return FString::Printf("X=%d Y=%d", X, Y);
}
