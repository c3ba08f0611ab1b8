/*
 * Runs hired drivers who collect waste with the company's parked trucks, each slot being a small
 * state machine that Tick advances. A round is choosing a target, driving, collecting, and once
 * full or out of targets driving to a waste centre to unload. Low fuel, empty funds, lack of waste
 * or the player's order sends the truck home to be parked. Methods pass around references into the
 * shared Slots array, so no slot may be added or removed while one is being stepped. Fuel and fees
 * build up each tick and are charged in small steps.
 */
#include "Kelpmoor/Jobs/AIHelperSubsystem.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Audio/GameAudioSubsystem.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/WasteLitter.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/PremiumShopSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Economy/VehicleDisplayParts.h"
#include "Kelpmoor/Events/EventWasteItem.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Jobs/AIHelperSettings.h"
#include "Kelpmoor/Jobs/AIHelperTruckProxy.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionStreamingSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Types/GameRandom.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Vehicle/VehicleFuelSettings.h"
#include "Kelpmoor/Vehicle/VehicleWearSettings.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"

#include <algorithm>
#include <cmath>

#define LOCTEXT_NAMESPACE "AIHelper"

KP_IMPLEMENT_CLASS(UAIHelperSubsystem)

namespace {
// A slow frame moves helpers by this much at most.
constexpr float AIHelperMaxStepSeconds = 0.25f;
// Cargo above this counts as carrying something.
constexpr float AIHelperCarryingKg = 0.5f;
constexpr float AIHelperMaxNameLength = 24;

// Looked up at each use and not copied into the slots, so speeds, fees and limits are the same for
// all helpers.
const UAIHelperSettings* AIHelperTunables()
{
    return GetDefault<UAIHelperSettings>();
}

FString AIHelperTypeName(EWasteType Type)
{
    return UEnum::GetDisplayValueAsText(Type).ToString();
}

// Height is left out because routes and arrival are judged on the ground plane, while
// SnapHelperToGround sets Z by itself. Points 300 cm apart in X and 400 cm in Y are 500 cm apart,
// whatever the slope.
double AIHelperFlatDistance(const FVector& A, const FVector& B)
{
    return FMath::Sqrt((A.X - B.X) * (A.X - B.X) + (A.Y - B.Y) * (A.Y - B.Y));
}

// Types a helper can't be given at all; GetEligibleTrucks drops them even for a truck the slot
// already holds.
bool AIHelperVehicleTypeRefused(EVehicleType Type)
{
    switch (Type)
    {
    case EVehicleType::HeavyIndustrialHauler:
    case EVehicleType::SmallContainerHauler:
    case EVehicleType::LargeContainerHauler:
    case EVehicleType::Gritter:
    case EVehicleType::SnowPlough:
        return true;
    default:
        return false;
    }
}

// A live collectible item behind a weak reference, or null.
ACollectibleItem* AIHelperItemOf(const TWeakObjectPtr<AActor>& Ref)
{
    AActor* Actor = Ref.Get();
    return Actor ? Cast<ACollectibleItem>(Actor) : nullptr;
}

// Slots refer to centres weakly, so one that has left the level comes back as null here and
// callers have to handle that.
AWasteDropOffPointBase* AIHelperCentreOf(const TWeakObjectPtr<AActor>& Ref)
{
    AActor* Actor = Ref.Get();
    return Actor ? Cast<AWasteDropOffPointBase>(Actor) : nullptr;
}
} // namespace

// ---- Life cycle ----

void UAIHelperSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    // The save and the fleet must be up before LoadHelpers, which reads the slots from one and
    // checks their trucks against the other. bInitialized goes up last, so nothing ticks on
    // half-loaded slots.
    Super::Initialize(Collection);
    Collection.InitializeDependency<USorvoSaveSubsystem>();
    UFleetManagementSubsystem* Fleet = Collection.InitializeDependency<UFleetManagementSubsystem>();
    LoadHelpers();
    // Bound after LoadHelpers, which runs the same handler once itself for the slots just read.
    if (Fleet)
        Fleet->OnFleetChanged.AddUniqueDynamic(this, &UAIHelperSubsystem::HandleFleetChanged);
    bInitialized = true;
}

void UAIHelperSubsystem::Deinitialize()
{
    // Lowered first, so Tick does nothing from here on while the handler is unbound and the truck
    // models are removed.
    bInitialized = false;
    if (UFleetManagementSubsystem* Fleet =
            GetGameInstance() ? GetGameInstance()->GetSubsystem<UFleetManagementSubsystem>() : nullptr)
        Fleet->OnFleetChanged.RemoveDynamic(this, &UAIHelperSubsystem::HandleFleetChanged);
    for (FAIHelperSlot& Slot : Slots)
        DestroyTruckProxy(Slot);
    Super::Deinitialize();
}

bool UAIHelperSubsystem::IsTickable() const
{
    // The class template is no running subsystem and must not tick; a real one ticks only between
    // Initialize and Deinitialize.
    return bInitialized && !IsTemplate();
}

void UAIHelperSubsystem::LoadHelpers()
{
    // Starts from nothing, so calling this again replaces the slots instead of doubling them. With
    // no save, or one without helper data, the list stays empty and ids start at 1.
    Slots.Empty();
    NextSlotId = 1;
    TArray<FAIHelperSavedSlot> Saved;
    USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr;
    if (Save && Save->LoadAIHelperData(Saved))
    {
        for (const FAIHelperSavedSlot& Entry : Saved)
        {
            FAIHelperSlot& Slot = Slots.AddDefaulted_GetRef();
            Slot.SlotId = Entry.SlotId;
            Slot.DriverName = Entry.DriverName;
            Slot.VehicleId = Entry.VehicleId;
            Slot.Preference = Entry.Preference;
            Slot.PreferredType = Entry.PreferredType;
            Slot.LifetimeEarnings = Entry.LifetimeEarnings;
            Slot.LifetimeCosts = Entry.LifetimeCosts;
            Slot.RegionId = Entry.RegionId;
            // Keeps new ids above the highest saved one, so an id isn't handed out twice: saved
            // ids 1, 2 and 5 make the next hire 6.
            NextSlotId = FMath::Max(NextSlotId, Entry.SlotId + 1);
        }
    }
    // A saved slot may name a truck that has since been sold or taken by the player, so the slots
    // are checked against the fleet straight away.
    HandleFleetChanged();
}

void UAIHelperSubsystem::SaveHelpers() const
{
    USorvoSaveSubsystem* Save = GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr;
    if (!Save)
        return;
    // Only who the helper is and its lifetime totals are written. Phase, cargo, position and the
    // running totals of a trip are left out, so a helper that was out at the time is loaded as a
    // fresh slot.
    TArray<FAIHelperSavedSlot> Saved;
    for (const FAIHelperSlot& Slot : Slots)
    {
        FAIHelperSavedSlot& Entry = Saved.AddDefaulted_GetRef();
        Entry.SlotId = Slot.SlotId;
        Entry.DriverName = Slot.DriverName;
        Entry.VehicleId = Slot.VehicleId;
        Entry.Preference = Slot.Preference;
        Entry.PreferredType = Slot.PreferredType;
        Entry.LifetimeEarnings = Slot.LifetimeEarnings;
        Entry.LifetimeCosts = Slot.LifetimeCosts;
        Entry.RegionId = Slot.RegionId;
    }
    Save->SaveAIHelperData(Saved);
}

UWorld* UAIHelperSubsystem::GetGameWorld() const
{
    // Gives null for a world that isn't a game world, which makes ticking, searching, tracing and
    // spawning do nothing there.
    UGameInstance* Instance = GetGameInstance();
    UWorld* World = Instance ? Instance->GetWorld() : nullptr;
    return World && World->IsGameWorld() ? World : nullptr;
}

void UAIHelperSubsystem::SendHelperMessage(const FString& Message, bool bIsWarning) const
{
    if (bIsWarning)
        UE_LOG(LogKelpmoor, Warning, TEXT("AI helper: %s"), *Message);
    else
        UE_LOG(LogKelpmoor, Display, TEXT("AI helper: %s"), *Message);
    // Broadcasting needs a non-const delegate, while messages are also sent from const code; no
    // other state is changed through the cast.
    const_cast<UAIHelperSubsystem*>(this)->OnHelperMessage.Broadcast(Message, bIsWarning);
}

int32 UAIHelperSubsystem::IndexOfSlot(const FAIHelperSlot& Slot) const
{
    // Compares addresses, not ids, so it finds only a slot that lives in Slots; a copy gives
    // INDEX_NONE.
    for (int32 Index = 0; Index < Slots.Num(); ++Index)
        if (&Slots[Index] == &Slot)
            return Index;
    return INDEX_NONE;
}

FAIHelperSlot* UAIHelperSubsystem::FindSlot(int32 SlotId)
{
    // The pointer leads into the Slots array. It holds until a slot is added or the array is
    // emptied, so look it up again by id after either.
    return Slots.FindByPredicate([SlotId](const FAIHelperSlot& Slot) { return Slot.SlotId == SlotId; });
}

const FAIHelperSlot* UAIHelperSubsystem::FindSlot(int32 SlotId) const
{
    return Slots.FindByPredicate([SlotId](const FAIHelperSlot& Slot) { return Slot.SlotId == SlotId; });
}

// ---- Slots and prices ----

int32 UAIHelperSubsystem::GetMaxSlots() const
{
    return AIHelperTunables()->GetMaxSlots();
}

float UAIHelperSubsystem::GetNextSlotCost() const
{
    // The price depends on how many slots are owned. With three list prices and two extra slots
    // from the shop, slots 1 to 3 cost their list price, slots 4 and 5 are free, and slot 6
    // onwards costs the last list price. At the maximum the answer is 0, which here means nothing
    // is for sale.
    const TArray<float>& Costs = AIHelperTunables()->SlotPurchaseCosts;
    const int32 Count = Slots.Num();
    if (Count >= GetMaxSlots())
        return 0.f;
    if (Count < Costs.Num())
        return Costs[Count];
    const UPremiumShopSubsystem* Shop =
        GetGameInstance() ? GetGameInstance()->GetSubsystem<UPremiumShopSubsystem>() : nullptr;
    const int32 Extra = Shop ? Shop->GetExtraHelperSlots() : 0;
    // The empty-list test also protects the line below, since an empty array has no last entry.
    if (Count < Costs.Num() + Extra || Costs.Num() == 0)
        return 0.f;
    return Costs.Last();
}

bool UAIHelperSubsystem::CanPurchaseSlot(FString& OutReason) const
{
    OutReason.Empty();
    // Must come before the price test: at the maximum GetNextSlotCost returns 0, which any balance
    // would cover.
    if (Slots.Num() >= GetMaxSlots())
    {
        OutReason = FString::Printf(TEXT("You already have the maximum of %d AI helpers."), GetMaxSlots());
        return false;
    }
    const float Cost = GetNextSlotCost();
    const USorvoEconomySubsystem* Economy =
        GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    if (!Economy || Economy->GetFunds() < Cost)
    {
        OutReason = FString::Printf(TEXT("Not enough funds -- a new AI helper slot costs %.0f."), Cost);
        return false;
    }
    return true;
}

bool UAIHelperSubsystem::PurchaseSlot(FString& OutReason)
{
    if (!CanPurchaseSlot(OutReason))
        return false;
    UGameInstance* Instance = GetGameInstance();
    // Read before the slot is added, because the price follows the current count; afterwards it
    // would be the price of the following slot.
    const float Cost = GetNextSlotCost();
    if (USorvoEconomySubsystem* Economy = Instance->GetSubsystem<USorvoEconomySubsystem>())
        Economy->AddCreditsWithCategory(-Cost, ECompanyTransactionCategory::AIHelper, TEXT("Hired an AI helper slot"));
    if (UGameAudioSubsystem* Audio = Instance->GetSubsystem<UGameAudioSubsystem>())
        Audio->PlayMoneyCue(false);

    FAIHelperSlot& Slot = Slots.AddDefaulted_GetRef();
    Slot.SlotId = NextSlotId++;
    // The new slot has no region yet, so this picks the default one: the yard's region if known.
    Slot.RegionId = GetHelperRegion(Slot);
    const TArray<FString>& Names = AIHelperTunables()->DriverNames;
    // Ids start at 1, so helper 1 gets the first name, and with 8 names helper 9 gets the first
    // one again.
    const FString Name = Names.Num() > 0 ? Names[(Slot.SlotId - 1) % Names.Num()] : FString(TEXT("Driver"));
    Slot.DriverName = FString::Printf(TEXT("%s (AI)"), *Name);
    // Copied so that the texts below don't depend on the reference into Slots, which would dangle
    // if a listener added a slot.
    const FString DriverName = Slot.DriverName;
    if (UFleetManagementSubsystem* Fleet = Instance->GetSubsystem<UFleetManagementSubsystem>())
        Fleet->RecordExpense(EExpenseType::Employee, Cost, FGuid(),
                             FString::Printf(TEXT("AI helper slot: %s"), *DriverName));

    SaveHelpers();
    OnSlotsChanged.Broadcast();
    SendHelperMessage(FString::Printf(TEXT("AI helper hired: %s"), *DriverName));
    UMilestoneSubsystem::NotifyMilestone(this, EMilestone::FirstAIDriver);
    return true;
}

// ---- Regions, preference, names ----

void UAIHelperSubsystem::GetAvailableRegions(TArray<FName>& OutRegions) const
{
    // Without a region subsystem there is nothing to lock a region, so all configured ones are
    // offered.
    OutRegions.Reset();
    const URegionSubsystem* Regions = GetGameInstance() ? GetGameInstance()->GetSubsystem<URegionSubsystem>() : nullptr;
    for (const FRegionDefinition& Region : GetDefault<URegionSettings>()->Regions)
        if (!Regions || Regions->IsRegionUnlocked(Region.RegionId))
            OutRegions.Add(Region.RegionId);
}

FName UAIHelperSubsystem::GetHelperRegion(const FAIHelperSlot& Slot) const
{
    const URegionSubsystem* Regions = GetGameInstance() ? GetGameInstance()->GetSubsystem<URegionSubsystem>() : nullptr;
    // The slot's own choice counts only while it is unlocked. Otherwise the fallbacks are the
    // yard's region, then the first configured one, then none. The slot itself isn't changed, so
    // its choice applies again once the region is unlocked.
    if (!Slot.RegionId.IsNone() && (!Regions || Regions->IsRegionUnlocked(Slot.RegionId)))
        return Slot.RegionId;
    const URegionSettings* Settings = GetDefault<URegionSettings>();
    UWorld* World = GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
    const URegionStreamingSubsystem* Streaming = World ? World->GetSubsystem<URegionStreamingSubsystem>() : nullptr;
    FVector Yard;
    if (Streaming && GetYardLocation(Yard))
    {
        // A region found by location is used only if the settings know it too, since callers look
        // up its definition by that name.
        const FName Found = Streaming->FindRegionAtLocation(Yard);
        if (!Found.IsNone() && Settings->FindRegion(Found))
            return Found;
    }
    return Settings->Regions.Num() > 0 ? Settings->Regions[0].RegionId : NAME_None;
}

bool UAIHelperSubsystem::SetHelperRegion(int32 SlotId, FName RegionId, FString& OutReason)
{
    OutReason.Empty();
    FAIHelperSlot* Slot = FindSlot(SlotId);
    if (!Slot)
    {
        OutReason = TEXT("Unknown AI helper.");
        return false;
    }
    // StartHelper checks that the region is loaded before a run, and the target search reads the
    // region anew each time. Changing it on the road would go round that check.
    if (Slot->Phase != EAIHelperPhase::Inactive)
    {
        OutReason = TEXT("Change a helper's region while it is parked in the yard.");
        return false;
    }
    const FRegionDefinition* Region = GetDefault<URegionSettings>()->FindRegion(RegionId);
    if (!Region)
    {
        OutReason = TEXT("Unknown region.");
        return false;
    }
    TArray<FName> Available;
    GetAvailableRegions(Available);
    if (!Available.Contains(RegionId))
    {
        OutReason = FString::Printf(TEXT("%s is still locked -- unlock it on the Regions screen first."),
                                    *Region->DisplayName.ToString());
        return false;
    }
    Slot->RegionId = RegionId;
    SaveHelpers();
    return true;
}

bool UAIHelperSubsystem::SetPreference(int32 SlotId, EAIHelperPreference Preference, EWasteType Type,
                                       FString& OutReason)
{
    OutReason.Empty();
    FAIHelperSlot* Slot = FindSlot(SlotId);
    if (!Slot)
    {
        OutReason = TEXT("Unknown AI helper.");
        return false;
    }
    // Limiting a helper to one type is refused if its truck can't carry that type, as it would
    // find no target. All types needs no such test.
    if (Preference == EAIHelperPreference::OnlyType)
    {
        // Capacities aren't saved, so they may still be missing here. Without a truck the refresh
        // fails, the map stays empty and the type is refused below.
        if (Slot->CapacityByType.Num() == 0)
            RefreshTruckCapacities(*Slot);
        if (!Slot->CapacityByType.Contains(Type))
        {
            OutReason = FString::Printf(TEXT("This truck isn't equipped to carry %s."), *AIHelperTypeName(Type));
            return false;
        }
    }
    Slot->Preference = Preference;
    Slot->PreferredType = Type;
    // The helper may be on its way to something it no longer wants. It picks a new target only if
    // the current one is gone or ruled out; a collection already under way is finished.
    if (Slot->Phase == EAIHelperPhase::DrivingToWaste)
    {
        const ACollectibleItem* Item = AIHelperItemOf(Slot->Target);
        if (!Item || !CanHelperCarryType(*Slot, Item->WasteType))
            ChooseHelperTarget(*Slot);
    }
    SaveHelpers();
    return true;
}

bool UAIHelperSubsystem::RenameHelper(int32 SlotId, const FString& NewName, FString& OutReason)
{
    OutReason.Empty();
    FAIHelperSlot* Slot = FindSlot(SlotId);
    if (!Slot)
    {
        OutReason = TEXT("Unknown AI helper.");
        return false;
    }
    // Cleaned before the empty test, so a name of only spaces is refused. Line breaks would split
    // the log and message lines: one in the middle becomes a space.
    FString Name = NewName.TrimStartAndEnd();
    Name.ReplaceInline(TEXT("\n"), TEXT(" "), ESearchCase::CaseSensitive);
    Name.ReplaceInline(TEXT("\r"), TEXT(""), ESearchCase::CaseSensitive);
    if (Name.IsEmpty())
    {
        OutReason = TEXT("A helper's name can't be empty.");
        return false;
    }
    // Trimmed again because the cut can fall just after a space.
    Name = Name.Left(int32(AIHelperMaxNameLength)).TrimEnd();
    const FString OldName = Slot->DriverName;
    Slot->DriverName = Name;
    SaveHelpers();
    OnSlotsChanged.Broadcast();
    // A change of letter case alone is saved but not announced.
    if (!OldName.Equals(Name, ESearchCase::IgnoreCase))
        SendHelperMessage(FString::Printf(TEXT("%s is now called %s."), *OldName, *Name));
    return true;
}

bool UAIHelperSubsystem::GetYardLocation(FVector& OutLocation) const
{
    // Returns false and leaves the output alone when there is no yard; callers that go on
    // regardless preset it to the origin.
    const ATruckYardBase* Yard = FindTruckYard();
    if (!Yard)
        return false;
    OutLocation = Yard->GetRetrievalTransform().GetLocation();
    return true;
}

ATruckYardBase* UAIHelperSubsystem::FindTruckYard() const
{
    UWorld* World = GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
    return World ? ATruckYardBase::FindYard(World) : nullptr;
}

FText UAIHelperSubsystem::GetPhaseText(EAIHelperPhase Phase)
{
    // A value outside the listed phases falls through to an empty text.
    switch (Phase)
    {
    case EAIHelperPhase::Inactive:
        return LOCTEXT("PhaseInactive", "Parked");
    case EAIHelperPhase::DrivingToWaste:
        return LOCTEXT("PhaseToWaste", "Driving to waste");
    case EAIHelperPhase::Collecting:
        return LOCTEXT("PhaseCollecting", "Collecting");
    case EAIHelperPhase::WaitingForWaste:
        return LOCTEXT("PhaseWaiting", "Waiting for waste");
    case EAIHelperPhase::DrivingToWasteCenter:
        return LOCTEXT("PhaseToCenter", "Driving to waste center");
    case EAIHelperPhase::Unloading:
        return LOCTEXT("PhaseUnloading", "Unloading");
    case EAIHelperPhase::AwaitingStopChoice:
        return LOCTEXT("PhaseAwaiting", "Stopped - awaiting orders");
    case EAIHelperPhase::ReturningToYard:
        return LOCTEXT("PhaseReturning", "Returning to yard");
    }
    return FText::GetEmpty();
}

FText UAIHelperSubsystem::GetStatusText(EAIHelperStatus Status)
{
    switch (Status)
    {
    case EAIHelperStatus::Stopped:
        return LOCTEXT("StatusStopped", "STOPPED");
    case EAIHelperStatus::Active:
        return LOCTEXT("StatusActive", "ACTIVE");
    case EAIHelperStatus::Returning:
        return LOCTEXT("StatusReturning", "RETURNING");
    }
    return FText::GetEmpty();
}

// ---- Couriers ----

int32 UAIHelperSubsystem::FindFreeHelper(FString& OutReason) const
{
    OutReason.Empty();
    if (Slots.Num() == 0)
    {
        OutReason = TEXT("Hire an AI helper first (Truck Yard > AI HELPERS).");
        return -1;
    }
    // Takes the first match in hiring order: parked, not on a delivery, and with a truck. The
    // caller gets -1 and a reason if there is none.
    for (const FAIHelperSlot& Slot : Slots)
        if (Slot.Phase == EAIHelperPhase::Inactive && !Slot.bOnCourierRun && Slot.VehicleId.IsValid())
            return Slot.SlotId;
    OutReason = TEXT("Every helper is busy or has no truck assigned.");
    return -1;
}

bool UAIHelperSubsystem::SetCourierRun(int32 SlotId, bool bOnRun, const FString& TaskText)
{
    FAIHelperSlot* Slot = FindSlot(SlotId);
    // A run can begin only from the yard, while ending one is accepted in any phase. The phase
    // stays Inactive during the run, so the flag alone is what keeps StartHelper and
    // FindFreeHelper from using this helper twice.
    if (!Slot || (bOnRun && Slot->Phase != EAIHelperPhase::Inactive))
        return false;
    Slot->bOnCourierRun = bOnRun;
    Slot->TaskText = bOnRun ? TaskText : FString(FAIHelperSlot::ParkedTaskText);
    return true;
}

void UAIHelperSubsystem::DumpStatus() const
{
    UE_LOG(LogKelpmoor, Display, TEXT("AI helpers: %d/%d slot(s)"), Slots.Num(), GetMaxSlots());
    for (const FAIHelperSlot& Slot : Slots)
    {
        const FString Preference = Slot.Preference == EAIHelperPreference::AllTypes
                                       ? FString(TEXT("all types"))
                                       : AIHelperTypeName(Slot.PreferredType);
        UE_LOG(LogKelpmoor, Display,
               TEXT("#%d %s | %s | truck '%s' | %s | load %.0f/%.0f kg | fuel %.1f/%.1f | run: earned %.0f, costs "
                    "%.0f, fuel %.0f | at (%.0f, %.0f) route %.0f%% | %s"),
               Slot.SlotId, *Slot.DriverName, *GetPhaseText(Slot.Phase).ToString(), *Slot.VehicleName, *Preference,
               Slot.GetCargoWeightKg(), GetTotalCapacityKg(Slot), Slot.Fuel, Slot.MaxFuel, Slot.RunEarnings,
               Slot.RunOperatingCost, Slot.RunFuelCost, Slot.Location.X, Slot.Location.Y, Slot.RouteProgress * 100.f,
               *Slot.TaskText);
    }
}

void UAIHelperSubsystem::ResetHelpers()
{
    UFleetManagementSubsystem* Fleet =
        GetGameInstance() ? GetGameInstance()->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    for (FAIHelperSlot& Slot : Slots)
    {
        // Trucks that are out get back the fuel they left with and are marked as home, or they
        // would stay deployed with no helper left to return them. Pending fees are dropped and no
        // slot price is refunded.
        if (Slot.Phase != EAIHelperPhase::Inactive && Fleet && Slot.VehicleId.IsValid())
        {
            Fleet->SetVehicleFuel(Slot.VehicleId, Slot.FuelAtStart);
            Fleet->SetVehicleDeployed(Slot.VehicleId, false);
        }
        // Has to happen before the slots are emptied, as the slot holds the reference used to find
        // the model.
        DestroyTruckProxy(Slot);
    }
    Slots.Empty();
    NextSlotId = 1;
    SaveHelpers();
    OnSlotsChanged.Broadcast();
}

// ---- Trucks and capacities ----

void UAIHelperSubsystem::GetEligibleTrucks(int32 SlotId, TArray<FFleetVehicleData>& OutTrucks) const
{
    OutTrucks.Reset();
    const UFleetManagementSubsystem* Fleet =
        GetGameInstance() ? GetGameInstance()->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    if (!Fleet)
        return;
    const FAIHelperSlot* Own = FindSlot(SlotId);
    for (const FFleetVehicleData& Vehicle : Fleet->Vehicles)
    {
        // The slot's own truck skips the tests for being stored, unused and drivable, so it stays
        // in the list for its helper; it still has to pass the type test and not be claimed by
        // another slot.
        const bool bOwn = Own && Own->VehicleId.IsValid() && Own->VehicleId == Vehicle.VehicleId;
        if (!bOwn && (Vehicle.Status != EVehicleStatus::Stored || Vehicle.VehicleId == Fleet->ActiveVehicleId ||
                      Vehicle.bParkedAtMechanic || Vehicle.Damage.Major >= 0.999f))
            continue;
        if (AIHelperVehicleTypeRefused(Vehicle.VehicleType))
            continue;
        // One truck belongs to at most one helper, whatever phase that helper is in.
        const bool bTakenElsewhere = Slots.ContainsByPredicate(
            [&](const FAIHelperSlot& Other) { return Other.SlotId != SlotId && Other.VehicleId == Vehicle.VehicleId; });
        if (!bTakenElsewhere)
            OutTrucks.Add(Vehicle);
    }
}

bool UAIHelperSubsystem::AssignTruck(int32 SlotId, const FGuid& VehicleId, FString& OutReason)
{
    OutReason.Empty();
    FAIHelperSlot* Slot = FindSlot(SlotId);
    if (!Slot)
    {
        OutReason = TEXT("Unknown AI helper.");
        return false;
    }
    if (Slot->Phase != EAIHelperPhase::Inactive)
    {
        OutReason = TEXT("Stop the helper and bring its truck home before changing trucks.");
        return false;
    }
    // Uses the same list that is offered to the player, so the rules for what may be assigned live
    // in one place.
    TArray<FFleetVehicleData> Eligible;
    GetEligibleTrucks(SlotId, Eligible);
    if (!Eligible.ContainsByPredicate([&](const FFleetVehicleData& V) { return V.VehicleId == VehicleId; }))
    {
        OutReason =
            TEXT("That truck isn't available -- it must be parked in the Truck Yard and not assigned elsewhere.");
        return false;
    }
    // Cargo lies in the truck, so it goes when the truck is swapped; choosing the same truck again
    // keeps it.
    if (Slot->VehicleId != VehicleId)
        Slot->Cargo.Empty();
    Slot->VehicleId = VehicleId;
    RefreshTruckCapacities(*Slot);
    // If the new truck can't carry the single type asked for, the helper falls back to all types
    // and stays usable.
    if (Slot->Preference == EAIHelperPreference::OnlyType && !Slot->CapacityByType.Contains(Slot->PreferredType))
        Slot->Preference = EAIHelperPreference::AllTypes;
    SaveHelpers();
    return true;
}

void UAIHelperSubsystem::GetCarryableWasteTypes(int32 SlotId, TArray<EWasteType>& OutTypes) const
{
    OutTypes.Reset();
    const FAIHelperSlot* Found = FindSlot(SlotId);
    if (!Found || !Found->VehicleId.IsValid())
        return;
    // Works on a copy because this method is const and the refresh writes to the slot. The copy
    // isn't found by IndexOfSlot, so its fuel rates lack the helper's perk, but only the waste
    // types are read from it.
    FAIHelperSlot Copy = *Found;
    if (Copy.CapacityByType.Num() == 0)
        RefreshTruckCapacities(Copy);
    for (const auto& Pair : Copy.CapacityByType)
        OutTypes.Add(Pair.Key);
    // Map order isn't a dependable order, so the list is sorted by enum value.
    OutTypes.Sort([](EWasteType A, EWasteType B) { return uint8(A) < uint8(B); });
}

float UAIHelperSubsystem::GetTotalCapacityKg(const FAIHelperSlot& Slot)
{
    // Types in a shared pool each list the whole pool as their capacity, so the pool is added
    // once. Two pooled types at 300 kg plus one separate type at 50 kg make 350 kg, not 650.
    float Total = 0.f;
    for (const auto& Pair : Slot.CapacityByType)
        if (!Slot.PooledTypes.Contains(Pair.Key))
            Total += Pair.Value;
    if (Slot.PooledTypes.Num() > 0)
        Total += Slot.PoolCapacityKg;
    return Total;
}

const ASorvoVanPawn* UAIHelperSubsystem::GetVehicleClassDefaults(EVehicleType Type)
{
    // Reads capacities, fuel use and meshes from the class default object, so no truck has to be
    // spawned. A type without a configured van class falls back to the base van. The object is
    // shared: read it, don't change it.
    const UTruckYardSettings* Yard = GetDefault<UTruckYardSettings>();
    UClass* Class = Yard ? Yard->GetVehicleClass(Type) : nullptr;
    if (!Class || !Class->IsChildOf(ASorvoVanPawn::StaticClass()))
        Class = ASorvoVanPawn::StaticClass();
    return Cast<ASorvoVanPawn>(Class->GetDefaultObject());
}

bool UAIHelperSubsystem::RefreshTruckCapacities(FAIHelperSlot& Slot) const
{
    UGameInstance* Instance = GetGameInstance();
    const UFleetManagementSubsystem* Fleet = Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    FFleetVehicleData Vehicle;
    // Fails before anything is written if the fleet doesn't know the truck, so the slot keeps its
    // old values.
    if (!Fleet || !Fleet->GetVehicleData(Slot.VehicleId, Vehicle))
        return false;
    Slot.VehicleName = Vehicle.VehicleName;

    const ASorvoVanPawn* Defaults = GetVehicleClassDefaults(Vehicle.VehicleType);
    const UTruckUpgradeComponent* Upgrades = Defaults ? Defaults->GetUpgradeComponent() : nullptr;
    TArray<FWasteTypeCapacity> Base;
    bool bPool = false;
    float PoolKg = 0.f;
    if (Upgrades)
    {
        Base = Upgrades->BaseWasteTypeCapacitiesKg;
        bPool = Upgrades->bSharedCapacityPool;
        PoolKg = Upgrades->SharedCapacityPoolKg;
    }
    else
    {
        FWasteTypeCapacity Mixed;
        Mixed.WasteType = EWasteType::MixedWaste;
        Mixed.CapacityKg = 100.f;
        FWasteTypeCapacity Recycling;
        Recycling.WasteType = EWasteType::Recycling;
        Recycling.CapacityKg = 100.f;
        Base = {Mixed, Recycling};
    }

    float CapacityMult = 1.f;
    float VariantFuelMult = 1.f;
    const UPremiumShopSubsystem* Shop = Instance->GetSubsystem<UPremiumShopSubsystem>();
    // Only a truck with a known premium variant gets multipliers; for others both stay at 1.
    if (const FPremiumVehicleVariantRow* Variant = Shop ? Shop->FindVehicleVariant(Vehicle.PremiumVariantId) : nullptr)
    {
        CapacityMult = Variant->CapacityMult;
        VariantFuelMult = Variant->FuelUseMult;
    }

    Slot.CapacityByType.Empty();
    Slot.PooledTypes.Empty();
    Slot.PoolCapacityKg = 0.f;
    // Each index is cast straight to a waste type, so the enum has to count up from 0 without
    // gaps.
    const int32 TypeCount = StaticEnum<EWasteType>()->NumEnums();
    for (int32 Index = 0; Index < TypeCount; ++Index)
    {
        const EWasteType Type = EWasteType(Index);
        const float Kg = UTruckUpgradeComponent::ComputeWasteTypeCapacityKg(Base, Vehicle.UpgradeTierByCategory, Type,
                                                                            bPool, PoolKg, CapacityMult);
        // Types without room are left out of the map, so being in CapacityByType means the truck
        // can carry the type.
        if (Kg <= 0.f)
            continue;
        Slot.CapacityByType.Add(Type, Kg);
        // In a pooled truck only the types from the base list share the pool; a type gained in
        // another way keeps its own room.
        if (bPool && Base.ContainsByPredicate([Type](const FWasteTypeCapacity& C) { return C.WasteType == Type; }))
        {
            Slot.PooledTypes.Add(Type);
            Slot.PoolCapacityKg = Kg;
        }
    }

    const UCollectionComponent* Collection = Defaults ? Defaults->GetCollectionComponent() : nullptr;
    Slot.bSweeper = Defaults && Defaults->IsRoadSweeper();
    Slot.AllowedBinSizes = Collection ? Collection->AllowedBinSizes : TArray<EBinMeshType>();
    Slot.MaxFuel = Vehicle.MaxFuel;
    // The fuel perk and the variant are worked into the rates here, so a change reaches the helper
    // at the next refresh, such as the one in StartHelper. The speed and collecting perks are read
    // afresh on each use.
    if (const UTruckFuelComponent* FuelDefaults = Defaults ? Defaults->GetFuelComponent() : nullptr)
    {
        const float PerkFuel = GetHelperPerkMultipliers(Slot).FuelUseMult;
        Slot.DrivingBurnPerMinute = VariantFuelMult * FuelDefaults->FuelConsumptionDriving * PerkFuel;
        Slot.IdleBurnPerMinute = VariantFuelMult * FuelDefaults->FuelConsumptionIdle * PerkFuel;
        Slot.LoadBurnMultiplier = FuelDefaults->MaxLoadConsumptionMultiplier;
    }
    return true;
}

float UAIHelperSubsystem::GetRemainingCapacityKg(const FAIHelperSlot& Slot, EWasteType Type)
{
    // Pooled types draw on the same room. A pool of 300 kg holding 120 kg of one type and 80 kg of
    // another leaves 100 kg for either.
    if (Slot.PooledTypes.Contains(Type))
    {
        float Used = 0.f;
        for (const FWasteCargoLoad& Load : Slot.Cargo)
            if (Slot.PooledTypes.Contains(Load.WasteType))
                Used += Load.WeightKg;
        return FMath::Max(Slot.PoolCapacityKg - Used, 0.f);
    }
    // A type the truck can't carry has no entry, counts as 0 kg capacity and so has no room.
    const float* Capacity = Slot.CapacityByType.Find(Type);
    float Used = 0.f;
    for (const FWasteCargoLoad& Load : Slot.Cargo)
        if (Load.WasteType == Type)
            Used += Load.WeightKg;
    // Held at 0 because cargo can exceed the capacity after a refresh has lowered it.
    return FMath::Max((Capacity ? *Capacity : 0.f) - Used, 0.f);
}

bool UAIHelperSubsystem::CanHelperCarryType(const FAIHelperSlot& Slot, EWasteType Type)
{
    // Three tests: the truck has a compartment for the type, a sweeper takes only sweepable waste,
    // and the player's single-type choice is respected. Free room isn't considered here.
    const float* Capacity = Slot.CapacityByType.Find(Type);
    if (!Capacity || *Capacity <= 0.f)
        return false;
    if (Slot.bSweeper && !IsSweepableWasteType(Type))
        return false;
    return Slot.Preference != EAIHelperPreference::OnlyType || Slot.PreferredType == Type;
}

bool UAIHelperSubsystem::IsHelperFull(const FAIHelperSlot& Slot)
{
    // Full means no type it may collect has at least MinRemainingCapacityKg left. A helper limited
    // to one type is therefore full once that type is, even with other compartments empty, and a
    // helper that may carry nothing counts as full too.
    const float MinRoom = AIHelperTunables()->MinRemainingCapacityKg;
    for (const auto& Pair : Slot.CapacityByType)
        if (CanHelperCarryType(Slot, Pair.Key) && GetRemainingCapacityKg(Slot, Pair.Key) >= MinRoom)
            return false;
    return true;
}

void UAIHelperSubsystem::HandleFleetChanged()
{
    UFleetManagementSubsystem* Fleet =
        GetGameInstance() ? GetGameInstance()->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    // An empty fleet is taken as nothing to compare with; going on would strip each parked helper
    // of its truck.
    if (!Fleet || Fleet->Vehicles.Num() == 0)
        return;
    bool bTaken = false;
    for (FAIHelperSlot& Slot : Slots)
    {
        // Helpers that are out keep their truck whatever the fleet reports; only parked ones are
        // checked.
        if (Slot.Phase != EAIHelperPhase::Inactive || !Slot.VehicleId.IsValid())
            continue;
        FFleetVehicleData Vehicle;
        // The truck still exists and isn't the one being driven, so the slot keeps it. Capacities
        // are filled in if they are missing, as they are after loading.
        if (Fleet->GetVehicleData(Slot.VehicleId, Vehicle) && Vehicle.Status != EVehicleStatus::Active)
        {
            Slot.VehicleName = Vehicle.VehicleName;
            if (Slot.CapacityByType.Num() == 0)
                RefreshTruckCapacities(Slot);
            continue;
        }
        // The truck is gone or in the player's hands, so the slot forgets it and all that came
        // with it. The helper stays hired and needs a new truck.
        Slot.VehicleId = FGuid();
        Slot.VehicleName.Empty();
        Slot.Cargo.Empty();
        Slot.CapacityByType.Empty();
        bTaken = true;
    }
    if (bTaken)
        OnSlotsChanged.Broadcast();
}

// ---- Sending out, stopping ----

FAIHelperPerkMultipliers UAIHelperSubsystem::GetHelperPerkMultipliers(const FAIHelperSlot& Slot) const
{
    FAIHelperPerkMultipliers Result;
    const UPremiumShopSubsystem* Shop =
        GetGameInstance() ? GetGameInstance()->GetSubsystem<UPremiumShopSubsystem>() : nullptr;
    FPremiumHelperPerkRow Perk;
    const int32 Index = IndexOfSlot(Slot);
    // Perks are tied to the slot's position in the array, not to its id. Without a shop, a perk or
    // a position the default multipliers are returned.
    if (Shop && Index != INDEX_NONE && Shop->GetHelperPerkForSlot(Index, Perk))
    {
        Result.CruiseSpeedMult = Perk.CruiseSpeedMult;
        Result.CollectSecondsMult = Perk.CollectSecondsMult;
        Result.FuelUseMult = Perk.FuelUseMult;
    }
    return Result;
}

bool UAIHelperSubsystem::StartHelper(int32 SlotId, FString& OutReason)
{
    OutReason.Empty();
    FAIHelperSlot* Slot = FindSlot(SlotId);
    if (!Slot)
    {
        OutReason = TEXT("Unknown AI helper.");
        return false;
    }
    // Resuming after a stop is the same run: no second activation fee, and truck, fuel and cargo
    // stay as they are. Both flags are cleared, or the helper would stop or go home after its next
    // job.
    if (Slot->Phase == EAIHelperPhase::AwaitingStopChoice)
    {
        Slot->bStopAfterJob = false;
        Slot->bReturnAfterUnload = false;
        ChooseHelperTarget(*Slot);
        SendHelperMessage(FString::Printf(TEXT("%s is back to work."), *Slot->DriverName));
        return true;
    }
    if (Slot->Phase != EAIHelperPhase::Inactive)
    {
        OutReason = TEXT("That helper is already out.");
        return false;
    }
    if (Slot->bOnCourierRun)
    {
        OutReason = TEXT("That helper is out on a delivery.");
        return false;
    }
    if (!Slot->VehicleId.IsValid())
    {
        OutReason = TEXT("Assign a truck from the Truck Yard first.");
        return false;
    }
    // Only a loaded region holds actors to collect, so a helper sent to an unloaded one would find
    // nothing.
    const FName Region = GetHelperRegion(*Slot);
    UWorld* World = GetGameInstance()->GetWorld();
    const URegionStreamingSubsystem* Streaming = World ? World->GetSubsystem<URegionStreamingSubsystem>() : nullptr;
    if (!Region.IsNone() && Streaming && !Streaming->IsRegionLoaded(Region))
    {
        const FRegionDefinition* Definition = GetDefault<URegionSettings>()->FindRegion(Region);
        const FString Name = Definition ? Definition->DisplayName.ToString() : Region.ToString();
        OutReason = FString::Printf(TEXT("%s isn't loaded right now -- helpers work the region you're in or one next "
                                         "to it. Assign a nearer region or drive closer."),
                                    *Name);
        return false;
    }
    UGameInstance* Instance = GetGameInstance();
    UFleetManagementSubsystem* Fleet = Instance->GetSubsystem<UFleetManagementSubsystem>();
    USorvoEconomySubsystem* Economy = Instance->GetSubsystem<USorvoEconomySubsystem>();
    // This is the fleet's record as it was before the truck is deployed; its fuel figure is used
    // further down as the run's starting fuel.
    FFleetVehicleData Vehicle;
    if (!Fleet || !Economy || !Fleet->GetVehicleData(Slot->VehicleId, Vehicle) ||
        Vehicle.Status != EVehicleStatus::Stored)
    {
        OutReason = TEXT("The assigned truck isn't parked in the yard.");
        return false;
    }
    if (Vehicle.bParkedAtMechanic || Vehicle.Damage.Major >= 0.999f)
    {
        OutReason = TEXT("The assigned truck is damaged beyond driving -- it needs repairing at the Mechanic Workshop "
                         "first.");
        return false;
    }
    if (!FindTruckYard())
    {
        OutReason = TEXT("There is no Truck Yard in this level for the helper to leave from.");
        return false;
    }
    // Refreshed before each run because upgrades, variant or perks may have changed since the last
    // one.
    if (!RefreshTruckCapacities(*Slot) || Slot->CapacityByType.Num() == 0)
    {
        OutReason = TEXT("That truck can't carry any waste.");
        return false;
    }
    if (Slot->Preference == EAIHelperPreference::OnlyType && !Slot->CapacityByType.Contains(Slot->PreferredType))
    {
        OutReason =
            FString::Printf(TEXT("This truck isn't equipped to carry %s."), *AIHelperTypeName(Slot->PreferredType));
        return false;
    }
    const UAIHelperSettings* S = AIHelperTunables();
    // With the default of 0.25, a tank of 80 needs at least 20 to set out. A truck without a tank
    // size skips the test, which also avoids dividing by zero.
    if (Vehicle.MaxFuel > 0.0001f && Vehicle.CurrentFuel / Vehicle.MaxFuel < S->MinFuelFractionToStart)
    {
        OutReason = TEXT("The truck needs fuel first -- refuel it before sending it out.");
        return false;
    }
    if (S->ActivationFee > Economy->GetFunds())
    {
        OutReason = FString::Printf(TEXT("Not enough funds for the %.0f activation fee."), S->ActivationFee);
        return false;
    }
    // The refusals above come first because this is the first step that changes the fleet; the fee
    // is charged only once the truck is really out.
    if (!Fleet->SetVehicleDeployed(Slot->VehicleId, true))
    {
        OutReason = TEXT("The truck can't be taken out right now.");
        return false;
    }
    // The fleet's change handler above may have run; the slot pointer is still valid (slots are never
    // removed outside the reset).
    Slot = FindSlot(SlotId);

    // The run starts at the yard, or at the origin if its location can't be had. BeginRun records
    // the starting fuel, which ParkHelper later puts back.
    FVector Yard(0.0, 0.0, 0.0);
    GetYardLocation(Yard);
    Slot->BeginRun(Vehicle.CurrentFuel, Yard);
    SnapHelperToGround(Slot->Location);
    // Booked as an operating cost of the run; ParkHelper subtracts it again when it works out how
    // long the truck was out.
    ChargeHelper(*Slot, S->ActivationFee, EExpenseType::Employee, TEXT("AI helper activation"));
    SendHelperMessage(FString::Printf(TEXT("%s heads out with %s."), *Slot->DriverName, *Slot->VehicleName));
    ChooseHelperTarget(*Slot);
    UpdateTruckProxy(*Slot);
    return true;
}

bool UAIHelperSubsystem::RequestStop(int32 SlotId, FString& OutReason)
{
    OutReason.Empty();
    FAIHelperSlot* Slot = FindSlot(SlotId);
    if (!Slot || Slot->Phase == EAIHelperPhase::Inactive)
    {
        OutReason = TEXT("That helper isn't out.");
        return false;
    }
    // Loading and unloading are allowed to finish: the flag is read in FinishHelperCollect and
    // FinishHelperUnload, which then stop the helper. A helper that is driving or waiting stops on
    // the spot.
    switch (Slot->Phase)
    {
    case EAIHelperPhase::Collecting:
    case EAIHelperPhase::Unloading:
        Slot->bStopAfterJob = true;
        Slot->TaskText = TEXT("Stopping after this job");
        return true;
    case EAIHelperPhase::AwaitingStopChoice:
        OutReason = TEXT("Already stopped -- choose what it should do.");
        return false;
    case EAIHelperPhase::ReturningToYard:
        OutReason = TEXT("It is already on its way home.");
        return false;
    default:
        StopHelper(*Slot);
        return true;
    }
}

bool UAIHelperSubsystem::ChooseStopOption(int32 SlotId, EAIHelperStopOption Option, FString& OutReason)
{
    OutReason.Empty();
    FAIHelperSlot* Slot = FindSlot(SlotId);
    if (!Slot || Slot->Phase != EAIHelperPhase::AwaitingStopChoice)
    {
        OutReason = TEXT("That helper isn't waiting on a decision.");
        return false;
    }
    Slot->bStopAfterJob = false;
    // Unloading first makes sense only with cargo aboard. The flag sends the helper home after the
    // unloading instead of on to new waste. In the other cases it goes straight home, with the
    // matching reason shown.
    if (Option == EAIHelperStopOption::UnloadAtWasteCenter && Slot->GetCargoWeightKg() > 0.0001f)
    {
        Slot->bReturnAfterUnload = true;
        SendHelperToWasteCenter(*Slot);
    }
    else
    {
        ReturnHelperToYard(*Slot, Option == EAIHelperStopOption::ReturnImmediately ? TEXT("returning immediately")
                                                                                   : TEXT("nothing to unload"));
    }
    return true;
}

void UAIHelperSubsystem::StopHelper(FAIHelperSlot& Slot)
{
    // The truck stands where it is and keeps its cargo. Time still costs running fees and idle
    // fuel in this phase, and it lasts until the player decides or the funds run out. Clearing the
    // target lets other helpers take that item.
    Slot.Phase = EAIHelperPhase::AwaitingStopChoice;
    Slot.Target.Reset();
    Slot.WasteCenter.Reset();
    Slot.RoutePoints.Empty();
    Slot.bHasDestination = false;
    Slot.bStopAfterJob = false;
    Slot.TaskText = TEXT("Stopped -- waiting for your orders");
    SendHelperMessage(FString::Printf(TEXT("%s has stopped and is waiting for orders."), *Slot.DriverName));
}

void UAIHelperSubsystem::ReturnHelperToYard(FAIHelperSlot& Slot, const FString& Reason)
{
    // Cargo isn't touched here. Both flags are cleared because the trip home ends the run and they
    // must not carry over into the next.
    Slot.Phase = EAIHelperPhase::ReturningToYard;
    Slot.Target.Reset();
    Slot.WasteCenter.Reset();
    Slot.bStopAfterJob = false;
    Slot.bReturnAfterUnload = false;
    Slot.TaskText = FString::Printf(TEXT("Returning to the Truck Yard (%s)"), *Reason);
    FVector Yard(0.0, 0.0, 0.0);
    GetYardLocation(Yard);
    // A reach of 0 makes the route lead all the way to the yard and not end at the roadside.
    PlanHelperRoute(Slot, Yard, TEXT("Truck Yard"), 0.f);
    SendHelperMessage(FString::Printf(TEXT("%s is heading back to the yard (%s)."), *Slot.DriverName, *Reason));
}

// ---- The tick ----

void UAIHelperSubsystem::Tick(float DeltaTime)
{
    if (!bInitialized)
        return;
    UWorld* World = GetGameWorld();
    if (!World || KPCoop::ShouldHideAmbientAI(World))
        return;
    // With all helpers parked the tick ends here, before the search for the yard.
    if (!Slots.ContainsByPredicate([](const FAIHelperSlot& S) { return S.Phase != EAIHelperPhase::Inactive; }))
        return;
    if (World->IsPaused() || !FindTruckYard())
        return;
    // The shortened step also drives fuel, fees and timers, so after a frame of 1 second a helper
    // has driven, burnt and paid for 0.25 seconds only.
    const float Step = FMath::Min(DeltaTime, AIHelperMaxStepSeconds);
    for (int32 Index = 0; Index < Slots.Num(); ++Index)
        StepHelper(Slots[Index], Step);
}

void UAIHelperSubsystem::StepHelper(FAIHelperSlot& Slot, float DeltaSeconds)
{
    if (Slot.Phase == EAIHelperPhase::Inactive)
        return;
    const UAIHelperSettings* S = AIHelperTunables();
    // Costs come first, since they may send the helper home; the switch below then acts on the new
    // phase in the same step.
    UpdateHelperFuelAndCosts(Slot, DeltaSeconds);
    // The reserve is meant for the way home: with a tank of 80 and a fraction of 0.12 the helper
    // turns back at 9.6. One already returning isn't rerouted, and one awaiting orders is left for
    // the player to direct.
    if (Slot.MaxFuel > 0.0001f && Slot.Fuel <= Slot.MaxFuel * S->FuelReserveFraction &&
        Slot.Phase != EAIHelperPhase::AwaitingStopChoice && Slot.Phase != EAIHelperPhase::ReturningToYard)
        ReturnHelperToYard(Slot, TEXT("low on fuel"));

    switch (Slot.Phase)
    {
    case EAIHelperPhase::DrivingToWaste: {
        // The player or the world may have removed the item during the drive, so it is checked on
        // each step before moving.
        const ACollectibleItem* Item = AIHelperItemOf(Slot.Target);
        if (!Item || !Item->CanBeCollected())
            ChooseHelperTarget(Slot);
        else if (MoveHelperAlongRoute(Slot, DeltaSeconds, S->ArrivalRadius))
            StartHelperCollecting(Slot);
        break;
    }
    case EAIHelperPhase::Collecting:
    case EAIHelperPhase::Unloading:
        // Both jobs are plain timers. The waste changes hands only at the end, so a job broken off
        // early moves nothing.
        Slot.PhaseTimer += DeltaSeconds;
        // A duration of 0 counts as done, which avoids a division by zero; otherwise 3 of 12
        // seconds shows as 0.25.
        Slot.RouteProgress =
            Slot.PhaseDuration <= 0.0001f ? 1.f : FMath::Clamp(Slot.PhaseTimer / Slot.PhaseDuration, 0.f, 1.f);
        if (Slot.PhaseTimer >= Slot.PhaseDuration)
        {
            if (Slot.Phase == EAIHelperPhase::Collecting)
                FinishHelperCollect(Slot);
            else
                FinishHelperUnload(Slot);
        }
        break;
    case EAIHelperPhase::WaitingForWaste:
        // Two clocks run here: one spaces out the searches, the other counts the whole wait. With
        // the defaults it searches every 5 seconds and gives up after 45.
        Slot.IdleSeconds += DeltaSeconds;
        Slot.WaitRetryTimer += DeltaSeconds;
        if (Slot.WaitRetryTimer >= S->WaitRetrySeconds)
        {
            Slot.WaitRetryTimer = 0.f;
            ChooseHelperTarget(Slot);
        }
        // The phase is tested again because the search just above may have found work.
        if (Slot.Phase == EAIHelperPhase::WaitingForWaste && Slot.IdleSeconds >= S->IdleGiveUpSeconds)
            ReturnHelperToYard(Slot, TEXT("nothing left to collect"));
        break;
    case EAIHelperPhase::DrivingToWasteCenter: {
        const AWasteDropOffPointBase* Centre = AIHelperCentreOf(Slot.WasteCenter);
        // The centre vanished on the way, so another one is looked for; that may also end in going
        // home.
        if (!Centre)
        {
            SendHelperToWasteCenter(Slot);
        }
        else if (MoveHelperAlongRoute(Slot, DeltaSeconds, 2.f * S->ArrivalRadius))
        {
            // Only the types this centre accepts count towards the unloading time; the rest stays
            // aboard.
            float Kg = 0.f;
            for (const FWasteCargoLoad& Load : Slot.Cargo)
                if (Centre->AcceptedWasteTypes.Contains(Load.WasteType))
                    Kg += Load.WeightKg;
            Slot.Phase = EAIHelperPhase::Unloading;
            Slot.PhaseTimer = 0.f;
            Slot.PhaseDuration = Centre->CalculateUnloadDuration(Kg);
            Slot.RouteProgress = 0.f;
            Slot.TaskText = FString::Printf(TEXT("Unloading at %s"), *Centre->DropOffName);
        }
        break;
    }
    case EAIHelperPhase::ReturningToYard:
        if (MoveHelperAlongRoute(Slot, DeltaSeconds, 2.f * S->ArrivalRadius))
            ParkHelper(Slot);
        break;
    default:
        break;
    }
    // ParkHelper removes the model, so updating it after parking would spawn it again in the yard.
    if (Slot.Phase != EAIHelperPhase::Inactive)
        UpdateTruckProxy(Slot);
}

// ---- Targets and collecting ----

void UAIHelperSubsystem::ChooseHelperTarget(FAIHelperSlot& Slot)
{
    Slot.Target.Reset();
    Slot.WasteCenter.Reset();
    // The central decision, taken after each job and on each retry: with room left, go to the
    // nearest item; else, with cargo, go and unload; else wait. A helper with some cargo but no
    // target therefore unloads without being full.
    const bool bCarrying = Slot.GetCargoWeightKg() > AIHelperCarryingKg;
    const bool bFull = IsHelperFull(Slot);
    // Room again means the next time it fills up is worth a new message.
    if (!bFull)
        Slot.bFullNoticeShown = false;
    if (UWorld* World = GetGameWorld())
    {
        const double Now = World->GetTimeSeconds();
        // Keys are collected first and removed afterwards, since removing from the map while
        // walking it would upset the loop. Entries go when their time is up or their actor is
        // gone.
        TArray<TWeakObjectPtr<AActor>> Expired;
        for (const auto& Pair : Slot.SkippedTargets)
            if (!Pair.Key.IsValid() || Now >= Pair.Value)
                Expired.Add(Pair.Key);
        for (const TWeakObjectPtr<AActor>& Key : Expired)
            Slot.SkippedTargets.Remove(Key);
    }
    if (!bFull)
    {
        if (ACollectibleItem* Item = FindNearestHelperTarget(Slot))
        {
            const FString TypeName = AIHelperTypeName(Item->WasteType);
            const TCHAR* Noun = Slot.bSweeper ? TEXT("litter") : Item->bIsBin ? TEXT("bin") : TEXT("pickup");
            // Setting the target also reserves the item: IsOtherHelpersTarget keeps other helpers
            // away from it.
            Slot.Target = Item;
            Slot.Phase = EAIHelperPhase::DrivingToWaste;
            Slot.IdleSeconds = 0.f;
            Slot.TaskText = Slot.bSweeper ? FString::Printf(TEXT("Heading to sweep up %s litter"), *TypeName)
                                          : FString::Printf(TEXT("Heading to collect %s"), *TypeName);
            // The reach lets the truck stop on the road beside the item instead of driving up to
            // it.
            PlanHelperRoute(Slot, Item->GetActorLocation(), FString::Printf(TEXT("%s %s"), *TypeName, Noun),
                            AIHelperTunables()->RoadsideReachCm);
            return;
        }
    }
    if (bCarrying)
    {
        SendHelperToWasteCenter(Slot);
        return;
    }
    // The clocks restart only on entering the wait. Each retry comes through here as well, and
    // resetting them then would keep the helper from ever giving up.
    if (Slot.Phase != EAIHelperPhase::WaitingForWaste)
    {
        Slot.IdleSeconds = 0.f;
        Slot.WaitRetryTimer = 0.f;
    }
    Slot.Phase = EAIHelperPhase::WaitingForWaste;
    Slot.bHasDestination = false;
    Slot.RoutePoints.Empty();
    Slot.TaskText = TEXT("Waiting for waste to collect");
}

bool UAIHelperSubsystem::IsOtherHelpersTarget(const FAIHelperSlot& Slot, const AActor* Item) const
{
    // Parked helpers are ignored, so a leftover target of theirs doesn't block an item.
    for (const FAIHelperSlot& Other : Slots)
        if (&Other != &Slot && Other.Phase != EAIHelperPhase::Inactive && Other.Target.Get() == Item)
            return true;
    return false;
}

ACollectibleItem* UAIHelperSubsystem::FindNearestHelperTarget(const FAIHelperSlot& Slot) const
{
    UWorld* World = GetGameWorld();
    if (!World)
        return nullptr;
    const FName Region = GetHelperRegion(Slot);
    const URegionStreamingSubsystem* Streaming = World->GetSubsystem<URegionStreamingSubsystem>();
    // Squared once, as the loop compares squared distances and needs no square root. The default
    // radius of 200000 cm is 2 km, in a straight line.
    const double Limit = double(AIHelperTunables()->SearchRadius) * AIHelperTunables()->SearchRadius;
    ACollectibleItem* Best = nullptr;
    double BestDistance = Limit;
    for (TActorIterator<ACollectibleItem> It(World); It; ++It)
    {
        ACollectibleItem* Item = *It;
        if (!IsHelperTargetEligible(Slot, Item) || IsOtherHelpersTarget(Slot, Item))
            continue;
        const FVector Location = Item->GetActorLocation();
        const double Distance = FVector::DistSquared(Location, Slot.Location);
        if (Distance >= BestDistance)
            continue;
        // Asked only for items nearer than the best so far. An item that lies in no region is fair
        // game for any helper; one in another region is left alone.
        if (Streaming && !Region.IsNone())
        {
            const FName ItemRegion = Streaming->FindRegionAtLocation(Location);
            if (!ItemRegion.IsNone() && ItemRegion != Region)
                continue;
        }
        Best = Item;
        BestDistance = Distance;
    }
    return Best;
}

bool UAIHelperSubsystem::IsHelperTargetEligible(const FAIHelperSlot& Slot, const ACollectibleItem* Item) const
{
    if (!Item || Item->IsActorBeingDestroyed())
        return false;
    // Golden bins, reward pickups and a site's own stock are never a helper's job.
    if (!Item->CanBeCollected() || Item->IsRewardOnly() || Item->IsExcludedFromHelpers() || Item->IsInStock())
        return false;
    if (Item->IsA<AEventWasteItem>())
        return false;
    if (!CanHelperCarryType(Slot, Item->WasteType))
        return false;
    // Ordinary trucks leave litter to the sweepers. If their lifting gear is limited to certain
    // bin sizes, an item that can't name its size is refused too; an empty list means no limit.
    if (!Slot.bSweeper)
    {
        if (Item->IsA<AWasteLitter>())
            return false;
        if (Slot.AllowedBinSizes.Num() > 0)
        {
            EBinMeshType Size;
            if (!Item->GetBinMeshType(Size) || !Slot.AllowedBinSizes.Contains(Size))
                return false;
        }
    }
    else if (Item->bIsBin)
    {
        return false;
    }
    // The same limit as in IsHelperFull, so a helper doesn't drive out for a scrap of room.
    const float Room = GetRemainingCapacityKg(Slot, Item->WasteType);
    if (Room < AIHelperTunables()->MinRemainingCapacityKg)
        return false;
    // With 40 kg of room, a 60 kg item is refused unless it can be taken in part. The 0.01 kg
    // allows for rounding.
    if (!Item->SupportsPartialCollection() && Item->WeightKg > Room + 0.01f)
        return false;
    TWeakObjectPtr<AActor> Key(const_cast<ACollectibleItem*>(Item));
    // An item that yielded nothing last time is left alone until its time has passed. If the clock
    // can't be read, the entry is ignored.
    if (const double* Until = Slot.SkippedTargets.Find(Key))
    {
        UWorld* World = GetGameWorld();
        if (World && *Until > World->GetTimeSeconds())
            return false;
    }
    return true;
}

void UAIHelperSubsystem::StartHelperCollecting(FAIHelperSlot& Slot)
{
    const ACollectibleItem* Item = AIHelperItemOf(Slot.Target);
    // Checked again on arrival, so the timer doesn't start on an item that has gone.
    if (!Item || !Item->CanBeCollected())
    {
        ChooseHelperTarget(Slot);
        return;
    }
    const UAIHelperSettings* S = AIHelperTunables();
    // Used for the timer and the text only. CollectFromTarget works out the real amount at the
    // end, when the item or the room may have changed.
    Slot.LoadKg = FMath::Min(Item->WeightKg, GetRemainingCapacityKg(Slot, Item->WasteType));
    Slot.Phase = EAIHelperPhase::Collecting;
    Slot.PhaseTimer = 0.f;
    Slot.RouteProgress = 0.f;
    const FString TypeName = AIHelperTypeName(Item->WasteType);
    if (Slot.bSweeper)
    {
        // Sweeping takes a fixed time whatever the weight, and the collecting perk doesn't apply.
        Slot.PhaseDuration = S->SweepSeconds;
        Slot.TaskText = FString::Printf(TEXT("Sweeping up %s litter"), *TypeName);
        return;
    }
    // The item's own time wins. Without one the weight decides: 50 kg at 0.2 seconds per kg is 10
    // seconds. The negated test also catches a value that isn't a number.
    float Seconds = Item->GetCollectSeconds();
    if (!(Seconds > 0.f))
        Seconds = S->CollectionSecondsPerKg * Slot.LoadKg;
    // The perk is applied before the limits, so it can't push a job below the minimum. The inner
    // maximum keeps the upper bound from falling under the lower one, whatever the settings say.
    Slot.PhaseDuration = FMath::Clamp(Seconds * GetHelperPerkMultipliers(Slot).CollectSecondsMult, S->MinCollectSeconds,
                                      FMath::Max(S->MaxCollectSeconds, S->MinCollectSeconds));
    Slot.TaskText = FString::Printf(TEXT("Loading %.0f kg of %s"), Slot.LoadKg, *TypeName);
}

void UAIHelperSubsystem::FinishHelperCollect(FAIHelperSlot& Slot)
{
    const UAIHelperSettings* S = AIHelperTunables();
    ACollectibleItem* Item = AIHelperItemOf(Slot.Target);
    // Frees the item at once. Its place is noted before collecting, because collecting may remove
    // it and the sweep below needs a centre; with no item, the truck's own position serves.
    Slot.Target.Reset();
    const FVector Anchor = Item ? Item->GetActorLocation() : Slot.Location;
    UWorld* World = GetGameWorld();
    const float Taken = CollectFromTarget(Slot, Item);
    // Without this the same nearest item would be chosen again immediately and the helper would be
    // stuck at it.
    if (!(Taken > 0.f) && Item && World)
        Slot.SkippedTargets.Add(TWeakObjectPtr<AActor>(Item), World->GetTimeSeconds() + S->SkippedTargetRetrySeconds);
    if (Slot.bSweeper && World && S->SweepRadiusCm > 0.f)
    {
        // The neighbours are gathered first and collected in a second loop, so the world's actors
        // don't change while they are being walked through.
        TArray<ACollectibleItem*> Nearby;
        for (TActorIterator<ACollectibleItem> It(World); It; ++It)
            if (*It != Item && AIHelperFlatDistance((*It)->GetActorLocation(), Anchor) <= S->SweepRadiusCm)
                Nearby.Add(*It);
        // Tested one by one as the loop goes on, because each item swept up leaves less room for
        // the next.
        for (ACollectibleItem* Other : Nearby)
            if (IsHelperTargetEligible(Slot, Other) && !IsOtherHelpersTarget(Slot, Other))
                CollectFromTarget(Slot, Other);
    }
    if (Slot.bStopAfterJob)
        StopHelper(Slot);
    else
        ChooseHelperTarget(Slot);
}

float UAIHelperSubsystem::CollectFromTarget(FAIHelperSlot& Slot, ACollectibleItem* Item)
{
    // Returns the weight taken, and 0 if the item couldn't be had or didn't fit.
    if (!Item || Item->IsActorBeingDestroyed() || !Item->CanBeCollected())
        return 0.f;
    const float Weight = Item->WeightKg;
    const float Room = GetRemainingCapacityKg(Slot, Item->WasteType);
    const bool bPartial = Item->SupportsPartialCollection();
    // The share of the item that fits. For an 80 kg item with 50 kg of room it is 0.625, so 50 kg
    // and 62.5% of the sell value go aboard. An item that fits is taken whole.
    float Fraction = 1.f;
    if (bPartial && Weight > Room)
        Fraction = Weight <= 0.0001f ? 0.f : Room / Weight;
    const float Taken = Weight * Fraction;
    // Something that can't be split either fits as a whole or stays; for the rest, a sliver of
    // 0.01 kg or less counts as nothing.
    if (bPartial ? !(Taken > 0.01f) : Weight > Room + 0.01f)
        return 0.f;

    // There is one cargo entry per waste type; the capacity sums and the unloading go by these
    // entries.
    FWasteCargoLoad* Load =
        Slot.Cargo.FindByPredicate([Item](const FWasteCargoLoad& L) { return L.WasteType == Item->WasteType; });
    if (!Load)
    {
        Load = &Slot.Cargo.AddDefaulted_GetRef();
        Load->WasteType = Item->WasteType;
    }
    Load->WeightKg += Taken;
    Load->SellValue += Fraction * Item->SellValue;
    // One roll decides for the whole amount taken: all of it counts as contaminated or none of it.
    if (FGameRandom::Unit() < Item->ContaminationRisk)
        Load->ContaminatedWeightKg += Taken;
    if (UCompanyRecordsSubsystem* Records =
            GetGameInstance() ? GetGameInstance()->GetSubsystem<UCompanyRecordsSubsystem>() : nullptr)
        Records->LogWasteCollection(Item->WasteType, Taken, Item->bIsBin);
    // Done last, after type, weight, value and risk have been read, since this is the step that
    // changes or uses up the item.
    if (bPartial)
        Item->ApplyPartialCollection(Fraction);
    else
        Item->Collect();
    return Taken;
}

// ---- Waste centres ----

void UAIHelperSubsystem::SendHelperToWasteCenter(FAIHelperSlot& Slot)
{
    Slot.Target.Reset();
    Slot.WasteCenter.Reset();
    // Works on copies of the entries, sorted without disturbing the order of the real cargo.
    // Traces of 0.01 kg or less aren't worth a trip.
    TArray<FWasteCargoLoad> Candidates;
    for (const FWasteCargoLoad& Load : Slot.Cargo)
        if (Load.WeightKg > 0.01f)
            Candidates.Add(Load);
    // The heaviest type picks the centre, and lighter ones are tried only if no centre takes it.
    // With 120 kg of one type and 40 kg of another, the 120 kg decide; what the centre doesn't
    // take is brought elsewhere after unloading.
    Candidates.StableSort([](const FWasteCargoLoad& A, const FWasteCargoLoad& B) { return A.WeightKg > B.WeightKg; });
    for (const FWasteCargoLoad& Candidate : Candidates)
    {
        AWasteDropOffPointBase* Centre = FindWasteCenterForType(Slot, Candidate.WasteType);
        if (!Centre)
            continue;
        Slot.WasteCenter = Centre;
        Slot.Phase = EAIHelperPhase::DrivingToWasteCenter;
        Slot.TaskText = FString::Printf(TEXT("Taking %.0f kg to %s"), Slot.GetCargoWeightKg(), *Centre->DropOffName);
        PlanHelperRoute(Slot, Centre->GetActorLocation(), Centre->DropOffName, 0.f);
        // Shown once per filling, even if several centres are visited, and not on a trip the
        // player ordered before going home.
        if (!Slot.bFullNoticeShown && !Slot.bReturnAfterUnload && IsHelperFull(Slot))
        {
            Slot.bFullNoticeShown = true;
            SendHelperMessage(
                Slot.DriverName.IsEmpty()
                    ? FString(TEXT("Your AI helper is full and is heading to empty its hopper."))
                    : FString::Printf(TEXT("%s is full and is heading to empty its hopper."), *Slot.DriverName));
        }
        return;
    }
    // There is cargo but no centre for any of it, so driving on would not help; the helper goes
    // home and the player gets a warning.
    if (Candidates.Num() > 0)
    {
        SendHelperMessage(FString::Printf(TEXT("%s can't find a waste center that accepts its load and is going home."),
                                          *Slot.DriverName),
                          true);
        ReturnHelperToYard(Slot, TEXT("no waste center accepts the load"));
        return;
    }
    // Only traces were left. They are cleared before choosing again, so that call finds nothing to
    // carry and can't lead back here.
    Slot.Cargo.Empty();
    ChooseHelperTarget(Slot);
}

AWasteDropOffPointBase* UAIHelperSubsystem::FindWasteCenterForType(const FAIHelperSlot& Slot, EWasteType Type) const
{
    UWorld* World = GetGameWorld();
    if (!World)
        return nullptr;
    // Picks the nearest centre that can take the type now: its container is present, it has some
    // room left, it accepts trucks, and its site rules and feature gate allow it. The helper's
    // region and search radius play no part here.
    const URegionSubsystem* Regions = GetGameInstance()->GetSubsystem<URegionSubsystem>();
    AWasteDropOffPointBase* Best = nullptr;
    double BestDistance = 0.0;
    for (TActorIterator<AWasteDropOffPointBase> It(World); It; ++It)
    {
        AWasteDropOffPointBase* Centre = *It;
        if (Centre->IsActorBeingDestroyed() || Centre->IsContainerAway() ||
            !(Centre->MaximumCapacity > Centre->CurrentStoredWeight) || !Centre->AcceptedWasteTypes.Contains(Type) ||
            !Centre->bAcceptsTruckDeliveries)
            continue;
        FString Reason;
        // The reason is filled in only because the calls ask for it; it isn't shown to the player.
        if (!Centre->IsWasteTypeAllowedHere(Type, Reason))
            continue;
        if (!Centre->RequiredFeature.IsNone() && Regions && !Regions->CheckFeatureGate(Centre->RequiredFeature, Reason))
            continue;
        const double Distance = FVector::DistSquared(Centre->GetActorLocation(), Slot.Location);
        // The first suitable centre is taken as it comes, so there is no upper limit on the
        // distance.
        if (!Best || Distance < BestDistance)
        {
            Best = Centre;
            BestDistance = Distance;
        }
    }
    return Best;
}

// ---- Routes and movement ----

bool UAIHelperSubsystem::FindRoadRoute(const FVector& Start, const FVector& End, TArray<FVector>& OutPoints) const
{
    // Returns false with an empty output when the road is no use, and PlanHelperRoute then drives
    // straight.
    OutPoints.Reset();
    UWorld* World = GetGameWorld();
    URoadNetworkSubsystem* Roads = World ? URoadNetworkSubsystem::Get(World) : nullptr;
    if (!Roads)
        return false;
    Roads->EnsureBuilt();
    if (Roads->Pieces.Num() == 0)
        return false;
    TArray<FVector> Points;
    if (!Roads->FindRoute(Start, End, Points, AIHelperTunables()->MaxRoadSnapDistanceCm) || Points.Num() == 0)
        return false;
    // The road has to save more than the ways on and off it cost.
    if (!(AIHelperFlatDistance(Start, End) >
          AIHelperFlatDistance(Start, Points[0]) + AIHelperFlatDistance(Points.Last(), End)))
        return false;
    OutPoints = MoveTemp(Points);
    return true;
}

void UAIHelperSubsystem::PlanHelperRoute(FAIHelperSlot& Slot, const FVector& Destination, const FString& Name,
                                         float ReachCm)
{
    const UAIHelperSettings* S = AIHelperTunables();
    TArray<FVector> Polyline;
    TArray<FVector> Road;
    if (S->bFollowRoads && FindRoadRoute(Slot.Location, Destination, Road))
    {
        Polyline.Add(Slot.Location);
        Polyline.Append(Road);
        // If the road's end is near enough, the route simply ends there: with a reach of 1200 cm,
        // an item 900 cm from the road is served from the roadside.
        if (AIHelperFlatDistance(Destination, Road.Last()) > ReachCm)
            Polyline.Add(Destination);
    }
    // This engine has no navigation mesh, so without a road trip the helper drives straight there.
    if (Polyline.Num() < 2)
    {
        // Either no road was found or it gave too few points. If the goal is already within reach,
        // the route has one point only and the next move counts as arrived.
        Polyline.Reset();
        Polyline.Add(Slot.Location);
        if (AIHelperFlatDistance(Slot.Location, Destination) > ReachCm)
            Polyline.Add(Destination);
    }
    Slot.RoutePoints = MoveTemp(Polyline);
    // Point 0 is the truck's own position, so driving starts towards point 1.
    Slot.RouteIndex = 1;
    Slot.RouteLength = 0.f;
    for (int32 Index = 1; Index < Slot.RoutePoints.Num(); ++Index)
        Slot.RouteLength += float(AIHelperFlatDistance(Slot.RoutePoints[Index - 1], Slot.RoutePoints[Index]));
    Slot.RouteTravelled = 0.f;
    Slot.Destination = Destination;
    Slot.DestinationName = Name;
    Slot.bHasDestination = true;
    Slot.RouteProgress = 0.f;
}

bool UAIHelperSubsystem::MoveHelperAlongRoute(FAIHelperSlot& Slot, float DeltaSeconds, float ArrivalRadius)
{
    const UAIHelperSettings* S = AIHelperTunables();
    const float Capacity = GetTotalCapacityKg(Slot);
    // Load slows the truck in proportion. With a multiplier of 0.7 a half-full truck runs at 0.85
    // of its speed, so 1400 cm/s becomes 1190 and a 0.25 second step covers 297.5 cm. The perk
    // multiplies on top.
    const float Fill = Capacity <= 0.0001f ? 0.f : FMath::Clamp(Slot.GetCargoWeightKg() / Capacity, 0.f, 1.f);
    const float Perk = GetHelperPerkMultipliers(Slot).CruiseSpeedMult;
    double Step = ((S->LoadedSpeedMultiplier - 1.f) * Fill + 1.f) * Perk * S->CruiseSpeedCmPerSec * DeltaSeconds;

    float Desired = Slot.Heading;
    // One step may pass several points: each one reached uses up part of the distance, and what is
    // left goes towards the next.
    while (Step > 0.0 && Slot.RoutePoints.IsValidIndex(Slot.RouteIndex))
    {
        const FVector& Next = Slot.RoutePoints[Slot.RouteIndex];
        const double Distance = AIHelperFlatDistance(Slot.Location, Next);
        // On top of a point there is no direction to read, so the last heading is kept.
        if (Distance > 0.0001)
            Desired = float(FMath::RadiansToDegrees(std::atan2(Next.Y - Slot.Location.Y, Next.X - Slot.Location.X)));
        if (Step < Distance)
        {
            const double T = Step / Distance;
            Slot.Location.X += (Next.X - Slot.Location.X) * T;
            Slot.Location.Y += (Next.Y - Slot.Location.Y) * T;
            Slot.RouteTravelled += float(Step);
            break;
        }
        // Set to the point exactly, so rounding errors don't pile up along the route.
        Slot.Location.X = Next.X;
        Slot.Location.Y = Next.Y;
        ++Slot.RouteIndex;
        Slot.RouteTravelled += float(Distance);
        Step -= Distance;
    }

    // The shown heading turns the shorter way round, at most the turn rate.
    float Delta = std::fmod(Desired - Slot.Heading + 540.f, 360.f) - 180.f;
    // Example for the turn: heading 350, wanted 10, gives 10 - 350 + 540 = 200 and less 180 a turn
    // of +20, across north and not 340 back. At 180 degrees per second a 0.25 second step allows
    // 45. Position doesn't wait for the heading; only the model lags behind.
    const float MaxTurn = S->TurnRateDegPerSec * DeltaSeconds;
    Delta = FMath::Clamp(Delta, -MaxTurn, MaxTurn);
    Slot.Heading = std::fmod(Slot.Heading + Delta + 360.f, 360.f);

    SnapHelperToGround(Slot.Location);
    Slot.RouteProgress =
        Slot.RouteLength <= 0.0001f ? 1.f : FMath::Clamp(Slot.RouteTravelled / Slot.RouteLength, 0.f, 1.f);
    // Reaching the end of the points counts as arrival even if the destination itself is further
    // off than the radius, as it can be after a stop at the roadside. An empty route has arrived
    // as well.
    return Slot.RouteIndex >= Slot.RoutePoints.Num() ||
           AIHelperFlatDistance(Slot.Location, Slot.Destination) <= ArrivalRadius;
}

void UAIHelperSubsystem::SnapHelperToGround(FVector& InOutLocation) const
{
    UWorld* World = GetGameWorld();
    if (!World)
        return;
    // Looks from 5 m above to 30 m below the truck for static world geometry only, so vehicles and
    // items don't lift it. If nothing is hit, the old height stays.
    FHitResult Hit;
    FCollisionQueryParams Params(FName(TEXT("AIHelperGround")), false);
    const FVector Top = InOutLocation + FVector(0.0, 0.0, 500.0);
    const FVector Bottom = InOutLocation - FVector(0.0, 0.0, 3000.0);
    if (World->LineTraceSingleByObjectType(Hit, Top, Bottom, FCollisionObjectQueryParams(ECC_WorldStatic), Params))
        InOutLocation.Z = Hit.ImpactPoint.Z;
}

// ---- The truck model ----

void UAIHelperSubsystem::UpdateTruckProxy(FAIHelperSlot& Slot)
{
    // The model is only for show: the helper's position, cargo and money live in the slot and work
    // without it.
    if (!AIHelperTunables()->bSpawnVisibleTruck)
        return;
    UWorld* World = GetGameWorld();
    if (!World)
        return;
    AAIHelperTruckProxy* Proxy = Cast<AAIHelperTruckProxy>(Slot.TruckProxy.Get());
    // Spawned when first needed and again if the old one has gone, for example with its level. A
    // failed attempt is simply tried again on the next step.
    if (!Proxy || Proxy->IsActorBeingDestroyed())
    {
        const UFleetManagementSubsystem* Fleet = GetGameInstance()->GetSubsystem<UFleetManagementSubsystem>();
        FFleetVehicleData Vehicle;
        if (!Fleet || !Fleet->GetVehicleData(Slot.VehicleId, Vehicle))
            return;
        FActorSpawnParameters Params;
        Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
        // The collision setting makes the spawn go ahead even where something stands in the way.
        Proxy = World->SpawnActor<AAIHelperTruckProxy>(Slot.Location, FRotator(0.0, Slot.Heading, 0.0), Params);
        if (!Proxy)
            return;
        const ASorvoVanPawn* Defaults = GetVehicleClassDefaults(Vehicle.VehicleType);
        const UStaticMeshComponent* Van = Defaults ? Defaults->GetVanMesh() : nullptr;
        if (Van)
        {
            if (UStaticMesh* Mesh = Van->GetStaticMesh())
            {
                Proxy->TruckMesh->SetStaticMesh(Mesh);
                CopyMeshMaterials(Van, Proxy->TruckMesh);
                Proxy->TruckMesh->SetRelativeScale3D(Van->GetRelativeScale3D());
            }
            // Parts the new actor already has are removed first, so they don't show together with
            // those of the real truck.
            for (UStaticMeshComponent* Part : Proxy->VehicleParts)
                if (Part)
                    Part->DestroyComponent();
            Proxy->VehicleParts.Empty();
            TArray<FVehicleDisplayPart> Parts;
            CollectVehicleDisplayMeshes(Defaults->GetClass(), Van->GetFName(), Parts, false);
            SpawnDisplayParts(Proxy, Proxy->TruckMesh, Parts, Proxy->VehicleParts);
            // Depends on the truck's parts and scale; it is added to the height on each move so
            // that the wheels meet the ground and not the model's origin.
            Proxy->GroundOffset = FindDisplayGroundOffset(Parts, Van->GetRelativeScale3D());
        }
        Slot.TruckProxy = Proxy;
    }
    // Teleported without a sweep, so obstacles can't hold the model back from the slot's position.
    Proxy->SetActorLocationAndRotation(Slot.Location + FVector(0.0, 0.0, Proxy->GroundOffset),
                                       FRotator(0.0, Slot.Heading, 0.0), false, nullptr,
                                       ETeleportType::TeleportPhysics);
}

void UAIHelperSubsystem::DestroyTruckProxy(FAIHelperSlot& Slot)
{
    // An actor already on its way out isn't destroyed twice; the reference is cleared in either
    // case.
    if (AActor* Proxy = Slot.TruckProxy.Get())
        if (!Proxy->IsActorBeingDestroyed())
            Proxy->Destroy();
    Slot.TruckProxy.Reset();
}

// ---- Unloading ----

void UAIHelperSubsystem::FinishHelperUnload(FAIHelperSlot& Slot)
{
    UGameInstance* Instance = GetGameInstance();
    USorvoEconomySubsystem* Economy = Instance->GetSubsystem<USorvoEconomySubsystem>();
    AWasteDropOffPointBase* Centre = AIHelperCentreOf(Slot.WasteCenter);
    float Unloaded = 0.f;
    if (Centre && Economy && !Centre->IsContainerAway())
    {
        // The income is measured as the change in funds over the whole delivery, so it includes
        // whatever payment or fee the centre books.
        const float FundsBefore = Economy->GetFunds();
        // Walked from the back, because a removed entry then doesn't shift those still to come.
        for (int32 Index = Slot.Cargo.Num() - 1; Index >= 0; --Index)
        {
            if (!Centre->AcceptedWasteTypes.Contains(Slot.Cargo[Index].WasteType))
                continue;
            const float Room = FMath::Max(Centre->MaximumCapacity - Centre->CurrentStoredWeight, 0.f);
            // The centre is full, so the remaining entries stay aboard for the next stop.
            if (Room <= 0.01f)
                break;
            // Read the entry afresh: the centre's payment may run code that looks at the helpers.
            const FWasteCargoLoad Load = Slot.Cargo[Index];
            // What fits is split off in proportion. With 100 kg aboard, 10 kg of it contaminated,
            // and 40 kg of room, 40 kg with 4 kg contaminated are delivered; 60 kg, 6 kg and 60%
            // of the value remain.
            const float Kg = FMath::Min(Room, Load.WeightKg);
            const float Fraction = Load.WeightKg <= 0.0001f ? 1.f : Kg / Load.WeightKg;
            const float Contaminated = Fraction * Load.ContaminatedWeightKg;
            Centre->ReceiveDelivery(Load.WasteType, Kg, Contaminated);
            FWasteCargoLoad& Entry = Slot.Cargo[Index];
            Entry.WeightKg -= Kg;
            Entry.ContaminatedWeightKg -= Contaminated;
            Entry.SellValue *= 1.f - Fraction;
            Unloaded += Kg;
            if (Entry.WeightKg <= 0.01f)
                Slot.Cargo.RemoveAt(Index);
        }
        if (Unloaded > 0.f)
        {
            // Can be negative when fees outweigh the payment. Funds going from 500 to 620 give
            // +120, recorded as revenue; from 500 to 470 they give -30, recorded as a site fee of
            // 30.
            const float Net = Economy->GetFunds() - FundsBefore;
            Slot.RunEarnings += Net;
            Slot.LifetimeEarnings += Net;
            if (UFleetManagementSubsystem* Fleet = Instance->GetSubsystem<UFleetManagementSubsystem>())
            {
                Fleet->AddVehicleEarnings(Slot.VehicleId, FMath::Max(Net, 0.f), 0.f);
                if (Net > 0.f)
                    Fleet->RecordRevenueNoVehicle(ERevenueType::WasteCollection, Net,
                                                  FString::Printf(TEXT("AI helper %s"), *Slot.DriverName));
                else if (Net < 0.f)
                    Fleet->RecordExpense(EExpenseType::SiteFee, -Net, Slot.VehicleId,
                                         FString::Printf(TEXT("AI helper unload fee: %s"), *Slot.DriverName));
            }
            SendHelperMessage(FString::Printf(TEXT("%s unloaded %.0f kg: %s."), *Slot.DriverName, Unloaded,
                                              *FormatMoneySigned(Net, 0)));
        }
    }
    // A stop asked for during unloading goes first. After a delivery the helper takes leftover
    // cargo to another centre, goes home if told to, or looks for more waste. If nothing could be
    // delivered it goes home, which keeps it from circling between full centres.
    Slot.WasteCenter.Reset();
    if (Slot.bStopAfterJob)
        StopHelper(Slot);
    else if (Unloaded > 0.f)
    {
        if (Slot.GetCargoWeightKg() > AIHelperCarryingKg)
            SendHelperToWasteCenter(Slot);
        else if (Slot.bReturnAfterUnload)
            ReturnHelperToYard(Slot, TEXT("unloaded"));
        else
            ChooseHelperTarget(Slot);
    }
    else
        ReturnHelperToYard(Slot, TEXT("couldn't unload"));
}

// ---- Parking ----

void UAIHelperSubsystem::ParkHelper(FAIHelperSlot& Slot)
{
    const UAIHelperSettings* S = AIHelperTunables();
    UFleetManagementSubsystem* Fleet =
        GetGameInstance() ? GetGameInstance()->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    if (Fleet)
    {
        // The time out is worked back from the fees: 270 of operating cost less the 150 activation
        // fee is 120, and at 12 per minute that makes 10 minutes of wear. The lower bound of 1
        // avoids a division by zero.
        const UVehicleWearSettings* Wear = GetDefault<UVehicleWearSettings>();
        const float PerMinute = Wear ? Wear->HelperWearPerMinute : 0.f;
        const float Amount = FMath::Max(Slot.RunOperatingCost - S->ActivationFee, 0.f) * PerMinute /
                             FMath::Max(S->RunningFeePerMinute, 1.f);
        Fleet->ApplyVehicleWear(Slot.VehicleId, Amount);
    }
    // Forced, so that amounts too small for a normal charge are still booked to this run before
    // the slot is parked.
    SettleHelperCharges(Slot, true);
    FVector Yard(0.0, 0.0, 0.0);
    GetYardLocation(Yard);
    DestroyTruckProxy(Slot);
    Slot.Park(Yard);
    if (Fleet)
    {
        // The fuel burnt was paid for in money along the way, so the truck is handed back with the
        // fuel it left with; otherwise the player would pay twice.
        Fleet->SetVehicleFuel(Slot.VehicleId, Slot.FuelAtStart);
        Fleet->SetVehicleDeployed(Slot.VehicleId, false);
    }
    // The fleet's change handler may have run: find the helper again by its id.
    const int32 SlotId = Slot.SlotId;
    SaveHelpers();
    const FAIHelperSlot* Parked = FindSlot(SlotId);
    if (!Parked)
        return;
    // Read after the last charges, so the message covers the whole run. Earning 500 with 270 of
    // operating cost and 80 of fuel shows a profit of +150; a loss is sent as a warning.
    const float Costs = Parked->RunOperatingCost + Parked->RunFuelCost;
    const float Profit = Parked->RunEarnings - Costs;
    SendHelperMessage(FString::Printf(TEXT("%s is back in the yard: earned %.0f, costs %.0f, profit %+.0f."),
                                      *Parked->DriverName, Parked->RunEarnings, Costs, Profit),
                      Profit < 0.f);
}

// ---- Fuel, fees and charges ----

void UAIHelperSubsystem::UpdateHelperFuelAndCosts(FAIHelperSlot& Slot, float DeltaSeconds)
{
    const UAIHelperSettings* S = AIHelperTunables();
    // Standing phases, including waiting for orders, burn at the idle rate.
    const bool bDriving = Slot.Phase == EAIHelperPhase::DrivingToWaste ||
                          Slot.Phase == EAIHelperPhase::DrivingToWasteCenter ||
                          Slot.Phase == EAIHelperPhase::ReturningToYard;
    const float Capacity = GetTotalCapacityKg(Slot);
    const float Fill = Capacity <= 0.0001f ? 0.f : FMath::Clamp(Slot.GetCargoWeightKg() / Capacity, 0.f, 1.f);
    // The load raises the use in proportion: with a multiplier of 1.5, a half-full truck burns
    // 1.25 times its driving rate.
    float Rate =
        bDriving ? ((Slot.LoadBurnMultiplier - 1.f) * Fill + 1.f) * Slot.DrivingBurnPerMinute : Slot.IdleBurnPerMinute;
    const UVehicleFuelSettings* FuelSettings = GetDefault<UVehicleFuelSettings>();
    Rate *= FuelSettings ? FuelSettings->GlobalConsumptionMultiplier : 1.f;
    Slot.FuelBurnPerMinute = Rate;

    // Never more than is left, so the fuel can't go below zero and no litre is charged that wasn't
    // there.
    const float Litres = FMath::Min(Rate / 60.f * DeltaSeconds, Slot.Fuel);
    Slot.Fuel -= Litres;
    Slot.PendingFuelLitres += Litres;
    Slot.PendingFuelCost += Litres * S->FuelPricePerLitre;
    Slot.PendingRunningFee += S->RunningFeePerMinute / 60.f * DeltaSeconds;
    // The fleet sees the level fall during the run; ParkHelper and ResetHelpers set it back to the
    // starting level.
    if (UFleetManagementSubsystem* Fleet =
            GetGameInstance() ? GetGameInstance()->GetSubsystem<UFleetManagementSubsystem>() : nullptr)
        Fleet->SetVehicleFuel(Slot.VehicleId, Slot.Fuel);
    // A charge that couldn't be paid in full ends the run. On the way home it is ignored, or the
    // route would be planned anew after each failed charge.
    if (!SettleHelperCharges(Slot, false) && Slot.Phase != EAIHelperPhase::ReturningToYard)
        ReturnHelperToYard(Slot, TEXT("out of funds"));
}

bool UAIHelperSubsystem::SettleHelperCharges(FAIHelperSlot& Slot, bool bForce)
{
    // Small amounts are saved up so that the books aren't filled with entries on each tick. At 12
    // per minute and a step of 1, the running fee is booked about every 5 seconds. Returns true
    // when nothing was due.
    const float Step = AIHelperTunables()->ChargeStepCredits;
    bool bPaid = true;
    if (Slot.PendingRunningFee >= Step || (bForce && Slot.PendingRunningFee > 0.0001f))
    {
        bPaid &= ChargeHelper(Slot, Slot.PendingRunningFee, EExpenseType::Employee, TEXT("AI helper running fee"));
        Slot.PendingRunningFee = 0.f;
    }
    if (Slot.PendingFuelCost >= Step || (bForce && Slot.PendingFuelCost > 0.0001f))
    {
        // The statistics get the money really taken, which can be less than what was asked.
        float Charged = 0.f;
        bPaid &= ChargeHelper(Slot, Slot.PendingFuelCost, EExpenseType::Fuel, TEXT("AI helper fuel"), &Charged);
        if (USorvoEconomySubsystem* Economy =
                GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoEconomySubsystem>() : nullptr)
            Economy->AddFuelStats(Slot.PendingFuelLitres, Charged);
        // Cleared even if not all was paid, so a shortfall isn't asked for again; the caller
        // learns of it from the result.
        Slot.PendingFuelCost = 0.f;
        Slot.PendingFuelLitres = 0.f;
    }
    return bPaid;
}

bool UAIHelperSubsystem::ChargeHelper(FAIHelperSlot& Slot, float Amount, EExpenseType Type, const FString& Label,
                                      float* OutCharged)
{
    if (OutCharged)
        *OutCharged = 0.f;
    // Nothing worth charging counts as paid, so a helper without costs isn't sent home.
    if (Amount <= 0.0001f)
        return true;
    UGameInstance* Instance = GetGameInstance();
    USorvoEconomySubsystem* Economy = Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    if (!Economy)
        return false;
    const FString Text = FString::Printf(TEXT("%s: %s"), *Label, *Slot.DriverName);
    // The economy may take less than asked, so the charge is measured by the fall in funds. If 5
    // is asked and the funds fall by 3, then 3 is booked and the result is false.
    const float Before = Economy->GetFunds();
    Economy->AddCreditsWithCategory(
        -Amount, Type == EExpenseType::Fuel ? ECompanyTransactionCategory::Fuel : ECompanyTransactionCategory::AIHelper,
        Text);
    const float Charged = FMath::Max(Before - Economy->GetFunds(), 0.f);
    // Fuel and other costs go into separate run totals, because ParkHelper works out the wear from
    // the operating cost alone.
    if (Charged > 0.f)
    {
        (Type == EExpenseType::Fuel ? Slot.RunFuelCost : Slot.RunOperatingCost) += Charged;
        Slot.LifetimeCosts += Charged;
        if (UFleetManagementSubsystem* Fleet = Instance->GetSubsystem<UFleetManagementSubsystem>())
            Fleet->RecordExpense(Type, Charged, Slot.VehicleId, Text);
    }
    if (OutCharged)
        *OutCharged = Charged;
    // The margin of 0.01 absorbs rounding in the subtraction above.
    return Charged >= Amount - 0.01f;
}

// ---- Console ----

namespace {
UAIHelperSubsystem* AIHelperConsoleTarget(UWorld* World)
{
    // Null without a world or game instance, in which case the console commands do nothing.
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<UAIHelperSubsystem>() : nullptr;
}

int32 AIHelperConsoleSlot(const TArray<FString>& Words)
{
    // Without an argument slot 1 is meant. A word that isn't a number gives 0, an id that new
    // hires don't get, so the command is refused as an unknown helper.
    return Words.Num() > 0 ? FCString::Atoi(*Words[0]) : 1;
}
} // namespace

void UAIHelperSubsystem::ConsoleAssign(const TArray<FString>& Words, UWorld* World)
{
    UAIHelperSubsystem* Helpers = AIHelperConsoleTarget(World);
    if (!Helpers)
        return;
    const int32 SlotId = AIHelperConsoleSlot(Words);
    TArray<FFleetVehicleData> Trucks;
    Helpers->GetEligibleTrucks(SlotId, Trucks);
    FString Reason;
    // Takes the first truck on the list, which can be the one the slot already has.
    if (Trucks.Num() > 0)
        Helpers->AssignTruck(SlotId, Trucks[0].VehicleId, Reason);
}

void UAIHelperSubsystem::ConsoleDump(const TArray<FString>& Words, UWorld* World)
{
    if (UAIHelperSubsystem* Helpers = AIHelperConsoleTarget(World))
        Helpers->DumpStatus();
}

void UAIHelperSubsystem::ConsoleGo(const TArray<FString>& Words, UWorld* World)
{
    FString Reason;
    if (UAIHelperSubsystem* Helpers = AIHelperConsoleTarget(World))
        Helpers->StartHelper(AIHelperConsoleSlot(Words), Reason);
}

void UAIHelperSubsystem::ConsoleHire(const TArray<FString>& Words, UWorld* World)
{
    FString Reason;
    if (UAIHelperSubsystem* Helpers = AIHelperConsoleTarget(World))
        Helpers->PurchaseSlot(Reason);
}

void UAIHelperSubsystem::ConsoleOnly(const TArray<FString>& Words, UWorld* World)
{
    UAIHelperSubsystem* Helpers = AIHelperConsoleTarget(World);
    // Needs two words, a slot id and a waste type; there is no default slot here.
    if (!Helpers || Words.Num() < 2)
        return;
    const int32 SlotId = FCString::Atoi(*Words[0]);
    FString Reason;
    if (Words[1].Equals(TEXT("all"), ESearchCase::IgnoreCase))
    {
        // The waste type passed here only fills the parameter, since it isn't consulted while all
        // types are wanted.
        Helpers->SetPreference(SlotId, EAIHelperPreference::AllTypes, EWasteType::MixedWaste, Reason);
        return;
    }
    const int64 Value = StaticEnum<EWasteType>()->GetValueByNameString(Words[1]);
    // The range test turns away names that don't stand for a waste type, so a typing error leaves
    // the preference as it was.
    if (Value >= 0 && Value < StaticEnum<EWasteType>()->NumEnums())
        Helpers->SetPreference(SlotId, EAIHelperPreference::OnlyType, EWasteType(Value), Reason);
}

void UAIHelperSubsystem::ConsoleOption(const TArray<FString>& Words, UWorld* World)
{
    UAIHelperSubsystem* Helpers = AIHelperConsoleTarget(World);
    if (!Helpers)
        return;
    // A second word beginning with u, in either case, asks for unloading first; anything else, or
    // no word, sends the helper straight home.
    const bool bUnload = Words.Num() > 1 && Words[1].StartsWith(TEXT("u"), ESearchCase::IgnoreCase);
    FString Reason;
    Helpers->ChooseStopOption(
        AIHelperConsoleSlot(Words),
        bUnload ? EAIHelperStopOption::UnloadAtWasteCenter : EAIHelperStopOption::ReturnImmediately, Reason);
}

void UAIHelperSubsystem::ConsoleReset(const TArray<FString>& Words, UWorld* World)
{
    if (UAIHelperSubsystem* Helpers = AIHelperConsoleTarget(World))
        Helpers->ResetHelpers();
}

void UAIHelperSubsystem::ConsoleStop(const TArray<FString>& Words, UWorld* World)
{
    FString Reason;
    if (UAIHelperSubsystem* Helpers = AIHelperConsoleTarget(World))
        Helpers->RequestStop(AIHelperConsoleSlot(Words), Reason);
}

#undef LOCTEXT_NAMESPACE
