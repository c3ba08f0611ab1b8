#include "Kelpmoor/Audio/GameAudioSettings.h"

KP_BEGIN_CLASS(UGameAudioSettings)
KP_PROPERTY(AircraftClass, Editable)
KP_PROPERTY(UIClickSound, Editable)
KP_PROPERTY(UIClickMinIntervalSeconds, Editable)
KP_PROPERTY(MoneyEarnedSound, Editable)
KP_PROPERTY(MoneySpentSound, Editable)
KP_PROPERTY(MoneySoundMinInterval, Editable)
KP_PROPERTY(VehiclePreviewSound, Editable)
KP_PROPERTY(EffectsPreviewSound, Editable)
KP_PROPERTY(BarrierMoveSound, Editable)
KP_PROPERTY(PetrolStationSound, Editable)
KP_PROPERTY(WeighbridgeWorkingSound, Editable)
KP_PROPERTY(SweeperClatterSounds, Editable)
KP_PROPERTY(SweeperClatterVolume, Editable)
KP_PROPERTY(SweeperClatterVolumePerExtraPiece, Editable)
KP_PROPERTY(SweeperClatterMaxVolume, Editable)
KP_PROPERTY(SweeperClatterIntervalSeconds, Editable)
KP_PROPERTY(SweeperClatterPitchRange, Editable)
KP_END_CLASS()

UGameAudioSettings::UGameAudioSettings()
{
    for (int32 Index = 1; Index <= 4; ++Index)
    {
        const FString Name = FString::Printf(TEXT("Sweep_Clatter_%02d"), Index);
        SweeperClatterSounds.Add(
            TSoftObjectPtr<USoundBase>(FSoftObjectPath(FString::Printf(TEXT("/Game/SFX/Generated/%s.%s"), *Name, *Name))));
    }
}
