/*
 * Tests the collectible items: the defaults, shape, collision and mass of the concrete classes,
 * and what happens to an item when it is collected. A table drives the classes with fixed values,
 * while the household bins that draw a random weight are checked by range and by the ratio of
 * value to weight. Further tests cover where a breakdown id comes from and how the golden bin
 * departs from the commercial bin it derives from. Items are spawned into an empty level, so their
 * begin-play work has run before they are examined.
 */
#include <gtest/gtest.h>

#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Collection/CardboardBox.h"
#include "Kelpmoor/Collection/CommercialWheelieBin.h"
#include "Kelpmoor/Collection/CommercialWheelieBinFoodWaste.h"
#include "Kelpmoor/Collection/CommercialWheelieBinRecycling.h"
#include "Kelpmoor/Collection/FreeStandingBin.h"
#include "Kelpmoor/Collection/FreeStandingBinFoodWaste.h"
#include "Kelpmoor/Collection/FreeStandingBinRecycling.h"
#include "Kelpmoor/Collection/GoldenCommercialWheelieBin.h"
#include "Kelpmoor/Collection/RecyclingBox.h"
#include "Kelpmoor/Collection/WashingMachine.h"
#include "Kelpmoor/Collection/WheelieBin.h"
#include "Kelpmoor/Collection/WheelieBinFoodWaste.h"
#include "Kelpmoor/Collection/WheelieBinRecycling.h"
#include "Support/PlayTest.h"

namespace {
class CollectibleItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
    }

    FPlayTest Play;
};

TEST_F(CollectibleItemTest, ConcreteClassesCarryTheirDefaultsAndShapes)
{
    // One row of expected values per class. Shape is a part of the mesh's name, and Scale is the
    // mesh's relative scale, from which Rest must also follow.
    struct FCase
    {
        UClass* Class;
        EWasteType Type;
        bool bBin;
        float Seconds, Sell, Exp, Weight, Rest;
        const char* Shape;
        FVector Scale;
        int32 MeshType; // -1: no bin size
    };
    // AWheelieBin and AWheelieBinRecycling are absent because their weight and value differ from
    // one instance to the next; they have a test of their own. A new class with fixed defaults
    // needs just a row here.
    const FCase Cases[] = {
        {ACardboardBox::StaticClass(), EWasteType::Cardboard, false, 0, 2, 2, 4, 20, "Cube", {0.4, 0.4, 0.4}, -1},
        {ARecyclingBox::StaticClass(), EWasteType::Glass, false, 0, 8, 2, 12, 30, "Cube", {0.7, 0.7, 0.6}, -1},
        {AWashingMachine::StaticClass(), EWasteType::Metal, false, 0, 40, 15, 70, 42.5f, "Cube", {0.6, 0.6, 0.85}, -1},
        {AWheelieBinFoodWaste::StaticClass(),
         EWasteType::FoodWaste,
         true,
         1,
         7,
         4,
         22,
         55,
         "SM_Bin_Wheelie",
         {0.6, 0.6, 1.1},
         0},
        {ACommercialWheelieBin::StaticClass(),
         EWasteType::MixedWaste,
         true,
         2,
         45,
         12,
         90,
         80,
         "SM_Bin_Commercial",
         {1.0, 0.8, 1.6},
         1},
        {ACommercialWheelieBinFoodWaste::StaticClass(),
         EWasteType::FoodWaste,
         true,
         2,
         32,
         10,
         110,
         80,
         "SM_Bin_Commercial",
         {1.0, 0.8, 1.6},
         1},
        {ACommercialWheelieBinRecycling::StaticClass(),
         EWasteType::Recycling,
         true,
         2,
         65,
         12,
         75,
         80,
         "SM_Bin_Commercial",
         {1.0, 0.8, 1.6},
         1},
        {AFreeStandingBin::StaticClass(), EWasteType::MixedWaste, true, 1, 4, 1, 8, 35, "SM_Bin_Street", {0.4, 0.4, 0.7}, 0},
        {AFreeStandingBinFoodWaste::StaticClass(),
         EWasteType::FoodWaste,
         true,
         1,
         2,
         1,
         7,
         35,
         "SM_Bin_Street",
         {0.4, 0.4, 0.7},
         0},
        {AFreeStandingBinRecycling::StaticClass(),
         EWasteType::Recycling,
         true,
         1,
         5,
         1,
         6,
         35,
         "SM_Bin_Street",
         {0.4, 0.4, 0.7},
         0},
    };
    for (const FCase& C : Cases)
    {
        // Spawning through the base class with the row's UClass lets one loop handle all rows. The
        // items share one spot, which does not disturb the checks because the world is not stepped
        // between them.
        ACollectibleItem* Item =
            Play.World()->SpawnActor<ACollectibleItem>(C.Class, FVector(0, 0, 0), FRotator(0, 0, 0));
        ASSERT_NE(Item, nullptr);
        SCOPED_TRACE(*C.Class->GetName());
        // The listed classes derive directly from the base: the food waste and recycling bins
        // repeat their settings and do not inherit them from the mixed waste bin of the same size.
        EXPECT_EQ(Item->GetClass()->GetSuperClass(), ACollectibleItem::StaticClass());
        EXPECT_EQ(Item->WasteType, C.Type);
        EXPECT_EQ(Item->bIsBin, C.bBin);
        EXPECT_FLOAT_EQ(Item->GetCollectSeconds(), C.Seconds);
        EXPECT_FLOAT_EQ(Item->SellValue, C.Sell);
        EXPECT_FLOAT_EQ(Item->ExpReward, C.Exp);
        EXPECT_FLOAT_EQ(Item->WeightKg, C.Weight);
        EXPECT_FLOAT_EQ(Item->GroundRestOffset, C.Rest);
        // The collision box reaches 50 units below its centre before scaling, so an item rests at
        // 50 times its vertical scale. For the washing machine that is 50 * 0.85 = 42.5. Changing
        // a scale without its rest offset fails here.
        EXPECT_FLOAT_EQ(Item->GroundRestOffset, float(50.0 * C.Scale.Z));
        ASSERT_EQ(Item->GetRootComponent(), Item->Mesh);
        ASSERT_NE(Item->Mesh->GetStaticMesh(), nullptr);
        EXPECT_TRUE(Item->Mesh->GetStaticMesh()->GetName().Contains(C.Shape));
        // A bin wears its own model but collides as the box of the stand-in shape it replaced.
        EXPECT_EQ(Item->Mesh->GetCollisionShapeDesc().Kind, ECollisionShapeKind::Box);
        const FBox Collision = Item->Mesh->GetCollisionShapeDesc().GetLocalBounds();
        // These are the bounds before the component's scale is applied, hence the same 100 unit
        // cube for each row; the scale checked next gives the item its real size.
        EXPECT_TRUE(Collision.Min.Equals(FVector(-50), 1e-3) && Collision.Max.Equals(FVector(50), 1e-3));
        EXPECT_TRUE(Item->Mesh->GetRelativeScale3D().Equals(C.Scale, 1e-6));
        EXPECT_TRUE(Item->Mesh->IsSimulatingPhysics());
        EXPECT_FLOAT_EQ(Item->Mesh->GetMass(), C.Weight); // the mass override of BeginPlay
        // Starts at a value that no row expects, so the check below can tell that a failed lookup
        // leaves the output untouched.
        EBinMeshType Size = EBinMeshType::ClothingBank;
        EXPECT_EQ(Item->GetBinMeshType(Size), C.MeshType >= 0);
        EXPECT_EQ(Size, C.MeshType >= 0 ? EBinMeshType(C.MeshType) : EBinMeshType::ClothingBank);
        // Among these classes the washing machine alone names something to break down; the others
        // answer None.
        EXPECT_EQ(Item->GetBreakdownItemId(),
                  C.Class == AWashingMachine::StaticClass() ? FName("WashingMachine") : FName(NAME_None));
    }
}

TEST_F(CollectibleItemTest, HouseholdBinsDrawTheirOwnWeightAndValueIt)
{
    TSet<float> Weights;
    for (int32 Index = 0; Index < 6; ++Index)
    {
        AWheelieBin* Mixed = Play.Spawn<AWheelieBin>();
        AWheelieBinRecycling* Recycling = Play.Spawn<AWheelieBinRecycling>();
        // The casts give both elements one pointer type, without which the braced list could not
        // be deduced for the loop.
        for (ACollectibleItem* Bin : {static_cast<ACollectibleItem*>(Mixed), static_cast<ACollectibleItem*>(Recycling)})
        {
            EXPECT_GE(Bin->WeightKg, 10.f);
            EXPECT_LE(Bin->WeightKg, 40.f);
            EXPECT_TRUE(Bin->bIsBin);
            EXPECT_FLOAT_EQ(Bin->GetCollectSeconds(), 1.f);
            EXPECT_FLOAT_EQ(Bin->ExpReward, 5.f);
            Weights.Add(Bin->WeightKg);
        }
        // The value follows the weight that was drawn. At 20 kg a mixed bin is worth 6 and a
        // recycling bin 8.
        EXPECT_FLOAT_EQ(Mixed->SellValue, 0.3f * Mixed->WeightKg);
        EXPECT_FLOAT_EQ(Recycling->SellValue, 0.4f * Recycling->WeightKg);
        EXPECT_EQ(Recycling->WasteType, EWasteType::Recycling);
    }
    // Twelve bins are drawn. Asking for more than six different weights tolerates a few repeats
    // but fails if the weight is fixed or shared by each pair.
    EXPECT_GT(Weights.Num(), 6);
}

TEST_F(CollectibleItemTest, CollectingABulkyItemRemovesItWholeEvenForAShare)
{
    ACardboardBox* Box = Play.Spawn<ACardboardBox>();
    // A bulky item cannot be left partly collected, so even a 30 percent share destroys the actor.
    Box->ApplyPartialCollection(0.3f);
    EXPECT_TRUE(Box->IsActorBeingDestroyed());
    // Held weakly: the frame that destroys it may collect it too.
    const TWeakObjectPtr<AWashingMachine> Machine = Play.Spawn<AWashingMachine>();
    Machine->Collect();
    Play.Step(1);
    EXPECT_FALSE(Machine.IsValid());
}

TEST_F(CollectibleItemTest, ScrapClassNamesGiveTheBreakdownId)
{
    // Both assets derive from the collectible base and differ in name: the id is the part after
    // "BP_Scrap_", here "Fridge", and a name without "Scrap" yields None.
    UClass* Fridge =
        StaticLoadClass(ACollectibleItem::StaticClass(), nullptr, TEXT("/Game/Test/Collection/BP_Scrap_Fridge"));
    UClass* Plain = StaticLoadClass(ACollectibleItem::StaticClass(), nullptr, TEXT("/Game/Test/Collection/BP_Fridge"));
    ASSERT_NE(Fridge, nullptr);
    ASSERT_NE(Plain, nullptr);
    ACollectibleItem* Scrap = Play.World()->SpawnActor<ACollectibleItem>(Fridge, FVector(0, 0, 0), FRotator(0, 0, 0));
    ACollectibleItem* NoScrap = Play.World()->SpawnActor<ACollectibleItem>(Plain, FVector(0, 0, 0), FRotator(0, 0, 0));
    EXPECT_EQ(Scrap->GetBreakdownItemId().ToString(), FString(TEXT("Fridge")));
    EXPECT_EQ(NoScrap->GetBreakdownItemId(), FName(NAME_None));
    // An id set on the item itself wins over the one taken from its class name.
    Scrap->BreakdownItemId = FName("Freezer");
    EXPECT_EQ(Scrap->GetBreakdownItemId(), FName("Freezer"));
    EXPECT_FALSE(Scrap->bIsBin);
    EBinMeshType Size;
    EXPECT_FALSE(Scrap->GetBinMeshType(Size));
}

TEST_F(CollectibleItemTest, GoldenBinIsARewardOnlyCommercialBin)
{
    AGoldenCommercialWheelieBin* Golden = Play.Spawn<AGoldenCommercialWheelieBin>();
    EXPECT_TRUE(Golden->IsA(ACommercialWheelieBin::StaticClass()));
    // Differs from the plain commercial bin, which has a sell value of 45, 12 experience and 90
    // kg. Other traits, such as its size, are still answered as a bin.
    EXPECT_FLOAT_EQ(Golden->SellValue, 0.f);
    EXPECT_FLOAT_EQ(Golden->ExpReward, 50.f);
    EXPECT_FLOAT_EQ(Golden->WeightKg, 20.f);
    EXPECT_TRUE(Golden->IsRewardOnly());
    // Being excluded from helpers does not make it uncollectable; both answers must hold together.
    EXPECT_TRUE(Golden->IsExcludedFromHelpers());
    EXPECT_TRUE(Golden->CanBeCollected());
    EBinMeshType Size;
    ASSERT_TRUE(Golden->GetBinMeshType(Size));
    EXPECT_EQ(Size, EBinMeshType::Medium);
    // A bin spawned at run time starts with the zero id, which the golden bin subsystem refuses to
    // collect. It needs a generated id before it can count as found.
    EXPECT_TRUE(Golden->GetBinId() == FGuid());
    Golden->RegenerateBinId();
    EXPECT_TRUE(Golden->GetBinId().IsValid());
}
} // namespace
