#pragma once
// Owns a world's audio device and advances it each frame on the world's audio clock (UI sounds run on
// while the game is paused).
#include "Engine/Audio/AudioDevice.h"
#include "Engine/Framework/TickableWorldSubsystem.h"

class UAudioDeviceSubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(UAudioDeviceSubsystem, UTickableWorldSubsystem)

public:
    FAudioDevice& GetAudioDevice() { return Device; }
    void Tick(float DeltaTime) override;
    bool IsTickableWhenPaused() const override { return true; }
    void Deinitialize() override;

private:
    FAudioDevice Device;
};
