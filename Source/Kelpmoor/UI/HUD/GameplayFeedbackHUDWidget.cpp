#include "Kelpmoor/UI/HUD/GameplayFeedbackHUDWidget.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/UI/Screens/CardChoiceModalWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/Vehicle/VehicleDamageSubsystem.h"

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
    if (UTirednessSubsystem* Tiredness = Instance ? Instance->GetSubsystem<UTirednessSubsystem>() : nullptr)
    {
        Tiredness->OnDriverFellAsleep.AddUniqueDynamic(this, &UGameplayFeedbackHUDWidget::HandleDriverFellAsleep);
        Tiredness->OnSleepStrikeIssued.AddUniqueDynamic(this, &UGameplayFeedbackHUDWidget::HandleSleepStrikeIssued);
        Tiredness->OnSleepStrikesReset.AddUniqueDynamic(this, &UGameplayFeedbackHUDWidget::HandleSleepStrikesReset);
        Tiredness->OnDriverRested.AddUniqueDynamic(this, &UGameplayFeedbackHUDWidget::HandleDriverRested);
    }
    if (UFactoryContractSubsystem* Board = Instance ? Instance->GetSubsystem<UFactoryContractSubsystem>() : nullptr)
    {
        Board->OnCardChoiceOffered.AddUniqueDynamic(this, &UGameplayFeedbackHUDWidget::HandleCardChoiceOffered);
    }
    if (UVehicleDamageSubsystem* Damage = Instance ? Instance->GetSubsystem<UVehicleDamageSubsystem>() : nullptr)
    {
        Damage->OnFineMessage.AddUniqueDynamic(this, &UGameplayFeedbackHUDWidget::ShowFeedback);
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
    if (UTirednessSubsystem* Tiredness = Instance ? Instance->GetSubsystem<UTirednessSubsystem>() : nullptr)
    {
        Tiredness->OnDriverFellAsleep.RemoveDynamic(this, &UGameplayFeedbackHUDWidget::HandleDriverFellAsleep);
        Tiredness->OnSleepStrikeIssued.RemoveDynamic(this, &UGameplayFeedbackHUDWidget::HandleSleepStrikeIssued);
        Tiredness->OnSleepStrikesReset.RemoveDynamic(this, &UGameplayFeedbackHUDWidget::HandleSleepStrikesReset);
        Tiredness->OnDriverRested.RemoveDynamic(this, &UGameplayFeedbackHUDWidget::HandleDriverRested);
    }
    if (UFactoryContractSubsystem* Board = Instance ? Instance->GetSubsystem<UFactoryContractSubsystem>() : nullptr)
    {
        Board->OnCardChoiceOffered.RemoveDynamic(this, &UGameplayFeedbackHUDWidget::HandleCardChoiceOffered);
    }
    if (UVehicleDamageSubsystem* Damage = Instance ? Instance->GetSubsystem<UVehicleDamageSubsystem>() : nullptr)
    {
        Damage->OnFineMessage.RemoveDynamic(this, &UGameplayFeedbackHUDWidget::ShowFeedback);
    }
    Super::NativeDestruct();
}

void UGameplayFeedbackHUDWidget::ShowFeedback(const FString& Message, const FLinearColor& Color)
{
    FeedbackLines.Add(Message);
    if (FeedbackLines.Num() > MaxFeedbackLines)
    {
        FeedbackLines.RemoveAt(0);
    }
    if (const AKelpmoorPlayerController* Controller = GetOwningPlayer<AKelpmoorPlayerController>();
        Controller && Controller->MessageLogHUDWidget)
    {
        Controller->MessageLogHUDWidget->PushMessage(Message, Color);
    }
}

void UGameplayFeedbackHUDWidget::HandleMilestoneReached(const FString& Message)
{
    FeedbackLines.Add(Message);
    if (FeedbackLines.Num() > MaxFeedbackLines)
    {
        FeedbackLines.RemoveAt(0);
    }
}

void UGameplayFeedbackHUDWidget::HandleDriverFellAsleep(float SleepDurationHours)
{
    ShowFeedback(FString::Printf(TEXT("You fell asleep at the wheel! Lost %.1f hours -- truck recovered to the Truck Yard."),
                                 SleepDurationHours),
                 FLinearColor(1.f, 0.3f, 0.3f, 1.f));
}

void UGameplayFeedbackHUDWidget::HandleSleepStrikeIssued(int32 StrikeNumber, float FineAmount, float ReputationPenalty)
{
    ShowFeedback(FString::Printf(TEXT("Fined for falling asleep while driving -- Strike %d: %s, -%.0f reputation"), StrikeNumber,
                                 *FormatMoneySigned(-FineAmount, 0), ReputationPenalty),
                 FLinearColor(1.f, 0.15f, 0.15f, 1.f));
}

void UGameplayFeedbackHUDWidget::HandleSleepStrikesReset()
{
    ShowFeedback(TEXT("Your driving record is clean again -- sleep strikes reset"), FLinearColor(0.5f, 1.f, 0.5f, 1.f));
}

void UGameplayFeedbackHUDWidget::HandleDriverRested(float HoursRested)
{
    UWorld* World = GetWorld();
    const UTirednessSubsystem* Tiredness =
        UGameInstance::GetSubsystem<UTirednessSubsystem>(World ? World->GetGameInstance() : nullptr);
    const FString Place = Tiredness && !Tiredness->GetLastRestPlaceName().IsEmpty() ? Tiredness->GetLastRestPlaceName()
                                                                                     : FString(TEXT("the Truck Yard"));
    ShowFeedback(FString::Printf(TEXT("Rested at %s -- %.1f hours passed. Tiredness fully recovered."), *Place, HoursRested),
                 FLinearColor(0.5f, 1.f, 0.5f, 1.f));
}

void UGameplayFeedbackHUDWidget::HandleCardChoiceOffered(const TArray<FName>& Candidates)
{
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    if (UCardChoiceModalWidget* Modal = UI ? UI->PushModal<UCardChoiceModalWidget>() : nullptr)
        Modal->BuildChoices(Candidates);
}
