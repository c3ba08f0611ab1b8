/*
 * Supplies the radio chatter's tuning values and script to the code that speaks it. The
 * constructor sets the squelch sound paths and fills the trigger, place and region arrays from
 * three data tables; the two finders then search those arrays from the front. The rows are handed
 * out as pointers into the arrays, so they stay good only while the arrays are unchanged.
 */
#include "Kelpmoor/Audio/RadioChatterSettings.h"

#include "Engine/Audio/SoundBase.h"
#include "Engine/Framework/SettingsTable.h"
#include "Kelpmoor/Regions/RegionSettings.h"

KP_BEGIN_CLASS(URadioChatterSettings)
KP_PROPERTY(MinSecondsBetweenLines, Editable)
KP_PROPERTY(MaxQueueSeconds, Editable)
KP_PROPERTY(BaseShowSeconds, Editable)
KP_PROPERTY(ShowSecondsPerCharacter, Editable)
KP_PROPERTY(QuietStartSeconds, Editable)
KP_PROPERTY(SpeakerName, Editable)
KP_PROPERTY(SquelchInSound, Editable)
KP_PROPERTY(SquelchOutSound, Editable)
KP_PROPERTY(SquelchVolume, Editable)
KP_PROPERTY(Triggers, Editable)
KP_PROPERTY(Places, Editable)
KP_PROPERTY(PlaceRepeatSeconds, Editable)
KP_PROPERTY(PlaceMinKmh, Editable)
KP_PROPERTY(Regions, Editable)
KP_PROPERTY(RegionMusingSeconds, Editable)
KP_PROPERTY(RegionMusingChance, Editable)
KP_END_CLASS()

namespace {
// Registers the three tables the constructor reads, with a callback that asks for the default
// object; getting that object means its constructor has run.
const FSettingsTable::FRegistrar GRadioChatterTables({TEXT("DT_RadioChatter"), TEXT("DT_RadioPlaceChatter"),
                                                      TEXT("DT_RadioRegionChatter")},
                                                     [] { GetDefault<URadioChatterSettings>(); });

// Run on the rows of the region table as they are read: it has the region settings check the row's
// RegionId and returns their verdict as text.
FString RadioChatterCheckRegion(const FRadioRegionLines& Lines)
{
    return URegionSettings::CheckRegionReference(TEXT("RegionId"), Lines.RegionId);
}
} // namespace

URadioChatterSettings::URadioChatterSettings()
{
    SquelchInSound =
        TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Radio_SquelchIn.Radio_SquelchIn")));
    SquelchOutSound =
        TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Radio_SquelchOut.Radio_SquelchOut")));

    // The lines live in Content/Data: one row per trigger (in the trigger's order) in DT_RadioChatter, the
    // places passed in DT_RadioPlaceChatter and the regions' musings in DT_RadioRegionChatter.
    Triggers = FSettingsTable::Read<FRadioChatterLines>(TEXT("DT_RadioChatter"), "Trigger");
    Places = FSettingsTable::Read<FRadioPlaceLines>(TEXT("DT_RadioPlaceChatter"), "PlaceId");
    Regions =
        FSettingsTable::Read<FRadioRegionLines>(TEXT("DT_RadioRegionChatter"), "RegionId", RadioChatterCheckRegion);
}

const FRadioChatterLines* URadioChatterSettings::FindTrigger(ERadioTrigger Trigger) const
{
    // A linear search; should two rows name the same trigger, the later one is not reached.
    return Triggers.FindByPredicate([Trigger](const FRadioChatterLines& Entry) { return Entry.Trigger == Trigger; });
}

const FRadioRegionLines* URadioChatterSettings::FindRegion(FName RegionId) const
{
    return Regions.FindByPredicate([RegionId](const FRadioRegionLines& Entry) { return Entry.RegionId == RegionId; });
}
