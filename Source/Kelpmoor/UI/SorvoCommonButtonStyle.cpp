/*
 * Sets the defaults of the game's button look in its constructor. Derived styles run their
 * constructors afterwards and overwrite what differs, so a change here reaches each value they
 * leave alone.
 */
#include "Kelpmoor/UI/SorvoCommonButtonStyle.h"

#include "Kelpmoor/UI/SorvoCommonTextStyle.h"

KP_IMPLEMENT_CLASS(USorvoCommonButtonStyle)

USorvoCommonButtonStyle::USorvoCommonButtonStyle()
{
    SetColors(FLinearColor(0.07f, 0.065f, 0.06f, 0.92f), FLinearColor(0.55f, 0.39f, 0.14f, 0.95f),
              FLinearColor(0.4f, 0.28f, 0.09f, 1.f), FLinearColor(0.05f, 0.05f, 0.05f, 0.5f));
    ButtonPadding = FMargin(28.f, 14.f, 28.f, 14.f);
    MinWidth = 280;
    MinHeight = 56;
    // The text states share one style, so the label looks the same while the brush behind it
    // changes.
    NormalTextStyle = USorvoCommonTextStyle::StaticClass();
    NormalHoveredTextStyle = USorvoCommonTextStyle::StaticClass();
    SelectedTextStyle = USorvoCommonTextStyle::StaticClass();
    SelectedHoveredTextStyle = USorvoCommonTextStyle::StaticClass();
    DisabledTextStyle = USorvoCommonTextStyle::StaticClass();
}

void USorvoCommonButtonStyle::SetColors(const FLinearColor& Base, const FLinearColor& Hovered,
                                        const FLinearColor& Pressed, const FLinearColor& InDisabled)
{
    NormalBase = MakeColorBrush(Base);
    NormalHovered = MakeColorBrush(Hovered);
    NormalPressed = MakeColorBrush(Pressed);
    // Copies of the brushes just made, so these lines must follow them. A derived style that calls
    // SetColors again replaces the selected brushes too.
    SelectedBase = NormalHovered;
    SelectedHovered = NormalHovered;
    SelectedPressed = NormalPressed;
    Disabled = MakeColorBrush(InDisabled);
}
