#pragma once
// What the window draws of a world in one frame, gathered from its presentation objects: the camera,
// the meshes (each a section of a mesh's own geometry, or a basic shape standing in, with a model matrix,
// a colour, a texture and, for effects, an opacity and a glow), the sun and whether it casts shadows, the
// nearest local lights, sky, fog, world text, debug lines and the camera fade.
#include "Engine/Core/Array.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/String.h"
#include "Engine/Framework/CameraTypes.h"
#include "Engine/Window/GLMatrix.h"
#include "Engine/Window/ShapeMesh.h"

class UTexture;
struct FMeshSection;

struct FSceneMeshDraw
{
    EBasicShape Shape = EBasicShape::Cube;
    // The mesh's own triangles (one material section); nullptr: the basic shape above.
    const FMeshSection* Section = nullptr;
    // The material's base colour texture, in place of the section's own; nullptr: the section's.
    const UTexture* Texture = nullptr;
    FGLMatrix Model;
    FLinearColor Color = FLinearColor(0.7f, 0.7f, 0.7f, 1.f);
    // Below 1: drawn blended over what is behind, after the opaque meshes (smoke, steam, rain, clouds).
    float Opacity = 1.f;
    // Light of its own, as a fraction of its colour (a glowing ember, the moon's disc).
    float Emissive = 0.f;
    bool bCastShadow = true;
    // A sphere round what is drawn, in world space (culling).
    FVector BoundsCenter = FVector(0, 0, 0);
    float BoundsRadius = 0.f;
};

struct FSceneLocalLight
{
    FVector Position = FVector(0, 0, 0);
    // Spot lights: the direction the cone points and the cosines of its inner and outer half-angles.
    FVector Direction = FVector(1, 0, 0);
    FLinearColor Color = FLinearColor(1.f, 1.f, 1.f, 1.f);
    float Radius = 1000.f;
    float CosInner = -2.f;
    float CosOuter = -2.f;
};

struct FSceneText
{
    FVector Location = FVector(0, 0, 0);
    FString Text;
    FLinearColor Color = FLinearColor(1.f, 1.f, 1.f, 1.f);
    float WorldSize = 26.f;
    // 0 left, 1 centre, 2 right.
    uint8 HorizontalAlignment = 0;
    // The actor the text belongs to (the lines of one sign share it); nullptr for a debug string.
    const void* Source = nullptr;
};

struct FSceneLine
{
    FVector A = FVector(0, 0, 0);
    FVector B = FVector(0, 0, 0);
    FLinearColor Color = FLinearColor(1.f, 1.f, 1.f, 1.f);
};

struct FSceneFrame
{
    // A vehicle's lights (two headlights, their beams, brake and reverse lights) and the nearest lamps.
    static constexpr int32 MaxLocalLights = 8;

    FMinimalViewInfo View;
    TArray<FSceneMeshDraw> Meshes;
    // Towards the sun (or moon), and its colour times its brightness; black with no light.
    FVector SunDirection = FVector(0, 0, 1);
    FLinearColor SunColor = FLinearColor(0.f, 0.f, 0.f, 1.f);
    bool bHasSun = false;
    // The sun's light casts shadows from the meshes that cast them.
    bool bSunShadows = false;
    // The sun's height over the horizon (radians) as the sky shows it; negative at night.
    double SunElevation = UE_PI / 4.0;
    FLinearColor Ambient = FLinearColor(0.25f, 0.25f, 0.28f, 1.f);
    FLinearColor SkyColor = FLinearColor(0.42f, 0.55f, 0.7f, 1.f);
    TArray<FSceneLocalLight> LocalLights;
    // Exponential height fog (density 0: none).
    float FogDensity = 0.f;
    float FogHeightFalloff = 0.2f;
    float FogHeight = 0.f;
    float FogStartDistance = 0.f;
    float FogMaxOpacity = 1.f;
    float FogCutoffDistance = 0.f;
    FLinearColor FogColor = FLinearColor(0.45f, 0.64f, 1.f, 1.f);
    TArray<FSceneText> Texts;
    TArray<FSceneLine> Lines;
    FLinearColor FadeColor = FLinearColor(0.f, 0.f, 0.f, 1.f);
    float FadeAmount = 0.f;
};
