#pragma once
// The base of texture assets and render targets.
#include "Engine/Object/Object.h"

class UTexture : public UObject
{
    KP_CLASS(UTexture, UObject)

public:
    virtual int32 GetSurfaceWidth() const { return 0; }
    virtual int32 GetSurfaceHeight() const { return 0; }
};
