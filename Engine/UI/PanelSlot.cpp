/*
 * Implements the class macro for UPanelSlot, whose methods are inline.
 */
#include "Engine/UI/PanelSlot.h"

KP_IMPLEMENT_CLASS(UPanelSlot)
