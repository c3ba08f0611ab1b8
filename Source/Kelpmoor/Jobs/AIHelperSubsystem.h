#pragma once
// The hired AI helper drivers: their slots and prices, names, regions, preferences and trucks, the
// rounds they drive on their own through the town (targets, collecting, waste centres, the trip home),
// their routes and truck models, what a round earns and costs, and the save part "AI helper data".
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Delegates.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Engine/Framework/TickableGameObject.h"
#include "Kelpmoor/Types/AIHelperRecords.h"
#include "Kelpmoor/Types/CompanyRecords.h"
#include "Kelpmoor/Types/FleetRecords.h"
#include "Kelpmoor/Types/VehicleType.h"

class ACollectibleItem;
class ASorvoVanPawn;
class ATruckYardBase;
class AWasteDropOffPointBase;
class UAIHelperSettings;
class UWorld;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnAIHelperSlotsChanged);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnAIHelperMessage, const FString&, Message, bool, bIsWarning);

// A premium perk's multipliers for one helper; 1 each without a perk.
struct FAIHelperPerkMultipliers
{
    float CruiseSpeedMult = 1.f;
    float CollectSecondsMult = 1.f;
    float FuelUseMult = 1.f;
};

class UAIHelperSubsystem : public UGameInstanceSubsystem, public FTickableGameObject
{
    KP_CLASS(UAIHelperSubsystem, UGameInstanceSubsystem)

public:
    // Slots were added, a truck was taken away, or a driver's name changed.
    FOnAIHelperSlotsChanged OnSlotsChanged;
    // One line for the player; warnings show in amber.
    FOnAIHelperMessage OnHelperMessage;

    // In hiring order; the order is also the index of the premium helper perks.
    TArray<FAIHelperSlot> Slots;
    // The id of the next hired slot: 1 after loading, then above every loaded id.
    int32 NextSlotId = 1;
    // Set at the end of Initialize; the subsystem ticks only while it is set.
    bool bInitialized = false;

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;
    void Tick(float DeltaTime) override;
    bool IsTickable() const override;

    // ---- Slots, hiring and naming ----
    int32 GetSlotCount() const { return Slots.Num(); }
    int32 GetMaxSlots() const;
    float GetNextSlotCost() const;
    bool CanPurchaseSlot(FString& OutReason) const;
    bool PurchaseSlot(FString& OutReason);
    FAIHelperSlot* FindSlot(int32 SlotId);
    const FAIHelperSlot* FindSlot(int32 SlotId) const;
    void GetAvailableRegions(TArray<FName>& OutRegions) const;
    FName GetHelperRegion(const FAIHelperSlot& Slot) const;
    bool SetHelperRegion(int32 SlotId, FName RegionId, FString& OutReason);
    bool SetPreference(int32 SlotId, EAIHelperPreference Preference, EWasteType Type, FString& OutReason);
    bool RenameHelper(int32 SlotId, const FString& NewName, FString& OutReason);
    // The Truck Yard's retrieval point; false without a Truck Yard.
    bool GetYardLocation(FVector& OutLocation) const;
    static FText GetPhaseText(EAIHelperPhase Phase);
    static FText GetStatusText(EAIHelperStatus Status);
    // A parked helper with a truck that can run a courier job, or -1 with the reason.
    int32 FindFreeHelper(FString& OutReason) const;
    bool SetCourierRun(int32 SlotId, bool bOnRun, const FString& TaskText);
    // Writes every helper's state to the log.
    void DumpStatus() const;
    // Testing aid: trucks that are out go back to the fleet, every slot is removed and the empty list saved.
    void ResetHelpers();

    // ---- Trucks and capacities ----
    void GetEligibleTrucks(int32 SlotId, TArray<FFleetVehicleData>& OutTrucks) const;
    bool AssignTruck(int32 SlotId, const FGuid& VehicleId, FString& OutReason);
    void GetCarryableWasteTypes(int32 SlotId, TArray<EWasteType>& OutTypes) const;
    static float GetTotalCapacityKg(const FAIHelperSlot& Slot);
    bool RefreshTruckCapacities(FAIHelperSlot& Slot) const;
    static float GetRemainingCapacityKg(const FAIHelperSlot& Slot, EWasteType Type);
    static bool CanHelperCarryType(const FAIHelperSlot& Slot, EWasteType Type);
    static bool IsHelperFull(const FAIHelperSlot& Slot);
    // The class default object of the vehicle class that stands for a type.
    static const ASorvoVanPawn* GetVehicleClassDefaults(EVehicleType Type);
    // Re-checks the trucks of parked helpers; bound to the fleet's OnFleetChanged.
    void HandleFleetChanged();

    // ---- Rounds ----
    bool StartHelper(int32 SlotId, FString& OutReason);
    bool RequestStop(int32 SlotId, FString& OutReason);
    bool ChooseStopOption(int32 SlotId, EAIHelperStopOption Option, FString& OutReason);

    // ---- Used by the rounds ----
    FAIHelperPerkMultipliers GetHelperPerkMultipliers(const FAIHelperSlot& Slot) const;
    ATruckYardBase* FindTruckYard() const;
    void SaveHelpers() const;
    void StepHelper(FAIHelperSlot& Slot, float DeltaSeconds);
    void ChooseHelperTarget(FAIHelperSlot& Slot);
    ACollectibleItem* FindNearestHelperTarget(const FAIHelperSlot& Slot) const;
    bool IsHelperTargetEligible(const FAIHelperSlot& Slot, const ACollectibleItem* Item) const;
    void StartHelperCollecting(FAIHelperSlot& Slot);
    void FinishHelperCollect(FAIHelperSlot& Slot);
    float CollectFromTarget(FAIHelperSlot& Slot, ACollectibleItem* Item);
    void SendHelperToWasteCenter(FAIHelperSlot& Slot);
    AWasteDropOffPointBase* FindWasteCenterForType(const FAIHelperSlot& Slot, EWasteType Type) const;
    void StopHelper(FAIHelperSlot& Slot);
    void ReturnHelperToYard(FAIHelperSlot& Slot, const FString& Reason);

    // ---- Routes, movement and the truck model ----
    void PlanHelperRoute(FAIHelperSlot& Slot, const FVector& Destination, const FString& Name, float ReachCm);
    bool FindRoadRoute(const FVector& Start, const FVector& End, TArray<FVector>& OutPoints) const;
    bool MoveHelperAlongRoute(FAIHelperSlot& Slot, float DeltaSeconds, float ArrivalRadius);
    void SnapHelperToGround(FVector& InOutLocation) const;
    void UpdateTruckProxy(FAIHelperSlot& Slot);

    // ---- Unloading, charges and parking ----
    void FinishHelperUnload(FAIHelperSlot& Slot);
    void ParkHelper(FAIHelperSlot& Slot);
    void UpdateHelperFuelAndCosts(FAIHelperSlot& Slot, float DeltaSeconds);
    bool SettleHelperCharges(FAIHelperSlot& Slot, bool bForce);
    bool ChargeHelper(FAIHelperSlot& Slot, float Amount, EExpenseType Type, const FString& Label,
                      float* OutCharged = nullptr);

    // ---- Console ----
    static void ConsoleAssign(const TArray<FString>& Words, UWorld* World);
    static void ConsoleDump(const TArray<FString>& Words, UWorld* World);
    static void ConsoleGo(const TArray<FString>& Words, UWorld* World);
    static void ConsoleHire(const TArray<FString>& Words, UWorld* World);
    static void ConsoleOnly(const TArray<FString>& Words, UWorld* World);
    static void ConsoleOption(const TArray<FString>& Words, UWorld* World);
    static void ConsoleReset(const TArray<FString>& Words, UWorld* World);
    static void ConsoleStop(const TArray<FString>& Words, UWorld* World);

protected:
    void LoadHelpers();
    // The game world of the game instance, or null.
    UWorld* GetGameWorld() const;
    void SendHelperMessage(const FString& Message, bool bIsWarning = false) const;
    // The helper's index in Slots, or -1.
    int32 IndexOfSlot(const FAIHelperSlot& Slot) const;
    // Another helper that is out drives to or collects this item.
    bool IsOtherHelpersTarget(const FAIHelperSlot& Slot, const AActor* Item) const;
    void DestroyTruckProxy(FAIHelperSlot& Slot);
};
