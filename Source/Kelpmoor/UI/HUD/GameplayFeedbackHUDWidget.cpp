#include "Kelpmoor/UI/HUD/GameplayFeedbackHUDWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"

KP_IMPLEMENT_CLASS(UGameplayFeedbackHUDWidget)

void UGameplayFeedbackHUDWidget::NativeConstruct()
{
    Super::NativeConstruct();
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (UMilestoneSubsystem* Milestones = Instance ? Instance->GetSubsystem<UMilestoneSubsystem>() : nullptr)
    {
        Milestones->OnMilestoneReached.AddUniqueDynamic(this, &UGameplayFeedbackHUDWidget::HandleMilestoneReached);
    }
}

void UGameplayFeedbackHUDWidget::NativeDestruct()
{
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (UMilestoneSubsystem* Milestones = Instance ? Instance->GetSubsystem<UMilestoneSubsystem>() : nullptr)
    {
        Milestones->OnMilestoneReached.RemoveDynamic(this, &UGameplayFeedbackHUDWidget::HandleMilestoneReached);
    }
    Super::NativeDestruct();
}

void UGameplayFeedbackHUDWidget::ShowFeedback(const FString& Message)
{
    FeedbackLines.Add(Message);
    if (FeedbackLines.Num() > MaxFeedbackLines)
    {
        FeedbackLines.RemoveAt(0);
    }
}

void UGameplayFeedbackHUDWidget::HandleMilestoneReached(const FString& Message)
{
    ShowFeedback(Message);
}
