/*
 * Implements the class macro for an asset type without methods of its own.
 */
#include "Engine/Render/ParticleSystem.h"

KP_IMPLEMENT_CLASS(UParticleSystem)
