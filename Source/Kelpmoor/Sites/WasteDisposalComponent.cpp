/*
 * Unloads the waste carried by the owning van into a nearby drop-off while the interact key is
 * held. Tick drives it: it refreshes the prompt, checks the van's speed and rear position, picks a
 * load the drop-off accepts, then moves a portion per tick until cargo or room runs out.
 * UnloadState goes from Idle to Unloading to Compacting and back, and Compacting blocks a new
 * delivery until its lockout ends. Starting a delivery stores the target point, zone size, colour
 * and timings that the later sounds, dust and thrown particles read. Results reach listeners
 * through the broadcast delegates.
 */
#include "Kelpmoor/Sites/WasteDisposalComponent.h"

#include <cmath>

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Audio/GameAudioSubsystem.h"
#include "Kelpmoor/Collection/BinCollectCameraShake.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/WasteItemMeshSettings.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Sites/WasteUnloadSettings.h"
#include "Kelpmoor/Types/FXParticleSpawn.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_BEGIN_CLASS(UWasteDisposalComponent)
KP_PROPERTY(UnloadRateKgPerSecond, Editable)
KP_REFERENCE(UnloadSound, Editable)
KP_REFERENCE(TumbleFX, Plain)
KP_REFERENCE(TumbleShadeFX, Plain)
KP_REFERENCE(DustFX, Plain)
KP_REFERENCE_ARRAY(SequenceBags, Plain)
KP_REFERENCE_ARRAY(SequenceItems, Plain)
KP_REFERENCE(LoadedCrunchSound, Plain)
KP_REFERENCE(LoadedCompactorSound, Plain)
KP_REFERENCE(ActiveUnloadAudio, Plain)
KP_REFERENCE(ActiveCompactorAudio, Plain)
KP_REFERENCE(ActiveDropOffTarget, Plain)
KP_REFERENCE(PromptedDropOff, Plain)
KP_END_CLASS()

namespace {
// Weights at or below this count as nothing. Repeated float subtraction can leave a tiny remainder
// in the hold or the container, and without this margin that remainder would keep a delivery from
// finishing.
constexpr float DisposalNothingKg = 0.0001f;
// Converts centimetres per second to miles per hour: 1 m/s is 2.23694 mph, so a van rolling at 100
// cm/s reads as about 2.24 mph.
constexpr float DisposalMphPerCmS = 0.0223694f;

const UWasteUnloadSettings* DisposalSettings()
{
    return GetDefault<UWasteUnloadSettings>();
}

// A horizontal unit vector, or false when the vector is too short to turn into one.
bool DisposalFlatten(const FVector& V, FVector& Out)
{
    // Z is dropped before measuring, so a vector pointing straight up or down counts as too short.
    // Out is left unwritten in that case, and callers must test the result before using it.
    const FVector Flat(V.X, V.Y, 0.0);
    const double Length = Flat.Size();
    if (Length <= 1e-8) return false;
    Out = Flat / Length;
    return true;
}

// Picks points in a cube and keeps those inside the unit ball, which makes all directions equally
// likely; normalising raw cube points would favour the corners. Points very near the centre are
// drawn again because dividing by their length would be unstable.
FVector DisposalRandomUnit()
{
    for (;;)
    {
        const FVector V(FMath::FRandRange(-1.0, 1.0), FMath::FRandRange(-1.0, 1.0), FMath::FRandRange(-1.0, 1.0));
        const double SizeSq = V.SizeSquared();
        if (SizeSq > 1e-6 && SizeSq <= 1.0) return V / std::sqrt(SizeSq);
    }
}
} // namespace

UWasteDisposalComponent::UWasteDisposalComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    // Ticks while paused only to hold its sounds.
    PrimaryComponentTick.bTickEvenWhenPaused = true;
    SphereRadius = 450.f;
    TrackedActorClass = AWasteDropOffPointBase::StaticClass();
}

void UWasteDisposalComponent::BeginPlay()
{
    // Keeps the unscaled radius before anything changes it. Tick multiplies this base by the card
    // bonus, so a 1.2 bonus on 450 stays at 540 and does not compound from tick to tick.
    BaseSphereRadius = SphereRadius;
    Super::BeginPlay();
    const UWasteUnloadSettings* Settings = DisposalSettings();
    // Both sounds are loaded up front, which keeps a blocking load out of the impact and compactor
    // moments. An unset sound leaves a null pointer, and the play methods then skip it.
    LoadedCrunchSound = Settings->CrunchSound.IsNull() ? nullptr : Settings->CrunchSound.LoadSynchronous();
    LoadedCompactorSound = Settings->CompactorSound.IsNull() ? nullptr : Settings->CompactorSound.LoadSynchronous();
}

void UWasteDisposalComponent::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    // Runs ahead of the base class so that a live delivery still broadcasts its end and both
    // sounds are released while the component is in play.
    StopUnloading();
    Super::EndPlay(EndPlayReason);
}

// ---- Sensor hooks ------------------------------------------------------------------------------------

void UWasteDisposalComponent::ResendPrompt()
{
    // Clearing the remembered drop-off makes the comparison in RefreshUnloadPrompt fail, so the
    // prompt is broadcast again even though nothing about it changed. With no drop-off in range
    // there is nothing to resend.
    PromptedDropOff = nullptr;
    RefreshUnloadPrompt();
}

void UWasteDisposalComponent::OnTrackedActorsChanged()
{
    RefreshUnloadPrompt();
}

// Losing the drop-off that is being filled ends the delivery at once, so Tick does not carry on
// with a target that has left the sensor. A Compacting state is left alone, because by then the
// target has already been cleared.
void UWasteDisposalComponent::OnTrackedActorRemoved(AActor* Actor)
{
    if (!Actor || Actor != ActiveDropOffTarget) return;
    if (UnloadState == EWasteUnloadState::Unloading) UnloadState = EWasteUnloadState::Idle;
    EndDelivery();
}

// ---- Queries -----------------------------------------------------------------------------------------

AWasteDropOffPointBase* UWasteDisposalComponent::FindDropOffInRange() const
{
    // The filter returns true for actors to pass over: those that are not drop-offs, and drop-offs
    // whose container is currently away.
    return Cast<AWasteDropOffPointBase>(FindNearestCandidate([](const AActor* Actor) {
        const AWasteDropOffPointBase* DropOff = Cast<AWasteDropOffPointBase>(Actor);
        return !DropOff || DropOff->IsContainerAway();
    }));
}

// Gives the room in kilograms that limits a transfer. Waste that goes to processing is measured
// against the processing room, other waste against free storage. An overfull container, such as
// 1050 kg stored of 1000, gives 0 and not a negative amount.
float UWasteDisposalComponent::GetRoomForType(const AWasteDropOffPointBase* DropOff, EWasteType Type) const
{
    if (!DropOff) return 0.f;
    const UProductionSubsystem* Production = UProductionSubsystem::Get(this);
    if (Production && Production->ShouldProcessWaste(DropOff, Type)) return Production->GetProcessingRoomKg(DropOff);
    return FMath::Max(DropOff->MaximumCapacity - DropOff->CurrentStoredWeight, 0.f);
}

// Computes the box on first use and caches it, since the rear point is needed several times per
// tick. If the owner is not a van, the box stays invalid and the next call tries again.
const FBox& UWasteDisposalComponent::GetVehicleBounds() const
{
    if (!VehicleLocalBounds.IsValid)
        if (const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner())) VehicleLocalBounds = Van->ComputeLocalBounds();
    return VehicleLocalBounds;
}

// Reads the cached box without filling it, so the 100 cm fallback applies until GetVehicleBounds
// has run. A delivery has already gone through GetRearUnloadPoint by the time the effects call
// this.
float UWasteDisposalComponent::GetLateralHalfWidth() const
{
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner());
    if (!VehicleLocalBounds.IsValid || !Van || !Van->VanMesh) return 100.f;
    return float(VehicleLocalBounds.GetExtent().Y * Van->VanMesh->GetComponentScale().Y);
}

FVector UWasteDisposalComponent::GetRearUnloadPoint() const
{
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner());
    if (!Van || !Van->VanMesh) return GetComponentLocation();
    const FBox& Bounds = GetVehicleBounds();
    // In the mesh's own space, Min.X is the rear face, with the point centred across the width.
    // The height is a fraction of the box: with 0.25 and a box from 0 to 200, the point sits at
    // 50.
    const FVector Local(Bounds.Min.X, (Bounds.Min.Y + Bounds.Max.Y) * 0.5,
                        Bounds.Min.Z + DisposalSettings()->RearPointHeightFraction * (Bounds.Max.Z - Bounds.Min.Z));
    const FTransform& Body = Van->VanMesh->GetComponentTransform();
    const FVector Forward = Body.GetRotation().GetForwardVector();
    // The extra backward offset is added after the transform, so it is in world centimetres and is
    // not multiplied by the mesh scale.
    return Body.TransformPosition(Local) - Forward * DisposalSettings()->RearPointOffsetCm;
}

// Tests speed first, then the upper bay if the rear is inside it, then the general unload zone. A
// refusal fills OutReason with text for the player; a null drop-off is refused with empty text.
// RefreshUnloadPrompt uses the same test as Tick, so the prompt and the actual unloading agree.
bool UWasteDisposalComponent::CheckUnloadConditions(const AWasteDropOffPointBase* DropOff, FText& OutReason) const
{
    OutReason = FText::GetEmpty();
    if (!DropOff) return false;
    const UWasteUnloadSettings* Settings = DisposalSettings();
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner());
    // With the rear rule switched off, or an owner that has no van mesh, position and speed do not
    // matter at all.
    if (!Settings->bRequireRearUnloading || !Van || !Van->VanMesh) return true;
    if (const USorvoVanMovementComponent* Movement = Van->VanMovement)
    {
        const float InstantMph = Movement->GetForwardSpeed() * DisposalMphPerCmS;
        // The smoothed speed rides out brief jitter, while the raw speed is allowed twice the
        // limit. With a limit of 2 mph, a spike to 3 passes, but 5 mph is refused at once, before
        // the smoothed value has caught up.
        if (FMath::Abs(SmoothedSpeedMph) > Settings->MaxUnloadSpeedMph ||
            FMath::Abs(InstantMph) > 2.f * Settings->MaxUnloadSpeedMph)
        {
            OutReason = NSLOCTEXT("WasteDisposalComponent", "StopToUnload", "Stop the vehicle to unload.");
            return false;
        }
    }
    const FVector Rear = GetRearUnloadPoint();
    const FTransform& Body = Van->VanMesh->GetComponentTransform();
    const FVector Back = -Body.GetRotation().GetForwardVector();

    if (const UBoxComponent* Bay = DropOff->UpperBayArea)
    {
        const FTransform& BayWorld = Bay->GetComponentTransform();
        // Rear point in the bay's axes but still in world centimetres, because only location and
        // rotation are undone. That is why it is compared with the scaled box extent.
        const FVector Local = BayWorld.GetRotation().UnrotateVector(Rear - BayWorld.GetLocation());
        const FVector Extent = Bay->GetScaledBoxExtent();
        // The box is stretched past its +X end by the overhang setting and by 200 cm up and down,
        // so a rear that pokes slightly over the barrier or sits at another height still counts as
        // in the bay.
        const bool bInBay = Local.X >= -Extent.X && Local.X <= Extent.X + Settings->UpperBayRearOverhangCm &&
                            FMath::Abs(Local.Y) <= Extent.Y && FMath::Abs(Local.Z) <= Extent.Z + 200.0;
        if (bInBay)
        {
            // The barrier is at the +X end. With an extent of 400 and a reach of 150, the rear
            // must be at 250 or beyond; further back the player is told to keep reversing.
            if (Local.X >= Extent.X - Settings->UpperBayRearReachCm)
            {
                FVector BackFlat, AxisFlat;
                // The van's back must point along the bay's +X axis within the allowed angle.
                // Comparing against the cosine avoids an arccosine: a limit of 60 degrees needs a
                // dot product of at least 0.5. A direction that cannot be flattened counts as not
                // square.
                const bool bSquare =
                    DisposalFlatten(Back, BackFlat) && DisposalFlatten(BayWorld.GetRotation().GetForwardVector(), AxisFlat) &&
                    FVector::DotProduct(BackFlat, AxisFlat) >= std::cos(FMath::DegreesToRadians(double(Settings->UpperBayMaxAngleDegrees)));
                if (bSquare) return true;
                OutReason = NSLOCTEXT("WasteDisposalComponent", "SquareToBarrier", "Line up the rear with the barrier to unload.");
                return false;
            }
            // A rear inside the bay is settled here, pass or fail. It does not fall through to the
            // general zone below, which might accept it from further away.
            OutReason = NSLOCTEXT("WasteDisposalComponent", "ReverseToBarrier", "Reverse up to the barrier to unload.");
            return false;
        }
    }

    FTransform Zone;
    FVector Half;
    DropOff->GetUnloadZone(Zone, Half);
    const FVector Local = Zone.GetRotation().UnrotateVector(Rear - Zone.GetLocation());
    // Inside the zone's footprint the van may unload at any angle and any height; the distance and
    // facing tests below apply when the rear is outside it.
    if (FMath::Abs(Local.X) <= Half.X && FMath::Abs(Local.Y) <= Half.Y) return true;
    // Clamping the rear point to the box gives the nearest point of the zone. For half sizes of
    // 200 and a rear at X 350, Y 50, that is X 200, Y 50, which leaves a gap of 150 cm.
    const FVector Clamped(FMath::Clamp(Local.X, -Half.X, Half.X), FMath::Clamp(Local.Y, -Half.Y, Half.Y),
                          FMath::Clamp(Local.Z, -Half.Z, Half.Z));
    const FVector Closest = Zone.GetLocation() + Zone.GetRotation().RotateVector(Clamped);
    if (FVector::Dist2D(Rear, Closest) > Settings->RearUnloadDistanceCm)
    {
        OutReason = NSLOCTEXT("WasteDisposalComponent", "ReverseCloser",
                              "Reverse closer -- the rear of the vehicle must be at the container.");
        return false;
    }
    FVector ToZone, BackFlat;
    // Measured from the body's origin and not from the rear point, so it asks whether the
    // container lies behind the vehicle as a whole. A van parked nose first fails even when its
    // rear is within reach.
    const bool bFacing = DisposalFlatten(Closest - Body.GetLocation(), ToZone) && DisposalFlatten(Back, BackFlat) &&
                         FVector::DotProduct(ToZone, BackFlat) >= std::cos(FMath::DegreesToRadians(double(Settings->MaxRearAngleDegrees)));
    if (bFacing) return true;
    OutReason = NSLOCTEXT("WasteDisposalComponent", "TurnAround",
                          "Line up the rear -- waste can only be unloaded from the back of the vehicle.");
    return false;
}

// ---- Key ---------------------------------------------------------------------------------------------

void UWasteDisposalComponent::SetInteractHeld(bool bHeld)
{
    bInteractHeld = bHeld;
    if (!bHeld)
    {
        // A refusal is reported once per key press; releasing the key arms the report again.
        bAttemptReported = false;
        CancelUnload();
    }
    RefreshUnloadPrompt();
}

// Ends a live delivery but leaves Compacting alone, so letting go of the key cannot skip the
// lockout. With no delivery running it broadcasts nothing, which makes repeated calls harmless.
void UWasteDisposalComponent::CancelUnload()
{
    if (UnloadState == EWasteUnloadState::Unloading) UnloadState = EWasteUnloadState::Idle;
    if (ActiveDropOffTarget) EndDelivery();
}

// Takes the pointer by reference so the caller's member is cleared whichever way the sound ends.
// After this call the component no longer pauses or stops that sound.
void UWasteDisposalComponent::FadeOutAndForget(UAudioComponent*& Audio) const
{
    if (Audio && IsValid(Audio) && Audio->IsPlaying())
    {
        // A fade needs the clock running: stopped outright while paused or held (the mix still ramps it down).
        const UWorld* World = GetWorld();
        if ((World && World->IsPaused()) || Audio->IsPaused())
            Audio->Stop();
        else
            Audio->FadeOut(0.25f, 0.f);
    }
    Audio = nullptr;
}

void UWasteDisposalComponent::StopUnloadSound()
{
    FadeOutAndForget(ActiveUnloadAudio);
}

void UWasteDisposalComponent::StopCompactorSound()
{
    FadeOutAndForget(ActiveCompactorAudio);
}

// Full stop, going further than CancelUnload: it also drops the held key, silences the compactor
// and lifts the Compacting lockout.
void UWasteDisposalComponent::StopUnloading()
{
    bInteractHeld = false;
    bAttemptReported = false;
    CancelUnload();
    StopUnloadSound();
    StopCompactorSound();
    if (UnloadState == EWasteUnloadState::Compacting) UnloadState = EWasteUnloadState::Idle;
}

// Called on each tick with the current pause state, so sounds are held and resumed without a
// separate pause event.
void UWasteDisposalComponent::HoldSoundsForPause(bool bPaused)
{
    for (UAudioComponent* Audio : {ActiveUnloadAudio, ActiveCompactorAudio})
        if (Audio && IsValid(Audio) && Audio->IsPlaying()) Audio->SetPaused(bPaused);
}

// Clears the delivery's data and tells listeners that progress has ended. UnloadState is not
// touched, so callers must set it themselves, which lets a finished delivery go on to Compacting
// while a cancelled one returns to Idle.
void UWasteDisposalComponent::EndDelivery()
{
    ActiveDropOffTarget = nullptr;
    TotalToUnloadKg = 0.f;
    MovedThisDeliveryKg = 0.f;
    StopUnloadSound();
    OnDisposalProgressChanged.Broadcast(false, 0.f);
}

double UWasteDisposalComponent::GetWorldSeconds() const
{
    const UWorld* World = GetWorld();
    return World ? World->GetTimeSeconds() : 0.0;
}

// Returns 0 without an economy subsystem, so the readings at the start and end of a delivery match
// and no money sound plays.
float UWasteDisposalComponent::GetVisibleFunds() const
{
    const USorvoEconomySubsystem* Economy = USorvoEconomySubsystem::Get(this);
    return Economy ? Economy->GetFunds() : 0.f;
}

// ---- Tick --------------------------------------------------------------------------------------------

void UWasteDisposalComponent::TickComponent(float DeltaTime, ELevelTick TickType,
                                            FActorComponentTickFunction* ThisTickFunction)
{
    if (const UWorld* World = GetWorld(); World && World->IsPaused())
    {
        // While paused, only the sounds are handled. Returning here keeps cargo, prompts and
        // sequence times from moving.
        HoldSoundsForPause(true);
        return;
    }
    HoldSoundsForPause(false);
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    PruneTrackedActors();

    if (const UCardSubsystem* Cards = UCardSubsystem::Get(this))
    {
        const float Radius = BaseSphereRadius * Cards->GetBonusMultiplier(ECardEffectType::InteractRadiusBonus);
        // The tolerance skips resizing the sphere when the bonus has not changed since the last
        // tick.
        if (FMath::Abs(Radius - SphereRadius) > 1e-8f) SetSphereRadius(Radius, true);
    }

    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner());
    if (Van && Van->VanMovement)
    {
        const float Mph = Van->VanMovement->GetForwardSpeed() * DisposalMphPerCmS;
        // Exponential smoothing with a time constant of 0.35 s that gives the same curve at any
        // frame rate. At 60 frames per second, each tick closes about 4.6 percent of the gap to
        // the current speed.
        SmoothedSpeedMph += (Mph - SmoothedSpeedMph) * (1.f - std::exp(-2.857143f * DeltaTime));
    }

    RefreshUnloadPrompt();
    // Must run before the Compacting check below: when the lockout lapses here, a key that is
    // still held can start the next delivery in the same tick.
    UpdateSequenceMoments();

    if (!bInteractHeld || UnloadState == EWasteUnloadState::Compacting) return;
    // No unloading while a menu screen is open.
    if (IsBlockedByMenu())
    {
        CancelUnload();
        return;
    }

    AWasteDropOffPointBase* DropOff = FindDropOffInRange();
    UCollectionComponent* Hold = Van ? Van->CollectionSphere : nullptr;
    if (!DropOff || !Hold)
    {
        CancelUnload();
        return;
    }

    FText PositionReason;
    if (!CheckUnloadConditions(DropOff, PositionReason))
    {
        // Moving out of position during a delivery cancels it and reports why straight away, even
        // if an earlier refusal was already reported during this key press.
        if (ActiveDropOffTarget)
        {
            CancelUnload();
            OnWasteDisposalAttempt.Broadcast(false, PositionReason.ToString(), DropOff);
        }
        else if (!bAttemptReported)
        {
            bAttemptReported = true;
            OnWasteDisposalAttempt.Broadcast(false, PositionReason.ToString(), DropOff);
        }
        return;
    }

    // Starts a delivery when none is running or when a different drop-off has become the nearest.
    // The first load in the hold that is heavy enough and accepted decides the waste type, and one
    // delivery moves a single type.
    if (!ActiveDropOffTarget || ActiveDropOffTarget != DropOff)
    {
        FString Reason;
        bool bStarted = false;
        for (const FWasteCargoLoad& Load : Hold->CargoLoads)
        {
            if (Load.WeightKg <= DisposalNothingKg) continue;
            if (!DropOff->CanAcceptDelivery(Van, Load.WasteType, Reason)) continue;
            const EWasteType Type = Load.WasteType;
            if (ActiveDropOffTarget) CancelUnload();
            ActiveDropOffTarget = DropOff;
            ActiveWasteType = Type;
            MovedThisDeliveryKg = 0.f;
            // The smaller of room and cargo is the full amount for progress: 300 kg on board with
            // room for 120 gives 120, so the bar reaches 1 when the container is full.
            TotalToUnloadKg = FMath::Min(GetRoomForType(DropOff, Type), Hold->GetCargoWeightForType(Type));
            // Funds are noted before any waste moves, so the difference at the end decides between
            // the earned and spent sounds.
            FundsAtUnloadStart = GetVisibleFunds();
            StopUnloadSound();
            if (UnloadSound)
                ActiveUnloadAudio = UGameplayStatics::SpawnSoundAttached(UnloadSound, Van->GetRootComponent(), NAME_None,
                                                                         FVector(0, 0, 0), 0, false, 1.f, 1.f, 0.f,
                                                                         nullptr, nullptr, true);
            // Needs TotalToUnloadKg to be set already, because the transfer rate is worked out
            // from it.
            StartUnloadSequence(DropOff, Type);
            bStarted = true;
            break;
        }
        if (!bStarted)
        {
            // Reason holds whatever the last refused load left in it. It stays empty when no load
            // was heavy enough to ask about, and the general text fills in.
            if (Reason.IsEmpty()) Reason = TEXT("Vehicle is not carrying any waste this drop-off accepts.");
            if (!bAttemptReported)
            {
                bAttemptReported = true;
                OnWasteDisposalAttempt.Broadcast(false, Reason, DropOff);
            }
            return;
        }
    }

    // Transfer this tick's portion.
    AWasteDropOffPointBase* Target = ActiveDropOffTarget;
    const EWasteType Type = ActiveWasteType;
    UProductionSubsystem* Production = UProductionSubsystem::Get(this);
    const bool bProcess = Production && Production->ShouldProcessWaste(Target, Type);
    float Cargo = Hold->GetCargoWeightForType(Type);
    float Room = GetRoomForType(Target, Type);
    if (Cargo > DisposalNothingKg && Room > DisposalNothingKg)
    {
        // Time times rate, capped so a long frame cannot overfill the container or take more than
        // is on board. At 50 kg/s, a 0.02 s tick asks for 1 kg.
        const float Amount = FMath::Min(DeltaTime * TransferRateKgPerSecond, FMath::Min(Room, Cargo));
        float SellValue = 0.f, ContaminatedKg = 0.f;
        const float Removed = Hold->RemoveCargoOfType(Type, Amount, SellValue, ContaminatedKg);
        if (Removed > DisposalNothingKg)
        {
            // What the hold really gave up is counted, not what was asked for, so progress and the
            // amount received match the cargo removed.
            MovedThisDeliveryKg += Removed;
            // LastRemovedBulkyItemIds and LastRemovedBulkyKg are read right after
            // RemoveCargoOfType, before another removal can replace them.
            if (bProcess)
                Production->ReceiveWaste(Target, Type, Removed, ContaminatedKg, Hold->LastRemovedBulkyItemIds,
                                         Hold->LastRemovedBulkyKg);
            else
                Target->ReceiveDelivery(Type, Removed, ContaminatedKg);
            if (Van->VanMovement) Van->VanMovement->SetCargoWeightKg(Hold->GetTotalCargoWeightKg());
        }
        SpawnTumbleBits(DeltaTime);
        SpawnWasteItems(DeltaTime);
        // Progress follows what this delivery moved, so a delivery that fills the container reaches 1 too.
        const float Progress =
            TotalToUnloadKg > DisposalNothingKg ? FMath::Clamp(MovedThisDeliveryKg / TotalToUnloadKg, 0.f, 1.f) : 1.f;
        OnDisposalProgressChanged.Broadcast(true, Progress);
        // Both amounts are read again after the transfer, so the tick that empties the hold or
        // fills the container also completes the delivery.
        Cargo = Hold->GetCargoWeightForType(Type);
        Room = GetRoomForType(Target, Type);
        if (Cargo > DisposalNothingKg && Room > DisposalNothingKg) return;
    }

    // The type's cargo or the drop-off's room is used up.
    const float FundsNow = GetVisibleFunds();
    if (FundsNow - FundsAtUnloadStart > 0.0001f)
        UGameAudioSubsystem::PlayMoneyEarned(this);
    else if (FundsAtUnloadStart - FundsNow > 0.0001f)
        UGameAudioSubsystem::PlayMoneySpent(this);
    if (UnloadState == EWasteUnloadState::Unloading)
    {
        const UWasteUnloadSettings* Settings = DisposalSettings();
        UnloadState = EWasteUnloadState::Compacting;
        // The compactor waits for the last thrown waste to land, plus a delay. With a flight of
        // 0.6 s, a delay of 0.4 and a lockout of 2, it starts 1 s from now and a new delivery is
        // possible after 3 s.
        CompactorStartTime = GetWorldSeconds() + Settings->TumbleFlightSeconds + Settings->CompactorDelaySeconds;
        CompactorEndTime = CompactorStartTime + Settings->CompactorLockoutSeconds;
    }
    EndDelivery();
    OnWasteDisposalAttempt.Broadcast(true, TEXT("Delivery complete."), Target);
}

void UWasteDisposalComponent::StartUnloadSequence(AWasteDropOffPointBase* DropOff, EWasteType Type)
{
    const UWasteUnloadSettings* Settings = DisposalSettings();
    UnloadState = EWasteUnloadState::Unloading;
    SequenceStartTime = GetWorldSeconds();
    TransferRateKgPerSecond = UnloadRateKgPerSecond;
    TumbleCarry = 0.f;
    bImpactPlayed = bCompactorPlayed = false;
    // Stretches small loads to last about MinTransferSeconds. With 4 s and a 50 kg/s rate, 20 kg
    // moves at 5 kg/s, while 400 kg would need 100 and is capped at 50. The floor of 1 kg/s means
    // very small loads still finish sooner than the minimum.
    if (Settings->MinTransferSeconds > 0.0001f && TotalToUnloadKg > 0.0001f)
        TransferRateKgPerSecond = FMath::Max(FMath::Min(TotalToUnloadKg / Settings->MinTransferSeconds, UnloadRateKgPerSecond), 1.f);
    FTransform Zone;
    DropOff->GetUnloadZone(Zone, ZoneHalfExtent);
    // Fixed once per delivery, so particles, dust and sounds share one landing spot even if the
    // van creeps.
    DropTargetPoint = GetDropTargetPoint(DropOff);
    PrepareEffects(Type);
}

// Fires the timed moments of a delivery once each. The impact comes one flight time after the
// start and may fall in Unloading or Compacting; a delivery cancelled before then is Idle and gets
// no impact.
void UWasteDisposalComponent::UpdateSequenceMoments()
{
    if (UnloadState == EWasteUnloadState::Idle) return;
    const UWasteUnloadSettings* Settings = DisposalSettings();
    const double Now = GetWorldSeconds();
    if (!bImpactPlayed && Now - SequenceStartTime >= Settings->TumbleFlightSeconds)
    {
        bImpactPlayed = true;
        PlayImpact();
    }
    if (UnloadState != EWasteUnloadState::Compacting) return;
    if (!bCompactorPlayed && Now >= CompactorStartTime)
    {
        bCompactorPlayed = true;
        PlayCompactor();
    }
    // Requiring bCompactorPlayed keeps the order intact: a long frame that passes both times still
    // plays the compactor before the lockout ends.
    if (bCompactorPlayed && Now >= CompactorEndTime)
    {
        UnloadState = EWasteUnloadState::Idle;
        StopCompactorSound();
    }
}

// ---- Prompt ------------------------------------------------------------------------------------------

void UWasteDisposalComponent::RefreshUnloadPrompt()
{
    AWasteDropOffPointBase* DropOff = IsBlockedByMenu() ? nullptr : FindDropOffInRange();
    FText Ignored;
    const bool bReady = DropOff && CheckUnloadConditions(DropOff, Ignored);
    FString Status;
    if (DropOff)
        if (const UProductionSubsystem* Production = UProductionSubsystem::Get(this)) Status = Production->GetUnloadModeText(DropOff);
    // Nothing on board that the drop-off takes: no prompt (a closed drop-off still says why it is closed),
    // so "F to unload" goes as the hold empties.
    FString Closed;
    const bool bWorthPrompting = DropOff && (HasLoadFor(DropOff) || DropOff->IsClosedToAllTypes(Closed));
    if (DropOff == PromptedDropOff && bReady == bLastPromptReady && Status == LastStatusLine && bWorthPrompting == bLastPromptShown)
        return;
    PromptedDropOff = DropOff;
    bLastPromptReady = bReady;
    LastStatusLine = Status;
    bLastPromptShown = bWorthPrompting;
    if (bWorthPrompting)
    {
        FString Text = GetUnloadPromptText(DropOff, bReady).ToString();
        if (!Status.IsEmpty()) Text += TEXT("\n") + Status;
        OnPromptVisibilityChanged.Broadcast(true, FText::FromString(Text));
    }
    else
    {
        OnPromptVisibilityChanged.Broadcast(false, FText::GetEmpty());
    }
}

bool UWasteDisposalComponent::HasLoadFor(const AWasteDropOffPointBase* DropOff) const
{
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner());
    const UCollectionComponent* Hold = Van ? Van->CollectionSphere : nullptr;
    if (!DropOff || !Hold) return false;
    for (const FWasteCargoLoad& Load : Hold->CargoLoads)
        if (Load.WeightKg > DisposalNothingKg && DropOff->CanAcceptWasteType(Load.WasteType)) return true;
    return false;
}

FText UWasteDisposalComponent::GetUnloadPromptText(const AWasteDropOffPointBase* DropOff, bool bReady) const
{
    FString Reason;
    if (DropOff && DropOff->IsClosedToAllTypes(Reason)) return FText::FromString(Reason);
    if (DropOff && DropOff->AcceptedWasteTypes.Num() == 1)
    {
        const FText TypeName = UEnum::GetDisplayValueAsText(DropOff->AcceptedWasteTypes[0]);
        return FText::Format(bReady ? NSLOCTEXT("WasteDisposalComponent", "UnloadPrompt", "F to unload {0}")
                                    : NSLOCTEXT("WasteDisposalComponent", "ReversePrompt", "Reverse up to unload {0}"),
                             TypeName);
    }
    return bReady ? FText::FromString(TEXT("F to Unload"))
                  : NSLOCTEXT("WasteDisposalComponent", "ReversePromptGeneric", "Reverse up to unload");
}

// ---- Effects -----------------------------------------------------------------------------------------

FVector UWasteDisposalComponent::GetDropTargetPoint(const AWasteDropOffPointBase* DropOff) const
{
    if (!DropOff) return GetRearUnloadPoint();
    FTransform Zone;
    FVector Half;
    DropOff->GetUnloadZone(Zone, Half);
    const FVector Local = Zone.GetRotation().UnrotateVector(GetRearUnloadPoint() - Zone.GetLocation());
    const FVector Target(FMath::Clamp(Local.X, -Half.X, Half.X) * 0.45, FMath::Clamp(Local.Y, -Half.Y, Half.Y) * 0.45,
                         Half.Z * 0.6);
    FVector World = Zone.GetLocation() + Zone.GetRotation().RotateVector(Target);
    double HeapTop = 0.0;
    if (DropOff->GetFillSurfaceHeight(HeapTop)) World.Z = HeapTop;
    return World;
}

void UWasteDisposalComponent::PrepareEffects(EWasteType Type)
{
    AActor* Owner = GetOwner();
    WasteColour = GetColorForWasteType(Type);
    const FLinearColor Shade(WasteColour.R * 0.55f, WasteColour.G * 0.55f, WasteColour.B * 0.55f, WasteColour.A * 0.55f);
    if (!TumbleFX)
        TumbleFX = UFXMeshParticles::Create(Owner, TEXT("/Engine/BasicShapes/Cube.Cube"), WasteColour, 0.35f, 64, false);
    else
        TumbleFX->SetColor(WasteColour, 0.35f);
    if (!TumbleShadeFX)
        TumbleShadeFX = UFXMeshParticles::Create(Owner, TEXT("/Engine/BasicShapes/Cube.Cube"), Shade, 0.3f, 40, false);
    else
        TumbleShadeFX->SetColor(Shade, 0.3f);

    ItemCarry = 0.f;
    SequenceBags.Reset();
    SequenceItems.Reset();
    BagShare = 0.f;
    ChunkShare = 1.f;
    if (!DisposalSettings()->bShowWasteItems) return;
    const FWasteTypeItemMeshes* Meshes = UWasteItemMeshSettings::FindMeshesForType(Type);
    if (!Meshes) return;
    for (const TSoftObjectPtr<UStaticMesh>& Bag : Meshes->Bags)
        if (UStaticMesh* Mesh = Bag.LoadSynchronous()) SequenceBags.Add(Mesh);
    for (const TSoftObjectPtr<UStaticMesh>& Item : Meshes->Items)
        if (UStaticMesh* Mesh = Item.LoadSynchronous()) SequenceItems.Add(Mesh);
    if (SequenceBags.Num() > 0)
    {
        BagShare = SequenceItems.Num() > 0 ? Meshes->BagShare : 1.f;
        ChunkShare = Meshes->ChunkShare;
    }
    else if (SequenceItems.Num() > 0)
    {
        BagShare = 0.f;
        ChunkShare = Meshes->ChunkShare;
    }
}

void UWasteDisposalComponent::PlayImpact()
{
    const UWasteUnloadSettings* Settings = DisposalSettings();
    SpawnDustPuffs(Settings->ImpactDustPuffs, 1.f);
    if (LoadedCrunchSound)
        UGameplayStatics::PlaySoundAtLocation(this, LoadedCrunchSound, DropTargetPoint, Settings->CrunchVolume,
                                              FMath::FRandRange(0.95f, 1.05f));
    PlayCameraShake(Settings->ImpactShakeScale);
}

void UWasteDisposalComponent::PlayCompactor()
{
    const UWasteUnloadSettings* Settings = DisposalSettings();
    SpawnDustPuffs(Settings->CompactorDustPuffs, 0.7f);
    StopCompactorSound();
    if (LoadedCompactorSound)
        ActiveCompactorAudio = UGameplayStatics::SpawnSoundAtLocation(this, LoadedCompactorSound, DropTargetPoint, FRotator::ZeroRotator,
                                                                      Settings->CompactorVolume, FMath::FRandRange(0.97f, 1.03f));
    PlayCameraShake(Settings->CompactorShakeScale);
}

void UWasteDisposalComponent::PlayCameraShake(float Scale)
{
    if (Scale <= 0.f) return;
    const APawn* Pawn = Cast<APawn>(GetOwner());
    APlayerController* Controller = Pawn ? Cast<APlayerController>(Pawn->GetController()) : nullptr;
    if (!Controller || !Controller->IsLocalController() || !Controller->PlayerCameraManager) return;
    Controller->PlayerCameraManager->StartCameraShake(UBinCollectCameraShake::StaticClass(), Scale);
}

void UWasteDisposalComponent::SpawnTumbleBits(float DeltaTime)
{
    const UWasteUnloadSettings* Settings = DisposalSettings();
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner());
    if (!Van || !Van->VanMesh || Settings->TumbleBitsPerSecond <= 0.f || !TumbleFX) return;
    const float Acc = Settings->TumbleBitsPerSecond * ChunkShare * DeltaTime + TumbleCarry;
    const int32 Whole = FMath::FloorToInt(Acc);
    TumbleCarry = Acc - float(Whole);
    const int32 Count = FMath::Min(Whole, 6);
    if (Count <= 0) return;

    const float HalfWidth = GetLateralHalfWidth();
    const double Scatter = 0.35 * FMath::Min(ZoneHalfExtent.X, ZoneHalfExtent.Y);
    const FVector Rear = GetRearUnloadPoint();
    const FVector Right = Van->VanMesh->GetComponentQuat().GetRightVector();
    for (int32 Index = 0; Index < Count; ++Index)
    {
        FFXParticleSpawn Spawn;
        Spawn.Location = Rear + Right * (FMath::FRandRange(-0.6f, 0.6f) * HalfWidth) +
                         FVector(0.0, 0.0, FMath::FRandRange(-20.0, 20.0));
        const float T = Settings->TumbleFlightSeconds * FMath::FRandRange(0.85f, 1.15f);
        const FVector Landing = DropTargetPoint + FVector(FMath::FRandRange(-1.0, 1.0) * Scatter,
                                                          FMath::FRandRange(-1.0, 1.0) * Scatter, 0.0);
        const double SafeT = FMath::Max(double(T), 0.01);
        Spawn.Velocity = FVector((Landing.X - Spawn.Location.X) / SafeT, (Landing.Y - Spawn.Location.Y) / SafeT,
                                 (DropTargetPoint.Z - Spawn.Location.Z) / SafeT + 490.0 * SafeT);
        Spawn.Gravity = 980.f;
        Spawn.Rotation = FRotator(FMath::FRandRange(0.0, 360.0), FMath::FRandRange(0.0, 360.0), FMath::FRandRange(0.0, 360.0));
        Spawn.RotationRate =
            FRotator(FMath::FRandRange(-540.0, 540.0), FMath::FRandRange(-540.0, 540.0), FMath::FRandRange(-540.0, 540.0));
        const double Size = FMath::FRandRange(double(Settings->TumbleBitMinSize), double(Settings->TumbleBitMaxSize));
        Spawn.StartScale = FVector(Size, FMath::FRandRange(0.5, 1.1) * Size, FMath::FRandRange(0.3, 0.85) * Size);
        Spawn.EndScale = Spawn.StartScale;
        Spawn.Lifetime = T;
        Spawn.StartFade = 1.f;
        Spawn.EndFade = 0.9f;
        UFXMeshParticles* Set = (Index % 3 == 2 && TumbleShadeFX) ? TumbleShadeFX : TumbleFX;
        Set->SpawnParticle(Spawn);
        ++TumbleBitsSpawned;
    }
}

void UWasteDisposalComponent::SpawnWasteItems(float DeltaTime)
{
    const UWasteUnloadSettings* Settings = DisposalSettings();
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner());
    if (!Van || !Van->VanMesh || (SequenceBags.Num() == 0 && SequenceItems.Num() == 0) || Settings->WasteItemsPerSecond <= 0.f)
        return;
    ItemCarry += Settings->WasteItemsPerSecond * DeltaTime;
    // The first tick of a delivery throws one item at once.
    if (ItemCarry < 1.f && UnloadState == EWasteUnloadState::Unloading &&
        GetWorldSeconds() - SequenceStartTime <= 1.5 * DeltaTime)
        ItemCarry = 1.f;
    const int32 Whole = FMath::FloorToInt(ItemCarry);
    ItemCarry -= float(Whole);
    const int32 Count = FMath::Min(Whole, 3);
    if (Count <= 0) return;

    const FQuat BodyQuat = Van->VanMesh->GetComponentQuat();
    const FVector Origin = GetRearUnloadPoint() + BodyQuat.GetForwardVector() * Settings->ItemSpawnInsetCm;
    const FVector Right = BodyQuat.GetRightVector();
    const float HalfWidth = GetLateralHalfWidth();
    const double LandingRadius = 0.45 * FMath::Min(ZoneHalfExtent.X, ZoneHalfExtent.Y);
    for (int32 Index = 0; Index < Count; ++Index)
    {
        const bool bBag = SequenceBags.Num() > 0 && (SequenceItems.Num() == 0 || FMath::FRand() < BagShare);
        const TArray<UStaticMesh*>& List = bBag ? SequenceBags : SequenceItems;
        UStaticMesh* Mesh = List[FMath::RandRange(0, List.Num() - 1)];
        UFXMeshParticles** Found = ItemFX.Find(Mesh);
        UFXMeshParticles* Set = Found ? *Found : nullptr;
        if (!Set)
        {
            Set = UFXMeshParticles::CreateForMesh(Van, Mesh, bBag ? 20 : 16);
            if (!Set) continue;
            ItemFX.Add(Mesh, Set);
        }
        const double Size = bBag ? FMath::FRandRange(double(Settings->BagMinSizeCm), double(Settings->BagMaxSizeCm))
                                 : FMath::FRandRange(double(Settings->ItemMinSizeCm), double(Settings->ItemMaxSizeCm));
        const FVector MeshSize = Mesh->GetBounds().GetSize();
        const double Scale = Size / FMath::Max(FMath::Max(MeshSize.X, FMath::Max(MeshSize.Y, MeshSize.Z)), 1.0);
        FFXParticleSpawn Spawn;
        Spawn.Location = Origin + Right * (FMath::FRandRange(-0.5f, 0.5f) * HalfWidth) +
                         FVector(0.0, 0.0, FMath::FRandRange(-15.0, 15.0));
        const double Flight =
            FMath::Max(double(Settings->ItemFlightTimeScale * Settings->TumbleFlightSeconds * FMath::FRandRange(0.9f, 1.15f)), 0.01);
        const double RestZ = DropTargetPoint.Z + Size * 0.3 - 10.0 + FMath::FRandRange(0.0, 35.0);
        const FVector Landing = DropTargetPoint + FVector(FMath::FRandRange(-1.0, 1.0) * LandingRadius,
                                                          FMath::FRandRange(-1.0, 1.0) * LandingRadius, 0.0);
        Spawn.Velocity = FVector((Landing.X - Spawn.Location.X) / Flight, (Landing.Y - Spawn.Location.Y) / Flight,
                                 (RestZ - Spawn.Location.Z) / Flight + 490.0 * Flight);
        Spawn.Gravity = 980.f;
        Spawn.bStopAtFloor = true;
        Spawn.FloorZ = float(RestZ);
        Spawn.Rotation = FRotator(FMath::FRandRange(-40.0, 40.0), FMath::FRandRange(0.0, 360.0), FMath::FRandRange(-40.0, 40.0));
        const double Spin = bBag ? 160.0 : 420.0;
        Spawn.RotationRate =
            FRotator(FMath::FRandRange(-Spin, Spin), FMath::FRandRange(-Spin, Spin), FMath::FRandRange(-Spin, Spin));
        const double Settle = Settings->ItemSettleSeconds * FMath::FRandRange(0.85, 1.15);
        Spawn.StartScale = FVector(Scale, Scale, Scale);
        Spawn.EndScale = Spawn.StartScale * 0.05;
        Spawn.Lifetime = float(Settle + Flight);
        Spawn.ScaleDelayFraction = float((0.65 * Settle + Flight) / (Settle + Flight));
        Spawn.StartFade = 1.f;
        Spawn.EndFade = 0.f;
        Set->SpawnParticle(Spawn);
        ++WasteItemsSpawned;
    }
}

void UWasteDisposalComponent::SpawnDustPuffs(int32 Count, float Opacity)
{
    if (Count < 1) return;
    const UWasteUnloadSettings* Settings = DisposalSettings();
    const FLinearColor Dust(Settings->DustColor.R + (WasteColour.R - Settings->DustColor.R) * Settings->DustWasteTint,
                            Settings->DustColor.G + (WasteColour.G - Settings->DustColor.G) * Settings->DustWasteTint,
                            Settings->DustColor.B + (WasteColour.B - Settings->DustColor.B) * Settings->DustWasteTint,
                            Settings->DustColor.A + (WasteColour.A - Settings->DustColor.A) * Settings->DustWasteTint);
    if (!DustFX) DustFX = UFXMeshParticles::Create(GetOwner(), TEXT("/Engine/BasicShapes/Sphere.Sphere"), Dust, 0.5f, 24, true);
    if (!DustFX) return;
    DustFX->SetColor(Dust, 0.5f);
    const double Size = FMath::Clamp(FMath::Max(ZoneHalfExtent.X, ZoneHalfExtent.Y) / 150.0, 0.6, 2.5);
    for (int32 Index = 0; Index < Count; ++Index)
    {
        FFXParticleSpawn Spawn;
        Spawn.Location = DropTargetPoint + DisposalRandomUnit() * (30.0 * Size) + FVector(0.0, 0.0, 20.0);
        Spawn.Velocity = DisposalRandomUnit() * (70.0 * Size) + FVector(0.0, 0.0, 90.0);
        Spawn.Drag = 2.5f;
        Spawn.StartScale = FVector(0.35 * Size, 0.35 * Size, 0.35 * Size);
        Spawn.EndScale = FVector(1.3 * Size, 1.3 * Size, 1.3 * Size);
        Spawn.Lifetime = Settings->DustLifeSeconds * FMath::FRandRange(0.8f, 1.2f);
        Spawn.StartFade = 0.4f * Opacity;
        Spawn.EndFade = 0.f;
        Spawn.FadeInFraction = 0.1f;
        DustFX->SpawnParticle(Spawn);
    }
}
