/*
 * Shows a prompt while a garage workshop is in reach and opens that workshop's screen on request.
 * The base component tracks nearby actors and knows whether a menu blocks input; the prompt is
 * refreshed from those two facts, and entering checks them again because they may have changed
 * since.
 */
#include "Kelpmoor/Vehicle/WorkshopInteractionComponent.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Kelpmoor/Economy/GarageWorkshopBase.h"
#include "Kelpmoor/UI/Screens/MechanicWorkshopWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"

KP_IMPLEMENT_CLASS(UWorkshopInteractionComponent)

UWorkshopInteractionComponent::UWorkshopInteractionComponent()
{
    SetSphereRadius(450.f);
    TrackedActorClass = AGarageWorkshopBase::StaticClass();
}

bool UWorkshopInteractionComponent::CanEnterWorkshop() const
{
    if (!HasTrackedActor()) return false;
    return !IsBlockedByMenu();
}

AGarageWorkshopBase* UWorkshopInteractionComponent::FindNearestWorkshop() const
{
    return Cast<AGarageWorkshopBase>(FindNearestCandidate());
}

void UWorkshopInteractionComponent::RefreshPrompt()
{
    AGarageWorkshopBase* Target = HasTrackedActor() && !IsBlockedByMenu() ? FindNearestWorkshop() : nullptr;
    // Visibility is compared as well as the target: if the prompted workshop is destroyed, both
    // pointers are null while the prompt is still on screen and must be hidden.
    if (Target == PromptedWorkshop.Get() && (Target != nullptr) == bPromptVisible) return;
    PromptedWorkshop = Target;
    if (Target)
        ShowPrompt(FText::FromString(PromptString));
    else
        HidePrompt();
}

bool UWorkshopInteractionComponent::TryEnterWorkshop()
{
    if (!HasTrackedActor() || IsBlockedByMenu()) return false;
    AGarageWorkshopBase* Workshop = FindNearestWorkshop();
    if (!Workshop) return false;
    UGameInstance* Instance = GetOwner() ? UGameplayStatics::GetGameInstance(GetOwner()) : nullptr;
    USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    if (!UI) return false;
    UMechanicWorkshopWidget* Screen = Cast<UMechanicWorkshopWidget>(UI->PushScreen(UMechanicWorkshopWidget::StaticClass()));
    if (!Screen) return false;
    // Cleared once the screen has really opened, so a refused screen leaves the prompt as it was.
    PromptedWorkshop = nullptr;
    HidePrompt();
    Screen->InitWorkshop(Workshop, this);
    return true;
}
