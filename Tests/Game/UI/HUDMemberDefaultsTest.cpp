// Starting state of the vehicle HUD and the minimap, and what the vehicle HUD takes over on construct.
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/Framework/PlayerController.h"
#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"
#include "Kelpmoor/UI/HUD/VehicleHUDWidget.h"
#include "Support/PlayTest.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
void ExpectColor(const FLinearColor& Actual, const FLinearColor& Expected)
{
    EXPECT_FLOAT_EQ(Actual.R, Expected.R);
    EXPECT_FLOAT_EQ(Actual.G, Expected.G);
    EXPECT_FLOAT_EQ(Actual.B, Expected.B);
    EXPECT_FLOAT_EQ(Actual.A, Expected.A);
}

TEST(VehicleHUDWidgetDefaults, PulsesCountersAndColours)
{
    const UVehicleHUDWidget* Hud = UVehicleHUDWidget::StaticClass()->GetDefaultObject<UVehicleHUDWidget>();
    // The three pulses start alike; the fuel pulse's softer peak comes only on construct.
    const std::pair<const char*, const FHUDPulse*> Pulses[] = {
        {"Credits", &Hud->CreditsPulse}, {"Fuel", &Hud->FuelPulse}, {"GoldLids", &Hud->GoldLidsPulse}};
    for (const auto& [Name, Pulse] : Pulses)
    {
        SCOPED_TRACE(Name);
        EXPECT_FLOAT_EQ(Pulse->Duration, 0.28f);
        EXPECT_FLOAT_EQ(Pulse->PeakScale, 1.08f);
        EXPECT_FLOAT_EQ(Pulse->Cooldown, 0.4f);
        // Never triggered: the first trigger is not held back by the cooldown.
        EXPECT_EQ(Pulse->TimeSinceTrigger, std::numeric_limits<float>::max());
        EXPECT_FALSE(Pulse->bActive);
        EXPECT_EQ(Pulse->Targets.Num(), 0);
    }
    // Nothing shown yet: the first credits and gold lid values do not pulse.
    EXPECT_EQ(Hud->LastGoldLids, -1);
    EXPECT_FALSE(Hud->bHasLastCredits);
    EXPECT_EQ(Hud->MaxVisibleContainerBars, 4);
    EXPECT_FLOAT_EQ(Hud->ContainerUrgentFillFraction, 0.9f);
    EXPECT_FLOAT_EQ(Hud->SmallContainerMaxCapacityKg, 20000.f);
    EXPECT_EQ(Hud->HaulerCardMargin, FVector2D(24.0, 40.0));
    EXPECT_EQ(Hud->SavedCargoBarVisibility, ESlateVisibility::SelfHitTestInvisible);
    EXPECT_FLOAT_EQ(Hud->RefreshInterval, 0.05f);
    ExpectColor(Hud->CreditsGainFlashColor, FLinearColor(0.35f, 1.f, 0.45f, 1.f));
    ExpectColor(Hud->CreditsSpendFlashColor, FLinearColor(1.f, 0.4f, 0.35f, 1.f));
    // Bound widgets and designer data are visible to the property system; working state is not.
    const UClass* Class = UVehicleHUDWidget::StaticClass();
    for (const char* Listed : {"ContainerBarBox", "ContainerBars", "HaulerCardMargin", "GoldLidsText", "MoneyRightMargin"})
        EXPECT_NE(Class->FindPropertyByName(FName(Listed)), nullptr) << Listed;
    for (const char* Hidden : {"LastCreditsWhole", "RefreshTimer", "CreditsBaseColor", "TrackedContainers"})
        EXPECT_EQ(Class->FindPropertyByName(FName(Hidden)), nullptr) << Hidden;
}

TEST(VehicleHUDWidgetDefaults, ConstructTakesOverTheWidgetsStateAndSoftensTheFuelPulse)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    ASSERT_NE(Play.PlayerController(), nullptr);
    UVehicleHUDWidget* Hud = CreateWidget<UVehicleHUDWidget>(Play.PlayerController());
    ASSERT_NE(Hud, nullptr);
    Hud->CargoBarContainer = NewObject<UVerticalBox>(Hud);
    Hud->CargoBarContainer->SetVisibility(ESlateVisibility::Visible);
    Hud->CreditsValueText = NewObject<UTextBlock>(Hud);
    Hud->CreditsValueText->SetColorAndOpacity(FSlateColor(FLinearColor(0.9f, 0.8f, 0.2f, 1.f)));
    EXPECT_FLOAT_EQ(Hud->FuelPulse.PeakScale, 1.08f);

    Hud->AddToViewport();
    EXPECT_FLOAT_EQ(Hud->FuelPulse.PeakScale, 1.06f);
    EXPECT_FLOAT_EQ(Hud->CreditsPulse.PeakScale, 1.08f);
    EXPECT_EQ(Hud->SavedCargoBarVisibility, ESlateVisibility::Visible);
    // No capacity text bound: its remembered visibility stays as it was.
    EXPECT_EQ(Hud->SavedTotalCapacityVisibility, ESlateVisibility::SelfHitTestInvisible);
    ExpectColor(Hud->CreditsBaseColor, FLinearColor(0.9f, 0.8f, 0.2f, 1.f));
    Hud->RemoveFromParent();
}

TEST(MinimapHUDWidgetDefaults, StartsWithEveryRefreshDueAndANinetyMetreView)
{
    const UMinimapHUDWidget* Map = UMinimapHUDWidget::StaticClass()->GetDefaultObject<UMinimapHUDWidget>();
    // Times start far enough back that the first tick rebuilds, queries and places at once.
    const std::pair<const char*, double> Times[] = {
        {"LastPlacesRefreshTime", Map->LastPlacesRefreshTime}, {"LastGeometryRefreshTime", Map->LastGeometryRefreshTime},
        {"LastAreaRefreshTime", Map->LastAreaRefreshTime},     {"LastClockRefreshTime", Map->LastClockRefreshTime},
        {"LastLayoutTime", Map->LastLayoutTime},               {"LastNewJobPingTime", Map->LastNewJobPingTime}};
    for (const auto& [Name, Time] : Times)
        EXPECT_DOUBLE_EQ(Time, -100.0) << Name;
    EXPECT_TRUE(Map->bGeometryDirty);
    EXPECT_DOUBLE_EQ(Map->WorldTime, 0.0);
    EXPECT_FLOAT_EQ(Map->ViewRadiusCm, 9000.f);
    EXPECT_FLOAT_EQ(Map->MapRadiusPx, 115.f);
    EXPECT_FALSE(Map->bHasScreenRect);
    EXPECT_FALSE(Map->bLayoutPlaced);
    EXPECT_EQ(Map->Season, EGameSeason::Spring);
    ExpectColor(Map->RouteColor, FLinearColor(0.15f, 0.95f, 0.85f, 1.f));
    EXPECT_EQ(Map->AreaStatus.Rating, EAreaWasteRating::Spotless);
    EXPECT_FALSE(Map->BoundContractSubsystem.IsValid());
    // The camera is its only reflected member.
    EXPECT_NE(UMinimapHUDWidget::StaticClass()->FindPropertyByName(FName("MapCamera")), nullptr);
    EXPECT_EQ(UMinimapHUDWidget::StaticClass()->FindPropertyByName(FName("ViewRadiusCm")), nullptr);
}
} // namespace
