/*
 * Shows a base mesh and switches on an extra mesh and light once a restoration project is online.
 * BeginPlay sets the dark state, then Tick asks about the project every half second until
 * IsProjectOnline agrees and GoOnline runs. From then on Tick just drives the blinking, or is
 * turned off when the light is steady; nothing here takes the prop offline again.
 */
#include "Kelpmoor/World/ProjectProp.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Render/PointLightComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"

KP_BEGIN_CLASS(AProjectProp)
KP_PROPERTY(ProjectId, Editable)
KP_PROPERTY(BlinkPeriodSeconds, Editable)
KP_PROPERTY(OnlineLightCandelas, Editable)
KP_PROPERTY(BaseMesh, ReadOnly)
KP_PROPERTY(OnlineMesh, ReadOnly)
KP_PROPERTY(OnlineLight, ReadOnly)
KP_END_CLASS()

namespace {
constexpr float OnlineCheckIntervalSeconds = 0.5f;
// Share of each blink period during which the online mesh and light are on.
constexpr float BlinkOnFraction = 0.4f;
} // namespace

AProjectProp::AProjectProp()
{
    PrimaryActorTick.bCanEverTick = true;
    // Ten ticks a second at most, so blinking and the online check are no finer than a tenth of a
    // second.
    PrimaryActorTick.TickInterval = 0.1f;

    BaseMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("BaseMesh")));
    SetRootComponent(BaseMesh);
    BaseMesh->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);

    OnlineMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("OnlineMesh")));
    OnlineMesh->SetupAttachment(BaseMesh);
    OnlineMesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    OnlineMesh->SetCastShadow(false);

    OnlineLight = CreateDefaultSubobject<UPointLightComponent>(FName(TEXT("OnlineLight")));
    OnlineLight->SetupAttachment(BaseMesh);
    OnlineLight->SetIntensityUnits(ELightUnits::Candelas);
    OnlineLight->SetIntensity(0.f);
    OnlineLight->SetAttenuationRadius(2500.f);
    OnlineLight->SetLightColor(FLinearColor(1.0f, 0.25f, 0.2f, 1.0f));
    OnlineLight->SetCastShadows(false);
}

void AProjectProp::BeginPlay()
{
    Super::BeginPlay();
    bOnline = false;
    OnlineMesh->SetVisibility(false);
    OnlineLight->SetIntensity(0.f);
    OnlineLight->SetVisibility(false);
    // Zero makes the first tick check at once, so a prop whose project is already online lights up
    // without the half-second wait.
    OnlineCheckTimer = 0.f;
}

bool AProjectProp::IsProjectOnline() const
{
    if (ProjectId.IsNone())
        return true;
    UGameInstance* Instance = GetGameInstance();
    const URegionSubsystem* Regions = Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr;
    // A missing game instance or subsystem counts as not online, and Tick simply asks again later.
    return Regions && Regions->GetProjectStage(ProjectId) == ERestorationStage::Online;
}

void AProjectProp::GoOnline()
{
    bOnline = true;
    BlinkPhase = 0.f;
    OnlineMesh->SetVisibility(true);
    OnlineLight->SetIntensity(OnlineLightCandelas);
    OnlineLight->SetVisibility(OnlineLightCandelas > 0.f);
    // A steady prop has nothing left to do. This check has to agree with the one in Tick.
    if (BlinkPeriodSeconds <= 0.f)
        SetActorTickEnabled(false);
}

void AProjectProp::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (bOnline)
    {
        if (BlinkPeriodSeconds <= 0.f)
            return;
        // Wraps within the period: with 2 seconds, the phase is lit from 0 to 0.8 and dark from
        // 0.8 to 2.
        BlinkPhase = FMath::Fmod(BlinkPhase + DeltaSeconds, BlinkPeriodSeconds);
        const bool bLit = BlinkPhase < BlinkOnFraction * BlinkPeriodSeconds;
        OnlineMesh->SetVisibility(bLit);
        OnlineLight->SetIntensity(bLit ? OnlineLightCandelas : 0.f);
        return;
    }

    OnlineCheckTimer -= DeltaSeconds;
    if (OnlineCheckTimer > 0.f)
        return;
    OnlineCheckTimer = OnlineCheckIntervalSeconds;
    if (IsProjectOnline())
        GoOnline();
}
