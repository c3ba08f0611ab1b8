/*
 * Puts traffic cars on the road network and keeps ground heights for points of their routes. World
 * start and a console command both end in SpawnTraffic, which draws random road spots and drops
 * those too near players, pawns or other cars. The starting batch first waits, by timer, for a
 * network that has pieces. Cars also register here through weak pointers, but spacing is measured
 * from the cars found in the world, not from that list.
 */
#include "Kelpmoor/World/TrafficSpawnSubsystem.h"

#include <cmath>
#include <limits>

#include "Engine/Core/Logging.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Math/RandomStream.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/ActorSpawnParameters.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerStart.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Physics/PrimitiveComponent.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"
#include "Kelpmoor/World/TrafficCar.h"
#include "Kelpmoor/World/TrafficSettings.h"

KP_IMPLEMENT_CLASS(UTrafficSpawnSubsystem)

UTrafficSpawnSubsystem* UTrafficSpawnSubsystem::Get(const UObject* WorldContext)
{
    return UWorld::GetSubsystem<UTrafficSpawnSubsystem>(WorldContext ? WorldContext->GetWorld() : nullptr);
}

bool UTrafficSpawnSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
    const UWorld* World = Cast<UWorld>(Outer);
    return World && (World->WorldType == EWorldType::Game || World->WorldType == EWorldType::PIE);
}

void UTrafficSpawnSubsystem::OnWorldBeginPlay(UWorld& InWorld)
{
    Super::OnWorldBeginPlay(InWorld);
    if (GetDefault<UTrafficSettings>()->bSpawnTrafficOnStart) TrySpawnBatch();
}

void UTrafficSpawnSubsystem::RegisterCar(ATrafficCar* Car)
{
    if (Car) Cars.AddUnique(Car);
}

void UTrafficSpawnSubsystem::UnregisterCar(ATrafficCar* Car)
{
    // Gone cars (weak pointers gone stale) leave with it.
    Cars.RemoveAll([Car](const TWeakObjectPtr<ATrafficCar>& Known) { return !Known.IsValid() || Known.Get() == Car; });
}

bool UTrafficSpawnSubsystem::FindRouteGround(const FVector& RoutePoint, float& OutZ)
{
    UWorld* World = GetWorld();
    // The world's road network, looked up once: it lives as long as this world's subsystems do.
    if (!GroundRoads) GroundRoads = URoadNetworkSubsystem::Get(World);
    const URoadNetworkSubsystem* Roads = GroundRoads;
    if (!World || !Roads) return false;
    // Kept heights belong to one build of the network; a new revision drops them all.
    if (RouteGroundRevision != Roads->BuildRevision)
    {
        RouteGround.Reset();
        RouteGroundRevision = Roads->BuildRevision;
    }
    if (const float* Known = RouteGround.Find(RoutePoint))
    {
        // NaN stands for a point already traced without usable ground, so a miss is remembered too
        // and not traced again.
        OutZ = *Known;
        return !std::isnan(*Known);
    }
    static const FCollisionQueryParams Params(FName("TrafficRouteGround"), false);
    FHitResult Hit;
    float Z = std::numeric_limits<float>::quiet_NaN();
    // The trace runs from 400 cm above the point to 800 cm below: for a point at height 100, from
    // 500 down to -700.
    if (World->LineTraceSingleByObjectType(Hit, RoutePoint + FVector(0, 0, 400), RoutePoint - FVector(0, 0, 800), FCollisionObjectQueryParams(ECC_WorldStatic),
                                           Params))
    {
        const UPrimitiveComponent* Ground = Hit.GetComponent();
        // Only ground that cannot move is kept, since a stored height would go stale under
        // anything movable.
        if (Ground && Ground->GetMobility() == EComponentMobility::Static) Z = float(Hit.ImpactPoint.Z);
    }
    // A full store is emptied whole, which bounds its size; points still in use are simply traced
    // again.
    if (RouteGround.Num() >= MaxRouteGround) RouteGround.Reset();
    RouteGround.Add(RoutePoint, Z);
    OutZ = Z;
    return !std::isnan(Z);
}

void UTrafficSpawnSubsystem::TrySpawnBatch()
{
    UWorld* World = GetWorld();
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(World);
    if (!World || !Roads || KPCoop::ShouldHideAmbientAI(World)) return;
    Roads->EnsureBuilt();
    if (Roads->Pieces.IsEmpty())
    {
        // An empty network stays dirty, so roads that come later are built on first use.
        Roads->bDirty = true;
        // Each failed try arms a single timer for the next, so the retries end when the counter
        // runs out.
        if (TrafficSpawnRetriesLeft-- > 0)
            World->GetTimerManager().SetTimer(TrafficSpawnRetryTimer, this, &UTrafficSpawnSubsystem::TrySpawnBatch, 2.f, false);
        return;
    }
    const UTrafficSettings* Settings = GetDefault<UTrafficSettings>();
    // Taking the smaller and larger of the two keeps the range valid even when the settings are
    // entered the wrong way round.
    const int32 Low = FMath::Min(Settings->MinSpawnCount, Settings->MaxSpawnCount);
    const int32 High = FMath::Max(Settings->MinSpawnCount, Settings->MaxSpawnCount);
    SpawnTraffic(FMath::RandRange(Low, High));
}

int32 UTrafficSpawnSubsystem::SpawnTraffic(int32 Count)
{
    LastSpawnAttempts = 0;
    UWorld* World = GetWorld();
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(World);
    if (!World || !Roads || Count <= 0 || KPCoop::ShouldHideAmbientAI(World)) return 0;
    Roads->EnsureBuilt();
    Count = FMath::Min(Count, MaxSpawnRequest);

    const UTrafficSettings* Settings = GetDefault<UTrafficSettings>();
    TArray<UClass*> Classes;
    for (const TSoftClassPtr<ATrafficCar>& Entry : Settings->SpawnClasses)
    {
        // A class not yet in memory is loaded here and blocks until done; entries that fail to
        // load or are no traffic car are left out.
        UClass* Class = Entry.IsValid() ? Entry.Get() : Entry.LoadSynchronous();
        if (Class && Class->IsChildOf(ATrafficCar::StaticClass())) Classes.Add(Class);
    }
    if (Classes.IsEmpty()) return 0;

    TArray<FVector> Clear;
    for (TActorIterator<APlayerStart> It(World); It; ++It) Clear.Add(It->GetActorLocation());
    for (TActorIterator<APawn> It(World); It; ++It) Clear.Add(It->GetActorLocation());
    // This local list hides the member of the same name. Accepted spots are added to it, so cars
    // of one batch keep their distance from each other too.
    TArray<FVector> Cars;
    for (TActorIterator<ATrafficCar> It(World); It; ++It) Cars.Add(It->GetActorLocation());

    FRandomStream Stream(int32(uint32(FPlatformTime::Cycles64() & 0xFFFFFFFFull)));
    // Squared limits spare a square root per comparison. At 4000 cm the limit is 16,000,000; a
    // spot 3000 by 2000 cm away gives 13,000,000 and is refused.
    const double Player2 = double(Settings->PlayerClearanceCm) * Settings->PlayerClearanceCm;
    const double Spacing2 = double(Settings->MinSpawnSpacingCm) * Settings->MinSpawnSpacingCm;
    auto TooNear = [](const TArray<FVector>& Places, const FVector& Spot, double Limit2) {
        return Places.ContainsByPredicate([&](const FVector& P) { return FVector::DistSquared2D(P, Spot) < Limit2; });
    };
    // At most 1000 cars are asked for, so the budget stays well inside an int.
    const int32 Budget = Count * 30;
    int32 Spawned = 0;
    for (int32 Attempt = 0; Attempt < Budget && Spawned < Count; ++Attempt)
    {
        FVector Spot;
        FRotator Rotation;
        ++LastSpawnAttempts;
        // Finding no road spot ends the batch, while a spot too near something only uses up one
        // attempt. Ten cars get 300 attempts, so a crowded map can yield fewer than asked for.
        if (!Roads->PickRandomRoadSpot(Stream, Spot, Rotation)) break;
        if (TooNear(Clear, Spot, Player2) || TooNear(Cars, Spot, Spacing2)) continue;
        // The fraction picks evenly among the loaded classes: 0.5 of 3 gives 1.5, so index 1. The
        // cap keeps the index in range should the product round up to the count.
        UClass* Class = Classes[FMath::Min(int32(Stream.GetFraction() * Classes.Num()), Classes.Num() - 1)];
        FActorSpawnParameters Params;
        // Clearance was already tested above, so the engine must not refuse the car for
        // overlapping something.
        Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
        if (!World->SpawnActor<ATrafficCar>(Class, Spot + FVector(0.0, 0.0, 50.0), Rotation, Params)) continue;
        Cars.Add(Spot);
        ++Spawned;
    }
    return Spawned;
}

void UTrafficSpawnSubsystem::ConsoleSpawn(const TArray<FString>& Words, UWorld* World)
{
    if (!World) return;
    if (World->IsNetMode(NM_Client))
    {
        UE_LOG(LogKelpmoor, Display, TEXT("Traffic.Spawn: only the host can do that"));
        return;
    }
    UTrafficSpawnSubsystem* Spawner = Get(World);
    if (!Spawner) return;
    int32 Count = 10;
    if (!Words.IsEmpty())
    {
        // Not a number reads as 0; a huge one as the most a request may ask.
        const FString& Word = Words[0];
        int64 Value = 0;
        bool bNegative = false;
        int32 I = 0;
        if (I < Word.Len() && (Word[I] == TEXT('-') || Word[I] == TEXT('+'))) bNegative = Word[I++] == TEXT('-');
        // Reading stops at the first character that is no digit, so "25x" gives 25. Capping after
        // every digit keeps a long number from overflowing, and SpawnTraffic then cuts it to the
        // maximum.
        for (; I < Word.Len() && Word[I] >= TEXT('0') && Word[I] <= TEXT('9'); ++I)
            Value = FMath::Min<int64>(Value * 10 + (Word[I] - TEXT('0')), int64(MaxSpawnRequest) + 1);
        // A negative number becomes 0, for which SpawnTraffic returns without spawning.
        Count = bNegative ? 0 : int32(Value);
    }
    const int32 Spawned = Spawner->SpawnTraffic(Count);
    UE_LOG(LogKelpmoor, Display, TEXT("Traffic.Spawn: spawned %d car(s)"), Spawned);
}
