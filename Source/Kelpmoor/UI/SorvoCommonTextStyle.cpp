/*
 * Sets opaque white text with a 60 percent black shadow one unit right and down.
 */
#include "Kelpmoor/UI/SorvoCommonTextStyle.h"

KP_IMPLEMENT_CLASS(USorvoCommonTextStyle)

USorvoCommonTextStyle::USorvoCommonTextStyle()
{
    Color = FLinearColor(1.f, 1.f, 1.f, 1.f);
    bUsesDropShadow = true;
    ShadowOffset = FVector2D(1, 1);
    ShadowColor = FLinearColor(0.f, 0.f, 0.f, 0.6f);
}
