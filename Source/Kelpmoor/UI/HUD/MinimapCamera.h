#pragma once
// The camera above the minimap's view centre that captures a top-down picture of the town into a render
// target, used as the map's background when the settings ask for it.
#include "Engine/Framework/Actor.h"
#include "Engine/Object/ObjectPtr.h"

class APawn;

class USceneCaptureComponent2D;
class UTextureRenderTarget2D;

class AMinimapCamera : public AActor
{
    KP_CLASS(AMinimapCamera, AActor)

public:
    AMinimapCamera();

    USceneCaptureComponent2D* Capture = nullptr;
    UTextureRenderTarget2D* RenderTarget = nullptr;
    // The pawn kept out of the picture (the minimap draws the vehicle itself).
    TWeakObjectPtr<APawn> HiddenPawn;
    // Time left until the next capture when the settings capture at an interval, s.
    float NextCaptureSeconds = 0.f;

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    // Makes the render target (square, 128..2048 px, cleared to the map's ground colour) and sets the
    // capture's projection, cadence and look from the settings.
    void ConfigureCapture();
};
