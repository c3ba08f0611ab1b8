/*
 * Fills the vehicle's tank or battery in small paid steps while it stands still at a station. A
 * key press or the tick sets the refuelling flag; from then on each tick looks the station up
 * again, asks it to sell a share for the elapsed time and adds what was sold to the fuel
 * component. Driving off, a full tank, a refused sale or a second press ends the fill through
 * StopRefuel, which tells listeners and uses up refuel cards. The held flag and the stop latch
 * together decide whether a key still down may start another fill.
 */
#include "Kelpmoor/Vehicle/VehicleRefuelComponent.h"

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Kelpmoor/Audio/GameAudioSettings.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/Economy/PetrolStationBase.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"

#include <cmath>

#define LOCTEXT_NAMESPACE "Refuel"

KP_BEGIN_CLASS(UVehicleRefuelComponent)
KP_PROPERTY(RefuelRatePerSecond, Editable)
KP_PROPERTY(ChargeRatePerSecond, Editable)
KP_PROPERTY(StoppedSpeedCmPerSec, Editable)
KP_END_CLASS()

UVehicleRefuelComponent::UVehicleRefuelComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    SetSphereRadius(350.f);
    TrackedActorClass = APetrolStationBase::StaticClass();
}

void UVehicleRefuelComponent::BeginPlay()
{
    // May stay null: IsElectric and NeedsFuel then both answer false, so no fill can start.
    CachedFuelComponent = GetOwner() ? GetOwner()->FindComponentByClass<UTruckFuelComponent>() : nullptr;
    // Taken before any tick has widened the sphere. TickComponent multiplies this base afresh, so
    // a radius that already held a card bonus would be widened twice.
    BaseSphereRadius = GetUnscaledSphereRadius();
    Super::BeginPlay();
}

bool UVehicleRefuelComponent::IsElectric() const
{
    return CachedFuelComponent && CachedFuelComponent->bElectricVehicle;
}

bool UVehicleRefuelComponent::NeedsFuel() const
{
    if (!CachedFuelComponent) return false;
    // With a maximum of 60, a level of 59.97 lacks 0.03 and counts as full, while 59.9 lacks 0.1
    // and may be filled.
    const float Max = CachedFuelComponent->GetMaxFuel();
    // A tank that lacks less than a drop is full: the pump neither offers a fill nor sells nothing for £0.
    return Max <= 0.0001f || Max - CachedFuelComponent->GetCurrentFuel() >= FullTankToleranceLitres;
}

bool UVehicleRefuelComponent::IsVehicleStopped() const
{
    const AActor* Owner = GetOwner();
    // Without an owner there is nothing that could move, so it counts as stopped.
    if (!Owner) return true;
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Owner);
    const UPrimitiveComponent* Root = Cast<UPrimitiveComponent>(Owner->GetRootComponent());
    // The van reports its own velocity; for another owner the root's physics velocity is used, and
    // a root that does not simulate counts as standing still.
    const FVector Velocity = Van ? Van->GetVelocity()
                                 : (Root && Root->IsSimulatingPhysics() ? Root->GetPhysicsLinearVelocity() : FVector(0.0, 0.0, 0.0));
    // Height is left out, so a body bobbing on its springs still counts as stopped. The default of
    // 30 cm/s is about 1 km/h.
    return std::sqrt(Velocity.X * Velocity.X + Velocity.Y * Velocity.Y) < StoppedSpeedCmPerSec;
}

APetrolStationBase* UVehicleRefuelComponent::FindStation() const
{
    const bool bElectric = IsElectric();
    // The callback answers true to rule an actor out. A fuel vehicle must overlap the pump area
    // and an electric one the charging area, so being near the station is not enough.
    return Cast<APetrolStationBase>(FindNearestCandidate([this, bElectric](const AActor* Actor) {
        const APetrolStationBase* Station = Cast<APetrolStationBase>(Actor);
        if (!Station) return true;
        if (!bElectric) return !Station->PumpArea || !IsOverlappingComponent(Station->PumpArea);
        return !Station->bHasEVCharging || !Station->EVChargeArea || !IsOverlappingComponent(Station->EVChargeArea);
    }));
}

int32 UVehicleRefuelComponent::EstimateFillCost(const APetrolStationBase* Station) const
{
    if (!Station || !CachedFuelComponent) return 0;
    // A level above the maximum would give a negative amount, hence the floor at zero.
    const float Missing = FMath::Max(CachedFuelComponent->GetMaxFuel() - CachedFuelComponent->GetCurrentFuel(), 0.f);
    const float Price = IsElectric() ? Station->EVChargePricePerUnit : Station->FuelPricePerLitre;
    // The small subtraction keeps rounding noise from adding a whole unit: 60.0000002 still gives
    // 60, while 15.3 gives 16.
    return int32(std::ceil(double(Missing) * double(Price) - 1e-6));
}

bool UVehicleRefuelComponent::CanRefuel() const
{
    // A running fill answers true before the other tests, since the same key then stops it.
    if (bRefuelling) return true;
    if (bInteractHeld) return false;
    return NeedsFuel() && FindStation() && IsVehicleStopped();
}

bool UVehicleRefuelComponent::IsWaitingForStop() const
{
    return !bRefuelling && NeedsFuel() && !IsVehicleStopped() && FindStation();
}

void UVehicleRefuelComponent::SetInteractHeld(bool bHeld)
{
    // Only the change from up to down acts. Repeated calls with true take the other branch and
    // leave the fill as it is.
    if (bHeld && !bInteractHeld)
    {
        bInteractHeld = true;
        if (bRefuelling)
        {
            StopRefuel();
            // The key is still down here, so without the latch the next tick would start the fill
            // again at once.
            bStopLatch = true;
        }
        else if (NeedsFuel() && FindStation() && IsVehicleStopped())
        {
            bRefuelling = true;
        }
    }
    else
    {
        bInteractHeld = bHeld;
        // Release clears the latch but does not end a running fill; that takes another press or
        // one of the stops in TickComponent.
        if (!bHeld) bStopLatch = false;
    }
    UpdatePrompt();
}

void UVehicleRefuelComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    PruneTrackedActors();
    // Cards can widen the pump's reach.
    const UCardSubsystem* Cards = UCardSubsystem::Get(this);
    // The bonus always applies to the base radius: 350 with a multiplier of 1.2 gives 420, and it
    // falls back to 350 when the bonus ends.
    const float Radius = BaseSphereRadius * (Cards ? Cards->GetBonusMultiplier(ECardEffectType::InteractRadiusBonus) : 1.f);
    if (FMath::Abs(Radius - GetUnscaledSphereRadius()) > 1e-8f) SetSphereRadius(Radius, true);
    // Lets a key pressed while still rolling, or before reaching the pump, start the fill as soon
    // as all conditions hold.
    if (bInteractHeld && !bStopLatch && !bRefuelling && NeedsFuel() && FindStation() && IsVehicleStopped()) bRefuelling = true;
    if (bRefuelling && !IsVehicleStopped())
    {
        StopRefuel();
        // A key held while driving off must be released before it can start another fill.
        bStopLatch = bInteractHeld;
    }
    // Comes before the early return so that the prompt also follows the vehicle when nothing is
    // being filled.
    UpdatePrompt();
    if (!bRefuelling || !CachedFuelComponent) return;
    APetrolStationBase* Station = FindStation();
    if (Station && NeedsFuel())
    {
        ActiveStation = Station;
        // The station sells this step's share; only what was paid for goes into the tank.
        const bool bCharge = IsElectric() && Station->HasEVCharging();
        const float Room = FMath::Max(CachedFuelComponent->GetMaxFuel() - CachedFuelComponent->GetCurrentFuel(), 0.f);
        // At 5 a second and a step of 0.02 s this is 0.1. If 0.12 is missing, 0.02 would remain,
        // which is under the tolerance of 0.05, so the whole 0.12 is asked for.
        float Want = FMath::Min((bCharge ? ChargeRatePerSecond : RefuelRatePerSecond) * DeltaTime, Room);
        // The last step fills to the brim rather than leaving a drop short of full.
        if (Room - Want < FullTankToleranceLitres) Want = Room;
        const float Paid = bCharge ? Station->ChargeForElectricity(Want) : Station->ChargeForFuel(Want);
        if (Paid > 0.0001f)
        {
            CachedFuelComponent->AddFuel(Paid);
            // Lets StopRefuel use up cards only for a fill in which something was really bought.
            bBoughtThisFill = true;
            if (!ActiveRefuelAudio || !ActiveRefuelAudio->IsPlaying())
            {
                // Reached only while no pump sound plays, so a sound that ends during a long fill
                // is started again by the next paid step.
                const TSoftObjectPtr<USoundBase>& Asset = GetDefault<UGameAudioSettings>()->PetrolStationSound;
                USoundBase* Sound = Asset.IsNull() ? nullptr : Asset.LoadSynchronous();
                USceneComponent* Root = GetOwner() ? GetOwner()->GetRootComponent() : nullptr;
                if (Sound && Root) ActiveRefuelAudio = UGameplayStatics::SpawnSoundAttached(Sound, Root);
            }
            OnRefuelProgressChanged.Broadcast(true, CachedFuelComponent->GetFuelPercent());
            // A paid step leaves here; a full tank, a station out of reach or a refused sale runs
            // on to StopRefuel below.
            return;
        }
        // The tank has room and the pump sold nothing: the money is out. Said once a press, with why.
        TellNoMoney(bCharge);
        // Without this a held key would restart the fill on the next tick and repeat the message
        // every frame.
        bStopLatch = bInteractHeld;
    }
    StopRefuel();
}

void UVehicleRefuelComponent::TellNoMoney(bool bElectric) const
{
    // In a crew session the money is the crew's pool, which nobody here can overdraw.
    const FString Text = FString::Printf(TEXT("No %s: %s."), bElectric ? TEXT("charge") : TEXT("fuel"),
                                         UKPCoopClientSubsystem::GetIfInSession(this) ? TEXT("the crew pool is empty")
                                                                                       : TEXT("not enough money"));
    // Written even when there is no controller or message widget to show the text on screen.
    UE_LOG(LogKelpmoor, Log, TEXT("Refuel refused: %s"), *Text);
    UWorld* World = GetWorld();
    const AKelpmoorPlayerController* Controller = World ? Cast<AKelpmoorPlayerController>(World->GetFirstPlayerController()) : nullptr;
    if (Controller && Controller->MessageLogHUDWidget) Controller->MessageLogHUDWidget->PushMessage(Text, FLinearColor(1.f, 0.55f, 0.4f, 1.f));
}

void UVehicleRefuelComponent::StopRefuel()
{
    bRefuelling = false;
    if (!ActiveStation.IsValid())
    {
        ActiveStation = nullptr;
        return;
    }
    // Cleared before the broadcast, so a listener that calls StopRefuel again leaves at the check
    // above.
    ActiveStation = nullptr;
    if (ActiveRefuelAudio && ActiveRefuelAudio->IsPlaying()) ActiveRefuelAudio->FadeOut(0.1f, 0.f);
    ActiveRefuelAudio = nullptr;
    const float Max = CachedFuelComponent ? CachedFuelComponent->GetMaxFuel() : 0.f;
    OnRefuelProgressChanged.Broadcast(false, Max > 0.0001f ? CachedFuelComponent->GetCurrentFuel() / Max : 0.f);
    if (bBoughtThisFill)
    {
        // Cleared first, so one fill uses up the cards once however often StopRefuel is called.
        bBoughtThisFill = false;
        if (UCardSubsystem* Cards = UCardSubsystem::Get(this)) Cards->ConsumeUsesForTrigger(ECardUsesTrigger::Refuel);
    }
}

void UVehicleRefuelComponent::OnTrackedActorRemoved(AActor* Actor)
{
    // Another station leaving reach does not disturb the fill; only the one that is selling does.
    if (Actor && Actor == ActiveStation.Get()) StopRefuel();
}

void UVehicleRefuelComponent::UpdatePrompt()
{
    // The cases run from most to least specific: filling, able to fill, then the hint for an
    // electric vehicle outside the lane. If none fits, the text stays empty and the prompt is
    // hidden.
    APetrolStationBase* Station = FindStation();
    const bool bElectric = IsElectric();
    FText Text;
    if (Station && bRefuelling)
        Text = bElectric ? LOCTEXT("ChargingToFull", "Charging to full... F to stop") : LOCTEXT("RefuellingToFull", "Refuelling to full... F to stop");
    else if (Station && NeedsFuel())
    {
        if (IsVehicleStopped())
            Text = FText::Format(bElectric ? LOCTEXT("PressToChargeFull", "Press F to Charge Full ({0})")
                                           : LOCTEXT("PressToRefuelFull", "Press F to Refuel Full ({0})"),
                                 FormatMoneyText(float(EstimateFillCost(Station)), 2));
        else
            Text = bElectric ? LOCTEXT("StopToCharge", "Stop to charge") : LOCTEXT("StopToRefuel", "Stop to refuel");
    }
    else if (!Station && bElectric && NeedsFuel())
    {
        // Searched without the filter, so this is the nearest tracked station whether or not the
        // vehicle stands in its lane. The hint appears only if that station has a charging lane.
        const APetrolStationBase* Nearest = Cast<APetrolStationBase>(FindNearestCandidate());
        if (Nearest && Nearest->bHasEVCharging && Nearest->EVChargeArea) Text = LOCTEXT("EVLaneHint", "EV charging: drive into the green EV lane");
    }
    PromptedStation = Station;
    if (Text.IsEmpty())
        HidePrompt();
    else
        ShowPrompt(Text);
}

#undef LOCTEXT_NAMESPACE
