#pragma once
// The working tool of the winter vehicles, a gritter or a snow plough, switched on and off with the
// interact key. While the plough is down the vehicle keeps to the ploughing speed.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/ActorComponent.h"

KP_ENUM(EWinterServiceMode, uint8, Gritter, SnowPlough)

class UWinterServiceComponent : public UActorComponent
{
    KP_CLASS(UWinterServiceComponent, UActorComponent)

public:
    UWinterServiceComponent();

    EWinterServiceMode Mode = EWinterServiceMode::Gritter;

    void BeginPlay() override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    // Switches the tool; an empty gritter stays off with a warning.
    void SetWorking(bool bNewWorking);
    // The tool the other way round; always true.
    bool Toggle();
    bool IsWorking() const { return bWorking; }
    float GetSaltKg() const { return SaltKg; }
    float GetSaltCapacityKg() const;

    bool bWorking = false;
    // Salt in the hopper; a negative value fills it to capacity at play start.
    float SaltKg = -1.f;
    bool bLowSaltWarned = false;

private:
    bool IsPlayerDriven() const;
    void ShowServiceMessage(const FString& Text, bool bWarning) const;
};
