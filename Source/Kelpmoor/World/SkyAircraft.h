#pragma once
// One aircraft crossing the sky on a straight line past the camera: it bobs and rolls gently, spins its
// rotors, blinks a strobe and plays its engine sound, and removes itself at the end of its path.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Quat.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/Actor.h"
#include "Kelpmoor/Types/WeatherRecords.h"

class UAudioComponent;
class UMaterialInstanceDynamic;
class UStaticMeshComponent;

class ASkyAircraft : public AActor
{
    KP_CLASS(ASkyAircraft, AActor)

public:
    ASkyAircraft();

    void Launch(const FSkyAircraftType& Type, const FVector& InStart, const FVector& End, float InSpeed);
    void Tick(float DeltaSeconds) override;

    // Whether the strobe flashes at this age (two short flashes every 1.3 s).
    static bool IsStrobeLitAt(float Age);
    // Distance from the first player's camera (0 without a camera).
    float GetDistanceToCamera() const;

    USceneComponent* Root = nullptr;
    UStaticMeshComponent* Body = nullptr;
    UStaticMeshComponent* Rotor = nullptr;
    UStaticMeshComponent* TailRotor = nullptr;
    UStaticMeshComponent* Strobe = nullptr;
    UAudioComponent* EngineAudio = nullptr;
    UMaterialInstanceDynamic* StrobeMID = nullptr;

    FString TypeName;
    FVector Start = FVector(0.0, 0.0, 0.0);
    // Unit direction of flight.
    FVector Direction = FVector(1.0, 0.0, 0.0);
    float PathLength = 0.f;
    float DistanceFlown = 0.f;
    float Speed = 5000.f;
    float NoseDownDegrees = 0.f;
    // Unit axis the main rotor turns about.
    FVector RotorAxis = FVector(1.0, 0.0, 0.0);
    float RotorSpeed = 0.f;
    float Age = 0.f;
    // Random phase (0..2 pi) of the bob and roll.
    float Phase = 0.f;

protected:
    void UpdateStrobe();

private:
    // A rotor's turn for one tick about its axis, worked out again only when the axis or the angle changes
    // (a steady frame turns it by the same angle each time).
    struct FRotorTurn
    {
        bool bKnown = false;
        FVector TurnAxis = FVector(0.0, 0.0, 0.0);
        double TurnDegrees = 0.0;
        FQuat Delta = FQuat::Identity;
        void TurnAbout(UStaticMeshComponent* Part, const FVector& Axis, double Degrees);
    };
    FRotorTurn RotorTurn;
    FRotorTurn TailRotorTurn;
    // The yaw of the flight direction, and the direction it was worked out from.
    bool bHeadingKnown = false;
    FVector HeadingOf = FVector(0.0, 0.0, 0.0);
    double HeadingYaw = 0.0;
};
