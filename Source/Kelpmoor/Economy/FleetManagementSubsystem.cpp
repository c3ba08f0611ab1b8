#include "Kelpmoor/Economy/FleetManagementSubsystem.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/Controller.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"

KP_BEGIN_CLASS(UFleetManagementSubsystem)
KP_PROPERTY(Vehicles, Plain)
KP_PROPERTY(Trailers, Plain)
KP_PROPERTY(ActiveVehicleId, Plain)
KP_PROPERTY(CurrentYardTier, Plain)
KP_PROPERTY(CompanyExpense, Plain)
KP_PROPERTY(CompanyRevenue, Plain)
KP_PROPERTY(LatestDailyReport, Plain)
KP_PROPERTY(LoanedVehicle, Plain)
KP_PROPERTY(LoanReturnVehicleId, Plain)
KP_PROPERTY(LifetimeRevenue, Plain)
KP_PROPERTY(LifetimeExpenses, Plain)
KP_PROPERTY(CurrentDayNumber, Plain)
KP_END_CLASS()

FFleetVehicleData* UFleetManagementSubsystem::FindVehicle(const FGuid& VehicleId)
{
    return Vehicles.FindByPredicate([&VehicleId](const FFleetVehicleData& V) { return V.VehicleId == VehicleId; });
}

bool UFleetManagementSubsystem::GetVehicle(const FGuid& VehicleId, FFleetVehicleData& OutVehicle) const
{
    const FFleetVehicleData* Found =
        Vehicles.FindByPredicate([&VehicleId](const FFleetVehicleData& V) { return V.VehicleId == VehicleId; });
    if (!Found)
    {
        return false;
    }
    OutVehicle = *Found;
    return true;
}

FGuid UFleetManagementSubsystem::AddVehicle(const FFleetVehicleData& Vehicle)
{
    FFleetVehicleData& Added = Vehicles.Add_GetRef(Vehicle);
    if (!Added.VehicleId.IsValid())
    {
        Added.VehicleId = FGuid::NewGuid();
    }
    OnFleetChanged.Broadcast();
    return Added.VehicleId;
}

ASorvoVanPawn* UFleetManagementSubsystem::SpawnVehicleFor(const FFleetVehicleData& Vehicle, const FTransform& Transform,
                                                         UClass* FallbackClass)
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return nullptr;
    }
    UClass* Class = GetDefault<UTruckYardSettings>()->GetVehicleClass(Vehicle.VehicleType);
    if (!Class)
    {
        Class = FallbackClass ? FallbackClass : ASorvoVanPawn::StaticClass();
    }
    ASorvoVanPawn* Pawn = Cast<ASorvoVanPawn>(World->SpawnActor(Class, &Transform));
    if (Pawn)
    {
        Pawn->VehicleType = Vehicle.VehicleType;
    }
    return Pawn;
}

void UFleetManagementSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    if (USorvoSaveSubsystem* Save = Collection.InitializeDependency<USorvoSaveSubsystem>())
    {
        SaveRequestedHandle = Save->OnSaveRequested.AddUObject(this, &UFleetManagementSubsystem::SaveFleet);
    }
}

void UFleetManagementSubsystem::Deinitialize()
{
    if (USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
    {
        Save->OnSaveRequested.Remove(SaveRequestedHandle);
    }
    Super::Deinitialize();
}

bool UFleetManagementSubsystem::LoadFleet()
{
    USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr;
    if (!Save)
    {
        return false;
    }
    TArray<FFleetVehicleData> LoadedVehicles;
    FGuid LoadedActive;
    ETruckYardTier LoadedTier = ETruckYardTier::SmallYard;
    TArray<FCompanyExpense> LoadedExpenses;
    TArray<FCompanyRevenue> LoadedRevenue;
    float LoadedRevenueTotal = 0.f;
    float LoadedExpenseTotal = 0.f;
    if (!Save->LoadFleetData(LoadedVehicles, LoadedActive, LoadedTier, LoadedExpenses, LoadedRevenue,
                             LoadedRevenueTotal, LoadedExpenseTotal))
    {
        return false;
    }
    Vehicles = LoadedVehicles;
    ActiveVehicleId = LoadedActive;
    CurrentYardTier = LoadedTier;
    CompanyExpense = LoadedExpenses;
    CompanyRevenue = LoadedRevenue;
    LifetimeRevenue = LoadedRevenueTotal;
    LifetimeExpenses = LoadedExpenseTotal;
    TArray<FFleetTrailerData> LoadedTrailers;
    if (Save->LoadFleetTrailers(LoadedTrailers))
    {
        Trailers = LoadedTrailers;
    }
    Save->LoadLegacyTruckUpgrades(LegacyTruckUpgrades);
    return true;
}

void UFleetManagementSubsystem::InitializeStartingFleet(ASorvoVanPawn* ExistingDefaultPawn)
{
    if (Vehicles.Num() == 0)
    {
        LoadFleet();
    }
    FFleetVehicleData* Active = FindVehicle(ActiveVehicleId);
    if (!Active)
    {
        Active = Vehicles.FindByPredicate([](const FFleetVehicleData& V) { return V.Status == EVehicleStatus::Active; });
    }
    if (!Active)
    {
        FFleetVehicleData First;
        First.VehicleId = FGuid::NewGuid();
        First.VehicleName = FirstVehicleName;
        First.VehicleType = ExistingDefaultPawn ? ExistingDefaultPawn->VehicleType : EVehicleType::StarterCollectionTruck;
        if (ExistingDefaultPawn && ExistingDefaultPawn->FuelComponent)
        {
            First.MaxFuel = ExistingDefaultPawn->FuelComponent->MaxFuel;
            First.CurrentFuel = ExistingDefaultPawn->FuelComponent->MaxFuel;
        }
        First.Status = EVehicleStatus::Active;
        First.LastUsedDay = DayCounter;
        Active = &Vehicles.Add_GetRef(First);
    }
    ActiveVehicleId = Active->VehicleId;
    Active->Status = EVehicleStatus::Active;

    if (ExistingDefaultPawn && ExistingDefaultPawn->VehicleType != Active->VehicleType)
    {
        const FFleetVehicleData Wanted = *Active;
        AController* Controller = ExistingDefaultPawn->GetController();
        if (ASorvoVanPawn* Replacement =
                SpawnVehicleFor(Wanted, ExistingDefaultPawn->GetActorTransform(), ExistingDefaultPawn->GetClass()))
        {
            if (Controller)
            {
                Controller->Possess(Replacement);
            }
            ExistingDefaultPawn->Destroy();
        }
    }
    OnFleetChanged.Broadcast();
}

bool UFleetManagementSubsystem::RespawnActiveVehicleAt(AController* PlayerController, const FTransform& NewTransform,
                                                       FString& OutReason)
{
    if (!PlayerController)
    {
        OutReason = TEXT("No controller to possess the vehicle with.");
        return false;
    }
    ASorvoVanPawn* OldPawn = PlayerController->GetPawn<ASorvoVanPawn>();
    if (!OldPawn || !ActiveVehicleId.IsValid())
    {
        OutReason = TEXT("No active vehicle to respawn.");
        return false;
    }
    const FFleetVehicleData* Active = FindVehicle(ActiveVehicleId);
    if (!Active)
    {
        OutReason = TEXT("Active vehicle not found in the fleet.");
        return false;
    }
    if (!GetWorld())
    {
        OutReason = TEXT("No world to spawn the vehicle in.");
        return false;
    }
    ASorvoVanPawn* NewPawn = SpawnVehicleFor(*Active, NewTransform, OldPawn->GetClass());
    if (!NewPawn)
    {
        OutReason = TEXT("Failed to respawn the vehicle.");
        return false;
    }
    PlayerController->Possess(NewPawn);
    OldPawn->Destroy();
    OnFleetChanged.Broadcast();
    return true;
}

void UFleetManagementSubsystem::AdvanceFleetDay(int32 Day)
{
    FDailyFinancialReport Report;
    Report.DayNumber = CurrentDayNumber;
    for (const FCompanyExpense& Expense : CompanyExpense)
    {
        if (Expense.DayNumber == CurrentDayNumber)
        {
            Report.ExpenseByType.FindOrAdd(Expense.Type) += Expense.Amount;
            Report.TotalExpenses += Expense.Amount;
        }
    }
    for (const FCompanyRevenue& Revenue : CompanyRevenue)
    {
        if (Revenue.DayNumber == CurrentDayNumber)
        {
            Report.RevenueByType.FindOrAdd(Revenue.Type) += Revenue.Amount;
            Report.TotalRevenue += Revenue.Amount;
        }
    }
    Report.NetProfit = Report.TotalRevenue - Report.TotalExpenses;
    LatestDailyReport = Report;
    OnDailyReport.Broadcast(LatestDailyReport);
    CurrentDayNumber = Day;
    DayCounter = Day;
}

void UFleetManagementSubsystem::SaveFleet()
{
    USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr;
    if (!Save)
    {
        return;
    }
    const TArray<FFleetVehicleData> Snapshot = Vehicles;
    Save->SaveFleetData(Snapshot, ActiveVehicleId, CurrentYardTier, CompanyExpense, CompanyRevenue, LifetimeRevenue,
                        LifetimeExpenses);
    Save->SaveFleetTrailers(Trailers);
    ++SaveRevision;
}

bool UFleetManagementSubsystem::DeployVehicleForAIHelper(const FGuid& VehicleId)
{
    if (VehicleId == ActiveVehicleId || (bLoanActive && VehicleId == LoanReturnVehicleId))
    {
        return false;
    }
    FFleetVehicleData* Vehicle = FindVehicle(VehicleId);
    if (!Vehicle || Vehicle->Status != EVehicleStatus::Stored)
    {
        return false;
    }
    Vehicle->Status = EVehicleStatus::Deployed;
    Vehicle->ParkingSlotIndex = -1;
    Vehicle->LastUsedDay = DayCounter;
    OnFleetChanged.Broadcast();
    return true;
}

bool UFleetManagementSubsystem::ReturnVehicleFromAIHelper(const FGuid& VehicleId)
{
    FFleetVehicleData* Vehicle = FindVehicle(VehicleId);
    if (!Vehicle || Vehicle->Status != EVehicleStatus::Deployed)
    {
        return false;
    }
    Vehicle->Status = EVehicleStatus::Stored;
    OnFleetChanged.Broadcast();
    return true;
}

bool UFleetManagementSubsystem::StoreDamageState(const FGuid& VehicleId, const FVehicleDamageState& State)
{
    FFleetVehicleData* Vehicle = FindVehicle(VehicleId);
    if (!Vehicle)
    {
        return false;
    }
    Vehicle->Damage = State.Clamped();
    return true;
}

void UFleetManagementSubsystem::AddExpense(EExpenseType Type, float Amount, const FGuid& VehicleId,
                                           const FString& Description)
{
    FCompanyExpense& Expense = CompanyExpense.AddDefaulted_GetRef();
    Expense.Type = Type;
    Expense.Amount = Amount;
    Expense.VehicleId = VehicleId;
    Expense.DayNumber = CurrentDayNumber;
    Expense.Description = Description;
    LifetimeExpenses += Amount;
}

void UFleetManagementSubsystem::AddRevenue(ERevenueType Type, float Amount, const FString& Description)
{
    FCompanyRevenue::AddToHistory(CompanyRevenue, Type, Amount, CurrentDayNumber, Description);
    LifetimeRevenue += Amount;
}
