/*
 * Builds the text form of an integer triple.
 */
#include "Engine/Core/Math/IntVector.h"

FString FIntVector::ToString() const
{
    return FString::Printf("X=%d Y=%d Z=%d", X, Y, Z);
}
