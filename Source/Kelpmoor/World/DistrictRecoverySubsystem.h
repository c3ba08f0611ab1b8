#pragma once
// Turns each district's recovery and its power and water projects into a level-wide colour grade,
// the "Grime", "Power" and "Water" material parameters and a fog factor for the weather, blended in
// as the camera enters the district.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Box2D.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/TickableWorldSubsystem.h"
#include "Kelpmoor/Types/WeatherRecords.h"

class APostProcessVolume;
class UMaterialParameterCollection;

// What one district shows now; negative = not set yet (the first tick jumps to the targets).
struct FDistrictRecoveryState
{
    float SmoothedRecovery = -1.f;
    float PowerBlend = -1.f;
    float WaterBlend = -1.f;
};

class UDistrictRecoverySubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(UDistrictRecoverySubsystem, UTickableWorldSubsystem)

public:
    static UDistrictRecoverySubsystem* Get(const UObject* WorldContext);

    void Tick(float DeltaTime) override;
    void Deinitialize() override;

    // 1 = neutral; the weather multiplies its fog density by it.
    float GetDistrictFogFactor() const { return DistrictFogFactor; }
    const FDistrictRecoveryState* FindDistrictState(FName RegionId) const { return Districts.Find(RegionId); }
    APostProcessVolume* GetVolume() const { return Volume; }

    // How far the point is inside the box, 0 well outside to 1 well inside, smoothed over BorderBlendCm
    // centred on the border; 0 for an invalid box.
    static float ComputePresence(const FBox2D& Bounds, const FVector& Location, float BorderBlendCm);

protected:
    void ApplyGrade(const FDistrictAtmosphereProfile& Profile, float Recovery, float Weight);
    // The gain blended through HSV from From to To at Alpha: worked out again only when one of the three
    // differs in any bit from the last time.
    const FLinearColor& BlendGain(const FLinearColor& From, const FLinearColor& To, float Alpha);

    APostProcessVolume* Volume = nullptr;
    UMaterialParameterCollection* Collection = nullptr;
    bool bTriedCollection = false;
    float DistrictFogFactor = 1.f;
    TMap<FName, FDistrictRecoveryState> Districts;

private:
    struct FGainBlend
    {
        bool bValid = false;
        FLinearColor From;
        FLinearColor To;
        float Alpha = 0.f;
        FLinearColor Result;
    };
    FGainBlend LastGain;
};
