/*
 * Sets up a host world that also plays a crew member, then calls the link and the host's handlers
 * directly instead of going over a network. The fixture builds a second controller with its own
 * link and truck, and the tests read the outcome from counters, cargo weights, chat lines and the
 * log. One test follows the host's answer to a collection claim back into the local player's
 * truck. The other sends requests to the host and checks which are turned away at the door, which
 * count against the sender and which pass.
 */
#include <gtest/gtest.h>

#include "Engine/Framework/PlayerController.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Collection/CardboardBox.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/Coop/CoopTestLogin.h"
#include "Support/PlayTest.h"

namespace {
// The host's view of a crew member: their controller, their link and their truck.
class CollectionClaimTest : public ::testing::Test
{
protected:
    // The order matters: the level opens with the co-op game mode, the crew controller gets its
    // link before it is made a member, and it possesses the truck last, once the truck's hold is
    // prepared.
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld& World) { World.GameModeOverride = AKPGameModeCoop::StaticClass(); }, TEXT("PlayTestLevel"),
                            CoopTestJoinOptions(TEXT("Hosty"), TEXT("host-1")));
        Host = Play.World()->GetAuthGameMode<AKPGameModeCoop>();
        Crew = Play.World()->SpawnActor<APlayerController>();
        Link = NewObject<UKPCoopControllerComponent>(Crew);
        Link->RegisterComponent();
        CoopTestMakeMember(Host, Crew, TEXT("crew-1"), TEXT("Crew"));
        Van = Play.Spawn<ASorvoVanPawn>(FVector(20000.0, 0.0, 0.0));
        // The hold's own rules are under test: leave out the upgrade component's capacity questions.
        Van->CollectionSphere->CanCollectWasteTypeDelegate.Unbind();
        Van->CollectionSphere->GetWasteTypeCapacityDelegate.Unbind();
        // Without physics the truck stays exactly where it was spawned.
        Van->VanMesh->SetSimulatePhysics(false);
        Crew->Possess(Van);
    }

    template <typename T> T* Near(double Offset)
    {
        T* Item = Play.Spawn<T>(FVector(20000.0 + Offset, 0.0, 0.0));
        Item->Mesh->SetSimulatePhysics(false);
        return Item;
    }

    // A claim with made-up numbers: the host trusts none of them.
    bool Claim(const FString& Key) const
    {
        return Host->HandleClaimCollection(Crew, Key, true, true, uint8(EWasteType::RadioactiveWaste), 9999.f, 9999.f, 1.f,
                                           FVector_NetQuantize(FVector(0.0, 0.0, 0.0)));
    }
    bool Claim(const ACollectibleItem* Item) const { return Claim(UKPCoopClientSubsystem::MakeItemKey(Item)); }

    FPlayTest Play;
    AKPGameModeCoop* Host = nullptr;
    APlayerController* Crew = nullptr;
    UKPCoopControllerComponent* Link = nullptr;
    ASorvoVanPawn* Van = nullptr;
};

TEST_F(CollectionClaimTest, ARefusedClaimTakesTheLoadBackOffTheLocalTruckAndSaysWhy)
{
    // The answer reaches the local player's own truck and chat.
    ASorvoVanPawn* Own = Cast<ASorvoVanPawn>(Play.PlayerController()->GetPawn());
    ASSERT_NE(Own, nullptr);
    UKPCoopControllerComponent* OwnLink = Play.PlayerController()->FindComponentByClass<UKPCoopControllerComponent>();
    ASSERT_NE(OwnLink, nullptr);
    UKPCoopClientSubsystem* Coop = Play.GameInstance()->GetSubsystem<UKPCoopClientSubsystem>();
    // Loading 500 before a refusal of 120 shows that just the claimed weight comes off, 500 - 120
    // = 380, and not the whole load of that type.
    Own->CollectionSphere->AddCargoWeight(EWasteType::Glass, 500.f);
    OwnLink->ClientCollectionResult(TEXT("L:Bin"), false, uint8(EWasteType::Glass), 120.f, 3.f, TEXT("it's out of your truck's reach"));
    EXPECT_FLOAT_EQ(Own->CollectionSphere->GetCargoWeightForType(EWasteType::Glass), 380.f);
    // A type the truck no longer carries still gets its line.
    OwnLink->ClientCollectionResult(TEXT("L:Bag"), false, uint8(EWasteType::Textiles), 5.f, 1.f, TEXT("someone else took it first"));
    // Both refusals count, also the one for textiles, of which this test loaded none.
    EXPECT_EQ(OwnLink->RejectedClaims, 2);
    // The history may hold other lines too, so the test asks for at least two and compares the
    // last one. The player reads the host's reason between "Not collected: " and a full stop.
    ASSERT_GE(Coop->GetChatHistory().Num(), 2);
    EXPECT_EQ(Coop->GetChatHistory().Last().Text, FString(TEXT("Not collected: someone else took it first.")));
    // An accepted claim is counted and leaves the load at 380: the weight in the answer is not
    // added to the truck.
    OwnLink->ClientCollectionResult(TEXT("L:Bin"), true, uint8(EWasteType::Glass), 1.f, 1.f, FString());
    EXPECT_EQ(Coop->GetAcceptedClaims(), 1);
    EXPECT_FLOAT_EQ(Own->CollectionSphere->GetCargoWeightForType(EWasteType::Glass), 380.f);
}
TEST_F(CollectionClaimTest, EveryRequestPassesTheHostsOneDoorFirst)
{
    // A controller of this world without its co-op link, and one of another world, are nobody's requests.
    APlayerController* Stranger = Play.World()->SpawnActor<APlayerController>();
    // The second sender is a null pointer, so the door and both handlers have to cope with having
    // no controller at all.
    for (APlayerController* Sender : {Stranger, static_cast<APlayerController*>(nullptr)})
    {
        EXPECT_FALSE(Host->AdmitRequest(Sender));
        // The amount is negative and the category number is 250, yet the count stays 0 below: the
        // sender is checked before the values are.
        Host->HandleClaimIncome(Sender, 1, -5, 250, TEXT("x"));
        Host->HandleRequestRespawn(Sender);
    }
    EXPECT_EQ(Host->GetSuspicionCount(Stranger), 0) << "nothing of a stranger is counted";
    // Were the crew member turned away here, the sound cases below would pass without having
    // tested anything.
    ASSERT_TRUE(Host->AdmitRequest(Crew));

    // Values no honest member sends are counted against the sender; sound ones pass the door.
    const int64 Cap = KPCoop::CreditsToUnits(GetDefault<UKPCoopSettings>()->MaxRunningCostCredits);
    using ECategory = ECompanyTransactionCategory;
    // The request is kept as a function so that the loop can read the member's count just before
    // sending it.
    struct FCase
    {
        const char* What;
        TFunction<void()> Send;
        bool bSuspicious;
    };
    // The cap is tested from both sides: Cap + 1 is counted and Cap itself passes.
    const FCase Cases[] = {
        {"income of a fine", [&] { Host->HandleClaimIncome(Crew, 1, 100, uint8(ECategory::Fine), TEXT("x")); }, true},
        {"income of nothing", [&] { Host->HandleClaimIncome(Crew, 2, 0, uint8(ECategory::WasteSale), TEXT("x")); }, true},
        {"a sale far from any drop-off", [&] { Host->HandleClaimIncome(Crew, 3, 100, uint8(ECategory::WasteSale), TEXT("x")); }, true},
        {"a bonus with nothing collected", [&] { Host->HandleClaimIncome(Crew, 4, 100, uint8(ECategory::Bonus), TEXT("x")); }, true},
        {"a cost above the cap", [&] { Host->HandleRunningCost(Crew, 1, Cap + 1, uint8(ECategory::Fuel), TEXT("x")); }, true},
        {"a cost of an upgrade", [&] { Host->HandleRunningCost(Crew, 2, 100, uint8(ECategory::Upgrade), TEXT("x")); }, true},
        {"a cost at the cap", [&] { Host->HandleRunningCost(Crew, 3, Cap, uint8(ECategory::Repair), TEXT("x")); }, false},
        {"no shared item", [&] { Host->HandleBuySharedItem(Crew, EKPSharedItem::None); }, true},
        {"a shared item", [&] { Host->HandleBuySharedItem(Crew, EKPSharedItem::RecoveryCrew); }, false},
        {"an unknown career action", [&] { Host->HandleCareerAction(Crew, EKPCareerAction(8), 0, NAME_None, 0.f); }, true},
        {"a ping far out", [&] { Host->HandlePlacePing(Crew, FVector_NetQuantize(FVector(6e7, 0.0, 0.0))); }, false},
    };
    FLogCapture Log;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        // Counts add up over the cases, so the difference is compared. Six suspicious cases come
        // before "a cost at the cap": it starts at 6 and must end at 6, and "no shared item" then
        // brings 7.
        const int32 Before = Host->GetSuspicionCount(Crew);
        Case.Send();
        EXPECT_EQ(Host->GetSuspicionCount(Crew) - Before, Case.bSuspicious ? 1 : 0);
    }
    // The count alone can't tell a ping that was dropped from one that was handled, as neither is
    // suspicious, so the captured log decides.
    EXPECT_FALSE(Log.Contains(TEXT("map ping requests"))) << "a ping far out never reaches the handler's work";
}
} // namespace
