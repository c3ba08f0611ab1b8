#include "Kelpmoor/Vehicle/ShowroomInteractionComponent.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Kelpmoor/Economy/VehicleShowroom.h"
#include "Kelpmoor/UI/Screens/ShowroomWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"

#define LOCTEXT_NAMESPACE "Showroom"

KP_BEGIN_CLASS(UShowroomInteractionComponent)
KP_PROPERTY(SalesBayPriorityRadius, Editable)
KP_END_CLASS()

UShowroomInteractionComponent::UShowroomInteractionComponent()
{
    SetSphereRadius(450.f);
    TrackedActorClass = AActor::StaticClass();
}

bool UShowroomInteractionComponent::IsTrackableActor(const AActor* Actor) const
{
    return Actor && !Actor->IsActorBeingDestroyed() && Actor->IsA<AVehicleShowroom>();
}

bool UShowroomInteractionComponent::CanEnterShowroom() const
{
    if (!HasTrackedActor()) return false;
    return !IsBlockedByMenu();
}

AActor* UShowroomInteractionComponent::FindShowroomTarget() const
{
    return FindNearestCandidate([](const AActor* Actor) { return !Actor->IsA<AVehicleShowroom>(); });
}

FText UShowroomInteractionComponent::BuildPromptText(const AActor* Target) const
{
    if (const AVehicleShowroom* Showroom = Cast<AVehicleShowroom>(Target))
        return FText::Format(LOCTEXT("EnterPromptNamed", "F to enter {0}"), Showroom->ShowroomName);
    return FText::GetEmpty();
}

void UShowroomInteractionComponent::RefreshPrompt()
{
    AActor* Target = HasTrackedActor() && !IsBlockedByMenu() ? FindShowroomTarget() : nullptr;
    PromptedTarget = Target;
    if (Target)
        ShowPrompt(BuildPromptText(Target));
    else
        HidePrompt();
}

bool UShowroomInteractionComponent::TryEnterShowroom()
{
    if (!HasTrackedActor() || IsBlockedByMenu()) return false;
    AVehicleShowroom* Showroom = Cast<AVehicleShowroom>(FindShowroomTarget());
    if (!Showroom) return false;
    UGameInstance* Instance = GetOwner() ? UGameplayStatics::GetGameInstance(GetOwner()) : nullptr;
    USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    if (!UI) return false;
    UShowroomWidget* Screen = Cast<UShowroomWidget>(UI->PushScreen(UShowroomWidget::StaticClass()));
    if (!Screen) return false;
    PromptedTarget = nullptr;
    HidePrompt();
    Screen->InitShowroom(Showroom, this);
    return true;
}

#undef LOCTEXT_NAMESPACE
