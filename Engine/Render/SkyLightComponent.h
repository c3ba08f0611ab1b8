#pragma once
// Ambient light from the sky: captured from the scene (continuously with real-time capture, or on
// request with RecaptureSky) or from a cubemap.
#include "Engine/Render/LightComponentBase.h"

class UTexture;

enum ESkyLightSourceType : uint8
{
    SLS_CapturedScene,
    SLS_SpecifiedCubemap
};

class USkyLightComponent : public ULightComponentBase
{
    KP_CLASS(USkyLightComponent, ULightComponentBase)

public:
    bool bRealTimeCapture = false;
    ESkyLightSourceType SourceType = SLS_CapturedScene;
    UTexture* Cubemap = nullptr;
    bool bLowerHemisphereIsBlack = true;
    FLinearColor LowerHemisphereColor = FLinearColor(0.f, 0.f, 0.f, 1.f);
    float SkyDistanceThreshold = 150000.f;
    // Requests made through RecaptureSky (the back end answers them).
    int32 RecaptureRequests = 0;

    void RecaptureSky() { ++RecaptureRequests; }
    void SetRealTimeCapture(bool bInRealTimeCapture) { bRealTimeCapture = bInRealTimeCapture; }
    void SetCubemap(UTexture* NewCubemap) { Cubemap = NewCubemap; }
    void SetLowerHemisphereColor(const FLinearColor& InColor) { LowerHemisphereColor = InColor; }
};
