#pragma once
// Post-process settings: each value applies only where its bOverride_ flag is set, so volumes can blend
// just the values they mean to change.
#include "Engine/Core/Math/Vector4.h"

struct FPostProcessSettings
{
    bool bOverride_WhiteTemp = false;
    bool bOverride_WhiteTint = false;
    bool bOverride_ColorSaturation = false;
    bool bOverride_ColorContrast = false;
    bool bOverride_ColorGamma = false;
    bool bOverride_ColorGain = false;
    bool bOverride_ColorOffset = false;
    bool bOverride_AutoExposureBias = false;
    bool bOverride_AutoExposureMinBrightness = false;
    bool bOverride_AutoExposureMaxBrightness = false;
    bool bOverride_VignetteIntensity = false;
    bool bOverride_BloomIntensity = false;
    bool bOverride_SceneFringeIntensity = false;
    bool bOverride_FilmGrainIntensity = false;
    bool bOverride_MotionBlurAmount = false;
    bool bOverride_SceneColorTint = false;

    float WhiteTemp = 6500.f;
    float WhiteTint = 0.f;
    FVector4 ColorSaturation = FVector4(1, 1, 1, 1);
    FVector4 ColorContrast = FVector4(1, 1, 1, 1);
    FVector4 ColorGamma = FVector4(1, 1, 1, 1);
    FVector4 ColorGain = FVector4(1, 1, 1, 1);
    FVector4 ColorOffset = FVector4(0, 0, 0, 0);
    float AutoExposureBias = 1.f;
    float AutoExposureMinBrightness = 0.03f;
    float AutoExposureMaxBrightness = 8.f;
    float VignetteIntensity = 0.4f;
    float BloomIntensity = 0.675f;
    float SceneFringeIntensity = 0.f;
    float FilmGrainIntensity = 0.f;
    float MotionBlurAmount = 0.5f;
    FLinearColor SceneColorTint = FLinearColor(1.f, 1.f, 1.f, 1.f);

    // Blends the overridden values of Other over these by Weight (0..1); flags set in Other are set here.
    void BlendFrom(const FPostProcessSettings& Other, float Weight);
};
