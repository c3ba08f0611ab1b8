/*
 * Tests golden bins from the single payment up to the real game. The first tests use an empty
 * level with bins of known ids and vans of chosen capacities, and call the golden bin subsystem
 * directly or through the bin. Later ones open the town, collect through the van's pickup, and
 * finally run the game executable as a separate process. Along all these paths the bin's id is its
 * identity: it decides whether a bin pays, is counted, is saved and is hidden when the world is
 * opened again.
 */
#include <gtest/gtest.h>

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/GoldenBinSettings.h"
#include "Kelpmoor/Collection/GoldenBinSubsystem.h"
#include "Kelpmoor/Collection/GoldenCommercialWheelieBin.h"
#include "Kelpmoor/Economy/PremiumWalletSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/NewGameIntroConfig.h"
#include "Support/GameProcess.h"
#include "Support/PlayTest.h"

namespace {
// The same N gives the same id on each call, so a test can place a second bin with the identity of
// the first.
FGuid GoldenTestId(uint32 N)
{
    return FGuid(0x601D, 0xB1, 0, N);
}

class GoldenBinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        GoldenBins = Play.GameInstance()->GetSubsystem<UGoldenBinSubsystem>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it again.
        ASSERT_NE(GoldenBins, nullptr);
        GoldenBins->OnGoldenBinMessage.AddLambda(
            [this](const FString& Message, const FLinearColor&) { Messages.Add(Message); });
    }

    // N chooses both the id and the place, 500 units apart along X. N = 0 leaves the id zero, the
    // case of a bin without an identity.
    AGoldenCommercialWheelieBin* PlaceBin(uint32 N, FName Region = FName("R"))
    {
        // Set up before begin-play, as a placed bin is.
        const FTransform Where(FRotator(0.0, 0.0, 0.0), FVector(500.0 * N, 0.0, 80.0));
        AGoldenCommercialWheelieBin* Bin =
            Play.World()->SpawnActorDeferred<AGoldenCommercialWheelieBin>(AGoldenCommercialWheelieBin::StaticClass(), Where);
        Bin->BinId = N ? GoldenTestId(N) : FGuid();
        Bin->RegionId = Region;
        // Begin-play runs in here, and with it the check whether the id was already collected. An
        // id assigned after this call would come too late to hide the bin.
        Bin->FinishSpawning(Where);
        return Bin;
    }

    ASorvoVanPawn* Van(TArray<FWasteTypeCapacity> Capacities)
    {
        ASorvoVanPawn* Truck = Play.Spawn<ASorvoVanPawn>(FVector(0.0, 800.0, 100.0));
        // The level has no ground, so a simulating van would fall as soon as a test steps the
        // world.
        Truck->VanMesh->SetSimulatePhysics(false);
        // Replaces the van's own capacities entirely, so its cargo types are just the ones the
        // test lists, in that order.
        Truck->GetUpgradeComponent()->BaseWasteTypeCapacitiesKg = MoveTemp(Capacities);
        return Truck;
    }

    static FWasteTypeCapacity Capacity(EWasteType Type, float Kg)
    {
        FWasteTypeCapacity Entry;
        Entry.WasteType = Type;
        Entry.CapacityKg = Kg;
        return Entry;
    }

    FPlayTest Play;
    UGoldenBinSubsystem* GoldenBins = nullptr;
    TArray<FString> Messages;
};

TEST_F(GoldenBinTest, ABinPaysOnceIsHiddenCountedAndSaved)
{
    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    UPremiumWalletSubsystem* Wallet = Play.GameInstance()->GetSubsystem<UPremiumWalletSubsystem>();
    ASorvoVanPawn* Truck = Van({Capacity(EWasteType::MixedWaste, 2000.f)});
    AGoldenCommercialWheelieBin* Bin = PlaceBin(1);
    // Amounts are compared with what the save started with, so the test does not depend on the
    // starting money.
    const float Funds = Economy->GetFunds();
    const int32 Lids = Wallet->GetBalance();

    ASSERT_TRUE(GoldenBins->CollectGoldenBin(Bin, Truck));
    EXPECT_FLOAT_EQ(Economy->GetFunds(), Funds + 5000.f);
    EXPECT_TRUE(Bin->IsCollected());
    EXPECT_TRUE(Bin->IsHidden());
    EXPECT_EQ(GoldenBins->GetCollectedCount(FName("R")), 1);
    EXPECT_EQ(GoldenBins->GetTotalCollectedCount(), 1);
    // A quarter of the type's capacity: 2000 * 0.25 = 500 kg, all of which fits into the empty
    // van.
    EXPECT_FLOAT_EQ(Truck->GetCollectionComponent()->GetCargoWeightForType(EWasteType::MixedWaste), 500.f);
    // The reward is announced first and the garbage second; the checks below rely on that order.
    ASSERT_EQ(Messages.Num(), 2);
    EXPECT_TRUE(Messages[0].StartsWith(TEXT("Golden Bin found! +"))) << *Messages[0];
    const FString Mixed = StaticEnum<EWasteType>()->GetDisplayNameTextByValue(int64(EWasteType::MixedWaste)).ToString();
    EXPECT_EQ(Messages[1], FString(TEXT("Garbage added: 500 kg ")) + Mixed);
    EXPECT_GT(Wallet->GetBalance(), Lids);
    EXPECT_EQ(Wallet->GetLedger().Last().Source, FString(TEXT("Earn:GoldenBin.R_1")));

    EXPECT_FALSE(GoldenBins->CollectGoldenBin(Bin, Truck)) << "the same identity pays once";
    EXPECT_FALSE(GoldenBins->CollectGoldenBin(PlaceBin(0), Truck)) << "a zero id is never collected";
    // Neither of the two refused attempts may pay, so the funds still show a single reward.
    EXPECT_FLOAT_EQ(Economy->GetFunds(), Funds + 5000.f);

    FGoldenBinSaveData Saved;
    // No save is requested in this test: collecting the bin writes it. The refused attempts leave
    // no extra id behind.
    ASSERT_TRUE(Play.GameInstance()->GetSubsystem<USorvoSaveSubsystem>()->LoadGoldenBins(Saved));
    ASSERT_EQ(Saved.CollectedBinIds.Num(), 1);
    EXPECT_EQ(Saved.CollectedBinIds[0], GoldenTestId(1));

    // A bin that begins play with a collected id is hidden at once.
    AGoldenCommercialWheelieBin* Again = PlaceBin(1);
    EXPECT_TRUE(Again->IsCollected());
    EXPECT_TRUE(Again->IsHidden());
}

TEST_F(GoldenBinTest, TheTopUpIsAShareOfEachCapacityLimitedByFreeSpace)
{
    ASorvoVanPawn* Part = Van({Capacity(EWasteType::MixedWaste, 2000.f)});
    // A quarter of 2000 would be 500 kg, but 1800 are already loaded, so the top-up stops at the
    // 200 kg that are free.
    Part->GetCollectionComponent()->DebugAddCargo(EWasteType::MixedWaste, 1800.f);
    TArray<TPair<EWasteType, float>> Added = GoldenBins->AddGoldenCargo(Part);
    ASSERT_EQ(Added.Num(), 1);
    EXPECT_FLOAT_EQ(Added[0].Value, 200.f);

    ASorvoVanPawn* Mixed = Van({Capacity(EWasteType::Glass, 1000.f), Capacity(EWasteType::FoodWaste, 400.f)});
    // With several types each one gets a quarter of its own capacity, 250 of 1000 and 100 of 400,
    // reported in the order of the van's capacity list.
    Added = GoldenBins->AddGoldenCargo(Mixed);
    ASSERT_EQ(Added.Num(), 2);
    EXPECT_EQ(Added[0].Key, EWasteType::Glass);
    EXPECT_FLOAT_EQ(Added[0].Value, 250.f);
    EXPECT_EQ(Added[1].Key, EWasteType::FoodWaste);
    EXPECT_FLOAT_EQ(Added[1].Value, 100.f);
}

TEST_F(GoldenBinTest, AFullTruckOrNoTruckIsToldButStillPaid)
{
    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    ASorvoVanPawn* Full = Van({Capacity(EWasteType::MixedWaste, 100.f)});
    Full->GetCollectionComponent()->DebugAddCargo(EWasteType::MixedWaste, 100.f);
    const float Funds = Economy->GetFunds();
    // The result says that the bin was collected and paid. Cargo is an extra, so a full van
    // changes the message but not the result.
    ASSERT_TRUE(GoldenBins->CollectGoldenBin(PlaceBin(2), Full));
    EXPECT_EQ(Messages.Last(), FString(TEXT("No garbage added -- the truck is full.")));
    // The full van is gone before the next collection, which names no truck.
    Full->Destroy();

    ASSERT_TRUE(GoldenBins->CollectGoldenBin(PlaceBin(3, NAME_None), nullptr));
    EXPECT_EQ(Messages.Last(), FString(TEXT("No truck to add garbage to.")));
    // Two bins at 5000 each, although neither brought any cargo.
    EXPECT_FLOAT_EQ(Economy->GetFunds(), Funds + 10000.f);
    EXPECT_EQ(GoldenBins->GetCollectedCount(NAME_None), 1) << "a level of no region counts under None";
    EXPECT_EQ(GoldenBins->GetCollectedCount(FName("Elsewhere")), 0);
}

TEST_F(GoldenBinTest, TwoCelebrationsCloseTogetherSlowTimeOnce)
{
    ASorvoVanPawn* Truck = Van({Capacity(EWasteType::MixedWaste, 2000.f)});
    APlayerController* Player = UGameplayStatics::GetPlayerController(Play.World(), 0);
    ASSERT_NE(Player, nullptr);
    // Makes the van the player's own vehicle before it collects, as it is in play.
    Player->Possess(Truck);
    AGoldenCommercialWheelieBin* First = PlaceBin(4);
    AGoldenCommercialWheelieBin* Second = PlaceBin(5);

    // Goes through the bin, which collects itself and also starts the celebration; the tests above
    // that call the subsystem cover the payment alone.
    First->OnCollectedBy(Truck);
    EXPECT_TRUE(AGoldenCommercialWheelieBin::IsGoldenSlowMotionRunning());
    EXPECT_FLOAT_EQ(Play.World()->GetGlobalTimeDilation(), 0.3f);
    // 0.5 is neither the celebration's 0.3 nor normal speed, so a second slowdown would show as a
    // change.
    Play.World()->SetGlobalTimeDilation(0.5f); // a second source of slow motion is left alone
    Second->OnCollectedBy(Truck);
    EXPECT_FLOAT_EQ(Play.World()->GetGlobalTimeDilation(), 0.5f) << "the second one does not slow time again";
    EXPECT_TRUE(Second->IsCollected());

    // Returns to the speed the first celebration had set, so the normal speed checked below has to
    // come from that celebration ending.
    Play.World()->SetGlobalTimeDilation(0.3f);
    // The running state is asked of the class and not of a bin, so it is shared by all golden
    // bins. Waiting for the end also keeps it from reaching into a later test.
    ASSERT_TRUE(Play.StepUntil([] { return !AGoldenCommercialWheelieBin::IsGoldenSlowMotionRunning(); }, 600));
    EXPECT_FLOAT_EQ(Play.World()->GetGlobalTimeDilation(), 1.f);
}
} // namespace

namespace {
// The town as a new game starts it: its own golden bins, the player's van and the wallet.
TEST(GoldenBinTown, ATownBinPaysOnceThroughTheVansPickupAndItsLidsAreSaved)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_NE(Van, nullptr);
    TArray<AGoldenCommercialWheelieBin*> Bins;
    for (TActorIterator<AGoldenCommercialWheelieBin> It(Play.World()); It; ++It)
        Bins.Add(*It);
    UGoldenBinSubsystem* GoldenBins = Play.GameInstance()->GetSubsystem<UGoldenBinSubsystem>();
    // The town counts as one region, so the bins found in the world, the number per region and the
    // live count must agree.
    EXPECT_EQ(Bins.Num(), GoldenBins->GetBinsPerRegion());
    EXPECT_EQ(GoldenBins->GetLiveBinCount(), Bins.Num());
    // Guards the access to the first element below; the comparisons above would also hold if all
    // the numbers were zero.
    ASSERT_FALSE(Bins.IsEmpty());
    AGoldenCommercialWheelieBin* Bin = Bins[0];
    ASSERT_TRUE(Bin->GetBinId().IsValid());

    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    UPremiumWalletSubsystem* Wallet = Play.GameInstance()->GetSubsystem<UPremiumWalletSubsystem>();
    UTruckUpgradeComponent* Upgrades = Van->GetUpgradeComponent();
    UCollectionComponent* Cargo = Van->GetCollectionComponent();
    const float Funds = Economy->GetFunds();
    // Takes the van's general pickup path instead of calling the subsystem, so this also proves
    // that a golden bin collected like any other item still pays.
    ASSERT_TRUE(Cargo->CompleteCollection(Bin, nullptr));
    EXPECT_FLOAT_EQ(Economy->GetFunds(), Funds + 5000.f);
    EXPECT_TRUE(Bin->IsHidden());
    EXPECT_EQ(GoldenBins->GetTotalCollectedCount(), 1);
    // The van starts empty, so each type ends at exactly a quarter. The expected figure uses the
    // capacity the upgrade component reports and not the base entry, which serves only to list the
    // types.
    for (const FWasteTypeCapacity& Entry : Upgrades->BaseWasteTypeCapacitiesKg)
        EXPECT_FLOAT_EQ(Cargo->GetCargoWeightForType(Entry.WasteType), Upgrades->GetWasteTypeCapacityKg(Entry.WasteType) * 0.25f)
            << *StaticEnum<EWasteType>()->GetNameStringByValue(int64(Entry.WasteType));
    EXPECT_GT(Wallet->GetBalance(), 0);
    EXPECT_FALSE(GoldenBins->CollectGoldenBin(Bin, Van));
    EXPECT_FLOAT_EQ(Economy->GetFunds(), Funds + 5000.f);

    const FString SaveGames = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("SaveGames"));
    // Both the wallet's save and its backup must exist right after the collection, without the
    // test asking for a save.
    EXPECT_TRUE(IFileManager::Get().FileExists(*FPaths::Combine(SaveGames, TEXT("KelpmoorPremium.sav"))));
    EXPECT_TRUE(IFileManager::Get().FileExists(*FPaths::Combine(SaveGames, TEXT("KelpmoorPremium_Backup.sav"))));
}
} // namespace

namespace {
// The real game: the town's golden bins stand and are counted for their region.
TEST(GoldenBinExecutable, TheTownHasItsTenGoldenBins)
{
    // The console command prints the golden bin count to the output, which is the only thing this
    // test can look at from outside the process.
    const FGameRun Run = RunGameProcess(KP_GAME_EXECUTABLE, TEXT("L_World -headless -Seconds=2 -ExecCmds=\"GoldenBins.Status\""),
                                        TEXT("build/TestSaved/GoldenBinExecutable"));
    EXPECT_EQ(Run.ExitStatus, 0) << *Run.Output;
    EXPECT_TRUE(Run.Output.Contains(TEXT("Golden bins: 10 in this world, 0 found in this save (10 per region)")))
        << *Run.Output;
    EXPECT_FALSE(Run.Output.Contains(TEXT("expected 10"))) << *Run.Output;
}
} // namespace

namespace {
// The real game: a career whose van was left beside a golden bin; the script holds F and the bin pays.
TEST(GoldenBinExecutable, HoldingFBesideAGoldenBinCollectsItOnceAndItStaysGone)
{
    UseOwnSavedDir();
    // The folder is handed to the game process below, so the career passes from this process to
    // the game and back through its save files.
    const FString Saved = FString(getenv("KP_SAVED_DIR"));
    SkipNewGameIntroIn(Saved);
    // Declared outside the block because both must outlive the first play session, whose end
    // writes the career.
    float FundsBefore = 0.f;
    FGuid BinId;
    {
        FPlayTest Play;
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
        TActorIterator<AGoldenCommercialWheelieBin> It(Play.World());
        // The iterator is tested before it is dereferenced; any bin of the town will do.
        ASSERT_TRUE(It);
        AGoldenCommercialWheelieBin* Bin = *It;
        BinId = Bin->GetBinId();
        const FVector At = Bin->GetActorLocation() + FVector(0.0, 350.0, 0.0);
        // Places the van 350 units to the side of the bin and a little above it. Resetting physics
        // drops its old motion, and the two seconds that follow let it settle, so the saved
        // position is one it can rest in.
        Van->SetActorLocation(FVector(At.X, At.Y, At.Z + 40.0), false, nullptr, ETeleportType::ResetPhysics);
        Play.StepSeconds(2.0);
        // Read last before the teardown, so that the difference measured later contains just what
        // happened in the game process.
        FundsBefore = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->GetFunds();
    } // the world's teardown saves the career, the van where it stands

    const FString Script = FPaths::Combine(Saved, TEXT("HoldF.txt"));
    // F goes down at 240 and up at 600, a hold of 360, and the run of 700 frames outlasts both
    // entries. Shortening the run or the hold may end it before the pickup completes.
    ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("240 F down\n600 F up\n"), *Script));
    const FGameRun Run = RunGameProcess(KP_GAME_EXECUTABLE,
                                        FString::Printf(TEXT("L_World -headless -Frames=700 -InputScript=%s"), *Script),
                                        Saved, false);
    ASSERT_EQ(Run.ExitStatus, 0) << *Run.Output;

    // A new session in the same folder reads what the game process saved, so the checks below see
    // the bin through the save and not through leftover memory.
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    UGoldenBinSubsystem* GoldenBins = Play.GameInstance()->GetSubsystem<UGoldenBinSubsystem>();
    EXPECT_TRUE(GoldenBins->IsCollected(BinId)) << *Run.Output;
    EXPECT_EQ(GoldenBins->GetTotalCollectedCount(), 1);
    // One reward despite the long hold: a second payment would show as 10000. The tolerance of 1
    // absorbs float rounding of the funds.
    EXPECT_NEAR(Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->GetFunds() - FundsBefore, 5000.f, 1.f);
    EXPECT_GT(Play.GameInstance()->GetSubsystem<UPremiumWalletSubsystem>()->GetBalance(), 0);
    Play.Step(2);
    for (TActorIterator<AGoldenCommercialWheelieBin> It(Play.World()); It; ++It)
    {
        // A collected bin may still stand in the level as an actor, since its id is checked when
        // it begins play; what matters is that it is hidden.
        if (It->GetBinId() == BinId)
        {
            EXPECT_TRUE(It->IsHidden()) << "a collected golden bin never comes back in that save";
        }
    }
}
} // namespace
