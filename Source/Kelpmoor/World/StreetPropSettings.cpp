/*
 * Registers the eight street prop tunables as editable properties of their settings class; the
 * default values stay in the header.
 */
#include "Kelpmoor/World/StreetPropSettings.h"

KP_BEGIN_CLASS(UStreetPropSettings)
KP_PROPERTY(bSpawnStreetProps, Editable)
KP_PROPERTY(Seed, Editable)
KP_PROPERTY(RoadworksSites, Editable)
KP_PROPERTY(ConesPerSite, Editable)
KP_PROPERTY(ConeSpacingCm, Editable)
KP_PROPERTY(KerbSearchCm, Editable)
KP_PROPERTY(KerbRiseCm, Editable)
KP_PROPERTY(GardenFences, Editable)
KP_END_CLASS()
