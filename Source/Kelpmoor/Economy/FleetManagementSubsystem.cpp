/*
 * Keeps the company's vehicles and trailers as records and ties some of them to pawns in the
 * world. The driven vehicle's pawn is held in BoundActiveVehiclePawn, those of vehicles left on
 * the map in SpawnedVehiclePawns; a stored vehicle is only a record. Switching, respawning and
 * lending share one path: capture the old pawn into its record, bring up the other pawn, possess
 * it, bind it, then save and notify. Purchases, sales and services go through the economy and are
 * also booked in the fleet's own daily history, which AdvanceFleetDay sums up in a report.
 */
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/Controller.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/PrimitiveComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Audio/GameAudioSubsystem.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/PremiumShopSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Economy/TruckUpgradeSettings.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Vehicle/ContainerHaulageComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Engine/Framework/ActorIterator.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/Vehicle/VehicleDamageSettings.h"
#include "Kelpmoor/Vehicle/VehicleRecoveryComponent.h"
#include "Kelpmoor/Vehicle/VehicleWearComponent.h"
#include "Kelpmoor/Vehicle/VehicleWearSettings.h"

#include <cmath>

KP_BEGIN_CLASS(UFleetManagementSubsystem)
KP_PROPERTY(Vehicles, Plain)
KP_PROPERTY(ActiveVehicleId, Plain)
KP_PROPERTY(Trailers, Plain)
KP_PROPERTY(CurrentYardTier, Plain)
KP_PROPERTY(ExpenseHistory, Plain)
KP_PROPERTY(RevenueHistory, Plain)
KP_PROPERTY(LatestDailyReport, Plain)
KP_PROPERTY(LoanedVehicle, Plain)
KP_PROPERTY(LoanReturnVehicleId, Plain)
KP_END_CLASS()

namespace
{
const TCHAR* const FleetDeployedReason = TEXT("That truck is out on the road with an AI helper -- stop the helper first.");
const TCHAR* const FleetNoControllerReason = TEXT("No controller to possess the vehicle with.");
const TCHAR* const FleetNoFundsReason = TEXT("Unable to verify company funds.");

// Prices count as affordable up to the funds plus this much.
constexpr float FleetFundsTolerance = 0.0001f;

USorvoEconomySubsystem* FleetEconomy(const UGameInstance* Instance)
{
    return Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
}

FString FleetTypeName(EVehicleType Type, const TCHAR* NameWithoutSettings)
{
    const FString Name = UTruckYardSettings::GetVehicleTypeDisplayName(Type).ToString();
    return GetDefault<UTruckYardSettings>() ? Name : FString(NameWithoutSettings);
}

// Trimmed, without control characters, at most MaxChars characters (UTF-8 aware).
FString FleetCleanVehicleName(const FString& Raw, int32 MaxChars)
{
    const FString Trimmed = Raw.TrimStartAndEnd();
    std::string Out;
    int32 Chars = 0;
    // Works on bytes. Control characters are dropped, and a continuation byte (10xxxxxx) belongs
    // to a character that is already counted, so the cut falls only before a new character and
    // never splits one. With a limit of 3, "äbcd" becomes "äbc", which is four bytes.
    for (const char* P = *Trimmed; *P; ++P)
    {
        const unsigned char C = static_cast<unsigned char>(*P);
        if (C < 0x20 || C == 0x7F)
            continue;
        const bool bContinuation = (C & 0xC0) == 0x80;
        if (!bContinuation)
        {
            if (Chars == MaxChars)
                break;
            ++Chars;
        }
        Out.push_back(static_cast<char>(C));
    }
    // Trimmed again because the cut can leave a space at the end: "ab cd" with a limit of 3 gives
    // "ab " and then "ab".
    return FString(Out.c_str()).TrimStartAndEnd();
}

// Callers switch the collision of the old pawn off while its replacement spawns in the same place,
// and on again when the spawn fails. Null is accepted because they pass on the result of a cast
// unchecked.
void FleetSetPawnCollision(ASorvoVanPawn* Pawn, bool bEnabled)
{
    if (Pawn)
        Pawn->SetActorEnableCollision(bEnabled);
}

// A vehicle spawned while the level is still starting play starts now, so the record applied next is not
// undone by its own start (its tank filled, the legacy upgrades read).
void FleetStartPlay(ASorvoVanPawn* Pawn)
{
    // Play is started once only, and not on a pawn that is already being destroyed.
    if (Pawn && !Pawn->HasActorBegunPlay() && !Pawn->IsActorBeingDestroyed())
        Pawn->DispatchBeginPlay();
}

bool FleetGroundBelow(const UWorld* World, const FVector& Location, FName Tag)
{
    if (!World)
        return false;
    FHitResult Hit;
    const FCollisionObjectQueryParams Objects(ECC_WorldStatic);
    // The trace runs from 500 units above the place to 1000 below it, so a place slightly under
    // the surface still finds its ground. Only static world objects count: a vehicle standing
    // there is not ground.
    const FCollisionQueryParams Params(Tag);
    return World->LineTraceSingleByObjectType(Hit, Location + FVector(0.0, 0.0, 500.0),
                                              Location - FVector(0.0, 0.0, 1000.0), Objects, Params);
}
} // namespace

// ---- Subsystem ----

void UFleetManagementSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    if (USorvoSaveSubsystem* Save = Collection.InitializeDependency<USorvoSaveSubsystem>())
        SaveRequestedHandle = Save->OnSaveRequested.AddUObject(this, &UFleetManagementSubsystem::HandleSaveRequested);
}

void UFleetManagementSubsystem::Deinitialize()
{
    // An empty fleet is not written, so a shutdown before InitializeStartingFleet has loaded
    // anything cannot replace a saved fleet with nothing.
    if (Vehicles.Num() > 0)
        SaveFleet();
    if (USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
        Save->OnSaveRequested.Remove(SaveRequestedHandle);
    Super::Deinitialize();
}

void UFleetManagementSubsystem::HandleSaveRequested()
{
    // As in Deinitialize, a save request that comes before the fleet is loaded must not write an
    // empty one.
    if (Vehicles.Num() > 0)
        SaveFleet();
}

// ---- Lookups ----

FFleetVehicleData* UFleetManagementSubsystem::FindVehicle(const FGuid& VehicleId)
{
    // The pointer leads into the Vehicles array and holds only until a record is added or removed,
    // which is why several methods look the vehicle up again after spawning, possessing or booking
    // money.
    return Vehicles.FindByPredicate([&VehicleId](const FFleetVehicleData& V) { return V.VehicleId == VehicleId; });
}

const FFleetVehicleData* UFleetManagementSubsystem::FindVehicle(const FGuid& VehicleId) const
{
    return Vehicles.FindByPredicate([&VehicleId](const FFleetVehicleData& V) { return V.VehicleId == VehicleId; });
}

int32 UFleetManagementSubsystem::FindVehicleIndex(const FGuid& VehicleId) const
{
    // An unset id is never a match, even if a record had none.
    if (!VehicleId.IsValid())
        return INDEX_NONE;
    for (int32 Index = 0; Index < Vehicles.Num(); ++Index)
        if (Vehicles[Index].VehicleId == VehicleId)
            return Index;
    return INDEX_NONE;
}

FFleetVehicleData* UFleetManagementSubsystem::FindActiveVehicleRecord()
{
    if (!ActiveVehicleId.IsValid())
        return nullptr;
    // The borrowed vehicle has its record outside Vehicles, so FindVehicle alone would not find it
    // while it is being driven.
    if (bLoanActive && LoanedVehicle.VehicleId == ActiveVehicleId)
        return &LoanedVehicle;
    return FindVehicle(ActiveVehicleId);
}

FString UFleetManagementSubsystem::CurrentMapName() const
{
    const UWorld* World = GetWorld();
    // The prefix the editor puts before map names is removed, so a place saved in an editor
    // session matches the same map in a normal run.
    return World ? UWorld::RemovePIEPrefix(World->GetMapName()) : FString();
}

// ---- Record and pawn ----

void UFleetManagementSubsystem::CaptureVehicleState(ASorvoVanPawn* Pawn, FFleetVehicleData& Record) const
{
    if (!Pawn)
        return;
    // A component the pawn lacks leaves its part of the record at the last known value.
    // ApplyRecordToPawn is the way back; a value added to one of the two usually belongs in the
    // other as well.
    if (const UTruckFuelComponent* Fuel = Pawn->GetFuelComponent())
    {
        Record.CurrentFuel = Fuel->CurrentFuel;
        Record.MaxFuel = Fuel->MaxFuel;
    }
    if (const UVehicleDamageComponent* Damage = Pawn->GetDamageComponent())
        Record.Damage = Damage->GetDamageState();
    if (const UVehicleWearComponent* Wear = Pawn->Wear)
        Record.CurrentCondition = Wear->GetCondition();
    if (const UCollectionComponent* Cargo = Pawn->GetCollectionComponent())
        Record.CargoLoads = Cargo->GetCargoLoads();
    if (const UTruckUpgradeComponent* Upgrades = Pawn->GetUpgradeComponent())
    {
        // The map is built anew from the catalogue, so an upgrade that is no longer installed does
        // not linger in the record. A negative tier means there is nothing to store for that
        // category.
        Record.UpgradeTierByCategory.Empty();
        if (const UTruckUpgradeSettings* Catalogue = GetDefault<UTruckUpgradeSettings>())
        {
            for (const FTruckUpgradeCategoryDefinition& Category : Catalogue->Categories)
            {
                const int32 Tier = Upgrades->GetCurrentTierIndex(Category.Category);
                if (Tier >= 0)
                    Record.UpgradeTierByCategory.Add(Category.Category, Tier);
            }
        }
    }
}

void UFleetManagementSubsystem::ApplyRecordToPawn(const FFleetVehicleData& Record, ASorvoVanPawn* Pawn) const
{
    if (!Pawn)
        return;
    Pawn->VehicleId = Record.VehicleId;
    if (const UPremiumShopSubsystem* Premium =
            GetGameInstance() ? GetGameInstance()->GetSubsystem<UPremiumShopSubsystem>() : nullptr)
        Premium->ApplyVariantAndLivery(Record.VehicleType, Record.PremiumVariantId, Pawn);
    if (UTruckUpgradeComponent* Upgrades = Pawn->GetUpgradeComponent())
        Upgrades->RestoreInstalledTiers(Record.UpgradeTierByCategory);
    if (UTruckFuelComponent* Fuel = Pawn->GetFuelComponent())
        Fuel->SetCurrentFuel(Record.CurrentFuel);
    if (UVehicleDamageComponent* Damage = Pawn->GetDamageComponent())
    {
        Damage->SetDamageState(Record.Damage);
        const UVehicleDamageSettings* DamageSettings = GetDefault<UVehicleDamageSettings>();
        // New damage is held off for a while after the stored state is set, because several
        // callers place the pawn 20 to 30 units above the ground and it still has to drop onto its
        // wheels.
        Damage->SuppressDamageFor(DamageSettings ? DamageSettings->SettleGraceSeconds : 0.f);
    }
    if (UVehicleWearComponent* Wear = Pawn->Wear)
        Wear->SetCondition(Record.CurrentCondition);
    if (UCollectionComponent* Cargo = Pawn->GetCollectionComponent())
        Cargo->RestoreCargoLoads(Record.CargoLoads);
    // The coupling is kept with the trailer, not with the vehicle, so it is looked up here each
    // time a pawn is set up. The id must be valid because free trailers carry an unset id, and a
    // vehicle without one would seem to pull the first of them.
    const bool bTrailer =
        Record.VehicleId.IsValid() &&
        Trailers.ContainsByPredicate([&Record](const FFleetTrailerData& T) { return T.AttachedVehicleId == Record.VehicleId; });
    Pawn->SetTrailerAttached(bTrailer);
}

ASorvoVanPawn* UFleetManagementSubsystem::SpawnVehiclePawn(EVehicleType Type, const FTransform& Transform,
                                                           bool bDeferred) const
{
    UWorld* World = GetWorld();
    if (!World)
        return nullptr;
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    UClass* Class = Settings ? Settings->GetVehicleClass(Type) : nullptr;
    // A type without a class of its own gets the base van, but a configured class that is not a
    // van is refused with null.
    if (!Class)
        Class = ASorvoVanPawn::StaticClass();
    if (!Class->IsChildOf(ASorvoVanPawn::StaticClass()))
        return nullptr;
    FTransform At = Transform;
    // Only place and rotation are taken from the caller's transform; a scale that came along with
    // it would resize the vehicle.
    At.SetScale3D(FVector(1.0, 1.0, 1.0));
    FActorSpawnParameters Params;
    // The pawn is moved aside if something blocks the spot, and spawned even if that does not
    // help, so a tight place does not make a switch fail.
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
    Params.bDeferConstruction = bDeferred;
    ASorvoVanPawn* Pawn = Cast<ASorvoVanPawn>(World->SpawnActor(Class, &At, Params));
    // A deferred pawn is not finished yet. Its caller sets what it needs, calls FinishSpawning and
    // then starts play itself.
    if (Pawn && !bDeferred)
        FleetStartPlay(Pawn);
    return Pawn;
}

// ---- Queries ----

bool UFleetManagementSubsystem::GetVehicleData(const FGuid& VehicleId, FFleetVehicleData& OutVehicle) const
{
    if (!VehicleId.IsValid())
        return false;
    // Owned vehicles are searched first, then the borrowed one. When neither matches, OutVehicle
    // keeps what the caller put there.
    if (const FFleetVehicleData* Found = FindVehicle(VehicleId))
    {
        OutVehicle = *Found;
        return true;
    }
    if (bLoanActive && LoanedVehicle.VehicleId == VehicleId)
    {
        OutVehicle = LoanedVehicle;
        return true;
    }
    return false;
}

int32 UFleetManagementSubsystem::GetActiveVehicleCount() const
{
    int32 Count = 0;
    // The borrowed vehicle is not in Vehicles and so does not count, but the own vehicle left
    // behind for it does.
    for (const FFleetVehicleData& Vehicle : Vehicles)
        Count += Vehicle.Status == EVehicleStatus::Active ? 1 : 0;
    return Count;
}

FGuid UFleetManagementSubsystem::GetOtherActiveVehicleId() const
{
    for (const FFleetVehicleData& Vehicle : Vehicles)
    {
        if (!Vehicle.VehicleId.IsValid() || Vehicle.VehicleId == ActiveVehicleId || Vehicle.Status != EVehicleStatus::Active)
            continue;
        // A record can be active although its pawn is gone. Such a vehicle is passed over, so the
        // id returned belongs to one that can be driven.
        const TWeakObjectPtr<ASorvoVanPawn>* Pawn = SpawnedVehiclePawns.Find(Vehicle.VehicleId);
        if (Pawn && Pawn->IsValid())
            return Vehicle.VehicleId;
    }
    return FGuid();
}

bool UFleetManagementSubsystem::IsVehicleLeftOnMap(const FGuid& VehicleId) const
{
    if (!VehicleId.IsValid() || VehicleId == ActiveVehicleId)
        return false;
    const FFleetVehicleData* Vehicle = FindVehicle(VehicleId);
    // Goes by the record alone. ActivateVehicle tidies up records whose pawn is gone, so before
    // that this can be true for a vehicle that no longer stands anywhere.
    return Vehicle && Vehicle->Status == EVehicleStatus::Active;
}

ASorvoVanPawn* UFleetManagementSubsystem::GetVehiclePawn(const FGuid& VehicleId) const
{
    if (!VehicleId.IsValid())
        return nullptr;
    // The driven pawn is held in its own pointer, since DriveActiveVehicle takes it out of
    // SpawnedVehiclePawns.
    if (VehicleId == ActiveVehicleId)
        return BoundActiveVehiclePawn.Get();
    const TWeakObjectPtr<ASorvoVanPawn>* Pawn = SpawnedVehiclePawns.Find(VehicleId);
    return Pawn ? Pawn->Get() : nullptr;
}

float UFleetManagementSubsystem::GetVehicleCondition(const FGuid& VehicleId) const
{
    // The pawn comes before the record because the record is only refreshed at a capture and may
    // lag behind. A vehicle nobody knows reads as 100.
    if (const ASorvoVanPawn* Pawn = GetVehiclePawn(VehicleId))
        if (Pawn->Wear)
            return Pawn->Wear->GetCondition();
    FFleetVehicleData Record;
    return GetVehicleData(VehicleId, Record) ? Record.CurrentCondition : 100.f;
}

bool UFleetManagementSubsystem::GetVehicleDamageState(const FGuid& VehicleId, FVehicleDamageState& OutState) const
{
    if (const ASorvoVanPawn* Pawn = GetVehiclePawn(VehicleId))
    {
        // The live state comes first here too; the record answers when there is no pawn or it has
        // no damage component.
        if (const UVehicleDamageComponent* Damage = Pawn->GetDamageComponent())
        {
            OutState = Damage->GetDamageState();
            return true;
        }
    }
    FFleetVehicleData Record;
    if (!GetVehicleData(VehicleId, Record))
        return false;
    OutState = Record.Damage;
    return true;
}

bool UFleetManagementSubsystem::GetAttachedTrailer(const FGuid& VehicleId, FFleetTrailerData& OutTrailer) const
{
    // Free trailers have an unset AttachedVehicleId, so without this check an unset vehicle id
    // would return the first free trailer as coupled.
    if (!VehicleId.IsValid())
        return false;
    const FFleetTrailerData* Found =
        Trailers.FindByPredicate([&VehicleId](const FFleetTrailerData& T) { return T.AttachedVehicleId == VehicleId; });
    if (!Found)
        return false;
    OutTrailer = *Found;
    return true;
}

int32 UFleetManagementSubsystem::GetFreeTrailerCount(ETrailerType Type) const
{
    int32 Count = 0;
    for (const FFleetTrailerData& Trailer : Trailers)
        Count += Trailer.TrailerType == Type && !Trailer.AttachedVehicleId.IsValid() ? 1 : 0;
    return Count;
}

float UFleetManagementSubsystem::GetFleetValue() const
{
    float Value = 0.f;
    // The first vehicle, rescue vans and premium vehicles are entered with a value of 0 and add
    // nothing. The borrowed vehicle is not part of the sum.
    for (const FFleetVehicleData& Vehicle : Vehicles)
        Value += Vehicle.CurrentValue;
    return Value;
}

// ---- Setters ----

bool UFleetManagementSubsystem::SetVehicleDeployed(const FGuid& VehicleId, bool bDeployed)
{
    if (VehicleId == ActiveVehicleId)
        return false;
    FFleetVehicleData* Vehicle = FindVehicle(VehicleId);
    // The vehicle left behind for a loan cannot be given to a helper, because EndVehicleLoan puts
    // the player back into it.
    if (!Vehicle || (bDeployed && bLoanActive && VehicleId == LoanReturnVehicleId))
        return false;
    // Being in the wanted state already counts as success, without a change or a notification.
    if (bDeployed ? Vehicle->Status == EVehicleStatus::Deployed : Vehicle->Status == EVehicleStatus::Stored)
        return true;
    // A helper takes vehicles from the yard only: an active one still has its pawn on the map.
    if (bDeployed && Vehicle->Status != EVehicleStatus::Stored)
        return false;
    Vehicle->Status = bDeployed ? EVehicleStatus::Deployed : EVehicleStatus::Stored;
    Vehicle->ParkingSlotIndex = -1;
    if (bDeployed)
        Vehicle->LastUsedDay = CurrentDayNumber;
    NotifyFleetChanged();
    return true;
}

void UFleetManagementSubsystem::SetVehicleFuel(const FGuid& VehicleId, float NewFuel)
{
    // Changes the record only. A vehicle with a live pawn gets the pawn's own fuel back at the
    // next capture, so this suits vehicles without one.
    if (FFleetVehicleData* Vehicle = FindVehicle(VehicleId))
        Vehicle->CurrentFuel = FMath::Clamp(NewFuel, 0.f, Vehicle->MaxFuel);
}

bool UFleetManagementSubsystem::SetVehicleDamageState(const FGuid& VehicleId, const FVehicleDamageState& State)
{
    FFleetVehicleData* Vehicle = FindVehicle(VehicleId);
    if (!Vehicle)
        return false;
    Vehicle->Damage = State.Clamped();
    // The value is copied out because a save started by the pawn's damage event writes into this
    // same record.
    const FVehicleDamageState Stored = Vehicle->Damage;
    ASorvoVanPawn* Pawn = GetVehiclePawn(VehicleId);
    if (Pawn && Pawn->GetDamageComponent())
    {
        Pawn->GetDamageComponent()->SetDamageState(Stored);
        // The driven pawn's damage event leads to a save through HandleActiveVehicleDamageChanged.
        // A vehicle left on the map has no such binding and is saved here.
        if (VehicleId != ActiveVehicleId)
            SaveFleet();
    }
    else
    {
        SaveFleet();
    }
    NotifyFleetChanged();
    return true;
}

bool UFleetManagementSubsystem::SetVehicleParkedAtMechanic(const FGuid& VehicleId, bool bParked)
{
    if (VehicleId == ActiveVehicleId)
        return false;
    FFleetVehicleData* Vehicle = FindVehicle(VehicleId);
    if (!Vehicle)
        return false;
    // While the flag is set, ActivateVehicle refuses the vehicle, no trailer can be changed and
    // RespawnLeftVehicles does not put it on the map.
    Vehicle->bParkedAtMechanic = bParked;
    if (bParked)
        Vehicle->ParkingSlotIndex = -1;
    SaveFleet();
    NotifyFleetChanged();
    return true;
}

bool UFleetManagementSubsystem::RenameVehicle(const FGuid& VehicleId, const FString& NewName)
{
    FFleetVehicleData* Vehicle = FindVehicle(VehicleId);
    if (!Vehicle)
        return false;
    // A name is shown to the whole crew and saved: keep it one tidy line of sensible length.
    const FString Clean = FleetCleanVehicleName(NewName, MaxVehicleNameLength);
    // A name made up of spaces or control characters is refused, and the old name stays.
    if (Clean.IsEmpty())
        return false;
    Vehicle->VehicleName = Clean;
    SaveFleet();
    NotifyFleetChanged();
    return true;
}

void UFleetManagementSubsystem::HandleActiveVehicleUpgradesChanged(EUpgradeCategory, const FString&)
{
    // Nothing is copied here because SaveFleet captures the driven pawn itself, the new upgrade
    // included.
    SaveFleet();
}

void UFleetManagementSubsystem::HandleActiveVehicleDamageChanged()
{
    SaveFleet();
}

// ---- Saving ----

void UFleetManagementSubsystem::SaveFleet()
{
    const FString MapName = CurrentMapName();
    // Live pawns hold newer values than their records, so all of them are captured before anything
    // is written. BoundActiveVehiclePawn and ActiveVehicleId must name the same vehicle at this
    // point, or one vehicle's state would land in the other's record.
    if (ASorvoVanPawn* Pawn = BoundActiveVehiclePawn.Get())
    {
        if (FFleetVehicleData* Active = FindActiveVehicleRecord())
        {
            CaptureVehicleState(Pawn, *Active);
            Active->LastDrivenTransform = Pawn->GetActorTransform();
            Active->LastDrivenMapName = MapName;
        }
    }
    if (bLoanActive)
    {
        // During a loan the player's own vehicle is saved as the active one, so it needs a last
        // driven place too: the one where it was left when the loan began.
        if (FFleetVehicleData* Own = FindVehicle(LoanReturnVehicleId))
        {
            Own->LastDrivenTransform = LoanReturnTransform;
            Own->LastDrivenMapName = MapName;
        }
    }
    for (const TPair<FGuid, TWeakObjectPtr<ASorvoVanPawn>>& Entry : SpawnedVehiclePawns)
    {
        ASorvoVanPawn* Pawn = Entry.Value.Get();
        FFleetVehicleData* Record = Pawn ? FindVehicle(Entry.Key) : nullptr;
        if (!Record)
            continue;
        CaptureVehicleState(Pawn, *Record);
        // The place is read again at every save because the pawn may have been moved since it was
        // left.
        Record->LeftAtTransform = Pawn->GetActorTransform();
    }

    USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr;
    // The records are up to date even when there is no save subsystem to write them.
    if (!Save)
        return;
    // A saved game never names the borrowed vehicle as the one being driven.
    const FGuid SavedActive = bLoanActive ? LoanReturnVehicleId : ActiveVehicleId;
    Save->SaveFleetData(Vehicles, SavedActive, CurrentYardTier, ExpenseHistory, RevenueHistory);
    Save->SaveFleetTrailers(Trailers);
}

// ---- Level start ----

void UFleetManagementSubsystem::InitializeStartingFleet(ASorvoVanPawn* ExistingDefaultPawn)
{
    // 1. A loan does not outlive the world its borrowed pawn was in.
    if (bLoanActive && !BoundActiveVehiclePawn.IsValid())
    {
        // The player's own vehicle becomes the active one again, so step 5 gives it a pawn like
        // any other.
        ActiveVehicleId = LoanReturnVehicleId;
        bLoanActive = false;
        LoanedVehicle = FFleetVehicleData();
        LoanReturnVehicleId = FGuid();
    }
    // 2. Already in this world.
    if (Vehicles.Num() > 0 && BoundActiveVehiclePawn.IsValid())
        return;

    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    // A career taken up again from the main menu in this game instance starts where it was saved, as one
    // taken up in a fresh start of the game does.
    bool bFirstStart = bReturnToSavedPlace;
    // The request holds for one level start only; the next one leaves the vehicle where the level
    // puts it.
    bReturnToSavedPlace = false;
    // The save is read only when there are no vehicles in memory. A fleet that came along from the
    // last level is kept as it is.
    if (Vehicles.Num() == 0)
    {
        bFirstStart = true;
        USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr;
        TArray<FFleetVehicleData> LoadedVehicles;
        FGuid LoadedActive;
        ETruckYardTier LoadedTier = ETruckYardTier::SmallYard;
        TArray<FCompanyExpense> LoadedExpenses;
        TArray<FCompanyRevenue> LoadedRevenue;
        const bool bLoaded =
            Save && Save->LoadFleetData(LoadedVehicles, LoadedActive, LoadedTier, LoadedExpenses, LoadedRevenue);
        if (!bLoaded || LoadedVehicles.Num() == 0)
        {
            // A new fleet around the vehicle the game mode gave the player.
            if (!ExistingDefaultPawn)
                return;
            FFleetVehicleData First;
            First.VehicleId = FGuid::NewGuid();
            First.VehicleName = FirstVehicleName;
            First.VehicleType = EVehicleType::StarterCollectionTruck;
            First.PurchasePrice = 0.f;
            First.CurrentValue = 0.f;
            TMap<EUpgradeCategory, int32> Legacy;
            // The older upgrade data goes onto the pawn first, because the capture below reads the
            // new record's tiers from the pawn.
            if (Save && Save->LoadLegacyTruckUpgrades(Legacy) && Legacy.Num() > 0)
                if (UTruckUpgradeComponent* Upgrades = ExistingDefaultPawn->GetUpgradeComponent())
                    Upgrades->RestoreInstalledTiers(Legacy);
            CaptureVehicleState(ExistingDefaultPawn, First);
            First.Status = EVehicleStatus::Active;
            const float* Condition = Settings ? Settings->BaseMaxConditionByType.Find(First.VehicleType) : nullptr;
            // Set after the capture, which would otherwise put the wear component's own value over
            // it. The pawn gets the same value further down, so the two agree from the start.
            First.CurrentCondition = First.MaxCondition = Condition ? *Condition : 100.f;
            Vehicles.Add(First);
            ActiveVehicleId = First.VehicleId;
            ExistingDefaultPawn->VehicleId = First.VehicleId;
            if (ExistingDefaultPawn->Wear)
                ExistingDefaultPawn->Wear->SetCondition(First.CurrentCondition);
            BindActiveVehiclePawn(ExistingDefaultPawn);
            SaveFleet();
            NotifyFleetChanged();
            return;
        }
        Vehicles = LoadedVehicles;
        CurrentYardTier = LoadedTier;
        ActiveVehicleId = LoadedActive;
        ExpenseHistory = LoadedExpenses;
        RevenueHistory = LoadedRevenue;
        // Trailers are saved apart from the vehicles. When that part does not load, the fleet
        // starts without any.
        Trailers.Empty();
        TArray<FFleetTrailerData> LoadedTrailers;
        // Save needs no check here because bLoaded is true only when it exists.
        if (Save->LoadFleetTrailers(LoadedTrailers))
            Trailers = LoadedTrailers;
    }

    // 4. Bring older saved data up to date.
    bool bMigrated = false;
    const FString LargeHaulerName = UTruckYardSettings::GetVehicleTypeDisplayName(EVehicleType::LargeContainerHauler).ToString();
    for (FFleetVehicleData& Vehicle : Vehicles)
    {
        if (Vehicle.VehicleType != EVehicleType::RetiredContainerHaulageTruck)
            continue;
        Vehicle.VehicleType = EVehicleType::LargeContainerHauler;
        // Only the old standard name is replaced; a name the player gave the truck stays.
        if (Vehicle.VehicleName.Equals(TEXT("Container Haulage Truck"), ESearchCase::IgnoreCase))
            Vehicle.VehicleName = LargeHaulerName;
        bMigrated = true;
    }
    for (FFleetTrailerData& Trailer : Trailers)
    {
        if (!Trailer.AttachedVehicleId.IsValid())
            continue;
        const FFleetVehicleData* Puller = FindVehicle(Trailer.AttachedVehicleId);
        ETrailerType Pulls = ETrailerType::HeavyIndustrial;
        // A coupling stays only when the puller exists and its type pulls this very type of
        // trailer. It is checked after the vehicle types above have been replaced, since the new
        // type decides what can be pulled.
        const bool bPulls = Puller && Settings && Settings->GetTrailerTypeForVehicle(Puller->VehicleType, Pulls) &&
                            Pulls == Trailer.TrailerType;
        if (!bPulls)
        {
            Trailer.AttachedVehicleId = FGuid();
            bMigrated = true;
        }
    }
    if (bMigrated)
        SaveFleet();
    // Helpers do not carry on across a level start, so their vehicles wait in the yard again.
    for (FFleetVehicleData& Vehicle : Vehicles)
        if (Vehicle.Status == EVehicleStatus::Deployed)
            Vehicle.Status = EVehicleStatus::Stored;
    bool bRenamed = false;
    for (FFleetVehicleData& Vehicle : Vehicles)
    {
        // The two renames belong together: the starter truck takes over FirstVehicleName, and a
        // medium truck that bore it gets a name of its own. Names the player has chosen match
        // neither.
        if (Vehicle.VehicleType == EVehicleType::StarterCollectionTruck &&
            Vehicle.VehicleName.Equals(TEXT("Collection Truck 1"), ESearchCase::IgnoreCase))
        {
            Vehicle.VehicleName = FirstVehicleName;
            bRenamed = true;
        }
        else if (Vehicle.VehicleType == EVehicleType::MediumRecyclingTruck &&
                 Vehicle.VehicleName.Equals(FirstVehicleName, ESearchCase::IgnoreCase))
        {
            Vehicle.VehicleName = TEXT("General Waste & Recycling Truck");
            bRenamed = true;
        }
    }
    if (bRenamed)
        SaveFleet();

    // 5. The default pawn makes way for a pawn of the active vehicle.
    const FFleetVehicleData* ActiveRecord = FindVehicle(ActiveVehicleId);
    if (!ActiveRecord && bLoanActive && LoanedVehicle.VehicleId == ActiveVehicleId)
        ActiveRecord = &LoanedVehicle;
    ASorvoVanPawn* BoundPawn = nullptr;
    if (ExistingDefaultPawn && ActiveVehicleId.IsValid() && ActiveRecord)
    {
        // A copy, so the record stays readable through the calls below, whatever they do to
        // Vehicles.
        const FFleetVehicleData Record = *ActiveRecord;
        FTransform At = ExistingDefaultPawn->GetActorTransform();
        At.SetScale3D(FVector(1.0, 1.0, 1.0));
        // The new pawn spawns exactly where the default pawn stands, and that pawn must not push
        // it aside.
        FleetSetPawnCollision(ExistingDefaultPawn, false);
        AController* Controller = ExistingDefaultPawn->GetController();
        // Without a controller there is nobody to move over, so nothing is spawned and the default
        // pawn stays in use.
        ASorvoVanPawn* Spawned = Controller && GetWorld() ? SpawnVehiclePawn(Record.VehicleType, At) : nullptr;
        if (Spawned)
        {
            Controller->Possess(Spawned);
            ApplyRecordToPawn(Record, Spawned);
            // Bound only after the record is applied. While tiers and damage are still being
            // restored, an event from a bound pawn could save a half-restored state over the
            // record.
            BindActiveVehiclePawn(Spawned);
            // The saved place counts only when a career is taken up and only on the map it was
            // saved on.
            if (bFirstStart && !Record.LastDrivenMapName.IsEmpty() && Record.LastDrivenMapName == CurrentMapName())
            {
                const TWeakObjectPtr<ASorvoVanPawn> Weak(Spawned);
                const FTransform LastDriven = Record.LastDrivenTransform;
                const TWeakObjectPtr<UFleetManagementSubsystem> WeakThis(this);
                const UVehicleRecoveryComponent* Recovery = Spawned->GetRecoveryComponent();
                // The count taken now lets the timer see whether something else has placed the
                // vehicle in the meantime.
                const int32 PlacementsBefore = Recovery ? Recovery->GetPlacementCount() : 0;
                // The move waits one second. Both the pawn and this subsystem may be gone by then,
                // so the callback holds them weakly.
                GetGameInstance()->GetTimerManager().SetTimer(
                    PlaceAtLastDrivenTimer,
                    [WeakThis, Weak, LastDriven, PlacementsBefore]() {
                        if (UFleetManagementSubsystem* Fleet = WeakThis.Get())
                            Fleet->PlaceActiveVehicleAtLastDriven(Weak, LastDriven, PlacementsBefore);
                    },
                    1.0f, false);
            }
            if (FFleetVehicleData* Own = FindVehicle(Record.VehicleId))
            {
                Own->Status = EVehicleStatus::Active;
                Own->ParkingSlotIndex = -1;
            }
            ExistingDefaultPawn->Destroy();
            BoundPawn = Spawned;
        }
        else
        {
            // The swap did not come about: the default pawn gets its collision back and goes on as
            // the driven vehicle.
            FleetSetPawnCollision(ExistingDefaultPawn, true);
            BindActiveVehiclePawn(ExistingDefaultPawn);
            BoundPawn = ExistingDefaultPawn;
        }
    }

    // 6. The vehicles left out on the map come back where they can.
    RespawnLeftVehicles(BoundPawn);
    NotifyFleetChanged();
}

void UFleetManagementSubsystem::PlaceActiveVehicleAtLastDriven(TWeakObjectPtr<ASorvoVanPawn> Pawn, FTransform LastDriven,
                                                               int32 PlacementsBefore)
{
    ASorvoVanPawn* Vehicle = Pawn.Get();
    // Within that second the player may have switched vehicles; only the pawn that is still being
    // driven is moved.
    if (!Vehicle || Vehicle != BoundActiveVehiclePawn.Get())
        return;
    UVehicleRecoveryComponent* Recovery = Vehicle->GetRecoveryComponent();
    // A trip (or a recovery) taken before the saved place came back is where the player wants the van.
    if (Recovery && Recovery->GetPlacementCount() != PlacementsBefore)
        return;
    FVector Forward = LastDriven.GetRotation().GetForwardVector();
    // Only the heading of the saved rotation is kept. A vehicle saved on a slope or tipped over
    // gets a level forward vector of length 1.
    if (FMath::Abs(Forward.Z) > 0.0 || FMath::Abs(Forward.SizeSquared() - 1.0) > 1e-12)
    {
        Forward.Z = 0.0;
        Forward = Forward.GetSafeNormal();
    }
    // A vehicle saved pointing straight up or down has no heading left after flattening, so it
    // faces along the world's X axis.
    if (FMath::Abs(Forward.X) < 1e-4 && FMath::Abs(Forward.Y) < 1e-4 && FMath::Abs(Forward.Z) < 1e-4)
        Forward = FVector(1.0, 0.0, 0.0);
    if (!Recovery)
        return;
    // A place with no room around it (a bay between walls) gives the van to the nearest road beside it, as
    // the reset does; with neither, it stands upright where it was saved, never back at the level's start.
    const FVector Saved = LastDriven.GetLocation();
    FTransform Spot;
    if (!Recovery->FindClearSpotNear(Saved, Forward, Spot) && !Recovery->FindRoadSpotNear(Saved, Spot))
        Spot = FTransform(Forward.Rotation(), Saved, FVector(1.0, 1.0, 1.0));
    Recovery->TeleportVehicle(Spot);
}

void UFleetManagementSubsystem::RespawnLeftVehicles(ASorvoVanPawn* ActivePawn)
{
    // The pawns of the last level are gone, so the map is filled anew with those spawned below.
    SpawnedVehiclePawns.Empty();
    UWorld* World = GetWorld();
    const FString MapName = CurrentMapName();
    for (FFleetVehicleData& Vehicle : Vehicles)
    {
        if (Vehicle.Status != EVehicleStatus::Active || Vehicle.VehicleId == ActiveVehicleId)
            continue;
        const FVector LeftAt = Vehicle.LeftAtTransform.GetLocation();
        // The number is a squared distance: the place must be more than 2000 units away from the
        // driven vehicle, so the two do not come up inside each other.
        const bool bFarEnough =
            !ActivePawn || FVector::DistSquared(ActivePawn->GetActorLocation(), LeftAt) > 4000000.0;
        const bool bGround = FleetGroundBelow(World, LeftAt, FName(TEXT("FleetLeftVehicleGround")));
        ASorvoVanPawn* Pawn = nullptr;
        if (bGround && !MapName.IsEmpty() && MapName.Equals(Vehicle.LeftAtMapName, ESearchCase::IgnoreCase) &&
            bFarEnough && !Vehicle.bParkedAtMechanic)
        {
            FTransform At = Vehicle.LeftAtTransform;
            // Raised by 20 units so the vehicle drops onto the ground and does not start inside
            // it.
            At.SetLocation(LeftAt + FVector(0.0, 0.0, 20.0));
            // Spawned deferred because AutoPossessPlayer has to be switched off before the pawn is
            // finished; otherwise it could take the player's controller.
            Pawn = SpawnVehiclePawn(Vehicle.VehicleType, At, true);
            if (Pawn)
            {
                Pawn->AutoPossessPlayer = EAutoReceiveInput::Disabled;
                Pawn->FinishSpawning(At);
                FleetStartPlay(Pawn);
                ApplyRecordToPawn(Vehicle, Pawn);
                SpawnedVehiclePawns.Add(Vehicle.VehicleId, Pawn);
                // Put to rest last, once play has started and the record is applied.
                Pawn->SetInactive(true);
            }
        }
        if (!Pawn)
        {
            // A vehicle that cannot stand where it was left is not lost; it goes back to the yard.
            // The place is forgotten, so a later level start does not try it again.
            Vehicle.Status = EVehicleStatus::Stored;
            Vehicle.LeftAtMapName.Empty();
        }
    }
}

// ---- Switching ----

void UFleetManagementSubsystem::LeaveVehicleOnMap(ASorvoVanPawn* Pawn, FFleetVehicleData& Record)
{
    // The vehicle stays active although nobody drives it: that status together with the entry in
    // SpawnedVehiclePawns is what DriveActiveVehicle looks for. The place and map let
    // RespawnLeftVehicles bring it back at a level start.
    Record.Status = EVehicleStatus::Active;
    Record.ParkingSlotIndex = -1;
    Record.LeftAtTransform = Pawn->GetActorTransform();
    Record.LeftAtMapName = CurrentMapName();
    SpawnedVehiclePawns.Add(Record.VehicleId, Pawn);
    Pawn->SetInactive(true);
}

void UFleetManagementSubsystem::StashPreviousVehicle(ASorvoVanPawn* PreviousPawn, int32 PreviousIndex, bool bReturnToYard)
{
    if (!PreviousPawn)
        return;
    // There are three outcomes: the pawn stays on the map, it is destroyed and its record stored,
    // or, when it belongs to no record, it is just destroyed. The caller must have captured the
    // pawn's state by now, because this does not.
    if (!bReturnToYard && Vehicles.IsValidIndex(PreviousIndex))
    {
        LeaveVehicleOnMap(PreviousPawn, Vehicles[PreviousIndex]);
        return;
    }
    if (Vehicles.IsValidIndex(PreviousIndex))
    {
        FFleetVehicleData& Record = Vehicles[PreviousIndex];
        SpawnedVehiclePawns.Remove(Record.VehicleId);
        Record.Status = EVehicleStatus::Stored;
        Record.LeftAtMapName.Empty();
    }
    PreviousPawn->Destroy();
}

bool UFleetManagementSubsystem::EndLoanBeforeSwitch(AController* PlayerController, FString& OutReason)
{
    // Succeeds at once when nothing is borrowed and leaves OutReason alone.
    return !bLoanActive || EndVehicleLoan(PlayerController, OutReason);
}

bool UFleetManagementSubsystem::EndLoanForSwitch(const FGuid& TargetVehicleId, AController* PlayerController,
                                                 FString& OutReason, bool& bOutSwitched)
{
    bOutSwitched = false;
    // The result says whether the switch may go on, bOutSwitched whether it is already finished.
    // After the loan ends ActiveVehicleId names the player's own vehicle, so when that was the
    // target there is nothing left to do.
    if (!bLoanActive) return true;
    if (!EndVehicleLoan(PlayerController, OutReason)) return false;
    if (TargetVehicleId == ActiveVehicleId)
    {
        // The vehicle that came back from the loan is the one asked for.
        OutReason.Empty();
        bOutSwitched = true;
    }
    return true;
}

bool UFleetManagementSubsystem::ActivateVehicle(const FGuid& TargetVehicleId, AController* PlayerController,
                                                const FTransform& RetrievalTransform, bool bReturnCurrentToYard,
                                                FString& OutReason)
{
    if (!PlayerController)
    {
        OutReason = FleetNoControllerReason;
        return false;
    }
    // The loan has to end before the checks below, because it changes ActiveVehicleId and the
    // status of the player's own vehicle, and both are tested there.
    if (bLoanActive)
    {
        bool bSwitched = false;
        if (!EndLoanForSwitch(TargetVehicleId, PlayerController, OutReason, bSwitched)) return false;
        if (bSwitched) return true;
        // The vehicle just brought back stays out on the map.
        bReturnCurrentToYard = false;
    }
    if (TargetVehicleId == ActiveVehicleId)
    {
        OutReason = TEXT("That vehicle is already active.");
        return false;
    }
    FFleetVehicleData* Target = FindVehicle(TargetVehicleId);
    if (!Target)
    {
        OutReason = TEXT("Unknown vehicle.");
        return false;
    }
    if (Target->Status == EVehicleStatus::Deployed)
    {
        OutReason = FleetDeployedReason;
        return false;
    }
    if (Target->bParkedAtMechanic)
    {
        OutReason = TEXT("That vehicle is parked at the Mechanic Workshop, waiting to be repaired.");
        return false;
    }
    // Tidy-up: a vehicle left on the map whose pawn is gone goes back to the yard.
    for (FFleetVehicleData& Vehicle : Vehicles)
    {
        // Such a record would still count as an active vehicle and could block the switch through
        // the limit of two. The target itself may be stored by this step and is then spawned
        // below.
        if (Vehicle.VehicleId == ActiveVehicleId || Vehicle.Status != EVehicleStatus::Active || GetVehiclePawn(Vehicle.VehicleId))
            continue;
        SpawnedVehiclePawns.Remove(Vehicle.VehicleId);
        Vehicle.Status = EVehicleStatus::Stored;
        Vehicle.LeftAtMapName.Empty();
    }
    // The target already stands on the map, so the player moves into that pawn and no second one
    // is spawned.
    if (Target->Status == EVehicleStatus::Active)
        return DriveActiveVehicle(TargetVehicleId, PlayerController, bReturnCurrentToYard, OutReason);
    // A dead engine only holds back a vehicle from the yard; one standing on the map was passed on
    // above.
    if (Target->Damage.Major >= 0.999f)
    {
        OutReason = TEXT("That vehicle's engine is dead -- it needs repairing at the Mechanic Workshop first.");
        return false;
    }
    // When the current vehicle stays out, the target makes one more on the map. With only the
    // driven one active the count is 1 and two are out afterwards; with another already left there
    // it is 2 and the switch is refused. Returning the current one to the yard keeps the number
    // level, so no limit is needed.
    if (!bReturnCurrentToYard && GetActiveVehicleCount() > 1)
    {
        OutReason = TEXT("Two vehicles active -- return one of your active vehicles to the truck yard and park it "
                         "before selecting another vehicle.");
        return false;
    }
    if (!GetWorld())
    {
        OutReason = TEXT("No world to spawn the vehicle in.");
        return false;
    }

    ASorvoVanPawn* Previous = Cast<ASorvoVanPawn>(PlayerController->GetPawn());
    const int32 PreviousIndex = FindVehicleIndex(ActiveVehicleId);
    // Captured before the spawn, while the old pawn certainly exists: if it goes to the yard, the
    // record is all that remains of it.
    if (Previous && PreviousIndex != INDEX_NONE)
        CaptureVehicleState(Previous, Vehicles[PreviousIndex]);
    // A pawn without a record cannot be left on the map, since nothing would lead back to it, so
    // it is treated like one that is returned and is removed.
    const bool bReturnToYard = bReturnCurrentToYard || PreviousIndex == INDEX_NONE;
    // Only a pawn about to disappear loses its collision. One that stays on the map has to keep
    // the new vehicle out of its space.
    if (bReturnToYard)
        FleetSetPawnCollision(Previous, false);

    const FFleetVehicleData TargetRecord = *Target;
    ASorvoVanPawn* Spawned = SpawnVehiclePawn(TargetRecord.VehicleType, RetrievalTransform);
    if (!Spawned)
    {
        OutReason = TEXT("Failed to spawn the requested vehicle.");
        // Nothing but the collision has been changed so far, so giving it back leaves the player
        // in the old vehicle as before.
        FleetSetPawnCollision(Previous, true);
        return false;
    }
    PlayerController->Possess(Spawned);
    ApplyRecordToPawn(TargetRecord, Spawned);
    BindActiveVehiclePawn(Spawned);
    // Follows Possess, so the controller already has its new pawn when the old one is destroyed.
    StashPreviousVehicle(Previous, PreviousIndex, bReturnToYard);
    if (FFleetVehicleData* Now = FindVehicle(TargetVehicleId))
    {
        Now->Status = EVehicleStatus::Active;
        Now->ParkingSlotIndex = -1;
        Now->LeftAtMapName.Empty();
    }
    // The id must change before SaveFleet runs. It writes the bound pawn into the record of the
    // active id, and with the old id the new vehicle's state would end up in the old vehicle's
    // record.
    ActiveVehicleId = TargetVehicleId;
    SaveFleet();
    NotifyFleetChanged();
    OutReason.Empty();
    return true;
}

bool UFleetManagementSubsystem::SwitchActiveVehicle(const FGuid& TargetVehicleId, AController* PlayerController,
                                                    const FTransform& RetrievalTransform, FString& OutReason)
{
    return ActivateVehicle(TargetVehicleId, PlayerController, RetrievalTransform, true, OutReason);
}

bool UFleetManagementSubsystem::DriveActiveVehicle(const FGuid& TargetVehicleId, AController* PlayerController,
                                                   bool bReturnCurrentToYard, FString& OutReason)
{
    if (!PlayerController)
    {
        OutReason = FleetNoControllerReason;
        return false;
    }
    bool bSwitched = false;
    // ActivateVehicle has ended the loan before it comes here, but a direct call may still find
    // one running.
    if (!EndLoanForSwitch(TargetVehicleId, PlayerController, OutReason, bSwitched)) return false;
    if (bSwitched) return true;
    if (TargetVehicleId == ActiveVehicleId)
    {
        OutReason = TEXT("You're already driving that vehicle.");
        return false;
    }
    FFleetVehicleData* Target = FindVehicle(TargetVehicleId);
    const TWeakObjectPtr<ASorvoVanPawn>* Entry = SpawnedVehiclePawns.Find(TargetVehicleId);
    ASorvoVanPawn* TargetPawn = Entry ? Entry->Get() : nullptr;
    // Both the active status and a living pawn are needed; ActivateVehicle can bring out a stored
    // vehicle instead.
    if (!Target || Target->Status != EVehicleStatus::Active || !TargetPawn)
    {
        OutReason = TEXT("That vehicle isn't out on the map.");
        return false;
    }
    ASorvoVanPawn* Previous = Cast<ASorvoVanPawn>(PlayerController->GetPawn());
    const int32 PreviousIndex = FindVehicleIndex(ActiveVehicleId);
    // Takes the record through FindActiveVehicleRecord, which would also cover a borrowed vehicle.
    if (Previous)
        if (FFleetVehicleData* Active = FindActiveVehicleRecord())
            CaptureVehicleState(Previous, *Active);
    // The pawn is about to be the driven one and moves from this map to BoundActiveVehiclePawn. If
    // it stayed in both, SaveFleet would also treat it as left behind.
    SpawnedVehiclePawns.Remove(TargetVehicleId);
    TargetPawn->SetInactive(false);
    // The record is not applied here: this pawn has stood on the map all the time and still
    // carries its own fuel, damage and cargo.
    PlayerController->Possess(TargetPawn);
    BindActiveVehiclePawn(TargetPawn);
    Target = FindVehicle(TargetVehicleId);
    Target->LeftAtMapName.Empty();
    Target->LastUsedDay = CurrentDayNumber;
    ActiveVehicleId = TargetVehicleId;
    // If the controller already sits in the target pawn, stashing it would destroy or switch off
    // the vehicle just taken.
    if (TargetPawn != Previous)
        StashPreviousVehicle(Previous, PreviousIndex, bReturnCurrentToYard);
    SaveFleet();
    NotifyFleetChanged();
    OutReason.Empty();
    return true;
}

bool UFleetManagementSubsystem::RespawnActiveVehicleAt(AController* PlayerController, const FTransform& NewTransform,
                                                       FString& OutReason)
{
    if (!PlayerController)
    {
        OutReason = FleetNoControllerReason;
        return false;
    }
    ASorvoVanPawn* OldPawn = Cast<ASorvoVanPawn>(PlayerController->GetPawn());
    if (!OldPawn)
    {
        OutReason = TEXT("No active vehicle to respawn.");
        return false;
    }
    // This also finds the borrowed vehicle, so a loan can be respawned as well.
    FFleetVehicleData* Record = FindActiveVehicleRecord();
    if (!Record)
    {
        OutReason = TEXT("Active vehicle not found in the fleet.");
        return false;
    }
    // The old pawn's state goes into the record, and the copy of it goes onto the new pawn, so
    // fuel, damage, wear, upgrades and cargo survive the change. The id stays the same, so
    // ActiveVehicleId needs no update.
    CaptureVehicleState(OldPawn, *Record);
    if (!GetWorld())
    {
        OutReason = TEXT("No world to spawn the vehicle in.");
        return false;
    }
    const FFleetVehicleData Copy = *Record;
    FleetSetPawnCollision(OldPawn, false);
    ASorvoVanPawn* NewPawn = SpawnVehiclePawn(Copy.VehicleType, NewTransform);
    if (!NewPawn)
    {
        OutReason = TEXT("Failed to respawn the vehicle.");
        FleetSetPawnCollision(OldPawn, true);
        return false;
    }
    PlayerController->Possess(NewPawn);
    ApplyRecordToPawn(Copy, NewPawn);
    BindActiveVehiclePawn(NewPawn);
    // Destroyed only after the controller has moved to the new pawn; on a failed spawn above, the
    // player keeps this one.
    OldPawn->Destroy();
    SaveFleet();
    NotifyFleetChanged();
    OutReason.Empty();
    return true;
}

bool UFleetManagementSubsystem::ReturnLeftVehicleToYard(const FGuid& VehicleId)
{
    if (!VehicleId.IsValid() || VehicleId == ActiveVehicleId)
        return false;
    FFleetVehicleData* Vehicle = FindVehicle(VehicleId);
    if (!Vehicle || Vehicle->Status != EVehicleStatus::Active)
        return false;
    const TWeakObjectPtr<ASorvoVanPawn>* Entry = SpawnedVehiclePawns.Find(VehicleId);
    // The pawn's last state is captured before it goes. Without a pawn the vehicle is stored just
    // the same, with the state its record last had.
    if (ASorvoVanPawn* Pawn = Entry ? Entry->Get() : nullptr)
    {
        CaptureVehicleState(Pawn, *Vehicle);
        Pawn->Destroy();
    }
    SpawnedVehiclePawns.Remove(VehicleId);
    Vehicle->Status = EVehicleStatus::Stored;
    Vehicle->LeftAtMapName.Empty();
    SaveFleet();
    NotifyFleetChanged();
    return true;
}

bool UFleetManagementSubsystem::SetVehicleTrailerAttached(const FGuid& VehicleId, bool bAttach,
                                                          AController* PlayerController, FString& OutReason)
{
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    FFleetVehicleData* Vehicle = FindVehicle(VehicleId);
    ETrailerType TrailerType = ETrailerType::HeavyIndustrial;
    // The call also fills TrailerType with the one type this vehicle pulls, which the search for a
    // free trailer below relies on.
    if (!Vehicle || !Settings || !Settings->GetTrailerTypeForVehicle(Vehicle->VehicleType, TrailerType))
    {
        OutReason = TEXT("That vehicle can't take a trailer.");
        return false;
    }
    if (Vehicle->Status == EVehicleStatus::Deployed)
    {
        OutReason = FleetDeployedReason;
        return false;
    }
    if (Vehicle->bParkedAtMechanic)
    {
        OutReason = TEXT("That truck is at the Mechanic Workshop.");
        return false;
    }
    if (IsVehicleLeftOnMap(VehicleId))
    {
        OutReason = TEXT("That truck is out on the map -- return it to the truck yard and park it first.");
        return false;
    }
    FFleetTrailerData* Attached =
        Trailers.FindByPredicate([&VehicleId](const FFleetTrailerData& T) { return T.AttachedVehicleId == VehicleId; });
    // Already in the wanted state: success, and the vehicle is not respawned for nothing.
    if ((Attached != nullptr) == bAttach)
    {
        OutReason.Empty();
        return true;
    }
    FFleetTrailerData* Changed = Attached;
    if (bAttach)
    {
        // Any trailer of the right type that nothing pulls will do; the first one in the list is
        // taken.
        Changed = Trailers.FindByPredicate([TrailerType](const FFleetTrailerData& T) {
            return T.TrailerType == TrailerType && !T.AttachedVehicleId.IsValid();
        });
        if (!Changed)
        {
            OutReason = FString::Printf(TEXT("No free %s at the yard -- buy one at the Vehicle Showroom."),
                                        *UTruckYardSettings::GetTrailerTypeDisplayName(TrailerType).ToString());
            return false;
        }
    }
    const bool bDriven = VehicleId == ActiveVehicleId;
    ASorvoVanPawn* DrivenPawn = bDriven ? BoundActiveVehiclePawn.Get() : nullptr;
    if (bDriven && (!DrivenPawn || !PlayerController))
    {
        OutReason = TEXT("Can't reach the truck you're driving.");
        return false;
    }
    if (bDriven)
    {
        // A driven truck is respawned below, which would tear it away from a container it is
        // hitched to.
        const UContainerHaulageComponent* Haulage = DrivenPawn->GetHaulageComponent();
        if (Haulage && Haulage->IsHitched())
        {
            OutReason = TEXT("Deliver the container you're hauling first.");
            return false;
        }
    }
    // The id is kept for the undo below, because a pointer into Trailers might no longer hold
    // after the respawn.
    const FGuid TrailerId = Changed->TrailerId;
    Changed->AttachedVehicleId = bAttach ? VehicleId : FGuid();
    // A vehicle that gets here without being driven is stored and has no pawn. ApplyRecordToPawn
    // puts the trailer on when it is next spawned.
    if (!bDriven)
    {
        SaveFleet();
        NotifyFleetChanged();
        OutReason.Empty();
        return true;
    }
    // The driven truck is built anew on the spot, 30 units higher so that it settles, and
    // ApplyRecordToPawn gives it the trailer according to the changed list.
    FTransform At = DrivenPawn->GetActorTransform();
    At.AddToTranslation(FVector(0.0, 0.0, 30.0));
    if (!RespawnActiveVehicleAt(PlayerController, At, OutReason))
    {
        // The old pawn is still there and unchanged, so the list is put back to match it.
        if (FFleetTrailerData* Undo =
                Trailers.FindByPredicate([&TrailerId](const FFleetTrailerData& T) { return T.TrailerId == TrailerId; }))
            Undo->AttachedVehicleId = bAttach ? FGuid() : VehicleId;
        return false;
    }
    return true;
}

void UFleetManagementSubsystem::BindActiveVehiclePawn(ASorvoVanPawn* Pawn)
{
    // The old pawn is released first: an event from a vehicle left on the map is not meant to
    // trigger the driven vehicle's save handlers. Passing null only releases it.
    if (ASorvoVanPawn* Previous = BoundActiveVehiclePawn.Get())
    {
        if (UTruckUpgradeComponent* Upgrades = Previous->GetUpgradeComponent())
            Upgrades->OnUpgradePurchased.RemoveDynamic(this, &UFleetManagementSubsystem::HandleActiveVehicleUpgradesChanged);
        if (UVehicleDamageComponent* Damage = Previous->GetDamageComponent())
            Damage->OnDamageChanged.RemoveDynamic(this, &UFleetManagementSubsystem::HandleActiveVehicleDamageChanged);
    }
    BoundActiveVehiclePawn = Pawn;
    if (!Pawn)
        return;
    // Adding uniquely keeps the handler to a single call per event, even if it were bound already.
    if (UTruckUpgradeComponent* Upgrades = Pawn->GetUpgradeComponent())
        Upgrades->OnUpgradePurchased.AddUniqueDynamic(this, &UFleetManagementSubsystem::HandleActiveVehicleUpgradesChanged);
    if (UVehicleDamageComponent* Damage = Pawn->GetDamageComponent())
        Damage->OnDamageChanged.AddUniqueDynamic(this, &UFleetManagementSubsystem::HandleActiveVehicleDamageChanged);
}

// ---- Buying, selling, lending ----

int32 UFleetManagementSubsystem::GetVehicleCapacity() const
{
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    const FTruckYardTierDefinition* Tier = Settings ? Settings->FindTier(CurrentYardTier) : nullptr;
    // Without a definition for the current tier the yard holds 3 vehicles, and premium slots are
    // worked out on top of that base.
    const int32 Base = Tier ? Tier->VehicleCapacity : 3;
    const UPremiumShopSubsystem* Premium =
        GetGameInstance() ? GetGameInstance()->GetSubsystem<UPremiumShopSubsystem>() : nullptr;
    return Base + (Premium ? Premium->GetExtraYardSlots(Base) : 0);
}

bool UFleetManagementSubsystem::HasFreeYardSpace(FString& OutReason) const
{
    const int32 Capacity = GetVehicleCapacity();
    // Strictly fewer, because the caller is about to add one. With room for 3, a third vehicle is
    // allowed and a fourth is not. A borrowed vehicle takes up no space.
    if (Vehicles.Num() < Capacity)
    {
        OutReason.Empty();
        return true;
    }
    OutReason = FString::Printf(TEXT("Truck Yard is full (%d/%d vehicles) -- expand the yard first."), Vehicles.Num(),
                                Capacity);
    return false;
}

bool UFleetManagementSubsystem::CanPurchaseVehicle(EVehicleType Type, FString& OutReason) const
{
    if (Type == EVehicleType::RetiredContainerHaulageTruck)
    {
        OutReason = TEXT("That vehicle is no longer sold -- the Large Container Hauler does its job.");
        return false;
    }
    // The region check writes its own reason. The checks run in a fixed order, so the player is
    // told about a locked type or a full yard before the price.
    if (const URegionSubsystem* Regions = GetGameInstance() ? GetGameInstance()->GetSubsystem<URegionSubsystem>() : nullptr)
        if (!Regions->CheckVehicleTypeGate(Type, OutReason))
            return false;
    if (!HasFreeYardSpace(OutReason))
        return false;
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    const float* PriceEntry = Settings ? Settings->BasePurchasePriceByType.Find(Type) : nullptr;
    const float Price = PriceEntry ? *PriceEntry : 0.f;
    const USorvoEconomySubsystem* Economy = FleetEconomy(GetGameInstance());
    if (!Economy)
    {
        OutReason = FleetNoFundsReason;
        return false;
    }
    const float Funds = Economy->GetFunds();
    // The small tolerance keeps float rounding from refusing a purchase when the funds match the
    // price.
    if (Price > Funds + FleetFundsTolerance)
    {
        OutReason = FString::Printf(TEXT("Requires %s (have %s)."), *FormatMoney(Price, 0), *FormatMoney(Funds, 0));
        return false;
    }
    OutReason.Empty();
    return true;
}

FFleetVehicleData UFleetManagementSubsystem::MakeNewRecord(EVehicleType Type, const TCHAR* NameWithoutSettings) const
{
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    FFleetVehicleData Record;
    Record.VehicleId = FGuid::NewGuid();
    Record.VehicleName = FleetTypeName(Type, NameWithoutSettings);
    Record.VehicleType = Type;
    const float* Price = Settings ? Settings->BasePurchasePriceByType.Find(Type) : nullptr;
    Record.PurchasePrice = Record.CurrentValue = Price ? *Price : 0.f;
    const float* Condition = Settings ? Settings->BaseMaxConditionByType.Find(Type) : nullptr;
    Record.CurrentCondition = Record.MaxCondition = Condition ? *Condition : 100.f;
    Record.Status = EVehicleStatus::Stored;
    // The tank size comes from the type's default pawn, since a stored vehicle has no pawn of its
    // own. It starts with a full tank.
    const ASorvoVanPawn* Defaults = LookupVehicleDefaultPawn(Type);
    if (const UTruckFuelComponent* Fuel = Defaults ? Defaults->GetFuelComponent() : nullptr)
        Record.CurrentFuel = Record.MaxFuel = Fuel->MaxFuel;
    return Record;
}

bool UFleetManagementSubsystem::PurchaseVehicle(EVehicleType Type, FString& OutReason)
{
    if (!CanPurchaseVehicle(Type, OutReason))
        return false;
    USorvoEconomySubsystem* Economy = FleetEconomy(GetGameInstance());
    if (!Economy)
    {
        OutReason = FleetNoFundsReason;
        return false;
    }
    // The price is read from the new record, so the charge, the expense and the purchase price
    // stored with the vehicle are the same figure.
    const FFleetVehicleData Record = MakeNewRecord(Type, TEXT("New Truck"));
    const float Price = Record.PurchasePrice;
    Economy->AddCreditsWithCategory(-Price, ECompanyTransactionCategory::VehiclePurchase,
                                    FString::Printf(TEXT("Bought %s"), *Record.VehicleName));
    UGameAudioSubsystem::PlayMoneySpent(this);
    // Booked before the record joins Vehicles, so RecordExpense does not find the vehicle and the
    // purchase price does not count towards its operating costs.
    RecordExpense(EExpenseType::VehiclePurchase, Price, Record.VehicleId,
               FString::Printf(TEXT("Purchased %s"), *Record.VehicleName));
    Vehicles.Add(Record);
    SaveFleet();
    NotifyFleetChanged();
    UMilestoneSubsystem::NotifyMilestone(this, EMilestone::FirstNewVehicle);
    UMilestoneSubsystem::NotifyVehiclePurchased(this, Record.VehicleType);
    OutReason.Empty();
    return true;
}

bool UFleetManagementSubsystem::CanPurchaseTrailer(ETrailerType Type, FString& OutReason) const
{
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    const float Price = Settings ? Settings->GetTrailerPrice(Type) : 0.f;
    const USorvoEconomySubsystem* Economy = FleetEconomy(GetGameInstance());
    if (!Economy)
    {
        OutReason = FleetNoFundsReason;
        return false;
    }
    if (Price > Economy->GetFunds() + FleetFundsTolerance)
    {
        OutReason = FString::Printf(TEXT("Requires %s (have %s)."), *FormatMoney(Price, 0),
                                    *FormatMoney(Economy->GetFunds(), 0));
        return false;
    }
    OutReason.Empty();
    return true;
}

bool UFleetManagementSubsystem::PurchaseTrailer(ETrailerType Type, FString& OutReason)
{
    if (!CanPurchaseTrailer(Type, OutReason))
        return false;
    USorvoEconomySubsystem* Economy = FleetEconomy(GetGameInstance());
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    FFleetTrailerData Trailer;
    Trailer.TrailerId = FGuid::NewGuid();
    Trailer.TrailerType = Type;
    Trailer.PurchasePrice = Settings ? Settings->GetTrailerPrice(Type) : 0.f;
    const FString Name = UTruckYardSettings::GetTrailerTypeDisplayName(Type).ToString();
    Economy->AddCreditsWithCategory(-Trailer.PurchasePrice, ECompanyTransactionCategory::VehiclePurchase,
                                    FString::Printf(TEXT("Bought %s"), *Name));
    UGameAudioSubsystem::PlayMoneySpent(this);
    // The expense carries no vehicle id, so all trailers bought on one day share one entry in the
    // history.
    RecordExpense(EExpenseType::VehiclePurchase, Trailer.PurchasePrice, FGuid(), FString::Printf(TEXT("Purchased %s"), *Name));
    Trailers.Add(Trailer);
    SaveFleet();
    NotifyFleetChanged();
    OutReason.Empty();
    return true;
}

bool UFleetManagementSubsystem::SellVehicle(const FGuid& VehicleId, FString& OutReason)
{
    if (VehicleId == ActiveVehicleId)
    {
        OutReason = TEXT("Cannot sell the active vehicle -- switch to another truck first.");
        return false;
    }
    // This vehicle is also active on the map and would be refused further down anyway, but here
    // the player learns what to do about it.
    if (bLoanActive && VehicleId == LoanReturnVehicleId)
    {
        OutReason = TEXT("That is the vehicle you left to borrow a haulage truck -- hand the borrowed truck back first.");
        return false;
    }
    const int32 Index = FindVehicleIndex(VehicleId);
    if (Index == INDEX_NONE)
    {
        OutReason = TEXT("Unknown vehicle.");
        return false;
    }
    // A copy, because the record is removed from the array below while its name and value are
    // still needed.
    const FFleetVehicleData Record = Vehicles[Index];
    if (Record.Status == EVehicleStatus::Deployed)
    {
        OutReason = FleetDeployedReason;
        return false;
    }
    if (Record.Status == EVehicleStatus::Active)
    {
        OutReason = TEXT("That vehicle is out on the map -- return it to the truck yard and park it first.");
        return false;
    }
    USorvoEconomySubsystem* Economy = FleetEconomy(GetGameInstance());
    if (!Economy)
    {
        OutReason = TEXT("Unable to credit the sale.");
        return false;
    }
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    // A vehicle worth 10000 brings 5000 at a fraction of 0.5. One entered with a value of 0, such
    // as a rescue van, brings nothing.
    const float Refund = (Settings ? Settings->VehicleSellRefundFraction : 0.5f) * Record.CurrentValue;
    const FString Description = FString::Printf(TEXT("Sold %s"), *Record.VehicleName);
    Economy->AddCreditsWithCategory(Refund, ECompanyTransactionCategory::VehicleSale, Description);
    UGameAudioSubsystem::PlayMoneyEarned(this);
    // Booked without a vehicle, since otherwise the sale would raise the lifetime earnings of the
    // truck being driven.
    RecordRevenueNoVehicle(ERevenueType::Other, Refund, Description);
    Vehicles.RemoveAt(Index);
    // Trailers are not sold along with the truck. They are set free, so no coupling points to a
    // vehicle that is gone.
    for (FFleetTrailerData& Trailer : Trailers)
        if (Trailer.AttachedVehicleId == VehicleId)
            Trailer.AttachedVehicleId = FGuid();
    SaveFleet();
    NotifyFleetChanged();
    OutReason.Empty();
    return true;
}

bool UFleetManagementSubsystem::SellTrailer(ETrailerType Type, FString& OutReason)
{
    // A coupled trailer is never sold, so no vehicle loses its trailer through a sale.
    const int32 Index = Trailers.IndexOfByPredicate(
        [Type](const FFleetTrailerData& T) { return T.TrailerType == Type && !T.AttachedVehicleId.IsValid(); });
    if (Index == INDEX_NONE)
    {
        OutReason = TEXT("No uncoupled trailer of that type to sell -- detach it first.");
        return false;
    }
    USorvoEconomySubsystem* Economy = FleetEconomy(GetGameInstance());
    if (!Economy)
    {
        OutReason = TEXT("Unable to credit the sale.");
        return false;
    }
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    // The refund follows what was paid for this trailer, not the price in the settings today.
    const float Refund = (Settings ? Settings->TrailerSellRefundFraction : 0.5f) * Trailers[Index].PurchasePrice;
    const FString Description =
        FString::Printf(TEXT("Sold %s"), *UTruckYardSettings::GetTrailerTypeDisplayName(Type).ToString());
    Economy->AddCreditsWithCategory(Refund, ECompanyTransactionCategory::VehicleSale, Description);
    UGameAudioSubsystem::PlayMoneyEarned(this);
    RecordRevenueNoVehicle(ERevenueType::Other, Refund, Description);
    Trailers.RemoveAt(Index);
    SaveFleet();
    NotifyFleetChanged();
    OutReason.Empty();
    return true;
}

FGuid UFleetManagementSubsystem::AddStoredVehicle(EVehicleType Type)
{
    FFleetVehicleData Record = MakeNewRecord(Type, TEXT("Rescue Van"));
    // The vehicle was given, not bought, and a value of 0 keeps it from being sold for money. Yard
    // space is not checked here; AddPremiumVehicle does that before it calls this.
    Record.PurchasePrice = Record.CurrentValue = 0.f;
    Vehicles.Add(Record);
    SaveFleet();
    NotifyFleetChanged();
    return Record.VehicleId;
}

FGuid UFleetManagementSubsystem::AddPremiumVehicle(EVehicleType Type, FName PremiumVariantId, const FString& Name,
                                                   FString& OutReason)
{
    if (!HasFreeYardSpace(OutReason))
        return FGuid();
    const FGuid Id = AddStoredVehicle(Type);
    FFleetVehicleData* Record = FindVehicle(Id);
    if (!Record)
    {
        OutReason = TEXT("The vehicle could not be added.");
        return FGuid();
    }
    // AddStoredVehicle has already saved and announced the plain vehicle, so the variant and the
    // name need the second save and notification below.
    Record->PremiumVariantId = PremiumVariantId;
    Record->PurchasePrice = Record->CurrentValue = 0.f;
    if (!Name.IsEmpty())
        Record->VehicleName = Name;
    SaveFleet();
    NotifyFleetChanged();
    OutReason.Empty();
    return Id;
}

bool UFleetManagementSubsystem::ExpandTruckYard(FString& OutReason)
{
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    if (!Settings)
    {
        OutReason = TEXT("Unable to read Truck Yard settings.");
        return false;
    }
    if (CurrentYardTier == ETruckYardTier::LogisticsDepot)
    {
        OutReason = TEXT("Truck Yard is already at its maximum tier.");
        return false;
    }
    // The next tier is the next value of the enum, so its values have to stay in the order of
    // expansion with LogisticsDepot last.
    const ETruckYardTier Next = static_cast<ETruckYardTier>(static_cast<uint8>(CurrentYardTier) + 1);
    const FTruckYardTierDefinition* Definition = Settings->FindTier(Next);
    if (!Definition)
    {
        OutReason = TEXT("No definition found for the next Truck Yard tier.");
        return false;
    }
    USorvoEconomySubsystem* Economy = FleetEconomy(GetGameInstance());
    // The tier rises only together with the payment; without an economy or enough funds nothing
    // changes.
    if (Economy && Definition->ExpansionCost <= Economy->GetFunds() + FleetFundsTolerance)
    {
        Economy->AddCreditsWithCategory(-Definition->ExpansionCost, ECompanyTransactionCategory::Facility,
                                        TEXT("Truck Yard expansion"));
        UGameAudioSubsystem::PlayMoneySpent(this);
        RecordExpense(EExpenseType::Facility, Definition->ExpansionCost, FGuid(), TEXT("Truck Yard expansion"));
        CurrentYardTier = Next;
        SaveFleet();
        NotifyFleetChanged();
        OutReason.Empty();
        return true;
    }
    OutReason = FString::Printf(TEXT("Requires %s to expand."), *FormatMoney(Definition->ExpansionCost, 0));
    return false;
}

bool UFleetManagementSubsystem::BeginVehicleLoan(EVehicleType Type, AController* PlayerController,
                                                 const FTransform& SpawnTransform, FString& OutReason)
{
    if (bLoanActive)
    {
        OutReason = TEXT("You already have a borrowed vehicle out -- hand it back first.");
        return false;
    }
    if (!PlayerController)
    {
        OutReason = FleetNoControllerReason;
        return false;
    }
    ASorvoVanPawn* Own = Cast<ASorvoVanPawn>(PlayerController->GetPawn());
    // A loan starts only from the bound pawn of an owned vehicle, because the player has to be put
    // back into exactly that one afterwards.
    const int32 OwnIndex = Own && Own == BoundActiveVehiclePawn.Get() ? FindVehicleIndex(ActiveVehicleId) : INDEX_NONE;
    if (OwnIndex == INDEX_NONE)
    {
        OutReason = TEXT("You need to be driving one of your own vehicles to borrow another.");
        return false;
    }
    const UTruckYardSettings* Settings = GetDefault<UTruckYardSettings>();
    if (!Settings || !Settings->GetVehicleClass(Type) || !GetWorld())
    {
        OutReason = TEXT("That vehicle isn't available to borrow.");
        return false;
    }
    // Brings the record up to date before the pawn is left behind; if the pawn is lost during the
    // loan, the vehicle is rebuilt from it.
    CaptureVehicleState(Own, Vehicles[OwnIndex]);
    ASorvoVanPawn* Borrowed = SpawnVehiclePawn(Type, SpawnTransform);
    if (!Borrowed)
    {
        OutReason = TEXT("Failed to spawn the borrowed vehicle.");
        return false;
    }
    // This record is kept apart from Vehicles. The borrowed truck therefore takes no yard space,
    // cannot be sold and is not written with the fleet.
    FFleetVehicleData Loan;
    Loan.VehicleId = FGuid::NewGuid();
    Loan.VehicleType = Type;
    Loan.VehicleName =
        FString::Printf(TEXT("Borrowed %s"), *UTruckYardSettings::GetVehicleTypeDisplayName(Type).ToString());
    Loan.LastUsedDay = CurrentDayNumber;
    Loan.Status = EVehicleStatus::Active;
    // The tank size is read from the spawned pawn before the record is applied, because
    // ApplyRecordToPawn sets the pawn's fuel from this record.
    if (const UTruckFuelComponent* Fuel = Borrowed->GetFuelComponent())
        Loan.CurrentFuel = Loan.MaxFuel = Fuel->MaxFuel;
    PlayerController->Possess(Borrowed);
    ApplyRecordToPawn(Loan, Borrowed);
    BindActiveVehiclePawn(Borrowed);

    // The id and place are kept outside the record: EndVehicleLoan uses them to find or rebuild
    // the vehicle, and SaveFleet saves them in place of the borrowed one.
    LoanReturnVehicleId = Vehicles[OwnIndex].VehicleId;
    LoanReturnTransform = Own->GetActorTransform();
    LeaveVehicleOnMap(Own, Vehicles[OwnIndex]);
    LoanedVehicle = Loan;
    // Id, loan record and flag are all set before SaveFleet, which otherwise would write the
    // borrowed pawn's state into the player's own vehicle.
    ActiveVehicleId = Loan.VehicleId;
    bLoanActive = true;
    SaveFleet();
    NotifyFleetChanged();
    OutReason.Empty();
    return true;
}

bool UFleetManagementSubsystem::EndVehicleLoan(AController* PlayerController, FString& OutReason)
{
    if (!bLoanActive)
    {
        OutReason = TEXT("There is no borrowed vehicle to hand back.");
        return false;
    }
    UWorld* World = GetWorld();
    if (!PlayerController || !World)
    {
        OutReason = FleetNoControllerReason;
        return false;
    }
    FFleetVehicleData* Own = FindVehicle(LoanReturnVehicleId);
    if (!Own)
    {
        OutReason = TEXT("The vehicle you left is no longer in your fleet.");
        return false;
    }
    ASorvoVanPawn* Borrowed = BoundActiveVehiclePawn.Get();
    const TWeakObjectPtr<ASorvoVanPawn>* Entry = SpawnedVehiclePawns.Find(LoanReturnVehicleId);
    ASorvoVanPawn* OwnPawn = Entry ? Entry->Get() : nullptr;
    // More than 3000 units below the place where it was left counts as fallen out of the world.
    if (OwnPawn && OwnPawn->GetActorLocation().Z < LoanReturnTransform.GetLocation().Z - 3000.0)
    {
        // It fell out of the world: start again from its record.
        CaptureVehicleState(OwnPawn, *Own);
        SpawnedVehiclePawns.Remove(LoanReturnVehicleId);
        OwnPawn->Destroy();
        OwnPawn = nullptr;
    }
    // Usually the vehicle still stands where it was left and only has to be woken up. It kept its
    // own state, so no record is applied in this branch.
    if (OwnPawn)
    {
        SpawnedVehiclePawns.Remove(LoanReturnVehicleId);
        OwnPawn->SetInactive(false);
    }
    else
    {
        FTransform At = LoanReturnTransform;
        At.AddToTranslation(FVector(0.0, 0.0, 20.0));
        At.SetScale3D(FVector(1.0, 1.0, 1.0));
        // If there is no ground left at the old place, the vehicle comes up where the borrowed one
        // stands, 30 units higher.
        if (!FleetGroundBelow(World, At.GetLocation(), FName(TEXT("FleetLoanReturnGround"))))
        {
            if (!Borrowed)
            {
                OutReason = TEXT("There is nowhere to put your vehicle back.");
                return false;
            }
            At = Borrowed->GetActorTransform();
            At.AddToTranslation(FVector(0.0, 0.0, 30.0));
        }
        // The borrowed pawn may occupy the same spot. Its collision goes now and comes back if the
        // spawn fails, in which case the loan simply continues.
        FleetSetPawnCollision(Borrowed, false);
        OwnPawn = SpawnVehiclePawn(Own->VehicleType, At);
        if (!OwnPawn)
        {
            FleetSetPawnCollision(Borrowed, true);
            OutReason = TEXT("Failed to bring your vehicle back.");
            return false;
        }
        ApplyRecordToPawn(*Own, OwnPawn);
    }
    PlayerController->Possess(OwnPawn);
    BindActiveVehiclePawn(OwnPawn);
    // Looked up again, as the pointer from above may not have outlasted the spawning and
    // possessing in between.
    Own = FindVehicle(LoanReturnVehicleId);
    Own->Status = EVehicleStatus::Active;
    Own->ParkingSlotIndex = -1;
    Own->LeftAtMapName.Empty();
    Own->LastUsedDay = CurrentDayNumber;
    // The active id and all the loan fields change together before the save, so SaveFleet sees the
    // player's own vehicle as the driven one and no loan.
    ActiveVehicleId = LoanReturnVehicleId;
    bLoanActive = false;
    LoanedVehicle = FFleetVehicleData();
    LoanReturnVehicleId = FGuid();
    if (Borrowed && Borrowed != OwnPawn)
    {
        // Its state is not captured, because nothing of a borrowed vehicle is kept after the loan.
        FleetSetPawnCollision(Borrowed, false);
        Borrowed->Destroy();
    }
    SaveFleet();
    NotifyFleetChanged();
    OutReason.Empty();
    return true;
}

// ---- The fleet's accounts -------------------------------------------------------------------------------

namespace
{
// The owned premium yard annex's price factors (1 without one).
const UPremiumShopSubsystem* FleetAccountsPremiumShop(const UFleetManagementSubsystem* Fleet)
{
    const UGameInstance* Instance = Fleet ? Fleet->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<UPremiumShopSubsystem>() : nullptr;
}

float FleetAccountsAnnexChargePriceMult(const UFleetManagementSubsystem* Fleet)
{
    const UPremiumShopSubsystem* Shop = FleetAccountsPremiumShop(Fleet);
    return Shop ? Shop->GetYardAnnexChargePriceMult() : 1.f;
}

float FleetAccountsAnnexUpgradeDiscountMult(const UFleetManagementSubsystem* Fleet)
{
    const UPremiumShopSubsystem* Shop = FleetAccountsPremiumShop(Fleet);
    return Shop ? Shop->GetYardAnnexUpgradeDiscountMult() : 1.f;
}
} // namespace


void UFleetManagementSubsystem::RecordExpense(EExpenseType Type, float Amount, const FGuid& VehicleId, const FString& Description)
{
    // Written this way round, the test also turns away NaN, which would spoil the running sums for
    // good.
    if (!(Amount > 0.f)) return;
    FCompanyExpense* Entry = nullptr;
    // New entries are added at the end, so those of the current day stand together there and the
    // search can stop at the first older one. Two repairs of 20 and 30 on the same truck become
    // one entry of 50 with the newer description.
    for (int32 Index = ExpenseHistory.Num() - 1; Index >= 0 && ExpenseHistory[Index].DayNumber == CurrentDayNumber; --Index)
    {
        if (ExpenseHistory[Index].Type == Type && ExpenseHistory[Index].VehicleId == VehicleId)
        {
            Entry = &ExpenseHistory[Index];
            break;
        }
    }
    if (!Entry)
    {
        Entry = &ExpenseHistory.AddDefaulted_GetRef();
        Entry->Type = Type;
        Entry->VehicleId = VehicleId;
        Entry->Amount = 0.f;
        Entry->DayNumber = CurrentDayNumber;
        Entry->Location = TEXT("Company Truck Yard");
    }
    Entry->Amount += Amount;
    Entry->Description = Description;
    // Besides the daily entry, the amount goes into the vehicle's lifetime costs, which are kept
    // when old entries are dropped.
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
    // Revenue merges by type alone, because its entries name no vehicle: two amounts of the same
    // type on one day always share an entry.
    for (int32 Index = RevenueHistory.Num() - 1; Index >= 0 && RevenueHistory[Index].DayNumber == CurrentDayNumber; --Index)
    {
        if (RevenueHistory[Index].Type == Type)
        {
            Entry = &RevenueHistory[Index];
            break;
        }
    }
    if (!Entry)
    {
        Entry = &RevenueHistory.AddDefaulted_GetRef();
        Entry->Type = Type;
        Entry->Amount = 0.f;
        Entry->DayNumber = CurrentDayNumber;
    }
    Entry->Amount += Amount;
    Entry->Description = Description;
    // During a loan ActiveVehicleId names the borrowed truck, which FindVehicle does not know, so
    // no vehicle is credited.
    if (bCreditActiveVehicle && ActiveVehicleId.IsValid())
        if (FFleetVehicleData* Vehicle = FindVehicle(ActiveVehicleId)) Vehicle->TotalEarnings += Amount;
}

void UFleetManagementSubsystem::AddVehicleEarnings(const FGuid& VehicleId, float Earnings, float OperatingCosts)
{
    FFleetVehicleData* Vehicle = FindVehicle(VehicleId);
    if (!Vehicle) return;
    // Changes only the lifetime totals of the vehicle; it adds nothing to the daily history and
    // leaves the saving to a later call.
    Vehicle->TotalEarnings += Earnings;
    Vehicle->TotalOperatingCosts += OperatingCosts;
}

void UFleetManagementSubsystem::AdvanceFleetDay(int32 NewDayNumber)
{
    // The report closes the day that is ending, so it is built and sent out before
    // CurrentDayNumber moves on.
    FDailyFinancialReport Report;
    Report.DayNumber = CurrentDayNumber;
    for (const FCompanyRevenue& Revenue : RevenueHistory)
    {
        if (Revenue.DayNumber != CurrentDayNumber) continue;
        // FindOrAdd starts a missing type at zero, so the report lists only types that had an
        // amount that day.
        Report.RevenueByType.FindOrAdd(Revenue.Type) += Revenue.Amount;
        Report.TotalRevenue += Revenue.Amount;
    }
    for (const FCompanyExpense& Expense : ExpenseHistory)
    {
        if (Expense.DayNumber != CurrentDayNumber) continue;
        Report.ExpenseByType.FindOrAdd(Expense.Type) += Expense.Amount;
        Report.TotalExpenses += Expense.Amount;
    }
    Report.NetProfit = Report.TotalRevenue - Report.TotalExpenses;
    LatestDailyReport = Report;
    OnDailyReport.Broadcast(LatestDailyReport);
    CurrentDayNumber = NewDayNumber;
    // When day 40 begins, Oldest is 9: entries up to day 8 are dropped, and the 31 days before the
    // new one remain.
    const int32 Oldest = CurrentDayNumber - 31;
    ExpenseHistory.RemoveAll([Oldest](const FCompanyExpense& Entry) { return Entry.DayNumber < Oldest; });
    RevenueHistory.RemoveAll([Oldest](const FCompanyRevenue& Entry) { return Entry.DayNumber < Oldest; });
    SaveFleet();
}

float UFleetManagementSubsystem::GetServiceCost(const FGuid& VehicleId) const
{
    if (!VehicleId.IsValid()) return 0.f;
    const FFleetVehicleData* Record =
        Vehicles.FindByPredicate([&VehicleId](const FFleetVehicleData& V) { return V.VehicleId == VehicleId; });
    // A borrowed vehicle has a service cost too, although ServiceVehicle accepts owned vehicles
    // only.
    if (!Record && bLoanActive && LoanedVehicle.VehicleId == VehicleId) Record = &LoanedVehicle;
    if (!Record) return 0.f;
    const UVehicleWearSettings* Wear = GetDefault<UVehicleWearSettings>();
    const float PerPoint = Wear ? Wear->ServiceCostPerPoint : 0.f;
    const float Missing = FMath::Max(100.f - GetVehicleCondition(VehicleId), 0.f);
    const UTruckYardSettings* Yard = GetDefault<UTruckYardSettings>();
    // Rounded to the nearest whole amount, halves up. At a condition of 80 with 5 per point and a
    // multiplier of 1.2, the price is 20 * 5 * 1.2 = 120.
    return std::floor((Yard ? Yard->GetRepairCostMultiplier(Record->VehicleType) : 1.f) * (Missing * PerPoint) + 0.5f);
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
    // A cost below one half is rounded to 0, so a vehicle with hardly any wear is turned away here
    // as not needing a service.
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
    // Passing the vehicle's id also adds the price to its lifetime operating costs.
    RecordExpense(EExpenseType::Maintenance, Price, VehicleId, Description);
    // Looked up again because booking the money calls out to other code first.
    Vehicle = FindVehicle(VehicleId);
    Vehicle->CurrentCondition = Vehicle->MaxCondition;
    if (ASorvoVanPawn* Pawn = GetVehiclePawn(VehicleId))
        if (Pawn->Wear) Pawn->Wear->SetCondition(100.f);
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
    if (!UTruckYardSettings::IsElectricVehicleType(Vehicle->VehicleType))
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
    // Only a stored vehicle gets this far. It has no pawn, so the record holds the true charge and
    // is all that has to change.
    const float Missing = Vehicle->MaxFuel - Vehicle->CurrentFuel;
    if (Missing <= 0.0001f)
    {
        OutReason = TEXT("Battery is already full.");
        return false;
    }
    USorvoEconomySubsystem* Funds = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    const UTruckYardSettings* Yard = GetDefault<UTruckYardSettings>();
    if (!Funds || !Yard)
    {
        OutReason = TEXT("Unable to charge for the recharge.");
        return false;
    }
    // The lower bound keeps the division below from dividing by zero when charging is free or
    // discounted to nothing.
    const float UnitPrice = FMath::Max(Yard->ElectricChargePricePerUnit * FleetAccountsAnnexChargePriceMult(this), 0.0001f);
    // Recharges as much as the funds allow: with 30 in funds, a unit price of 0.5 and 100 units
    // missing, 60 units are charged for 30.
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
    // Limited to the tank size, so float rounding cannot push the charge above full.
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
    // Works on the record, so it suits vehicles without a live pawn: for one that has a pawn,
    // SaveFleet puts the pawn's own condition back.
    Vehicle->CurrentCondition = FMath::Max(Vehicle->CurrentCondition - Amount, 0.f);
    SaveFleet();
}

float UFleetManagementSubsystem::ComputeUpgradeDiscountMultiplier(float DiscountPercent, float AnnexDiscountMultiplier)
{
    // The annex scales the percentage, not the price: 10 percent with an annex factor of 1.5 is 15
    // percent off, a multiplier of 0.85. The clamp keeps the result between 0 and 1, so a price
    // never turns negative or rises.
    return 1.f - FMath::Clamp(DiscountPercent * AnnexDiscountMultiplier, 0.f, 100.f) * 0.01f;
}

float UFleetManagementSubsystem::GetUpgradeDiscountMultiplier() const
{
    const UTruckYardSettings* Yard = GetDefault<UTruckYardSettings>();
    // Without settings the yard's discount is 10 percent, and without a premium shop the annex
    // factor is 1.
    return ComputeUpgradeDiscountMultiplier(Yard ? Yard->TruckYardUpgradeDiscountPercent : 10.f, FleetAccountsAnnexUpgradeDiscountMult(this));
}
