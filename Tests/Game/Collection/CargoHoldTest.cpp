/*
 * Tests how a van's cargo hold adds, caps, removes, clears and restores waste by weight, value and
 * contamination. The fixture spawns a van in an empty level and answers the hold's "allowed" and
 * "capacity" questions from a rules object whose set and map a test can change midway. The hold's
 * change events are recorded in order, so returned amounts, stored totals and announcements can be
 * checked against each other. Restoring and removing announce as well, which is why some tests
 * empty the record just before the step they examine.
 */
#include <gtest/gtest.h>

#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"

#include <limits>

namespace {
// Answers the hold's two questions for a test, like the upgrade component does on a real truck.
class UCargoTestRules : public UObject
{
    KP_CLASS(UCargoTestRules, UObject)

public:
    TMap<EWasteType, float> Capacity;
    TSet<EWasteType> Refused;
    bool Allowed(EWasteType Type) { return !Refused.Contains(Type); }
    // A type without an entry gets 1000 kg, so a test lists just the types whose limit matters to
    // it.
    float CapacityOf(EWasteType Type) { return Capacity.Contains(Type) ? Capacity[Type] : 1000.f; }
};
} // namespace

KP_IMPLEMENT_CLASS(UCargoTestRules)

namespace {
class CargoHoldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        Hold = Play.Spawn<ASorvoVanPawn>()->CollectionSphere;
        Rules = NewObject<UCargoTestRules>();
        // These delegates hold one binding each, so binding here replaces whatever answered for
        // the van after it spawned.
        Hold->CanCollectWasteTypeDelegate.BindUObject(Rules, &UCargoTestRules::Allowed);
        Hold->GetWasteTypeCapacityDelegate.BindUObject(Rules, &UCargoTestRules::CapacityOf);
        Hold->OnSorvoAmountChanged.AddLambda([this](EWasteType Type, float Kg) { Events.Add({Type, Kg}); });
    }

    FPlayTest Play;
    UCollectionComponent* Hold = nullptr;
    UCargoTestRules* Rules = nullptr;
    TArray<TPair<EWasteType, float>> Events;
};

TEST_F(CargoHoldTest, GuardedLoadsAreCappedAtTheRoomWithTheirValueInProportion)
{
    Rules->Capacity.Add(EWasteType::Glass, 30.f);
    // There is room for 30 of the 50 kg, so the value shrinks by the same share: 20 * 30 / 50 =
    // 12.
    EXPECT_FLOAT_EQ(Hold->AddCargoLoad(EWasteType::Glass, 50.f, 20.f), 30.f);
    EXPECT_FLOAT_EQ(Hold->GetCargoWeightForType(EWasteType::Glass), 30.f);
    EXPECT_FLOAT_EQ(Hold->GetTotalCargoSellValue(), 12.f);
    ASSERT_EQ(Events.Num(), 1);
    EXPECT_FLOAT_EQ(Events[0].Value, 30.f);

    // Within 0.0001 kg of the capacity the type is full: nothing, and no event.
    Rules->Capacity[EWasteType::Glass] = 30.00005f;
    EXPECT_TRUE(Hold->IsWasteTypeFull(EWasteType::Glass));
    EXPECT_FLOAT_EQ(Hold->AddCargoLoad(EWasteType::Glass, 5.f, 1.f), 0.f);
    Rules->Refused.Add(EWasteType::Metal);
    EXPECT_FLOAT_EQ(Hold->AddCargoLoad(EWasteType::Metal, 5.f, 1.f), 0.f);
    EXPECT_FLOAT_EQ(Hold->AddCargoLoad(EWasteType::Plastic, 0.f, 1.f), 0.f);
    EXPECT_EQ(Events.Num(), 1);

    // The unguarded entry adds beyond capacity and for refused types, and never adds value.
    EXPECT_FLOAT_EQ(Hold->AddCargoWeight(EWasteType::Metal, 7.f), 7.f);
    EXPECT_FLOAT_EQ(Hold->AddCargoWeight(EWasteType::Glass, 7.f), 7.f);
    // 30 kg of glass plus 7 more, and 7 kg of the refused metal, make 44. Glass is now about 7 kg
    // over its capacity, yet its remaining room is reported as 0 and not as a negative number.
    EXPECT_FLOAT_EQ(Hold->GetTotalCargoWeightKg(), 44.f);
    EXPECT_FLOAT_EQ(Hold->GetTotalCargoSellValue(), 12.f);
    EXPECT_FLOAT_EQ(Hold->GetRemainingCapacityKg(EWasteType::Glass), 0.f);
}

TEST_F(CargoHoldTest, WithoutItsRulesTheHoldTakesEverythingAndTheRulesDieWithTheirOwner)
{
    Rules->Refused.Add(EWasteType::Glass);
    EXPECT_FALSE(Hold->IsWasteTypeAllowed(EWasteType::Glass));
    // The delegates stay bound to an object that no longer exists. The hold must then act as if it
    // had no rules: the refused type is allowed again and its room is the largest float, which is
    // compared exactly.
    Rules->MarkAsGarbage();
    FObjectLifetime::CollectGarbage();
    EXPECT_TRUE(Hold->IsWasteTypeAllowed(EWasteType::Glass));
    EXPECT_FALSE(Hold->IsWasteTypeFull(EWasteType::Glass));
    EXPECT_EQ(Hold->GetRemainingCapacityKg(EWasteType::Glass), std::numeric_limits<float>::max());
}

TEST_F(CargoHoldTest, RemovalsShareValueAndContaminationAndEmptyTheLoad)
{
    Hold->RestoreCargoLoads({FWasteCargoLoad{EWasteType::Plastic, 40.f, 16.f, 8.f}});
    float Value = 0.f, Dirty = 0.f;
    // 10 of 40 kg is a quarter, so a quarter of the value (16 / 4 = 4) and of the contaminated
    // weight (8 / 4 = 2) leaves with it.
    EXPECT_FLOAT_EQ(Hold->RemoveCargoOfType(EWasteType::Plastic, 10.f, Value, Dirty), 10.f);
    EXPECT_FLOAT_EQ(Value, 4.f);
    EXPECT_FLOAT_EQ(Dirty, 2.f);
    Events.Reset();
    // Asking for more than is there returns what was left: 30 kg with the remaining 12 of value
    // and 6 kg contaminated. The entry disappears from the loads, and the single event carries the
    // type's new weight, 0.
    EXPECT_FLOAT_EQ(Hold->RemoveCargoOfType(EWasteType::Plastic, 1000.f, Value, Dirty), 30.f);
    EXPECT_FLOAT_EQ(Value, 12.f);
    EXPECT_FLOAT_EQ(Dirty, 6.f);
    EXPECT_EQ(Hold->CargoLoads.Num(), 0);
    ASSERT_EQ(Events.Num(), 1);
    EXPECT_FLOAT_EQ(Events[0].Value, 0.f);
    EXPECT_FLOAT_EQ(Hold->RemoveCargoOfType(EWasteType::Plastic, 5.f, Value, Dirty), 0.f);
    EXPECT_GE(Hold->GetTotalCargoWeightKg(), 0.f);
    EXPECT_GE(Hold->GetTotalCargoSellValue(), 0.f);
}

TEST_F(CargoHoldTest, RemovedKilogramsAreAttributedToBulkyItemsInOrder)
{
    Hold->RestoreCargoLoads({FWasteCargoLoad{EWasteType::Metal, 50.f, 10.f, 0.f}});
    Hold->BulkyItems.Add(FCollectedBulkyItem{FName("Fridge"), EWasteType::Metal, 12.f});
    Hold->BulkyItems.Add(FCollectedBulkyItem{FName("Cooker"), EWasteType::Metal, 20.f});
    float Value, Dirty;
    // The first item in the list gives up its kilograms first: 12 - 10 leaves 2 kg of the Fridge.
    // An item's id is reported as removed once nothing of it remains, so the list is still empty
    // here.
    Hold->RemoveCargoOfType(EWasteType::Metal, 10.f, Value, Dirty);
    EXPECT_FLOAT_EQ(Hold->BulkyItems[0].RemainingKg, 2.f);
    EXPECT_EQ(Hold->LastRemovedBulkyItemIds.Num(), 0);
    EXPECT_FLOAT_EQ(Hold->LastRemovedBulkyKg, 10.f);

    // Emptying the load reports every bulky item of the type, never more kilograms than were removed.
    Hold->RemoveCargoOfType(EWasteType::Metal, 1000.f, Value, Dirty);
    EXPECT_EQ(Hold->LastRemovedBulkyItemIds, (TArray<FName>{FName("Fridge"), FName("Cooker")}));
    // The Fridge's last 2 kg and the Cooker's 20 kg make 22 of the 40 kg removed; the other 18
    // belong to no bulky item. The figure covers this call alone, without the 10 kg of the one
    // before.
    EXPECT_FLOAT_EQ(Hold->LastRemovedBulkyKg, 22.f);
    EXPECT_EQ(Hold->BulkyItems.Num(), 0);
}

TEST_F(CargoHoldTest, ClearAndRestoreAnnounceEveryTypeInLoadOrder)
{
    Hold->ClearCargo();
    EXPECT_EQ(Events.Num(), 0);
    Hold->RestoreCargoLoads(
        {FWasteCargoLoad{EWasteType::Glass, 5.f, 1.f, 9.f}, FWasteCargoLoad{EWasteType::Metal, 0.0001f, 1.f, 0.f},
         FWasteCargoLoad{EWasteType::Plastic, 3.f, 2.f, 0.f}, FWasteCargoLoad{EWasteType::Cardboard, 2.f, 0.f, 0.f}});
    ASSERT_EQ(Hold->CargoLoads.Num(), 3); // 0.0001 kg counts as nothing
    // The load was given 9 kg of contamination for 5 kg of waste; a restore limits it to the
    // weight itself.
    EXPECT_FLOAT_EQ(Hold->CargoLoads[0].ContaminatedWeightKg, 5.f);
    EXPECT_FLOAT_EQ(Hold->GetTotalCargoWeightKg(), 10.f);
    // 1 + 2 + 0: the value of the dropped metal load is left out along with its weight.
    EXPECT_FLOAT_EQ(Hold->GetTotalCargoSellValue(), 3.f);
    ASSERT_EQ(Events.Num(), 3);
    Events.Reset();
    Hold->ClearCargo();
    ASSERT_EQ(Events.Num(), 3);
    EXPECT_EQ(Events[0].Key, EWasteType::Glass);
    EXPECT_EQ(Events[2].Key, EWasteType::Cardboard);
    for (const auto& Event : Events)
        EXPECT_FLOAT_EQ(Event.Value, 0.f);
    EXPECT_FALSE(Hold->HasAnyCargo());
}
} // namespace
