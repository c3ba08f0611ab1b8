#include <gtest/gtest.h>

#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"
#include "Kelpmoor/UI/HUD/VehicleRadioHUDWidget.h"

namespace
{
USorvoGameUserSettings* MakeSettings()
{
    return NewObject<USorvoGameUserSettings>();
}

TEST(SorvoGameUserSettings, VolumesClampPerCategoryAndIgnoreUnknownCategories)
{
    USorvoGameUserSettings* Settings = MakeSettings();
    Settings->SetVolume(EGameVolumeCategory::Music, 1.7f);
    Settings->SetVolume(EGameVolumeCategory::Aircraft, -0.5f);
    Settings->SetVolume(EGameVolumeCategory::UI, 0.25f);
    Settings->SetVolume(EGameVolumeCategory(42), 0.1f);
    EXPECT_FLOAT_EQ(Settings->MusicVolume, 1.f);
    EXPECT_FLOAT_EQ(Settings->AircraftVolume, 0.f);
    EXPECT_FLOAT_EQ(Settings->GetVolume(EGameVolumeCategory::UI), 0.25f);
    EXPECT_FLOAT_EQ(Settings->GetVolume(EGameVolumeCategory(42)), 1.f);
    EXPECT_FLOAT_EQ(Settings->MasterVolume, 1.f);

    Settings->ResetVolumesToDefaults();
    for (int32 Index = 0; Index <= int32(EGameVolumeCategory::Aircraft); ++Index)
    {
        EXPECT_FLOAT_EQ(Settings->GetVolume(EGameVolumeCategory(Index)), 1.f) << Index;
    }
    EXPECT_TRUE(USorvoGameUserSettings::GetCategoryDisplayText(EGameVolumeCategory(42)).IsEmpty());
    EXPECT_EQ(USorvoGameUserSettings::GetCategoryDisplayText(EGameVolumeCategory::UI).ToString(),
              FString(TEXT("Menu & Progress Sounds")));
}

TEST(SorvoGameUserSettings, RangedSettersClamp)
{
    USorvoGameUserSettings* Settings = MakeSettings();
    Settings->SetViewDistanceScale(0.1f);
    EXPECT_FLOAT_EQ(Settings->ViewDistanceScale, 0.25f);
    Settings->SetViewDistanceScale(9.f);
    EXPECT_FLOAT_EQ(Settings->ViewDistanceScale, 5.f);
    Settings->SetAreaStatusRadiusMetres(10.f);
    EXPECT_FLOAT_EQ(Settings->AreaStatusRadiusMetres, 50.f);
    Settings->SetAreaStatusRadiusMetres(5000.f);
    EXPECT_FLOAT_EQ(Settings->AreaStatusRadiusMetres, 1000.f);
}

TEST(SorvoGameUserSettings, MinimapCategoryBitsAndReset)
{
    USorvoGameUserSettings* Settings = MakeSettings();
    EXPECT_FALSE(Settings->IsMinimapCategoryShown(EMinimapCategory::CollectionPoints));
    EXPECT_TRUE(Settings->IsMinimapCategoryShown(EMinimapCategory::Trees));

    Settings->SetMinimapCategoryShown(EMinimapCategory::Trees, false);
    Settings->SetMinimapCategoryShown(EMinimapCategory::CollectionPoints, true);
    EXPECT_FALSE(Settings->IsMinimapCategoryShown(EMinimapCategory::Trees));
    EXPECT_TRUE(Settings->IsMinimapCategoryShown(EMinimapCategory::CollectionPoints));
    EXPECT_EQ(Settings->MinimapHiddenCategoryMask, 1 << 17);

    EXPECT_EQ(Settings->ResetMinimapFiltersToDefaults(), 8192);
    EXPECT_EQ(Settings->MinimapHiddenCategoryMask, 8192);
}

TEST(SorvoGameUserSettings, RadioPositionAvailabilityAgainstMinimapCorner)
{
    using P = ERadioHUDPosition;
    using C = EMinimapCorner;
    struct FCase
    {
        P Position;
        C Corner;
        bool bAvailable;
    };
    const FCase Cases[] = {
        {P::LeftSide, C::TopLeft, false},     {P::LeftSide, C::BottomLeft, false}, {P::LeftSide, C::TopRight, true},
        {P::RightSide, C::TopRight, false},   {P::RightSide, C::BottomRight, false}, {P::RightSide, C::TopLeft, true},
        {P::BottomLeft, C::BottomLeft, false}, {P::BottomLeft, C::TopLeft, true},
        {P::BottomRight, C::BottomRight, false}, {P::BottomRight, C::TopRight, true},
    };
    USorvoGameUserSettings* Settings = MakeSettings();
    for (const FCase& Case : Cases)
    {
        Settings->bMinimapEnabled = true;
        Settings->MinimapCorner = Case.Corner;
        EXPECT_EQ(Settings->IsRadioHUDPositionAvailable(Case.Position), Case.bAvailable)
            << int32(Case.Position) << " " << int32(Case.Corner);
        Settings->bMinimapEnabled = false;
        EXPECT_TRUE(Settings->IsRadioHUDPositionAvailable(Case.Position));
    }
}

TEST(SorvoGameUserSettings, AdjustedRadioPositionMovesOffTheMinimapSide)
{
    USorvoGameUserSettings* Settings = MakeSettings();
    Settings->RadioHUDPosition = ERadioHUDPosition::LeftSide;
    Settings->MinimapCorner = EMinimapCorner::BottomLeft;
    const ERadioHUDPosition Adjusted = Settings->GetAdjustedRadioHUDPosition();
    EXPECT_NE(Adjusted, ERadioHUDPosition::LeftSide);
    EXPECT_TRUE(Settings->IsRadioHUDPositionAvailable(Adjusted));

    Settings->MinimapCorner = EMinimapCorner::TopRight;
    EXPECT_EQ(Settings->GetAdjustedRadioHUDPosition(), ERadioHUDPosition::LeftSide);
    Settings->bMinimapEnabled = false;
    Settings->MinimapCorner = EMinimapCorner::TopLeft;
    EXPECT_EQ(Settings->GetAdjustedRadioHUDPosition(), ERadioHUDPosition::LeftSide);
}

TEST(HUDTexts, CornerAndPositionNamesFallBackForUnknownValues)
{
    EXPECT_EQ(UMinimapHUDWidget::CornerToText(EMinimapCorner::BottomLeft).ToString(), FString(TEXT("Bottom Left")));
    EXPECT_EQ(UMinimapHUDWidget::CornerToText(EMinimapCorner(9)).ToString(), FString(TEXT("Top Right")));
    EXPECT_EQ(UVehicleRadioHUDWidget::PositionToText(ERadioHUDPosition(9)).ToString(), FString(TEXT("Left Side")));
    EXPECT_EQ(UMinimapHUDWidget::GetCategoryInfo(EMinimapCategory::Objective).Glyph, FString(TEXT("!")));
    EXPECT_EQ(UMinimapHUDWidget::GetCategoryInfo(EMinimapCategory(200)).Label.ToString(), FString(TEXT("Trees")));
    EXPECT_EQ(UMinimapHUDWidget::GetCategoryInfo(EMinimapCategory::CollectionPoints).Shape, 2);
}
} // namespace
