/*
 * Runs the gritter or plough tool as a per-tick cycle. The tick first drops the tool if no player
 * is at the wheel, then moves the spinner and blade, treats the road, refills the hopper and keeps
 * the loop sound playing. The order matters because treating the road can itself switch the tool
 * off when the salt runs out. Switching goes through SetWorking, which applies the speed cap,
 * sound and messages along with the flag. The salt amount links the two halves: treating lowers
 * it, refilling raises it, and both that and the switch use it to decide what is allowed.
 */
#include "Kelpmoor/Vehicle/WinterServiceComponent.h"

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckYardInteractionComponent.h"
#include "Kelpmoor/World/WinterRoadSubsystem.h"
#include "Kelpmoor/World/WinterSettings.h"

#include <cmath>

KP_BEGIN_CLASS(UWinterServiceComponent)
KP_PROPERTY(Mode, Editable)
KP_PROPERTY(SpinnerRpm, Editable)
KP_PROPERTY(SpinnerInterpSpeed, Editable)
KP_PROPERTY(BladeDegreesPerSecond, Editable)
KP_PROPERTY(bWorking, Plain)
KP_PROPERTY(SaltKg, Plain)
KP_END_CLASS()

namespace
{
// Road is treated only at this speed or more, cm/s.
constexpr float WinterTreatSpeedCmPerSec = 80.f;
// Seconds between two road treatments, about four a second. At the lowest treating speed of 80
// cm/s the vehicle moves 20 cm in that time.
constexpr float WinterTreatInterval = 0.25f;

// Takes the first scene component with the tag and gives null when there is none. Owner is
// dereferenced at once, so it must not be null; SetupToolParts checks that before calling.
USceneComponent* WinterTaggedPart(const AActor* Owner, FName Tag)
{
    const TArray<UActorComponent*> Found = Owner->GetComponentsByTag(USceneComponent::StaticClass(), Tag);
    return Found.IsEmpty() ? nullptr : Cast<USceneComponent>(Found[0]);
}
} // namespace

UWinterServiceComponent::UWinterServiceComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
}

// Read from the settings at each call and not stored here, so the refill, the low-salt warning and
// the start amount share one figure.
float UWinterServiceComponent::GetSaltCapacityKg() const
{
    return GetDefault<UWinterSettings>()->SaltCapacityKg;
}

void UWinterServiceComponent::BeginPlay()
{
    Super::BeginPlay();
    // Zero is kept as a real, empty hopper; a negative amount alone stands for not set yet.
    if (SaltKg < 0.f) SaltKg = GetSaltCapacityKg();
    SetupToolParts();
}

void UWinterServiceComponent::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    // Cut off at once here, unlike the short fade in SetWorking.
    if (LoopAudio) LoopAudio->Stop();
    Super::EndPlay(EndPlayReason);
}

// Finds the moving parts by tag and makes the spray. Either part may be missing: its weak pointer
// then stays null, the animation skips it and the treatment point falls back to a socket or a
// fixed offset.
void UWinterServiceComponent::SetupToolParts()
{
    AActor* Owner = GetOwner();
    if (!Owner) return;
    SpinnerPart = WinterTaggedPart(Owner, FName(TEXT("GritSpinner")));
    BladePart = WinterTaggedPart(Owner, FName(TEXT("PloughBlade")));
    if (USceneComponent* Blade = BladePart.Get())
    {
        // The rest pose has to be read before any lift is added. Later poses are built as rest
        // plus lift, so reading it from a raised blade would count the lift twice.
        BladeRestRotation = Blade->GetRelativeRotation();
        if (Mode == EWinterServiceMode::SnowPlough)
        {
            // The plough starts raised.
            BladeLiftDegrees = GetDefault<UWinterSettings>()->PloughRaisedPitchDegrees;
            Blade->SetRelativeRotation(BladeRestRotation + FRotator(BladeLiftDegrees, 0.0, 0.0));
        }
    }
    // Mode picks the particle mesh and colour here, once at play start. A later change of Mode
    // would switch the behaviour but keep the old spray.
    if (Mode == EWinterServiceMode::SnowPlough)
        SprayFX = UFXMeshParticles::Create(Owner, TEXT("/Engine/BasicShapes/Sphere.Sphere"), FLinearColor(0.95f, 0.97f, 1.f, 1.f), 0.6f, 320, true);
    else
        SprayFX = UFXMeshParticles::Create(Owner, TEXT("/Engine/BasicShapes/Cube.Cube"), FLinearColor(0.85f, 0.82f, 0.78f, 1.f), 0.4f, 260, false);
}

// True when the owner is a pawn held by a player controller. A pawn with no controller, or with
// another kind of controller, counts as not player driven.
bool UWinterServiceComponent::IsPlayerDriven() const
{
    const APawn* Pawn = Cast<APawn>(GetOwner());
    return Pawn && Cast<APlayerController>(Pawn->GetController());
}

// Messages are dropped unless a player drives, so a helper's vehicle writes nothing to the
// player's log. That also silences the "off" message when TickComponent stops the tool because the
// driver has left.
void UWinterServiceComponent::ShowServiceMessage(const FString& Text, bool bWarning) const
{
    if (!IsPlayerDriven()) return;
    // The inner cast needs no null check, since IsPlayerDriven has just shown that the owner is a
    // pawn.
    const AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(Cast<APawn>(GetOwner())->GetController());
    if (Controller && Controller->MessageLogHUDWidget)
        Controller->MessageLogHUDWidget->PushMessage(Text, bWarning ? FLinearColor(1.f, 0.7f, 0.3f, 1.f) : FLinearColor(0.7f, 0.88f, 1.f, 1.f));
}

void UWinterServiceComponent::SetWorking(bool bNewWorking)
{
    // Asking for the present state does nothing, so callers may repeat a request without replaying
    // the blade sound or the message.
    if (bNewWorking == bWorking) return;
    // The same 1 kg limit at which ApplyService stops gritting. With a lower limit here the tool
    // could start and be stopped again at its first treatment.
    if (bNewWorking && Mode == EWinterServiceMode::Gritter && SaltKg <= 1.f)
    {
        ShowServiceMessage(TEXT("The salt hopper is empty -- stop at the Truck Yard to refill it."), true);
        return;
    }
    bWorking = bNewWorking;
    // Rearms the low-salt warning, so it can show once for each time the gritter is switched on.
    bLowSaltWarned = false;
    const UWinterSettings* Settings = GetDefault<UWinterSettings>();
    if (Mode == EWinterServiceMode::SnowPlough)
    {
        if (const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner()))
        {
            // Written on both switches: lowering the blade sets the ploughing limit and raising it
            // replaces that limit with -1. Skipping the second write would leave the ploughing
            // limit in place with the blade up.
            if (USorvoVanMovementComponent* Move = Van->GetVanMovementComponent()) Move->ToolSpeedCapMph = bWorking ? Settings->PloughingTopSpeedMph : -1.f;
        }
        if (GetOwner() && !Settings->BladeMoveSound.IsNull())
            if (USoundBase* Sound = Settings->BladeMoveSound.LoadSynchronous())
                UGameplayStatics::PlaySoundAtLocation(this, Sound, GetOwner()->GetActorLocation(), 1.f, 1.f);
        ShowServiceMessage(bWorking ? FString::Printf("Plough DOWN -- clearing snow (max %.0f mph). Press F to raise it.", Settings->PloughingTopSpeedMph)
                                    : FString(TEXT("Plough UP.")),
                           false);
    }
    else
    {
        // The hopper is kept in kilograms and shown in tonnes, so 2500 kg reads as 2.5 t.
        ShowServiceMessage(bWorking ? FString::Printf("Gritting ON -- %.1f t of salt in the hopper. Press F to stop.", SaltKg / 1000.f)
                                    : FString(TEXT("Gritting OFF.")),
                           false);
    }
    // The audio component is kept after the fade, and TickComponent plays the same one again when
    // the tool next works.
    if (!bWorking && LoopAudio && LoopAudio->IsPlaying()) LoopAudio->FadeOut(0.25f, 0.f);
}

bool UWinterServiceComponent::Toggle()
{
    // A gritter with an empty hopper stays off here although the result is still true. Callers
    // that need the outcome should ask IsWorking.
    SetWorking(!bWorking);
    return true;
}

void UWinterServiceComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    // A parked or helper-driven vehicle stops its tool.
    if (bWorking && !IsPlayerDriven()) SetWorking(false);
    // Comes after the driver check, so a tool that has just been stopped starts moving to its rest
    // pose in the same tick. It also runs while the tool is off, which lets the disc slow down and
    // the blade rise.
    UpdateToolParts(DeltaTime);
    if (bWorking) ApplyService(DeltaTime);
    UpdateRefill(DeltaTime);
    // The flag is tested again because ApplyService may have switched the tool off a moment ago;
    // otherwise the loop would restart just after its fade.
    if (bWorking && IsPlayerDriven())
    {
        // The loop is made the first time it is needed. If the sound is not set or the owner has
        // no root, the pointer stays null and the next working tick tries again.
        if (!LoopAudio)
        {
            const UWinterSettings* Settings = GetDefault<UWinterSettings>();
            const TSoftObjectPtr<USoundBase>& Asset = Mode == EWinterServiceMode::SnowPlough ? Settings->PloughScrapeLoop : Settings->SpinnerLoop;
            USoundBase* Sound = Asset.IsNull() ? nullptr : Asset.LoadSynchronous();
            if (Sound && GetOwner() && GetOwner()->GetRootComponent())
                LoopAudio = UGameplayStatics::SpawnSoundAttached(Sound, GetOwner()->GetRootComponent(), NAME_None, FVector(0, 0, 0), 0, false, 0.7f,
                                                                 Mode == EWinterServiceMode::SnowPlough ? 0.7f : 1.25f, 0.f, nullptr, nullptr, false);
        }
        if (LoopAudio && !LoopAudio->IsPlaying()) LoopAudio->Play();
    }
}

void UWinterServiceComponent::UpdateToolParts(float DeltaTime)
{
    if (USceneComponent* Spinner = SpinnerPart.Get())
    {
        const float Target = bWorking ? SpinnerRpm : 0.f;
        if (SpinnerInterpSpeed > 0.f)
        {
            // Closes a share of the remaining gap each tick. From rest towards 240 rpm with an
            // interp speed of 3 and a 0.02 s tick, the share is 0.06, so the first step adds 14.4
            // rpm and the next about 13.5. The clamp to 1 keeps a long frame from overshooting.
            SpinnerSpeedRpm += (Target - SpinnerSpeedRpm) * FMath::Clamp(SpinnerInterpSpeed * DeltaTime, 0.f, 1.f);
            // A shrinking step would never quite arrive, so a gap under 0.0001 rpm (1e-8 squared)
            // snaps to the target.
            if ((Target - SpinnerSpeedRpm) * (Target - SpinnerSpeedRpm) < 1e-8f) SpinnerSpeedRpm = Target;
        }
        else
            SpinnerSpeedRpm = Target;
        // 1 rpm is 6 degrees a second.
        if (SpinnerSpeedRpm > 0.5f) Spinner->AddRelativeRotation(FRotator(0.0, SpinnerSpeedRpm * 6.f * DeltaTime, 0.0));
    }
    if (USceneComponent* Blade = BladePart.Get())
    {
        const float Target = bWorking ? 0.f : GetDefault<UWinterSettings>()->PloughRaisedPitchDegrees;
        if (std::abs(BladeLiftDegrees - Target) > 0.01f)
        {
            const float Step = BladeDegreesPerSecond * DeltaTime;
            // Turns at a fixed rate and lands exactly. At 12 degrees a second a 0.05 s tick allows
            // 0.6 degrees, and a remaining 0.2 degrees moves just 0.2.
            BladeLiftDegrees += FMath::Clamp(Target - BladeLiftDegrees, -Step, Step);
            Blade->SetRelativeRotation(BladeRestRotation + FRotator(BladeLiftDegrees, 0.0, 0.0));
        }
    }
}

// Finds a world position on the vehicle: the named socket of the van mesh if it exists, otherwise
// an offset in the root's own axes, in cm. With no root there is nothing to transform by, and the
// offset comes back unchanged.
FVector UWinterServiceComponent::GetVehiclePoint(FName Socket, const FVector& FallbackOffset) const
{
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner());
    if (Van && Van->GetVanMesh() && Van->GetVanMesh()->DoesSocketExist(Socket)) return Van->GetVanMesh()->GetSocketLocation(Socket);
    const USceneComponent* Root = GetOwner() ? GetOwner()->GetRootComponent() : nullptr;
    return Root ? Root->GetComponentTransform().TransformPosition(FallbackOffset) : FallbackOffset;
}

void UWinterServiceComponent::ApplyService(float DeltaTime)
{
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner());
    UStaticMeshComponent* Body = Van ? Van->GetVanMesh() : nullptr;
    UWinterRoadSubsystem* Roads = UWinterRoadSubsystem::Get(this);
    if (!Body || !Roads) return;
    // A body without simulated physics counts as standing still, so it treats no road. The speed
    // below leaves out Z, so bouncing on the suspension does not count as driving.
    FVector Velocity = Body->IsSimulatingPhysics() ? Body->GetPhysicsLinearVelocity() : FVector(0.0, 0.0, 0.0);
    const float Speed = float(std::sqrt(Velocity.X * Velocity.X + Velocity.Y * Velocity.Y));
    const bool bTreat = Speed >= WinterTreatSpeedCmPerSec;
    const UWinterSettings* Settings = GetDefault<UWinterSettings>();

    if (Mode == EWinterServiceMode::SnowPlough)
    {
        // The treated point lies 150 cm ahead of the blade part along the body. A vehicle without
        // a tagged blade uses the edge socket or its offset.
        const FVector BladePoint = BladePart.IsValid() ? BladePart->GetComponentLocation() + Body->GetForwardVector() * 150.0
                                                       : GetVehiclePoint(FName(TEXT("PloughEdge")), FVector(460.0, 0.0, 5.0));
        // The spray is tested every tick for a smooth look, while clearing waits for the timer. It
        // needs snow at the blade, so a bare road throws nothing.
        if (Roads->GetSnowDepthAt(BladePoint) > 0.05f) SpawnSnowSpray(GetVehiclePoint(FName(TEXT("SnowSpray_L")), FVector(390.0, -136.0, 30.0)), Speed);
        ServiceTimer += DeltaTime;
        if (ServiceTimer >= WinterTreatInterval)
        {
            // Reset before the speed test, so time spent crawling is not saved up for later. The
            // overshoot is dropped too: with 0.1 s ticks a treatment falls every 0.3 s.
            ServiceTimer = 0.f;
            if (bTreat) Roads->PloughAt(BladePoint, Settings->PloughRadiusCm);
        }
        return;
    }

    const FVector SpreadPoint = SpinnerPart.IsValid() ? SpinnerPart->GetComponentLocation() : GetVehiclePoint(FName(TEXT("SaltSpray")), FVector(-400.0, 0.0, 50.0));
    // The visible grains follow the spinning disc and not the treatment, so a standing gritter
    // still throws them without using salt.
    SpawnSaltSpray(SpreadPoint, Speed);
    ServiceTimer += DeltaTime;
    if (ServiceTimer < WinterTreatInterval) return;
    ServiceTimer = 0.f;
    if (!bTreat) return;
    // Salt is charged by the length that SpreadGritAt reports and not by time. A result of 0.01 km
    // at 100 kg per km takes 1 kg, and the amount stops at zero.
    const float Km = Roads->SpreadGritAt(SpreadPoint, Settings->SpreadRadiusCm);
    SaltKg = FMath::Max(SaltKg - Km * Settings->SaltPerKmKg, 0.f);
    // Warns below 15 percent of capacity; with a 4000 kg hopper that is under 600 kg. The flag
    // keeps the message from repeating at each treatment.
    if (!bLowSaltWarned && SaltKg < 0.15f * Settings->SaltCapacityKg)
    {
        bLowSaltWarned = true;
        ShowServiceMessage(TEXT("Salt is running low -- refill at the Truck Yard."), true);
    }
    if (SaltKg <= 1.f)
    {
        ShowServiceMessage(TEXT("Out of salt -- gritting stopped. Refill at the Truck Yard."), true);
        // Goes through SetWorking so that the loop fades as well. The flag is then false for the
        // rest of this tick.
        SetWorking(false);
    }
}

void UWinterServiceComponent::SpawnSaltSpray(const FVector& Point, float Speed)
{
    const AActor* Owner = GetOwner();
    const UWorld* World = GetWorld();
    // Below 20 rpm the disc throws nothing, which hides grains while it starts and runs down. A
    // gritter without a tagged spinner shows no grains but still treats the road from its fallback
    // point.
    if (!SprayFX || !SpinnerPart.IsValid() || SpinnerSpeedRpm < 20.f || !Owner || !World) return;
    // Full disc speed gives 90 grains a second and slower speeds give a matching share: 60 of 240
    // rpm gives 22.5. The fraction left over waits in the backlog, so the rate does not depend on
    // the frame rate.
    SprayBacklog += SpinnerSpeedRpm / FMath::Max(SpinnerRpm, 1.f) * 90.f * World->GetDeltaSeconds();
    const FVector Forward = Owner->GetActorForwardVector();
    // One floor height serves the whole batch, 3 cm above the actor's origin, which saves a ground
    // trace for each grain.
    const float FloorZ = float(Owner->GetActorLocation().Z) + 3.f;
    while (SprayBacklog >= 1.f)
    {
        SprayBacklog -= 1.f;
        // Turns the backward direction by up to 110 degrees to either side. 0 is straight back, 90
        // is sideways and 110 leans 20 degrees forward, so no grain is thrown straight ahead.
        const FVector Back = FQuat(FVector(0.0, 0.0, 1.0), FMath::DegreesToRadians(FMath::FRandRange(-110.f, 110.f))).RotateVector(-Forward);
        FFXParticleSpawn Grain;
        Grain.Location = Point;
        // Part of the vehicle's speed is added so that the fan moves along with it and is not left
        // behind at once.
        Grain.Velocity = Back * FMath::FRandRange(500.f, 900.f) + Forward * (0.6 * Speed) + FVector(0.0, 0.0, FMath::FRandRange(20.f, 120.f));
        // The engine's basic cube is 100 cm wide, so this scale makes a grain 3.5 cm across.
        Grain.StartScale = FVector(3.5 / 100.0);
        Grain.EndScale = Grain.StartScale;
        Grain.Lifetime = 0.45f;
        Grain.Gravity = 980.f;
        Grain.Drag = 0.f;
        Grain.StartFade = 0.9f;
        Grain.EndFade = 0.3f;
        Grain.bStopAtFloor = true;
        Grain.FloorZ = FloorZ;
        SprayFX->SpawnParticle(Grain);
    }
}

void UWinterServiceComponent::SpawnSnowSpray(const FVector& Point, float Speed)
{
    const AActor* Owner = GetOwner();
    const UWorld* World = GetWorld();
    // Uses the same speed limit as the treatment, so a plough too slow to clear the road throws no
    // snow either.
    if (!SprayFX || Speed < WinterTreatSpeedCmPerSec || !Owner || !World) return;
    // Faster driving throws more: 500 cm/s gives 30 + 40 = 70 flakes a second. As with salt, the
    // backlog carries fractions over to the next tick.
    SprayBacklog += (30.f + 0.08f * Speed) * World->GetDeltaSeconds();
    const FVector Forward = Owner->GetActorForwardVector();
    const FVector Right = Owner->GetActorRightVector();
    while (SprayBacklog >= 1.f)
    {
        SprayBacklog -= 1.f;
        FFXParticleSpawn Flake;
        Flake.Location = Point + FVector(FMath::FRandRange(-30.f, 30.f), FMath::FRandRange(-30.f, 30.f), 0.0);
        // Thrown off to the left of the blade.
        Flake.Velocity = Forward * (Speed * 0.5) - Right * FMath::FRandRange(250.f, 500.f) + FVector(0.0, 0.0, FMath::FRandRange(120.f, 300.f));
        // Flakes grow from 12 to 30 cm while they fade out, so they spread like powder and do not
        // vanish at full strength.
        Flake.StartScale = FVector(0.12);
        Flake.EndScale = FVector(0.3);
        Flake.Lifetime = FMath::FRandRange(0.6f, 0.9f);
        Flake.Gravity = 900.f;
        Flake.Drag = 0.8f;
        Flake.StartFade = 0.85f;
        Flake.EndFade = 0.f;
        Flake.bStopAtFloor = false;
        SprayFX->SpawnParticle(Flake);
    }
}

// Runs each tick, whether or not the tool works. bRefilling remembers that a refill was under way,
// so the start and stop messages appear once and not on every tick.
void UWinterServiceComponent::UpdateRefill(float DeltaTime)
{
    const UWinterSettings* Settings = GetDefault<UWinterSettings>();
    const float Capacity = Settings->SaltCapacityKg;
    // Within half a kilogram counts as full. The same margin ends the refill below; with different
    // margins it could start again at once.
    if (Mode != EWinterServiceMode::Gritter || SaltKg >= Capacity - 0.5f)
    {
        bRefilling = false;
        return;
    }
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner());
    const UStaticMeshComponent* Body = Van ? Van->GetVanMesh() : nullptr;
    const FVector Velocity = Body && Body->IsSimulatingPhysics() ? Body->GetPhysicsLinearVelocity() : FVector(0.0, 0.0, 0.0);
    const bool bAtYard = Van && Van->GetTruckYardComponent() && Van->GetTruckYardComponent()->CanEnterTruckYard();
    // The vehicle must be slower than 1 m/s, in reach of the yard and driven by a player. On
    // leaving early, a cost still under one credit stays pending and is added to the next charge.
    if (!bAtYard || Velocity.Size() >= 100.0 || !IsPlayerDriven())
    {
        if (bRefilling) ShowServiceMessage(FString::Printf("Salt hopper at %.1f t.", SaltKg / 1000.f), false);
        bRefilling = false;
        return;
    }
    // The last step takes just the room that is left. At 100 kg a second a 0.1 s tick adds 10 kg,
    // which at 80 per tonne costs 0.8.
    const float Amount = FMath::Min(DeltaTime * Settings->SaltRefillKgPerSecond, Capacity - SaltKg);
    const float Cost = Amount / 1000.f * Settings->SaltPricePerTonne;
    USorvoEconomySubsystem* Economy = USorvoEconomySubsystem::Get(this);
    // The salt not yet charged counts too, so the refill never takes the company below nothing.
    if (Economy && Cost > 0.f && Cost + PendingSaltCost > Economy->GetFunds())
    {
        if (bRefilling) ShowServiceMessage(TEXT("Not enough money to buy more salt."), true);
        bRefilling = false;
        return;
    }
    if (!bRefilling) ShowServiceMessage(TEXT("Refilling the salt hopper..."), false);
    bRefilling = true;
    SaltKg += Amount;
    PendingSaltCost += Cost;
    const bool bFull = SaltKg >= Capacity - 0.5f;
    // Charges are gathered up to at least one credit, so the accounts do not get an entry per
    // tick. With 0.8 a tick the first waits and the second books 1.6. A full hopper settles
    // whatever is left.
    if (Economy && (PendingSaltCost >= 1.f || bFull))
    {
        Economy->AddCreditsWithCategory(-PendingSaltCost, ECompanyTransactionCategory::Other, TEXT("Grit salt"));
        PendingSaltCost = 0.f;
    }
    if (bFull)
    {
        SaltKg = Capacity;
        bRefilling = false;
        ShowServiceMessage(TEXT("Salt hopper full."), false);
    }
}
