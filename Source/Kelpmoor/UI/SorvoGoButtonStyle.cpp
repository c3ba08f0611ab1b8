/*
 * Recolours the action button green. Padding and minimum sizes are set again here, so changing
 * them in the parent does not alter this style.
 */
#include "Kelpmoor/UI/SorvoGoButtonStyle.h"

KP_IMPLEMENT_CLASS(USorvoGoButtonStyle)

USorvoGoButtonStyle::USorvoGoButtonStyle()
{
    ButtonPadding = FMargin(18.f, 7.f, 18.f, 7.f);
    MinWidth = 120;
    MinHeight = 34;
    SetColors(FLinearColor(0.1f, 0.42f, 0.16f, 0.95f), FLinearColor(0.16f, 0.6f, 0.24f, 1.f),
              FLinearColor(0.07f, 0.32f, 0.12f, 1.f), FLinearColor(0.06f, 0.16f, 0.08f, 0.6f));
}
