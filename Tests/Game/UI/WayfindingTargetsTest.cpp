#include <gtest/gtest.h>

#include "Engine/Console/ConsoleManager.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/Engine.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Game/UI/RouteTestWorld.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Events/RandomEventSubsystem.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Sites/WeighbridgeCheckpoint.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/UI/HUD/CollectionRouteSubsystem.h"
#include "Kelpmoor/UI/HUD/WayfindingConsole.h"
#include "Kelpmoor/UI/HUD/WayfindingSettings.h"
#include "Kelpmoor/UI/HUD/WayfindingSubsystem.h"

namespace {
class WayfindingTargetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Wayfinding = UWayfindingSubsystem::Get(W.Play.World());
        ASSERT_NE(Wayfinding, nullptr);
    }

    AWasteDropOffPointBase* DropOff(const FVector& Where, const TArray<EWasteType>& Types, const TCHAR* Name)
    {
        AWasteDropOffPointBase* D = W.Play.Spawn<AWasteDropOffPointBase>(Where);
        D->AcceptedWasteTypes = Types;
        D->DropOffName = Name;
        return D;
    }

    // A fresh list for the pawn (the clock moves past the refresh age).
    const TArray<FWayfindingTarget>& Query(const APawn* Pawn)
    {
        W.Clock += 1.0;
        FPlatformTime::SetTestOverride(W.Clock);
        return Wayfinding->GetTargets(Pawn);
    }

    static TArray<FString> Lines(const TArray<FWayfindingTarget>& Targets)
    {
        TArray<FString> Out;
        for (const FWayfindingTarget& T : Targets) Out.Add(T.Title.ToString() + TEXT(" | ") + T.Detail.ToString());
        return Out;
    }

    FRouteTestWorld W;
    UWayfindingSubsystem* Wayfinding = nullptr;
};

// Each load goes to the nearest place with room that takes it; one place is listed once, for the heavier
// load; a full place, one whose container is away and a destination's own unloading point are passed by.
TEST_F(WayfindingTargetsTest, LoadsPointAtTheNearestPlaceWithRoomThatTakesThem)
{
    ASorvoVanPawn* Van = W.Van({EWasteType::MixedWaste, EWasteType::Recycling, EWasteType::Glass});
    AWasteDropOffPointBase* Full = DropOff(FVector(3000, 0, 0), {EWasteType::Glass}, TEXT("Full Glass"));
    Full->CurrentStoredWeight = Full->MaximumCapacity;
    AWasteDropOffPointBase* Away = DropOff(FVector(3500, 0, 0), {EWasteType::Glass}, TEXT("Away Glass"));
    Away->SetContainerAway(true);
    AHaulageDestination* Depot = W.Play.Spawn<AHaulageDestination>(FVector(-50000, 0, 0));
    AWasteDropOffPointBase* OwnPoint = DropOff(FVector(4000, 0, 0), {EWasteType::Glass}, TEXT("Depot's own point"));
    OwnPoint->SetOwner(Depot);
    DropOff(FVector(9000, 0, 0), {EWasteType::Glass}, TEXT("Glass Bank"));
    DropOff(FVector(0, 6000, 0), {EWasteType::MixedWaste, EWasteType::Recycling}, TEXT("Centre"));
    UCollectionComponent* Hold = Van->GetCollectionComponent();
    Hold->AddCargoWeight(EWasteType::Recycling, 40.f);
    Hold->AddCargoWeight(EWasteType::MixedWaste, 120.f);
    Hold->AddCargoWeight(EWasteType::Glass, 60.f);
    Hold->AddCargoWeight(EWasteType::Plastic, 0.4f);

    EXPECT_EQ(Lines(Query(Van)), TArray<FString>({"Centre | Accepts General Waste  (your load: 120 kg)",
                                                  "Glass Bank | Accepts Glass  (your load: 60 kg)"}));
    EXPECT_EQ(Wayfinding->Targets[0].Kind, EWayfindingTargetKind::Load);
    EXPECT_EQ(Wayfinding->Targets[0].Place, EWayfindingPlaceKind::DropOff);
    EXPECT_FLOAT_EQ(Wayfinding->Targets[1].Distance, 9000.f);

    // Within 8 m a load target is reached and leaves the list; a route stop stays.
    Van->SetActorLocation(FVector(0, 5300, 100));
    EXPECT_EQ(Lines(Query(Van)), TArray<FString>({"Glass Bank | Accepts Glass  (your load: 60 kg)"}));
}

// A load goes where the visit pays its way, the nearest such place first: a small load passes a nearer
// centre behind a weighbridge (the van's fee of £125 and the levy are more than it pays) for a free
// transfer station; a big one pays the fee and takes the nearer centre, unless the funds cannot pay it;
// a van already inside the centre has nothing more to pay there. A skip that only its site fills is never
// a place to tip. The card's cost line tells the fee and the pay.
TEST_F(WayfindingTargetsTest, ALoadGoesWhereTheVisitPaysItsWayNearestFirst)
{
    ASorvoVanPawn* Van = W.Van({EWasteType::MixedWaste}, 5000.f);
    Van->VanMovement->VehicleMassKg = 2200.f;
    AWasteDropOffPointBase* Skip = DropOff(FVector(5000, 0, 0), {EWasteType::MixedWaste}, TEXT("Rubble Skip"));
    Skip->bAcceptsTruckDeliveries = false;
    AWasteDropOffPointBase* Centre = DropOff(FVector(30000, 0, 0), {EWasteType::MixedWaste}, TEXT("Centre - General Waste"));
    Centre->bRequiresWeighBridge = true;
    W.Play.Spawn<AWeighbridgeCheckpoint>(FVector(24000, 0, 0));
    DropOff(FVector(-40000, 0, 0), {EWasteType::MixedWaste}, TEXT("Transfer Station"));
    USorvoEconomySubsystem* Economy = W.Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    const float Price = W.Play.GameInstance()->GetSubsystem<UWasteMarketSubsystem>()->GetCurrentPricePerTonForWasteType(EWasteType::MixedWaste);
    auto Pays = [Price](float Kg) { return FormatMoney(Price * Kg * 0.001f, 2); };

    const struct
    {
        float LoadKg, Funds;
        FVector VanAt;
        FString Expected;
    } Cases[] = {
        {23.f, 2000.f, FVector(0, 0, 100), TEXT("Transfer Station | No fee to tip - your load pays about ") + Pays(23.f)},
        {2000.f, 2000.f, FVector(0, 0, 100),
         TEXT("Centre - General Waste | Weighbridge fee ") + FormatMoney(125.f + 0.125f * Price * 2.f, 2) +
             TEXT(" - your load pays about ") + Pays(2000.f)},
        {2000.f, 150.f, FVector(0, 0, 100), TEXT("Transfer Station | No fee to tip - your load pays about ") + Pays(2000.f)},
        {23.f, 2000.f, FVector(28000, 0, 100), TEXT("Centre - General Waste | No fee to tip - your load pays about ") + Pays(23.f)},
    };
    for (const auto& Case : Cases)
    {
        Van->CollectionSphere->ClearCargo();
        Van->CollectionSphere->AddCargoWeight(EWasteType::MixedWaste, Case.LoadKg);
        Economy->AddCreditsWithCategory(Case.Funds - Economy->GetFunds(), ECompanyTransactionCategory::Other, TEXT("test"));
        Van->SetActorLocation(Case.VanAt);
        const TArray<FWayfindingTarget>& Targets = Query(Van);
        ASSERT_EQ(Targets.Num(), 1) << *Case.Expected;
        EXPECT_EQ(Targets[0].Title.ToString() + TEXT(" | ") + Targets[0].CostLine.ToString(), Case.Expected);
        EXPECT_TRUE(Targets[0].bCostPaysItsWay) << *Case.Expected;
        EXPECT_EQ(Targets[0].Detail.ToString(), FString::Printf(TEXT("Accepts General Waste  (your load: %.0f kg)"), Case.LoadKg));
    }

    // With only the centre left, the small load still goes there: told what the fee is, and that it
    // is more than the load pays.
    for (TActorIterator<AWasteDropOffPointBase> It(W.Play.World()); It; ++It)
        if (*It != Centre) (*It)->SetContainerAway(true);
    Van->CollectionSphere->ClearCargo();
    Van->CollectionSphere->AddCargoWeight(EWasteType::MixedWaste, 23.f);
    Van->SetActorLocation(FVector(0, 0, 100));
    const TArray<FWayfindingTarget>& Targets = Query(Van);
    ASSERT_EQ(Targets.Num(), 1);
    EXPECT_EQ(Targets[0].CostLine.ToString(),
              TEXT("Weighbridge fee ") + FormatMoney(125.f + 0.125f * Price * 0.023f, 2) + TEXT(" - your load pays about ") + Pays(23.f));
    EXPECT_FALSE(Targets[0].bCostPaysItsWay);
}

TEST_F(WayfindingTargetsTest, NoPawnNoTargetsAndTheDumpSaysSo)
{
    W.Van({EWasteType::MixedWaste})->GetCollectionComponent()->AddCargoWeight(EWasteType::MixedWaste, 50.f);
    DropOff(FVector(3000, 0, 0), {EWasteType::MixedWaste}, TEXT("Centre"));
    EXPECT_TRUE(Query(nullptr).IsEmpty());
    W.Play.PlayerController()->UnPossess();
    GEngine->ClearOnScreenDebugMessages();
    DumpWayfinding(W.Play.World());
    ASSERT_EQ(GEngine->GetOnScreenDebugMessages().Num(), 1);
    EXPECT_EQ(GEngine->GetOnScreenDebugMessages()[0].Message,
              FString::Printf(TEXT("Wayfinding: level = DirectionalArrow, %d signs, 0 target(s)"), Wayfinding->Signs.Num()));
}

// A new pawn rebuilds at once; the same pawn within half a second keeps the list.
TEST_F(WayfindingTargetsTest, ANewPawnRebuildsAtOnce)
{
    ASorvoVanPawn* Van = W.Van({EWasteType::MixedWaste});
    DropOff(FVector(3000, 0, 0), {EWasteType::MixedWaste}, TEXT("Centre"));
    EXPECT_TRUE(Query(Van).IsEmpty());
    Van->GetCollectionComponent()->AddCargoWeight(EWasteType::MixedWaste, 50.f);
    EXPECT_TRUE(Wayfinding->GetTargets(Van).IsEmpty()) << "same pawn, same signature, young list";
    ASorvoVanPawn* Other = W.Play.Spawn<ASorvoVanPawn>(FVector(0, 1000, 100));
    Other->GetCollectionComponent()->AddCargoWeight(EWasteType::MixedWaste, 50.f);
    EXPECT_EQ(Wayfinding->GetTargets(Other).Num(), 1);
}

// The glass contract: 0.4 kg on board is no load, so it points at a glass bin with waste (the collect
// line), or without one at the nearest place that takes glass; 0.5 kg goes there too.
TEST_F(WayfindingTargetsTest, AWasteContractPointsAtABinOrAPlaceByTheLoadOnBoard)
{
    ASorvoVanPawn* Van = W.Van({EWasteType::Glass});
    DropOff(FVector(9000, 0, 0), {EWasteType::Glass}, TEXT("Glass Bank"));
    UFactoryContractSubsystem* Contracts = W.Play.GameInstance()->GetSubsystem<UFactoryContractSubsystem>();
    FFactoryContract& Contract = Contracts->ActiveContracts.AddDefaulted_GetRef();
    Contract.ContractName = TEXT("Bottle Bank Run");
    FContractObjective& Objective = Contract.Objectives.AddDefaulted_GetRef();
    Objective.CommodityId = UWasteMarketSubsystem::GetCommodityIdForWasteType(EWasteType::Glass);
    Objective.RequiredTons = 1.f;
    UCollectionComponent* Hold = Van->GetCollectionComponent();
    Hold->AddCargoWeight(EWasteType::Glass, 0.4f);
    EXPECT_EQ(Lines(Query(Van)), TArray<FString>({"Glass Bank | Contract: Bottle Bank Run"}));
    AWasteBin* Bin = W.Bin(FVector(-4000, 0, 0), EWasteType::Glass, TEXT("3 Mill Lane"));
    EXPECT_EQ(Lines(Query(Van)), TArray<FString>({"3 Mill Lane | Collect Glass  (contract: Bottle Bank Run)"}));
    Hold->AddCargoWeight(EWasteType::Glass, 0.1f);
    EXPECT_EQ(Lines(Query(Van)), TArray<FString>({"Glass Bank | Contract: Bottle Bank Run"}))
        << "the load place, named once, under the contract";

    // A cleanup contract points at its bin's home even when the bin was knocked away.
    Contracts->ActiveContracts.Reset();
    FFactoryContract& Cleanup = Contracts->ActiveContracts.AddDefaulted_GetRef();
    Cleanup.ContractName = TEXT("Tidy Mill Lane");
    Cleanup.bIsCleanupContract = true;
    Cleanup.CleanupTarget = Bin;
    Bin->SetActorLocation(FVector(-4000, 2500, 0));
    const TArray<FWayfindingTarget>& Targets = Query(Van);
    ASSERT_FALSE(Targets.IsEmpty());
    EXPECT_EQ(Targets[0].Kind, EWayfindingTargetKind::Cleanup);
    EXPECT_EQ(Targets[0].Location, Bin->GetHomeLocation());
    Cleanup.CleanupTarget = Van;
    EXPECT_TRUE(Query(Van).Num() == 1 && Query(Van)[0].Kind == EWayfindingTargetKind::Load) << "a cleanup target that is no bin gives nothing";

    // A service contract leads to its area only from outside it.
    Contracts->ActiveContracts.Reset();
    FFactoryContract& Service = Contracts->ActiveContracts.AddDefaulted_GetRef();
    Service.ContractName = TEXT("Grit the Hill");
    Service.bIsServiceContract = true;
    Service.ServiceAreaCentre = FVector(20000, 0, 0);
    Service.ServiceAreaRadiusCm = 5000.f;
    EXPECT_EQ(Lines(Query(Van))[0], FString(TEXT("Grit the Hill | Contract area: Grit the Hill")));
    Van->SetActorLocation(FVector(17000, 0, 100));
    EXPECT_TRUE(Query(Van).IsEmpty() || Query(Van)[0].Kind != EWayfindingTargetKind::Cleanup);
}

// A hitched container comes first, even before an event; one waiting to be hitched comes after it.
TEST(WayfindingHaulageTest, AHitchedContainerLeadsAndOneToHitchFollowsTheEvent)
{
    FRouteTestWorld W([](UWorld& World) {
        for (int32 I = 0; I < 4; ++I)
            World.SpawnActor<AWasteBin>(AWasteBin::StaticClass(), FVector(20000.0 + 600.0 * I, 3000, 55), FRotator(0, 0, 0));
    });
    UWayfindingSubsystem* Wayfinding = UWayfindingSubsystem::Get(W.Play.World());
    auto Query = [&W, Wayfinding](const APawn* Pawn) -> const TArray<FWayfindingTarget>& {
        W.Clock += 1.0;
        FPlatformTime::SetTestOverride(W.Clock);
        return Wayfinding->GetTargets(Pawn);
    };
    auto Line = [](const FWayfindingTarget& T) { return T.Title.ToString() + TEXT(" | ") + T.Detail.ToString(); };
    ASorvoVanPawn* Van = W.Van({EWasteType::MixedWaste});
    AWasteDropOffPointBase* Bay = W.Play.Spawn<AWasteDropOffPointBase>(FVector(5000, 0, 0));
    Bay->AcceptedWasteTypes = {EWasteType::MixedWaste};
    AHaulageDestination* Depot = W.Play.Spawn<AHaulageDestination>(FVector(-30000, 0, 0));
    Depot->DestinationName = FText::FromString(TEXT("Tip Hill Landfill"));
    UContainerHaulageSubsystem* Haulage = W.Play.GameInstance()->GetSubsystem<UContainerHaulageSubsystem>();
    FContainerHaulJob& Job = Haulage->Jobs.AddDefaulted_GetRef();
    Job.JobId = 7;
    Job.ContainerName = TEXT("Container 7");
    Job.SourceBay = Bay;
    Job.State = EHaulJobState::Assigned;
    ASSERT_EQ(Query(Van).Num(), 1);
    EXPECT_EQ(Line(Wayfinding->Targets[0]), FString(TEXT("Container 7 | Hitch this container")));
    Job.Destination = Depot;
    ASSERT_EQ(Query(Van).Num(), 1);
    EXPECT_EQ(Line(Wayfinding->Targets[0]), FString(TEXT("Container 7 | Hitch this container, then to Tip Hill Landfill")));

    URandomEventSubsystem* Events = URandomEventSubsystem::Get(W.Play.World());
    ASSERT_NE(Events, nullptr);
    bool bStarted = false;
    for (ERandomEventType Type : {ERandomEventType::MayorVisit, ERandomEventType::FlyTip, ERandomEventType::BulkySofa})
        if (!bStarted) bStarted = Events->StartEvent(Type);
    ASSERT_TRUE(bStarted);
    ASSERT_GE(Query(Van).Num(), 2);
    EXPECT_EQ(Wayfinding->Targets[0].Kind, EWayfindingTargetKind::Event);
    EXPECT_TRUE(Wayfinding->Targets[0].Detail.ToString().StartsWith(TEXT("Event: ")));
    EXPECT_EQ(Wayfinding->Targets[1].Kind, EWayfindingTargetKind::Haulage);

    Job.State = EHaulJobState::InTransit;
    Job.HaulingTruck = Van;
    ASSERT_GE(Query(Van).Num(), 2);
    EXPECT_EQ(Line(Wayfinding->Targets[0]), FString(TEXT("Tip Hill Landfill | Deliver Container 7 - park in the green drop-off")));
    EXPECT_EQ(Wayfinding->Targets[0].Location, Depot->GetDeliveryPointLocation());
    EXPECT_EQ(Wayfinding->Targets[1].Kind, EWayfindingTargetKind::Event);
}

// The first route stop is a kept target; the arrow aims straight at the target unless full navigation
// follows the road.
TEST_F(WayfindingTargetsTest, TheRouteStopStaysWhenReachedAndTheArrowAimsAtTheFirstTarget)
{
    ASorvoVanPawn* Van = W.Van({EWasteType::MixedWaste});
    W.Bin(FVector(600, 0, 0), EWasteType::MixedWaste, TEXT("2 Rectory Road"));
    W.Bin(FVector(5000, 0, 0), EWasteType::MixedWaste, TEXT("9 Rectory Road"));
    UCollectionRouteSubsystem::Get(W.Play.World())->SetRouteEnabled(true);
    EXPECT_EQ(Lines(Query(Van)), TArray<FString>({"2 Rectory Road | Route stop 1 of 2 - General Waste, about 30 kg"}))
        << "6 m away and still listed";
    W.User->bCollectionRouteEnabled = false;
    EXPECT_TRUE(Query(Van).IsEmpty()) << "the route switched off in the settings lists no stop";
    W.User->bCollectionRouteEnabled = true;
    Query(Van);

    Wayfinding->Level = EWayfindingAssistance::FullNavigation;
    EXPECT_EQ(Wayfinding->GetGuideLocation(Van), Wayfinding->Targets[0].Location) << "no road: straight at it";
    GetMutableDefault<UWayfindingSettings>()->bArrowFollowsNavigation = false;
    EXPECT_EQ(Wayfinding->GetGuideLocation(Van), Wayfinding->Targets[0].Location);
    GetMutableDefault<UWayfindingSettings>()->bArrowFollowsNavigation = true;
    EXPECT_EQ(Wayfinding->GetGuideLocation(nullptr), FVector::ZeroVector);
}

// "Wayfinding.Level <0-3>": the leading digits of the first word, clamped; nothing without a word.
TEST(WayfindingLevelCommandTest, TheLevelIsTheFirstWordClampedToZeroToThree)
{
    FRouteTestWorld W;
    UWayfindingSubsystem* Wayfinding = UWayfindingSubsystem::Get(W.Play.World());
    const TPair<const TCHAR*, EWayfindingAssistance> Cases[] = {{TEXT("Wayfinding.Level 3"), EWayfindingAssistance::FullNavigation},
                                                               {TEXT("Wayfinding.Level 1x"), EWayfindingAssistance::SignageAndMarkers},
                                                               {TEXT("Wayfinding.Level 9"), EWayfindingAssistance::FullNavigation},
                                                               {TEXT("Wayfinding.Level -4"), EWayfindingAssistance::SignageOnly},
                                                               {TEXT("Wayfinding.Level 2"), EWayfindingAssistance::DirectionalArrow},
                                                               {TEXT("Wayfinding.Level arrow"), EWayfindingAssistance::SignageOnly},
                                                               {TEXT("Wayfinding.Level"), EWayfindingAssistance::SignageOnly}};
    for (const auto& Case : Cases)
    {
        IConsoleManager::Get().ProcessUserConsoleInput(Case.Key, W.Play.World());
        EXPECT_EQ(Wayfinding->Level, Case.Value) << Case.Key;
    }
}
} // namespace
