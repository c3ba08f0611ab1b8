/*
 * Lets a button be as narrow as its label, at least 30 high.
 */
#include "Kelpmoor/UI/SorvoCompactButtonStyle.h"

KP_IMPLEMENT_CLASS(USorvoCompactButtonStyle)

USorvoCompactButtonStyle::USorvoCompactButtonStyle()
{
    ButtonPadding = FMargin(10.f, 6.f, 10.f, 6.f);
    MinWidth = 0;
    MinHeight = 30;
}
