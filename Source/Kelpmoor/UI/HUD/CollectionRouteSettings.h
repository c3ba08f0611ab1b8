#pragma once
// The collection route: its toggle key and colour.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Input/Key.h"

class UCollectionRouteSettings : public UDeveloperSettings
{
    KP_CLASS(UCollectionRouteSettings, UDeveloperSettings)

public:
    UCollectionRouteSettings();

    FKey ToggleKey;
    FLinearColor RouteColor = FLinearColor(0.2f, 0.85f, 1.f, 1.f);
};
