#include <gtest/gtest.h>

#include "Engine/Framework/PlayerController.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Collection/CardboardBox.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"

namespace {
// The host's view of a crew member: their controller, their link and their truck.
class CollectionClaimTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld& World) { World.GameModeOverride = AKPGameModeCoop::StaticClass(); });
        Host = Play.World()->GetAuthGameMode<AKPGameModeCoop>();
        Crew = Play.World()->SpawnActor<APlayerController>();
        Link = NewObject<UKPCoopControllerComponent>(Crew);
        Link->RegisterComponent();
        Van = Play.Spawn<ASorvoVanPawn>(FVector(20000.0, 0.0, 0.0));
        // The hold's own rules are under test: leave out the upgrade component's capacity questions.
        Van->CollectionSphere->CanCollectWasteTypeDelegate.Unbind();
        Van->CollectionSphere->GetWasteTypeCapacityDelegate.Unbind();
        Van->VanMesh->SetSimulatePhysics(false);
        Crew->Possess(Van);
    }

    template <typename T> T* Near(double Offset)
    {
        T* Item = Play.Spawn<T>(FVector(20000.0 + Offset, 0.0, 0.0));
        Item->Mesh->SetSimulatePhysics(false);
        return Item;
    }

    FKPCollectionClaim Forged(const ACollectibleItem* Item) const
    {
        FKPCollectionClaim Claim;
        Claim.ItemKey = Item->GetPathName();
        Claim.WasteType = EWasteType::RadioactiveWaste;
        Claim.WeightKg = 9999.f;
        Claim.SellValue = 9999.f;
        Claim.Fraction = 1.f;
        return Claim;
    }

    FPlayTest Play;
    AKPGameModeCoop* Host = nullptr;
    APlayerController* Crew = nullptr;
    UKPCoopControllerComponent* Link = nullptr;
    ASorvoVanPawn* Van = nullptr;
};

TEST_F(CollectionClaimTest, TheHostLoadsItsOwnNumbersWhateverTheClaimSays)
{
    ASSERT_NE(Host, nullptr);
    ASSERT_NE(Play.World()->GetGameState<AKPGameStateCoop>(), nullptr);
    AWasteBin* Bin = Near<AWasteBin>(150.0);
    Bin->CurrentFillKg = 100.f;
    Bin->MaxCapacityKg = 100.f;
    Bin->RefreshFill();
    Van->CollectionSphere->GetWasteTypeCapacityDelegate.BindLambda([](EWasteType) { return 30.f; });

    TArray<FWasteCargoLoad> Answered;
    ASSERT_TRUE(Host->HandleCollectionClaim(Crew, Forged(Bin)));
    EXPECT_FLOAT_EQ(Van->CollectionSphere->GetCargoWeightForType(EWasteType::MixedWaste), 30.f);
    EXPECT_FLOAT_EQ(Van->CollectionSphere->GetCargoWeightForType(EWasteType::RadioactiveWaste), 0.f);
    EXPECT_FLOAT_EQ(Van->CollectionSphere->GetTotalCargoSellValue(), 9.f); // 30 % of the bin's 30
    EXPECT_FLOAT_EQ(Bin->CurrentFillKg, 70.f);
    EXPECT_TRUE(Link->PendingClaims.IsEmpty());
}

TEST_F(CollectionClaimTest, TheHostRefusesWhatItsOwnWorldDoesNotAllow)
{
    ACardboardBox* Box = Near<ACardboardBox>(150.0);
    ACardboardBox* FarBox = Near<ACardboardBox>(5000.0);
    AWasteBin* Empty = Near<AWasteBin>(-150.0);
    Empty->CurrentFillKg = 0.f;
    Empty->RefreshFill();
    FKPCollectionClaim Ghost = Forged(Box);
    Ghost.ItemKey = TEXT("NoSuchItem");
    EXPECT_FALSE(Host->HandleCollectionClaim(Crew, Ghost));
    EXPECT_FALSE(Host->HandleCollectionClaim(Crew, Forged(FarBox))); // out of that truck's reach
    EXPECT_FALSE(Host->HandleCollectionClaim(Crew, Forged(Empty)));  // nothing to collect
    Van->CollectionSphere->CanCollectWasteTypeDelegate.BindLambda(
        [](EWasteType Type) { return Type != EWasteType::Cardboard; });
    EXPECT_FALSE(Host->HandleCollectionClaim(Crew, Forged(Box)));
    Van->CollectionSphere->CanCollectWasteTypeDelegate.Unbind();
    EXPECT_FALSE(Van->CollectionSphere->HasAnyCargo());

    // A one-shot item is taken once.
    ASSERT_TRUE(Host->HandleCollectionClaim(Crew, Forged(Box)));
    EXPECT_FLOAT_EQ(Van->CollectionSphere->GetCargoWeightForType(EWasteType::Cardboard), 4.f);
    EXPECT_FALSE(Host->HandleCollectionClaim(Crew, Forged(Box)));
    EXPECT_FLOAT_EQ(Van->CollectionSphere->GetTotalCargoWeightKg(), 4.f);
}

TEST_F(CollectionClaimTest, TheCrewMemberFollowsTheHostsCargo)
{
    Van->CollectionSphere->AddCargoWeight(EWasteType::Glass, 500.f); // what the client made of it
    Link->ClientReceiveCargo({FWasteCargoLoad{EWasteType::Glass, 12.f, 3.f, 0.f}});
    EXPECT_FLOAT_EQ(Van->CollectionSphere->GetTotalCargoWeightKg(), 12.f);
    EXPECT_FLOAT_EQ(Van->CollectionSphere->GetTotalCargoSellValue(), 3.f);
}
} // namespace
