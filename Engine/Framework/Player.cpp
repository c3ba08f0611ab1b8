/*
 * Holds only the class macro for UPlayer, which has no methods.
 */
#include "Engine/Framework/Player.h"

KP_IMPLEMENT_CLASS(UPlayer)
