/*
 * Registers the single-line text box; its behaviour is inherited.
 */
#include "Engine/UI/EditableTextBox.h"

KP_IMPLEMENT_CLASS(UEditableTextBox)
