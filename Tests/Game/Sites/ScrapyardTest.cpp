// The scrapyard: its stock pile and restocking, where a crane may set a piece down, what each vehicle owes,
// and its exit weighbridge; on small built levels and in the town.
#include <gtest/gtest.h>

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/ChildActorComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Sites/AccessGate.h"
#include "Kelpmoor/Sites/Scrapyard.h"
#include "Kelpmoor/Sites/ScrapyardScrapItem.h"
#include "Kelpmoor/Sites/ScrapyardSettings.h"
#include "Kelpmoor/Sites/ScrapyardWeighbridge.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
// Follows scrap from the yard's stock through crane releases and collection to the bill at the
// weighbridge, and then across a save in the town. The fixture's tests change the shared settings
// defaults, so SetUp keeps copies and TearDown puts them back; otherwise one test's values would
// leak into the next. Settings are changed before Yard builds the yard that is to use them. Pieces
// and SetDown then find and move the scrap, and the yard keeps what is owed under the vehicle's
// id.
class ScrapyardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        const UScrapyardSettings* Settings = GetDefault<UScrapyardSettings>();
        SavedCount = Settings->StockItemCount;
        SavedRate = Settings->InitialSpawnPerSecond;
        SavedTypes = Settings->ItemTypes;
        Play.OpenBuiltLevel([](UWorld&) {});
        Play.Step();
    }
    void TearDown() override
    {
        UScrapyardSettings* Settings = GetMutableDefault<UScrapyardSettings>();
        Settings->StockItemCount = SavedCount;
        Settings->InitialSpawnPerSecond = SavedRate;
        Settings->ItemTypes = SavedTypes;
    }
    AScrapyard* Yard(bool bStock = true)
    {
        // Deferred so that the name and the stock switch are set before the yard is completed. The
        // name reappears in the weighbridge's name and in the purchase record.
        AScrapyard* Y = Play.World()->SpawnActorDeferred<AScrapyard>(AScrapyard::StaticClass(), FTransform::Identity);
        Y->SiteName = TEXT("Test Yard");
        Y->bSpawnStock = bStock;
        Y->FinishSpawning(FTransform::Identity);
        return Y;
    }
    TArray<AScrapyardScrapItem*> Pieces() const
    {
        TArray<AScrapyardScrapItem*> Found;
        // An actor being destroyed can still turn up in the iteration, so it is left out here.
        for (TActorIterator<AScrapyardScrapItem> It(Play.World()); It; ++It)
            if (!It->IsActorBeingDestroyed()) Found.Add(*It);
        return Found;
    }
    ASorvoVanPawn* Van(uint32 Id)
    {
        ASorvoVanPawn* V = Play.Spawn<ASorvoVanPawn>(FVector(1000.0, 20000.0, 100.0));
        // Several vans may be spawned on this same spot; with physics off they do not push one
        // another apart.
        V->VanMesh->SetSimulatePhysics(false);
        // Id 0 leaves the van with a default id, which stands for a vehicle without one. Other
        // numbers give distinct ids that are the same on every run.
        V->VehicleId = Id ? FGuid(Id, 0, 0, 9) : FGuid();
        return V;
    }
    // Where a crane lets go of the piece.
    static void SetDown(AScrapyardScrapItem* Piece, const FVector& At)
    {
        // The move comes before the release because the yard judges the piece by where it then
        // lies. ResetPhysics drops any speed the piece had.
        Piece->SetActorLocation(At, false, nullptr, ETeleportType::ResetPhysics);
        Piece->OnCraneRelease(nullptr);
    }
    int32 SavedCount = 0;
    float SavedRate = 0.f;
    TArray<FScrapyardItemType> SavedTypes;
    FPlayTest Play;
};

TEST_F(ScrapyardTest, TheYardStocksItsPileAtFortyPiecesASecond)
{
    AScrapyard* Y = Yard();
    Play.StepSeconds(2.0);
    // One piece at 0.5 s and 1.5 s * 40 = 60 more make 61; the margin of 2 allows for frame
    // timing.
    EXPECT_NEAR(Y->GetStockCount(), 61, 2) << "the first after half a second, then forty a second";
    // The last of 150 pieces is due at 0.5 + 149 / 40 = 4.225 s, so 4.5 s in all is enough.
    Play.StepSeconds(2.5);
    EXPECT_EQ(Y->GetStockCount(), 150);
    EXPECT_EQ(Y->GetPendingSpawns(), 0);
    for (AScrapyardScrapItem* Piece : Pieces())
    {
        // The yard stands at the identity transform, so world coordinates are also the yard's own.
        const FVector Local = Piece->GetActorLocation();
        EXPECT_GE(Local.X, 7880.0) << "on the stock side of the line";
        EXPECT_LE(Local.X, 10000.0);
        EXPECT_TRUE(Piece->IsInStock());
        EXPECT_FALSE(Piece->CanBeCollected()) << "stock is the crane's alone";
        EXPECT_TRUE(Piece->IsCraneOnly());
        EXPECT_EQ(Piece->WasteType, EWasteType::Metal);
        EXPECT_FLOAT_EQ(Piece->CollectSeconds, 1.5f);
    }
}

TEST_F(ScrapyardTest, WithoutMeshesEveryPieceIsATintedCubeAndASlowRateStillSpawnsOneASecond)
{
    UScrapyardSettings* Settings = GetMutableDefault<UScrapyardSettings>();
    Settings->InitialSpawnPerSecond = 0.2f;
    for (FScrapyardItemType& Type : Settings->ItemTypes) Type.Mesh = TSoftObjectPtr<UStaticMesh>();
    AScrapyard* Y = Yard();
    // At one a second pieces come at 0.5, 1.5 and 2.5 s, which makes three by 3.45 s. At the
    // configured 0.2 a second there would be just one, as the second would not come until 5.5 s.
    Play.StepSeconds(3.45);
    EXPECT_EQ(Y->GetStockCount(), 3);
    for (AScrapyardScrapItem* Piece : Pieces())
    {
        EXPECT_EQ(Piece->Mesh->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
        // The cube is stretched to the piece's size: 0.9 * 1.4 = 1.26 along X and 0.5 * 1.4 = 0.7
        // in height, the same for all types.
        EXPECT_NEAR(Piece->GetActorScale3D().X, 0.9 * 1.4, 1e-5);
        EXPECT_NEAR(Piece->GetActorScale3D().Z, 0.5 * 1.4, 1e-5);
    }
}

TEST_F(ScrapyardTest, WhereACraneSetsAPieceDownDecidesWhetherItStaysStock)
{
    GetMutableDefault<UScrapyardSettings>()->StockItemCount = 3;
    AScrapyard* Y = Yard();
    // Three pieces are out by 0.55 s, so one second covers them.
    Play.StepSeconds(1.0);
    TArray<AScrapyardScrapItem*> Three = Pieces();
    ASSERT_EQ(Three.Num(), 3);
    SetDown(Three[0], FVector(9500.0, 3000.0, 100.0));
    EXPECT_TRUE(Three[0]->IsInStock()) << "back onto the stock area";
    // X 3000 is well short of the stock line at 7880 but still inside the fence, so the piece
    // becomes loose and vehicles may collect it.
    SetDown(Three[1], FVector(3000.0, -1000.0, 100.0));
    EXPECT_FALSE(Three[1]->IsInStock()) << "in the open yard";
    EXPECT_TRUE(Three[1]->CanBeCollected());
    // Y 5000 lies outside the yard. The piece is not lost or set loose there but moved back to the
    // pile, and it stays stock.
    SetDown(Three[2], FVector(3000.0, 5000.0, 100.0));
    EXPECT_TRUE(Three[2]->IsInStock()) << "over the fence";
    EXPECT_GE(Three[2]->GetActorLocation().X, 8100.0 - 1.0) << "returned to the pile";
    EXPECT_LE(Three[2]->GetActorLocation().Y, 3200.0 + 1.0);
    // The piece set on the stock area and the one brought back count as stock; the one in the open
    // yard is the loose one.
    EXPECT_EQ(Y->GetStockCount(), 2);
    EXPECT_EQ(Y->GetLooseCount(), 1);
}

TEST_F(ScrapyardTest, RestockingStopsWhileTwiceTheStockLiesAbout)
{
    UScrapyardSettings* Settings = GetMutableDefault<UScrapyardSettings>();
    Settings->StockItemCount = 4;
    AScrapyard* Y = Yard();
    Play.StepSeconds(1.0);
    for (AScrapyardScrapItem* Piece : Pieces()) SetDown(Piece, FVector(3000.0, 0.0, 100.0));
    EXPECT_EQ(Y->GetLooseCount(), 4);
    Y->RestockCheck();
    // The whole shortfall of 4 is ordered although 4 pieces lie loose, because the limit is twice
    // the stock, here 8.
    EXPECT_EQ(Y->GetPendingSpawns(), 4);
    Play.StepSeconds(1.5);
    EXPECT_EQ(Y->GetStockCount(), 4);
    Y->RestockCheck();
    EXPECT_EQ(Y->GetPendingSpawns(), 0) << "the stock is full";
    // Pieces that are already loose are passed over; the four new ones join them and bring the
    // loose count to the limit.
    for (AScrapyardScrapItem* Piece : Pieces())
        if (Piece->IsInStock()) SetDown(Piece, FVector(3000.0, 0.0, 100.0));
    EXPECT_EQ(Y->GetLooseCount(), 8);
    Y->RestockCheck();
    EXPECT_EQ(Y->GetPendingSpawns(), 0) << "eight pieces lie about: nothing more until some are taken";
    Pieces()[0]->Destroy();
    // One frame lets the destruction take effect before the yard counts again.
    Play.Step();
    Y->RestockCheck();
    // The stock is short by 4, but with 7 of 8 pieces lying about there is room for one, so the
    // smaller number is ordered.
    EXPECT_EQ(Y->GetPendingSpawns(), 1);
}

TEST_F(ScrapyardTest, EachVehicleOwesForWhatItLoadedAndPaysItAtTheExit)
{
    AScrapyard* Y = Yard(false);
    AScrapyardWeighbridge* Weighbridge = Cast<AScrapyardWeighbridge>(Y->ExitWeighbridge->GetChildActor());
    AAccessGate* Exit = Cast<AAccessGate>(Y->ExitGate->GetChildActor());
    AAccessGate* Entrance = Cast<AAccessGate>(Y->EntryGate->GetChildActor());
    ASSERT_NE(Weighbridge, nullptr);
    ASSERT_NE(Exit, nullptr);
    ASSERT_NE(Entrance, nullptr);
    EXPECT_EQ(Weighbridge->CheckpointName, TEXT("Test Yard Weighbridge"));
    EXPECT_EQ(Weighbridge->ControlledGate, Exit);
    EXPECT_EQ(Exit->AssociatedWeighbridge, Weighbridge);
    // The flags run against the yard's own names: the gate at the exit answers to the weighbridge
    // and has bIsExitGate false, while the one at the entrance has it true and carries the 40 s
    // closing time.
    EXPECT_FALSE(Exit->bIsExitGate);
    EXPECT_TRUE(Entrance->bIsExitGate);
    EXPECT_FLOAT_EQ(Exit->ArmLengthCm, 1190.f);
    EXPECT_FLOAT_EQ(Entrance->ExitGateCloseSeconds, 40.f);
    EXPECT_FLOAT_EQ(Weighbridge->AutoResetSeconds, 60.f);

    ASorvoVanPawn* A = Van(1);
    ASorvoVanPawn* B = Van(2);
    ASorvoVanPawn* NoId = Van(0);
    AScrapyardScrapItem* Piece = Play.Spawn<AScrapyardScrapItem>(FVector(3000.0, 0.0, 100.0));
    // This piece did not come from the yard's stock, so it has to be tied to the yard before a
    // collection can be billed there.
    Piece->SetYard(Y);
    Piece->WeightKg = 140.f;
    Piece->OnCollectedBy(A);
    Piece->OnCollectedBy(A);
    // The weight is read at each collection, so A owes 2 * 140 = 280 kg, and the change to 25 kg
    // affects only what follows.
    Piece->WeightKg = 25.f;
    Piece->OnCollectedBy(B);
    Piece->OnCollectedBy(NoId);
    EXPECT_FLOAT_EQ(Y->GetOwedKg(A->VehicleId), 280.f);
    EXPECT_FLOAT_EQ(Y->GetOwedKg(B->VehicleId), 25.f);
    EXPECT_EQ(Y->OwedKgByVehicle.Num(), 2) << "a vehicle without an id runs up no debt";

    const float Metal = Play.GameInstance()->GetSubsystem<UWasteMarketSubsystem>()->GetCurrentPricePerTonForWasteType(EWasteType::Metal);
    const FWeighbridgeFeeQuote Quote = Weighbridge->CalculateFee(A);
    EXPECT_EQ(Quote.FeeBreakdown, TEXT("scrap 280 kg"));
    EXPECT_FLOAT_EQ(Quote.BaseTruckFee, 0.f);
    // Scrap costs 40 percent of the market price for metal: 280 kg is 0.28 t, so the fee is 0.112
    // times the price per ton, with no base fee on top.
    EXPECT_NEAR(Quote.TotalFee, 0.4f * 0.28f * Metal, 1e-3f);

    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    // The money is added first so that the charge cannot fail for want of funds.
    Economy->AddCreditsWithCategory(1000.f, ECompanyTransactionCategory::Other, TEXT("test"));
    FWeighbridgeFeeQuote Paid;
    FString Reason;
    ASSERT_TRUE(Weighbridge->TryChargeAndOpenGate(A, Paid, Reason, 1.f)) << *Reason;
    EXPECT_FLOAT_EQ(Y->GetOwedKg(A->VehicleId), 0.f);
    EXPECT_FLOAT_EQ(Y->GetOwedKg(B->VehicleId), 25.f) << "only the paying vehicle's debt is cleared";
    EXPECT_TRUE(Exit->IsAuthorizedFor(A));
    const TArray<FCompanyTransaction>& Books = Play.GameInstance()->GetSubsystem<UCompanyRecordsSubsystem>()->RecordsData.Transactions;
    ASSERT_GT(Books.Num(), 0);
    EXPECT_EQ(Books.Last().Description, TEXT("Scrap purchase: Test Yard"));

    // A scrapyard weighbridge on its own has no yard to bill for.
    AScrapyardWeighbridge* Alone = Play.Spawn<AScrapyardWeighbridge>(FVector(0.0, -30000.0, 0.0));
    // B still owes the first yard 25 kg, so the empty quote comes from the missing yard and not
    // from a missing debt.
    const FWeighbridgeFeeQuote Nothing = Alone->CalculateFee(B);
    EXPECT_EQ(Nothing.FeeBreakdown, TEXT("no scrap"));
    EXPECT_FLOAT_EQ(Nothing.TotalFee, 0.f);
}

TEST(ScrapyardTownTest, TheTownsYardStocksUpAndRemembersWhatAVanOwesAcrossASave)
{
    UseOwnSavedDir();
    // Declared outside the block because the id has to outlive the first session; the second one
    // looks up the debt with it.
    FGuid VanId;
    {
        FPlayTest Play;
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.StepSeconds(5.0);
        AScrapyard* Yard = nullptr;
        for (TActorIterator<AScrapyard> It(Play.World()); It; ++It) Yard = *It;
        ASSERT_NE(Yard, nullptr);
        EXPECT_EQ(Yard->GetStockCount(), 150);
        // The pile settles and goes to sleep, so it costs the town nothing while nobody touches it.
        Play.StepSeconds(15.0);
        int32 Awake = 0;
        // Counts the pieces whose root body is still being simulated; a single restless one fails
        // the check.
        for (TActorIterator<AScrapyardScrapItem> It(Play.World()); It; ++It)
            if (const auto* Piece = Cast<UPrimitiveComponent>(It->GetRootComponent()))
                Awake += Piece->RigidBodyIsAwake() ? 1 : 0;
        EXPECT_EQ(Awake, 0);
        ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
        VanId = Van->VehicleId;
        // Entered directly, without collecting anything, so the pile stays as it settled.
        Yard->AddDebt(Van, 320.f);
    } // the teardown saves the world state
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    AScrapyard* Yard = nullptr;
    for (TActorIterator<AScrapyard> It(Play.World()); It; ++It) Yard = *It;
    ASSERT_NE(Yard, nullptr);
    // The yard is a new object in the second session, so the amount can only have come from the
    // save.
    EXPECT_FLOAT_EQ(Yard->GetOwedKg(VanId), 320.f);
    // The quote goes through the restored van itself, which shows that the van came back with the
    // same id as well as the debt.
    EXPECT_EQ(Cast<AScrapyardWeighbridge>(Yard->ExitWeighbridge->GetChildActor())->CalculateFee(Cast<ASorvoVanPawn>(Play.PlayerPawn())).FeeBreakdown,
              TEXT("scrap 320 kg"));
}
} // namespace
