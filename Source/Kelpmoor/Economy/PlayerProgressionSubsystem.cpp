#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"

#include <cmath>

KP_BEGIN_CLASS(UPlayerProgressionSubsystem)
KP_PROPERTY(TotalEXP, Plain)
KP_PROPERTY(Reputation, Plain)
KP_END_CLASS()

void UPlayerProgressionSubsystem::AddEXP(float Amount)
{
    if (!(Amount > 0.f) || !std::isfinite(Amount))
    {
        return;
    }
    TotalEXP += Amount;
    OnEXPChanged.Broadcast(TotalEXP, Amount);
}

void UPlayerProgressionSubsystem::AddEXP(const UObject* WorldContext, float Amount)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    if (UPlayerProgressionSubsystem* Progression = Instance ? Instance->GetSubsystem<UPlayerProgressionSubsystem>() : nullptr)
    {
        Progression->AddEXP(Amount);
    }
}
