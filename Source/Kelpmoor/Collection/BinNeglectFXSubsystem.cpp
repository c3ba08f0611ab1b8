/*
 * Turns the neglect of bins near the camera into flies, haze and buzzing. Every half second Tick
 * rebuilds the swarm list from the registered waste locations and updates the voices; in between,
 * each frame spawns particles from that snapshot. GetNeglectLevel supplies the level that drives
 * spawn rates, spread, opacity and volume. The list is sorted worst first and the audio relies on
 * that order, voice 0 following swarm 0. Particles and voices share one host actor, created on
 * first need and destroyed in Deinitialize.
 */
#include "Kelpmoor/Collection/BinNeglectFXSubsystem.h"

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/SoundAttenuation.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/Engine.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Collection/BinNeglectSettings.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Kelpmoor.h"

#include <algorithm>

KP_IMPLEMENT_CLASS(UBinNeglectFXSubsystem)

namespace {
// Draws points in a cube until one falls inside the unit ball, then scales it to length 1. Scaling
// every cube point would favour the corners. About 52% of draws pass, so two tries are typical,
// and the lower bound avoids dividing by a length near zero.
FVector NeglectRandomDirection()
{
    for (;;)
    {
        const FVector V(FMath::FRandRange(-1.f, 1.f), FMath::FRandRange(-1.f, 1.f), FMath::FRandRange(-1.f, 1.f));
        const double Length2 = V.SizeSquared();
        if (Length2 <= 1.0 && Length2 >= 0.0001)
        {
            return V / FMath::Sqrt(Length2);
        }
    }
}
} // namespace

UBinNeglectFXSubsystem* UBinNeglectFXSubsystem::Get(const UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    return World ? World->GetSubsystem<UBinNeglectFXSubsystem>() : nullptr;
}

// Adds a fill part and a time part. With the default settings, a full bin that does not overflow,
// 30 hours after emptying, gets a base of 0.2 + 0.3 = 0.5 and a time of (30 - 12) / 36 = 0.5,
// which makes 0.5 + 0.35 * 0.5 = 0.675.
float UBinNeglectFXSubsystem::GetNeglectLevel(const AWasteBin* Bin, double Now)
{
    if (!Bin || Bin->IsHidden())
    {
        return 0.f;
    }
    const UBinNeglectSettings* S = GetDefault<UBinNeglectSettings>();
    // A bin without capacity counts as empty, which also avoids a division by zero.
    const float Fill = Bin->MaxCapacityKg <= 0.0001f ? 0.f : FMath::Clamp(Bin->CurrentFillKg / Bin->MaxCapacityKg, 0.f, 1.f);
    if (Fill < S->StartFill)
    {
        return 0.f;
    }
    // A bin that just reaches StartFill already scores 0.3, or 0.55 when its location overflows,
    // so the level jumps up from 0 instead of growing from it. The inner Max keeps the division
    // finite when StartFill is 1.
    const float Base = (Fill - S->StartFill) * 0.2f / FMath::Max(1.f - S->StartFill, 0.0001f) +
                       (Bin->IsLocationOverflowing() ? 0.55f : 0.3f);
    const AWasteBin* Anchor = Bin->GetLocationAnchor();
    // The emptying time is read from the location's anchor, so bins with the same anchor age
    // together. A missing anchor or a negative time counts as hour 0.
    const double Emptied = Anchor ? FMath::Max(Anchor->LastEmptiedHours, 0.0) : 0.0;
    const float Time = FMath::Clamp(float((Now - Emptied - S->NeglectStartHours) /
                                          FMath::Max(double(S->NeglectFullHours - S->NeglectStartHours), 0.1)),
                                    0.f, 1.f);
    return FMath::Clamp(Base + 0.35f * Time, 0.f, 1.f);
}

void UBinNeglectFXSubsystem::Tick(float DeltaTime)
{
    UWorld* World = GetWorld();
    APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
    if (!GetDefault<UBinNeglectSettings>()->bEnableNeglectEffects || !Controller || !Controller->PlayerCameraManager ||
        !Controller->GetPawn())
    {
        return;
    }
    SwarmRefreshSeconds -= DeltaTime;
    if (SwarmRefreshSeconds <= 0.f)
    {
        // The timer is set, not added to, so a long frame causes one refresh and not several.
        SwarmRefreshSeconds = 0.5f;
        // The swarms must come first, because the voices are placed from the list rebuilt here.
        UpdateNeglectSwarms(Controller->PlayerCameraManager->GetCameraLocation());
        UpdateBuzzAudio();
    }
    if (Swarms.Num() == 0)
    {
        return;
    }
    EnsureNeglectParticles();
    const UBinNeglectSettings* S = GetDefault<UBinNeglectSettings>();
    for (FNeglectSwarm& Swarm : Swarms)
    {
        // A bin can be destroyed between two refreshes while its swarm is still listed.
        if (!Swarm.Bin.IsValid())
        {
            continue;
        }
        const float L = Swarm.Level;
        // The carry keeps the fraction of a fly left over from earlier frames, so the rate holds
        // at any frame rate. Level 0.5 at 22 flies per second adds 0.176 in a 16 ms frame, about
        // one fly every six frames.
        Swarm.FlyCarry += L * S->FliesPerSecond * DeltaTime;
        // The validity test belongs in the condition: SpawnFly uses FlyParticles without checking
        // it.
        while (Swarm.FlyCarry >= 1.f && FlyParticles.IsValid())
        {
            Swarm.FlyCarry -= 1.f;
            SpawnFly(Swarm);
        }
        // Haze counts only the level above 0.25. With the default rate, level 0.3 gives one puff
        // in about nine seconds and level 1 gives 1.65 per second.
        Swarm.HazeCarry += FMath::Max(L - 0.25f, 0.f) * S->HazePerSecond * DeltaTime;
        while (Swarm.HazeCarry >= 1.f && HazeParticles.IsValid())
        {
            Swarm.HazeCarry -= 1.f;
            SpawnHaze(Swarm);
        }
    }
}

void UBinNeglectFXSubsystem::SpawnFly(const FNeglectSwarm& Swarm)
{
    const float L = Swarm.Level;
    // Worse bins get a wider and taller swarm: at level 1, flies start up to 60 cm sideways on
    // each axis and 5 to 72 cm above the bin's top.
    const float Spread = 25.f + 35.f * L;
    FFXParticleSpawn Spawn;
    Spawn.Location = FVector(Swarm.X + FMath::FRandRange(-Spread, Spread), Swarm.Y + FMath::FRandRange(-Spread, Spread),
                             Swarm.TopZ + 5.0 + FMath::FRandRange(0.f, 25.f + 42.f * L));
    Spawn.Velocity = NeglectRandomDirection() * double(FMath::FRandRange(60.f, 160.f));
    Spawn.Lifetime = FMath::FRandRange(0.25f, 0.55f);
    Spawn.StartScale = FVector(0.012, 0.012, 0.008);
    Spawn.EndScale = Spawn.StartScale;
    Spawn.StartFade = 0.95f;
    Spawn.EndFade = 0.95f;
    FlyParticles->SpawnParticle(Spawn);
}

void UBinNeglectFXSubsystem::SpawnHaze(const FNeglectSwarm& Swarm)
{
    const float L = Swarm.Level;
    FFXParticleSpawn Spawn;
    Spawn.Location = FVector(Swarm.X + FMath::FRandRange(-20.f, 20.f), Swarm.Y + FMath::FRandRange(-20.f, 20.f), Swarm.TopZ + 5.0);
    Spawn.Velocity = FVector(FMath::FRandRange(-12.f, 12.f), FMath::FRandRange(-12.f, 12.f), FMath::FRandRange(18.f, 35.f));
    Spawn.Lifetime = FMath::FRandRange(2.5f, 3.5f);
    Spawn.StartScale = FVector(0.35, 0.35, 0.35);
    // The puff grows as it fades out, to a scale of 1.6 at level 0.3 and 2.3 at level 1.
    Spawn.EndScale = FVector(L + 1.3, L + 1.3, L + 1.3);
    Spawn.StartFade = 0.07f + 0.1f * L;
    Spawn.EndFade = 0.f;
    Spawn.FadeInFraction = 0.25f;
    HazeParticles->SpawnParticle(Spawn);
}

void UBinNeglectFXSubsystem::UpdateNeglectSwarms(const FVector& ViewLocation)
{
    UWorld* World = GetWorld();
    // The previous swarms are set aside for their carries. The live list is emptied before the
    // early return, so without a subsystem no swarm remains.
    TArray<FNeglectSwarm> Old = MoveTemp(Swarms);
    Swarms.Reset();
    const UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(World);
    if (!World || !Areas)
    {
        return;
    }
    const double Now = Areas->GetGameHours();
    const double Range = GetDefault<UBinNeglectSettings>()->EffectRangeCm;
    TArray<AWasteBin*> Bins;
    for (const TWeakObjectPtr<AWasteBin>& Entry : Areas->Locations)
    {
        const AWasteBin* Anchor = Entry.Get();
        // Range is tested once per location, at its anchor's home, so bins listed under one anchor
        // appear and vanish together.
        if (!Anchor || FVector::DistSquared(Anchor->GetHomeLocation(), ViewLocation) > Range * Range)
        {
            continue;
        }
        Anchor->GetLocationBins(Bins);
        for (AWasteBin* Bin : Bins)
        {
            const float Level = GetNeglectLevel(Bin, Now);
            if (Level <= 0.f)
            {
                continue;
            }
            FVector Origin;
            FVector Extent;
            // Only colliding components count towards the bounds. The extent is a half size, so
            // centre plus extent gives the top.
            Bin->GetActorBounds(true, Origin, Extent);
            FNeglectSwarm& Swarm = Swarms.AddDefaulted_GetRef();
            Swarm.Bin = Bin;
            Swarm.Level = Level;
            Swarm.X = Origin.X;
            Swarm.Y = Origin.Y;
            Swarm.TopZ = Origin.Z + Extent.Z;
            // Without this handover slow effects would never show: at level 0.3 haze gains only
            // about 0.055 per refresh and would restart from 0 each time.
            if (const FNeglectSwarm* Before = Old.FindByPredicate([Bin](const FNeglectSwarm& S) { return S.Bin.Get() == Bin; }))
            {
                Swarm.FlyCarry = Before->FlyCarry;
                Swarm.HazeCarry = Before->HazeCarry;
            }
        }
    }
    // The stable sort keeps bins of equal level in list order, so the voices do not swap between
    // them.
    std::stable_sort(Swarms.begin(), Swarms.end(), [](const FNeglectSwarm& A, const FNeglectSwarm& B) { return A.Level > B.Level; });
}

// Keeps a pool of looping voices that grows up to MaxBuzzingBins. A voice belongs to a rank and
// not to a bin, so it moves when the ranking changes.
void UBinNeglectFXSubsystem::UpdateBuzzAudio()
{
    const UBinNeglectSettings* S = GetDefault<UBinNeglectSettings>();
    USoundBase* Sound = S->FliesLoop.IsNull() ? nullptr : Cast<USoundBase>(S->FliesLoop.TryLoad());
    if (!Sound)
    {
        return;
    }
    if (!BuzzAttenuation)
    {
        BuzzAttenuation = NewObject<USoundAttenuation>(this);
        BuzzAttenuation->Attenuation.bAttenuate = true;
        BuzzAttenuation->Attenuation.bSpatialize = true;
        BuzzAttenuation->Attenuation.AttenuationShape = EAttenuationShape::Sphere;
        // Full volume reaches 150 cm and then falls off over a further 1400 cm, so the buzz ends
        // about 15.5 m away.
        BuzzAttenuation->Attenuation.SetInnerRadius(150.f);
        BuzzAttenuation->Attenuation.FalloffDistance = 1400.f;
    }
    EnsureNeglectParticles();
    AActor* Host = ParticleHost.Get();
    while (Host && BuzzAudio.Num() < S->MaxBuzzingBins)
    {
        UAudioComponent* Voice = NewObject<UAudioComponent>(Host);
        if (!Voice)
        {
            break;
        }
        Voice->SetSound(Sound);
        Voice->SetVolumeMultiplier(1.f);
        Voice->SetPitchMultiplier(1.f);
        // The component must outlive a fade-out, since the same voice is started again later.
        Voice->bAutoDestroy = false;
        Voice->bAllowSpatialization = true;
        Voice->AttenuationSettings = BuzzAttenuation;
        // SetupAttachment is meant for components that are not registered yet, so it comes before
        // RegisterComponent.
        Voice->SetupAttachment(Host->GetRootComponent());
        Voice->RegisterComponent();
        BuzzAudio.Add(Voice);
    }
    for (int32 Index = 0; Index < BuzzAudio.Num(); ++Index)
    {
        UAudioComponent* Voice = BuzzAudio[Index];
        if (!Voice)
        {
            continue;
        }
        // An overflowing location always passes 0.45, as its base starts at 0.55. With the default
        // settings, a bin at 85% fill without overflow needs about 27 hours.
        if (!Swarms.IsValidIndex(Index) || Swarms[Index].Level < 0.45f)
        {
            if (Voice->IsPlaying())
            {
                Voice->FadeOut(0.5f, 0.f);
            }
            continue;
        }
        const FNeglectSwarm& Swarm = Swarms[Index];
        Voice->SetWorldLocation(FVector(Swarm.X, Swarm.Y, Swarm.TopZ));
        Voice->SetVolumeMultiplier(0.3f + 0.6f * Swarm.Level);
        if (!Voice->IsPlaying())
        {
            // A random start point within the first two seconds keeps several voices from buzzing
            // in step.
            Voice->Play(FMath::FRandRange(0.f, 2.f));
        }
    }
}

// Does nothing while the host lives, so callers may ask for it freely. Both the particles and the
// audio need the host, and whichever comes first creates it.
void UBinNeglectFXSubsystem::EnsureNeglectParticles()
{
    if (ParticleHost.IsValid())
    {
        return;
    }
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    AActor* Host = World->SpawnActor<AActor>(FVector(0.0, 0.0, 0.0), FRotator(0.0, 0.0, 0.0));
    if (!Host)
    {
        return;
    }
    // A plain AActor has no root component, and the voices need one to attach to.
    USceneComponent* Root = NewObject<USceneComponent>(Host, FName(TEXT("Root")));
    Host->SetRootComponent(Root);
    Root->RegisterComponent();
    ParticleHost = Host;
    FlyParticles = UFXMeshParticles::Create(Host, TEXT("/Engine/BasicShapes/Sphere.Sphere"), FLinearColor(0.02f, 0.02f, 0.02f, 1.f),
                                            0.f, 220, false);
    HazeParticles = UFXMeshParticles::Create(Host, TEXT("/Engine/BasicShapes/Sphere.Sphere"), FLinearColor(0.55f, 0.6f, 0.25f, 1.f),
                                             0.35f, 60, true);
}

void UBinNeglectFXSubsystem::Deinitialize()
{
    // The voices were created with the host as their outer, so they are stopped and forgotten
    // before it is destroyed.
    for (UAudioComponent* Voice : BuzzAudio)
    {
        if (Voice)
        {
            Voice->Stop();
        }
    }
    BuzzAudio.Reset();
    if (AActor* Host = ParticleHost.Get())
    {
        Host->Destroy();
    }
    ParticleHost.Reset();
    Super::Deinitialize();
}

void UBinNeglectFXSubsystem::ConsoleStatus(const TArray<FString>& Words, UWorld* World)
{
    const UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(World);
    const APawn* Pawn = World ? UGameplayStatics::GetPlayerPawn(World, 0) : nullptr;
    if (!Areas || !Pawn)
    {
        return;
    }
    const double Now = Areas->GetGameHours();
    int32 Count = 0;
    float Worst = 0.f;
    for (const TWeakObjectPtr<AWasteBin>& Entry : Areas->Locations)
    {
        const AWasteBin* Anchor = Entry.Get();
        // This measures from the pawn over a fixed 100 m, not from the camera over EffectRangeCm,
        // and rates each location's anchor alone. Its count can therefore differ from the number
        // of swarms.
        if (!Anchor || FVector::DistSquared(Anchor->GetHomeLocation(), Pawn->GetActorLocation()) >= 10000.0 * 10000.0)
        {
            continue;
        }
        const float Level = GetNeglectLevel(Anchor, Now);
        if (Level > 0.f)
        {
            ++Count;
            Worst = FMath::Max(Worst, Level);
        }
    }
    const FString Message =
        FString::Printf(TEXT("Neglect: %d neglected bin location(s) within 100 m, worst %.2f"), Count, Worst);
    if (GEngine)
    {
        // Key -1 adds a new message instead of replacing an earlier one; it stays for 6 seconds.
        GEngine->AddOnScreenDebugMessage(-1, 6.f, FColor(243, 156, 18), Message, true);
    }
    else
    {
        UE_LOG(LogKelpmoor, Display, TEXT("%s"), *Message);
    }
}
