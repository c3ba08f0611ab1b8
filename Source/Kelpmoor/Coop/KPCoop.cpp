#include "Kelpmoor/Coop/KPCoop.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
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


namespace
{
int32 GKPCoopCrewActionDepth = 0;

UWorld* KPCoopWorldOf(const UObject* WorldContext)
{
    return WorldContext ? WorldContext->GetWorld() : nullptr;
}
} // namespace

int32 GetRole(const UObject* WorldContext)
{
    const UWorld* World = KPCoopWorldOf(WorldContext);
    if (!IsCoopWorld(World))
    {
        return 0;
    }
    return World->GetNetMode() == NM_Client ? 2 : 1;
}

bool IsApplyingCrewAction()
{
    return GKPCoopCrewActionDepth > 0;
}

bool ShouldForwardToHost(const UObject* WorldContext)
{
    return IsCoopWorld(KPCoopWorldOf(WorldContext)) && !IsApplyingCrewAction();
}

namespace
{
// The local player's co-op component: on a host the first controller may belong to a crew member.
UKPCoopControllerComponent* KPCoopLocalLink(const UObject* WorldContext)
{
    const UWorld* World = KPCoopWorldOf(WorldContext);
    for (APlayerController* Controller : World ? World->GetPlayerControllers() : TArray<APlayerController*>())
    {
        if (UKPCoopControllerComponent* Component =
                Controller && Controller->IsLocalController() ? Controller->FindComponentByClass<UKPCoopControllerComponent>() : nullptr)
            return Component;
    }
    return nullptr;
}
} // namespace

bool ForwardCareerAction(const UObject* WorldContext, EKPCareerAction Action, int32 IntArg, FName NameArg,
                         float FloatArg)
{
    UKPCoopControllerComponent* Component = KPCoopLocalLink(WorldContext);
    if (!Component)
    {
        return false;
    }
    Component->ServerCareerAction(Action, IntArg, NameArg, FloatArg);
    return true;
}

bool RequestRespawn(const UObject* WorldContext)
{
    UKPCoopControllerComponent* Component = KPCoopLocalLink(WorldContext);
    if (!Component)
    {
        return false;
    }
    Component->ServerRequestRespawn();
    return true;
}

bool RequestUpgrade(const UObject* WorldContext, const UTruckUpgradeComponent* Component, EUpgradeCategory Category,
                    int32 TierIndex, FString& OutReason)
{
    UKPCoopControllerComponent* Link = Component ? KPCoopLocalLink(WorldContext) : nullptr;
    if (!Link)
    {
        OutReason = TEXT("Not connected to the session.");
        return false;
    }
    Link->ServerRequestUpgrade(static_cast<uint8>(Category), TierIndex);
    OutReason = TEXT("Buying from the crew pool...");
    return false;
}

void AwardCrewIncome(const UObject* WorldContext, float Amount, const FString& Description)
{
    UWorld* World = KPCoopWorldOf(WorldContext);
    if (GetRole(WorldContext) != 1 || !(Amount >= 1.f))
    {
        return;
    }
    const int64 Units = static_cast<int64>(Amount);
    UGameInstance* Instance = World->GetGameInstance();
    USorvoEconomySubsystem* Economy = Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    if (Economy && Economy->IsCoopPoolMode())
    {
        Economy->AddCreditsWithCategory(static_cast<float>(Units), ECompanyTransactionCategory::Bonus, Description);
    }
    if (AKPGameStateCoop* State = World->GetGameState<AKPGameStateCoop>())
    {
        FKPLedgerEntry& Line = State->LedgerTail.AddDefaulted_GetRef();
        Line.Sequence = State->LedgerTail.Num();
        Line.SessionSeconds = static_cast<float>(World->GetTimeSeconds());
        Line.What = Description;
        Line.AmountUnits = Units;
        Line.BalanceAfterUnits = Economy ? static_cast<int64>(Economy->GetFunds()) : 0;
    }
}

bool ShouldHideAmbientAI(const UObject* WorldContext)
{
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    return IsCoopWorld(KPCoopWorldOf(WorldContext)) && Settings && Settings->bHideAmbientAI;
}

bool CheckCrewActionSender(APlayerController* Sender, EKPCareerAction Action)
{
    const TCHAR* Reason = nullptr;
    UWorld* World = Sender ? Sender->GetWorld() : nullptr;
    UKPCoopControllerComponent* Component =
        Sender ? Sender->FindComponentByClass<UKPCoopControllerComponent>() : nullptr;
    if (!World || GetRole(World) != 1)
    {
        Reason = TEXT("not on the host of a session");
    }
    else if (!World->GetPlayerControllers().Contains(Sender) || !Component)
    {
        Reason = TEXT("the sender is not a player of this session");
    }
    else if (!Component->AdmitCareerAction(World->GetTimeSeconds()))
    {
        Reason = TEXT("too many actions in a second");
    }
    if (Reason)
    {
        UE_LOG(LogKelpmoor, Warning, TEXT("Refused crew career action %s: %s."),
               *StaticEnum<EKPCareerAction>()->GetNameStringByValue(static_cast<int64>(Action)), Reason);
        return false;
    }
    return true;
}

FScopedCrewAction::FScopedCrewAction()
{
    ++GKPCoopCrewActionDepth;
}

FScopedCrewAction::~FScopedCrewAction()
{
    --GKPCoopCrewActionDepth;
}
} // namespace KPCoop
