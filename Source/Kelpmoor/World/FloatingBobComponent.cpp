/*
 * Rocks a component against its parent by comparing wave heights at four points around the
 * parent's location. BeginPlay draws the roll phase and clears the looked-up wave strength; the
 * tick then settles the distance check and the strength before it samples. The result is written
 * as a relative offset and rotation, so the parent itself stays where it is and the samples don't
 * feed back into themselves.
 */
#include "Kelpmoor/World/FloatingBobComponent.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/World/HarbourWater.h"
#include "Kelpmoor/World/HarbourWaveLibrary.h"

#include <cmath>

KP_BEGIN_CLASS(UFloatingBobComponent)
KP_PROPERTY(HullLengthCm, Editable)
KP_PROPERTY(HullWidthCm, Editable)
KP_PROPERTY(WaveScale, Editable)
KP_PROPERTY(HeaveScale, Editable)
KP_PROPERTY(TiltScale, Editable)
KP_PROPERTY(IdleRollDegrees, Editable)
KP_PROPERTY(MaxDistanceCm, Editable)
KP_END_CLASS()

UFloatingBobComponent::UFloatingBobComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    SetMobility(EComponentMobility::Movable);
}

void UFloatingBobComponent::BeginPlay()
{
    Super::BeginPlay();
    Phase = float(FMath::FRandRange(0.0, 2.0 * UE_DOUBLE_PI));
    // Below zero makes the first tick in range look the water up without waiting for the
    // countdown.
    ActiveWaveScale = -1.f;
}

void UFloatingBobComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    const USceneComponent* Parent = GetAttachParent();
    if (!Parent) return;
    const FVector At = Parent->GetComponentLocation();
    if (const APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(this, 0))
    {
        // Out of range the last pose stays and the tick slows to once a second, which still
        // notices the camera coming back; in range an interval of 0 restores a tick every frame.
        if (FVector::Dist(Camera->GetCameraLocation(), At) > MaxDistanceCm)
        {
            SetComponentTickInterval(1.f);
            return;
        }
        SetComponentTickInterval(0.f);
    }

    float Scale = WaveScale;
    if (Scale < 0.f)
    {
        LookupCountdown -= DeltaTime;
        // With no fixed WaveScale the water is searched for again about every 2 seconds, which
        // follows a moving parent without a search each frame. Finding no water stores 0, not a
        // negative value, so a miss also waits for the countdown.
        if (ActiveWaveScale < 0.f || LookupCountdown <= 0.f)
        {
            float SurfaceZ = 0.f, AreaScale = 0.f;
            ActiveWaveScale = AHarbourWater::FindWaterAt(this, At, SurfaceZ, AreaScale) ? AreaScale : 0.f;
            LookupCountdown = 2.f;
        }
        Scale = ActiveWaveScale;
    }

    const FVector Forward = Parent->GetForwardVector();
    const FVector Right = Parent->GetRightVector();
    auto Sample = [&](const FVector& Point) { return UHarbourWaveLibrary::GetWaveHeight(this, FVector2D(Point.X, Point.Y), Scale); };
    const double Bow = Sample(At + Forward * (HullLengthCm / 2.0));
    const double Stern = Sample(At - Forward * (HullLengthCm / 2.0));
    const double Starboard = Sample(At + Right * (HullWidthCm / 2.0));
    const double Port = Sample(At - Right * (HullWidthCm / 2.0));
    const UWorld* World = GetWorld();
    const double Time = World ? World->GetTimeSeconds() : 0.0;
    // The height difference over the hull length gives the slope: a bow 40 cm above the stern on a
    // 1500 cm hull pitches about 1.5 degrees at a TiltScale of 1.
    const double Pitch = FMath::RadiansToDegrees(std::atan2(Bow - Stern, double(HullLengthCm))) * TiltScale;
    // The idle sway is added to the slope across the hull. The 0.4 keeps some sway at zero wave
    // strength: 0.6 degrees of idle roll still swings 0.24 degrees each way.
    const double Roll = -(std::sin(0.7 * Time + Phase) * IdleRollDegrees * (Scale + 0.4) +
                          FMath::RadiansToDegrees(std::atan2(Starboard - Port, double(HullWidthCm))) * TiltScale);
    SetRelativeLocationAndRotation(FVector(0.0, 0.0, (Bow + Stern + Starboard + Port) / 4.0 * HeaveScale), FRotator(Pitch, 0.0, Roll));
}
