/*
 * Registers the collection route's tunables as editable class properties and sets F5 as the
 * default toggle key; the other defaults are initialized in the header.
 */
#include "Kelpmoor/UI/HUD/CollectionRouteSettings.h"

#include "Engine/Input/Keys.h"

KP_BEGIN_CLASS(UCollectionRouteSettings)
KP_PROPERTY(MaxStops, Editable)
KP_PROPERTY(RefreshSeconds, Editable)
KP_PROPERTY(SearchRadiusCm, Editable)
KP_PROPERTY(MaxCandidates, Editable)
KP_PROPERTY(BinGroupRadiusCm, Editable)
KP_PROPERTY(ScrapGroupRadiusCm, Editable)
KP_PROPERTY(LitterGroupRadiusCm, Editable)
KP_PROPERTY(MinRoomKg, Editable)
KP_PROPERTY(ActorCacheRefreshSeconds, Editable)
KP_PROPERTY(RouteColor, Editable)
KP_PROPERTY(bShowStopMarker, Editable)
KP_END_CLASS()

UCollectionRouteSettings::UCollectionRouteSettings()
{
    ToggleKey = EKeys::F5;
}
