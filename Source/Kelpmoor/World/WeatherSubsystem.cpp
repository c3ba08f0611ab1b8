/*
 * Runs the level's weather: it times each spell, draws the next kind, eases the rain, fog, wind
 * and snow amounts towards it, and passes them on to fog, lights, materials, sounds, particles and
 * bins. Tick drives all this in a fixed order, so that the later steps work with the amounts of
 * the same frame. A negative WeatherEndTime means that no spell has begun yet, and once a host is
 * followed the spells are no longer drawn here. Vehicles read the grip and brake multipliers,
 * while the save and console functions act on the same state.
 */
#include "Kelpmoor/World/WeatherSubsystem.h"

#include <cmath>

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/DirectionalLight.h"
#include "Engine/Render/ExponentialHeightFog.h"
#include "Engine/Render/KismetMaterialLibrary.h"
#include "Engine/Render/MaterialParameterCollection.h"
#include "Engine/Render/MaterialParameterCollectionInstance.h"
#include "Engine/Render/SkyLight.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/DistrictRecoverySubsystem.h"
#include "Kelpmoor/World/WeatherEffectsActor.h"
#include "Kelpmoor/World/WeatherSettings.h"
#include "Kelpmoor/World/WinterRoadSubsystem.h"

KP_IMPLEMENT_CLASS(UWeatherSubsystem)

namespace {
const FLinearColor WeatherMessageColor(0.65f, 0.8f, 1.0f, 1.0f);
// Fresh level without saved weather and without a Clear profile: an 8-minute clear spell.
constexpr float FallbackFirstClearMinutes = 8.f;
// A type without a profile runs 5 minutes.
constexpr float FallbackSpellMinutes = 5.f;
constexpr float WetnessDryingSeconds = 90.f;
constexpr float SceneScanIntervalSeconds = 3.f;
// Bins are blown over only from this wind amount up. From calm, with a 25 s transition, a high
// wind needs about 15 s to reach it.
constexpr float MinGustWind = 0.6f;
constexpr double MinGustDistanceCm = 800.0;

float MoveToward(float Value, float Target, float Step)
{
    // Stops exactly on the target however large the step: 0.95 towards 1 with a step of 0.1 gives
    // 1, not 1.05. A value already there stays put.
    return Value < Target ? FMath::Min(Value + Step, Target) : FMath::Max(Value - Step, Target);
}

float SpellMinutes(const FWeatherProfile& Profile)
{
    // A maximum below the minimum counts as the minimum. With 4 to 10 minutes a roll of 0.5 gives
    // 7.
    return Profile.MinMinutes +
           FMath::FRand() * (FMath::Max(Profile.MaxMinutes, Profile.MinMinutes) - Profile.MinMinutes);
}

// The season's factor for a profile's type; Storm takes the windy and the rainy odds together.
float SeasonFactor(const UWeatherSettings& Settings, EGameSeason Season, EWeatherType Type)
{
    const int32 Row = static_cast<int32>(Season);
    // Without a row for the season the profile weights stand as they are.
    if (!Settings.SeasonalWeather.IsValidIndex(Row))
        return 1.f;
    const FSeasonWeatherOdds& Odds = Settings.SeasonalWeather[Row];
    switch (Type)
    {
    case EWeatherType::Clear:
        return Odds.Clear;
    case EWeatherType::Rain:
        return Odds.Rain;
    case EWeatherType::Fog:
        return Odds.Fog;
    case EWeatherType::HighWind:
        return Odds.HighWind;
    case EWeatherType::Snow:
        return Odds.Snow;
    case EWeatherType::Storm:
        // Factors of 1.5 for wind and 2 for rain make storms three times as likely; a zero in
        // either rules them out for the season.
        return Odds.HighWind * Odds.Rain;
    }
    return 1.f;
}

void PushPlayerMessage(const UObject* WorldContext, const FString& Message)
{
    AKelpmoorPlayerController* Controller =
        Cast<AKelpmoorPlayerController>(UGameplayStatics::GetPlayerController(WorldContext, 0));
    if (Controller && Controller->MessageLogHUDWidget)
        Controller->MessageLogHUDWidget->PushMessage(Message, WeatherMessageColor);
}
} // namespace

UWeatherSubsystem* UWeatherSubsystem::Get(const UObject* WorldContext)
{
    return UWorld::GetSubsystem<UWeatherSubsystem>(WorldContext ? WorldContext->GetWorld() : nullptr);
}

double UWeatherSubsystem::Now() const
{
    // The world's clock in seconds. WeatherEndTime is a moment on this clock, so it means nothing
    // in another session and is saved as the time left.
    return GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
}

const UWeatherSettings* UWeatherSubsystem::Settings() const
{
    return GetDefault<UWeatherSettings>();
}

void UWeatherSubsystem::SetWeather(EWeatherType Type, bool bAnnounce)
{
    const UWeatherSettings* Config = Settings();
    const FWeatherProfile* Profile = Config->FindProfile(Type);
    const float Minutes = Profile ? SpellMinutes(*Profile) : FallbackSpellMinutes;
    // Set before the check below, so asking for the weather that already rules restarts its spell
    // without a message, a new wind or a broadcast. That is how one clear spell quietly follows
    // another.
    WeatherEndTime = Now() + 60.0 * Minutes;
    if (Type == Weather)
        return;

    Weather = Type;
    // Clear, fog and snow keep the previous heading, so a wind that is still dying down does not
    // suddenly swing round.
    if (Type == EWeatherType::Rain || Type == EWeatherType::HighWind || Type == EWeatherType::Storm)
    {
        const double Yaw = FMath::DegreesToRadians(static_cast<double>(FMath::FRand()) * 360.0);
        WindDirection = FVector(std::cos(Yaw), std::sin(Yaw), 0.0);
    }
    // The first gust of the new weather waits a full interval.
    GustTimer = Config->BinGustIntervalSeconds;
    if (bAnnounce && Profile && !Profile->ArrivalMessage.IsEmpty())
        PushPlayerMessage(this, Profile->ArrivalMessage);
    // Sent last, so that listeners find the new type, end time and wind already in place.
    OnWeatherChanged.Broadcast(Type);
}

void UWeatherSubsystem::PickNextWeather()
{
    const UWeatherSettings* Config = Settings();
    const EGameSeason Season = UWinterRoadSubsystem::GetSeasonOf(this);

    TArray<float> Chances;
    float Sum = 0.f;
    for (const FWeatherProfile& Profile : Config->Profiles)
    {
        // The profile's base weight times the season's factor; the two rules below can still bring
        // it to zero.
        float Chance = Profile.Weight * SeasonFactor(*Config, Season, Profile.Type);
        // Clear may follow Clear; nothing else repeats, and snow falls only in winter.
        if (Profile.Type == Weather && Weather != EWeatherType::Clear)
            Chance = 0.f;
        if (Profile.Type == EWeatherType::Snow && Season != EGameSeason::Winter)
            Chance = 0.f;
        // Zero chances are added as well, so that an index into Chances is also an index into
        // Profiles.
        Chances.Add(Chance);
        if (Chance > 0.f)
            Sum += Chance;
    }
    if (Sum > 0.f)
    {
        // A weighted draw. With chances 6, 0, 3, 1 the sum is 10; a roll of 0.7 gives U = 7, less
        // 6 leaves 1, the zero is skipped, less 3 falls below zero, so the third profile is taken.
        float U = FMath::FRand() * Sum;
        for (int32 Index = 0; Index < Chances.Num(); ++Index)
        {
            if (Chances[Index] <= 0.f)
                continue;
            U -= Chances[Index];
            if (U <= 0.f)
            {
                SetWeather(Config->Profiles[Index].Type, true);
                return;
            }
        }
    }
    // Reached when no profile has a chance, or when rounding leaves U a hair above zero after the
    // last one.
    SetWeather(EWeatherType::Clear, true);
}

void UWeatherSubsystem::FollowHostWeather(EWeatherType Type, const FVector& HostWind, bool bArriving)
{
    // From here on RunSpells returns at once, so the local draw cannot compete with the host's
    // weather.
    bFollowsHost = true;
    // A change during play is announced, but not the weather found on arrival.
    SetWeather(Type, !bArriving);
    const FVector Flat(HostWind.X, HostWind.Y, 0.0);
    // Done after SetWeather, which may have drawn a heading of its own. A host wind with almost no
    // horizontal part is ignored, because it has no direction to normalise.
    if (Flat.SizeSquared() > 1.0e-8)
        WindDirection = Flat.GetSafeNormal();
    if (bArriving)
    {
        // Arriving in the middle of a shower means arriving wet, not watching it start.
        UpdateBlends(FMath::Max(Settings()->TransitionSeconds, 1.f));
        // The full-length step above has put the amounts on their targets. UpdateBlends alone
        // would take only DeltaTime / 90 off any earlier wetness, so it is set outright here.
        Wetness = RainAmount;
    }
}

void UWeatherSubsystem::RunSpells()
{
    if (bFollowsHost)
        return;
    const UWeatherSettings* Config = Settings();
    // No spell has begun and none was loaded: the level opens clear. Weather is assigned directly,
    // so this start sends neither message nor broadcast.
    if (WeatherEndTime < 0.0)
    {
        Weather = EWeatherType::Clear;
        const FWeatherProfile* Clear = Config->FindProfile(EWeatherType::Clear);
        const float Minutes = Clear ? Clear->MinMinutes + FMath::FRand() * (Clear->MaxMinutes - Clear->MinMinutes)
                                    : FallbackFirstClearMinutes;
        WeatherEndTime = Now() + 60.0 * Minutes;
    }

    if (Config->bEnableWeather)
    {
        if (Now() >= WeatherEndTime)
            PickNextWeather();
    }
    else if (Weather != EWeatherType::Clear)
    {
        // With weather switched off the type turns clear without a message, and the amounts still
        // fade out through UpdateBlends.
        SetWeather(EWeatherType::Clear, false);
    }

    // Checked each tick, so snow ends as soon as the season leaves winter, whatever time its spell
    // had left.
    if (Weather == EWeatherType::Snow && UWinterRoadSubsystem::GetSeasonOf(this) != EGameSeason::Winter)
        SetWeather(EWeatherType::Clear, true);
}

void UWeatherSubsystem::Tick(float DeltaTime)
{
    APlayerController* Player = UGameplayStatics::GetPlayerController(this, 0);
    // Without a pawn or a camera the amounts stand still, but the spell keeps running out, because
    // its end is a moment on the world's clock.
    if (!Player || !Player->GetPawn() || !Player->PlayerCameraManager)
    {
        // A dedicated server shows no weather but runs the crew's: its spells and amounts go on without a
        // player of its own.
        if (GetWorld() && GetWorld()->GetNetMode() == NM_DedicatedServer)
        {
            RunSpells();
            UpdateBlends(DeltaTime);
        }
        return;
    }

    RunSpells();
    UpdateBlends(DeltaTime);
    // Must run before ApplyToWorld, which scales the base values recorded here.
    ScanScene(DeltaTime);
    ApplyToWorld();
    UpdateSoundLoops();
    UpdateThunder(DeltaTime);
    AWeatherEffectsActor* Effects = EffectsActor.Get();
    // Spawned on the first tick that gets this far, and again if the actor has gone since.
    if (!Effects)
    {
        Effects = AWeatherEffectsActor::SpawnIn(GetWorld());
        EffectsActor = Effects;
    }
    if (Effects)
        Effects->UpdateEffects(*this, DeltaTime, Player->PlayerCameraManager->GetCameraLocation(),
                               Player->PlayerCameraManager->GetCameraRotation());
    UpdateBinGust(DeltaTime);
}

void UWeatherSubsystem::UpdateBlends(float DeltaTime)
{
    // The share of a full change due this frame: 0.02 s of a 25 s transition is 0.0008. The floor
    // of one second also guards against dividing by zero.
    const float Step = DeltaTime / FMath::Max(Settings()->TransitionSeconds, 1.f);
    const bool bRainy = Weather == EWeatherType::Rain || Weather == EWeatherType::Storm;
    // A storm's 0.9 is above MinGustWind, so storms blow bins over as well.
    const float WindTarget = Weather == EWeatherType::HighWind ? 1.f : (Weather == EWeatherType::Storm ? 0.9f : 0.f);
    RainAmount = MoveToward(RainAmount, bRainy ? 1.f : 0.f, Step);
    FogAmount = MoveToward(FogAmount, Weather == EWeatherType::Fog ? 1.f : 0.f, Step);
    WindAmount = MoveToward(WindAmount, WindTarget, Step);
    SnowAmount = MoveToward(SnowAmount, Weather == EWeatherType::Snow ? 1.f : 0.f, Step);
    // Soaked at once by rain; dries over 90 s once the rain has eased, never drier than the rain.
    if (RainAmount > Wetness)
        Wetness = RainAmount;
    else
        Wetness = FMath::Max(Wetness - DeltaTime / WetnessDryingSeconds, RainAmount);
}

void UWeatherSubsystem::ScanScene(float DeltaTime)
{
    SceneScanTimer -= DeltaTime;
    // Looks again every 3 s while the fog or the sun is missing. A missing sky light alone does
    // not start a search; it is looked for only along with the others.
    if ((HeightFog.IsValid() && SunLight.IsValid()) || SceneScanTimer > 0.f)
        return;
    SceneScanTimer = SceneScanIntervalSeconds;
    UWorld* World = GetWorld();

    if (!HeightFog.IsValid())
    {
        // A negative base means that there is nothing to scale, and ApplyToWorld then leaves that
        // component alone.
        BaseFogDensity = -1.f;
        for (TActorIterator<AExponentialHeightFog> It(World); It; ++It)
        {
            if (UExponentialHeightFogComponent* Fog = It->GetComponent())
            {
                HeightFog = Fog;
                // The density before any weather is applied. ApplyToWorld works from this base
                // each time and never from the current value, so its factors do not pile up frame
                // after frame.
                BaseFogDensity = Fog->FogDensity;
                break;
            }
        }
    }
    if (!SunLight.IsValid())
    {
        BaseSunIntensity = -1.f;
        ULightComponent* Brightest = nullptr;
        for (TActorIterator<ADirectionalLight> It(World); It; ++It)
        {
            ULightComponent* Light = Cast<UDirectionalLightComponent>(It->GetLightComponent());
            // The strongest directional light is taken for the sun, so a weaker second one is left
            // as it is.
            if (Light && (!Brightest || Light->Intensity > Brightest->Intensity))
                Brightest = Light;
        }
        if (Brightest)
        {
            SunLight = Brightest;
            BaseSunIntensity = Brightest->Intensity;
        }
    }
    if (!SkyLight.IsValid())
    {
        BaseSkyIntensity = -1.f;
        for (TActorIterator<ASkyLight> It(World); It; ++It)
        {
            if (USkyLightComponent* Sky = It->GetLightComponent())
            {
                SkyLight = Sky;
                BaseSkyIntensity = Sky->Intensity;
                break;
            }
        }
    }
}

float UWeatherSubsystem::GetNightLight()
{
    const ADayNightCycleManager* Clock = FindDayNightCycleManager(this);
    // Without a clock it counts as day.
    if (!Clock)
        return 0.f;
    // Full from 20:00 to 06:00, none from 07:30 to 18:00.
    const float Hour = Clock->GetTimeOfDay();
    // Dusk takes two hours: 19:00 gives (19 - 18) x 0.5 = 0.5.
    if (Hour >= 12.f)
        return FMath::Clamp((Hour - 18.f) * 0.5f, 0.f, 1.f);
    // Dawn takes an hour and a half: 06:45 gives 1 - 0.75 x 2 / 3 = 0.5.
    return 1.f - FMath::Clamp((Hour - 6.f) * 2.f / 3.f, 0.f, 1.f);
}

void UWeatherSubsystem::ApplyToWorld()
{
    const UWeatherSettings* Config = Settings();
    // One attempt only, so a collection that fails to load is not asked for again each frame.
    if (!bTriedWeatherParameters)
    {
        bTriedWeatherParameters = true;
        WeatherParameters = Config->WeatherParameters.LoadSynchronous();
    }
    if (WeatherParameters)
    {
        static const FName WetnessName("Wetness"), WindName("Wind"), NightLightName("NightLight");
        // The world's values of the collection, looked up once for the three; a value the collection
        // refuses goes the library's way, which says so in the log.
        UWorld* World = GetWorld();
        UMaterialParameterCollectionInstance* Values = World ? World->GetParameterCollectionInstance(WeatherParameters) : nullptr;
        auto Set = [&](const FName& Name, float Value) {
            if (!Values || !Values->SetScalarParameterValue(Name, Value))
                UKismetMaterialLibrary::SetScalarParameterValue(this, WeatherParameters, Name, Value);
        };
        Set(WetnessName, Wetness);
        Set(WindName, WindAmount);
        Set(NightLightName, GetNightLight());
    }

    if (UExponentialHeightFogComponent* Fog = HeightFog.Get(); Fog && BaseFogDensity >= 0.f)
    {
        const float B = BaseFogDensity;
        // The strongest source wins; they are not added up. Full snow counts as 35 percent of full
        // fog and full rain as 25 percent.
        const float Haze = FMath::Max(FMath::Max(SnowAmount * 0.35f, RainAmount * 0.25f), FogAmount);
        // Blends from the base towards the foggy density. A base of 0.02 times 12 gives 0.24, so
        // full rain with its haze of 0.25 comes to 0.02 + 0.25 x 0.22 = 0.075. In a level with a
        // very thin base, FogMinDensity takes over so that fog is still visible.
        float Density = B + Haze * (FMath::Max(B * Config->FogDensityMultiplier, Config->FogMinDensity) - B);
        if (const UDistrictRecoverySubsystem* District = UDistrictRecoverySubsystem::Get(this))
            Density *= District->GetDistrictFogFactor();
        // Differences too small to see are not passed on, so steady weather does not set the
        // component each frame.
        if (FMath::Abs(Density - Fog->FogDensity) > 0.0001f)
            Fog->SetFogDensity(Density);
    }

    // Each term is 1 while its amount is 0 and reaches its multiplier at 1: rain at 0.5 with a
    // multiplier of 0.45 gives 0.725. While one weather fades into another, their terms multiply.
    const float SunFactor = (1.f + (Config->FogSunMultiplier - 1.f) * FogAmount) *
                            (1.f + (Config->RainSunMultiplier - 1.f) * RainAmount) *
                            (1.f + (Config->SnowSunMultiplier - 1.f) * SnowAmount);
    if (ULightComponent* Sun = SunLight.Get(); Sun && BaseSunIntensity >= 0.f)
    {
        const float Intensity = BaseSunIntensity * SunFactor;
        if (FMath::Abs(Intensity - Sun->Intensity) > 0.01f)
            Sun->SetIntensity(Intensity);
    }
    if (USkyLightComponent* Sky = SkyLight.Get(); Sky && BaseSkyIntensity >= 0.f)
    {
        // The sky light takes half of the sun's loss: a sun at 0.45 leaves the sky at 0.725, so
        // shadows do not turn black.
        const float Intensity = BaseSkyIntensity * (1.f + (SunFactor - 1.f) * 0.5f);
        if (FMath::Abs(Intensity - Sky->Intensity) > 0.01f)
            Sky->SetIntensity(Intensity);
    }
}

void UWeatherSubsystem::UpdateSoundLoops()
{
    const UWeatherSettings* Config = Settings();
    UpdateSoundLoop(RainAudio, Config->RainLoop, MissingRainLoop, RainAmount * 0.8f);
    // Rain and snow bring some wind noise of their own. In a full storm this is 0.9 x 0.9 + 0.15 =
    // 0.96.
    UpdateSoundLoop(WindAudio, Config->WindLoop, MissingWindLoop,
                    WindAmount * 0.9f + RainAmount * 0.15f + SnowAmount * 0.25f);
}

void UWeatherSubsystem::UpdateThunder(float DeltaTime)
{
    if (Weather != EWeatherType::Storm || RainAmount < 0.5f)
    {
        // Back to the starting mark, so the next heavy rain begins again with the short first
        // wait.
        ThunderTimer = -1.f;
        return;
    }
    const FVector2D Gap = Settings()->ThunderIntervalSeconds;
    // Draws a gap from the settings, at least one second at the low end so that thunder cannot
    // fire each frame. With 12 to 40 s the first roll, at a quarter of a gap, comes after 3 to 10
    // s.
    auto NextGap = [&Gap] { return float(FMath::FRandRange(FMath::Max(Gap.X, 1.0), FMath::Max(Gap.Y, Gap.X))); };
    // The first roll comes soon after the rain sets in, then at the drawn gaps.
    if (ThunderTimer < 0.f) ThunderTimer = NextGap() * 0.25f;
    ThunderTimer -= DeltaTime;
    if (ThunderTimer > 0.f) return;
    ThunderTimer = NextGap();
    ++ThunderRolls;
    if (USoundBase* Thunder = Settings()->ThunderSound.LoadSynchronous())
        UGameplayStatics::PlaySound2D(this, Thunder, FMath::FRandRange(0.6, 1.0), FMath::FRandRange(0.85, 1.1), 0.f, nullptr,
                                      nullptr, false);
}

// Audio and MissingPath belong to the caller, one pair for each loop, and are updated here. The
// component is made the first time the loop is to be heard and then kept, so later calls only set
// its volume, start it or stop it.
void UWeatherSubsystem::UpdateSoundLoop(UAudioComponent*& Audio, const TSoftObjectPtr<USoundBase>& Sound,
                                        FString& MissingPath, float Volume)
{
    if (Volume > 0.001f)
    {
        // A path that failed to load is remembered and not tried again each frame; a setting that
        // points to another asset gets a new attempt.
        if (!Audio && (MissingPath.IsEmpty() || MissingPath != Sound.ToSoftObjectPath().GetAssetPathString()))
        {
            if (USoundBase* Loop = Sound.LoadSynchronous())
            {
                // The last argument turns off the component's self-destruction, so Audio stays
                // usable after Stop and can be played again.
                Audio = UGameplayStatics::SpawnSound2D(this, Loop, 1.f, 1.f, 0.f, nullptr, false, false);
                MissingPath.Empty();
            }
            else
            {
                MissingPath = Sound.ToSoftObjectPath().GetAssetPathString();
            }
        }
        if (Audio)
        {
            Audio->SetVolumeMultiplier(Volume);
            if (!Audio->IsPlaying())
                Audio->Play();
        }
    }
    else if (Audio && Audio->IsPlaying())
    {
        Audio->Stop();
    }
}

void UWeatherSubsystem::UpdateBinGust(float DeltaTime)
{
    // The timer stands still below this wind, so calm spells do not save up gusts.
    if (WindAmount < MinGustWind)
        return;
    const UWeatherSettings* Config = Settings();
    GustTimer -= DeltaTime;
    if (GustTimer > 0.f)
        return;
    // The interval varies by 30 percent either way: 9 s becomes 6.3 to 11.7 s. It is set before
    // the chance is rolled, so a failed roll costs a whole wait.
    GustTimer = Config->BinGustIntervalSeconds * (0.7f + 0.6f * FMath::FRand());
    if (FMath::FRand() >= Config->BinGustChance)
        return;

    const APawn* Pawn = UGameplayStatics::GetPlayerPawn(this, 0);
    const UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this);
    if (!Pawn || !Areas)
        return;
    const FVector PlayerLocation = Pawn->GetActorLocation();
    TArray<AWasteBin*> Candidates;
    for (const TWeakObjectPtr<AWasteBin>& Entry : Areas->GetBins())
    {
        AWasteBin* Bin = Entry.Get();
        if (!IsValid(Bin) || Bin->bPutAway || Bin->IsAwayFromHome())
            continue;
        const double Distance = FVector::Dist2D(Bin->GetActorLocation(), PlayerLocation);
        // Measured on the ground plane, ignoring height: near enough to be noticed, but not closer
        // than 8 m to the player.
        if (Distance >= MinGustDistanceCm && Distance <= Config->BinGustRadiusCm)
            Candidates.Add(Bin);
    }
    if (Candidates.Num() == 0)
        return;
    AWasteBin* Bin = Candidates[FMath::RandRange(0, Candidates.Num() - 1)];
    // The sound is played only if KnockOver reports success.
    if (Bin->KnockOver(WindDirection, Config->BinSpillFraction))
    {
        if (USoundBase* Sound = Config->BinBlownOverSound.LoadSynchronous())
            UGameplayStatics::PlaySoundAtLocation(this, Sound, Bin->GetActorLocation(), 0.8f, 1.f);
    }
}

void UWeatherSubsystem::Deinitialize()
{
    // The loops are stopped before their pointers are cleared, since afterwards nothing here could
    // reach them.
    if (RainAudio)
        RainAudio->Stop();
    if (WindAudio)
        WindAudio->Stop();
    RainAudio = nullptr;
    WindAudio = nullptr;
    if (AWeatherEffectsActor* Effects = EffectsActor.Get())
        Effects->Destroy();
    EffectsActor = nullptr;
    Super::Deinitialize();
}

float UWeatherSubsystem::GetGripMultiplier(const UObject* VehicleOrComponent)
{
    float Factor = 1.f;
    // Follows the wetness of the road, not the rain, so grip returns only as the road dries: a
    // wetness of 0.5 with a multiplier of 0.72 gives 0.86. Without a weather subsystem the factor
    // is 1, and the winter road's own factor applies either way.
    if (const UWeatherSubsystem* Weather = Get(VehicleOrComponent))
        Factor = 1.f + (Weather->Settings()->RainGripMultiplier - 1.f) * Weather->Wetness;
    return Factor * UWinterRoadSubsystem::GetGripFactorAt(VehicleOrComponent);
}

float UWeatherSubsystem::GetBrakeMultiplier(const UObject* VehicleOrComponent)
{
    float Factor = 1.f;
    // The same blend with the braking multiplier: a fully wet road at 0.8 leaves 80 percent of the
    // braking, before the winter factor.
    if (const UWeatherSubsystem* Weather = Get(VehicleOrComponent))
        Factor = 1.f + (Weather->Settings()->RainBrakeMultiplier - 1.f) * Weather->Wetness;
    return Factor * UWinterRoadSubsystem::GetBrakeFactorAt(VehicleOrComponent);
}

void UWeatherSubsystem::WriteSaveData(FWeatherSaveData& OutData) const
{
    // Before the first spell there is nothing worth restoring, and ApplySaveData ignores such a
    // record.
    OutData.bValid = WeatherEndTime >= 0.0;
    OutData.Weather = static_cast<uint8>(Weather);
    OutData.SecondsLeft = static_cast<float>(FMath::Max(WeatherEndTime - Now(), 0.0));
    OutData.RainAmount = RainAmount;
    OutData.FogAmount = FogAmount;
    OutData.WindAmount = WindAmount;
    OutData.Wetness = Wetness;
    OutData.WindDirection = WindDirection;
}

void UWeatherSubsystem::ApplySaveData(const FWeatherSaveData& Data)
{
    // Guards the cast below against values outside the enum. It relies on Storm being the highest
    // one, so a type added after it has to move this bound.
    if (!Data.bValid || Data.Weather > static_cast<uint8>(EWeatherType::Storm))
        return;
    // Assigned directly and not through SetWeather, so loading shows no message, draws no new wind
    // and keeps the time that was left.
    Weather = static_cast<EWeatherType>(Data.Weather);
    // At least one second ahead, so the end time cannot be mistaken for the negative mark of a
    // spell not yet begun.
    WeatherEndTime = Now() + FMath::Max(Data.SecondsLeft, 1.f);
    RainAmount = FMath::Clamp(Data.RainAmount, 0.f, 1.f);
    FogAmount = FMath::Clamp(Data.FogAmount, 0.f, 1.f);
    WindAmount = FMath::Clamp(Data.WindAmount, 0.f, 1.f);
    Wetness = FMath::Clamp(Data.Wetness, 0.f, 1.f);
    const FVector& Saved = Data.WindDirection;
    // An all-zero direction is skipped and the current one kept. Others are flattened and brought
    // to unit length, as the particle code expects.
    if (FMath::Abs(Saved.X) > 0.0001 || FMath::Abs(Saved.Y) > 0.0001 || FMath::Abs(Saved.Z) > 0.0001)
        WindDirection = FVector(Saved.X, Saved.Y, 0.0).GetSafeNormal();
}

FString UWeatherSubsystem::GetWeatherName(EWeatherType Type)
{
    switch (Type)
    {
    case EWeatherType::Clear:
        return TEXT("Clear");
    case EWeatherType::Rain:
        return TEXT("Rain");
    case EWeatherType::Fog:
        return TEXT("Fog");
    case EWeatherType::HighWind:
        return TEXT("High wind");
    case EWeatherType::Snow:
        return TEXT("Snow");
    case EWeatherType::Storm:
        return TEXT("Storm");
    }
    return TEXT("Unknown");
}

FString UWeatherSubsystem::GetStatusLine() const
{
    // Only the wet road's part of the grip; the winter factor that GetGripMultiplier adds is not
    // in this line.
    const float GripFactor = 1.f + (Settings()->RainGripMultiplier - 1.f) * Wetness;
    return FString::Printf(TEXT("Weather: %s (%.0f s left) rain %.2f fog %.2f wind %.2f snow %.2f wet %.2f grip x%.2f"),
                           *GetWeatherName(Weather), FMath::Max(WeatherEndTime - Now(), 0.0), RainAmount, FogAmount,
                           WindAmount, SnowAmount, Wetness, GripFactor);
}

void UWeatherSubsystem::ConsoleWeatherSet(const TArray<FString>& Words, UWorld* World)
{
    if (Words.Num() == 0)
        return;
    const FString Word = Words[0].ToLower();
    // Any word not matched below, a misspelt one included, means clear weather. Only the beginning
    // is compared, so "rainy" works as well as "rain".
    EWeatherType Type = EWeatherType::Clear;
    if (Word.StartsWith(TEXT("rain")))
        Type = EWeatherType::Rain;
    else if (Word.StartsWith(TEXT("fog")))
        Type = EWeatherType::Fog;
    else if (Word.StartsWith(TEXT("wind")) || Word.StartsWith(TEXT("high")))
        Type = EWeatherType::HighWind;
    else if (Word.StartsWith(TEXT("snow")))
    {
        // Winter has to be forced along with the snow, or RunSpells would clear it on the next
        // tick. Choosing another weather here afterwards does not lift the override.
        UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(EGameSeason::Winter));
        Type = EWeatherType::Snow;
    }
    else if (Word.StartsWith(TEXT("storm")))
        Type = EWeatherType::Storm;
    if (UWeatherSubsystem* Weather = Get(World))
        Weather->SetWeather(Type, true);
}

void UWeatherSubsystem::ConsoleWeatherSnow(const TArray<FString>& Words, UWorld* World)
{
    // The season comes first for the same reason as in ConsoleWeatherSet; any words after the
    // command are ignored.
    UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(EGameSeason::Winter));
    if (UWeatherSubsystem* Weather = Get(World))
        Weather->SetWeather(EWeatherType::Snow, true);
}

void UWeatherSubsystem::ConsoleWeatherStatus(const TArray<FString>& Words, UWorld* World)
{
    if (const UWeatherSubsystem* Weather = Get(World))
        UE_LOG(LogKelpmoor, Display, TEXT("%s"), *Weather->GetStatusLine());
}
