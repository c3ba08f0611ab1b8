#pragma once
// The in-cab radio of the player's van. It builds its stations from the music folders, notices whether the
// local player is driving the van, keeps a track of the resolved station playing with fades and
// crossfades, follows the region's theme, ducks under the mentor's voice, is muffled when the camera is
// outside the cab, answers the keys, the radio screen and the radio face, keeps power, station and volume
// in the player's settings and offers the texts the radio's displays show. It lives with the game instance
// and ticks every frame on the monotonic clock (a few comparisons unless something changes).
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Engine/Framework/TickableGameObject.h"
#include "Kelpmoor/Types/RadioRecords.h"

class ASorvoVanPawn;
class UAudioComponent;
class URadioChatterSubsystem;
class USoundBase;
class USoundClass;
class UWorld;
struct FStreamableHandle;

class UVehicleRadioSubsystem : public UGameInstanceSubsystem, public FTickableGameObject
{
    KP_CLASS(UVehicleRadioSubsystem, UGameInstanceSubsystem)

public:
    // The radio of the world's game instance, or null.
    static UVehicleRadioSubsystem* FindInWorld(const UWorld* World);
    static UVehicleRadioSubsystem* Get(const UObject* WorldContext);

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;
    void Tick(float DeltaTime) override;
    bool IsTickable() const override { return bActive; }
    bool IsTickableWhenPaused() const override { return true; }

    // ---- Catalogue and themes ----
    // Builds the stations from the settings' dial and their music folders.
    void RebuildStations();
    // The station whose tracks play now (the tuned one, or the one the local station relays), or -1.
    int32 ResolveStationIndex() const;
    // The next track of a station for the theme: its shuffle bag round by round, never the last track
    // again (unless it is the only one), tracks that suit the theme first; -1 without tracks.
    int32 PickNextTrack(int32 Station, ERadioTheme Theme);
    // The theme of the current region (or the forced one); asks for a retune when it changed.
    void UpdateRegionTheme();
    static FText ThemeText(ERadioTheme Theme);
    // Loads every track and logs its length, gain, trims and themes; the number that failed to load.
    int32 AuditTracks();
    // "Radio.Region <theme|off>": pretend the van is in a region of that theme.
    void SetForcedTheme(const FString& Word);

    // ---- Controls ----
    void SetPower(bool bOn);
    void TogglePower();
    void SetStationIndex(int32 NewIndex);
    void NextStation();
    void PreviousStation();
    void SkipTrack();
    void SetVolume(float NewVolume);
    void NudgeVolume(float Delta);

    // ---- Queries ----
    bool IsPoweredOn() const { return bPoweredOn; }
    bool IsInVehicle() const { return bInVehicle; }
    float GetVolume() const { return Volume; }
    int32 GetStationIndex() const { return StationIndex; }
    int32 GetStationCount() const { return Stations.Num(); }
    ERadioTheme GetRegionTheme() const { return CurrentRegionTheme; }
    bool IsOnAir() const;
    FText GetStationName() const;
    FText GetStationTagline() const;
    FString GetStationFrequency() const;
    FLinearColor GetStationAccent() const;
    FText GetTrackTitle() const;
    // "RADIO OFF", "NO SIGNAL", "NOW PLAYING" or "TUNING...".
    FText GetStateText() const;
    // "<region>  -  relaying <station>" or "<region>  -  <theme> territory".
    FText GetRegionText() const;
    // The "Radio.Status" report: the state line, then one line a station with its number of tracks.
    TArray<FString> GetStatusLines() const;
    const TArray<FRadioStationRuntime>& GetStations() const { return Stations; }
    int32 GetChangeCounter() const { return ChangeCounter; }

    // Power, volume and station from the player's settings (the default station when they name none).
    void RestoreFromSettings();

    // The mentor speaks: the music ducks until 0.5 s after his line has gone.
    void HandleChatterLine(const FString& Speaker, const FString& Line, float ShowSeconds);

    // ---- The playing and fading tracks (weak: a world that goes takes its components with it) ----
    TWeakObjectPtr<UAudioComponent> Current;
    TArray<TWeakObjectPtr<UAudioComponent>> Fading;
    USoundBase* CurrentSound = nullptr;
    USoundClass* RadioClass = nullptr;

    // ---- State (times in seconds of the monotonic clock) ----
    TArray<FRadioStationRuntime> Stations;
    int32 StationIndex = 0;
    bool bPoweredOn = true;
    float Volume = 0.8f;
    int32 PlayingStationIndex = -1;
    int32 PlayingTrackIndex = -1;
    float TrackElapsedSeconds = 0.f;
    float TrackPlayLength = 0.f;
    float TrackGain = 1.f;
    float LastAppliedVolume = -1.f;
    double VolumeHoldUntil = 0.0;
    bool bMuffled = false;
    TSharedPtr<FStreamableHandle> PendingLoad;
    int32 LoadGeneration = 0;
    bool bLoadPending = false;
    int32 PendingStationIndex = -1;
    int32 PendingTrackIndex = -1;
    double RetryAtSeconds = 0.0;
    double NextRescanSeconds = 0.0;
    FName CurrentRegionId;
    FName CandidateRegionId;
    float CandidateSeconds = 0.f;
    bool bRegionKnown = false;
    ERadioTheme CurrentRegionTheme = ERadioTheme::Country;
    double LastRetuneSeconds = -1000.0;
    bool bRetunePending = false;
    bool bForcedTheme = false;
    ERadioTheme ForcedTheme = ERadioTheme::Country;
    TWeakObjectPtr<UWorld> RadioWorld;
    TWeakObjectPtr<URadioChatterSubsystem> BoundChatter;
    bool bInVehicle = false;
    float NoPawnSeconds = 0.f;
    double DuckUntilSeconds = 0.0;
    double LastTickSeconds = 0.0;
    bool bTickedOnce = false;
    int32 ChangeCounter = 0;
    bool bSavePending = false;
    double SaveDueSeconds = 0.0;
    bool bActive = false;

    // The volume the playing track is heading for: the listener's volume squared x base volume x track
    // gain, ducked under the mentor and muffled outside the cab.
    float ComputeTargetVolume(double Now) const;

protected:
    void StartTrack(float FadeSeconds, bool bFadeOutFirst);
    void OnTrackLoaded(int32 Generation, int32 Station, int32 Track, float FadeSeconds);
    void FadeOutCurrent(float Seconds);
    void CancelPendingLoad();
    void StopAll();
    void PruneFading();
    void UpdateMuffle(const ASorvoVanPawn* Pawn, bool bForce);
    void RequestRegionRetune();
    void MarkStateChanged(bool bPersist);
    void PlayTuneSound();
    ASorvoVanPawn* FindPlayerVan() const;
};
