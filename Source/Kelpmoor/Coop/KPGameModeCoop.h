#pragma once
// The co-op game mode: the world game mode without the solo career's fleet, intro and tiredness.
#include "Kelpmoor/Framework/WorldGameMode.h"

class AKPGameModeCoop : public AWorldGameMode
{
    KP_CLASS(AKPGameModeCoop, AWorldGameMode)

public:
    void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) override;
    // The crew shares the host's fleet, and tiredness is not tracked in a session.
    void StartPlayerCareer() override {}
    void LoadTiredness() override {}
};
