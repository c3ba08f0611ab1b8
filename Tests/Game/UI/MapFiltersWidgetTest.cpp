// The "MAP FILTERS" screen: category boxes against the hidden mask, the radius text, the route's waste
// types, and that every change is stored at once and saved when the screen closes.
#include <gtest/gtest.h>
#include <cstdlib>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Config/GameUserSettings.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/Class.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Input/Keys.h"
#include "Engine/UI/CheckBox.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/UniformGridSlot.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/UI/HUD/CollectionRouteSubsystem.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Kelpmoor/UI/MinimapFiltersWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Support/PlayTest.h"

namespace {
// Index of the bins' box in CategoryBoxes and also its bit in the hidden mask: 1 << 13 is 8192,
// the mask that the reset is checked against below.
constexpr int32 BinsCategory = 13;

// Each test gets its own saved folder, a fresh settings object and, once Open is called, a running
// play session with the filter screen on top. Settings that the screen should start with have to
// be put into User before Open.
class MapFiltersWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FWidgetInput::Get().Reset();
        const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Kept so that TearDown can put it back: the variable belongs to the whole process and
        // would otherwise stay pointed at this test's folder.
        OldSavedDir = FPlatformMisc::GetEnvironmentVariable("KP_SAVED_DIR");
        // The test's name goes into the path, for example
        // MapFilters_HeadingsAreTheScreensOwnTexts, so no two tests of this fixture share a
        // settings file. Deleting the folder first keeps a file saved by an earlier run from
        // replacing the defaults that the tests count on.
        const FString Dir = FPaths::Combine(FString(TEXT("build/TestSaved")), FString::Printf("MapFilters_%s", Info->name()));
        IFileManager::Get().DeleteDirectory(*Dir, false, true);
        IFileManager::Get().MakeDirectory(*Dir, true);
        // This has to come before FreshSettings, which reads the settings from the folder named
        // here.
        setenv("KP_SAVED_DIR", *Dir, 1);
        User = FreshSettings();
    }
    void TearDown() override
    {
        // The session ends first, while the settings object and the folder it worked with are
        // still in place.
        Play.reset();
        UGameUserSettings::ResetGameUserSettings();
        FConfigCache::Get().Unload(GGameUserSettingsIni);
        // The settings class is a global choice. The base class is put back so that later tests in
        // the same process don't inherit this fixture's.
        UGameUserSettings::SetGameUserSettingsClass(UGameUserSettings::StaticClass());
        FWidgetInput::Get().Reset();
        setenv("KP_SAVED_DIR", *OldSavedDir, 1);
    }

    // The settings as this test's folder holds them.
    static USorvoGameUserSettings* FreshSettings()
    {
        // Both the object and the cached file have to go: with either one left, Get could return
        // values from memory that were not saved. The earlier settings pointer is no longer the
        // live one afterwards, so callers take the returned one.
        UGameUserSettings::ResetGameUserSettings();
        FConfigCache::Get().Unload(GGameUserSettingsIni);
        UGameUserSettings::SetGameUserSettingsClass(USorvoGameUserSettings::StaticClass());
        return USorvoGameUserSettings::Get();
    }

    // What the settings file holds, read into a separate object (the live one is left as it is).
    static USorvoGameUserSettings* FreshSettingsPeek()
    {
        // A plain new object rather than Get, which would return the live settings with the
        // unsaved change in them. The forced load makes it take its values from the file again.
        USorvoGameUserSettings* Peek = NewObject<USorvoGameUserSettings>();
        Peek->LoadSettings(true);
        return Peek;
    }

    // Starts a new session, replacing the one in Play, and pushes the screen through the UI
    // subsystem as the game does. Build fills the level before the screen exists, so what it
    // places can show up in the screen's lists. The result is null if the push gives no such
    // screen, which the tests assert on.
    UMinimapFiltersWidget* Open(TFunction<void(UWorld&)> Build = [](UWorld&) {})
    {
        Play = MakeUnique<FPlayTest>();
        Play->OpenBuiltLevel(MoveTemp(Build));
        UI = Play->GameInstance()->GetSubsystem<USorvoUISubsystem>();
        UI->EnsureRootWidget(Play->PlayerController());
        UMinimapFiltersWidget* Screen = Cast<UMinimapFiltersWidget>(UI->PushScreen(UMinimapFiltersWidget::StaticClass()));
        // One frame lays the widgets out. ClickCentre depends on it, because it aims by the cached
        // geometry.
        Play->Step(1);
        return Screen;
    }
    // Gives the ticks in box order, so that one comparison covers the whole set and also catches a
    // box that changed when it should not have.
    static TArray<bool> Checks(const TArray<UCheckBox*>& Boxes)
    {
        TArray<bool> Out;
        for (const UCheckBox* Box : Boxes) Out.Add(Box->IsChecked());
        return Out;
    }
    // Sends a real click through the input code instead of calling a handler, so the hit test and
    // the binding are covered too. The point is the corner plus half the size: a widget at (100,
    // 40) that is 60 by 20 is clicked at (130, 50). The widget must have been laid out.
    static void ClickCentre(const UWidget* Widget)
    {
        const FGeometry& G = Widget->GetCachedGeometry();
        FWidgetInput::Get().Click(G.GetAbsolutePosition() + G.GetAbsoluteSize() * 0.5);
    }
    // Anything that is not a text block, null included, gives an empty text, so a wrong child
    // fails the comparison instead of crashing the test.
    static FText TextOf(const UWidget* Widget)
    {
        const UCommonTextBlock* Block = Cast<UCommonTextBlock>(Widget);
        return Block ? Block->GetText() : FText::GetEmpty();
    }

    FString OldSavedDir;
    TUniquePtr<FPlayTest> Play;
    // Belongs to the game instance inside Play, so it is not to be used after Play.reset(); Open
    // sets it again.
    USorvoUISubsystem* UI = nullptr;
    // The live settings object, the same one the screen reads and changes. It has to be assigned
    // again whenever FreshSettings runs.
    USorvoGameUserSettings* User = nullptr;
};

TEST_F(MapFiltersWidgetTest, BoxesFollowTheMaskAndTheButtonsLeaveRadiusAndRouteAlone)
{
    // Radius and route litter are moved off their defaults of 150 m and on. A reset that touched
    // them would therefore show in the last three checks.
    User->AreaStatusRadiusMetres = 400.f;
    User->bRouteLitter = false;
    UMinimapFiltersWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);
    ASSERT_EQ(Screen->CategoryBoxes.Num(), 18);
    TArray<bool> Expected;
    Expected.Init(true, 18);
    // With fresh settings the bins are the one category hidden, so their box is the one without a
    // tick.
    Expected[BinsCategory] = false;
    EXPECT_EQ(Checks(Screen->CategoryBoxes), Expected);
    EXPECT_EQ(Screen->AreaRadiusValueText->GetText().ToString(), FString("400 m"));

    ClickCentre(Screen->GetWidgetFromName(FName("ShowAllButton")));
    Expected[BinsCategory] = true;
    EXPECT_EQ(Checks(Screen->CategoryBoxes), Expected);
    // The mask holds the hidden categories, not the shown ones: showing everything means zero.
    EXPECT_EQ(User->MinimapHiddenCategoryMask, 0);

    ClickCentre(Screen->GetWidgetFromName(FName("ResetButton")));
    Expected[BinsCategory] = false;
    EXPECT_EQ(Checks(Screen->CategoryBoxes), Expected);
    // Reset goes back to the default mask, with bit 13 set for the bins, and not to an empty one.
    EXPECT_EQ(User->MinimapHiddenCategoryMask, 8192);
    EXPECT_FLOAT_EQ(User->AreaStatusRadiusMetres, 400.f);
    EXPECT_FALSE(User->bRouteLitter);
    EXPECT_FALSE(Screen->RouteLitterBox->IsChecked());
}

// Compares the namespace and key of each heading as well as its words. A heading with the same
// English words taken from another text entry would still fail.
TEST_F(MapFiltersWidgetTest, HeadingsAreTheScreensOwnTexts)
{
    UMinimapFiltersWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);
    const UPanelWidget* Column = Cast<UPanelWidget>(Screen->GetWidgetFromName(FName("Column")));
    const UPanelWidget* RouteColumn = Cast<UPanelWidget>(Screen->GetWidgetFromName(FName("RouteColumn")));
    ASSERT_NE(Column, nullptr);
    ASSERT_NE(RouteColumn, nullptr);
    // The heading is the first child of its column. A widget put in front of it would make TextOf
    // read the wrong child.
    for (const auto& [Heading, Key] : {TPair<FText, const char*>{TextOf(Column->GetChildAt(0)), "Title"},
                                       TPair<FText, const char*>{TextOf(RouteColumn->GetChildAt(0)), "RouteTitle"}})
    {
        EXPECT_EQ(FTextInspector::GetNamespace(Heading).Get(FString()), FString("MinimapFilters"));
        EXPECT_EQ(FTextInspector::GetKey(Heading).Get(FString()), FString(Key));
    }
    EXPECT_EQ(TextOf(Column->GetChildAt(0)).ToString(), FString("MAP FILTERS"));
    EXPECT_EQ(TextOf(RouteColumn->GetChildAt(0)).ToString(), FString("COLLECTION ROUTE"));
}

// Every line of the screen is drawn whole: the hints and the route options' subtitles wrap in their
// columns instead of ending in an ellipsis.
TEST_F(MapFiltersWidgetTest, NoLineEndsInAnEllipsis)
{
    UMinimapFiltersWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);
    FUIViewport::Get().Paint();
    FUIViewport::Get().Paint();
    // Counts the text elements because the loop alone would also pass on an empty paint, where
    // there is nothing to end in an ellipsis.
    int32 Lines = 0;
    for (const FSlateDrawElement& E : FUIViewport::Get().GetElements().GetElements())
    {
        if (E.Type != ESlateDrawElementType::Text) continue;
        ++Lines;
        EXPECT_FALSE(E.Text.EndsWith(TEXT("…"))) << *E.Text;
    }
    EXPECT_GT(Lines, 40) << "the screen was painted";
}

// A click stores the choice at once; closing the screen writes it to the settings file.
TEST_F(MapFiltersWidgetTest, AToggleIsStoredAtOnceAndSavedOnClose)
{
    struct FCase
    {
        const char* Name;
        FKey CloseKey;
    };
    // Both keys that close the screen have to save, so the whole round is run once for each.
    for (const FCase& Case : {FCase{"N", EKeys::N}, FCase{"Escape", EKeys::Escape}})
    {
        SCOPED_TRACE(Case.Name);
        // The first case leaves a saved file with fuel hidden. It is deleted before the settings
        // are loaded again, or the second case would start from the first one's result.
        IFileManager::Get().Delete(*UGameUserSettings::GetConfigFilePath());
        User = FreshSettings();
        // Set in memory so that the click below surely turns the category off, whatever its
        // default. It is not saved here, so the peek at the file has to find fuel shown by
        // default.
        User->SetMinimapCategoryShown(EMinimapCategory::Fuel, true);
        UMinimapFiltersWidget* Screen = Open();
        ASSERT_NE(Screen, nullptr);
        // The boxes are in the order of the category enum, so the enum's value serves as the
        // index.
        ClickCentre(Screen->CategoryBoxes[int32(EMinimapCategory::Fuel)]);
        EXPECT_FALSE(User->IsMinimapCategoryShown(EMinimapCategory::Fuel));
        ClickCentre(Screen->RouteScrapBox);
        EXPECT_FALSE(User->bRouteScrap);
        // Nothing written yet.
        EXPECT_TRUE(FreshSettingsPeek()->IsMinimapCategoryShown(EMinimapCategory::Fuel));

        // The key goes through the input code, and the frame after it lets the screen finish
        // closing before the menu state is checked.
        FWidgetInput::Get().PressKey(Case.CloseKey);
        Play->Step(1);
        EXPECT_FALSE(UI->IsMenuScreenActive());
        // Drops the live object and the cached file first. Both checks below can then pass only if
        // closing the screen really wrote the choices to disk.
        USorvoGameUserSettings* Saved = FreshSettings();
        EXPECT_FALSE(Saved->IsMinimapCategoryShown(EMinimapCategory::Fuel));
        EXPECT_FALSE(Saved->bRouteScrap);
        // The session ends before the next case deletes the file and replaces the settings object
        // this session was using.
        Play.reset();
    }
}

// The stored radius is kept between 50 and 1000 metres, and the text shows the stored value, not
// the one passed in. From 1000 on it reads in kilometres with one decimal.
TEST_F(MapFiltersWidgetTest, RadiusReadsInMetresBelowAKilometre)
{
    UMinimapFiltersWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);
    struct FCase
    {
        float Value;
        float Stored;
        const char* Shown;
    };
    // 20 is raised to 50 and shown as "50 m"; 4000 is lowered to 1000 and shown as "1.0 km"; 975
    // is in range and stays as it is.
    for (const FCase& Case : {FCase{1000.f, 1000.f, "1.0 km"}, FCase{975.f, 975.f, "975 m"},
                              FCase{20.f, 50.f, "50 m"}, FCase{4000.f, 1000.f, "1.0 km"}})
    {
        SCOPED_TRACE(Case.Value);
        // The handler is called directly, so values outside the allowed range reach it without
        // depending on what the slider can be dragged to.
        Screen->HandleAreaRadiusChanged(Case.Value);
        EXPECT_FLOAT_EQ(User->AreaStatusRadiusMetres, Case.Stored);
        EXPECT_EQ(Screen->AreaRadiusValueText->GetText().ToString(), FString(Case.Shown));
    }
}

// The list is made from the bins standing in the level, each type once and in enum order, so
// neither duplicates nor the order of placing matter. A level without bins falls back to five
// fixed types.
TEST_F(MapFiltersWidgetTest, RouteListsTheLevelsWasteTypesInTypeOrderOrTheFixedFive)
{
    struct FCase
    {
        const char* Name;
        TArray<EWasteType> Placed;
        TArray<EWasteType> Listed;
        // Rows in the grid, which has two columns here: five types need three rows, two types need
        // one.
        int32 Rows;
    };
    const FCase Cases[] = {
        {"empty level", {},
         {EWasteType::MixedWaste, EWasteType::Recycling, EWasteType::FoodWaste, EWasteType::GreenWaste, EWasteType::Glass},
         3},
        {"plastic and glass bins", {EWasteType::Plastic, EWasteType::Glass, EWasteType::Plastic},
         {EWasteType::Glass, EWasteType::Plastic}, 1},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // The bins are spawned while the level is being built, because the screen makes its list
        // when it opens. Plastic is placed twice, and before glass, to show that the list drops
        // repeats and sorts.
        UMinimapFiltersWidget* Screen = Open([&Case](UWorld& World) {
            for (EWasteType Type : Case.Placed)
                World.SpawnActor<AWasteBin>(AWasteBin::StaticClass(), FVector(0, 0, 0), FRotator(0, 0, 0))->WasteType = Type;
        });
        ASSERT_NE(Screen, nullptr);
        EXPECT_EQ(Screen->RouteTypes, Case.Listed);
        ASSERT_EQ(Screen->RouteTypeBoxes.Num(), Case.Listed.Num());
        for (int32 I = 0; I < Screen->RouteTypeBoxes.Num(); ++I)
        {
            const UUniformGridSlot* Slot = Cast<UUniformGridSlot>(Screen->RouteTypeBoxes[I]->Slot);
            ASSERT_NE(Slot, nullptr);
            // The grid fills downwards first. With three rows, index 3 lands in row 0 of column 1,
            // and index 4 in row 1 of column 1.
            EXPECT_EQ(Slot->GetRow(), I % Case.Rows);
            EXPECT_EQ(Slot->GetColumn(), I / Case.Rows);
        }
        Play.reset();
    }
}

// The mask may hold types that the screen doesn't list. The buttons and boxes may change the bits
// of listed types only, or a choice made in another level would be lost.
TEST_F(MapFiltersWidgetTest, BinButtonsTouchOnlyTheListedTypes)
{
    // Metal is not among the five types of an empty level, so its bit stands for a choice the
    // player can't see here. It has to survive every click below.
    const int32 Metal = 1 << int32(EWasteType::Metal);
    const int32 Listed = (1 << int32(EWasteType::MixedWaste)) | (1 << int32(EWasteType::Recycling)) |
                         (1 << int32(EWasteType::FoodWaste)) | (1 << int32(EWasteType::GreenWaste)) |
                         (1 << int32(EWasteType::Glass));
    User->RouteBinWasteTypeMask = Metal | (1 << int32(EWasteType::Glass));
    UMinimapFiltersWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);
    ASSERT_EQ(Screen->RouteTypes.Num(), 5);
    // The boxes follow the order of RouteTypes, where glass comes last, so the last box alone is
    // ticked. The metal bit has no box.
    EXPECT_EQ(Checks(Screen->RouteTypeBoxes), TArray<bool>({false, false, false, false, true}));

    ClickCentre(Screen->GetWidgetFromName(FName("RouteAllButton")));
    EXPECT_EQ(User->RouteBinWasteTypeMask, Metal | Listed);
    EXPECT_EQ(Checks(Screen->RouteTypeBoxes), TArray<bool>({true, true, true, true, true}));

    ClickCentre(Screen->GetWidgetFromName(FName("RouteNoneButton")));
    EXPECT_EQ(User->RouteBinWasteTypeMask, Metal);
    EXPECT_EQ(Checks(Screen->RouteTypeBoxes), TArray<bool>({false, false, false, false, false}));

    // One box by hand: only its bit changes.
    ClickCentre(Screen->RouteTypeBoxes[1]);
    // Index 1 is recycling, the second of the fixed five.
    EXPECT_EQ(User->RouteBinWasteTypeMask, Metal | (1 << int32(EWasteType::Recycling)));
}

// A van that takes only mixed waste: glass is listed but greyed, and "This Vehicle's" picks only what it takes.
TEST_F(MapFiltersWidgetTest, TypesTheVehicleCannotTakeAreGreyedAndThisVehiclesLeavesThemOut)
{
    // Metal has no bin in this level, so it is once more the unlisted bit that must be kept. Glass
    // starts chosen so that the button has something to clear.
    const int32 Metal = 1 << int32(EWasteType::Metal);
    User->RouteBinWasteTypeMask = Metal | (1 << int32(EWasteType::Glass));
    UMinimapFiltersWidget* Screen = Open([](UWorld& World) {
        for (EWasteType Type : {EWasteType::Glass, EWasteType::MixedWaste})
            World.SpawnActor<AWasteBin>(AWasteBin::StaticClass(), FVector(0, 0, 0), FRotator(0, 0, 0))->WasteType = Type;
    });
    ASSERT_NE(Screen, nullptr);
    // The van comes after the screen has opened, when the list already exists. That is why the
    // route part is rebuilt by hand below.
    ASorvoVanPawn* Van = Play->Spawn<ASorvoVanPawn>();
    FWasteTypeCapacity Mixed;
    Mixed.WasteType = EWasteType::MixedWaste;
    Mixed.CapacityKg = 1000.f;
    // The base capacities are replaced before the van is possessed, so that the rebuild finds a
    // vehicle that takes mixed waste and not glass.
    Van->UpgradeComponent->BaseWasteTypeCapacitiesKg = {Mixed};
    Play->PlayerController()->Possess(Van);
    // First the rows for the new vehicle, then the ticks from the settings, and then a frame so
    // that the new widgets have geometry to be clicked on.
    Screen->RebuildRouteTypes();
    Screen->SyncRoute();
    Play->Step(1);

    // Glass was spawned first, yet mixed waste leads: the enum order decides. The indices in the
    // cases below rely on this.
    ASSERT_EQ(Screen->RouteTypes, TArray<EWasteType>({EWasteType::MixedWaste, EWasteType::Glass}));
    struct FCase
    {
        int32 Index;
        const char* Name;
        FLinearColor Colour;
        bool bNotCarriedLine;
    };
    for (const FCase& Case : {FCase{0, "Mixed Waste", FLinearColor(1.f, 1.f, 1.f, 1.f), false},
                              FCase{1, "Glass", FLinearColor(0.6f, 0.6f, 0.6f, 1.f), true}})
    {
        SCOPED_TRACE(Case.Name);
        // Each box holds a horizontal row whose second child is a column of texts: the type's name
        // and, for a type the vehicle can't take, a second line saying so.
        const UHorizontalBox* Row = Cast<UHorizontalBox>(Screen->RouteTypeBoxes[Case.Index]->GetContent());
        ASSERT_NE(Row, nullptr);
        const UVerticalBox* Texts = Cast<UVerticalBox>(Row->GetChildAt(1));
        ASSERT_NE(Texts, nullptr);
        const UCommonTextBlock* Name = Cast<UCommonTextBlock>(Texts->GetChildAt(0));
        ASSERT_NE(Name, nullptr);
        // The expected name comes from the enum's display text, so a renamed type needs no change
        // here. The name in the case just labels the trace.
        EXPECT_EQ(Name->GetText().ToString(), StaticEnum<EWasteType>()->GetDisplayNameTextByValue(
                                                  int64(Screen->RouteTypes[Case.Index])).ToString());
        EXPECT_EQ(Name->ColorAndOpacity.GetSpecifiedColor(), Case.Colour);
        ASSERT_EQ(Texts->GetChildrenCount(), Case.bNotCarriedLine ? 2 : 1);
        if (Case.bNotCarriedLine)
        {
            EXPECT_EQ(TextOf(Texts->GetChildAt(1)).ToString(), FString("not this vehicle"));
        }
    }

    ClickCentre(Screen->GetWidgetFromName(FName("RouteMineButton")));
    EXPECT_EQ(Checks(Screen->RouteTypeBoxes), TArray<bool>({true, false}));
    // Glass is dropped although it was chosen before, mixed waste is added, and the unlisted metal
    // bit stays.
    EXPECT_EQ(User->RouteBinWasteTypeMask, Metal | (1 << int32(EWasteType::MixedWaste)));
    UCollectionRouteSubsystem* Route = UCollectionRouteSubsystem::Get(Play->World());
    ASSERT_NE(Route, nullptr);
    // Changing the types just marks the route as out of date; the check after the switch shows the
    // flag cleared again.
    EXPECT_TRUE(Route->bRouteDirty);

    // The switch goes through the route subsystem, which stores it and reports the stops.
    ClickCentre(Screen->RouteEnabledBox);
    EXPECT_TRUE(User->bCollectionRouteEnabled);
    EXPECT_TRUE(Route->IsRouteEnabled());
    EXPECT_FALSE(Route->bRouteDirty) << "switching on rebuilds at once";
}

// Without a settings object the boxes show the defaults and nothing is stored.
TEST_F(MapFiltersWidgetTest, WithoutSettingsTheDefaultsShowAndChangesGoNowhere)
{
    UMinimapFiltersWidget* Screen = Open();
    ASSERT_NE(Screen, nullptr);
    // The settings are taken away under an open screen. The class is changed before the reset so
    // that the next object made is of the base class, for which USorvoGameUserSettings::Get
    // returns null.
    UGameUserSettings::SetGameUserSettingsClass(UGameUserSettings::StaticClass());
    UGameUserSettings::ResetGameUserSettings();
    ASSERT_EQ(USorvoGameUserSettings::Get(), nullptr);
    Screen->SyncCategories();
    Screen->SyncRoute();
    TArray<bool> AllChecked;
    // The bins are ticked too, unlike with fresh settings: without a settings object there is no
    // hidden mask to apply, so all 18 categories count as shown.
    AllChecked.Init(true, 18);
    EXPECT_EQ(Checks(Screen->CategoryBoxes), AllChecked);
    EXPECT_EQ(Screen->AreaRadiusValueText->GetText().ToString(), FString("150 m"));
    EXPECT_FALSE(Screen->RouteEnabledBox->IsChecked());
    EXPECT_TRUE(Screen->RouteLitterBox->IsChecked());
    EXPECT_TRUE(Screen->RouteScrapBox->IsChecked());
    EXPECT_EQ(Checks(Screen->RouteTypeBoxes), TArray<bool>({true, true, true, true, true}));
    // The handlers and buttons do nothing, and closing saves nothing (no crash either).
    ClickCentre(Screen->CategoryBoxes[0]);
    ClickCentre(Screen->GetWidgetFromName(FName("RouteNoneButton")));
    // The click on the button that clears the types leaves all five ticked, because there is no
    // mask to change.
    EXPECT_EQ(Checks(Screen->RouteTypeBoxes), TArray<bool>({true, true, true, true, true}));
    FWidgetInput::Get().PressKey(EKeys::N);
    Play->Step(1);
    EXPECT_FALSE(UI->IsMenuScreenActive());
}
} // namespace
