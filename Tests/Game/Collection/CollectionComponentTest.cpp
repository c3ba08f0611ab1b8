/*
 * Tests the collection component's handling of loose swept waste, and which waste types can be
 * swept at all. The fixture takes a van's component, removes the rules bound to it and gives it a
 * flat capacity of 100 kg per type. Swept waste enters the cargo through AddSweptWaste, while a
 * batch gathers amounts and places until FlushSweptWaste records them, announces them once and
 * resets the batch.
 */
#include <gtest/gtest.h>

#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Collection/WheelieBin.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
class CollectionComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        Van = Play.Spawn<ASorvoVanPawn>();
        // The hold's own rules are under test: leave out the upgrade component's capacity questions.
        Van->CollectionSphere->CanCollectWasteTypeDelegate.Unbind();
        Van->CollectionSphere->GetWasteTypeCapacityDelegate.Unbind();
        Collection = Van->CollectionSphere;
        // The same limit for each type keeps the sums simple. The question of which types are
        // allowed stays unbound, so the hold accepts any type until a test binds a rule.
        Collection->GetWasteTypeCapacityDelegate.BindLambda([](EWasteType) { return 100.f; });
    }

    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
    UCollectionComponent* Collection = nullptr;
};

TEST_F(CollectionComponentTest, SweptWasteIsCappedAtCapacityWithValueInProportion)
{
    EXPECT_FLOAT_EQ(Collection->AddSweptWaste(EWasteType::Glass, 60.f, 30.f), 60.f);
    // 40 kg of room for 80 kg takes half of the value too: 30 + 20 = 50. Both calls add to a
    // single glass entry, and a third finds it full and adds nothing.
    EXPECT_FLOAT_EQ(Collection->AddSweptWaste(EWasteType::Glass, 80.f, 40.f), 40.f);
    ASSERT_EQ(Collection->CargoLoads.Num(), 1);
    EXPECT_FLOAT_EQ(Collection->CargoLoads[0].WeightKg, 100.f);
    EXPECT_FLOAT_EQ(Collection->CargoLoads[0].SellValue, 50.f);
    EXPECT_FLOAT_EQ(Collection->AddSweptWaste(EWasteType::Glass, 5.f, 1.f), 0.f);
}

TEST_F(CollectionComponentTest, BoundRuleRefusesTypes)
{
    EXPECT_TRUE(Collection->IsWasteTypeAllowed(EWasteType::ToxicWaste));
    Collection->CanCollectWasteTypeDelegate.BindLambda([](EWasteType Type) { return Type == EWasteType::Plastic; });
    EXPECT_FLOAT_EQ(Collection->AddSweptWaste(EWasteType::Glass, 5.f, 1.f), 0.f);
    EXPECT_FLOAT_EQ(Collection->AddSweptWaste(EWasteType::Plastic, 5.f, 1.f), 5.f);
}

TEST_F(CollectionComponentTest, FlushRecordsAnnouncesMeanLocationAndEmptiesTheBatch)
{
    FSweptWasteBatch Batch;
    Batch.Add(EWasteType::Plastic, 2.f, 1.f, FVector(0.0, 0.0, 0.0));
    // Adding a type that is already in the batch extends its entry, so three adds leave two
    // entries, plastic holding 5 kg.
    Batch.Add(EWasteType::Plastic, 3.f, 2.f, FVector(100.0, 0.0, 0.0));
    Batch.Add(EWasteType::Glass, 1.f, 0.5f, FVector(200.0, 300.0, 0.0));
    // Set away from zero so that the reset by the flush can be seen.
    Batch.SecondsSinceFlush = 0.7f;
    ASSERT_EQ(Batch.Entries.Num(), 2);

    float Kg = 0.f, Value = 0.f;
    FVector Where;
    // The lambda writes to locals of this test by reference, so the flush has to announce before
    // it returns.
    Collection->OnLooseWasteSwept.AddLambda([&](const FVector& InWhere, float InValue, float InKg) {
        Kg = InKg;
        Value = InValue;
        Where = InWhere;
    });
    Collection->FlushSweptWaste(Batch);
    EXPECT_FLOAT_EQ(Kg, 6.f);
    EXPECT_FLOAT_EQ(Value, 3.5f);
    // The place is the plain mean of the three adds: X is (0 + 100 + 200) / 3 and Y is 300 / 3.
    // Weighting by kilograms would give about 83 and 50 instead.
    EXPECT_DOUBLE_EQ(Where.X, 100.0);
    EXPECT_DOUBLE_EQ(Where.Y, 100.0);
    EXPECT_TRUE(Batch.IsEmpty());
    EXPECT_EQ(Batch.LocationCount, 0);
    EXPECT_FLOAT_EQ(Batch.SecondsSinceFlush, 0.f);

    const UCompanyRecordsSubsystem* Records = Play.GameInstance()->GetSubsystem<UCompanyRecordsSubsystem>();
    ASSERT_EQ(Records->RecordsData.Collection.Num(), 2);
    EXPECT_FLOAT_EQ(Records->RecordsData.Collection[0].WeightKg, 5.f);
}

TEST(WasteTypeStyle, SweepableTypes)
{
    const UEnum* Enum = StaticEnum<EWasteType>();
    int32 Sweepable = 0;
    // The index is cast directly to the type, which relies on the enum's values running from 0
    // without gaps.
    for (int32 Index = 0; Index < Enum->NumEnums(); ++Index)
    {
        Sweepable += IsSweepableWasteType(EWasteType(Index)) ? 1 : 0;
        EXPECT_FLOAT_EQ(GetColorForWasteType(EWasteType(Index)).A, 1.f);
    }
    // Making another type sweepable, or one fewer, has to change this number as well.
    EXPECT_EQ(Sweepable, 6);
    EXPECT_TRUE(IsSweepableWasteType(EWasteType::FoodWaste));
    EXPECT_FALSE(IsSweepableWasteType(EWasteType::Metal));
}
} // namespace
