// A press of F that does nothing says why: a golden bin out of reach, a full tank at the pump (which
// offers and books nothing), nothing at all about; a load a taken contract does not count says where
// that contract's deliveries count; the truck yard's hub and its workshop each open from their own ground.
#include <gtest/gtest.h>

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Support/PrintFString.h"
#include "Kelpmoor/Collection/GoldenCommercialWheelieBin.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/PetrolStationBase.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardWorkshop.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/UI/Screens/MechanicWorkshopWidget.h"
#include "Kelpmoor/UI/Screens/TruckYardHubWidget.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Sites/WasteWeighbridge.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/ShowroomInteractionComponent.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Vehicle/TruckYardInteractionComponent.h"
#include "Kelpmoor/Vehicle/WorkshopInteractionComponent.h"
#include "Kelpmoor/Vehicle/VehicleRefuelComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
// Each test gets a new fixture, and with it a level, a van and a message log of its own. A test
// parks the van, presses F through the scripted keyboard and reads the log, the funds or the menu
// stack afterwards.
class InteractAnswersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the level is opened, so that the saved directory is already switched when
        // the game starts up.
        UseOwnSavedDir();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests never run without
        // a level.
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
        // Checked once here, which lets every test use these pointers without a null check of its
        // own.
        ASSERT_TRUE(Van && Controller && Controller->MessageLogHUDWidget);
    }
    // Gives whichever T the world lists first, or null when it has none, so callers assert the
    // result before using it.
    template <typename T>
    T* First() const
    {
        TArray<AActor*> Found;
        UGameplayStatics::GetAllActorsOfClass(Play.World(), T::StaticClass(), Found);
        return Found.IsEmpty() ? nullptr : Cast<T>(Found[0]);
    }
    void Park(const FVector& Where)
    {
        // The move is a teleport without a sweep, so nothing standing between the old and the new
        // place can stop the van short.
        Van->SetActorLocationAndRotation(Where, FRotator(0, 0, 0), false, nullptr, ETeleportType::ResetPhysics);
        // Speed left over from an earlier spot would roll the van off the new one.
        Van->GetVanMesh()->SetPhysicsLinearVelocity(FVector(0, 0, 0));
        // The steps give overlaps and prompts time to catch up with the new place before a test
        // reads them.
        Play.Step(5);
    }
    // The message-log lines the press of F added.
    TArray<FString> PressF()
    {
        // New lines are told by position alone: with 3 lines before the press and 5 after it,
        // entries 3 and 4 are returned. This holds as long as the log drops no old line during the
        // press.
        const int32 Before = Lines().Num();
        Input.Press(EKeys::F);
        // The key stays down over several steps, so that the game sees the press and the release
        // as separate events.
        Play.Step(3);
        Input.Release(EKeys::F);
        Play.Step(2);
        TArray<FString> All = Lines();
        TArray<FString> Added;
        for (int32 Index = Before; Index < All.Num(); ++Index) Added.Add(All[Index]);
        return Added;
    }
    // Entries without a valid text are left out, so an index here counts only the readable lines.
    // PressF uses the same filter before and after, which keeps its two counts comparable.
    TArray<FString> Lines() const
    {
        TArray<FString> Out;
        for (const TSharedPtr<FMessageLogEntry>& Line : Controller->MessageLogHUDWidget->GetLines())
            if (Line && Line->Text.IsValid()) Out.Add(Line->Text->GetText().ToString());
        return Out;
    }

    FPlayTest Play;
    FScriptedInput Input;
    // Borrowed from the running level and set in SetUp; the fixture does not own them.
    ASorvoVanPawn* Van = nullptr;
    AKelpmoorPlayerController* Controller = nullptr;
};
} // namespace

TEST_F(InteractAnswersTest, AGoldenBinFiveMetresOffIsOutOfReach)
{
    AGoldenCommercialWheelieBin* Golden = First<AGoldenCommercialWheelieBin>();
    ASSERT_NE(Golden, nullptr);
    // The height difference is dropped, so the 500 units below are measured along the ground, on
    // the side of the bin where the van already stands.
    const FVector Away = (Van->GetActorLocation() - Golden->GetActorLocation()).GetSafeNormal2D();
    Park(Golden->GetActorLocation() + Away * 500.0 + FVector(0, 0, 60));
    const TArray<FString> Said = PressF();
    EXPECT_TRUE(Said.ContainsByPredicate([](const FString& Line) { return Line.StartsWith(TEXT("Out of reach: the golden bin is ")); }))
        << *FString::Join(Said, TEXT(" | "));
    // The message alone is not enough: a refused press must also leave the bin where it is.
    EXPECT_FALSE(Golden->IsCollected());
}

TEST_F(InteractAnswersTest, AFullTankAtThePumpIsOfferedNothingAndBooksNothing)
{
    // A pump with no workshop or yard in reach (F would open that instead).
    TArray<AActor*> Stations;
    UGameplayStatics::GetAllActorsOfClass(Play.World(), APetrolStationBase::StaticClass(), Stations);
    APetrolStationBase* Station = nullptr;
    for (AActor* Candidate : Stations)
    {
        Park(Cast<APetrolStationBase>(Candidate)->PumpArea->GetComponentLocation());
        // F serves one place at a time, so a pump counts only if the van, parked at it, tracks no
        // workshop, yard or showroom.
        if (!Van->GetWorkshopComponent()->HasTrackedActor() && !Van->GetTruckYardComponent()->HasTrackedActor() &&
            !Van->GetShowroomComponent()->HasTrackedActor())
            Station = Cast<APetrolStationBase>(Candidate);
        // Stopping here leaves the van at the chosen pump; another round would park it at the next
        // one.
        if (Station) break;
    }
    ASSERT_NE(Station, nullptr);
    UVehicleRefuelComponent* Pump = Van->GetRefuelComponent();
    UTruckFuelComponent* Tank = Van->GetFuelComponent();
    ASSERT_EQ(Pump->FindStation(), Station);
    // A drop short of full, as a few metres' driving from a full tank leaves it.
    Tank->SetCurrentFuel(Tank->GetMaxFuel() - 0.01f);
    Play.Step(2);
    // With 0.01 missing the tank still counts as full, while the 1 missing further down is enough
    // for an offer.
    EXPECT_FALSE(Pump->IsPromptVisible()) << *Pump->GetPromptText().ToString();
    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    // Ample money rules out an empty purse as the reason why nothing is sold.
    Economy->FundsGBP = 1000.f;
    const float Funds = Economy->GetFunds();
    const int32 Transactions = Play.GameInstance()->GetSubsystem<UCompanyRecordsSubsystem>()->RecordsData.Transactions.Num();
    const TArray<FString> Said = PressF();
    // A fill started by mistake would have this second in which to take money or book a
    // transaction.
    Play.StepSeconds(1.0);
    EXPECT_FALSE(Pump->IsRefuelling());
    // Compared exactly, because even the price of the missing drop must not be charged.
    EXPECT_EQ(Economy->GetFunds(), Funds);
    EXPECT_EQ(Play.GameInstance()->GetSubsystem<UCompanyRecordsSubsystem>()->RecordsData.Transactions.Num(), Transactions);
    EXPECT_TRUE(Said.Contains(TEXT("The tank is full: there is nothing to buy at the pump."))) << *FString::Join(Said, TEXT(" | "));

    // A tank missing a litre is offered a fill again, and fills to the brim.
    Tank->SetCurrentFuel(Tank->GetMaxFuel() - 1.f);
    Play.Step(2);
    EXPECT_TRUE(Pump->IsPromptVisible());
    PressF();
    // The limit turns a fill that never ends into a failure instead of a hang. The condition also
    // holds if no fill ever began, which is why the tank and the funds are checked next.
    ASSERT_TRUE(Play.StepUntil([&] { return !Pump->IsRefuelling(); }, 240));
    EXPECT_NEAR(Tank->GetCurrentFuel(), Tank->GetMaxFuel(), 1e-3f);
    EXPECT_LT(Economy->GetFunds(), Funds);
}

TEST_F(InteractAnswersTest, APressWithNothingAboutSaysWhatFIsFor)
{
    // Open ground far from any bin, pump, site or yard: the north-east corner of the town's ground.
    TArray<AActor*> Tagged;
    UGameplayStatics::GetAllActorsWithTag(Play.World(), TEXT("Ground"), Tagged);
    ASSERT_FALSE(Tagged.IsEmpty());
    AActor* Ground = Tagged[0];
    FVector Origin, Extent;
    Ground->GetActorBounds(false, Origin, Extent);
    // Extent is half the size of the bounds, so Origin plus Extent is the corner. The van goes
    // 1500 units inside both edges to have ground under it: with Origin.X 0 and Extent.X 50000 it
    // stands at X 48500.
    Park(FVector(Origin.X + Extent.X - 1500.0, Origin.Y + Extent.Y - 1500.0, Origin.Z + Extent.Z + 60.0));
    const TArray<FString> Said = PressF();
    EXPECT_TRUE(Said.ContainsByPredicate([](const FString& Line) { return Line.StartsWith(TEXT("Nothing to use here")); }))
        << *FString::Join(Said, TEXT(" | "));
}

TEST_F(InteractAnswersTest, ALoadSoldAtTheTransferStationSaysWhereTheContractCounts)
{
    AWasteWeighbridge* Station = nullptr;
    for (TActorIterator<AWasteWeighbridge> It(Play.World()); It; ++It)
        if (It->SiteName == TEXT("Tip Road Transfer Station")) Station = *It;
    ASSERT_NE(Station, nullptr);
    // A taken contract that wants glass.
    UFactoryContractSubsystem* Contracts = Play.GameInstance()->GetSubsystem<UFactoryContractSubsystem>();
    // Contract and Objective refer to elements inside arrays, so nothing may be added to those
    // arrays while the references are in use.
    FFactoryContract& Contract = Contracts->ActiveContracts.AddDefaulted_GetRef();
    Contract.ContractName = TEXT("Bottle Bank Run");
    Contract.State = EContractState::Active;
    // Far enough ahead that the contract cannot run out during the test.
    Contract.ExpiryWorldTimeSeconds = 1.0e9f;
    FContractObjective& Objective = Contract.Objectives.AddDefaulted_GetRef();
    // Taken from the same waste type as the cargo loaded below, so the load does fit the contract
    // and only the place of sale keeps it from counting.
    Objective.CommodityId = UWasteMarketSubsystem::GetCommodityIdForWasteType(EWasteType::Glass);
    Objective.RequiredTons = 2.f;

    Van->CollectionSphere->AddCargoWeight(EWasteType::Glass, 300.f);
    // Counted before parking, because the station buys the load during the steps inside Park,
    // without a press of F.
    const int32 Before = Lines().Num();
    Park(Station->WeighTrigger->GetComponentLocation() + FVector(0, 0, 60));
    TArray<FString> Said = Lines();
    // Drops the lines that were there before: with 2 before and 4 now, the first 2 go and the 2
    // new ones stay.
    Said.RemoveAt(0, FMath::Min(Before, Said.Num()));
    EXPECT_FLOAT_EQ(Van->CollectionSphere->GetTotalCargoWeightKg(), 0.f) << "the station bought the load";
    EXPECT_FLOAT_EQ(Contracts->GetActiveContracts()[0].Objectives[0].DeliveredTons, 0.f);
    EXPECT_TRUE(Said.ContainsByPredicate([](const FString& Line) {
        return Line.StartsWith(TEXT("Tip Road Transfer Station does not count towards \"Bottle Bank Run\": deliver the Glass at "));
    })) << *FString::Join(Said, TEXT(" | "));
}

TEST_F(InteractAnswersTest, TheYardEntranceOpensTheHubAndTheWorkshopItsOwnApron)
{
    ATruckYardBase* Yard = First<ATruckYardBase>();
    // Taken from the yard itself, so that it is this yard's workshop. Without a yard it stays null
    // and the assertion below ends the test.
    AGarageWorkshopBase* Workshop = Yard ? Yard->Workshop : nullptr;
    ASSERT_TRUE(Yard && Workshop);
    USorvoUISubsystem* UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
    const FTransform Frame = Yard->YardArea->GetComponentTransform();
    // Parks, presses F and returns the screen that opened, or null. The screen is closed again
    // before returning, so each call starts with no menu left over from the last; callers look
    // only at its type.
    auto ScreenAfterF = [&](const FVector& Where) -> UObject* {
        Park(Where + FVector(0, 0, 60));
        Play.Step(60);
        const TArray<FString> Said = PressF();
        // Has to be read before PopScreen, which takes the screen off the stack.
        UObject* Screen = UI->GetRootWidget()->MenuStack->GetActiveWidget();
        if (Screen) UI->PopScreen();
        Play.Step(2);
        return Screen;
    };
    // The yard's front (its entrance), and a spot across the yard from the workshop.
    const FVector Entrance = Frame.TransformPosition(FVector(Yard->YardArea->GetUnscaledBoxExtent().X - 600.0, 0.0, 0.0));
    const FVector FarSide = Frame.TransformPosition(FVector(4500.0, -4000.0, 0.0));
    // Only X and Y are kept, so the height of the area's centre does not lift the van off the
    // ground.
    EXPECT_TRUE(Cast<UTruckYardHubWidget>(ScreenAfterF(FVector(Entrance.X, Entrance.Y, 0.0)))) << "the entrance opens the hub";
    EXPECT_TRUE(Cast<UTruckYardHubWidget>(ScreenAfterF(FVector(FarSide.X, FarSide.Y, 0.0)))) << "the open yard is the hub's";
    // Pulled up at the workshop's door (in front of its building): the workshop.
    const FVector Door = Workshop->GetActorLocation() + Workshop->GetActorForwardVector() * 900.0;
    EXPECT_TRUE(Cast<UMechanicWorkshopWidget>(ScreenAfterF(FVector(Door.X, Door.Y, 0.0)))) << "the workshop opens beside it";
}
