/*
 * Simulates the waste around the town's bins: refills, litter, dirtiness, local reputation,
 * collection rounds and cleanup contracts. Tick spreads bin resets over frames, keeps the rounds
 * current and, at an interval, runs UpdateLocations, which refills each location, recomputes its
 * state and then offers contracts based on that state. Bins and litter are held in weak lists, and
 * times are game hours from GetGameHours. RefreshBinRounds places the bins again when the day
 * changes or bBinRoundsDirty is set. A cache of road surfaces answers whether a point might lie on
 * a road.
 */
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/Engine.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Collection/BinCollectionSettings.h"
#include "Kelpmoor/Collection/WasteAreaSettings.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Collection/WasteLitter.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/WasteEconomySettings.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"

#include <algorithm>
#include <limits>

KP_IMPLEMENT_CLASS(UWasteAreaSubsystem)

namespace {
const FColor WasteAreaCyan(0, 255, 255);
const FColor WasteAreaYellow(255, 255, 0);

FString WasteAreaEnumName(EWasteType Type)
{
    return StaticEnum<EWasteType>()->GetNameStringByValue(int64(Type));
}

// Measures on the ground plane, so a height difference does not count. Callers compare it with a
// squared radius or take the root themselves.
double WasteAreaDist2DSquared(const FVector& A, const FVector& B)
{
    const double DX = A.X - B.X;
    const double DY = A.Y - B.Y;
    return DX * DX + DY * DY;
}

float WasteAreaFill(const AWasteBin* Bin)
{
    // A bin with practically no capacity counts as empty, which also avoids a division by zero.
    return Bin->MaxCapacityKg <= 0.0001f ? 0.f : FMath::Clamp(Bin->CurrentFillKg / Bin->MaxCapacityKg, 0.f, 1.f);
}

bool WasteAreaIsFull(const AWasteBin* Bin)
{
    // The 0.01 kg of tolerance lets a bin count as full when summed float amounts end just short:
    // 99.995 of 100 kg is full.
    return Bin->CurrentFillKg >= Bin->MaxCapacityKg - 0.01f;
}

// Sorting by name gives UpdateBinRound the same bin order whatever order the bins were registered
// in.
bool WasteAreaNameLess(const AWasteBin* A, const AWasteBin* B)
{
    return A->GetName().Compare(B->GetName(), ESearchCase::IgnoreCase) < 0;
}
} // namespace

UWasteAreaSubsystem* UWasteAreaSubsystem::Get(const UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    return World ? World->GetSubsystem<UWasteAreaSubsystem>() : nullptr;
}

void UWasteAreaSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    if (UFactoryContractSubsystem* Contracts = GetContractSubsystem())
    {
        Contracts->OnContractCompleted.AddUniqueDynamic(this, &UWasteAreaSubsystem::HandleContractCompleted);
        Contracts->OnContractExpired.AddUniqueDynamic(this, &UWasteAreaSubsystem::HandleContractExpired);
        // Remembered so that Deinitialize unbinds from the very object that was bound here.
        BoundContracts = Contracts;
    }
    if (UWorld* World = GetWorld())
    {
        // Spawned actors are noted only once a road scan has been made; before that, the first
        // full scan in RefreshRoadSurfaces finds them anyway. The weak lambda keeps the handler
        // from running on a subsystem that is gone.
        ActorSpawnedHandle = World->AddOnActorSpawnedHandler(FOnActorSpawned::FDelegate::CreateWeakLambda(this, [this](AActor* Actor) {
            if (bRoadSurfacesKnown && Actor)
            {
                ActorsSpawnedSinceRoadScan.Add(Actor);
            }
        }));
    }
}

void UWasteAreaSubsystem::Deinitialize()
{
    if (UFactoryContractSubsystem* Contracts = BoundContracts.Get())
    {
        Contracts->OnContractCompleted.RemoveDynamic(this, &UWasteAreaSubsystem::HandleContractCompleted);
        Contracts->OnContractExpired.RemoveDynamic(this, &UWasteAreaSubsystem::HandleContractExpired);
        // The contract subsystem belongs to the game instance and outlives this world, while
        // cleanup contracts point at bins of this world, so they are withdrawn here.
        Contracts->RemoveAllCleanupContracts();
    }
    BoundContracts.Reset();
    if (UWorld* World = GetWorld())
    {
        World->RemoveOnActorSpawnedHandler(ActorSpawnedHandle);
    }
    ActorSpawnedHandle.Reset();
    Super::Deinitialize();
}

UFactoryContractSubsystem* UWasteAreaSubsystem::GetContractSubsystem() const
{
    const UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<UFactoryContractSubsystem>() : nullptr;
}

// ---- game hours ----

ADayNightCycleManager* UWasteAreaSubsystem::FindDayNightManager() const
{
    if (ADayNightCycleManager* Cached = DayNightManager.Get())
    {
        return Cached;
    }
    const double Now = FPlatformTime::Seconds();
    // A failed search is not repeated for two real seconds, because walking the world's actors on
    // each clock query would be costly. A caller in that gap gets null, just as when there is no
    // manager.
    if (Now - LastManagerLookupSeconds <= 2.0)
    {
        return nullptr;
    }
    LastManagerLookupSeconds = Now;
    for (TActorIterator<ADayNightCycleManager> It(GetWorld()); It; ++It)
    {
        if (IsValid(*It))
        {
            const_cast<UWasteAreaSubsystem*>(this)->DayNightManager = *It;
            return *It;
        }
    }
    return nullptr;
}

FLinearColor UWasteAreaSubsystem::GetRatingColor(EAreaWasteRating Rating)
{
    switch (Rating)
    {
    case EAreaWasteRating::Spotless: return FLinearColor(0.18f, 0.85f, 0.42f, 1.f);
    case EAreaWasteRating::Clean: return FLinearColor(0.62f, 0.88f, 0.25f, 1.f);
    case EAreaWasteRating::Messy: return FLinearColor(1.f, 0.8f, 0.15f, 1.f);
    case EAreaWasteRating::Dirty: return FLinearColor(1.f, 0.5f, 0.12f, 1.f);
    default: return FLinearColor(0.95f, 0.22f, 0.2f, 1.f);
    }
}

FText UWasteAreaSubsystem::GetRatingText(EAreaWasteRating Rating)
{
    switch (Rating)
    {
    case EAreaWasteRating::Spotless: return NSLOCTEXT("WasteArea", "RatingSpotless", "Spotless");
    case EAreaWasteRating::Clean: return NSLOCTEXT("WasteArea", "RatingClean", "Clean");
    case EAreaWasteRating::Messy: return NSLOCTEXT("WasteArea", "RatingMessy", "Messy");
    case EAreaWasteRating::Dirty: return NSLOCTEXT("WasteArea", "RatingDirty", "Dirty");
    // Filthy falls under the default, as it does for the colour above.
    default: return NSLOCTEXT("WasteArea", "RatingFilthy", "Filthy");
    }
}

// Blends from green to amber over the lower half and from amber to red over the upper half. At 25
// percent T is 0.5, halfway between green and amber: 0.59, 0.825, 0.285.
FLinearColor UWasteAreaSubsystem::GetScoreColor(float Percent)
{
    const float X = FMath::Clamp(Percent / 100.f, 0.f, 1.f);
    const FLinearColor Green(0.18f, 0.85f, 0.42f, 1.f), Amber(1.f, 0.8f, 0.15f, 1.f), Red(0.95f, 0.22f, 0.2f, 1.f);
    const FLinearColor& From = X < 0.5f ? Green : Amber;
    const FLinearColor& To = X < 0.5f ? Amber : Red;
    const float T = X < 0.5f ? X / 0.5f : (X - 0.5f) / 0.5f;
    return FLinearColor(From.R + (To.R - From.R) * T, From.G + (To.G - From.G) * T, From.B + (To.B - From.B) * T, 1.f);
}

double UWasteAreaSubsystem::GetGameHours() const
{
    const UWorld* World = GetWorld();
    if (!World)
    {
        return 0.0;
    }
    if (const ADayNightCycleManager* Manager = FindDayNightManager())
    {
        // Day numbers start at 1, so day 3 at 6.5 hours is 2 * 24 + 6.5 = 54.5.
        return double(Manager->GetDayNumber() - 1) * 24.0 + double(Manager->GetTimeOfDay());
    }
    const UWasteEconomySettings* Economy = GetDefault<UWasteEconomySettings>();
    // Without a manager the world's own time stands in, starting at 8 in the morning. With a day
    // of 1800 seconds, 900 seconds in gives 12 + 8 = 20 hours. The lower bound of one second keeps
    // the division valid.
    const double DayLength = FMath::Max(Economy ? double(Economy->DayLengthRealSeconds) : 1800.0, 1.0);
    return World->GetTimeSeconds() * 24.0 / DayLength + 8.0;
}

// ---- registration ----

void UWasteAreaSubsystem::RegisterLocation(AWasteBin* Bin)
{
    // Overflow bins stay out of the list. The other methods reach all the bins of a location
    // through its registered anchor and GetLocationBins, so listing an overflow bin as well would
    // count it twice.
    if (!Bin || Bin->bIsOverflowBin)
    {
        return;
    }
    if (!Locations.ContainsByPredicate([Bin](const TWeakObjectPtr<AWasteBin>& E) { return E.Get() == Bin; }))
    {
        Locations.Add(Bin);
    }
    // A bin that belongs to a property changes the group its round is worked out for, so the next
    // RefreshBinRounds has to place the bins again.
    if (Bin->PropertyKind != EBinPropertyKind::None)
    {
        bBinRoundsDirty = true;
    }
}

void UWasteAreaSubsystem::UnregisterLocation(AWasteBin* Bin)
{
    Locations.RemoveAll([Bin](const TWeakObjectPtr<AWasteBin>& E) { return E.Get() == Bin; });
}

void UWasteAreaSubsystem::RegisterLitter(AWasteLitter* Piece)
{
    if (!Piece)
    {
        return;
    }
    if (!Litter.ContainsByPredicate([Piece](const TWeakObjectPtr<AWasteLitter>& E) { return E.Get() == Piece; }))
    {
        Litter.Add(Piece);
    }
    // Runs for a piece that is listed already too, which gives a piece without an owner another
    // chance to find one.
    AssociateLitter(Piece);
}

void UWasteAreaSubsystem::UnregisterLitter(AWasteLitter* Piece)
{
    if (!Piece)
    {
        return;
    }
    Litter.RemoveAll([Piece](const TWeakObjectPtr<AWasteLitter>& E) { return E.Get() == Piece; });
    // The piece is listed twice, in Litter and with its owner, and both entries have to go.
    if (AWasteBin* Owner = Piece->OwnerLocation.Get())
    {
        Owner->LocationLitter.RemoveAll([Piece](const TWeakObjectPtr<AWasteLitter>& E) { return E.Get() == Piece; });
    }
}

void UWasteAreaSubsystem::AssociateLitter(AWasteLitter* Piece)
{
    if (!Piece)
    {
        return;
    }
    // An owner that is already set, for instance by whoever spilled the piece, is kept however far
    // away it is. Otherwise the nearest anchor within the association radius (25 m by default)
    // takes it.
    AWasteBin* Owner = Piece->OwnerLocation.Get();
    if (!Owner)
    {
        const double Radius = GetDefault<UWasteAreaSettings>()->LitterAssociationRadius;
        const FVector Where = Piece->GetActorLocation();
        double Best = Radius * Radius;
        for (const TWeakObjectPtr<AWasteBin>& Entry : Locations)
        {
            AWasteBin* Anchor = Entry.Get();
            if (!Anchor)
            {
                continue;
            }
            // Distance is measured to the bin's home rather than to where it stands now, so a bin
            // that was pushed away does not change which litter belongs to it.
            const double Distance = FVector::DistSquared(Anchor->GetHomeLocation(), Where);
            if (Distance <= Best)
            {
                Best = Distance;
                Owner = Anchor;
            }
        }
        // This may store null. UpdateLocations tries such pieces again later, when a bin may have
        // been registered nearby.
        Piece->OwnerLocation = Owner;
    }
    if (Owner &&
        !Owner->LocationLitter.ContainsByPredicate([Piece](const TWeakObjectPtr<AWasteLitter>& E) { return E.Get() == Piece; }))
    {
        Owner->LocationLitter.Add(Piece);
    }
}

void UWasteAreaSubsystem::NoteLocationCollected(AWasteBin* Anchor, float Kg)
{
    // Written as a negated comparison so that a NaN weight is turned away along with zero and
    // negative ones.
    if (!Anchor || !(Kg > 0.0001f))
    {
        return;
    }
    Anchor->LastEmptiedHours = GetGameHours();
    if (UFactoryContractSubsystem* Contracts = GetContractSubsystem())
    {
        // Contract progress is counted in tons, hence the division: 250 kg reports 0.25.
        Contracts->ReportCleanupProgress(Anchor, Kg / 1000.f);
    }
}

// ---- the tick and the update ----

void UWasteAreaSubsystem::Tick(float DeltaTime)
{
    // At most 25 bins are reset in one frame to spread the cost: 100 queued bins take four frames.
    // Entries whose bin has gone still use up a turn.
    for (int32 Count = 0; Count < 25 && BinResetQueue.Num() > 0; ++Count)
    {
        const TWeakObjectPtr<AWasteBin> Entry = BinResetQueue.Pop();
        if (AWasteBin* Bin = Entry.Get())
        {
            Bin->ResetBin();
        }
    }
    // Comes before the simulation so that an update in the same frame already sees which bins are
    // out and which are put away.
    RefreshBinRounds();
    SimulationAccumulatorSeconds += DeltaTime;
    if (SimulationAccumulatorSeconds >= GetDefault<UWasteAreaSettings>()->SimulationTickIntervalSeconds)
    {
        // The remainder is dropped rather than carried over, and a long frame gives one update
        // instead of several. Nothing is lost by this, as UpdateLocations measures the elapsed
        // time on the game clock.
        SimulationAccumulatorSeconds = 0.f;
        UpdateLocations();
    }
}

void UWasteAreaSubsystem::UpdateLocations()
{
    const UWasteAreaSettings* Settings = GetDefault<UWasteAreaSettings>();
    const double Now = GetGameHours();
    // The first update counts no elapsed time, and a clock that was set back counts as zero, so
    // reputation cannot move by a negative amount of time.
    const double Elapsed = LastUpdateGameHours < 0.0 ? 0.0 : FMath::Max(Now - LastUpdateGameHours, 0.0);
    LastUpdateGameHours = Now;
    Locations.RemoveAll([](const TWeakObjectPtr<AWasteBin>& E) { return !E.IsValid(); });
    // Litter is tidied on every fifth update. Pieces without a living owner, because none was near
    // or because their bin has gone, are matched to an anchor again.
    if (++UpdateCount > 4)
    {
        UpdateCount = 0;
        Litter.RemoveAll([](const TWeakObjectPtr<AWasteLitter>& E) { return !E.IsValid(); });
        LitterScan = Litter;
        for (const TWeakObjectPtr<AWasteLitter>& Entry : LitterScan)
        {
            AWasteLitter* Piece = Entry.Get();
            if (Piece && !Piece->OwnerLocation.IsValid())
            {
                AssociateLitter(Piece);
            }
        }
    }
    // The loop runs over a copy because a refill may bring new bins into Locations, and an array
    // that grows while it is walked would invalidate the iteration.
    LocationScan = Locations;
    for (const TWeakObjectPtr<AWasteBin>& Entry : LocationScan)
    {
        if (AWasteBin* Anchor = Entry.Get())
        {
            // Refills come first so that dirtiness and reputation are worked out from the new
            // fill, and contracts further down from the new dirtiness.
            Anchor->SimulateRefills(Now);
            UpdateLocationModel(Anchor, Now, Elapsed);
        }
    }
    OfferCleanupContracts(Now);
    ApplyDailyReputationDrift(Now);
    if (Settings->BinResetIntervalHours > 0.f)
    {
        // The clock is cut into periods of the reset interval. With 6 hours, hour 13 lies in
        // period 2 and hour 18 starts period 3, which queues a reset. The first update just notes
        // its period, so starting a world does not reset the bins, and a clock that jumps over
        // several periods queues one reset.
        const int64 Period = int64(FMath::FloorToDouble(Now / Settings->BinResetIntervalHours));
        if (LastBinResetPeriod < 0)
        {
            LastBinResetPeriod = Period;
        }
        else if (LastBinResetPeriod < Period)
        {
            LastBinResetPeriod = Period;
            QueueBinResets();
        }
    }
}

void UWasteAreaSubsystem::UpdateLocationModel(AWasteBin* Anchor, double Now, double ElapsedHours)
{
    if (!Anchor)
    {
        return;
    }
    const UWasteAreaSettings* S = GetDefault<UWasteAreaSettings>();
    // Every location is looked at every update: one list serves them all.
    static TArray<AWasteBin*> Bins;
    Anchor->GetLocationBins(Bins);
    float FillSum = 0.f;
    int32 FullBins = 0;
    for (const AWasteBin* Bin : Bins)
    {
        // Bins that are put away for the day add no dirt to the street.
        if (Bin->bPutAway)
        {
            continue;
        }
        FillSum += WasteAreaFill(Bin);
        FullBins += WasteAreaIsFull(Bin) ? 1 : 0;
    }
    // Each further full bin weighs more than the one before: the n * (n - 1) / 2 term counts
    // pairs. With the defaults and an impact of 1, three full bins give 2 * (3 + 3 * 0.5) = 9,
    // where a single one gives 2.
    const float BinDirt = Anchor->ReputationImpact * S->BinDirtinessAtFull *
                          (FillSum + float(FullBins) * float(FullBins - 1) / 2.f * S->FullBinEscalation);
    // Dropping dead entries here is what allows the loop below to use each piece without a null
    // check.
    Anchor->LocationLitter.RemoveAll([](const TWeakObjectPtr<AWasteLitter>& E) { return !E.IsValid(); });
    float LitterDirt = 0.f;
    for (const TWeakObjectPtr<AWasteLitter>& Entry : Anchor->LocationLitter)
    {
        const AWasteLitter* Piece = Entry.Get();
        const double AgeHours = FMath::Max(Now - Piece->SpawnHours, 0.0);
        // Age grows from 0 to 1 over the configured hours and then stays there. With the defaults
        // a piece of 12 hours gets a factor of 1.5 and one of a day or more gets 2.
        const float Age = FMath::Clamp(float(AgeHours / FMath::Max(double(S->LitterAgeHoursForMaxMultiplier), 0.0001)), 0.f, 1.f);
        const float AgeFactor = 1.f + Age * (S->LitterMaxAgeMultiplier - 1.f);
        // Weight counts relative to the reference weight but between 0.5 and 3 times, so a crumb
        // still shows and one heavy piece cannot dominate. With the defaults, a 2 kg piece that is
        // 12 hours old adds 1.5 * 0.5 * 4 = 3.
        const float WeightFactor = FMath::Clamp(Piece->WeightKg / FMath::Max(S->LitterReferenceWeightKg, 0.0001f), 0.5f, 3.0f);
        LitterDirt += AgeFactor * Piece->DirtinessMultiplier * WeightFactor * S->LitterDirtinessPerItem;
    }
    const int32 N = Anchor->LocationLitter.Num();
    // Pieces lying together count for more than their sum: with the defaults three pieces multiply
    // the litter part by 1.2, and the factor reaches its cap of 3 at 21 pieces. Bin dirt is added
    // without it.
    const float Density = FMath::Min(1.f + float(FMath::Max(N - 1, 0)) * S->LitterDensityStep, S->LitterDensityMaxMultiplier);
    Anchor->LocalDirtiness = FMath::Clamp(Density * LitterDirt + BinDirt, 0.f, S->MaxLocalDirtiness);
    // Reputation heads for the negative of the dirtiness and never passes it in one step. With the
    // defaults, a dirtiness of 30 takes it from 0 to -12 in two hours, at 6 per hour; cleaning up
    // brings it back at 2 per hour.
    const float Target = -Anchor->LocalDirtiness;
    float Reputation = Anchor->LocalReputation;
    if (Reputation > Target)
    {
        Reputation = FMath::Max(Reputation - float(ElapsedHours) * S->ReputationFallPerHour, Target);
    }
    else
    {
        Reputation = FMath::Min(Reputation + float(ElapsedHours) * S->ReputationRecoverPerHour, Target);
    }
    Anchor->LocalReputation = FMath::Clamp(Reputation, -S->MaxLocalDirtiness, 0.f);
}

void UWasteAreaSubsystem::ApplyDailyReputationDrift(double Now)
{
    const int32 Day = int32(FMath::FloorToDouble(Now / 24.0));
    // The first call notes the day without any effect, so a loaded or newly started world is not
    // charged for the days before it.
    if (LastReputationDay < 0)
    {
        LastReputationDay = Day;
        return;
    }
    if (Day <= LastReputationDay)
    {
        return;
    }
    const int32 OldDay = LastReputationDay;
    // The day is stored before the early return on a zero rate. Otherwise raising the rate later
    // would charge all the days that passed in between at once.
    LastReputationDay = Day;
    const float PerPoint = GetDefault<UWasteAreaSettings>()->GlobalReputationPerLocalPointPerDay;
    if (FMath::Abs(PerPoint) <= 1e-8f)
    {
        return;
    }
    float Sum = 0.f;
    for (const TWeakObjectPtr<AWasteBin>& Entry : Locations)
    {
        if (const AWasteBin* Anchor = Entry.Get())
        {
            Sum += Anchor->LocalReputation;
        }
    }
    if (UPlayerProgressionSubsystem* Progression = UPlayerProgressionSubsystem::Get(this))
    {
        // Local reputation is zero or below, so a positive rate lowers the player's reputation.
        // Two days passed at a rate of 0.01 with a sum of -50 give 2 * 0.01 * -50 = -1.
        Progression->AddReputation(float(Day - OldDay) * PerPoint * Sum);
    }
}

void UWasteAreaSubsystem::QueueBinResets()
{
    // Walks the world's bins rather than Locations, so overflow bins are put back too. The check
    // against the queue keeps a bin from being queued twice while an earlier batch is still being
    // worked off.
    for (TActorIterator<AWasteBin> It(GetWorld()); It; ++It)
    {
        AWasteBin* Bin = *It;
        if (IsValid(Bin) &&
            !BinResetQueue.ContainsByPredicate([Bin](const TWeakObjectPtr<AWasteBin>& E) { return E.Get() == Bin; }))
        {
            BinResetQueue.Add(Bin);
        }
    }
}

// ---- area questions ----

FAreaWasteStatus UWasteAreaSubsystem::GetAreaWasteStatus(const FVector& Point, float Radius,
                                                         TArray<FAreaWasteMarker>* OutMarkers) const
{
    const UWasteAreaSettings* S = GetDefault<UWasteAreaSettings>();
    FAreaWasteStatus Status;
    Status.RadiusCm = Radius;
    const double R2 = double(Radius) * double(Radius);
    float ReputationSum = 0.f;
    int32 ReputationCount = 0;
    TArray<AWasteBin*> Bins;
    for (const TWeakObjectPtr<AWasteBin>& Entry : Locations)
    {
        const AWasteBin* Anchor = Entry.Get();
        if (!Anchor)
        {
            continue;
        }
        // Reputation belongs to the location and goes by its home, while the bins below go by
        // where each one stands. A location can therefore count for one and not for the other.
        if (WasteAreaDist2DSquared(Anchor->GetHomeLocation(), Point) <= R2)
        {
            ReputationSum += Anchor->LocalReputation;
            ++ReputationCount;
        }
        Anchor->GetLocationBins(Bins);
        for (const AWasteBin* Bin : Bins)
        {
            const FVector Where = Bin->GetActorLocation();
            if (Bin->bPutAway || WasteAreaDist2DSquared(Where, Point) > R2)
            {
                continue;
            }
            ++Status.NumBins;
            Status.BinCapacityKg += Bin->MaxCapacityKg;
            Status.WasteKg += Bin->CurrentFillKg;
            Status.NumFullBins += WasteAreaIsFull(Bin) ? 1 : 0;
            if (OutMarkers)
            {
                OutMarkers->Add({Where.X, Where.Y, Where.Z, WasteAreaFill(Bin), false});
            }
        }
    }
    Status.AverageReputation = ReputationCount > 0 ? ReputationSum / float(ReputationCount) : 0.f;
    for (const TWeakObjectPtr<AWasteLitter>& Entry : Litter)
    {
        const AWasteLitter* Piece = Entry.Get();
        if (!Piece || Piece->IsHidden())
        {
            continue;
        }
        const FVector Where = Piece->GetActorLocation();
        if (WasteAreaDist2DSquared(Where, Point) > R2)
        {
            continue;
        }
        ++Status.NumLitter;
        // Litter weight joins the bins' contents and so raises the fill fraction below, although
        // litter lies outside the bins. That fraction is capped at 1.
        Status.WasteKg += Piece->WeightKg;
        if (OutMarkers)
        {
            OutMarkers->Add({Where.X, Where.Y, Where.Z, 1.f, true});
        }
    }
    if (Status.NumBins == 0 && Status.NumLitter == 0)
    {
        Status.bHasWaste = false;
        Status.Score = 0.f;
        Status.Rating = EAreaWasteRating::Spotless;
        return Status;
    }
    Status.bHasWaste = true;
    const float FillFraction = Status.BinCapacityKg <= 0.0001f ? 0.f : FMath::Clamp(Status.WasteKg / Status.BinCapacityKg, 0.f, 1.f);
    const float FullFraction = Status.NumBins > 0 ? float(Status.NumFullBins) / float(Status.NumBins) : 0.f;
    // Litter is measured per bin: with the default of 0.5, four bins reach the full fraction at
    // two pieces. An area without bins is treated as having one.
    const float LitterFraction =
        FMath::Min(float(Status.NumLitter) / (float(FMath::Max(Status.NumBins, 1)) * FMath::Max(S->AreaLitterPerBinForMax, 0.01f)), 1.f);
    // Without bins the two bin weights drop out, and dividing by the remaining sum lets litter
    // alone span the full scale. One piece and no bins then scores 100 with the defaults.
    const float WFill = Status.NumBins > 0 ? S->AreaFillWeight : 0.f;
    const float WFull = Status.NumBins > 0 ? S->AreaFullBinWeight : 0.f;
    const float WLitter = S->AreaLitterWeight;
    const float WSum = WFill + WFull + WLitter;
    // Example with the default weights: four bins, one of them full, 200 of 400 kg and one piece
    // of litter give fractions 0.25, 0.5 and 0.5. The score is 100 * (0.0625 + 0.25 + 0.125) =
    // 43.75, which rates as messy.
    Status.Score = WSum > 0.0001f
                       ? 100.f * FMath::Clamp((WFull * FullFraction + WFill * FillFraction + WLitter * FMath::Max(LitterFraction, 0.f)) / WSum, 0.f, 1.f)
                       : 0.f;
    // Tested from the highest threshold down, so the first match is the worst rating reached. The
    // order relies on the thresholds rising from clean to filthy.
    Status.Rating = Status.Score >= S->AreaFilthyScore  ? EAreaWasteRating::Filthy
                    : Status.Score >= S->AreaDirtyScore ? EAreaWasteRating::Dirty
                    : Status.Score >= S->AreaMessyScore ? EAreaWasteRating::Messy
                    : Status.Score >= S->AreaCleanScore ? EAreaWasteRating::Clean
                                                        : EAreaWasteRating::Spotless;
    return Status;
}

// Adds the dirtiness of the locations up rather than averaging it, so more dirty locations in
// reach give a larger number. Distance here includes height, unlike in GetAreaWasteStatus.
float UWasteAreaSubsystem::GetAreaDirtinessNear(const FVector& Point, float Radius) const
{
    float Sum = 0.f;
    const double R2 = double(Radius) * double(Radius);
    for (const TWeakObjectPtr<AWasteBin>& Entry : Locations)
    {
        const AWasteBin* Anchor = Entry.Get();
        if (Anchor && FVector::DistSquared(Anchor->GetHomeLocation(), Point) <= R2)
        {
            Sum += Anchor->LocalDirtiness;
        }
    }
    return Sum;
}

float UWasteAreaSubsystem::GetAreaReputationNear(const FVector& Point, float Radius) const
{
    float Sum = 0.f;
    int32 Count = 0;
    const double R2 = double(Radius) * double(Radius);
    for (const TWeakObjectPtr<AWasteBin>& Entry : Locations)
    {
        const AWasteBin* Anchor = Entry.Get();
        if (Anchor && FVector::DistSquared(Anchor->GetHomeLocation(), Point) <= R2)
        {
            Sum += Anchor->LocalReputation;
            ++Count;
        }
    }
    // An area without locations has the neutral reputation 0, the same value as a perfectly clean
    // one.
    return Count > 0 ? Sum / float(Count) : 0.f;
}

float UWasteAreaSubsystem::GetPlayerAreaRadiusCm()
{
    const USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    // The setting is in metres and is held within 50 to 1000 before the conversion to centimetres.
    // Without user settings the radius is 150 m.
    return User ? FMath::Clamp(User->AreaStatusRadiusMetres, 50.f, 1000.f) * 100.f : 15000.f;
}

// ---- where spilt litter may land ----

namespace {
// Slack around a road's reach for the rounding of a hit point.
constexpr double WasteAreaRoadSlackCm = 2.0;
} // namespace

void UWasteAreaSubsystem::AddRoadSurfaces(const AActor* Actor)
{
    if (!IsValid(Actor))
    {
        return;
    }
    const UWasteAreaSettings* S = GetDefault<UWasteAreaSettings>();
    for (UActorComponent* Owned : Actor->GetComponents())
    {
        UStaticMeshComponent* Mesh = Cast<UStaticMeshComponent>(Owned);
        const UStaticMesh* Asset = Mesh ? Mesh->GetStaticMesh() : nullptr;
        // A component that is listed already is skipped, so an actor may be handed in more than
        // once, as can happen when it was both spawned and scanned.
        if (!Asset || AWasteBin::FindRoadKeyword(Asset->GetName(), S->LitterRoadMeshKeywords).IsEmpty() ||
            RoadSurfaces.ContainsByPredicate([Mesh](const FLitterRoadSurface& E) { return E.Component.Get() == Mesh; }))
        {
            continue;
        }
        FLitterRoadSurface& Surface = RoadSurfaces.AddDefaulted_GetRef();
        Surface.Component = Mesh;
        FBox Reach;
        if (const USplineMeshComponent* Spline = Cast<USplineMeshComponent>(Mesh))
        {
            Surface.bCentreline = true;
            // A spline road bends, so its bounding box would cover much ground beside it. The
            // centreline and a reach to each side are kept for an exact test, and the box around
            // them, widened by that reach, serves as a quick first one.
            AWasteBin::GetRoadCentreline(*Spline, *S, Surface.Centreline, Surface.Reach);
            Surface.Reach += WasteAreaRoadSlackCm;
            for (const FVector& Point : Surface.Centreline)
            {
                Reach += Point;
            }
            Reach = Reach.ExpandBy(Surface.Reach);
        }
        else
        {
            // Any other road mesh counts wherever it is hit: its collision box from above, with some slack.
            const FBox Local = Asset->GetCollisionBox();
            if (!Local.IsValid)
            {
                // Without a known box the mesh cannot be ruled out anywhere, so it gets limits
                // that contain every point. MayHitRoadSurface then answers yes, which is the
                // cautious answer for a question of whether a hit may happen.
                Surface.MinX = Surface.MinY = -std::numeric_limits<double>::max();
                Surface.MaxX = Surface.MaxY = std::numeric_limits<double>::max();
                continue;
            }
            const FTransform& ToWorld = Mesh->GetComponentTransform();
            // All eight corners are needed because a turned box can have its extremes at any of
            // them. The bits of Corner choose the sides: 5 means maximum X, minimum Y and maximum
            // Z.
            for (int32 Corner = 0; Corner < 8; ++Corner)
            {
                Reach += ToWorld.TransformPosition(FVector(Corner & 1 ? Local.Max.X : Local.Min.X, Corner & 2 ? Local.Max.Y : Local.Min.Y,
                                                           Corner & 4 ? Local.Max.Z : Local.Min.Z));
            }
            Reach = Reach.ExpandBy(10.0);
        }
        Surface.MinX = Reach.Min.X;
        Surface.MinY = Reach.Min.Y;
        Surface.MaxX = Reach.Max.X;
        Surface.MaxY = Reach.Max.Y;
    }
}

void UWasteAreaSubsystem::RefreshRoadSurfaces()
{
    const UWasteAreaSettings* S = GetDefault<UWasteAreaSettings>();
    const URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(this);
    // Two special values stand beside the build revisions: -1 for no road network and -2 for one
    // awaiting a rebuild. While it is -2 the cache is not relied on and each call scans again.
    const int32 Revision = Roads ? (Roads->bDirty ? -2 : Roads->BuildRevision) : -1;
    if (!bRoadSurfacesKnown || Revision != RoadSurfacesRevision || Revision == -2 || RoadSurfaceKeywords != S->LitterRoadMeshKeywords ||
        RoadSurfaceFraction != S->LitterRoadSurfaceFraction)
    {
        // The list of spawned actors is cleared along with the surfaces, since the full scan
        // covers those actors as well.
        RoadSurfaces.Reset();
        ActorsSpawnedSinceRoadScan.Reset();
        for (FActorIterator It(GetWorld()); It; ++It)
        {
            AddRoadSurfaces(*It);
        }
        bRoadSurfacesKnown = true;
        RoadSurfacesRevision = Revision;
        RoadSurfaceKeywords = S->LitterRoadMeshKeywords;
        RoadSurfaceFraction = S->LitterRoadSurfaceFraction;
        return;
    }
    // When nothing else changed, only actors spawned since the last look are examined, which
    // spares a walk through the whole world.
    for (const TWeakObjectPtr<AActor>& Spawned : ActorsSpawnedSinceRoadScan)
    {
        AddRoadSurfaces(Spawned.Get());
    }
    ActorsSpawnedSinceRoadScan.Reset();
}

// Returns a shared member that the next call overwrites. The indices refer to RoadSurfaces and
// become stale as soon as that list is rebuilt, so use them at once and do not keep them.
const TArray<int32>& UWasteAreaSubsystem::GatherRoadSurfacesNear(const FVector& Centre, double Radius)
{
    RefreshRoadSurfaces();
    NearRoadSurfaces.Reset();
    for (int32 Index = 0; Index < RoadSurfaces.Num(); ++Index)
    {
        const FLitterRoadSurface& Surface = RoadSurfaces[Index];
        if (Surface.MaxX >= Centre.X - Radius && Surface.MinX <= Centre.X + Radius && Surface.MaxY >= Centre.Y - Radius &&
            Surface.MinY <= Centre.Y + Radius)
        {
            NearRoadSurfaces.Add(Index);
        }
    }
    return NearRoadSurfaces;
}

// Expects the indices from GatherRoadSurfacesNear, gathered around an area that contains the
// point; a surface outside that area is not looked at. The box test comes first because it is far
// cheaper than the distance to a centreline.
bool UWasteAreaSubsystem::MayHitRoadSurface(const TArray<int32>& Near, double X, double Y) const
{
    for (const int32 Index : Near)
    {
        const FLitterRoadSurface& Surface = RoadSurfaces[Index];
        if (X < Surface.MinX || X > Surface.MaxX || Y < Surface.MinY || Y > Surface.MaxY)
        {
            continue;
        }
        if (!Surface.bCentreline || AWasteBin::DistanceToCentreline(Surface.Centreline, FVector(X, Y, 0.0)) <= Surface.Reach)
        {
            return true;
        }
    }
    return false;
}

// ---- bin rounds ----

int32 UWasteAreaSubsystem::GetCollectionDayIndex() const
{
    // Gives a valid row of the collection days, or -1 when collection days are off or the table is
    // empty. Callers may index Days with any result that is not negative.
    const UBinCollectionSettings* S = GetDefault<UBinCollectionSettings>();
    const int32 Rows = S->Days.Num();
    if (!S->bEnableCollectionDays || Rows == 0)
    {
        return -1;
    }
    if (ForcedCollectionDay >= 0 && ForcedCollectionDay < Rows)
    {
        return ForcedCollectionDay;
    }
    const int64 Day = int64(FMath::FloorToDouble(GetGameHours() / 24.0));
    // The days repeat through the rows: with 7 rows, game hour 175 is day index 7 and gives row 0.
    // Adding Rows before the second % keeps the result in range for a negative day.
    return int32(((Day % Rows) + Rows) % Rows);
}

void UWasteAreaSubsystem::RefreshBinRounds()
{
    URoadNetworkSubsystem* Roads = CachedRoads.Get();
    if (!Roads)
    {
        Roads = URoadNetworkSubsystem::Get(this);
        CachedRoads = Roads;
    }
    bool bReady = false;
    if (Roads)
    {
        Roads->EnsureBuilt();
        bReady = Roads->Pieces.Num() > 0;
    }
    // Kerb positions depend on the road network, so bins placed before it had any pieces have to
    // be placed again once it has.
    if (bReady && !bRoadNetworkReady)
    {
        bBinRoundsDirty = true;
    }
    const int32 Row = GetCollectionDayIndex();
    // This runs each frame, and the return here is the usual way out. The work below is done when
    // the day's row changes or something has set the dirty flag.
    if (Row == LastCollectionDayIndex && !bBinRoundsDirty)
    {
        return;
    }
    // Cleared before the bins are moved, so that a change reported during the placement is kept
    // for the next frame.
    bBinRoundsDirty = false;
    LastCollectionDayIndex = Row;
    bRoadNetworkReady = bReady;
    TArray<FName> Keys;
    TArray<TArray<AWasteBin*>> Groups;
    for (const TWeakObjectPtr<AWasteBin>& Entry : Locations)
    {
        AWasteBin* Bin = Entry.Get();
        if (!Bin || Bin->PropertyKind == EBinPropertyKind::None)
        {
            continue;
        }
        // A bin without a property identity is a property of its own.
        const FName Key = Bin->PropertyId.IsNone() ? FName(*(TEXT("#") + Bin->GetPathName())) : Bin->PropertyId;
        // Keys and Groups run in parallel: the index of a property's key is the index of its bins.
        const int32 Index = Keys.IndexOfByKey(Key);
        if (Index == INDEX_NONE)
        {
            Keys.Add(Key);
            Groups.AddDefaulted_GetRef().Add(Bin);
        }
        else
        {
            Groups[Index].Add(Bin);
        }
    }
    for (const TArray<AWasteBin*>& Group : Groups)
    {
        UpdateBinRound(Group, Row);
    }
}

// Places all the bins of one property for the given day. It sorts them into out and away, works
// out a kerb offset for each, moves the ones that are out to their spots and lines the others up
// at the building. The array comes by value because it is sorted here.
void UWasteAreaSubsystem::UpdateBinRound(TArray<AWasteBin*> Bins, int32 Row)
{
    const UBinCollectionSettings* S = GetDefault<UBinCollectionSettings>();
    UWorld* World = GetWorld();
    if (Bins.Num() == 0)
    {
        return;
    }
    std::stable_sort(Bins.begin(), Bins.end(), WasteAreaNameLess);
    TArray<AWasteBin*> Out;
    TArray<AWasteBin*> Away;
    for (AWasteBin* Bin : Bins)
    {
        bool bOut;
        // A vacant or rival-served property has no bin out, whatever the day. This comes before
        // the test for switched-off collection days and therefore wins over it.
        if (VacantProperties.Contains(Bin->PropertyId) || RivalTakenProperties.Contains(Bin->PropertyId))
        {
            bOut = false;
        }
        else if (Row < 0 || !S->Days.IsValidIndex(Row))
        {
            bOut = true;
        }
        else if (S->Days[Row].WasteTypes.Contains(Bin->WasteType))
        {
            bOut = true;
        }
        else if (S->bUnscheduledTypesAlwaysOut)
        {
            // Out today if no day lists this type. A type that another day does list stays away
            // until that day.
            bOut = !S->Days.ContainsByPredicate([Bin](const FBinCollectionDay& Day) { return Day.WasteTypes.Contains(Bin->WasteType); });
        }
        else
        {
            bOut = false;
        }
        (bOut ? Out : Away).Add(Bin);
    }
    FVector Centre(0.0, 0.0, 0.0);
    for (const AWasteBin* Bin : Bins)
    {
        Centre = Centre + Bin->GetPlacedLocation();
    }
    Centre = Centre / double(Bins.Num());

    // Kerb offsets; a pull that would squeeze the group moves every bin by the nearest bin's offset.
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(this);
    TArray<FVector> Offsets;
    int32 Nearest = 0;
    double NearestDistance = std::numeric_limits<double>::max();
    for (int32 Index = 0; Index < Bins.Num(); ++Index)
    {
        FVector Offset(0.0, 0.0, 0.0);
        double Distance = std::numeric_limits<double>::max();
        // The result is not needed: on failure the offset stays zero. The distance may still be
        // set when a road was found but the move was refused, so such a bin can be the nearest
        // one.
        ComputeKerbPull(World, Roads, Bins[Index], Offset, Distance);
        Offsets.Add(Offset);
        if (Distance < NearestDistance)
        {
            NearestDistance = Distance;
            Nearest = Index;
        }
    }
    bool bSqueezed = false;
    for (int32 A = 0; A < Bins.Num() && !bSqueezed; ++A)
    {
        for (int32 B = A + 1; B < Bins.Num(); ++B)
        {
            const FVector PA = Bins[A]->GetPlacedLocation();
            const FVector PB = Bins[B]->GetPlacedLocation();
            const double Placed = FMath::Sqrt(WasteAreaDist2DSquared(PA, PB));
            const double Pulled = FMath::Sqrt(WasteAreaDist2DSquared(PA + Offsets[A], PB + Offsets[B]));
            // Bins pulled to a bend or corner can converge. If any pair ends up at less than three
            // quarters of its placed distance, such as 100 cm becoming 70, the whole group counts
            // as squeezed.
            if (Pulled < 0.75 * Placed)
            {
                bSqueezed = true;
                break;
            }
        }
    }
    if (bSqueezed)
    {
        // One common offset moves the group as a block and keeps the placed distances. If the
        // nearest bin could not move, its offset is zero and the whole group stays where it was
        // placed.
        const FVector Shared = Offsets[Nearest];
        for (FVector& Offset : Offsets)
        {
            Offset = Shared;
        }
    }
    const auto KerbSpot = [&Bins, &Offsets](const AWasteBin* Bin) {
        // Offsets is indexed like Bins, so Bins must not be sorted again after this point.
        return Bin->GetPlacedLocation() + Offsets[Bins.IndexOfByKey(const_cast<AWasteBin*>(Bin))];
    };

    // When some bins are away, the rest close up instead of leaving gaps. They take over the
    // placed spots nearest to the group's middle: of three bins at 0, 100 and 200 cm with one out,
    // that one stands at 100.
    if (S->bGroupBinsThatAreOut && Away.Num() > 0 && Out.Num() > 0)
    {
        // The axis runs between the two bins placed furthest apart, which is the direction of the
        // row. Bins all on one spot give a zero axis, and the stable sorts then leave their order
        // alone.
        FVector Axis(0.0, 0.0, 0.0);
        double Widest = -1.0;
        for (int32 A = 0; A < Bins.Num(); ++A)
        {
            for (int32 B = A + 1; B < Bins.Num(); ++B)
            {
                const double D = WasteAreaDist2DSquared(Bins[A]->GetPlacedLocation(), Bins[B]->GetPlacedLocation());
                if (D > Widest)
                {
                    Widest = D;
                    const FVector Delta = Bins[B]->GetPlacedLocation() - Bins[A]->GetPlacedLocation();
                    const double Length = FMath::Sqrt(Delta.X * Delta.X + Delta.Y * Delta.Y);
                    Axis = Length > 0.0001 ? FVector(Delta.X / Length, Delta.Y / Length, 0.0) : FVector(0.0, 0.0, 0.0);
                }
            }
        }
        const auto Projection = [&Axis](const AWasteBin* Bin) {
            const FVector P = Bin->GetPlacedLocation();
            return P.X * Axis.X + P.Y * Axis.Y;
        };
        TArray<AWasteBin*> Slots = Bins;
        std::stable_sort(Slots.begin(), Slots.end(), [&Centre](const AWasteBin* A, const AWasteBin* B) {
            return WasteAreaDist2DSquared(A->GetPlacedLocation(), Centre) < WasteAreaDist2DSquared(B->GetPlacedLocation(), Centre);
        });
        Slots.SetNum(Out.Num());
        // Slots and bins are both sorted along the same axis before they are paired, so the bins
        // keep their left-to-right order when they close up.
        std::stable_sort(Slots.begin(), Slots.end(),
                         [&Projection](const AWasteBin* A, const AWasteBin* B) { return Projection(A) < Projection(B); });
        TArray<AWasteBin*> Ordered = Out;
        std::stable_sort(Ordered.begin(), Ordered.end(),
                         [&Projection](const AWasteBin* A, const AWasteBin* B) { return Projection(A) < Projection(B); });
        for (int32 Index = 0; Index < Ordered.Num(); ++Index)
        {
            Ordered[Index]->SetHome(KerbSpot(Slots[Index]), Slots[Index]->GetPlacedRotation());
        }
    }
    else
    {
        for (AWasteBin* Bin : Out)
        {
            Bin->SetHome(KerbSpot(Bin), Bin->GetPlacedRotation());
        }
    }

    if (Away.Num() == 0)
    {
        return;
    }
    FPutAwayFrame Frame;
    if (FindPutAwayFrame(Away[0]->PropertyBuilding, Centre, Frame))
    {
        const float Spacing = FMath::Max(S->PutAwaySpacingCm, 1.f);
        // As many as fit along the wall with 30 cm free at each end, but no more than there are
        // bins and at least one. A half width of 300 with a spacing of 80 gives floor(540 / 80) +
        // 1 = 7 places.
        const int32 PerRow = FMath::Max(
            FMath::Min(int32(FMath::FloorToDouble((2.0 * Frame.HalfWidth - 60.0) / Spacing)) + 1, Away.Num()), 1);
        const double HalfRow = double(FMath::Max(PerRow - 1, 0)) * Spacing / 2.0;
        // The row is centred opposite the group and may slide along the wall just so far that its
        // outer bins stay 30 cm inside the ends. Three bins at a spacing of 80 take 80 to each
        // side, so a half width of 300 leaves 190 of play.
        const double Limit = FMath::Max(double(Frame.HalfWidth) - 30.0 - HalfRow, 0.0);
        const FVector Rel = Centre - Frame.Centre;
        const double Offset = FMath::Clamp(Rel.X * Frame.Lateral.X + Rel.Y * Frame.Lateral.Y + Rel.Z * Frame.Lateral.Z, -Limit, Limit);
        const double Start = Offset - HalfRow;
        const FRotator Facing(0.0, FMath::RadiansToDegrees(FMath::Atan2(Frame.Normal.Y, Frame.Normal.X)), 0.0);
        // The building and the property's own bins are ignored, so the trace below finds the
        // ground and not a roof or the lid of a bin that is about to move.
        FCollisionQueryParams Params(FName(TEXT("BinPutAwayGround")), false, Away[0]->PropertyBuilding);
        for (AWasteBin* Bin : Bins)
        {
            Params.AddIgnoredActor(Bin);
        }
        for (int32 Index = 0; Index < Away.Num(); ++Index)
        {
            // Index / PerRow counts rows outward from the wall and Index % PerRow counts places
            // along it. With three to a row, the bin with index 4 stands in the second row, second
            // place.
            const FVector Spot = Frame.Centre +
                                 Frame.Normal * (double(Index / PerRow) * Spacing + Frame.HalfDepth + S->PutAwayWallGapCm) +
                                 Frame.Lateral * (double(Index % PerRow) * Spacing + Start);
            // The foot of the building serves as the ground height when the trace finds nothing
            // within 3 m above or below it.
            double Z = Frame.GroundZ;
            FHitResult Hit;
            if (World && World->LineTraceSingleByChannel(Hit, FVector(Spot.X, Spot.Y, Frame.GroundZ + 300.0),
                                                         FVector(Spot.X, Spot.Y, Frame.GroundZ - 300.0), ECC_WorldStatic, Params))
            {
                Z = Hit.ImpactPoint.Z;
            }
            Away[Index]->PutAway(FVector(Spot.X, Spot.Y, Z + Away[Index]->GroundRestOffset), Facing, S->bShowPutAwayBins);
        }
        return;
    }
    // Without a usable building the bins are put away where they were placed.
    for (AWasteBin* Bin : Away)
    {
        Bin->PutAway(Bin->GetPlacedLocation(), Bin->GetPlacedRotation(), S->bShowPutAwayBins);
    }
}

// Works out how far a bin can move towards the nearest road so that its front stands at the kerb.
// Each failed check leaves the offset at zero, so the bin stays at its placed spot. The offset
// starts from the placed location, not the current one, and repeated calls therefore do not add
// up.
bool UWasteAreaSubsystem::ComputeKerbPull(UWorld* World, URoadNetworkSubsystem* Roads, const AWasteBin* Bin,
                                          FVector& OutOffset, double& OutDistance)
{
    const UBinCollectionSettings* S = GetDefault<UBinCollectionSettings>();
    OutDistance = std::numeric_limits<double>::max();
    OutOffset = FVector(0.0, 0.0, 0.0);
    if (!S->bPullBinsToKerbEdge || !World || !Roads || !Bin)
    {
        return false;
    }
    const FVector Placed = Bin->GetPlacedLocation();
    FVector RoadPoint;
    if (!Roads->FindNearestRoadPoint(Placed, RoadPoint, S->KerbPullMaxFromRoadCentreCm))
    {
        return false;
    }
    const FVector Delta(RoadPoint.X - Placed.X, RoadPoint.Y - Placed.Y, 0.0);
    OutDistance = FMath::Sqrt(Delta.X * Delta.X + Delta.Y * Delta.Y);
    if (OutDistance <= 0.0001)
    {
        return false;
    }
    const FVector Direction = Delta / OutDistance;
    const double Yaw = FMath::DegreesToRadians(Bin->GetPlacedRotation().Yaw);
    const double CosYaw = FMath::Cos(Yaw);
    const double SinYaw = FMath::Sin(Yaw);
    // Half sizes of 40 cm stand in for a bin whose root has no mesh.
    double Near = 40.0;
    FVector Half(40.0, 40.0, 40.0);
    const UStaticMeshComponent* Root = Cast<UStaticMeshComponent>(Bin->GetRootComponent());
    if (Root && Root->GetStaticMesh())
    {
        const FBox Box = Root->GetStaticMesh()->GetBounds();
        const FVector Scale = Root->GetComponentScale();
        const FVector Extent = (Box.Max - Box.Min) * 0.5;
        const FVector Mid = (Box.Max + Box.Min) * 0.5;
        Half = FVector(FMath::Abs(Extent.X * Scale.X), FMath::Abs(Extent.Y * Scale.Y), 40.0);
        // The box's axes in the world, turned by the placed yaw.
        const FVector AxisX(CosYaw, SinYaw, 0.0);
        const FVector AxisY(-SinYaw, CosYaw, 0.0);
        const double AlongX = Direction.X * AxisX.X + Direction.Y * AxisX.Y;
        const double AlongY = Direction.X * AxisY.X + Direction.Y * AxisY.Y;
        const double CentreAlong = Mid.X * Scale.X * AlongX + Mid.Y * Scale.Y * AlongY;
        // Near is how far the bin reaches from its origin towards the road, with an off-centre
        // mesh taken into account. Half sizes of 30 and 40 give 30 when the road lies along X and
        // about 49.5 at 45 degrees.
        Near = Half.X * FMath::Abs(AlongX) + Half.Y * FMath::Abs(AlongY) + CentreAlong;
    }
    // What is left of the distance to the road's centre after the kerb, the gap and the bin's own
    // reach. For 600 cm with 410 taken up the bin moves 190. Below 1 cm it is close enough
    // already, and a negative value would push it away from the road.
    const double Move = OutDistance - (S->KerbEdgeGapCm + S->KerbEdgeFromRoadCentreCm + Near);
    if (Move < 1.0)
    {
        return false;
    }
    FCollisionQueryParams Params(FName(TEXT("BinKerbPull")), false, Bin);
    FCollisionObjectQueryParams Statics;
    Statics.AddObjectTypesToQuery(ECC_WorldStatic);
    const FVector Target = Placed + Direction * Move;
    FHitResult HomeHit;
    FHitResult TargetHit;
    // Both spots need ground beneath them, since their heights are compared next.
    if (!World->LineTraceSingleByObjectType(HomeHit, Placed + FVector(0.0, 0.0, 150.0), Placed - FVector(0.0, 0.0, 300.0), Statics, Params) ||
        !World->LineTraceSingleByObjectType(TargetHit, Target + FVector(0.0, 0.0, 150.0), Target - FVector(0.0, 0.0, 300.0), Statics, Params))
    {
        return false;
    }
    const double Step = TargetHit.ImpactPoint.Z - HomeHit.ImpactPoint.Z;
    // More than 25 cm of difference means a wall, steps or a ditch rather than a kerb, and the
    // move is refused.
    if (FMath::Abs(Step) > 25.0)
    {
        return false;
    }
    const FQuat Turn(FVector(0.0, 0.0, 1.0), Yaw);
    // The test box is centred 50 cm up with a half height of 40, so it covers 10 to 90 cm above
    // the ground. Level ground itself does not count as an obstacle.
    if (World->OverlapAnyTestByObjectType(TargetHit.ImpactPoint + FVector(0.0, 0.0, 50.0), Turn, Statics,
                                          FCollisionShape::MakeBox(FVector(Half.X, Half.Y, 40.0)), Params))
    {
        return false;
    }
    // The height step is part of the offset, so the bin keeps its placed height above the ground
    // at the new spot.
    OutOffset = FVector(Direction.X * Move, Direction.Y * Move, Step);
    return true;
}

// Finds the wall of a building that faces the bin group, and describes it by its outward
// direction, the direction along it, half the depth and width, and the ground height. It returns
// false without a building or when the size found is practically nothing; the frame may be partly
// filled by then and should not be used.
bool UWasteAreaSubsystem::FindPutAwayFrame(const AActor* Building, const FVector& GroupCentre, FPutAwayFrame& OutFrame)
{
    if (!Building)
    {
        return false;
    }
    FVector AxisX(1.0, 0.0, 0.0);
    FVector AxisY(0.0, 1.0, 0.0);
    double HalfX = 0.0;
    double HalfY = 0.0;
    const AStaticMeshActor* MeshActor = Cast<AStaticMeshActor>(Building);
    const UStaticMeshComponent* MeshComponent = MeshActor ? MeshActor->GetStaticMeshComponent() : nullptr;
    if (MeshComponent && MeshComponent->GetStaticMesh())
    {
        // Mesh bounds are taken in the mesh's own axes and then turned, so a building at an angle
        // gets its real walls. Bounds taken along the world axes would be too large for it.
        const FBox Box = MeshComponent->GetStaticMesh()->GetBounds();
        const FTransform Transform = MeshComponent->GetComponentTransform();
        const FVector Scale = Transform.GetScale3D();
        OutFrame.Centre = Transform.TransformPosition((Box.Min + Box.Max) * 0.5);
        AxisX = Transform.GetRotation().RotateVector(FVector(1.0, 0.0, 0.0));
        AxisY = Transform.GetRotation().RotateVector(FVector(0.0, 1.0, 0.0));
        HalfX = (Box.Max.X - Box.Min.X) * 0.5 * FMath::Abs(Scale.X);
        HalfY = (Box.Max.Y - Box.Min.Y) * 0.5 * FMath::Abs(Scale.Y);
        OutFrame.GroundZ = Transform.TransformPosition(FVector((Box.Min.X + Box.Max.X) * 0.5, (Box.Min.Y + Box.Max.Y) * 0.5, Box.Min.Z)).Z;
    }
    else
    {
        FVector Origin;
        FVector Extent;
        // Any other actor is measured along the world axes, which fit a turned building less
        // closely.
        Building->GetActorBounds(true, Origin, Extent);
        OutFrame.Centre = Origin;
        HalfX = Extent.X;
        HalfY = Extent.Y;
        OutFrame.GroundZ = Origin.Z - Extent.Z;
    }
    FVector Towards(GroupCentre.X - OutFrame.Centre.X, GroupCentre.Y - OutFrame.Centre.Y, 0.0);
    const double Length = FMath::Sqrt(Towards.X * Towards.X + Towards.Y * Towards.Y);
    Towards = Length > 0.0001 ? Towards / Length : FVector(0.0, 0.0, 0.0);
    const FVector Normals[4] = {AxisX, AxisX * -1.0, AxisY, AxisY * -1.0};
    int32 Best = 0;
    // The largest dot product marks the wall that faces the group most directly. A group right at
    // the centre gives zero for all four, and the first one, along X, stays chosen.
    double BestDot = Normals[0].X * Towards.X + Normals[0].Y * Towards.Y;
    for (int32 Index = 1; Index < 4; ++Index)
    {
        const double Dot = Normals[Index].X * Towards.X + Normals[Index].Y * Towards.Y;
        if (Dot > BestDot)
        {
            BestDot = Dot;
            Best = Index;
        }
    }
    FVector Normal(Normals[Best].X, Normals[Best].Y, 0.0);
    const double NormalLength = FMath::Sqrt(Normal.X * Normal.X + Normal.Y * Normal.Y);
    Normal = NormalLength > 0.0001 ? Normal / NormalLength : FVector(1.0, 0.0, 0.0);
    OutFrame.Normal = Normal;
    OutFrame.Lateral = FVector(-Normal.Y, Normal.X, 0.0);
    // Indices 0 and 1 are the walls across X, so depth runs along X and width along Y; for the
    // other two it is the reverse.
    OutFrame.HalfDepth = float(Best < 2 ? HalfX : HalfY);
    OutFrame.HalfWidth = float(Best < 2 ? HalfY : HalfX);
    return OutFrame.HalfDepth > 1.f && OutFrame.HalfWidth > 1.f;
}

void UWasteAreaSubsystem::SetPropertyVacant(FName PropertyId, bool bVacant)
{
    // Returns early when nothing would change, because setting the dirty flag has the bins of
    // every property placed again.
    if (PropertyId.IsNone() || VacantProperties.Contains(PropertyId) == bVacant)
    {
        return;
    }
    if (bVacant)
    {
        VacantProperties.Add(PropertyId);
    }
    else
    {
        VacantProperties.Remove(PropertyId);
    }
    bBinRoundsDirty = true;
}

void UWasteAreaSubsystem::SetRivalProperties(const TSet<FName>& Properties)
{
    // Two sets of the same size are equal when one contains every member of the other. Comparing
    // them first avoids placing all the bins again when the same set is handed in repeatedly.
    bool bSame = Properties.Num() == RivalTakenProperties.Num();
    for (const FName& Id : Properties)
    {
        bSame = bSame && RivalTakenProperties.Contains(Id);
    }
    if (bSame)
    {
        return;
    }
    RivalTakenProperties = Properties;
    bBinRoundsDirty = true;
}

TArray<FString> UWasteAreaSubsystem::GetCollectionStatusLines() const
{
    TArray<FString> Lines;
    const UBinCollectionSettings* S = GetDefault<UBinCollectionSettings>();
    const int32 Row = GetCollectionDayIndex();
    if (Row < 0)
    {
        Lines.Add(TEXT("Collection day: off -- every bin is out"));
    }
    else
    {
        // A row that is not negative is known to be valid, as GetCollectionDayIndex returns
        // nothing else.
        const FBinCollectionDay& Day = S->Days[Row];
        FString Types;
        for (EWasteType Type : Day.WasteTypes)
        {
            if (!Types.IsEmpty())
            {
                Types += TEXT(", ");
            }
            Types += StaticEnum<EWasteType>()->GetDisplayNameTextByValue(int64(Type)).ToString();
        }
        if (Types.IsEmpty())
        {
            Types = TEXT("no collections");
        }
        Lines.Add(FString::Printf(TEXT("Collection day: %s%s: %s"), *Day.DayName,
                                  ForcedCollectionDay != -1 ? TEXT(" (forced)") : TEXT(""), *Types));
    }
    const EBinPropertyKind Kinds[3] = {EBinPropertyKind::House, EBinPropertyKind::Flats, EBinPropertyKind::Business};
    for (EBinPropertyKind Kind : Kinds)
    {
        TArray<FName> Ids;
        int32 OutCount = 0;
        int32 AwayCount = 0;
        for (const TWeakObjectPtr<AWasteBin>& Entry : Locations)
        {
            const AWasteBin* Bin = Entry.Get();
            if (!Bin || Bin->PropertyKind != Kind)
            {
                continue;
            }
            if (!Ids.Contains(Bin->PropertyId))
            {
                Ids.Add(Bin->PropertyId);
            }
            (Bin->bPutAway ? AwayCount : OutCount) += 1;
        }
        Lines.Add(FString::Printf(TEXT("  %s: %d properties, %d bins out, %d put away"),
                                  *StaticEnum<EBinPropertyKind>()->GetNameStringByValue(int64(Kind)), Ids.Num(), OutCount,
                                  AwayCount));
    }
    return Lines;
}

// ---- cleanup contracts ----

float UWasteAreaSubsystem::GetLocationWasteKg(const AWasteBin* Anchor) const
{
    // Counts the bins' contents and the litter that belongs to the location, since both make up
    // the amount a cleanup contract is based on.
    if (!Anchor)
    {
        return 0.f;
    }
    float Kg = Anchor->GetLocationTotalFillKg();
    for (const TWeakObjectPtr<AWasteLitter>& Entry : Anchor->LocationLitter)
    {
        if (const AWasteLitter* Piece = Entry.Get())
        {
            Kg += Piece->WeightKg;
        }
    }
    return Kg;
}

// Rises in a straight line from the minimum chance at the lowest dirtiness to the maximum at the
// full one. With the defaults, a dirtiness of 22 lies halfway between 4 and 40 and gives 0.525.
// The multiplier comes last, so the result can exceed 1, which makes the contract certain.
float UWasteAreaSubsystem::GetCleanupContractChance(float LocalDirtiness, float ChanceMultiplier)
{
    const UWasteAreaSettings* S = GetDefault<UWasteAreaSettings>();
    const float T = FMath::Clamp((LocalDirtiness - S->MinDirtinessForContract) /
                                     FMath::Max(S->FullChanceDirtiness - S->MinDirtinessForContract, 0.0001f),
                                 0.f, 1.f);
    return (S->MinContractChance + T * (S->MaxContractChance - S->MinContractChance)) * ChanceMultiplier;
}

float UWasteAreaSubsystem::GetCleanupRequirementKg(float WasteKg)
{
    const UWasteAreaSettings* S = GetDefault<UWasteAreaSettings>();
    // Asks for a share of the waste but at least the minimum, and the minimum itself is capped by
    // what is there. With the defaults 100 kg asks for 75, 12 kg for 10 and 6 kg for 6.
    return FMath::Max(FMath::Min(S->MinRequirementKg, WasteKg), S->RequirementFractionOfWaste * WasteKg);
}

void UWasteAreaSubsystem::OfferCleanupContracts(double Now)
{
    const UWasteAreaSettings* S = GetDefault<UWasteAreaSettings>();
    UFactoryContractSubsystem* Contracts = GetContractSubsystem();
    if (!S->bGenerateCleanupContracts || !Contracts)
    {
        return;
    }
    // Stale contracts go first, since they would otherwise take up places under the limit on
    // available contracts and block their location.
    RemoveStaleCleanupContracts(Contracts);
    for (const TWeakObjectPtr<AWasteBin>& Entry : TArray<TWeakObjectPtr<AWasteBin>>(Locations))
    {
        AWasteBin* Anchor = Entry.Get();
        if (!Anchor || !Anchor->bGenerateCleanupContracts || Anchor->ContractChanceMultiplier <= 0.f || Anchor->bPutAway)
        {
            continue;
        }
        if (Anchor->NextContractRollHours < 0.0)
        {
            // The first roll falls at a random point within one interval, so locations that appear
            // together do not all roll in the same update.
            Anchor->NextContractRollHours = Now + double(Anchor->GetBinRandom().FRand()) * S->ContractRollIntervalHours;
            continue;
        }
        if (Now < Anchor->NextContractRollHours)
        {
            continue;
        }
        // The next roll is set before the conditions are checked, so a location that fails them
        // waits a whole interval too. With the default of 2 hours that is 1.5 to 2.5 hours.
        Anchor->NextContractRollHours = Now + (0.75 + double(Anchor->GetBinRandom().FRand()) * 0.5) * S->ContractRollIntervalHours;
        if (Now < Anchor->ContractCooldownUntilHours || Anchor->LocalDirtiness < S->MinDirtinessForContract ||
            Contracts->HasOpenCleanupContractFor(Anchor) ||
            Contracts->GetAvailableCleanupContractCount() >= S->MaxAvailableCleanupContracts)
        {
            continue;
        }
        const float Chance = GetCleanupContractChance(Anchor->LocalDirtiness, Anchor->ContractChanceMultiplier);
        // A draw at or below the chance makes the contract.
        if (!(Chance < Anchor->GetBinRandom().FRand()))
        {
            CreateCleanupContract(Contracts, Anchor);
        }
    }
}

void UWasteAreaSubsystem::RemoveStaleCleanupContracts(UFactoryContractSubsystem* Contracts)
{
    if (!Contracts)
    {
        return;
    }
    const float Fraction = GetDefault<UWasteAreaSettings>()->StaleContractWasteFraction;
    TArray<int32> Stale;
    for (const FFactoryContract& Contract : Contracts->AvailableContracts)
    {
        if (!Contract.bIsCleanupContract)
        {
            continue;
        }
        const AWasteBin* Target = Cast<AWasteBin>(Contract.CleanupTarget.Get());
        // Compares the waste still there with what the contract asks, converted from tons to
        // kilograms. With the default of 0.4, a contract for 75 kg goes once less than 30 kg is
        // left.
        if (!Target || Target->bPutAway ||
            GetLocationWasteKg(Target) < Contract.GetTotalRequiredTons() * 1000.f * Fraction)
        {
            Stale.Add(Contract.ContractId);
        }
    }
    // The ids are gathered first because removing a contract changes the array that the loop above
    // walks through.
    for (int32 Id : Stale)
    {
        Contracts->RemoveAvailableContract(Id);
    }
}

// Picks the problem that names a contract and selects its rewards. The tests run from combined
// problems down to plain full bins and the first match wins, so their order matters.
ECleanupProblem UWasteAreaSubsystem::ClassifyCleanupProblem(const AWasteBin* Anchor) const
{
    const UWasteAreaSettings* S = GetDefault<UWasteAreaSettings>();
    if (!Anchor)
    {
        return ECleanupProblem::BinsNeedEmptying;
    }
    TArray<AWasteBin*> Bins;
    Anchor->GetLocationBins(Bins);
    int32 F = 0;
    for (const AWasteBin* Bin : Bins)
    {
        F += WasteAreaIsFull(Bin) ? 1 : 0;
    }
    int32 L = 0;
    bool bSpilled = false;
    for (const TWeakObjectPtr<AWasteLitter>& Entry : Anchor->LocationLitter)
    {
        if (const AWasteLitter* Piece = Entry.Get())
        {
            ++L;
            bSpilled = bSpilled || Piece->bSpilledFromLocation;
        }
    }
    if (L >= S->LitterItemsForLitterCleanup && F >= S->FullBinsForMultipleFullBins)
    {
        return ECleanupProblem::AreaCleanup;
    }
    // Comes before the litter test, so with the defaults three pieces and one full bin count as
    // overflowing if any piece was spilled from the location, and as a litter cleanup if none was
    // and the location is not overflowing.
    if (Anchor->IsLocationOverflowing() || (bSpilled && F > 0))
    {
        return ECleanupProblem::OverflowingWaste;
    }
    if (L >= S->LitterItemsForLitterCleanup || (L > 0 && F == 0))
    {
        return ECleanupProblem::LitterCleanup;
    }
    // From here on at least one bin is full and there is little litter, so the kind of waste and
    // bin decides.
    if (F == 0)
    {
        return ECleanupProblem::BinsNeedEmptying;
    }
    switch (Anchor->WasteType)
    {
    case EWasteType::ElectronicWaste:
    case EWasteType::HazardousWaste:
    case EWasteType::ChemicalWaste:
    case EWasteType::ToxicWaste:
    case EWasteType::RadioactiveWaste:
        return ECleanupProblem::SpecialistWasteClearance;
    default:
        break;
    }
    if (Anchor->BinType == EWasteBinType::Specialist)
    {
        return ECleanupProblem::SpecialistWasteClearance;
    }
    if (Anchor->BinType == EWasteBinType::IndustrialWheelie || Anchor->WasteType == EWasteType::ConstructionWaste)
    {
        return ECleanupProblem::IndustrialWasteClearance;
    }
    if (Anchor->BinType == EWasteBinType::CommercialWheelie)
    {
        return ECleanupProblem::CommercialWasteAccumulation;
    }
    return F >= S->FullBinsForMultipleFullBins ? ECleanupProblem::MultipleFullBins : ECleanupProblem::BinsNeedEmptying;
}

// Builds the contract from the profile of the location's problem and the waste lying there now. It
// returns false and adds nothing when there is no profile for the problem or no waste to ask for.
bool UWasteAreaSubsystem::CreateCleanupContract(UFactoryContractSubsystem* Contracts, AWasteBin* Anchor)
{
    const UWasteAreaSettings* S = GetDefault<UWasteAreaSettings>();
    if (!Contracts || !Anchor)
    {
        return false;
    }
    const ECleanupProblem Problem = ClassifyCleanupProblem(Anchor);
    const FCleanupContractProfile* Profile =
        S->CleanupContractProfiles.FindByPredicate([Problem](const FCleanupContractProfile& P) { return P.Problem == Problem; });
    if (!Profile)
    {
        return false;
    }
    const float WasteKg = GetLocationWasteKg(Anchor);
    const float RequiredKg = GetCleanupRequirementKg(WasteKg);
    if (RequiredKg <= 0.0001f)
    {
        return false;
    }
    const float M = Anchor->ContractRewardMultiplier;
    FFactoryContract Contract;
    Contract.ContractId = 0;
    Contract.TemplateId = FName(TEXT("Cleanup"));
    Contract.ContractName = FString::Printf(TEXT("%s - %s"), *Profile->ContractName, *Anchor->GetLocationDisplayName().ToString());
    Contract.Tier = Profile->Tier;
    Contract.State = EContractState::Available;
    FContractObjective& Objective = Contract.Objectives.AddDefaulted_GetRef();
    Objective.CommodityId = FName(*FString::Printf(TEXT("Cleanup.%s"), *WasteAreaEnumName(Anchor->WasteType)));
    // Contracts count in tons, so 75 kg becomes 0.075.
    Objective.RequiredTons = RequiredKg * 0.001f;
    Objective.DeliveredTons = 0.f;
    Contract.ExpiryWorldTimeSeconds = 0.f;
    Contract.TimeLimitSeconds = Profile->TimeLimitSeconds;
    // The bin's multiplier scales the credits and the experience; reputation and the card chance
    // are taken from the profile unchanged.
    Contract.RewardCreditsPerTon = Profile->RewardCreditsPerTon * M;
    Contract.RewardEXP = Profile->RewardEXP * M;
    Contract.RewardReputation = Profile->RewardReputation;
    Contract.CardRewardChance = Profile->CardRewardChance;
    Contract.bOffersCardChoice = false;
    Contract.bIsCleanupContract = true;
    Contract.CleanupProblem = Problem;
    Contract.CleanupTarget = Anchor;
    Contract.bIsSpecial = false;
    Contract.FlatRewardCredits = Profile->FlatRewardCredits * M;
    Contract.bIsServiceContract = false;
    Contracts->AddExternalContract(Contract);
    return true;
}

void UWasteAreaSubsystem::HandleContractCompleted(const FFactoryContract& Contract)
{
    // Other contracts pass through this event as well and are ignored, as is a cleanup contract
    // whose bin has gone.
    AWasteBin* Target = Contract.bIsCleanupContract ? Cast<AWasteBin>(Contract.CleanupTarget.Get()) : nullptr;
    if (!Target)
    {
        return;
    }
    const UWasteAreaSettings* S = GetDefault<UWasteAreaSettings>();
    // Keeps the location from getting a new contract straight away, even if it is still dirty.
    Target->ContractCooldownUntilHours = GetGameHours() + S->ContractCooldownHours;
    const ECleanupProblem Problem = Contract.CleanupProblem;
    if (const FCleanupContractProfile* Profile =
            S->CleanupContractProfiles.FindByPredicate([Problem](const FCleanupContractProfile& P) { return P.Problem == Problem; }))
    {
        // Restored reputation is capped at 0, the best value a location can have. The next update
        // pulls it down again if dirt is left.
        Target->LocalReputation = FMath::Min(Target->LocalReputation + Profile->LocalReputationRestored, 0.f);
    }
}

void UWasteAreaSubsystem::HandleContractExpired(const FFactoryContract& Contract)
{
    if (AWasteBin* Target = Contract.bIsCleanupContract ? Cast<AWasteBin>(Contract.CleanupTarget.Get()) : nullptr)
    {
        // Expiry starts the same cooldown as completion but restores no reputation.
        Target->ContractCooldownUntilHours = GetGameHours() + GetDefault<UWasteAreaSettings>()->ContractCooldownHours;
    }
}

// ---- console ----

void UWasteAreaSubsystem::ShowMessage(const FString& Message, const FColor& Colour, float Seconds)
{
    if (GEngine)
    {
        GEngine->AddOnScreenDebugMessage(-1, Seconds, Colour, Message, true);
    }
    else
    {
        UE_LOG(LogKelpmoor, Display, TEXT("%s"), *Message);
    }
}

// Returns true when the command must stop, having told the player why. The console commands that
// change the simulation call it, as a client must not change it on its own.
bool UWasteAreaSubsystem::RefuseOnCrewClient(UWorld* World, const TCHAR* Command)
{
    if (!World || World->GetNetMode() != NM_Client)
    {
        return false;
    }
    ShowMessage(FString::Printf(TEXT("%s is not available in a crew session."), Command), FColor(255, 80, 80), 6.f);
    return true;
}

void UWasteAreaSubsystem::ConsoleAdvance(const TArray<FString>& Words, UWorld* World)
{
    UWasteAreaSubsystem* Areas = Get(World);
    if (!Areas || RefuseOnCrewClient(World, TEXT("Waste.Advance")))
    {
        return;
    }
    const float Hours = Words.Num() > 0 ? FCString::Atof(*Words[0]) : 24.f;
    // Called for its side effect: it looks up the day and night manager and stores it in
    // DayNightManager, which is read next. Without a manager the command does nothing.
    Areas->GetGameHours();
    if (ADayNightCycleManager* Manager = Areas->DayNightManager.Get())
    {
        Manager->AdvanceTimeByHours(Hours);
        ShowMessage(FString::Printf(TEXT("Waste.Advance: the clock moved on %.1f game hour(s)."), Hours), WasteAreaCyan, 12.f);
    }
}

void UWasteAreaSubsystem::ConsoleFill(const TArray<FString>& Words, UWorld* World)
{
    UWasteAreaSubsystem* Areas = Get(World);
    if (!Areas || RefuseOnCrewClient(World, TEXT("Waste.Fill")))
    {
        return;
    }
    // The argument is a percentage and is full when left out; 50 sets each bin to a fraction of
    // 0.5.
    const float Percent = Words.Num() > 0 ? FCString::Atof(*Words[0]) : 100.f;
    int32 Count = 0;
    TArray<AWasteBin*> Bins;
    for (const TWeakObjectPtr<AWasteBin>& Entry : Areas->Locations)
    {
        if (const AWasteBin* Anchor = Entry.Get())
        {
            Anchor->GetLocationBins(Bins);
            for (AWasteBin* Bin : Bins)
            {
                Bin->SetFillFraction(Percent * 0.01f);
                ++Count;
            }
        }
    }
    ShowMessage(FString::Printf(TEXT("Waste.Fill: %d bin(s) set to %.0f%%."), Count, Percent), WasteAreaCyan, 12.f);
}

void UWasteAreaSubsystem::ConsoleRefill(const TArray<FString>& Words, UWorld* World)
{
    UWasteAreaSubsystem* Areas = Get(World);
    if (!Areas || RefuseOnCrewClient(World, TEXT("Waste.Refill")))
    {
        return;
    }
    Areas->GetGameHours();
    int32 Count = 0;
    // Runs over a copy for the same reason as UpdateLocations: a refill may change Locations.
    for (const TWeakObjectPtr<AWasteBin>& Entry : TArray<TWeakObjectPtr<AWasteBin>>(Areas->Locations))
    {
        if (AWasteBin* Anchor = Entry.Get())
        {
            Anchor->RefillEvent();
            ++Count;
        }
    }
    ShowMessage(FString::Printf(TEXT("Waste.Refill: one refill at %d location(s)."), Count), WasteAreaCyan, 12.f);
}

void UWasteAreaSubsystem::ConsoleResetBins(const TArray<FString>& Words, UWorld* World)
{
    UWasteAreaSubsystem* Areas = Get(World);
    if (!Areas || RefuseOnCrewClient(World, TEXT("Waste.ResetBins")))
    {
        return;
    }
    Areas->QueueBinResets();
    // The number is the length of the whole queue, so bins still waiting from an earlier reset are
    // included.
    ShowMessage(FString::Printf(TEXT("Waste.ResetBins: %d bin(s) going back to their spots."), Areas->BinResetQueue.Num()),
                WasteAreaCyan, 12.f);
}

void UWasteAreaSubsystem::ConsoleDump(const TArray<FString>& Words, UWorld* World)
{
    UWasteAreaSubsystem* Areas = Get(World);
    if (!Areas)
    {
        return;
    }
    const double Now = Areas->GetGameHours();
    UFactoryContractSubsystem* Contracts = Areas->GetContractSubsystem();
    TArray<const AWasteBin*> Anchors;
    for (const TWeakObjectPtr<AWasteBin>& Entry : Areas->Locations)
    {
        if (const AWasteBin* Anchor = Entry.Get())
        {
            Anchors.Add(Anchor);
        }
    }
    ShowMessage(FString::Printf(TEXT("Waste areas: %d location(s), game hour %.1f (day %d)"), Anchors.Num(), Now,
                                int32(FMath::FloorToDouble(Now / 24.0)) + 1),
                WasteAreaCyan, 12.f);
    for (const AWasteBin* Anchor : Anchors)
    {
        // An open contract is reported ahead of a cooldown, since a location may have both.
        const TCHAR* ContractState = Contracts && Contracts->HasOpenCleanupContractFor(Anchor) ? TEXT("has open contract")
                                     : Now < Anchor->ContractCooldownUntilHours                 ? TEXT("on contract cooldown")
                                                                                                : TEXT("no contract");
        const int32 Count = Anchor->GetLocationBinCount();
        ShowMessage(FString::Printf(TEXT("%s [%s] bins %d/%d fill %.0f/%.0f kg | litter %d | dirt %.1f rep %.1f | next refill in %.1fh | %s"),
                                    *Anchor->GetLocationDisplayName().ToString(), *WasteAreaEnumName(Anchor->WasteType), Count,
                                    Anchor->MaxBinCount, Anchor->GetLocationTotalFillKg(), float(Count) * Anchor->MaxCapacityKg,
                                    Anchor->LocationLitter.Num(), Anchor->LocalDirtiness, Anchor->LocalReputation,
                                    FMath::Max(Anchor->NextRefillHours - Now, 0.0), ContractState),
                    WasteAreaYellow, 12.f);
    }
}

void UWasteAreaSubsystem::ConsoleContract(const TArray<FString>& Words, UWorld* World)
{
    UWasteAreaSubsystem* Areas = Get(World);
    if (!Areas || RefuseOnCrewClient(World, TEXT("Waste.Contract")))
    {
        return;
    }
    UFactoryContractSubsystem* Contracts = Areas->GetContractSubsystem();
    if (!Contracts || Areas->Locations.Num() == 0)
    {
        return;
    }
    // Picks the dirtiest location without an open contract and offers one at once. The chance, the
    // minimum dirtiness, the cooldown and the limit on available contracts are not asked, but
    // CreateCleanupContract still needs a profile and some waste.
    AWasteBin* Dirtiest = nullptr;
    for (const TWeakObjectPtr<AWasteBin>& Entry : Areas->Locations)
    {
        AWasteBin* Anchor = Entry.Get();
        if (Anchor && !Contracts->HasOpenCleanupContractFor(Anchor) &&
            (!Dirtiest || Anchor->LocalDirtiness > Dirtiest->LocalDirtiness))
        {
            Dirtiest = Anchor;
        }
    }
    if (Dirtiest && Areas->CreateCleanupContract(Contracts, Dirtiest))
    {
        ShowMessage(FString::Printf(TEXT("Waste.Contract: a cleanup contract is offered for %s."),
                                    *Dirtiest->GetLocationDisplayName().ToString()),
                    WasteAreaCyan, 12.f);
    }
}

void UWasteAreaSubsystem::ConsoleCollectionDay(const TArray<FString>& Words, UWorld* World)
{
    UWasteAreaSubsystem* Areas = Get(World);
    if (!Areas || RefuseOnCrewClient(World, TEXT("Collection.Day")))
    {
        return;
    }
    const UBinCollectionSettings* S = GetDefault<UBinCollectionSettings>();
    // A number is taken as a row counted from 0, and other text as the start of a day's name, so
    // "mon" would match a row named Monday. No word, "clock" or a day that does not exist gives
    // -1, which hands the choice back to the game clock.
    int32 Row = -1;
    const FString Word = Words.Num() > 0 ? Words[0] : FString();
    if (!Word.IsEmpty() && !Word.Equals(TEXT("clock"), ESearchCase::IgnoreCase))
    {
        if (Word.IsNumeric())
        {
            Row = FCString::Atoi(*Word);
        }
        else
        {
            Row = S->Days.IndexOfByPredicate(
                [&Word](const FBinCollectionDay& Day) { return Day.DayName.StartsWith(Word, ESearchCase::IgnoreCase); });
        }
    }
    Areas->ForcedCollectionDay = S->Days.IsValidIndex(Row) ? Row : -1;
    // Placing the bins right away, instead of on the next tick, lets the status printed below show
    // the new day's numbers.
    Areas->bBinRoundsDirty = true;
    Areas->RefreshBinRounds();
    ConsoleCollectionStatus(Words, World);
}

void UWasteAreaSubsystem::ConsoleCollectionStatus(const TArray<FString>& Words, UWorld* World)
{
    if (const UWasteAreaSubsystem* Areas = Get(World))
    {
        for (const FString& Line : Areas->GetCollectionStatusLines())
        {
            ShowMessage(Line, WasteAreaCyan, 12.f);
        }
    }
}
