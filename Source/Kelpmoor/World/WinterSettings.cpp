/*
 * Registers the winter tunables with the engine's property system and gives the three sound
 * references their default paths. The numbers and the first season get their defaults from the
 * member initialisers in the header, so the constructor fills in only the sounds, which have none
 * there.
 */
#include "Kelpmoor/World/WinterSettings.h"

#include "Engine/Audio/SoundBase.h"

// Members are listed by name, so one renamed in the header must be renamed here, and a new one
// needs its own line before the property system knows of it.
KP_BEGIN_CLASS(UWinterSettings)
KP_PROPERTY(DaysPerSeason, Editable)
KP_PROPERTY(FirstSeason, Editable)
KP_PROPERTY(SnowBuildPerHour, Editable)
KP_PROPERTY(WinterMeltPerHour, Editable)
KP_PROPERTY(ThawMeltPerHour, Editable)
KP_PROPERTY(TreatedMeltPerHour, Editable)
KP_PROPERTY(TreatedHours, Editable)
KP_PROPERTY(SnowGripMultiplier, Editable)
KP_PROPERTY(SnowBrakeMultiplier, Editable)
KP_PROPERTY(TreatedGripRecovery, Editable)
KP_PROPERTY(SegmentLengthCm, Editable)
KP_PROPERTY(RoadWidthCm, Editable)
KP_PROPERTY(DualRoadWidthCm, Editable)
KP_PROPERTY(SnowCoverMaxOpacity, Editable)
KP_PROPERTY(SnowCoverDrawDistanceCm, Editable)
KP_PROPERTY(SaltCapacityKg, Editable)
KP_PROPERTY(SaltPerKmKg, Editable)
KP_PROPERTY(SpreadRadiusCm, Editable)
KP_PROPERTY(SaltRefillKgPerSecond, Editable)
KP_PROPERTY(SaltPricePerTonne, Editable)
KP_PROPERTY(PloughingTopSpeedMph, Editable)
KP_PROPERTY(PloughRadiusCm, Editable)
KP_PROPERTY(PloughResidualFraction, Editable)
KP_PROPERTY(PloughMinSnow, Editable)
KP_PROPERTY(PloughRaisedPitchDegrees, Editable)
KP_PROPERTY(MaxGrittingContracts, Editable)
KP_PROPERTY(MaxPloughingContracts, Editable)
KP_PROPERTY(ServiceAreaRadiusCm, Editable)
KP_PROPERTY(ServiceAreaShare, Editable)
KP_PROPERTY(GrittingPayPerKm, Editable)
KP_PROPERTY(PloughingPayPerKm, Editable)
KP_PROPERTY(CallOutFee, Editable)
KP_PROPERTY(ContractEXP, Editable)
KP_PROPERTY(ContractReputation, Editable)
KP_PROPERTY(ContractMinutes, Editable)
KP_PROPERTY(SpinnerLoop, Editable)
KP_PROPERTY(PloughScrapeLoop, Editable)
KP_PROPERTY(BladeMoveSound, Editable)
KP_END_CLASS()

UWinterSettings::UWinterSettings()
{
    // The spinner and the plough scrape start out on the same recording, yet they are separate
    // settings, so either can be changed without touching the other.
    SpinnerLoop = FSoftObjectPath(TEXT("/Game/SFX/Road_Sweeper.Road_Sweeper"));
    PloughScrapeLoop = FSoftObjectPath(TEXT("/Game/SFX/Road_Sweeper.Road_Sweeper"));
    BladeMoveSound = FSoftObjectPath(TEXT("/Game/SFX/Barrier_Move.Barrier_Move"));
}
