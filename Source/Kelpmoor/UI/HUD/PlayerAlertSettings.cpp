/*
 * Registers the alert tunables as editable properties and points each sting at its default sound.
 * The numeric defaults come from the class itself; the constructor adds only the asset paths.
 */
#include "Kelpmoor/UI/HUD/PlayerAlertSettings.h"

#include "Engine/Audio/SoundBase.h"

KP_BEGIN_CLASS(UPlayerAlertSettings)
KP_PROPERTY(SlideInSeconds, Editable)
KP_PROPERTY(ShakePixels, Editable)
KP_PROPERTY(ShakeSeconds, Editable)
KP_PROPERTY(FuelLowSting, Editable)
KP_PROPERTY(FuelEmptySting, Editable)
KP_PROPERTY(HopperNearlyFullSting, Editable)
KP_PROPERTY(HopperFullSting, Editable)
KP_PROPERTY(ContainerFullSting, Editable)
KP_PROPERTY(HeavyDamageSting, Editable)
KP_PROPERTY(EngineDeadSting, Editable)
KP_PROPERTY(TiredSting, Editable)
KP_PROPERTY(StingVolume, Editable)
KP_PROPERTY(MinSecondsBetweenStings, Editable)
KP_PROPERTY(SameAlertRepeatSeconds, Editable)
KP_PROPERTY(bShowUrgentAlerts, Editable)
KP_PROPERTY(FuelLowRaise, Editable)
KP_PROPERTY(FuelLowClear, Editable)
KP_PROPERTY(HopperNearlyFullRaise, Editable)
KP_PROPERTY(HopperNearlyFullClear, Editable)
KP_PROPERTY(HopperFull, Editable)
KP_PROPERTY(HeavyDamageClearMargin, Editable)
KP_PROPERTY(TiredRaise, Editable)
KP_PROPERTY(TiredClear, Editable)
KP_END_CLASS()

namespace
{
TSoftObjectPtr<USoundBase> Sting(const TCHAR* Asset)
{
    // The name goes in twice, as package and as the object inside it: "Alert_Tired" gives
    // /Game/SFX/Generated/Alert_Tired.Alert_Tired. Nothing is loaded here.
    return TSoftObjectPtr<USoundBase>(FSoftObjectPath(FString::Printf(TEXT("/Game/SFX/Generated/%s.%s"), Asset, Asset)));
}
} // namespace

UPlayerAlertSettings::UPlayerAlertSettings()
{
    FuelLowSting = Sting(TEXT("Alert_FuelLow"));
    FuelEmptySting = Sting(TEXT("Alert_FuelEmpty"));
    HopperNearlyFullSting = Sting(TEXT("Alert_HopperNearlyFull"));
    HopperFullSting = Sting(TEXT("Alert_HopperFull"));
    ContainerFullSting = Sting(TEXT("Alert_ContainerFull"));
    HeavyDamageSting = Sting(TEXT("Alert_HeavyDamage"));
    EngineDeadSting = Sting(TEXT("Alert_EngineDead"));
    TiredSting = Sting(TEXT("Alert_Tired"));
}
