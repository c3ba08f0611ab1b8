#include "Kelpmoor/Types/FXParticleSpawn.h"

// Members are set in code only, so nothing is listed.
KP_BEGIN_STRUCT(FFXParticleSpawn)
    (void)KpBuilder;
    (void)sizeof(KpOwner);
KP_END_STRUCT()
