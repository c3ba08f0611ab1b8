// Borrowed waste-centre trucks: the whole job in the town with the starter van (borrow, hitch, tow,
// deliver, the hand-back 2 s later), and where the lent truck may be set down.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Jobs/ContainerHaulageSettings.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Vehicle/ContainerHaulageComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"

namespace {
// Walks the actors of type T and returns the first whose object name equals Name exactly, or
// nullptr when none does. The tests check the result in an ASSERT before using it, so a renamed
// actor in L_World stops the test there.
template <typename T>
T* BorrowTestFind(UWorld* World, const TCHAR* Name)
{
    for (TActorIterator<T> It(World); It; ++It)
        if (It->GetName() == Name)
            return *It;
    return nullptr;
}

// Calls the subsystem directly at each stage, so every refusal and message can be checked between
// the steps. The next test takes the same job through the interact key and the action prompts.
TEST(BorrowedHaulageTruck, TheStarterVanBorrowsTheWasteCentresTruckForAContainerInTheTown)
{
    UseOwnSavedDir();
    FPlayTest Play;
    UWorld* World = Play.OpenLevel(TEXT("L_World"));
    ASSERT_NE(World, nullptr);
    Play.Step(3);
    UGameInstance* Instance = Play.GameInstance();
    UContainerHaulageSubsystem* Haulage = Instance->GetSubsystem<UContainerHaulageSubsystem>();
    UFleetManagementSubsystem* Fleet = Instance->GetSubsystem<UFleetManagementSubsystem>();
    UCardSubsystem* Cards = Instance->GetSubsystem<UCardSubsystem>();
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    AWasteDropOffPointBase* Bay = BorrowTestFind<AWasteDropOffPointBase>(World, TEXT("WasteCentre_LT_DropOff_1"));
    AWasteDropOffPointBase* Second = BorrowTestFind<AWasteDropOffPointBase>(World, TEXT("WasteCentre_LT_DropOff_3"));
    AHaulageDestination* Landfill = BorrowTestFind<AHaulageDestination>(World, TEXT("Landfill_TipHill"));
    // One check covers every pointer, so nothing below has to test for null again.
    ASSERT_TRUE(Haulage && Fleet && Cards && Van && Bay && Second && Landfill);
    TArray<FString> Messages;
    // Collects messages in broadcast order. The checks on Last() and on the entries right after
    // the delivery message depend on that order.
    Haulage->OnHaulageMessage.AddLambda([&Messages](const FString& M, const FLinearColor&) { Messages.Add(M); });

    // The general-waste container fills up; the player sends it to the landfill.
    Bay->RestoreFill(Bay->MaximumCapacity, {{EWasteType::MixedWaste, Bay->MaximumCapacity, 0.f, 0.f}});
    // Filling the bay to MaximumCapacity is what brings the job into being. Only its id is kept;
    // later steps ask the subsystem again by id instead of holding on to this pointer.
    const FContainerHaulJob* Job = Haulage->FindJobBySourceBay(Bay);
    ASSERT_NE(Job, nullptr);
    const int32 JobId = Job->JobId;
    FString Reason;
    ASSERT_TRUE(Haulage->AssignDestination(JobId, Landfill, Reason)) << *Reason;

    // The van drives up beside the container; it cannot carry it.
    Van->SetActorLocationAndRotation(Bay->GetActorLocation() + FVector(0.0, -1500.0, 50.0), FRotator(0, 0, 0));
    Play.Step(2);
    bool bBorrowed = false;
    float Rental = 0.f;
    EXPECT_FALSE(Haulage->CanHitchContainer(Bay, Van, Reason, bBorrowed, Rental));
    EXPECT_EQ(Reason, TEXT("This vehicle can't carry a container - borrow a haulage truck for it."));
    EXPECT_TRUE(Haulage->NeedsBorrowedTruck(Van));
    // Starts as a type that is neither container hauler, so the check for LargeContainerHauler
    // below passes only if the call wrote its answer here.
    EVehicleType Hauler = EVehicleType::StarterCollectionTruck;
    ASSERT_TRUE(Haulage->CanBorrowHaulageTruck(Bay, Van, Reason, Hauler, Rental)) << *Reason;
    EXPECT_EQ(Hauler, EVehicleType::LargeContainerHauler) << "a 40 t container needs the large hauler";
    EXPECT_GT(Rental, 150.f);

    ASSERT_TRUE(Haulage->BorrowHaulageTruck(Bay, Van, Reason)) << *Reason;
    // Borrowing changes the pawn the player controls within the call itself, with no step in
    // between. The van stays in the world and is compared by pointer at the end.
    ASorvoVanPawn* Lent = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_TRUE(Lent && Lent != Van);
    EXPECT_TRUE(Haulage->IsBorrowedTruck(Lent));
    EXPECT_EQ(Haulage->GetBorrowedTruckJobId(), JobId);
    EXPECT_LT(FVector::Dist(Lent->GetActorLocation(), Van->GetActorLocation()), 4500.0 + 2000.0);
    // Searched for with Contains because it is not the last message: the hint on handing the truck
    // back follows it.
    EXPECT_TRUE(Messages.Contains(TEXT("Borrowed a Large Container Hauler. Reverse up to Lower Tipping Waste Centre - "
                                       "General Waste, hitch it and deliver it to Tip Hill Landfill - your Old Transit "
                                       "Van waits here.")))
        << *FString::Join(Messages, TEXT("\n"));
    EXPECT_EQ(Messages.Last(), TEXT("To hand the truck back early, press Tab or abandon the contract (J)."));
    EXPECT_FALSE(Haulage->CanBorrowHaulageTruck(Bay, Lent, Reason, Hauler, Rental));
    EXPECT_EQ(Reason, TEXT("You already have a borrowed haulage truck out - hand it back before borrowing another."));

    // The lent truck belongs to its own job: another container is refused by name.
    Second->RestoreFill(Second->MaximumCapacity, {{EWasteType::Glass, Second->MaximumCapacity, 0.f, 0.f}});
    // This job gets a destination too, so a missing destination cannot be the reason for the
    // refusal that follows.
    const int32 SecondJob = Haulage->FindJobBySourceBay(Second)->JobId;
    ASSERT_TRUE(Haulage->AssignDestination(SecondJob, Landfill, Reason)) << *Reason;
    EXPECT_FALSE(Haulage->CanHitchContainer(Second, Lent, Reason, bBorrowed, Rental));
    EXPECT_EQ(Reason, TEXT("This truck was borrowed for Lower Tipping Waste Centre - General Waste - deliver that "
                           "container (or abandon its contract) first."));

    // Hitch, tow to the landfill and unload.
    ASSERT_TRUE(Haulage->CanHitchContainer(Bay, Lent, Reason, bBorrowed, Rental)) << *Reason;
    EXPECT_TRUE(bBorrowed);
    ASSERT_TRUE(Haulage->HitchContainer(Bay, Lent, Reason)) << *Reason;
    EXPECT_EQ(Messages.Last(), FString::Printf(TEXT("Container hitched to the borrowed haulage truck. Deliver to Tip Hill "
                                                    "Landfill (rental %.0f deducted from payout)."),
                                               Rental));
    EXPECT_TRUE(Bay->IsContainerAway());
    // The truck is moved there instead of driven; the two steps let the world catch up before the
    // delivery.
    Lent->SetActorLocation(Landfill->GetActorLocation() + FVector(0.0, 0.0, 100.0));
    Play.Step(2);
    const int32 CardsBefore = Cards->OwnedCards.Num();
    // The job is copied and its pay worked out before delivering, because the delivery removes the
    // job. The expected text comes from the same ComputeHaulPayout, so this test checks that the
    // message agrees with the calculation, not that the calculation is right.
    FContainerHaulJob Before;
    ASSERT_TRUE(Haulage->GetJob(JobId, Before));
    FHaulPayoutBreakdown Pay;
    Haulage->ComputeHaulPayout(Before, Landfill, Haulage->MakeBorrowedTruckInfo(Hauler), Pay);
    // A direct call delivers at once, without the timed unload that the interact key starts in the
    // next test.
    ASSERT_TRUE(Haulage->DeliverContainer(JobId, Lent, Landfill, Reason)) << *Reason;
    const FString Delivered = FString::Printf(
        TEXT("Delivered Lower Tipping Waste Centre - General Waste to Tip Hill Landfill: %s (after %.0f truck rental), "
             "+%.0f EXP"),
        *FormatMoneySigned(Pay.NetPayout, 0), Pay.RentalFee, Pay.XP);
    const int32 At = Messages.IndexOfByKey(Delivered);
    ASSERT_NE(At, INDEX_NONE) << *Delivered << "\n" << *FString::Join(Messages, TEXT("\n"));
    // Guards the two index reads below: if the delivery message is at 5, entries 6 and 7 must
    // exist, so at least 8 messages are needed.
    ASSERT_GT(Messages.Num(), At + 2);
    // Only the start is compared. The first reputation gain must be zero, while the size of the
    // second is left open.
    EXPECT_TRUE(Messages[At + 1].StartsWith(TEXT("Reputation: +0 Tip Hill Landfill, +"))) << *Messages[At + 1];
    EXPECT_EQ(Messages[At + 2], TEXT("The waste centre is collecting its truck - back to your own vehicle..."));
    EXPECT_GT(Cards->OwnedCards.Num(), CardsBefore);
    // Delivery puts the container back in its bay, empty, so the bay can be filled again.
    EXPECT_FALSE(Bay->IsContainerAway());
    EXPECT_EQ(Bay->CurrentStoredWeight, 0.f);

    // Until the truck is collected it is nobody's: no job, still out.
    EXPECT_EQ(Haulage->GetBorrowedTruckJobId(), 0);
    EXPECT_TRUE(Haulage->IsBorrowedTruckActive());
    EXPECT_FALSE(Haulage->CanHitchContainer(Second, Lent, Reason, bBorrowed, Rental));
    EXPECT_EQ(Reason, TEXT("This borrowed truck is on its way back to the waste centre."));
    // The two waits bracket the 2 s hand-back: the truck is still out after 1.8 s and gone after
    // 1.8 + 0.4 = 2.2 s.
    Play.StepSeconds(1.8);
    EXPECT_TRUE(Haulage->IsBorrowedTruckActive());
    Play.StepSeconds(0.4);
    EXPECT_FALSE(Haulage->IsBorrowedTruckActive());
    EXPECT_EQ(Messages.Last(), TEXT("Borrowed haulage truck handed back - you're back in Old Transit Van."));
    // Compared by pointer: the player gets the very same van back, not a new one of the same kind.
    EXPECT_EQ(Play.PlayerPawn(), Van);
}

// Each key press waits until the vehicle's own prompt offers the expected action, so this covers
// the prompts and the input handlers as well as the subsystem. If a prompt does not come up, its
// current text is printed.
TEST(BorrowedHaulageTruck, TheInteractKeyBorrowsHitchesAndUnloadsAtTheDestination)
{
    UseOwnSavedDir();
    FPlayTest Play;
    UWorld* World = Play.OpenLevel(TEXT("L_World"));
    ASSERT_NE(World, nullptr);
    Play.Step(3);
    UContainerHaulageSubsystem* Haulage = Play.GameInstance()->GetSubsystem<UContainerHaulageSubsystem>();
    UCardSubsystem* Cards = Play.GameInstance()->GetSubsystem<UCardSubsystem>();
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    AWasteDropOffPointBase* Bay = BorrowTestFind<AWasteDropOffPointBase>(World, TEXT("WasteCentre_LT_DropOff_1"));
    AHaulageDestination* Landfill = BorrowTestFind<AHaulageDestination>(World, TEXT("Landfill_TipHill"));
    ASSERT_TRUE(Haulage && Cards && Van && Bay && Landfill);
    TArray<FString> Messages;
    Haulage->OnHaulageMessage.AddLambda([&Messages](const FString& M, const FLinearColor&) { Messages.Add(M); });
    Bay->RestoreFill(Bay->MaximumCapacity, {{EWasteType::MixedWaste, Bay->MaximumCapacity, 0.f, 0.f}});
    const int32 JobId = Haulage->FindJobBySourceBay(Bay)->JobId;
    FString Reason;
    // (The Contracts screen chooses the destination.)
    ASSERT_TRUE(Haulage->AssignDestination(JobId, Landfill, Reason)) << *Reason;

    // The van pulls up beside the container: the key borrows the waste centre's truck.
    Van->SetActorLocationAndRotation(Bay->GetActorLocation() + FVector(0.0, -600.0, 50.0), FRotator(0, 0, 0));
    UContainerHaulageComponent* VanHaulage = Van->GetHaulageComponent();
    ASSERT_TRUE(Play.StepUntil([&] { return VanHaulage->GetActionPrompt().Action == EHaulageAction::Borrow; }, 60))
        << *VanHaulage->GetActionPrompt().Text.ToString();
    // Press and release with no step between them make a tap. The borrowing takes effect within
    // it, as the player's pawn is read straight afterwards.
    Van->HandleInteractStarted();
    Van->HandleInteractReleased();
    ASorvoVanPawn* Lent = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_TRUE(Lent && Lent != Van) << *FString::Join(Messages, TEXT("\n"));

    // It reverses up to the container and hitches it.
    const FBox Bounds = Lent->ComputeLocalBounds();
    // Min.X is the truck's rear end in its own space, a negative number. With a rear at -600 the
    // truck is set 600 + 350 = 950 cm along X, which leaves its rear 350 cm from the bay's origin.
    // At yaw 0 it faces away from the container, as if it had reversed up.
    Lent->SetActorLocationAndRotation(Bay->GetActorLocation() + FVector(-Bounds.Min.X + 350.0, 0.0, 50.0), FRotator(0, 0, 0));
    UContainerHaulageComponent* LentHaulage = Lent->GetHaulageComponent();
    ASSERT_TRUE(Play.StepUntil([&] { return LentHaulage->GetActionPrompt().Action == EHaulageAction::Hitch; }, 120))
        << *LentHaulage->GetActionPrompt().Text.ToString();
    Lent->HandleInteractStarted();
    Lent->HandleInteractReleased();
    // Hitching is complete as soon as the key is released; unlike the unload it needs no waiting.
    ASSERT_TRUE(LentHaulage->IsHitched()) << *FString::Join(Messages, TEXT("\n"));
    Play.StepSeconds(1.0);

    // At the landfill the key starts the timed unload; the pay and the reputation follow.
    Lent->SetActorLocation(Landfill->GetDeliveryPointLocation() + FVector(0.0, 0.0, 80.0));
    ASSERT_TRUE(Play.StepUntil([&] { return LentHaulage->GetActionPrompt().Action == EHaulageAction::Deliver; }, 120))
        << *LentHaulage->GetActionPrompt().Text.ToString();
    // Counted before the key press, since the cards arrive with the delivery that the press sets
    // off.
    const int32 CardsBefore = Cards->OwnedCards.Num();
    Lent->HandleInteractStarted();
    Lent->HandleInteractReleased();
    // The unload takes time, so the test steps until the job can no longer be found, which is the
    // sign that the delivery went through. The limit is 60 * 20 = 1200.
    ASSERT_TRUE(Play.StepUntil([&] { return Haulage->FindJob(JobId) == nullptr; }, 60 * 20));
    // Matches the fixed parts of the message because the pay is not worked out in this test. The
    // plus sign after the colon still requires the player to have earned something.
    const int32 At = Messages.IndexOfByPredicate([](const FString& M) {
        return M.StartsWith(TEXT("Delivered Lower Tipping Waste Centre - General Waste to Tip Hill Landfill: +")) &&
               M.Contains(TEXT(" truck rental), +")) && M.EndsWith(TEXT(" EXP"));
    });
    ASSERT_NE(At, INDEX_NONE) << *FString::Join(Messages, TEXT("\n"));
    ASSERT_GT(Messages.Num(), At + 1);
    EXPECT_TRUE(Messages[At + 1].StartsWith(TEXT("Reputation: "))) << *Messages[At + 1];
    EXPECT_GT(Cards->OwnedCards.Num(), CardsBefore);

    // Two seconds later the waste centre has its truck back and the player is in the van again.
    Play.StepSeconds(2.2);
    EXPECT_EQ(Messages.Last(), TEXT("Borrowed haulage truck handed back - you're back in Old Transit Van."));
    EXPECT_EQ(Play.PlayerPawn(), Van);
}

// Four endings of a loan run one after another in the same level: abandoned, delivered, handed
// back with Tab, wrecked. Each must end with the truck returned, because a second loan is refused
// while one is out.
TEST(BorrowedHaulageTruck, GivingUpOrTabHandsTheTruckBackAndTheBooksKeepOnlyTheDeductedRental)
{
    UseOwnSavedDir();
    // This is the class default object, shared by everything in the process that reads these
    // settings. The profiles and the bonus are copied first so that they can be put back for the
    // tests that run later.
    UContainerHaulageSettings* Settings = GetMutableDefault<UContainerHaulageSettings>();
    const TArray<FHaulDestinationProfile> SavedProfiles = Settings->DestinationProfiles;
    const float SavedBonus = Settings->DistanceBonusPerKm;
    {
        FPlayTest Play;
        UWorld* World = Play.OpenLevel(TEXT("L_World"));
        ASSERT_NE(World, nullptr);
        Play.Step(3);
        UGameInstance* Instance = Play.GameInstance();
        UContainerHaulageSubsystem* Haulage = Instance->GetSubsystem<UContainerHaulageSubsystem>();
        UFleetManagementSubsystem* Fleet = Instance->GetSubsystem<UFleetManagementSubsystem>();
        USorvoEconomySubsystem* Economy = Instance->GetSubsystem<USorvoEconomySubsystem>();
        ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        AWasteDropOffPointBase* Bay = BorrowTestFind<AWasteDropOffPointBase>(World, TEXT("WasteCentre_LT_DropOff_1"));
        AHaulageDestination* Landfill = BorrowTestFind<AHaulageDestination>(World, TEXT("Landfill_TipHill"));
        ASSERT_TRUE(Haulage && Fleet && Economy && Van && Bay && Landfill);
        TArray<FString> Messages;
        Haulage->OnHaulageMessage.AddLambda([&Messages](const FString& M, const FLinearColor&) { Messages.Add(M); });
        Bay->RestoreFill(Bay->MaximumCapacity, {{EWasteType::MixedWaste, Bay->MaximumCapacity, 0.f, 0.f}});
        const int32 JobId = Haulage->FindJobBySourceBay(Bay)->JobId;
        FString Reason;
        ASSERT_TRUE(Haulage->AssignDestination(JobId, Landfill, Reason)) << *Reason;
        Van->SetActorLocationAndRotation(Bay->GetActorLocation() + FVector(0.0, -1500.0, 50.0), FRotator(0, 0, 0));
        Play.Step(2);

        // Abandoned on the way: the container is back in its bay and the truck goes back at once.
        ASSERT_TRUE(Haulage->BorrowHaulageTruck(Bay, Van, Reason)) << *Reason;
        ASorvoVanPawn* Lent = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_TRUE(Haulage->HitchContainer(Bay, Lent, Reason)) << *Reason;
        // Abandoning clears the job's destination and returns the truck within the call, without
        // the 2 s wait that follows a delivery. The next case therefore has to call
        // AssignDestination again before it can borrow.
        ASSERT_TRUE(Haulage->ResetJob(JobId));
        EXPECT_FALSE(Bay->IsContainerAway());
        EXPECT_FALSE(Haulage->IsBorrowedTruckActive());
        EXPECT_EQ(Play.PlayerPawn(), Van);
        FContainerHaulJob Job;
        ASSERT_TRUE(Haulage->GetJob(JobId, Job));
        EXPECT_EQ(Job.State, EHaulJobState::AwaitingDestination);
        EXPECT_TRUE(Messages.Contains(TEXT("Lower Tipping Waste Centre - General Waste returned to its bay - choose a "
                                           "destination again.")));
        EXPECT_EQ(Messages.Last(), TEXT("Borrowed haulage truck handed back - you're back in Old Transit Van."));

        // A haul whose rental eats the whole pay: nothing reaches the funds, and the books agree.
        Settings->DistanceBonusPerKm = 0.f;
        Settings->DestinationProfiles[0].BasePayout = 0.f;
        ASSERT_TRUE(Haulage->AssignDestination(JobId, Landfill, Reason)) << *Reason;
        ASSERT_TRUE(Haulage->BorrowHaulageTruck(Bay, Van, Reason)) << *Reason;
        Lent = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_TRUE(Haulage->HitchContainer(Bay, Lent, Reason)) << *Reason;
        ASSERT_TRUE(Haulage->GetJob(JobId, Job));
        FHaulPayoutBreakdown Pay;
        Haulage->ComputeHaulPayout(Job, Landfill, Haulage->ResolveHaulTruck(Lent), Pay);
        // These two checks make sure the lowered settings gave the intended case: some pay, but
        // less than the rental. With a gross of 100 and a rental of 180, funds must stay the same
        // while revenue and expenses each grow by 100, not 180.
        ASSERT_GT(Pay.RentalFee, Pay.GrossPayout);
        ASSERT_GT(Pay.GrossPayout, 0.f);
        const float Funds = Economy->GetFunds();
        // The fleet's books as they stand: today's entries only grow.
        const auto Booked = [](const auto& History) {
            // Adds up the amounts instead of counting entries, so the result is right whether a
            // delivery adds an entry or increases an existing one.
            float Sum = 0.f;
            for (const auto& Entry : History) Sum += Entry.Amount;
            return Sum;
        };
        const float Revenue = Booked(Fleet->RevenueHistory);
        const float Expenses = Booked(Fleet->ExpenseHistory);
        ASSERT_TRUE(Haulage->DeliverContainer(JobId, Lent, Landfill, Reason)) << *Reason;
        EXPECT_FLOAT_EQ(Economy->GetFunds(), Funds);
        // A small tolerance is allowed because both totals are sums of floats.
        EXPECT_NEAR(Booked(Fleet->RevenueHistory) - Revenue, Pay.GrossPayout, 0.01f);
        EXPECT_NEAR(Booked(Fleet->ExpenseHistory) - Expenses, Pay.GrossPayout, 0.01f)
            << "only the part of the rental that was taken off the pay";
        // Waits until the delivered truck has been collected; until then the next
        // BorrowHaulageTruck would be refused.
        Play.StepSeconds(2.2);
        EXPECT_FALSE(Haulage->IsBorrowedTruckActive());

        // Tab in the lent truck hands it back early; the towed container goes back to its bay.
        Settings->DestinationProfiles = SavedProfiles;
        // The delivery emptied the bay and ended its job, so it is filled again to get a new one.
        // The new id is kept in Again.
        Bay->RestoreFill(Bay->MaximumCapacity, {{EWasteType::MixedWaste, Bay->MaximumCapacity, 0.f, 0.f}});
        const int32 Again = Haulage->FindJobBySourceBay(Bay)->JobId;
        ASSERT_TRUE(Haulage->AssignDestination(Again, Landfill, Reason)) << *Reason;
        ASSERT_TRUE(Haulage->BorrowHaulageTruck(Bay, Van, Reason)) << *Reason;
        Lent = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_TRUE(Haulage->HitchContainer(Bay, Lent, Reason)) << *Reason;
        // Handing back with Tab also works at once, but unlike abandoning it leaves the job
        // Assigned with its destination. That is why the wreck case below can borrow without
        // assigning first.
        Lent->HandleVehicleSwitch();
        EXPECT_FALSE(Haulage->IsBorrowedTruckActive());
        EXPECT_EQ(Play.PlayerPawn(), Van);
        EXPECT_FALSE(Bay->IsContainerAway());
        ASSERT_TRUE(Haulage->GetJob(Again, Job));
        EXPECT_EQ(Job.State, EHaulJobState::Assigned);
        EXPECT_EQ(Job.Destination.Get(), Landfill);
        EXPECT_TRUE(Messages.Contains(TEXT("Lower Tipping Waste Centre - General Waste is back in its bay - its contract "
                                           "is still open.")));
        EXPECT_EQ(Messages.Last(), TEXT("Borrowed haulage truck handed back - you're back in Old Transit Van."));

        // A lent truck wrecked while towing: the container is back in its bay, the loan stays until handed back.
        ASSERT_TRUE(Haulage->BorrowHaulageTruck(Bay, Van, Reason)) << *Reason;
        Lent = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_TRUE(Haulage->HitchContainer(Bay, Lent, Reason)) << *Reason;
        // Lent must not be used after this; the later checks go through the bay, the job and the
        // subsystem. Two steps run before the results are read.
        Lent->Destroy();
        Play.Step(2);
        EXPECT_FALSE(Bay->IsContainerAway());
        ASSERT_TRUE(Haulage->GetJob(Again, Job));
        EXPECT_EQ(Job.State, EHaulJobState::Assigned);
        EXPECT_TRUE(Messages.Contains(TEXT("Lower Tipping Waste Centre - General Waste came off the borrowed truck - it "
                                           "is back in its bay, its contract still open.")));
        EXPECT_TRUE(Haulage->IsBorrowedTruckActive());
        // The loan still names its job although the truck is gone, unlike after a delivery, where
        // the id is 0.
        EXPECT_EQ(Haulage->GetBorrowedTruckJobId(), Again);
        // Must work with no truck left in the world: it ends the loan and clears the job id.
        Haulage->ReturnBorrowedTruck();
        EXPECT_FALSE(Haulage->IsBorrowedTruckActive()) << *Messages.Last();
        EXPECT_EQ(Haulage->GetBorrowedTruckJobId(), 0);
    }
    // The profiles were already restored before the Tab case, but DistanceBonusPerKm has been 0
    // since the second case and returns only here. The inner block has closed by now, so the level
    // is gone first.
    Settings->DestinationProfiles = SavedProfiles;
    Settings->DistanceBonusPerKm = SavedBonus;
}

// A flat yard with the starter van at its centre facing +X; walls and pads are added per case.
class BorrowedHaulerSpotTest : public ::testing::Test
{
public:
    // Block and Cube are public and static because the slope test below is a plain TEST and calls
    // Block from outside the fixture.
    static UStaticMesh* Cube() { return LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")); }

    // A box from Min to Max (the cube is 100 cm on a side, centred), turned by Rotation.
    static void Block(UWorld& World, const FVector& Min, const FVector& Max, const FRotator& Rotation = FRotator(0, 0, 0))
    {
        // Spawning at the midpoint makes Rotation turn the box about its own centre. Min (-400,
        // -300, -100) and Max (400, 300, 0) give a centre of (0, 0, -50) and a scale of (8, 6, 1).
        // Min must be below Max on each axis, or the scale is zero or negative.
        AStaticMeshActor* Actor =
            World.SpawnActor<AStaticMeshActor>(AStaticMeshActor::StaticClass(), (Min + Max) * 0.5, Rotation);
        Actor->GetStaticMeshComponent()->SetStaticMesh(Cube());
        Actor->GetStaticMeshComponent()->SetRelativeScale3D((Max - Min) / 100.0);
    }

protected:
    // Opens the level, spawns the van at the origin, then works out the rings from the van's
    // measured size. The walls depend on LastRing, so the tests pass an empty Build and add them
    // after this returns.
    void Open(TFunction<void(UWorld&)> Build)
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel(Build);
        UClass* VanClass = StaticLoadClass(ASorvoVanPawn::StaticClass(), nullptr,
                                           TEXT("/Game/Blueprints/Vans/BP_Van_StarterVan.BP_Van_StarterVan_C"));
        ASSERT_NE(VanClass, nullptr);
        const FTransform Where(FVector(0, 0, 0));
        Van = Cast<ASorvoVanPawn>(Play.World()->SpawnActor(VanClass, &Where));
        ASSERT_NE(Van, nullptr);
        Haulage = Play.GameInstance()->GetSubsystem<UContainerHaulageSubsystem>();
        Hauler = GetDefault<UContainerHaulageSettings>()->BorrowedSmallHauler;
        // The first ring and the last one within the search radius.
        const FVector Size = Van->ComputeLocalBounds().GetSize();
        // Half the diagonal of the van's footprint plus 150 cm. A van of 600 by 200 gives 316 +
        // 150 = 466, and the lent truck's half width is added to get the first ring.
        const double C = std::sqrt(Size.X * Size.X / 4.0 + Size.Y * Size.Y / 4.0) + 150.0;
        FirstRing = Hauler.HalfWidthCm + C;
        LastRing = FirstRing;
        // Rings lie 300 cm apart, and one exactly on the radius still counts. From 600 with a
        // radius of 2000 they are 900, 1200, 1500 and 1800, so LastRing is 1800. These distances
        // must match the search's own, because the test expects the spot within 1 cm of LastRing.
        while (LastRing + 300.0 <= GetDefault<UContainerHaulageSettings>()->BorrowedTruckSearchRadiusCm)
            LastRing += 300.0;
    }

    // Walls along a street 500 cm wide (too narrow for the lent truck) with a side bay open at Y = BayY.
    static void NarrowStreet(UWorld& World, double BayY)
    {
        // The ground's top is at Z 0, the height the expected spot is measured from.
        Block(World, FVector(-8000, -8000, -100), FVector(8000, 8000, 0));
        Block(World, FVector(-8000, -8000, 0), FVector(8000, -250, 600));
        // Fills everything between the street and the bay, so BayY must be more than 650 for this
        // box to have any depth.
        Block(World, FVector(-8000, 250, 0), FVector(8000, BayY - 400, 600));
        Block(World, FVector(-8000, BayY + 400, 0), FVector(8000, 8000, 600));
        // This box and the next close the bay's ends, leaving a space 2000 cm long and 800 cm
        // wide. For BayY 4400 it runs from Y 4000 to 4800 and from X -1000 to 1000.
        Block(World, FVector(-8000, BayY - 400, 0), FVector(-1000, BayY + 400, 600));
        Block(World, FVector(1000, BayY - 400, 0), FVector(8000, BayY + 400, 600));
    }

    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
    UContainerHaulageSubsystem* Haulage = nullptr;
    FBorrowedHaulerProfile Hauler;
    double FirstRing = 0.0;
    double LastRing = 0.0;
};

TEST_F(BorrowedHaulerSpotTest, ANarrowStreetIsSearchedToTheLastRing)
{
    // Only a side bay on the last ring has room: it is found there, facing along the street.
    Open([](UWorld&) {});
    NarrowStreet(*Play.World(), LastRing);
    FTransform Spot;
    ASSERT_TRUE(Haulage->FindBorrowedHaulerSpot(Van, Hauler, Spot));
    EXPECT_NEAR(Spot.GetLocation().X, 0.0, 1.0);
    EXPECT_NEAR(Spot.GetLocation().Y, LastRing, 1.0);
    // The spot is given 30 cm above the ground it was found on, here at Z 0; the plateau case
    // below expects the same gap.
    EXPECT_NEAR(Spot.GetLocation().Z, 30.0, 1.0);
    EXPECT_NEAR(Spot.Rotator().Yaw, 0.0, 0.01);
}

TEST_F(BorrowedHaulerSpotTest, NoRoomWithinTheRadiusRefuses)
{
    Open([](UWorld&) {});
    // One ring further out than the search goes. The bay now begins at LastRing - 100, so a truck
    // centred on the last ring has just 100 cm between its centre line and the wall.
    NarrowStreet(*Play.World(), LastRing + 300.0);
    FTransform Spot;
    EXPECT_FALSE(Haulage->FindBorrowedHaulerSpot(Van, Hauler, Spot));
    // A null van is refused in the same way as a lack of room.
    EXPECT_FALSE(Haulage->FindBorrowedHaulerSpot(nullptr, Hauler, Spot));
}

TEST(BorrowedHaulerSpot, SlopesAndHighGroundAreNeverChosen)
{
    struct FCase
    {
        const TCHAR* Name;
        // Pitch, yaw, roll. The yaw of 45 makes the slope run diagonally to the van. At 10 degrees
        // the ground rises 60 cm in about 3.4 m, at 2 degrees only in about 17 m.
        FRotator Tilt;
        // Height of the raised ground's top; 0 selects the plain slab turned by Tilt instead.
        double PlateauZ;
        bool bFound;
    };
    const FCase Cases[] = {
        {TEXT("steep slope: the probes differ by more than 60 cm"), FRotator(10.0, 45.0, 0.0), 0.0, false},
        {TEXT("gentle slope"), FRotator(2.0, 45.0, 0.0), 0.0, true},
        {TEXT("plateau 400 cm up"), FRotator(0, 0, 0), 400.0, false},
        {TEXT("plateau 250 cm up"), FRotator(0, 0, 0), 250.0, true},
    };
    for (const FCase& Case : Cases)
    {
        // Each case opens its own level, so the ground of one case is not there for the next.
        UseOwnSavedDir();
        FPlayTest Play;
        Play.OpenBuiltLevel([&Case](UWorld& World) {
            if (Case.PlateauZ > 0.0)
            {
                // The van stands in a pit: only the plateau round it is ground for the lent truck.
                BorrowedHaulerSpotTest::Block(World, FVector(-400, -300, -100), FVector(400, 300, 0));
                // A slab 100 cm thick with its top at PlateauZ: for 250 it fills Z 150 to 250. The
                // floor at Z 0 measures just 8 m by 6 m.
                BorrowedHaulerSpotTest::Block(World, FVector(-8000, -8000, Case.PlateauZ - 100.0),
                                              FVector(8000, 8000, Case.PlateauZ));
            }
            else
            {
                // The slab turns about its centre at (0, 0, -50), so its top stays within a
                // centimetre of Z 0 at the origin, where the van is spawned, even at 10 degrees.
                BorrowedHaulerSpotTest::Block(World, FVector(-8000, -8000, -100), FVector(8000, 8000, 0), Case.Tilt);
            }
        });
        UClass* VanClass = StaticLoadClass(ASorvoVanPawn::StaticClass(), nullptr,
                                           TEXT("/Game/Blueprints/Vans/BP_Van_StarterVan.BP_Van_StarterVan_C"));
        const FTransform Where(FVector(0, 0, 0));
        ASorvoVanPawn* Truck = Cast<ASorvoVanPawn>(Play.World()->SpawnActor(VanClass, &Where));
        ASSERT_NE(Truck, nullptr);
        UContainerHaulageSubsystem* Haulage = Play.GameInstance()->GetSubsystem<UContainerHaulageSubsystem>();
        FTransform Spot;
        // EXPECT instead of ASSERT lets the remaining cases run after a failure, and Case.Name
        // tells which one it was.
        EXPECT_EQ(Haulage->FindBorrowedHaulerSpot(Truck, GetDefault<UContainerHaulageSettings>()->BorrowedSmallHauler, Spot),
                  Case.bFound)
            << Case.Name;
        if (Case.bFound && Case.PlateauZ > 0.0)
        {
            // Shows that the spot lies on the plateau and not on the floor below: for 250 the
            // expected height is 250 + 30 = 280.
            EXPECT_NEAR(Spot.GetLocation().Z, Case.PlateauZ + 30.0, 1.0) << Case.Name;
        }
    }
}

TEST(BorrowedHaulageTruck, TheLargeHaulerIsLentAboveTwentyTonnes)
{
    UseOwnSavedDir();
    FPlayTest Play;
    AWasteDropOffPointBase* Bay = nullptr;
    // The builder hands the spawned bay out through the captured pointer, so Bay is valid once the
    // level has been built.
    Play.OpenBuiltLevel([&Bay](UWorld& World) { Bay = World.SpawnActor<AWasteDropOffPointBase>(); });
    const UContainerHaulageSubsystem* Haulage = Play.GameInstance()->GetSubsystem<UContainerHaulageSubsystem>();
    // Nothing is ever put in this bay, so the choice follows its MaximumCapacity and not its load.
    // The limit itself belongs to the small hauler: 20000 still gets the small one, 20001 the
    // large one.
    Bay->MaximumCapacity = 20000.f;
    EXPECT_EQ(Haulage->SelectBorrowedHauler(Bay).VehicleType, EVehicleType::SmallContainerHauler);
    Bay->MaximumCapacity = 20001.f;
    EXPECT_EQ(Haulage->SelectBorrowedHauler(Bay).VehicleType, EVehicleType::LargeContainerHauler);
    // Without a bay the small hauler is the fallback.
    EXPECT_EQ(Haulage->SelectBorrowedHauler(nullptr).VehicleType, EVehicleType::SmallContainerHauler);
}
} // namespace
