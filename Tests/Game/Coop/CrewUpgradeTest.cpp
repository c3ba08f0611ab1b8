// A crew member's upgrade purchase: the request leaves for the host, and the host buys only the next tier
// for the sender's own vehicle, from the crew's own checks.
#include <gtest/gtest.h>

#include "Engine/Framework/PlayerController.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"
#include "Support/PrintFString.h"

namespace {
TEST(CrewUpgrade, TheRequestLeavesForTheHostWhichBuysOnlyTheNextTierForTheSendersVehicle)
{
    UseOwnSavedDir();
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld& World) { World.GameModeOverride = AKPGameModeCoop::StaticClass(); });
    APlayerController* Crew = Play.World()->SpawnActor<APlayerController>();
    ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>(FVector(20000.0, 0.0, 0.0));
    Van->VanMesh->SetSimulatePhysics(false);
    Crew->Possess(Van);
    UTruckUpgradeComponent* Upgrades = Van->GetUpgradeComponent();
    ASSERT_NE(Upgrades, nullptr);

    // Without a vehicle's upgrades there is nothing to send; the local player's link takes a request.
    FString Reason;
    EXPECT_FALSE(KPCoop::RequestUpgrade(Play.World(), nullptr, EUpgradeCategory::Engine, 0, Reason));
    EXPECT_EQ(Reason, FString(TEXT("Not connected to the session.")));
    ASSERT_NE(Play.PlayerController()->FindComponentByClass<UKPCoopControllerComponent>(), nullptr);
    EXPECT_FALSE(KPCoop::RequestUpgrade(Play.World(), Upgrades, EUpgradeCategory::Engine, 0, Reason));
    EXPECT_EQ(Reason, FString(TEXT("Buying from the crew pool...")));

    // The crew member's link reaches the host, which checks the sender and the tier itself.
    UKPCoopControllerComponent* Link = NewObject<UKPCoopControllerComponent>(Crew);
    Link->RegisterComponent();
    Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->FundsGBP = 1e7f;
    UPlayerProgressionSubsystem* Progression = Play.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>();
    Progression->AddEXP(Progression->GetEXPRequiredForLevel(20));
    Progression->AddReputation(100.f);
    Play.Step(1);
    EUpgradeCategory Category = EUpgradeCategory::Engine;
    bool bFound = false;
    for (int32 Index = 0; Index < StaticEnum<EUpgradeCategory>()->NumEnums() && !bFound; ++Index)
    {
        Category = EUpgradeCategory(StaticEnum<EUpgradeCategory>()->GetValueByIndex(Index));
        bFound = Upgrades->CanPurchaseNextUpgrade(Category, Reason);
    }
    ASSERT_TRUE(bFound) << *Reason;
    const int32 Before = Upgrades->GetCurrentTierIndex(Category);
    const FName Name(*StaticEnum<EUpgradeCategory>()->GetNameStringByValue(int64(Category)));

    Link->ServerCareerAction(EKPCareerAction::BuyUpgrade, Before + 2, Name, 0.f); // skips a tier
    EXPECT_EQ(Upgrades->GetCurrentTierIndex(Category), Before);
    Link->ServerCareerAction(EKPCareerAction::BuyUpgrade, Before + 1, FName(TEXT("NoSuchCategory")), 0.f);
    EXPECT_EQ(Upgrades->GetCurrentTierIndex(Category), Before);
    Play.StepSeconds(1.1); // the sender's rate limit
    Link->ServerCareerAction(EKPCareerAction::BuyUpgrade, Before + 1, Name, 0.f);
    EXPECT_EQ(Upgrades->GetCurrentTierIndex(Category), Before + 1);
}
} // namespace
