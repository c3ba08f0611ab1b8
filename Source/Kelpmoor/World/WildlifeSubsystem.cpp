/*
 * Keeps gulls and a fox around the first player's pawn, timed by the game hours of the waste area
 * subsystem. Tick runs separate timers for the search for gull sites, the one-second gull update
 * and the fox roll. The gull update tops up the flocks in gull time and otherwise sends them off.
 * Site flocks are keyed by index into GullSites, so that list must keep its order while flocks
 * exist. Gulls are held by weak pointers, and each update prunes dead entries before it counts.
 * The console commands call the same functions without waiting for the timers.
 */
#include "Kelpmoor/World/WildlifeSubsystem.h"

#include <cmath>

#include "Engine/Audio/SoundAttenuation.h"
#include "Engine/Core/Logging.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/ActorSpawnParameters.h"
#include "Engine/Framework/Engine.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/RadioChatterSubsystem.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Sites/ProcessingFacilityBase.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/FoxActor.h"
#include "Kelpmoor/World/GullActor.h"
#include "Kelpmoor/World/WildlifeSettings.h"
#include "Kelpmoor/World/WildlifeShapePart.h"

KP_IMPLEMENT_CLASS(UWildlifeSubsystem)

UWildlifeSubsystem* UWildlifeSubsystem::Get(const UObject* WorldContext)
{
    return UWorld::GetSubsystem<UWildlifeSubsystem>(WorldContext ? WorldContext->GetWorld() : nullptr);
}

// Limits the subsystem to game worlds, so Get can return null elsewhere and the console commands
// check its result.
bool UWildlifeSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
    const UWorld* World = Cast<UWorld>(Outer);
    return World && World->IsGameWorld();
}

void UWildlifeSubsystem::Deinitialize()
{
    SiteGulls.Empty();
    TruckGulls.Empty();
    Foxes.Empty();
    Super::Deinitialize();
}

USoundAttenuation* UWildlifeSubsystem::GetWildlifeAttenuation()
{
    // Made once and kept for the rest of the run (it has no outer that could take it away).
    static USoundAttenuation* Attenuation = [] {
        USoundAttenuation* Made = NewObject<USoundAttenuation>(nullptr, FName("WildlifeAttenuation"));
        Made->Attenuation.bAttenuate = true;
        Made->Attenuation.bSpatialize = true;
        Made->Attenuation.AttenuationShapeExtents = FVector(400.0, 0.0, 0.0);
        Made->Attenuation.FalloffDistance = 5000.f;
        return Made;
    }();
    return Attenuation;
}

// ---- Time ----------------------------------------------------------------------------------------------

double UWildlifeSubsystem::GetHourOfDay() const
{
    // Game hours keep counting past a day, so 49.5 becomes 1.5. Without the waste area subsystem
    // the result is -1, which IsInWindow rejects, so it is then neither gull nor fox time.
    const UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this);
    if (!Areas) return -1.0;
    return FMath::Fmod(Areas->GetGameHours(), 24.0);
}

bool UWildlifeSubsystem::IsInWindow(double Hour, double Start, double End)
{
    // The start is inside the window and the end is not. An end before the start means the window
    // passes midnight: with 21 to 5, hour 23 passes the first test, 3 the second, and 12 neither.
    // Equal start and end give an empty window.
    if (Hour < 0.0) return false;
    if (End < Start) return Hour >= Start || Hour < End;
    return Hour >= Start && Hour < End;
}

bool UWildlifeSubsystem::IsGullTime(bool bIncludeDusk) const
{
    const UWildlifeSettings* S = GetDefault<UWildlifeSettings>();
    // With the defaults the day ends at 19 including dusk and at 18.85 without it. Between the
    // two, IsGullTime(false) is already false while IsGullTime(true) still holds, which Tick reads
    // as the time to fly away.
    const double End = bIncludeDusk ? S->GullDayEndHour : S->GullDayEndHour - S->GullDuskLeaveHours;
    return IsInWindow(GetHourOfDay(), S->GullDayStartHour, End);
}

bool UWildlifeSubsystem::IsFoxTime() const
{
    const UWildlifeSettings* S = GetDefault<UWildlifeSettings>();
    return IsInWindow(GetHourOfDay(), S->FoxStartHour, S->FoxEndHour);
}

// ---- Tick ----------------------------------------------------------------------------------------------

void UWildlifeSubsystem::Tick(float DeltaTime)
{
    const UWildlifeSettings* S = GetDefault<UWildlifeSettings>();
    UWorld* World = GetWorld();
    APawn* Pawn = UGameplayStatics::GetPlayerPawn(this, 0);
    // Leaving here also stops all the timers, so they go on from where they stood once the
    // conditions hold again.
    if (!S->bEnableWildlife || !World || !Pawn || KPCoop::ShouldHideAmbientAI(World)) return;

    // The world is searched every 10 seconds only until a site turns up; after that the list is
    // not rebuilt, which keeps the indices used by SiteGulls valid.
    if (!bHasGullSites)
    {
        SiteRescanSeconds -= DeltaTime;
        if (SiteRescanSeconds <= 0.f)
        {
            SiteRescanSeconds = 10.f;
            RescanGullSites();
        }
    }

    GullUpdateSeconds -= DeltaTime;
    if (GullUpdateSeconds <= 0.f)
    {
        GullUpdateSeconds = 1.f;
        if (IsGullTime(false))
        {
            UpdateSiteGulls(Pawn->GetActorLocation());
            UpdateTruckGulls(Pawn);
        }
        else
        {
            // In the dusk slice the gulls fly off by themselves; at any other hour outside gull
            // time they are removed at once.
            DismissGulls(!IsGullTime(true));
        }
    }

    // Runs backwards because RemoveAt shifts the later entries down. It comes before the roll, so
    // a fox that finished this frame no longer blocks a new one.
    for (int32 I = Foxes.Num() - 1; I >= 0; --I)
    {
        AFoxActor* Fox = Foxes[I].Get();
        if (!Fox)
        {
            Foxes.RemoveAt(I);
        }
        else if (Fox->bFinished)
        {
            Fox->Destroy();
            Foxes.RemoveAt(I);
        }
    }

    FoxRollAccumulator += DeltaTime;
    if (FoxRollAccumulator >= S->FoxRollSeconds)
    {
        // The timer restarts whatever the outcome. A failed chance, or a SpawnFox that finds no
        // suitable bin, waits for the next full interval.
        FoxRollAccumulator = 0.f;
        if (Foxes.IsEmpty() && IsFoxTime() && FMath::FRand() < S->FoxChance) SpawnFox();
    }
}

// ---- Gulls ---------------------------------------------------------------------------------------------

void UWildlifeSubsystem::RescanGullSites()
{
    GullSites.Reset();
    UWorld* World = GetWorld();
    if (!World) return;
    for (TActorIterator<AHaulageDestination> It(World); It; ++It)
        if (It->GetDestinationType() == EHaulageDestinationType::WasteCentre) GullSites.Add(It->GetActorLocation());
    // Without a waste centre, sites are derived from clusters of haulable drop-off containers,
    // leaving out site skips, processing facilities and points owned by a haulage destination.
    if (GullSites.IsEmpty())
    {
        TArray<FVector> Points;
        for (TActorIterator<AWasteDropOffPointBase> It(World); It; ++It)
        {
            const AWasteDropOffPointBase* Point = *It;
            if (!Point->bHaulableContainer || Point->bIsSiteSkip || Point->IsA<AProcessingFacilityBase>()) continue;
            if (Cast<AHaulageDestination>(Point->GetOwner())) continue;
            Points.Add(Point->GetActorLocation());
        }
        TArray<bool> Taken;
        Taken.Init(false, Points.Num());
        for (int32 I = 0; I < Points.Num(); ++I)
        {
            if (Taken[I]) continue;
            FVector Sum = FVector::ZeroVector;
            int32 Count = 0;
            for (int32 J = I; J < Points.Num(); ++J)
            {
                // 3.6e7 is 6000 cm squared. Distance is measured from the cluster's first point,
                // not from its nearest member: with points at 0, 5000 and 10000 on a line, the
                // first two form a cluster and the third stays out.
                if (Taken[J] || FVector::DistSquared2D(Points[I], Points[J]) >= 3.6e7) continue;
                Taken[J] = true;
                Sum += Points[J];
                ++Count;
            }
            // J starts at I, so each point counts itself; a lone container has a count of 1 and
            // makes no site. The site lies at the average of its members.
            if (Count >= 2) GullSites.Add(Sum / double(Count));
        }
    }
    bHasGullSites = !GullSites.IsEmpty();
}

// Site gulls get a fixed Home and no Follow; truck gulls get the van as Follow and a zero Home.
// Returns null if the spawn fails, and the callers' fill loops must stop on that.
AGullActor* UWildlifeSubsystem::SpawnGull(const FVector& At, const FVector& Home, AActor* Follow, float Radius, float Height, float Speed)
{
    UWorld* World = GetWorld();
    if (!World) return nullptr;
    FActorSpawnParameters Params;
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    AGullActor* Gull = World->SpawnActor<AGullActor>(At, FRotator::ZeroRotator, Params);
    if (Gull) Gull->InitFlight(Home, Follow, Radius, Height, Speed);
    return Gull;
}

void UWildlifeSubsystem::UpdateSiteGulls(const FVector& VehicleLocation)
{
    const UWildlifeSettings* S = GetDefault<UWildlifeSettings>();
    for (int32 Site = 0; Site < GullSites.Num(); ++Site)
    {
        TArray<TWeakObjectPtr<AGullActor>>& Gulls = SiteGulls.FindOrAdd(Site);
        Gulls.RemoveAll([](const TWeakObjectPtr<AGullActor>& G) { return !G.IsValid(); });
        const FVector& At = GullSites[Site];
        const double D = FVector::Dist2D(At, VehicleLocation);
        // Gulls are added below the range but removed only beyond 1.3 times it, so driving along
        // the edge doesn't make them flicker. With 30000 cm, a vehicle at 35000 leaves the flock
        // as it is, and one past 39000 clears it.
        if (D < S->GullSiteRangeCm)
        {
            while (Gulls.Num() < S->GullsPerWasteCentre)
            {
                const FVector Spawn(At.X + FMath::FRandRange(-3000.f, 3000.f), At.Y + FMath::FRandRange(-3000.f, 3000.f), At.Z + 2500.0);
                const float Radius = 1200.f + FMath::FRand() * 2000.f;
                const float Height = 1200.f + FMath::FRand() * 1200.f;
                float Speed = 12.f + FMath::FRand() * 12.f;
                if (FMath::FRand() < 0.5f) Speed = -Speed;
                AGullActor* Gull = SpawnGull(Spawn, At, nullptr, Radius, Height, Speed);
                // Without this break a failing spawn would loop forever, since the count would
                // never grow.
                if (!Gull) break;
                Gulls.Add(Gull);
            }
        }
        else if (D > 1.3 * S->GullSiteRangeCm)
        {
            for (const TWeakObjectPtr<AGullActor>& G : Gulls)
                if (AGullActor* Gull = G.Get()) Gull->Destroy();
            Gulls.Reset();
        }
    }
}

void UWildlifeSubsystem::UpdateTruckGulls(APawn* Pawn)
{
    const UWildlifeSettings* S = GetDefault<UWildlifeSettings>();
    TruckGulls.RemoveAll([](const TWeakObjectPtr<AGullActor>& G) { return !G.IsValid(); });
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Pawn);
    float Fill = 0.f;
    // Fill is cargo weight over payload, the gross limit less the van's own mass: 900 kg of cargo
    // with limits of 3500 and 2500 gives 0.9. The floor of 1 kg prevents division by zero. A pawn
    // that is not a van keeps 0, which sends a flock away.
    if (Van && Van->CollectionSphere && Van->VanMovement)
        Fill = Van->CollectionSphere->GetTotalCargoWeightKg() /
               FMath::Max(Van->VanMovement->GetMaxGrossVehicleWeightKg() - Van->VanMovement->VehicleMassKg, 1.f);
    // Two thresholds keep the flock steady: with the defaults it arrives at 0.9 and stays until
    // the load drops below 0.75, so 0.8 changes nothing either way.
    if (bTruckGullsActive && Fill < S->FullTruckLeaveFill)
    {
        bTruckGullsActive = false;
        for (const TWeakObjectPtr<AGullActor>& G : TruckGulls)
            if (AGullActor* Gull = G.Get()) Gull->Leave();
        // Departing gulls are dropped from the list at once, so they don't count toward a new
        // flock.
        TruckGulls.Reset();
    }
    else if (!bTruckGullsActive && Fill >= S->FullTruckFill)
    {
        bTruckGullsActive = true;
    }
    if (!bTruckGullsActive || !Van) return;
    const FVector At = Van->GetActorLocation();
    while (TruckGulls.Num() < S->GullsAroundFullTruck)
    {
        const FVector Spawn(At.X + FMath::FRandRange(-4000.f, 4000.f), At.Y + FMath::FRandRange(-4000.f, 4000.f), At.Z + 2500.0);
        const float Radius = 450.f + FMath::FRand() * 450.f;
        const float Height = 550.f + FMath::FRand() * 350.f;
        float Speed = 35.f + FMath::FRand() * 25.f;
        if (FMath::FRand() < 0.5f) Speed = -Speed;
        AGullActor* Gull = SpawnGull(Spawn, FVector::ZeroVector, Van, Radius, Height, Speed);
        if (!Gull) break;
        TruckGulls.Add(Gull);
    }
}

void UWildlifeSubsystem::DismissGulls(bool bImmediate)
{
    auto Send = [bImmediate](TArray<TWeakObjectPtr<AGullActor>>& Gulls) {
        for (const TWeakObjectPtr<AGullActor>& G : Gulls)
            if (AGullActor* Gull = G.Get())
            {
                if (bImmediate) Gull->Destroy();
                else Gull->Leave();
            }
        Gulls.Reset();
    };
    for (auto& Entry : SiteGulls) Send(Entry.Value);
    Send(TruckGulls);
    // Clearing the flag means a van at 0.8 gets no gulls back the next morning until it reaches
    // 0.9 again.
    bTruckGullsActive = false;
    if (!bImmediate) return;
    if (UWorld* World = GetWorld())
    {
        // This sweep also catches gulls that were told to leave earlier and are in no list any
        // more. They are gathered first so that nothing is destroyed while the iterator is
        // running.
        TArray<AGullActor*> All;
        for (TActorIterator<AGullActor> It(World); It; ++It) All.Add(*It);
        for (AGullActor* Gull : All) Gull->Destroy();
    }
}

// ---- Fox -----------------------------------------------------------------------------------------------

bool UWildlifeSubsystem::SpawnFox()
{
    UWorld* World = GetWorld();
    APawn* Pawn = UGameplayStatics::GetPlayerPawn(this, 0);
    const UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this);
    if (!World || !Pawn || !Areas) return false;
    const UWildlifeSettings* S = GetDefault<UWildlifeSettings>();
    const FVector Vehicle = Pawn->GetActorLocation();
    TArray<AWasteBin*> Candidates;
    for (const TWeakObjectPtr<AWasteBin>& Entry : Areas->GetBins())
    {
        AWasteBin* Bin = Entry.Get();
        // The bin must stand at its home place and have a real capacity, which also protects the
        // division on the next line. It must then be at least a fifth full to be chosen.
        if (!Bin || Bin->bPutAway || Bin->IsAwayFromHome() || Bin->MaxCapacityKg <= 0.0001f) continue;
        if (FMath::Clamp(Bin->CurrentFillKg / Bin->MaxCapacityKg, 0.f, 1.f) < 0.2f) continue;
        const double D = FVector::Dist2D(Bin->GetActorLocation(), Vehicle);
        if (D < S->FoxMinDistanceCm || D > S->FoxMaxDistanceCm) continue;
        Candidates.AddUnique(Bin);
    }
    if (Candidates.IsEmpty()) return false;
    AWasteBin* Bin = Candidates[FMath::RandRange(0, Candidates.Num() - 1)];
    const FVector BinAt = Bin->GetActorLocation();
    // The fox starts 12 m from the bin on the side away from the vehicle, turned by up to 60
    // degrees. With the vehicle at (0, 0) and the bin at (5000, 0), no turn gives (6200, 0) and 60
    // degrees gives about (5600, 1039).
    const FVector Direction = FVector(BinAt.X - Vehicle.X, BinAt.Y - Vehicle.Y, 0.0).GetSafeNormal();
    const double Turn = FMath::DegreesToRadians(double(FMath::FRandRange(-60.f, 60.f)));
    const FVector Turned(Direction.X * std::cos(Turn) - Direction.Y * std::sin(Turn), Direction.X * std::sin(Turn) + Direction.Y * std::cos(Turn), 0.0);
    const FVector At = BinAt + Turned * 1200.0;
    FActorSpawnParameters Params;
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    AFoxActor* Fox = World->SpawnActor<AFoxActor>(At, (-Direction).Rotation(), Params);
    if (!Fox) return false;
    // The target and state are set only after the spawn, so the fox's own start-up code can't rely
    // on them.
    Fox->TargetBin = Bin;
    Fox->State = EFoxState::Approach;
    Fox->StateSeconds = 0.f;
    Foxes.Add(Fox);
    if (URadioChatterSubsystem* Chatter = URadioChatterSubsystem::Get(this)) Chatter->TriggerLine(ERadioTrigger::Fox, false);
    return true;
}

// ---- Console -------------------------------------------------------------------------------------------

void UWildlifeSubsystem::AddTestGullSite()
{
    const APawn* Pawn = UGameplayStatics::GetPlayerPawn(this, 0);
    if (!Pawn) return;
    // The real sites are searched for first, because setting the flag below ends Tick's search,
    // and a later rescan would clear the added site.
    if (!bHasGullSites) RescanGullSites();
    GullSites.Add(Pawn->GetActorLocation());
    bHasGullSites = true;
}

FString UWildlifeSubsystem::GetStatusLine() const
{
    // Site and truck counts cover the tracked gulls, while the actor count covers the whole world,
    // so gulls still flying away appear only in the latter. An hour of -1.00 means there is no
    // game clock.
    int32 SiteCount = 0;
    for (const auto& Entry : SiteGulls) SiteCount += Entry.Value.Num();
    int32 Actors = 0;
    if (UWorld* World = GetWorld())
        for (TActorIterator<AGullActor> It(World); It; ++It) ++Actors;
    return FString::Printf(TEXT("Wildlife: %.2f h, %d waste centre(s), %d site gulls, %d truck gulls, %d gull actors, %d fox(es), gull time: %s, fox time: %s"),
                           GetHourOfDay(), GullSites.Num(), SiteCount, TruckGulls.Num(), Actors, Foxes.Num(),
                           IsGullTime(false) ? TEXT("yes") : TEXT("no"), IsFoxTime() ? TEXT("yes") : TEXT("no"));
}

void UWildlifeSubsystem::ReportStatus() const
{
    // Key -1 adds a new message each time instead of replacing an earlier one.
    if (GEngine) GEngine->AddOnScreenDebugMessage(-1, 6.f, FColor(0, 255, 0), GetStatusLine());
}

namespace {
// The commands that change the world are the host's in a crew session.
bool WildlifeHostOnly(UWorld* World, const TCHAR* Command)
{
    // World is used unchecked, so callers test it for null first.
    if (!World->IsNetMode(NM_Client)) return true;
    UE_LOG(LogKelpmoor, Display, TEXT("%s: only the host can do that"), Command);
    return false;
}
} // namespace

void UWildlifeSubsystem::ConsoleFox(const TArray<FString>& Words, UWorld* World)
{
    // Skips the fox hours, the chance and the one-fox limit, but SpawnFox still needs a suitable
    // bin in range.
    if (!World || !WildlifeHostOnly(World, TEXT("Wildlife.Fox"))) return;
    if (UWildlifeSubsystem* Wildlife = Get(World)) Wildlife->SpawnFox();
}

void UWildlifeSubsystem::ConsoleStatus(const TArray<FString>& Words, UWorld* World)
{
    // Reads only, so crew members may use it too.
    if (const UWildlifeSubsystem* Wildlife = Get(World)) Wildlife->ReportStatus();
}

void UWildlifeSubsystem::ConsoleTestFlock(const TArray<FString>& Words, UWorld* World)
{
    if (!World || !WildlifeHostOnly(World, TEXT("Wildlife.TestFlock"))) return;
    // The gulls don't appear here; the next gull update fills the new site, and only during gull
    // time.
    if (UWildlifeSubsystem* Wildlife = Get(World)) Wildlife->AddTestGullSite();
}
