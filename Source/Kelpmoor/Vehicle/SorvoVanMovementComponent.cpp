/*
 * Drives a van as one rigid body, turning throttle, steering, load, damage, upgrades and perk
 * cards into forces and a yaw acceleration. Setters store the inputs between ticks; a changed
 * weight also runs RecalculateWeight, which updates the load multipliers, the weight category and
 * the body's mass. The order inside TickComponent matters: cards and speed limits come first
 * because drive, caps and steering read them, and the gear picked near the end shapes the next
 * tick's drive force. Two gearboxes run side by side, one feeding the drive and one for display
 * and sound.
 */
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"

#include "Engine/Framework/Actor.h"
#include "Engine/Framework/CurveFloat.h"
#include "Engine/Framework/Engine.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/PrimitiveComponent.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Vehicle/VehicleSuspensionComponent.h"
#include "Kelpmoor/World/WeatherSubsystem.h"

#include <cmath>

// What the inventory screen shows for the load.
KP_ENUM_DISPLAY_NAMES(ESorvoVanWeightCategory, "Empty", "Light Load", "Medium Load", "Heavy Load", "Maximum Load")

KP_BEGIN_CLASS(USorvoVanMovementComponent)
KP_PROPERTY(LoadedSteeringLagSeconds, Editable)
KP_PROPERTY(VehicleMassKg, Editable)
KP_PROPERTY(MaxGrossVehicleWeightKg, Editable)
KP_PROPERTY(MaxAllowedSorvoWeightKg, Editable)
KP_PROPERTY(LightLoadThreshold, Editable)
KP_PROPERTY(MediumLoadThreshold, Editable)
KP_PROPERTY(HeavyLoadThreshold, Editable)
KP_PROPERTY(DefaultMinAccelerationMultiplier, Editable)
KP_PROPERTY(DefaultMinTopSpeedMultiplier, Editable)
KP_PROPERTY(OverweightAccelerationPenaltyMultiplier, Editable)
KP_PROPERTY(EngineForce, Editable)
KP_PROPERTY(BaseThrottleRampUpSeconds, Editable)
KP_PROPERTY(MinimumTopSpeedMph, Editable)
KP_PROPERTY(SecondsToReachMinimumSpeed, Editable)
KP_PROPERTY(StandstillSpeedThreshold, Editable)
KP_PROPERTY(ReferenceMassForRampKg, Editable)
KP_PROPERTY(ReverseEngineForce, Editable)
KP_PROPERTY(BrakeForce, Editable)
KP_PROPERTY(RollingResistanceForce, Editable)
KP_PROPERTY(AeroDragCoefficient, Editable)
KP_PROPERTY(MaxForwardSpeed, Editable)
KP_PROPERTY(MaxReverseSpeed, Editable)
KP_PROPERTY(GearRatios, Editable)
KP_PROPERTY(FinalDriveRatio, Editable)
KP_PROPERTY(RPMPerSpeedUnit, Editable)
KP_PROPERTY(IdleRPM, Editable)
KP_PROPERTY(MaxRPM, Editable)
KP_PROPERTY(UpshiftRPM, Editable)
KP_PROPERTY(DownshiftRPM, Editable)
KP_PROPERTY(RPMResponseSpeed, Editable)
KP_PROPERTY(ShiftCooldownSeconds, Editable)
KP_PROPERTY(KickdownThrottleThreshold, Editable)
KP_PROPERTY(bUseSpeedBandGearing, Editable)
KP_PROPERTY(SpeedBandWidthMph, Editable)
KP_PROPERTY(SpeedBandMinShiftIntervalSeconds, Editable)
KP_PROPERTY(SpeedBandDownshiftHysteresisMph, Editable)
KP_PROPERTY(WheelBaseLength, Editable)
KP_PROPERTY(MaxSteerAngleDegrees, Editable)
KP_PROPERTY(SteeringSpeedFalloff, Editable)
KP_PROPERTY(SteeringTorqueGain, Editable)
KP_PROPERTY(MaxCorneringAcceleration, Editable)
KP_PROPERTY(bShowDebugInfo, Editable)
KP_END_CLASS()

namespace
{
// Speeds are worked in cm/s, while values named Mph are in mph. The two factors are reciprocals:
// 10 mph is about 447 cm/s.
constexpr float VanMovementCmSPerMph = 44.703926f;
constexpr float VanMovementMphPerCmS = 0.0223694f;
// Stands for no speed cap. It lies near the largest float, so minimum and greater-than tests need
// no separate flag.
constexpr float VanMovementUnlimited = 3.4e38f;

// Gives 0 for a speed of exactly 0, so that forces opposing the motion vanish at rest.
float VanMovementSign(float Value)
{
    return Value > 0.f ? 1.f : (Value < 0.f ? -1.f : 0.f);
}
} // namespace

USorvoVanMovementComponent::USorvoVanMovementComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    // Ticking before the physics step lets the forces added here act in the same frame.
    PrimaryComponentTick.TickGroup = TG_PrePhysics;
}

void USorvoVanMovementComponent::BeginPlay()
{
    Super::BeginPlay();
    // Both engine speeds start at idle, so the first ticks don't ease towards it from another
    // value.
    EngineRPM = IdleRPM;
    BandEngineRPM = IdleRPM;
    GearIndex = 0;
    BandGearIndex = 0;
    RecalculateWeight();
}

UPrimitiveComponent* USorvoVanMovementComponent::GetBody() const
{
    return UpdatedPrimitive;
}

void USorvoVanMovementComponent::SetThrottleInput(float InThrottle)
{
    ThrottleInput = FMath::Clamp(InThrottle, -1.f, 1.f);
}

void USorvoVanMovementComponent::SetSteeringInput(float InSteering)
{
    SteeringInput = FMath::Clamp(InSteering, -1.f, 1.f);
}

float USorvoVanMovementComponent::GetPayloadFraction() const
{
    // Room is the weight left for the load once the van itself is counted, at least 1 kg so the
    // division holds. With a limit of 3500 kg and a van of 2500 kg, a load of 500 kg gives 0.5. An
    // overload reads as more than 1, up to 1.5.
    const float Room = FMath::Max(CapacityMultiplier * MaxGrossVehicleWeightKg - VehicleMassKg, 1.f);
    return FMath::Clamp((CargoWeightKg + TowedLoadWeightKg) / Room, 0.f, 1.5f);
}

void USorvoVanMovementComponent::SetCargoWeightKg(float InCargoWeightKg)
{
    const float NewWeight = FMath::Clamp(InCargoWeightKg, 0.f, MaxAllowedSorvoWeightKg);
    // An unchanged weight stops here, which spares the recalculation and doesn't wake a sleeping
    // body.
    if (FMath::Abs(NewWeight - CargoWeightKg) <= 1e-8f) return;
    CargoWeightKg = NewWeight;
    RecalculateWeight();
}

void USorvoVanMovementComponent::AddSorvoWeightKg(float WeightKgToAdd)
{
    // Written as a negated test so that NaN is turned away along with zero and negative weights.
    if (!(WeightKgToAdd > 0.f)) return;
    // Weight over the allowed maximum is dropped, not remembered. At a maximum of 1000 kg, adding
    // 100 to 950 gives 1000, and removing 100 again leaves 900.
    const float NewWeight = FMath::Max(FMath::Min(CargoWeightKg + WeightKgToAdd, MaxAllowedSorvoWeightKg), 0.f);
    if (FMath::Abs(NewWeight - CargoWeightKg) <= 1e-8f) return;
    CargoWeightKg = NewWeight;
    RecalculateWeight();
}

void USorvoVanMovementComponent::RemoveSorvoWeightKg(float WeightKgToRemove)
{
    if (!(WeightKgToRemove > 0.f)) return;
    const float NewWeight = FMath::Max(FMath::Min(CargoWeightKg - WeightKgToRemove, MaxAllowedSorvoWeightKg), 0.f);
    if (FMath::Abs(NewWeight - CargoWeightKg) <= 1e-8f) return;
    CargoWeightKg = NewWeight;
    RecalculateWeight();
}

void USorvoVanMovementComponent::SetTowedLoadWeightKg(float InTowedLoadWeightKg)
{
    const float NewWeight = FMath::Clamp(InTowedLoadWeightKg, 0.f, MaxAllowedSorvoWeightKg);
    if (FMath::Abs(NewWeight - TowedLoadWeightKg) <= 1e-8f) return;
    TowedLoadWeightKg = NewWeight;
    RecalculateWeight();
}

void USorvoVanMovementComponent::SetMaxGrossVehicleWeightKg(float NewMaxGrossVehicleWeightKg)
{
    // Only the first call stores the base, so repeated upgrades can't overwrite the original limit
    // with an already raised one.
    if (!bHasBaseMaxGross)
    {
        BaseMaxGrossVehicleWeightKg = MaxGrossVehicleWeightKg;
        bHasBaseMaxGross = true;
    }
    MaxGrossVehicleWeightKg = FMath::Max(NewMaxGrossVehicleWeightKg, 1.f);
    RecalculateWeight();
}

void USorvoVanMovementComponent::SetEngineUpgradeMultipliers(float ForceMultiplier, float TopSpeedMultiplier)
{
    // A zero force multiplier is allowed and leaves no engine force from this factor, while the
    // top speed keeps at least 5 percent. NaN fails both comparisons and ends at the floor.
    EngineForceMultiplier = ForceMultiplier > 0.f ? ForceMultiplier : 0.f;
    EngineTopSpeedMultiplier = TopSpeedMultiplier > 0.05f ? TopSpeedMultiplier : 0.05f;
}

void USorvoVanMovementComponent::SetTyreBrakeForceMultiplier(float NewMultiplier)
{
    TyreBrakeForceMultiplier = NewMultiplier > 0.1f ? NewMultiplier : 0.1f;
}

void USorvoVanMovementComponent::SetDamageDriveEffects(float TurnRateMultiplier, float ResponseMultiplier, float PullDegrees,
                                                       float TopSpeedMultiplierIn, float PowerMultiplier, bool bEngineCutOutIn)
{
    DamageTurnRateMultiplier = TurnRateMultiplier > 0.f ? TurnRateMultiplier : 0.f;
    DamageSteeringResponseMultiplier = ResponseMultiplier > 0.f ? ResponseMultiplier : 0.f;
    // The pull is an angle whose sign gives the side, so it is stored without a limit, unlike the
    // multipliers around it.
    DamagePullDegrees = PullDegrees;
    DamageTopSpeedMultiplier = TopSpeedMultiplierIn > 0.05f ? TopSpeedMultiplierIn : 0.05f;
    DamagePowerMultiplier = PowerMultiplier > 0.f ? PowerMultiplier : 0.f;
    bEngineCutOut = bEngineCutOutIn;
}

void USorvoVanMovementComponent::SetDamageSteeringFaults(float LagSeconds, bool bDeadSpot, float LockAmount, float LockBlend,
                                                         float WobbleDegrees)
{
    DamageSteeringLagSeconds = LagSeconds > 0.f ? LagSeconds : 0.f;
    bSteeringDeadSpot = bDeadSpot;
    // The amount is a steering position from full lock to full lock, and the blend says how far it
    // overrides the driver: 0 leaves the input alone, 1 holds the steering at the amount.
    SteeringLockAmount = FMath::Clamp(LockAmount, -1.f, 1.f);
    SteeringLockBlend = FMath::Clamp(LockBlend, 0.f, 1.f);
    SteeringWobbleDegrees = WobbleDegrees;
}

void USorvoVanMovementComponent::RecalculateWeight()
{
    const float Total = VehicleMassKg + CargoWeightKg + TowedLoadWeightKg;
    const float Limit = FMath::Max(CapacityMultiplier * MaxGrossVehicleWeightKg, 1.f);
    // F compares the whole weight, van included, with the limit, so even an empty van lies above
    // 0. S smooths it to ease in and out: 0.25 becomes about 0.16 and 0.5 stays 0.5. With a
    // minimum multiplier of 0.6, half the limit therefore gives 0.8. A curve, where set, is read
    // at F and replaces this formula.
    const float F = FMath::Clamp(Total / Limit, 0.f, 1.f);
    const float S = F <= 0.f ? 0.f : (F >= 1.f ? 1.f : F * F * (3.f - 2.f * F));
    AccelerationMultiplier = WeightToAccelerationMultiplierCurve ? WeightToAccelerationMultiplierCurve->GetFloatValue(F)
                                                                 : 1.f + (DefaultMinAccelerationMultiplier - 1.f) * S;
    TopSpeedMultiplier = WeightToTopSpeedMultiplierCurve ? WeightToTopSpeedMultiplierCurve->GetFloatValue(F)
                                                         : 1.f + (DefaultMinTopSpeedMultiplier - 1.f) * S;
    // F stops at 1, so overweight has to be judged from the unclamped total. A van exactly at the
    // limit is not overweight; one kilogram more makes it MaximumLoad whatever the thresholds say.
    bOverweight = Total > Limit;
    if (bOverweight) WeightCategory = ESorvoVanWeightCategory::MaximumLoad;
    else if (F >= HeavyLoadThreshold) WeightCategory = ESorvoVanWeightCategory::HeavyLoad;
    else if (F >= MediumLoadThreshold) WeightCategory = ESorvoVanWeightCategory::MediumLoad;
    else if (F >= LightLoadThreshold) WeightCategory = ESorvoVanWeightCategory::LightLoad;
    else WeightCategory = ESorvoVanWeightCategory::Empty;

    UPrimitiveComponent* Body = GetBody();
    if (Body && Body->IsSimulatingPhysics())
    {
        // The physics mass has to follow the load, with 1 kg as the least. Waking the body lets a
        // parked van settle under its new weight.
        Body->SetMassOverrideInKg(NAME_None, FMath::Max(Total, 1.f), true);
        Body->WakeRigidBody();
    }
}

float USorvoVanMovementComponent::ComputeCrawlForce(float Ramped, float Throttle, float CrawlSpeedCmS) const
{
    const float Mass = GetTotalMassKg();
    const float T = FMath::Max(SecondsToReachMinimumSpeed, 0.5f);
    // The throttle ramp slows down in proportion to mass, and multiplying by mass over the
    // reference mass cancels that. A van of twice the reference mass with a ramp of 0.3 gets 0.6
    // here, so a heavy van pulls away without the long wait. The result never exceeds the
    // throttle.
    const float K = FMath::Min(Mass * Ramped / FMath::Max(ReferenceMassForRampKg, 1.f), Throttle);
    // The first term is the force that reaches the crawl speed in T seconds; the others make up
    // for drag at that speed and for rolling resistance. Damage weakens only the first term.
    return ((CrawlSpeedCmS / T) * Mass * DamagePowerMultiplier + CrawlSpeedCmS * CrawlSpeedCmS * AeroDragCoefficient +
            RollingResistanceForce) *
           K;
}

float USorvoVanMovementComponent::ComputeForwardDriveForce(float Ramped, float Throttle, float P, float CrawlSpeedCmS,
                                                           float ForwardSpeedCmS) const
{
    const float O = bOverweight ? OverweightAccelerationPenaltyMultiplier : 1.f;
    // The force is scaled by the present gear's ratio over the last gear's, so EngineForce is what
    // the last gear gives. Ratios of 4, 2 and 1 make first gear four times as strong. Without a
    // usable ratio the factor stays 1.
    float G = 1.f;
    if (GearRatios.IsValidIndex(GearIndex) && GearRatios[GearRatios.Num() - 1] > 0.0001f)
        G = GearRatios[GearIndex] / GearRatios[GearRatios.Num() - 1];
    float F = O * EngineForceMultiplier * AccelerationMultiplier * Ramped * G * EngineForce * P * DamagePowerMultiplier *
              WearPowerMultiplier;
    // Below the crawl speed the crawl force is a floor, so an overloaded or worn van that the
    // normal formula would leave too weak can still get moving.
    if (ForwardSpeedCmS < CrawlSpeedCmS) F = FMath::Max(F, ComputeCrawlForce(Ramped, Throttle, CrawlSpeedCmS));
    return F;
}

void USorvoVanMovementComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    UPrimitiveComponent* Body = GetBody();
    if (!GetPawnOwner() || !Body || !Body->IsSimulatingPhysics() || ShouldSkipUpdate(DeltaTime)) return;

    // A van parked at rest is put to sleep, so that a town at rest costs nothing to step; it wakes on the
    // driver's input, a change of load or a knock.
    const bool bNoInput = FMath::Abs(ThrottleInput) <= 1e-8f && FMath::Abs(SteeringInput) <= 1e-8f;
    // A sleeping body without input gets no forces, which lets it stay asleep. The values others
    // may read are reset first, so they don't keep the last moving frame's figures.
    if (!Body->RigidBodyIsAwake())
    {
        if (bNoInput)
        {
            ForwardSpeed = 0.f;
            bIsBraking = false;
            LastLongitudinalForce = 0.f;
            RampedThrottle = 0.f;
            Velocity = FVector::ZeroVector;
            return;
        }
        Body->WakeRigidBody();
        RestSeconds = 0.f;
    }

    // 1. Perk cards.
    float P = 1.f;
    const UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (const UCardSubsystem* Cards = Instance ? Instance->GetSubsystem<UCardSubsystem>() : nullptr)
    {
        const float Capacity = Cards->GetBonusMultiplier(ECardEffectType::CargoCapacityBonus);
        // The bonus is polled, but the weight is recalculated only when it changes, because that
        // sets the body's mass and wakes it.
        if (FMath::Abs(Capacity - CapacityMultiplier) > 1e-8f)
        {
            CapacityMultiplier = Capacity;
            RecalculateWeight();
        }
        P = Cards->GetBonusMultiplier(ECardEffectType::VehiclePerformanceBonus);
    }

    // 2. Forward speed.
    const FVector Forward = Body->GetForwardVector();
    const FVector LinearVelocity = Body->GetPhysicsLinearVelocity();
    // The dot product keeps only motion along the van: positive forwards, negative in reverse,
    // with sideways sliding left out.
    const float V = float(LinearVelocity | Forward);
    ForwardSpeed = V;

    // 3. Limits for this frame.
    const bool bBackwards = V < -StandstillSpeedThreshold;
    const float O = bOverweight ? OverweightAccelerationPenaltyMultiplier : 1.f;
    // A negative damaged minimum means none is set. One above the normal minimum is ignored, so
    // damage can lower the crawl speed but not raise it.
    const float CrawlMph = (DamagedMinimumTopSpeedMph >= 0.f && DamagedMinimumTopSpeedMph <= MinimumTopSpeedMph)
                               ? DamagedMinimumTopSpeedMph
                               : MinimumTopSpeedMph;
    const float DamageCap = DamageTopSpeedCapMph >= 0.f ? DamageTopSpeedCapMph * VanMovementCmSPerMph : VanMovementUnlimited;
    const float ToolCap = ToolSpeedCapMph >= 0.f ? ToolSpeedCapMph * VanMovementCmSPerMph : VanMovementUnlimited;
    // H is the lower of the two caps, and it also limits the crawl speed, so the crawl force can't
    // push the van past a tool's cap.
    const float H = FMath::Min(DamageCap, ToolCap);
    const float VMin = FMath::Min(H, CrawlMph * VanMovementCmSPerMph);
    // The top speed never falls below the crawl speed. If load and damage leave 60 cm/s while the
    // crawl speed is 5 mph, about 224 cm/s, the van can still do 224.
    const float VTop = FMath::Max(TopSpeedMultiplier * MaxForwardSpeed * EngineTopSpeedMultiplier * P * DamageTopSpeedMultiplier, VMin);
    const float VRev = TopSpeedMultiplier * MaxReverseSpeed * EngineTopSpeedMultiplier * P * DamageTopSpeedMultiplier;
    const float Mass = GetTotalMassKg();
    // The ramp takes longer in proportion to mass: twice the reference mass needs twice
    // BaseThrottleRampUpSeconds to reach full throttle.
    const float RampTime = Mass / ReferenceMassForRampKg * BaseThrottleRampUpSeconds;

    // 4. Throttle ramp (releasing is immediate).
    const float RampTarget = (ThrottleInput > 0.f && !bBackwards) ? ThrottleInput : 0.f;
    if (RampedThrottle < RampTarget)
        RampedThrottle = FMath::Min(RampedThrottle + DeltaTime / FMath::Max(RampTime, 0.01f), RampTarget);
    else
        RampedThrottle = RampTarget;

    // 5. Braking or drive.
    bIsBraking = false;
    float F = 0.f;
    if (FMath::Abs(ThrottleInput) > 1e-8f)
    {
        float BrakeSign = 0.f;
        // Throttle against the motion brakes until the speed is within StandstillSpeedThreshold,
        // then drives the other way. With a threshold of 10, reverse input at 50 cm/s brakes and
        // at 5 cm/s sets off backwards.
        if (ThrottleInput > 0.f && bBackwards) BrakeSign = 1.f;
        else if (ThrottleInput < 0.f && V > StandstillSpeedThreshold) BrakeSign = -1.f;
        if (BrakeSign != 0.f)
        {
            // The strength doesn't depend on how far the throttle is pressed, only its direction
            // counts. Braking is chosen before the engine checks, so it also works with a stalled
            // or disabled engine.
            F = BrakeSign * TyreBrakeForceMultiplier * UWeatherSubsystem::GetBrakeMultiplier(GetOwner()) * BrakeForce;
            bIsBraking = true;
        }
        else if (!bEngineDisabled && !bEngineCutOut && !bSputterCut && !bStalled)
        {
            if (ThrottleInput < 0.f)
            {
                // ThrottleInput is negative here, which gives the force its backward direction.
                // Once the reverse limit is reached the drive simply stops; it doesn't brake.
                if (V > -FMath::Min(H, VRev))
                    F = O * EngineForceMultiplier * AccelerationMultiplier * ThrottleInput * ReverseEngineForce * P *
                        DamagePowerMultiplier * WearPowerMultiplier;
            }
            else if (V < FMath::Min(H, VTop))
            {
                F = ComputeForwardDriveForce(RampedThrottle, ThrottleInput, P, VMin, V);
                // A tool's or damage's cap is held, not overshot: the drive gives no more than this frame
                // needs to reach it.
                if (H < VanMovementUnlimited && DeltaTime > 0.f) F = FMath::Min(F, (H - V) / DeltaTime * Body->GetMass());
            }
        }
    }
    LastLongitudinalForce = F;

    // 6. Rolling resistance, fading out near standstill, and the parking brake of a parked vehicle.
    float R = -FMath::Clamp(V / StandstillSpeedThreshold, -1.f, 1.f) * RollingResistanceForce;
    if (bLeftParked)
    {
        const float AbsV = FMath::Abs(V);
        // The second limit is the force that halves the speed in one frame, so a strong brake
        // can't throw a light or slow van into motion the other way.
        R -= VanMovementSign(V) * FMath::Min(FMath::Min(AbsV / StandstillSpeedThreshold, 1.f) * BrakeForce,
                                            Mass * 0.5f * AbsV / FMath::Max(DeltaTime, 0.0001f));
    }

    // 7. The suspension, looked up once.
    if (!bSuspensionLookedUp)
    {
        // Set before the search, so a van without a suspension component doesn't repeat the lookup
        // each tick.
        bSuspensionLookedUp = true;
        Suspension = GetOwner()->FindComponentByClass<UVehicleSuspensionComponent>();
    }
    const UVehicleSuspensionComponent* Susp = Suspension.Get();

    // 8. Ground contact and the push direction along the ground.
    float Grounded = 1.f;
    // Three of four wheels on the ground give 0.75 of drive, brakes and steering; none gives
    // nothing. Without a suspension or wheels to ask, the van counts as fully grounded.
    if (Susp && Susp->GetTotalWheelCount() > 0) Grounded = float(Susp->GetGroundedWheelCount()) / float(Susp->GetTotalWheelCount());
    FVector Push = Forward;
    if (Susp && Grounded > 0.f)
    {
        const FVector N = Susp->GetAverageGroundNormal();
        // Removing the part of Forward along the ground normal leaves the direction of travel on
        // the slope. It is scaled back to length 1, or a pitched body would lose force. When the
        // van points almost straight along the normal, hardly anything is left to scale and
        // Forward is kept.
        FVector D = Forward - N * (Forward | N);
        const double LenSq = D.SizeSquared();
        if (LenSq >= 0.0001) Push = LenSq != 1.0 ? D / std::sqrt(LenSq) : D;
    }

    // 9. One force: drive, brake and rolling resistance through the wheels on the ground, drag always.
    const FVector Force = Push * double((R + F) * Grounded) + Forward * double(-VanMovementSign(V) * AeroDragCoefficient * V * V);
    Body->AddForce(Force);

    // 10-11. Speed caps of damage and tools, as mass-independent decelerations.
    const float AbsV = FMath::Abs(V);
    // Takes off no more than the excess in one frame, and no more than the set deceleration. At
    // 100 cm/s over the cap with a frame of 0.02 s the need is 5000 cm/s², so a setting of 600
    // would win and the van slows gradually. AbsV makes the cap hold in reverse too.
    if (DamageOverspeedDecelerationCmS2 > 0.f && AbsV > DamageCap)
        Body->AddForce(Forward * double(-VanMovementSign(V) * FMath::Min((AbsV - DamageCap) / FMath::Max(DeltaTime, 0.0001f),
                                                                         DamageOverspeedDecelerationCmS2)),
                       NAME_None, true);
    if (AbsV > ToolCap)
        Body->AddForce(Forward * double(-VanMovementSign(V) * FMath::Min((AbsV - ToolCap) / FMath::Max(DeltaTime, 0.0001f),
                                                                         ToolSpeedCapDecelerationCmS2)),
                       NAME_None, true);

    // 12. Physical gears and engine speed.
    if (!GearRatios.IsEmpty())
    {
        const int32 Last = GearRatios.Num() - 1;
        // GearRatios can be edited, so the stored index is brought back into range before it is
        // used.
        GearIndex = FMath::Clamp(GearIndex, 0, Last);
        const float Target = FMath::Clamp(AbsV * RPMPerSpeedUnit * GearRatios[GearIndex] * FinalDriveRatio + IdleRPM, IdleRPM, MaxRPM);
        EngineRPM = FMath::FInterpTo(EngineRPM, Target, DeltaTime, RPMResponseSpeed);
        // The cooldown starts with each shift in either direction and keeps the gearbox from
        // hunting between two gears.
        ShiftTimer = FMath::Max(ShiftTimer - DeltaTime, 0.f);
        if (ShiftTimer <= 0.f)
        {
            if (EngineRPM >= UpshiftRPM && GearIndex < Last)
            {
                ++GearIndex;
                ShiftTimer = ShiftCooldownSeconds;
            }
            else if (GearIndex > 0)
            {
                // The engine speed the next lower gear would give at this road speed. A kickdown
                // is refused if that would exceed MaxRPM, while a shift at DownshiftRPM doesn't
                // need the check.
                const float LowerRPM = AbsV * RPMPerSpeedUnit * GearRatios[GearIndex - 1] * FinalDriveRatio + IdleRPM;
                const bool bKickdown = ThrottleInput >= KickdownThrottleThreshold && EngineRPM < UpshiftRPM && LowerRPM <= MaxRPM;
                if (EngineRPM <= DownshiftRPM || bKickdown)
                {
                    --GearIndex;
                    ShiftTimer = ShiftCooldownSeconds;
                }
            }
        }
    }

    // 13. Speed-band gears: what the player sees and hears.
    if (bUseSpeedBandGearing && !GearRatios.IsEmpty())
    {
        // Load and damage are left out of this top speed, so the bands stay where they are when
        // the van is loaded; only an engine upgrade widens the range.
        const float Top = FMath::Max(EngineTopSpeedMultiplier * MaxForwardSpeed * VanMovementMphPerCmS, 1.f);
        // A top speed of 60 mph with a width of 15 mph gives 4 bands of 15 mph, provided there are
        // at least 4 gears. Fewer than two bands become a single one over the whole range.
        const int32 Bands = FMath::Min(int32(std::lround(Top / FMath::Max(SpeedBandWidthMph, 1.f))), GearRatios.Num());
        const float BandSize = Bands < 2 ? Top : Top / float(Bands);
        const int32 Highest = Bands < 2 ? 0 : Bands - 1;
        const float SpeedMph = AbsV * VanMovementMphPerCmS;
        BandShiftTimer = FMath::Max(BandShiftTimer - DeltaTime, 0.f);
        BandGearIndex = FMath::Clamp(BandGearIndex, 0, Highest);
        int32 NewBand = BandGearIndex;
        // Each band includes its upper edge: with 15 mph bands, 15 mph is still band 0 and 15.1 is
        // band 1. A standing van gives -1, which the clamp turns into 0.
        const int32 UpBand = FMath::Clamp(int32(std::ceil(SpeedMph / BandSize)) - 1, 0, Highest);
        if (UpBand > BandGearIndex)
        {
            NewBand = UpBand;
        }
        else
        {
            // The added margin delays the downshift so that a speed hovering at an edge doesn't
            // flip the gear. With 15 mph bands and a margin of 2 mph, band 1 holds at 14 mph and
            // drops to band 0 at 13.
            const int32 DownBand =
                FMath::Clamp(int32(std::ceil((SpeedMph + SpeedBandDownshiftHysteresisMph) / BandSize)) - 1, 0, Highest);
            if (DownBand < BandGearIndex) NewBand = DownBand;
        }
        if (NewBand != BandGearIndex && BandShiftTimer <= 0.f)
        {
            BandGearIndex = NewBand;
            BandShiftTimer = SpeedBandMinShiftIntervalSeconds;
        }
        // Within a band the target rises in proportion to speed and reaches UpshiftRPM at its
        // upper edge. In band 1 of 15 mph bands, 22.5 mph out of 30 lies three quarters of the way
        // from idle to upshift.
        const float Target = FMath::Clamp(IdleRPM + (UpshiftRPM - IdleRPM) * SpeedMph / (float(BandGearIndex + 1) * BandSize),
                                          IdleRPM, MaxRPM);
        BandEngineRPM = FMath::FInterpTo(BandEngineRPM, Target, DeltaTime, RPMResponseSpeed);
    }

    // 14. Steering: a bicycle model's yaw rate, reached by a yaw torque through the wheels on the ground.
    const float Payload = FMath::Min(GetPayloadFraction(), 1.f);
    const float Lag = Payload * LoadedSteeringLagSeconds + DamageSteeringLagSeconds;
    // In a dead spot the present steering stands in for the driver's input, so the wheels stay
    // where they are and new input does nothing, apart from the pull of a lock blend.
    const float Input = bSteeringDeadSpot ? SmoothedSteering : SteeringInput;
    const float Target = Input + (SteeringLockAmount - Input) * SteeringLockBlend;
    // The exponential step closes the same share of the gap per second at any frame rate: after
    // one lag time about 63 percent. A lag near zero jumps straight to the target and avoids the
    // division.
    SmoothedSteering = Lag > 0.0001f ? SmoothedSteering + (Target - SmoothedSteering) * (1.f - std::exp(-DeltaTime / Lag)) : Target;
    // Pull and wobble are added after the turn-rate multiplier, so weakened steering doesn't
    // weaken them. The divisor lowers the whole angle with speed, to half at SteeringSpeedFalloff.
    const float SteerDegrees = (SmoothedSteering * MaxSteerAngleDegrees * DamageTurnRateMultiplier + DamagePullDegrees +
                                SteeringWobbleDegrees) /
                               (AbsV / SteeringSpeedFalloff + 1.f);
    // V keeps its sign, so the turn reverses when backing up and is zero at a standstill. Ten
    // degrees at 500 cm/s on a 300 cm wheelbase ask for about 16.8 degrees per second.
    float WantedYawRate = std::tan(FMath::DegreesToRadians(SteerDegrees)) * (V / WheelBaseLength) * 57.295776f;
    // The bicycle model asks for a sideways pull that grows with the speed: at the top speed on full
    // lock over 1.5 g, more than a van's track holds against its centre of mass, so it would roll onto
    // its side. The turn is held to about 0.6 g, which every class takes on its wheels.
    if (MaxCorneringAcceleration > 0.f && AbsV > 1.f)
    {
        // Sideways acceleration is speed times yaw rate, so the allowed rate falls as speed rises.
        // A limit of 600 cm/s² at 1500 cm/s allows 0.4 radians, about 22.9 degrees, per second.
        const float Limit = MaxCorneringAcceleration / AbsV * 57.295776f;
        WantedYawRate = FMath::Clamp(WantedYawRate, -Limit, Limit);
    }
    const float PresentYawRate = float(Body->GetPhysicsAngularVelocityInDegrees().Z);
    // The torque works on the gap between wanted and present yaw rate, so it also damps a spin
    // when the wheel is centred. The degrees are converted because the call takes radians, and its
    // last argument makes the value an acceleration that ignores mass.
    const float YawAccel = (WantedYawRate - PresentYawRate) * SteeringTorqueGain * DamageSteeringResponseMultiplier * Grounded *
                           3.14159265f / 180.f;
    if (YawAccel != 0.f) Body->AddTorqueInRadians(FVector(0.0, 0.0, YawAccel), NAME_None, true);

    // 15. The component's velocity.
    Velocity = Body->GetPhysicsLinearVelocity();

    // Rest: no input, all wheels on the ground and hardly any motion for a second.
    const bool bAllGrounded = Susp && Susp->GetTotalWheelCount() > 0 && Grounded >= 1.f && !Susp->IsSettling();
    // The limits are 2 cm/s and half a degree per second, compared as squares. A van without a
    // suspension component never counts as grounded here, so it isn't put to sleep. Any tick that
    // fails the test restarts the second.
    if (bNoInput && bAllGrounded && Velocity.SizeSquared() < 2.0 * 2.0 && Body->GetPhysicsAngularVelocityInDegrees().SizeSquared() < 0.5 * 0.5)
    {
        RestSeconds += DeltaTime;
        if (RestSeconds >= 1.f)
        {
            Body->PutRigidBodyToSleep();
            RestSeconds = 0.f;
        }
    }
    else
    {
        RestSeconds = 0.f;
    }

    // 16. Debug text, replaced each frame.
    if (bShowDebugInfo && GEngine)
        GEngine->AddOnScreenDebugMessage(uint64(reinterpret_cast<uintptr_t>(this)), 0.f, FColor::Yellow, GetDebugInfoString());
}

// The Garbage line is the cargo alone; a towed load has no line of its own.
FString USorvoVanMovementComponent::GetDebugInfoString() const
{
    return FString::Printf("TRUCK\n--------------------\nSpeed: %.0f mph\nRPM: %.0f\nGear: %d\nBase Weight: %.0f kg\nGarbage: %.0f "
                           "kg\nTotal Weight: %.0f kg\nMax Weight: %.0f kg\nAcceleration Multiplier: %.2f\nSpeed Multiplier: "
                           "%.2f\nOverweight: %s",
                           GetForwardSpeedMph(), GetEngineRPM(), GetCurrentGear(), VehicleMassKg, CargoWeightKg,
                           GetTotalMassKg(), GetMaxGrossVehicleWeightKg(), AccelerationMultiplier, TopSpeedMultiplier,
                           bOverweight ? "YES" : "NO");
}
