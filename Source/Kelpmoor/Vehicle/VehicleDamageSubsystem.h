#pragma once
// Prices and performs repairs, charges property fines, and runs the breakdown prompt with its tow to the
// Mechanic Workshop and its swap for a spare vehicle at the Truck Yard, inside one screen-fade sequence.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Engine/Framework/TimerManager.h"
#include "Engine/Object/ObjectPtrTypes.h"
#include "Kelpmoor/Types/FleetRecords.h"
#include "Kelpmoor/Types/VehicleDamageTypes.h"

class APawn;
class APlayerController;
class ASorvoVanPawn;
class UCommonActivatableWidget;
class UVehicleDamageComponent;
class UVehicleDamageSettings;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnVehicleFineMessage, const FString&, Message, const FLinearColor&, Color);

class UVehicleDamageSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UVehicleDamageSubsystem, UGameInstanceSubsystem)

public:
    FOnVehicleFineMessage OnFineMessage;

    void Deinitialize() override;

    // The damage settings of the local player's vehicle, else the shipped asset, else the class defaults.
    const UVehicleDamageSettings* GetSettings() const;

    // ---- Repairs ----
    float GetRoadsideRepairCost() const;
    bool CanRoadsideRepair() const;
    bool CanAffordRoadsideRepair() const;
    bool RoadsideRepair(APlayerController* PlayerController, FString& OutReason);
    // A workshop repair of a fleet vehicle.
    bool RepairVehicle(const FGuid& VehicleId, EVehicleRepairScope Scope, FString& OutMessage, bool bFree = false);
    bool CanAffordRepair(const FGuid& VehicleId, EVehicleRepairScope Scope) const;
    FVehicleRepairCost GetRepairCostForVehicle(const FGuid& VehicleId) const;
    // The workshop price of one scope (not rounded); 0 for an unknown vehicle.
    float GetWorkshopRepairPrice(const FGuid& VehicleId, EVehicleRepairScope Scope) const;
    float GetRoadsideRepairPriceFor(const FGuid& VehicleId) const;
    bool PerformRepair(const FGuid& VehicleId, EVehicleRepairScope Scope, bool bRoadside, bool bFree, FString& OutMessage);
    float GetVehicleRepairCostMultiplier(const FGuid& VehicleId) const;
    // Fades the controller's screen to black, runs AtBlack, fades back in, then runs OnFinished.
    void RunFadeSequence(APlayerController* PlayerController, TFunction<void()> AtBlack, TFunction<void()> OnFinished);
    bool IsBusy() const { return bBusy; }

    // ---- Breakdown prompt, tow and swap ----
    bool CallRecovery(APlayerController* PlayerController, FString& OutReason);
    bool GoToTruckYard(APlayerController* PlayerController, FString& OutReason);
    bool CanAffordRecovery() const;
    float GetRecoveryFee() const;
    bool HasRecoveryDestination() const;
    void MaybeOfferRecoveryPrompt(UVehicleDamageComponent* DamageComponent, bool bEngineJustCutOut);
    void ScheduleRecoveryPrompt(float DelaySeconds);
    bool ShowRecoveryPrompt(bool bForce);
    bool IsPlayerBusy(const APawn* Pawn) const;
    bool IsRecoveryPromptOpen() const;
    bool IsRecoveryPromptPending() const { return bPromptPending; }
    FTransform FindRecoverySpawnSpot(ASorvoVanPawn* Pawn) const;
    // Platform-clock seconds before which an optional prompt is not offered.
    double GetNextAllowedPromptTime() const { return NextAllowedPromptTime; }

    // ---- Fines ----
    // Charges a fine through the funds and announces it; the amount actually charged.
    float ApplyPropertyFine(EPropertyFineCategory Category, EVehicleDamageTier Tier, float Amount, float ImpactSpeedKmh);

private:
    void HandleFadedOut();
    void HandleHeldBlack();
    void FinishFadeSequence();
    void HandlePromptTimer();
    ASorvoVanPawn* GetLocalVehicle() const;

    bool bBusy = false;
    TWeakObjectPtr<APlayerController> SequenceController;
    TFunction<void()> SequenceAtBlack;
    TFunction<void()> SequenceFinished;
    float SequenceHoldBlackSeconds = 0.5f;
    float SequenceFadeInSeconds = 0.9f;
    FTimerHandle SequenceTimer;

    TWeakObjectPtr<UCommonActivatableWidget> PromptScreen;
    bool bPromptPending = false;
    FTimerHandle PromptTimer;
    double NextAllowedPromptTime = 0.0;
};
