#pragma once
// Spoken and broadcast content: dialogue lines, the mentor's radio chatter, the vehicle radio's
// stations and per-track tuning, and the station list the radio builds from them at run time.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Object/Object.h"
#include "Engine/Object/Reflection.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/CompanyRecords.h"

class UTexture2D;

KP_ENUM(ERadioTrigger, uint8, Crash, BigCrash, EngineDead, CargoNearlyFull, CargoFull, LowFuel, EmptyTank, GoldenBin,
    Fine, BigFine, StreetPropHit, Streak, LevelUp, EventStarted, EventDone, EventFailed, ContractDone, Rain, Fog, Wind,
    Tired, Fox, Grass, Gardens, Idle, NightHorn, BigAir, Place, Region)

// EZedivIvaMood (the mentor's moods) is declared with the day-summary records.

KP_ENUM(ERadioTheme, uint8, Corporate, Country, Industrial, Rock, Urban)

// One line of a scripted dialogue.
struct FDialogueLine
{
    KP_STRUCT(FDialogueLine)

    FText SpeakerName;
    TObjectPtr<UTexture2D> Portrait = nullptr;
    FText LineText;
};

// The lines one trigger can set off.
struct FRadioChatterLines
{
    KP_STRUCT(FRadioChatterLines)

    ERadioTrigger Trigger = ERadioTrigger::Crash;
    TArray<FString> Lines;
    float Chance = 1.0f;
    float CooldownSeconds = 90.0f;
    int32 Priority = 1;
    EZedivIvaMood Mood = EZedivIvaMood::Happy;
    EZedivIvaMood AfterMood = EZedivIvaMood::Happy;
};

// Lines spoken near a place.
struct FRadioPlaceLines
{
    KP_STRUCT(FRadioPlaceLines)

    FName PlaceId;
    TArray<FName> Meshes;
    TArray<FName> ActorClasses;
    float RadiusMeters = 35.0f;
    TArray<FString> Lines;
};

// Lines spoken in a region.
struct FRadioRegionLines
{
    KP_STRUCT(FRadioRegionLines)

    FName RegionId;
    TArray<FString> Lines;
};

// One station of the vehicle radio.
struct FRadioStationDefinition
{
    KP_STRUCT(FRadioStationDefinition)

    FName StationId;
    FText DisplayName;
    FString Frequency;
    FText Tagline;
    ERadioTheme Theme = ERadioTheme::Rock;
    bool bFollowsRegion = false;
    FString MusicFolder;
    FLinearColor AccentColor = FLinearColor(1.0f, 0.78f, 0.15f, 1.0f);
};

// Per-track tuning, matched to a music track by its asset name.
struct FRadioTrackTuning
{
    KP_STRUCT(FRadioTrackTuning)

    FName AssetName;
    float GainDb = 0.0f;
    float StartSeconds = 0.0f;
    float EndSeconds = 0.0f;
    TArray<ERadioTheme> AlsoSuits;
};

// One track of a station's catalogue (runtime only): its sound, its title and its tuning.
struct FRadioTrackEntry
{
    FSoftObjectPath AssetPath;
    FName AssetName;
    // The asset name with every "_" as a space.
    FText DisplayName;
    // Linear amplitude.
    float Gain = 1.0f;
    float StartSeconds = 0.0f;
    // 0 (or beyond the sound's length): the sound's own end.
    float EndSeconds = 0.0f;
    TArray<ERadioTheme> AlsoSuits;

    // Linear volume factor of a gain in decibels: 10 ^ (dB x 0.05).
    static float GainFromDecibels(float GainDb);
    // A track for the sound, tuned by the first row with its asset name, else at the default gain.
    static FRadioTrackEntry Make(const FSoftObjectPath& SoundPath, const TArray<FRadioTrackTuning>& Tunings,
        float DefaultGainDb);
};

// A station of the radio's catalogue while the game runs (runtime only): its definition, its tracks
// sorted by asset name, the tracks still to play in this round and the one chosen last.
struct FRadioStationRuntime
{
    FRadioStationDefinition Definition;
    TArray<FRadioTrackEntry> Tracks;
    TArray<int32> TrackQueue;
    int32 LastTrackIndex = -1;
};
