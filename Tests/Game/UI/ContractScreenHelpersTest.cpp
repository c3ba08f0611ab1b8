// The contracts board's fit check and texts: the verdict of a vehicle on a contract, the phrase naming the
// vehicles that carry a waste type, the objective, contents and countdown texts and the waste-type icon row.
#include <gtest/gtest.h>

#include "Engine/UI/Border.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/ProgressBar.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/UI/Screens/ContractFitCheck.h"
#include "Kelpmoor/UI/Screens/ContractScreenHelpers.h"
#include "Kelpmoor/UI/Screens/ManagementScreenWidgets.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/WinterServiceComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

// Carries glass and metal only.
class AContractFitGlassVan : public ASorvoVanPawn
{
    KP_CLASS(AContractFitGlassVan, ASorvoVanPawn)

public:
    AContractFitGlassVan()
    {
        // The component comes from the base class, and the capacities are written only if it is
        // there.
        if (UpgradeComponent)
        {
            // Set in the constructor because the phrase tests hand over just the class and never
            // spawn a van, so the values have to be on the class's default object too.
            UpgradeComponent->BaseWasteTypeCapacitiesKg = {{EWasteType::Glass, 500.f}, {EWasteType::Metal, 500.f}};
            UpgradeComponent->bSharedCapacityPool = false;
        }
    }
};
KP_IMPLEMENT_CLASS(AContractFitGlassVan)

// Carries nothing of its own.
class AContractFitEmptyVan : public ASorvoVanPawn
{
    KP_CLASS(AContractFitEmptyVan, ASorvoVanPawn)

public:
    AContractFitEmptyVan()
    {
        if (UpgradeComponent)
        {
            // Drops whatever capacities the base class gave, so that the van fits no waste type
            // until a test looks at upgrades.
            UpgradeComponent->BaseWasteTypeCapacitiesKg.Reset();
            UpgradeComponent->bSharedCapacityPool = false;
        }
    }
};
KP_IMPLEMENT_CLASS(AContractFitEmptyVan)

// No upgrade component, a snow plough's winter kit.
class AContractFitPlough : public ASorvoVanPawn
{
    KP_CLASS(AContractFitPlough, ASorvoVanPawn)

public:
    AContractFitPlough()
    {
        // Clears the inherited pointer, which is what makes ordinary contracts answer NoVehicle
        // and the waste-type mask come out as 0 for this vehicle.
        UpgradeComponent = nullptr;
        Service = CreateDefaultSubobject<UWinterServiceComponent>(FName(TEXT("FitPloughService")));
        Service->Mode = EWinterServiceMode::SnowPlough;
    }
    // Kept so that a test can switch the mode after spawning and see the verdict change.
    UWinterServiceComponent* Service = nullptr;
};
KP_IMPLEMENT_CLASS(AContractFitPlough)

namespace {
// Builds one objective of 10 t for each id, in the order given. The progress texts further down
// count on that 10, and an empty list gives a contract without objectives.
FFactoryContract Contract(std::initializer_list<const TCHAR*> Goods)
{
    FFactoryContract C;
    for (const TCHAR* Id : Goods)
    {
        FContractObjective Objective;
        Objective.CommodityId = FName(Id);
        Objective.RequiredTons = 10.f;
        C.Objectives.Add(Objective);
    }
    return C;
}

class ContractFitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the level is opened, so that the game already starts on the test's own save
        // folder.
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        Glass = Play.Spawn<AContractFitGlassVan>();
        Plough = Play.Spawn<AContractFitPlough>();
        ASSERT_TRUE(Glass && Plough);
        // The verdicts below rest on these two abilities. If the van's setup stops working, the
        // test ends here and not with a puzzling verdict.
        ASSERT_TRUE(Glass->UpgradeComponent->CanCollectWasteType(EWasteType::Glass));
        ASSERT_FALSE(Glass->UpgradeComponent->CanCollectWasteType(EWasteType::FoodWaste));
    }
    FPlayTest Play;
    AContractFitGlassVan* Glass = nullptr;
    AContractFitPlough* Plough = nullptr;
};

// An objective with no waste type behind it, such as grit, can't be judged. Alone it leaves the
// verdict Unknown, but next to glass, which the van carries, it lowers Full to Partial. Food waste
// and textiles are both known and both refused, which gives None.
TEST_F(ContractFitTest, ObjectivesDecideTheVerdictInItsOrder)
{
    const struct
    {
        FFactoryContract Contract;
        EContractFitState Expected;
    } Cases[] = {
        {Contract({}), EContractFitState::Unknown},
        {Contract({TEXT("Waste.Glass")}), EContractFitState::Full},
        {Contract({TEXT("Waste.Glass"), TEXT("Winter.Grit.A1")}), EContractFitState::Partial},
        {Contract({TEXT("Waste.Glass"), TEXT("Waste.FoodWaste")}), EContractFitState::Partial},
        {Contract({TEXT("Waste.FoodWaste"), TEXT("Waste.Textiles")}), EContractFitState::None},
        {Contract({TEXT("Winter.Grit.A1")}), EContractFitState::Unknown},
    };
    for (const auto& Case : Cases)
    {
        TArray<FObjectiveFitEntry> Entries;
        EXPECT_EQ(EvaluateVehicleForContract(Play.World(), Case.Contract, Glass, &Entries), Case.Expected)
            << Case.Contract.Objectives.Num();
        // There is one entry for each objective, even for those that can't be judged, so an index
        // into the entries matches an index into the objectives.
        EXPECT_EQ(Entries.Num(), Case.Contract.Objectives.Num());
        // Without a vehicle, or with one that has no upgrade component, nothing can be told.
        EXPECT_EQ(EvaluateVehicleForContract(Play.World(), Case.Contract, nullptr), EContractFitState::NoVehicle);
        TArray<FObjectiveFitEntry> NoneCarried;
        EXPECT_EQ(EvaluateVehicleForContract(Play.World(), Case.Contract, Plough, &NoneCarried), EContractFitState::NoVehicle);
        // The number of entries is left open here; those that are filled in must not claim that
        // the plough can carry the goods.
        for (const FObjectiveFitEntry& Entry : NoneCarried)
            EXPECT_FALSE(Entry.bCanCarry);
    }
    TArray<FObjectiveFitEntry> Entries;
    EvaluateVehicleForContract(Play.World(), Contract({TEXT("Cleanup.Metal")}), Glass, &Entries);
    ASSERT_EQ(Entries.Num(), 1);
    // A cleanup id leads to its waste type just as a waste id does: Cleanup.Metal gives Metal
    // alone.
    EXPECT_EQ(Entries[0].WasteTypes, TArray<EWasteType>({EWasteType::Metal}));
    EXPECT_TRUE(Entries[0].bCanCarry);
}

// For a service contract the vehicle's kind decides and its waste types play no part. The plough
// gets Full though it has no upgrade component, and the glass van gets None where a goods contract
// might have suited it.
TEST_F(ContractFitTest, AServiceContractAsksForItsServiceVehicleOnly)
{
    FFactoryContract Service = Contract({TEXT("Winter.Plough.A1")});
    Service.bIsServiceContract = true;
    Service.RequiredVehicleType = EVehicleType::SnowPlough;
    TArray<FObjectiveFitEntry> Entries;
    EXPECT_EQ(EvaluateVehicleForContract(Play.World(), Service, Plough, &Entries), EContractFitState::Full);
    ASSERT_EQ(Entries.Num(), 1);
    EXPECT_TRUE(Entries[0].bCanCarry);
    EXPECT_TRUE(Entries[0].WasteTypes.IsEmpty());
    EXPECT_EQ(EvaluateVehicleForContract(Play.World(), Service, Glass), EContractFitState::None);
    EXPECT_EQ(EvaluateVehicleForContract(Play.World(), Service, nullptr), EContractFitState::NoVehicle);
    // The verdict follows the component's present mode, not the vehicle's class: the same plough
    // set to gritting no longer answers a ploughing contract.
    Plough->Service->Mode = EWinterServiceMode::Gritter;
    EXPECT_EQ(EvaluateVehicleForContract(Play.World(), Service, Plough), EContractFitState::None);
    // Without objectives a goods contract is Unknown, but a service contract is still judged by
    // its vehicle, so the gritter gets Full.
    Service.Objectives.Reset();
    Service.RequiredVehicleType = EVehicleType::Gritter;
    EXPECT_EQ(EvaluateVehicleForContract(Play.World(), Service, Plough), EContractFitState::Full);
}

TEST_F(ContractFitTest, TheMaskFollowsWhatTheVehicleCollects)
{
    // Each waste type is the bit at its enum value. The 1 is widened to 64 bits before the shift,
    // since shifting a plain int that far would be undefined for values of 32 and up.
    EXPECT_EQ(GetCapableWasteTypeMask(Glass), (uint64(1) << uint8(EWasteType::Glass)) | (uint64(1) << uint8(EWasteType::Metal)));
    EXPECT_EQ(GetCapableWasteTypeMask(Plough), 0u);
    EXPECT_EQ(GetCapableWasteTypeMask(nullptr), 0u);
    EXPECT_EQ(GetCompatibilityBadgeText(EContractFitState::NoVehicle).ToString(), FString(TEXT("?")));
    EXPECT_EQ(GetCompatibilityLabel(EContractFitState::NoVehicle).ToString(), FString(TEXT("Get in a vehicle to check")));
    // A value outside the enum falls back to the NoVehicle label but to the Unknown colour, so the
    // two fallbacks are checked apart.
    EXPECT_EQ(GetCompatibilityLabel(static_cast<EContractFitState>(9)).ToString(), FString(TEXT("Get in a vehicle to check")));
    EXPECT_EQ(GetCompatibilityColor(static_cast<EContractFitState>(9)), GetCompatibilityColor(EContractFitState::Unknown));
}

// The phrases, with the yard's vehicle classes set for each case.
class VehiclePhraseTest : public ::testing::Test
{
protected:
    // The map sits on the settings' default object, which the whole test program shares. It is
    // saved here and put back in TearDown, which runs even after a failed assertion.
    void SetUp() override { Saved = Yard()->VehicleClassByType; }
    void TearDown() override { Yard()->VehicleClassByType = Saved; }
    static UTruckYardSettings* Yard() { return GetMutableDefault<UTruckYardSettings>(); }
    // Glass vans for the first Capable vehicle types, empty vans for the rest.
    static void Fleet(int32 Capable)
    {
        // Goes by index and turns each index into its value, so the fleet follows the order of the
        // enum's entries even if their values had gaps.
        const UEnum* Enum = StaticEnum<EVehicleType>();
        Yard()->VehicleClassByType.Reset();
        for (int32 Index = 0; Index < Enum->NumEnums(); ++Index)
            Yard()->VehicleClassByType.Add(static_cast<EVehicleType>(Enum->GetValueByIndex(Index)),
                                           Index < Capable ? AContractFitGlassVan::StaticClass() : AContractFitEmptyVan::StaticClass());
    }
    // Takes the display name from the settings, so the expected phrases follow a renamed vehicle
    // and only their structure is tested.
    static FString Name(EVehicleType Type) { return UTruckYardSettings::GetVehicleTypeDisplayName(Type).ToString(); }
    TMap<EVehicleType, TSubclassOf<ASorvoVanPawn>> Saved;
};

TEST_F(VehiclePhraseTest, ThePhraseNamesTheFewerSide)
{
    // With every type on the glass van no exception is left to name, and the phrase shrinks to two
    // words.
    const int32 Count = StaticEnum<EVehicleType>()->NumEnums();
    Fleet(Count);
    EXPECT_EQ(DescribeVehiclesForWasteType(EWasteType::Glass), FString(TEXT("any vehicle")));
    // The last two entries get the empty van. Two exceptions are shorter to name than all the
    // capable types, so the phrase turns round.
    Fleet(Count - 2);
    EXPECT_EQ(DescribeVehiclesForWasteType(EWasteType::Glass),
              FString::Printf(TEXT("any vehicle except %s / %s"), *Name(EVehicleType::Gritter), *Name(EVehicleType::SnowPlough)));
    // Three capable types are still named in full, with no count after them.
    Fleet(3);
    EXPECT_EQ(DescribeVehiclesForWasteType(EWasteType::Glass),
              FString::Printf(TEXT("%s / %s / %s"), *Name(EVehicleType::StarterCollectionTruck),
                              *Name(EVehicleType::MediumRecyclingTruck), *Name(EVehicleType::RoadSweeper)));
    // Five capable types, many incapable names: three named and the rest counted. The retired hauler has no
    // name of its own and is counted once with the others it shares none with.
    Fleet(5);
    EXPECT_EQ(DescribeVehiclesForWasteType(EWasteType::Glass),
              FString::Printf(TEXT("%s / %s / %s +2 more"), *Name(EVehicleType::StarterCollectionTruck),
                              *Name(EVehicleType::MediumRecyclingTruck), *Name(EVehicleType::RoadSweeper)));
    // A type without a name of its own (the retired hauler) is left out of the names.
    Fleet(0);
    // Adding under an existing key replaces the empty van that Fleet put there. Three types can
    // now carry glass, but two names are expected.
    Yard()->VehicleClassByType.Add(EVehicleType::HazardousWasteVehicle, AContractFitGlassVan::StaticClass());
    Yard()->VehicleClassByType.Add(EVehicleType::HeavyIndustrialHauler, AContractFitGlassVan::StaticClass());
    Yard()->VehicleClassByType.Add(EVehicleType::RetiredContainerHaulageTruck, AContractFitGlassVan::StaticClass());
    EXPECT_EQ(DescribeVehiclesForWasteType(EWasteType::Glass),
              FString::Printf(TEXT("%s / %s"), *Name(EVehicleType::HazardousWasteVehicle), *Name(EVehicleType::HeavyIndustrialHauler)));
}

TEST_F(VehiclePhraseTest, AWasteTypeNoVehicleCarriesNeedsAnUpgradeOrNobody)
{
    Fleet(0);
    // Whether some upgrade opens this waste type depends on the game's upgrade data, so both
    // phrasings are accepted.
    const FString Phrase = DescribeVehiclesForWasteType(EWasteType::RadioactiveWaste);
    EXPECT_TRUE(Phrase == TEXT("no vehicle yet") || Phrase.StartsWith(TEXT("any vehicle with the "))) << *Phrase;
    // With no classes at all there is no vehicle to ask, which must read like a fleet that can't
    // carry the type.
    Yard()->VehicleClassByType.Reset();
    EXPECT_TRUE(DescribeVehiclesForWasteType(EWasteType::Glass) == TEXT("no vehicle yet") ||
                DescribeVehiclesForWasteType(EWasteType::Glass).EndsWith(TEXT(" upgrade")));
}

TEST(ContractTextsTest, ObjectivesContentsAndCountdownsRead)
{
    // Seconds are rounded to the nearest before they are split: 59.4 gives 59, while 59.5 gives 60
    // and so 01:00. Negative time stops at zero. Minutes run past 59 without an hour part, so 6000
    // s reads 100:00.
    const struct
    {
        float Seconds;
        const TCHAR* Text;
    } Times[] = {{59.4f, TEXT("00:59")}, {59.5f, TEXT("01:00")}, {-3.f, TEXT("00:00")}, {6000.f, TEXT("100:00")}, {0.6f, TEXT("00:01")}};
    for (const auto& Time : Times)
        EXPECT_EQ(FormatCountdown(Time.Seconds).ToString(), FString(Time.Text)) << Time.Seconds;

    // The three ids show how a name is read: the part before the dot is dropped and the words are
    // parted, while PETFlakes, which has no such part, stays as it is.
    FFactoryContract Goods = Contract({TEXT("Waste.GreenWaste"), TEXT("Material.RecycledPlastic"), TEXT("PETFlakes")});
    Goods.Objectives[0].DeliveredTons = 3.f;
    EXPECT_EQ(ObjectiveProgressText(Goods, 0), FString(TEXT("3 / 10 t Green Waste")));
    EXPECT_EQ(ObjectiveProgressText(Goods, 1), FString(TEXT("0 / 10 t Recycled Plastic")));
    EXPECT_EQ(ObjectiveProgressText(Goods, 2), FString(TEXT("0 / 10 t PETFlakes")));
    // Index 3 is one past the last objective and gives an empty text.
    EXPECT_EQ(ObjectiveProgressText(Goods, 3), FString());
    EXPECT_EQ(ObjectiveSummaryText(Goods), FString(TEXT("3 / 10 t Green Waste, 0 / 10 t Recycled Plastic, 0 / 10 t PETFlakes")));
    FFactoryContract Cleanup = Contract({TEXT("Cleanup.Metal")});
    Cleanup.bIsCleanupContract = true;
    // Cleanup amounts are shown in kilograms, so 0.25 t reads as 250 kg, and the goods are not
    // named.
    Cleanup.Objectives[0].RequiredTons = 0.25f;
    EXPECT_EQ(ObjectiveProgressText(Cleanup, 0), FString(TEXT("0 / 250 kg cleared")));
    FFactoryContract Service = Contract({TEXT("Winter.Grit.A1")});
    Service.bIsServiceContract = true;
    // Service progress keeps one decimal and takes its unit from the contract, where the goods
    // above read 0 / 10 t.
    Service.ObjectiveUnit = TEXT("km gritted");
    EXPECT_EQ(ObjectiveProgressText(Service, 0), FString(TEXT("0.0 / 10.0 km gritted")));

    FContainerHaulJob Job;
    // Listed with the lighter load first, so the expected text shows that the loads are sorted by
    // weight, heaviest first.
    Job.Loads = {{EWasteType::Glass, 3200.f, 0.f, 0.f}, {EWasteType::Metal, 5000.f, 0.f, 0.f}};
    EXPECT_EQ(HaulContentsText(Job), FString(TEXT("5.0 t Metal, 3.2 t Glass")));
    // A load of 0 kg is not worth naming. With nothing else listed, the text falls back on the
    // job's total weight and dominant type, 7400 kg becoming 7.4 t.
    Job.Loads = {{EWasteType::Glass, 0.f, 0.f, 0.f}};
    Job.TotalWeightKg = 7400.f;
    Job.DominantType = EWasteType::Cardboard;
    EXPECT_EQ(HaulContentsText(Job), FString(TEXT("7.4 t Cardboard")));

    // Metal stands in two entries but is expected once, in the order first met. Entries that can't
    // be carried count as well, which is how Cardboard gets in.
    const TArray<FObjectiveFitEntry> Entries = {{{EWasteType::Glass, EWasteType::Metal}, true}, {{}, false}, {{EWasteType::Metal, EWasteType::Cardboard}, false}};
    EXPECT_EQ(UnionWasteTypes(Entries), TArray<EWasteType>({EWasteType::Glass, EWasteType::Metal, EWasteType::Cardboard}));
}

TEST(ContractTextsTest, TheIconRowShowsAtMostItsMaximumAndCountsTheRest)
{
    UWidgetTree* Tree = NewObject<UWidgetTree>();
    TArray<EWasteType> Ten;
    for (int32 Index = 0; Index < 10; ++Index)
        Ten.Add(static_cast<EWasteType>(Index));
    UHorizontalBox* Row = MakeWasteTypeIconRow(Tree, Ten, 18.f, 8);
    // Ten types with a maximum of 8 give eight icons and one text for the other two, so nine
    // children, with the text at index 8.
    ASSERT_EQ(Row->GetChildrenCount(), 9);
    const UCommonTextBlock* More = Cast<UCommonTextBlock>(Row->GetChildAt(8));
    ASSERT_NE(More, nullptr);
    EXPECT_EQ(More->GetText().ToString(), FString(TEXT("+2")));
    EXPECT_FLOAT_EQ(More->GetFont().Size, 11.f);
    EXPECT_FLOAT_EQ(Cast<UHorizontalBoxSlot>(More->Slot)->Padding.Left, 2.f);
    const USizeBox* First = Cast<USizeBox>(Row->GetChildAt(0));
    EXPECT_EQ(First->GetToolTipText().ToString(), StaticEnum<EWasteType>()->GetDisplayNameTextByValue(0).ToString());
    EXPECT_FLOAT_EQ(Cast<UHorizontalBoxSlot>(First->Slot)->Padding.Right, 3.f);
    EXPECT_EQ(Cast<UHorizontalBoxSlot>(First->Slot)->VerticalAlignment, VAlign_Center);
    // When the types just reach the maximum, no counter is added: ten icons and nothing more.
    EXPECT_EQ(MakeWasteTypeIconRow(Tree, Ten, 18.f, 10)->GetChildrenCount(), 10);

    // A share below zero is held at 0. The corner radius of 4 is half the height of 8, which
    // rounds the ends fully.
    UProgressBar* Empty = MakeProgressBar(Tree, -0.5f, FLinearColor(0.6f, 1.f, 0.6f, 1.f), 8.f);
    EXPECT_FLOAT_EQ(Empty->GetPercent(), 0.f);
    EXPECT_FLOAT_EQ(Empty->WidgetStyle.FillImage.OutlineSettings.CornerRadii.X, 4.f);
    EXPECT_EQ(GetContractTierText(EContractTier::Major).ToString(), FString(TEXT("MAJOR")));
    // The colour goes by the unrounded seconds: 59.6 is still red though its text would read
    // 01:00. The limits belong to the calmer side, so 60 is already amber and 300 already green.
    EXPECT_EQ(GetCountdownColor(59.6f), FLinearColor(1.f, 0.2f, 0.2f, 1.f));
    EXPECT_EQ(GetCountdownColor(60.f), FLinearColor(1.f, 0.75f, 0.1f, 1.f));
    EXPECT_EQ(GetCountdownColor(300.f), FLinearColor(0.6f, 1.f, 0.6f, 1.f));
}
} // namespace
