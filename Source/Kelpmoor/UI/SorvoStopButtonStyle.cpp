/*
 * Recolours the action button red. SetColors rewrites the selected brushes as well, so a selected
 * stop button shows the lighter red instead of amber.
 */
#include "Kelpmoor/UI/SorvoStopButtonStyle.h"

KP_IMPLEMENT_CLASS(USorvoStopButtonStyle)

USorvoStopButtonStyle::USorvoStopButtonStyle()
{
    ButtonPadding = FMargin(18.f, 7.f, 18.f, 7.f);
    MinWidth = 120;
    MinHeight = 34;
    SetColors(FLinearColor(0.55f, 0.11f, 0.09f, 0.95f), FLinearColor(0.75f, 0.17f, 0.13f, 1.f),
              FLinearColor(0.42f, 0.08f, 0.06f, 1.f), FLinearColor(0.2f, 0.06f, 0.05f, 0.6f));
}
