/*
 * Implements the class macro for UMultiLineEditableTextBox; the constructor is inline.
 */
#include "Engine/UI/MultiLineEditableTextBox.h"

KP_IMPLEMENT_CLASS(UMultiLineEditableTextBox)
