#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Engine/Render/DirectionalLight.h"

KP_BEGIN_CLASS(ADayNightCycleManager)
KP_PROPERTY(DayLengthRealSecondsOverride, Editable)
KP_PROPERTY(Sun, Editable)
KP_END_CLASS()

ADayNightCycleManager::ADayNightCycleManager()
{
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(TEXT("Root")));
}

void ADayNightCycleManager::SetSunActor(ADirectionalLight* InSun)
{
    Sun = InSun;
    if (!Sun)
        return;
    const FRotator Rotation = Sun->GetActorRotation();
    SunYaw = static_cast<float>(Rotation.Yaw);
    SunRoll = static_cast<float>(Rotation.Roll);
}

int32 ADayNightCycleManager::GetMonth() const
{
    return ((DayNumber - 1) / 30) % 12 + 1;
}

int32 ADayNightCycleManager::GetYear() const
{
    return (DayNumber - 1) / 360 + 1;
}

double ADayNightCycleManager::GetTotalGameHours() const
{
    return static_cast<double>(DayNumber - 1) * 24.0 + static_cast<double>(TimeOfDay);
}
