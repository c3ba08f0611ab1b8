#include "Kelpmoor/Audio/VehicleRadioSettings.h"

KP_BEGIN_CLASS(UVehicleRadioSettings)
KP_PROPERTY(Stations, Editable)
KP_PROPERTY(TrackTunings, Editable)
KP_PROPERTY(DefaultTrackGainDb, Editable)
KP_PROPERTY(TrackFadeSeconds, Editable)
KP_PROPERTY(NextStationAction, Editable)
KP_PROPERTY(PreviousStationAction, Editable)
KP_PROPERTY(PowerAction, Editable)
KP_PROPERTY(VolumeUpAction, Editable)
KP_PROPERTY(VolumeDownAction, Editable)
KP_PROPERTY(RadioScreenAction, Editable)
KP_END_CLASS()
