#pragma once
// One gull: a figure of basic shapes that circles a centre (a gull site or the player's van), flaps and
// glides, banks into its turn, calls now and then, and flies off when told to leave.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Object/ObjectPtr.h"
#include "Kelpmoor/World/WildlifeShapePart.h"

class AGullActor : public AActor
{
    KP_CLASS(AGullActor, AActor)

public:
    AGullActor();

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

    void InitFlight(const FVector& Home, AActor* Follow, float RadiusCm, float HeightCm, float SpeedDeg);
    void Leave();
    // The wing angle (degrees) now: fast beats while flapping or leaving, else a slow rock.
    float GetWingAngle() const;

    USceneComponent* Root = nullptr;
    USceneComponent* LeftWing = nullptr;
    USceneComponent* RightWing = nullptr;
    TArray<FWildlifeShapePart> ShapeParts;
    FVector HomeLocation = FVector(0.0, 0.0, 0.0);
    TWeakObjectPtr<AActor> FollowTarget;
    float OrbitRadiusCm = 1500.f;
    float OrbitHeightCm = 1500.f;
    float OrbitSpeedDeg = 20.f;
    float OrbitAngleDeg = 0.f;
    float AgeSeconds = 0.f;
    float FlapUntilSeconds = 0.f;
    float NextCallSeconds = 0.f;
    float Phase = 0.f;
    bool bLeaving = false;
    float LeaveSeconds = 0.f;
    FVector LeaveVelocity = FVector(0.0, 0.0, 0.0);
};
