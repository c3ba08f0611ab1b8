#pragma once
// The crew screen: members, the shared fleet and crew jobs.
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UKPCrewScreenWidget : public USorvoActivatableWidget
{
    KP_CLASS(UKPCrewScreenWidget, USorvoActivatableWidget)
};
