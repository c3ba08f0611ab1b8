/*
 * Runs the game clock and calendar, moves the sun and draws the night sky. Tick advances the hour,
 * rolls over at midnight through AdvanceDay, which tells the economy systems and then the
 * listeners, and saves the clock when the whole game hour changes. Time skips go through the same
 * roll-over once per midnight, while SetClock only places the clock. With a sun set, Tick turns it
 * and then updates the moon, stars and clouds, which are spawned the first time they are needed
 * and later only hidden and shown.
 */
#include "Kelpmoor/World/DayNightCycleManager.h"

#include "Kelpmoor/Types/MarketRecords.h"

#include <cmath>
#include <limits>

#include "Engine/Core/App.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/DirectionalLight.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/MaterialInterface.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Kelpmoor/Economy/DaySummarySubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/WasteEconomySettings.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Events/RivalSubsystem.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorNames.h"
#include "Kelpmoor/Framework/MainMenuCheck.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"

KP_BEGIN_CLASS(ADayNightCycleManager)
KP_PROPERTY(DayLengthRealSecondsOverride, Editable)
KP_PROPERTY(Sun, Editable)
KP_PROPERTY(bMoonlight, Editable)
KP_PROPERTY(MoonIntensityLux, Editable)
KP_PROPERTY(MoonColor, Editable)
KP_PROPERTY(MoonElevationDegrees, Editable)
KP_PROPERTY(MoonYawOffsetDegrees, Editable)
KP_PROPERTY(MoonRiseHour, Editable)
KP_PROPERTY(MoonSetHour, Editable)
KP_PROPERTY(MoonLightMinElevationDegrees, Editable)
KP_PROPERTY(MoonDiscMaterial, Editable)
KP_PROPERTY(StarsMaterial, Editable)
KP_PROPERTY(MoonDiscDegrees, Editable)
KP_PROPERTY(MoonDiscBrightness, Editable)
KP_PROPERTY(StarsBrightness, Editable)
KP_PROPERTY(NightCloudsMaterial, Editable)
KP_PROPERTY(NightCloudOpacity, Editable)
KP_PROPERTY(NightCloudBrightness, Editable)
KP_PROPERTY(NightCloudSpeed, Editable)
KP_PROPERTY(SkyDistance, Editable)
KP_PROPERTY(bMoonCastsShadows, Editable)
KP_END_CLASS()

namespace {
constexpr double Pi = 3.14159265358979323846;
constexpr const TCHAR* SkySphereMeshPath = TEXT("/Engine/EngineSky/SM_SkySphere.SM_SkySphere");
constexpr const TCHAR* MoonDiscMeshPath = TEXT("/Engine/BasicShapes/Sphere.Sphere");

// A missing game instance gives null just as a missing subsystem does, so callers need a single
// check.
template <typename T> T* GetInstanceSubsystem(const UGameInstance* Instance)
{
    return Instance ? Instance->GetSubsystem<T>() : nullptr;
}

void ShowSkyActor(AActor* Actor, bool bShown)
{
    if (!Actor)
        return;
    // The root's visibility is set along with its children, so attached components follow the
    // actor.
    Actor->SetActorHiddenInGame(!bShown);
    if (USceneComponent* Root = Actor->GetRootComponent())
        Root->SetVisibility(bShown, true);
}

// Half the largest side of a mesh's bounds, at least 1.
double MeshRadius(const AStaticMeshActor* Actor)
{
    const UStaticMesh* Mesh =
        Actor && Actor->GetStaticMeshComponent() ? Actor->GetStaticMeshComponent()->GetStaticMesh() : nullptr;
    // Callers divide by this radius, so a missing mesh must not give zero.
    if (!Mesh)
        return 1.0;
    const FVector Extent = Mesh->GetBoundingBox().GetExtent();
    return FMath::Max(FMath::Max(Extent.X, Extent.Y), FMath::Max(Extent.Z, 1.0));
}

// The world is kept beside the manager so that a lookup from another world does not get this
// world's clock.
TWeakObjectPtr<ADayNightCycleManager> GCachedManager;
TWeakObjectPtr<UWorld> GCachedManagerWorld;
} // namespace

ADayNightCycleManager::ADayNightCycleManager()
{
    PrimaryActorTick.bCanEverTick = true;
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(TEXT("Root")));
    MoonDiscMaterial = FSoftObjectPath(TEXT("/Game/Materials/Sky/M_MoonDisc.M_MoonDisc"));
    StarsMaterial = FSoftObjectPath(TEXT("/Game/Materials/Sky/M_NightStars.M_NightStars"));
    NightCloudsMaterial = FSoftObjectPath(TEXT("/Game/Materials/Sky/M_NightClouds.M_NightClouds"));
}

// ---- Calendar -------------------------------------------------------------------------------------

int32 ADayNightCycleManager::GetMonth() const
{
    return FMarketSaveData::MonthForDay(DayNumber);
}

int32 ADayNightCycleManager::GetYear() const
{
    // Years have 360 days and days count from 1: day 360 is still in year 1 and day 361 opens year
    // 2.
    return (DayNumber - 1) / 360 + 1;
}

double ADayNightCycleManager::GetTotalGameHours() const
{
    // Hours since the start of day 1; day 3 at 6:30 gives 54.5.
    return static_cast<double>(DayNumber - 1) * 24.0 + static_cast<double>(TimeOfDay);
}

int64 ADayNightCycleManager::GetWholeGameHour() const
{
    return static_cast<int64>(std::floor(GetTotalGameHours()));
}

bool ADayNightCycleManager::IsWithinOperatingHours(float OpenHour, float CloseHour) const
{
    // A closing hour below the opening hour means open past midnight: 22 to 6 includes 23:00 and
    // 5:00 but not 6:00. The closing hour itself is outside, and equal hours mean closed all day.
    const float H = TimeOfDay;
    if (OpenHour > CloseHour)
        return H >= OpenHour || H < CloseHour;
    return OpenHour <= H && H < CloseHour;
}

float ADayNightCycleManager::GetDayLengthSeconds() const
{
    // A positive override wins, then the economy settings, then 1800 seconds. The floor of one
    // second protects the division in Tick.
    float Length = 1800.f;
    if (DayLengthRealSecondsOverride > 0.f)
        Length = DayLengthRealSecondsOverride;
    else if (const UWasteEconomySettings* Settings = GetDefault<UWasteEconomySettings>())
        Length = Settings->DayLengthRealSeconds;
    return FMath::Max(Length, 1.f);
}

// ---- Running the clock ----------------------------------------------------------------------------

void ADayNightCycleManager::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);

    // The hour runs in double precision: a float hour gains about two game minutes a day from adding
    // sixty small steps a second. An hour set from outside (a load, a skip, a test) is taken over first.
    if (static_cast<float>(PreciseTimeOfDay) != TimeOfDay)
        PreciseTimeOfDay = TimeOfDay;
    // With an 1800 second day a game hour lasts 75 real seconds, and a sixtieth of a second adds
    // about 0.00022 hours.
    PreciseTimeOfDay += 24.0 / static_cast<double>(GetDayLengthSeconds()) * static_cast<double>(DeltaSeconds);
    // One roll-over a frame; a remainder still past midnight rolls over on the next.
    if (PreciseTimeOfDay >= 24.0)
    {
        // Day and hour are both moved on before AdvanceDay, so whatever it calls reads the new
        // date and not hour 24 of the old one.
        DayNumber += 1;
        PreciseTimeOfDay -= 24.0;
        TimeOfDay = static_cast<float>(PreciseTimeOfDay);
        AdvanceDay();
    }
    // Written back after any roll-over, so the two hours agree again and the next Tick does not
    // take a rounding difference for a change from outside.
    TimeOfDay = static_cast<float>(PreciseTimeOfDay);
    // Saves about once per game hour rather than every frame. A roll-over has already saved the
    // new hour, so it normally does not save twice.
    if (GetWholeGameHour() != LastSavedGameHour)
        PersistClock();

    if (Sun)
    {
        // The sun turns 15 degrees an hour: pitch -180 at 6:00, -90 (straight down) at noon and 0
        // at 18:00. Yaw and roll stay as SetSunActor found them.
        const double Pitch = (static_cast<double>(TimeOfDay) - 12.0) * 15.0 - 90.0;
        Sun->SetActorRotation(FRotator(Pitch, SunYaw, SunRoll));
        UpdateNightSky();
    }
}

// Expects DayNumber to be the new day already, which is why the day that ended is DayNumber - 1.
void ADayNightCycleManager::AdvanceDay()
{
    UGameInstance* Instance = GetGameInstance();
    // The day that just ended is summed up first; everything else is told the new day.
    if (UDaySummarySubsystem* Summary = GetInstanceSubsystem<UDaySummarySubsystem>(Instance))
        Summary->NotifyDayEnded(DayNumber - 1);

    // Each system is optional and is skipped when absent.
    if (Instance)
    {
        if (UWasteMarketSubsystem* Market = Instance->GetSubsystem<UWasteMarketSubsystem>())
            Market->AdvanceMarketDay(DayNumber, GetMonth());
        if (UFactoryContractSubsystem* Contracts = Instance->GetSubsystem<UFactoryContractSubsystem>())
            Contracts->GenerateRandomContract();
        if (UContainerHaulageSubsystem* Haulage = Instance->GetSubsystem<UContainerHaulageSubsystem>())
            Haulage->AdvanceDay(DayNumber);
        if (UProductionSubsystem* Production = Instance->GetSubsystem<UProductionSubsystem>())
            Production->AdvanceDay(DayNumber);
        if (URivalSubsystem* Rivals = Instance->GetSubsystem<URivalSubsystem>())
            Rivals->AdvanceRivalDay(DayNumber);
        if (USorvoEconomySubsystem* Economy = Instance->GetSubsystem<USorvoEconomySubsystem>())
            Economy->AdvanceFuelStatsDay();
        if (UFleetManagementSubsystem* Fleet = Instance->GetSubsystem<UFleetManagementSubsystem>())
            Fleet->AdvanceFleetDay(DayNumber);
        if (UTirednessSubsystem* Tiredness = Instance->GetSubsystem<UTirednessSubsystem>())
            Tiredness->AdvanceTirednessDay(DayNumber);
    }

    // Listeners hear of the day after the systems above have moved on, so they can read up-to-date
    // figures. The save comes last.
    OnDayAdvanced.Broadcast(DayNumber);
    PersistClock();
}

void ADayNightCycleManager::AdvanceTimeByHours(float Hours)
{
    // Not a number or endless: nothing to skip (the clock would otherwise never leave midnight).
    if (!FMath::IsFinite(Hours) || Hours <= 0.f)
        return;

    // The days passed are counted up front, in double precision: subtracting 24 from a float hour in the
    // hundreds of millions would not move it, and the loop would never end.
    const double Total = static_cast<double>(TimeOfDay) + static_cast<double>(Hours);
    // For example 20:00 plus 30 hours is 50: two days and 2 hours left, so it will be 2:00 two
    // days later.
    int64 Days = static_cast<int64>(std::floor(Total / 24.0));
    double Rest = Total - static_cast<double>(Days) * 24.0;
    if (Rest < 0.0) // the division rounded up
    {
        Rest += 24.0;
        --Days;
    }
    float RestHour = static_cast<float>(Rest);
    if (RestHour >= 24.f) // rounded up to midnight: that is the next day
    {
        RestHour = 0.f;
        ++Days;
    }
    // Stops the day number at the largest int32 instead of letting it overflow; at that limit only
    // the hour changes.
    Days = FMath::Min<int64>(Days, static_cast<int64>(std::numeric_limits<int32>::max()) - DayNumber);
    if (Days <= 0)
    {
        // No midnight was passed, so no roll-over is due. The next Tick takes over the new hour
        // and saves if the whole hour differs.
        TimeOfDay = RestHour;
        return;
    }

    // Each midnight passed runs the whole roll-over; during it TimeOfDay still holds the hours left to skip.
    for (int64 Left = Days - 1; Left >= 0; --Left)
    {
        // For 20:00 plus 30 hours the first roll-over sees hour 26 and the second sees 2. Day and
        // hour together therefore give the final total of hours during each roll-over.
        DayNumber += 1;
        TimeOfDay = Left > 0 ? static_cast<float>(Rest + 24.0 * static_cast<double>(Left)) : RestHour;
        AdvanceDay();
    }
}

void ADayNightCycleManager::SetClock(int32 Day, float Hour)
{
    // Only places the clock: no day is rolled over and nobody is told. The hour is held just below
    // 24 so that it stays within the given day.
    DayNumber = FMath::Max(Day, 1);
    // An hour that is not a number (a broken message from the host) leaves the hour as it is.
    if (!FMath::IsNaN(Hour))
        TimeOfDay = FMath::Clamp(Hour, 0.f, 23.9999f);
    // Counts the new hour as saved, so the next Tick does not write it out straight away.
    LastSavedGameHour = GetWholeGameHour();
}

void ADayNightCycleManager::PersistClock()
{
    // Marked before the checks below; otherwise a world that may not save would come back here on
    // every Tick.
    LastSavedGameHour = GetWholeGameHour();
    const UWorld* World = GetWorld();
    if (!World || !World->IsGameWorld() || IsInMainMenu(World))
        return;
    if (USorvoSaveSubsystem* Save = GetInstanceSubsystem<USorvoSaveSubsystem>(World->GetGameInstance()))
        Save->SaveClock(DayNumber, TimeOfDay);
}

// ---- Level start and end --------------------------------------------------------------------------

void ADayNightCycleManager::BeginPlay()
{
    Super::BeginPlay();

    UGameInstance* Instance = GetGameInstance();
    USorvoSaveSubsystem* Save = GetInstanceSubsystem<USorvoSaveSubsystem>(Instance);

    // A region travel hands its clock over; otherwise the career save has it.
    int32 PendingDay = 1;
    float PendingHour = 8.f;
    URegionSubsystem* Regions = GetInstanceSubsystem<URegionSubsystem>(Instance);
    // A clock handed over by travel wins, and the career save is then not read at all.
    if (Regions && Regions->ConsumePendingClock(PendingDay, PendingHour))
    {
        DayNumber = PendingDay;
        TimeOfDay = PendingHour;
    }
    else if (Save)
    {
        FSavedClock Saved;
        // Stored values are forced into range, because the calendar counts from day 1 and the hour
        // has to stay below 24.
        if (Save->LoadClock(Saved) && Saved.bValid)
        {
            DayNumber = FMath::Max(Saved.DayNumber, 1);
            TimeOfDay = FMath::Clamp(Saved.TimeOfDay, 0.f, 23.999f);
        }
    }

    // The handle is kept because EndPlay needs it to take this binding off again.
    if (Save)
        SaveNotificationHandle = Save->OnSaveRequested.AddUObject(this, &ADayNightCycleManager::PersistClock);
    // AdvanceDay would not give the fleet its day until the next midnight, so it is set here.
    if (UFleetManagementSubsystem* Fleet = GetInstanceSubsystem<UFleetManagementSubsystem>(Instance))
        Fleet->CurrentDayNumber = FMath::Max(DayNumber, 1);

    // The hour just loaded counts as saved, so starting a level does not write it back at once.
    LastSavedGameHour = GetWholeGameHour();
}

void ADayNightCycleManager::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    // Saves the part of the hour that has passed since the last whole-hour save, while the actor
    // still has its world.
    PersistClock();
    if (USorvoSaveSubsystem* Save = GetInstanceSubsystem<USorvoSaveSubsystem>(GetGameInstance()))
        Save->OnSaveRequested.Remove(SaveNotificationHandle);
    SaveNotificationHandle.Reset();
    Super::EndPlay(EndPlayReason);
}

void ADayNightCycleManager::SetSunActor(ADirectionalLight* InSun)
{
    Sun = InSun;
    if (!Sun)
        return;
    const USceneComponent* Root = Sun->GetRootComponent();
    const FRotator Rotation = Root ? Root->GetComponentRotation() : FRotator(0, 0, 0);
    // Tick rewrites the whole rotation, so the direction given in the level has to be remembered
    // here. The night sky also uses this yaw to place the moon.
    SunYaw = static_cast<float>(Rotation.Yaw);
    SunRoll = static_cast<float>(Rotation.Roll);
    if (UDirectionalLightComponent* Light = Cast<UDirectionalLightComponent>(Sun->GetLightComponent()))
        Light->SetForwardShadingPriority(1);
}

ADayNightCycleManager* FindDayNightCycleManager(const UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    if (!World)
        return nullptr;
    // Found once per world; a cached clock on its way out is passed over. Each handle is resolved once.
    ADayNightCycleManager* Cached = GCachedManager.Get();
    // All three conditions are needed: the clock still exists, it is not being destroyed, and it
    // belongs to the world that was asked about.
    if (Cached && !Cached->IsActorBeingDestroyed() && GCachedManagerWorld.Get() == World)
        return Cached;
    ADayNightCycleManager* Found = nullptr;
    for (TActorIterator<ADayNightCycleManager> It(World); It; ++It)
    {
        if (IsValid(*It) && !It->IsActorBeingDestroyed())
        {
            Found = *It;
            break;
        }
    }
    // A failed search stores null, which the check above does not accept, so the next call
    // searches again and finds a clock spawned later.
    GCachedManager = Found;
    GCachedManagerWorld = World;
    return Found;
}

// ---- Night sky ------------------------------------------------------------------------------------

float ADayNightCycleManager::ComputeNightFactor(float Hour)
{
    // The angle from noon at 15 degrees an hour. Night starts to fade in at 17:40 (85 degrees) and
    // is full at 19:20 (110 degrees); in the morning it fades between 4:40 and 6:20. At 18:00 T is
    // 0.2 and the result about 0.1.
    const double A = FMath::Abs(static_cast<double>(Hour) - 12.0) * 15.0;
    if (A < 85.0)
        return 0.f;
    if (A >= 110.0)
        return 1.f;
    const double T = (A - 85.0) / 25.0;
    return static_cast<float>(T * T * (3.0 - 2.0 * T));
}

void ADayNightCycleManager::HideNightSky()
{
    ShowSkyActor(Moon, false);
    ShowSkyActor(MoonDisc, false);
    ShowSkyActor(StarDome, false);
    ShowSkyActor(NightCloudDome, false);
}

void ADayNightCycleManager::UpdateNightSky()
{
    if (!bMoonlight)
    {
        HideNightSky();
        return;
    }
    const float N = ComputeNightFactor(TimeOfDay);
    // By day everything is hidden but kept, ready for the next night.
    if (N <= 0.f)
    {
        HideNightSky();
        return;
    }
    UWorld* World = GetWorld();
    if (!World)
        return;

    // Where the moon stands on its arc from moonrise (phase 0) to moonset (phase 1).
    const double Up = FMath::Max(std::fmod(static_cast<double>(MoonSetHour) - MoonRiseHour + 24.0, 24.0), 0.1);
    // Hours since moonrise, wrapped past midnight. With a rise at 20 and a set at 6 the moon is up
    // for 10 hours, and at 1:00 it has been up for 5, so its phase is 0.5.
    const double Since = std::fmod(static_cast<double>(TimeOfDay) - MoonRiseHour + 24.0, 24.0);
    const bool bMoonUp = Since <= Up;
    // While the moon is down the phase waits at the nearer end: at moonset for the first half of
    // the gap, then at moonrise. That jump turns the moon by 180 degrees while its disc is hidden.
    double Phase = 0.0;
    if (bMoonUp)
        Phase = Since / Up;
    else
        Phase = (Since - Up >= (24.0 - Up) / 2.0) ? 0.0 : 1.0;
    // Zero at both ends of the arc and highest in the middle, while the yaw sweeps half a circle.
    const double Elevation = MoonElevationDegrees * std::sin(Phase * Pi);
    const double Yaw = static_cast<double>(MoonYawOffsetDegrees) + SunYaw + Phase * 180.0;

    // Moon light.
    if (!Moon)
    {
        // Spawned on the first night and then reused. Shadows and colour are set only here, so
        // later changes to those settings do not reach an existing moon.
        FActorSpawnParameters Params;
        Params.Owner = this;
        Moon = World->SpawnActor<ADirectionalLight>(FVector(0, 0, 0), FRotator(0, 0, 0), Params);
        if (Moon)
        {
            if (UDirectionalLightComponent* Light = Moon->GetComponent())
            {
                Light->SetAtmosphereSunLight(false);
                Light->SetCastShadows(bMoonCastsShadows);
                Light->SetLightColor(MoonColor);
            }
        }
    }
    if (Moon)
    {
        // The light shines from the moon towards the ground, hence the negated pitch and the half
        // turn in yaw. The minimum elevation keeps it from grazing the ground when the moon is low
        // or down, since it lights the whole night.
        Moon->SetActorRotation(
            FRotator(-FMath::Max(static_cast<double>(MoonLightMinElevationDegrees), Elevation), Yaw + 180.0, 0.0));
        ShowSkyActor(Moon, true);
        if (UDirectionalLightComponent* Light = Moon->GetComponent())
        {
            Light->SetIntensity(N * MoonIntensityLux);
            // The sun has priority 1, so the moon takes over forward shading once night is at
            // least half in and gives it back below that. It is set only when it changes.
            const int32 Priority = N >= 0.5f ? 2 : 0;
            if (Light->ForwardShadingPriority != Priority)
                Light->SetForwardShadingPriority(Priority);
        }
    }

    // The sky meshes sit round the camera.
    const APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(this, 0);
    // Without a camera the meshes stay as they were; the moon light has already been updated.
    if (!Camera)
        return;
    const FVector C = Camera->GetCameraLocation();
    static const FName BrightnessName(TEXT("Brightness"));
    // The domes and the disc are only ever looked at: a run that can never draw a frame leaves them be.
    const bool bPlaceSky = FApp::CanEverRender();

    // Stars turn with the hour.
    if (!StarDome)
        StarDome = SpawnSkyMesh(SkySphereMeshPath, StarsMaterial.LoadSynchronous(), StarsMID);
    if (StarDome)
    {
        if (bPlaceSky)
        {
            // The radii set the depth order: stars at 1.25 times SkyDistance, the moon disc at 1
            // and the clouds at 0.9, so clouds pass in front of the moon and stars lie behind it.
            const double Scale = SkyDistance * 1.25 / MeshRadius(StarDome);
            PlaceSkyMesh(StarDome, StarDomePlacement, C, FRotator(0.0, TimeOfDay * 15.0, 0.0),
                         FVector(Scale, Scale, Scale));
        }
        if (StarsMID)
            StarsMID->SetScalarParameterValue(BrightnessName, N * StarsBrightness);
        ShowSkyActor(StarDome, true);
    }

    // Night clouds.
    if (!NightCloudDome && NightCloudOpacity > 0.f)
        NightCloudDome = SpawnSkyMesh(SkySphereMeshPath, NightCloudsMaterial.LoadSynchronous(), NightCloudsMID);
    if (NightCloudDome)
    {
        if (bPlaceSky)
        {
            const double Scale = SkyDistance * 0.9 / MeshRadius(NightCloudDome);
            PlaceSkyMesh(NightCloudDome, NightCloudDomePlacement, C, FRotator(0, 0, 0), FVector(Scale, Scale, Scale));
        }
        if (NightCloudsMID)
        {
            static const FName OpacityName(TEXT("Opacity")), SpeedName(TEXT("Speed"));
            NightCloudsMID->SetScalarParameterValue(OpacityName, N * NightCloudOpacity);
            NightCloudsMID->SetScalarParameterValue(BrightnessName, NightCloudBrightness);
            NightCloudsMID->SetScalarParameterValue(SpeedName, NightCloudSpeed);
        }
        // The dome may exist from a time when the opacity was higher, so at zero it has to be
        // hidden here.
        ShowSkyActor(NightCloudDome, NightCloudOpacity > 0.f);
    }

    // Moon disc: fades in over the first degrees above the horizon.
    if (!MoonDisc)
    {
        MoonDisc = SpawnSkyMesh(MoonDiscMeshPath, MoonDiscMaterial.LoadSynchronous(), MoonDiscMID);
        if (MoonDiscMID)
            MoonDiscMID->SetVectorParameterValue(FName(TEXT("Color")), MoonColor);
    }
    if (MoonDisc)
    {
        // Half the full brightness at 1.5 degrees of elevation and all of it from 4 degrees,
        // scaled by the night factor. A moon that is down gives zero and hides the disc.
        const double U = bMoonUp ? FMath::SmoothStep(-1.0, 4.0, Elevation) * N : 0.0;
        ShowSkyActor(MoonDisc, U > 0.0);
        if (bPlaceSky)
        {
            const FVector Direction = FRotator(Elevation, Yaw, 0.0).Vector();
            // MoonDiscDegrees is the full width, so pi / 360 turns it into half the angle in
            // radians. The tangent times the distance is the radius wanted, and dividing by the
            // mesh's own radius gives the scale.
            const double Scale = std::tan(MoonDiscDegrees * Pi / 360.0) * SkyDistance / MeshRadius(MoonDisc);
            PlaceSkyMesh(MoonDisc, MoonDiscPlacement, C + Direction * static_cast<double>(SkyDistance),
                         FRotator(0, 0, 0), FVector(Scale, Scale, Scale));
        }
        if (MoonDiscMID)
            MoonDiscMID->SetScalarParameterValue(BrightnessName, static_cast<float>(U) * MoonDiscBrightness);
    }
}

// Skips the move when the same placement is asked for again and the actor still stands where the
// last call left it. The second test notices when something else has moved it; the actor test
// notices a newly spawned mesh.
void ADayNightCycleManager::PlaceSkyMesh(AActor* Actor, FSkyPlacement& Last, const FVector& Location,
                                         const FRotator& Rotation, const FVector& Scale)
{
    const USceneComponent* Root = Actor->GetRootComponent();
    if (Root && Last.Actor == Actor && Last.Location == Location && Last.Rotation == Rotation && Last.Scale == Scale)
    {
        const FTransform& Now = Root->GetComponentTransform();
        if (Now.GetLocation() == Last.Result.GetLocation() && Now.GetRotation() == Last.Result.GetRotation() &&
            Now.GetScale3D() == Last.Result.GetScale3D())
            return;
    }
    Actor->SetActorLocationAndRotation(Location, Rotation);
    Actor->SetActorScale3D(Scale);
    Last.Actor = Root ? Actor : nullptr;
    Last.Location = Location;
    Last.Rotation = Rotation;
    Last.Scale = Scale;
    // The result is read back and not worked out from the request, because the exact comparison
    // above would fail on any rounding made when it was applied.
    if (Root)
        Last.Result = Root->GetComponentTransform();
}

AStaticMeshActor* ADayNightCycleManager::SpawnSkyMesh(const TCHAR* MeshPath, UMaterialInterface* Material,
                                                      UMaterialInstanceDynamic*& OutMID)
{
    // Cleared first, so every failure leaves the caller without a material instance. A null return
    // makes UpdateNightSky try again on its next pass.
    OutMID = nullptr;
    UWorld* World = GetWorld();
    UStaticMesh* Mesh = Cast<UStaticMesh>(StaticLoadObject(UStaticMesh::StaticClass(), nullptr, MeshPath));
    if (!World || !Mesh || !Material)
        return nullptr;

    // Deferred spawning lets mesh, collision and shadows be set up before the actor finishes
    // spawning.
    AStaticMeshActor* Actor =
        World->SpawnActorDeferred<AStaticMeshActor>(AStaticMeshActor::StaticClass(), FTransform::Identity, this);
    if (!Actor)
        return nullptr;
    // Every component of our engine layer moves freely and the layer keeps no translucent draw order, so
    // neither the mesh's mobility nor the domes' and disc's sort priorities have anything to set.
    UStaticMeshComponent* MeshComponent = Actor->GetStaticMeshComponent();
    if (MeshComponent)
    {
        MeshComponent->ComponentTags.AddUnique(FKelpmoorNames::NeverDistanceCull);
        // The sky meshes lie far from the camera, so distance culling would remove them.
        MeshComponent->bNeverDistanceCull = true;
        MeshComponent->SetStaticMesh(Mesh);
        MeshComponent->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        MeshComponent->SetCastShadow(false);
    }
    // Stays hidden until UpdateNightSky has placed it, so it does not flash up at the world
    // origin.
    ShowSkyActor(Actor, false);
    Actor->FinishSpawning(FTransform::Identity);
    if (MeshComponent)
    {
        // Each mesh gets its own instance, so changing its brightness leaves the shared material
        // alone.
        OutMID = UMaterialInstanceDynamic::Create(Material, MeshComponent);
        MeshComponent->SetMaterial(0, OutMID);
    }
    return Actor;
}
