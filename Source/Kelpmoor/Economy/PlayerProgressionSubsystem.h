#pragma once
// The player's experience, level and reputation.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnEXPChanged, float, TotalEXP, float, Added);

class UPlayerProgressionSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UPlayerProgressionSubsystem, UGameInstanceSubsystem)

public:
    FOnEXPChanged OnEXPChanged;

    float TotalEXP = 0.f;
    float Reputation = 50.f;

    // Adds experience; nothing for a non-positive amount.
    void AddEXP(float Amount);
    // Through the context's game instance; nothing happens without one.
    static void AddEXP(const UObject* WorldContext, float Amount);
};
