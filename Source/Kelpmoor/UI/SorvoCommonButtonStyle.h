#pragma once
// The game's standard button look: dark base, amber when hovered or selected, solid colour brushes.
#include "Engine/UI/CommonButtonStyle.h"

class USorvoCommonButtonStyle : public UCommonButtonStyle
{
    KP_CLASS(USorvoCommonButtonStyle, UCommonButtonStyle)

public:
    USorvoCommonButtonStyle();

protected:
    // Sets the three normal brushes and the disabled one; the selected ones follow hovered and pressed.
    void SetColors(const FLinearColor& Base, const FLinearColor& Hovered, const FLinearColor& Pressed,
                   const FLinearColor& InDisabled);
};
