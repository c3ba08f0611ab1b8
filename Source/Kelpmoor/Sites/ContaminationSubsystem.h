#pragma once
// The radiation dose of the player's vehicle in a world: summed over the hotspots, wearing off slowly, with
// warnings at half and at the limit, a Geiger counter, and the wash that clears it.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/TickableWorldSubsystem.h"

class AContaminationZone;
class ADeconStation;
class APawn;
class UAudioComponent;

class UContaminationSubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(UContaminationSubsystem, UTickableWorldSubsystem)

public:
    static UContaminationSubsystem* Get(const UObject* WorldContext);

    TArray<TWeakObjectPtr<AContaminationZone>> Zones;
    // Restoration resource ids that have been through the wash.
    TSet<FName> WashedResources;
    // The running Geiger loop, or none.
    UAudioComponent* ClickLoop = nullptr;

    void Deinitialize() override;
    void Tick(float DeltaTime) override;

    void RegisterZone(AContaminationZone* Zone);
    void UnregisterZone(AContaminationZone* Zone);

    // Clears the dose and marks the vehicle's hauled supply container washed.
    void Decontaminate(APawn* Vehicle);
    // "Contamination.SetDose": the first word as the dose (60 without one), never on a crew member's console.
    static void ConsoleSetDose(const TArray<FString>& Words, UWorld* World);

    float GetDose() const { return Dose; }
    void SetDose(float NewDose);
    float GetDoseRate() const { return DoseRate; }
    // 0..1 while a wash runs, -1 otherwise.
    float GetWashProgress() const { return WashProgress; }
    bool IsWashing() const { return WashProgress >= 0.f; }
    float GetSteadySeconds() const { return SteadySeconds; }
    ADeconStation* GetWashingStation() const { return WashingStation.Get(); }
    // A station's wash: it becomes the washing station (progress restarts), or none (progress -1).
    void SetWashingStation(ADeconStation* Station);
    void SetWashProgress(float Progress) { WashProgress = Progress; }
    bool IsResourceWashed(FName ResourceId) const { return WashedResources.Contains(ResourceId); }

protected:
    void PostMessage(const FString& Message, bool bWarning) const;
    void UpdateGeiger();

    TWeakObjectPtr<ADeconStation> WashingStation;
    float Dose = 0.f;
    float DoseRate = 0.f;
    float WashProgress = -1.f;
    float SteadySeconds = 1000.f;
    bool bHalfWarningGiven = false;
    bool bLimitWarningGiven = false;
};
