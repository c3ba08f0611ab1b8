/*
 * Exercises the player's settings at two levels. The first tests work on separate objects in
 * memory and check clamping, the minimap category mask and where the radio panel may sit beside
 * the minimap, along with the display texts that stand in for unknown enum values. The fixture
 * tests work on the live settings object and its ini file, under a folder named after the running
 * test. They go through Fresh, which drops the live object and the cached ini so that the next
 * read comes from disk. A value therefore survives from one Fresh to the next only if something
 * saved it in between.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/PlatformMisc.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"
#include "Kelpmoor/UI/HUD/VehicleRadioHUDWidget.h"
#include "Kelpmoor/World/GraphicsDetailSettings.h"

namespace {
// Makes an object apart from the live one that USorvoGameUserSettings::Get returns, so changes
// made here do not carry over to the next test.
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
    // 42 is no category. The write must be dropped without landing in another volume, which the
    // MasterVolume check below confirms, and reading it back gives full volume, 1, not the 0.1
    // passed in.
    Settings->SetVolume(EGameVolumeCategory(42), 0.1f);
    EXPECT_FLOAT_EQ(Settings->MusicVolume, 1.f);
    EXPECT_FLOAT_EQ(Settings->AircraftVolume, 0.f);
    EXPECT_FLOAT_EQ(Settings->GetVolume(EGameVolumeCategory::UI), 0.25f);
    EXPECT_FLOAT_EQ(Settings->GetVolume(EGameVolumeCategory(42)), 1.f);
    EXPECT_FLOAT_EQ(Settings->MasterVolume, 1.f);

    Settings->ResetVolumesToDefaults();
    // Runs from 0 up to and including Aircraft, so a category numbered after Aircraft would need
    // this bound moved to be covered.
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
    // The accepted range is 0.25 to 5, so 0.1 rises to 0.25 and 9 drops to 5. The area status
    // radius below is held between 50 and 1000 metres in the same way.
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
    // A set bit in the mask means hidden. Collection points start hidden and trees start shown, so
    // the two calls below flip one bit each way.
    EXPECT_FALSE(Settings->IsMinimapCategoryShown(EMinimapCategory::CollectionPoints));
    EXPECT_TRUE(Settings->IsMinimapCategoryShown(EMinimapCategory::Trees));

    Settings->SetMinimapCategoryShown(EMinimapCategory::Trees, false);
    Settings->SetMinimapCategoryShown(EMinimapCategory::CollectionPoints, true);
    EXPECT_FALSE(Settings->IsMinimapCategoryShown(EMinimapCategory::Trees));
    EXPECT_TRUE(Settings->IsMinimapCategoryShown(EMinimapCategory::CollectionPoints));
    // The default mask is 8192, which is 1 << 13, the bit of CollectionPoints. Hiding trees adds 1
    // << 17, giving 139264, and showing the collection points takes 8192 away again, which leaves
    // 131072, or 1 << 17.
    EXPECT_EQ(Settings->MinimapHiddenCategoryMask, 1 << 17);

    // The reset returns the mask it has just put in place, which must agree with both the field
    // and the static default.
    EXPECT_EQ(Settings->ResetMinimapFiltersToDefaults(), 8192);
    EXPECT_EQ(Settings->MinimapHiddenCategoryMask, 8192);
    EXPECT_EQ(USorvoGameUserSettings::GetDefaultMinimapHiddenCategoryMask(), 8192);
    // Showing the one hidden category shows them all.
    Settings->SetMinimapCategoryShown(EMinimapCategory::CollectionPoints, true);
    EXPECT_EQ(Settings->MinimapHiddenCategoryMask, 0);
}

TEST(SorvoGameUserSettings, RadioPositionAvailabilityAgainstMinimapCorner)
{
    using P = ERadioHUDPosition;
    using C = EMinimapCorner;
    // One pairing of radio position and minimap corner, with the answer expected while the minimap
    // is on.
    struct FCase
    {
        P Position;
        C Corner;
        bool bAvailable;
    };
    // A side position is blocked by both corners on its side: LeftSide clashes with TopLeft and
    // BottomLeft. A bottom position is blocked by its own corner alone, so BottomLeft stays free
    // with the minimap at TopLeft.
    const FCase Cases[] = {
        {P::LeftSide, C::TopLeft, false},        {P::LeftSide, C::BottomLeft, false},
        {P::LeftSide, C::TopRight, true},        {P::RightSide, C::TopRight, false},
        {P::RightSide, C::BottomRight, false},   {P::RightSide, C::TopLeft, true},
        {P::BottomLeft, C::BottomLeft, false},   {P::BottomLeft, C::TopLeft, true},
        {P::BottomRight, C::BottomRight, false}, {P::BottomRight, C::TopRight, true},
    };
    USorvoGameUserSettings* Settings = MakeSettings();
    for (const FCase& Case : Cases)
    {
        Settings->bMinimapEnabled = true;
        Settings->MinimapCorner = Case.Corner;
        EXPECT_EQ(Settings->IsRadioHUDPositionAvailable(Case.Position), Case.bAvailable)
            << int32(Case.Position) << " " << int32(Case.Corner);
        // With the minimap off its corner no longer counts, so even the pairings marked false
        // above become available.
        Settings->bMinimapEnabled = false;
        EXPECT_TRUE(Settings->IsRadioHUDPositionAvailable(Case.Position));
    }
}

TEST(SorvoGameUserSettings, AdjustedRadioPositionMovesOffTheMinimapSide)
{
    USorvoGameUserSettings* Settings = MakeSettings();
    Settings->RadioHUDPosition = ERadioHUDPosition::LeftSide;
    Settings->MinimapCorner = EMinimapCorner::BottomLeft;
    // LeftSide clashes with a BottomLeft minimap. The checks ask for some other position that is
    // free, without fixing which one, so the order in which alternatives are tried can change.
    const ERadioHUDPosition Adjusted = Settings->GetAdjustedRadioHUDPosition();
    EXPECT_NE(Adjusted, ERadioHUDPosition::LeftSide);
    EXPECT_TRUE(Settings->IsRadioHUDPositionAvailable(Adjusted));

    Settings->MinimapCorner = EMinimapCorner::TopRight;
    // LeftSide comes back once the minimap moves to the right, so the earlier call must return its
    // substitute without storing it over the player's choice.
    EXPECT_EQ(Settings->GetAdjustedRadioHUDPosition(), ERadioHUDPosition::LeftSide);
    Settings->bMinimapEnabled = false;
    Settings->MinimapCorner = EMinimapCorner::TopLeft;
    EXPECT_EQ(Settings->GetAdjustedRadioHUDPosition(), ERadioHUDPosition::LeftSide);
}

TEST(HUDTexts, CornerAndPositionNamesFallBackForUnknownValues)
{
    EXPECT_EQ(UMinimapHUDWidget::CornerToText(EMinimapCorner::BottomLeft).ToString(), FString(TEXT("Bottom Left")));
    // 9 is no corner and gets the text of TopRight, which is also the default corner. The radio
    // position below falls back to its own default, LeftSide, in the same way.
    EXPECT_EQ(UMinimapHUDWidget::CornerToText(EMinimapCorner(9)).ToString(), FString(TEXT("Top Right")));
    EXPECT_EQ(UVehicleRadioHUDWidget::PositionToText(ERadioHUDPosition(9)).ToString(), FString(TEXT("Left Side")));
    EXPECT_EQ(UMinimapHUDWidget::GetCategoryInfo(EMinimapCategory::Objective).Glyph, FString(TEXT("!")));
    // An unknown category gets the entry for trees, so callers always have a name to show.
    EXPECT_EQ(UMinimapHUDWidget::GetCategoryInfo(EMinimapCategory(200)).Name.ToString(), FString(TEXT("Trees")));
    EXPECT_EQ(UMinimapHUDWidget::GetCategoryInfo(EMinimapCategory::CollectionPoints).Shape, EMinimapMarkerShape::Dot);
}
// The live settings object of the game's class, saved under a Saved folder of the test's own.
class SorvoGameUserSettingsFileTest : public ::testing::Test
{
protected:
    // Prepares the folder and remembers what TearDown must put back. It does not load any
    // settings: each test calls Fresh itself, after making its own changes to Detail where it
    // needs them.
    void SetUp() override
    {
        const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        OldSavedDir = FPlatformMisc::GetEnvironmentVariable("KP_SAVED_DIR");
        const FString Dir =
            FPaths::Combine(FString(TEXT("build/TestSaved")), FString::Printf("UserSettings_%s", Info->name()));
        // Files left by an earlier run would be read in place of the defaults, so the folder is
        // emptied before it is made again.
        IFileManager::Get().DeleteDirectory(*Dir, false, true);
        IFileManager::Get().MakeDirectory(*Dir, true);
        setenv("KP_SAVED_DIR", *Dir, 1);
        // This is the class default object, shared by the whole process, so changes to it would
        // leak into later tests unless TearDown restores them.
        Detail = GetMutableDefault<UGraphicsDetailSettings>();
        OldQuality = Detail->FirstRunQualityLevel;
        OldPropDetail = Detail->FirstRunPropDetail;
    }
    void TearDown() override
    {
        Detail->FirstRunQualityLevel = OldQuality;
        Detail->FirstRunPropDetail = OldPropDetail;
        // Drops the test's live object and cached ini, and goes back to the engine's class, while
        // KP_SAVED_DIR still names the test's folder. The variable is restored after that.
        Fresh(false);
        setenv("KP_SAVED_DIR", *OldSavedDir, 1);
    }
    // A new live object read from the file (of the engine's class again when bGameClass is false).
    static USorvoGameUserSettings* Fresh(bool bGameClass = true)
    {
        // All three steps are needed. Without the reset the old object would live on, and without
        // the unload the new one could be filled from the ini in memory, hiding a value that was
        // never written to disk. The class must be set before anything asks for the settings
        // again, since that is when the object is made. Pointers from an earlier call refer to the
        // old object and should be replaced.
        UGameUserSettings::ResetGameUserSettings();
        FConfigCache::Get().Unload(GGameUserSettingsIni);
        UGameUserSettings::SetGameUserSettingsClass(bGameClass ? USorvoGameUserSettings::StaticClass()
                                                               : UGameUserSettings::StaticClass());
        return bGameClass ? USorvoGameUserSettings::Get() : nullptr;
    }

    FString OldSavedDir;
    UGraphicsDetailSettings* Detail = nullptr;
    int32 OldQuality = 0;
    int32 OldPropDetail = 0;
};

TEST_F(SorvoGameUserSettingsFileTest, GetIsNullUnlessTheEngineMadeTheGamesClass)
{
    // Fresh(false) returns null by itself; it is called here to switch the class. The next line
    // makes the engine's own object, and Get must then answer null instead of passing that object
    // off as the game's class.
    EXPECT_EQ(Fresh(false), nullptr);
    EXPECT_NE(UGameUserSettings::GetGameUserSettings(), nullptr);
    EXPECT_EQ(USorvoGameUserSettings::Get(), nullptr);
    EXPECT_NE(Fresh(true), nullptr);
}

TEST_F(SorvoGameUserSettingsFileTest, EveryOptionSurvivesASaveWithItsDefaultsFirst)
{
    USorvoGameUserSettings* User = Fresh();
    ASSERT_NE(User, nullptr);
    // The folder is empty at this point, so these are the values of a new installation.
    EXPECT_FLOAT_EQ(User->ViewDistanceScale, 1.f);
    EXPECT_EQ(User->PropDetail, EPropDetailLevel::Medium);
    EXPECT_EQ(User->TreeQuality, ETreeQuality::Simple);
    EXPECT_EQ(User->ResolutionScalePercent, 100);
    // Zero means the first-run graphics defaults have not been applied yet.
    EXPECT_EQ(User->GraphicsDefaultsVersion, 0);
    EXPECT_EQ(User->MinimapCorner, EMinimapCorner::TopRight);
    // -1 has every bit set, so no waste type is left out by default.
    EXPECT_EQ(User->RouteBinWasteTypeMask, -1);
    EXPECT_FLOAT_EQ(User->AreaStatusRadiusMetres, 150.f);
    EXPECT_EQ(User->Currency, ESorvoCurrency::Pounds);
    EXPECT_TRUE(User->RadioStationId.IsNone());
    EXPECT_FLOAT_EQ(User->RadioVolume, 0.8f);
    EXPECT_EQ(User->RadioHUDPosition, ERadioHUDPosition::LeftSide);
    EXPECT_FALSE(User->bCollectionRouteEnabled);
    EXPECT_FALSE(User->bTemperatureFahrenheit);

    // Each value written here differs from its default, so a field that was not saved would show
    // up as its default after the reload.
    User->TreeQuality = ETreeQuality::Detailed;
    User->RouteBinWasteTypeMask = 5;
    User->Currency = ESorvoCurrency::Euros;
    User->RadioStationId = FName(TEXT("HarbourFM"));
    User->RadioVolume = 0.35f;
    User->bRadioOn = false;
    User->bTemperatureFahrenheit = true;
    User->SetAreaStatusRadiusMetres(400.f);
    User->SetMinimapCategoryShown(EMinimapCategory::Trees, false);
    User->SaveSettings();

    const USorvoGameUserSettings* Loaded = Fresh();
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->TreeQuality, ETreeQuality::Detailed);
    EXPECT_EQ(Loaded->RouteBinWasteTypeMask, 5);
    EXPECT_EQ(Loaded->Currency, ESorvoCurrency::Euros);
    EXPECT_EQ(Loaded->RadioStationId, FName(TEXT("HarbourFM")));
    EXPECT_FLOAT_EQ(Loaded->RadioVolume, 0.35f);
    EXPECT_FALSE(Loaded->bRadioOn);
    EXPECT_TRUE(Loaded->bTemperatureFahrenheit);
    EXPECT_FLOAT_EQ(Loaded->AreaStatusRadiusMetres, 400.f);
    EXPECT_FALSE(Loaded->IsMinimapCategoryShown(EMinimapCategory::Trees));
    // Still hidden from the default mask: hiding trees added a bit to the saved value and did not
    // replace it.
    EXPECT_FALSE(Loaded->IsMinimapCategoryShown(EMinimapCategory::CollectionPoints));
}

TEST_F(SorvoGameUserSettingsFileTest, ResolutionScaleIsClampedBeforeTheEngineGetsIt)
{
    USorvoGameUserSettings* User = Fresh();
    const struct
    {
        int32 Percent;
        int32 Stored;
        // The percentage is held between 50 and 100, and the clamped figure is also written back
        // to the setting: 30 is stored as 50 and reaches the engine as 0.5, while 140 is stored as
        // 100 and becomes 1.
        float Scale;
    } Cases[] = {{30, 50, 0.5f}, {85, 85, 0.85f}, {140, 100, 1.f}};
    for (const auto& Case : Cases)
    {
        User->ResolutionScalePercent = Case.Percent;
        User->ApplyResolutionScale();
        EXPECT_EQ(User->ResolutionScalePercent, Case.Stored) << Case.Percent;
        EXPECT_FLOAT_EQ(User->GetResolutionScaleNormalized(), Case.Scale) << Case.Percent;
    }
}

TEST_F(SorvoGameUserSettingsFileTest, FirstRunGraphicsDefaultsApplyOnceAndAreSaved)
{
    // Set on the shared defaults before the call that reads them; TearDown puts the old numbers
    // back.
    Detail->FirstRunQualityLevel = 1;
    Detail->FirstRunPropDetail = 7; // out of range: the highest detail
    USorvoGameUserSettings* User = Fresh();
    User->ResolutionScalePercent = 30;
    EXPECT_TRUE(User->ApplyFirstRunGraphicsDefaults());
    EXPECT_EQ(User->GetOverallScalabilityLevel(), 1);
    EXPECT_EQ(User->PropDetail, EPropDetailLevel::High);
    // The version is the mark that the defaults have been applied. It makes the second call below
    // return false and change nothing.
    EXPECT_EQ(User->GraphicsDefaultsVersion, 1);
    // The stored resolution scale reaches the engine clamped.
    EXPECT_EQ(User->ResolutionScalePercent, 50);
    EXPECT_FLOAT_EQ(User->GetResolutionScaleNormalized(), 0.5f);

    // The player's later choice is not overwritten by a second run, nor after a restart.
    User->SetOverallScalabilityLevel(3);
    User->PropDetail = EPropDetailLevel::Low;
    EXPECT_FALSE(User->ApplyFirstRunGraphicsDefaults());
    EXPECT_EQ(User->GetOverallScalabilityLevel(), 3);
    EXPECT_EQ(User->PropDetail, EPropDetailLevel::Low);
    User = Fresh();
    // Level 3 and low detail were never saved, so the reload brings back level 1 and high detail.
    // That shows ApplyFirstRunGraphicsDefaults saved its own result, version included, without a
    // separate SaveSettings call.
    EXPECT_EQ(User->GetOverallScalabilityLevel(), 1);
    EXPECT_EQ(User->PropDetail, EPropDetailLevel::High);
    EXPECT_GT(User->GraphicsDefaultsVersion, 0);

    // A negative first-run prop detail clamps to the lowest.
    Detail->FirstRunPropDetail = -3;
    // Back to zero, so that the defaults apply once more.
    User->GraphicsDefaultsVersion = 0;
    User->ApplyFirstRunGraphicsDefaults();
    EXPECT_EQ(User->PropDetail, EPropDetailLevel::Low);
}
// A reset puts the options of a new installation back and leaves the route, camera, guides, units, leaves
// and the graphics defaults version as the player had them.
TEST_F(SorvoGameUserSettingsFileTest, SetToDefaultsResetsTheOptionsButKeepsTheRouteCameraAndUnits)
{
    USorvoGameUserSettings* User = Fresh();
    // Moves the options away from their defaults first, so that both a reset and a kept value can
    // be told apart below.
    User->SetVolume(EGameVolumeCategory::Music, 0.2f);
    User->SetViewDistanceScale(3.f);
    User->MinimapHiddenCategoryMask = 0;
    User->MinimapCorner = EMinimapCorner::BottomLeft;
    User->SetAreaStatusRadiusMetres(600.f);
    User->Currency = ESorvoCurrency::Euros;
    User->RadioStationId = FName("ConcreteFM");
    User->RadioVolume = 0.3f;
    User->RadioHUDPosition = ERadioHUDPosition::BottomRight;
    User->SetOverallScalabilityLevel(0);
    User->bCollectionRouteEnabled = true;
    User->RouteBinWasteTypeMask = 5;
    User->bRouteLitter = false;
    User->bChaseCamera = false;
    User->bReversingGuides = false;
    User->bTemperatureFahrenheit = true;
    User->bAutumnLeaves = false;
    User->GraphicsDefaultsVersion = 1;

    User->SetToDefaults();
    EXPECT_FLOAT_EQ(User->MusicVolume, 1.f);
    EXPECT_FLOAT_EQ(User->GetViewDistanceScale(), 1.f);
    // The mask was set to 0, with everything shown, so the reset has to hide the collection points
    // again.
    EXPECT_EQ(User->MinimapHiddenCategoryMask, USorvoGameUserSettings::GetDefaultMinimapHiddenCategoryMask());
    EXPECT_EQ(User->MinimapCorner, EMinimapCorner::TopRight);
    EXPECT_FLOAT_EQ(User->GetAreaStatusRadiusMetres(), 150.f);
    EXPECT_EQ(User->Currency, ESorvoCurrency::Pounds);
    EXPECT_TRUE(User->RadioStationId.IsNone());
    EXPECT_FLOAT_EQ(User->RadioVolume, 0.8f);
    EXPECT_EQ(User->RadioHUDPosition, ERadioHUDPosition::LeftSide);
    EXPECT_EQ(User->GetOverallScalabilityLevel(), 2) << "the engine's own options reset too";

    // From here on the values must be those set above. The route, its waste mask, the Fahrenheit
    // choice and the version all differ from a new installation's, so a reset that reached them
    // would be seen.
    EXPECT_TRUE(User->bCollectionRouteEnabled);
    EXPECT_EQ(User->RouteBinWasteTypeMask, 5);
    EXPECT_FALSE(User->bRouteLitter);
    EXPECT_FALSE(User->bChaseCamera);
    EXPECT_FALSE(User->bReversingGuides);
    EXPECT_TRUE(User->bTemperatureFahrenheit);
    EXPECT_FALSE(User->bAutumnLeaves);
    EXPECT_EQ(User->GraphicsDefaultsVersion, 1);
}

// The settings file names a corner, so the order of the corners can change without moving a saved one.
TEST_F(SorvoGameUserSettingsFileTest, ASavedMinimapCornerKeepsItsPlace)
{
    EXPECT_EQ(uint8(EMinimapCorner::TopRight), 0);
    // Categories are saved as bit positions in a mask, not by name, so renumbering them would
    // change what an existing mask hides. With 18 of them the highest bit is 17, the one trees
    // use.
    EXPECT_EQ(uint8(EMinimapCategory::Count), 18);
    USorvoGameUserSettings* User = Fresh();
    // A corner other than the default, since a failed load would give TopRight and could pass
    // unnoticed.
    User->MinimapCorner = EMinimapCorner::BottomLeft;
    User->SaveSettings();
    EXPECT_EQ(Fresh()->MinimapCorner, EMinimapCorner::BottomLeft);
}
} // namespace
