/*
 * Holds the settings of a cloud layer as public fields with defaults. Each setter stores its value
 * exactly as given, without clamping or converting units, so callers must pass values in the unit
 * the field uses.
 */
#pragma once
// A layer of volumetric clouds drawn with a cloud material.
#include "Engine/Framework/SceneComponent.h"

// A forward declaration is enough here, because the material is only held and returned as a
// pointer.
class UMaterialInterface;

class UVolumetricCloudComponent : public USceneComponent
{
    KP_CLASS(UVolumetricCloudComponent, USceneComponent)

public:
    // Kilometres.
    float LayerBottomAltitude = 5.f;
    float LayerHeight = 10.f;
    float TracingStartMaxDistance = 350.f;
    float TracingMaxDistance = 50.f;
    float PlanetRadius = 6360.f;
    // Null until a material is set; the component keeps the pointer and does nothing else with it
    // here.
    UMaterialInterface* Material = nullptr;
    bool bUsePerSampleAtmosphericLightTransmittance = false;
    float SkyLightCloudBottomOcclusion = 0.5f;
    float ViewSampleCountScale = 1.f;
    float ShadowViewSampleCountScale = 1.f;

    void SetLayerBottomAltitude(float Value) { LayerBottomAltitude = Value; }
    void SetLayerHeight(float Value) { LayerHeight = Value; }
    void SetTracingStartMaxDistance(float Value) { TracingStartMaxDistance = Value; }
    void SetTracingMaxDistance(float Value) { TracingMaxDistance = Value; }
    void SetPlanetRadius(float Value) { PlanetRadius = Value; }
    void SetMaterial(UMaterialInterface* NewValue) { Material = NewValue; }
    UMaterialInterface* GetMaterial() const { return Material; }
    void SetbUsePerSampleAtmosphericLightTransmittance(bool NewValue) { bUsePerSampleAtmosphericLightTransmittance = NewValue; }
    void SetSkyLightCloudBottomOcclusion(float Value) { SkyLightCloudBottomOcclusion = Value; }
    void SetViewSampleCountScale(float Value) { ViewSampleCountScale = Value; }
};
