/*
 * Sets up a gameplay world in a fixed order. InitGame makes sure there is a player start;
 * BeginPlay then finds or spawns the sun, lays the floor and the kill boundary, gives the sun to
 * the day/night manager, and ends with the region, the career start and tiredness. The
 * world-building steps are static and take the world as an argument, so SpawnCoreActors can run
 * them without a game mode instance. StartPlayerCareer may carry on over later frames until a
 * vehicle is possessed, and then leads to the intro by timer.
 */
#include "Kelpmoor/Framework/WorldGameMode.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/PlayerStart.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/DirectionalLight.h"
#include "Engine/Render/ExponentialHeightFog.h"
#include "Engine/Render/MaterialInterface.h"
#include "Engine/Render/SkyAtmosphere.h"
#include "Engine/Render/SkyLight.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/VolumetricCloud.h"
#include "Kelpmoor/Audio/DialogueSettings.h"
#include "Kelpmoor/Audio/NewGameIntroSubsystem.h"
#include "Kelpmoor/Collection/CardboardBox.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Collection/GoldenBinSubsystem.h"
#include "Kelpmoor/Collection/RecyclingBox.h"
#include "Kelpmoor/Collection/WashingMachine.h"
#include "Kelpmoor/Collection/WheelieBin.h"
#include "Kelpmoor/Collection/WheelieBinRecycling.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Framework/MapKillBoundary.h"
#include "Kelpmoor/Framework/WorldFloor.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/DayNightCycleManager.h"

namespace {
// The ground slab's material (made with the town's models).
const TCHAR* const WorldGameModeGroundMaterial = TEXT("/Game/Materials/Surfaces/M_Ground");
} // namespace

KP_BEGIN_CLASS(AWorldGameMode)
KP_PROPERTY(CollectibleScatterRadius, Editable)
KP_PROPERTY(bSpawnTestCollectibles, Editable)
KP_PROPERTY(MapKillBoundaryMultiplier, Editable)
KP_END_CLASS()

AWorldGameMode::AWorldGameMode() = default;

void AWorldGameMode::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
    Super::InitGame(MapName, Options, ErrorMessage);
    EnsurePlayerStart(GetWorld());
}

void AWorldGameMode::BeginPlay()
{
    Super::BeginPlay();
    UWorld* World = GetWorld();

    // The sun is kept because the day/night manager needs it further down; it is null if there is
    // no world or the spawn failed.
    ADirectionalLight* Sun = SetUpSunSkyAndFog(World);
    UE_LOG(LogKelpmoor, Log, TEXT("WorldGameMode: sun, sky and fog ready"));

    SpawnWorldFloor(World);
    UE_LOG(LogKelpmoor, Log, TEXT("WorldGameMode: world floor ready"));

    SpawnMapKillBoundary(World, MapKillBoundaryMultiplier);

    if (bSpawnTestCollectibles)
    {
        SpawnTestCollectibles(AWheelieBin::StaticClass(), 56, CollectibleScatterRadius);
        SpawnTestCollectibles(AWheelieBinRecycling::StaticClass(), 50, CollectibleScatterRadius);
        SpawnTestCollectibles(ARecyclingBox::StaticClass(), 5, CollectibleScatterRadius);
        SpawnTestCollectibles(ACardboardBox::StaticClass(), 8, CollectibleScatterRadius);
        SpawnTestCollectibles(AWashingMachine::StaticClass(), 3, CollectibleScatterRadius);
        UE_LOG(LogKelpmoor, Log, TEXT("WorldGameMode: test collectibles scattered"));
    }

    SpawnDayNightManager(World, Sun);
    UE_LOG(LogKelpmoor, Log, TEXT("WorldGameMode: day/night manager started"));

    if (UGameInstance* GameInstance = GetGameInstance())
    {
        // The region is set before the golden bins hear that the world has started.
        if (URegionSubsystem* Regions = GameInstance->GetSubsystem<URegionSubsystem>())
            Regions->SetCurrentRegionFromWorld(World);
        if (UGoldenBinSubsystem* GoldenBins = GameInstance->GetSubsystem<UGoldenBinSubsystem>())
            GoldenBins->NotifyWorldStarted();
        UE_LOG(LogKelpmoor, Log, TEXT("WorldGameMode: region set"));
    }

    // May return with only a retry scheduled, so tiredness is loaded without waiting for the
    // player's vehicle.
    StartPlayerCareer();
    LoadTiredness();
}

void AWorldGameMode::StartPlayerCareer()
{
    UWorld* World = GetWorld();
    if (!World)
        return;
    APlayerController* Controller = UGameplayStatics::GetPlayerController(this, 0);
    // The cast also fails for a pawn of another class, which counts as no vehicle yet. The retries
    // have no limit; they end once a vehicle is found or there is no world.
    ASorvoVanPawn* Vehicle = Controller ? Cast<ASorvoVanPawn>(Controller->GetPawn()) : nullptr;
    if (!Vehicle)
    {
        // No controller or no vehicle yet: look again next frame.
        World->GetTimerManager().SetTimerForNextTick(this, &AWorldGameMode::StartPlayerCareer);
        return;
    }

    // Nothing is rescheduled from here on, so the fleet is set up once per successful search. A
    // missing fleet subsystem skips this step alone and the intro is still armed.
    if (UFleetManagementSubsystem* Fleet = UGameInstance::GetSubsystem<UFleetManagementSubsystem>(GetGameInstance()))
    {
        UE_LOG(LogKelpmoor, Log, TEXT("WorldGameMode: starting fleet for %s"), *Vehicle->GetName());
        Fleet->InitializeStartingFleet(Vehicle);
    }

    const UDialogueSettings* Dialogue = GetDefault<UDialogueSettings>();
    // A setting of 0 or below becomes 0.1 s, so the timer gets a positive delay; 1.5 s stands in
    // if there is no settings object.
    const float Delay = FMath::Max(Dialogue ? Dialogue->IntroStartDelaySeconds : 1.5f, 0.1f);
    World->GetTimerManager().SetTimer(IntroTimerHandle, this, &AWorldGameMode::StartIntro, Delay, false);
    UE_LOG(LogKelpmoor, Log, TEXT("WorldGameMode: intro timer armed (%.2f s)"), Delay);
}

void AWorldGameMode::StartIntro()
{
    UNewGameIntroSubsystem* Intro = UGameInstance::GetSubsystem<UNewGameIntroSubsystem>(GetGameInstance());
    if (!Intro)
        return;
    // The controller is looked up again as the timer fires, since the one seen when it was armed
    // may be gone by then.
    Intro->TryStartIntro(UGameplayStatics::GetPlayerController(this, 0));
}

void AWorldGameMode::LoadTiredness()
{
    UTirednessSubsystem* Tiredness = UGameInstance::GetSubsystem<UTirednessSubsystem>(GetGameInstance());
    if (!Tiredness)
        return;
    Tiredness->LoadPersistedState();
    UE_LOG(LogKelpmoor, Log, TEXT("WorldGameMode: tiredness loaded"));
}

void AWorldGameMode::SpawnCoreActors(UWorld* World)
{
    if (!World)
        return;
    ADirectionalLight* Sun = SetUpSunSkyAndFog(World);
    SpawnWorldFloor(World);
    // With no instance at hand the multiplier comes from the class defaults, whereas BeginPlay
    // uses its own instance's value.
    SpawnMapKillBoundary(World, GetDefault<AWorldGameMode>()->MapKillBoundaryMultiplier);
    SpawnDayNightManager(World, Sun);
    if (URegionSubsystem* Regions = UGameInstance::GetSubsystem<URegionSubsystem>(World->GetGameInstance()))
        Regions->SetCurrentRegionFromWorld(World);
}

AActor* AWorldGameMode::FindPersistentLevelActor(const UWorld* World, UClass* Class)
{
    if (!World || !World->PersistentLevel || !Class)
        return nullptr;
    // IsA accepts derived classes, so a subclass placed in the level counts as found, and the
    // template's downcast holds. Actors being destroyed are passed over, so callers can spawn a
    // replacement.
    for (AActor* Actor : World->PersistentLevel->Actors)
        if (IsValid(Actor) && !Actor->IsActorBeingDestroyed() && Actor->IsA(Class))
            return Actor;
    return nullptr;
}

ADirectionalLight* AWorldGameMode::SetUpSunSkyAndFog(UWorld* World)
{
    if (!World)
        return nullptr;
    const FVector Origin(0, 0, 0);
    // Our lights have no static or baked mode: every light is movable already, so making the sun and the
    // sky light movable needs no call here.

    ADirectionalLight* Sun = FindPersistentLevelActor<ADirectionalLight>(World);
    // Intensity, colour and the atmosphere link are set only on a sun spawned here; one placed in
    // the level keeps its own look.
    if (!Sun)
    {
        Sun = World->SpawnActor<ADirectionalLight>(Origin, FRotator(-45.0, -30.0, 0.0));
        if (UDirectionalLightComponent* Light = Sun ? Sun->GetComponent() : nullptr)
        {
            Light->SetIntensity(10.f);
            Light->SetAtmosphereSunLight(true);
            Light->SetLightColor(FLinearColor(1.0f, 0.78f, 0.5f), true);
        }
    }

    if (ASkyLight* SkyLight = FindPersistentLevelActor<ASkyLight>(World))
    {
        if (USkyLightComponent* Light = SkyLight->GetLightComponent())
        {
            // A placed sky light is switched to real-time capture and recaptured at once; a
            // spawned one gets only the switch.
            Light->SetRealTimeCapture(true);
            Light->RecaptureSky();
        }
    }
    else if (ASkyLight* Spawned = World->SpawnActor<ASkyLight>(Origin, FRotator(0, 0, 0)))
    {
        if (USkyLightComponent* Light = Spawned->GetLightComponent())
            Light->SetRealTimeCapture(true);
    }

    // Atmosphere, cloud and fog are checked separately, so a level that places some of them gets
    // just the rest.
    if (!FindPersistentLevelActor<ASkyAtmosphere>(World))
        World->SpawnActor<ASkyAtmosphere>(Origin, FRotator(0, 0, 0));
    if (!FindPersistentLevelActor<AVolumetricCloud>(World))
        World->SpawnActor<AVolumetricCloud>(Origin, FRotator(0, 0, 0));
    if (!FindPersistentLevelActor<AExponentialHeightFog>(World))
    {
        AExponentialHeightFog* Fog = World->SpawnActor<AExponentialHeightFog>(Origin, FRotator(0, 0, 0));
        if (Fog && Fog->GetComponent())
            Fog->GetComponent()->SetVolumetricFog(true);
    }
    return Sun;
}

void AWorldGameMode::SpawnWorldFloor(UWorld* World)
{
    if (!World || FindPersistentLevelActor<AWorldFloor>(World))
        return;
    const URegionSettings* Regions = GetDefault<URegionSettings>();
    const float FloorSize = GetDefault<AWorldFloor>()->FloorSize;
    // A size of 0 or below stops here, since MakeFloorTransform could not scale such a floor to
    // the tile.
    if (!Regions || FloorSize <= 0.f)
        return;
    FBox2D Tile(Regions->RegionTileMin, Regions->RegionTileMax);
    AWorldFloor* Floor = World->SpawnActor<AWorldFloor>(AWorldFloor::StaticClass(), AWorldFloor::MakeFloorTransform(Tile, 0.f));
    if (!Floor || !Floor->FloorMesh)
        return;
    // Its plane lies level with the ground's top. Where the level lays its own ground the floor only
    // catches what falls and is not drawn (it would fight the ground for every pixel); elsewhere it wears
    // the ground's grassy earth.
    for (TActorIterator<AActor> It(World); It; ++It)
        if (It->ActorHasTag(FName(TEXT("Ground"))))
        {
            // Only the drawn plane is hidden; FloorCollision is a separate component and goes on
            // blocking. One tagged actor is enough, and the material is then not loaded.
            Floor->FloorMesh->SetVisibility(false);
            return;
        }
    if (UMaterialInterface* Ground = LoadObject<UMaterialInterface>(nullptr, WorldGameModeGroundMaterial))
        Floor->FloorMesh->SetMaterial(0, Ground);
}

bool AWorldGameMode::ComputeMapExtent(const URegionSettings& Settings, const FString& PackageName, FBox2D& OutExtent)
{
    // Starts as an empty, invalid box, so that the first tile added sets the bounds instead of
    // stretching them from the origin.
    OutExtent = FBox2D();
    if (Settings.Regions.Num() == 0)
        return false;

    // Play-in-editor puts a prefix on the package name; left on, it would keep the level from
    // matching the map named in the settings.
    const FString LevelPackage = UWorld::RemovePIEPrefix(PackageName);
    // A region with a negative grid X cannot be the level's own, and the union below skips it as
    // well.
    const FRegionDefinition* Here = Settings.Regions.FindByPredicate([&](const FRegionDefinition& Region) {
        return !Region.Map.IsNull() && Region.GridCell.X >= 0 &&
               Region.Map.GetLongPackageName().Equals(LevelPackage, ESearchCase::IgnoreCase);
    });
    if (!Here)
        return false;

    const FVector2D TileMin = Settings.RegionTileMin;
    const FVector2D TileMax = Settings.RegionTileMax;
    const double W = TileMax.X - TileMin.X;
    const double H = TileMax.Y - TileMin.Y;
    const int32 CX = Here->GridCell.X;
    const int32 CY = Here->GridCell.Y;
    for (const FRegionDefinition& Region : Settings.Regions)
    {
        if (Region.GridCell.X < 0)
            continue;
        // A grid step in X runs along world +Y, a step in Y along world -X.
        const double OffsetX = (CY - Region.GridCell.Y) * W;
        const double OffsetY = (Region.GridCell.X - CX) * H;
        // With a tile from -50000 to 50000 on both axes and the level in cell (2, 1), cell (3, 0)
        // gets offsets (1 - 0) * 100000 and (3 - 2) * 100000, so its tile spans 50000 to 150000 on
        // both. The level's own tile has offset 0 and stays in place.
        OutExtent += FBox2D(FVector2D(TileMin.X + OffsetX, TileMin.Y + OffsetY),
                            FVector2D(TileMax.X + OffsetX, TileMax.Y + OffsetY));
    }
    return OutExtent.bIsValid;
}

void AWorldGameMode::SpawnMapKillBoundary(UWorld* World, float Multiplier)
{
    const URegionSettings* Regions = GetDefault<URegionSettings>();
    FBox2D Extent;
    if (!World)
        return;
    if (!Regions || !ComputeMapExtent(*Regions, World->GetPackageName(), Extent))
    {
        UE_LOG(LogKelpmoor, Log, TEXT("WorldGameMode: no kill boundary (%s is not one of the regions)"),
               *World->GetMapName());
        return;
    }

    AMapKillBoundary* Boundary = World->SpawnActor<AMapKillBoundary>();
    if (!Boundary)
        return;
    const FVector2D Center = Extent.GetCenter();
    // Growth is about the centre: one tile 100000 cm wide with multiplier 3 has its half width
    // raised from 50000 to 150000, so the area is 300000 wide. The minimum of 1 keeps the area
    // from shrinking below the map itself.
    const FVector2D Half = Extent.GetExtent() * static_cast<double>(FMath::Max(Multiplier, 1.f));
    Boundary->SetActorLocation(FVector(Center.X, Center.Y, 0.0));
    // The area is in world coordinates, not relative to the actor. It is set after SpawnActor
    // returns, so code run during the spawn does not see it yet.
    Boundary->PlayAreaBox = FBox2D(Center - Half, Center + Half);
    Boundary->PlayAreaBox.bIsValid = true;
    UE_LOG(LogKelpmoor, Log, TEXT("WorldGameMode: kill boundary round the map (%.0f x %.0f cm)"),
           Boundary->PlayAreaBox.GetSize().X, Boundary->PlayAreaBox.GetSize().Y);
}

void AWorldGameMode::SpawnDayNightManager(UWorld* World, ADirectionalLight* Sun)
{
    if (!World)
        return;
    // The sun is handed over even when null. No existing manager is looked for, so each call adds
    // one.
    if (ADayNightCycleManager* Manager = World->SpawnActor<ADayNightCycleManager>())
        Manager->SetSunActor(Sun);
}

void AWorldGameMode::EnsurePlayerStart(UWorld* World)
{
    if (!World)
        return;
    // Any start in the world will do. Otherwise one goes 200 cm above the origin, clear of the
    // floor, whose top lies at height 0.
    if (TActorIterator<APlayerStart>(World))
        return;
    World->SpawnActor<APlayerStart>(FVector(0, 0, 200), FRotator(0, 0, 0));
}

void AWorldGameMode::SpawnTestCollectibles(UClass* Class, int32 Count, float Radius)
{
    UWorld* World = GetWorld();
    if (!World || !Class || !Class->IsChildOf(ACollectibleItem::StaticClass()))
        return;
    // The square root below evens out the density: a draw of 0.25 with radius 4000 gives 2000, so
    // a quarter of the items fall within half the radius, which is a quarter of the area.
    for (int32 i = 0; i < Count; ++i)
    {
        // Uniform over the disc.
        const double R = Radius * FMath::Sqrt(static_cast<double>(FMath::FRand()));
        const double Angle = UE_DOUBLE_PI * 2.0 * FMath::FRand();
        const FVector Location(R * FMath::Cos(Angle), R * FMath::Sin(Angle), 0.0);
        const FRotator Rotation(0.0, FMath::FRandRange(0.0, 360.0), 0.0);
        ACollectibleItem* Item = World->SpawnActor<ACollectibleItem>(Class, Location, Rotation);
        // GroundRestOffset is read from the spawned item, so the item is created at height 0 and
        // then moved to its resting height.
        if (Item)
            Item->SetActorLocation(FVector(Location.X, Location.Y, Item->GroundRestOffset));
    }
}
