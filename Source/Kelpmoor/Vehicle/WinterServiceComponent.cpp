#include "Kelpmoor/Vehicle/WinterServiceComponent.h"

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/WinterSettings.h"

KP_BEGIN_CLASS(UWinterServiceComponent)
KP_PROPERTY(Mode, Editable)
KP_PROPERTY(bWorking, Plain)
KP_PROPERTY(SaltKg, Plain)
KP_END_CLASS()

UWinterServiceComponent::UWinterServiceComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
}

float UWinterServiceComponent::GetSaltCapacityKg() const
{
    return GetDefault<UWinterSettings>()->SaltCapacityKg;
}

void UWinterServiceComponent::BeginPlay()
{
    Super::BeginPlay();
    if (SaltKg < 0.f) SaltKg = GetSaltCapacityKg();
}

bool UWinterServiceComponent::IsPlayerDriven() const
{
    const APawn* Pawn = Cast<APawn>(GetOwner());
    return Pawn && Cast<APlayerController>(Pawn->GetController());
}

void UWinterServiceComponent::ShowServiceMessage(const FString& Text, bool bWarning) const
{
    if (!IsPlayerDriven()) return;
    const AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(Cast<APawn>(GetOwner())->GetController());
    if (Controller && Controller->MessageLogHUDWidget)
        Controller->MessageLogHUDWidget->PushMessage(Text, bWarning ? FLinearColor(1.f, 0.7f, 0.3f, 1.f) : FLinearColor(0.7f, 0.88f, 1.f, 1.f));
}

void UWinterServiceComponent::SetWorking(bool bNewWorking)
{
    if (bNewWorking == bWorking) return;
    if (bNewWorking && Mode == EWinterServiceMode::Gritter && SaltKg <= 1.f)
    {
        ShowServiceMessage(TEXT("The salt hopper is empty -- stop at the Truck Yard to refill it."), true);
        return;
    }
    bWorking = bNewWorking;
    bLowSaltWarned = false;
    const UWinterSettings* Settings = GetDefault<UWinterSettings>();
    if (Mode == EWinterServiceMode::SnowPlough)
    {
        if (const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner()))
            if (USorvoVanMovementComponent* Move = Van->GetVanMovementComponent()) Move->ToolSpeedCapMph = bWorking ? Settings->PloughingTopSpeedMph : -1.f;
        ShowServiceMessage(bWorking ? FString::Printf("Plough DOWN -- clearing snow (max %.0f mph). Press F to raise it.", Settings->PloughingTopSpeedMph)
                                    : FString(TEXT("Plough UP.")),
                           false);
    }
    else
    {
        ShowServiceMessage(bWorking ? FString::Printf("Gritting ON -- %.1f t of salt in the hopper. Press F to stop.", SaltKg / 1000.f)
                                    : FString(TEXT("Gritting OFF.")),
                           false);
    }
}

bool UWinterServiceComponent::Toggle()
{
    SetWorking(!bWorking);
    return true;
}

void UWinterServiceComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    // A parked or helper-driven vehicle stops its tool.
    if (bWorking && !IsPlayerDriven()) SetWorking(false);
}
