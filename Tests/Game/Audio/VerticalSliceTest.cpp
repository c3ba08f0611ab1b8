// The demo build: its region on the demo map, its prices and starting money, and the closing screen the
// first sweeping step on the pile that blocks the next region opens, once, pausing the game.
#include <gtest/gtest.h>

#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Audio/DialogueSettings.h"
#include "Kelpmoor/Audio/VerticalSliceSettings.h"
#include "Kelpmoor/Audio/VerticalSliceSubsystem.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/UI/Screens/VerticalSliceEndWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Support/PlayTest.h"

namespace {
// The demo switched on (and off again) for one test.
struct FDemoOn
{
    // The settings are the class default object, one instance shared by every test in the process,
    // so the flag is set for a scope and not for good. The destructor always writes false and does
    // not put back an earlier value, so nested instances would switch the demo off at the end of
    // the inner one.
    explicit FDemoOn(bool bOn = true) { GetMutableDefault<UVerticalSliceSettings>()->bVerticalSlice = bOn; }
    ~FDemoOn() { GetMutableDefault<UVerticalSliceSettings>()->bVerticalSlice = false; }
};

// Null stands for several cases: no root widget, an empty modal stack, or another kind of screen
// on top of it.
UVerticalSliceEndWidget* EndScreen(FPlayTest& Play)
{
    const USorvoUIRootWidget* Root = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>()->GetRootWidget();
    return Root ? Cast<UVerticalSliceEndWidget>(Root->ModalStack->GetActiveWidget()) : nullptr;
}

// Keeps the column's order and skips children that are not text blocks, such as the buttons. A
// missing column gives an empty array, so callers see a wrong count and not a crash.
TArray<FString> ColumnTexts(UVerticalSliceEndWidget* Screen)
{
    TArray<FString> Texts;
    const UVerticalBox* Column = Cast<UVerticalBox>(Screen->WidgetTree->FindWidget(FName(TEXT("Column"))));
    for (int32 I = 0; Column && I < Column->GetChildrenCount(); ++I)
        if (const UTextBlock* Text = Cast<UTextBlock>(Column->GetChildAt(I))) Texts.Add(Text->GetText().ToString());
    return Texts;
}
} // namespace

TEST(VerticalSlice, TheFirstSweepingStepOpensTheClosingScreenOnceAndKeepDrivingCloses)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    UVerticalSliceSubsystem* Slice = Play.GameInstance()->GetSubsystem<UVerticalSliceSubsystem>();
    UVerticalSliceSubsystem::NotifyBlockerPileSwept(Play.World());
    // The demo is off here, so this call must neither open the screen nor use up its single
    // showing; the same call inside the block below still has to work.
    EXPECT_EQ(EndScreen(Play), nullptr) << "not a demo";
    {
        // The block's closing brace switches the demo off again, which the console check at the
        // end of the test relies on.
        FDemoOn Demo;
        UVerticalSliceSubsystem::NotifyBlockerPileSwept(Play.World());
        UVerticalSliceEndWidget* Screen = EndScreen(Play);
        ASSERT_NE(Screen, nullptr);
        EXPECT_TRUE(Slice->bEndShown);
        EXPECT_TRUE(Play.World()->IsPaused());
        const TArray<FString> Texts = ColumnTexts(Screen);
        // Fatal, because the next two checks index the array.
        ASSERT_EQ(Texts.Num(), 2) << "no link line: the buttons follow the body";
        EXPECT_EQ(Texts[0], FString(TEXT("THANKS FOR PLAYING!")));
        EXPECT_TRUE(Texts[1].StartsWith(TEXT("You've swept your way to the edge of Starter Town.\n\nBeyond that pile")));
        Screen->HandleKeepDriving();
        EXPECT_EQ(EndScreen(Play), nullptr);
        EXPECT_FALSE(Play.World()->IsPaused()) << "the game runs on";
        UVerticalSliceSubsystem::NotifyBlockerPileSwept(Play.World());
        EXPECT_EQ(EndScreen(Play), nullptr) << "later steps do nothing";
    }
    // Off, Demo.ShowEnd still shows it.
    UVerticalSliceSubsystem::ConsoleShowEnd(Play.World());
    // The demo is off and the screen has already had its one showing, so the command has to get
    // past both conditions that stop a sweeping step.
    EXPECT_NE(EndScreen(Play), nullptr);
}

TEST(VerticalSlice, WithoutARootTheScreenIsNotMarkedShownAndTheNextStepTriesAgain)
{
    UseOwnSavedDir();
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    FDemoOn Demo;
    UVerticalSliceSubsystem* Slice = Play.GameInstance()->GetSubsystem<UVerticalSliceSubsystem>();
    UVerticalSliceSubsystem::NotifyBlockerPileSwept(Play.World());
    // Marking it shown without a screen would make the second notification below do nothing, and
    // the player would never see it.
    EXPECT_FALSE(Slice->bEndShown) << "no root widget yet: nothing opened";

    // With a root, the next step opens it; a link line is its third text.
    Play.GameInstance()->GetSubsystem<USorvoUISubsystem>()->EnsureRootWidget(Play.PlayerController());
    // The link line is needed only while the screen is being built. It is cleared right after the
    // notification, before any fatal check can leave the test and carry the text over into others.
    GetMutableDefault<UVerticalSliceSettings>()->EndLinkLine = FText::AsCultureInvariant(TEXT("kelpmoor.example"));
    UVerticalSliceSubsystem::NotifyBlockerPileSwept(Play.World());
    GetMutableDefault<UVerticalSliceSettings>()->EndLinkLine = FText::GetEmpty();
    EXPECT_TRUE(Slice->bEndShown);
    UVerticalSliceEndWidget* Screen = EndScreen(Play);
    ASSERT_NE(Screen, nullptr);
    EXPECT_EQ(ColumnTexts(Screen).Num(), 3);
}

TEST(VerticalSlice, TheDemoOverridesItsMapPriceAndStartingMoney)
{
    UseOwnSavedDir();
    URegionSettings* Regions = GetMutableDefault<URegionSettings>();
    // Full copies, not references: starting the game with the demo on writes into these same
    // settings objects, and the copies are what puts them back.
    const TArray<FRegionDefinition> Catalogue = Regions->Regions;
    UTruckYardSettings* Yard = GetMutableDefault<UTruckYardSettings>();
    const TMap<EVehicleType, float> Prices = Yard->BasePurchasePriceByType;
    UDialogueSettings* Dialogue = GetMutableDefault<UDialogueSettings>();
    const float Money = Dialogue->StartingMoney;
    UVerticalSliceSettings* Slice = GetMutableDefault<UVerticalSliceSettings>();
    // Checks the default before the test replaces it; the clean-up below writes the same id back.
    EXPECT_EQ(Slice->DemoRegionId, FName(TEXT("StarterTown")));
    // Flag and overrides must be in place before FPlayTest is constructed, since nothing else runs
    // between its construction and the reads that expect the new values.
    FDemoOn Demo;
    Slice->DemoRegionId = FName(TEXT("UrbanDecayDistrict"));
    Slice->DemoMap = TSoftObjectPtr<UWorld>(FSoftObjectPath(TEXT("/Game/Levels/Demo/L_Demo.L_Demo")));
    Slice->RoadSweeperPrice = 12345.f;
    Slice->StartingMoney = 500.f;
    FString DemoPackage;
    float Sweeper = 0.f, Starting = 0.f;
    {
        FPlayTest Play;
        // The map is set as an object path, L_Demo.L_Demo, while the result is the package alone,
        // without the part after the dot.
        DemoPackage = URegionSettings::GetMapPackageName(*Regions->FindRegion(Slice->DemoRegionId));
        // FindRef gives 0 for a missing key, so a price that was never applied cannot pass for
        // 12345.
        Sweeper = Yard->BasePurchasePriceByType.FindRef(EVehicleType::RoadSweeper);
        Starting = Dialogue->StartingMoney;
    }
    // Everything is put back before the checks, which therefore use only the locals filled while
    // the game ran.
    Slice->DemoMap = nullptr;
    Slice->DemoRegionId = FName(TEXT("StarterTown"));
    Slice->RoadSweeperPrice = 0.f;
    Slice->StartingMoney = 0.f;
    Regions->Regions = Catalogue;
    Yard->BasePurchasePriceByType = Prices;
    Dialogue->StartingMoney = Money;
    EXPECT_EQ(DemoPackage, TEXT("/Game/Levels/Demo/L_Demo"));
    EXPECT_FLOAT_EQ(Sweeper, 12345.f);
    EXPECT_FLOAT_EQ(Starting, 500.f);
}
