#include "Kelpmoor/Audio/VehicleRadioSubsystem.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Audio/VehicleRadioSettings.h"

#include <cmath>

KP_IMPLEMENT_CLASS(UVehicleRadioSubsystem)

UVehicleRadioSubsystem* UVehicleRadioSubsystem::Get(const UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    return World ? World->GetSubsystem<UVehicleRadioSubsystem>() : nullptr;
}

void UVehicleRadioSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    if (const USorvoGameUserSettings* User = USorvoGameUserSettings::Get())
    {
        bPowerOn = User->bRadioOn;
        Volume = User->RadioVolume;
    }
    SetupStations();
}

void UVehicleRadioSubsystem::SetupStations()
{
    const UVehicleRadioSettings* Settings = GetDefault<UVehicleRadioSettings>();
    // Music folders are content; without an asset registry here a folder lists nothing.
    FRadioStationRuntime::SetupStations(Stations, Settings->Stations, Settings->TrackTunings,
                                        Settings->DefaultTrackGainDb,
                                        [](const FString&) { return TArray<FSoftObjectPath>(); });
    const USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    StationIndex = 0;
    if (User && !User->RadioStationId.IsNone())
    {
        const int32 Saved = Stations.IndexOfByPredicate(
            [User](const FRadioStationRuntime& S) { return S.Definition.StationId == User->RadioStationId; });
        StationIndex = Saved != INDEX_NONE ? Saved : 0;
    }
    bReady = true;
}

void UVehicleRadioSubsystem::SetStationIndex(int32 Index)
{
    const int32 Count = Stations.Num();
    if (Count == 0)
    {
        StationIndex = 0;
        return;
    }
    StationIndex = ((Index % Count) + Count) % Count;
    CurrentTrackIndex = INDEX_NONE;
    TrackTimer = 0.f;
    StoreRadioState();
}

void UVehicleRadioSubsystem::NextStation()
{
    SetStationIndex(StationIndex + 1);
}

void UVehicleRadioSubsystem::PreviousStation()
{
    SetStationIndex(StationIndex - 1);
}

void UVehicleRadioSubsystem::TogglePower()
{
    bPowerOn = !bPowerOn;
    TrackTimer = 0.f;
    StoreRadioState();
}

void UVehicleRadioSubsystem::NudgeVolume(float Delta)
{
    const float Next = FMath::Clamp(Volume + Delta, 0.f, 1.f);
    if (std::fabs(Next - Volume) < 1e-8f)
    {
        return;
    }
    Volume = Next;
    StoreRadioState();
}

void UVehicleRadioSubsystem::StoreRadioState() const
{
    if (USorvoGameUserSettings* User = USorvoGameUserSettings::Get())
    {
        User->bRadioOn = bPowerOn;
        User->RadioVolume = Volume;
        if (Stations.IsValidIndex(StationIndex))
        {
            User->RadioStationId = Stations[StationIndex].Definition.StationId;
        }
        User->SaveSettings();
    }
}

// Refills an empty queue with every track in random order; takes the first queued track that is not the
// one just played (unless the playlist has one track) and suits the wanted theme, else the first that is not
// the last one, else the first; removes it from the queue and remembers it as the last track.
int32 UVehicleRadioSubsystem::PickNextTrack(FRadioStationRuntime& Station, ERadioTheme WantedTheme)
{
    const int32 Count = Station.Tracks.Num();
    if (Count == 0)
    {
        return INDEX_NONE;
    }
    if (Station.TrackQueue.Num() == 0)
    {
        for (int32 Index = 0; Index < Count; ++Index)
        {
            Station.TrackQueue.Add(Index);
        }
        for (int32 Index = Count - 1; Index > 0; --Index)
        {
            const int32 Other = FMath::RandRange(0, Index);
            std::swap(Station.TrackQueue[Index], Station.TrackQueue[Other]);
        }
    }
    const bool bAvoidRepeat = Count > 1;
    auto IsRepeat = [&](int32 Track) { return bAvoidRepeat && Track == Station.LastTrackIndex; };
    auto Suits = [&](int32 Track) {
        return Station.Definition.Theme == WantedTheme || Station.Tracks[Track].AlsoSuits.Contains(WantedTheme);
    };
    int32 Pick = Station.TrackQueue.IndexOfByPredicate([&](int32 Track) {
        return Station.Tracks.IsValidIndex(Track) && !IsRepeat(Track) && Suits(Track);
    });
    if (Pick == INDEX_NONE)
    {
        Pick = Station.TrackQueue.IndexOfByPredicate(
            [&](int32 Track) { return Station.Tracks.IsValidIndex(Track) && !IsRepeat(Track); });
    }
    if (Pick == INDEX_NONE)
    {
        Pick = 0;
    }
    const int32 Track = Station.TrackQueue[Pick];
    Station.TrackQueue.RemoveAt(Pick);
    Station.LastTrackIndex = Track;
    return Track;
}
