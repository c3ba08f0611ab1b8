#pragma once
// The company's fleet: its vehicles and trailers, the vehicle in use, the yard tier and the fleet's
// books of expenses and revenue per day.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/CompanyRecords.h"
#include "Kelpmoor/Types/FleetRecords.h"

class AController;
class ASorvoVanPawn;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnFleetChanged);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnDailyFinancialReport, const FDailyFinancialReport&, Report);

class UFleetManagementSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UFleetManagementSubsystem, UGameInstanceSubsystem)

public:
    static constexpr const TCHAR* FirstVehicleName = TEXT("Old Transit Van");

    FOnFleetChanged OnFleetChanged;
    FOnDailyFinancialReport OnDailyReport;

    TArray<FFleetVehicleData> Vehicles;
    TArray<FFleetTrailerData> Trailers;
    FGuid ActiveVehicleId;
    ETruckYardTier CurrentYardTier = ETruckYardTier::SmallYard;
    TArray<FCompanyExpense> CompanyExpense;
    TArray<FCompanyRevenue> CompanyRevenue;
    FDailyFinancialReport LatestDailyReport;
    FFleetVehicleData LoanedVehicle;
    // While a loan runs, the vehicle the player returns to afterwards.
    FGuid LoanReturnVehicleId;
    float LifetimeRevenue = 0.f;
    float LifetimeExpenses = 0.f;
    // The day the fleet books entries under.
    int32 CurrentDayNumber = 1;

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    // Sets up the player's fleet around the vehicle the game mode spawned for player 0: a new game's
    // first vehicle is "Old Transit Van"; a saved active vehicle of another class replaces the pawn.
    void InitializeStartingFleet(ASorvoVanPawn* ExistingDefaultPawn);
    // Replaces the controller's vehicle (the fleet's active one) by a new one of its class at NewTransform.
    bool RespawnActiveVehicleAt(AController* PlayerController, const FTransform& NewTransform, FString& OutReason);
    // Writes "fleet data" and "fleet trailers" through the save subsystem.
    void SaveFleet();
    // Reads the saved fleet; false when there is none.
    bool LoadFleet();

    bool GetVehicle(const FGuid& VehicleId, FFleetVehicleData& OutVehicle) const;
    bool GetActiveVehicle(FFleetVehicleData& OutVehicle) const { return GetVehicle(ActiveVehicleId, OutVehicle); }
    FGuid AddVehicle(const FFleetVehicleData& Vehicle);
    // A stored vehicle goes out with an AI helper (Deployed, no parking slot); the vehicle being driven and,
    // during a loan, the vehicle the player returns to are refused.
    bool DeployVehicleForAIHelper(const FGuid& VehicleId);
    bool ReturnVehicleFromAIHelper(const FGuid& VehicleId);
    // Stores a damage state with its tiers clamped to 0..1 and the impact side to -1..1.
    bool StoreDamageState(const FGuid& VehicleId, const FVehicleDamageState& State);
    void AddExpense(EExpenseType Type, float Amount, const FGuid& VehicleId, const FString& Description);
    // Added to the latest entry of that type on the same day, else appended.
    void AddRevenue(ERevenueType Type, float Amount, const FString& Description);

    bool IsLoanActive() const { return bLoanActive; }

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
    float GetLifetimeRevenue() const { return LifetimeRevenue; }
    float GetLifetimeExpenses() const { return LifetimeExpenses; }
    float GetLifetimeProfit() const { return LifetimeRevenue - LifetimeExpenses; }
    // Revenue minus expenses of today and the NumDays - 1 days before it.
    float GetProfitOverLastDays(int32 NumDays) const;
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
    ASorvoVanPawn* SpawnVehicleFor(const FFleetVehicleData& Vehicle, const FTransform& Transform, UClass* FallbackClass);

    FTransform LoanReturnTransform = FTransform::Identity;
    bool bLoanActive = false;
    int32 DayCounter = 1;
    int64 SaveRevision = 0;
    TMap<EUpgradeCategory, int32> LegacyTruckUpgrades;
    FDelegateHandle SaveRequestedHandle;
};
