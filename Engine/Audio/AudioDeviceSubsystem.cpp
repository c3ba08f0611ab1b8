/*
 * Updates the device with the world's pause state, no world counting as unpaused, and clears mix
 * modifiers before base teardown.
 */
#include "Engine/Audio/AudioDeviceSubsystem.h"
#include "Engine/Framework/World.h"

KP_IMPLEMENT_CLASS(UAudioDeviceSubsystem)

void UAudioDeviceSubsystem::Tick(float DeltaTime)
{
    const UWorld* World = GetWorld();
    Device.Update(DeltaTime, World && World->IsPaused());
}

void UAudioDeviceSubsystem::Deinitialize()
{
    Device.ClearSoundMixModifiers();
    Super::Deinitialize();
}
