/*
 * Turns collisions of a vehicle into three stored damage amounts, Minor, Moderate and Major, each
 * from 0 to 1, and turns those into handling faults, body tint, engine smoke, lost cargo and
 * recovery prompts. The tick records the body's velocity before physics; HandleVehicleHit filters
 * a contact, measures its speed from those samples and passes it to ApplyImpactSpeed, which adds
 * the damage. Whatever changes DamageState then calls RefreshEffects, which sends the steady
 * effects to the movement component, the materials and the smoke. Sputter, dead spots, locks and
 * wobble change over time, so the tick runs them from timers that the refresh clears once the
 * damage is too low for them. HandleFineHit is a separate path that uses the same velocity samples
 * but has its own cooldown for each object hit.
 */
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/Engine.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Physics/PrimitiveComponent.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/NiagaraComponent.h"
#include "Engine/Render/NiagaraFunctionLibrary.h"
#include "Engine/Render/NiagaraSystem.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Types/FXParticleSpawn.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleDamageSettings.h"
#include "Kelpmoor/Vehicle/VehicleDamageSubsystem.h"
#include "Kelpmoor/World/StreetLamp.h"
#include "Kelpmoor/World/TrafficCar.h"

#include <cmath>

KP_BEGIN_CLASS(UVehicleDamageComponent)
KP_PROPERTY(Settings, Editable)
KP_PROPERTY(DamageState, Plain)
KP_END_CLASS()

namespace
{
// Climbs the attachment chain from Child's own parent, so an actor doesn't count as attached to
// itself. A null Child or a null Parent gives false.
bool DamageActorAttachedTo(const AActor* Child, const AActor* Parent)
{
    for (const AActor* Walk = Child ? Child->GetAttachParentActor() : nullptr; Walk; Walk = Walk->GetAttachParentActor())
        if (Walk == Parent) return true;
    return false;
}

bool DamageHasTag(const AActor* Actor, const UPrimitiveComponent* Component, FName Tag)
{
    // An unset tag in the settings matches nothing, so a rule is turned off by leaving its tag
    // empty.
    if (Tag.IsNone()) return false;
    return (Actor && Actor->ActorHasTag(Tag)) || (Component && Component->ComponentHasTag(Tag));
}

float DamageStrength(float Value, float Start)
{
    if (Start >= 1.f) return 1.f;
    return FMath::Clamp((Value - Start) / (1.f - Start), 0.f, 1.f);
}

// A full mesh path contains any of the keywords, without regard to case.
bool DamagePathHasKeyword(const FString& Path, const TArray<FString>& Keywords)
{
    // Blank keywords are skipped, so an empty entry in the settings list doesn't count as a match.
    for (const FString& Keyword : Keywords)
        if (!Keyword.IsEmpty() && Path.Contains(Keyword, ESearchCase::IgnoreCase)) return true;
    return false;
}
} // namespace

UVehicleDamageComponent::UVehicleDamageComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    // Ticking before physics means each sample holds the velocity from before that frame's
    // contacts are solved. Sampled after physics, the newest entry could already hold the slowed
    // or bounced speed.
    PrimaryComponentTick.TickGroup = TG_PrePhysics;
}

// ---- Settings ----------------------------------------------------------------------------------------

const UVehicleDamageSettings* UVehicleDamageComponent::GetDefaultSettings()
{
    // Asked for many times a frame: the asset is looked up once and kept while it is loaded.
    static TWeakObjectPtr<UVehicleDamageSettings> Loaded;
    // The weak pointer doesn't keep the asset in memory; if it has been unloaded, Get gives null
    // and the load below runs again.
    if (const UVehicleDamageSettings* Asset = Loaded.Get())
        return Asset;
    if (auto* Asset = LoadObject<UVehicleDamageSettings>(nullptr, DefaultSettingsPath, nullptr, LOAD_Quiet | LOAD_NoWarn))
    {
        Loaded = Asset;
        return Asset;
    }
    // Without the asset, the class defaults stand in, which lets callers dereference the result of
    // GetSettings without a check.
    return UVehicleDamageSettings::StaticClass()->GetDefaultObject<UVehicleDamageSettings>();
}

const UVehicleDamageSettings* UVehicleDamageComponent::GetSettings() const
{
    // Settings assigned to this component win over the shared default asset.
    return Settings ? Settings : GetDefaultSettings();
}

// ---- Lifecycle ---------------------------------------------------------------------------------------

void UVehicleDamageComponent::BeginPlay()
{
    Super::BeginPlay();
    AActor* Owner = GetOwner();
    Movement = Owner ? Owner->FindComponentByClass<USorvoVanMovementComponent>() : nullptr;
    BodyMesh = Owner ? Cast<UPrimitiveComponent>(Owner->GetRootComponent()) : nullptr;
    const UWorld* World = GetWorld();
    const double Now = World ? World->GetTimeSeconds() : 0.0;
    // Gives the vehicle time to settle after it starts without being damaged. Taking the later
    // time keeps a longer suppression that was set before play began.
    if (World) DamageSuppressedUntil = FMath::Max(DamageSuppressedUntil, Now + GetSettings()->SettleGraceSeconds);
    VelocitySampleCount = 0;
    NextVelocitySample = 0;
    // The first check for a dead engine waits two seconds, so a vehicle that starts with one
    // doesn't prompt at once.
    NextEngineDeadCheckTime = World ? Now + 2.0 : 0.0;
    // Chosen once per play, so a vehicle with no clear impact side keeps pulling the same way
    // instead of changing at each refresh.
    RandomPullSide = FMath::Rand() % 2 == 0 ? -1.f : 1.f;
    CollectBodyMaterials();
    // Applies damage that DamageState may already hold. It has to come after Movement and BodyMesh
    // are found, because the handling and tint steps do nothing without them.
    RefreshEffects();
}

void UVehicleDamageComponent::EndPlay(EEndPlayReason::Type Reason)
{
    if (SmokeComponent)
    {
        SmokeComponent->DestroyComponent();
        SmokeComponent = nullptr;
    }
    Super::EndPlay(Reason);
}

// Rebuilds the list of materials that can be tinted. A slot that already has a dynamic instance is
// reused, keeping its other parameters; another material gets a new dynamic instance in its slot,
// since the tint is set as a parameter at run time.
void UVehicleDamageComponent::CollectBodyMaterials()
{
    BodyMaterials.Reset();
    auto* Mesh = Cast<UStaticMeshComponent>(BodyMesh.Get());
    if (!Mesh) return;
    for (int32 Slot = 0; Slot < Mesh->GetNumMaterials(); ++Slot)
    {
        UMaterialInterface* Material = Mesh->GetMaterial(Slot);
        if (!Material) continue;
        if (auto* Dynamic = Cast<UMaterialInstanceDynamic>(Material))
        {
            BodyMaterials.Add(Dynamic);
            continue;
        }
        if (UMaterialInstanceDynamic* Created = Mesh->CreateDynamicMaterialInstance(Slot, Material)) BodyMaterials.Add(Created);
    }
}

void UVehicleDamageComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    // Without physics simulation no sample is added, so the older ones stay in the ring.
    if (const UPrimitiveComponent* Body = BodyMesh.Get())
        if (Body->IsSimulatingPhysics()) AddVelocitySample(Body->GetPhysicsLinearVelocity());

    UpdateSputter(DeltaTime);
    UpdateSteeringFaults(DeltaTime);
    // EmitEngineSmoke uses SmokeComponent without a null check and relies on this test.
    if (SmokeComponent && SmokeComponent->IsActive()) EmitEngineSmoke(DeltaTime);

    // A dead engine brings the breakdown prompt back each second while it is closed.
    const UWorld* World = GetWorld();
    const APawn* Pawn = Cast<APawn>(GetOwner());
    if (!World || !Pawn || !Pawn->IsPlayerControlled() || !IsEngineCutOut()) return;
    const double Now = World->GetTimeSeconds();
    if (Now < NextEngineDeadCheckTime) return;
    // Set before the subsystem is asked, so a busy player or an open prompt also costs a full
    // second before the next try.
    NextEngineDeadCheckTime = Now + 1.0;
    UGameInstance* Instance = World->GetGameInstance();
    UVehicleDamageSubsystem* Subsystem = Instance ? Instance->GetSubsystem<UVehicleDamageSubsystem>() : nullptr;
    if (!Subsystem || Subsystem->IsRecoveryPromptPending() || Subsystem->IsRecoveryPromptOpen() || Subsystem->IsPlayerBusy(Pawn))
        return;
    Subsystem->ScheduleRecoveryPrompt(0.25f);
}

// Keeps the last three velocities in a ring: the write position goes 0, 1, 2, 0, and the count
// stops at 3. Readers go through the first VelocitySampleCount entries in no order of age.
void UVehicleDamageComponent::AddVelocitySample(const FVector& Velocity)
{
    VelocitySamples[NextVelocitySample] = Velocity;
    NextVelocitySample = (NextVelocitySample + 1) % 3;
    VelocitySampleCount = FMath::Min(VelocitySampleCount + 1, 3);
}

// Blocks damage and fines for a while and forgets the stored velocities, so a later hit isn't
// measured with speeds from before the call. A shorter request doesn't cut a longer one: with
// suppression until 10 s, a call at 8 s for 1 s leaves it at 10 s.
void UVehicleDamageComponent::SuppressDamageFor(float Seconds)
{
    VelocitySampleCount = 0;
    NextVelocitySample = 0;
    if (const UWorld* World = GetWorld())
        DamageSuppressedUntil = FMath::Max(DamageSuppressedUntil, World->GetTimeSeconds() + double(Seconds));
}

// ---- Damage accounting -------------------------------------------------------------------------------

float UVehicleDamageComponent::ComputeTierDamage(float ImpactSpeedKmh, float ThresholdKmh, const UVehicleDamageSettings& Settings)
{
    // A speed exactly on the threshold passes this test but still gives 0, since the damage grows
    // from the threshold upward.
    if (ImpactSpeedKmh < ThresholdKmh) return 0.f;
    const float Span = Settings.MaxImpactSpeedKmh - ThresholdKmh;
    // When the threshold reaches the maximum speed there is no range to scale over, so a hit that
    // gets this far does the full DamageScale at once.
    if (Span <= 0.0001f) return FMath::Clamp(Settings.DamageScale, 0.f, 1.f);
    // With a threshold of 20, a maximum of 100 and a scale of 1, a hit at 60 km/h gives 40 / 80 =
    // 0.5.
    return FMath::Clamp((ImpactSpeedKmh - ThresholdKmh) / Span * Settings.DamageScale, 0.f, 1.f);
}

// Adds one hit's damage to all three amounts and reports whether it did any, which the caller uses
// to start its cooldown. The same speed is scaled against three thresholds, so one hard hit can
// raise Minor, Moderate and Major together.
bool UVehicleDamageComponent::ApplyImpactSpeed(float ImpactSpeedKmh, float ImpactSide)
{
    const UVehicleDamageSettings& S = *GetSettings();
    const float A = ComputeTierDamage(ImpactSpeedKmh, S.MinorThresholdKmh, S) * DamageTakenMultiplier;
    const float B = ComputeTierDamage(ImpactSpeedKmh, S.ModerateThresholdKmh, S) * DamageTakenMultiplier;
    const float C = ComputeTierDamage(ImpactSpeedKmh, S.MajorThresholdKmh, S) * DamageTakenMultiplier;
    if (A <= 0.0001f && B <= 0.0001f && C <= 0.0001f) return false;

    // The side is the Moderate-weighted mean of the sides of all hits.
    const float OldModerate = DamageState.Moderate;
    const float NewModerate = FMath::Clamp(OldModerate + B, 0.f, 1.f);
    if (B > 0.0001f && NewModerate > 0.0001f)
    {
        // The weight is what Moderate really gained after clamping, not B. Old damage of 0.2 on
        // side -1 and a new 0.3 on side 1 give (0.3 - 0.2) / 0.5 = 0.2. Once Moderate is at 1,
        // further hits no longer move the side.
        const float Weighted = FMath::Clamp(ImpactSide, -1.f, 1.f) * (NewModerate - OldModerate) + OldModerate * DamageState.ImpactSide;
        DamageState.ImpactSide = FMath::Clamp(Weighted / NewModerate, -1.f, 1.f);
    }
    DamageState.Moderate = NewModerate;
    DamageState.Minor = FMath::Clamp(DamageState.Minor + A, 0.f, 1.f);
    // Read before Major grows, so the prompt below can tell the hit that stops the engine from
    // hits on one already stopped. The 0.999 limit allows for rounding in the sums.
    const bool bWasCutOut = DamageState.Major >= 0.999f;
    DamageState.Major = FMath::Clamp(DamageState.Major + C, 0.f, 1.f);

    // Runs before the broadcasts, so listeners find the handling already matching the new state.
    RefreshEffects();
    FVehicleDamageState Added;
    // Added holds the hit's own amounts, not the room that was left: with Minor at 0.9 and a hit
    // of 0.3, Minor stops at 1 but Added.Minor is 0.3.
    Added.Minor = A;
    Added.Moderate = B;
    Added.Major = C;
    OnDamageApplied.Broadcast(DamageState, Added, ImpactSpeedKmh);

    const UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    UVehicleDamageSubsystem* Subsystem = Instance ? Instance->GetSubsystem<UVehicleDamageSubsystem>() : nullptr;
    if (C > 0.0001f)
    {
        SpillCargoOnImpact(C);
        const bool bCutOut = DamageState.Major >= 0.999f;
        OnMajorDamage.Broadcast(DamageState.Major, bCutOut);
        // The second argument is true just for the hit that takes the engine from running to cut
        // out.
        if (Subsystem) Subsystem->MaybeOfferRecoveryPrompt(this, !bWasCutOut && bCutOut);
    }
    else if (B > 0.0001f && DamageState.Moderate >= S.RecoveryPromptModerateDamage && Subsystem)
    {
        // Reached when the hit added no Major damage, so the engine can't have been cut out by it
        // and the argument is false.
        Subsystem->MaybeOfferRecoveryPrompt(this, false);
    }
    OnDamageChanged.Broadcast();
    return true;
}

// Each cost grows in line with its damage: Minor at 0.5 with a maximum of 200 costs 100. Negative
// amounts count as zero, so one part can't lower the total.
FVehicleRepairCost UVehicleDamageComponent::GetRepairCost() const
{
    const UVehicleDamageSettings& S = *GetSettings();
    FVehicleRepairCost Cost;
    Cost.Minor = FMath::Max(DamageState.Minor, 0.f) * S.MaxRepairCostMinor;
    Cost.Moderate = FMath::Max(DamageState.Moderate, 0.f) * S.MaxRepairCostModerate;
    Cost.Major = FMath::Max(DamageState.Major, 0.f) * S.MaxRepairCostMajor;
    Cost.Total = Cost.Minor + Cost.Moderate + Cost.Major;
    return Cost;
}

bool UVehicleDamageComponent::HasAnyDamage() const
{
    // The small margin keeps rounding leftovers from counting as damage.
    return DamageState.Minor > 0.0001f || DamageState.Moderate > 0.0001f || DamageState.Major > 0.0001f;
}

void UVehicleDamageComponent::RepairScope(EVehicleRepairScope Scope)
{
    if (Scope == EVehicleRepairScope::MinorOnly)
    {
        DamageState.Minor = 0.f;
    }
    else if (Scope == EVehicleRepairScope::MechanicalOnly)
    {
        DamageState.Moderate = 0.f;
        DamageState.Major = 0.f;
        // The side is a mean weighted by Moderate damage, so it has no meaning once Moderate is
        // zero and would otherwise affect the next hit's mean.
        DamageState.ImpactSide = 0.f;
    }
    else
    {
        DamageState = FVehicleDamageState();
    }
    // Repairs need the refresh as much as hits do: it lifts the speed caps, stops running faults,
    // clears the tint and turns off the smoke.
    RefreshEffects();
    OnDamageChanged.Broadcast();
}

void UVehicleDamageComponent::ResetDamage()
{
    DamageState = FVehicleDamageState();
    RefreshEffects();
    OnDamageChanged.Broadcast();
}

// Replaces the whole state, clamped first because the effects expect amounts from 0 to 1. It
// announces a change but not a hit, so no cargo spills and no recovery prompt is offered.
void UVehicleDamageComponent::SetDamageState(const FVehicleDamageState& NewState)
{
    DamageState = NewState.Clamped();
    RefreshEffects();
    OnDamageChanged.Broadcast();
}

// ---- Hits --------------------------------------------------------------------------------------------

float UVehicleDamageComponent::ComputeImpactSpeedKmh(const UPrimitiveComponent* OtherComp, const FVector& HitNormal) const
{
    // Just the speed along the hit normal counts, so a scrape measures far less than a head-on
    // hit: 1000 cm/s at 60 degrees from the normal gives 500 cm/s, or 18 km/h.
    const FVector Normal = HitNormal.GetSafeNormal();
    // Subtracting the other body's velocity gives the closing speed. Something that doesn't
    // simulate physics counts as standing still.
    const FVector OtherVelocity =
        OtherComp && OtherComp->IsSimulatingPhysics() ? OtherComp->GetPhysicsLinearVelocity() : FVector::ZeroVector;
    // The largest of the samples is used, because the newest may already include slowing from the
    // contact. With no samples, as right after SuppressDamageFor, the result is 0.
    double Largest = 0.0;
    for (int32 Index = 0; Index < VelocitySampleCount; ++Index)
        Largest = FMath::Max(Largest, std::abs(FVector::DotProduct(VelocitySamples[Index] - OtherVelocity, Normal)));
    // Converts cm/s to km/h: 1000 cm/s is 10 m/s, or 36 km/h.
    return float(Largest * 0.036);
}

// Decides whether a contact may damage the vehicle, then measures its speed and side. The filters
// come first, so most of the work is skipped for contacts that don't matter.
void UVehicleDamageComponent::HandleVehicleHit(AActor* Other, UPrimitiveComponent* OtherComp, const FVector& HitLocation,
                                               const FVector& HitNormal)
{
    const UVehicleDamageSettings& S = *GetSettings();
    const UWorld* World = GetWorld();
    AActor* Owner = GetOwner();
    if (!S.bDamageEnabled || !World || !Owner || !Other || Other == Owner) return;
    const double Now = World->GetTimeSeconds();
    // The damage cooldown is shared by all objects, so one crash that touches several things
    // within it is charged once.
    if (Now < DamageSuppressedUntil || Now - LastDamageTime < S.HitCooldownSeconds) return;
    // Checked in both directions, so neither something carried by the vehicle nor something
    // carrying it can damage it.
    if (DamageActorAttachedTo(Other, Owner) || DamageActorAttachedTo(Owner, Other)) return;
    const FVector Normal = HitNormal.GetSafeNormal();
    // A steep vertical part in the normal means ground or a roof. With a threshold of 0.7, a flat
    // floor with Z of 1 is skipped and a wall with Z of 0 goes on. A normal without length gives
    // no direction to measure along.
    if (Normal.IsNearlyZero() || std::abs(Normal.Z) > S.GroundNormalZThreshold) return;
    if (S.bIgnoreCollectibleItems && Other->IsA<ACollectibleItem>()) return;
    if (DamageHasTag(Other, OtherComp, S.IgnoreDamageTag)) return;
    // The mass limit applies to simulated bodies; a light object fixed in place still counts as an
    // obstacle.
    if (OtherComp && OtherComp->IsSimulatingPhysics() && OtherComp->GetMass() < S.IgnorePropMassKg) return;
    const float Speed = ComputeImpactSpeedKmh(OtherComp, HitNormal);
    // Below the lowest threshold no tier would gain damage, so the side needn't be worked out.
    if (Speed < FMath::Min(S.MinorThresholdKmh, FMath::Min(S.ModerateThresholdKmh, S.MajorThresholdKmh))) return;

    float Side = 0.f;
    if (const USceneComponent* Root = Owner->GetRootComponent())
    {
        FTransform Frame = Root->GetComponentTransform();
        // The scale is removed so that Local.Y comes out in centimetres; a scaled root would
        // shrink or stretch the offset.
        Frame.SetScale3D(FVector(1.0, 1.0, 1.0));
        const FVector Local = Frame.InverseTransformPosition(HitLocation);
        // With a full width of 100 cm, a hit 50 cm along positive Y gives 0.5, and from 100 cm on
        // it stays at 1. The lower limit of 1 prevents division by zero.
        Side = FMath::Clamp(float(Local.Y) / FMath::Max(S.ImpactSideFullWidthCm, 1.f), -1.f, 1.f);
    }
    // The cooldown starts only when damage was done, so a harmless touch doesn't shield the
    // vehicle from a hard hit just after it.
    if (ApplyImpactSpeed(Speed, Side)) LastDamageTime = Now;
}

bool UVehicleDamageComponent::IsPlayerDriven() const
{
    const APawn* Pawn = Cast<APawn>(GetOwner());
    return Pawn && Pawn->IsPlayerControlled();
}

// Charges a player for hitting property. It doesn't look at bDamageEnabled or the damage cooldown,
// so fines work with damage turned off, but it does respect the suppression time.
void UVehicleDamageComponent::HandleFineHit(AActor* Other, UPrimitiveComponent* OtherComp, const FVector& HitNormal)
{
    const UVehicleDamageSettings& S = *GetSettings();
    const UWorld* World = GetWorld();
    if (!S.bFinesEnabled || !World || !Other || Other == GetOwner() || !IsPlayerDriven()) return;
    const double Now = World->GetTimeSeconds();
    if (Now < DamageSuppressedUntil) return;
    const FVector Normal = HitNormal.GetSafeNormal();
    if (Normal.IsNearlyZero() || std::abs(Normal.Z) > S.GroundNormalZThreshold) return;
    const EPropertyFineCategory Category = ClassifyFineTarget(Other, OtherComp);
    if (Category == EPropertyFineCategory::None) return;
    // Each object has its own cooldown, so grinding along one car is fined once while the next car
    // can be fined straight away.
    if (const double* Until = FineCooldowns.Find(TWeakObjectPtr<AActor>(Other)))
        if (Now < *Until) return;

    const float Speed = ComputeImpactSpeedKmh(OtherComp, HitNormal);
    EVehicleDamageTier Tier;
    // Tested from the highest speed down, so the settings need to rise from Minor to Major. At
    // limits of 10, 30 and 60 km/h, a hit at 45 is Moderate and one at 8 is no fine.
    if (Speed >= S.FineMajorSpeedKmh) Tier = EVehicleDamageTier::Major;
    else if (Speed >= S.FineModerateSpeedKmh) Tier = EVehicleDamageTier::Moderate;
    else if (Speed >= S.FineMinorSpeedKmh) Tier = EVehicleDamageTier::Minor;
    else return;

    const FPropertyFineRates* Rates = nullptr;
    switch (Category)
    {
    case EPropertyFineCategory::Lamppost: Rates = &S.LamppostFines; break;
    case EPropertyFineCategory::Car: Rates = &S.CarFines; break;
    case EPropertyFineCategory::Building: Rates = &S.BuildingFines; break;
    // Street props have a minimum speed of their own on top of the tier limits; below it there are
    // no rates and the amount becomes 0.
    default: Rates = Speed >= S.StreetPropMinFineSpeedKmh ? &S.StreetPropFines : nullptr; break;
    }
    const float Amount = !Rates                                ? 0.f
                         : Tier == EVehicleDamageTier::Major    ? Rates->Major
                         : Tier == EVehicleDamageTier::Moderate ? Rates->Moderate
                                                                : Rates->Minor;
    // Leaves before a cooldown is stored, so a free bump doesn't stop a faster hit on the same
    // object from being fined.
    if (Amount <= 0.f) return;

    // Old entries are gathered first and removed afterwards, because removing from the map while
    // looping over it would upset the loop. Clearing out destroyed actors and past cooldowns here
    // keeps the map from growing through a long drive.
    TArray<TWeakObjectPtr<AActor>> Expired;
    for (const auto& Entry : FineCooldowns)
        if (!Entry.Key.IsValid() || Now > Entry.Value) Expired.Add(Entry.Key);
    for (const TWeakObjectPtr<AActor>& Key : Expired) FineCooldowns.Remove(Key);
    if (Expired.Num() > 0) FineCooldowns.Compact();
    FineCooldowns.Add(TWeakObjectPtr<AActor>(Other), Now + S.FinePerObjectCooldownSeconds);

    UGameInstance* Instance = World->GetGameInstance();
    UVehicleDamageSubsystem* Subsystem = Instance ? Instance->GetSubsystem<UVehicleDamageSubsystem>() : nullptr;
    // The subsystem may charge something other than the listed amount, so its answer is what gets
    // broadcast. Without a subsystem the listed amount is sent.
    const float Charged = Subsystem ? Subsystem->ApplyPropertyFine(Category, Tier, Amount, Speed) : Amount;
    OnFineIssued.Broadcast(Category, Tier, Charged, Speed);
}

// Sorts a hit object by tags first, then by class, then by words in its mesh path, so a tag can
// override what the class or the path would say.
EPropertyFineCategory UVehicleDamageComponent::ClassifyFineTarget(const AActor* Actor, const UPrimitiveComponent* Component) const
{
    const UVehicleDamageSettings& S = *GetSettings();
    // Tested before the other tags, so an object can be exempted even if it also has a category
    // tag.
    if (DamageHasTag(Actor, Component, S.FineCategoryNoneTag)) return EPropertyFineCategory::None;
    if (DamageHasTag(Actor, Component, S.FineBuildingTag)) return EPropertyFineCategory::Building;
    if (DamageHasTag(Actor, Component, S.FineCarTag)) return EPropertyFineCategory::Car;
    if (DamageHasTag(Actor, Component, S.FineLamppostTag)) return EPropertyFineCategory::Lamppost;
    if (Actor)
    {
        if (Actor->IsA<AStreetLamp>()) return EPropertyFineCategory::Lamppost;
        // Knockable street dressing is looked up by name: it lives with the living world.
        static const UClass* KnockableProp = UClass::FindClass(TEXT("KnockableProp"));
        if (KnockableProp && Actor->IsA(KnockableProp)) return EPropertyFineCategory::StreetProp;
        if (Actor->IsA<AWasteBin>()) return EPropertyFineCategory::StreetProp;
        // The town's other bins (wheelie, commercial and street bins) are collectible items marked as bins.
        if (const auto* Item = Cast<ACollectibleItem>(Actor); Item && Item->bIsBin) return EPropertyFineCategory::StreetProp;
        if (Actor->IsA<ATrafficCar>()) return EPropertyFineCategory::Car;
    }
    if (const auto* MeshComponent = Cast<UStaticMeshComponent>(Component))
    {
        if (const UStaticMesh* Mesh = MeshComponent->GetStaticMesh())
        {
            const FString Loaded = FContentLoaders::GetLoadedPath(Mesh);
            // The path name is the fallback for a mesh that has no recorded load path.
            const FString Path = Loaded.IsEmpty() ? Mesh->GetPathName() : Loaded;
            // The order settles overlaps: a path holding both a building and a car keyword counts
            // as a building.
            if (DamagePathHasKeyword(Path, S.BuildingMeshPathKeywords)) return EPropertyFineCategory::Building;
            if (DamagePathHasKeyword(Path, S.CarMeshPathKeywords)) return EPropertyFineCategory::Car;
            if (DamagePathHasKeyword(Path, S.LamppostMeshPathKeywords)) return EPropertyFineCategory::Lamppost;
        }
    }
    return EPropertyFineCategory::None;
}

// ---- Cargo, tint and smoke ---------------------------------------------------------------------------

void UVehicleDamageComponent::SpillCargoOnImpact(float AddedMajor)
{
    const UVehicleDamageSettings& S = *GetSettings();
    const auto* Van = Cast<ASorvoVanPawn>(GetOwner());
    UCollectionComponent* Hold = Van ? Van->GetCollectionComponent() : nullptr;
    if (!S.bSpillCargoOnMajorHit || !Hold || Hold->GetTotalCargoWeightKg() <= 0.0001f) return;
    // The share lost follows the Major damage added by this hit, not the total. With 0.4 added and
    // a full-hit fraction of 0.5 it is 0.2, so a 500 kg load loses 100 kg.
    const float Fraction = FMath::Clamp(AddedMajor * S.CargoSpillFractionAtFullHit, 0.f, 1.f);
    if (Fraction <= 0.0001f) return;
    float Spilled = 0.f;
    for (const FWasteCargoLoad& Load : Hold->GetCargoLoads())
    {
        float ValueRemoved = 0.f;
        float ContaminatedRemoved = 0.f;
        // The same share is taken from each waste type, and the weights really removed are summed
        // for the message.
        Spilled += Hold->RemoveCargoOfType(Load.WasteType, Fraction * Load.WeightKg, ValueRemoved, ContaminatedRemoved);
    }
    if (Spilled > 0.0001f && GEngine)
        GEngine->AddOnScreenDebugMessage(-1, 4.f, FColor(243, 156, 18, 255),
                                         FString::Printf(TEXT("The impact spilled %.0f kg of cargo!"), Spilled));
}

void UVehicleDamageComponent::UpdateBodyTint()
{
    const FName Parameter = GetSettings()->MinorMaterialParameter;
    if (Parameter.IsNone()) return;
    // A paint put on since (a livery restored with the fleet) replaces the slot's material: take it up.
    if (const auto* Mesh = Cast<UStaticMeshComponent>(BodyMesh.Get()))
        for (int32 Slot = 0; Slot < Mesh->GetNumMaterials(); ++Slot)
            if (UMaterialInterface* Material = Mesh->GetMaterial(Slot); Material && !BodyMaterials.Contains(Cast<UMaterialInstanceDynamic>(Material)))
            {
                // One unknown slot is enough to rebuild the whole list, so the search stops there.
                // A plain material casts to null, which the list doesn't hold, so it also leads
                // here.
                CollectBodyMaterials();
                break;
            }
    for (UMaterialInstanceDynamic* Material : BodyMaterials)
        if (Material) Material->SetScalarParameterValue(Parameter, DamageState.Minor);
}

// Draws the smoke puffs for one frame. The tick calls it just while SmokeComponent is active, and
// UpdateEngineSmoke decides when that is.
void UVehicleDamageComponent::EmitEngineSmoke(float DeltaSeconds)
{
    // The smoke system is drawn as pooled puffs rising from where it is attached: more, darker and bigger
    // puffs the worse the engine is.
    AActor* Owner = GetOwner();
    if (!Owner) return;
    if (!SmokePuffs)
    {
        SmokePuffs = UFXMeshParticles::Create(Owner, TEXT("/Engine/BasicShapes/Sphere.Sphere"), FLinearColor(0.2f, 0.2f, 0.2f, 1.f), 0.f,
                                              EngineSmokePuffPool, true);
        if (!SmokePuffs) return;
    }
    // Starts from the Major damage and is then read from the component's parameter, which
    // UpdateEngineSmoke sets at each refresh.
    float Intensity = DamageState.Major;
    SmokeComponent->GetFloatParameter(GetSettings()->EngineSmokeIntensityParameter, Intensity);
    Intensity = FMath::Clamp(Intensity, 0.f, 1.f);
    const float Grey = FMath::Lerp(0.16f, 0.05f, Intensity);
    SmokePuffs->SetColor(FLinearColor(Grey, Grey, Grey, 1.f), -1.f);
    // The accumulator carries part puffs between frames, so the rate doesn't depend on the frame
    // rate. At intensity 0.5 the rate is 13 a second; with ticks of 0.02 s it adds 0.26 each, and
    // the first puff comes on the fourth tick at 1.04.
    SmokePuffAccumulator += DeltaSeconds * FMath::Lerp(8.f, 18.f, Intensity);
    const float Scale = float(SmokeComponent->GetComponentScale().X);
    const FVector From = SmokeComponent->GetComponentLocation();
    const UPrimitiveComponent* Body = BodyMesh.Get();
    // Puffs take on 30 percent of the vehicle's velocity, so they trail behind a moving vehicle
    // instead of travelling with it.
    const FVector Carried = Body && Body->IsSimulatingPhysics() ? Body->GetPhysicsLinearVelocity() * 0.3 : FVector::ZeroVector;
    // A loop, since a long frame can owe several puffs.
    while (SmokePuffAccumulator >= 1.f)
    {
        SmokePuffAccumulator -= 1.f;
        FFXParticleSpawn Puff;
        Puff.Location = From + FVector(SmokeRandom.FRandRange(-15.f, 15.f), SmokeRandom.FRandRange(-15.f, 15.f), 0.0);
        Puff.Velocity = Carried + FVector(SmokeRandom.FRandRange(-25.f, 25.f), SmokeRandom.FRandRange(-25.f, 25.f), SmokeRandom.FRandRange(160.f, 240.f));
        Puff.Rotation = FRotator(0.0, SmokeRandom.FRandRange(0.f, 360.f), 0.0);
        Puff.StartScale = FVector(0.5 * Scale);
        Puff.EndScale = FVector(SmokeRandom.FRandRange(2.f, 2.8f) * Scale);
        Puff.Drag = 0.8f;
        Puff.Lifetime = SmokeRandom.FRandRange(1.4f, 2.2f);
        Puff.StartFade = FMath::Lerp(0.7f, 0.9f, Intensity);
        Puff.EndFade = 0.f;
        Puff.FadeInFraction = 0.1f;
        SmokePuffs->SpawnParticle(Puff);
    }
}

// Returns the first component with the anchor tag, or null when the tag is unset or unused; the
// caller then falls back to the root with an offset.
USceneComponent* UVehicleDamageComponent::FindEngineSmokeAnchor() const
{
    const AActor* Owner = GetOwner();
    if (!Owner) return nullptr;
    const FName Tag = GetSettings()->EngineSmokeAnchorTag;
    TArray<USceneComponent*> Parts;
    Owner->GetComponents(Parts);
    for (USceneComponent* Part : Parts)
        if (Part && !Tag.IsNone() && Part->ComponentHasTag(Tag)) return Part;
    return nullptr;
}

// Starts, updates or stops the smoke to match Major damage. The component is made the first time
// it is needed and merely deactivated afterwards, so a later breakdown can use it again.
void UVehicleDamageComponent::UpdateEngineSmoke()
{
    const UVehicleDamageSettings& S = *GetSettings();
    if (DamageState.Major <= S.SmokeStartMajorDamage || S.EngineSmokeSystem.IsNull())
    {
        if (SmokeComponent) SmokeComponent->Deactivate();
        return;
    }
    if (!SmokeComponent)
    {
        UNiagaraSystem* System = S.EngineSmokeSystem.LoadSynchronous();
        const AActor* Owner = GetOwner();
        if (!System || !Owner) return;
        USceneComponent* Anchor = FindEngineSmokeAnchor();
        // The offset is for the root alone; a tagged anchor already marks the right place.
        const FVector Offset = Anchor ? FVector::ZeroVector : S.EngineSmokeOffset;
        if (!Anchor) Anchor = Owner->GetRootComponent();
        if (!Anchor) return;
        SmokeComponent = UNiagaraFunctionLibrary::SpawnSystemAttached(System, Anchor, NAME_None, Offset, FRotator::ZeroRotator,
                                                                      EAttachLocation::KeepRelativeOffset, false, false);
        if (!SmokeComponent) return;
    }
    SmokeComponent->SetVariableFloat(S.EngineSmokeIntensityParameter, DamageState.Major);
    // With scales from 1 to 2, Major damage of 0.5 gives 1.5. EmitEngineSmoke reads this scale
    // back to size its puffs.
    const float Scale = FMath::Lerp(S.SmokeMinScale, S.SmokeMaxScale, DamageState.Major);
    SmokeComponent->SetWorldScale3D(FVector(Scale, Scale, Scale));
    // Activated after intensity and scale are set, and skipped when already running, so a further
    // hit doesn't restart the smoke.
    if (!SmokeComponent->IsActive()) SmokeComponent->Activate(true);
}

// ---- Handling faults ---------------------------------------------------------------------------------

float UVehicleDamageComponent::GetSputterStrength() const
{
    const float Start = GetSettings()->SputterStartMajorDamage;
    const float Major = DamageState.Major;
    // From 0.999 on the engine is cut out completely, so there is nothing left to sputter. A start
    // of 0.5 and Major at 0.75 give a strength of 0.5.
    if (Major >= 0.999f || Major < Start) return 0.f;
    return DamageStrength(Major, Start);
}

float UVehicleDamageComponent::GetSteeringFaultStrength() const
{
    const float Start = GetSettings()->SteeringFaultStartModerateDamage;
    // Damage exactly at the start value gives no fault yet.
    if (!(DamageState.Moderate > Start)) return 0.f;
    return DamageStrength(DamageState.Moderate, Start);
}

// Gives the direction and size of the steering pull. An impact side within 0.02 of the centre uses
// the random side, and the size has a minimum so the pull can be felt: with a minimum of 0.3, a
// side of -0.1 becomes -0.3, while 0.8 stays 0.8.
float UVehicleDamageComponent::GetPullSide() const
{
    const float Side = DamageState.ImpactSide;
    const float Sign = std::abs(Side) <= 0.02f ? RandomPullSide : (Side < 0.f ? -1.f : 1.f);
    return Sign * FMath::Max(GetSettings()->MinSteeringPullSide, std::abs(Side));
}

float UVehicleDamageComponent::DrawUniform(float A, float B)
{
    // A Rand result of 0 gives A and one of 32767 gives B, with the rest spread evenly between.
    return A + float(FMath::Rand()) * (B - A) / 32767.f;
}

void UVehicleDamageComponent::RefreshEffects()
{
    RefreshDamageEffects();
    UpdateBodyTint();
    UpdateEngineSmoke();
}

void UVehicleDamageComponent::RefreshDamageEffects()
{
    USorvoVanMovementComponent* Drive = Movement.Get();
    if (!Drive) return;
    const UVehicleDamageSettings& S = *GetSettings();
    const float ModerateDamage = DamageState.Moderate;
    const float MajorDamage = DamageState.Major;
    // The exponent shapes how soon damage is felt: at 2, damage of 0.5 counts as 0.25. Negative
    // input is cut to 0, because a fractional power of it would not be a number.
    const float Steer = std::pow(FMath::Max(ModerateDamage, 0.f), S.SteeringDamageResponseExponent);
    const float Engine = std::pow(FMath::Max(MajorDamage, 0.f), S.EngineDamageResponseExponent);

    FVehicleDamageDriveEffects& E = DriveEffects;
    // Each multiplier slides from 1 with no damage to its setting at full damage: a setting of 0.6
    // and Steer of 0.25 give 1 - 0.4 * 0.25 = 0.9.
    E.TurnRateMultiplier = 1.f + (S.SteeringTurnRateMultiplierAtFull - 1.f) * Steer;
    E.ResponseMultiplier = 1.f + (S.SteeringResponseMultiplierAtFull - 1.f) * Steer;
    E.PullDegrees = GetPullSide() * Steer * S.MaxSteeringPullDegrees;
    // Engine damage and Moderate damage each lower the top speed, and the factors multiply: 0.8
    // and 0.9 leave 0.72. The Moderate part is linear and doesn't use the curve above.
    E.TopSpeedMultiplier = (1.f + (S.TopSpeedMultiplierAtFull - 1.f) * Engine) *
                           (1.f + (S.ModerateTopSpeedMultiplierAtFull - 1.f) * ModerateDamage);
    E.PowerMultiplier = (1.f + (S.EnginePowerMultiplierAtFull - 1.f) * Engine) *
                        (1.f + (S.ModerateEnginePowerMultiplierAtFull - 1.f) * ModerateDamage);
    E.bEngineCutOut = MajorDamage >= 0.999f;
    Drive->SetDamageDriveEffects(E.TurnRateMultiplier, E.ResponseMultiplier, E.PullDegrees, E.TopSpeedMultiplier,
                                 E.PowerMultiplier, E.bEngineCutOut);

    if (MajorDamage < S.HeavyEngineDamage)
    {
        // Written at each refresh, so a cap from earlier heavy damage goes away after a repair.
        E.TopSpeedCapMph = -1.f;
    }
    else
    {
        const float Span = S.CriticalEngineDamage - S.HeavyEngineDamage;
        // With limits of 0.6 and 0.9, Major at 0.75 gives T of 0.5, so caps of 30 and 10 mph give
        // 20. Equal limits would divide by zero, so they go straight to the critical cap.
        const float T = std::abs(Span) <= 0.0001f ? 1.f : FMath::Clamp((MajorDamage - S.HeavyEngineDamage) / Span, 0.f, 1.f);
        E.TopSpeedCapMph = S.HeavyEngineTopSpeedMph + (S.CriticalEngineTopSpeedMph - S.HeavyEngineTopSpeedMph) * T;
    }
    Drive->DamageTopSpeedCapMph = E.TopSpeedCapMph;
    Drive->DamageOverspeedDecelerationCmS2 = S.OverspeedDecelCmPerSec2;

    const float Combined = FMath::Clamp(ModerateDamage + MajorDamage, 0.f, 1.f);
    // Moves the minimum top speed from the vehicle's own value towards the damaged one. Moderate
    // 0.3 and Major 0.2 add up to 0.5, so 20 and 10 mph give 15.
    E.DamagedMinimumTopSpeedMph =
        Combined <= 0.0001f ? -1.f
                            : Drive->MinimumTopSpeedMph + (S.DamagedMinimumTopSpeedMph - Drive->MinimumTopSpeedMph) * Combined;
    Drive->DamagedMinimumTopSpeedMph = E.DamagedMinimumTopSpeedMph;

    // UpdateSputter returns early at zero strength without touching the cut, so a cut in progress
    // has to be ended here. Otherwise a repair made during a sputter would leave bSputterCut on.
    if (GetSputterStrength() <= 0.f)
    {
        bSputterActive = false;
        SputterTimeLeft = 0.f;
        Drive->bSputterCut = false;
    }
    // UpdateSteeringFaults also stops early at zero strength, so the last lag, lock and wobble
    // sent would stay on the steering if they weren't cleared here.
    if (GetSteeringFaultStrength() <= 0.f)
    {
        DeadSpotTimeLeft = 0.f;
        TimeToNextDeadSpot = -1.f;
        LockTimeLeft = 0.f;
        TimeToNextLock = -1.f;
        E.SteeringLagSeconds = 0.f;
        E.bDeadSpot = false;
        E.LockAmount = 0.f;
        E.LockBlend = 0.f;
        E.WobbleDegrees = 0.f;
        Drive->SetDamageSteeringFaults(0.f, false, 0.f, 0.f, 0.f);
    }
}

// Alternates between waiting for the next engine cut and running it. A negative TimeToNextSputter
// means that no wait has been drawn yet.
void UVehicleDamageComponent::UpdateSputter(float DeltaSeconds)
{
    USorvoVanMovementComponent* Drive = Movement.Get();
    const float Strength = GetSputterStrength();
    if (!Drive || Strength <= 0.f)
    {
        TimeToNextSputter = -1.f;
        return;
    }
    const UVehicleDamageSettings& S = *GetSettings();
    if (bSputterActive)
    {
        SputterTimeLeft -= DeltaSeconds;
        if (SputterTimeLeft <= 0.f)
        {
            SputterTimeLeft = 0.f;
            bSputterActive = false;
            Drive->bSputterCut = false;
        }
        // The wait for the next cut starts after this one has ended.
        return;
    }
    // The wait varies by 40 percent either way, so a 10 s interval becomes 6 to 14 s. It uses the
    // strength at this moment; damage added later counts from the next draw.
    if (TimeToNextSputter < 0.f)
        TimeToNextSputter = DrawUniform(0.6f, 1.4f) * FMath::Lerp(S.SputterIntervalAtStart, S.SputterIntervalAtFull, Strength);
    // The countdown runs only under throttle, so cuts aren't used up while the vehicle coasts or
    // stands.
    if (std::abs(Drive->GetThrottleInput()) <= 1e-8f) return;
    TimeToNextSputter -= DeltaSeconds;
    if (TimeToNextSputter > 0.f) return;
    TimeToNextSputter = -1.f;
    bSputterActive = true;
    SputterTimeLeft = FMath::Lerp(S.SputterDurationAtStart, S.SputterDurationAtFull, Strength);
    Drive->bSputterCut = true;
}

// Works out lag, dead spots, locks and wobble for this frame and sends them all to the movement
// component in one call.
void UVehicleDamageComponent::UpdateSteeringFaults(float DeltaSeconds)
{
    USorvoVanMovementComponent* Drive = Movement.Get();
    const float Strength = GetSteeringFaultStrength();
    if (!Drive || Strength <= 0.f) return;
    const UVehicleDamageSettings& S = *GetSettings();
    WobbleClock += DeltaSeconds;
    // 100 cm/s is 3.6 km/h; below that, no new dead spot or lock comes nearer.
    const bool bMoving = std::abs(Drive->GetForwardSpeed()) > 100.f;

    // Dead spots and locks run alike: a countdown of driving time to the next one, then its length.
    auto RunFault = [&](float& TimeLeft, float& TimeToNext, float Interval, float Duration)
    {
        // A fault that has begun runs out even when the vehicle stops, while the wait for the next
        // one needs it moving.
        if (TimeLeft > 0.f)
        {
            TimeLeft = FMath::Max(TimeLeft - DeltaSeconds, 0.f);
            return;
        }
        if (!bMoving) return;
        if (TimeToNext < 0.f) TimeToNext = DrawUniform(0.6f, 1.4f) * Interval;
        TimeToNext -= DeltaSeconds;
        if (TimeToNext > 0.f) return;
        // Marks the wait as used, so a new one is drawn after this fault has ended.
        TimeToNext = -1.f;
        TimeLeft = DrawUniform(0.7f, 1.3f) * Duration;
    };
    RunFault(DeadSpotTimeLeft, TimeToNextDeadSpot, FMath::Lerp(S.SteeringDeadSpotIntervalAtStart, S.SteeringDeadSpotIntervalAtFull, Strength),
             FMath::Lerp(S.SteeringDeadSpotDurationAtStart, S.SteeringDeadSpotDurationAtFull, Strength));

    const float LockStart = S.SteeringLockStartModerateDamage;
    float LockStrength = 0.f;
    if (DamageState.Moderate < LockStart)
    {
        // Locks have a start value of their own. Dropping below it ends a lock in progress, even
        // if the other steering faults go on.
        LockTimeLeft = 0.f;
        TimeToNextLock = -1.f;
    }
    else
    {
        LockStrength = DamageStrength(DamageState.Moderate, LockStart);
        RunFault(LockTimeLeft, TimeToNextLock, FMath::Lerp(S.SteeringLockIntervalAtStart, S.SteeringLockIntervalAtFull, LockStrength),
                 FMath::Lerp(S.SteeringLockDurationAtStart, S.SteeringLockDurationAtFull, LockStrength));
    }

    FVehicleDamageDriveEffects& E = DriveEffects;
    if (LockTimeLeft > 0.f)
    {
        // The pull side gives just the direction here; how far the wheel locks comes from the lock
        // strength.
        E.LockAmount = (GetPullSide() < 0.f ? -1.f : 1.f) * FMath::Lerp(S.SteeringLockAmountAtStart, S.SteeringLockAmountAtFull, LockStrength);
        E.LockBlend = FMath::Lerp(S.SteeringLockBlendAtStart, S.SteeringLockBlendAtFull, LockStrength);
    }
    else
    {
        E.LockAmount = 0.f;
        E.LockBlend = 0.f;
    }
    const float T = S.SteeringWobbleFrequency * WobbleClock;
    // Adds a slow and a faster noise for an uneven drift. The offsets make them read different
    // stretches of the noise, and the clamp is needed because the weights add up to 1.6.
    const float Wobble = FMath::Clamp(1.12f * FMath::PerlinNoise1D(T + 17.3f) + 0.48f * FMath::PerlinNoise1D(2.9f * T + 91.1f), -1.f, 1.f);
    E.SteeringLagSeconds = FMath::Lerp(S.SteeringLagAtStart, S.SteeringLagAtFull, Strength);
    E.bDeadSpot = DeadSpotTimeLeft > 0.f;
    // At a strength of 0.5, the wobble reaches at most half of the degrees in the settings.
    E.WobbleDegrees = Wobble * S.SteeringWobbleDegreesAtFull * Strength;
    Drive->SetDamageSteeringFaults(E.SteeringLagSeconds, E.bDeadSpot, E.LockAmount, E.LockBlend, E.WobbleDegrees);
}
