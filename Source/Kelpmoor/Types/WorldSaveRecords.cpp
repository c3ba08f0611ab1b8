/*
 * Lists the fields of the saved world records for the reflection system, built from the inside
 * out: single-item records first, then the record of one level that maps names to them, then the
 * map of all levels. A field that has no line here is not part of its struct's list.
 */
#include "Kelpmoor/Types/WorldSaveRecords.h"

// bValid is false in a default-built record, which tells an unset clock from a real save at day 1,
// 8.0.
KP_BEGIN_STRUCT(FSavedClock)
    KP_PROPERTY(bValid, Plain)
    KP_PROPERTY(DayNumber, Plain)
    KP_PROPERTY(TimeOfDay, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FWeatherSaveData)
    KP_PROPERTY(bValid, Plain)
    KP_PROPERTY(Weather, Plain)
    KP_PROPERTY(SecondsLeft, Plain)
    KP_PROPERTY(RainAmount, Plain)
    KP_PROPERTY(FogAmount, Plain)
    KP_PROPERTY(WindAmount, Plain)
    KP_PROPERTY(Wetness, Plain)
    KP_PROPERTY(WindDirection, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FRandomEventSaveData)
    KP_PROPERTY(bValid, Plain)
    KP_PROPERTY(SecondsUntilNextEvent, Plain)
    KP_PROPERTY(CooldownSecondsLeft, Plain)
    KP_PROPERTY(LastType, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FSavedBinState)
    KP_PROPERTY(FillKg, Plain)
    KP_PROPERTY(LocalReputation, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FSavedDropOffState)
    KP_PROPERTY(StoredWeightKg, Plain)
    KP_PROPERTY(Loads, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FSavedScrapyardState)
    KP_PROPERTY(OwedKgByVehicle, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FLevelSaveState)
    KP_PROPERTY(Bins, Plain)
    KP_PROPERTY(DropOffs, Plain)
    KP_PROPERTY(Scrapyards, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FWorldSaveData)
    KP_PROPERTY(Levels, Plain)
KP_END_STRUCT()
