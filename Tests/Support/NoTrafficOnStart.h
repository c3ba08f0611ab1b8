#pragma once
// For an in-process play test: no traffic spawned at level start for as long as this lives (traffic is
// seeded from the clock, so a car may stand where a test places or parks the van).
#include "Kelpmoor/World/TrafficSettings.h"

class FNoTrafficOnStart
{
public:
    FNoTrafficOnStart() : bBefore(GetMutableDefault<UTrafficSettings>()->bSpawnTrafficOnStart)
    {
        GetMutableDefault<UTrafficSettings>()->bSpawnTrafficOnStart = false;
    }
    ~FNoTrafficOnStart() { GetMutableDefault<UTrafficSettings>()->bSpawnTrafficOnStart = bBefore; }
    FNoTrafficOnStart(const FNoTrafficOnStart&) = delete;
    FNoTrafficOnStart& operator=(const FNoTrafficOnStart&) = delete;

private:
    bool bBefore;
};
