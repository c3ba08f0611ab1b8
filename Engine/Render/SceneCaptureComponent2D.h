#pragma once
// A camera that draws into a render target (a mirror, a map view): its view, field of view and when it
// captures (every frame, on movement, or on request).
#include "Engine/Framework/CameraTypes.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Core/Map.h"
#include "Engine/Object/ObjectPtr.h"
#include "Engine/Render/CameraComponent.h"
#include "Engine/Render/PostProcessSettings.h"

class AActor;

// What a capture writes: the lit picture, or the scene's unlit base colour.
enum ESceneCaptureSource : uint8
{
    SCS_FinalColorLDR,
    SCS_BaseColor,
};

class UTextureRenderTarget2D;

class USceneCaptureComponent2D : public USceneComponent
{
    KP_CLASS(USceneCaptureComponent2D, USceneComponent)

public:
    USceneCaptureComponent2D();

    UTextureRenderTarget2D* TextureTarget = nullptr;
    float FOVAngle = 90.f;
    ECameraProjectionMode::Type ProjectionType = ECameraProjectionMode::Perspective;
    float OrthoWidth = 512.f;
    bool bAutoCalculateOrthoPlanes = true;
    bool bUpdateOrthoPlanes = true;
    ESceneCaptureSource CaptureSource = SCS_FinalColorLDR;
    // Engine show flags switched for this capture only (name -> on).
    TMap<FName, bool> ShowFlagSettings;
    // Actors left out of the capture.
    TArray<TWeakObjectPtr<AActor>> HiddenActors;
    bool bCaptureEveryFrame = true;
    bool bCaptureOnMovement = true;
    float MaxViewDistanceOverride = -1.f;
    FPostProcessSettings PostProcessSettings;
    float PostProcessBlendWeight = 1.f;
    // Captures so far (the back end fills the target's pixels).
    int32 CaptureCount = 0;

    // Records a capture of the current view into the target.
    void CaptureScene();
    FMinimalViewInfo GetCaptureView() const;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

protected:
    void OnUpdateTransform() override;
};
