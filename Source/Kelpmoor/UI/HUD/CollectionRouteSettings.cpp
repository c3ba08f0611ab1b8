#include "Kelpmoor/UI/HUD/CollectionRouteSettings.h"

#include "Engine/Input/Keys.h"

KP_BEGIN_CLASS(UCollectionRouteSettings)
KP_PROPERTY(RouteColor, Editable)
KP_END_CLASS()

UCollectionRouteSettings::UCollectionRouteSettings()
{
    ToggleKey = EKeys::F5;
}
