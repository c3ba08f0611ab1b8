/*
 * Holds the class macro for USpacer, whose own methods are all inline.
 */
#include "Engine/UI/Spacer.h"

KP_IMPLEMENT_CLASS(USpacer)
