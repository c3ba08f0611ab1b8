#include "Kelpmoor/Coop/KPCoop.h"

#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/UI/Screens/FastTravelWidget.h"
#include "Kelpmoor/UI/Screens/FleetManagementWidget.h"
#include "Kelpmoor/UI/Screens/PremiumShopWidget.h"
#include "Kelpmoor/UI/Screens/ProductionWidget.h"
#include "Kelpmoor/UI/Screens/ShowroomWidget.h"
#include "Kelpmoor/UI/Screens/TruckYardHubWidget.h"
#include "Kelpmoor/UI/Screens/TruckYardOfficeWidget.h"

namespace KPCoop
{
bool IsCoopWorld(const UWorld* World)
{
    if (!World || !World->IsGameWorld())
    {
        return false;
    }
    const ENetMode Mode = World->GetNetMode();
    if (Mode == NM_DedicatedServer || Mode == NM_ListenServer || Mode == NM_Client)
    {
        return true;
    }
    return World->GetGameState<AKPGameStateCoop>() != nullptr;
}

namespace
{
bool IsFleetScreen(const UClass* ScreenClass)
{
    return ScreenClass->IsChildOf(UFleetManagementWidget::StaticClass()) ||
           ScreenClass->IsChildOf(UTruckYardOfficeWidget::StaticClass()) ||
           ScreenClass->IsChildOf(UTruckYardHubWidget::StaticClass()) ||
           ScreenClass->IsChildOf(UShowroomWidget::StaticClass());
}
} // namespace

bool IsSoloOnlyScreen(const UClass* ScreenClass)
{
    if (!ScreenClass)
    {
        return false;
    }
    return IsFleetScreen(ScreenClass) || ScreenClass->IsChildOf(UPremiumShopWidget::StaticClass()) ||
           ScreenClass->IsChildOf(UProductionWidget::StaticClass()) ||
           ScreenClass->IsChildOf(UFastTravelWidget::StaticClass());
}

FKPChatLine MakeSoloOnlyScreenNotice(const UClass* ScreenClass)
{
    FKPChatLine Line;
    Line.Kind = EKPChatKind::System;
    if (ScreenClass && IsFleetScreen(ScreenClass))
    {
        Line.Text = TEXT("In a session the crew shares one fleet: buy trucks and take them out on the crew screen (F6 > Fleet).");
    }
    else
    {
        Line.Text = TEXT("That's part of your solo career and isn't in co-op yet. The crew earns from deliveries, contracts and crew jobs (F6).");
    }
    return Line;
}

void PlacePing(const UObject* WorldContext, const FVector& Location)
{
    APlayerController* Controller = UGameplayStatics::GetPlayerController(WorldContext, 0);
    if (UKPCoopControllerComponent* Component =
            Controller ? Controller->FindComponentByClass<UKPCoopControllerComponent>() : nullptr)
    {
        Component->ServerPlacePing(Location);
    }
}

void RequestInstantCollectionCharge(const UObject* WorldContext)
{
    APlayerController* Controller = UGameplayStatics::GetPlayerController(WorldContext, 0);
    if (UKPCoopControllerComponent* Component =
            Controller ? Controller->FindComponentByClass<UKPCoopControllerComponent>() : nullptr)
    {
        Component->ServerConsumeInstantCollectionCharge();
    }
}
} // namespace KPCoop
