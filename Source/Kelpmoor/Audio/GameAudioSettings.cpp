#include "Kelpmoor/Audio/GameAudioSettings.h"

KP_BEGIN_CLASS(UGameAudioSettings)
KP_PROPERTY(AircraftClass, Editable)
KP_PROPERTY(UIClickSound, Editable)
KP_PROPERTY(UIClickMinIntervalSeconds, Editable)
KP_PROPERTY(VehiclePreviewSound, Editable)
KP_PROPERTY(EffectsPreviewSound, Editable)
KP_PROPERTY(BarrierMoveSound, Editable)
KP_PROPERTY(PetrolStationSound, Editable)
KP_PROPERTY(WeighbridgeWorkingSound, Editable)
KP_END_CLASS()
