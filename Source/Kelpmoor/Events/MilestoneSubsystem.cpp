#include "Kelpmoor/Events/MilestoneSubsystem.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"

KP_IMPLEMENT_CLASS(UMilestoneSubsystem)

void UMilestoneSubsystem::NotifyNightHornHonk(const UObject* WorldContext)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    if (UMilestoneSubsystem* Milestones = Instance ? Instance->GetSubsystem<UMilestoneSubsystem>() : nullptr) ++Milestones->NightHornHonks;
}
