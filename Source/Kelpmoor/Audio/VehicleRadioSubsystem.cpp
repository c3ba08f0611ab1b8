/*
 * Plays the radio in the player's van, from choosing a station to fading one track into another.
 * Tick follows the van, the region and the track's elapsed time, and asks for a new track when one
 * is due. StartTrack turns the dial position into a station that has music, draws from its
 * shuffled queue and begins an async load, and OnTrackLoaded then builds the audio component and
 * fades it in. LoadGeneration ties each callback to its request, so a cancelled load cannot start
 * playing. The controls change the state, copy it to the user settings and leave the disk write to
 * a short delay in Tick.
 */
#include "Kelpmoor/Audio/VehicleRadioSubsystem.h"

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Audio/SoundClass.h"
#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/AssetRegistry.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/StreamableManager.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/RadioChatterSubsystem.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Audio/VehicleRadioSettings.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

#include <cmath>
#include <cstdlib>

#define LOCTEXT_NAMESPACE "VehicleRadio"

KP_IMPLEMENT_CLASS(UVehicleRadioSubsystem)

namespace
{
const UVehicleRadioSettings* RadioSettings()
{
    return GetDefault<UVehicleRadioSettings>();
}

// A track's usable seconds from where it starts: to its trim when that lies inside the sound, else to the
// sound's end; never below a second.
float PlayLength(const FRadioTrackEntry& Track, float SoundSeconds)
{
    // With a start of 10 s and a sound of 120 s, a trim at 90 gives 80 s, while a trim of 0 or 150
    // is passed over and gives 110 s.
    const float End = Track.EndSeconds > 0.f && Track.EndSeconds < SoundSeconds ? Track.EndSeconds : SoundSeconds;
    return FMath::Max(End - Track.StartSeconds, 1.f);
}
} // namespace

UVehicleRadioSubsystem* UVehicleRadioSubsystem::FindInWorld(const UWorld* World)
{
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<UVehicleRadioSubsystem>() : nullptr;
}

UVehicleRadioSubsystem* UVehicleRadioSubsystem::Get(const UObject* WorldContext)
{
    return WorldContext ? FindInWorld(WorldContext->GetWorld()) : nullptr;
}

void UVehicleRadioSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // The list must exist before the restore, which looks the saved station id up in it.
    RebuildStations();
    RestoreFromSettings();
    // The class default object is not a running radio and stays inactive.
    bActive = !HasAnyFlags(RF_ClassDefaultObject);
}

void UVehicleRadioSubsystem::Deinitialize()
{
    bActive = false;
    // A delayed save is written now, as no later tick will do it.
    if (bSavePending)
    {
        bSavePending = false;
        if (USorvoGameUserSettings* User = USorvoGameUserSettings::Get()) User->SaveSettings();
    }
    StopAll();
    Super::Deinitialize();
}

// ---- Catalogue ---------------------------------------------------------------------------------------------

void UVehicleRadioSubsystem::RebuildStations()
{
    // Builds the list anew, so the shuffled queues and last-track marks of the old entries are
    // lost.
    const UVehicleRadioSettings* Settings = RadioSettings();
    Stations.Empty();
    IAssetRegistry& Registry = IAssetRegistry::Get();
    for (const FRadioStationDefinition& Definition : Settings->Stations)
    {
        // Added before any test can skip it, so a station's index equals its place on the dial
        // even when it has no tracks. The reference holds because the array does not grow again
        // until the next round.
        FRadioStationRuntime& Station = Stations.AddDefaulted_GetRef();
        Station.Definition = Definition;
        // A relay owns no tracks; ResolveStationIndex finds it a station to borrow from.
        if (Definition.bFollowsRegion || Definition.MusicFolder.IsEmpty()) continue;
        // The scan comes first so that the query below can see assets the registry had not yet
        // found.
        Registry.ScanPathsSynchronous({Definition.MusicFolder});
        TArray<FAssetData> Assets;
        Registry.GetAssetsByPath(FName(*Definition.MusicFolder), Assets, true);
        // Sorting by name keeps track indices independent of the order in which the registry
        // returns assets.
        Assets.StableSort([](const FAssetData& A, const FAssetData& B) { return A.AssetName.LexicalLess(B.AssetName); });
        for (const FAssetData& Asset : Assets)
        {
            // The folder may also hold assets that are not sounds, or whose class cannot be found.
            if (!Asset.GetClass() || !Asset.GetClass()->IsChildOf(USoundBase::StaticClass())) continue;
            Station.Tracks.Add(FRadioTrackEntry::Make(Asset.GetSoftObjectPath(), Settings->Tracks, Settings->DefaultTrackGainDb));
        }
    }
}

// Maps the dial position to the station whose tracks are played, or -1 when there is no music. An
// ordinary station stands for itself. A relay takes the first station in dial order that has the
// region's theme and some tracks; other relays are passed over, so it can never resolve to itself.
int32 UVehicleRadioSubsystem::ResolveStationIndex() const
{
    if (!Stations.IsValidIndex(StationIndex)) return -1;
    const FRadioStationRuntime& Tuned = Stations[StationIndex];
    if (!Tuned.Definition.bFollowsRegion) return Tuned.Tracks.Num() > 0 ? StationIndex : -1;
    for (int32 Index = 0; Index < Stations.Num(); ++Index)
    {
        const FRadioStationRuntime& Station = Stations[Index];
        if (!Station.Definition.bFollowsRegion && Station.Definition.Theme == CurrentRegionTheme && Station.Tracks.Num() > 0)
            return Index;
    }
    return -1;
}

// Draws from a shuffled queue that is refilled only when empty, so the station's tracks all get a
// turn before the next round. The theme is a preference, not a condition: a station with tracks
// always yields one.
int32 UVehicleRadioSubsystem::PickNextTrack(int32 StationIdx, ERadioTheme Theme)
{
    if (!Stations.IsValidIndex(StationIdx)) return -1;
    FRadioStationRuntime& Station = Stations[StationIdx];
    const int32 Count = Station.Tracks.Num();
    if (Count == 0) return -1;
    TArray<int32>& Bag = Station.TrackQueue;
    if (Bag.IsEmpty())
    {
        for (int32 Index = 0; Index < Count; ++Index) Bag.Add(Index);
        // Fisher-Yates shuffle: each place from the end down swaps with a random one at or below
        // it.
        for (int32 I = Count - 1; I >= 1; --I)
        {
            const float Random = float(FMath::Rand()) / 32767.f;
            // For I = 4, a Random of 0.5 gives 2. A Random of exactly 1 would give 5, one past the
            // range, and Min brings it back to 4.
            const int32 J = FMath::Min(int32(Random * float(I + 1)), I);
            if (I != J) Swap(Bag[I], Bag[J]);
        }
    }
    // Prevents the same track twice running, which could otherwise happen just after a refill. The
    // last entry left must be allowed, or a station with a single track could not repeat it.
    auto Allowed = [&](int32 Track) { return Track != Station.LastTrackIndex || Bag.Num() == 1; };
    auto Suits = [&](int32 Track)
    {
        // On a station of the wanted theme every track suits; elsewhere the track itself must list
        // the theme.
        return Station.Definition.Theme == Theme ||
               (Station.Tracks.IsValidIndex(Track) && Station.Tracks[Track].AlsoSuits.Contains(Theme));
    };
    // The theme gives way before the no-repeat rule. With a queue of 2, 0, 3 and track 2 played
    // last, track 3 is taken if it suits and 0 does not; if neither suits, 0 is taken.
    int32 Pick = Bag.IndexOfByPredicate([&](int32 Track) { return Allowed(Track) && Suits(Track); });
    if (Pick == INDEX_NONE) Pick = Bag.IndexOfByPredicate(Allowed);
    if (Pick == INDEX_NONE) Pick = 0;
    const int32 Track = Bag[Pick];
    Bag.RemoveAt(Pick);
    Station.LastTrackIndex = Track;
    return Track;
}

void UVehicleRadioSubsystem::UpdateRegionTheme()
{
    const UVehicleRadioSettings* Settings = RadioSettings();
    const ERadioTheme Previous = CurrentRegionTheme;
    // A forced theme outranks the region's own, and a region without an entry gets the default.
    if (bForcedTheme) CurrentRegionTheme = ForcedTheme;
    else if (const ERadioTheme* Theme = Settings->RegionThemes.Find(CurrentRegionId)) CurrentRegionTheme = *Theme;
    else CurrentRegionTheme = Settings->DefaultRegionTheme;
    ++ChangeCounter;
    // Moving between two regions of the same theme leaves the music alone.
    if (CurrentRegionTheme != Previous) RequestRegionRetune();
}

FText UVehicleRadioSubsystem::ThemeText(ERadioTheme Theme)
{
    switch (Theme)
    {
    case ERadioTheme::Corporate: return LOCTEXT("ThemeCorporate", "Corporate");
    case ERadioTheme::Country: return LOCTEXT("ThemeCountry", "Country");
    case ERadioTheme::Industrial: return LOCTEXT("ThemeIndustrial", "Industrial");
    case ERadioTheme::Rock: return LOCTEXT("ThemeRock", "Rock");
    case ERadioTheme::Urban: return LOCTEXT("ThemeUrban", "Urban");
    default: return FText::GetEmpty();
    }
}

// Loads every track synchronously to test it, so it can stall the game while it runs. Returns the
// number of tracks that failed.
int32 UVehicleRadioSubsystem::AuditTracks()
{
    int32 Failed = 0;
    int32 Total = 0;
    for (const FRadioStationRuntime& Station : Stations)
    {
        // Relays have no tracks of their own; the ones they borrow are counted under their owner.
        if (Station.Definition.bFollowsRegion) continue;
        for (const FRadioTrackEntry& Track : Station.Tracks)
        {
            ++Total;
            // The cast makes a missing asset and one of the wrong type fail alike.
            USoundBase* Sound = Cast<USoundBase>(Track.AssetPath.TryLoad());
            if (!Sound)
            {
                ++Failed;
                UE_LOG(LogKelpmoor, Warning, TEXT("Radio.Audit: %s: %s does not load as a sound"),
                       *Station.Definition.DisplayName.ToString(), *Track.AssetPath.ToString());
                continue;
            }
            FString Themes;
            for (ERadioTheme Theme : Track.AlsoSuits)
                Themes += (Themes.IsEmpty() ? FString() : FString(TEXT("/"))) + ThemeText(Theme).ToString();
            UE_LOG(LogKelpmoor, Display, TEXT("Radio.Audit: %s: %s  %.1f s  gain %.3f  from %.1f s to %.1f s  also %s"),
                   *Station.Definition.DisplayName.ToString(), *Track.AssetName.ToString(), Sound->GetDuration(), Track.Gain,
                   Track.StartSeconds, Track.EndSeconds, Themes.IsEmpty() ? TEXT("-") : *Themes);
        }
    }
    // A sound class that does not load is logged but not added to the returned count; an empty
    // path is accepted.
    const TSoftObjectPtr<USoundClass>& ClassPath = RadioSettings()->RadioSoundClass;
    if (!ClassPath.IsNull() && !ClassPath.LoadSynchronous())
        UE_LOG(LogKelpmoor, Warning, TEXT("Radio.Audit: the radio's sound class %s does not load"), *ClassPath.ToString());
    UE_LOG(LogKelpmoor, Display, TEXT("Radio.Audit: %d tracks, %d failed to load"), Total, Failed);
    return Failed;
}

// Pins the theme to the one named by Word. An empty or unknown word ends the forcing and returns
// to the region's theme.
void UVehicleRadioSubsystem::SetForcedTheme(const FString& Word)
{
    const UEnum* Themes = StaticEnum<ERadioTheme>();
    const int64 Value = Word.IsEmpty() ? INDEX_NONE : Themes->GetValueByNameString(Word);
    if (Value != INDEX_NONE && Value >= 0 && Value < int64(Themes->NumEnums()))
    {
        bForcedTheme = true;
        ForcedTheme = ERadioTheme(Value);
    }
    else
    {
        bForcedTheme = false;
        ForcedTheme = ERadioTheme::Country;
    }
    // Puts the last retune far enough back that the minimum gap, 25 s by default, cannot delay
    // this change. It has to precede the update, which may request the retune at once.
    LastRetuneSeconds = -1000.0;
    UpdateRegionTheme();
    UE_LOG(LogKelpmoor, Display, TEXT("Radio.Region: %s (theme %s)"), bForcedTheme ? TEXT("forced") : TEXT("following the region"),
           *ThemeText(CurrentRegionTheme).ToString());
}

// ---- The tick ------------------------------------------------------------------------------------------------

ASorvoVanPawn* UVehicleRadioSubsystem::FindPlayerVan() const
{
    // Looks at the first local player only, and gives null while that player controls something
    // other than a van.
    const UGameInstance* Instance = GetGameInstance();
    const APlayerController* Controller = Instance ? Instance->GetFirstLocalPlayerController() : nullptr;
    return Controller ? Cast<ASorvoVanPawn>(Controller->GetPawn()) : nullptr;
}

// The order matters: saving comes before the early returns so that it also happens with the radio
// off, and the region is settled before a track is chosen for it.
void UVehicleRadioSubsystem::Tick(float)
{
    const UVehicleRadioSettings* Settings = RadioSettings();
    const double Now = FPlatformTime::Seconds();
    // Time is taken from the platform clock, not from the tick's argument. The first tick has no
    // earlier time to compare with and counts 0; a stall of 5 s counts as 1, so it cannot settle a
    // region or use up a track in one step.
    const float Dt = bTickedOnce ? float(FMath::Clamp(Now - LastTickSeconds, 0.0, 1.0)) : 0.f;
    bTickedOnce = true;
    LastTickSeconds = Now;

    if (bSavePending && Now >= SaveDueSeconds)
    {
        bSavePending = false;
        if (USorvoGameUserSettings* User = USorvoGameUserSettings::Get()) User->SaveSettings();
    }

    ASorvoVanPawn* Pawn = FindPlayerVan();
    bool bNowInVehicle = false;
    const UWorld* KnownWorld = RadioWorld.Get();
    // The van is in another world than the one the radio last played in. The old components belong
    // to that world, so they are stopped, and the chatter binding and region are dropped to be
    // found again below.
    if (Pawn && Pawn->GetWorld() != KnownWorld)
    {
        StopAll();
        RadioWorld = Pawn->GetWorld();
        BoundChatter.Reset();
        bRegionKnown = false;
        PruneFading();
        NoPawnSeconds = 0.f;
        bNowInVehicle = true;
    }
    else
    {
        // The world has gone and there is no van in a new one, so what is left of the old sound is
        // stopped.
        if (!KnownWorld && (Current.IsValid() || !Fading.IsEmpty())) StopAll();
        PruneFading();
        if (Pawn)
        {
            NoPawnSeconds = 0.f;
            bNowInVehicle = true;
        }
        else
        {
            // A grace time for swapping vans and respawns.
            NoPawnSeconds += Dt;
            // The grace only prolongs an earlier stay in a van. A swap taking 0.5 s keeps the
            // music; after 0.75 s without a van the radio fades out.
            bNowInVehicle = bInVehicle && NoPawnSeconds < 0.75f;
        }
    }
    if (bNowInVehicle != bInVehicle)
    {
        bInVehicle = bNowInVehicle;
        ++ChangeCounter;
    }

    if (!bInVehicle || !bPoweredOn)
    {
        // Runs once per switch-off or exit, as both conditions are false afterwards. The pending
        // load counts too, or a track still loading would start in an empty van.
        if (Current.IsValid() || bLoadPending)
        {
            CancelPendingLoad();
            FadeOutCurrent(Settings->StationFadeSeconds);
            ++ChangeCounter;
        }
        return;
    }
    // During the grace time the current track plays on, but the steps below need a van and wait.
    if (!Pawn) return;

    // While no station has a single track, the folders are scanned again every 5 s. The restore
    // then finds the station by its id; choices not yet on disk survive it, because
    // MarkStateChanged has already put them in the settings object.
    if (Now >= NextRescanSeconds && !Stations.ContainsByPredicate([](const FRadioStationRuntime& S) { return S.Tracks.Num() > 0; }))
    {
        NextRescanSeconds = Now + 5.0;
        RebuildStations();
        RestoreFromSettings();
        ++ChangeCounter;
    }

    // Holds once per world: the binding is reset on a world change, and is tried again each tick
    // until the chatter subsystem exists.
    if (!BoundChatter.IsValid())
    {
        if (URadioChatterSubsystem* Chatter = Pawn->GetWorld()->GetSubsystem<URadioChatterSubsystem>())
        {
            Chatter->OnRadioLine.AddUniqueDynamic(this, &UVehicleRadioSubsystem::HandleChatterLine);
            BoundChatter = Chatter;
        }
    }

    const URegionSubsystem* Regions = GetGameInstance()->GetSubsystem<URegionSubsystem>();
    const FName RegionId = Regions ? Regions->GetCurrentRegionId() : NAME_None;
    // The first region seen in a world is adopted without the settling time. The theme is set
    // directly and not through UpdateRegionTheme, so no retune is requested; the first track is
    // simply chosen for it.
    if (!bRegionKnown)
    {
        bRegionKnown = true;
        CurrentRegionId = CandidateRegionId = RegionId;
        CandidateSeconds = 0.f;
        if (bForcedTheme) CurrentRegionTheme = ForcedTheme;
        else if (const ERadioTheme* Theme = Settings->RegionThemes.Find(RegionId)) CurrentRegionTheme = *Theme;
        else CurrentRegionTheme = Settings->DefaultRegionTheme;
        ++ChangeCounter;
    }
    else if (RegionId == CurrentRegionId)
    {
        // Coming back to the current region cancels a change that had begun to settle.
        CandidateRegionId = RegionId;
        CandidateSeconds = 0.f;
    }
    else
    {
        // Another region restarts the count. With 4 s to settle, 3 s in one region and then a step
        // into a third begins at zero again.
        if (RegionId != CandidateRegionId)
        {
            CandidateRegionId = RegionId;
            CandidateSeconds = 0.f;
        }
        CandidateSeconds += Dt;
        if (CandidateSeconds >= Settings->RegionSettleSeconds)
        {
            // Must be set before the update, which looks the theme up by this id.
            CurrentRegionId = RegionId;
            CandidateSeconds = 0.f;
            UpdateRegionTheme();
        }
    }

    // Takes up a retune that came too soon after the last one. The request checks everything again
    // and may find that it is no longer needed.
    if (bRetunePending && Now - LastRetuneSeconds >= Settings->MinSecondsBetweenRegionRetunes) RequestRegionRetune();

    if (const UAudioComponent* Playing = Current.Get(); Playing && Playing->IsPlaying())
    {
        TrackElapsedSeconds += Dt;
        UpdateMuffle(Pawn, false);
        const float Target = ComputeTargetVolume(Now);
        // Waits for the fade-in to end, since an adjustment would replace it, and ignores
        // differences too small to matter. Volume, ducking and muffling all reach the playing
        // track through here.
        if (Now >= VolumeHoldUntil && FMath::Abs(Target - LastAppliedVolume) > 0.004f)
        {
            Current->AdjustVolume(0.25f, Target, EAudioFaderCurve::Linear);
            LastAppliedVolume = Target;
        }
        // Starts the next track early enough to overlap: at 120 s of length and a 1.2 s crossfade,
        // from 118.8 s on. The pending flag stops the request from being repeated each tick while
        // the load runs.
        if (!bLoadPending && TrackPlayLength - Settings->TrackCrossfadeSeconds <= TrackElapsedSeconds)
            StartTrack(Settings->TrackCrossfadeSeconds, false);
        return;
    }
    // Nothing is playing, so a track is started once the wait set by an earlier failure is over.
    if (!bLoadPending && Now >= RetryAtSeconds) StartTrack(Settings->StationFadeSeconds, true);
}

// ---- Playback ------------------------------------------------------------------------------------------------

void UVehicleRadioSubsystem::StartTrack(float FadeSeconds, bool bFadeOutFirst)
{
    // With bFadeOutFirst the old track fades at once and there is silence until the load ends, as
    // when tuning. Without it the old track plays on and OnTrackLoaded fades it against the new
    // one.
    const double Now = FPlatformTime::Seconds();
    // Comes before the pick, so that a track still loading is back in its queue when the next is
    // drawn.
    CancelPendingLoad();
    if (bFadeOutFirst) FadeOutCurrent(FadeSeconds);
    const int32 Station = ResolveStationIndex();
    const int32 Track = Station >= 0 ? PickNextTrack(Station, CurrentRegionTheme) : -1;
    if (Station < 0 || Track < 0)
    {
        // No station has music for this position: the radio falls silent and looks again in 2 s.
        FadeOutCurrent(FadeSeconds);
        RetryAtSeconds = Now + 2.0;
        ++ChangeCounter;
        return;
    }
    // CancelPendingLoad needs these to put the track back if the load is given up.
    bLoadPending = true;
    PendingStationIndex = Station;
    PendingTrackIndex = Track;
    // The load may outlive the subsystem, hence the weak pointer. The generation is copied so that
    // the callback can be compared with the newest request.
    TWeakObjectPtr<UVehicleRadioSubsystem> WeakThis(this);
    const int32 Generation = LoadGeneration;
    PendingLoad = FStreamableManager::Get().RequestAsyncLoad(
        Stations[Station].Tracks[Track].AssetPath, [WeakThis, Generation, Station, Track, FadeSeconds]()
        {
            if (UVehicleRadioSubsystem* Radio = WeakThis.Get()) Radio->OnTrackLoaded(Generation, Station, Track, FadeSeconds);
        });
    if (PendingLoad)
    {
        ++ChangeCounter;
        return;
    }
    // No handle was returned, so no load is under way; the tick may try again after a second.
    bLoadPending = false;
    RetryAtSeconds = Now + 1.0;
    ++ChangeCounter;
}

void UVehicleRadioSubsystem::OnTrackLoaded(int32 Generation, int32 Station, int32 Track, float FadeSeconds)
{
    // A newer request or a cancel has raised the number since. If this load carries 7 and a skip
    // made it 8, the result is dropped without touching the newer load's state.
    if (Generation != LoadGeneration) return;
    const double Now = FPlatformTime::Seconds();
    // Has to be read before the handle is reset below.
    UObject* Loaded = PendingLoad ? PendingLoad->GetLoadedAsset() : nullptr;
    bLoadPending = false;
    PendingStationIndex = PendingTrackIndex = -1;
    PendingLoad.reset();
    UWorld* World = RadioWorld.Get();
    USoundBase* Sound = Cast<USoundBase>(Loaded);
    // The world may have gone and the station list may have changed during the load, so both are
    // checked again before use.
    if (!World || !Stations.IsValidIndex(Station) || !Stations[Station].Tracks.IsValidIndex(Track) || !Sound)
    {
        RetryAtSeconds = Now + 1.0;
        return;
    }
    const FRadioTrackEntry& Tuned = Stations[Station].Tracks[Track];
    UAudioComponent* Component = UGameplayStatics::CreateSound2D(World, Sound, 1.f, 1.f, Tuned.StartSeconds, nullptr, false, false);
    if (!Component)
    {
        RetryAtSeconds = Now + 30.0;
        return;
    }
    // Loaded on first need and kept for the tracks that follow; without a path it stays null.
    if (!RadioClass)
    {
        const TSoftObjectPtr<USoundClass>& ClassPath = RadioSettings()->RadioSoundClass;
        RadioClass = ClassPath.IsNull() ? nullptr : ClassPath.LoadSynchronous();
    }
    Component->bIsUISound = true;
    Component->SoundClassOverride = RadioClass;
    const float Fade = FMath::Max(FadeSeconds, 0.05f);
    // Must run before Current is overwritten, or the old component would play on with nothing to
    // fade it. After an early fade-out Current is already empty and this does nothing.
    FadeOutCurrent(Fade);
    Current = Component;
    CurrentSound = Sound;
    TrackGain = Tuned.Gain;
    PlayingStationIndex = Station;
    PlayingTrackIndex = Track;
    TrackElapsedSeconds = 0.f;
    TrackPlayLength = PlayLength(Tuned, Sound->GetDuration());
    // Forced because a new component has no filter set, even when bMuffled itself does not change.
    // It also has to precede the volume, which depends on that flag.
    UpdateMuffle(FindPlayerVan(), true);
    const float Target = ComputeTargetVolume(Now);
    LastAppliedVolume = Target;
    // Keeps Tick from adjusting the volume until the fade-in is complete.
    VolumeHoldUntil = Now + Fade;
    Component->FadeIn(Fade, Target, Tuned.StartSeconds, EAudioFaderCurve::Linear);
    ++ChangeCounter;
}

void UVehicleRadioSubsystem::FadeOutCurrent(float Seconds)
{
    // A playing component is moved to Fading, where PruneFading destroys it once it is silent; one
    // that has stopped is destroyed here.
    if (Current.IsValid())
    {
        if (Current->IsPlaying())
        {
            Current->FadeOut(FMath::Max(Seconds, 0.05f), 0.f, EAudioFaderCurve::Linear);
            Fading.Add(Current);
        }
        else
        {
            Current->DestroyComponent();
        }
    }
    // Cleared at once, though the sound may still be fading: from here on the radio counts as off
    // the air.
    Current.Reset();
    CurrentSound = nullptr;
    PlayingStationIndex = PlayingTrackIndex = -1;
}

void UVehicleRadioSubsystem::CancelPendingLoad()
{
    // Raised even with no load pending, so a callback already on its way is ignored as well.
    ++LoadGeneration;
    if (PendingLoad)
    {
        PendingLoad->CancelHandle();
        PendingLoad->ReleaseHandle();
        PendingLoad.reset();
    }
    // The track was never heard, so it goes back into the queue, unless it is there already. It
    // remains the station's last track, so the next pick prefers another when there is one.
    if (bLoadPending && Stations.IsValidIndex(PendingStationIndex))
    {
        TArray<int32>& Bag = Stations[PendingStationIndex].TrackQueue;
        if (!Bag.Contains(PendingTrackIndex)) Bag.Add(PendingTrackIndex);
    }
    bLoadPending = false;
    PendingStationIndex = PendingTrackIndex = -1;
}

// Stops everything without a fade, for a world change or shutdown, when no later tick can be
// relied on to finish one.
void UVehicleRadioSubsystem::StopAll()
{
    CancelPendingLoad();
    if (Current.IsValid())
    {
        Current->Stop();
        Current->DestroyComponent();
    }
    for (const TWeakObjectPtr<UAudioComponent>& Weak : Fading)
    {
        UAudioComponent* Component = Weak.Get();
        if (!Component) continue;
        Component->Stop();
        Component->DestroyComponent();
    }
    Fading.Empty();
    Current.Reset();
    CurrentSound = nullptr;
    PlayingStationIndex = PlayingTrackIndex = -1;
}

void UVehicleRadioSubsystem::PruneFading()
{
    // Runs backwards because RemoveAtSwap fills the gap with the last entry, which has then
    // already been checked. Entries whose component is gone are removed too.
    for (int32 Index = Fading.Num() - 1; Index >= 0; --Index)
    {
        UAudioComponent* Component = Fading[Index].Get();
        if (Component && Component->IsPlaying()) continue;
        if (Component) Component->DestroyComponent();
        Fading.RemoveAtSwap(Index);
    }
}

float UVehicleRadioSubsystem::ComputeTargetVolume(double Now) const
{
    const UVehicleRadioSettings* Settings = RadioSettings();
    // The player's volume counts twice, so the lower part of its range is finer: at 0.5 with a
    // base of 0.8 the result is 0.2 before the track's gain. Ducking at 0.45 and the outside level
    // of 0.85 would bring that to about 0.077.
    float Target = Volume * Settings->BaseVolume * Volume * TrackGain;
    if (Now < DuckUntilSeconds) Target *= Settings->ChatterDuckVolume;
    if (bMuffled) Target *= Settings->OutsideCabVolume;
    return Target;
}

void UVehicleRadioSubsystem::UpdateMuffle(const ASorvoVanPawn* Pawn, bool bForce)
{
    const UVehicleRadioSettings* Settings = RadioSettings();
    // Without a van the sound is left clear; muffling needs a van seen from outside.
    const bool bNow = Settings->bMuffleOutsideCab && Pawn && !Pawn->IsFirstPersonView();
    if (!bForce && bNow == bMuffled) return;
    bMuffled = bNow;
    // The flag is kept even with nothing playing, so that the volume worked out for the next track
    // is right.
    if (!Current.IsValid()) return;
    Current->SetLowPassFilterEnabled(bMuffled);
    // 20000 Hz is about the upper limit of hearing, so the open setting takes away nothing
    // audible.
    Current->SetLowPassFilterFrequency(bMuffled ? Settings->OutsideCabLowPassHz : 20000.f);
}

void UVehicleRadioSubsystem::RequestRegionRetune()
{
    // Cleared first and set again only at the end, so a request that proves needless does not
    // linger.
    bRetunePending = false;
    if (!bPoweredOn || !bInVehicle) return;
    const int32 Station = ResolveStationIndex();
    // The same station would go on playing, so a change is worth it only if the current track does
    // not fit the new theme and another one does. A relay usually resolves to a different station
    // here and skips these checks.
    if (Station == PlayingStationIndex)
    {
        // Also covers both indices being -1, when there is nothing to retune.
        if (!Stations.IsValidIndex(Station) || !Stations[Station].Tracks.IsValidIndex(PlayingTrackIndex) || !Current.IsValid())
            return;
        const FRadioStationRuntime& Playing = Stations[Station];
        if (Playing.Definition.Theme == CurrentRegionTheme) return;
        if (Playing.Tracks[PlayingTrackIndex].AlsoSuits.Contains(CurrentRegionTheme)) return;
        bool bOtherSuits = false;
        for (int32 Index = 0; Index < Playing.Tracks.Num(); ++Index)
            bOtherSuits |= Index != PlayingTrackIndex && Playing.Tracks[Index].AlsoSuits.Contains(CurrentRegionTheme);
        if (!bOtherSuits) return;
    }
    const double Now = FPlatformTime::Seconds();
    // With a gap of 25 s and the last retune at 100 s, a change at 110 s is put off, and Tick asks
    // again from 125 s.
    if (Now - LastRetuneSeconds >= RadioSettings()->MinSecondsBetweenRegionRetunes)
    {
        LastRetuneSeconds = Now;
        StartTrack(RadioSettings()->RegionFadeSeconds, false);
    }
    else
    {
        bRetunePending = true;
    }
}

// ---- Controls ------------------------------------------------------------------------------------------------

void UVehicleRadioSubsystem::SetPower(bool bOn)
{
    if (bOn == bPoweredOn) return;
    bPoweredOn = bOn;
    // Tick does the actual starting and fading; clearing the wait lets it start a track at once
    // when the power comes on.
    RetryAtSeconds = 0.0;
    PlayTuneSound();
    MarkStateChanged(true);
}

void UVehicleRadioSubsystem::TogglePower()
{
    SetPower(!bPoweredOn);
}

void UVehicleRadioSubsystem::SetStationIndex(int32 NewIndex)
{
    const int32 Count = Stations.Num();
    if (Count == 0) return;
    // The remainder of a negative number is negative in C++, so Count is added before the second
    // one. With six stations, -1 becomes 5 and 6 becomes 0.
    const int32 Wrapped = ((NewIndex % Count) + Count) % Count;
    if (Wrapped == StationIndex) return;
    StationIndex = Wrapped;
    PlayTuneSound();
    // With the radio off or no van, only the choice is stored, and Tick starts the station later.
    if (bPoweredOn && bInVehicle)
    {
        RetryAtSeconds = 0.0;
        StartTrack(RadioSettings()->StationFadeSeconds, true);
    }
    MarkStateChanged(true);
}

void UVehicleRadioSubsystem::NextStation()
{
    SetStationIndex(StationIndex + 1);
}

void UVehicleRadioSubsystem::PreviousStation()
{
    SetStationIndex(StationIndex - 1);
}

void UVehicleRadioSubsystem::SkipTrack()
{
    if (!bPoweredOn || !bInVehicle) return;
    // Ends any wait left by an earlier failure, so a player's request is not held up by it.
    RetryAtSeconds = 0.0;
    StartTrack(RadioSettings()->StationFadeSeconds, true);
}

void UVehicleRadioSubsystem::SetVolume(float NewVolume)
{
    const float Clamped = FMath::Clamp(NewVolume, 0.f, 1.f);
    // An unchanged volume, such as another step up at full, causes no save.
    if (FMath::Abs(Clamped - Volume) <= 1e-8f) return;
    Volume = Clamped;
    MarkStateChanged(true);
}

void UVehicleRadioSubsystem::NudgeVolume(float Delta)
{
    SetVolume(FMath::Clamp(Volume + Delta, 0.f, 1.f));
}

void UVehicleRadioSubsystem::HandleChatterLine(const FString&, const FString&, float ShowSeconds)
{
    // A line shown for 4 s ducks the music for 4.5 s. Tick sees the time pass and brings the level
    // back.
    DuckUntilSeconds = FPlatformTime::Seconds() + ShowSeconds + 0.5;
}

void UVehicleRadioSubsystem::MarkStateChanged(bool bPersist)
{
    ++ChangeCounter;
    USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    if (!bPersist || !User) return;
    // Written to the settings object at once; only the file is delayed.
    User->RadioStationId = Stations.IsValidIndex(StationIndex) ? Stations[StationIndex].Definition.StationId : NAME_None;
    User->bRadioOn = bPoweredOn;
    User->RadioVolume = Volume;
    bSavePending = true;
    // Each change moves the time on, so a run of volume steps ends in one write, 1.5 s after the
    // last.
    SaveDueSeconds = FPlatformTime::Seconds() + 1.5;
}

void UVehicleRadioSubsystem::RestoreFromSettings()
{
    // Sets the fields directly and not through the controls, so restoring neither clicks nor
    // schedules a save.
    FName Wanted = RadioSettings()->DefaultStationId;
    if (const USorvoGameUserSettings* User = USorvoGameUserSettings::Get())
    {
        bPoweredOn = User->bRadioOn;
        Volume = FMath::Clamp(User->RadioVolume, 0.f, 1.f);
        // The player's station outranks the design's default.
        if (!User->RadioStationId.IsNone()) Wanted = User->RadioStationId;
    }
    else
    {
        bPoweredOn = true;
        Volume = 0.8f;
    }
    const int32 Found = Stations.IndexOfByPredicate([Wanted](const FRadioStationRuntime& S) { return S.Definition.StationId == Wanted; });
    // An unknown id falls back to the first station. The index is 0 even when the list is empty,
    // which is why readers check it first.
    StationIndex = Found != INDEX_NONE ? Found : 0;
}

void UVehicleRadioSubsystem::PlayTuneSound()
{
    UWorld* World = RadioWorld.Get();
    // RadioWorld is set by Tick when it first sees a van, so there is no click before that.
    if (!World || !bInVehicle) return;
    const UVehicleRadioSettings* Settings = RadioSettings();
    USoundBase* Sound = Settings->TuneSound.IsNull() ? nullptr : Settings->TuneSound.LoadSynchronous();
    if (Sound) UGameplayStatics::PlaySound2D(World, Sound, Settings->TuneSoundVolume, 1.f, 0.f, nullptr, nullptr, true);
}

// ---- Queries -------------------------------------------------------------------------------------------------

bool UVehicleRadioSubsystem::IsOnAir() const
{
    // A track that is fading out does not count, as Current no longer refers to it.
    return bPoweredOn && Current.IsValid() && Current->IsPlaying();
}

FText UVehicleRadioSubsystem::GetStationName() const
{
    return Stations.IsValidIndex(StationIndex) ? Stations[StationIndex].Definition.DisplayName : FText::GetEmpty();
}

FText UVehicleRadioSubsystem::GetStationTagline() const
{
    return Stations.IsValidIndex(StationIndex) ? Stations[StationIndex].Definition.Tagline : FText::GetEmpty();
}

FString UVehicleRadioSubsystem::GetStationFrequency() const
{
    return Stations.IsValidIndex(StationIndex) ? Stations[StationIndex].Definition.Frequency : FString();
}

FLinearColor UVehicleRadioSubsystem::GetStationAccent() const
{
    return Stations.IsValidIndex(StationIndex) ? Stations[StationIndex].Definition.AccentColor : FLinearColor(1, 1, 1, 1);
}

FText UVehicleRadioSubsystem::GetTrackTitle() const
{
    // Uses the playing station, not the one on the dial: on a relay the track belongs to another
    // station.
    if (!IsOnAir() || !Stations.IsValidIndex(PlayingStationIndex) ||
        !Stations[PlayingStationIndex].Tracks.IsValidIndex(PlayingTrackIndex))
        return FText::GetEmpty();
    return Stations[PlayingStationIndex].Tracks[PlayingTrackIndex].DisplayName;
}

FText UVehicleRadioSubsystem::GetStateText() const
{
    // The order decides: a radio that is off says so even when it has no music. The last text
    // covers loading, waiting to retry and being outside a van.
    if (!bPoweredOn) return LOCTEXT("StateOff", "RADIO OFF");
    if (ResolveStationIndex() == -1) return LOCTEXT("StateNoSignal", "NO SIGNAL");
    if (IsOnAir()) return LOCTEXT("StatePlaying", "NOW PLAYING");
    return LOCTEXT("StateTuning", "TUNING...");
}

FText UVehicleRadioSubsystem::GetRegionText() const
{
    const FRegionDefinition* Region = GetDefault<URegionSettings>()->FindRegion(CurrentRegionId);
    const FText RegionName = Region ? Region->DisplayName : LOCTEXT("RegionUnknown", "Out of town");
    const int32 Resolved = ResolveStationIndex();
    // Only a relay that has found a station names it, as in "Out of town  -  relaying ..."; all
    // other cases show the theme.
    if (Stations.IsValidIndex(StationIndex) && Stations[StationIndex].Definition.bFollowsRegion && Resolved >= 0)
        return FText::Format(LOCTEXT("RegionRelay", "{0}  -  relaying {1}"), RegionName, Stations[Resolved].Definition.DisplayName);
    return FText::Format(LOCTEXT("RegionTheme", "{0}  -  {1} territory"), RegionName, ThemeText(CurrentRegionTheme));
}

TArray<FString> UVehicleRadioSubsystem::GetStatusLines() const
{
    // First a line on the current state, then one per station with its track count, where a relay
    // shows 0.
    TArray<FString> Lines;
    const FText Title = GetTrackTitle();
    Lines.Add(FString::Printf(TEXT("Radio: %s -- %s (%s), %s, volume %d%%, %s"), *GetStateText().ToString(),
                              *GetStationName().ToString(), *GetStationFrequency(),
                              Title.IsEmpty() ? TEXT("-") : *Title.ToString(), int32(FMath::RoundToInt(Volume * 100.f)),
                              *GetRegionText().ToString()));
    for (const FRadioStationRuntime& Station : Stations)
        Lines.Add(FString::Printf(TEXT("  %s: %d tracks"), *Station.Definition.DisplayName.ToString(), Station.Tracks.Num()));
    return Lines;
}

#undef LOCTEXT_NAMESPACE
