// The urgent alerts as the gathering finds them: each condition with its raise and clear thresholds,
// the texts, the nearest place to put it right, the order on screen, and the distance text.
#include <gtest/gtest.h>

#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/VerticalBox.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/PetrolStationBase.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/UI/HUD/UrgentAlertHUDWidget.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"
#include "Support/PlayTest.h"

namespace
{
// Puts a van in a built level and gathers its alerts directly, without creating the widget. State
// is kept from one Gather to the next within a test, which lets the tests see an alert raised at
// one value and cleared at another.
class UrgentAlertsTest : public ::testing::Test
{
protected:
    void Open(bool bWithPlaces)
    {
        // The station stands at 154.9 m, which the alert text rounds down to 150 m, and the yard
        // at 400 m.
        Play.OpenBuiltLevel([bWithPlaces](UWorld& World) {
            if (!bWithPlaces) return;
            World.SpawnActor<APetrolStationBase>(APetrolStationBase::StaticClass(), FVector(15490.0, 0.0, 0.0), FRotator(0, 0, 0));
            World.SpawnActor<ATruckYardBase>(ATruckYardBase::StaticClass(), FVector(0.0, -40000.0, 0.0), FRotator(0, 0, 0));
        });
        Van = Play.Spawn<ASorvoVanPawn>();
        ASSERT_NE(Van, nullptr);
        Play.Step(1);
        Tank = Van->GetFuelComponent();
        ASSERT_NE(Tank, nullptr);
        // A full tank keeps the fuel alerts out of tests that count or order the others.
        Tank->SetCurrentFuel(Tank->GetMaxFuel());
    }

    TArray<FUrgentAlert> Gather()
    {
        TArray<FUrgentAlert> Alerts;
        EXPECT_TRUE(UUrgentAlertHUDWidget::GatherUrgentAlerts(State, Van, Alerts));
        return Alerts;
    }

    // Joins title and detail of the first alert of this kind. The separator is added even when the
    // detail is empty, so an empty result means that no such alert was gathered.
    static FString Line(const TArray<FUrgentAlert>& Alerts, EUrgentAlertKind Kind)
    {
        for (const FUrgentAlert& A : Alerts)
            if (A.Kind == Kind) return A.Title.ToString() + TEXT(" | ") + A.Detail.ToString();
        return FString();
    }

    // Sets how full the hopper counts by moving the weight limit, not the cargo. The limit has to
    // be vehicle mass plus cargo / Fraction: 1000 kg at 0.8 needs room for 1250 kg. The getter may
    // scale the stored field, so the wanted limit is divided by getter / field to come out right
    // when read back. Cargo is added only while there is next to none, and Fraction must be above
    // zero.
    void SetHopper(float Fraction)
    {
        USorvoVanMovementComponent* Movement = Van->GetVanMovementComponent();
        UCollectionComponent* Collection = Van->GetCollectionComponent();
        if (Collection->GetTotalCargoWeightKg() < 1.f) Collection->AddCargoWeight(EWasteType::MixedWaste, 1000.f);
        Movement->SetMaxGrossVehicleWeightKg((Movement->VehicleMassKg + Collection->GetTotalCargoWeightKg() / Fraction) /
                                             (Movement->GetMaxGrossVehicleWeightKg() / Movement->MaxGrossVehicleWeightKg));
    }

    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
    UTruckFuelComponent* Tank = nullptr;
    FUrgentAlertState State;
};

TEST_F(UrgentAlertsTest, FuelLowRisesAtAFifthAndClearsAtAQuarterAndAnEmptyTankShowsOnlyItsOwnCard)
{
    Open(true);
    // The order of the steps matters. The alert is raised at 0.2 and then holds until 0.25, so
    // 0.24 shows it, while 0.21 does not, either before it is first raised or after it has
    // cleared.
    const struct
    {
        float Fraction;
        bool bLow;
    } Steps[] = {{0.21f, false}, {0.2f, true}, {0.24f, true}, {0.25f, false}, {0.21f, false}, {0.2f, true}};
    for (const auto& Step : Steps)
    {
        Tank->SetCurrentFuel(Tank->GetMaxFuel() * Step.Fraction);
        const TArray<FUrgentAlert> Alerts = Gather();
        EXPECT_EQ(!Line(Alerts, EUrgentAlertKind::FuelLow).IsEmpty(), Step.bLow) << Step.Fraction;
    }
    EXPECT_EQ(Line(Gather(), EUrgentAlertKind::FuelLow), FString(TEXT("Fuel low (20%) | Petrol Station - 150 m")));

    Tank->SetCurrentFuel(0.f);
    const TArray<FUrgentAlert> Empty = Gather();
    // A count of one proves that the low-fuel card gives way to the empty-tank card, even though
    // its state flag stays set.
    ASSERT_EQ(Empty.Num(), 1);
    EXPECT_EQ(Line(Empty, EUrgentAlertKind::FuelEmpty), FString(TEXT("Out of Fuel | Call for recovery to get back to the yard")));
    EXPECT_TRUE(Empty[0].bCritical);
    EXPECT_TRUE(State.bFuelLow) << "an empty tank leaves the fuel-low state as it was";
}

TEST_F(UrgentAlertsTest, WithoutAPetrolStationTheFuelCardHasNoSecondLine)
{
    Open(false);
    Tank->SetCurrentFuel(Tank->GetMaxFuel() * 0.1f);
    EXPECT_EQ(Line(Gather(), EUrgentAlertKind::FuelLow), FString(TEXT("Fuel low (10%) | ")));
}

TEST_F(UrgentAlertsTest, AWreckedEngineShowsNoHeavyDamageAndTheExhaustedDriverNoTiredness)
{
    Open(true);
    UVehicleDamageComponent* Damage = Van->GetDamageComponent();
    ASSERT_NE(Damage, nullptr);
    Damage->DamageState.Major = 0.999f;
    UTirednessSubsystem* Tiredness = Play.GameInstance()->GetSubsystem<UTirednessSubsystem>();
    ASSERT_NE(Tiredness, nullptr);
    Tiredness->CurrentTiredness = 75.f;
    TArray<FUrgentAlert> Alerts = Gather();
    EXPECT_EQ(Line(Alerts, EUrgentAlertKind::EngineDead), FString(TEXT("Engine wrecked | Call for a tow to the Mechanic Workshop")));
    EXPECT_TRUE(Line(Alerts, EUrgentAlertKind::HeavyDamage).IsEmpty());
    EXPECT_EQ(Line(Alerts, EUrgentAlertKind::Exhausted),
              FString(TEXT("Exhausted - you may fall asleep at the wheel | Rest at the Truck Yard - 400 m")));
    EXPECT_TRUE(Line(Alerts, EUrgentAlertKind::Tired).IsEmpty());
    // Two alerts in all: each worse condition hides its milder one, and the wrecked engine is
    // listed before exhaustion.
    ASSERT_EQ(Alerts.Num(), 2);
    EXPECT_EQ(Alerts[0].Kind, EUrgentAlertKind::EngineDead);

    // Exhaustion holds until five points under the sleep threshold; tiredness then shows again.
    const struct
    {
        float Tiredness;
        const TCHAR* Title;
    } Steps[] = {{70.1f, TEXT("Exhausted - you may fall asleep at the wheel")},
                 {69.f, TEXT("Getting tired (69%)")},
                 {56.f, TEXT("Getting tired (56%)")},
                 {54.f, TEXT("")},
                 {59.f, TEXT("")},
                 {60.f, TEXT("Getting tired (60%)")}};
    // No frame runs between the steps, so each gather sees the value set here and the state left
    // by the one before. Tiredness shows from 60 and, once shown, holds at 56 but not at 54; that
    // is why 59 on the way back up shows nothing.
    for (const auto& Step : Steps)
    {
        Tiredness->CurrentTiredness = Step.Tiredness;
        Alerts = Gather();
        FString Title;
        for (const FUrgentAlert& A : Alerts)
            if (A.Kind == EUrgentAlertKind::Exhausted || A.Kind == EUrgentAlertKind::Tired) Title = A.Title.ToString();
        EXPECT_EQ(Title, FString(Step.Title)) << Step.Tiredness;
    }
}

TEST_F(UrgentAlertsTest, AHopperOnceFullStaysFullAt98PercentAndNearlyFullCountsItsPercent)
{
    Open(true);
    // The detail stays empty although the level has a station and a yard, since neither is offered
    // as a remedy for a full hopper.
    SetHopper(0.995f);
    EXPECT_EQ(Line(Gather(), EUrgentAlertKind::HopperFull), FString(TEXT("Hopper full - can't collect any more | ")));
    SetHopper(0.98f);
    EXPECT_FALSE(Line(Gather(), EUrgentAlertKind::HopperFull).IsEmpty()) << "0.99 - 0.02 = 0.97 still counts as full";
    // 0.96 is under the 0.97 at which full clears, so the nearly-full alert takes over; that one
    // still holds at 0.86 and is gone at 0.84.
    SetHopper(0.96f);
    TArray<FUrgentAlert> Alerts = Gather();
    EXPECT_TRUE(Line(Alerts, EUrgentAlertKind::HopperFull).IsEmpty());
    EXPECT_EQ(Line(Alerts, EUrgentAlertKind::HopperNearlyFull), FString(TEXT("Hopper 96% full | ")));
    SetHopper(0.86f);
    EXPECT_FALSE(Line(Gather(), EUrgentAlertKind::HopperNearlyFull).IsEmpty());
    SetHopper(0.84f);
    EXPECT_TRUE(Line(Gather(), EUrgentAlertKind::HopperNearlyFull).IsEmpty());
}

TEST_F(UrgentAlertsTest, TwoFullContainersNameTheNearerOneAndItsDistance)
{
    Open(true);
    UContainerHaulageSubsystem* Haulage = Play.GameInstance()->GetSubsystem<UContainerHaulageSubsystem>();
    ASSERT_NE(Haulage, nullptr);
    AWasteDropOffPointBase* Near = Play.Spawn<AWasteDropOffPointBase>(FVector(120000.0, 0.0, 0.0));
    AWasteDropOffPointBase* Far = Play.Spawn<AWasteDropOffPointBase>(FVector(0.0, 300000.0, 0.0));
    FContainerHaulJob A;
    A.JobId = 901;
    A.SourceBay = Far;
    A.ContainerName = TEXT("Harbour Skip");
    A.State = EHaulJobState::Assigned;
    FContainerHaulJob B;
    B.JobId = 902;
    B.SourceBay = Near;
    B.State = EHaulJobState::AwaitingDestination;
    FContainerHaulJob Moving = A;
    Moving.JobId = 903;
    Moving.State = EHaulJobState::InTransit;
    // The job in transit is not counted, so three jobs give a title with 2. The farther container
    // is first in the list, so the nearer one can only be found by comparing distances. It has no
    // ContainerName, and its line falls back to the plain word "Container".
    Haulage->Jobs = {A, B, Moving};
    const TArray<FUrgentAlert> Alerts = Gather();
    EXPECT_EQ(Line(Alerts, EUrgentAlertKind::ContainerFull), FString(TEXT("2 CONTAINERS FULL - collect them | Container - 1.2 km")));
    Haulage->Jobs = {A};
    EXPECT_EQ(Line(Gather(), EUrgentAlertKind::ContainerFull), FString(TEXT("CONTAINER FULL - collect it | Harbour Skip - 3.0 km")));
    Haulage->Jobs.Reset();
    EXPECT_TRUE(Line(Gather(), EUrgentAlertKind::ContainerFull).IsEmpty());
}

TEST_F(UrgentAlertsTest, APawnThatIsNoCollectionVehicleGathersNothing)
{
    Open(true);
    TArray<FUrgentAlert> Alerts;
    // The list starts with a leftover alert to show that a refused gather still empties it.
    AddUrgentAlert(Alerts, EUrgentAlertKind::Tired, false, FText::GetEmpty(), FText::GetEmpty());
    APawn* Walker = Play.Spawn<APawn>();
    EXPECT_FALSE(UUrgentAlertHUDWidget::GatherUrgentAlerts(State, Walker, Alerts));
    EXPECT_TRUE(Alerts.IsEmpty());
    EXPECT_FALSE(UUrgentAlertHUDWidget::GatherUrgentAlerts(State, nullptr, Alerts));
}

TEST(UrgentAlerts, DistancesRoundToTenMetresAndTurnToKilometresAtOne)
{
    // Metres round to the nearest ten, with a floor of 10 m: 15.49 m gives 20, 994 m gives 990,
    // and 4 m would round to zero but shows as 10.
    const struct
    {
        float Cm;
        const TCHAR* Text;
    } Cases[] = {{400.f, TEXT("10 m")}, {1549.f, TEXT("20 m")}, {99400.f, TEXT("990 m")}, {100000.f, TEXT("1.0 km")}, {0.f, TEXT("10 m")}};
    for (const auto& Case : Cases) EXPECT_EQ(FormatAlertDistance(Case.Cm).ToString(), FString(Case.Text)) << Case.Cm;

    TArray<FUrgentAlert> Alerts;
    // All four are added out of order and as not critical, so the sort has to go by kind.
    for (EUrgentAlertKind Kind : {EUrgentAlertKind::Tired, EUrgentAlertKind::FuelEmpty, EUrgentAlertKind::ContainerFull,
                                  EUrgentAlertKind::HopperFull})
        AddUrgentAlert(Alerts, Kind, false, FText::GetEmpty(), FText::GetEmpty());
    SortUrgentAlerts(Alerts);
    EXPECT_EQ(Alerts[0].Kind, EUrgentAlertKind::FuelEmpty);
    EXPECT_EQ(Alerts[1].Kind, EUrgentAlertKind::HopperFull);
    EXPECT_EQ(Alerts[2].Kind, EUrgentAlertKind::ContainerFull);
    EXPECT_EQ(Alerts[3].Kind, EUrgentAlertKind::Tired);
}


// The stack of cards: which alerts get one, when they slide in, which one stings, and the pulse.
class UrgentAlertStackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Play.OpenBuiltLevel([](UWorld&) {});
        Stack = CreateWidget<UUrgentAlertHUDWidget>(Play.PlayerController());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use Stack
        // without checking it.
        ASSERT_NE(Stack, nullptr);
        ASSERT_NE(Stack->Stack, nullptr);
    }
    static FUrgentAlert Alert(EUrgentAlertKind Kind, bool bCritical, const TCHAR* Detail = TEXT("Somewhere - 200 m"))
    {
        FUrgentAlert A;
        A.Kind = Kind;
        A.bCritical = bCritical;
        // The title is the enumerator's own name, so a drawn text can be traced back to its alert.
        A.Title = FText::FromString(StaticEnum<EUrgentAlertKind>()->GetNameStringByValue(int64(Kind)));
        A.Detail = FText::FromString(Detail);
        return A;
    }
    // One refresh at the widget's clock time Now.
    void Refresh(double Now, TArray<FUrgentAlert> Alerts)
    {
        // The clock is set first because appearance and sting times are stamped from it. Filling
        // Alerts by hand leaves the gathering out of these tests.
        Stack->WidgetClock = Now;
        Stack->Alerts = MoveTemp(Alerts);
        Stack->ProcessNewAlerts();
        Stack->RebuildAlertCards();
    }
    FPlayTest Play;
    UUrgentAlertHUDWidget* Stack = nullptr;
};

using K = EUrgentAlertKind;

TEST_F(UrgentAlertStackTest, TheFirstThreeGetCardsNewOnesSlideInApartAndOnlyOneStings)
{
    Refresh(10.0, {Alert(K::FuelEmpty, true), Alert(K::HopperFull, true), Alert(K::FuelLow, false), Alert(K::Tired, false)});
    EXPECT_EQ(Stack->Stack->GetChildrenCount(), 3);
    EXPECT_FALSE(Stack->CardsByKind.Contains(K::Tired)) << "the fourth gets no card";
    EXPECT_FALSE(Stack->AppearTime.Contains(K::Tired));
    // New cards start 0.08 s apart in list order, so that they do not all slide in together.
    EXPECT_DOUBLE_EQ(Stack->AppearTime[K::FuelEmpty], 10.0);
    EXPECT_DOUBLE_EQ(Stack->AppearTime[K::HopperFull], 10.08);
    EXPECT_DOUBLE_EQ(Stack->AppearTime[K::FuelLow], 10.16);
    EXPECT_DOUBLE_EQ(Stack->LastStingTime, 10.0) << "one sting, the first new alert's";
    EXPECT_EQ(Stack->CriticalCards.Num(), 2);
    // Waiting cards sit off screen, then slide in and settle.
    EXPECT_FLOAT_EQ(Stack->CardOffset(K::HopperFull), -420.f);
    // At 10.0 the second card was still waiting for its start at 10.08. By 11.0 even the last one,
    // started at 10.16, has arrived.
    Stack->WidgetClock = 11.0;
    EXPECT_FLOAT_EQ(Stack->CardOffset(K::FuelLow), 0.f);

    // A new alert a second after the sting slides in silently; the same texts keep the same cards.
    Refresh(11.0, {Alert(K::FuelEmpty, true), Alert(K::EngineDead, true), Alert(K::HopperFull, true)});
    // EngineDead is second in the list but the first new alert, so it gets no 0.08 s delay: only
    // new alerts count for the spacing.
    EXPECT_DOUBLE_EQ(Stack->AppearTime[K::EngineDead], 11.0);
    EXPECT_DOUBLE_EQ(Stack->LastStingTime, 10.0) << "within 1.2 s of the last sting";
    UWidget* FirstCard = Stack->CardsByKind[K::FuelEmpty].Get();
    Refresh(11.5, {Alert(K::FuelEmpty, true), Alert(K::EngineDead, true), Alert(K::HopperFull, true)});
    EXPECT_EQ(Stack->CardsByKind[K::FuelEmpty].Get(), FirstCard);

    // Gone and back within half a minute: in place at once and silent; later it counts as new again.
    Refresh(12.0, {});
    EXPECT_EQ(Stack->Stack->GetChildrenCount(), 0);
    Refresh(20.0, {Alert(K::FuelEmpty, true)});
    EXPECT_FALSE(Stack->AppearTime.Contains(K::FuelEmpty));
    EXPECT_FLOAT_EQ(Stack->CardOffset(K::FuelEmpty), 0.f);
    // Ten seconds have passed since the last sting, so the 1.2 s limit would allow another; the
    // silence comes from the alert being a returning one.
    EXPECT_DOUBLE_EQ(Stack->LastStingTime, 10.0);
    Refresh(21.0, {});
    // At 20.0 the alert had been gone for 8 s and came back silently. Now it has been gone for 24
    // s and was last announced 35 s ago, and it slides in and stings again.
    Refresh(45.0, {Alert(K::FuelEmpty, true)});
    EXPECT_DOUBLE_EQ(Stack->AppearTime[K::FuelEmpty], 45.0);
    EXPECT_DOUBLE_EQ(Stack->LastStingTime, 45.0);
}

TEST_F(UrgentAlertStackTest, CriticalCardsPulseAndADetaillessAlertHasOnlyItsTitle)
{
    Stack->AddToViewport(0);
    Refresh(0.0, {Alert(K::EngineDead, true, TEXT("")), Alert(K::FuelLow, false)});
    Stack->GatherCountdownSeconds = 1000.f; // these cards stay while the frames run
    UWidget* Critical = Stack->CardsByKind[K::EngineDead].Get();
    UWidget* Mild = Stack->CardsByKind[K::FuelLow].Get();
    ASSERT_TRUE(Critical && Mild);
    // Low and High start at opposite ends, so the frames move them to the range really seen.
    float Low = 1.f, High = 0.f;
    for (int32 Frame = 0; Frame < 120; ++Frame)
    {
        Play.Step(1);
        Low = std::min(Low, Critical->GetRenderOpacity());
        High = std::max(High, Critical->GetRenderOpacity());
        EXPECT_FLOAT_EQ(Mild->GetRenderOpacity(), 1.f);
    }
    EXPECT_NEAR(Low, 0.6f, 0.01f);
    EXPECT_NEAR(High, 1.0f, 0.01f);
    // A title alone, or a title over "→ <detail>".
    TArray<FString> Lines;
    // Reads back the drawn texts. Because shadows repeat each text, the last check compares two
    // counts: as many arrow lines as FuelLow titles means the critical card, whose detail is
    // empty, drew no arrow line of its own.
    for (const FSlateDrawElement& E : FUIViewport::Get().GetElements().GetElements())
        if (E.Type == ESlateDrawElementType::Text) Lines.Add(E.Text);
    EXPECT_TRUE(Lines.Contains(TEXT("EngineDead")));
    EXPECT_TRUE(Lines.Contains(TEXT("\u2192 Somewhere - 200 m")));
    // One detail line (each text is drawn with its shadow): the mild card's.
    EXPECT_EQ(Lines.FilterByPredicate([](const FString& L) { return L.StartsWith(TEXT("\u2192")); }).Num(),
              Lines.FilterByPredicate([](const FString& L) { return L == TEXT("FuelLow"); }).Num());
    // The viewport is reached through a shared FUIViewport::Get(), so the widget is taken out
    // before the test ends.
    Stack->RemoveFromParent();
}
} // namespace
