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
#include "Engine/Framework/ActorIterator.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Vehicle/VehicleWearComponent.h"
#include "Kelpmoor/Vehicle/VehicleWearSettings.h"

#include <cmath>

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

// ---- The fleet's accounts -------------------------------------------------------------------------------

namespace
{
// The vehicle's live condition when its pawn is in the world, else its record's.
float FleetAccountsCondition(const UWorld* World, const FFleetVehicleData& Record)
{
    if (World)
        for (TActorIterator<ASorvoVanPawn> It(World); It; ++It)
            if (It->GetVehicleId() == Record.VehicleId && It->Wear) return It->Wear->GetCondition();
    return Record.CurrentCondition;
}

float FleetAccountsRepairMultiplier(EVehicleType)
{
    return 1.f;
}

// The yard's price of one unit of charge and its workshop's upgrade discount (percent).
float FleetAccountsChargePricePerUnit()
{
    return 0.6f;
}

float FleetAccountsUpgradeDiscountPercent()
{
    return 10.f;
}

bool FleetAccountsIsElectric(EVehicleType Type)
{
    return Type == EVehicleType::ElectricVan || Type == EVehicleType::ElectricSorvoTruck || Type == EVehicleType::ElectricHauler ||
           Type == EVehicleType::ElectricSweeper;
}
} // namespace

void UFleetManagementSubsystem::RecordExpense(EExpenseType Type, float Amount, const FGuid& VehicleId, const FString& Description)
{
    if (!(Amount > 0.f)) return;
    FCompanyExpense* Entry = nullptr;
    for (int32 Index = CompanyExpense.Num() - 1; Index >= 0 && CompanyExpense[Index].DayNumber == CurrentDayNumber; --Index)
    {
        if (CompanyExpense[Index].Type == Type && CompanyExpense[Index].VehicleId == VehicleId)
        {
            Entry = &CompanyExpense[Index];
            break;
        }
    }
    if (!Entry)
    {
        Entry = &CompanyExpense.AddDefaulted_GetRef();
        Entry->Type = Type;
        Entry->VehicleId = VehicleId;
        Entry->Amount = 0.f;
        Entry->DayNumber = CurrentDayNumber;
        Entry->Location = TEXT("Company Truck Yard");
    }
    Entry->Amount += Amount;
    Entry->Description = Description;
    LifetimeExpenses += Amount;
    if (VehicleId.IsValid())
        if (FFleetVehicleData* Vehicle = FindVehicle(VehicleId)) Vehicle->TotalOperatingCosts += Amount;
}

void UFleetManagementSubsystem::RecordRevenue(ERevenueType Type, float Amount, const FString& Description)
{
    RecordRevenueInternal(Type, Amount, Description, true);
}

void UFleetManagementSubsystem::RecordRevenueNoVehicle(ERevenueType Type, float Amount, const FString& Description)
{
    RecordRevenueInternal(Type, Amount, Description, false);
}

void UFleetManagementSubsystem::RecordRevenueInternal(ERevenueType Type, float Amount, const FString& Description,
                                                      bool bCreditActiveVehicle)
{
    if (!(Amount > 0.f)) return;
    FCompanyRevenue* Entry = nullptr;
    for (int32 Index = CompanyRevenue.Num() - 1; Index >= 0 && CompanyRevenue[Index].DayNumber == CurrentDayNumber; --Index)
    {
        if (CompanyRevenue[Index].Type == Type)
        {
            Entry = &CompanyRevenue[Index];
            break;
        }
    }
    if (!Entry)
    {
        Entry = &CompanyRevenue.AddDefaulted_GetRef();
        Entry->Type = Type;
        Entry->Amount = 0.f;
        Entry->DayNumber = CurrentDayNumber;
    }
    Entry->Amount += Amount;
    Entry->Description = Description;
    LifetimeRevenue += Amount;
    if (bCreditActiveVehicle && ActiveVehicleId.IsValid())
        if (FFleetVehicleData* Vehicle = FindVehicle(ActiveVehicleId)) Vehicle->TotalEarnings += Amount;
}

void UFleetManagementSubsystem::AddVehicleEarnings(const FGuid& VehicleId, float Earnings, float OperatingCosts)
{
    FFleetVehicleData* Vehicle = FindVehicle(VehicleId);
    if (!Vehicle) return;
    Vehicle->TotalEarnings += Earnings;
    Vehicle->TotalOperatingCosts += OperatingCosts;
}

void UFleetManagementSubsystem::AdvanceFleetDay(int32 NewDayNumber)
{
    FDailyFinancialReport Report;
    Report.DayNumber = CurrentDayNumber;
    for (const FCompanyRevenue& Revenue : CompanyRevenue)
    {
        if (Revenue.DayNumber != CurrentDayNumber) continue;
        Report.RevenueByType.FindOrAdd(Revenue.Type) += Revenue.Amount;
        Report.TotalRevenue += Revenue.Amount;
    }
    for (const FCompanyExpense& Expense : CompanyExpense)
    {
        if (Expense.DayNumber != CurrentDayNumber) continue;
        Report.ExpenseByType.FindOrAdd(Expense.Type) += Expense.Amount;
        Report.TotalExpenses += Expense.Amount;
    }
    Report.NetProfit = Report.TotalRevenue - Report.TotalExpenses;
    LatestDailyReport = Report;
    OnDailyReport.Broadcast(LatestDailyReport);
    CurrentDayNumber = NewDayNumber;
    DayCounter = NewDayNumber;
    const int32 Oldest = CurrentDayNumber - 31;
    CompanyExpense.RemoveAll([Oldest](const FCompanyExpense& Entry) { return Entry.DayNumber < Oldest; });
    CompanyRevenue.RemoveAll([Oldest](const FCompanyRevenue& Entry) { return Entry.DayNumber < Oldest; });
    SaveFleet();
}

float UFleetManagementSubsystem::GetProfitOverLastDays(int32 NumDays) const
{
    const int32 After = CurrentDayNumber - NumDays;
    float Profit = 0.f;
    for (const FCompanyRevenue& Revenue : CompanyRevenue)
        if (Revenue.DayNumber > After) Profit += Revenue.Amount;
    for (const FCompanyExpense& Expense : CompanyExpense)
        if (Expense.DayNumber > After) Profit -= Expense.Amount;
    return Profit;
}

float UFleetManagementSubsystem::GetServiceCost(const FGuid& VehicleId) const
{
    if (!VehicleId.IsValid()) return 0.f;
    const FFleetVehicleData* Record =
        Vehicles.FindByPredicate([&VehicleId](const FFleetVehicleData& V) { return V.VehicleId == VehicleId; });
    if (!Record && bLoanActive && LoanedVehicle.VehicleId == VehicleId) Record = &LoanedVehicle;
    if (!Record) return 0.f;
    const UVehicleWearSettings* Wear = GetDefault<UVehicleWearSettings>();
    const float PerPoint = Wear ? Wear->ServiceCostPerPoint : 0.f;
    const float Missing = FMath::Max(100.f - FleetAccountsCondition(GetWorld(), *Record), 0.f);
    return std::floor(FleetAccountsRepairMultiplier(Record->VehicleType) * (Missing * PerPoint) + 0.5f);
}

bool UFleetManagementSubsystem::ServiceVehicle(const FGuid& VehicleId, FString& OutReason)
{
    FFleetVehicleData* Vehicle = FindVehicle(VehicleId);
    if (!Vehicle)
    {
        OutReason = TEXT("Unknown vehicle.");
        return false;
    }
    const float Price = GetServiceCost(VehicleId);
    if (!(Price > 0.f))
    {
        OutReason = TEXT("It doesn't need a service.");
        return false;
    }
    USorvoEconomySubsystem* Funds = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    if (!Funds || Price > Funds->GetFunds() + 0.0001f)
    {
        OutReason = TEXT("You can't afford the service.");
        return false;
    }
    const FString Description = FString::Printf(TEXT("Service: %s"), *Vehicle->VehicleName);
    Funds->AddCreditsWithCategory(-Price, ECompanyTransactionCategory::Repair, Description);
    RecordExpense(EExpenseType::Maintenance, Price, VehicleId, Description);
    Vehicle = FindVehicle(VehicleId);
    Vehicle->CurrentCondition = Vehicle->MaxCondition;
    if (const UWorld* World = GetWorld())
        for (TActorIterator<ASorvoVanPawn> It(World); It; ++It)
            if (It->GetVehicleId() == VehicleId && It->Wear) It->Wear->SetCondition(100.f);
    SaveFleet();
    OnFleetChanged.Broadcast();
    OutReason.Empty();
    return true;
}

bool UFleetManagementSubsystem::RechargeVehicle(const FGuid& VehicleId, FString& OutReason)
{
    FFleetVehicleData* Vehicle = FindVehicle(VehicleId);
    if (!Vehicle)
    {
        OutReason = TEXT("Unknown vehicle.");
        return false;
    }
    if (!FleetAccountsIsElectric(Vehicle->VehicleType))
    {
        OutReason = TEXT("Only electric vehicles can be recharged here -- this one takes fuel.");
        return false;
    }
    if (VehicleId == ActiveVehicleId)
    {
        OutReason = TEXT("Electric vehicles can only be recharged while parked -- switch to another vehicle first.");
        return false;
    }
    if (Vehicle->Status == EVehicleStatus::Deployed)
    {
        OutReason = TEXT("That vehicle is out on the road with an AI helper.");
        return false;
    }
    if (Vehicle->Status == EVehicleStatus::Active)
    {
        OutReason = TEXT("That vehicle is out on the map -- return it to the truck yard and park it to recharge it.");
        return false;
    }
    const float Missing = Vehicle->MaxFuel - Vehicle->CurrentFuel;
    if (Missing <= 0.0001f)
    {
        OutReason = TEXT("Battery is already full.");
        return false;
    }
    USorvoEconomySubsystem* Funds = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    if (!Funds)
    {
        OutReason = TEXT("Unable to charge for the recharge.");
        return false;
    }
    const float UnitPrice = FMath::Max(FleetAccountsChargePricePerUnit() * 1.f, 0.0001f);
    const float Units = FMath::Min(Funds->GetFunds() / UnitPrice, Missing);
    if (Units <= 0.0001f)
    {
        OutReason = TEXT("Not enough funds to recharge.");
        return false;
    }
    const float Cost = Units * UnitPrice;
    Funds->AddCreditsWithCategory(-Cost, ECompanyTransactionCategory::Fuel, FString::Printf(TEXT("Recharged %s"), *Vehicle->VehicleName));
    Vehicle = FindVehicle(VehicleId);
    Vehicle->TotalOperatingCosts += Cost;
    Vehicle->CurrentFuel = FMath::Min(Vehicle->CurrentFuel + Units, Vehicle->MaxFuel);
    SaveFleet();
    OnFleetChanged.Broadcast();
    OutReason.Empty();
    return true;
}

void UFleetManagementSubsystem::ApplyVehicleWear(const FGuid& VehicleId, float Amount)
{
    FFleetVehicleData* Vehicle = FindVehicle(VehicleId);
    const UVehicleWearSettings* Wear = GetDefault<UVehicleWearSettings>();
    if (!Vehicle || !(Amount > 0.f) || !Wear || !Wear->bWearEnabled) return;
    Vehicle->CurrentCondition = FMath::Max(Vehicle->CurrentCondition - Amount, 0.f);
    SaveFleet();
}

float UFleetManagementSubsystem::ComputeUpgradeDiscountMultiplier(float DiscountPercent, float AnnexDiscountMultiplier)
{
    return 1.f - FMath::Clamp(DiscountPercent * AnnexDiscountMultiplier, 0.f, 100.f) * 0.01f;
}

float UFleetManagementSubsystem::GetUpgradeDiscountMultiplier() const
{
    return ComputeUpgradeDiscountMultiplier(FleetAccountsUpgradeDiscountPercent(), 1.f);
}
