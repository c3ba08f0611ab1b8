#pragma once
// Watches the local player's vehicle for jumps: measures air time, height and distance from leaving the
// ground to touching it again, keeps the company's jump records and tells the player.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/TickableWorldSubsystem.h"
#include "Engine/Object/ObjectPtr.h"

class APawn;
class ASorvoVanPawn;

class UAirTimeSubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(UAirTimeSubsystem, UTickableWorldSubsystem)

public:
    // Jumps shorter than this are not counted.
    static constexpr float MinAirSeconds = 0.4f;
    // From this long a jump is worth a message and a word on the radio.
    static constexpr float BigAirSeconds = 1.f;

    void Tick(float DeltaTime) override;

    // None of this is saved.
    TWeakObjectPtr<APawn> TrackedVehicle;
    bool bAirborne = false;
    // Set once the vehicle has stood on its wheels since it was spawned or placed: the drop after a spawn,
    // reset or tow is not a flight.
    bool bHasStoodOnWheels = false;
    float AirSeconds = 0.f;
    float SlowSeconds = 0.f;
    FVector TakeOffLocation = FVector(0.0, 0.0, 0.0);
    FVector LastLocation = FVector(0.0, 0.0, 0.0);
    float PeakZ = 0.f;

private:
    void Cancel();
    void Land(const FVector& LandingLocation);
};
