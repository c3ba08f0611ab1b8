#pragma once
// UEditableTextBox: a single-line text box.
#include "Engine/UI/EditableTextBase.h"

class UEditableTextBox : public UEditableTextBase
{
    KP_CLASS(UEditableTextBox, UEditableTextBase)

public:
    UEditableTextBox() = default;
};
