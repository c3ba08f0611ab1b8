// The vehicle panel's pieces: the capacity panel's choice of bars, the cargo bar, the container bars,
// the gold lids row under the credits and the container bar box kept clear of the minimap.
#include <gtest/gtest.h>

#include "Engine/Framework/PlayerController.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/ProgressBar.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WrapBox.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/UI/HUD/ContainerProgressBarWidget.h"
#include "Kelpmoor/UI/HUD/SorvoCapacityPanelWidget.h"
#include "Kelpmoor/UI/HUD/VehicleHUDWidget.h"
#include "Kelpmoor/UI/HUD/WasteCargoBarWidget.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"
#include "Engine/Core/Math/Box2D.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/PremiumSaveGame.h"
#include "Kelpmoor/Economy/PremiumWalletSubsystem.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Vehicle/ContainerHaulageComponent.h"

#include <cmath>
#include <functional>

namespace
{
// Fixture for the capacity panel and the two bar widgets. It opens an empty built level, spawns
// one van whose holds have known sizes, and creates the panel from its widget blueprint. The panel
// is not yet tied to the van: a test does that with SetActiveVehicle.
class VehiclePanelTest : public ::testing::Test
{
protected:
    // An ASSERT that fails here makes gtest skip the test body, which is why the tests use Van and
    // Panel without checking them again.
    void SetUp() override
    {
        Play.OpenBuiltLevel([](UWorld&) {});
        Van = Play.Spawn<ASorvoVanPawn>(FVector(0, 0, 100));
        ASSERT_NE(Van, nullptr);
        // One step runs before the van's components are touched, so what the van does on its first
        // tick is over before the capacities are replaced.
        Play.Step(1);
        UTruckUpgradeComponent* Upgrades = Van->GetUpgradeComponent();
        ASSERT_NE(Upgrades, nullptr);
        // With a shared pool, loading one type would change the room left for the others. Separate
        // holds let a test work out a bar's percentage from that type's own weight alone.
        Upgrades->bSharedCapacityPool = false;
        Upgrades->BaseWasteTypeCapacitiesKg.Reset();
        // Six types against four bars leave two over, which the choice of bars needs. The list
        // also fixes the order the tests expect the bars in, and 500 kg a hold makes 50 kg read as
        // 10%.
        for (EWasteType Type : {EWasteType::MixedWaste, EWasteType::Glass, EWasteType::Plastic, EWasteType::Cardboard,
                                EWasteType::FoodWaste, EWasteType::Textiles})
        {
            FWasteTypeCapacity Capacity;
            Capacity.WasteType = Type;
            Capacity.CapacityKg = 500.f;
            Upgrades->BaseWasteTypeCapacitiesKg.Add(Capacity);
        }
        UClass* PanelClass = StaticLoadClass(UUserWidget::StaticClass(), nullptr, TEXT("/Game/UI/HUD/WBP_CapacityPanel"));
        ASSERT_NE(PanelClass, nullptr);
        Panel = Cast<USorvoCapacityPanelWidget>(CreateWidget<UUserWidget>(Play.PlayerController(), PanelClass));
        ASSERT_NE(Panel, nullptr);
    }

    // Adds to what the van already carries and does not refresh the panel, so a check right after
    // it also proves that the panel follows the cargo by itself.
    void Load(EWasteType Type, float Kg) { Van->GetCollectionComponent()->AddCargoWeight(Type, Kg); }

    FPlayTest Play;
    // Both pointers stay null until SetUp fills them. The test only borrows the objects and does
    // not delete them.
    ASorvoVanPawn* Van = nullptr;
    USorvoCapacityPanelWidget* Panel = nullptr;
};

using T = EWasteType;

// Covers how the panel shares four bars among six types: loaded types come before empty ones, and
// the bars are then laid out in the types' order, not in the order of loading.
TEST_F(VehiclePanelTest, FourBarsOfSixTypesLoadedTypesFirstAndAFreedBarGoesToAHiddenLoadedType)
{
    Panel->SetActiveVehicle(Van);
    // With nothing loaded the first four types fill the bars. Food Waste and Textiles are left
    // out, which is what the indicator stands for.
    EXPECT_EQ(Panel->GetShownTypes(), (TArray<T>{T::MixedWaste, T::Glass, T::Plastic, T::Cardboard}));
    EXPECT_TRUE(Panel->IsMoreIndicatorShown());

    // Textiles, the last carried type, takes a bar; the bars stay in the types' order.
    Load(T::Textiles, 50.f);
    // Textiles is the only loaded type, so it must be shown. The three bars left go to the first
    // empty types, and Cardboard, the fourth of them, drops out.
    EXPECT_EQ(Panel->GetShownTypes(), (TArray<T>{T::MixedWaste, T::Glass, T::Plastic, T::Textiles}));
    EXPECT_TRUE(Panel->IsMoreIndicatorShown());

    // Five loaded types on four bars: emptying a shown one brings in the fifth.
    for (T Type : {T::MixedWaste, T::Glass, T::Plastic, T::FoodWaste}) Load(Type, 20.f);
    EXPECT_EQ(Panel->GetShownTypes().Num(), 4);
    // Textiles was loaded earlier and keeps its bar. Mixed Waste, Glass and Plastic take the other
    // three, so Food Waste is the loaded type without one and must be reported as hidden.
    EXPECT_TRUE(Panel->HiddenLoadedTypes.Contains(T::FoodWaste));
    float Value = 0.f, Contaminated = 0.f;
    // Only 20 kg of Glass is aboard, so asking for 1000 kg empties the hold. Value and
    // Contaminated just receive the call's results and are not checked.
    Van->GetCollectionComponent()->RemoveCargoOfType(T::Glass, 1000.f, Value, Contaminated);
    // Glass is empty now and gives up its bar. Four loaded types remain for four bars, so Food
    // Waste moves in at its own place between Plastic and Textiles, and nothing loaded stays
    // hidden.
    EXPECT_EQ(Panel->GetShownTypes(), (TArray<T>{T::MixedWaste, T::Plastic, T::FoodWaste, T::Textiles}));
    EXPECT_TRUE(Panel->HiddenLoadedTypes.IsEmpty());

    // A bar shows its type's share and name.
    UWasteCargoBarWidget* Textiles = Panel->ActiveCargoBars.FindRef(T::Textiles);
    ASSERT_NE(Textiles, nullptr);
    ASSERT_NE(Textiles->FillBar, nullptr);
    // 50 kg in the 500 kg hold is 0.1. The later loads of other types must not have moved it.
    EXPECT_FLOAT_EQ(Textiles->FillBar->GetPercent(), 0.1f);
    EXPECT_EQ(Textiles->WeightText->GetText().ToString(), FString(TEXT("10%")));
    EXPECT_EQ(Textiles->FillBar->FillColorAndOpacity, GetColorForWasteType(T::Textiles));

    // Writing the field does not rebuild the bars, so the handler is called by hand to apply the
    // new limit.
    Panel->MaxVisibleBars = 0;
    Panel->HandleSorvoCapacityChanged();
    EXPECT_EQ(Panel->GetShownTypes().Num(), 1) << "no bars at all counts as one";
    // Without a vehicle the panel must also forget SeenTypes, or types from the last van would
    // carry over into the next one.
    Panel->SetActiveVehicle(nullptr);
    EXPECT_TRUE(Panel->GetShownTypes().IsEmpty());
    EXPECT_TRUE(Panel->SeenTypes.IsEmpty());
}

// Covers one cargo bar by itself, fed through SetCargoInfo with a type, a name, a weight and a
// capacity. A call is compared with the one before it, so the order of the calls matters here.
TEST_F(VehiclePanelTest, ACargoBarKeepsAnyLoadAtOnePercentAndPopsOnAChangeOfTheSameType)
{
    UClass* BarClass = StaticLoadClass(UUserWidget::StaticClass(), nullptr, TEXT("/Game/UI/HUD/WBP_WasteCargoBar"));
    auto* Bar = Cast<UWasteCargoBarWidget>(CreateWidget<UUserWidget>(Play.PlayerController(), BarClass));
    ASSERT_NE(Bar, nullptr);
    ASSERT_NE(Bar->IconStrip, nullptr) << "the bar gets its icon strip beside it";
    EXPECT_FLOAT_EQ(Bar->Pulse.PeakScale, 1.05f);
    // 0.2 of 1000 kg is 0.02%, which would round to 0%. The text is raised to 1% so that a nearly
    // empty hold does not look empty. As the first reading it has nothing to differ from, so there
    // is no pulse.
    Bar->SetCargoInfo(T::Glass, FText::FromString(TEXT("Glass")), 0.2f, 1000.f);
    EXPECT_EQ(Bar->WeightText->GetText().ToString(), FString(TEXT("1%")));
    EXPECT_FALSE(Bar->Pulse.bActive);
    EXPECT_EQ(Bar->IconStrip->GetChildrenCount(), 1);
    // The weight moves by 0.005 kg, too little to count as a change.
    Bar->SetCargoInfo(T::Glass, FText::FromString(TEXT("Glass")), 0.205f, 1000.f);
    EXPECT_FALSE(Bar->Pulse.bActive) << "a change under 0.01 kg";
    // 1200 of 1000 kg is 1.2, so both the fill and the text have to be held at their upper limit.
    Bar->SetCargoInfo(T::Glass, FText::FromString(TEXT("Glass")), 1200.f, 1000.f);
    EXPECT_TRUE(Bar->Pulse.bActive);
    EXPECT_FLOAT_EQ(Bar->FillBar->GetPercent(), 1.f);
    EXPECT_EQ(Bar->WeightText->GetText().ToString(), FString(TEXT("100%")));
    // Zero over zero must not reach the text or the fill as a division. The next call shows that a
    // capacity of 0 gives 0% even with 50 kg aboard, so the rise to 1% does not apply there.
    Bar->SetCargoInfo(T::Glass, FText::FromString(TEXT("Glass")), 0.f, 0.f);
    EXPECT_EQ(Bar->WeightText->GetText().ToString(), FString(TEXT("0%")));
    EXPECT_EQ(Bar->GetWasteType(), T::Glass);
    Bar->SetCargoInfo(T::Glass, FText::FromString(TEXT("Glass")), 50.f, 0.f);
    EXPECT_EQ(Bar->WeightText->GetText().ToString(), FString(TEXT("0%"))) << "no capacity, no percentage";

    // The strip sits above the bar in one column, in the bar's old place.
    const UVerticalBox* Column = Cast<UVerticalBox>(Bar->FillBar->GetParent());
    ASSERT_NE(Column, nullptr);
    EXPECT_EQ(Column->GetChildAt(0), Bar->IconStrip);
    EXPECT_EQ(Column->GetChildAt(1), Bar->FillBar);
    // Traced with the 400 kg capacity used below: 50 kg is 0.125, or 12.5%, which rounds up to
    // 13%; 0.3 kg is 0.00075, shown as 1%; 500 kg is 1.25, held at 1. The middle case shows that
    // only the text is raised to 1%, while the fill keeps the true share.
    const struct
    {
        float Kg;
        float Fill;
        const TCHAR* Percent;
    } Cases[] = {{50.f, 0.125f, TEXT("13%")}, {0.3f, 0.00075f, TEXT("1%")}, {500.f, 1.f, TEXT("100%")}};
    for (const auto& Case : Cases)
    {
        Bar->SetCargoInfo(T::Glass, FText::FromString(TEXT("Glass")), Case.Kg, 400.f);
        EXPECT_NEAR(Bar->FillBar->GetPercent(), Case.Fill, 1e-6) << Case.Kg;
        EXPECT_EQ(Bar->WeightText->GetText().ToString(), FString(Case.Percent)) << Case.Kg;
    }
    // The icon is made once per type; another type replaces it and never pulses.
    const UWidget* GlassIcon = Bar->IconStrip->GetChildAt(0);
    Bar->SetCargoInfo(T::Glass, FText::FromString(TEXT("Glass")), 10.f, 400.f);
    EXPECT_EQ(Bar->IconStrip->GetChildAt(0), GlassIcon);
    // The weight changes above left the pulse running. It is cleared so that the last check can
    // only see a pulse started by the change of type.
    Bar->Pulse.bActive = false;
    // The weight jumps from 10 to 300 kg, far beyond the 0.01 kg threshold, so it is the new type
    // alone that holds the pulse back.
    Bar->SetCargoInfo(T::Textiles, FText::FromString(TEXT("Textiles")), 300.f, 400.f);
    EXPECT_NE(Bar->IconStrip->GetChildAt(0), GlassIcon);
    EXPECT_EQ(Bar->IconStrip->GetChildrenCount(), 1);
    EXPECT_FALSE(Bar->Pulse.bActive) << "a different type";
}

// Covers a container's bar from its first reading to an update, with capacities on both sides of
// the icon threshold and one of zero.
TEST_F(VehiclePanelTest, ContainerBarsTakeTheLargeIconAboveTwentyTonnesAndShowZeroForNoCapacity)
{
    // Exactly 20000 kg still takes the small icon and 20001 kg the large one, so the comparison is
    // strict. The third case has 10 kg stored but no capacity, and must give 0% and an empty fill.
    const struct
    {
        float Capacity;
        float Stored;
        bool bLarge;
        const TCHAR* Percent;
        float Fill;
    } Cases[] = {{20000.f, 5000.f, false, TEXT("25%"), 0.25f}, {20001.f, 20001.f, true, TEXT("100%"), 1.f}, {0.f, 10.f, false, TEXT("0%"), 0.f}};
    for (const auto& Case : Cases)
    {
        AWasteDropOffPointBase* Container = Play.Spawn<AWasteDropOffPointBase>();
        // The fields are written before SetContainer, so the bar's first reading has to come from
        // that call and needs no broadcast.
        Container->MaximumCapacity = Case.Capacity;
        Container->CurrentStoredWeight = Case.Stored;
        Container->AcceptedWasteTypes = {T::Glass};
        auto* Bar = CreateWidget<UContainerProgressBarWidget>(Play.PlayerController());
        Bar->SetContainer(Container);
        EXPECT_EQ(Bar->GetContainer(), Container);
        EXPECT_EQ(Bar->PercentText->GetText().ToString(), FString(Case.Percent)) << Case.Capacity;
        EXPECT_FLOAT_EQ(Bar->FillBar->GetPercent(), Case.Fill);
        EXPECT_EQ(Bar->bIconLarge, Case.bLarge) << Case.Capacity;
        EXPECT_EQ(Bar->FillBar->BarFillType, EProgressBarFillType::BottomToTop);
        EXPECT_EQ(Bar->FillBar->FillColorAndOpacity, GetColorForWasteType(T::Glass));
        const UTexture2D* Icon = GetContainerIconForWasteType(T::Glass, Case.bLarge);
        // The picture is compared only when a texture was found for this type and size. Without
        // one the case still checks the rest of the bar.
        if (Icon) { EXPECT_EQ(Bar->TypeIcon->GetBrush().GetResourceObject(), Icon); }
        // It follows its container.
        Container->CurrentStoredWeight = 0.f;
        // A plain write to the weight tells nobody. The broadcast is what brings the bar to 0%.
        Container->OnFillChanged.Broadcast(Container);
        EXPECT_EQ(Bar->PercentText->GetText().ToString(), FString(TEXT("0%")));
    }
}

// A vehicle HUD with credits in a canvas slot of its own making.
class VehicleHUDLayoutTest : public ::testing::Test
{
protected:
    // Builds the smallest HUD that can take a lids row: a canvas as root and a credits text placed
    // on it. The credits and the font must be set before BuildGoldLidsRow, because the row takes
    // its place from one and its text size from the other.
    UVehicleHUDWidget* Make(float FontSize, const FAnchors& CreditsAnchors)
    {
        auto* Hud = CreateWidget<UVehicleHUDWidget>(Play.PlayerController());
        auto* Canvas = Hud->WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
        Hud->WidgetTree->RootWidget = Canvas;
        Hud->CreditsValueText = Hud->WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName(TEXT("CreditsValueText")));
        UCanvasPanelSlot* Slot = Canvas->AddChildToCanvas(Hud->CreditsValueText);
        Slot->SetAnchors(CreditsAnchors);
        // An alignment of (1, 0) makes the position refer to the text's top-right corner, 24 px in
        // from the right anchor and 24 px down. With the height of 30 the credits end at 54.
        Slot->SetAlignment(FVector2D(1.0, 0.0));
        Slot->SetPosition(FVector2D(-24.0, 24.0));
        Slot->SetSize(FVector2D(120.0, 30.0));
        Hud->HUDFont.Size = FontSize;
        Hud->BuildGoldLidsRow();
        return Hud;
    }

    // The game's vehicle HUD layout, on the viewport.
    UVehicleHUDWidget* MakeFromLayout()
    {
        UClass* HudClass = StaticLoadClass(UUserWidget::StaticClass(), nullptr, TEXT("/Game/UI/HUD/WBP_VehicleHUD"));
        auto* Hud = Cast<UVehicleHUDWidget>(CreateWidget<UUserWidget>(Play.PlayerController(), HudClass));
        if (Hud) Hud->AddToViewport(0);
        return Hud;
    }

    void SetUp() override { Play.OpenBuiltLevel([](UWorld&) {}); }

    FPlayTest Play;
};

TEST_F(VehicleHUDLayoutTest, GoldLidsHangUnderTheCreditsAtEightyFivePercentOfTheFont)
{
    // 85% of 14 is 11.9, rounded to 12, and 85% of 20 is exactly 17. The icon is larger than the
    // text and grows with the same font.
    const struct
    {
        float Font;
        float Text;
        float Icon;
    } Cases[] = {{14.f, 12.f, 19.f}, {20.f, 17.f, 27.f}};
    for (const auto& Case : Cases)
    {
        UVehicleHUDWidget* Hud = Make(Case.Font, FAnchors(1.f, 0.f));
        ASSERT_NE(Hud->GoldLidsText, nullptr);
        EXPECT_FLOAT_EQ(Hud->GoldLidsText->GetFont().Size, Case.Text);
        // The icon is looked up by name, and its size is checked only if the row has made one.
        if (const UImage* Icon = Cast<UImage>(Hud->GetWidgetFromName(FName(TEXT("GoldLidsIcon")))))
        {
            EXPECT_EQ(Icon->DesiredSizeOverride, FVector2D(Case.Icon, Case.Icon));
        }
        const UCanvasPanelSlot* Slot = Cast<UCanvasPanelSlot>(Hud->GoldLidsRow->Slot);
        ASSERT_NE(Slot, nullptr);
        // Right-aligned with the credits, 2 px under them.
        EXPECT_EQ(Slot->GetAlignment(), FVector2D(1.0, 0.0));
        // The credits start at 24 and are 30 high, so their lower edge is at 54. The gap of 2
        // gives 56, while the x of -24 is taken over unchanged.
        EXPECT_EQ(Slot->GetPosition(), FVector2D(-24.0, 56.0));
        EXPECT_EQ(Slot->GetAnchors(), FAnchors(1.f, 0.f));
    }
    EXPECT_NE(SorvoUI::GetGlyphIcon(FName(TEXT("GoldLid"))), nullptr) << "the gold lid glyph ships";

    // Credits stretched across the top have no single anchor point to copy. The row is then pinned
    // to the right end of that span, so its anchors are expected to be a point, not a stretch.
    UVehicleHUDWidget* Stretched = Make(14.f, FAnchors(0.f, 0.f, 1.f, 0.f));
    const UCanvasPanelSlot* Slot = Cast<UCanvasPanelSlot>(Stretched->GoldLidsRow->Slot);
    EXPECT_EQ(Slot->GetAnchors(), FAnchors(1.f, 0.f));
    EXPECT_EQ(Slot->GetPosition(), FVector2D(-24.0, 72.0));
}
} // namespace

namespace
{
// Runs the real town level and takes the HUD and the minimap from the player controller, so it
// checks what start-up itself wires together. It then calls FitContainerBarBox with made-up
// geometries for cases that the real screen does not give.
TEST(VehicleHUDInTown, TheStartUpMakesTheLayoutsPanelAndKeepsTheBarBoxClearOfTheMinimap)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    // The second of play lets start-up finish and gives the widgets a layout. The cached geometry
    // and the minimap's screen rectangle read below depend on that.
    Play.StepSeconds(1.0);
    const AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
    ASSERT_TRUE(Controller && Controller->VehicleHUDWidget && Controller->MinimapHUDWidget);
    UVehicleHUDWidget* Hud = Controller->VehicleHUDWidget;
    EXPECT_NE(Hud->FuelBar, nullptr) << "the layout's dials are bound";
    EXPECT_NE(Hud->SpeedBar, nullptr);
    ASSERT_NE(Hud->SorvoCapacityPanel, nullptr);
    EXPECT_FALSE(Hud->SorvoCapacityPanel->GetShownTypes().IsEmpty()) << "the van's carried types have bars";
    EXPECT_FLOAT_EQ(Hud->FuelValueText->GetFont().Size, 14.f);
    ASSERT_NE(Hud->GoldLidsRow, nullptr);

    FBox2D Map;
    ASSERT_TRUE(Controller->MinimapHUDWidget->GetScreenRect(Map));
    const FGeometry& Geometry = Hud->GetCachedGeometry();
    const UCanvasPanelSlot* Slot = Cast<UCanvasPanelSlot>(Hud->ContainerBarBox->Slot);
    ASSERT_NE(Slot, nullptr);
    // The minimap's rectangle is in absolute screen units, while slot positions and WrapSize are
    // local to the HUD. The edge must be converted before the two can be compared.
    const FVector2D MapLocal = Geometry.AbsoluteToLocal(Map.Min);
    const FVector2D Size = Geometry.GetLocalSize();
    // The width check applies only when the map's centre lies right of the HUD's centre; otherwise
    // the box is not limited by the map's left edge in this way.
    if ((Map.Min.X + Map.Max.X) * 0.5 > Geometry.LocalToAbsolute(Size * 0.5).X)
    {
        EXPECT_EQ(Slot->GetPosition(), FVector2D(8.0, 8.0));
        // The box starts at 8 and must end 12 before the map. With a map edge at 1000 that is 1000
        // - 12 - 8 = 980. The tolerance of 1 allows for rounding.
        EXPECT_NEAR(Hud->ContainerBarBox->WrapSize, std::round(MapLocal.X - 12.0 - 8.0), 1.0) << "ends 12 px left of a top-right map";
    }
    EXPECT_TRUE(Hud->ContainerBarBox->bExplicitWrapSize);

    // A narrow widget still wraps at 60 px; with the map out of the upper half the box spans the width.
    Hud->FitContainerBarBox(FGeometry::MakeRoot(FVector2D(50.0, 2000.0), 1.f));
    EXPECT_FLOAT_EQ(Hud->ContainerBarBox->WrapSize, 60.f);
    EXPECT_EQ(Slot->GetPosition(), FVector2D(8.0, 8.0));
    // The height is half the map's top edge, so the whole map lies below this widget and cannot
    // narrow the box. What is left is the full width less 8 px on both sides: a map ending at 1000
    // gives 1200 - 16 = 1184.
    Hud->FitContainerBarBox(FGeometry::MakeRoot(FVector2D(Map.Max.X + 200.0, Map.Min.Y * 0.5), 1.f));
    EXPECT_FLOAT_EQ(Hud->ContainerBarBox->WrapSize, float(std::round(Map.Max.X + 200.0 - 16.0)));

    // The dashboard reads the standing van: no speed, nothing collected, its fuel, the funds to the
    // hundredth in the top-right corner (the label hidden), the strikes row gone.
    EXPECT_EQ(Hud->SpeedValueText->GetText().ToString().Std(), "0 mph");
    EXPECT_EQ(Hud->TotalCapacityText->GetText().ToString().Std(), "Collected: 0%");
    EXPECT_EQ(Hud->FuelLabelText->GetText().ToString().Std(), "FUEL");
    EXPECT_TRUE(Hud->FuelValueText->GetText().ToString().EndsWith(TEXT(" L")));
    EXPECT_FALSE(Hud->GearValueText->GetText().IsEmpty());
    EXPECT_TRUE(Hud->CreditsValueText->GetText().ToString().Contains(TEXT(".")));
    EXPECT_FALSE(Hud->CreditsLabelText->IsVisible());
    EXPECT_FALSE(Hud->StrikesRow->IsVisible());
    const UCanvasPanelSlot* Funds = Cast<UCanvasPanelSlot>(Hud->CreditsValueText->Slot);
    ASSERT_NE(Funds, nullptr);
    EXPECT_EQ(Funds->GetAnchors(), FAnchors(1.f, 0.f));
    EXPECT_EQ(Funds->GetPosition(), FVector2D(-24.0, 392.0)) << "below the minimap's readout pills";
}

// The strip of container bars: containers as they begin to hold waste, four at most and "+", urgent
// ones taking a place, an emptied one giving its place back.
TEST_F(VehicleHUDLayoutTest, ContainerBarsFollowFillingOrderPreferUrgentOnesAndShowAPlusForTheRest)
{
    UVehicleHUDWidget* Hud = MakeFromLayout();
    ASSERT_NE(Hud, nullptr);
    ASSERT_NE(Hud->ContainerBarBox, nullptr);
    TArray<AWasteDropOffPointBase*> Containers;
    for (int32 I = 0; I < 5; ++I)
    {
        AWasteDropOffPointBase* Container = Play.Spawn<AWasteDropOffPointBase>(FVector(1000.0 * I, 5000.0, 0.0));
        Container->MaximumCapacity = 1000.f;
        Containers.Add(Container);
    }
    // Sets the weight and announces it, as the field alone tells nobody. No rebuild is called, so
    // the broadcast has to bring the strip up to date by itself.
    auto Fill = [](AWasteDropOffPointBase* Container, float Kg) {
        Container->CurrentStoredWeight = Kg;
        Container->OnFillChanged.Broadcast(Container);
    };
    // Turns the box's children, in display order, into container numbers. The \"+\" belongs to no
    // container and drops out of the list, which is why HasPlus looks for it separately.
    auto Shown = [&] {
        TArray<int32> Order;
        for (UWidget* Child : Hud->ContainerBarBox->GetAllChildren())
            for (int32 I = 0; I < Containers.Num(); ++I)
                if (Hud->ContainerBars.FindRef(Containers[I]) == Child) Order.Add(I);
        return Order;
    };
    auto HasPlus = [&] { return Hud->ContainerBarBox->GetAllChildren().Contains(Hud->MoreContainersIndicator); };

    // The containers are filled in index order, so filling order and number agree. At 100 of 1000
    // kg none is urgent, and the fifth is simply left out.
    for (AWasteDropOffPointBase* Container : Containers) Fill(Container, 100.f);
    EXPECT_EQ(Shown(), (TArray<int32>{0, 1, 2, 3}));
    EXPECT_TRUE(HasPlus());
    // The fifth passes 0.9 of its capacity: it takes the newest place, the bars keep their filling order.
    Fill(Containers[4], 950.f);
    EXPECT_EQ(Shown(), (TArray<int32>{0, 1, 2, 4}));
    EXPECT_TRUE(HasPlus());
    // An emptied container loses its bar at once, and the one left out gets it.
    Fill(Containers[0], 0.f);
    EXPECT_EQ(Shown(), (TArray<int32>{1, 2, 3, 4}));
    EXPECT_FALSE(HasPlus());
    // A limit of 0 still shows one.
    Hud->MaxVisibleContainerBars = 0;
    // The limit was written straight to the field, so the strip must be rebuilt by hand. Container
    // 1 has held waste longer, but the single place goes to number 4 at 95%.
    Hud->RebuildContainerBars();
    EXPECT_EQ(Shown(), (TArray<int32>{4})) << "the urgent one";
    EXPECT_TRUE(HasPlus());
    Hud->RemoveFromParent();
}

// The funds and fuel readings: no flash or pulse on the first, green up, red down, nothing for less than
// a hundredth; an electric van reads BATTERY in kWh, its fuel pulse only on its own later changes.
TEST_F(VehicleHUDLayoutTest, FundsFlashByDirectionAndAnElectricVanReadsBatteryWithoutAPulseOnTheSwitch)
{
    UVehicleHUDWidget* Hud = MakeFromLayout();
    ASSERT_NE(Hud, nullptr);
    ASorvoVanPawn* Diesel = Play.Spawn<ASorvoVanPawn>(FVector(0, 0, 100));
    ASorvoVanPawn* Electric = Play.Spawn<ASorvoVanPawn>(FVector(2000, 0, 100));
    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    ASSERT_TRUE(Diesel && Electric && Economy);

    Hud->RefreshFromVehicle(Diesel);
    EXPECT_FALSE(Hud->CreditsPulse.bActive) << "the first reading";
    EXPECT_FALSE(Hud->FuelPulse.bActive);
    // The amount is added to the economy for real, but 0.004 is below the 0.01 that counts as a
    // change.
    Economy->AddCreditsWithCategory(0.004f, ECompanyTransactionCategory::Other, TEXT("Test"));
    Hud->RefreshFromVehicle(Diesel);
    EXPECT_FALSE(Hud->CreditsPulse.bActive) << "under a hundredth";
    Economy->AddCreditsWithCategory(25.f, ECompanyTransactionCategory::Other, TEXT("Test"));
    Hud->RefreshFromVehicle(Diesel);
    EXPECT_TRUE(Hud->CreditsPulse.bActive);
    EXPECT_EQ(Hud->CreditsFlashColor, Hud->CreditsGainFlashColor);
    // The gain's pulse is ended and its time since the trigger moved on, so that the next change
    // can start a new one.
    Hud->CreditsPulse.bActive = false;
    Hud->CreditsPulse.TimeSinceTrigger = 10.f;
    // A negative amount stands for spending here, and the flash must take the other colour.
    Economy->AddCreditsWithCategory(-10.f, ECompanyTransactionCategory::Other, TEXT("Test"));
    Hud->RefreshFromVehicle(Diesel);
    EXPECT_EQ(Hud->CreditsFlashColor, Hud->CreditsSpendFlashColor);

    UTruckFuelComponent* Battery = Electric->GetFuelComponent();
    // The electric flag and the half charge are set before the refresh, so the HUD's first look at
    // this van already finds both.
    Battery->bElectricVehicle = true;
    Battery->SetCurrentFuel(Battery->GetMaxFuel() * 0.5f);
    Hud->RefreshFromVehicle(Electric);
    EXPECT_EQ(Hud->FuelLabelText->GetText().ToString(), FString(TEXT("BATTERY")));
    EXPECT_TRUE(Hud->FuelValueText->GetText().ToString().EndsWith(TEXT(" kWh")));
    EXPECT_FALSE(Hud->FuelPulse.bActive) << "another vehicle";
    // The same van is shown again with 3 less in its battery. Now there is an earlier reading of
    // its own to compare with, so the pulse must start.
    Battery->SetCurrentFuel(Battery->GetCurrentFuel() - 3.f);
    Hud->RefreshFromVehicle(Electric);
    EXPECT_TRUE(Hud->FuelPulse.bActive);
    Hud->RemoveFromParent();
}

// A refresh from the same readings leaves the texts as they are; each reading, the currency and a text
// set by anything else bring a readout up to date at the next refresh.
TEST_F(VehicleHUDLayoutTest, ReadoutsFollowTheirReadingsTheCurrencyAndAnyOtherWriter)
{
    UVehicleHUDWidget* Hud = MakeFromLayout();
    ASSERT_NE(Hud, nullptr);
    ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>(FVector(0, 0, 100));
    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    ASSERT_TRUE(Van && Economy && User);
    // The settings object is shared beyond this test, so the currency is kept here and put back at
    // the end.
    const ESorvoCurrency KeptCurrency = User->Currency;
    User->Currency = ESorvoCurrency::Pounds;
    Hud->RefreshFromVehicle(Van);
    // The second refresh finds the same readings, so the cases start from a HUD that has already
    // had a chance to leave its texts alone.
    Hud->RefreshFromVehicle(Van);
    UTruckFuelComponent* Tank = Van->GetFuelComponent();
    // Rounds half up to whole litres for both numbers: 17.5 gives 18, and 17.4 gives 17.
    auto Litres = [Tank](float Fuel) {
        return FString::Printf(TEXT("%d / %d L"), int32(std::floor(Fuel + 0.5f)), int32(std::floor(Tank->GetMaxFuel() + 0.5f)));
    };
    // One way to make a readout out of date, and the text that must be there after the refresh.
    struct FCase
    {
        const char* What;
        std::function<void()> Change;
        UTextBlock* Block;
        // A function, not a fixed string, because the right text depends on the funds, currency
        // and fuel after Change has run.
        std::function<FString()> Expected;
    };
    // The cases build on each other: the funds gained stay, and the money remains in Dollars after
    // the third case. The last one changes no reading at all. It overwrites the text with \"?\",
    // so a HUD that compared only fuel values would leave that standing.
    const FCase Cases[] = {
        {"nothing changed", [] {}, Hud->CreditsValueText, [Economy] { return FormatMoney(Economy->GetFunds(), 2); }},
        {"the funds", [Economy] { Economy->AddCreditsWithCategory(12.5f, ECompanyTransactionCategory::Other, TEXT("Test")); },
         Hud->CreditsValueText, [Economy] { return FormatMoney(Economy->GetFunds(), 2); }},
        {"the currency", [User] { User->Currency = ESorvoCurrency::Dollars; }, Hud->CreditsValueText,
         [Economy] { return FormatMoney(Economy->GetFunds(), 2); }},
        {"the fuel", [Tank] { Tank->SetCurrentFuel(Tank->GetMaxFuel() * 0.25f); }, Hud->FuelValueText,
         [&] { return Litres(Tank->GetCurrentFuel()); }},
        {"another writer", [Hud] { Hud->FuelValueText->SetText(FText::FromString(TEXT("?"))); }, Hud->FuelValueText,
         [&] { return Litres(Tank->GetCurrentFuel()); }},
    };
    for (const FCase& Case : Cases)
    {
        Case.Change();
        Hud->RefreshFromVehicle(Van);
        EXPECT_EQ(Case.Block->GetText().ToString(), Case.Expected()) << Case.What;
    }
    User->Currency = KeptCurrency;
    Hud->RemoveFromParent();
}

// A pallet of goods for a restoration site: its job carries a supply, not waste.
class AVehicleHUDTestSupplyBay : public AWasteDropOffPointBase
{
    KP_CLASS(AVehicleHUDTestSupplyBay, AWasteDropOffPointBase)

public:
    AVehicleHUDTestSupplyBay()
    {
        DropOffName = TEXT("Brick pallet");
        bHaulableContainer = true;
    }
    bool IsGoodsContainer() const override { return true; }
    FName GetSupplyResourceId() const override { return FName(TEXT("Bricks")); }
};
} // namespace

// The unnamed namespace is closed before this macro and reopened after it, so the macro expands at
// global scope. The class can still be named here, as members of an unnamed namespace are visible
// in the rest of the file.
KP_IMPLEMENT_CLASS(AVehicleHUDTestSupplyBay)

namespace
{
// On a haulage truck of the player's own fleet the cargo readouts give way to the hauled container's
// card: none while nothing is hitched, the container's name without a picture for a pallet of supplies.
// The gold lids count does not pulse on its first value, only on a later change.
TEST_F(VehicleHUDLayoutTest, AHaulageTruckShowsItsHitchedSupplyAsTextAndTheLidsPulseOnlyOnAChange)
{
    UVehicleHUDWidget* Hud = MakeFromLayout();
    ASSERT_NE(Hud, nullptr);
    UClass* HaulerClass = StaticLoadClass(ASorvoVanPawn::StaticClass(), nullptr, TEXT("/Game/Blueprints/Vans/BP_Truck_SmallHauler"));
    ASSERT_NE(HaulerClass, nullptr);
    const FVector Where(0, 0, 100);
    const FRotator Facing(0, 0, 0);
    auto* Truck = Cast<ASorvoVanPawn>(Play.World()->SpawnActor(HaulerClass, &Where, &Facing));
    ASSERT_TRUE(Truck && Truck->GetHaulageComponent());
    UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
    UContainerHaulageSubsystem* Haulage = Play.GameInstance()->GetSubsystem<UContainerHaulageSubsystem>();
    ASSERT_TRUE(Fleet && Haulage);
    // This is a reference into the fleet's array and would dangle if the array grew. It is filled
    // in and read before anything else is added.
    FFleetVehicleData& Own = Fleet->Vehicles.AddDefaulted_GetRef();
    Own.VehicleId = FGuid::NewGuid();
    Own.VehicleType = EVehicleType::SmallContainerHauler;
    Own.VehicleName = TEXT("Hauler");
    // Sharing the id is what ties the spawned truck to the fleet entry. Without it the truck would
    // not count as the player's own in the check below.
    Truck->VehicleId = Own.VehicleId;
    ASSERT_FALSE(Haulage->NeedsBorrowedTruck(Truck)) << "the fleet's own truck";

    Hud->RefreshFromVehicle(Truck);
    ASSERT_TRUE(Hud->CargoBarContainer && Hud->TotalCapacityText && Hud->HaulerContainerCard);
    EXPECT_FALSE(Hud->CargoBarContainer->IsVisible()) << "no cargo panel on a haulage truck";
    EXPECT_FALSE(Hud->TotalCapacityText->IsVisible());
    EXPECT_FALSE(Hud->HaulerContainerCard->IsVisible()) << "nothing hitched, no card";

    auto* Pallet = Play.Spawn<AVehicleHUDTestSupplyBay>(FVector(6000, 0, 0));
    ASSERT_NE(Pallet, nullptr);
    // Registering the bay creates its haul job, whose id AttachContainer needs and whose container
    // name the card must show.
    Haulage->RegisterDropOff(Pallet);
    const FContainerHaulJob* Job = Haulage->FindJobBySourceBay(Pallet);
    ASSERT_NE(Job, nullptr) << "a supply bay has its job at once";
    Truck->GetHaulageComponent()->AttachContainer(Pallet, Job->JobId, 500.f);
    Hud->RefreshFromVehicle(Truck);
    EXPECT_TRUE(Hud->HaulerContainerCard->IsVisible());
    EXPECT_EQ(Hud->HaulerContainerText->GetText().ToString(), Job->ContainerName);
    EXPECT_FALSE(Hud->HaulerContainerImageBox->IsVisible()) << "a supply has no container picture";
    EXPECT_FALSE(Hud->CargoBarContainer->IsVisible());

    // Back in a collection van: the cargo readouts return, the card goes.
    ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>(FVector(3000, 3000, 100));
    // The truck still has its pallet, so the card must follow the vehicle being shown and not the
    // fact that something is hitched somewhere.
    Hud->RefreshFromVehicle(Van);
    EXPECT_TRUE(Hud->CargoBarContainer->IsVisible());
    EXPECT_TRUE(Hud->TotalCapacityText->IsVisible());
    EXPECT_FALSE(Hud->HaulerContainerCard->IsVisible());

    UPremiumWalletSubsystem* Wallet = Play.GameInstance()->GetSubsystem<UPremiumWalletSubsystem>();
    ASSERT_NE(Wallet, nullptr);
    Hud->GoldLidsPulse.Reset();
    // -1 marks the count as not read yet. The refreshes above may already have stored a balance,
    // so both the pulse and the last value are put back to their starting state.
    Hud->LastGoldLids = -1;
    Hud->RefreshGoldLids();
    EXPECT_FALSE(Hud->GoldLidsPulse.bActive) << "the first value";
    EXPECT_EQ(Hud->GoldLidsText->GetText().ToString(), FString::Printf(TEXT("%d"), Wallet->GetBalance()));
    Hud->RefreshGoldLids();
    EXPECT_FALSE(Hud->GoldLidsPulse.bActive) << "no change";
    ASSERT_NE(Wallet->Data, nullptr);
    // The balance is raised directly and the ledger gets an entry for the same 25, so the two stay
    // in step.
    Wallet->Data->LidsBalance += 25;
    Wallet->AddLedgerEntry(25, TEXT("Test"), TEXT("VehicleHUDTest"));
    Hud->GoldLidsPulse.TimeSinceTrigger = 10.f; // past the cooldown
    Hud->RefreshGoldLids();
    EXPECT_TRUE(Hud->GoldLidsPulse.bActive) << "a later change";
    // The pallet is let go before the HUD is taken down, so the truck does not end the test with a
    // container still attached.
    Truck->GetHaulageComponent()->ReleaseContainer();
    Hud->RemoveFromParent();
}

// Checks the plain percentage rule without a level or a van, as CollectedPercent is static and
// needs only two numbers.
TEST(VehicleHUDReadings, CollectedPercentShowsAnyLoadAsAtLeastOneAndNeverAboveAHundred)
{
    // 0.2 of 10000 kg is 0.002%, raised to 1, while a true 0 stays 0. 12000 of 10000 kg would be
    // 120% and is held at 100. With no capacity the result is 0 even though 50 kg is aboard.
    const struct
    {
        float Load, Capacity;
        int32 Percent;
    } Cases[] = {{0.f, 10000.f, 0}, {0.2f, 10000.f, 1}, {5000.f, 10000.f, 50}, {12000.f, 10000.f, 100}, {50.f, 0.f, 0}};
    for (const auto& Case : Cases)
        EXPECT_EQ(UVehicleHUDWidget::CollectedPercent(Case.Load, Case.Capacity), Case.Percent) << Case.Load << " of " << Case.Capacity;
}
// "Collected" reads the capacities the cargo bars read: 23 kg of a 100 kg Mixed Waste hold is 23%, not
// 23 kg of the van's whole payload; the fullest hold counts; a shared pool counts as one hold.
TEST(VehicleHUDReadings, CollectedShareAgreesWithTheFullestCargoBar)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>(FVector(0, 0, 100));
    ASSERT_TRUE(Van && Van->GetCollectionComponent() && Van->GetUpgradeComponent());
    UTruckUpgradeComponent& Upgrades = *Van->GetUpgradeComponent();
    UCollectionComponent& Cargo = *Van->GetCollectionComponent();
    // The two holds differ in size on purpose: 23 kg is 23% of the small one but only 4.6% of the
    // 500 kg they make together, so the two ways of reckoning cannot be confused.
    Upgrades.BaseWasteTypeCapacitiesKg = {{EWasteType::MixedWaste, 100.f}, {EWasteType::Recycling, 400.f}};
    Upgrades.bSharedCapacityPool = false;
    EXPECT_EQ(UVehicleHUDWidget::CollectedPercentOf(Cargo, Upgrades), 0) << "empty";
    Cargo.DebugAddCargo(EWasteType::MixedWaste, 23.f);
    // The capacity is read back from the component, so the expected value rests on the same figure
    // that the reading uses and not on the base value set above.
    const float MixedCapacity = Upgrades.GetWasteTypeCapacityKg(EWasteType::MixedWaste);
    ASSERT_GT(MixedCapacity, 0.f);
    EXPECT_EQ(UVehicleHUDWidget::CollectedPercentOf(Cargo, Upgrades), UVehicleHUDWidget::CollectedPercent(23.f, MixedCapacity));
    // Any small load shows at least 1%, so a result of 1 could come from that rule alone. More
    // than 1 shows that a real share was worked out.
    EXPECT_GT(UVehicleHUDWidget::CollectedPercentOf(Cargo, Upgrades), 1);
    // A fuller second hold takes over; the less full first one does not pull it down.
    const float RecyclingCapacity = Upgrades.GetWasteTypeCapacityKg(EWasteType::Recycling);
    // With a 400 kg hold this is 320 kg, or 80%, against 23% in the other. Both together would be
    // 343 of 500 kg, about 69%, so 80 can only come from the fullest hold.
    Cargo.DebugAddCargo(EWasteType::Recycling, RecyclingCapacity * 0.8f);
    EXPECT_EQ(UVehicleHUDWidget::CollectedPercentOf(Cargo, Upgrades), 80);

    // The cargo stays aboard and only the way of counting changes. With a pool of 1000 kg the 343
    // kg read as 34%, where the fullest separate hold would still give 80%.
    Upgrades.bSharedCapacityPool = true;
    Upgrades.SharedCapacityPoolKg = 1000.f;
    const float Pool = Upgrades.GetSharedPoolCapacityKg();
    ASSERT_GT(Pool, 0.f);
    EXPECT_EQ(UVehicleHUDWidget::CollectedPercentOf(Cargo, Upgrades),
              UVehicleHUDWidget::CollectedPercent(Cargo.GetTotalCargoWeightKg(), Pool));
}
} // namespace
