/*
 * Plays random events in small built levels, in the town and in the real game process, from the
 * choice of type and place through progress to payment, penalty and the card on the screen. Most
 * tests start an event, change the items, bins, pile or time it depends on, and then read the
 * event, the funds and the reputation. The active event keeps its last figures after it ends, so
 * its result is read once HasActiveEvent is false. Where a test does not wait for the next tick,
 * it calls UpdateEvent itself.
 */
#include <gtest/gtest.h>

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Collection/BinCollectionSettings.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Kelpmoor/Events/EventPlacement.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/UI/HUD/RandomEventHUDWidget.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/ProgressBar.h"
#include "Engine/UI/TextBlock.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Events/EventWasteItem.h"
#include "Kelpmoor/Events/HouseClearancePile.h"
#include "Kelpmoor/Events/RandomEventSettings.h"
#include "Kelpmoor/Events/RandomEventSubsystem.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"
#include "Kelpmoor/World/WeatherSubsystem.h"
#include "Game/ServicesTestSaves.h"
#include "Support/GameProcess.h"
#include "Support/PlayTest.h"

#include <cmath>
#include <regex>
#include <string>

namespace {
// Distance on the ground plane. Height is left out, because a spot and the road beside it may lie
// at different levels.
double RandomEventTestFlat(const FVector& A, const FVector& B)
{
    return std::sqrt((A.X - B.X) * (A.X - B.X) + (A.Y - B.Y) * (A.Y - B.Y));
}

// Moves the van in one go without a sweep, so nothing on the way stops it.
void RandomEventTestPark(ASorvoVanPawn* Van, const FVector& At)
{
    Van->SetActorLocation(At, false, nullptr, ETeleportType::TeleportPhysics);
}

TEST(RandomEventRules, HourWindowsAndPlaceTexts)
{
    struct FCase
    {
        float Earliest, Latest;
        double Hour;
        bool bAllowed;
    };
    // The first hour belongs to the window and the last does not: 6 to 14 allows 6.0 but not 14.0.
    // A start later than the end runs over midnight, so 22 to 4 allows 23 and 3. Equal hours stand
    // for the whole day.
    const FCase Cases[] = {{6, 14, 14.0, false}, {6, 14, 5.9, false}, {6, 14, 6.0, true},  {6, 14, 13.9, true},
                           {22, 4, 23.0, true},  {22, 4, 3.0, true},  {22, 4, 12.0, false}, {0, 0, 20.0, true}};
    for (const FCase& Case : Cases)
        EXPECT_EQ(URandomEventSubsystem::IsHourInWindow(Case.Earliest, Case.Latest, Case.Hour), Case.bAllowed)
            << Case.Earliest << ".." << Case.Latest << " at " << Case.Hour;

    // At 20:00 only the types without a window can come.
    TArray<ERandomEventType> AtEight;
    // A weight of zero keeps a type out of the random draw, so only weighted types are looked at.
    for (const FRandomEventProfile& Profile : GetDefault<URandomEventSettings>()->Events)
        if (Profile.Weight > 0.f && URandomEventSubsystem::IsHourInWindow(Profile.EarliestHour, Profile.LatestHour, 20.0))
            AtEight.Add(Profile.Type);
    EXPECT_EQ(AtEight, TArray<ERandomEventType>({ERandomEventType::BulkySofa, ERandomEventType::FlyTip}));

    FPlayTest Play;
    UWorld* World = Play.OpenBuiltLevel([](UWorld&) {});
    AWasteBin* Bin = Play.Spawn<AWasteBin>();
    APawn* Pawn = Play.Spawn<APawn>();
    ASSERT_TRUE(Bin && Pawn);
    Bin->BinType = EWasteBinType::Wheelie;
    // The bin lies 24,749 cm along both axes, and sqrt(2) × 24,749 is 35,000 cm or 350 m. Positive
    // X reads as north and positive Y as east.
    Bin->SetHome(FVector(24749.0, 24749.0, 0.0), FRotator(0.0, 0.0, 0.0));
    EXPECT_EQ(URandomEventSubsystem::FormatPlaceText(Bin, Pawn), FString(TEXT("the houses 350 m north-east")));
    // Without a pawn there is nothing to measure from, so distance and direction are left out.
    EXPECT_EQ(URandomEventSubsystem::FormatPlaceText(Bin, nullptr), FString(TEXT("the houses")));
    Bin->BinType = EWasteBinType::CommercialWheelie;
    // 123,400 cm is 1,234 m, shown in kilometres with one decimal, and negative X reads as south.
    Bin->SetHome(FVector(-123400.0, 0.0, 0.0), FRotator(0.0, 0.0, 0.0));
    EXPECT_EQ(URandomEventSubsystem::FormatPlaceText(Bin, Pawn), FString(TEXT("the shops 1.2 km south")));
    Bin->LocationName = TEXT("3 Quay Lane");
    // A bin with a location name uses it alone, in place of the kind of place, the distance and
    // the direction.
    EXPECT_EQ(URandomEventSubsystem::FormatPlaceText(Bin, Pawn), FString(TEXT("3 Quay Lane")));
    (void)World;
}

TEST(RandomEventRules, TheFirstEventComesFourMinutesAfterEventsStart)
{
    UseOwnSavedDir();
    FPlayTest Play;
    UWorld* World = Play.OpenBuiltLevel([](UWorld&) {});
    URandomEventSubsystem* Events = URandomEventSubsystem::Get(World);
    ASSERT_NE(Events, nullptr);
    Play.StepSeconds(1.0);
    const double Due = Events->NextEventTime;
    EXPECT_NEAR(Due, 240.0, 1.0);
    // Steps to half a second before the event is due; until then the schedule must not move.
    Play.StepSeconds(Due - World->GetTimeSeconds() - 0.5);
    EXPECT_DOUBLE_EQ(Events->NextEventTime, Due);
    // Due with no player pawn: nothing starts and the next attempt is 30 s later.
    Play.StepSeconds(1.0);
    EXPECT_FALSE(Events->HasActiveEvent());
    // The new time counts from the attempt, which falls on the first tick at or after Due, so the
    // tolerance allows for a little lateness.
    EXPECT_NEAR(Events->NextEventTime, Due + 30.0, 0.6);
}

// Opens the whole town with its van, roads and bins, on a saved directory of its own.
class RandomEventTownTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        // A fixed seed makes the shared random draws, and so the chosen places and types, repeat
        // from run to run.
        FMath::SRand(41);
        World = Play.OpenLevel(TEXT("L_World"));
        ASSERT_NE(World, nullptr);
        Play.Step(3);
        Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        Events = URandomEventSubsystem::Get(World);
        ASSERT_TRUE(Van && Events);
    }

    FPlayTest Play;
    UWorld* World = nullptr;
    ASorvoVanPawn* Van = nullptr;
    URandomEventSubsystem* Events = nullptr;
};

TEST_F(RandomEventTownTest, RoadsideSpotsKeepOffTheCarriageway)
{
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(World);
    ASSERT_NE(Roads, nullptr);
    // The road network has to be built before it can be asked for its nearest point.
    Roads->EnsureBuilt();
    const double K = GetDefault<UBinCollectionSettings>()->KerbEdgeFromRoadCentreCm;
    AWasteBin* Bin = nullptr;
    // Takes the first wheelie bin that belongs to a house, as the spot search below starts from a
    // home location.
    for (const TWeakObjectPtr<AWasteBin>& Weak : UWasteAreaSubsystem::Get(World)->GetBins())
        if (!Bin && Weak.IsValid() && Weak->BinType == EWasteBinType::Wheelie && Weak->PropertyKind == EBinPropertyKind::House)
            Bin = Weak.Get();
    ASSERT_NE(Bin, nullptr);
    FVector RoadPoint;
    // Makes sure that the bin really has a road within 20 m, so that a missing spot would be a
    // failure of the search and not of the choice of bin.
    ASSERT_TRUE(Roads->FindNearestRoadPoint(Bin->GetHomeLocation(), RoadPoint, 2000.f));

    // A house's bin gets a spot beside its road.
    FEventPlacement::FSpot Spot;
    ASSERT_TRUE(
        FEventPlacement::FindEventSpot(World, Bin->GetHomeLocation(), FVector(100.0, 45.0, 42.5), 600.f, Van, Spot));
    FVector Nearest;
    ASSERT_TRUE(Roads->FindNearestRoadPoint(Spot.Location, Nearest, 5000.f));
    // The spot must be at least as far from the road's centre as the kerb edge and at most 11 m
    // away. The extra centimetre absorbs rounding.
    EXPECT_GE(RandomEventTestFlat(Spot.Location, Nearest), K);
    EXPECT_LE(RandomEventTestFlat(Spot.Location, Nearest), 1100.0 + 1.0);

    // A place farther than RoadSnapMaxCm from every lane gets none.
    EXPECT_FALSE(
        FEventPlacement::FindEventSpot(World, RoadPoint + FVector(0.0, 0.0, 0.0) + FVector(5e6, 5e6, 0.0),
                                       FVector(100.0, 45.0, 42.5), 600.f, Van, Spot));
}

TEST_F(RandomEventTownTest, ASofaIsCollectedForTheRunningEventOnly)
{
    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    const float Funds = Economy->GetFunds();
    ASSERT_TRUE(Events->StartEvent(ERandomEventType::BulkySofa));
    EXPECT_EQ(Events->GetActiveEvent().Required, 1);
    EXPECT_EQ(Events->GetActiveEvent().Objective, FString(TEXT("Collect the sofa")));
    EXPECT_TRUE(Events->GetActiveEvent().bOptional);
    ASSERT_EQ(Events->GetSpawnedItems().Num(), 1);
    AEventWasteItem* Sofa = Events->GetSpawnedItems()[0].Get();
    ASSERT_NE(Sofa, nullptr);
    EXPECT_EQ(Sofa->ItemName, FString(TEXT("Sofa")));
    EXPECT_FLOAT_EQ(Sofa->WeightKg, 45.f);
    EXPECT_EQ(Events->GetFocusActor(), Sofa);
    AWasteBin* Place = Events->GetPlaceBin();
    ASSERT_NE(Place, nullptr);
    // Set below zero, so that a change of the place's reputation would be visible.
    Place->LocalReputation = -2.f;

    // The sofa of an earlier event does not count: the items vanish and the event is called off.
    Sofa->EventId = Events->GetActiveEvent().EventId - 1;
    // Collecting an item with another event's id leaves the running event with no items to wait
    // for. It ends on a later tick with nothing done and nothing paid.
    Sofa->Collect();
    Play.StepSeconds(0.5);
    EXPECT_FALSE(Events->HasActiveEvent());
    EXPECT_EQ(Events->GetActiveEvent().Done, 0);
    EXPECT_FLOAT_EQ(Economy->GetFunds(), Funds);

    // The next start may come again now (the console ignores cooldowns); collecting it pays.
    ASSERT_TRUE(Events->StartEvent(ERandomEventType::BulkySofa));
    // Sofa and place are fetched again, since the earlier ones belong to the ended event and the
    // new one may be somewhere else.
    Sofa = Events->GetSpawnedItems()[0].Get();
    Place = Events->GetPlaceBin();
    ASSERT_TRUE(Sofa && Place);
    Place->LocalReputation = -2.f;
    Sofa->Collect();
    // No step is needed here: collecting the right sofa ends the event within the call.
    EXPECT_FALSE(Events->HasActiveEvent());
    EXPECT_EQ(Events->GetActiveEvent().Done, 1);
    EXPECT_NEAR(Economy->GetFunds(), Funds + 120.f, 0.01f);
    // The place had been put at -2, and success brings it back to exactly 0.
    EXPECT_FLOAT_EQ(Place->LocalReputation, 0.f);
    // The next event is at least six minutes away, with a second of leeway.
    EXPECT_GT(Events->NextEventTime, World->GetTimeSeconds() + 6 * 60 - 1);
}

TEST_F(RandomEventTownTest, AParkedVanLoadsTheClearancePileUntilItIsEmpty)
{
    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    const float Funds = Economy->GetFunds();
    // The kind is forced before the start, because the title and the pile depend on it.
    Events->ForceClearanceKind(EClearanceSiteKind::House);
    ASSERT_TRUE(Events->StartEvent(ERandomEventType::HouseClearance));
    AHouseClearancePile* Pile = Events->GetClearancePile();
    ASSERT_NE(Pile, nullptr);
    // Progress on a clearance runs in percent, so 100 stands for the whole pile whatever it
    // weighs.
    EXPECT_EQ(Events->GetActiveEvent().Required, 100);
    EXPECT_EQ(Events->GetActiveEvent().Title, FString(TEXT("HOUSE CLEARANCE")));
    EXPECT_GE(Pile->TotalKg, 200.f);
    double Sum = 0.0;
    // The loads by waste type must add up to the pile's total, or the percentage could not reach
    // 100 together with the last load.
    for (const AHouseClearancePile::FLoad& Load : Pile->Loads)
        Sum += Load.TotalKg;
    EXPECT_NEAR(Sum, Pile->TotalKg, 0.01);
    EXPECT_GT(Pile->AllProps.Num(), 5);

    // The starting van takes the lot (as mixed waste where it must) about TotalKg / 60 per second.
    UCollectionComponent* C = Van->CollectionSphere;
    ASSERT_NE(C, nullptr);
    // A point 4 m to the side of the pile in its own frame, turned into world space because the
    // pile can face any way.
    const FVector Zone = Pile->GetActorLocation() + Pile->GetActorRotation().RotateVector(FVector(0.0, 400.0, 80.0));
    RandomEventTestPark(Van, Zone);
    Play.StepSeconds(2.0);
    ASSERT_TRUE(Pile->IsInsideArea(Van));
    ASSERT_EQ(Pile->State, EClearancePileState::Loading) << *Pile->MissingTypesText;
    double Loaded = 0.0;
    for (const AHouseClearancePile::FLoad& Load : Pile->Loads)
        Loaded += Load.LoadedKg;
    // The whole pile takes about a minute whatever its weight. One of 300 kg would load 5 kg/s and
    // so 10 kg in these two seconds. The 15 % allows for the first ticks, before loading begins.
    EXPECT_NEAR(Loaded / 2.0, Pile->TotalKg / 60.0, Pile->TotalKg / 60.0 * 0.15);
    // A little more time lets the event pick up the pile's state and renew its objective text.
    Play.StepSeconds(0.3);
    EXPECT_EQ(Events->GetActiveEvent().Objective, FString(TEXT("Loading... stay put - loaded")));
    ASSERT_NE(Pile->LoadingAudio->Sound, nullptr);
    EXPECT_TRUE(Pile->LoadingAudio->IsPlaying());

    // Driving out stops the loading and reports the batch.
    RandomEventTestPark(Van, Zone + Pile->GetActorRotation().RotateVector(FVector(0.0, 3000.0, 0.0)));
    Play.StepSeconds(0.5);
    EXPECT_FALSE(Pile->LoadingAudio->IsPlaying());
    EXPECT_EQ(Pile->State, EClearancePileState::Idle);
    // The batch collected while parked is emptied once it has been reported on leaving.
    EXPECT_TRUE(Pile->SweptBatch.IsEmpty());
    EXPECT_EQ(Events->GetActiveEvent().Objective, FString(TEXT("Park beside the pile - loaded")));

    // Back in the zone until it is empty, unloading whenever the truck is full; 100 only once the pile is.
    RandomEventTestPark(Van, Zone);
    bool bEarlyHundred = false, bWasFull = false;
    // The limit of 2,000 rounds of 0.1 s, or 200 s, keeps a pile that never empties from hanging
    // the test; the loading itself needs about 60 s.
    for (int32 i = 0; i < 2000 && Events->HasActiveEvent(); ++i)
    {
        Play.StepSeconds(0.1);
        // Looked up again after each step, as the game does: the pile goes when the event ends.
        Pile = Events->GetClearancePile();
        if (Pile && Pile->State == EClearancePileState::TruckFull)
        {
            bWasFull = true;
            // Updated by hand, so the text is read while the pile is still in the full state.
            Events->UpdateEvent();
            EXPECT_EQ(Events->GetActiveEvent().Objective, FString(TEXT("Truck full - unload and come back - loaded")));
            RandomEventTestPark(Van, Zone + Pile->GetActorRotation().RotateVector(FVector(0.0, 3000.0, 0.0)));
            Play.StepSeconds(0.3);
            // Clearing the cargo takes the place of a trip to unload. It happens outside the zone,
            // and the van then returns to go on.
            C->ClearCargo();
            RandomEventTestPark(Van, Zone);
        }
        // Rounding must not show 100 while something is left, as reaching 100 is what completes
        // the job.
        if (Events->HasActiveEvent() && Events->GetActiveEvent().Done >= 100 && Pile &&
            Pile->State != EClearancePileState::Emptied)
            bEarlyHundred = true;
    }
    EXPECT_FALSE(bEarlyHundred);
    (void)bWasFull;
    EXPECT_FALSE(Events->HasActiveEvent()) << *Events->GetActiveEvent().Objective;
    EXPECT_EQ(Events->GetActiveEvent().Done, 100);
    EXPECT_NEAR(Economy->GetFunds(), Funds + 150.f, 0.01f);
    EXPECT_EQ(Events->GetClearancePile(), nullptr);
    const AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
    ASSERT_TRUE(Controller && Controller->MessageLogHUDWidget);
    bool bCompleteLine = false;
    // The entry is looked for by its beginning up to the plus sign, so the amount that follows is
    // left open.
    for (const TSharedPtr<FMessageLogEntry>& Line : Controller->MessageLogHUDWidget->GetLines())
        if (Line && Line->Text.IsValid() && Line->Text->GetText().ToString().StartsWith(TEXT("Job complete: HouseClearance  +")))
            bCompleteLine = true;
    EXPECT_TRUE(bCompleteLine);
}

TEST_F(RandomEventTownTest, ThePileLoadsByWasteTypeWithTheMixedFallbackAndHidesPropsInStep)
{
    Events->ForceClearanceKind(EClearanceSiteKind::House);
    ASSERT_TRUE(Events->StartEvent(ERandomEventType::HouseClearance));
    AHouseClearancePile* Pile = Events->GetClearancePile();
    ASSERT_TRUE(Pile && Pile->AllProps.Num() >= 3);
    UCollectionComponent* C = Van->CollectionSphere;
    C->ClearCargo();
    // Capacity is made practically unlimited, so from here on only the accepted types decide what
    // is loaded.
    C->GetWasteTypeCapacityDelegate.BindLambda([](EWasteType) { return 1e6f; });
    C->CanCollectWasteTypeDelegate.BindLambda([](EWasteType Type) { return Type == EWasteType::MixedWaste; });

    // A 400 kg pile: mixed waste and metal, two metal props.
    Pile->Loads.Empty();
    // This reference is filled completely before the next load is added, because adding may move
    // the array's storage.
    AHouseClearancePile::FLoad& Mixed = Pile->Loads.AddDefaulted_GetRef();
    Mixed.WasteType = EWasteType::MixedWaste;
    Mixed.TotalKg = 200.f;
    Mixed.SellValuePerKg = 0.3f;
    Mixed.Props.Add(Pile->AllProps[0]);
    AHouseClearancePile::FLoad& Metal = Pile->Loads.AddDefaulted_GetRef();
    Metal.WasteType = EWasteType::Metal;
    Metal.TotalKg = 200.f;
    Metal.SellValuePerKg = 0.6f;
    Metal.Props = {Pile->AllProps[1], Pile->AllProps[2]};

    Pile->LoadInto(C, 1.f);
    EXPECT_EQ(Pile->State, EClearancePileState::Loading);
    // One second at 400 / 60 loads 6.67 kg, shared between both loads. The expected rate follows
    // the loads just set up, not the weight the pile was created with.
    EXPECT_NEAR(Pile->Loads[0].LoadedKg + Pile->Loads[1].LoadedKg, 400.f / 60.f, 0.01f);
    // The truck refuses metal, so the metal's share goes in as mixed waste and the whole 6.67 kg
    // is found there.
    EXPECT_NEAR(C->GetCargoWeightForType(EWasteType::MixedWaste), 400.f / 60.f, 0.01f);
    EXPECT_FLOAT_EQ(C->GetCargoWeightForType(EWasteType::Metal), 0.f);

    // The last prop of the metal load goes exactly when 0.05 kg or less is left.
    Pile->Loads[1].LoadedKg = 200.f - 0.2f;
    Pile->Loads[1].HiddenProps = 1;
    Pile->LoadInto(C, 0.03f);
    EXPECT_EQ(Pile->Loads[1].HiddenProps, 1);
    EXPECT_TRUE(Pile->AllProps[1]->IsVisible());
    Pile->LoadInto(C, 0.0151f);
    // Props go from the end of the list, so the first metal prop is the last one to disappear.
    EXPECT_EQ(Pile->Loads[1].HiddenProps, 2);
    EXPECT_FALSE(Pile->AllProps[1]->IsVisible());
    // The small remainder is counted as loaded too, so the load finishes at exactly 200 and not
    // just short of it.
    EXPECT_FLOAT_EQ(Pile->Loads[1].LoadedKg, 200.f);

    // A truck that takes neither the type nor mixed waste loads nothing and names what is needed.
    C->CanCollectWasteTypeDelegate.BindLambda([](EWasteType Type) { return Type == EWasteType::Glass; });
    const float Before = Pile->Loads[0].LoadedKg;
    Pile->LoadInto(C, 1.f);
    EXPECT_EQ(Pile->State, EClearancePileState::WrongVehicle);
    EXPECT_FLOAT_EQ(Pile->Loads[0].LoadedKg, Before);
    EXPECT_EQ(Pile->MissingTypesText, StaticEnum<EWasteType>()->GetDisplayNameTextByValue(0).ToString());
    Events->UpdateEvent();
    EXPECT_EQ(Events->GetActiveEvent().Objective,
              FString::Printf("Needs a truck that takes %s - loaded", *Pile->MissingTypesText));
    EXPECT_LT(Events->GetActiveEvent().Done, 100);
    C->CanCollectWasteTypeDelegate.Unbind();
    C->GetWasteTypeCapacityDelegate.Unbind();
}

TEST_F(RandomEventTownTest, RandomDrawsFollowTheWeightsAndNeverRepeatAType)
{
    const URandomEventSettings* Settings = GetDefault<URandomEventSettings>();
    TMap<uint8, int32> Counts;
    int32 Repeats = 0, Total = 0;
    int32 Previous = -1;
    for (int32 i = 0; i < 400; ++i)
    {
        // Cooldowns are cleared in each round, so only the weights and the last type influence the
        // draw.
        Events->CooldownEndTimes.Empty();
        // Even rounds have no last type and are counted for the shares. Odd rounds name the
        // previous type and only check that it does not return; leaving out a type shifts the
        // shares, so these stay out of the count.
        Events->LastType = i % 2 == 0 ? -1 : Previous;
        Events->TryStartRandomEvent();
        ASSERT_TRUE(Events->HasActiveEvent());
        const ERandomEventType Type = Events->GetActiveEvent().Type;
        if (i % 2 == 1 && int32(Type) == Previous)
            ++Repeats;
        if (i % 2 == 0)
        {
            Counts.FindOrAdd(uint8(Type)) += 1;
            ++Total;
        }
        Previous = int32(Type);
        // The running event is called off, so that the next round can start one.
        Events->CancelEvent();
    }
    EXPECT_EQ(Repeats, 0);
    // Storm damage has to come from the weather and never from the draw.
    EXPECT_EQ(Counts.FindRef(uint8(ERandomEventType::StormDamage)), 0);
    float WeightSum = 0.f;
    for (const FRandomEventProfile& Profile : Settings->Events)
        WeightSum += Profile.Weight;
    // With 200 counted draws the standard deviation of a share is at most sqrt(0.25 / 200), about
    // 0.035, so 0.08 leaves more than twice that as room.
    for (const FRandomEventProfile& Profile : Settings->Events)
        EXPECT_NEAR(float(Counts.FindRef(uint8(Profile.Type))) / Total, Profile.Weight / WeightSum, 0.08f)
            << *StaticEnum<ERandomEventType>()->GetNameStringByValue(int64(Profile.Type));

    // Every type on cooldown: nothing starts and the next attempt is 30 s on.
    for (const FRandomEventProfile& Profile : Settings->Events)
        Events->CooldownEndTimes.Add(uint8(Profile.Type), World->GetTimeSeconds() + 600.0);
    Events->TryStartRandomEvent();
    EXPECT_FALSE(Events->HasActiveEvent());
    EXPECT_NEAR(Events->NextEventTime, World->GetTimeSeconds() + 30.0, 0.01);
}

TEST_F(RandomEventTownTest, TheMayorsBinsAndTimedOutJobs)
{
    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    UPlayerProgressionSubsystem* Progression = Play.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>();
    ASSERT_TRUE(Economy && Progression);
    // The jobs run past midnight: the day's summary, left unanswered here, would hold the town still.
    USorvoGameUserSettings::Get()->bShowEndOfDaySummary = false;

    // The Mayor's visit: two to four bins near the place, each at least half full, done when emptied.
    ASSERT_TRUE(Events->StartEvent(ERandomEventType::MayorVisit));
    // A copy, so the bins can still be reached after the event has ended.
    const TArray<TWeakObjectPtr<AWasteBin>> Targets = Events->GetTargetBins();
    ASSERT_GE(Targets.Num(), 2);
    ASSERT_LE(Targets.Num(), 4);
    EXPECT_EQ(Events->GetActiveEvent().Required, Targets.Num());
    for (const TWeakObjectPtr<AWasteBin>& Bin : Targets)
        EXPECT_GE(Bin->GetFillFraction(), 0.5f - 1e-4f);
    const float Funds = Economy->GetFunds();
    // Emptying a single bin must raise the count by one without ending the job.
    Targets[0]->SetFillFraction(0.f);
    Events->UpdateEvent();
    EXPECT_EQ(Events->GetActiveEvent().Done, 1);
    for (const TWeakObjectPtr<AWasteBin>& Bin : Targets)
        Bin->SetFillFraction(0.f);
    Events->UpdateEvent();
    EXPECT_FALSE(Events->HasActiveEvent());
    EXPECT_NEAR(Economy->GetFunds(), Funds + 400.f, 0.01f);

    // A fly-tip left too long costs reputation; the place's own never falls below -100.
    ASSERT_TRUE(Events->StartEvent(ERandomEventType::FlyTip));
    AWasteBin* Place = Events->GetPlaceBin();
    ASSERT_NE(Place, nullptr);
    const float Reputation = Progression->GetReputation();
    // (The place's reputation recovers with the hours, so it is set just before the time runs out.)
    Play.StepSeconds(599.0);
    // The fly-tip runs for 600 s: it is still active after 599 and over 1.5 s later.
    ASSERT_TRUE(Events->HasActiveEvent());
    // Starting at -95 leaves room for only five points, so stopping at -100 shows the lower limit
    // at work.
    Place->LocalReputation = -95.f;
    Play.StepSeconds(1.5);
    EXPECT_FALSE(Events->HasActiveEvent());
    EXPECT_NEAR(Place->LocalReputation, -100.f, 0.1f);
    // Besides the place's own value, the player's general reputation has to fall.
    EXPECT_LT(Progression->GetReputation(), Reputation);

    // An optional sofa left out changes nothing. (A fresh driver: twelve minutes at the wheel cannot end
    // in a sleep and its fine.)
    Play.GameInstance()->GetSubsystem<UTirednessSubsystem>()->CurrentTiredness = 0.f;
    ASSERT_TRUE(Events->StartEvent(ERandomEventType::BulkySofa));
    Place = Events->GetPlaceBin();
    const float FundsBefore = Economy->GetFunds(), ReputationBefore = Progression->GetReputation();
    Play.StepSeconds(719.0);
    ASSERT_TRUE(Events->HasActiveEvent());
    // Set just before the end of the sofa's 720 s, for the same reason as with the fly-tip. It
    // must stay where it is, as an optional job carries no penalty.
    Place->LocalReputation = -20.f;
    Play.StepSeconds(1.5);
    // (Another event may begin the moment the sofa's time is up: the schedule follows the shared random draws.)
    EXPECT_TRUE(!Events->HasActiveEvent() || Events->GetActiveEvent().Type != ERandomEventType::BulkySofa);
    EXPECT_NEAR(Place->LocalReputation, -20.f, 0.1f);
    EXPECT_FLOAT_EQ(Economy->GetFunds(), FundsBefore);
    EXPECT_FLOAT_EQ(Progression->GetReputation(), ReputationBefore);
}

TEST_F(RandomEventTownTest, StormDamageFollowsAStorm)
{
    UWeatherSubsystem* Weather = UWeatherSubsystem::Get(World);
    ASSERT_NE(Weather, nullptr);
    Weather->SetWeather(EWeatherType::Storm, false);
    Play.StepSeconds(1.0);
    // Nothing may start while the storm still blows; the change to clear weather is the trigger.
    EXPECT_FALSE(Events->HasActiveEvent());
    Weather->SetWeather(EWeatherType::Clear, false);
    Play.StepSeconds(0.5);
    ASSERT_TRUE(Events->HasActiveEvent());
    EXPECT_EQ(Events->GetActiveEvent().Type, ERandomEventType::StormDamage);
    EXPECT_GE(Events->GetActiveEvent().Required, 1);
    EXPECT_EQ(Events->GetActiveEvent().Title, FString(TEXT("STORM DAMAGE")));
}

// The real game: placements audited, a sofa and a house clearance started from the console, and the timers
// kept in the saved world state.
TEST(RandomEventExecutable, ConsoleStartsEventsAndTheSaveKeepsTheirCooldowns)
{
    const FString Saved = TEXT("build/TestSaved/RandomEventExecutable");
    // The commands run in turn, with a status line after each trigger. The clearance takes over
    // from the sofa, so both leave a cooldown behind.
    const FGameRun Run = RunGameProcess(
        KP_GAME_EXECUTABLE,
        TEXT("L_World -headless -Seconds=10 -ExecCmds=\"Events.AuditPlacement 0;Events.Trigger Sofa;Events.Status;"
             "Events.Trigger Clearance House;Events.Status\""),
        Saved);
    EXPECT_EQ(Run.ExitStatus, 0) << *Run.Output;
    const std::string Out(*Run.Output);
    std::smatch Match;
    ASSERT_TRUE(std::regex_search(
        Out, Match, std::regex("Events\\.AuditPlacement: (\\d+) of (\\d+) event places have a reachable roadside spot\\.")))
        << Out;
    EXPECT_GE(std::stoi(Match[1]), 1);
    // The status follows directly on the trigger, so the full time limit is still shown.
    EXPECT_TRUE(std::regex_search(Out, std::regex("Random event: BulkySofa at .+ -- 0/1, 720 s left"))) << Out;
    EXPECT_TRUE(std::regex_search(Out, std::regex("Random event: HouseClearance at .+ -- 0/100, 1200 s left"))) << Out;

    FString SaveText;
    ASSERT_TRUE(FFileHelper::LoadFileToString(SaveText, *(Saved + TEXT("/SaveGames/KelpmoorSave.sav"))));
    const std::string Save(*SaveText);
    // The pattern requires exactly two cooldowns, for types 0 and 4, and names 4, the clearance
    // started last, as the last type.
    ASSERT_TRUE(std::regex_search(Save, Match,
                                  std::regex("\"RandomEventData\":\\{\"bValid\":true,\"SecondsUntilNextEvent\":[-0-9.e]+,"
                                             "\"CooldownSecondsLeft\":\\[\\[0,([0-9.]+)\\],\\[4,([0-9.]+)\\]\\],"
                                             "\"LastType\":4\\}")))
        << Save.substr(0, 200);
    // After a run of ten seconds, 900 s have come down to about 890 and 1,800 s to about 1,790.
    // The tolerance covers the moment at which the commands ran.
    EXPECT_NEAR(std::stod(Match[1]), 890.0, 2.0);
    EXPECT_NEAR(std::stod(Match[2]), 1790.0, 2.0);
}
} // namespace

TEST_F(RandomEventTownTest, TheEventCardFollowsAJobToItsResultAndSlidesAway)
{
    const AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
    ASSERT_TRUE(Controller && Controller->RandomEventHUDWidget);
    URandomEventHUDWidget* Card = Controller->RandomEventHUDWidget;
    const auto Text = [](const UTextBlock* Block) { return Block->GetText().ToString(); };
    EXPECT_FALSE(Card->bShowing);
    EXPECT_EQ(Card->Card->GetVisibility(), ESlateVisibility::Collapsed);

    // The Mayor's visit comes up in gold with its announcement and a count of the bins done.
    ASSERT_TRUE(Events->StartEvent(ERandomEventType::MayorVisit));
    Play.StepSeconds(0.5);
    // Kept as a copy, because the card's handlers are called with it further down, long after the
    // job has ended.
    const FActiveRandomEvent Running = Events->GetActiveEvent();
    EXPECT_TRUE(Card->bShowing);
    EXPECT_EQ(Card->Card->GetVisibility(), ESlateVisibility::HitTestInvisible);
    EXPECT_EQ(Text(Card->TitleText), Running.Title);
    EXPECT_EQ(Card->Edge->BrushColor, URandomEventHUDWidget::RunningAccent);
    EXPECT_EQ(Text(Card->ObjectiveText), FString::Printf(TEXT("%s  0/%d"), *Running.Objective, Running.Required));
    EXPECT_NE(Card->AnnouncementText->GetVisibility(), ESlateVisibility::Collapsed);
    const FString Timer = Text(Card->TimerText);
    // The timer line holds both a clock, known by its colon, and the distance to the place in
    // metres or kilometres.
    EXPECT_TRUE(Timer.Contains(TEXT(":"))) << *Timer;
    EXPECT_TRUE(Timer.Contains(TEXT(" m")) || Timer.Contains(TEXT(" km"))) << *Timer;
    // The announcement goes after its seconds.
    Play.StepSeconds(GetDefault<URandomEventSettings>()->AnnounceSeconds + 0.5f);
    EXPECT_EQ(Card->AnnouncementText->GetVisibility(), ESlateVisibility::Collapsed);

    // Done: green, with the signed reward; three seconds later it has slid away.
    for (const TWeakObjectPtr<AWasteBin>& Bin : Events->GetTargetBins())
        Bin->SetFillFraction(0.f);
    Events->UpdateEvent();
    ASSERT_FALSE(Events->HasActiveEvent());
    EXPECT_EQ(Text(Card->ObjectiveText), TEXT("JOB COMPLETE!  ") + FormatMoneySigned(Running.RewardCredits, 0));
    EXPECT_EQ(Card->Edge->BrushColor, URandomEventHUDWidget::SucceededAccent);
    // Success fills the bar whatever it showed before.
    EXPECT_FLOAT_EQ(Card->ProgressBar->Percent, 1.f);
    EXPECT_TRUE(Text(Card->TimerText).IsEmpty());
    // At 2.5 s the result is still up. One second later the three seconds and the slide are over
    // and the card is collapsed.
    Play.StepSeconds(2.5);
    EXPECT_TRUE(Card->bShowing);
    Play.StepSeconds(1.0);
    EXPECT_FALSE(Card->bShowing);
    EXPECT_EQ(Card->Card->GetVisibility(), ESlateVisibility::Collapsed);
    // An end notice with no card up changes nothing.
    Card->HandleEventEnded(Running, true);
    EXPECT_FALSE(Card->bShowing);
    // A negative value means that no result is being shown, so the stray notice has not started
    // the closing countdown.
    EXPECT_LT(Card->EndedSeconds, 0.f);

    // A success without a reward shows no amount; a job that runs out of time shows red and keeps its bar.
    Card->HandleEventStarted(Running);
    // The handlers are driven directly from here on, so only the reward differs from the real job.
    FActiveRandomEvent NoReward = Running;
    NoReward.RewardCredits = 0.f;
    Card->HandleEventEnded(NoReward, true);
    EXPECT_EQ(Text(Card->ObjectiveText), TEXT("JOB COMPLETE!"));
    Card->HandleEventStarted(Running);
    // Put at 0.4 by hand, so that a failure which filled or emptied the bar would be noticed.
    Card->ProgressBar->SetPercent(0.4f);
    Card->HandleEventEnded(Running, false);
    EXPECT_EQ(Text(Card->ObjectiveText), TEXT("TIME'S UP"));
    EXPECT_EQ(Card->Edge->BrushColor, URandomEventHUDWidget::FailedAccent);
    EXPECT_FLOAT_EQ(Card->ProgressBar->Percent, 0.4f);

    // A card made while a job runs shows it at once, past its entrance.
    ASSERT_TRUE(Events->StartEvent(ERandomEventType::BulkySofa));
    // This card never received the start notice, so it has to find the running job by itself when
    // it is created.
    URandomEventHUDWidget* Late = Cast<URandomEventHUDWidget>(
        CreateWidget<UUserWidget>(Play.PlayerController(), URandomEventHUDWidget::StaticClass()));
    ASSERT_NE(Late, nullptr);
    EXPECT_TRUE(Late->bShowing);
    // Its shown time begins at 10 s, so the slide-in is already behind it.
    EXPECT_FLOAT_EQ(Late->ShownSeconds, 10.f);
    EXPECT_TRUE(Text(Late->TimerText).EndsWith(TEXT("   (optional)"))) << *Text(Late->TimerText);
    // Taken down again, so it does not stay up beside the controller's own card.
    Late->RemoveFromParent();
}
