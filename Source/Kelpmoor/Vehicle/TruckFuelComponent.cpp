/*
 * Drains the tank a little each tick at a per-minute rate built from the cached movement
 * component's speed and load, then scaled by card, upgrade, wear and global factors. Ticking,
 * refuelling and the setters all broadcast OnFuelChanged with the card-adjusted capacity. A level
 * at or below 0.0001 counts as empty, and the engine is switched off or on through the movement
 * component. BeginPlay finds that component, and until then ticks burn nothing.
 */
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/VehicleFuelSettings.h"

#include <cmath>

KP_BEGIN_CLASS(UTruckFuelComponent)
KP_PROPERTY(MaxFuel, Editable)
KP_PROPERTY(CurrentFuel, Plain)
KP_PROPERTY(FuelConsumptionIdle, Editable)
KP_PROPERTY(FuelConsumptionDriving, Editable)
KP_PROPERTY(MaxLoadConsumptionMultiplier, Editable)
KP_PROPERTY(IdleSpeedThreshold, Editable)
KP_PROPERTY(ElectricConsumptionMultiplier, Editable)
KP_END_CLASS()

namespace
{
const UCardSubsystem* FuelCards(const UActorComponent* Component)
{
    const UWorld* World = Component->GetWorld();
    const UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<UCardSubsystem>() : nullptr;
}
} // namespace

UTruckFuelComponent::UTruckFuelComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
}

// The payload is floored at 1 kg so that a gross limit at or below the vehicle's own mass can't
// divide by zero. With a 3500 kg limit, a 2000 kg vehicle, 600 kg of cargo and 150 kg towed, the
// result is 750 / 1500 = 0.5.
float UTruckFuelComponent::GetLoadFraction(const USorvoVanMovementComponent* Movement)
{
    if (!Movement) return 0.f;
    const float Payload = FMath::Max(Movement->GetMaxGrossVehicleWeightKg() - Movement->VehicleMassKg, 1.f);
    return FMath::Clamp((Movement->GetSorvoWeightKg() + Movement->GetTowedLoadWeightKg()) / Payload, 0.f, 1.f);
}

void UTruckFuelComponent::BeginPlay()
{
    Super::BeginPlay();
    // Overwrites any level set earlier, so a restored level has to go through SetCurrentFuel after
    // this point.
    CurrentFuel = MaxFuel;
    const AActor* Owner = GetOwner();
    CachedMovement = Owner ? Owner->FindComponentByClass<USorvoVanMovementComponent>() : nullptr;
}

float UTruckFuelComponent::GetMaxFuel() const
{
    const UCardSubsystem* Cards = FuelCards(this);
    return Cards ? MaxFuel * Cards->GetBonusMultiplier(ECardEffectType::FuelCapacityBonus) : MaxFuel;
}

float UTruckFuelComponent::GetFuelPercent() const
{
    const float Max = GetMaxFuel();
    return Max > 0.0001f ? CurrentFuel / Max : 0.f;
}

float UTruckFuelComponent::GetConsumptionPerMinute() const
{
    if (!CachedMovement) return 0.f;
    // The absolute speed makes reversing count as driving. With the default settings, half load
    // gives 1.0 * (1 + 0.5 * 0.5) = 1.25 litres per minute before the other factors.
    const float Rate = std::abs(CachedMovement->GetForwardSpeed()) >= IdleSpeedThreshold
                           ? FuelConsumptionDriving * (1.f + GetLoadFraction(CachedMovement) * (MaxLoadConsumptionMultiplier - 1.f))
                           : FuelConsumptionIdle;
    const UCardSubsystem* Cards = FuelCards(this);
    const float CardFactor = Cards ? Cards->GetReductionMultiplier(ECardEffectType::FuelConsumptionReduction) : 1.f;
    const UVehicleFuelSettings* Settings = GetDefault<UVehicleFuelSettings>();
    const float Global = Settings ? Settings->GlobalConsumptionMultiplier : 1.f;
    const float Electric = bElectricVehicle ? ElectricConsumptionMultiplier : 1.f;
    return Rate * CardFactor * Electric * Global * WearConsumptionMultiplier * EfficiencyMultiplier * EngineConsumptionMultiplier;
}

void UTruckFuelComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    // Leaving early on an empty tank makes OnFuelEmpty fire once when the tank runs dry, not on
    // each later tick.
    if (!CachedMovement || CurrentFuel <= 0.0001f) return;
    CurrentFuel = FMath::Max(CurrentFuel - GetConsumptionPerMinute() / 60.f * DeltaTime, 0.f);
    OnFuelChanged.Broadcast(CurrentFuel, GetMaxFuel());
    if (CurrentFuel <= 0.0001f)
    {
        CachedMovement->SetEngineDisabled(true);
        OnFuelEmpty.Broadcast();
    }
}

void UTruckFuelComponent::AddFuel(float Litres)
{
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // amounts.
    if (!(Litres > 0.f)) return;
    // Must be read before the fuel is added: the engine restart and OnFuelRestored belong only to
    // the step from empty to not empty.
    const bool bWasEmpty = CurrentFuel <= 0.0001f;
    CurrentFuel = FMath::Clamp(CurrentFuel + Litres, 0.f, GetMaxFuel());
    OnFuelChanged.Broadcast(CurrentFuel, GetMaxFuel());
    if (bWasEmpty && CurrentFuel > 0.0001f)
    {
        if (CachedMovement) CachedMovement->SetEngineDisabled(false);
        OnFuelRestored.Broadcast();
    }
}

void UTruckFuelComponent::SetCurrentFuel(float NewCurrentFuel)
{
    CurrentFuel = FMath::Clamp(NewCurrentFuel, 0.f, GetMaxFuel());
    OnFuelChanged.Broadcast(CurrentFuel, GetMaxFuel());
    // Sets the engine state in both directions, without the empty or restored events.
    if (CachedMovement) CachedMovement->SetEngineDisabled(CurrentFuel <= 0.0001f);
}

void UTruckFuelComponent::SetMaxFuel(float NewMaxFuel)
{
    // Only the first call records the base, so later resizes can't replace it with an already
    // changed size.
    if (!bHasBaseMaxFuel)
    {
        BaseMaxFuel = MaxFuel;
        bHasBaseMaxFuel = true;
    }
    MaxFuel = FMath::Max(NewMaxFuel, 1.f);
    // A smaller tank cuts the fuel to fit, while a larger one adds none: 50 litres stay 50 when
    // the size goes from 50 to 80.
    CurrentFuel = FMath::Min(CurrentFuel, GetMaxFuel());
    OnFuelChanged.Broadcast(CurrentFuel, GetMaxFuel());
}
