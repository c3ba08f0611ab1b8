/*
 * Turns full containers and supply bays into haul jobs and takes each job from choosing a
 * destination, through hitching, to delivery and pay. A job moves from AwaitingDestination to
 * Assigned to InTransit and is removed when it is delivered or its bay unregisters; losing the
 * truck or resetting the job moves it back. Eligibility and payout are worked out by shared const
 * methods, so offers, hitching and delivery follow the same rules. Demand, requests and reputation
 * feed the payout, are changed by deliveries, and are saved together with the day and the next job
 * id. Lent trucks are tracked by the fleet's loan plus BorrowedTruckJobId, where 0 means that no
 * job holds the truck.
 */
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"

#include <cmath>

#include "Engine/Core/Math/Quat.h"
#include "Engine/Framework/Controller.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/CollisionShape.h"
#include "Kelpmoor/Audio/GameAudioSubsystem.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Jobs/ContainerHaulageSettings.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Sites/ContaminationSubsystem.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Types/GameRandom.h"
#include "Kelpmoor/Vehicle/ContainerHaulageComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_BEGIN_CLASS(UContainerHaulageSubsystem)
KP_PROPERTY(BorrowedTruckJobId, Plain)
KP_PROPERTY(Jobs, Plain)
KP_PROPERTY(Requests, Plain)
KP_PROPERTY(BusinessDemand, Plain)
KP_PROPERTY(BusinessReputation, Plain)
KP_PROPERTY(CityReputation, Plain)
KP_PROPERTY(NextJobId, Plain)
KP_PROPERTY(CurrentDay, Plain)
KP_END_CLASS()

const FLinearColor UContainerHaulageSubsystem::GreenColour(0.6f, 1.0f, 0.6f, 1.0f);
// Light blue carries neutral notices, such as a cleared destination or a new request. Amber,
// below, marks things the player should act on or that went wrong, such as a full container or a
// lost truck.
const FLinearColor UContainerHaulageSubsystem::LightBlueColour(0.75f, 0.9f, 1.0f, 1.0f);
const FLinearColor UContainerHaulageSubsystem::AmberColour(1.0f, 0.75f, 0.1f, 1.0f);

namespace
{
const UContainerHaulageSettings& HaulageSettings()
{
    return *GetDefault<UContainerHaulageSettings>();
}

FString HaulageWasteTypeName(EWasteType Type)
{
    return UEnum::GetDisplayValueAsText(Type).ToString();
}

// A uniform draw in [0, 1], and the float and integer range draws made from it.
float HaulageUnitDraw()
{
    return FGameRandom::Unit();
}

// Scales one unit draw linearly, so a range of -0.25 to 0.25 with a draw of 0.5 gives 0.
float HaulageFRandRange(float Min, float Max)
{
    return Min + (Max - Min) * HaulageUnitDraw();
}

// Both ends can come up. With 3 to 6 the span is 3, and a draw of 0.5 gives floor(0.5 * 4) = 2, so
// the result is 5. A draw of exactly 1 would give 4, one past the span, and the Min brings it back
// to 3, so the result is 6. An empty or reversed range returns Min but still uses up one draw.
int32 HaulageRandRange(int32 Min, int32 Max)
{
    const float U = HaulageUnitDraw();
    const int32 Span = Max - Min;
    if (Span <= 0)
        return Min;
    return Min + FMath::Min(static_cast<int32>(std::floor(U * static_cast<float>(Span + 1))), Span);
}

bool HaulageBayUsable(const AWasteDropOffPointBase* Bay)
{
    return Bay && !Bay->IsActorBeingDestroyed();
}

FString HaulageDestinationNameOr(const AHaulageDestination* Destination)
{
    return Destination ? Destination->DestinationName.ToString() : FString(TEXT("the destination"));
}

// The destination must not be null here, unlike in HaulageDestinationNameOr, which has a fallback
// text. A destination without a business name goes by its own name.
FString HaulageBusinessNameOf(const AHaulageDestination* Destination)
{
    return Destination->BusinessName.IsEmpty() ? Destination->DestinationName.ToString()
                                               : Destination->BusinessName.ToString();
}

// The terms used when no haul truck profile applies. bBorrowed being true therefore also covers an
// ordinary vehicle that cannot haul at all, not just a truck that is out on loan. Callers that
// need to tell the two apart ask IsBorrowedTruck as well.
FHaulTruckInfo HaulageBorrowedRigDefault()
{
    const UContainerHaulageSettings& S = HaulageSettings();
    FHaulTruckInfo Info;
    Info.bBorrowed = true;
    Info.Tier = 0;
    Info.TowedMassFactor = S.BorrowedRigTowedMassFactor;
    Info.PayoutMultiplier = S.BorrowedRigPayoutMultiplier;
    return Info;
}

// Null means that this vehicle type is not a haulage truck, and the callers rely on that to sort
// suited from unsuited vehicles.
const FHaulTruckProfile* HaulageTruckProfileFor(EVehicleType Type)
{
    return HaulageSettings().HaulTruckProfiles.FindByPredicate(
        [Type](const FHaulTruckProfile& P) { return P.VehicleType == Type; });
}

// The job's full container waits at its bay with a destination chosen; else why not ("... here to <Verb>.").
bool IsContainerReadyToLeave(const FContainerHaulJob& Job, const AWasteDropOffPointBase& Bay, const TCHAR* Verb,
                             FString& OutReason)
{
    if (Job.State == EHaulJobState::AwaitingDestination)
    {
        OutReason = TEXT("Choose a destination for this container in Contracts (J) first.");
        return false;
    }
    if (Job.State == EHaulJobState::InTransit)
    {
        OutReason = TEXT("This container is already on a truck.");
        return false;
    }
    // Full means that the stored weight has reached the capacity: a 10000 kg bay holding 9999 kg
    // is refused, one holding 10000 kg passes. A container that is away is refused whatever weight
    // its bay still records.
    if (Bay.IsContainerAway() || Bay.MaximumCapacity > Bay.CurrentStoredWeight)
    {
        OutReason = FString::Printf(TEXT("There is no full container here to %s."), Verb);
        return false;
    }
    return true;
}
} // namespace

// ---- Start and end ---------------------------------------------------------------------------------

void UContainerHaulageSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // Asking for the save subsystem as a dependency makes sure it is initialised before the load
    // below uses it.
    USorvoSaveSubsystem* Save = Collection.InitializeDependency<USorvoSaveSubsystem>();
    if (!Save)
        return;
    SaveBinding = Save->OnSaveRequested.AddUObject(this, &UContainerHaulageSubsystem::SaveHaulageData);
    FHaulageSaveData Data;
    Data.CurrentDay = 1;
    Data.NextJobId = 1;
    // Without a valid save the members keep their starting values. The jobs themselves are not
    // part of the saved data; they come into being again as bays register and report that they are
    // full.
    if (Save->LoadHaulage(Data) && Data.bValid)
    {
        Requests = Data.Requests;
        BusinessDemand.Reset();
        for (const FSavedBusinessDemand& Saved : Data.BaseDemand)
            BusinessDemand.Add(Saved.BusinessId, Saved.DemandByType);
        BusinessReputation = Data.BusinessReputation;
        CityReputation = Data.CityReputation;
        // Ids start at 1 because BorrowedTruckJobId uses 0 for no job. Restoring the counter also
        // keeps new ids from repeating ones handed out before the save.
        NextJobId = FMath::Max(Data.NextJobId, 1);
        CurrentDay = FMath::Max(Data.CurrentDay, 1);
    }
}

void UContainerHaulageSubsystem::Deinitialize()
{
    // The state is saved first, while the save subsystem can still be reached through the game
    // instance. After that the binding and the timer are removed, so that neither can call into
    // this object once it has shut down.
    SaveHaulageData();
    UGameInstance* Instance = GetGameInstance();
    if (USorvoSaveSubsystem* Save = Instance ? Instance->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
        Save->OnSaveRequested.Remove(SaveBinding);
    if (Instance)
        Instance->GetTimerManager().ClearTimer(BorrowedTruckReturnTimer);
    Super::Deinitialize();
}

void UContainerHaulageSubsystem::SaveHaulageData()
{
    UGameInstance* Instance = GetGameInstance();
    USorvoSaveSubsystem* Save = Instance ? Instance->GetSubsystem<USorvoSaveSubsystem>() : nullptr;
    if (!Save)
        return;
    // Builds a complete snapshot each time. The demand map is flattened into an array of records,
    // one per business, which Initialize turns back into a map. bValid has to be set, since
    // Initialize ignores data without it.
    FHaulageSaveData Data;
    Data.bValid = true;
    Data.Requests = Requests;
    for (const auto& Pair : BusinessDemand)
    {
        FSavedBusinessDemand& Saved = Data.BaseDemand.AddDefaulted_GetRef();
        Saved.BusinessId = Pair.Key;
        Saved.DemandByType = Pair.Value;
    }
    Data.BusinessReputation = BusinessReputation;
    Data.CityReputation = CityReputation;
    Data.CurrentDay = CurrentDay;
    Data.NextJobId = NextJobId;
    Save->SaveHaulage(Data);
}

void UContainerHaulageSubsystem::PostMessage(const FString& Message, const FLinearColor& Colour)
{
    OnHaulageMessage.Broadcast(Message, Colour);
}

UFleetManagementSubsystem* UContainerHaulageSubsystem::GetFleet() const
{
    UGameInstance* Instance = GetGameInstance();
    return Instance ? Instance->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
}

// ---- Jobs from full containers and supply bays --------------------------------------------------------

void UContainerHaulageSubsystem::HandleContainerFilled(AWasteDropOffPointBase* DropOff)
{
    // A bay has at most one job. The last test makes a repeated filled event harmless, and it also
    // stops a second job while the first is still on the road.
    if (!HaulageBayUsable(DropOff) || !DropOff->bHaulableContainer || FindJobBySourceBay(DropOff))
        return;
    // Job refers to an element inside the Jobs array, so it must not be used after anything has
    // added or removed a job.
    FContainerHaulJob& Job = Jobs.AddDefaulted_GetRef();
    Job.JobId = NextJobId++;
    Job.SourceBay = DropOff;
    Job.ContainerName = DropOff->DropOffName;
    Job.Loads = DropOff->StoredLoads;
    // A bay that recorded no separate loads still gets a job, with its total stored weight and its
    // first accepted type. Since Loads stays empty, the job earns no material value and passes the
    // per-type tests in GetEligibility; base pay and distance bonus still apply.
    if (Job.Loads.IsEmpty())
    {
        Job.TotalWeightKg = DropOff->CurrentStoredWeight;
        Job.DominantType = DropOff->AcceptedWasteTypes.IsEmpty() ? EWasteType::MixedWaste : DropOff->AcceptedWasteTypes[0];
    }
    else
    {
        float Total = 0.f;
        const FWasteCargoLoad* Heaviest = nullptr;
        for (const FWasteCargoLoad& Load : Job.Loads)
        {
            Total += Load.WeightKg;
            // The comparison is strict, so the first of two equally heavy loads wins. With loads
            // of 400, 600 and 600 kg the second one sets the dominant type and the total is 1600
            // kg.
            if (!Heaviest || Load.WeightKg > Heaviest->WeightKg)
                Heaviest = &Load;
        }
        Job.TotalWeightKg = Total;
        Job.DominantType = Heaviest->WasteType;
    }
    const FString Name = Job.ContainerName;
    PostMessage(FString::Printf(DropOff->bIsSiteSkip ? TEXT("%s is full - skip collection contract added (J)")
                                                     : TEXT("%s is full - container removal contract added (J)"),
                                *Name),
                AmberColour);
    OnHaulJobsChanged.Broadcast();
}

void UContainerHaulageSubsystem::RegisterDropOff(AWasteDropOffPointBase* DropOff)
{
    if (!DropOff)
        return;
    // A goods container brings supplies in rather than waste out. Its job is created at once, and
    // it is not bound to the filled event.
    if (DropOff->IsGoodsContainer())
    {
        CreateSupplyJob(DropOff);
        return;
    }
    // The unique binding means that registering the same bay twice does not make the handler run
    // twice for one event.
    DropOff->OnContainerFilled.AddUniqueDynamic(this, &UContainerHaulageSubsystem::HandleContainerFilled);
    // A container that is full already (a skip that starts full) gets its job now.
    if (DropOff->IsFull())
        HandleContainerFilled(DropOff);
}

void UContainerHaulageSubsystem::UnregisterDropOff(AWasteDropOffPointBase* DropOff)
{
    if (!DropOff)
        return;
    DropOff->OnContainerFilled.RemoveDynamic(this, &UContainerHaulageSubsystem::HandleContainerFilled);
    FContainerHaulJob* Job = FindJobBySourceBay(DropOff);
    if (!Job)
        return;
    // The bay is leaving, so it is not told that its container is back; the truck just lets go of
    // it. This must come before RemoveJob, which would drop the record of which truck holds the
    // container.
    if (Job->State == EHaulJobState::InTransit)
        ReleaseJobTruck(*Job, false);
    RemoveJob(Job->JobId);
}

void UContainerHaulageSubsystem::CreateSupplyJob(AWasteDropOffPointBase* Bay)
{
    // A supply job needs a resource id, because a set id is what marks a job as a supply job
    // throughout this class. A bay whose container is away, or that already has a job, gets no
    // second one.
    if (!HaulageBayUsable(Bay) || Bay->IsContainerAway() || FindJobBySourceBay(Bay) || Bay->GetSupplyResourceId().IsNone())
        return;
    FContainerHaulJob& Job = Jobs.AddDefaulted_GetRef();
    Job.JobId = NextJobId++;
    Job.SourceBay = Bay;
    Job.ContainerName = Bay->DropOffName;
    Job.TotalWeightKg = Bay->CurrentStoredWeight;
    Job.DominantType = EWasteType::MixedWaste;
    Job.SupplyResourceId = Bay->GetSupplyResourceId();
    // Linking needs the resource id, so it comes after the job has been filled in. If a fitting
    // destination is already registered, the job leaves here as Assigned.
    LinkSupplyJobs();
    OnHaulJobsChanged.Broadcast();
}

// Runs both when a supply job is created and when a destination registers, so it does not matter
// which of the two comes first. The player has no choice to make here: the first destination in
// registration order that accepts the resource gets the job. Jobs that are already assigned or in
// transit are left alone, which makes repeated calls harmless.
void UContainerHaulageSubsystem::LinkSupplyJobs()
{
    bool bChanged = false;
    for (FContainerHaulJob& Job : Jobs)
    {
        if (Job.SupplyResourceId.IsNone() || Job.State != EHaulJobState::AwaitingDestination)
            continue;
        for (const TWeakObjectPtr<AHaulageDestination>& Entry : Destinations)
        {
            AHaulageDestination* Destination = Entry.Get();
            if (Destination && Destination->AcceptsSupplyResource(Job.SupplyResourceId))
            {
                Job.Destination = Destination;
                Job.State = EHaulJobState::Assigned;
                bChanged = true;
                break;
            }
        }
    }
    if (bChanged)
        OnHaulJobsChanged.Broadcast();
}

// ---- Destinations -----------------------------------------------------------------------------------

void UContainerHaulageSubsystem::PruneDestinations()
{
    // The list holds weak pointers, so a destroyed destination leaves an empty entry behind until
    // it is swept out here.
    Destinations.RemoveAll([](const TWeakObjectPtr<AHaulageDestination>& Entry) { return !Entry.IsValid(); });
}

void UContainerHaulageSubsystem::RegisterHaulageDestination(AHaulageDestination* Destination)
{
    if (!Destination)
        return;
    PruneDestinations();
    if (!Destinations.Contains(Destination))
        Destinations.Add(Destination);
    // Demand has to exist before the first quote, otherwise the business would be priced at the
    // neutral 1. Supply jobs that were waiting for such a destination are then linked.
    EnsureBusinessDemand(Destination);
    LinkSupplyJobs();
}

void UContainerHaulageSubsystem::UnregisterHaulageDestination(AHaulageDestination* Destination)
{
    Destinations.RemoveAll([Destination](const TWeakObjectPtr<AHaulageDestination>& Entry) {
        return !Entry.IsValid() || Entry.Get() == Destination;
    });
    bool bChanged = false;
    for (FContainerHaulJob& Job : Jobs)
    {
        // Assigned jobs that pointed here, or at a destination that is already gone, wait for a
        // choice again. Jobs in transit keep their state and stay on their truck. A supply job set
        // back here is picked up by the next LinkSupplyJobs call.
        if (Job.State == EHaulJobState::Assigned && (!Job.Destination.IsValid() || Job.Destination.Get() == Destination))
        {
            Job.State = EHaulJobState::AwaitingDestination;
            Job.Destination.Reset();
            bChanged = true;
        }
    }
    if (bChanged)
        OnHaulJobsChanged.Broadcast();
}

bool UContainerHaulageSubsystem::AssignDestination(int32 JobId, AHaulageDestination* Destination, FString& OutReason)
{
    FContainerHaulJob* Job = FindJob(JobId);
    if (!Job)
    {
        OutReason = TEXT("That contract no longer exists.");
        return false;
    }
    if (Job->State == EHaulJobState::InTransit)
    {
        OutReason = TEXT("The container is already on a truck - release it before choosing another destination.");
        return false;
    }
    // The limit applies when a job takes up a new slot. With a limit of 2 and two assigned jobs, a
    // third is refused, but either of the two can still be given another destination, because it
    // is Assigned already. LinkSupplyJobs does not come through here, and supply jobs are not
    // counted.
    if (Job->State == EHaulJobState::AwaitingDestination && GetActiveJobCount() >= GetMaxActiveJobs())
    {
        OutReason = FString::Printf(TEXT("You already have %d active container contracts - finish or return one first."),
                                    GetMaxActiveJobs());
        return false;
    }
    // No truck is at the container yet, so the best owned one stands in for it. A fleet without a
    // haulage truck is judged on borrowed terms. CanHitchContainer tests again with the truck that
    // actually turns up.
    if (!GetEligibility(*Job, Destination, GetBestOwnedHaulTruck(), OutReason))
        return false;
    Job->Destination = Destination;
    Job->State = EHaulJobState::Assigned;
    OutReason.Reset();
    PostMessage(FString::Printf(TEXT("Destination set: %s. Hitch %s with a haulage truck."),
                                *Destination->DestinationName.ToString(), *Job->ContainerName),
                GreenColour);
    OnHaulJobsChanged.Broadcast();
    return true;
}

// ---- Hitching, delivering and losing a container ---------------------------------------------------------

bool UContainerHaulageSubsystem::CanHitchContainer(AWasteDropOffPointBase* Bay, ASorvoVanPawn* Truck,
                                                   FString& OutReason, bool& bOutBorrowed, float& OutRentalFee) const
{
    // The outputs are set first, so that a refusal leaves no borrowed flag or fee from an earlier
    // call. Nothing else changes in this method, which means it can be asked repeatedly, for
    // example to show why a hitch is refused.
    bOutBorrowed = false;
    OutRentalFee = 0.f;
    const FContainerHaulJob* Job = Bay ? FindJobBySourceBay(Bay) : nullptr;
    if (!Job)
    {
        OutReason = TEXT("This container has no removal contract.");
        return false;
    }
    const UContainerHaulageComponent* Haulage = Truck && !Truck->IsActorBeingDestroyed() ? Truck->GetHaulageComponent() : nullptr;
    if (!Haulage)
    {
        OutReason = TEXT("No truck.");
        return false;
    }
    if (Haulage->IsHitched())
    {
        OutReason = TEXT("Already hauling a container.");
        return false;
    }
    if (!IsContainerReadyToLeave(*Job, *Bay, TEXT("hitch"), OutReason))
        return false;
    const FHaulTruckInfo Info = ResolveHaulTruck(Truck);
    // A lent truck is tied to the contract it was borrowed for. Once that container is delivered
    // the job id is 0 while the loan still runs, so the truck refuses every other container until
    // it has gone back.
    if (IsBorrowedTruck(Truck))
    {
        const int32 LentJobId = GetBorrowedTruckJobId();
        if (Job->JobId != LentJobId)
        {
            const FContainerHaulJob* LentJob = LentJobId != 0 ? FindJob(LentJobId) : nullptr;
            OutReason = LentJob ? FString::Printf(TEXT("This truck was borrowed for %s - deliver that container (or "
                                                       "abandon its contract) first."),
                                                  *LentJob->ContainerName)
                                : FString(TEXT("This borrowed truck is on its way back to the waste centre."));
            return false;
        }
    }
    else if (Info.bBorrowed)
    {
        // Reached by a vehicle that is not on loan but has no haul truck profile; bBorrowed is
        // true for it as well. The way out is BorrowHaulageTruck, which swaps in a suitable truck.
        OutReason = TEXT("This vehicle can't carry a container - borrow a haulage truck for it.");
        return false;
    }
    // Tested again although AssignDestination did so, because the truck may be a different one now
    // and reputation or washing may have changed since.
    if (!GetEligibility(*Job, Job->Destination.Get(), Info, OutReason))
        return false;
    FHaulPayoutBreakdown Quote;
    // The quote is worked out for its rental fee alone; the payout proper is calculated again on
    // delivery.
    ComputeHaulPayout(*Job, Job->Destination.Get(), Info, Quote);
    bOutBorrowed = Info.bBorrowed;
    OutRentalFee = Quote.RentalFee;
    OutReason.Reset();
    return true;
}

bool UContainerHaulageSubsystem::HitchContainer(AWasteDropOffPointBase* Bay, ASorvoVanPawn* Truck, FString& OutReason)
{
    bool bBorrowed = false;
    float RentalFee = 0.f;
    if (!CanHitchContainer(Bay, Truck, OutReason, bBorrowed, RentalFee))
        return false;
    // Looked up again because the check above is const and keeps its job pointer to itself.
    FContainerHaulJob* Job = FindJobBySourceBay(Bay);
    if (!Job)
    {
        OutReason = TEXT("Contract missing.");
        return false;
    }
    // The truck's terms are copied into the job at this moment. DeliverContainer builds the payout
    // from the copies, so a change to the fleet or the loan during the trip does not change
    // whether rental is charged or which multiplier counts.
    const FHaulTruckInfo Info = ResolveHaulTruck(Truck);
    Job->State = EHaulJobState::InTransit;
    Job->HaulingTruck = Truck;
    Job->RentalFee = RentalFee;
    Job->bBorrowedTruck = Info.bBorrowed;
    Job->TruckTowedMassFactor = Info.TowedMassFactor;
    Job->TruckPayoutMultiplier = Info.PayoutMultiplier;
    Job->TruckTier = Info.Tier;
    Bay->SetContainerAway(true);
    // The truck is given only a share of the real load as towed mass. With a factor of 0.06 a
    // 20000 kg container counts as 1200 kg.
    Truck->GetHaulageComponent()->AttachContainer(Bay, Job->JobId, Info.TowedMassFactor * Job->TotalWeightKg);
    const FString DestinationName = HaulageDestinationNameOr(Job->Destination.Get());
    PostMessage(Job->bBorrowedTruck
                    ? FString::Printf(TEXT("Container hitched to the borrowed haulage truck. Deliver to %s (rental %.0f "
                                           "deducted from payout)."),
                                      *DestinationName, Job->RentalFee)
                    : FString::Printf(TEXT("Container hitched. Deliver to %s."), *DestinationName),
                GreenColour);
    OutReason.Reset();
    OnHaulJobsChanged.Broadcast();
    return true;
}

bool UContainerHaulageSubsystem::DeliverContainer(int32 JobId, ASorvoVanPawn* Truck, AHaulageDestination* Destination,
                                                  FString& OutReason)
{
    FContainerHaulJob* Found = FindJob(JobId);
    // The job must be in transit on this very truck. This also covers a second delivery call for
    // the same job, which no longer finds it.
    if (!Found || Found->State != EHaulJobState::InTransit || !Truck || Found->HaulingTruck.Get() != Truck)
    {
        OutReason = TEXT("This truck isn't carrying that container.");
        return false;
    }
    if (!Destination || Destination->IsActorBeingDestroyed() || Found->Destination.Get() != Destination)
    {
        OutReason = TEXT("This isn't the contract's destination.");
        return false;
    }
    UGameInstance* Instance = GetGameInstance();
    const bool bWasLentTruck = IsBorrowedTruck(Truck);

    // Rebuilt from what HitchContainer stored, not resolved from the truck again.
    FHaulTruckInfo Info;
    Info.bBorrowed = Found->bBorrowedTruck;
    Info.Tier = Found->TruckTier;
    Info.TowedMassFactor = Found->TruckTowedMassFactor;
    Info.PayoutMultiplier = Found->TruckPayoutMultiplier;
    FHaulPayoutBreakdown Breakdown;
    // The pay has to be worked out before ApplyDeliveryEffects, which lowers demand, removes the
    // request and raises reputation. Done the other way round, the delivery would be priced with
    // its own consequences.
    ComputeHaulPayout(*Found, Destination, Info, Breakdown);

    FHaulDeliveryResult Result;
    Result.ContainerName = Found->ContainerName;
    Result.DestinationName = Destination->DestinationName.ToString();
    Result.WeightKg = Found->TotalWeightKg;
    Result.Payout = Breakdown;
    // These refer to strings in Result, not in the job, so they stay valid after RemoveJob and can
    // be used in the messages further down.
    const FString& Container = Result.ContainerName;
    const FString& Place = Result.DestinationName;

    if (USorvoEconomySubsystem* Economy = Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr)
        Economy->AddCreditsWithCategory(Breakdown.NetPayout, ECompanyTransactionCategory::ContainerHaulage,
                                        FString::Printf(TEXT("%s to %s"), *Container, *Place));
    if (Breakdown.NetPayout > 0.f)
        UGameAudioSubsystem::PlayMoneyEarned(Instance);

    // The books show the gross as revenue and, as the rental, only what was taken off it, so that they
    // agree with the funds when the rental swallows the whole payout.
    if (UFleetManagementSubsystem* Fleet = GetFleet())
    {
        Fleet->RecordRevenueInternal(ERevenueType::ContractReward, Breakdown.GrossPayout,
                                     FString::Printf(TEXT("Container haul: %s to %s"), *Container, *Place), true);
        // For example, a gross of 500 with a rental of 750 pays out 0. The books then show 500
        // revenue and 500 expense, which also comes to 0. Booking the full 750 would show a loss
        // of 250 that never left the funds. For an owned truck the fee, and so the expense, is 0.
        Fleet->RecordExpense(EExpenseType::Operating, FMath::Min(Breakdown.RentalFee, Breakdown.GrossPayout),
                             Truck->GetVehicleId(),
                             FString::Printf(TEXT("Borrowed haulage truck rental (%s)"), *Container));
    }
    if (UCompanyRecordsSubsystem* Records = Instance ? Instance->GetSubsystem<UCompanyRecordsSubsystem>() : nullptr)
        Records->LogContract(FString::Printf(TEXT("Container haul: %s"), *Container), TEXT("Container haul"),
                             FString::Printf(TEXT("Delivered to %s"), *Place), Breakdown.NetPayout, Breakdown.XP, 1.0f);
    UPlayerProgressionSubsystem* Progression = Instance ? Instance->GetSubsystem<UPlayerProgressionSubsystem>() : nullptr;
    if (Progression)
        Progression->AddEXP(Breakdown.XP);

    // This reads the job's loads, so it has to run before the job is removed.
    ApplyDeliveryEffects(*Found, Destination, Breakdown);

    // The bay is not told that its container has come back full, because EmptyContainer resets it
    // next. If the bay has gone in the meantime, the delivery still counts and only that step is
    // skipped.
    ReleaseJobTruck(*Found, false);
    if (AWasteDropOffPointBase* Bay = Found->SourceBay.Get())
        Bay->EmptyContainer();
    // A copy, because Found points into Jobs. The calls that follow run other code and listeners,
    // which may add or remove jobs, and RemoveJob takes the element away in any case.
    const FContainerHaulJob Job = *Found;
    // Supplies are reported to the region and handed to the destination as a resource. Waste is
    // announced by weight through the destination's own event. A delivery does one or the other,
    // not both.
    if (!Job.SupplyResourceId.IsNone())
    {
        if (URegionSubsystem* Regions = Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr)
            Regions->DeliverResource(Job.SupplyResourceId);
        Destination->ReceiveSupply(Job.SupplyResourceId);
    }
    else
    {
        Destination->OnContainerDelivered.Broadcast(Destination, Job.TotalWeightKg);
    }
    RemoveJob(JobId);

    FString Message = FString::Printf(TEXT("Delivered %s to %s: %s"), *Container, *Place,
                                      *FormatMoneySigned(Breakdown.NetPayout, 0));
    if (Breakdown.RentalFee > 0.f)
        Message += FString::Printf(TEXT(" (after %.0f truck rental)"), Breakdown.RentalFee);
    Message += FString::Printf(TEXT(", +%.0f EXP"), Breakdown.XP);
    PostMessage(Message, GreenColour);

    if (UCardSubsystem* Cards = Instance ? Instance->GetSubsystem<UCardSubsystem>() : nullptr)
        Cards->GrantRandomCard();

    if (Breakdown.BusinessReputation > 0.f || Breakdown.CityReputation > 0.f)
        PostMessage(FString::Printf(TEXT("Reputation: +%.0f %s, +%.0f %s"), Breakdown.BusinessReputation,
                                    *HaulageBusinessNameOf(Destination), Breakdown.CityReputation,
                                    *Destination->GetCityName().ToString()),
                    GreenColour);

    if (bWasLentTruck)
    {
        // Setting the id to 0 while the loan still runs marks the truck as finished.
        // CanHitchContainer then refuses further containers, and HandleBorrowedTruckReturn takes
        // it as leave to end the loan.
        BorrowedTruckJobId = 0;
        if (Instance)
        {
            const float Delay = HaulageSettings().BorrowedTruckReturnDelaySeconds;
            // The return is delayed so that this delivery is over before the player's vehicle is
            // swapped. A delay of 2 stays 2 seconds, while 0 or a negative setting becomes 0.1, so
            // the return still comes from the timer and not from within this call.
            Instance->GetTimerManager().SetTimer(BorrowedTruckReturnTimer, this,
                                                 &UContainerHaulageSubsystem::HandleBorrowedTruckReturn,
                                                 Delay > 0.1f ? Delay : 0.1f, false);
        }
        PostMessage(TEXT("The waste centre is collecting its truck - back to your own vehicle..."), LightBlueColour);
    }
    OnHaulDelivered.Broadcast(Result);
    OutReason.Reset();
    return true;
}

// Undoes what HitchContainer did to the truck and, if asked, to the bay. It leaves the job's State
// at InTransit, so each caller must then set a new state or remove the job. bResetBay is true when
// the container goes back to its bay, and false when it was delivered or the bay itself is
// leaving. A truck that no longer exists is skipped.
void UContainerHaulageSubsystem::ReleaseJobTruck(FContainerHaulJob& Job, bool bResetBay)
{
    if (Job.State != EHaulJobState::InTransit)
        return;
    ASorvoVanPawn* Truck = Job.HaulingTruck.Get();
    if (UContainerHaulageComponent* Haulage = Truck ? Truck->GetHaulageComponent() : nullptr)
        Haulage->ReleaseContainer();
    if (AWasteDropOffPointBase* Bay = bResetBay ? Job.SourceBay.Get() : nullptr)
        Bay->SetContainerAway(false);
    Job.HaulingTruck.Reset();
    Job.bBorrowedTruck = false;
    Job.RentalFee = 0.f;
    Job.TruckTowedMassFactor = 0.f;
}

void UContainerHaulageSubsystem::HandleTruckLost(ASorvoVanPawn* Truck)
{
    FContainerHaulJob* Job = Truck ? FindJobByTruck(Truck) : nullptr;
    if (!Job)
        return;
    // Read before ReleaseJobTruck, which clears the flag that the message depends on.
    const bool bWasBorrowed = Job->bBorrowedTruck;
    ReleaseJobTruck(*Job, true);
    // The destination is kept, so the container can be hitched again at once without a new choice
    // in the contracts list.
    Job->State = EHaulJobState::Assigned;
    PostMessage(FString::Printf(bWasBorrowed ? TEXT("%s came off the borrowed truck - it is back in its bay, its contract "
                                                    "still open.")
                                             : TEXT("Haulage truck lost - %s returned to its bay."),
                                *Job->ContainerName),
                AmberColour);
    OnHaulJobsChanged.Broadcast();
}

bool UContainerHaulageSubsystem::ResetJob(int32 JobId)
{
    FContainerHaulJob* Job = FindJob(JobId);
    if (!Job)
        return false;
    // The old state and the lent job's id are noted first, because the steps below change the
    // state and the message and the truck's return depend on what was true before.
    const EHaulJobState OldState = Job->State;
    const int32 LentJobId = IsBorrowedTruckActive() ? BorrowedTruckJobId : 0;
    if (OldState == EHaulJobState::InTransit)
        ReleaseJobTruck(*Job, true);
    // A supply job has its destination set by LinkSupplyJobs and not by the player, so it keeps a
    // destination that still exists. Other jobs give theirs up, which also frees a slot under the
    // active job limit.
    if (!Job->SupplyResourceId.IsNone() && Job->Destination.IsValid())
    {
        Job->State = EHaulJobState::Assigned;
    }
    else
    {
        Job->State = EHaulJobState::AwaitingDestination;
        Job->Destination.Reset();
    }
    PostMessage(FString::Printf(OldState == EHaulJobState::InTransit ? TEXT("%s returned to its bay - choose a "
                                                                            "destination again.")
                                                                     : TEXT("Destination cleared for %s."),
                                *Job->ContainerName),
                LightBlueColour);
    OnHaulJobsChanged.Broadcast();
    // The lent truck was out for this job alone, so it goes back too. By now the job is no longer
    // in transit, so ReturnBorrowedTruck finds nothing to release and does not announce the
    // container's return a second time.
    if (LentJobId != 0 && LentJobId == JobId)
        ReturnBorrowedTruck();
    return true;
}

void UContainerHaulageSubsystem::RemoveJob(int32 JobId)
{
    const int32 Index = Jobs.IndexOfByPredicate([JobId](const FContainerHaulJob& Job) { return Job.JobId == JobId; });
    if (Index == INDEX_NONE)
        return;
    // Removing an element moves the ones after it, so a job pointer or reference taken earlier
    // must not be used past this point. An unknown id changes nothing and sends no event.
    Jobs.RemoveAt(Index);
    OnHaulJobsChanged.Broadcast();
}

// ---- Queries ----------------------------------------------------------------------------------------

FContainerHaulJob* UContainerHaulageSubsystem::FindJob(int32 JobId)
{
    // The pointer leads into the Jobs array and holds only until a job is added or removed. Null
    // means that there is no such job.
    return Jobs.FindByPredicate([JobId](const FContainerHaulJob& Job) { return Job.JobId == JobId; });
}

const FContainerHaulJob* UContainerHaulageSubsystem::FindJob(int32 JobId) const
{
    return Jobs.FindByPredicate([JobId](const FContainerHaulJob& Job) { return Job.JobId == JobId; });
}

// Callers make sure the bay is not null before they ask. A null bay would compare equal to the
// empty weak pointer of a job whose bay has been destroyed.
FContainerHaulJob* UContainerHaulageSubsystem::FindJobBySourceBay(const AWasteDropOffPointBase* Bay)
{
    return Jobs.FindByPredicate([Bay](const FContainerHaulJob& Job) { return Job.SourceBay.Get() == Bay; });
}

const FContainerHaulJob* UContainerHaulageSubsystem::FindJobBySourceBay(const AWasteDropOffPointBase* Bay) const
{
    return Jobs.FindByPredicate([Bay](const FContainerHaulJob& Job) { return Job.SourceBay.Get() == Bay; });
}

// Only jobs in transit count, so a truck that has let go of its container has no job here.
FContainerHaulJob* UContainerHaulageSubsystem::FindJobByTruck(const ASorvoVanPawn* Truck)
{
    return Jobs.FindByPredicate([Truck](const FContainerHaulJob& Job) {
        return Job.State == EHaulJobState::InTransit && Job.HaulingTruck.Get() == Truck;
    });
}

const FContainerHaulJob* UContainerHaulageSubsystem::FindJobByTruck(const ASorvoVanPawn* Truck) const
{
    return Jobs.FindByPredicate([Truck](const FContainerHaulJob& Job) {
        return Job.State == EHaulJobState::InTransit && Job.HaulingTruck.Get() == Truck;
    });
}

bool UContainerHaulageSubsystem::GetJob(int32 JobId, FContainerHaulJob& OutJob) const
{
    const FContainerHaulJob* Job = FindJob(JobId);
    if (!Job)
        return false;
    OutJob = *Job;
    return true;
}

int32 UContainerHaulageSubsystem::GetActiveJobCount() const
{
    int32 Count = 0;
    for (const FContainerHaulJob& Job : Jobs)
    {
        // Supply jobs are left out, so they do not use up the slots meant for the player's own
        // waste contracts.
        if (Job.SupplyResourceId.IsNone() &&
            (Job.State == EHaulJobState::Assigned || Job.State == EHaulJobState::InTransit))
            ++Count;
    }
    return Count;
}

int32 UContainerHaulageSubsystem::GetMaxActiveJobs() const
{
    const UContainerHaulageSettings* Settings = GetDefault<UContainerHaulageSettings>();
    // At least one job is allowed even when the setting is 0 or negative; otherwise no waste
    // contract could ever be assigned.
    return Settings ? FMath::Max(Settings->MaxActiveHaulJobs, 1) : 2;
}

int32 UContainerHaulageSubsystem::GetPlayerLevel() const
{
    UGameInstance* Instance = GetGameInstance();
    const UPlayerProgressionSubsystem* Progression =
        Instance ? Instance->GetSubsystem<UPlayerProgressionSubsystem>() : nullptr;
    // Without a progression subsystem the player counts as level 1, the same level that an
    // unlisted waste type unlocks at.
    return Progression ? Progression->GetCurrentLevel() : 1;
}

// ---- Trucks, eligibility and pay ----------------------------------------------------------------------

FHaulTruckInfo UContainerHaulageSubsystem::ResolveHaulTruck(const ASorvoVanPawn* Truck) const
{
    // Starts from the terms of an unsuited vehicle and improves on them only if the truck can be
    // identified. A missing truck, fleet or vehicle id therefore ends as borrowed, tier 0.
    FHaulTruckInfo Info = HaulageBorrowedRigDefault();
    const UFleetManagementSubsystem* Fleet = GetFleet();
    if (!Truck || !Fleet || !Truck->GetVehicleId().IsValid())
        return Info;
    const FGuid& Id = Truck->GetVehicleId();
    const FFleetVehicleData* Vehicle =
        Fleet->Vehicles.FindByPredicate([&Id](const FFleetVehicleData& V) { return V.VehicleId == Id; });
    // A lent truck may be absent from the owned vehicles, so the loan record is used as a second
    // source for its type.
    const bool bLoaned = Fleet->IsVehicleLoanActive() && Fleet->GetLoanedVehicleId() == Id;
    if (!Vehicle && bLoaned)
        Vehicle = &Fleet->LoanedVehicle;
    if (!Vehicle)
        return Info;
    // Checked before the profile below. A lent truck has a haul truck profile as well and would
    // otherwise pass for an owned one, with that profile's tier and pay and no rental.
    if (bLoaned)
        return MakeBorrowedTruckInfo(Vehicle->VehicleType);
    if (const FHaulTruckProfile* Profile = HaulageTruckProfileFor(Vehicle->VehicleType))
    {
        Info.bBorrowed = false;
        Info.Tier = Profile->HaulageTier;
        Info.TowedMassFactor = Profile->TowedMassFactor;
        Info.PayoutMultiplier = Profile->PayoutMultiplier;
    }
    return Info;
}

FHaulTruckInfo UContainerHaulageSubsystem::MakeBorrowedTruckInfo(EVehicleType Type) const
{
    const UContainerHaulageSettings& S = HaulageSettings();
    const FHaulTruckProfile* Profile = HaulageTruckProfileFor(Type);
    FHaulTruckInfo Info;
    Info.bBorrowed = true;
    Info.Tier = 0;
    Info.PayoutMultiplier = S.BorrowedRigPayoutMultiplier;
    // A lent truck pulls like its real type but earns on rental terms: the towed mass comes from
    // its profile, while the tier stays 0 and the pay multiplier is the borrowed one. A
    // destination that asks for tier 1 or more is thus out of its reach.
    Info.TowedMassFactor = Profile ? Profile->TowedMassFactor : S.BorrowedRigTowedMassFactor;
    return Info;
}

FHaulTruckInfo UContainerHaulageSubsystem::GetBestOwnedHaulTruck() const
{
    FHaulTruckInfo Info = HaulageBorrowedRigDefault();
    const UFleetManagementSubsystem* Fleet = GetFleet();
    if (!Fleet)
        return Info;
    bool bFound = false;
    for (const FFleetVehicleData& Vehicle : Fleet->Vehicles)
    {
        const FHaulTruckProfile* Profile = HaulageTruckProfileFor(Vehicle.VehicleType);
        // Keeps the highest tier, and the first vehicle among equals. The bFound test lets an
        // owned truck of tier 0 replace the borrowed default, which has tier 0 too. Without any
        // haulage truck the default is returned and the caller sees bBorrowed as true.
        if (!Profile || (bFound && Profile->HaulageTier <= Info.Tier))
            continue;
        bFound = true;
        Info.bBorrowed = false;
        Info.Tier = Profile->HaulageTier;
        Info.TowedMassFactor = Profile->TowedMassFactor;
        Info.PayoutMultiplier = Profile->PayoutMultiplier;
    }
    return Info;
}

bool UContainerHaulageSubsystem::NeedsBorrowedTruck(const ASorvoVanPawn* Truck) const
{
    // A truck that is already lent also resolves to bBorrowed, so it has to be ruled out first;
    // otherwise the player would be told to borrow a truck while driving one.
    if (!Truck || IsBorrowedTruck(Truck))
        return false;
    return ResolveHaulTruck(Truck).bBorrowed;
}

bool UContainerHaulageSubsystem::GetEligibility(const FContainerHaulJob& Job, const AHaulageDestination* Destination,
                                                const FHaulTruckInfo& TruckInfo, FString& OutReason) const
{
    // The tests run in a fixed order and the first that fails supplies the reason, so the player
    // sees one obstacle at a time. On success the reason stays empty.
    OutReason.Reset();
    if (!Destination || Destination->IsActorBeingDestroyed())
    {
        OutReason = TEXT("This destination no longer exists.");
        return false;
    }
    UGameInstance* Instance = GetGameInstance();
    if (Destination->bUseTypeFeatureGate)
    {
        if (const URegionSubsystem* Regions = Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr)
        {
            if (!Regions->CheckDestinationTypeGate(Destination->DestinationType, OutReason))
                return false;
            // Clears whatever the gate check may have written while passing, so that no leftover
            // text remains if the later tests pass too.
            OutReason.Reset();
        }
    }
    const bool bSupplyJob = !Job.SupplyResourceId.IsNone();
    const FString DestinationName = Destination->DestinationName.ToString();
    // Both sides must agree: supplies go only to supply destinations and waste only to the others.
    if (Destination->IsSupplyDestination() != bSupplyJob)
    {
        OutReason = bSupplyJob ? FString::Printf(TEXT("%s doesn't need %s."), *DestinationName, *Job.ContainerName)
                               : FString(TEXT("Only takes restoration supplies."));
        return false;
    }
    if (bSupplyJob && !Destination->AcceptsSupplyResource(Job.SupplyResourceId))
    {
        OutReason = FString::Printf(TEXT("%s doesn't need %s."), *DestinationName, *Job.ContainerName);
        return false;
    }
    if (bSupplyJob)
    {
        // A contaminated supply goes nowhere until it has been through the hot zone's wash.
        const URegionSettings* Catalogue = GetDefault<URegionSettings>();
        const FRegionRestorationResource* Resource = Catalogue ? Catalogue->FindResource(Job.SupplyResourceId) : nullptr;
        const UContaminationSubsystem* Contamination = UContaminationSubsystem::Get(Instance ? Instance->GetWorld() : nullptr);
        // A missing contamination subsystem counts as not washed, so such a resource stays
        // blocked. A resource that the catalogue does not know is not held back here.
        if (Resource && Resource->bRequiresDecontamination &&
            !(Contamination && Contamination->IsResourceWashed(Job.SupplyResourceId)))
        {
            OutReason = FString::Printf(TEXT("%s has to be washed at the decontamination station first."), *Job.ContainerName);
            return false;
        }
    }
    const FHaulDestinationProfile Profile = Destination->GetEffectiveProfile();
    const UContainerHaulageSettings& S = HaulageSettings();
    const int32 Level = GetPlayerLevel();
    // Landfills and waste centres take waste of a type the player has not unlocked yet, so a full
    // container is not stuck for lack of level. They still have to accept the type itself.
    const bool bSellsAnyType =
        Profile.Type == EHaulageDestinationType::Landfill || Profile.Type == EHaulageDestinationType::WasteCentre;
    for (const FWasteCargoLoad& Load : Job.Loads)
    {
        if (Load.WeightKg <= 0.0001f)
            continue;
        // One load of a type that is not accepted refuses the whole container, however small its
        // share. Traces of up to 0.0001 kg are skipped above and cannot block a job.
        if (!Profile.AcceptedWasteTypes.Contains(Load.WasteType))
        {
            OutReason = FString::Printf(TEXT("Doesn't accept %s."), *HaulageWasteTypeName(Load.WasteType));
            return false;
        }
        const int32* Unlock = S.WasteTypeUnlockLevel.Find(Load.WasteType);
        const int32 UnlockLevel = Unlock ? *Unlock : 1;
        if (!bSellsAnyType && Level < UnlockLevel)
        {
            OutReason = FString::Printf(TEXT("Requires level %d to sell %s."), UnlockLevel,
                                        *HaulageWasteTypeName(Load.WasteType));
            return false;
        }
    }
    if (Level < Profile.MinPlayerLevel)
    {
        OutReason = FString::Printf(TEXT("Requires level %d (you are level %d)."), Profile.MinPlayerLevel, Level);
        return false;
    }
    // A city without a record gives 0, so a minimum of 0 lets a newcomer in. The business test
    // below works the same way.
    const float CityRep = CityReputation.FindRef(Destination->GetCityId());
    if (CityRep < Profile.MinCityReputation)
    {
        OutReason = FString::Printf(TEXT("Requires %.0f reputation in %s (you have %.0f)."), Profile.MinCityReputation,
                                    *Destination->GetCityName().ToString(), CityRep);
        return false;
    }
    const float BusinessRep = BusinessReputation.FindRef(Destination->GetBusinessId());
    if (BusinessRep < Profile.MinBusinessReputation)
    {
        OutReason = FString::Printf(TEXT("Requires %.0f reputation with %s (you have %.0f)."),
                                    Profile.MinBusinessReputation, *HaulageBusinessNameOf(Destination), BusinessRep);
        return false;
    }
    if (Profile.bRequiresOwnedHaulageTruck && TruckInfo.bBorrowed)
    {
        OutReason = TEXT("Requires your own haulage truck - a borrowed waste-centre truck can't serve this facility.");
        return false;
    }
    // Borrowed trucks are tier 0, so any minimum of 1 or more shuts them out, even at a place that
    // does not insist on an owned truck.
    if (TruckInfo.Tier < Profile.MinHaulageTier)
    {
        OutReason = FString::Printf(TEXT("Requires a tier %d haulage truck."), Profile.MinHaulageTier);
        return false;
    }
    return true;
}

void UContainerHaulageSubsystem::ComputeHaulPayout(const FContainerHaulJob& Job, const AHaulageDestination* Destination,
                                                   const FHaulTruckInfo& TruckInfo,
                                                   FHaulPayoutBreakdown& OutBreakdown) const
{
    // The caller's breakdown is reset first, so a destination that is gone yields default values
    // and not those of an earlier quote.
    OutBreakdown = FHaulPayoutBreakdown();
    if (!Destination || Destination->IsActorBeingDestroyed())
        return;
    const UContainerHaulageSettings& S = HaulageSettings();
    const FHaulDestinationProfile P = Destination->GetEffectiveProfile();
    const FName B = Destination->GetBusinessId();
    UGameInstance* Instance = GetGameInstance();
    const UWasteMarketSubsystem* Market = Instance ? Instance->GetSubsystem<UWasteMarketSubsystem>() : nullptr;
    const TMap<EWasteType, float>* Demand = BusinessDemand.Find(B);

    float Material = 0.f;
    float WeightedTonnes = 0.f;
    float Tonnes = 0.f;
    for (const FWasteCargoLoad& Load : Job.Loads)
    {
        const float T = Load.WeightKg * 0.001f;
        if (T <= 0.0001f)
            continue;
        float Ratio = 1.f;
        FMarketCommodityState State;
        // The market moves the value, but only within limits. A price of 30 against a base of 20
        // gives 1.5, while 100 against 20 would be 5 and is cut to 2.0 with the default maximum.
        // No market, no known commodity or a base near zero leaves the ratio at 1; the last test
        // also prevents a division by zero.
        if (Market && Market->GetCommodityState(UWasteMarketSubsystem::GetCommodityIdForWasteType(Load.WasteType), State) &&
            State.BaseValuePerTon > 0.0001f)
            Ratio = FMath::Clamp(State.CurrentPricePerTon / State.BaseValuePerTon, S.MinMarketRatio, S.MaxMarketRatio);
        float D = 1.f;
        if (P.bDemandDriven)
        {
            const float* Value = Demand ? Demand->Find(Load.WasteType) : nullptr;
            D = Value ? *Value : 1.f;
            const FBusinessRequest* Request = Requests.FindByPredicate([B, &Load](const FBusinessRequest& R) {
                return R.BusinessId == B && R.WasteType == Load.WasteType;
            });
            if (Request)
            {
                // The request comes on top of the stored demand and is not clamped again, so the
                // product may exceed MaxDemand. Demand of 1.2 with a request of 1.5 gives 1.8. One
                // load of a requested type is enough to mark the whole haul as requested, which
                // raises the business reputation below.
                D *= Request->DemandMultiplier;
                OutBreakdown.bRequested = true;
            }
        }
        const float* Listed = S.HaulValuePerTon.Find(Load.WasteType);
        const float V = Listed ? *Listed : 10.f;
        // For example, 2 tonnes of an unlisted type at 10 per tonne, a market ratio of 1.5 and
        // demand of 1.8 add 54.
        Material += V * T * Ratio * D;
        WeightedTonnes += D * T;
        Tonnes += T;
    }
    // A job without usable loads, such as a supply job, has no material value but still counts its
    // total weight, so that the experience per tonne is paid.
    if (Tonnes <= 0.0001f)
        Tonnes = Job.TotalWeightKg * 0.001f;
    OutBreakdown.MaterialValue = Material;
    // The average demand weighted by tonnes: 3 tonnes at 1.2 and 1 tonne at 0.8 give 4.4 / 4 =
    // 1.1. It is there for the breakdown; demand is already inside the material value and must not
    // be multiplied in again.
    OutBreakdown.DemandMultiplier = Tonnes > 0.0001f && WeightedTonnes > 0.f ? WeightedTonnes / Tonnes : 1.f;

    const AWasteDropOffPointBase* Bay = Job.SourceBay.Get();
    const float Scale = Bay ? Bay->RewardScale : 1.f;
    OutBreakdown.BasePayout = P.BasePayout * Scale;
    // Straight-line distance, turned from centimetres into kilometres: 250000 cm is 2.5 km, which
    // at 1500 per km and a scale of 1 brings a bonus of 3750. If the bay is gone, distance and
    // bonus are 0 and the scale is 1.
    OutBreakdown.DistanceKm =
        Bay ? static_cast<float>(FVector::Dist(Bay->GetActorLocation(), Destination->GetActorLocation())) * 0.00001f : 0.f;
    OutBreakdown.DistanceBonus = OutBreakdown.DistanceKm * S.DistanceBonusPerKm * Scale;

    const float R = BusinessReputation.FindRef(B);
    // With the default settings a reputation of 30 gives 1.12. At 60 it is 1 + 0.24 plus the
    // partner bonus of 0.15, so 1.39. From 100 on the first part is capped at 0.4 and the
    // multiplier stays at 1.55. Negative reputation is held at 0 and does not reduce the pay.
    OutBreakdown.RelationshipMultiplier =
        1.f + FMath::Max(0.f, FMath::Min(R * S.BusinessReputationPayoutBonusPerPoint, S.MaxBusinessReputationPayoutBonus)) +
        (R >= S.PreferredPartnerReputation ? S.PreferredPartnerPayoutBonus : 0.f);
    OutBreakdown.TruckMultiplier = TruckInfo.PayoutMultiplier;
    // The bay's scale is already in the base pay and the bonus but not in the material value,
    // which follows from the weight itself.
    OutBreakdown.GrossPayout = (P.PayoutMultiplier * Material + OutBreakdown.BasePayout + OutBreakdown.DistanceBonus) *
                               OutBreakdown.RelationshipMultiplier * OutBreakdown.TruckMultiplier;
    // A borrowed truck over 2.5 km costs 2.5 * 400 + 150 = 1150 at a scale of 1. The fee is taken
    // off after the multipliers, and the net stops at 0, so a poor haul earns nothing but does not
    // cost the player money.
    OutBreakdown.RentalFee =
        TruckInfo.bBorrowed ? (OutBreakdown.DistanceKm * S.BorrowedRigRentalFeePerKm + S.BorrowedRigRentalFeeBase) * Scale
                            : 0.f;
    OutBreakdown.NetPayout = FMath::Max(OutBreakdown.GrossPayout - OutBreakdown.RentalFee, 0.f);

    const UCardSubsystem* Cards = Instance ? Instance->GetSubsystem<UCardSubsystem>() : nullptr;
    const float CardFactor = Cards ? Cards->GetEXPMultiplier(ECardExpSource::Contract) : 1.f;
    OutBreakdown.XP = (P.BaseXP * Scale + P.XPPerTon * Tonnes) * CardFactor;
    OutBreakdown.BusinessReputation = P.BusinessReputationGain * Scale * (OutBreakdown.bRequested ? 1.5f : 1.f);
    OutBreakdown.CityReputation = P.CityReputationGain * Scale;
}

void UContainerHaulageSubsystem::BuildDestinationOffers(int32 JobId, TArray<FHaulDestinationOffer>& OutOffers) const
{
    OutOffers.Reset();
    const FContainerHaulJob* Job = FindJob(JobId);
    if (!Job)
        return;
    const UContainerHaulageSettings& S = HaulageSettings();
    // Prices are quoted for the best owned truck. If there is none, they are quoted on borrowed
    // terms, so the rental is already taken off the net that the offers are sorted by.
    const FHaulTruckInfo Truck = GetBestOwnedHaulTruck();
    const bool bSupplyJob = !Job->SupplyResourceId.IsNone();
    for (const TWeakObjectPtr<AHaulageDestination>& Entry : Destinations)
    {
        const AHaulageDestination* Destination = Entry.Get();
        // Destinations of the wrong kind are left out altogether. Those of the right kind that
        // refuse the job stay in the list with their reason, so the player can see what is still
        // needed.
        if (!Destination || Destination->IsSupplyDestination() != bSupplyJob)
            continue;
        FHaulDestinationOffer& Offer = OutOffers.AddDefaulted_GetRef();
        Offer.Destination = const_cast<AHaulageDestination*>(Destination);
        Offer.DestinationName = Destination->DestinationName;
        Offer.BusinessName = FText::FromString(HaulageBusinessNameOf(Destination));
        Offer.Type = Destination->DestinationType;
        Offer.bEligible = GetEligibility(*Job, Destination, Truck, Offer.IneligibleReason);
        Offer.bPreferredPartner = BusinessReputation.FindRef(Destination->GetBusinessId()) >= S.PreferredPartnerReputation;
        ComputeHaulPayout(*Job, Destination, Truck, Offer.Payout);
    }
    // Eligible offers come first and the higher net pay leads within each group. The stable sort
    // keeps offers with equal pay in registration order, so they do not change places between
    // calls.
    OutOffers.StableSort([](const FHaulDestinationOffer& A, const FHaulDestinationOffer& B) {
        if (A.bEligible != B.bEligible)
            return A.bEligible;
        return A.Payout.NetPayout > B.Payout.NetPayout;
    });
}

// ---- Borrowed trucks --------------------------------------------------------------------------------

const FBorrowedHaulerProfile& UContainerHaulageSubsystem::SelectBorrowedHauler(const AWasteDropOffPointBase* Bay) const
{
    const UContainerHaulageSettings& S = HaulageSettings();
    const float Capacity = Bay ? Bay->MaximumCapacity : 0.f;
    // The limit itself still gets the small hauler: 20000 kg is not above 20000. A missing bay
    // counts as capacity 0 and so gets the small one too.
    return Capacity > S.BorrowLargeHaulerAboveCapacityKg ? S.BorrowedLargeHauler : S.BorrowedSmallHauler;
}

bool UContainerHaulageSubsystem::CanBorrowHaulageTruck(AWasteDropOffPointBase* Bay, ASorvoVanPawn* Truck,
                                                       FString& OutReason, EVehicleType& OutHaulerType,
                                                       float& OutRentalFee) const
{
    // The type is set before any test, so the caller learns which truck would be offered even when
    // the answer is no.
    OutHaulerType = SelectBorrowedHauler(Bay).VehicleType;
    OutRentalFee = 0.f;
    const FContainerHaulJob* Job = Bay ? FindJobBySourceBay(Bay) : nullptr;
    if (!Job)
    {
        OutReason = TEXT("This container has no removal contract.");
        return false;
    }
    const UFleetManagementSubsystem* Fleet = GetFleet();
    // The truck must be the vehicle the fleet has bound as active, since the loan replaces the one
    // being driven.
    if (!Truck || Truck->IsActorBeingDestroyed() || !Fleet || Fleet->BoundActiveVehiclePawn.Get() != Truck)
    {
        OutReason = TEXT("No truck.");
        return false;
    }
    if (Fleet->IsVehicleLoanActive())
    {
        OutReason = TEXT("You already have a borrowed haulage truck out - hand it back before borrowing another.");
        return false;
    }
    if (!ResolveHaulTruck(Truck).bBorrowed)
    {
        OutReason = TEXT("This truck can haul the container itself.");
        return false;
    }
    if (!IsContainerReadyToLeave(*Job, *Bay, TEXT("haul"), OutReason))
        return false;
    const UTruckYardSettings* Yard = GetDefault<UTruckYardSettings>();
    // Checked before a loan is offered: the truck type needs a class, and that class must be a van
    // pawn, because the fleet and the hitching code work with that type.
    UClass* HaulerClass = Yard ? Yard->GetVehicleClass(OutHaulerType) : nullptr;
    if (!HaulerClass || !HaulerClass->IsChildOf(ASorvoVanPawn::StaticClass()))
    {
        OutReason = TEXT("The waste centre has no haulage truck to lend for this container.");
        return false;
    }
    // Eligibility and fee are tested for the truck that would be lent, not the one being driven. A
    // place that demands an owned truck or a higher tier is refused here, before anything is
    // swapped.
    const FHaulTruckInfo Lent = MakeBorrowedTruckInfo(OutHaulerType);
    if (!GetEligibility(*Job, Job->Destination.Get(), Lent, OutReason))
        return false;
    FHaulPayoutBreakdown Quote;
    ComputeHaulPayout(*Job, Job->Destination.Get(), Lent, Quote);
    OutRentalFee = Quote.RentalFee;
    OutReason.Reset();
    return true;
}

bool UContainerHaulageSubsystem::BorrowHaulageTruck(AWasteDropOffPointBase* Bay, ASorvoVanPawn* Truck, FString& OutReason)
{
    EVehicleType HaulerType = EVehicleType::SmallContainerHauler;
    float RentalFee = 0.f;
    if (!CanBorrowHaulageTruck(Bay, Truck, OutReason, HaulerType, RentalFee))
        return false;
    UFleetManagementSubsystem* Fleet = GetFleet();
    const FContainerHaulJob* Job = FindJobBySourceBay(Bay);
    if (!Fleet || !Job)
    {
        OutReason = TEXT("Contract missing.");
        return false;
    }
    FTransform Spot;
    // The spot is looked for before the loan begins, so a lack of room leaves the player's
    // vehicle, the loan and the job untouched.
    if (!FindBorrowedHaulerSpot(Truck, SelectBorrowedHauler(Bay), Spot))
    {
        OutReason = TEXT("No room here to bring the haulage truck round - move your vehicle into the open beside the "
                         "container and try again.");
        return false;
    }
    // The names and the id are copied before the loan starts, so the messages afterwards need
    // neither the old truck nor the job pointer.
    FFleetVehicleData OwnVehicle;
    const FString VehicleName = Fleet->GetVehicleData(Truck->GetVehicleId(), OwnVehicle) ? OwnVehicle.VehicleName : FString();
    const FString DestinationName = HaulageDestinationNameOr(Job->Destination.Get());
    const FString ContainerName = Job->ContainerName;
    const int32 JobId = Job->JobId;
    if (!Fleet->BeginVehicleLoan(HaulerType, Truck->GetController(), Spot, OutReason))
        return false;
    // Set only once the loan has succeeded. It ties the truck to this job, and CanHitchContainer
    // goes by it. A return timer left from an earlier loan is cancelled, so it cannot fire during
    // this one.
    BorrowedTruckJobId = JobId;
    if (UGameInstance* Instance = GetGameInstance())
        Instance->GetTimerManager().ClearTimer(BorrowedTruckReturnTimer);
    PostMessage(FString::Printf(TEXT("Borrowed a %s. Reverse up to %s, hitch it and deliver it to %s - your %s waits here."),
                                *UTruckYardSettings::GetVehicleTypeDisplayName(HaulerType).ToString(), *ContainerName,
                                *DestinationName, *VehicleName),
                GreenColour);
    PostMessage(TEXT("To hand the truck back early, press Tab or abandon the contract (J)."), LightBlueColour);
    OnHaulJobsChanged.Broadcast();
    OutReason.Reset();
    return true;
}

// Searches rings around the player's truck, nearest first, for level and free ground that the
// hauler fits on. A candidate has to pass three tests in order of cost: its distance from the
// truck by plain arithmetic, the ground under it by three traces, and free space by two overlap
// tests. The first that passes all three is used.
bool UContainerHaulageSubsystem::FindBorrowedHaulerSpot(const ASorvoVanPawn* Truck, const FBorrowedHaulerProfile& Hauler,
                                                        FTransform& OutSpawnTransform) const
{
    UWorld* World = Truck ? Truck->GetWorld() : nullptr;
    const UStaticMeshComponent* Body = Truck ? Truck->GetVanMesh() : nullptr;
    if (!World || !Body)
        return false;
    const FVector P = Truck->GetActorLocation();
    const double Yaw = Truck->GetActorRotation().Yaw;

    const FBox Bounds = Truck->ComputeLocalBounds();
    const FVector Size = Bounds.GetSize();
    const FVector BodyScale = Body->GetComponentScale();
    const double Length = Size.X * std::fabs(BodyScale.X);
    const double Width = Size.Y * std::fabs(BodyScale.Y);
    // The radius of a circle around the truck that covers it in any direction, plus 150 cm of
    // clearance. A body of 600 by 200 cm has a half diagonal of 316 cm, so C is about 466 cm.
    const double C = std::sqrt(Length * Length / 4.0 + Width * Width / 4.0) + 150.0;

    const double L = (Hauler.FrontReachCm + Hauler.RearReachCm) / 2.0;
    const double W = Hauler.HalfWidthCm;
    const FVector HalfExtent(L, W, 180.0);
    // The player's truck is ignored by the traces and overlaps; the distance test keeps the hauler
    // clear of it instead.
    FCollisionQueryParams Params(FName(TEXT("BorrowedHaulerSpot")), false, Truck);
    const FCollisionObjectQueryParams Ground(ECC_WorldStatic);
    const double Limit = HaulageSettings().BorrowedTruckSearchRadiusCm;
    const double Facings[] = {0.0, 180.0, 90.0, -90.0};

    // Starts at the smallest distance that could work, with the hauler side-on to the truck, and
    // widens by 300 cm a ring. If the first ring already lies beyond the search radius, the loop
    // does not run and no spot is found.
    for (double D = W + C; D <= Limit; D += 300.0)
    {
        // On each ring the truck's own heading is tried first, then the opposite one, then the two
        // crosswise. Each heading goes through all twelve positions before the next has its turn.
        for (const double FacingOffset : Facings)
        {
            const double Theta = Yaw + FacingOffset;
            const double ThetaRad = FMath::DegreesToRadians(Theta);
            const FVector F(std::cos(ThetaRad), std::sin(ThetaRad), 0.0);
            const FVector R(-std::sin(ThetaRad), std::cos(ThetaRad), 0.0);
            for (int32 I = 0; I < 12; ++I)
            {
                // Twelve bearings 30 degrees apart, starting at right angles to the truck, so a
                // place beside it is preferred to one in front or behind.
                const double Alpha = FMath::DegreesToRadians(Yaw + 90.0 + 30.0 * I);
                const FVector Centre = P + FVector(D * std::cos(Alpha), D * std::sin(Alpha), 0.0);
                const FVector ToTruck = P - Centre;
                // Measures from the truck's origin to the nearest point of the hauler's rectangle,
                // in the rectangle's own axes. With L 1355 and W 280, a truck 1500 along and 600
                // across leaves 145 and 320, about 351 cm. That is less than a C of 466, so the
                // place is rejected.
                const double Dx = FMath::Max(0.0, std::fabs(FVector::DotProduct(F, ToTruck)) - L);
                const double Dy = FMath::Max(0.0, std::fabs(FVector::DotProduct(R, ToTruck)) - W);
                if (Dx * Dx + Dy * Dy < C * C)
                    continue;

                double ZMax = -1e30;
                double ZMin = 1e30;
                bool bAllHit = true;
                // Probes the middle and the points 90 percent of the way to each end, so that a
                // kerb or a drop under part of the truck shows up. A probe that hits no ground
                // rules the place out.
                for (const FVector& Probe : {Centre, Centre + F * (0.9 * L), Centre - F * (0.9 * L)})
                {
                    FHitResult Hit;
                    if (!World->LineTraceSingleByObjectType(Hit, FVector(Probe.X, Probe.Y, P.Z + 500.0),
                                                            FVector(Probe.X, Probe.Y, P.Z - 800.0), Ground, Params))
                    {
                        bAllHit = false;
                        break;
                    }
                    ZMax = FMath::Max(ZMax, static_cast<double>(Hit.ImpactPoint.Z));
                    ZMin = FMath::Min(ZMin, static_cast<double>(Hit.ImpactPoint.Z));
                }
                // The ground under the hauler may differ by at most 60 cm, and its highest point
                // may lie at most 300 cm above or below the truck. This keeps out steep slopes as
                // well as roofs and lower levels that the traces reach.
                if (!bAllHit || ZMax - ZMin > 60.0 || std::fabs(ZMax - P.Z) > 300.0)
                    continue;

                const FQuat Turn = FRotator(0.0, Theta, 0.0).Quaternion();
                // The box is 180 cm high on either side of its centre, so it spans from 60 to 420
                // cm above the highest ground point. The gap below keeps the ground itself and low
                // kerbs from counting as obstacles.
                const FVector BoxCentre(Centre.X, Centre.Y, ZMax + 240.0);
                const FCollisionShape Box = FCollisionShape::MakeBox(HalfExtent);
                if (World->OverlapBlockingTestByChannel(BoxCentre, Turn, ECC_Pawn, Box, Params) ||
                    World->OverlapBlockingTestByChannel(BoxCentre, Turn, ECC_Vehicle, Box, Params))
                    continue;

                // Turns the middle of the footprint into the truck's origin. For reaches of 760
                // and 1950 the shift is -595, so the origin goes 595 cm ahead of the middle; 595 +
                // 760 is again the half length of 1355. The truck is placed 30 cm above the ground
                // so that it does not start inside it.
                const double Shift = (Hauler.FrontReachCm - Hauler.RearReachCm) / 2.0;
                OutSpawnTransform = FTransform(FRotator(0.0, Theta, 0.0),
                                               FVector(Centre.X - F.X * Shift, Centre.Y - F.Y * Shift, ZMax + 30.0),
                                               FVector(1.0, 1.0, 1.0));
                return true;
            }
        }
    }
    return false;
}

bool UContainerHaulageSubsystem::ReturnBorrowedTruck()
{
    UFleetManagementSubsystem* Fleet = GetFleet();
    if (!Fleet || !Fleet->IsVehicleLoanActive())
    {
        // With no loan running, a leftover job id would be stale, so it is cleared here.
        BorrowedTruckJobId = 0;
        return false;
    }
    UGameInstance* Instance = GetGameInstance();
    // A return by hand overtakes the delayed one, so the timer must not fire afterwards.
    if (Instance)
        Instance->GetTimerManager().ClearTimer(BorrowedTruckReturnTimer);
    ASorvoVanPawn* LentPawn = Fleet->BoundActiveVehiclePawn.Get();
    AController* Controller = LentPawn ? LentPawn->GetController() : nullptr;
    // The lent truck may have no controller at this moment. The local player's controller is used
    // then, so that EndVehicleLoan still has someone to put back in the own vehicle.
    if (!Controller && Instance)
        Controller = Instance->GetFirstLocalPlayerController();
    if (LentPawn)
    {
        if (FContainerHaulJob* Job = FindJobByTruck(LentPawn))
        {
            // The container has to come off before the truck goes away. The job returns to
            // Assigned and keeps its destination, so the contract can go on with another truck.
            ReleaseJobTruck(*Job, true);
            Job->State = EHaulJobState::Assigned;
            PostMessage(FString::Printf(TEXT("%s is back in its bay - its contract is still open."), *Job->ContainerName),
                        LightBlueColour);
        }
    }
    // Read before the loan ends, while the loan still says which vehicle the player goes back to.
    // The message afterwards needs the id to find that vehicle's name.
    const FGuid ReturnId = Fleet->GetLoanReturnVehicleId();
    FString Reason;
    if (!Fleet->EndVehicleLoan(Controller, Reason))
    {
        PostMessage(FString::Printf(TEXT("Couldn't hand the borrowed truck back: %s"), *Reason), AmberColour);
        OnHaulJobsChanged.Broadcast();
        return false;
    }
    // Cleared only after the loan has really ended. When EndVehicleLoan refuses, the id stays, and
    // the truck remains tied to its job.
    BorrowedTruckJobId = 0;
    FFleetVehicleData Own;
    PostMessage(Fleet->GetVehicleData(ReturnId, Own)
                    ? FString::Printf(TEXT("Borrowed haulage truck handed back - you're back in %s."), *Own.VehicleName)
                    : FString(TEXT("Borrowed haulage truck handed back.")),
                GreenColour);
    OnHaulJobsChanged.Broadcast();
    return true;
}

void UContainerHaulageSubsystem::HandleBorrowedTruckReturn()
{
    // The id must still be 0, as DeliverContainer left it. If the truck now belongs to a new job,
    // or the loan is already over, the timer does nothing.
    if (IsBorrowedTruckActive() && BorrowedTruckJobId == 0)
        ReturnBorrowedTruck();
}

bool UContainerHaulageSubsystem::IsBorrowedTruck(const ASorvoVanPawn* Truck) const
{
    const UFleetManagementSubsystem* Fleet = GetFleet();
    return Truck && Fleet && Fleet->IsVehicleLoanActive() && Truck->GetVehicleId() == Fleet->GetLoanedVehicleId();
}

bool UContainerHaulageSubsystem::IsBorrowedTruckActive() const
{
    const UFleetManagementSubsystem* Fleet = GetFleet();
    return Fleet && Fleet->IsVehicleLoanActive();
}

int32 UContainerHaulageSubsystem::GetBorrowedTruckJobId() const
{
    // The stored id counts only while a loan is running. Reading it through this method keeps an
    // old value from being taken for a current job.
    return IsBorrowedTruckActive() ? BorrowedTruckJobId : 0;
}

// ---- Demand, requests and the day ---------------------------------------------------------------------

void UContainerHaulageSubsystem::EnsureBusinessDemand(const AHaulageDestination* Destination)
{
    if (!Destination)
        return;
    const FHaulDestinationProfile Profile = Destination->GetEffectiveProfile();
    if (!Profile.bDemandDriven)
        return;
    const UContainerHaulageSettings& S = HaulageSettings();
    TMap<EWasteType, float>& Entry = BusinessDemand.FindOrAdd(Destination->GetBusinessId());
    for (const EWasteType Type : Profile.AcceptedWasteTypes)
    {
        // Values that are already there stay as they are, so demand loaded from a save, or set by
        // another destination of the same business, is not drawn again. A type added to the
        // profile later gets its value here.
        if (Entry.Contains(Type))
            continue;
        const float Value = 1.f + HaulageFRandRange(-S.InitialDemandSpread, S.InitialDemandSpread);
        // With the default spread of 0.25 a new value lies between 0.75 and 1.25.
        Entry.Add(Type, FMath::Clamp(Value, S.MinDemand, S.MaxDemand));
    }
}

void UContainerHaulageSubsystem::AdvanceDay(int32 DayNumber)
{
    const UContainerHaulageSettings& S = HaulageSettings();
    CurrentDay = DayNumber;
    PruneDestinations();
    for (auto& Business : BusinessDemand)
    {
        for (auto& Pair : Business.Value)
        {
            float V = Pair.Value;
            // Demand is drawn back towards 1 and then shaken. With the default settings a value of
            // 1.8 first falls to 1.8 - 0.8 * 0.3 = 1.56, and the daily change then puts it between
            // 1.38 and 1.74. Without the pull the random steps would let it wander to the limits.
            V = V + (1.f - V) * S.DemandDriftToBaselinePerDay;
            V = V + HaulageFRandRange(-S.DemandDailyVolatility, S.DemandDailyVolatility);
            Pair.Value = FMath::Clamp(V, S.MinDemand, S.MaxDemand);
        }
    }
    // A request made on day 5 for 3 days expires on day 8 and is gone when day 8 begins. Because
    // this happens before the draws below, the same business can make a new request that very day.
    Requests.RemoveAll([DayNumber](const FBusinessRequest& Request) { return Request.ExpiresOnDay <= DayNumber; });

    if (GetPlayerLevel() >= S.RequestsUnlockLevel)
    {
        TArray<FName> Seen;
        for (const TWeakObjectPtr<AHaulageDestination>& Entry : Destinations)
        {
            const AHaulageDestination* Destination = Entry.Get();
            if (!Destination)
                continue;
            const FName Business = Destination->GetBusinessId();
            if (Seen.Contains(Business))
                continue;
            // Marked before the tests below, so a business with several destinations gets at most
            // one draw a day, and its first registered destination decides whether it can ask at
            // all.
            Seen.Add(Business);
            const FHaulDestinationProfile Profile = Destination->GetEffectiveProfile();
            if (!Profile.bDemandDriven || Profile.AcceptedWasteTypes.IsEmpty())
                continue;
            // A business has at most one request open. It is skipped before the draw, so a running
            // request does not use up a random number.
            if (Requests.ContainsByPredicate([Business](const FBusinessRequest& R) { return R.BusinessId == Business; }))
                continue;
            if (HaulageUnitDraw() > S.RequestChancePerDayPerBusiness)
                continue;
            FBusinessRequest& Request = Requests.AddDefaulted_GetRef();
            Request.BusinessId = Business;
            Request.BusinessName = FText::FromString(HaulageBusinessNameOf(Destination));
            // The range includes both ends, hence the count minus 1. The list is known not to be
            // empty from the test above, so the index is valid.
            Request.WasteType = Profile.AcceptedWasteTypes[HaulageRandRange(0, Profile.AcceptedWasteTypes.Num() - 1)];
            Request.DemandMultiplier = HaulageFRandRange(S.RequestDemandMultiplierMin, S.RequestDemandMultiplierMax);
            Request.ExpiresOnDay = DayNumber + HaulageRandRange(S.RequestDurationDaysMin, S.RequestDurationDaysMax);
            PostMessage(FString::Printf(TEXT("%s is requesting %s (x%.1f for %d days)"),
                                        *Request.BusinessName.ToString(), *HaulageWasteTypeName(Request.WasteType),
                                        Request.DemandMultiplier, Request.ExpiresOnDay - DayNumber),
                        LightBlueColour);
        }
    }
    OnHaulJobsChanged.Broadcast();
}

void UContainerHaulageSubsystem::ApplyDeliveryEffects(const FContainerHaulJob& Job, const AHaulageDestination* Destination,
                                                      const FHaulPayoutBreakdown& Breakdown)
{
    const UContainerHaulageSettings& S = HaulageSettings();
    const FName Business = Destination->GetBusinessId();
    // A destination without a business id gives no business reputation, because a record under the
    // empty name would be shared by all such places.
    if (Breakdown.BusinessReputation > 0.f && !Business.IsNone())
        BusinessReputation.FindOrAdd(Business) += Breakdown.BusinessReputation;
    if (Breakdown.CityReputation > 0.f)
    {
        // The same amount is added to the city's own record, which GetEligibility tests, and to
        // the player's general reputation.
        CityReputation.FindOrAdd(Destination->GetCityId()) += Breakdown.CityReputation;
        UGameInstance* Instance = GetGameInstance();
        if (UPlayerProgressionSubsystem* Progression =
                Instance ? Instance->GetSubsystem<UPlayerProgressionSubsystem>() : nullptr)
            Progression->AddReputation(Breakdown.CityReputation);
    }
    if (TMap<EWasteType, float>* Demand = BusinessDemand.Find(Business))
    {
        for (const FWasteCargoLoad& Load : Job.Loads)
        {
            // A delivery satisfies part of the demand. With 0.015 per tonne, 10 tonnes lower 1.2
            // to 1.05, and the value does not fall below MinDemand. Types that the business has no
            // demand for are not added.
            if (float* Value = Demand->Find(Load.WasteType))
                *Value = FMath::Max(*Value - Load.WeightKg * 0.001f * S.DemandReliefPerTon, S.MinDemand);
        }
    }
    // Any amount above 0.0001 kg of the requested type fulfils the request, and it is removed
    // whole; there is no part delivery. This is why the payout, which still needs the request, is
    // worked out earlier.
    Requests.RemoveAll([&Job, Business](const FBusinessRequest& Request) {
        return Request.BusinessId == Business &&
               Job.Loads.ContainsByPredicate([&Request](const FWasteCargoLoad& Load) {
                   return Load.WeightKg > 0.0001f && Load.WasteType == Request.WasteType;
               });
    });
}

// Combines stored demand and an open request in the same way as ComputeHaulPayout, so the two have
// to be changed together. An unknown business or type gives 1. The result is not clamped and can
// exceed MaxDemand while a request is open.
float UContainerHaulageSubsystem::GetDemandMultiplier(FName BusinessId, EWasteType Type) const
{
    const TMap<EWasteType, float>* Demand = BusinessDemand.Find(BusinessId);
    const float* Value = Demand ? Demand->Find(Type) : nullptr;
    float Result = Value ? *Value : 1.f;
    const FBusinessRequest* Request = Requests.FindByPredicate(
        [BusinessId, Type](const FBusinessRequest& R) { return R.BusinessId == BusinessId && R.WasteType == Type; });
    if (Request)
        Result *= Request->DemandMultiplier;
    return Result;
}

bool UContainerHaulageSubsystem::HasActiveRequest(FName BusinessId, EWasteType Type) const
{
    return Requests.ContainsByPredicate(
        [BusinessId, Type](const FBusinessRequest& R) { return R.BusinessId == BusinessId && R.WasteType == Type; });
}
