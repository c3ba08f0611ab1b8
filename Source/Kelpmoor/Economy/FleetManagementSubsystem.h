#pragma once
// The company's fleet: one record per owned vehicle and trailer, the vehicle the player drives, those
// parked at the truck yard, left out on the map or out with an AI helper, the vehicle borrowed for a job,
// the yard tier, and the fleet's books of expenses and revenue per day. It survives level changes; the
// vehicle pawns do not, and it puts them back into every world that starts.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Engine/Framework/TimerManager.h"
#include "Kelpmoor/Types/CompanyRecords.h"
#include "Kelpmoor/Types/FleetRecords.h"

class AController;
class ASorvoVanPawn;
class UTruckYardSettings;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnFleetChanged);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnDailyFinancialReport, const FDailyFinancialReport&, Report);

class UFleetManagementSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UFleetManagementSubsystem, UGameInstanceSubsystem)

public:
    static constexpr const TCHAR* FirstVehicleName = TEXT("Old Transit Van");
    // A vehicle name keeps at most this many characters.
    static constexpr int32 MaxVehicleNameLength = 40;

    FOnFleetChanged OnFleetChanged;
    FOnDailyFinancialReport OnDailyReport;

    // The owned vehicles in order of acquisition.
    TArray<FFleetVehicleData> Vehicles;
    // The vehicle the player drives; during a loan the borrowed vehicle's id.
    FGuid ActiveVehicleId;
    TArray<FFleetTrailerData> Trailers;
    ETruckYardTier CurrentYardTier = ETruckYardTier::SmallYard;
    TArray<FCompanyExpense> ExpenseHistory;
    TArray<FCompanyRevenue> RevenueHistory;
    FDailyFinancialReport LatestDailyReport;
    TWeakObjectPtr<ASorvoVanPawn> BoundActiveVehiclePawn;
    // The borrowed vehicle's record while a loan runs.
    FFleetVehicleData LoanedVehicle;
    // While a loan runs, the own vehicle left behind for it.
    FGuid LoanReturnVehicleId;
    // The day bookings and LastUsedDay use.
    int32 CurrentDayNumber = 1;

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    // ---- Records and the pawns that stand for them ----
    void CaptureVehicleState(ASorvoVanPawn* Pawn, FFleetVehicleData& Record) const;
    void ApplyRecordToPawn(const FFleetVehicleData& Record, ASorvoVanPawn* Pawn) const;

    TArray<FFleetVehicleData> GetAllVehicles() const { return Vehicles; }
    TArray<FFleetTrailerData> GetAllTrailers() const { return Trailers; }
    // The record of an owned vehicle, or of the borrowed one during a loan.
    bool GetVehicleData(const FGuid& VehicleId, FFleetVehicleData& OutVehicle) const;
    bool GetActiveVehicleData(FFleetVehicleData& OutVehicle) const { return GetVehicleData(ActiveVehicleId, OutVehicle); }
    FGuid GetActiveVehicleId() const { return ActiveVehicleId; }
    // Records with status Active: the driven vehicle and those left on the map.
    int32 GetActiveVehicleCount() const;
    // The first vehicle left out on the map with a live pawn; zero when none.
    FGuid GetOtherActiveVehicleId() const;
    bool IsVehicleLeftOnMap(const FGuid& VehicleId) const;
    ASorvoVanPawn* GetVehiclePawn(const FGuid& VehicleId) const;
    float GetVehicleCondition(const FGuid& VehicleId) const;
    bool GetVehicleDamageState(const FGuid& VehicleId, FVehicleDamageState& OutState) const;
    bool GetAttachedTrailer(const FGuid& VehicleId, FFleetTrailerData& OutTrailer) const;
    int32 GetFreeTrailerCount(ETrailerType Type) const;
    float GetFleetValue() const;
    ETruckYardTier GetCurrentYardTier() const { return CurrentYardTier; }
    bool IsVehicleLoanActive() const { return bLoanActive; }
    FGuid GetLoanedVehicleId() const { return bLoanActive ? LoanedVehicle.VehicleId : FGuid(); }
    FGuid GetLoanReturnVehicleId() const { return bLoanActive ? LoanReturnVehicleId : FGuid(); }

    // ---- State setters for other systems (none spends money) ----
    bool SetVehicleDeployed(const FGuid& VehicleId, bool bDeployed);
    void SetVehicleFuel(const FGuid& VehicleId, float NewFuel);
    bool SetVehicleDamageState(const FGuid& VehicleId, const FVehicleDamageState& State);
    bool SetVehicleParkedAtMechanic(const FGuid& VehicleId, bool bParked);
    // The name is trimmed, loses control characters and keeps at most 40 characters; an empty result is refused.
    bool RenameVehicle(const FGuid& VehicleId, const FString& NewName);
    void HandleActiveVehicleUpgradesChanged(EUpgradeCategory Category, const FString& TierName);
    void HandleActiveVehicleDamageChanged();

    // ---- Level start and saving ----
    void InitializeStartingFleet(ASorvoVanPawn* ExistingDefaultPawn);
    // The player leaves the career for the main menu: its next level start puts the van back where it was
    // last driven (it is saved as they go), not at the level's start.
    void ReturnToSavedPlaceOnNextStart() { bReturnToSavedPlace = true; }
    // Puts the continued career's van back where it was saved, unless it has been placed elsewhere (a fast
    // travel in the level's first second) since PlacementsBefore was read.
    void PlaceActiveVehicleAtLastDriven(TWeakObjectPtr<ASorvoVanPawn> Pawn, FTransform LastDriven, int32 PlacementsBefore);
    void RespawnLeftVehicles(ASorvoVanPawn* ActivePawn);
    // Writes "fleet data" and "fleet trailers" through the save subsystem.
    void SaveFleet();

    // ---- Taking out, switching and respawning ----
    bool ActivateVehicle(const FGuid& TargetVehicleId, AController* PlayerController, const FTransform& RetrievalTransform,
                         bool bReturnCurrentToYard, FString& OutReason);
    bool SwitchActiveVehicle(const FGuid& TargetVehicleId, AController* PlayerController,
                             const FTransform& RetrievalTransform, FString& OutReason);
    bool DriveActiveVehicle(const FGuid& TargetVehicleId, AController* PlayerController, bool bReturnCurrentToYard,
                            FString& OutReason);
    // Replaces the driven pawn by a fresh one of its class at NewTransform.
    bool RespawnActiveVehicleAt(AController* PlayerController, const FTransform& NewTransform, FString& OutReason);
    bool ReturnLeftVehicleToYard(const FGuid& VehicleId);
    bool SetVehicleTrailerAttached(const FGuid& VehicleId, bool bAttach, AController* PlayerController, FString& OutReason);
    void BindActiveVehiclePawn(ASorvoVanPawn* Pawn);

    // ---- Buying, selling, lending and yard space ----
    bool HasFreeYardSpace(FString& OutReason) const;
    int32 GetVehicleCapacity() const;
    bool CanPurchaseVehicle(EVehicleType Type, FString& OutReason) const;
    bool PurchaseVehicle(EVehicleType Type, FString& OutReason);
    bool CanPurchaseTrailer(ETrailerType Type, FString& OutReason) const;
    bool PurchaseTrailer(ETrailerType Type, FString& OutReason);
    bool SellVehicle(const FGuid& VehicleId, FString& OutReason);
    bool SellTrailer(ETrailerType Type, FString& OutReason);
    // A vehicle given free of charge (the rescue vehicle), with no capacity check.
    FGuid AddStoredVehicle(EVehicleType Type);
    FGuid AddPremiumVehicle(EVehicleType Type, FName PremiumVariantId, const FString& Name, FString& OutReason);
    bool ExpandTruckYard(FString& OutReason);
    bool BeginVehicleLoan(EVehicleType Type, AController* PlayerController, const FTransform& SpawnTransform,
                          FString& OutReason);
    bool EndVehicleLoan(AController* PlayerController, FString& OutReason);

    // Older names of the bookings below: the same entries, through the same merging.
    void AddExpense(EExpenseType Type, float Amount, const FGuid& VehicleId, const FString& Description)
    {
        RecordExpense(Type, Amount, VehicleId, Description);
    }
    void AddRevenue(ERevenueType Type, float Amount, const FString& Description)
    {
        RecordRevenueNoVehicle(Type, Amount, Description);
    }

    // ---- The fleet's accounts: bookings by day, the daily report, service, recharging and helper wear ----
    // Bookings never move money: the caller charges or pays through the funds and books here as well.
    // One expense entry per day, type and vehicle; one revenue entry per day and type.
    void RecordExpense(EExpenseType Type, float Amount, const FGuid& VehicleId, const FString& Description);
    // Credits the active vehicle's earnings too.
    void RecordRevenue(ERevenueType Type, float Amount, const FString& Description);
    void RecordRevenueNoVehicle(ERevenueType Type, float Amount, const FString& Description);
    void RecordRevenueInternal(ERevenueType Type, float Amount, const FString& Description, bool bCreditActiveVehicle);
    // An AI helper's results for its vehicle (nothing else changes, nothing is saved).
    void AddVehicleEarnings(const FGuid& VehicleId, float Earnings, float OperatingCosts);
    // Closes the books of the current day (broadcast as a daily report), moves on to NewDayNumber and
    // keeps that day and the 31 before it.
    void AdvanceFleetDay(int32 NewDayNumber);
    const FDailyFinancialReport& GetLatestDailyReport() const { return LatestDailyReport; }
    // The price of servicing the vehicle back to full condition.
    float GetServiceCost(const FGuid& VehicleId) const;
    bool ServiceVehicle(const FGuid& VehicleId, FString& OutReason);
    // Charges a parked electric vehicle at the yard, as far as the funds go.
    bool RechargeVehicle(const FGuid& VehicleId, FString& OutReason);
    // Wear of a vehicle driven by an AI helper.
    void ApplyVehicleWear(const FGuid& VehicleId, float Amount);
    // Upgrades at the truck yard's workshop cost this times their price (1 - discount, never below 0).
    float GetUpgradeDiscountMultiplier() const;
    static float ComputeUpgradeDiscountMultiplier(float DiscountPercent, float AnnexDiscountMultiplier);

protected:
    FFleetVehicleData* FindVehicle(const FGuid& VehicleId);
    const FFleetVehicleData* FindVehicle(const FGuid& VehicleId) const;
    int32 FindVehicleIndex(const FGuid& VehicleId) const;
    // LoanedVehicle during a loan when the ids match, else the Vehicles entry.
    FFleetVehicleData* FindActiveVehicleRecord();
    FString CurrentMapName() const;
    // A pawn of the record type's class at Transform (scale 1), adjusted out of overlaps.
    ASorvoVanPawn* SpawnVehiclePawn(EVehicleType Type, const FTransform& Transform, bool bDeferred = false) const;
    void StashPreviousVehicle(ASorvoVanPawn* PreviousPawn, int32 PreviousIndex, bool bReturnToYard);
    void LeaveVehicleOnMap(ASorvoVanPawn* Pawn, FFleetVehicleData& Record);
    // Ends a running loan before a switch; false with its reason when that fails.
    bool EndLoanBeforeSwitch(AController* PlayerController, FString& OutReason);
    // Ends a running loan ahead of a switch; false when it could not end. bOutSwitched when the vehicle
    // brought back is the target itself, so the switch is already done.
    bool EndLoanForSwitch(const FGuid& TargetVehicleId, AController* PlayerController, FString& OutReason,
                          bool& bOutSwitched);
    FFleetVehicleData MakeNewRecord(EVehicleType Type, const TCHAR* NameWithoutSettings) const;
    void HandleSaveRequested();
    void NotifyFleetChanged() { OnFleetChanged.Broadcast(); }

    TMap<FGuid, TWeakObjectPtr<ASorvoVanPawn>> SpawnedVehiclePawns;
    FTransform LoanReturnTransform = FTransform::Identity;
    bool bLoanActive = false;
    FTimerHandle PlaceAtLastDrivenTimer;
    bool bReturnToSavedPlace = false;
    FDelegateHandle SaveRequestedHandle;
};
