/*
 * Switches a lamppost's spot light by region power and time of day. BeginPlay finds the region
 * from the map that holds the lamp, and Tick then asks ShouldBeOn every two seconds and touches
 * the light only on a change.
 */
#include "Kelpmoor/World/StreetLamp.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/LevelStreaming.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/SpotLightComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/GameLightingSettings.h"

KP_BEGIN_CLASS(AStreetLamp)
KP_PROPERTY(LampMesh, ReadOnly)
KP_PROPERTY(Light, ReadOnly)
KP_PROPERTY(OnHour, Editable)
KP_PROPERTY(OffHour, Editable)
KP_END_CLASS()

namespace {
const TCHAR* const LampMeshPath = TEXT("/Game/Meshes/Lamppost/SM_Lamppost.SM_Lamppost");

// "/Game/Levels/L_Docks" for "/Game/Levels/L_Docks" or "/Game/Levels/L_Docks.L_Docks".
FString StreetLampPackageName(const FString& PackageName)
{
    int32 Dot = INDEX_NONE;
    // FindChar writes the position into Dot, which is used only when a dot was found.
    return PackageName.FindChar(TEXT('.'), Dot) ? PackageName.Left(Dot) : PackageName;
}

// The package of the level an actor was placed in: the world's for the persistent level, the streamed
// package otherwise.
FString MapNameOfActorLevel(const AActor* Actor)
{
    UWorld* World = Actor->GetWorld();
    if (!World)
        return FString();
    ULevel* Level = Actor->GetLevel();
    if (!Level || Level == World->PersistentLevel)
        return World->GetPackageName();
    // A lamp in a streamed level belongs to that level's own map, so the streaming entry whose
    // loaded level matches gives the name. Without a match the world's name is used.
    for (ULevelStreaming* Streaming : ULevelStreaming::GetStreamingLevels(World))
        if (Streaming && Streaming->GetLoadedLevel() == Level)
            return StreetLampPackageName(Streaming->GetWorldAssetPackageName());
    return World->GetPackageName();
}
} // namespace

AStreetLamp::AStreetLamp()
{
    PrimaryActorTick.bCanEverTick = true;
    // Dusk and dawn need no frame-exact switching, so a lamp may react up to about two seconds
    // late.
    PrimaryActorTick.TickInterval = 2.0f;

    LampMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("LampMesh")));
    SetRootComponent(LampMesh);
    LampMesh->SetStaticMesh(Cast<UStaticMesh>(StaticLoadObject(UStaticMesh::StaticClass(), nullptr, LampMeshPath)));

    Light = CreateDefaultSubobject<USpotLightComponent>(FName(TEXT("Light")));
    Light->SetupAttachment(LampMesh);
    // Pitched by -90 degrees to shine straight down from the lamp's arm.
    Light->SetRelativeLocationAndRotation(FVector(0.0, -300.0, 965.0), FRotator(-90.0, 0.0, 0.0));
    Light->SetIntensityUnits(ELightUnits::Candelas);
    Light->SetIntensity(12000.f);
    Light->SetLightColor(FLinearColor(1.0f, 0.85f, 0.62f, 1.0f));
    Light->SetAttenuationRadius(3000.f);
    Light->SetInnerConeAngle(30.f);
    Light->SetOuterConeAngle(65.f);
    Light->SetCastShadows(false);
    Light->MaxDrawDistance = 15000.f;
    Light->MaxDistanceFadeRange = 2000.f;
    // Mobility (a static post, a movable light) is a renderer concern our components do not model.
}

void AStreetLamp::BeginPlay()
{
    Super::BeginPlay();
    const FRegionDefinition* Region = GetDefault<URegionSettings>()->FindRegionForMap(MapNameOfActorLevel(this));
    RegionId = Region ? Region->RegionId : NAME_None;
    // Scales the current intensity in place, so it must run just once per lamp.
    Light->SetIntensity(Light->Intensity * GetDefault<UGameLightingSettings>()->StreetLampBrightnessScale);
    // Sets the right state at once instead of leaving the light on until the first interval has
    // passed.
    Tick(0.f);
}

// Power comes first: an unpowered region keeps the lamp dark at any hour. Whatever is unknown
// counts in favour of light: no region or region subsystem means powered, and no clock means on.
bool AStreetLamp::ShouldBeOn() const
{
    if (!RegionId.IsNone())
    {
        UGameInstance* Instance = GetGameInstance();
        const URegionSubsystem* Regions = Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr;
        if (Regions && !Regions->IsRegionStreetLightingPowered(RegionId))
            return false;
    }
    if (const ADayNightCycleManager* DayNight = Clock.Get())
        return DayNight->IsWithinOperatingHours(OnHour, OffHour);
    return true;
}

void AStreetLamp::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (!Clock.IsValid())
        Clock = FindDayNightCycleManager(this);

    const bool bOn = ShouldBeOn();
    // The light's own flag is checked as well, since bIsOn starts as true before the light was
    // ever set and something else may have changed the light.
    if (bOn == bIsOn && Light->GetVisibleFlag() == bOn)
        return;
    bIsOn = bOn;
    Light->SetVisibility(bOn);
}
