// The regional expansion screen on the town's own regions: its cards by state, hovering and selecting,
// the detail's requirements, fee, restoration, recovery and infrastructure, and unlocking from a card,
// with the regions' progress set up as a career would reach it.
#include <gtest/gtest.h>

#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WidgetTree.h"
#include "Engine/UI/WrapBox.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/UI/Screens/FastTravelWidget.h"
#include "Kelpmoor/UI/Screens/RegionMapWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoSelectableCard.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Game/UI/TownScreenTest.h"
#include "Support/PlayTest.h"
#include "Support/WidgetTexts.h"

namespace {
const FName Starter(TEXT("StarterTown"));
const FName Urban(TEXT("UrbanDecayDistrict"));
const FName Industrial(TEXT("IndustrialSector"));

class RegionMapWidgetTest : public FTownScreenTest
{
protected:
    void SetUp() override
    {
        FTownScreenTest::SetUp();
        if (HasFatalFailure()) return;
        Regions = Play.GameInstance()->GetSubsystem<URegionSubsystem>();
        Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        ASSERT_TRUE(UI && Regions && Economy);
        Settings = GetMutableDefault<URegionSettings>();
        SavedRegions = Settings->Regions;
        bSavedGates = Settings->bEnforceFeatureGates;
        Screen = Cast<URegionMapWidget>(UI->PushScreen(URegionMapWidget::StaticClass()));
        ASSERT_NE(Screen, nullptr);
    }
    void TearDown() override
    {
        if (Settings)
        {
            Settings->Regions = SavedRegions;
            Settings->bEnforceFeatureGates = bSavedGates;
        }
    }
    FRegionDefinition& Region(FName Id) { return *const_cast<FRegionDefinition*>(Settings->FindRegion(Id)); }
    USorvoSelectableCard* Card(FName Id) const { return Screen->GetRegionCard(Id); }
    TArray<FString> CardTexts(FName Id) const { return CollectWidgetTexts(Card(Id)); }
    TArray<FString> Detail() const { return CollectWidgetTexts(Screen->DetailBox); }
    FString DetailAll() const { return FString::Join(Detail(), TEXT(" | ")); }
    USorvoMenuButton* CardButton(FName Id, const TCHAR* Name) const
    {
        return Card(Id) ? Card(Id)->WidgetTree->FindWidget<USorvoMenuButton>(FName(Name)) : nullptr;
    }
    FLinearColor DetailColour(const FString& Part) const
    {
        const UTextBlock* Block = FindTextBlockShowing(Screen->DetailBox, Part);
        return Block ? Block->ColorAndOpacity.GetSpecifiedColor() : FLinearColor(0, 0, 0, 0);
    }
    // The tint of the first picture in the card.
    static FLinearColor ImageTint(USorvoSelectableCard* Of)
    {
        TArray<UWidget*> All;
        Of->WidgetTree->GetAllWidgets(All);
        for (UWidget* W : All)
            if (const UImage* Image = Cast<UImage>(W))
                return Image->ColorAndOpacity;
        return FLinearColor(0, 0, 0, 0);
    }
    FString Requirement(FName RegionId, int32 Index) const
    {
        FRegionRequirementProgress Progress;
        Regions->EvaluateRequirement(Settings->FindRegion(RegionId)->Requirements[Index], Progress);
        return Progress.Description;
    }

    URegionSubsystem* Regions = nullptr;
    USorvoEconomySubsystem* Economy = nullptr;
    URegionSettings* Settings = nullptr;
    TArray<FRegionDefinition> SavedRegions;
    bool bSavedGates = true;
    URegionMapWidget* Screen = nullptr;
};

TEST_F(RegionMapWidgetTest, CardsShowWhereThePlayerIsWhatIsLockedAndPreviewOnHover)
{
    EXPECT_EQ(Screen->HereText->GetText().ToString(), FString(TEXT("Lower Tipping")));
    EXPECT_TRUE(Screen->FundsText->GetToolTipText().IsEmpty());
    EXPECT_EQ(Screen->CardsByRegion.Num(), Settings->Regions.Num());
    EXPECT_EQ(Screen->SelectedRegionId, Starter);

    // The current region: its pill and fill, no button.
    EXPECT_TRUE(CardTexts(Starter).Contains(TEXT("YOU ARE HERE")));
    EXPECT_TRUE(Card(Starter)->FillColor.Equals(FLinearColor(0.08f, 0.12f, 0.08f, 0.95f)));
    TArray<UWidget*> Parts;
    Card(Starter)->WidgetTree->GetAllWidgets(Parts);
    EXPECT_FALSE(Parts.ContainsByPredicate([](UWidget* W) { return W->IsA(USorvoMenuButton::StaticClass()); }));
    EXPECT_EQ(Detail()[0], FString(TEXT("1. Lower Tipping"))) << *DetailAll();
    EXPECT_EQ(ImageTint(Card(Starter)), FLinearColor(0.35f, 0.65f, 0.3f, 1.f)) << "the first of the six tints";

    // A locked region: dimmed to 75 %, its picture greyed under a padlock, its requirement bar and fee.
    EXPECT_FLOAT_EQ(Card(Urban)->GetRenderOpacity(), 0.75f);
    EXPECT_EQ(ImageTint(Card(Urban)), FLinearColor(0.38f, 0.38f, 0.4f, 1.f));
    EXPECT_NE(Card(Urban)->WidgetTree->FindWidget(FName(TEXT("Padlock"))), nullptr);
    EXPECT_EQ(Card(Starter)->WidgetTree->FindWidget(FName(TEXT("Padlock"))), nullptr);
    const TArray<FString> Locked = CardTexts(Urban);
    EXPECT_TRUE(Locked.Contains(TEXT("LOCKED")));
    EXPECT_TRUE(Locked.ContainsByPredicate([](const FString& T) { return T.EndsWith(TEXT(" / 4 requirements")); }))
        << *FString::Join(Locked, TEXT(" | "));
    EXPECT_TRUE(Locked.Contains(TEXT("Fee £10,000")));
    EXPECT_TRUE(Locked.Contains(TEXT("Unlocks: Hazardous Waste Operations")));

    // Hovering previews without selecting; leaving brings the selection back; a click selects.
    Card(Urban)->OnCardHoverChanged(Card(Urban), true);
    EXPECT_EQ(Screen->ShownRegionId, Urban);
    EXPECT_EQ(Detail()[0], FString(TEXT("2. Urban Decay District")));
    Card(Urban)->OnCardHoverChanged(Card(Urban), false);
    EXPECT_EQ(Detail()[0], FString(TEXT("1. Lower Tipping")));
    Card(Urban)->OnCardClicked(Card(Urban));
    EXPECT_EQ(Screen->SelectedRegionId, Urban);
    EXPECT_TRUE(Card(Urban)->bSelected);
    EXPECT_FALSE(Card(Starter)->bSelected);

    // A fee of 0 has no fee line, on the card or in the detail; gates off put a tooltip on the funds.
    Region(Urban).UnlockFee = 0.f;
    Settings->bEnforceFeatureGates = false;
    Screen->HandleRegionsChanged();
    EXPECT_FALSE(CardTexts(Urban).ContainsByPredicate([](const FString& T) { return T.StartsWith(TEXT("Fee ")); }));
    EXPECT_FALSE(DetailAll().Contains(TEXT("Opening fee")));
    EXPECT_EQ(Screen->FundsText->GetToolTipText().ToString(), FString(TEXT("Feature gates are OFF (Project Settings).")));
    EXPECT_EQ(Screen->SelectedRegionId, Urban) << "a redraw keeps the selection";

    // A region without a picture: a grey "?" of 85 on its card, locked or not, and no padlock.
    FRegionDefinition Unpictured = Region(Urban);
    Unpictured.RegionId = FName(TEXT("Unpictured"));
    Settings->Regions.Add(Unpictured);
    Screen->HandleRegionsChanged();
    const FName Bare(TEXT("Unpictured"));
    ASSERT_NE(Card(Bare), nullptr);
    EXPECT_EQ(CardTexts(Bare)[0], FString(TEXT("?")));
    EXPECT_FLOAT_EQ(FindTextBlockShowing(Card(Bare), TEXT("?"))->GetFont().Size, 85.f);
    EXPECT_EQ(Card(Bare)->WidgetTree->FindWidget(FName(TEXT("Padlock"))), nullptr);

    // No regions at all: nothing in the grid or the detail.
    Settings->Regions.Reset();
    Screen->HandleRegionsChanged();
    EXPECT_EQ(Screen->CardGrid->GetChildrenCount(), 0);
    EXPECT_EQ(Screen->DetailBox->GetChildrenCount(), 0);
}

TEST_F(RegionMapWidgetTest, TheDetailCountsRequirementsAndAReadyRegionUnlocksFromItsCard)
{
    Screen->SelectRegion(Urban);
    EXPECT_TRUE(Detail().Contains(TEXT("TO UNLOCK")));
    EXPECT_TRUE(Detail().Contains(TEXT("Opening fee: £10,000")));
    // A yes/no requirement has no count; more than its target done shows the target.
    Regions->ForceAddCleanupOperations(7);
    Screen->HandleRegionsChanged();
    EXPECT_TRUE(Detail().Contains(Requirement(Urban, 0))) << *DetailAll();
    EXPECT_TRUE(Detail().Contains(Requirement(Urban, 1) + TEXT("  (3 / 3)"))) << *DetailAll();
    EXPECT_TRUE(Detail().Contains(Requirement(Urban, 3) + TEXT("  (1 / 3)"))) << *DetailAll();

    // Ready but the fee short: the pill, a disabled UNLOCK and the refusal in the alarm colour.
    Region(Urban).Requirements.SetNum(1);
    Region(Urban).Requirements[0].Type = ERegionRequirementType::PlayerLevel;
    Region(Urban).Requirements[0].Count = 1;
    Economy->FundsGBP = 100.f;
    Screen->HandleRegionsChanged();
    ASSERT_EQ(Regions->GetRegionState(Urban), ERegionState::Unlockable);
    EXPECT_TRUE(CardTexts(Urban).Contains(TEXT("READY TO UNLOCK")));
    EXPECT_TRUE(CardTexts(Urban).Contains(TEXT("1 / 1 requirements")));
    ASSERT_NE(CardButton(Urban, TEXT("Unlock")), nullptr);
    EXPECT_FALSE(CardButton(Urban, TEXT("Unlock"))->GetIsEnabled());
    EXPECT_EQ(CollectWidgetTexts(CardButton(Urban, TEXT("Unlock")))[0], FString(TEXT("UNLOCK  (£10,000)")));
    FString Why;
    ASSERT_FALSE(Regions->CanUnlockRegion(Urban, Why));
    EXPECT_EQ(DetailColour(Why), URegionMapWidget::AlarmColour) << *DetailAll();
    EXPECT_FALSE(Card(Urban)->OnCardActivated) << "a card whose button is disabled does nothing on Enter";
    Screen->HandleUnlockClicked(Urban);
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), Why);
    EXPECT_EQ(Screen->StatusText->ColorAndOpacity.GetSpecifiedColor(), URegionMapWidget::StatusWarnColour);

    // With the money: Enter on the card unlocks it, paid for through the funds, and the card redraws open.
    Economy->FundsGBP = 50000.f;
    Screen->HandleRegionsChanged();
    ASSERT_TRUE(Card(Urban)->OnCardActivated);
    Card(Urban)->OnCardActivated(Card(Urban));
    EXPECT_TRUE(Regions->IsRegionUnlocked(Urban));
    EXPECT_LT(Economy->FundsGBP, 45000.f) << "the fee is paid (less what a new region pays back)";
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("Region unlocked.")));
    EXPECT_TRUE(CardTexts(Urban).Contains(TEXT("OPEN"))) << *FString::Join(CardTexts(Urban), TEXT(" | "));
    EXPECT_NE(CardButton(Urban, TEXT("Travel")), nullptr);

    // The regions' own messages land on the status line, warnings in amber.
    Regions->OnRegionMessage.Broadcast(TEXT("Restored: Water Pumping Station"), false);
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), FString(TEXT("Restored: Water Pumping Station")));
    EXPECT_EQ(Screen->StatusText->ColorAndOpacity.GetSpecifiedColor(), URegionMapWidget::StatusOkColour);
    Regions->OnRegionMessage.Broadcast(TEXT("Careful."), true);
    EXPECT_EQ(Screen->StatusText->ColorAndOpacity.GetSpecifiedColor(), URegionMapWidget::StatusWarnColour);

    // The fast-travel button opens the fast-travel screen over the map.
    Screen->HandleFastTravelClicked();
    EXPECT_TRUE(UI->GetRootWidget()->MenuStack->GetActiveWidget()->IsA(UFastTravelWidget::StaticClass()));
    // Closed, the map no longer listens.
    UI->PopScreen();
    UI->PopScreen();
    EXPECT_FALSE(UI->IsMenuScreenActive());
    Regions->OnRegionMessage.Broadcast(TEXT("Not for the map."), false);
    EXPECT_NE(Screen->StatusText->GetText().ToString(), FString(TEXT("Not for the map.")));
}

TEST_F(RegionMapWidgetTest, AnOpenRegionShowsItsRestorationRecoveryAndWhereToFundItsInfrastructure)
{
    Regions->SetRegionUnlocked(Urban, true);
    Regions->SetRegionUnlocked(Industrial, true);
    Screen->SelectRegion(Urban);
    EXPECT_TRUE(Detail().Contains(TEXT("RESTORE URBAN UTILITIES   0 / 2 ONLINE"))) << *DetailAll();
    EXPECT_TRUE(Detail().Contains(TEXT("OFFLINE")));
    EXPECT_TRUE(Detail().Contains(TEXT("A container of pump sets, left out on the district's edge.")));
    // The power station waits for the pumps, or for a project no region knows.
    Regions->StartProjectRepair(FName(TEXT("UD.PowerGrid")), 0.f);
    Screen->HandleRegionsChanged();
    EXPECT_TRUE(Detail().Contains(TEXT("WAITING FOR WATER PUMPING STATION"))) << *DetailAll();
    for (FRegionRestorationProject& Project : Region(Urban).RestorationProjects)
        Project.PrerequisiteProject = FName(TEXT("NoSuchProject"));
    Region(Urban).RestorationGoalTitle = FText::GetEmpty();
    Screen->HandleRegionsChanged();
    EXPECT_TRUE(Detail().Contains(TEXT("WAITING FOR ANOTHER UTILITY"))) << *DetailAll();
    EXPECT_TRUE(Detail().Contains(TEXT("RESTORATION   0 / 2 ONLINE")));

    // Recovery rising to the target, shown only when the target is more than half a point above it.
    Regions->SetProjectRestored(FName(TEXT("UD.WaterMain")), true);
    const float Target = Regions->GetRegionRecoveryTarget(Urban);
    ASSERT_GT(Target, 0.1f);
    Regions->ForceSetRecovery(Urban, Target - 0.1f);
    Screen->HandleRegionsChanged();
    EXPECT_TRUE(Detail().Contains(FString::Printf(TEXT("Rising to %d%%"), int32(Target * 100.f + 0.5f)))) << *DetailAll();
    EXPECT_TRUE(Detail().Contains(TEXT("RESTORATION   1 / 2 ONLINE")));
    Regions->ForceSetRecovery(Urban, Target - 0.004f);
    Screen->HandleRegionsChanged();
    EXPECT_FALSE(DetailAll().Contains(TEXT("Rising to"))) << *DetailAll();

    // Infrastructure elsewhere: its price and where to fund it, no button; in the region: FUND.
    Screen->SelectRegion(Industrial);
    EXPECT_TRUE(Detail().Contains(TEXT("INFRASTRUCTURE")));
    EXPECT_TRUE(Detail().Contains(TEXT("£30,000 - fund it while you're in this region"))) << *DetailAll();
    EXPECT_EQ(Screen->WidgetTree->FindWidget(FName(TEXT("Fund_IS.SteelMill"))), nullptr);
    Regions->SetCurrentRegion(Industrial);
    Economy->FundsGBP = 100.f;
    Screen->HandleRegionsChanged();
    USorvoMenuButton* Fund = Screen->WidgetTree->FindWidget<USorvoMenuButton>(FName(TEXT("Fund_IS.SteelMill")));
    ASSERT_NE(Fund, nullptr) << *DetailAll();
    EXPECT_EQ(CollectWidgetTexts(Fund)[0], FString(TEXT("FUND  (£30,000)")));
    EXPECT_FALSE(Fund->GetIsEnabled());
    FString Why;
    ASSERT_FALSE(Regions->CanFundProject(FName(TEXT("IS.SteelMill")), Why));
    EXPECT_EQ(DetailColour(Why), URegionMapWidget::ReadyColour);
    // Restored: DONE and nothing under it.
    Regions->SetProjectRestored(FName(TEXT("IS.SteelMill")), true);
    Screen->HandleRegionsChanged();
    const TArray<FString> Rows = Detail();
    const int32 At = Rows.IndexOfByPredicate([](const FString& T) { return T.StartsWith(TEXT("Rebuild the Steel Mill")); });
    ASSERT_NE(At, INDEX_NONE) << *DetailAll();
    EXPECT_EQ(Rows[At - 1], FString(TEXT("DONE")));
    EXPECT_TRUE(Rows[At + 1] == TEXT("TO DO")) << *Rows[At + 1];
}
} // namespace
