/*
 * Gives the golden bin its look, its idle glow and sparkles, and the celebration when it is
 * collected. BeginPlay starts a repeating timer for the effects and then registers with
 * UGoldenBinSubsystem, which may hide the bin at once. On collection, OnCollectedBy asks the
 * subsystem to pay; the subsystem calls back into SetCollected to hide the bin, and only a paid
 * collection goes on to PlayCelebration. SetCollected is the one place that switches between the
 * hidden and the visible state, and SparkleTick reads that state to stay idle. The slow motion is
 * guarded by a flag shared by all golden bins.
 */
#include "Kelpmoor/Collection/GoldenCommercialWheelieBin.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/MaterialInterface.h"
#include "Engine/Render/ParticleSystemComponent.h"
#include "Engine/Render/PointLightComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Core/Ticker.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/ParticleSystem.h"
#include "Kelpmoor/Collection/BinCollectFeedbackComponent.h"
#include "Kelpmoor/Collection/BinMeshSettings.h"
#include "Kelpmoor/Collection/GoldenBinSubsystem.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Types/FXParticleSpawn.h"

#include <cmath>

KP_BEGIN_CLASS(AGoldenCommercialWheelieBin)
KP_PROPERTY(RegionId, Editable)
KP_PROPERTY(BinId, Editable)
KP_PROPERTY(GoldMaterial, Editable)
KP_PROPERTY(PlaceholderGoldColor, Editable)
KP_PROPERTY(SparkleSystem, Editable)
KP_PROPERTY(RewardSound, Editable)
KP_PROPERTY(BinMeshType, Editable)
KP_PROPERTY(bShowShimmerColumn, Editable)
KP_PROPERTY(SparkleRangeCm, Editable)
KP_PROPERTY(SlowMoDilation, Editable)
KP_PROPERTY(SlowMoRealSeconds, Editable)
KP_PROPERTY(FlashAlpha, Editable)
KP_END_CLASS()

AGoldenCommercialWheelieBin::AGoldenCommercialWheelieBin()
{
    // The cash comes from the subsystem's MoneyReward instead.
    SellValue = 0.f;
    ExpReward = 50.f;
    WeightKg = 20.f;
    RewardSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Golden_Reveal.Golden_Reveal")));

    Sparkle = CreateDefaultSubobject<UParticleSystemComponent>(FName("Sparkle"));
    Sparkle->SetupAttachment(Mesh);
    // Started by BeginPlay once the particle template has been loaded and set.
    Sparkle->SetAutoActivate(false);

    Glow = CreateDefaultSubobject<UPointLightComponent>(FName("Glow"));
    Glow->SetupAttachment(Mesh);
    Glow->SetRelativeLocation(FVector(0.0, 0.0, 140.0));
    Glow->SetUsingAbsoluteRotation(true);
    Glow->SetLightColor(FLinearColor(1.f, 0.75f, 0.25f, 1.f));
    // Dark until SparkleTick sets the first pulse value.
    Glow->SetIntensity(0.f);
    Glow->SetAttenuationRadius(400.f);
    Glow->SetCastShadows(false);
}

void AGoldenCommercialWheelieBin::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    ApplyGoldLook();
}

namespace
{
// One golden slow motion at a time in the whole game.
bool GGoldenSlowMotionRunning = false;
constexpr int32 GoldenConfettiCount = 44;
// Passed as the pool size for the confetti; keep it at or above the 44 pieces of one burst.
constexpr int32 GoldenConfettiPool = 48;
} // namespace

bool AGoldenCommercialWheelieBin::IsGoldenSlowMotionRunning()
{
    return GGoldenSlowMotionRunning;
}

void AGoldenCommercialWheelieBin::BeginPlay()
{
    Super::BeginPlay();
    // Taken before physics can push the bin about; SetCollected(false) puts it back here.
    BeginPlayTransform = GetActorTransform();
    if (bShowShimmerColumn && Mesh)
    {
        CreateShimmerColumn();
    }
    if (UWorld* World = GetWorld())
    {
        // A random first call keeps neighbouring bins from pulsing together.
        World->GetTimerManager().SetTimer(SparkleTimer, this, &AGoldenCommercialWheelieBin::SparkleTick, 0.1f, true,
                                          FMath::FRandRange(0.f, 0.1f));
    }
    if (Sparkle && !SparkleSystem.IsNull())
    {
        if (UParticleSystem* System = SparkleSystem.LoadSynchronous())
        {
            Sparkle->SetTemplate(System);
            Sparkle->Activate(true);
        }
    }
    // Registration comes last because it can call SetCollected(true) straight away. Were the
    // sparkle activated after that, it would start again on a hidden bin.
    if (UGameInstance* Instance = GetGameInstance())
    {
        if (UGoldenBinSubsystem* GoldenBins = Instance->GetSubsystem<UGoldenBinSubsystem>())
        {
            GoldenBins->RegisterGoldenBin(this);
        }
    }
}

// Builds the light column at run time. If the cylinder or the material fails to load,
// ShimmerColumn stays unset and SparkleTick skips it.
void AGoldenCommercialWheelieBin::CreateShimmerColumn()
{
    UStaticMesh* Cylinder = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cylinder.Cylinder"));
    UMaterialInterface* Soft =
        LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Materials/FX/M_FXParticleSoft.M_FXParticleSoft"));
    if (!Cylinder || !Soft)
    {
        return;
    }
    ShimmerColumn = NewObject<UStaticMeshComponent>(this, FName("ShimmerColumn"));
    AddOwnedComponent(ShimmerColumn);
    ShimmerColumn->SetStaticMesh(Cylinder);
    ShimmerColumn->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    ShimmerColumn->SetCastShadow(false);
    // Absolute rotation and scale keep the column upright and at its own size when the bin tips
    // over or its mesh is scaled by ApplyGoldLook.
    ShimmerColumn->SetUsingAbsoluteRotation(true);
    ShimmerColumn->SetUsingAbsoluteScale(true);
    ShimmerColumn->SetupAttachment(Mesh);
    ShimmerColumn->RegisterComponent();
    // A column 55 cm wide and 14 m tall.
    ShimmerColumn->SetWorldScale3D(FVector(0.55, 0.55, 14.0));
    ShimmerColumn->SetWorldRotation(FRotator(0.0, 0.0, 0.0));
    if (UMaterialInstanceDynamic* Glow = UMaterialInstanceDynamic::Create(Soft, this))
    {
        Glow->SetVectorParameterValue(FName("Color"), FLinearColor(1.f, 0.78f, 0.3f, 1.f));
        Glow->SetScalarParameterValue(FName("Glow"), 2.5f);
        Glow->SetScalarParameterValue(FName("Opacity"), 0.09f);
        ShimmerColumn->SetMaterial(0, Glow);
    }
}

// Lists the ids in settings order, from the same regions that the subsystem's FindRegionOfWorld
// searches.
TArray<FName> AGoldenCommercialWheelieBin::GetRegionIdOptions()
{
    TArray<FName> Options;
    for (const FRegionDefinition& Region : GetDefault<URegionSettings>()->Regions)
    {
        Options.Add(Region.RegionId);
    }
    return Options;
}

// Hides or restores the bin without destroying it, so either state can be set again later. The
// flag changes first, and SparkleTick stops on it.
void AGoldenCommercialWheelieBin::SetCollected(bool bNewCollected)
{
    bCollected = bNewCollected;
    if (bCollected)
    {
        if (Mesh)
        {
            // Physics goes off before collision does; a body still simulating without collision
            // would fall through the ground.
            Mesh->SetSimulatePhysics(false);
        }
        SetActorHiddenInGame(true);
        SetActorEnableCollision(false);
        if (Sparkle)
        {
            Sparkle->Deactivate();
        }
        return;
    }
    // Restoring runs the other way round: collision on, then back to the starting place, and
    // physics last, so the bin starts simulating on solid ground.
    SetActorEnableCollision(true);
    SetActorHiddenInGame(false);
    SetActorTransform(BeginPlayTransform, false, nullptr, ETeleportType::TeleportPhysics);
    if (Mesh)
    {
        Mesh->SetSimulatePhysics(true);
    }
    if (Sparkle && !SparkleSystem.IsNull())
    {
        Sparkle->Activate(true);
    }
}

void AGoldenCommercialWheelieBin::Collect()
{
    // A collected golden bin never comes back in this save.
    SetCollected(true);
}

void AGoldenCommercialWheelieBin::OnCollectedBy(AActor* Collector)
{
    UGameInstance* Instance = GetGameInstance();
    UGoldenBinSubsystem* GoldenBins = Instance ? Instance->GetSubsystem<UGoldenBinSubsystem>() : nullptr;
    // Refused bins, those with a zero id or one already collected, get no celebration.
    if (GoldenBins && GoldenBins->CollectGoldenBin(this, Collector))
    {
        PlayCelebration(Collector);
    }
}

// Plays only for a pawn driven by a player; any other collector has still been paid by then. Slow
// motion, flash, confetti and shake are independent, so one that is unavailable does not stop the
// next.
void AGoldenCommercialWheelieBin::PlayCelebration(AActor* Vehicle)
{
    APawn* Pawn = Cast<APawn>(Vehicle);
    APlayerController* Player = Pawn ? Cast<APlayerController>(Pawn->GetController()) : nullptr;
    if (!Player)
    {
        return;
    }
    UWorld* World = GetWorld();
    if (World && !GGoldenSlowMotionRunning && SlowMoRealSeconds > 0.f)
    {
        GGoldenSlowMotionRunning = true;
        const float Dilation = SlowMoDilation;
        World->SetGlobalTimeDilation(Dilation);
        TWeakObjectPtr<UWorld> WeakWorld(World);
        // The core ticker counts real time. A world timer would be stretched by the slow motion
        // itself: at a dilation of 0.5, one second would last two. The callback captures a weak
        // world and a copied value, not the bin, so it can outlive both bin and level.
        FTSTicker::GetCoreTicker().AddTicker(TEXT("GoldenBinSlowMotion"), SlowMoRealSeconds,
                                             [WeakWorld, Dilation](float)
                                             {
                                                 if (UWorld* Still = WeakWorld.Get())
                                                 {
                                                     // Normal speed returns only if the dilation is still
                                                     // the one set here, so a change made by other code
                                                     // in the meantime is kept.
                                                     if (FMath::Abs(Still->GetGlobalTimeDilation() - Dilation) <= 1e-8f)
                                                     {
                                                         Still->SetGlobalTimeDilation(1.f);
                                                     }
                                                 }
                                                 // Cleared even when the world is gone, or no later
                                                 // bin could slow time again. Returning false removes
                                                 // the ticker after this one run.
                                                 GGoldenSlowMotionRunning = false;
                                                 return false;
                                             });
    }
    if (FlashAlpha > 0.f && Player->PlayerCameraManager)
    {
        // Fades from FlashAlpha down to clear in 0.3 seconds and is not held, so the screen is
        // gold at once and then recovers.
        Player->PlayerCameraManager->StartCameraFade(FlashAlpha, 0.f, 0.3f, FLinearColor(1.0f, 0.82f, 0.35f, 1.f),
                                                     false, false);
    }
    // Created on the vehicle because the bin has already been hidden by the subsystem.
    if (UFXMeshParticles* Confetti = UFXMeshParticles::Create(Vehicle, TEXT("/Engine/BasicShapes/Cube.Cube"),
                                                             FLinearColor(1.0f, 0.8f, 0.25f, 1.f), 6.f,
                                                             GoldenConfettiPool, false))
    {
        const FVector Origin = GetActorLocation();
        for (int32 Index = 0; Index < GoldenConfettiCount; ++Index)
        {
            FFXParticleSpawn Spawn;
            // Starts 20 cm from a point 70 cm above the bin, in a random direction.
            Spawn.Location = Origin + FMath::VRand() * 20.0 + FVector(0.0, 0.0, 70.0);
            const double Heading = FMath::FRandRange(0.0, 2.0 * UE_DOUBLE_PI);
            const double Speed = FMath::FRandRange(150.0, 420.0);
            // The heading and speed give the sideways part and the lift is drawn separately: a
            // heading of 90 degrees at speed 300 gives X 0 and Y 300.
            Spawn.Velocity = FVector(std::cos(Heading) * Speed, std::sin(Heading) * Speed, FMath::FRandRange(450.0, 900.0));
            Spawn.RotationRate = FRotator(FMath::FRandRange(-720.0, 720.0), FMath::FRandRange(-720.0, 720.0),
                                          FMath::FRandRange(-720.0, 720.0));
            Spawn.Gravity = 650.f;
            Spawn.Drag = 0.8f;
            // Scales of the 100 cm engine cube: flat cards 5 to 9 cm by 4 to 7 cm and 0.6 cm
            // thick. Start and end scale are equal, so a card fades without shrinking.
            const FVector Card(FMath::FRandRange(0.05, 0.09), FMath::FRandRange(0.04, 0.07), 0.006);
            Spawn.StartScale = Card;
            Spawn.EndScale = Card;
            Spawn.Lifetime = FMath::FRandRange(1.2f, 1.8f);
            Spawn.StartFade = 1.f;
            Spawn.EndFade = 0.f;
            Confetti->SpawnParticle(Spawn);
        }
    }
    if (UBinCollectFeedbackComponent* Feedback = Vehicle->FindComponentByClass<UBinCollectFeedbackComponent>())
    {
        Feedback->TryThumpShake(1.4f);
    }
}

// Swaps in the mesh of the configured bin type, then covers it in gold. The mesh must come first,
// since the number of material slots is read from it. Without a row or a loadable mesh, the
// current mesh and rest offset stay.
void AGoldenCommercialWheelieBin::ApplyGoldLook()
{
    if (!Mesh)
    {
        return;
    }
    FBinTypeRow Row;
    if (UBinMeshSettings::FindBinTypeRow(BinMeshType, Row))
    {
        if (UStaticMesh* RowMesh = Row.Mesh.IsNull() ? nullptr : Row.Mesh.LoadSynchronous())
        {
            if (Mesh->GetStaticMesh() != RowMesh)
            {
                Mesh->SetStaticMesh(RowMesh);
            }
            // The floor keeps a zero or negative scale in the row from collapsing or mirroring the
            // mesh.
            const double S = FMath::Max(Row.Scale, 0.0001f);
            Mesh->SetRelativeScale3D(FVector(S, S, S));
            GroundRestOffset = 0.f;
        }
    }
    UMaterialInterface* Gold = GoldMaterial.IsNull() ? nullptr : GoldMaterial.LoadSynchronous();
    if (Gold)
    {
        // At least slot 0 is set, even when the mesh reports no materials.
        for (int32 Slot = 0; Slot < FMath::Max(Mesh->GetNumMaterials(), 1); ++Slot)
        {
            Mesh->SetMaterial(Slot, Gold);
        }
    }
    else
    {
        TintMesh(PlaceholderGoldColor);
    }
}

// Runs every 0.1 seconds: moves the column, pulses the light and, near the player, spawns
// sparkles.
void AGoldenCommercialWheelieBin::SparkleTick()
{
    if (bCollected || IsHidden())
    {
        return;
    }
    // Must match the timer interval set in BeginPlay, or the pulse runs at another speed.
    SparkleTime += 0.1f;
    if (ShimmerColumn)
    {
        // Set again only once the bin has moved (it rides on the bin's mesh, upright).
        const FVector Above = GetActorLocation() + FVector(0.0, 0.0, 700.0);
        if (!ShimmerColumn->GetComponentLocation().Equals(Above, 1e-3))
            ShimmerColumn->SetWorldLocation(Above);
    }
    if (Glow)
    {
        // Swings between 900 and 2700; one pulse takes 2 pi / 2.2, about 2.9 seconds or 29 ticks.
        Glow->SetIntensity(1800.f + 900.f * std::sin(2.2f * SparkleTime));
    }
    const APawn* Player = UGameplayStatics::GetPlayerPawn(this, 0);
    // The light pulses at any distance, while particles are created and spawned only with the
    // player in range.
    if (!Player || FVector::Dist(Player->GetActorLocation(), GetActorLocation()) > double(SparkleRangeCm))
    {
        return;
    }
    // Held weakly and created on first need, so it is made again if the earlier one has gone.
    UFXMeshParticles* Particles = SparkleParticles.Get();
    if (!Particles)
    {
        // Two sparkles per tick living at most 0.8 seconds leave about 16 alive, within the pool
        // of 24.
        Particles = UFXMeshParticles::Create(this, TEXT("/Engine/BasicShapes/Cube.Cube"),
                                             FLinearColor(1.0f, 0.85f, 0.35f, 1.0f), 10.f, 24, false);
        SparkleParticles = Particles;
        if (!Particles)
        {
            return;
        }
    }
    FVector Origin;
    FVector Extent;
    GetActorBounds(false, Origin, Extent);
    for (int32 Index = 0; Index < 2; ++Index)
    {
        FFXParticleSpawn Spawn;
        // Spread over the bounds plus 25 cm and shifted upwards in Z: a half height of 80 gives
        // offsets from -63 to 126 around the centre.
        Spawn.Location = FVector(Origin.X + (Extent.X + 25.0) * FMath::FRandRange(-1.0, 1.0),
                                 Origin.Y + (Extent.Y + 25.0) * FMath::FRandRange(-1.0, 1.0),
                                 Origin.Z + (Extent.Z + 25.0) * FMath::FRandRange(-0.6, 1.2));
        Spawn.Velocity = FVector(0.0, 0.0, FMath::FRandRange(10.0, 40.0));
        Spawn.Rotation = FRotator(45.0, FMath::FRandRange(0.0, 90.0), 45.0);
        Spawn.RotationRate = FRotator(0.0, 360.0, 0.0);
        Spawn.StartScale = FVector(0.07, 0.07, 0.07);
        Spawn.EndScale = FVector(0.005, 0.005, 0.005);
        Spawn.Lifetime = FMath::FRandRange(0.4f, 0.8f);
        Spawn.StartFade = 1.0f;
        Spawn.EndFade = 0.2f;
        Spawn.FadeInFraction = 0.25f;
        Particles->SpawnParticle(Spawn);
    }
}
