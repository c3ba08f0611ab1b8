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
    // Closes the books of the current day (broadcast as a daily report) and moves on to Day.
    void AdvanceFleetDay(int32 Day);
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
