// A crew member's upgrade purchase: the request leaves for the host, and the host buys only the next tier
// for the sender's own vehicle, from the crew's own checks.
#include <gtest/gtest.h>

#include "Engine/Framework/PlayerController.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPCrewMember.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Coop/KPSessionState.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/Coop/CoopTestLogin.h"
#include "Support/PlayTest.h"
#include "Support/PrintFString.h"

namespace {
TEST(CrewUpgrade, TheRequestLeavesForTheHostWhichBuysOnlyTheNextTierForTheSendersVehicle)
{
    UseOwnSavedDir();
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld& World) { World.GameModeOverride = AKPGameModeCoop::StaticClass(); }, TEXT("PlayTestLevel"),
                            CoopTestJoinOptions(TEXT("Hosty"), TEXT("host-1")));
    APlayerController* Crew = Play.World()->SpawnActor<APlayerController>();
    ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>(FVector(20000.0, 0.0, 0.0));
    Van->VanMesh->SetSimulatePhysics(false);
    Crew->Possess(Van);
    UTruckUpgradeComponent* Upgrades = Van->GetUpgradeComponent();
    ASSERT_NE(Upgrades, nullptr);

    // Without a world there is nothing to send; the local player's link takes a request, and the answer
    // comes later.
    FString Reason;
    EXPECT_FALSE(KPCoop::RequestUpgrade(nullptr, uint8(EUpgradeCategory::Engine), 0, Reason));
    EXPECT_EQ(Reason, FString(TEXT("Not connected to the session.")));
    ASSERT_NE(Play.PlayerController()->FindComponentByClass<UKPCoopControllerComponent>(), nullptr);
    EXPECT_FALSE(KPCoop::RequestUpgrade(Play.World(), uint8(EUpgradeCategory::Engine), 99, Reason));
    EXPECT_EQ(Reason, FString(TEXT("Buying from the crew pool...")));

    // The crew member's link reaches the host, which checks the sender and the tier itself and pays from
    // the crew pool.
    UKPCoopControllerComponent* Link = NewObject<UKPCoopControllerComponent>(Crew);
    Link->RegisterComponent();
    AKPGameModeCoop* Mode = Play.World()->GetAuthGameMode<AKPGameModeCoop>();
    ASSERT_NE(Mode, nullptr);
    CoopTestMakeMember(Mode, Crew, TEXT("crew-1"), TEXT("Crew"));
    Mode->AddPoolIncome(1000000000);
    Mode->SyncReplicatedState();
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
    // The host books tiers on the member's record (the member's own game fits them).
    const FKPCrewMember* Member = Mode->FindMemberOf(Crew);
    ASSERT_NE(Member, nullptr);
    const auto Tier = [&] { return Member->Upgrades.Contains(uint8(Category)) ? Member->Upgrades.FindRef(uint8(Category)) : -1; };
    const int32 Before = Tier();
    const int64 Pool = Mode->GetSession()->PoolUnits;

    Link->ServerRequestUpgrade(uint8(Category), Before + 2); // skips a tier
    EXPECT_EQ(Tier(), Before);
    Link->ServerRequestUpgrade(uint8(250), Before + 1); // no such category
    EXPECT_EQ(Tier(), Before);
    EXPECT_EQ(Mode->GetSession()->PoolUnits, Pool);
    Play.StepSeconds(1.1); // the sender's rate limit
    Link->ServerRequestUpgrade(uint8(Category), Before + 1);
    EXPECT_EQ(Tier(), Before + 1);
    EXPECT_LT(Mode->GetSession()->PoolUnits, Pool);
}
} // namespace
