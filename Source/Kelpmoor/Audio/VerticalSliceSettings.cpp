/*
 * Registers the demo's settings as editable properties and fills in the default title and body of
 * the closing screen, while prices, money and the link line keep their defaults from the header.
 */
#include "Kelpmoor/Audio/VerticalSliceSettings.h"

#include "Engine/Framework/World.h"

KP_BEGIN_CLASS(UVerticalSliceSettings)
KP_PROPERTY(bVerticalSlice, Editable)
KP_PROPERTY(DemoMap, Editable)
KP_PROPERTY(DemoRegionId, Editable)
KP_PROPERTY(RoadSweeperPrice, Editable)
KP_PROPERTY(StartingMoney, Editable)
KP_PROPERTY(EndTitle, Editable)
KP_PROPERTY(EndBody, Editable)
KP_PROPERTY(EndLinkLine, Editable)
KP_END_CLASS()

UVerticalSliceSettings::UVerticalSliceSettings()
{
    EndTitle = NSLOCTEXT("VerticalSlice", "EndTitle", "THANKS FOR PLAYING!");
    // The adjacent pieces join into one string of three paragraphs, so a piece that ends between
    // two words needs its trailing blank.
    EndBody = NSLOCTEXT(
        "VerticalSlice", "EndBody",
        "You've swept your way to the edge of Starter Town.\n\nBeyond that pile lies the Urban Decay District -- derelict "
        "tower blocks, flooded streets and a city waiting to be brought back to life -- plus the Industrial Sector, the "
        "Port, the Research Zone and the Mega Industrial Region.\n\nThat's the end of the Kelpmoor vertical slice. Keep "
        "driving round town as long as you like.");
}
