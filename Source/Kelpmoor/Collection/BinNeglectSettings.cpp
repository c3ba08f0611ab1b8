/*
 * Registers the neglect options as editable properties and names the default fly loop, which is
 * held as a path and loaded by the audio code when needed.
 */
#include "Kelpmoor/Collection/BinNeglectSettings.h"

KP_BEGIN_CLASS(UBinNeglectSettings)
KP_PROPERTY(bEnableNeglectEffects, Editable)
KP_PROPERTY(EffectRangeCm, Editable)
KP_PROPERTY(StartFill, Editable)
KP_PROPERTY(NeglectStartHours, Editable)
KP_PROPERTY(NeglectFullHours, Editable)
KP_PROPERTY(FliesPerSecond, Editable)
KP_PROPERTY(HazePerSecond, Editable)
KP_PROPERTY(MaxBuzzingBins, Editable)
KP_PROPERTY(FliesLoop, Editable)
KP_END_CLASS()

UBinNeglectSettings::UBinNeglectSettings()
{
    FliesLoop = FSoftObjectPath(TEXT("/Game/SFX/Flies/Fly_Swarm.Fly_Swarm"));
}
