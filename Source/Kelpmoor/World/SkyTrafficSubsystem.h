#pragma once
// Now and then sends an aircraft over the player: waits a random gap, picks a type by weight (daylight-only
// types only by day) and launches it on a straight path past the camera.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/TickableWorldSubsystem.h"
#include "Engine/Object/ObjectPtr.h"
#include "Kelpmoor/Types/WeatherRecords.h"

class ASkyAircraft;
class UWorld;

class USkyTrafficSubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(USkyTrafficSubsystem, UTickableWorldSubsystem)

public:
    static USkyTrafficSubsystem* Get(const UObject* WorldContext);

    void Tick(float DeltaTime) override;

    // An empty name draws a type by weight among those allowed now; a name picks the first type whose
    // name starts with it, day or night. Nullptr without a camera or a matching type.
    ASkyAircraft* SpawnAircraft(const FString& TypeName);
    void LogStatus() const;
    // The "Sky.Status" line.
    FString GetStatusLine() const;

    // The hour of day from the waste areas' game hours; -1 without them.
    double GetHourOfDay() const;
    bool IsNight() const;
    // The weighted draw: R in 0..1 over the rows allowed (by night only those not daylight-only).
    static const FSkyAircraftType* PickType(const TArray<FSkyAircraftType>& Types, bool bNight, float R);
    // Aircraft still flying, in spawn order.
    TArray<ASkyAircraft*> GetLiveAircraft() const;

    // Console: "Sky.Flyover [type]" and "Sky.Status".
    static void ConsoleFlyover(const TArray<FString>& Words, UWorld* World);
    static void ConsoleStatus(const TArray<FString>& Words, UWorld* World);

    TArray<TWeakObjectPtr<ASkyAircraft>> Aircraft;
    // Seconds until the next spawn attempt.
    float GapTimer = 45.f;
};
