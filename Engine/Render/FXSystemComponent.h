#pragma once
// A playing particle effect, kept as data: its asset, named parameters, active state and age. A system
// with a duration completes when its age reaches it; an auto-destroy component then destroys itself
// (as it also does when deactivated).
#include "Engine/Core/Map.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Physics/PrimitiveComponent.h"
#include "Engine/Render/FXTypes.h"

class UFXSystemAsset;
class UFXSystemComponent;

DECLARE_MULTICAST_DELEGATE_OneParam(FOnFXSystemFinished, UFXSystemComponent*);

class UFXSystemComponent : public UPrimitiveComponent
{
    KP_CLASS(UFXSystemComponent, UPrimitiveComponent)

public:
    UFXSystemComponent();

    bool bAutoDestroy = false;
    TMap<FName, float> FloatParameters;
    TMap<FName, FVector> VectorParameters;
    TMap<FName, FLinearColor> ColorParameters;
    FOnFXSystemFinished OnSystemFinished;

    virtual UFXSystemAsset* GetFXSystemAsset() const { return Asset; }
    void SetFXSystemAsset(UFXSystemAsset* InAsset) { Asset = InAsset; }
    void SetFloatParameter(FName ParameterName, float Param) { FloatParameters.Add(ParameterName, Param); }
    void SetVectorParameter(FName ParameterName, FVector Param) { VectorParameters.Add(ParameterName, Param); }
    void SetColorParameter(FName ParameterName, FLinearColor Param) { ColorParameters.Add(ParameterName, Param); }
    bool GetFloatParameter(FName ParameterName, float& OutValue) const;
    bool GetVectorParameter(FName ParameterName, FVector& OutValue) const;
    void SetAutoDestroy(bool bInAutoDestroy) { bAutoDestroy = bInAutoDestroy; }
    float GetAge() const { return Age; }
    bool IsComplete() const { return bComplete; }

    void Activate(bool bReset = false) override;
    void Deactivate() override;
    void DeactivateImmediate() { Deactivate(); }
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    // Makes a component of Class for the world's effects (not attached to any game actor), or attached to
    // a component; registered, placed and, when asked, activated.
    static UFXSystemComponent* SpawnAtLocation(const UObject* WorldContextObject, UClass* Class, UFXSystemAsset* InAsset,
                                               const FVector& Location, const FRotator& Rotation, const FVector& Scale,
                                               bool bInAutoDestroy, bool bAutoActivate);
    static UFXSystemComponent* SpawnAttached(UClass* Class, UFXSystemAsset* InAsset, USceneComponent* AttachToComponent, FName AttachPointName,
                                             const FVector& Location, const FRotator& Rotation, const FVector& Scale,
                                             EAttachLocation::Type LocationType, bool bInAutoDestroy, bool bAutoActivate);

protected:
    UFXSystemAsset* Asset = nullptr;

private:
    float Age = 0.f;
    bool bComplete = false;
};
