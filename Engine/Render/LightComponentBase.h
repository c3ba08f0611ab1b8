#pragma once
// What every light has: brightness, colour, whether it lights the world and casts shadows.
#include "Engine/Core/Math/Color.h"
#include "Engine/Framework/SceneComponent.h"

class ULightComponentBase : public USceneComponent
{
    KP_CLASS(ULightComponentBase, USceneComponent)

public:
    float Intensity = 1.f;
    // sRGB colour, as lights are authored.
    FColor LightColor = FColor(255, 255, 255, 255);
    bool bAffectsWorld = true;
    bool CastShadows = true;
    bool bCastVolumetricShadow = true;
    float IndirectLightingIntensity = 1.f;
    float VolumetricScatteringIntensity = 1.f;

    virtual void SetIntensity(float NewIntensity) { Intensity = NewIntensity; }
    // A linear colour, stored quantised (sRGB-encoded when bSRGB).
    void SetLightColor(FLinearColor NewLightColor, bool bSRGB = true) { LightColor = NewLightColor.ToFColor(bSRGB); }
    void SetLightFColor(FColor NewLightColor) { LightColor = NewLightColor; }
    FLinearColor GetLightColor() const { return FLinearColor(LightColor); }
    void SetAffectsWorld(bool bNewAffectsWorld) { bAffectsWorld = bNewAffectsWorld; }
    void SetCastShadows(bool bNewValue) { CastShadows = bNewValue; }
    void SetCastVolumetricShadow(bool bNewValue) { bCastVolumetricShadow = bNewValue; }
    void SetIndirectLightingIntensity(float NewIntensity) { IndirectLightingIntensity = NewIntensity; }
    void SetVolumetricScatteringIntensity(float NewIntensity) { VolumetricScatteringIntensity = NewIntensity; }
    // Lit and visible: what the back end draws.
    bool IsLightOn() const { return bAffectsWorld && IsVisible() && Intensity > 0.f; }
};
