/*
 * Keeps one truck in step across a session: the machine that drives it sends its state, the host
 * judges it and replicates what it accepts, and the other machines show it slightly in the past.
 * TickComponent picks the role each frame, SendStep for the driver and SmoothingStep for the rest.
 * LastAccepted is the host's reference for judging and for sending a driver back, Replicated
 * carries it to the clients, and Buffer holds the snapshots that smoothing draws from. Snapshots
 * are stamped with the host's clock, while the driver's own clock serves only to order and judge
 * that driver's states.
 */
#include "Kelpmoor/Coop/KPCoopVehicleSyncComponent.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Math/Quat.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/Controller.h"
#include "Engine/Framework/PlayerState.h"
#include "Engine/Framework/GameStateBase.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/PrimitiveComponent.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Coop/KPPlayerStateCoop.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Vehicle/InteractionSensorComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Kelpmoor/Vehicle/VehicleRecoveryComponent.h"
#include "Kelpmoor/Vehicle/VehicleSuspensionComponent.h"
#include "Kelpmoor/Vehicle/VehicleWearComponent.h"
#include "Kelpmoor/Vehicle/VehicleWheelAnimationComponent.h"

#include <algorithm>
#include <cmath>

KP_IMPLEMENT_CLASS(UKPCoopVehicleSyncComponent)
KP_IMPLEMENT_RPC(UKPCoopVehicleSyncComponent, ServerSendState, Server, Unreliable)
KP_IMPLEMENT_RPC(UKPCoopVehicleSyncComponent, ClientCorrect, Client, Reliable)
KP_IMPLEMENT_RPC(UKPCoopVehicleSyncComponent, ClientTeleport, Client, Reliable)

namespace
{
// km/h to cm/s.
constexpr double KPTruckSyncKmhToCms = 27.7778;

const UKPCoopSettings& KPTruckSyncSettings()
{
    return *GetDefault<UKPCoopSettings>();
}

// Wording shared by the log line and the note to the game mode; both accepting verdicts fall to
// the default.
const TCHAR* KPTruckSyncVerdictText(EKPTruckStateVerdict Verdict)
{
    switch (Verdict)
    {
    case EKPTruckStateVerdict::RejectTooFast: return TEXT("faster than any truck drives");
    case EKPTruckStateVerdict::RejectTeleport: return TEXT("a jump the host does not allow");
    case EKPTruckStateVerdict::RejectTimeTravel: return TEXT("older than the last accepted state");
    default: return TEXT("accepted");
    }
}
} // namespace

UKPCoopVehicleSyncComponent::UKPCoopVehicleSyncComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    PrimaryComponentTick.bStartWithTickEnabled = true;
    // After physics, so the driver sends the pose this frame's simulation produced rather than the
    // one before it.
    PrimaryComponentTick.TickGroup = TG_PostPhysics;
    SetIsReplicatedByDefault(true);
}

void UKPCoopVehicleSyncComponent::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    // The owning driver is skipped: its own simulation is ahead of anything the host could echo
    // back. Everyone else gets the state through OnRep_Replicated.
    DOREPLIFETIME_CONDITION_USING(UKPCoopVehicleSyncComponent, Replicated, COND_SkipOwner, OnRep_Replicated);
}

// Reading clears the mark, so one recovery jump is announced with a single state and later states
// are judged as ordinary driving.
bool UKPCoopVehicleSyncComponent::ConsumeTeleportMark()
{
    const bool bWasMarked = bRecoveryPending;
    bRecoveryPending = false;
    return bWasMarked;
}

// ---- Encodings and the host's verdict -----------------------------------------------------------------

int8 UKPCoopVehicleSyncComponent::EncodeSteer(float SteeringInput)
{
    // A non-finite input must not reach the integer cast, whose result would be undefined; it
    // counts as straight ahead. Otherwise 1.0 becomes 127 and 0.5 becomes 64 (63.5 rounded away
    // from zero). -128 is never produced, which keeps left and right symmetrical when
    // SmoothingStep divides by 127.
    if (!std::isfinite(SteeringInput)) return 0;
    const double Scaled = std::round(double(SteeringInput) * 127.0);
    return static_cast<int8>(FMath::Clamp(Scaled, -127.0, 127.0));
}

// One byte per wheel in quarter centimetres, with 0 reserved for a wheel in the air. A grounded
// wheel therefore gives at least 1, even at zero or non-finite compression. 3.2 cm becomes 13,
// read as 3.25 cm, and anything from 63.75 cm up becomes 255.
uint8 UKPCoopVehicleSyncComponent::EncodeWheel(bool bGrounded, float CompressionCm)
{
    if (!bGrounded) return 0;
    const double Quarters = std::isfinite(CompressionCm) ? std::round(double(CompressionCm) * 4.0) : 1.0;
    return static_cast<uint8>(FMath::Clamp(Quarters, 1.0, 255.0));
}

// Depends only on its arguments and changes nothing, so the caller does all bookkeeping. Plain
// driving is tested first; only a longer move is looked at as a recovery or told apart as too fast
// or a teleport.
EKPTruckStateVerdict UKPCoopVehicleSyncComponent::JudgeState(const FVerdictInput& Known, double Now, const FVector& Location,
                                                             double ClientTime, bool bRecovery, const UKPCoopSettings& Settings)
{
    const double MaxSpeed = double(Settings.MaxTruckSpeedKmh) * KPTruckSyncKmhToCms;
    const double Allowance = Settings.RecoveryTeleportAllowanceCm;
    // With no earlier state there is no time span to measure a speed over, so the first one only
    // has to lie within the recovery allowance of where the host has the truck.
    if (!Known.bHasAccepted)
    {
        return FVector::Dist(Location, Known.CurrentLocation) <= Allowance ? EKPTruckStateVerdict::Accept
                                                                          : EKPTruckStateVerdict::RejectTeleport;
    }
    // Time is taken from the driver's clock, which is free of network jitter. A negative
    // LastClientTime means no driver time is known, as after a placement by the host, and the
    // host's clock stands in.
    const double Elapsed = Known.LastClientTime >= 0.0 ? ClientTime - Known.LastClientTime : Now - Known.LastServerTime;
    if (Elapsed < 0.0) return EKPTruckStateVerdict::RejectTimeTravel;
    const double Distance = FVector::Dist(Location, Known.LastLocation);
    // The driver's clock may not claim much more time than the host saw pass. If the driver claims
    // 1 s but the host saw 0.1 s, 0.175 s counts, which at 190 km/h allows about 924 cm plus the
    // 400 cm tolerance. The fixed 0.05 s lets two states sent one 20 Hz interval apart arrive in
    // the same host frame.
    const double AllowedTime = FMath::Min(Elapsed, FMath::Max(Now - Known.LastServerTime, 0.0) * 1.25 + 0.05);
    if (Distance <= AllowedTime * MaxSpeed + Settings.MoveToleranceCm) return EKPTruckStateVerdict::Accept;
    // Reached only by moves too long for driving, so a marked state that fits the speed limit is
    // accepted normally and does not start the recovery cooldown.
    if (bRecovery)
    {
        const bool bTooSoon = Now - Known.LastRecoveryTime < Settings.RecoveryCooldownSeconds;
        return Distance > Allowance || bTooSoon ? EKPTruckStateVerdict::RejectTeleport : EKPTruckStateVerdict::AcceptRecovery;
    }
    // The distinction matters to ServerSendState: only RejectTooFast gets a second look over a
    // longer span, a jump beyond the allowance does not.
    return Distance > Allowance ? EKPTruckStateVerdict::RejectTeleport : EKPTruckStateVerdict::RejectTooFast;
}

// ---- Set-up -------------------------------------------------------------------------------------------

void UKPCoopVehicleSyncComponent::BeginPlay()
{
    Super::BeginPlay();
    UWorld* World = GetWorld();
    AActor* Owner = GetOwner();
    if (!World || !Owner || World->GetNetMode() == NM_Standalone)
    {
        // Without a network there is nobody to send to or show, so the truck keeps its ordinary
        // single-player set-up and the mode is never applied.
        SetComponentTickEnabled(false);
        return;
    }
    if (Owner->HasAuthority())
    {
        const UKPCoopSettings& Settings = KPTruckSyncSettings();
        // The engine's own movement replication would set the pose alongside Replicated and pull
        // remote trucks between two sources.
        Owner->SetReplicateMovement(false);
        Owner->NetUpdateFrequency = Settings.TruckSyncRateHz;
        Owner->MinNetUpdateFrequency = 2.f;
        // The engine compares squared distances: 40000 cm becomes 1.6e9.
        Owner->NetCullDistanceSquared = Settings.TruckNetCullDistanceCm * Settings.TruckNetCullDistanceCm;
    }
}

bool UKPCoopVehicleSyncComponent::IsDrivenHere() const
{
    const APawn* Pawn = Cast<APawn>(GetOwner());
    return Pawn && Pawn->IsLocallyControlled();
}

// Switches the truck between simulated here and merely shown. Called from TickComponent on the
// first frame and whenever control changes hands, so it must work in both directions and undo what
// the other mode did.
void UKPCoopVehicleSyncComponent::ApplyLocalRemoteSetup(bool bLocal)
{
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner());
    if (!Van) return;
    bModeKnown = true;
    bLocalMode = bLocal;
    // Drops the speed and steering that SmoothingStep last fed in, so the wheels follow the local
    // truck again.
    if (bLocal && Van->WheelAnimation) Van->WheelAnimation->ClearExternalMotion();

    UPrimitiveComponent* Root = Cast<UPrimitiveComponent>(Van->GetRootComponent());
    // A shown truck must not simulate, or gravity and contacts would fight the pose SmoothingStep
    // sets each frame.
    if (Root) Root->SetSimulatePhysics(bLocal);

    TArray<UInteractionSensorComponent*> Sensors;
    Van->GetComponents(Sensors);
    for (UInteractionSensorComponent* Sensor : Sensors)
    {
        // Sensors and the gameplay components below run only where the truck is driven; otherwise
        // each machine would work out pickups, fuel, damage and wear for the same truck.
        Sensor->SetGenerateOverlapEvents(bLocal);
        Sensor->SetComponentTickEnabled(bLocal);
    }
    UActorComponent* const Driven[] = {Van->FuelComponent, Van->Damage, Van->Wear, Van->Recovery, Van->VanMovement, Van->Suspension};
    for (UActorComponent* Component : Driven)
        if (Component) Component->SetComponentTickEnabled(bLocal);

    // Other players' trucks pass through this machine's truck when the session has soft collisions.
    const AKPGameStateCoop* CoopState = GetWorld() ? GetWorld()->GetGameState<AKPGameStateCoop>() : nullptr;
    // Read at the moment of the switch: the session's setting once the game state is here, the
    // configured default before that. A later change of the setting takes effect on a truck only
    // at its next switch.
    const bool bSoft = CoopState ? CoopState->SessionSettings.bSoftPlayerCollisions : KPTruckSyncSettings().bSoftPlayerCollisions;
    if (!bLocal && bSoft)
    {
        TArray<UPrimitiveComponent*> Primitives;
        Van->GetComponents(Primitives);
        for (UPrimitiveComponent* Primitive : Primitives)
        {
            // Sensors keep their collision set-up, and primitives that do not collide physically
            // need no softening. Leaving both out also keeps them off the list of things to
            // restore.
            if (Primitive->IsA(UInteractionSensorComponent::StaticClass()) ||
                Primitive->GetCollisionEnabled() != ECollisionEnabled::QueryAndPhysics)
                continue;
            Primitive->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
            SoftenedColliders.Add(Primitive);
        }
    }
    else if (bLocal)
    {
        // Only what this component softened is restored, the root last.
        UPrimitiveComponent* SoftenedRoot = nullptr;
        for (const TWeakObjectPtr<UPrimitiveComponent>& Weak : SoftenedColliders)
        {
            UPrimitiveComponent* Primitive = Weak.Get();
            // A primitive that was destroyed, or whose collision was changed by something else in
            // the meantime, is left as it is.
            if (!Primitive || Primitive->GetCollisionEnabled() != ECollisionEnabled::QueryOnly) continue;
            if (Primitive == Root) SoftenedRoot = Primitive;
            else Primitive->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
        }
        if (SoftenedRoot) SoftenedRoot->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
        SoftenedColliders.Reset();
    }
}

// ---- Every frame --------------------------------------------------------------------------------------

void UKPCoopVehicleSyncComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    const bool bLocal = IsDrivenHere();
    // Possession can arrive or change after BeginPlay, so the role is compared every frame, but
    // the set-up runs only when it differs.
    if (!bModeKnown || bLocal != bLocalMode) ApplyLocalRemoteSetup(bLocal);
    if (bLocal) SendStep(DeltaTime);
    else SmoothingStep(DeltaTime);
}

FKPTruckSnapshot UKPCoopVehicleSyncComponent::ReadOwnState() const
{
    FKPTruckSnapshot State;
    const AActor* Owner = GetOwner();
    if (!Owner) return State;
    const UPrimitiveComponent* Root = Cast<UPrimitiveComponent>(Owner->GetRootComponent());
    State.Location = Owner->GetRootComponent() ? Owner->GetRootComponent()->GetComponentLocation() : Owner->GetActorLocation();
    State.Rotation = Owner->GetActorRotation();
    // While the body simulates, its physics velocity is the real one; otherwise the actor's own
    // velocity is the best available.
    State.Velocity = Root && Root->IsSimulatingPhysics() ? Root->GetPhysicsLinearVelocity() : Owner->GetVelocity();
    if (const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Owner))
    {
        if (Van->VanMovement) State.Steer = EncodeSteer(Van->VanMovement->GetSteeringInput());
        if (Van->Suspension)
        {
            State.Wheels.Reserve(Van->Suspension->Wheels.Num());
            for (const FVanSuspensionWheel& Wheel : Van->Suspension->Wheels) State.Wheels.Add(EncodeWheel(Wheel.bGrounded, Wheel.Compression));
        }
    }
    return State;
}

void UKPCoopVehicleSyncComponent::SendStep(float DeltaTime)
{
    UWorld* World = GetWorld();
    AActor* Owner = GetOwner();
    if (!World || !Owner) return;
    SendTimer += DeltaTime;
    // A rate below 1 is treated as 1, which also keeps a zero from dividing.
    const float Interval = 1.f / FMath::Max(KPTruckSyncSettings().TruckSyncRateHz, 1.f);
    if (SendTimer < Interval) return;
    // Keeps the remainder so the average rate holds, but drops whole missed intervals. At 0.05 s,
    // a 0.12 s frame sends one state and carries 0.02 s over, instead of sending a burst of nearly
    // equal states.
    SendTimer = std::fmod(SendTimer, Interval);

    FKPTruckSnapshot State = ReadOwnState();
    const double Now = World->GetTimeSeconds();
    if (!Owner->HasAuthority())
    {
        ServerSendState(State.Location, State.Rotation, State.Velocity, static_cast<float>(Now), ConsumeTeleportMark(), State.Steer,
                        State.Wheels);
        return;
    }
    // The host's own truck is its own authority.
    State.ServerTime = static_cast<float>(Now);
    // Copied before the move on the next line empties State's wheel array. No verdict and no
    // smoothing buffer are needed here, since this machine simulates the truck itself.
    Replicated = State;
    LastAccepted = MoveTemp(State);
    LastAcceptedServerTime = Now;
    bHasAccepted = true;
    bRecoveryPending = false;
    NoteActivity(LastAccepted.Location, Now);
}

// Activity means having moved more than ActivityDistanceCm from the last counted position, so a
// truck jittering on the spot does not keep its driver from counting as idle. The position is
// updated even when no player state is there to receive the time.
void UKPCoopVehicleSyncComponent::NoteActivity(const FVector& Location, double Now)
{
    if (FVector::Dist(Location, LastActivityPosition) <= ActivityDistanceCm) return;
    LastActivityPosition = Location;
    const APawn* Pawn = Cast<APawn>(GetOwner());
    const AController* Controller = Pawn ? Pawn->GetController() : nullptr;
    if (AKPPlayerStateCoop* State = Controller ? Controller->GetPlayerState<AKPPlayerStateCoop>() : nullptr)
        State->LastActivityTime = Now;
}

// ---- The host -----------------------------------------------------------------------------------------

void UKPCoopVehicleSyncComponent::ServerSendState_Implementation(FVector_NetQuantize10 Location, FRotator Rotation,
                                                                 FVector_NetQuantize10 Velocity, float ClientTime, bool bRecovery,
                                                                 int8 Steer, TArray<uint8> Wheels)
{
    AActor* Owner = GetOwner();
    UWorld* World = GetWorld();
    if (!Owner || !World) return;
    const double Now = World->GetTimeSeconds();
    // Late or repeated states are dropped without a word.
    if (LastAcceptedClientTime >= 0.0 && double(ClientTime) <= LastAcceptedClientTime) return;
    // The driver's game is there, whatever the host makes of the state.
    const APawn* Driven = Cast<APawn>(Owner);
    if (AKPPlayerStateCoop* Driver = Driven && Driven->GetController() ? Driven->GetController()->GetPlayerState<AKPPlayerStateCoop>() : nullptr)
        Driver->LastGameReportTime = Now;

    const UKPCoopSettings& Settings = KPTruckSyncSettings();
    if (bAwaitingPlacement)
    {
        // LastAccepted holds the placement here, so a state near it shows that the driver's game
        // has carried out the teleport. States still on their way from the old place would
        // otherwise be refused as jumps and held against the driver.
        if (FVector::Dist(Location, LastAccepted.Location) > Settings.MoveToleranceCm)
        {
            // Still from before the host placed the truck: dropped without a word, and the placement sent
            // again now and then until the driver's game has it.
            if (Now - PlacedAtServerTime >= PlacementResendSeconds)
            {
                PlacedAtServerTime = Now;
                ClientTeleport(LastAccepted.Location, LastAccepted.Rotation);
            }
            return;
        }
        // The first state from the new place: judged from here on, on the driver's own clock.
        bAwaitingPlacement = false;
        // Just under the state's own time, so the verdict below sees a small positive span: at 190
        // km/h 1 ms adds about 5 cm to the tolerance this state has already met.
        LastAcceptedClientTime = double(ClientTime) - 0.001;
        TraceCount = 0;
    }
    FVerdictInput Known;
    Known.bHasAccepted = bHasAccepted;
    Known.LastLocation = LastAccepted.Location;
    Known.LastServerTime = LastAcceptedServerTime;
    Known.LastClientTime = LastAcceptedClientTime;
    Known.LastRecoveryTime = LastRecoveryServerTime;
    Known.CurrentLocation = Owner->GetActorLocation();
    EKPTruckStateVerdict Verdict = JudgeState(Known, Now, Location, ClientTime, bRecovery, Settings);
    // Uneven arrival can make an honest step look too fast against the last state alone; over a
    // longer window the delays even out.
    if (Verdict == EKPTruckStateVerdict::RejectTooFast && IsWithinSpeedOverTime(Location, ClientTime, Now, Settings))
    {
        Verdict = EKPTruckStateVerdict::Accept;
    }

    if (Verdict == EKPTruckStateVerdict::Accept || Verdict == EKPTruckStateVerdict::AcceptRecovery)
    {
        ++AcceptedStates;
        if (Verdict == EKPTruckStateVerdict::AcceptRecovery) LastRecoveryServerTime = Now;
        const double MaxSpeed = double(Settings.MaxTruckSpeedKmh) * KPTruckSyncKmhToCms;
        // The reported velocity is not part of the verdict but is used by other machines to
        // extrapolate, so it is cut to the speed limit with its direction kept: 6000 cm/s becomes
        // about 5278. A limit of practically zero gives no velocity at all.
        FVector Capped = Velocity;
        if (MaxSpeed < 0.0001) Capped = FVector::ZeroVector;
        else if (Capped.Size() > MaxSpeed) Capped = Capped.GetSafeNormal() * MaxSpeed;

        LastAccepted.Location = Location;
        LastAccepted.Rotation = Rotation;
        LastAccepted.Velocity = Capped;
        // EncodeSteer never yields -128, but a received byte can hold it; raising it to -127 keeps
        // the range symmetrical.
        LastAccepted.Steer = Steer == -128 ? int8(-127) : Steer;
        // The array's length comes from the sender, so it is bounded before it is stored and
        // replicated to everyone.
        if (Wheels.Num() > MaxWheels) Wheels.SetNum(MaxWheels);
        LastAccepted.Wheels = MoveTemp(Wheels);
        LastAccepted.ServerTime = static_cast<float>(Now);
        LastAcceptedServerTime = Now;
        LastAcceptedClientTime = ClientTime;
        bHasAccepted = true;
        RememberAccepted(ClientTime, Now, Location);
        Replicated = LastAccepted;
        // The host gets no replication callback for its own value, so it feeds its smoothing
        // buffer directly and shows this truck the way clients do.
        PushSnapshot(LastAccepted);
        // Measured from where the truck last counted as moving (not from the previous state, which at
        // twenty states a second would miss any truck slower than 72 km/h).
        NoteActivity(LastAccepted.Location, Now);
        return;
    }

    ++RejectedStates;
    const APawn* Pawn = Cast<APawn>(Owner);
    AController* Driver = Pawn ? Pawn->GetController() : nullptr;
    UE_LOG(LogKelpmoor, Log, TEXT("Refused a truck state of %s: %s; the driver is sent back."), *Owner->GetName(),
           KPTruckSyncVerdictText(Verdict));
    if (AKPGameModeCoop* Host = World->GetAuthGameMode<AKPGameModeCoop>())
        Host->NoteSuspicious(Driver, FString::Printf(TEXT("truck state refused (%s)"), KPTruckSyncVerdictText(Verdict)));
    // The reference stays unchanged after a refusal, so the states that follow are still measured
    // from the last accepted place. Before the first acceptance the driver is sent to where the
    // host has the truck.
    if (bHasAccepted) ClientCorrect(LastAccepted.Location, LastAccepted.Rotation);
    else ClientCorrect(Owner->GetActorLocation(), Owner->GetActorRotation());
}

// A plain method despite its prefix: it is not among the RPCs registered above and runs where it
// is called, which must be the host, as it rewrites the reference that states are judged against.
void UKPCoopVehicleSyncComponent::ServerTeleport(const FVector& Location, const FRotator& Rotation)
{
    UWorld* World = GetWorld();
    if (!World || !GetOwner()) return;
    const double Now = World->GetTimeSeconds();
    MoveTruck(Location, Rotation, true);
    FKPTruckSnapshot Placed;
    Placed.Location = Location;
    Placed.Rotation = Rotation;
    Placed.ServerTime = static_cast<float>(Now);
    LastAccepted = Placed;
    Replicated = Placed;
    LastAcceptedServerTime = Now;
    // Lets the next state past the late-state check whatever the driver's clock says.
    LastAcceptedClientTime = -1.0;
    bHasAccepted = true;
    // Without this the host would glide the truck from the old place to the new one. The single
    // snapshot pushed next holds it still until newer ones arrive.
    ClearBuffer();
    PushSnapshot(Placed);
    // Entries from the old place would be a wrong starting point for the speed check over time.
    TraceCount = 0;
    // A truck driven on the host has already been moved above. For any other, the driver's game
    // must follow, and its states wait until it has.
    if (!IsDrivenHere())
    {
        bAwaitingPlacement = true;
        PlacedAtServerTime = Now;
        ClientTeleport(Location, Rotation);
    }
}

// A ring: TraceNext is the slot written next, and once TraceCount reaches TraceLength the oldest
// entry is overwritten.
void UKPCoopVehicleSyncComponent::RememberAccepted(double ClientTime, double ServerTime, const FVector& Location)
{
    Trace[TraceNext] = {ClientTime, ServerTime, Location};
    TraceNext = (TraceNext + 1) % TraceLength;
    TraceCount = FMath::Min(TraceCount + 1, TraceLength);
}

bool UKPCoopVehicleSyncComponent::IsWithinSpeedOverTime(const FVector& Location, double ClientTime, double Now,
                                                        const UKPCoopSettings& Settings) const
{
    // Against the oldest remembered state of the window: the speed limit over a second or two, with the
    // same slack as one state gets.
    const FAcceptedTrace* Oldest = nullptr;
    for (int32 Index = 0; Index < TraceCount; ++Index)
    {
        // Walks from newest to oldest. Adding TraceLength keeps the index from going negative:
        // with TraceNext at 0, the first step reads the last slot.
        const FAcceptedTrace& Entry = Trace[(TraceNext - 1 - Index + TraceLength) % TraceLength];
        // Entries only get older from here on, so the first one outside the window ends the
        // search.
        if (Now - Entry.ServerTime > TraceWindowSeconds) break;
        Oldest = &Entry;
    }
    if (!Oldest) return false;
    const double Elapsed = ClientTime - Oldest->ClientTime;
    if (Elapsed <= 0.0) return false;
    const double MaxSpeed = double(Settings.MaxTruckSpeedKmh) * KPTruckSyncKmhToCms;
    // The same rule as in JudgeState with 0.25 s of fixed slack instead of 0.05 s, room for states
    // that were held up and arrive in a bunch.
    const double AllowedTime = FMath::Min(Elapsed, FMath::Max(Now - Oldest->ServerTime, 0.0) * 1.25 + 0.25);
    return FVector::Dist(Location, Oldest->Location) <= AllowedTime * MaxSpeed + Settings.MoveToleranceCm;
}

// ---- The driver ---------------------------------------------------------------------------------------

void UKPCoopVehicleSyncComponent::ClientCorrect_Implementation(FVector_NetQuantize10 Location, FRotator Rotation)
{
    ++CorrectionsReceived;
    ClientTeleport_Implementation(Location, Rotation);
}

// Also called directly by ClientCorrect, so a correction and a placement move the truck alike and
// differ only in the counter.
void UKPCoopVehicleSyncComponent::ClientTeleport_Implementation(FVector_NetQuantize10 Location, FRotator Rotation)
{
    MoveTruck(Location, Rotation, true);
}

void UKPCoopVehicleSyncComponent::MoveTruck(const FVector& Location, const FRotator& Rotation, bool bStopPhysics)
{
    AActor* Owner = GetOwner();
    if (!Owner) return;
    // No sweep, so obstacles in between do not stop the truck, and moved as a teleport so physics
    // does not turn the distance into velocity.
    Owner->SetActorLocationAndRotation(Location, Rotation, false, nullptr, ETeleportType::TeleportPhysics);
    UPrimitiveComponent* Root = Cast<UPrimitiveComponent>(Owner->GetRootComponent());
    // After a correction or placement the old momentum would carry the truck straight off again.
    // SmoothingStep passes false, as its body does not simulate.
    if (bStopPhysics && Root && Root->IsSimulatingPhysics())
    {
        Root->SetPhysicsLinearVelocity(FVector::ZeroVector);
        Root->SetPhysicsAngularVelocityInDegrees(FVector::ZeroVector);
    }
}

// ---- Read-out -----------------------------------------------------------------------------------------

FString UKPCoopVehicleSyncComponent::GetStatusLine() const
{
    const APawn* Pawn = Cast<APawn>(GetOwner());
    if (!Pawn) return FString();
    const APlayerState* Driver = Pawn->GetPlayerState();
    const FVector Where = Pawn->GetActorLocation();
    FString Line = FString::Printf(TEXT("Truck %s of %s: %s at (%.0f, %.0f, %.0f); states accepted %d, refused %d; corrections %d"),
                                   *Pawn->GetName(), Driver ? *Driver->GetPlayerName() : TEXT("nobody"),
                                   !bModeKnown ? TEXT("not set up") : (bLocalMode ? TEXT("driven here") : TEXT("shown from the network")),
                                   Where.X, Where.Y, Where.Z, AcceptedStates, RejectedStates, CorrectionsReceived);
    // How high it stands over the ground below it here (a truck left in the air shows at once), and how many
    // of its wheels its driver's game last said touch the ground.
    FHitResult Hit;
    // The truck itself is ignored. The ray starts 100 cm above its origin, so ground slightly
    // higher than the origin is still hit and shows as a negative height; with no ground within
    // 5000 cm below, the part is left out.
    const FCollisionQueryParams Params(FName(TEXT("CoopTruckGround")), false, Pawn);
    if (const UWorld* World = GetWorld(); World && World->LineTraceSingleByChannel(Hit, Where + FVector(0.0, 0.0, 100.0),
                                                                                  Where - FVector(0.0, 0.0, 5000.0), ECC_WorldStatic, Params))
        Line += FString::Printf(TEXT("; %.0f cm over the ground"), Where.Z - Hit.ImpactPoint.Z);
    // LastAccepted is filled on the host, so the wheel count is missing on clients, and on the
    // host after a placement until the next state arrives.
    if (const TArray<uint8>& Wheels = LastAccepted.Wheels; !Wheels.IsEmpty())
        Line += FString::Printf(TEXT("; %d of %d wheels on the ground"),
                                static_cast<int32>(std::count_if(Wheels.begin(), Wheels.end(), [](uint8 Compression) { return Compression > 0; })),
                                Wheels.Num());
    return Line;
}

void UKPCoopVehicleSyncComponent::ConsoleListTrucks(UWorld* World)
{
    if (!World || World->GetNetMode() == NM_Standalone)
    {
        UE_LOG(LogKelpmoor, Display, TEXT("Coop.Trucks: no session is running"));
        return;
    }
    for (TActorIterator<ASorvoVanPawn> It(World); It; ++It)
        if (const UKPCoopVehicleSyncComponent* Sync = It->CoopSync) UE_LOG(LogKelpmoor, Display, TEXT("%s"), *Sync->GetStatusLine());
}

// ---- Everyone else ------------------------------------------------------------------------------------

void UKPCoopVehicleSyncComponent::OnRep_Replicated()
{
    // Control may have just passed to this machine while a state was still on its way; the truck
    // driven here must not collect snapshots.
    if (IsDrivenHere()) return;
    PushSnapshot(Replicated);
}

// Keeps the buffer oldest first with strictly rising times, which SampleBuffer's search relies on.
// With 100.0 as the newest time, a snapshot of 99.95 is dropped, while one of 2.0 empties the
// buffer and starts it anew.
void UKPCoopVehicleSyncComponent::PushSnapshot(const FKPTruckSnapshot& Snapshot)
{
    if (BufferCount > 0)
    {
        const float Newest = Buffer[BufferCount - 1].ServerTime;
        if (Snapshot.ServerTime <= Newest)
        {
            // A little late: dropped. Much older: the host's clock started again.
            if (Newest - Snapshot.ServerTime <= 1.f) return;
            BufferCount = 0;
        }
    }
    if (BufferCount == BufferCapacity)
    {
        // Full: the oldest is shifted out, so index 0 stays the oldest and no ring arithmetic is
        // needed when sampling.
        for (int32 Index = 1; Index < BufferCapacity; ++Index) Buffer[Index - 1] = Buffer[Index];
        --BufferCount;
    }
    Buffer[BufferCount++] = Snapshot;
}

bool UKPCoopVehicleSyncComponent::SampleBuffer(double RenderTime, FKPTruckSnapshot& Out) const
{
    if (BufferCount == 0) return false;
    const FKPTruckSnapshot& Oldest = Buffer[0];
    const FKPTruckSnapshot& Newest = Buffer[BufferCount - 1];
    // Nothing to blend with, or the moment lies before everything known: the truck stands at the
    // oldest pose, with zero velocity so its wheels do not turn on the spot.
    if (BufferCount == 1 || RenderTime <= Oldest.ServerTime)
    {
        Out = Oldest;
        Out.Velocity = FVector::ZeroVector;
        return true;
    }
    if (RenderTime >= Newest.ServerTime)
    {
        // Past the newest state the truck runs on in a straight line, but for
        // MaxExtrapolationSeconds at most. At that limit it stops where it is and its velocity is
        // zeroed, so a driver whose states stop coming does not drift away.
        const double Dt = FMath::Min(RenderTime - double(Newest.ServerTime), double(MaxExtrapolationSeconds));
        Out = Newest;
        Out.Location = Newest.Location + Newest.Velocity * Dt;
        if (Dt >= MaxExtrapolationSeconds) Out.Velocity = FVector::ZeroVector;
        return true;
    }
    // Finds the first snapshot not earlier than RenderTime. With times 10.00, 10.05 and 10.10 and
    // a RenderTime of 10.06, Later ends at 2, the pair is 10.05 and 10.10, and Alpha is 0.2; a
    // steer going from 0 to 100 gives 20.
    int32 Later = 1;
    while (Later < BufferCount - 1 && Buffer[Later].ServerTime < RenderTime) ++Later;
    const FKPTruckSnapshot& A = Buffer[Later - 1];
    const FKPTruckSnapshot& B = Buffer[Later];
    const double Span = FMath::Max(double(B.ServerTime) - double(A.ServerTime), 0.001);
    const double Alpha = FMath::Clamp((RenderTime - double(A.ServerTime)) / Span, 0.0, 1.0);
    Out.Location = FMath::Lerp(A.Location, B.Location, Alpha);
    Out.Velocity = FMath::Lerp(A.Velocity, B.Velocity, Alpha);
    // Blended as quaternions to take the short way round: from a yaw of 175 to -175 degrees it
    // turns 10 degrees, where blending the angles would swing through 350.
    Out.Rotation = FQuat::Slerp(A.Rotation.Quaternion(), B.Rotation.Quaternion(), Alpha).GetNormalized().Rotator();
    Out.Steer = static_cast<int8>(std::lround(FMath::Lerp(double(A.Steer), double(B.Steer), Alpha)));
    // Taken whole from the nearer snapshot: 0 means airborne, so a blend would invent contact, and
    // the two arrays may differ in length.
    Out.Wheels = Alpha >= 0.5 ? B.Wheels : A.Wheels;
    Out.ServerTime = static_cast<float>(RenderTime);
    return true;
}

// Snapshots carry the host's time, so a client must compare them with the replicated server clock;
// its own world clock started at another moment.
double UKPCoopVehicleSyncComponent::GetServerNow() const
{
    const UWorld* World = GetWorld();
    if (!World) return 0.0;
    const AGameStateBase* State = World->GetGameState();
    if (World->GetNetMode() == NM_Client && State) return State->GetServerWorldTimeSeconds();
    return World->GetTimeSeconds();
}

void UKPCoopVehicleSyncComponent::SmoothingStep(float DeltaTime)
{
    if (BufferCount == 0) return;
    // Showing the truck a little in the past usually leaves a newer snapshot to blend towards. The
    // default 0.15 s spans three intervals at 20 Hz.
    const double RenderTime = GetServerNow() - KPTruckSyncSettings().RemoteInterpolationDelaySeconds;
    FKPTruckSnapshot Shown;
    if (!SampleBuffer(RenderTime, Shown)) return;
    // Moved before the speed is worked out below, so the forward direction used there belongs to
    // the pose now shown.
    MoveTruck(Shown.Location, Shown.Rotation, false);
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner());
    if (!Van) return;
    if (Van->Suspension) Van->Suspension->ApplyReplicatedWheels(Shown.Wheels, DeltaTime);
    if (Van->WheelAnimation)
    {
        const USceneComponent* Root = Van->GetRootComponent();
        const FVector Forward = Root ? Root->GetForwardVector() : Van->GetActorForwardVector();
        // Only the part along the truck's nose turns the wheels: sideways sliding adds nothing,
        // and reversing gives a negative speed.
        const float Speed = static_cast<float>(FVector::DotProduct(Shown.Velocity, Forward));
        Van->WheelAnimation->SetExternalMotion(Speed, FMath::Clamp(float(Shown.Steer) / 127.f, -1.f, 1.f));
    }
}
