#pragma once
// A playing camera shake: a root pattern, a scale, blend in and out, and its time. The camera manager
// makes one per StartCameraShake and drops it when it finishes.
#include "Engine/Framework/CameraTypes.h"
#include "Engine/Render/CameraShakePattern.h"

enum class ECameraShakePlaySpace : uint8
{
    CameraLocal,
    World,
    UserDefined
};

class UCameraShakeBase : public UObject
{
    KP_CLASS(UCameraShakeBase, UObject)

public:
    float ShakeScale = 1.f;
    bool bSingleInstance = false;
    ECameraShakePlaySpace PlaySpace = ECameraShakePlaySpace::CameraLocal;
    FRotator UserPlaySpaceRot = FRotator::ZeroRotator;

    UCameraShakePattern* GetRootShakePattern() const { return RootShakePattern; }
    void SetRootShakePattern(UCameraShakePattern* InPattern) { RootShakePattern = InPattern; }
    template <typename T>
    T* SetRootShakePattern()
    {
        T* Pattern = NewObject<T>(this);
        RootShakePattern = Pattern;
        return Pattern;
    }

    virtual void StartShake(float Scale, ECameraShakePlaySpace InPlaySpace, FRotator InUserPlaySpaceRot, uint32 Seed);
    // Advances the shake and adds its offset to the view.
    void UpdateAndApplyCameraShake(float DeltaTime, float Alpha, FMinimalViewInfo& InOutPOV);
    // Immediately, or after blending out.
    void StopShake(bool bImmediately = true);
    bool IsFinished() const { return bFinished; }
    bool IsActive() const { return !bFinished; }
    float GetElapsedTime() const { return Elapsed; }
    // The pattern's offset at the current time, after blend weight and scale.
    FCameraShakeOffset GetCurrentOffset() const;

protected:
    virtual FCameraShakeOffset EvaluatePattern(float Time) const;
    virtual float GetDuration() const;
    virtual float GetBlendInTime() const;
    virtual float GetBlendOutTime() const;
    float GetBlendWeight() const;

    UCameraShakePattern* RootShakePattern = nullptr;

private:
    float Elapsed = 0.f;
    float StopRequestedAt = -1.f;
    bool bFinished = true;
};
