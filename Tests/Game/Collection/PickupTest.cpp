/*
 * Drives the van's collection component as a player would, by holding and releasing interact near
 * boxes and bins, and checks what gets loaded, refused or cancelled. The fixture subscribes to the
 * component's events and records them in arrays, which the tests read after stepping the
 * simulation. A new item is noticed one frame after it appears, so tests step before they press
 * interact or look at the prompt. Capacity, permitted types and cards are set through delegates
 * and the card subsystem's effect list. The arrays keep growing until a test resets them, and
 * interact stays held until it is released.
 */
#include <gtest/gtest.h>

#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Collection/CardboardBox.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/GoldenCommercialWheelieBin.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"

namespace {
class PickupTest : public ::testing::Test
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
        // This level has no ground. With physics on, the van would drop away from the items, which
        // have their simulation switched off for the same reason.
        Van->GetVanMesh()->SetSimulatePhysics(false);
        Pickup = Van->CollectionSphere;
        Pickup->OnItemCollected.AddLambda([this](ACollectibleItem* Item, float Value, float Kg) {
            Collected.Add(Item);
            Values.Add(Value);
            Kgs.Add(Kg);
        });
        Pickup->OnCollectionRejected.AddLambda(
            [this](ACollectibleItem*, const FString& Reason) { Refusals.Add(Reason); });
        Pickup->OnCollectionProgressChanged.AddLambda([this](bool bOn, float Progress) {
            Progress_.Add({bOn, Progress});
        });
        Pickup->OnCollectPromptVisibilityChanged.AddLambda([this](bool bShow, EWasteType Type) {
            Prompts.Add({bShow, Type});
        });
        Cards = Play.GameInstance()->GetSubsystem<UCardSubsystem>();
    }

    // X is the position along the X axis in centimetres. A negative weight leaves the class's own
    // weight in place, while 0 is a real weight and is applied.
    template <typename T> T* Item(double X, float WeightKg = -1.f)
    {
        T* Spawned = Play.Spawn<T>(FVector(X, 0.0, 0.0));
        Spawned->Mesh->SetSimulatePhysics(false);
        if (WeightKg >= 0.f)
            Spawned->WeightKg = WeightKg;
        return Spawned;
    }

    AWasteBin* Bin(double X, float FillKg, EWasteType Type = EWasteType::MixedWaste)
    {
        AWasteBin* B = Item<AWasteBin>(X);
        B->WasteType = Type;
        // A bin holds at least 40 kg and otherwise exactly its fill: 30 kg makes a bin three
        // quarters full, 100 kg a full one. RefreshFill comes last because the fields are written
        // directly.
        B->MaxCapacityKg = FMath::Max(FillKg, 40.f);
        B->CurrentFillKg = FillKg;
        B->RefreshFill();
        return B;
    }

    void Capacity(float Kg)
    {
        // Sets one limit for all waste types. Kg is captured by value because the delegate
        // outlives this call.
        Pickup->GetWasteTypeCapacityDelegate.BindLambda([Kg](EWasteType) { return Kg; });
    }

    void Card(ECardEffectType Type, float Magnitude, int32 Uses = 10)
    {
        // Puts the effect straight into the active list, without playing a card. The default of
        // ten uses outlasts the single collection a test makes with it.
        FActiveCardEffect& Effect = Cards->ActiveEffects.AddDefaulted_GetRef();
        Effect.EffectType = Type;
        Effect.Magnitude = Magnitude;
        Effect.DurationMode = ECardDurationMode::Uses;
        Effect.UsesTrigger = ECardUsesTrigger::Delivery;
        Effect.RemainingUses = Uses;
    }

    // Seconds of held interact until the first collection (cap 10 s).
    double HoldUntilCollected()
    {
        // Interact is still held on return, and some tests rely on that to collect a second item.
        // Entries already in Collected would end the wait early, and a timeout returns about 10 s,
        // so callers check the arrays as well.
        Pickup->SetInteractHeld(true);
        const int64 Start = Play.FramesStepped();
        Play.StepUntil([this] { return Collected.Num() > 0; }, 600);
        return double(Play.FramesStepped() - Start) * Play.FixedDt;
    }

    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
    UCollectionComponent* Pickup = nullptr;
    UCardSubsystem* Cards = nullptr;
    TArray<ACollectibleItem*> Collected;
    // Entry i of Collected, Values and Kgs belongs to the same event, so a test that resets one
    // and goes on reading the others has to reset them all.
    TArray<float> Values, Kgs;
    TArray<FString> Refusals;
    TArray<TPair<bool, float>> Progress_;
    TArray<TPair<bool, EWasteType>> Prompts;
};

TEST_F(PickupTest, CollectTimesFollowTheWeightTheItemsOwnTimeAndTheSpeedFactors)
{
    ACardboardBox* Box = Item<ACardboardBox>(150.0);
    struct FCase
    {
        float Weight, OwnSeconds, CardSpeed, Expected;
    };
    // 20 kg take 3 s, or 0.15 s a kilogram, and a speed of 1.5 cuts that to 2 s. At the same rate
    // 2 kg would need 0.3 s and is raised to the 0.5 s minimum. An item's own time replaces the
    // weight rule but not the minimum: 1.2 s stands, 0.2 s becomes 0.5 s.
    for (const FCase& C : {FCase{2.f, 0.f, 1.f, 0.5f}, FCase{20.f, 0.f, 1.f, 3.f}, FCase{20.f, 0.f, 1.5f, 2.f},
                           FCase{20.f, 1.2f, 1.f, 1.2f}, FCase{1.f, 0.2f, 1.f, 0.5f}})
    {
        Box->WeightKg = C.Weight;
        Box->CollectSeconds = C.OwnSeconds;
        EXPECT_FLOAT_EQ(Pickup->GetCollectionDuration(Box, C.CardSpeed, false), C.Expected) << C.Weight;
    }
    EXPECT_FLOAT_EQ(Pickup->GetCollectionDuration(Box, 1.f, true), 0.0001f);
    // Speed divides the time, so a multiplier of 0 would never finish; it is held at 0.05. The
    // loader count is capped in the same way, 12 becoming 8.
    Pickup->SetCollectionSpeedMultiplier(0.f);
    EXPECT_FLOAT_EQ(Pickup->GetCollectionSpeedMultiplier(), 0.05f);
    Pickup->SetMaxSimultaneousLoaders(12);
    EXPECT_EQ(Pickup->GetMaxSimultaneousLoaders(), 8);
}

TEST_F(PickupTest, ASpeedCardShortensTheHoldAndAnInstantChargeCompletesInTheFirstTick)
{
    Card(ECardEffectType::CollectionSpeedBonus, 0.5f);
    Item<ACardboardBox>(150.0, 20.f);
    Play.Step(1);
    // A bonus of 0.5 makes the speed 1.5, so the 3 s for 20 kg become 2 s, give or take two
    // frames.
    EXPECT_NEAR(HoldUntilCollected(), 2.0, 2.0 / 60.0);
    ASSERT_EQ(Kgs.Num(), 1);
    EXPECT_FLOAT_EQ(Kgs[0], 20.f);

    Cards->ActiveEffects.Reset();
    Card(ECardEffectType::InstantCollectionCharges, 0.f, 1);
    Item<ACardboardBox>(150.0, 60.f);
    Collected.Reset();
    // Interact is still held. One step lets the sphere notice the box and the next completes it;
    // by weight, 60 kg would take about 9 s, so the charge must have done it.
    Play.Step(1);
    Play.Step(1);
    EXPECT_EQ(Collected.Num(), 1);
    EXPECT_EQ(Cards->ActiveEffects.Num(), 0); // its one use spent
}

TEST_F(PickupTest, SeveralLoadersTakeTheNearestItemsTogether)
{
    Pickup->SetMaxSimultaneousLoaders(3);
    // The farthest box is spawned first, so picking by order of appearance instead of distance
    // would be caught.
    ACardboardBox* Far = Item<ACardboardBox>(300.0, 2.f);
    Item<ACardboardBox>(100.0, 2.f);
    Item<ACardboardBox>(150.0, 2.f);
    Item<ACardboardBox>(200.0, 2.f);
    Play.Step(1);
    Pickup->SetInteractHeld(true);
    Play.Step(1);
    ASSERT_EQ(Pickup->ActiveTargets.Num(), 3);
    EXPECT_FALSE(
        Pickup->ActiveTargets.ContainsByPredicate([Far](const FActiveCollectionEntry& E) { return E.Item == Far; }));
    // Three boxes of 0.5 s each finish within 0.55 s only if they are loaded side by side; one
    // after another would take 1.5 s.
    Play.StepSeconds(0.55);
    EXPECT_EQ(Collected.Num(), 3);
}

TEST_F(PickupTest, ABinTakesOnlyWhatFitsAndStaysWithTheRest)
{
    Capacity(30.f);
    AWasteBin* Big = Bin(150.0, 100.f);
    // Read before collecting, as the reference for the payout: 30 of 100 kg fit, so 0.3 of this
    // value is paid and 70 kg stay in the bin.
    const float FullValue = Big->SellValue;
    Play.Step(1);
    HoldUntilCollected();
    ASSERT_EQ(Kgs.Num(), 1);
    EXPECT_FLOAT_EQ(Kgs[0], 30.f);
    EXPECT_FLOAT_EQ(Values[0], 0.3f * FullValue);
    EXPECT_FLOAT_EQ(Big->CurrentFillKg, 70.f); // ApplyPartialCollection (0.3)
    EXPECT_TRUE(Pickup->GetTrackedItems().ContainsByPredicate(
        [Big](const TWeakObjectPtr<ACollectibleItem>& W) { return W.Get() == Big; }));
}

TEST_F(PickupTest, ABinThatWouldTakeUnderAThousandthIsRefusedOnceAsFull)
{
    // 0.05 of 100 kg is a share of 0.0005, below the thousandth at which a partial load is still
    // worth taking.
    Capacity(0.05f);
    AWasteBin* Big = Bin(150.0, 100.f);
    Play.Step(1);
    Pickup->SetInteractHeld(true);
    Play.StepSeconds(4.5); // two timed attempts
    EXPECT_EQ(Collected.Num(), 0);
    EXPECT_EQ(Refusals, (TArray<FString>{UCollectionComponent::StorageFullReason}));
    EXPECT_FLOAT_EQ(Big->CurrentFillKg, 100.f);
}

TEST_F(PickupTest, AWholeItemOverfillsItsTypeAndAWeightCardLightensIt)
{
    Capacity(1.f);
    Item<ACardboardBox>(150.0, 6.f);
    Play.Step(1);
    HoldUntilCollected();
    EXPECT_FLOAT_EQ(Pickup->GetCargoWeightForType(EWasteType::Cardboard), 6.f);

    // Cardboard now stands at 6 kg against a limit of 1 kg, so the limit is lifted before another
    // cardboard box is offered.
    Pickup->GetWasteTypeCapacityDelegate.Unbind();
    Card(ECardEffectType::WasteWeightReduction, 0.2f);
    ACardboardBox* Heavy = Item<ACardboardBox>(150.0, 10.f);
    const float Value = Heavy->SellValue;
    // The wait below ends as soon as Collected has an entry, so the first box has to be cleared
    // out. The card then cuts 10 kg to 8 kg while the value stays whole.
    Collected.Reset();
    Values.Reset();
    Kgs.Reset();
    Play.StepUntil([this] { return Collected.Num() > 0; }, 600);
    ASSERT_EQ(Kgs.Num(), 1);
    EXPECT_FLOAT_EQ(Kgs[0], 8.f);
    EXPECT_FLOAT_EQ(Values[0], Value);
}

TEST_F(PickupTest, ARewardOnlyBinSkipsTheChecksAndLoadsNothing)
{
    // Both filters are set against the bin, yet it is collected: the event arrives with zero value
    // and zero weight, and no cargo amount changes.
    Pickup->CanCollectWasteTypeDelegate.BindLambda([](EWasteType) { return false; });
    Pickup->AllowedBinSizes = {EBinMeshType::Industrial};
    Item<AGoldenCommercialWheelieBin>(150.0);
    int32 AmountEvents = 0;
    Pickup->OnSorvoAmountChanged.AddLambda([&](EWasteType, float) { ++AmountEvents; });
    Play.Step(1);
    HoldUntilCollected();
    ASSERT_EQ(Collected.Num(), 1);
    EXPECT_FLOAT_EQ(Values[0], 0.f);
    EXPECT_FLOAT_EQ(Kgs[0], 0.f);
    EXPECT_EQ(AmountEvents, 0);
    EXPECT_FALSE(Pickup->HasAnyCargo());
    EXPECT_TRUE(Cast<AGoldenCommercialWheelieBin>(Collected[0])->IsCollected());
}

TEST_F(PickupTest, ADisallowedTypeIsRefusedOncePerHoldAndShowsNoPrompt)
{
    Pickup->CanCollectWasteTypeDelegate.BindLambda([](EWasteType Type) { return Type != EWasteType::Glass; });
    Bin(150.0, 30.f, EWasteType::Glass);
    Play.Step(2);
    EXPECT_FALSE(Pickup->IsPromptVisible());
    Pickup->SetInteractHeld(true);
    Play.Step(30);
    EXPECT_EQ(Refusals, (TArray<FString>{TEXT("This vehicle isn't equipped to collect this waste type.")}));
    // Letting go and pressing again starts a new hold, which may refuse once more. Within the 30
    // frames before, the refusal came just once.
    Pickup->SetInteractHeld(false);
    Pickup->SetInteractHeld(true);
    Play.Step(2);
    EXPECT_EQ(Refusals.Num(), 2);
    EXPECT_EQ(Collected.Num(), 0);
}

TEST_F(PickupTest, ReleasingMidCollectionCancelsAndLeavesTheBinAlone)
{
    AWasteBin* Half = Bin(150.0, 30.f);
    Play.Step(2); // the sphere sees the bin from the frame after it appeared
    ASSERT_TRUE(Pickup->IsPromptVisible());
    EXPECT_EQ(Pickup->GetPromptWasteType(), EWasteType::MixedWaste);
    Pickup->SetInteractHeld(true);
    Play.StepSeconds(0.5);
    EXPECT_FALSE(Pickup->IsPromptVisible()); // hidden while a target is active
    // Cleared so that the one entry below can only come from the release, which reports the
    // cancelled progress at once, without a step in between.
    Progress_.Reset();
    Pickup->SetInteractHeld(false);
    ASSERT_EQ(Progress_.Num(), 1);
    EXPECT_FALSE(Progress_[0].Key);
    EXPECT_FLOAT_EQ(Progress_[0].Value, 0.f);
    EXPECT_FLOAT_EQ(Half->CurrentFillKg, 30.f);
    Play.Step(1);
    EXPECT_TRUE(Pickup->IsPromptVisible());
    // Hauling a container hides the prompt immediately, although the bin is still in reach.
    Pickup->SetHaulingContainer(true);
    EXPECT_FALSE(Pickup->IsPromptVisible());
}

TEST_F(PickupTest, AVehicleForBigBinsRefusesAHouseholdBinOnce)
{
    Pickup->AllowedBinSizes = {EBinMeshType::Medium, EBinMeshType::Industrial};
    AWasteBin* House = Bin(150.0, 30.f);
    EXPECT_FALSE(Pickup->CanLiftItemSize(House));
    EXPECT_FALSE(Pickup->CanLiftItemSize(Item<ACardboardBox>(900.0))); // no bin size at all
    Play.Step(1);
    EXPECT_FALSE(Pickup->IsPromptVisible());
    Pickup->SetInteractHeld(true);
    Play.Step(20);
    EXPECT_EQ(Refusals, (TArray<FString>{TEXT("This vehicle can only lift medium and larger bins.")}));
    // An empty list means no size limit, so the same bin can be lifted again.
    Pickup->AllowedBinSizes.Reset();
    EXPECT_TRUE(Pickup->CanLiftItemSize(House));
}
} // namespace
