#include "Kelpmoor/Collection/GoldenCommercialWheelieBin.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/MaterialInterface.h"
#include "Engine/Render/ParticleSystemComponent.h"
#include "Engine/Render/PointLightComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/BinMeshSettings.h"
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
    SellValue = 0.f;
    ExpReward = 50.f;
    WeightKg = 20.f;
    RewardSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Golden_Reveal.Golden_Reveal")));

    Sparkle = CreateDefaultSubobject<UParticleSystemComponent>(FName("Sparkle"));
    Sparkle->SetupAttachment(Mesh);
    Sparkle->SetAutoActivate(false);

    Glow = CreateDefaultSubobject<UPointLightComponent>(FName("Glow"));
    Glow->SetupAttachment(Mesh);
    Glow->SetRelativeLocation(FVector(0.0, 0.0, 140.0));
    Glow->SetUsingAbsoluteRotation(true);
    Glow->SetLightColor(FLinearColor(1.f, 0.75f, 0.25f, 1.f));
    Glow->SetIntensity(0.f);
    Glow->SetAttenuationRadius(400.f);
    Glow->SetCastShadows(false);
}

void AGoldenCommercialWheelieBin::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    ApplyGoldLook();
}

void AGoldenCommercialWheelieBin::BeginPlay()
{
    Super::BeginPlay();
    if (UWorld* World = GetWorld())
    {
        World->GetTimerManager().SetTimer(SparkleTimer, this, &AGoldenCommercialWheelieBin::SparkleTick, 0.1f, true,
                                          FMath::FRandRange(0.f, 0.1f));
    }
}

void AGoldenCommercialWheelieBin::Collect()
{
    // A collected golden bin never comes back in this save.
    bCollected = true;
    SetActorHiddenInGame(true);
    SetActorEnableCollision(false);
}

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
            const double S = FMath::Max(Row.Scale, 0.0001f);
            Mesh->SetRelativeScale3D(FVector(S, S, S));
            GroundRestOffset = 0.f;
        }
    }
    UMaterialInterface* Gold = GoldMaterial.IsNull() ? nullptr : GoldMaterial.LoadSynchronous();
    if (Gold)
    {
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

void AGoldenCommercialWheelieBin::SparkleTick()
{
    if (bCollected || IsHidden())
    {
        return;
    }
    SparkleTime += 0.1f;
    if (ShimmerColumn)
    {
        ShimmerColumn->SetWorldLocation(GetActorLocation() + FVector(0.0, 0.0, 700.0));
    }
    if (Glow)
    {
        Glow->SetIntensity(1800.f + 900.f * std::sin(2.2f * SparkleTime));
    }
    const APawn* Player = UGameplayStatics::GetPlayerPawn(this, 0);
    if (!Player || FVector::Dist(Player->GetActorLocation(), GetActorLocation()) > double(SparkleRangeCm))
    {
        return;
    }
    UFXMeshParticles* Particles = SparkleParticles.Get();
    if (!Particles)
    {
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
