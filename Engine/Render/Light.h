/*
 * Declares an actor that wraps a single light component and keeps no light settings of its own.
 */
#pragma once
// The base of placed direct lights: one light component as the root.
#include "Engine/Framework/Actor.h"
#include "Engine/Render/LightComponent.h"

class ALight : public AActor
{
    KP_CLASS(ALight, AActor)

public:
    ULightComponent* GetLightComponent() const { return LightComponent; }
    void SetEnabled(bool bSetEnabled);
    bool IsEnabled() const;
    // Without a component IsEnabled stays false, so toggling has no effect.
    void ToggleEnabled() { SetEnabled(!IsEnabled()); }
    void SetBrightness(float NewBrightness);
    float GetBrightness() const;
    void SetLightColor(FLinearColor NewLightColor);
    FLinearColor GetLightColor() const;
    void SetCastShadows(bool bNewValue);
    void SetAffectWorld(bool bNewValue);

protected:
    // Null by default and not assigned by the methods here, so callers of GetLightComponent must
    // check for null.
    ULightComponent* LightComponent = nullptr;
};
