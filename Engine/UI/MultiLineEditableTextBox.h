#pragma once
// UMultiLineEditableTextBox: a text box of several lines: Enter starts a new line (Ctrl+Enter commits).
#include "Engine/UI/EditableTextBase.h"

class UMultiLineEditableTextBox : public UEditableTextBase
{
    KP_CLASS(UMultiLineEditableTextBox, UEditableTextBase)

public:
    UMultiLineEditableTextBox() { bMultiLine = true; }
};
