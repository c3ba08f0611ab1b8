/*
 * Implements the class macro for an asset type that adds nothing to its base.
 */
#include "Engine/Render/NiagaraSystem.h"

KP_IMPLEMENT_CLASS(UNiagaraSystem)
