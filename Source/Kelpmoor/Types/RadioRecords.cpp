/*
 * Registers the dialogue and radio records for reflection and turns a sound's asset path into a
 * track entry. Make takes the names from the path and starts from the caller's default gain, which
 * a matching tuning row then replaces; GainFromDecibels converts both figures. The result depends
 * on the arguments alone, with no state kept between calls.
 */
#include "Kelpmoor/Types/RadioRecords.h"
#include "Engine/Render/Texture2D.h"
#include <cmath>

KP_BEGIN_STRUCT(FDialogueLine)
    KP_PROPERTY(SpeakerName, Editable)
    KP_REFERENCE(Portrait, Editable)
    KP_PROPERTY(LineText, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FRadioChatterLines)
    KP_PROPERTY(Trigger, Editable)
    KP_PROPERTY(Lines, Editable)
    KP_PROPERTY(Chance, Editable)
    KP_PROPERTY(CooldownSeconds, Editable)
    KP_PROPERTY(Priority, Editable)
    KP_PROPERTY(Mood, Editable)
    KP_PROPERTY(AfterMood, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FRadioPlaceLines)
    KP_PROPERTY(PlaceId, Editable)
    KP_PROPERTY(Meshes, Editable)
    KP_PROPERTY(ActorClasses, Editable)
    KP_PROPERTY(RadiusMeters, Editable)
    KP_PROPERTY(Lines, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FRadioRegionLines)
    KP_PROPERTY(RegionId, Editable)
    KP_PROPERTY(Lines, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FRadioStationDefinition)
    KP_PROPERTY(StationId, Editable)
    KP_PROPERTY(DisplayName, Editable)
    KP_PROPERTY(Frequency, Editable)
    KP_PROPERTY(Tagline, Editable)
    KP_PROPERTY(Theme, Editable)
    KP_PROPERTY(bFollowsRegion, Editable)
    KP_PROPERTY(MusicFolder, Editable)
    KP_PROPERTY(AccentColor, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FRadioTrackTuning)
    KP_PROPERTY(AssetName, Editable)
    KP_PROPERTY(GainDb, Editable)
    KP_PROPERTY(StartSeconds, Editable)
    KP_PROPERTY(EndSeconds, Editable)
    KP_PROPERTY(AlsoSuits, Editable)
KP_END_STRUCT()

float FRadioTrackEntry::GainFromDecibels(float GainDb)
{
    // The factor 0.05 is 1/20, the amplitude form of the decibel: 0 dB gives 1.0, -6 dB about 0.5
    // and 20 dB gives 10.0.
    return std::pow(10.0f, GainDb * 0.05f);
}

FRadioTrackEntry FRadioTrackEntry::Make(const FSoftObjectPath& SoundPath, const TArray<FRadioTrackTuning>& Tunings,
    float DefaultGainDb)
{
    FRadioTrackEntry Track;
    Track.AssetPath = SoundPath;
    Track.AssetName = FName(SoundPath.GetAssetName());
    Track.DisplayName = FText::FromString(Track.AssetName.ToString().Replace("_", " "));
    Track.Gain = GainFromDecibels(DefaultGainDb);
    const FName Name = Track.AssetName;
    // Rows are matched on the raw asset name, so a row for Night_Drive must keep its underscore.
    if (const FRadioTrackTuning* Tuning
        = Tunings.FindByPredicate([Name](const FRadioTrackTuning& T) { return T.AssetName == Name; }))
    {
        // Replaces the default gain instead of adding to it: with a default of -6 dB, a row at 0
        // dB gives 1.0, not 0.5.
        Track.Gain = GainFromDecibels(Tuning->GainDb);
        Track.StartSeconds = Tuning->StartSeconds;
        Track.EndSeconds = Tuning->EndSeconds;
        Track.AlsoSuits = Tuning->AlsoSuits;
    }
    return Track;
}
