/*
 * Keeps the record of collected golden bins and pays the reward for a new one. Initialize loads
 * the saved record and copies its ids into a set for lookups. Each bin then registers itself, is
 * hidden if its id is already in the set, and restarts a short audit timer. CollectGoldenBin is
 * where the record grows: it updates the set and the save data together, saves, then pays cash,
 * loads the truck and tells listeners. AddGoldenCargo splits the cargo bonus between pooled waste
 * types and those with a capacity of their own.
 */
#include "Kelpmoor/Collection/GoldenBinSubsystem.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Text.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/GoldenBinSettings.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Collection/GoldenCommercialWheelieBin.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

#include <algorithm>

KP_BEGIN_CLASS(UGoldenBinSubsystem)
KP_PROPERTY(SaveData, Plain)
KP_END_CLASS()

namespace
{
constexpr float GoldenBinAuditDelaySeconds = 1.f;
// Amounts at or below this count as nothing, both for kilograms and for the total weight that pool
// shares are divided by.
constexpr float GoldenBinMinAddKg = 0.0001f;
} // namespace

void UGoldenBinSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // The save subsystem is initialized first as a dependency, so the record can be read here.
    if (USorvoSaveSubsystem* Save = Collection.InitializeDependency<USorvoSaveSubsystem>())
    {
        Save->LoadGoldenBins(SaveData);
    }
    // Lookups and the total count use this set while saving uses the list in SaveData, so the two
    // must change together.
    CollectedIds.Empty();
    for (const FGuid& Id : SaveData.CollectedBinIds)
    {
        CollectedIds.Add(Id);
    }
}

int32 UGoldenBinSubsystem::GetBinsPerRegion() const
{
    return UGoldenBinSettings::Get()->BinsPerRegion;
}

int32 UGoldenBinSubsystem::GetCollectedCount(FName RegionId) const
{
    const int32* Count = SaveData.CollectedCountByRegion.Find(RegionId);
    return Count ? *Count : 0;
}

bool UGoldenBinSubsystem::IsCollected(const FGuid& BinId) const
{
    // A zero id is never reported as collected; CollectGoldenBin refuses it as well.
    return BinId.IsValid() && CollectedIds.Contains(BinId);
}

// ---- Live bins and the audit -----------------------------------------------------------------

void UGoldenBinSubsystem::PruneLiveBins()
{
    LiveBins.RemoveAll([](const TWeakObjectPtr<AGoldenCommercialWheelieBin>& Bin) { return !Bin.IsValid(); });
}

void UGoldenBinSubsystem::RegisterGoldenBin(AGoldenCommercialWheelieBin* Bin)
{
    if (!Bin)
    {
        return;
    }
    PruneLiveBins();
    // A bin that registers again is not listed twice, which would inflate the live counts.
    const bool bKnown = LiveBins.ContainsByPredicate(
        [Bin](const TWeakObjectPtr<AGoldenCommercialWheelieBin>& Entry) { return Entry.Get() == Bin; });
    if (!bKnown)
    {
        LiveBins.Add(Bin);
    }
    if (IsCollected(Bin->GetBinId()))
    {
        Bin->SetCollected(true);
    }
    ArmAudit();
}

void UGoldenBinSubsystem::NotifyWorldStarted()
{
    // Also armed from here so that a level in which no golden bin registers still gets its audit.
    ArmAudit();
}

void UGoldenBinSubsystem::ArmAudit()
{
    UGameInstance* Instance = GetGameInstance();
    if (!Instance)
    {
        return;
    }
    FTimerManager& Timers = Instance->GetTimerManager();
    // Restarting the timer merges a burst of registrations into one audit: bins registering at 0.0
    // s and 0.4 s give a single run at 1.4 s.
    Timers.ClearTimer(AuditTimer);
    Timers.SetTimer(AuditTimer, this, &UGoldenBinSubsystem::RunAudit, GoldenBinAuditDelaySeconds, false);
}

bool UGoldenBinSubsystem::IsAuditPending() const
{
    const UGameInstance* Instance = GetGameInstance();
    return Instance && Instance->GetTimerManager().IsTimerActive(AuditTimer);
}

void UGoldenBinSubsystem::RunAudit()
{
    const UGameInstance* Instance = GetGameInstance();
    UWorld* World = Instance ? Instance->GetWorld() : nullptr;
    if (!World)
    {
        return;
    }
    // The live count per region is for the designers' check (GoldenBins.Status); play never depends on it.
    CountLiveBinsByRegion(World);
}

TMap<FName, int32> UGoldenBinSubsystem::CountLiveBinsByRegion(const UWorld* World)
{
    // Pruning first is what lets the loop below dereference each weak pointer without a check.
    // Collected bins are hidden rather than destroyed, so they still count as live.
    PruneLiveBins();
    TMap<FName, int32> LiveByRegion;
    const FName LevelRegion = FindRegionOfWorld(World);
    for (const TWeakObjectPtr<AGoldenCommercialWheelieBin>& Bin : LiveBins)
    {
        if (Bin->GetWorld() == World)
        {
            LiveByRegion.FindOrAdd(Bin->RegionId.IsNone() ? LevelRegion : Bin->RegionId) += 1;
        }
    }
    return LiveByRegion;
}

void UGoldenBinSubsystem::PrintStatus(UWorld* World)
{
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    UGoldenBinSubsystem* GoldenBins = Instance ? Instance->GetSubsystem<UGoldenBinSubsystem>() : nullptr;
    if (!GoldenBins)
    {
        return;
    }
    const int32 Expected = GoldenBins->GetBinsPerRegion();
    const TMap<FName, int32> Live = GoldenBins->CountLiveBinsByRegion(World);
    int32 Total = 0;
    for (const auto& Pair : Live)
    {
        Total += Pair.Value;
        if (Pair.Value != Expected)
        {
            UE_LOG(LogKelpmoor, Display, TEXT("%s has %d (expected %d)"), *Pair.Key.ToString(), Pair.Value, Expected);
        }
    }
    UE_LOG(LogKelpmoor, Display, TEXT("Golden bins: %d in this world, %d found in this save (%d per region)"), Total,
           GoldenBins->GetTotalCollectedCount(), Expected);
    for (const auto& Pair : GoldenBins->SaveData.CollectedCountByRegion)
    {
        UE_LOG(LogKelpmoor, Display, TEXT("  %s: %d of %d found"), *Pair.Key.ToString(), Pair.Value, Expected);
    }
}

// ---- Collection ------------------------------------------------------------------------------

FName UGoldenBinSubsystem::FindRegionOfWorld(const UWorld* World)
{
    if (!World)
    {
        return NAME_None;
    }
    // Play-in-editor renames the map package with a prefix; left in place, it would keep the name
    // from matching a region's map.
    const FString Package = UWorld::RemovePIEPrefix(World->GetPackageName());
    for (const FRegionDefinition& Region : GetDefault<URegionSettings>()->Regions)
    {
        if (!Region.Map.IsNull() && Region.Map.GetLongPackageName().Equals(Package, ESearchCase::IgnoreCase))
        {
            return Region.RegionId;
        }
    }
    return NAME_None;
}

// Picks the truck that receives the cargo: the collecting vehicle itself if it is a van, then the
// fleet's active vehicle, then the first player's pawn. The result is null when none of these is a
// van.
ASorvoVanPawn* UGoldenBinSubsystem::FindTruckFor(AActor* CollectingVehicle) const
{
    if (ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(CollectingVehicle))
    {
        return Van;
    }
    const UGameInstance* Instance = GetGameInstance();
    if (const UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr)
    {
        if (ASorvoVanPawn* Active = Fleet->BoundActiveVehiclePawn.Get())
        {
            return Active;
        }
    }
    return Cast<ASorvoVanPawn>(UGameplayStatics::GetPlayerPawn(GetGameInstance(), 0));
}

bool UGoldenBinSubsystem::CollectGoldenBin(AGoldenCommercialWheelieBin* Bin, AActor* CollectingVehicle)
{
    UGameInstance* Instance = GetGameInstance();
    if (!Instance || !Bin || !Bin->GetBinId().IsValid() || CollectedIds.Contains(Bin->GetBinId()))
    {
        return false;
    }
    const UGoldenBinSettings* Settings = UGoldenBinSettings::Get();
    // The region named on the bin wins over the level's; if neither gives one, the bin is tallied
    // under None.
    const FName Region = Bin->RegionId.IsNone() ? FindRegionOfWorld(Bin->GetWorld()) : Bin->RegionId;

    // Recorded and saved before anything is paid or broadcast, so a repeated call for the same id
    // is refused at the top, even one made by a listener.
    CollectedIds.Add(Bin->GetBinId());
    SaveData.CollectedBinIds.Add(Bin->GetBinId());
    int32& Count = SaveData.CollectedCountByRegion.FindOrAdd(Region);
    Count += 1;
    // Copied because Count refers into the map, and an entry added by a listener could move it
    // before the last broadcast.
    const int32 RunningCount = Count;
    if (USorvoSaveSubsystem* Save = Instance->GetSubsystem<USorvoSaveSubsystem>())
    {
        Save->SaveGoldenBins(SaveData);
    }

    if (USorvoEconomySubsystem* Economy = Instance->GetSubsystem<USorvoEconomySubsystem>())
    {
        Economy->AddCreditsWithCategory(Settings->MoneyReward, ECompanyTransactionCategory::Bonus,
                                        TEXT("Golden Bin found"));
    }

    // The cash above is paid with or without a truck; only the cargo share depends on finding one.
    ASorvoVanPawn* Truck = FindTruckFor(CollectingVehicle);
    const TArray<TPair<EWasteType, float>> Added = Truck ? AddGoldenCargo(Truck) : TArray<TPair<EWasteType, float>>();

    OnGoldenBinMessage.Broadcast(
        FString::Printf(TEXT("Golden Bin found! %s"), *FormatMoneySigned(Settings->MoneyReward, 0)),
        Settings->FoundMessageColor);
    FString CargoLine;
    if (Added.Num() > 0)
    {
        TArray<FString> Entries;
        for (const TPair<EWasteType, float>& Entry : Added)
        {
            const FString Kg = FText::AsNumber(static_cast<int32>(FMath::RoundToInt(Entry.Value))).ToString();
            const FString TypeName =
                StaticEnum<EWasteType>()->GetDisplayNameTextByValue(static_cast<int64>(Entry.Key)).ToString();
            Entries.Add(FString::Printf(TEXT("%s kg %s"), *Kg, *TypeName));
        }
        CargoLine = FString(TEXT("Garbage added: ")) + FString::Join(Entries, TEXT(", "));
    }
    else
    {
        CargoLine = Truck ? TEXT("No garbage added -- the truck is full.") : TEXT("No truck to add garbage to.");
    }
    OnGoldenBinMessage.Broadcast(CargoLine, Settings->SorvoMessageColor);

    if (USoundBase* Sound = Bin->RewardSound.IsNull() ? nullptr : Bin->RewardSound.LoadSynchronous())
    {
        UGameplayStatics::PlaySoundAtLocation(Bin, Sound, Bin->GetActorLocation(), 1.f, 1.f);
    }
    // Hidden only after the sound has used the bin as its context and its location.
    Bin->SetCollected(true);
    OnGoldenBinCollected.Broadcast(Region, RunningCount);
    return true;
}

// Returns the kilograms really added per type, leaving out types that took nothing. Pooled types
// share one budget; each other type the truck can collect gets the fraction of its own capacity.
// The list is empty if the truck lacks its upgrade or collection component.
TArray<TPair<EWasteType, float>> UGoldenBinSubsystem::AddGoldenCargo(ASorvoVanPawn* Truck) const
{
    TArray<TPair<EWasteType, float>> Added;
    UTruckUpgradeComponent* Upgrades = Truck ? Truck->GetUpgradeComponent() : nullptr;
    UCollectionComponent* Cargo = Truck ? Truck->GetCollectionComponent() : nullptr;
    if (!Upgrades || !Cargo)
    {
        return Added;
    }
    const float Fraction = UGoldenBinSettings::Get()->SorvoFractionOfCapacity;
    const auto AddShare = [&](EWasteType Type, float WantedKg)
    {
        // Clamped because a hold already over capacity would give a negative amount. With 400 kg
        // capacity, 350 kg loaded and 100 kg wanted, 50 kg is added.
        const float Free = std::max(Upgrades->GetWasteTypeCapacityKg(Type) - Cargo->GetCargoWeightForType(Type), 0.f);
        const float Add = std::min(Free, WantedKg);
        if (Add > GoldenBinMinAddKg)
        {
            // The list reports what the hold says it took, not what was asked for.
            const float Taken = Cargo->AddCargoWeight(Type, Add);
            if (Taken > GoldenBinMinAddKg)
            {
                Added.Add(TPair<EWasteType, float>(Type, Taken));
            }
        }
    };

    const TArray<EWasteType> Pooled = Upgrades->IsSharedCapacityPool() ? Upgrades->GetPooledWasteTypes()
                                                                          : TArray<EWasteType>();
    if (Pooled.Num() > 0)
    {
        const float PoolCapacity = Upgrades->GetSharedPoolCapacityKg();
        // The budget is the pool's fraction, cut to its free space, and is fixed before any cargo
        // is added. A 1000 kg pool holding 900 kg at a fraction of 0.25 gives min(100, 250) = 100
        // kg.
        const float Budget = std::min(std::max(PoolCapacity - Upgrades->GetSharedPoolUsedKg(), 0.f), PoolCapacity * Fraction);
        TArray<float> Weights;
        float TotalWeight = 0.f;
        for (EWasteType Type : Pooled)
        {
            // Each type is weighted by its base capacity, summed over its entries; zero or
            // negative entries are ignored.
            float Weight = 0.f;
            for (const FWasteTypeCapacity& Entry : Upgrades->BaseWasteTypeCapacitiesKg)
            {
                if (Entry.WasteType == Type && Entry.CapacityKg > 0.f)
                {
                    Weight += Entry.CapacityKg;
                }
            }
            Weights.Add(Weight);
            TotalWeight += Weight;
        }
        for (int32 Index = 0; Index < Pooled.Num(); ++Index)
        {
            // Base capacities of 600 and 200 split a 100 kg budget into 75 and 25 kg. Without any
            // base capacity the split is even, which also avoids dividing by zero. Whatever
            // AddShare trims from one type is not passed on to another.
            const float Share = TotalWeight > GoldenBinMinAddKg ? Weights[Index] / TotalWeight : 1.f / Pooled.Num();
            AddShare(Pooled[Index], Share * Budget);
        }
    }
    const UEnum* WasteTypes = StaticEnum<EWasteType>();
    for (int32 Index = 0; Index < WasteTypes->NumEnums(); ++Index)
    {
        const EWasteType Type = static_cast<EWasteType>(WasteTypes->GetValueByIndex(Index));
        // Pooled types had their share above; without this skip they would be topped up twice.
        if (Upgrades->IsSharedCapacityPool() && Pooled.Contains(Type))
        {
            continue;
        }
        if (Upgrades->CanCollectWasteType(Type))
        {
            AddShare(Type, Upgrades->GetWasteTypeCapacityKg(Type) * Fraction);
        }
    }
    return Added;
}
