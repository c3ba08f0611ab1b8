// AI helpers: slots and prices, names, trucks and capacities, rounds with their targets and waste centres,
// routes over the roads, the truck model, charges and parking, and the reset.
#include <gtest/gtest.h>

#include "Engine/Console/ConsoleManager.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/DataTable.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Collection/WasteLitter.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/PremiumSaveGame.h"
#include "Kelpmoor/Economy/PremiumShopSubsystem.h"
#include "Kelpmoor/Economy/PremiumWalletSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Jobs/AIHelperSettings.h"
#include "Kelpmoor/Jobs/AIHelperSubsystem.h"
#include "Kelpmoor/Jobs/AIHelperTruckProxy.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionStreamingSubsystem.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleFuelSettings.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"
#include "Kelpmoor/World/TrafficSettings.h"
#include "Support/PlayTest.h"
#include "Support/PrintFString.h"

#include <cmath>

// A vehicle class without a truck-upgrade component: the helpers' fallback capacities apply.
class AAIHelperTestPlainVan : public ASorvoVanPawn
{
    KP_CLASS(AAIHelperTestPlainVan, ASorvoVanPawn)

public:
    // Runs after the base constructor, so whatever that put in the pointer is dropped. SetUp maps
    // the starter truck type to this class, which gives most helpers here round capacities of 100
    // kg per type.
    AAIHelperTestPlainVan() { UpgradeComponent = nullptr; }
};
KP_IMPLEMENT_CLASS(AAIHelperTestPlainVan)

// An item that can always be taken in part but holds nothing.
class AAIHelperTestEmptyItem : public ACollectibleItem
{
    KP_CLASS(AAIHelperTestEmptyItem, ACollectibleItem)

public:
    // Saying yes to partial collection is what lets an item of 0 kg pass the eligibility check;
    // AnItemThatGivesNothingIsSkippedForAMinute relies on that to reach a pickup that yields
    // nothing.
    bool SupportsPartialCollection() const override { return true; }
};
KP_IMPLEMENT_CLASS(AAIHelperTestEmptyItem)

namespace {
const TCHAR* const AIHelperTestRoadMesh = TEXT("/Game/Test/Roads/SM_Test_Road_Path.SM_Test_Road_Path");

struct FAIHelperTestBooking
{
    // Signed: money going out is negative, so hiring the first slot is recorded as -25000.
    float Amount = 0.f;
    ECompanyTransactionCategory Category = ECompanyTransactionCategory::Other;
    FString Label;
};

struct FAIHelperTestMessage
{
    // Compared as a whole string by SaidLine, so a change of wording in the game's messages shows
    // up as a failed test.
    FString Text;
    bool bWarning = false;
};

// Gives the test its own Saved folder before the game instance starts and loads from it.
struct FAIHelperTestSavedDir
{
    // Works through its constructor alone. It has to be declared before the FPlayTest member in
    // the fixture, because C++ builds members in the order of their declaration and the game
    // instance reads the Saved folder when it starts.
    FAIHelperTestSavedDir() { UseOwnSavedDir(); }
};

class AIHelperTest : public ::testing::Test
{
protected:
    // The order matters: the shared defaults are changed first, then the level is opened, then the
    // subsystems are fetched, and the two listeners come last so that Bookings and Messages hold
    // just what happens from then on.
    void SetUp() override
    {
        // The settings are class defaults shared by the whole process, so the old value is kept
        // here and put back in TearDown; otherwise it would leak into the next test.
        SavedConsumption = GetDefault<UVehicleFuelSettings>()->GlobalConsumptionMultiplier;
        // At 1 the multiplier drops out of the fuel sums, so the expected litres can be worked out
        // by hand from the burn rates.
        GetMutableDefault<UVehicleFuelSettings>()->GlobalConsumptionMultiplier = 1.f;
        TMap<EVehicleType, TSubclassOf<ASorvoVanPawn>>& Classes =
            GetMutableDefault<UTruckYardSettings>()->VehicleClassByType;
        // FindRef returns a copy, so the old class survives the Add below, which replaces the
        // value of the existing key.
        SavedStarterClass = Classes.FindRef(EVehicleType::StarterCollectionTruck);
        Classes.Add(EVehicleType::StarterCollectionTruck, AAIHelperTestPlainVan::StaticClass());

        // A quarter second is also the longest step the helpers' Tick accepts, so no frame is
        // shortened. It converts frame caps into time: 400 frames are 100 seconds, 2000 frames are
        // 500 seconds.
        Play.FixedDt = 0.25f;
        // The built level stands for the starter town's map, so the streaming takes it as that region.
        for (FRegionDefinition& Region : GetMutableDefault<URegionSettings>()->Regions)
            if (Region.RegionId == FName(TEXT("StarterTown")))
            {
                // Kept so that TearDown can point the region back at its own map.
                SavedStarterMap = Region.Map;
                Region.Map =
                    TSoftObjectPtr<UWorld>(FSoftObjectPath(TEXT("/Game/Levels/AIHelperTown_0.AIHelperTown_0")));
            }
        // The yard is spawned while the level is being built, so it is already there when the
        // world opens and the helpers look for it. Yard is filled by the lambda, which is why it
        // is checked along with the subsystems below.
        Play.OpenBuiltLevel(
            [this](UWorld& World) { Yard = World.SpawnActor<ATruckYardBase>(FVector(0, 0, 0), FRotator(0, 0, 0)); },
            TEXT("AIHelperTown"));
        Instance = Play.GameInstance();
        Helpers = Instance->GetSubsystem<UAIHelperSubsystem>();
        Fleet = Instance->GetSubsystem<UFleetManagementSubsystem>();
        Economy = Instance->GetSubsystem<USorvoEconomySubsystem>();
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so the
        // tests can use these pointers without checking them and the settings are still put back.
        ASSERT_TRUE(Helpers && Fleet && Economy && Yard);
        // Checks that replacing the region's map above worked. Without a home region the slots
        // would not get StarterTown at hiring, and the failure would surface far from its cause.
        ASSERT_EQ(Play.World()->GetSubsystem<URegionStreamingSubsystem>()->GetHomeRegionId(),
                  FName(TEXT("StarterTown")));
        // Tests place waste, centres and roads relative to this point rather than to the origin,
        // so they hold wherever the yard says its location is.
        ASSERT_TRUE(Helpers->GetYardLocation(YardAt));
        // Enough for all ten slots, which cost 545,000 together. It is written straight to the
        // field before the listener is attached, so it leaves no booking.
        Economy->FundsGBP = 1000000.f;
        Economy->OnMoneyTransaction.AddLambda(
            [this](float Amount, ECompanyTransactionCategory Category, const FString& Label) {
                Bookings.Add({Amount, Category, Label});
            });
        Helpers->OnHelperMessage.AddLambda([this](const FString& Text, bool bWarning) {
            Messages.Add({Text, bWarning});
        });
    }

    // Runs before the fixture's members are destroyed, so the play world still exists here. The
    // helper settings get fixed values instead of remembered ones: a test that changes another
    // helper setting needs a line here as well.
    void TearDown() override
    {
        for (FRegionDefinition& Region : GetMutableDefault<URegionSettings>()->Regions)
            if (Region.RegionId == FName(TEXT("StarterTown")))
                Region.Map = SavedStarterMap;
        UAIHelperSettings* Tunables = Settings();
        Tunables->MaxHelperSlots = 10;
        Tunables->DriverNames = {TEXT("Alex"),   TEXT("Sam"),    TEXT("Jordan"), TEXT("Casey"),   TEXT("Riley"),
                                 TEXT("Morgan"), TEXT("Taylor"), TEXT("Jamie"),  TEXT("Charlie"), TEXT("Robin")};
        Tunables->IdleGiveUpSeconds = 45.f;
        Tunables->bFollowRoads = true;
        Tunables->bSpawnVisibleTruck = true;
        GetMutableDefault<UVehicleFuelSettings>()->GlobalConsumptionMultiplier = SavedConsumption;
        GetMutableDefault<UTruckYardSettings>()->VehicleClassByType.Add(EVehicleType::StarterCollectionTruck,
                                                                        SavedStarterClass);
        // TheTickCapsSlowFramesAndFreezesInACoopWorldThatHidesAmbientAI turns this off, and its
        // first half needs it on.
        GetMutableDefault<UKPCoopSettings>()->bHideAmbientAI = true;
    }

    // Returns the shared class defaults, not a copy, so a change takes effect at once and lasts
    // until TearDown overwrites it.
    UAIHelperSettings* Settings() { return GetMutableDefault<UAIHelperSettings>(); }

    // Puts the vehicle straight into the fleet's array without broadcasting OnFleetChanged. It
    // returns the id and not a reference, because a later AddTruck can make the array grow and
    // move its elements.
    FGuid AddTruck(EVehicleType Type = EVehicleType::StarterCollectionTruck, float Fuel = 100.f, float MaxFuel = 100.f)
    {
        FFleetVehicleData Vehicle;
        Vehicle.VehicleId = FGuid::NewGuid();
        Vehicle.VehicleName = FString::Printf(TEXT("Truck %d"), Fleet->Vehicles.Num() + 1);
        Vehicle.VehicleType = Type;
        Vehicle.CurrentFuel = Fuel;
        Vehicle.MaxFuel = MaxFuel;
        // Stored means parked in the yard; StartHelper turns down a truck in the Active state, and
        // the default status is not relied on.
        Vehicle.Status = EVehicleStatus::Stored;
        Fleet->Vehicles.Add(Vehicle);
        return Vehicle.VehicleId;
    }

    // The id must be in the fleet, since the result of the search is dereferenced without a check.
    // Use the reference at once: adding another truck can move the array's elements and leave it
    // dangling.
    FFleetVehicleData& Truck(const FGuid& Id)
    {
        return *Fleet->Vehicles.FindByPredicate([&](const FFleetVehicleData& V) { return V.VehicleId == Id; });
    }

    // A hired helper with a truck of its own (fallback capacities: 100 kg MixedWaste and Recycling).
    FAIHelperSlot* Hire(EVehicleType Type = EVehicleType::StarterCollectionTruck, float Fuel = 100.f)
    {
        FString Reason;
        // EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(Helpers->PurchaseSlot(Reason)) << *Reason;
        // A purchase appends to the list, so the last slot is the one just hired.
        const int32 SlotId = Helpers->Slots.Last().SlotId;
        EXPECT_TRUE(Helpers->AssignTruck(SlotId, AddTruck(Type, Fuel), Reason)) << *Reason;
        // The pointer leads into the Slots array, so another purchase may move the slot away from
        // under it. Tests that hire again keep the SlotId, or stop using the old pointer first.
        return Helpers->FindSlot(SlotId);
    }

    FAIHelperSlot* HireAndStart()
    {
        // Spawn waste and centres before calling this: StartHelper chooses the first job before it
        // returns, so a helper started in an empty world is in WaitingForWaste and not in
        // DrivingToWaste.
        FAIHelperSlot* Slot = Hire();
        FString Reason;
        EXPECT_TRUE(Helpers->StartHelper(Slot->SlotId, Reason)) << *Reason;
        return Slot;
    }

    ACollectibleItem* SpawnItem(const FVector& At, float Kg, EWasteType Type = EWasteType::MixedWaste,
                                UClass* Class = ACollectibleItem::StaticClass())
    {
        ACollectibleItem* Item = Play.World()->SpawnActor<ACollectibleItem>(Class, At, FRotator(0, 0, 0));
        // Without physics the item stays exactly where it was put, so distances and the choice of
        // the nearest target don't change while the test steps the world.
        Item->Mesh->SetSimulatePhysics(false);
        Item->WeightKg = Kg;
        Item->WasteType = Type;
        return Item;
    }

    AWasteBin* SpawnBin(const FVector& At, float Kg)
    {
        AWasteBin* Bin = Play.Spawn<AWasteBin>(At);
        Bin->Mesh->SetSimulatePhysics(false);
        Bin->WasteType = EWasteType::MixedWaste;
        // The limit is raised before the fill so that the class's own capacity cannot cut it
        // short, and the fill is zeroed so that AddFill leaves exactly Kg in the bin.
        Bin->MaxCapacityKg = 500.f;
        Bin->CurrentFillKg = 0.f;
        Bin->AddFill(Kg);
        return Bin;
    }

    AWasteDropOffPointBase* SpawnCentre(const FVector& At, TArray<EWasteType> Types = {EWasteType::MixedWaste})
    {
        AWasteDropOffPointBase* Centre = Play.Spawn<AWasteDropOffPointBase>(At);
        // The name turns up in the helper's texts, such as "Taking 60 kg to Tip".
        Centre->DropOffName = TEXT("Tip");
        Centre->AcceptedWasteTypes = Types;
        // With no weigh bridge required, a test does not have to place one for a delivery to go
        // through.
        Centre->bRequiresWeighBridge = false;
        return Centre;
    }

    // Frames until the helper is parked again (or the cap).
    bool StepUntilParked(FAIHelperSlot* Slot, int32 MaxFrames = 4000)
    {
        // The slot is looked up by id on every frame instead of through the pointer passed in, so
        // the wait doesn't depend on the slot staying at the same address. The default cap of 4000
        // frames is 1000 seconds of game time.
        const int32 SlotId = Slot->SlotId;
        return Play.StepUntil([&] { return Helpers->FindSlot(SlotId)->Phase == EAIHelperPhase::Inactive; }, MaxFrames);
    }

    bool SaidLine(const FString& Text) const
    {
        return Messages.ContainsByPredicate([&](const FAIHelperTestMessage& M) { return M.Text == Text; });
    }

    // Must stay above Play: members are built from top to bottom, and Play's game instance has to
    // find the test's own folder.
    FAIHelperTestSavedDir SavedDir;
    FPlayTest Play;
    UGameInstance* Instance = nullptr;
    UAIHelperSubsystem* Helpers = nullptr;
    UFleetManagementSubsystem* Fleet = nullptr;
    USorvoEconomySubsystem* Economy = nullptr;
    ATruckYardBase* Yard = nullptr;
    FVector YardAt;
    TArray<FAIHelperTestMessage> Messages;
    TArray<FAIHelperTestBooking> Bookings;
    float SavedConsumption = 1.5f;
    TSubclassOf<ASorvoVanPawn> SavedStarterClass;
    TSoftObjectPtr<UWorld> SavedStarterMap;
};

// ---- Slots, prices and names ----

TEST_F(AIHelperTest, SlotPricesFollowTheTableUpToTheLimit)
{
    // The third price repeats for every later slot. The sum is 25,000 + 40,000 + 8 x 60,000 =
    // 545,000, the figure the expense history is checked against below.
    const float Expected[] = {25000, 40000, 60000, 60000, 60000, 60000, 60000, 60000, 60000, 60000};
    int32 Hired = 0;
    for (const float Cost : Expected)
    {
        EXPECT_FLOAT_EQ(Helpers->GetNextSlotCost(), Cost) << "slot " << Hired + 1;
        // Cleared before each purchase, so Bookings[0] is the booking of this slot and not of an
        // earlier one.
        Bookings.Empty();
        FString Reason;
        ASSERT_TRUE(Helpers->PurchaseSlot(Reason)) << *Reason;
        ASSERT_FALSE(Bookings.IsEmpty());
        EXPECT_FLOAT_EQ(Bookings[0].Amount, -Cost);
        EXPECT_EQ(Bookings[0].Category, ECompanyTransactionCategory::AIHelper);
        EXPECT_EQ(Bookings[0].Label, FString(TEXT("Hired an AI helper slot")));
        ++Hired;
    }
    // At the limit the price reads 0, which is also the price of a free premium slot. The number
    // alone does not say whether a slot can be had; the result of PurchaseSlot does.
    EXPECT_FLOAT_EQ(Helpers->GetNextSlotCost(), 0.f);
    FString Reason;
    EXPECT_FALSE(Helpers->PurchaseSlot(Reason));
    EXPECT_EQ(Reason, FString(TEXT("You already have the maximum of 10 AI helpers.")));
    EXPECT_EQ(Helpers->Slots[0].DriverName, FString(TEXT("Alex (AI)")));
    EXPECT_EQ(Helpers->Slots[9].DriverName, FString(TEXT("Robin (AI)")));
    EXPECT_TRUE(SaidLine(TEXT("AI helper hired: Alex (AI)")));
    EXPECT_TRUE(Fleet->ExpenseHistory.ContainsByPredicate([](const FCompanyExpense& E) {
        // One entry a day: the latest hire's text over the sum of the slots.
        return E.Type == EExpenseType::Employee && E.Description == TEXT("AI helper slot: Robin (AI)") &&
               E.Amount == 545000.f;
    }));

    // The saved list holds every slot in order.
    TArray<FAIHelperSavedSlot> Saved;
    // No save was asked for in this test, so finding the slots here shows that hiring writes the
    // list itself.
    ASSERT_TRUE(Instance->GetSubsystem<USorvoSaveSubsystem>()->LoadAIHelperData(Saved));
    ASSERT_EQ(Saved.Num(), 10);
    EXPECT_EQ(Saved[9].SlotId, 10);

    // Limits are clamped to 1..10; the names run round, and without names every driver is "Driver".
    const int32 Cases[][2] = {{0, 1}, {25, 10}, {4, 4}};
    for (const auto& Case : Cases)
    {
        Settings()->MaxHelperSlots = Case[0];
        EXPECT_EQ(Helpers->GetMaxSlots(), Case[1]) << Case[0];
    }
    // The loop above left the limit at 4, but two more hires on top of three slots make five. 25
    // is clamped to 10 and leaves room for them.
    Settings()->MaxHelperSlots = 25;
    // Keeps three slots but lets the ids go on at 11, to show that the name follows the id and not
    // the number of slots: (11 - 1) % 10 = 0 gives Alex, while the count of 3 would give Casey.
    Helpers->Slots.SetNum(3);
    Helpers->NextSlotId = 11;
    ASSERT_TRUE(Helpers->PurchaseSlot(Reason)) << *Reason;
    EXPECT_EQ(Helpers->Slots.Last().DriverName, FString(TEXT("Alex (AI)")));
    Settings()->DriverNames.Empty();
    ASSERT_TRUE(Helpers->PurchaseSlot(Reason)) << *Reason;
    EXPECT_EQ(Helpers->Slots.Last().DriverName, FString(TEXT("Driver (AI)")));

    // Five slots are held by now, so the next price is the 60,000 of the later slots, and the
    // refusal has to quote it.
    Economy->FundsGBP = 100.f;
    EXPECT_FALSE(Helpers->CanPurchaseSlot(Reason));
    EXPECT_EQ(Reason, FString(TEXT("Not enough funds -- a new AI helper slot costs 60000.")));
}

TEST_F(AIHelperTest, TwoPremiumSlotsMakeTheFourthAndFifthFree)
{
    UPremiumShopSubsystem* Shop = Instance->GetSubsystem<UPremiumShopSubsystem>();
    UPremiumWalletSubsystem* Wallet = Instance->GetSubsystem<UPremiumWalletSubsystem>();
    ASSERT_TRUE(Shop && Wallet && Wallet->Data);
    // A table built in code with a single row, so the result doesn't hang on the shop's real
    // content.
    UDataTable* Items = NewObject<UDataTable>(Shop);
    Items->SetRowStruct(FShopItemRow::StaticStruct());
    FShopItemRow Row;
    Row.GrantType = EShopGrantType::HelperSlot;
    Row.PriceLids = 100;
    Items->AddRow(FName(TEXT("HelperSlot")), Row);
    Shop->ShopItems = Items;
    // The key has to equal the row name above, because the row is what says that the item grants a
    // helper slot. The 2 is the number owned.
    Wallet->Data->OwnedItems.Add(FName(TEXT("HelperSlot")), 2);

    TArray<float> Costs;
    FString Reason;
    for (int32 Index = 0; Index < 6; ++Index)
    {
        Costs.Add(Helpers->GetNextSlotCost());
        ASSERT_TRUE(Helpers->PurchaseSlot(Reason)) << *Reason;
    }
    // The free slots take the fourth and fifth places and then run out, so the sixth costs 60,000
    // again. The limit checked below stays at 10: premium slots change the price, not the number
    // allowed.
    EXPECT_EQ(Costs, TArray<float>({25000.f, 40000.f, 60000.f, 0.f, 0.f, 60000.f}));
    EXPECT_EQ(Helpers->GetMaxSlots(), 10);
}

TEST_F(AIHelperTest, RenamingTrimsCutsAndRefusesEmptyNames)
{
    FString Reason;
    ASSERT_TRUE(Helpers->PurchaseSlot(Reason));
    int32 Changes = 0;
    Helpers->OnSlotsChanged.AddLambda([&] { ++Changes; });

    // Line breaks count as white space here, so nothing is left after trimming and the name is
    // refused.
    EXPECT_FALSE(Helpers->RenameHelper(1, TEXT("   \r\n "), Reason));
    EXPECT_EQ(Reason, FString(TEXT("A helper's name can't be empty.")));
    EXPECT_FALSE(Helpers->RenameHelper(7, TEXT("Bo"), Reason));
    EXPECT_EQ(Reason, FString(TEXT("Unknown AI helper.")));
    // Neither refusal may broadcast, or listeners would refresh for a change that did not happen.
    EXPECT_EQ(Changes, 0);

    // Drops the message about the hire, so that an empty list below means the rename said nothing.
    Messages.Empty();
    ASSERT_TRUE(Helpers->RenameHelper(1, TEXT("ALEX (AI)"), Reason));
    EXPECT_EQ(Helpers->FindSlot(1)->DriverName, FString(TEXT("ALEX (AI)")));
    // The new spelling is still stored and broadcast, even though it is not announced.
    EXPECT_EQ(Changes, 1);
    EXPECT_TRUE(Messages.IsEmpty()) << "a change of letter case only is not announced";

    // Trimming comes before cutting: the 30 characters left after the spaces are cut to 24, which
    // ends at x. The other way round, the leading spaces would use up two of the 24.
    ASSERT_TRUE(Helpers->RenameHelper(1, TEXT("  Abcdefghijklmnopqrstuvwxyz1234  "), Reason));
    EXPECT_EQ(Helpers->FindSlot(1)->DriverName, FString(TEXT("Abcdefghijklmnopqrstuvwx")));
    EXPECT_TRUE(SaidLine(TEXT("ALEX (AI) is now called Abcdefghijklmnopqrstuvwx.")));
    // A line break inside the name becomes a space, while the one at the end is trimmed away, so
    // the name stays on one line.
    ASSERT_TRUE(Helpers->RenameHelper(1, TEXT("Two\nLines\r"), Reason));
    EXPECT_EQ(Helpers->FindSlot(1)->DriverName, FString(TEXT("Two Lines")));
}

TEST_F(AIHelperTest, CouriersTakeTheFirstParkedHelperWithATruck)
{
    FString Reason;
    EXPECT_EQ(Helpers->FindFreeHelper(Reason), -1);
    EXPECT_EQ(Reason, FString(TEXT("Hire an AI helper first (Truck Yard > AI HELPERS).")));
    // This first slot gets no truck and stays that way, so the search below has to pass over it to
    // reach the second one.
    ASSERT_TRUE(Helpers->PurchaseSlot(Reason));
    EXPECT_EQ(Helpers->FindFreeHelper(Reason), -1);
    EXPECT_EQ(Reason, FString(TEXT("Every helper is busy or has no truck assigned.")));
    FAIHelperSlot* Second = Hire();
    EXPECT_EQ(Helpers->FindFreeHelper(Reason), Second->SlotId);
    // A courier run keeps a helper busy just as a round does, but it has a refusal text of its own
    // in StartHelper.
    ASSERT_TRUE(Helpers->SetCourierRun(Second->SlotId, true, TEXT("Delivering bricks")));
    EXPECT_EQ(Second->TaskText, FString(TEXT("Delivering bricks")));
    EXPECT_EQ(Helpers->FindFreeHelper(Reason), -1);
    EXPECT_FALSE(Helpers->StartHelper(Second->SlotId, Reason));
    EXPECT_EQ(Reason, FString(TEXT("That helper is out on a delivery.")));
    // Ending the run with an empty text puts the usual parked text back, and the helper can be
    // chosen again.
    ASSERT_TRUE(Helpers->SetCourierRun(Second->SlotId, false, FString()));
    EXPECT_EQ(Second->TaskText, FString(TEXT("Parked at the yard")));
}

TEST_F(AIHelperTest, RegionsAreChosenFromTheUnlockedOnes)
{
    FAIHelperSlot* Slot = Hire();
    EXPECT_EQ(Slot->RegionId, FName(TEXT("StarterTown"))) << "the yard's region at hiring";
    TArray<FName> Regions;
    Helpers->GetAvailableRegions(Regions);
    EXPECT_TRUE(Regions.Contains(FName(TEXT("StarterTown"))));
    EXPECT_FALSE(Regions.Contains(FName(TEXT("UrbanDecayDistrict"))));
    FString Reason;
    // An unknown region is reported as such, apart from one that exists but is locked. The locked
    // message uses the region's display name and not its id.
    EXPECT_FALSE(Helpers->SetHelperRegion(Slot->SlotId, FName(TEXT("Nowhere")), Reason));
    EXPECT_EQ(Reason, FString(TEXT("Unknown region.")));
    EXPECT_FALSE(Helpers->SetHelperRegion(Slot->SlotId, FName(TEXT("UrbanDecayDistrict")), Reason));
    EXPECT_EQ(Reason, FString(TEXT("Urban Decay District is still locked -- unlock it on the Regions screen first.")));
    ASSERT_TRUE(Helpers->StartHelper(Slot->SlotId, Reason)) << *Reason;
    // Refused even though this is the region the helper already has: being out is enough, whatever
    // the region asked for.
    EXPECT_FALSE(Helpers->SetHelperRegion(Slot->SlotId, FName(TEXT("StarterTown")), Reason));
    EXPECT_EQ(Reason, FString(TEXT("Change a helper's region while it is parked in the yard.")));
    EXPECT_EQ(Slot->RegionId, FName(TEXT("StarterTown")));
}

// ---- Saving and loading ----

TEST_F(AIHelperTest, AHelperOutAtSaveTimeLoadsParkedWithTheLastSavedTotals)
{
    SpawnItem(YardAt + FVector(3000, 0, 0), 40.f);
    FAIHelperSlot* Slot = HireAndStart();
    ASSERT_TRUE(Play.StepUntil([&] { return Slot->Cargo.Num() > 0; }, 400));
    // The activation fee alone makes this greater than zero, which gives the comparison with the
    // loaded totals something to show.
    EXPECT_GT(Slot->LifetimeCosts, 0.f);
    const FGuid Truck = Slot->VehicleId;
    FString Reason;
    // The rename also writes the save, and no step follows it. So it fixes the name and the totals
    // that the second game instance reads, and the costs can be compared for equality.
    Helpers->RenameHelper(Slot->SlotId, TEXT("Sam Saved"), Reason);

    // A second game instance beside the first, reading the same Saved folder. Slot still belongs
    // to the first one and stays usable for the comparisons.
    FPlayTest Reloaded;
    UAIHelperSubsystem* Loaded = Reloaded.GameInstance()->GetSubsystem<UAIHelperSubsystem>();
    ASSERT_EQ(Loaded->Slots.Num(), 1);
    const FAIHelperSlot& Back = Loaded->Slots[0];
    EXPECT_EQ(Back.Phase, EAIHelperPhase::Inactive);
    EXPECT_EQ(Back.TaskText, FString(TEXT("Parked at the yard")));
    EXPECT_TRUE(Back.Cargo.IsEmpty());
    EXPECT_EQ(Back.DriverName, FString(TEXT("Sam Saved")));
    EXPECT_EQ(Back.VehicleId, Truck) << "an empty fleet at start takes no truck away";
    EXPECT_FLOAT_EQ(Back.LifetimeCosts, Slot->LifetimeCosts) << "the totals of the last save";
    // Numbering goes on after the saved slot, so the next hire cannot get an id that is already
    // taken.
    EXPECT_EQ(Loaded->NextSlotId, 2);
}

// ---- Trucks and capacities ----

TEST_F(AIHelperTest, EligibleTrucksLeaveOutHaulersWinterVehiclesAndOtherHelpersTrucks)
{
    // Ids are kept here and not the pointer from Hire, because the purchase two lines on may move
    // the slots.
    const int32 FirstId = Hire()->SlotId;
    const FGuid FirstTruck = Helpers->FindSlot(FirstId)->VehicleId;
    FString Reason;
    ASSERT_TRUE(Helpers->PurchaseSlot(Reason));
    const int32 SecondId = Helpers->Slots.Last().SlotId;
    const FGuid Gritter = AddTruck(EVehicleType::Gritter);
    const FGuid Plough = AddTruck(EVehicleType::SnowPlough);
    const FGuid Hauler = AddTruck(EVehicleType::LargeContainerHauler);
    const FGuid Free = AddTruck();
    const FGuid Driven = AddTruck();
    // The truck the player drives is ruled out by ActiveVehicleId although its status is still
    // Stored.
    Fleet->ActiveVehicleId = Driven;
    Truck(AddTruck()).bParkedAtMechanic = true;
    // A damage of 0.999 is enough to shut a truck out; it does not have to reach a full 1.
    // AddTruck finishes before Truck looks up the id, so the reference points into the array as it
    // is after growing.
    Truck(AddTruck()).Damage.Major = 0.999f;

    TArray<FFleetVehicleData> Trucks;
    Helpers->GetEligibleTrucks(SecondId, Trucks);
    // Eight trucks are in the fleet and seven are ruled out: another helper's truck, the gritter,
    // the plough, the hauler, the driven one, the one at the mechanic and the damaged one.
    ASSERT_EQ(Trucks.Num(), 1);
    EXPECT_EQ(Trucks[0].VehicleId, Free);
    EXPECT_FALSE(Helpers->AssignTruck(SecondId, FirstTruck, Reason));
    EXPECT_EQ(
        Reason,
        FString(TEXT("That truck isn't available -- it must be parked in the Truck Yard and not assigned elsewhere.")));

    // The own truck stays eligible while it is out; a winter vehicle never is, not even as the own one.
    Truck(FirstTruck).Status = EVehicleStatus::Deployed;
    Helpers->GetEligibleTrucks(FirstId, Trucks);
    EXPECT_TRUE(Trucks.ContainsByPredicate([&](const FFleetVehicleData& V) { return V.VehicleId == FirstTruck; }));
    for (const FGuid& Winter : {Gritter, Plough, Hauler})
    {
        // Written directly, because AssignTruck turns away trucks that are not eligible and the
        // case could not be set up through it.
        Helpers->FindSlot(SecondId)->VehicleId = Winter;
        Helpers->GetEligibleTrucks(SecondId, Trucks);
        EXPECT_FALSE(Trucks.ContainsByPredicate([&](const FFleetVehicleData& V) { return V.VehicleId == Winter; }));
    }
}

TEST_F(AIHelperTest, AssigningAnotherTruckEmptiesTheCargoAndTheFleetTakesTrucksBack)
{
    FAIHelperSlot* Slot = Hire();
    const FGuid Own = Slot->VehicleId;
    // The third number is the load's sell value.
    Slot->Cargo.Add({EWasteType::MixedWaste, 40.f, 4.f, 0.f});
    FString Reason;
    // Assigning the truck it already has must not count as a change of truck, or choosing the same
    // one again would throw the load away.
    ASSERT_TRUE(Helpers->AssignTruck(Slot->SlotId, Own, Reason));
    EXPECT_EQ(Slot->Cargo.Num(), 1) << "the same truck keeps its load";
    const FGuid Other = AddTruck();
    ASSERT_TRUE(Helpers->AssignTruck(Slot->SlotId, Other, Reason));
    EXPECT_TRUE(Slot->Cargo.IsEmpty());

    // The player takes the helper's parked truck: the next fleet change takes it from the helper.
    int32 Changes = 0;
    Helpers->OnSlotsChanged.AddLambda([&] { ++Changes; });
    Truck(Other).Status = EVehicleStatus::Active;
    // AddTruck and the line above change the fleet silently, so the broadcast is what makes the
    // helpers look at their trucks again.
    Fleet->OnFleetChanged.Broadcast();
    EXPECT_FALSE(Slot->VehicleId.IsValid());
    EXPECT_TRUE(Slot->VehicleName.IsEmpty());
    // One fleet change gives one notice to the listeners.
    EXPECT_EQ(Changes, 1);

    // With no vehicle in the fleet at all nothing is taken away.
    Slot->VehicleId = Own;
    // Own is then no longer in the fleet, yet it must be kept: an empty list is taken as a fleet
    // that has not been loaded, not as trucks that were sold. Otherwise loading the slots before
    // the fleet would strip every helper.
    Fleet->Vehicles.Empty();
    Helpers->HandleFleetChanged();
    EXPECT_EQ(Slot->VehicleId, Own);
}

TEST_F(AIHelperTest, CapacitiesComeFromTheTruckClassWithPoolsAndFallbacks)
{
    // No truck-upgrade component on the class: 100 kg of MixedWaste and of Recycling.
    FAIHelperSlot* Slot = Hire();
    EXPECT_EQ(Slot->CapacityByType.Num(), 2);
    EXPECT_FLOAT_EQ(Slot->CapacityByType.FindRef(EWasteType::MixedWaste), 100.f);
    EXPECT_FLOAT_EQ(Slot->CapacityByType.FindRef(EWasteType::Recycling), 100.f);
    // Without a pool the capacities are simply added: 100 + 100.
    EXPECT_FLOAT_EQ(UAIHelperSubsystem::GetTotalCapacityKg(*Slot), 200.f);
    TArray<EWasteType> Types;
    Helpers->GetCarryableWasteTypes(Slot->SlotId, Types);
    EXPECT_EQ(Types, TArray<EWasteType>({EWasteType::MixedWaste, EWasteType::Recycling}));

    // A shared pool: loading one pooled type lowers the room of every pooled type, not the others.
    FAIHelperSlot Pooled;
    Pooled.CapacityByType = {
        {EWasteType::MixedWaste, 1000.f}, {EWasteType::Recycling, 1000.f}, {EWasteType::Glass, 200.f}};
    Pooled.PooledTypes = {EWasteType::MixedWaste, EWasteType::Recycling};
    // Pooled types share this one limit; their own entries in the table do not add up on top of
    // it.
    Pooled.PoolCapacityKg = 1000.f;
    Pooled.Cargo.Add({EWasteType::MixedWaste, 300.f, 0.f, 0.f});
    // The pool counts once and Glass separately: 1000 + 200 = 1200. Adding the table entries would
    // give 2200.
    EXPECT_FLOAT_EQ(UAIHelperSubsystem::GetTotalCapacityKg(Pooled), 1200.f);
    // The 300 kg on board is MixedWaste, but it uses the shared pool, so Recycling drops to 1000 -
    // 300 = 700 too. Glass keeps its 200, and Metal, which has no entry yet, gives 0 instead of an
    // error.
    EXPECT_FLOAT_EQ(UAIHelperSubsystem::GetRemainingCapacityKg(Pooled, EWasteType::Recycling), 700.f);
    EXPECT_FLOAT_EQ(UAIHelperSubsystem::GetRemainingCapacityKg(Pooled, EWasteType::MixedWaste), 700.f);
    EXPECT_FLOAT_EQ(UAIHelperSubsystem::GetRemainingCapacityKg(Pooled, EWasteType::Glass), 200.f);
    EXPECT_FLOAT_EQ(UAIHelperSubsystem::GetRemainingCapacityKg(Pooled, EWasteType::Metal), 0.f);

    // A sweeper kept to a type it cannot sweep is full from the start.
    Pooled.bSweeper = true;
    EXPECT_FALSE(UAIHelperSubsystem::IsHelperFull(Pooled));
    Pooled.Preference = EAIHelperPreference::OnlyType;
    Pooled.PreferredType = EWasteType::Metal;
    // Room for Metal is added on purpose, so that the helper counts as full because a sweeper
    // can't sweep Metal and not because the capacity is missing.
    Pooled.CapacityByType.Add(EWasteType::Metal, 200.f);
    EXPECT_TRUE(UAIHelperSubsystem::IsHelperFull(Pooled));

    // The real sweeper class: a sweeper that only sweeps.
    FAIHelperSlot* Sweeper = Hire(EVehicleType::RoadSweeper);
    EXPECT_TRUE(Sweeper->bSweeper);
    FString Reason;
    // The preference is checked against what the truck can carry when it is set;
    // StartRefusesInItsOrder shows that starting checks it again.
    EXPECT_FALSE(
        Helpers->SetPreference(Sweeper->SlotId, EAIHelperPreference::OnlyType, EWasteType::RadioactiveWaste, Reason));
    EXPECT_EQ(Reason, FString(TEXT("This truck isn't equipped to carry Radioactive Waste.")));
}

// ---- Sending out ----

TEST_F(AIHelperTest, StartRefusesInItsOrder)
{
    FString Reason;
    EXPECT_FALSE(Helpers->StartHelper(4, Reason));
    EXPECT_EQ(Reason, FString(TEXT("Unknown AI helper.")));
    ASSERT_TRUE(Helpers->PurchaseSlot(Reason));
    EXPECT_FALSE(Helpers->StartHelper(1, Reason));
    EXPECT_EQ(Reason, FString(TEXT("Assign a truck from the Truck Yard first.")));

    // 20 of 100 units of fuel are too few to start. The second case raises the tank to 25, which
    // is enough to get to the next refusal.
    FAIHelperSlot* Slot = Hire(EVehicleType::StarterCollectionTruck, 20.f);
    // Each case changes the state the one before it left behind: it mends the previous obstacle
    // and sets up the next. They cannot be reordered or run singly.
    struct FCase
    {
        TFunction<void()> Arrange;
        const TCHAR* Reason;
    };
    const FCase Cases[] = {
        {[] {}, TEXT("The truck needs fuel first -- refuel it before sending it out.")},
        {[&] {
             Truck(Slot->VehicleId).CurrentFuel = 25.f;
             // One short of the fee of 150, so the limit itself is tested.
             Economy->FundsGBP = 149.f;
         },
         TEXT("Not enough funds for the 150 activation fee.")},
        {[&] {
             Economy->FundsGBP = 1000.f;
             Truck(Slot->VehicleId).Damage.Major = 1.f;
         },
         TEXT("The assigned truck is damaged beyond driving -- it needs repairing at the Mechanic Workshop first.")},
        {[&] {
             Truck(Slot->VehicleId).Damage.Major = 0.f;
             Truck(Slot->VehicleId).Status = EVehicleStatus::Active;
         },
         TEXT("The assigned truck isn't parked in the yard.")},
        {[&] {
             Truck(Slot->VehicleId).Status = EVehicleStatus::Stored;
             // The fallback table holds only MixedWaste and Recycling, so Glass has no capacity.
             // The preference is written directly because SetPreference would refuse it.
             Slot->Preference = EAIHelperPreference::OnlyType;
             Slot->PreferredType = EWasteType::Glass;
         },
         TEXT("This truck isn't equipped to carry Glass.")},
    };
    for (const FCase& Case : Cases)
    {
        Case.Arrange();
        EXPECT_FALSE(Helpers->StartHelper(Slot->SlotId, Reason));
        EXPECT_EQ(Reason, FString(Case.Reason));
        // A refusal must leave the helper parked, with no state changed halfway.
        EXPECT_EQ(Slot->Phase, EAIHelperPhase::Inactive);
    }
    // Clears the last obstacle. The funds are still the 1000 of the third case, so the start
    // leaves 1000 - 150 = 850, which also shows that the refusals charged nothing.
    Slot->Preference = EAIHelperPreference::AllTypes;
    ASSERT_TRUE(Helpers->StartHelper(Slot->SlotId, Reason)) << *Reason;
    EXPECT_EQ(Truck(Slot->VehicleId).Status, EVehicleStatus::Deployed);
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 850.f);
    EXPECT_TRUE(SaidLine(FString::Printf(TEXT("%s heads out with %s."), *Slot->DriverName, *Slot->VehicleName)));
    // The world holds no waste, so the helper goes out and waits.
    EXPECT_EQ(Slot->Phase, EAIHelperPhase::WaitingForWaste);
    EXPECT_FALSE(Helpers->StartHelper(Slot->SlotId, Reason));
    EXPECT_EQ(Reason, FString(TEXT("That helper is already out.")));
}

// ---- A round ----

TEST_F(AIHelperTest, ARoundCollectsUnloadsIsPaidAndParksWithTheFuelItLeftWith)
{
    AWasteBin* Bin = SpawnBin(YardAt + FVector(4000, 0, 0), 60.f);
    AWasteDropOffPointBase* Centre = SpawnCentre(YardAt + FVector(8000, 0, 0));
    UCompanyRecordsSubsystem* Records = Instance->GetSubsystem<UCompanyRecordsSubsystem>();
    // Sums every entry, so the check does not depend on which types or sources the records split
    // the weight into. Taking the difference from KgBefore removes what was there already.
    const auto CollectedKg = [Records] {
        float Kg = 0.f;
        for (const FWasteCollectionStat& Stat : Records->RecordsData.Collection)
            Kg += Stat.WeightKg;
        return Kg;
    };
    const float KgBefore = CollectedKg();
    FAIHelperSlot* Slot = HireAndStart();
    // Kept so that the slot can be looked up afresh after the long wait below.
    const int32 SlotId = Slot->SlotId;
    EXPECT_EQ(Slot->Phase, EAIHelperPhase::DrivingToWaste);
    EXPECT_EQ(Slot->TaskText, FString(TEXT("Heading to collect Mixed Waste")));
    EXPECT_EQ(Slot->DestinationName, FString(TEXT("Mixed Waste bin")));
    AActor* Proxy = Slot->TruckProxy.Get();
    ASSERT_NE(Proxy, nullptr);

    // At 1400 cm/s the 4000 cm to the bin take about three seconds, so the cap of 200 frames, 50
    // seconds, is reached only if something is stuck.
    ASSERT_TRUE(Play.StepUntil([&] { return Slot->Phase == EAIHelperPhase::Collecting; }, 200));
    EXPECT_EQ(Slot->TaskText, FString(TEXT("Loading 60 kg of Mixed Waste")));
    EXPECT_NEAR(Proxy->GetActorLocation().X, Slot->Location.X, 1.0) << "the truck model follows the helper";
    // With the one bin emptied there is nothing left to gather, so the helper leaves for the
    // centre although its truck is not full.
    ASSERT_TRUE(Play.StepUntil([&] { return Slot->Phase == EAIHelperPhase::DrivingToWasteCenter; }, 400));
    EXPECT_NEAR(Slot->GetCargoWeightKg(), 60.f, 0.01f);
    EXPECT_NEAR(CollectedKg() - KgBefore, 60.f, 0.01f) << "the company records count what the helper collected";
    EXPECT_FALSE(Bin->CanBeCollected());
    EXPECT_EQ(Slot->TaskText, FString(TEXT("Taking 60 kg to Tip")));
    ASSERT_TRUE(Play.StepUntil([&] { return Slot->Phase == EAIHelperPhase::Unloading; }, 400));
    EXPECT_EQ(Slot->TaskText, FString(TEXT("Unloading at Tip")));
    // Waits for the end of unloading and not for a particular next phase, since that depends on
    // what else there is to collect.
    ASSERT_TRUE(Play.StepUntil([&] { return Slot->Phase != EAIHelperPhase::Unloading; }, 400));
    EXPECT_NEAR(Centre->CurrentStoredWeight, 60.f, 0.01f);
    EXPECT_GT(Slot->RunEarnings, 0.f);
    EXPECT_TRUE(Slot->Cargo.IsEmpty());

    // Nothing more to collect: after the wait it gives up and drives home.
    ASSERT_TRUE(StepUntilParked(Slot, 2000));
    Slot = Helpers->FindSlot(SlotId);
    EXPECT_TRUE(SaidLine(
        FString::Printf(TEXT("%s is heading back to the yard (nothing left to collect)."), *Slot->DriverName)));
    EXPECT_EQ(Slot->TaskText, FString(TEXT("Parked at the yard")));
    // Parking removes the truck model as well, so none is left standing in the world.
    EXPECT_FALSE(Slot->TruckProxy.IsValid());
    const FFleetVehicleData& Parked = Truck(Slot->VehicleId);
    EXPECT_EQ(Parked.Status, EVehicleStatus::Stored);
    EXPECT_FLOAT_EQ(Parked.CurrentFuel, 100.f) << "the truck comes home with the fuel it left with";
    EXPECT_FLOAT_EQ(Slot->Fuel, 100.f);
    EXPECT_GT(Parked.TotalEarnings, 0.f);
    EXPECT_TRUE(Fleet->RevenueHistory.ContainsByPredicate([&](const FCompanyRevenue& R) {
        return R.Type == ERevenueType::WasteCollection && R.Description == TEXT("AI helper ") + Slot->DriverName;
    }));
    // Built from the slot's own figures, because the payout belongs to the economy's prices. The
    // test checks how the line is put together, not the amounts; %+.0f prints a sign for a profit
    // too.
    const float Profit = Slot->RunEarnings - Slot->RunOperatingCost - Slot->RunFuelCost;
    const FString Parking =
        FString::Printf(TEXT("%s is back in the yard: earned %.0f, costs %.0f, profit %+.0f."), *Slot->DriverName,
                        Slot->RunEarnings, Slot->RunOperatingCost + Slot->RunFuelCost, Profit);
    EXPECT_TRUE(SaidLine(Parking)) << *Parking;
}

TEST_F(AIHelperTest, BinsArePartlyEmptiedAndItemsMustFitTheRoom)
{
    FAIHelperSlot* Slot = Hire();
    Slot->Cargo.Add({EWasteType::MixedWaste, 50.f, 0.f, 0.f}); // 50 kg of room left
    AWasteBin* Bin = SpawnBin(YardAt + FVector(2000, 0, 0), 80.f);
    ASSERT_TRUE(Helpers->IsHelperTargetEligible(*Slot, Bin));
    // Called directly, without sending the helper out. The bin holds 80 kg and the room is 50, so
    // 50 are taken and 30 stay behind; a bin does not have to fit as a whole.
    EXPECT_NEAR(Helpers->CollectFromTarget(*Slot, Bin), 50.f, 0.01f);
    EXPECT_NEAR(Bin->CurrentFillKg, 30.f, 0.01f) << Bin->MaxCapacityKg << " " << Bin->WeightKg;
    EXPECT_NEAR(Slot->GetCargoWeightKg(), 100.f, 0.01f);

    Slot->Cargo[0].WeightKg = 60.f;
    // Plain items are taken whole or not at all. The room is 100 - 60 = 40 kg: 5 g too much is
    // tolerated, 20 g is not, so rounding errors in the weights don't turn an exact fit away.
    EXPECT_TRUE(Helpers->IsHelperTargetEligible(*Slot, SpawnItem(YardAt, 40.005f)));
    EXPECT_FALSE(Helpers->IsHelperTargetEligible(*Slot, SpawnItem(YardAt, 40.02f)));
    Slot->Cargo[0].WeightKg = 96.f; // under 5 kg of room counts as full
    EXPECT_FALSE(Helpers->IsHelperTargetEligible(*Slot, SpawnItem(YardAt, 1.f)));
    EXPECT_FALSE(Helpers->IsHelperTargetEligible(*Slot, SpawnItem(YardAt, 1.f, EWasteType::Glass)));
}

TEST_F(AIHelperTest, AnItemThatGivesNothingIsSkippedForAMinute)
{
    FAIHelperSlot* Slot = Hire();
    ACollectibleItem* Empty =
        SpawnItem(YardAt + FVector(500, 0, 0), 0.f, EWasteType::MixedWaste, AAIHelperTestEmptyItem::StaticClass());
    ASSERT_TRUE(Helpers->IsHelperTargetEligible(*Slot, Empty));
    // The target is set by hand and the pickup finished directly, which skips the drive and the
    // loading time.
    Slot->Target = Empty;
    Helpers->FinishHelperCollect(*Slot);
    // If an item that gave nothing stayed eligible, the helper would choose it again straight away
    // and never move on.
    EXPECT_FALSE(Helpers->IsHelperTargetEligible(*Slot, Empty));
    // The whole world is stepped so that its clock runs. After 59 seconds the item is still
    // skipped; after 60.5 it is free again, so the minute ends between the two checks.
    Play.StepSeconds(59.0);
    EXPECT_FALSE(Helpers->IsHelperTargetEligible(*Slot, Empty));
    Play.StepSeconds(1.5);
    EXPECT_TRUE(Helpers->IsHelperTargetEligible(*Slot, Empty));
}

TEST_F(AIHelperTest, ASweeperSweepsLitterAroundItsPickupAndLeavesBins)
{
    // A slot that is not in the Slots list; the methods called here take the slot by reference, so
    // a local one serves.
    FAIHelperSlot Sweeper;
    Sweeper.bSweeper = true;
    Sweeper.CapacityByType = {{EWasteType::MixedWaste, 500.f}};
    Sweeper.Location = YardAt;
    AWasteLitter* First = Play.Spawn<AWasteLitter>(YardAt + FVector(1000, 0, 0));
    // The other two pieces lie 590 and 620 cm from the pickup, on either side of the sweeping
    // radius.
    AWasteLitter* Near = Play.Spawn<AWasteLitter>(YardAt + FVector(1000, 590, 0));
    AWasteLitter* Far = Play.Spawn<AWasteLitter>(YardAt + FVector(1000, 620, 0));
    for (AWasteLitter* Litter : {First, Near, Far})
    {
        Litter->Mesh->SetSimulatePhysics(false);
        Litter->WasteType = EWasteType::MixedWaste;
        Litter->WeightKg = 2.f;
    }
    // Well inside the sweeping radius, so if it is left alone that is because it is a bin and not
    // because of the distance.
    AWasteBin* Bin = SpawnBin(YardAt + FVector(1000, 100, 0), 40.f);
    EXPECT_FALSE(Helpers->IsHelperTargetEligible(Sweeper, Bin));
    EXPECT_TRUE(Helpers->IsHelperTargetEligible(Sweeper, First));

    Sweeper.Target = First;
    Helpers->FinishHelperCollect(Sweeper);
    // Two pieces of 2 kg, the target and the near one, make 4 kg.
    EXPECT_NEAR(Sweeper.GetCargoWeightKg(), 4.f, 0.01f);
    EXPECT_TRUE(First->IsActorBeingDestroyed() || !IsValid(First));
    EXPECT_TRUE(Near->IsActorBeingDestroyed() || !IsValid(Near));
    EXPECT_FALSE(Far->IsActorBeingDestroyed());
    EXPECT_TRUE(Bin->CanBeCollected());

    // A truck that is no sweeper never takes litter.
    FAIHelperSlot Truck;
    // Ample room for the type, so the refusal below can only come from the item being litter.
    Truck.CapacityByType = {{EWasteType::MixedWaste, 500.f}};
    EXPECT_FALSE(Helpers->IsHelperTargetEligible(Truck, Far));
}

TEST_F(AIHelperTest, CargoNoCentreTakesSendsTheHelperHomeWithItsLoad)
{
    SpawnCentre(YardAt + FVector(5000, 0, 0), {EWasteType::Glass});
    FAIHelperSlot* Slot = Hire();
    // Both types the truck can carry are filled to their 100 kg, so the helper has no room for
    // waste when it starts and looks for a centre at once.
    Slot->Cargo.Add({EWasteType::MixedWaste, 100.f, 0.f, 0.f});
    Slot->Cargo.Add({EWasteType::Recycling, 100.f, 0.f, 0.f});
    FString Reason;
    ASSERT_TRUE(Helpers->StartHelper(Slot->SlotId, Reason)) << *Reason;
    // The decision falls inside StartHelper, before any step is made.
    EXPECT_EQ(Slot->Phase, EAIHelperPhase::ReturningToYard);
    EXPECT_EQ(Slot->TaskText, FString(TEXT("Returning to the Truck Yard (no waste center accepts the load)")));
    const FString Warning = FString::Printf(
        TEXT("%s can't find a waste center that accepts its load and is going home."), *Slot->DriverName);
    EXPECT_TRUE(
        Messages.ContainsByPredicate([&](const FAIHelperTestMessage& M) { return M.Text == Warning && M.bWarning; }));
    // The helper is already at the yard, so 20 frames, five seconds, are enough to park.
    ASSERT_TRUE(StepUntilParked(Slot, 20));
    EXPECT_EQ(Helpers->FindSlot(1)->TaskText, FString(TEXT("Parked at the yard (still carrying its load)")));
    // The load is neither sold nor lost on parking; it stays on the slot for a later round.
    EXPECT_NEAR(Helpers->FindSlot(1)->GetCargoWeightKg(), 200.f, 0.01f);
}

TEST_F(AIHelperTest, StoppingWaitsForTheJobOrStopsAtOnce)
{
    SpawnBin(YardAt + FVector(3000, 0, 0), 30.f);
    // On the far side of the yard from the bin, so the drive to the centre is long enough to be
    // interrupted.
    SpawnCentre(YardAt + FVector(-6000, 0, 0));
    FAIHelperSlot* Slot = HireAndStart();
    FString Reason;

    // Collecting: the job finishes first.
    ASSERT_TRUE(Play.StepUntil([&] { return Slot->Phase == EAIHelperPhase::Collecting; }, 200));
    // The request succeeds but the phase stays Collecting; the text is what tells the player that
    // the stop is noted.
    ASSERT_TRUE(Helpers->RequestStop(Slot->SlotId, Reason));
    EXPECT_EQ(Slot->TaskText, FString(TEXT("Stopping after this job")));
    ASSERT_TRUE(Play.StepUntil([&] { return Slot->Phase != EAIHelperPhase::Collecting; }, 200));
    EXPECT_EQ(Slot->Phase, EAIHelperPhase::AwaitingStopChoice);
    EXPECT_NEAR(Slot->GetCargoWeightKg(), 30.f, 0.01f);
    EXPECT_EQ(Slot->TaskText, FString(TEXT("Stopped -- waiting for your orders")));
    EXPECT_FALSE(Helpers->RequestStop(Slot->SlotId, Reason));
    EXPECT_EQ(Reason, FString(TEXT("Already stopped -- choose what it should do.")));

    // Back to work, then a stop on the way to the centre is at once; unloading first goes home after it.
    ASSERT_TRUE(Helpers->StartHelper(Slot->SlotId, Reason));
    // Starting again from AwaitingStopChoice goes on with the round. The 30 kg are still on board
    // and the only bin is empty, so the next job is the centre.
    EXPECT_EQ(Slot->Phase, EAIHelperPhase::DrivingToWasteCenter);
    ASSERT_TRUE(Helpers->RequestStop(Slot->SlotId, Reason));
    EXPECT_EQ(Slot->Phase, EAIHelperPhase::AwaitingStopChoice);
    // Unlike an ordinary delivery, this one is followed by the drive home and not by a new search
    // for waste.
    ASSERT_TRUE(Helpers->ChooseStopOption(Slot->SlotId, EAIHelperStopOption::UnloadAtWasteCenter, Reason));
    EXPECT_EQ(Slot->Phase, EAIHelperPhase::DrivingToWasteCenter);
    ASSERT_TRUE(Play.StepUntil([&] { return Slot->Phase == EAIHelperPhase::ReturningToYard; }, 800));
    EXPECT_EQ(Slot->TaskText, FString(TEXT("Returning to the Truck Yard (unloaded)")));
    EXPECT_FALSE(Helpers->RequestStop(Slot->SlotId, Reason));
    EXPECT_EQ(Reason, FString(TEXT("It is already on its way home.")));
    ASSERT_TRUE(StepUntilParked(Slot));
    EXPECT_FALSE(Helpers->RequestStop(1, Reason));
    EXPECT_EQ(Reason, FString(TEXT("That helper isn't out.")));
    EXPECT_FALSE(Helpers->ChooseStopOption(1, EAIHelperStopOption::ReturnImmediately, Reason));
    EXPECT_EQ(Reason, FString(TEXT("That helper isn't waiting on a decision.")));

    // Nothing on the truck: "unload first" goes straight home.
    ASSERT_TRUE(Helpers->StartHelper(1, Reason));
    // The helper is waiting and not loading, so the stop takes effect at once and the choice can
    // follow directly.
    ASSERT_TRUE(Helpers->RequestStop(1, Reason));
    ASSERT_TRUE(Helpers->ChooseStopOption(1, EAIHelperStopOption::UnloadAtWasteCenter, Reason));
    EXPECT_EQ(Helpers->FindSlot(1)->TaskText, FString(TEXT("Returning to the Truck Yard (nothing to unload)")));
}

TEST_F(AIHelperTest, ATargetTheTakenByThePlayerIsReplacedOnTheNextStep)
{
    ACollectibleItem* Near = SpawnItem(YardAt + FVector(3000, 0, 0), 10.f);
    ACollectibleItem* Far = SpawnItem(YardAt + FVector(-5000, 0, 0), 10.f);
    FAIHelperSlot* Slot = HireAndStart();
    // The nearer item wins, 3000 against 5000 cm. They lie in opposite directions, so the change
    // of target below cannot be mistaken for the same trip.
    ASSERT_EQ(Slot->Target.Get(), Near);
    // Takes the item away while the helper is on its way, as the player would.
    Near->Collect();
    Play.Step(1);
    EXPECT_EQ(Slot->Target.Get(), Far);
    EXPECT_EQ(Slot->Phase, EAIHelperPhase::DrivingToWaste);
}

TEST_F(AIHelperTest, TheTickCapsSlowFramesAndFreezesInACoopWorldThatHidesAmbientAI)
{
    // Far enough that the helper is still driving after every Tick below.
    SpawnItem(YardAt + FVector(20000, 0, 0), 10.f);
    FAIHelperSlot* Slot = HireAndStart();
    Settings()->bFollowRoads = false;
    const FVector Start = Slot->Location;
    // Called directly with a long frame. At 1400 cm/s it covers 1400 x 0.25 = 350 cm and not the
    // 2800 cm of two full seconds, so a hitch cannot make a helper jump.
    Helpers->Tick(2.f);
    EXPECT_NEAR(FVector::Dist2D(Slot->Location, Start), 1400.0 * 0.25, 0.5) << "a 2 s frame moves 0.25 s";

    // Acts as a co-op host while the setting that hides ambient AI is still on; both together
    // freeze the helpers.
    Play.World()->SetNetMode(NM_ListenServer);
    const FVector Frozen = Slot->Location;
    Helpers->Tick(0.25f);
    EXPECT_EQ(Slot->Location, Frozen);
    // Same network mode with the setting off: the helper moves again, so hosting alone does not
    // stop it.
    GetMutableDefault<UKPCoopSettings>()->bHideAmbientAI = false;
    Helpers->Tick(0.25f);
    EXPECT_NE(Slot->Location, Frozen);
    // Put back before the world is taken down, so the rest of the test's clean-up runs in the mode
    // it started in.
    Play.World()->SetNetMode(NM_Standalone);
}

TEST_F(AIHelperTest, FuelRunsDownToTheReserveAndAShortTankCannotStart)
{
    // Keeps the helper from giving up the wait, so that fuel is what ends the round.
    Settings()->IdleGiveUpSeconds = 1.0e6f;
    FAIHelperSlot* Slot = HireAndStart();
    ASSERT_EQ(Slot->Phase, EAIHelperPhase::WaitingForWaste);
    // One unit a minute makes the tank easy to count: 100 - 87 = 13 is still above the reserve,
    // and the 88th minute brings it to 12 and sends the helper home.
    Slot->IdleBurnPerMinute = 1.f;
    Slot->Location = YardAt + FVector(1000000, 0, 0); // far enough not to be home within a 60 s step
    // StepHelper is called directly because the cap on long frames sits in Tick; here a whole
    // minute really counts as 60 seconds.
    for (int32 Minute = 1; Minute <= 87; ++Minute)
        Helpers->StepHelper(*Slot, 60.f);
    EXPECT_NEAR(Slot->Fuel, 13.f, 0.01f);
    EXPECT_EQ(Slot->Phase, EAIHelperPhase::WaitingForWaste);
    Helpers->StepHelper(*Slot, 60.f);
    EXPECT_NEAR(Slot->Fuel, 12.f, 0.01f);
    EXPECT_EQ(Slot->TaskText, FString(TEXT("Returning to the Truck Yard (low on fuel)")));
    EXPECT_NEAR(Truck(Slot->VehicleId).CurrentFuel, 12.f, 0.01f) << "the fleet's tank follows the round";
}

// ---- Money ----

TEST_F(AIHelperTest, ATenMinuteRoundWithoutDeliveriesCostsItsFeesAndFuel)
{
    Settings()->IdleGiveUpSeconds = 1.0e6f;
    FAIHelperSlot* Slot = HireAndStart();
    // 2400 steps of 0.25 s are 600 s, the ten minutes the figures below are worked out for.
    for (int32 Step = 0; Step < 2400; ++Step)
        Helpers->StepHelper(*Slot, 0.25f);
    // Turning home and parking by hand skips the drive, which would add running time and fuel to
    // the figures.
    Helpers->ReturnHelperToYard(*Slot, TEXT("returning immediately"));
    Helpers->ParkHelper(*Slot);
    // The activation fee of 150 plus ten minutes at 12 a minute.
    EXPECT_NEAR(Slot->RunOperatingCost, 150.f + 120.f, 0.05f);
    EXPECT_NEAR(Slot->RunFuelCost, 10.f * 0.1f * 2.f, 0.05f) << "idle burn for ten minutes at 2 a litre";
    // The two agree because this is the helper's first round; later rounds add to the lifetime
    // total.
    EXPECT_NEAR(Slot->LifetimeCosts, Slot->RunOperatingCost + Slot->RunFuelCost, 0.01f);
    // A round that ends in a loss is reported as a warning. The costs are 150 + 120 + 2 = 272.
    EXPECT_TRUE(Messages.Last().bWarning);
    EXPECT_EQ(Messages.Last().Text,
              FString::Printf(TEXT("%s is back in the yard: earned 0, costs 272, profit -272."), *Slot->DriverName));
}

TEST_F(AIHelperTest, TheRunningFeeIsChargedInStepsAndTheRestAtParking)
{
    Settings()->IdleGiveUpSeconds = 1.0e6f;
    FAIHelperSlot* Slot = Hire();
    // A single-precision number near 1,000,000 moves in steps of 0.0625 and would swallow part of
    // a small charge; near 10,000 the steps are about 0.001. It is set after hiring, because the
    // slot costs more than this.
    Economy->FundsGBP = 10000.f; // funds small enough for fractions of a credit to show
    FString Reason;
    ASSERT_TRUE(Helpers->StartHelper(Slot->SlotId, Reason)) << *Reason;
    for (int32 Second = 0; Second < 4; ++Second)
        Helpers->StepHelper(*Slot, 1.f);
    // 12 a minute is 0.2 a second, so four seconds leave 0.8 pending. The fifth makes it a full 1,
    // which is booked and clears the pending amount; 150 becomes 151.
    EXPECT_NEAR(Slot->PendingRunningFee, 0.8f, 0.001f);
    EXPECT_FLOAT_EQ(Slot->RunOperatingCost, 150.f);
    Helpers->StepHelper(*Slot, 1.f);
    EXPECT_NEAR(Slot->RunOperatingCost, 151.f, 0.001f);
    EXPECT_FLOAT_EQ(Slot->PendingRunningFee, 0.f);
    // Two more seconds gather 0.4, too little for a charge while driving. Parking has to book it,
    // or the end of each round would go unpaid.
    Helpers->StepHelper(*Slot, 1.f);
    Helpers->StepHelper(*Slot, 1.f);
    Helpers->ReturnHelperToYard(*Slot, TEXT("returning immediately"));
    Helpers->ParkHelper(*Slot);
    EXPECT_NEAR(Slot->RunOperatingCost, 151.4f, 0.001f) << "the last 0.4 at parking";
}

TEST_F(AIHelperTest, WithNoMoneyLeftTheFirstChargeTurnsTheHelperHome)
{
    Settings()->IdleGiveUpSeconds = 1.0e6f;
    FAIHelperSlot* Slot = Hire();
    // Exactly the activation fee: enough to start, and nothing is left for the running fee.
    Economy->FundsGBP = 150.f;
    FString Reason;
    ASSERT_TRUE(Helpers->StartHelper(Slot->SlotId, Reason)) << *Reason;
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 0.f);
    // At 1400 cm/s the helper needs more than one step to get home, so the text can be read before
    // it parks.
    Slot->Location = YardAt + FVector(2000, 0, 0); // not home within a one-second step
    // Five seconds at 0.2 bring the pending fee to 1, the first amount that is charged; with no
    // funds the charge fails and the helper turns back.
    for (int32 Second = 0; Second < 5; ++Second)
        Helpers->StepHelper(*Slot, 1.f);
    EXPECT_EQ(Slot->TaskText, FString(TEXT("Returning to the Truck Yard (out of funds)")));
    EXPECT_FLOAT_EQ(Slot->RunOperatingCost, 150.f) << "the charge found nothing to take";
    // Stops as soon as the helper is parked, so a parked slot is not stepped further.
    for (int32 Second = 0; Second < 5 && Slot->Phase != EAIHelperPhase::Inactive; ++Second)
        Helpers->StepHelper(*Slot, 1.f);
    EXPECT_EQ(Slot->Phase, EAIHelperPhase::Inactive) << "it still parks and settles";
    EXPECT_TRUE(Messages.Last().Text.StartsWith(Slot->DriverName + TEXT(" is back in the yard")));
    // The balance stays at zero: the fee that could not be paid does not become a debt.
    EXPECT_FLOAT_EQ(Economy->GetFunds(), 0.f);
}

TEST_F(AIHelperTest, UnloadingPaysWhatTheCentreBooksAndLeavesWhatDoesNotFit)
{
    AWasteDropOffPointBase* Small = SpawnCentre(YardAt + FVector(2000, 0, 0));
    // Less than the load of 500 kg, so 200 kg have to stay on the truck.
    Small->MaximumCapacity = 300.f;
    AWasteDropOffPointBase* Costly = SpawnCentre(YardAt + FVector(6000, 0, 0));
    // For the remaining 200 kg, 0.2 t, this makes a fee of 2000, far more than the load's value of
    // 20, so the delivery is sure to lose money.
    Costly->DisposalFeePerTon = 10000.f;
    FAIHelperSlot* Slot = Hire();
    Slot->CapacityByType.Add(EWasteType::MixedWaste, 1000.f);
    Slot->Cargo.Add({EWasteType::MixedWaste, 500.f, 50.f, 0.f});
    FString Reason;
    ASSERT_TRUE(Helpers->StartHelper(Slot->SlotId, Reason)) << *Reason;
    Slot->CapacityByType.Add(EWasteType::MixedWaste, 1000.f); // the start refreshed the table
    ASSERT_EQ(Slot->WasteCenter.Get(), Small);
    ASSERT_TRUE(Play.StepUntil([&] { return Slot->Phase == EAIHelperPhase::Unloading; }, 400));
    ASSERT_TRUE(Play.StepUntil([&] { return Slot->Phase != EAIHelperPhase::Unloading; }, 400));
    EXPECT_NEAR(Small->CurrentStoredWeight, 300.f, 0.01f);
    EXPECT_NEAR(Slot->GetCargoWeightKg(), 200.f, 0.01f);
    // The value stays with the weight in proportion: 50 x 200 / 500 = 20.
    EXPECT_NEAR(Slot->Cargo[0].SellValue, 20.f, 0.01f);
    EXPECT_EQ(Slot->WasteCenter.Get(), Costly) << "the rest goes to a centre with room";
    const float Earned = Slot->RunEarnings;

    ASSERT_TRUE(Play.StepUntil([&] { return Slot->Phase == EAIHelperPhase::Unloading; }, 400));
    ASSERT_TRUE(Play.StepUntil([&] { return Slot->Phase != EAIHelperPhase::Unloading; }, 400));
    // The loss is taken off the round's earnings instead of being cut off at zero, so the profit
    // reported at parking includes it.
    EXPECT_LT(Slot->RunEarnings, Earned) << "a delivery that costs more than it earns lowers the earnings";
    EXPECT_TRUE(Fleet->ExpenseHistory.ContainsByPredicate([&](const FCompanyExpense& E) {
        return E.Type == EExpenseType::SiteFee && E.Description == TEXT("AI helper unload fee: ") + Slot->DriverName;
    }));
    EXPECT_TRUE(Messages.ContainsByPredicate([&](const FAIHelperTestMessage& M) {
        return M.Text.StartsWith(Slot->DriverName + TEXT(" unloaded 200 kg: -"));
    }));
}

// ---- Routes and movement ----

class AIHelperRouteTest : public AIHelperTest
{
protected:
    void SpawnRoad(const FVector& Start, const FVector& End)
    {
        AActor* Actor = Play.Spawn<AActor>();
        auto* Spline = NewObject<USplineMeshComponent>(Actor, FName(TEXT("Road")));
        Actor->AddOwnedComponent(Spline);
        // As the root component the spline sets the actor's place; with the actor at the origin,
        // Start and End can be given as world positions.
        Actor->SetRootComponent(Spline);
        Spline->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, AIHelperTestRoadMesh));
        // With both tangents equal to End - Start the curve is a straight line, so distances to
        // the road can be worked out by hand.
        Spline->SetStartAndEnd(Start, End - Start, End, End - Start);
        Spline->RegisterComponent();
        // Marks the network as out of date so that it takes in the new road; a network gathered
        // before this road was spawned would not know it.
        if (URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(Play.World()))
            Roads->bDirty = true;
    }
};

TEST_F(AIHelperRouteTest, TripsFollowTheRoadOnlyWhenItIsWorthIt)
{
    // An L of road from beside the yard east then north.
    SpawnRoad(YardAt + FVector(0, 500, 0), YardAt + FVector(20000, 500, 0));
    // Begins exactly where the first piece ends, so the network can join the two into one road.
    SpawnRoad(YardAt + FVector(20000, 500, 0), YardAt + FVector(20000, 20000, 0));
    FAIHelperSlot Slot;
    Slot.Location = YardAt;

    // A pickup 10 m beyond the road's end needs no last leg; a centre always gets one.
    const FVector Pickup = YardAt + FVector(20000, 21000, 0);
    // The last argument is the reach. The pickup lies 1000 cm past the road's end, inside the
    // 1200, so the route stops on the road more than 500 cm short of it.
    Helpers->PlanHelperRoute(Slot, Pickup, TEXT("pickup"), 1200.f);
    ASSERT_GT(Slot.RoutePoints.Num(), 3);
    EXPECT_GT(FVector::Dist2D(Slot.RoutePoints.Last(), Pickup), 500.0);
    // Point 0 is where the helper stands, so driving begins towards point 1.
    EXPECT_EQ(Slot.RouteIndex, 1);
    EXPECT_TRUE(Slot.bHasDestination);
    // A reach of 0 forces the route to end at the destination itself.
    Helpers->PlanHelperRoute(Slot, Pickup, TEXT("Tip"), 0.f);
    EXPECT_EQ(Slot.RoutePoints.Last(), Pickup);

    // Near the road at both ends, but the detour costs more than the straight line: drive straight.
    const FVector Across = YardAt + FVector(1000, -1500, 0);
    Helpers->PlanHelperRoute(Slot, Across, TEXT("bin"), 0.f);
    // Just the start and the destination. The straight line is the root of 1000² + 1500², about
    // 1803 cm.
    ASSERT_EQ(Slot.RoutePoints.Num(), 2);
    EXPECT_NEAR(Slot.RouteLength, FVector::Dist2D(YardAt, Across), 0.5);

    // Without a road trip at all (bFollowRoads off) a destination within reach is a one-point trip.
    Settings()->bFollowRoads = false;
    Helpers->PlanHelperRoute(Slot, YardAt + FVector(500, 0, 0), TEXT("bin"), 1200.f);
    EXPECT_EQ(Slot.RoutePoints.Num(), 1);
    // The helper is already within reach, so the first call reports arrival without any driving.
    EXPECT_TRUE(Helpers->MoveHelperAlongRoute(Slot, 0.25f, 250.f));
}

TEST_F(AIHelperRouteTest, MovementPassesShortSegmentsAndSlowsWithTheLoad)
{
    FAIHelperSlot Slot;
    Slot.CapacityByType = {{EWasteType::MixedWaste, 200.f}};
    // Three segments of 100 cm and a long one at a right angle to them, so a single step has to
    // cross several points and turn.
    Slot.RoutePoints = {FVector(0, 0, 0), FVector(100, 0, 0), FVector(200, 0, 0), FVector(300, 0, 0),
                        FVector(300, 5000, 0)};
    Slot.RouteIndex = 1;
    Slot.RouteLength = 5300.f;
    Slot.Destination = Slot.RoutePoints.Last();
    // At 1400 cm/s half a second covers 700 cm: 300 over the short segments and 400 up the long
    // one. The end is still more than the arrival distance of 250 away, so the call returns false.
    EXPECT_FALSE(Helpers->MoveHelperAlongRoute(Slot, 0.5f, 250.f));
    // The rest of a step carries over to the next segment. If the helper stopped at each point
    // instead, closely spaced road points would slow it down.
    EXPECT_EQ(Slot.RouteIndex, 4) << "one step passes three short segments";
    EXPECT_NEAR(Slot.Location.Y, 700.0 - 300.0, 0.01);
    EXPECT_NEAR(Slot.RouteTravelled, 700.f, 0.01f);
    EXPECT_NEAR(Slot.Heading, 90.f, 0.01f) << "180 degrees a second for half a second";

    // Half of the 200 kg capacity lowers the speed from 1400 to 1190 cm/s, which is 15 percent.
    Slot.Cargo.Add({EWasteType::MixedWaste, 100.f, 0.f, 0.f});
    const double Before = Slot.Location.Y;
    Helpers->MoveHelperAlongRoute(Slot, 1.f, 250.f);
    EXPECT_NEAR(Slot.Location.Y - Before, 1190.0, 0.01) << "half full: 1190 cm/s";
    // The distance of both steps over the whole route: 1890 / 5300, about 0.36.
    EXPECT_NEAR(Slot.RouteProgress, (700.f + 1190.f) / 5300.f, 0.0001f);
}

TEST_F(AIHelperRouteTest, OnARoadTripTheHelperKeepsToALane)
{
    SpawnRoad(YardAt + FVector(0, 2000, 0), YardAt + FVector(30000, 2000, 0));
    SpawnRoad(YardAt + FVector(30000, 2000, 0), YardAt + FVector(30000, 30000, 0));
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(Play.World());
    SpawnItem(YardAt + FVector(30500, 29000, 0), 10.f);
    FAIHelperSlot* Slot = HireAndStart();
    ASSERT_EQ(Slot->Phase, EAIHelperPhase::DrivingToWaste);
    // Read once, because the route belongs to this one trip and its last index is needed after
    // each step.
    const int32 Points = Slot->RoutePoints.Num();
    ASSERT_GT(Points, 4);
    const float LaneOffset = GetDefault<UTrafficSettings>()->LaneOffsetCm;
    int32 Checked = 0;
    while (Slot->Phase == EAIHelperPhase::DrivingToWaste && Checked < 400)
    {
        Play.Step(1);
        // Leaves out the leg from the yard to the road and the one from the road to the item,
        // where the helper is off the road and the lane rule does not apply.
        if (Slot->RouteIndex < 2 || Slot->RouteIndex >= Points - 1)
            continue;
        FVector Centre;
        ASSERT_TRUE(Roads->FindNearestRoadPoint(Slot->Location, Centre, 5000.f));
        // On its lane: within one lane offset of the lane line, so on its own half of the road.
        EXPECT_LE(FVector::Dist2D(Centre, Slot->Location), 2.0 * LaneOffset) << Checked;
        ++Checked;
    }
    // Makes sure the loop really looked at points on the road; a trip that went straight would
    // otherwise pass without a single check.
    EXPECT_GT(Checked, 20);
}

TEST_F(AIHelperTest, TheTruckModelIsShownOnlyWhenAskedFor)
{
    SpawnItem(YardAt + FVector(5000, 0, 0), 10.f);
    // Turned off before the start, since starting can already spawn the model.
    Settings()->bSpawnVisibleTruck = false;
    FAIHelperSlot* Slot = HireAndStart();
    Play.Step(4);
    EXPECT_FALSE(Slot->TruckProxy.IsValid());
    int32 Proxies = 0;
    for (TActorIterator<AAIHelperTruckProxy> It(Play.World()); It; ++It)
        ++Proxies;
    EXPECT_EQ(Proxies, 0);
    // The setting is read while the helper is out, so the model appears on the next step without a
    // new start.
    Settings()->bSpawnVisibleTruck = true;
    Play.Step(1);
    AAIHelperTruckProxy* Proxy = Cast<AAIHelperTruckProxy>(Slot->TruckProxy.Get());
    ASSERT_NE(Proxy, nullptr);
    // The model neither ticks nor collides: the subsystem moves it with the helper, and it can't
    // push the player or traffic about.
    EXPECT_FALSE(Proxy->IsActorTickEnabled());
    EXPECT_EQ(Proxy->TruckMesh->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
}

TEST_F(AIHelperTest, TheRealTruckClassesDressTheModel)
{
    // SetUp replaces only the starter truck's class, so this type still uses the game's own class
    // with its mesh and capacities.
    FAIHelperSlot* Slot = Hire(EVehicleType::MediumRecyclingTruck);
    SpawnItem(YardAt + FVector(5000, 0, 0), 10.f);
    FString Reason;
    ASSERT_TRUE(Helpers->StartHelper(Slot->SlotId, Reason)) << *Reason;
    AAIHelperTruckProxy* Proxy = Cast<AAIHelperTruckProxy>(Slot->TruckProxy.Get());
    ASSERT_NE(Proxy, nullptr);
    EXPECT_NE(Proxy->TruckMesh->GetStaticMesh(), nullptr);
    EXPECT_GT(Proxy->VehicleParts.Num(), 0) << "wheels and the like from the class";
    // More than the fallback total of 100 + 100, so the capacities come from the class itself.
    EXPECT_GT(UAIHelperSubsystem::GetTotalCapacityKg(*Slot), 200.f);
}

// ---- Console ----

TEST_F(AIHelperTest, TheConsoleCommandsReadTheSlotAndTheirWords)
{
    // Sends the line through the console like typed input, so the parsing of the words is tested
    // along with the commands.
    const auto Run = [this](const TCHAR* Line) { IConsoleManager::Get().ProcessUserConsoleInput(Line, Play.World()); };
    // Has to come before AIHelper.Assign, which is given no truck and takes an eligible one from
    // the fleet.
    AddTruck();
    Run(TEXT("AIHelper.Hire"));
    ASSERT_EQ(Helpers->Slots.Num(), 1);
    Run(TEXT("AIHelper.Assign"));
    FAIHelperSlot* Slot = Helpers->FindSlot(1);
    ASSERT_TRUE(Slot->VehicleId.IsValid()) << "slot 1 without a number";
    Run(TEXT("AIHelper.Only 1 Recycling"));
    EXPECT_EQ(Slot->Preference, EAIHelperPreference::OnlyType);
    EXPECT_EQ(Slot->PreferredType, EWasteType::Recycling);
    Run(TEXT("AIHelper.Only 1 NoSuchType"));
    Run(TEXT("AIHelper.Only 1"));
    EXPECT_EQ(Slot->PreferredType, EWasteType::Recycling) << "an unknown name or a missing one changes nothing";
    Run(TEXT("AIHelper.Only 1 ALL"));
    // The word is understood in capitals too. Going back to all types also resets the preferred
    // type to MixedWaste, so the old choice does not linger.
    EXPECT_EQ(Slot->Preference, EAIHelperPreference::AllTypes);
    EXPECT_EQ(Slot->PreferredType, EWasteType::MixedWaste);

    Slot->Location = YardAt;
    Run(TEXT("AIHelper.Go 1"));
    EXPECT_EQ(Slot->Phase, EAIHelperPhase::WaitingForWaste);
    Run(TEXT("AIHelper.Stop"));
    EXPECT_EQ(Slot->Phase, EAIHelperPhase::AwaitingStopChoice);
    // The truck is empty, so the unload option leads straight home, as it does when chosen through
    // the subsystem.
    Run(TEXT("AIHelper.Option 1 Unload"));
    EXPECT_EQ(Slot->TaskText, FString(TEXT("Returning to the Truck Yard (nothing to unload)")));
    Run(TEXT("AIHelper.Reset"));
    EXPECT_TRUE(Helpers->Slots.IsEmpty());
}

// ---- Reset ----

TEST_F(AIHelperTest, ResetRemovesEverySlotAndGivesTrucksBack)
{
    SpawnItem(YardAt + FVector(5000, 0, 0), 10.f);
    FAIHelperSlot* Out = HireAndStart();
    // This local name hides the fixture's Truck method, which is why the checks below call it
    // through this.
    const FGuid Truck = Out->VehicleId;
    // Ten frames are 2.5 seconds, at most 3500 of the 5000 cm to the item, so the helper is still
    // under way when the reset comes.
    Play.Step(10);
    ASSERT_TRUE(Out->TruckProxy.IsValid());
    AActor* Proxy = Out->TruckProxy.Get();
    // A second, parked helper, so the reset has to deal with both states. The hire may move the
    // slots, so Out is not used after it.
    Hire();
    int32 Changes = 0;
    Helpers->OnSlotsChanged.AddLambda([&] { ++Changes; });

    Helpers->ResetHelpers();
    EXPECT_TRUE(Helpers->Slots.IsEmpty());
    EXPECT_EQ(Helpers->NextSlotId, 1);
    // One notice for the whole reset, not one for each slot removed.
    EXPECT_EQ(Changes, 1);
    EXPECT_TRUE(Proxy->IsActorBeingDestroyed() || !IsValid(Proxy));
    // The truck that was out is back in the yard with a full tank; if it stayed Deployed, nobody
    // could use it again.
    EXPECT_EQ(this->Truck(Truck).Status, EVehicleStatus::Stored);
    EXPECT_FLOAT_EQ(this->Truck(Truck).CurrentFuel, 100.f);
    TArray<FAIHelperSavedSlot> Saved;
    Instance->GetSubsystem<USorvoSaveSubsystem>()->LoadAIHelperData(Saved);
    // The reset also writes the empty list, so the old helpers don't come back with the next load.
    EXPECT_TRUE(Saved.IsEmpty());
    FString Reason;
    ASSERT_TRUE(Helpers->PurchaseSlot(Reason));
    EXPECT_EQ(Helpers->Slots[0].SlotId, 1);
}
} // namespace
