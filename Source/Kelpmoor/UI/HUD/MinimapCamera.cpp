/*
 * Takes a picture of the world into a render target, either each frame or at an interval.
 * BeginPlay calls ConfigureCapture, which makes the target and sets the capture up from the
 * settings; Tick then triggers the interval captures. The owner is expected to move the actor and
 * set the width of its view.
 */
#include "Kelpmoor/UI/HUD/MinimapCamera.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Render/SceneCaptureComponent2D.h"
#include "Engine/Render/TextureRenderTarget2D.h"
#include "Kelpmoor/UI/HUD/MinimapSettings.h"

KP_BEGIN_CLASS(AMinimapCamera)
KP_PROPERTY(Capture, Editable)
KP_PROPERTY(RenderTarget, Editable)
KP_END_CLASS()

AMinimapCamera::AMinimapCamera()
{
    Capture = CreateDefaultSubobject<USceneCaptureComponent2D>(FName(TEXT("Capture")));
    RootComponent = Capture;
    Capture->bCaptureEveryFrame = false;
    Capture->bCaptureOnMovement = false;
    PrimaryActorTick.bCanEverTick = true;
    PrimaryActorTick.TickGroup = TG_PostUpdateWork;
}

void AMinimapCamera::BeginPlay()
{
    Super::BeginPlay();
    ConfigureCapture();
}

void AMinimapCamera::ConfigureCapture()
{
    const UMinimapSettings* Settings = GetDefault<UMinimapSettings>();
    RenderTarget = NewObject<UTextureRenderTarget2D>(this);
    const int32 Side = FMath::Clamp(Settings->CaptureResolution, 128, 2048);
    RenderTarget->ClearColor = Settings->MapBackgroundColor;
    RenderTarget->InitAutoFormat(uint32(Side), uint32(Side));
    // The target is made before this check, so RenderTarget exists even without a capture
    // component; the minimap widget discards a camera that has none.
    if (!Capture) return;
    Capture->TextureTarget = RenderTarget;
    Capture->ProjectionType = Settings->CameraProjection == EMinimapCameraProjection::Orthographic ? ECameraProjectionMode::Orthographic
                                                                                                  : ECameraProjectionMode::Perspective;
    Capture->bAutoCalculateOrthoPlanes = false;
    Capture->bUpdateOrthoPlanes = false;
    Capture->bCaptureOnMovement = false;
    // An interval of zero or less leaves capturing to the component, and Tick then returns early,
    // so the two ways don't both run.
    Capture->bCaptureEveryFrame = Settings->CaptureInterval <= 0.f;
    // A clean picture of the ground, roads and buildings: no fog, sky, particles or screen effects.
    for (const TCHAR* Flag : {TEXT("Fog"), TEXT("AtmosphericFog"), TEXT("Atmosphere"), TEXT("Particles"), TEXT("MotionBlur"),
                              TEXT("Bloom"), TEXT("DynamicShadows"), TEXT("DepthOfField")})
        Capture->ShowFlagSettings.Add(FName(Flag), false);
    Capture->ShowFlagSettings.Add(FName(TEXT("Landscape")), true);
    if (Settings->CameraLook == EMinimapCameraLook::Lit)
    {
        Capture->CaptureSource = SCS_FinalColorLDR;
    }
    else
    {
        Capture->CaptureSource = SCS_BaseColor;
        for (const TCHAR* Flag : {TEXT("Lighting"), TEXT("AmbientOcclusion"), TEXT("PostProcessing")})
            Capture->ShowFlagSettings.Add(FName(Flag), false);
    }
}

void AMinimapCamera::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    const float Interval = GetDefault<UMinimapSettings>()->CaptureInterval;
    if (Interval <= 0.f || !Capture) return;
    NextCaptureSeconds -= DeltaSeconds;
    if (NextCaptureSeconds <= 0.f)
    {
        // Restarted from the full interval, not added to, so a long frame causes one capture: at
        // 0.5 s, a 2 s hitch still gives a single picture.
        NextCaptureSeconds = Interval;
        Capture->CaptureScene();
    }
}
