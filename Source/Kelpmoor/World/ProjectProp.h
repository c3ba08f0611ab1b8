#pragma once
// A prop tied to a restoration project: its base mesh always, plus an extra mesh and a red light
// (steady or blinking) once the project is online.
#include "Engine/Framework/Actor.h"

class UPointLightComponent;
class UStaticMeshComponent;

class AProjectProp : public AActor
{
    KP_CLASS(AProjectProp, AActor)

public:
    AProjectProp();

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

    // None: always online.
    FName ProjectId;
    // 0 or less: steady.
    float BlinkPeriodSeconds = 0.f;
    float OnlineLightCandelas = 0.f;
    UStaticMeshComponent* BaseMesh = nullptr;
    UStaticMeshComponent* OnlineMesh = nullptr;
    UPointLightComponent* OnlineLight = nullptr;

    bool bOnline = false;
    float OnlineCheckTimer = 0.f;
    float BlinkPhase = 0.f;

private:
    bool IsProjectOnline() const;
    void GoOnline();
};
