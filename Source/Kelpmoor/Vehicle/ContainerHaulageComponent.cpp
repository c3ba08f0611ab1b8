#include "Kelpmoor/Vehicle/ContainerHaulageComponent.h"

#include "Engine/Framework/GameInstance.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_IMPLEMENT_CLASS(UContainerHaulageComponent)

UContainerHaulageComponent::UContainerHaulageComponent()
{
    SetSphereRadius(700.f);
}

bool UContainerHaulageComponent::TryPerformAction()
{
    // No container or haulage destination offers an action to the vehicle yet.
    return false;
}

void UContainerHaulageComponent::AttachContainer(AWasteDropOffPointBase* SourceBay, int32 JobId, float TowedKg)
{
    HauledJobId = JobId;
    HauledSourceBay = SourceBay;
    TowedWeightKg = FMath::Max(TowedKg, 0.f);
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner());
    if (USorvoVanMovementComponent* Movement = Van ? Van->GetVanMovementComponent() : nullptr)
        Movement->SetTowedLoadWeightKg(TowedWeightKg);
}

void UContainerHaulageComponent::ReleaseContainer()
{
    HauledJobId = 0;
    HauledSourceBay.Reset();
    TowedWeightKg = 0.f;
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner());
    if (USorvoVanMovementComponent* Movement = Van ? Van->GetVanMovementComponent() : nullptr)
        Movement->SetTowedLoadWeightKg(0.f);
}

void UContainerHaulageComponent::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    if (HauledJobId != 0)
    {
        ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(GetOwner());
        UGameInstance* Instance = Van ? Van->GetGameInstance() : nullptr;
        if (UContainerHaulageSubsystem* Haulage = Instance ? Instance->GetSubsystem<UContainerHaulageSubsystem>() : nullptr)
            Haulage->HandleTruckLost(Van);
    }
    Super::EndPlay(EndPlayReason);
}
