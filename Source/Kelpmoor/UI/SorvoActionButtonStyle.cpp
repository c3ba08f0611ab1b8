/*
 * Shrinks the standard button's padding and minimum size, keeping its colours.
 */
#include "Kelpmoor/UI/SorvoActionButtonStyle.h"

KP_IMPLEMENT_CLASS(USorvoActionButtonStyle)

USorvoActionButtonStyle::USorvoActionButtonStyle()
{
    ButtonPadding = FMargin(18.f, 7.f, 18.f, 7.f);
    MinWidth = 120;
    MinHeight = 34;
}
