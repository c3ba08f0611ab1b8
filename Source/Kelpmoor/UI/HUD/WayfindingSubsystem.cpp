/*
 * Keeps an ordered list of places worth driving to, and places and turns the waste signs for the
 * camera. GetTargets rebuilds Candidates when the pawn, the signature or the list's age calls for
 * it, then copies those not yet reached into Targets with fresh distances. The builders append in
 * order of priority and AddTargetUnique admits an actor once, so the first entry is the objective.
 * GetGuideLocation aims at that entry and reads Targets as it stands, so GetTargets has to run
 * first. Signs follow a separate path: a slow pass over all registered signs picks the close ones,
 * which are then checked on every tick.
 */
#include "Kelpmoor/UI/HUD/WayfindingSubsystem.h"

#include "Engine/Core/Hash.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/ViewportState.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Events/RandomEventSubsystem.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Sites/DropOffVisitQuote.h"
#include "Kelpmoor/Sites/ProcessingFacilityBase.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/UI/HUD/CollectionRouteSettings.h"
#include "Kelpmoor/UI/HUD/CollectionRouteSubsystem.h"
#include "Kelpmoor/UI/HUD/WasteSignComponent.h"
#include "Kelpmoor/UI/HUD/WayfindingSettings.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"

KP_BEGIN_CLASS(UWayfindingSubsystem)
KP_PROPERTY(Level, ReadOnly)
KP_END_CLASS()

namespace
{
// Haulage jobs and factory contracts are held by subsystems of the game instance, not of the
// world, so they are reached through it. A missing world or game instance gives null, which the
// callers check for.
template <typename T> T* GameInstanceSubsystem(const UWorld* World)
{
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<T>() : nullptr;
}

FText PlainText(const FString& Text)
{
    return FText::FromString(Text);
}
} // namespace

UWayfindingSubsystem* UWayfindingSubsystem::Get(const UObject* WorldContext)
{
    const UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    return World ? World->GetSubsystem<UWayfindingSubsystem>() : nullptr;
}

void UWayfindingSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // Level is a copy taken once here. GetGuideLocation reads Level and not the setting, so a
    // later edit of Assistance does not change the guidance through this line.
    Level = GetDefault<UWayfindingSettings>()->Assistance;
}

// Other kinds of world, such as an editor level, get no instance, so the result of Get needs a
// null check.
bool UWayfindingSubsystem::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
    return WorldType == EWorldType::Game || WorldType == EWorldType::PIE;
}

FLinearColor UWayfindingSubsystem::GetKindColor(EWayfindingTargetKind Kind)
{
    switch (Kind)
    {
    case EWayfindingTargetKind::Haulage:
        return FLinearColor(0.4f, 1.f, 0.5f, 1.f);
    case EWayfindingTargetKind::Event:
        return FLinearColor(0.95f, 0.45f, 0.88f, 1.f);
    case EWayfindingTargetKind::Load:
        return FLinearColor(0.3f, 0.78f, 1.f, 1.f);
    case EWayfindingTargetKind::Cleanup:
        return FLinearColor(1.f, 0.55f, 0.15f, 1.f);
    case EWayfindingTargetKind::Contract:
        return FLinearColor(1.f, 0.82f, 0.22f, 1.f);
    case EWayfindingTargetKind::Route:
        return GetDefault<UCollectionRouteSettings>()->RouteColor;
    default:
        return FLinearColor(1.f, 1.f, 1.f, 1.f);
    }
}

// The first target listed for an actor wins, which is why the order of the builder calls decides
// what the player reads. If a depot is both the haulage destination and the best place for the
// load on board, it appears once, as haulage. A target without a live actor, such as a service
// area, skips the check and is always added.
void UWayfindingSubsystem::AddTargetUnique(const FWayfindingTarget& Target)
{
    if (const AActor* Actor = Target.Actor.Get())
        for (const FWayfindingTarget& Listed : Candidates)
            if (Listed.Actor.Get() == Actor) return;
    Candidates.Add(Target);
}

// ---- query ----

uint32 UWayfindingSubsystem::ComputeSignature(const APawn* Pawn) const
{
    // The hash covers only changes that must show at once: the route's first stop and stop count,
    // and the pawn's own job in transit. Events, contracts, cargo and jobs merely assigned are
    // left out and show up when the list reaches its refresh age. Switching the route off drops
    // its part of the hash, so that also forces a rebuild.
    uint32 Hash = 0;
    const USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    const UCollectionRouteSubsystem* Route = UCollectionRouteSubsystem::Get(this);
    if (User && User->bCollectionRouteEnabled && Route && !Route->GetStops().IsEmpty())
    {
        const FVector& First = Route->GetStops()[0].Location;
        // Coordinates are cut to whole centimetres, so a shift that stays within the same
        // centimetre does not trigger a rebuild.
        Hash = HashCombine(Hash, GetTypeHash(int32(First.X)));
        Hash = HashCombine(Hash, GetTypeHash(int32(First.Y)));
        Hash = HashCombine(Hash, GetTypeHash(int32(First.Z)));
        Hash = HashCombine(Hash, GetTypeHash(Route->GetStops().Num()));
    }
    if (const UContainerHaulageSubsystem* Haulage = GameInstanceSubsystem<UContainerHaulageSubsystem>(GetWorld()))
    {
        const FContainerHaulJob* Job = Haulage->FindJobByTruck(Cast<ASorvoVanPawn>(Pawn));
        if (Job && Job->State == EHaulJobState::InTransit)
        {
            Hash = HashCombine(Hash, GetTypeHash(Job->JobId));
            Hash = HashCombine(Hash, GetTypeHash(uint8(Job->State)));
            Hash = HashCombine(Hash, GetTypeHash(uint32(reinterpret_cast<uintptr_t>(Job->Destination.Get()))));
        }
    }
    return Hash;
}

// Rebuilding the list is the costly part, since it searches the world's actors, so it is limited
// to a changed pawn or signature or an expired list. Distances and the arrival test below are
// redone on each call. The returned reference is to a member that the next call clears and
// refills, so copy whatever has to outlast it.
const TArray<FWayfindingTarget>& UWayfindingSubsystem::GetTargets(const APawn* Pawn)
{
    const uint32 Signature = ComputeSignature(Pawn);
    const double Now = FPlatformTime::Seconds();
    const UWayfindingSettings* Settings = GetDefault<UWayfindingSettings>();
    if (Pawn != LastPawn.Get() || Signature != TargetSignature || Now - LastRebuildTime >= Settings->TargetRefreshSeconds)
    {
        TargetSignature = Signature;
        RebuildCandidates(Pawn);
    }
    Targets.Reset();
    if (!Pawn) return Targets;
    const FVector From = Pawn->GetActorLocation();
    for (FWayfindingTarget& Candidate : Candidates)
    {
        // Targets that follow their actor get its current position between rebuilds. If the actor
        // is gone, the last known location stays in use until the next rebuild.
        if (Candidate.bFollowActor)
        {
            if (const AActor* Actor = Candidate.Actor.Get())
            {
                const AWasteBin* Bin = Cast<AWasteBin>(Actor);
                // A bin is located by its home position, as in the builders, so the marker stays
                // there even when the bin itself has been moved.
                Candidate.Location = Bin ? Bin->GetHomeLocation() : Actor->GetActorLocation();
            }
        }
        // Distance is horizontal, so a target far above or below the pawn still counts as reached
        // once the pawn is under or over it.
        Candidate.Distance = float(FMath::Sqrt(FVector::DistSquared2D(Candidate.Location, From)));
        // A reached target is only left out of Targets and stays in Candidates, so it returns if
        // the pawn drives off again. With the default of 800 cm, a bin at 790 cm is dropped and
        // the next target moves up, while a route stop at 790 cm stays because it is kept on
        // arrival.
        if (Candidate.Distance > Settings->ArrivedDistance || Candidate.bKeepWhenArrived) Targets.Add(Candidate);
    }
    return Targets;
}

// The order of the calls below is the priority of the targets. The caller stores the signature,
// while this method stores the pawn and the time.
void UWayfindingSubsystem::RebuildCandidates(const APawn* Pawn)
{
    Candidates.Reset();
    const UWayfindingSettings* Settings = GetDefault<UWayfindingSettings>();
    if (Pawn)
    {
        const UContainerHaulageSubsystem* Haulage = GameInstanceSubsystem<UContainerHaulageSubsystem>(GetWorld());
        const FContainerHaulJob* Own = Haulage ? Haulage->FindJobByTruck(Cast<ASorvoVanPawn>(Pawn)) : nullptr;
        // A container already on the truck outranks an active event. A job still waiting to be
        // hitched comes after the event, so the haulage builder is called from one of two places
        // and never from both.
        const bool bDeliveringFirst = Settings->bGuideHaulage && Own && Own->State == EHaulJobState::InTransit;
        if (bDeliveringFirst) AddHaulageTarget(Pawn, Settings);
        AddEventTarget();
        if (Settings->bGuideHaulage && !bDeliveringFirst) AddHaulageTarget(Pawn, Settings);
        if (Settings->bGuideContracts) AddContractTargets(Pawn);
        AddRouteStopTarget(Pawn);
        if (Settings->bGuideLoadDeliveries) AddLoadDeliveryTargets(Pawn, Settings);
    }
    // Recorded for a null pawn as well, so repeated calls without a pawn do not rebuild until the
    // list expires.
    LastPawn = Pawn;
    LastRebuildTime = FPlatformTime::Seconds();
}

// Gives the point the arrow should aim at: the first target itself, or at full navigation a point
// a little way along the road to it. Returns the zero vector when there is no target or no pawn,
// so callers should check for a target before using the result.
FVector UWayfindingSubsystem::GetGuideLocation(const APawn* Pawn)
{
    if (Targets.IsEmpty() || !Pawn) return FVector::ZeroVector;
    const FVector Target = Targets[0].Location;
    const UWayfindingSettings* Settings = GetDefault<UWayfindingSettings>();
    if (Level != EWayfindingAssistance::FullNavigation || !Settings->bArrowFollowsNavigation) return Target;
    const double Now = FPlatformTime::Seconds();
    const FVector Moved = Target - LastNavTarget;
    // The path is searched again when the interval has passed or the target has moved more than 50
    // cm along any axis. Switching to another objective usually trips the second test, so the
    // arrow does not keep following the old road until the interval ends.
    if (Now - LastNavTime >= Settings->NavigationRefreshSeconds || FMath::Abs(Moved.X) > 50.0 || FMath::Abs(Moved.Y) > 50.0 ||
        FMath::Abs(Moved.Z) > 50.0)
    {
        // The time and target are stored before the search, so a failed search also waits for the
        // next interval instead of being repeated on each call. Until then the arrow points
        // straight at the target.
        bNavPointValid = false;
        LastNavTarget = Target;
        LastNavTime = Now;
        // The road network's path finder stands in for a navigation query.
        TArray<FVector> Path;
        URoadNetworkSubsystem* Roads = GetWorld() ? GetWorld()->GetSubsystem<URoadNetworkSubsystem>() : nullptr;
        const FVector From = Pawn->GetActorLocation();
        if (Roads && Roads->FindRoute(From, Target, Path, NavigationSnapCm) && Path.Num() >= 2)
        {
            // Takes the first path point more than 12 m from the pawn, because a nearer one would
            // swing the arrow about as the pawn passes it. With points at 5, 11 and 20 m the one
            // at 20 m is chosen; if all lie within 12 m, the last one is. Point 0 is skipped as
            // the start of the path.
            for (int32 Index = 1; Index < Path.Num(); ++Index)
            {
                NavPoint = Path[Index];
                bNavPointValid = true;
                if (FVector::DistSquared2D(Path[Index], From) > 1200.0 * 1200.0) break;
            }
        }
    }
    return bNavPointValid ? NavPoint : Target;
}

// ---- target builders ----

void UWayfindingSubsystem::AddHaulageTarget(const APawn* Pawn, const UWayfindingSettings* Settings)
{
    const UContainerHaulageSubsystem* Haulage = GameInstanceSubsystem<UContainerHaulageSubsystem>(GetWorld());
    if (!Haulage) return;
    // The pawn's own job in transit comes first. Otherwise the first assigned job in the list is
    // used, whichever truck it may belong to. A pawn that is not a van casts to null here.
    const FContainerHaulJob* Job = Haulage->FindJobByTruck(Cast<ASorvoVanPawn>(Pawn));
    if (!Job || Job->State != EHaulJobState::InTransit)
    {
        Job = nullptr;
        for (const FContainerHaulJob& Candidate : Haulage->Jobs)
            if (Candidate.State == EHaulJobState::Assigned)
            {
                Job = &Candidate;
                break;
            }
    }
    if (!Job) return;
    FWayfindingTarget Target;
    Target.Kind = EWayfindingTargetKind::Haulage;
    Target.Color = GetKindColor(EWayfindingTargetKind::Haulage);
    Target.bHasWasteType = true;
    Target.WasteType = Job->DominantType;
    AHaulageDestination* Destination = Job->Destination.Get();
    if (Job->State == EHaulJobState::InTransit && Destination)
    {
        Target.Place = EWayfindingPlaceKind::Depot;
        Target.Actor = Destination;
        Target.Location = Destination->GetDeliveryPointLocation();
        // The delivery point can lie away from the destination actor's own position. Following the
        // actor would make GetTargets overwrite it with the actor's location.
        Target.bFollowActor = false;
        // The driver still has to park in the drop-off, so the target must not vanish on coming
        // within the arrival distance.
        Target.bKeepWhenArrived = true;
        Target.Title = Destination->DestinationName;
        Target.Detail = PlainText(FString::Printf(TEXT("Deliver %s - park in the green drop-off"), *Job->ContainerName));
    }
    else if (AWasteDropOffPointBase* Bay = Job->SourceBay.Get())
    {
        Target.Place = EWayfindingPlaceKind::DropOff;
        Target.Actor = Bay;
        Target.Location = Bay->GetActorLocation();
        Target.bFollowActor = true;
        Target.bKeepWhenArrived = false;
        Target.Title = PlainText(Job->ContainerName);
        const FString Then = Destination ? FString::Printf(TEXT(", then to %s"), *Destination->DestinationName.ToString()) : FString();
        Target.Detail = PlainText(FString::Printf(TEXT("Hitch this container%s"), *Then));
    }
    else
    {
        // With neither a usable destination nor a source bay there is no place to point at, so
        // nothing is added.
        return;
    }
    AddTargetUnique(Target);
}

void UWayfindingSubsystem::AddEventTarget()
{
    const URandomEventSubsystem* Events = URandomEventSubsystem::Get(this);
    // There is at most one event target, and none while no event is active. It carries the event's
    // own location and place name, and the focus actor serves to keep the same place from being
    // listed twice.
    if (!Events || !Events->HasActiveEvent()) return;
    const FActiveRandomEvent Event = Events->GetActiveEvent();
    FWayfindingTarget Target;
    Target.Kind = EWayfindingTargetKind::Event;
    Target.Place = EWayfindingPlaceKind::Event;
    Target.Color = GetKindColor(EWayfindingTargetKind::Event);
    Target.Actor = Events->GetFocusActor();
    Target.Location = Event.Location;
    Target.Title = PlainText(Event.PlaceName);
    Target.Detail = PlainText(FString::Printf(TEXT("Event: %s"), *Event.Title));
    AddTargetUnique(Target);
}

void UWayfindingSubsystem::AddContractTargets(const APawn* Pawn)
{
    const UFactoryContractSubsystem* Contracts = GameInstanceSubsystem<UFactoryContractSubsystem>(GetWorld());
    if (!Contracts || !Pawn) return;
    const FVector From = Pawn->GetActorLocation();
    // Cargo is summed by waste type, because the same type can occur in several loads and the
    // choice between collecting and delivering depends on the total.
    TMap<EWasteType, float> Loads;
    if (const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Pawn))
        if (const UCollectionComponent* Collection = Van->GetCollectionComponent())
            for (const FWasteCargoLoad& Load : Collection->CargoLoads) Loads.FindOrAdd(Load.WasteType) += Load.WeightKg;

    // Targets are gathered locally first, so that they can be sorted by distance across all
    // contracts before they join the shared list.
    TArray<FWayfindingTarget> Found;
    for (const FFactoryContract& Contract : Contracts->ActiveContracts)
    {
        const FText ContractLine = PlainText(FString::Printf(TEXT("Contract: %s"), *Contract.ContractName));
        if (Contract.bIsCleanupContract)
        {
            if (AWasteBin* Bin = Cast<AWasteBin>(Contract.CleanupTarget.Get()))
            {
                FWayfindingTarget& Target = Found.AddDefaulted_GetRef();
                Target.Kind = EWayfindingTargetKind::Cleanup;
                Target.Place = EWayfindingPlaceKind::Bin;
                Target.Color = GetKindColor(EWayfindingTargetKind::Cleanup);
                Target.Actor = Bin;
                Target.Location = Bin->GetHomeLocation();
                Target.Title = Bin->GetLocationDisplayName();
                Target.Detail = ContractLine;
            }
            continue;
        }
        if (Contract.bIsServiceContract)
        {
            // A service area is a target only while the pawn is outside its radius; inside it, the
            // contract adds nothing. The comparison uses squared distances, with the radius
            // widened to double before it is multiplied.
            if (FVector::DistSquared2D(Contract.ServiceAreaCentre, From) > double(Contract.ServiceAreaRadiusCm) * Contract.ServiceAreaRadiusCm)
            {
                FWayfindingTarget& Target = Found.AddDefaulted_GetRef();
                Target.Kind = EWayfindingTargetKind::Cleanup;
                Target.Color = GetKindColor(EWayfindingTargetKind::Cleanup);
                Target.bFollowActor = false;
                Target.Location = Contract.ServiceAreaCentre;
                Target.Title = PlainText(Contract.ContractName);
                Target.Detail = PlainText(FString::Printf(TEXT("Contract area: %s"), *Contract.ContractName));
            }
            continue;
        }
        for (const FContractObjective& Objective : Contract.Objectives)
        {
            // The small tolerance absorbs rounding in the summed deliveries: 1.99995 of 2 tons
            // counts as done.
            if (Objective.DeliveredTons >= Objective.RequiredTons - 0.0001f) continue;
            FWayfindingTarget Target;
            Target.Kind = EWayfindingTargetKind::Contract;
            Target.Color = GetKindColor(EWayfindingTargetKind::Contract);
            Target.Detail = ContractLine;
            bool bFound = false;
            const int32 TypeCount = StaticEnum<EWasteType>()->NumEnums();
            // Finds the waste type traded under the objective's commodity by trying the enum
            // values from 0 upward, which relies on them running without gaps. The first match
            // ends the search, even if no place was found for it.
            for (int32 Value = 0; Value < TypeCount; ++Value)
            {
                const EWasteType Type = EWasteType(Value);
                if (Objective.CommodityId != UWasteMarketSubsystem::GetCommodityIdForWasteType(Type)) continue;
                const float* OnBoard = Loads.Find(Type);
                // Half a kilogram or more on board sends the driver to deliver it. With less, a
                // bin to collect from is looked for first, and its detail line replaces the
                // contract line.
                if (OnBoard && *OnBoard >= 0.5f)
                {
                    bFound = FindNearestDropOffForType(this, Type, From, Target, Cast<ASorvoVanPawn>(Pawn), *OnBoard);
                }
                else if (FindNearestBinForType(this, Type, From, Target))
                {
                    bFound = true;
                    Target.Detail = PlainText(FString::Printf(TEXT("Collect %s  (contract: %s)"),
                                                          *UWayfindingSettings::GetSignName(Type).ToString(), *Contract.ContractName));
                }
                else
                {
                    // With no collectable bin left, the place that takes this type is still shown.
                    // The failed bin search has written nothing to Target, so it can be passed on
                    // as it is.
                    bFound = FindNearestDropOffForType(this, Type, From, Target, Cast<ASorvoVanPawn>(Pawn), OnBoard ? *OnBoard : 0.f);
                }
                break;
            }
            // Recovered materials are not tied to a bin or a load, so an objective for one leads
            // to the nearest facility whose output is that commodity. This also serves a material
            // objective for which the search by waste type found no place.
            if (!bFound && Objective.CommodityId.ToString().StartsWith(TEXT("Material."), ESearchCase::IgnoreCase))
            {
                AProcessingFacilityBase* Best = nullptr;
                double BestSq = 0.0;
                for (TActorIterator<AProcessingFacilityBase> It(GetWorld()); It; ++It)
                {
                    if ((*It)->OutputCommodityId != Objective.CommodityId) continue;
                    const double DistSq = FVector::DistSquared2D((*It)->GetActorLocation(), From);
                    if (!Best || DistSq < BestSq)
                    {
                        Best = *It;
                        BestSq = DistSq;
                    }
                }
                if (Best)
                {
                    bFound = true;
                    Target.Place = EWayfindingPlaceKind::Factory;
                    Target.Actor = Best;
                    Target.Location = Best->GetActorLocation();
                    Target.Title = PlainText(Best->FacilityName);
                }
            }
            if (bFound) Found.Add(Target);
        }
    }
    // Nearest first across all contracts, measured horizontally. The sort must come before the
    // targets are added, since AddTargetUnique keeps the first entry for an actor.
    Found.Sort([&From](const FWayfindingTarget& A, const FWayfindingTarget& B) {
        return FVector::DistSquared2D(A.Location, From) < FVector::DistSquared2D(B.Location, From);
    });
    for (const FWayfindingTarget& Target : Found) AddTargetUnique(Target);
}

// Only the route's first stop becomes a target; the others are represented by the count in the
// detail line.
void UWayfindingSubsystem::AddRouteStopTarget(const APawn* Pawn)
{
    const USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    const UCollectionRouteSubsystem* Route = UCollectionRouteSubsystem::Get(this);
    if (!User || !User->bCollectionRouteEnabled || !Route || Route->GetStops().IsEmpty()) return;
    const FRouteStop& Stop = Route->GetStops()[0];
    const int32 Count = Route->GetStops().Num();
    FWayfindingTarget Target;
    Target.Kind = EWayfindingTargetKind::Route;
    Target.Color = GetKindColor(EWayfindingTargetKind::Route);
    Target.Place = Stop.Kind == ERouteStopKind::Bins ? EWayfindingPlaceKind::Bin : EWayfindingPlaceKind::None;
    // The waste type is copied for any stop but is valid only for bins, so readers must test this
    // flag first.
    Target.bHasWasteType = Stop.Kind == ERouteStopKind::Bins;
    Target.WasteType = Stop.WasteType;
    Target.Title = Stop.Label;
    Target.Location = Stop.Location;
    Target.Actor = Stop.FirstItem;
    // The stop's own location is used instead of that of its first item, since a stop can stand
    // for several items.
    Target.bFollowActor = false;
    // Being close does not finish a stop, so it remains the target until the route itself offers a
    // different first stop or none.
    Target.bKeepWhenArrived = true;
    switch (Stop.Kind)
    {
    case ERouteStopKind::Bins:
        Target.Detail = PlainText(FString::Printf(TEXT("Route stop 1 of %d - %s, about %.0f kg"), Count,
                                              *UWayfindingSettings::GetSignName(Stop.WasteType).ToString(), Stop.TotalAmount));
        break;
    case ERouteStopKind::Litter:
        Target.Detail = PlainText(FString::Printf(TEXT("Route stop 1 of %d - sweep the litter"), Count));
        break;
    case ERouteStopKind::Scrap:
        Target.Detail = PlainText(FString::Printf(TEXT("Route stop 1 of %d - scrap metal, about %.0f kg"), Count, Stop.TotalAmount));
        break;
    default:
        break;
    }
    AddTargetUnique(Target);
}

void UWayfindingSubsystem::AddLoadDeliveryTargets(const APawn* Pawn, const UWayfindingSettings* Settings)
{
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Pawn);
    const UCollectionComponent* Collection = Van ? Van->GetCollectionComponent() : nullptr;
    if (!Collection) return;
    // Works on a copy, because the filtering and sorting below must not disturb the van's real
    // cargo.
    TArray<FWasteCargoLoad> Loads = Collection->CargoLoads;
    Loads.RemoveAll([](const FWasteCargoLoad& Load) { return Load.WeightKg < 0.5f; });
    // The heaviest load goes first and so wins a shared drop-off. With 300 kg of one type and 120
    // kg of another going to the same place, a single target is listed and its detail names the
    // 300 kg.
    Loads.Sort([](const FWasteCargoLoad& A, const FWasteCargoLoad& B) { return A.WeightKg > B.WeightKg; });
    for (const FWasteCargoLoad& Load : Loads)
    {
        FWayfindingTarget Target;
        Target.Kind = EWayfindingTargetKind::Load;
        Target.Color = GetKindColor(EWayfindingTargetKind::Load);
        // A type that no place accepts is skipped, and the lighter loads still get their turn.
        if (!FindNearestDropOffForType(this, Load.WasteType, Pawn->GetActorLocation(), Target, Van, Load.WeightKg)) continue;
        Target.Detail = PlainText(FString::Printf(TEXT("Accepts %s  (your load: %.0f kg)"),
                                              *UWayfindingSettings::GetSignName(Load.WasteType).ToString(), Load.WeightKg));
        AddTargetUnique(Target);
    }
}

// Chooses the place with the best visit quote for this load, and distance decides only between
// quotes of equal rank, so a farther place can win. Target is written only on success and its
// kind, colour and detail are left alone, so callers set those themselves.
bool UWayfindingSubsystem::FindNearestDropOffForType(const UObject* WorldContext, EWasteType WasteType, const FVector& From,
                                                     FWayfindingTarget& Target, const ASorvoVanPawn* Van, float LoadKg)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    if (!World) return false;
    AActor* Best = nullptr;
    double BestSq = 0.0;
    FDropOffVisitQuote BestQuote;
    FText Title;
    EWayfindingPlaceKind Place = EWayfindingPlaceKind::None;
    // A place replaces the best so far when its visit ranks ahead, or ranks level and lies strictly nearer.
    auto Ranks = [&](const FDropOffVisitQuote& Quote, double DistSq) {
        // The first place found is accepted whatever its quote, so a visit that does not pay its
        // way is still offered when there is nothing better. On equal rank and equal distance the
        // earlier one stays.
        if (!Best || Quote.IsBetterThan(BestQuote)) return true;
        return !BestQuote.IsBetterThan(Quote) && DistSq < BestSq;
    };
    for (TActorIterator<AWasteDropOffPointBase> It(World); It; ++It)
    {
        AWasteDropOffPointBase* DropOff = *It;
        // A drop-off owned by a haulage destination is left out here because the destination
        // itself competes in the second loop; otherwise one place would be judged twice.
        if (DropOff->IsActorBeingDestroyed() || !DropOff->TakesTruckDeliveriesOf(WasteType) || Cast<AHaulageDestination>(DropOff->GetOwner()))
            continue;
        const double DistSq = FVector::DistSquared2D(DropOff->GetActorLocation(), From);
        const FDropOffVisitQuote Quote = QuoteDropOffVisit(DropOff, Van, WasteType, LoadKg);
        if (!Ranks(Quote, DistSq)) continue;
        Best = DropOff;
        BestSq = DistSq;
        BestQuote = Quote;
        Title = PlainText(DropOff->DropOffName);
        Place = Cast<AProcessingFacilityBase>(DropOff) ? EWayfindingPlaceKind::Factory : EWayfindingPlaceKind::DropOff;
    }
    // Depots compete against the best place from the first loop under the same ranking, so they
    // must share Best, BestSq and BestQuote with it.
    for (TActorIterator<AHaulageDestination> It(World); It; ++It)
    {
        AHaulageDestination* Destination = *It;
        if (Destination->IsActorBeingDestroyed() || !Destination->bAcceptsDirectTruckUnloading || !Destination->AcceptsWasteType(WasteType))
            continue;
        const double DistSq = FVector::DistSquared2D(Destination->GetActorLocation(), From);
        const FDropOffVisitQuote Quote = QuoteDestinationVisit(Destination, Van, WasteType, LoadKg);
        if (!Ranks(Quote, DistSq)) continue;
        Best = Destination;
        BestSq = DistSq;
        BestQuote = Quote;
        Title = Destination->DestinationName;
        Place = EWayfindingPlaceKind::Depot;
    }
    if (!Best) return false;
    Target.Actor = Best;
    Target.Location = Best->GetActorLocation();
    Target.Title = Title;
    Target.Place = Place;
    Target.bHasWasteType = true;
    Target.WasteType = WasteType;
    // Without a van the cost line stays empty, since there is no vehicle to state a visit's fee
    // and pay for.
    Target.CostLine = Van ? PlainText(DescribeDropOffVisit(BestQuote)) : FText::GetEmpty();
    Target.bCostPaysItsWay = BestQuote.PaysItsWay();
    return true;
}

// Picks purely by horizontal distance among the bins of this type that can be collected now.
// Target is left untouched when there is none, which the contract builder relies on when it then
// tries a drop-off.
bool UWayfindingSubsystem::FindNearestBinForType(const UObject* WorldContext, EWasteType WasteType, const FVector& From,
                                                 FWayfindingTarget& Target)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    if (!World) return false;
    AWasteBin* Best = nullptr;
    double BestSq = 0.0;
    for (TActorIterator<AWasteBin> It(World); It; ++It)
    {
        AWasteBin* Bin = *It;
        if (Bin->IsActorBeingDestroyed() || Bin->WasteType != WasteType || !Bin->CanBeCollected()) continue;
        const double DistSq = FVector::DistSquared2D(Bin->GetHomeLocation(), From);
        if (Best && DistSq >= BestSq) continue;
        Best = Bin;
        BestSq = DistSq;
    }
    if (!Best) return false;
    Target.Actor = Best;
    Target.Location = Best->GetHomeLocation();
    Target.Title = Best->GetLocationDisplayName();
    Target.Place = EWayfindingPlaceKind::Bin;
    Target.bHasWasteType = true;
    Target.WasteType = WasteType;
    return true;
}

// ---- signs ----

void UWayfindingSubsystem::RegisterSign(UWasteSignComponent* Sign)
{
    // Registering twice has no effect, so a sign is not placed twice in one pass. Entries are
    // compared by the live object, so a dead entry never matches.
    if (!Sign) return;
    for (const TWeakObjectPtr<UWasteSignComponent>& Listed : Signs)
        if (Listed.Get() == Sign) return;
    Signs.Add(Sign);
}

void UWayfindingSubsystem::UnregisterSign(UWasteSignComponent* Sign)
{
    // NearSigns is not touched here; its entries are replaced by the next full pass in PlaceSigns.
    Signs.RemoveAll([Sign](const TWeakObjectPtr<UWasteSignComponent>& Listed) { return Listed.Get() == Sign; });
}

void UWayfindingSubsystem::Tick(float DeltaTime)
{
    Super::Tick(DeltaTime);
    PlaceSigns();
}

// Works in two stages so that the cost per frame depends on the few signs near the camera. The
// full pass decides visibility and collects the close signs, and the loop after it moves and turns
// only those. Without a camera nothing changes and signs keep their last state.
void UWayfindingSubsystem::PlaceSigns()
{
    const APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(this, 0);
    if (!Camera) return;
    const FVector K = Camera->GetCameraLocation();
    const UWayfindingSettings* Settings = GetDefault<UWayfindingSettings>();
    const double FaceSq = double(Settings->SignFaceCameraRange) * Settings->SignFaceCameraRange;
    // Every sign is looked at a few times a second: dead entries drop out (the rest keep their order),
    // the distance rule shows or hides it, and those the camera may come within the facing range of
    // before the next pass are kept for the frames between.
    const double Now = FPlatformTime::Seconds();
    // The second condition covers a clock that reads earlier than the last pass, which would
    // otherwise hold back passes until it caught up.
    if (Now - LastSignPassTime >= SignPassSeconds || Now < LastSignPassTime)
    {
        LastSignPassTime = Now;
        NearSigns.Reset();
        const double MaxSq = double(Settings->SignMaxVisibleDistance) * Settings->SignMaxVisibleDistance;
        // The margin covers camera movement between two passes: a sign just outside the facing
        // range is already listed when the camera comes within that range.
        const double NearRange = double(Settings->SignFaceCameraRange) + SignPassMarginCm;
        // Where the HUD stands in the window: a sign whose plate would stand under a card or any other part
        // of it is not shown there (its words are left out under the HUD; its plate would be left behind).
        const TArray<FBox2D>& KeepOut = FViewportState::Get().WorldTextKeepOut;
        // The player is needed only to project plates onto the screen. With no HUD areas to avoid
        // it stays null, which skips the projection for each sign.
        const APlayerController* Player = KeepOut.IsEmpty() ? nullptr : UGameplayStatics::GetPlayerController(this, 0);
        int32 Kept = 0;
        for (int32 Index = 0; Index < Signs.Num(); ++Index)
        {
            UWasteSignComponent* Sign = Signs[Index].Get();
            if (!Sign) continue;
            // Live entries slide down over dead ones. From A, dead, C the third entry moves to
            // slot 1, Kept ends at 2 and the array is cut to that length after the loop.
            if (Kept != Index) Signs[Kept] = Signs[Index];
            ++Kept;
            const AActor* Owner = Sign->GetOwner();
            // Tested after the entry has been kept, so a sign that has no content yet stays
            // registered and is looked at again in later passes.
            if (!Owner || !Sign->bHasContent) continue;
            const FVector P = Owner->GetActorLocation() + Sign->SignOffset;
            const double DistSq = FVector::DistSquared(K, P);
            bool bShown = Settings->bShowSigns && !Sign->bHardHidden && DistSq <= MaxSq;
            FBox2D Plate;
            // Only signs that passed the cheaper tests are projected. One overlap with a valid HUD
            // area is enough to hide the sign, and a plate that cannot be projected leaves it
            // shown.
            if (bShown && Player && Sign->GetPlateOnScreen(*Player, Plate))
                for (const FBox2D& Panel : KeepOut)
                    bShown &= !(Panel.bIsValid && Plate.Intersect(Panel));
            // Applied only on a change, so a sign whose state stays the same costs nothing more
            // here.
            if (bShown != Sign->bSignVisible) Sign->ApplySignVisible(bShown);
            if (!bShown) continue;
            if (!Sign->GetComponentLocation().Equals(P, 0.5)) Sign->SetWorldLocation(P);
            if (DistSq <= NearRange * NearRange) NearSigns.AddDefaulted_GetRef().Sign = Sign;
        }
        Signs.SetNum(Kept);
    }
    for (FNearSign& Near : NearSigns)
    {
        UWasteSignComponent* Sign = Near.Sign.Get();
        const AActor* Owner = Sign ? Sign->GetOwner() : nullptr;
        if (!Owner || !Sign->bSignVisible)
        {
            // Clearing the flag makes the sign go through the full check once it is visible again,
            // even if the stored values still match.
            Near.bSettled = false;
            continue;
        }
        const FVector P = Owner->GetActorLocation() + Sign->SignOffset;
        const FVector At = Sign->GetComponentLocation();
        const FQuat Rotation = Sign->GetComponentQuat();
        // A settled sign is skipped while the camera, its target position, its own transform and
        // the facing range are all exactly as recorded. A change in any one of them, including a
        // move made elsewhere, wakes it.
        if (Near.bSettled && Near.FaceSq == FaceSq && Near.Camera == K && Near.Target == P && Near.Location == At &&
            Near.Rotation == Rotation)
            continue;
        // The values stored are those from before any move below. Whenever this frame moves or
        // turns the sign, the flag is cleared again, so the next frame records the new transform
        // and checks it once more.
        Near.bSettled = true;
        Near.FaceSq = FaceSq;
        Near.Camera = K;
        Near.Target = P;
        Near.Location = At;
        Near.Rotation = Rotation;
        if (!At.Equals(P, 0.5))
        {
            Sign->SetWorldLocation(P);
            Near.bSettled = false;
        }
        const double X = K.X - P.X;
        const double Y = K.Y - P.Y;
        // Beyond the facing range the sign keeps its last yaw. Within 1 cm horizontally the camera
        // is practically straight above or below, where the direction to it has no usable angle.
        if (FVector::DistSquared(K, P) > FaceSq || X * X + Y * Y <= 1.0) continue;
        // Turned again once the camera has moved round by half a degree: the text stays square to it
        // without moving every sign's parts every frame.
        const double Yaw = FMath::RadiansToDegrees(FMath::Atan2(Y, X));
        // The difference is normalized so that the step across 180 degrees is not taken for a full
        // turn: 179.8 against -179.9 gives 359.7, which becomes -0.3 and causes no turn. A camera
        // 300 cm along both X and Y from the sign gives a yaw of 45 degrees.
        if (FMath::Abs(FRotator::NormalizeAxis(Yaw - Sign->GetComponentRotation().Yaw)) > 0.5)
        {
            Sign->SetWorldRotation(FRotator(0.0, Yaw, 0.0));
            Near.bSettled = false;
        }
    }
}
