#pragma once
// The night visitor of the bins: a figure of basic shapes that trots to a well-filled bin, noses it over
// with a yip, turns and runs off, then reports itself finished.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Object/ObjectPtr.h"
#include "Engine/Object/Reflection.h"
#include "Kelpmoor/World/WildlifeShapePart.h"

class AWasteBin;

KP_ENUM(EFoxState, uint8, Approach, Knock, Flee)

class AFoxActor : public AActor
{
    KP_CLASS(AFoxActor, AActor)

public:
    AFoxActor();

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

    void FaceDirection(const FVector& Direction, float DeltaSeconds);
    void SnapToGround();

    USceneComponent* Root = nullptr;
    USceneComponent* Body = nullptr;
    TArray<USceneComponent*> Legs;
    TArray<FWildlifeShapePart> ShapeParts;
    TWeakObjectPtr<AWasteBin> TargetBin;
    EFoxState State = EFoxState::Approach;
    float StateSeconds = 0.f;
    float GaitPhase = 0.f;
    FVector FleeDirection = FVector(1.0, 0.0, 0.0);
    bool bFinished = false;

private:
    void Enter(EFoxState NewState);
};
