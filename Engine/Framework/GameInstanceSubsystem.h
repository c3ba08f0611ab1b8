#pragma once
// A subsystem that lives as long as the game instance: made when it starts, kept across level changes.
#include "Engine/Framework/Subsystem.h"

class UGameInstance;

class UGameInstanceSubsystem : public USubsystem
{
    KP_CLASS(UGameInstanceSubsystem, USubsystem)

public:
    UGameInstance* GetGameInstance() const;
    template <typename T>
    T* GetGameInstance() const { return Cast<T>(GetGameInstance()); }
    UWorld* GetWorld() const override;
};
