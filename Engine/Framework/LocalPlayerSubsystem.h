#pragma once
// A subsystem that lives as long as one local player.
#include "Engine/Framework/Subsystem.h"

class ULocalPlayer;

class ULocalPlayerSubsystem : public USubsystem
{
    KP_CLASS(ULocalPlayerSubsystem, USubsystem)

public:
    ULocalPlayer* GetLocalPlayer() const;
    template <typename T>
    T* GetLocalPlayer() const { return Cast<T>(GetLocalPlayer()); }
    UWorld* GetWorld() const override;
};
