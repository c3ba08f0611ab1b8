#include "Kelpmoor/UI/HUD/PhotoModeComponent.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"

KP_IMPLEMENT_CLASS(UPhotoModeComponent)

void UPhotoModeComponent::BeginPlay()
{
    Super::BeginPlay();
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (UMilestoneSubsystem* Milestones = Instance ? Instance->GetSubsystem<UMilestoneSubsystem>() : nullptr)
    {
        Milestones->OnMilestonePresented.AddUniqueDynamic(this, &UPhotoModeComponent::HandleMilestonePresented);
    }
}

void UPhotoModeComponent::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (UMilestoneSubsystem* Milestones = Instance ? Instance->GetSubsystem<UMilestoneSubsystem>() : nullptr)
    {
        Milestones->OnMilestonePresented.RemoveDynamic(this, &UPhotoModeComponent::HandleMilestonePresented);
    }
    Super::EndPlay(EndPlayReason);
}

void UPhotoModeComponent::HandleMilestonePresented(const FMilestonePresentation& Presentation)
{
    if (Presentation.bOfferShiftHighlight)
    {
        OfferedHighlightMilestoneId = Presentation.Id;
    }
}
