/*
 * Tracks truck yards within a 700-unit sphere, keeps the entry prompt in step with the nearest one
 * and opens its hub screen on request. An open menu blocks both the prompt and entry.
 */
#include "Kelpmoor/Vehicle/TruckYardInteractionComponent.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/UI/Screens/TruckYardHubWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"

KP_IMPLEMENT_CLASS(UTruckYardInteractionComponent)

UTruckYardInteractionComponent::UTruckYardInteractionComponent()
{
    SetSphereRadius(700.f);
    TrackedActorClass = ATruckYardBase::StaticClass();
}

bool UTruckYardInteractionComponent::CanEnterTruckYard() const
{
    if (!HasTrackedActor()) return false;
    return !IsBlockedByMenu();
}

ATruckYardBase* UTruckYardInteractionComponent::FindNearestYard() const
{
    return Cast<ATruckYardBase>(FindNearestCandidate());
}

void UTruckYardInteractionComponent::RefreshPrompt()
{
    ATruckYardBase* Target = HasTrackedActor() && !IsBlockedByMenu() ? FindNearestYard() : nullptr;
    // Both halves are needed. If the prompted yard is destroyed, its weak pointer reads null just
    // like an absent target, and only the visibility mismatch gets the stale prompt hidden.
    if (Target == PromptedYard.Get() && (Target != nullptr) == bPromptVisible) return;
    PromptedYard = Target;
    if (Target)
        ShowPrompt(FText::FromString(PromptString));
    else
        HidePrompt();
}

bool UTruckYardInteractionComponent::TryEnterTruckYard()
{
    if (!HasTrackedActor() || IsBlockedByMenu()) return false;
    ATruckYardBase* Yard = FindNearestYard();
    if (!Yard) return false;
    UGameInstance* Instance = GetOwner() ? UGameplayStatics::GetGameInstance(GetOwner()) : nullptr;
    USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    if (!UI) return false;
    UTruckYardHubWidget* Hub = Cast<UTruckYardHubWidget>(UI->PushScreen(UTruckYardHubWidget::StaticClass()));
    if (!Hub) return false;
    // The prompt is cleared only once the hub screen has really been pushed, so a refused screen
    // leaves it standing for another try.
    PromptedYard = nullptr;
    HidePrompt();
    Hub->InitHub(Yard, this);
    return true;
}
