/*
 * Checks the values and widgets the SorvoUI helpers return and the motion of FHUDPulse. The text,
 * colour and direction tests run tables of inputs and expected results. The widget tests build a
 * tile or bar on a fresh UWidgetTree and walk down from the outer size box through its border to
 * the content. The pulse is tested first as a bare curve, then through a fixture in which Trigger
 * starts or restarts it and Tick advances its clocks and writes the scale to the target's render
 * transform.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Framework/Actor.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/HorizontalBox.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/Widget.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/UI/HUDPulse.h"
#include "Kelpmoor/UI/UIHelpers.h"
#include "Support/PlayTest.h"

class AUIHelpersTestMarker : public AActor
{
    KP_CLASS(AUIHelpersTestMarker, AActor)

public:
    AUIHelpersTestMarker() { SetRootComponent(CreateDefaultSubobject<USceneComponent>(FName("Root"))); }
};
KP_IMPLEMENT_CLASS(AUIHelpersTestMarker)

namespace {
// The unit is chosen on the raw distance, before rounding: 99999 cm is 999.99 m and prints as
// "1000 m", while one centimetre more gives "1.0 km". 4950 cm is 49.5 m and rounds up to 50.
TEST(UIHelpersTest, FormatDistanceSwitchesToKilometresAtOneThousandMetres)
{
    const struct
    {
        float Cm;
        const char* Expected;
    } Cases[] = {
        {0.f, "0 m"}, {4950.f, "50 m"}, {99999.f, "1000 m"}, {100000.f, "1.0 km"}, {254000.f, "2.5 km"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(SorvoUI::FormatDistance(Case.Cm), FString(Case.Expected)) << Case.Cm;
}

// The last row casts 200 to the enum to reach the fallback: empty text and opaque white.
TEST(UIHelpersTest, HaulStatesHaveTheirBannerTextAndColour)
{
    const struct
    {
        EHaulJobState State;
        const char* Text;
        FLinearColor Color;
    } Cases[] = {
        {EHaulJobState::AwaitingDestination, "CHOOSE A DESTINATION", FLinearColor(1.f, 0.75f, 0.1f, 1.f)},
        {EHaulJobState::Assigned, "READY TO HITCH", FLinearColor(0.75f, 0.9f, 1.f, 1.f)},
        {EHaulJobState::InTransit, "IN TRANSIT", FLinearColor(0.6f, 1.f, 0.6f, 1.f)},
        {static_cast<EHaulJobState>(200), "", FLinearColor(1.f, 1.f, 1.f, 1.f)},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(SorvoUI::StatusText(Case.State), FString(Case.Text)) << Case.Text;
        EXPECT_EQ(SorvoUI::StatusColor(Case.State), Case.Color) << Case.Text;
    }
}

TEST(UIHelpersTest, DescribeDirectionNamesTheSectorFromTheActorsHeading)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    AUIHelpersTestMarker* Marker = Play.Spawn<AUIHelpersTestMarker>();
    ASSERT_NE(Marker, nullptr);

    // Eight sectors of 45 degrees are centred on the heading, with positive Y to the right. At yaw
    // -22.5 a target at angle 0 lies 22.5 degrees to the right, and that exact border belongs to
    // the diagonal sector. In the last row the target lies at about -174.3 degrees; minus 170 that
    // is -344.3, which must wrap to 15.7 before a sector is chosen.
    const struct
    {
        double ActorYaw;
        FVector Target;
        const char* Expected;
    } Cases[] = {
        {0.0, FVector(100, 0, 0), "ahead"},
        {0.0, FVector(-100, 0, 0), "behind"},
        {-22.5, FVector(100, 0, 0), "ahead-right"}, // exactly on the border
        {22.5, FVector(100, 0, 0), "ahead-left"},
        {0.0, FVector(100, 100, 0), "ahead-right"},
        {0.0, FVector(0, 100, 0), "right"},
        {0.0, FVector(0, -100, 0), "left"},
        {0.0, FVector(-100, 100, 0), "behind-right"},
        {0.0, FVector(-100, -100, 0), "behind-left"},
        {90.0, FVector(0, 100, 0), "ahead"},
        {170.0, FVector(-100, -10, 0), "ahead"}, // across the -180/180 seam
    };
    for (const auto& Case : Cases)
    {
        Marker->SetActorRotation(FRotator(0, Case.ActorYaw, 0));
        EXPECT_EQ(SorvoUI::DescribeDirection(Marker, Case.Target), FString(Case.Expected))
            << Case.ActorYaw << " " << Case.Target.X << "," << Case.Target.Y;
    }
    EXPECT_EQ(SorvoUI::DescribeDirection(nullptr, FVector(100, 0, 0)), FString());
}

TEST(UIHelpersTest, VehicleTypeWithoutSettingsEntryHasNoBaseTypes)
{
    // Both outputs start with values the helper has to overwrite, so returning early without
    // writing them would fail the checks.
    bool bShared = true;
    float Pool = 5.f;
    EXPECT_TRUE(SorvoUI::GetBaseCapacities(EVehicleType::RetiredContainerHaulageTruck, bShared, Pool).IsEmpty());
    EXPECT_FALSE(bShared);
    EXPECT_EQ(Pool, 0.f);
    EXPECT_TRUE(SorvoUI::GetBaseWasteTypes(EVehicleType::RetiredContainerHaulageTruck).IsEmpty());
}

TEST(UIHelpersTest, VehicleWithoutPicturesFallsBackToAPlainTintedTile)
{
    UWidgetTree* Tree = NewObject<UWidgetTree>();
    // Every type of the game has its picture; a value outside them has none.
    const EVehicleType Type = static_cast<EVehicleType>(200);
    ASSERT_EQ(SorvoUI::GetArtIcon(Type), nullptr);
    USizeBox* Box = Cast<USizeBox>(SorvoUI::MakePictureOfVehicle(Tree, Type, 120.f, 80.f, true));
    ASSERT_NE(Box, nullptr);
    EXPECT_FLOAT_EQ(Box->WidthOverride, 120.f);
    EXPECT_FLOAT_EQ(Box->HeightOverride, 80.f);
    const UBorder* Border = Cast<UBorder>(Box->GetContent());
    ASSERT_NE(Border, nullptr);
    // The tile's colours come from the type's tint: 0.4 grey times 0.35 gives a 0.14 background,
    // while the outline keeps the full tint at 0.6 alpha.
    const FLinearColor Tint = SorvoUI::GetColorOfVehicleType(Type);
    EXPECT_EQ(Tint, FLinearColor(0.4f, 0.4f, 0.4f, 1.f));
    EXPECT_EQ(Border->Background.TintColor.SpecifiedColor,
              FLinearColor(Tint.R * 0.35f, Tint.G * 0.35f, Tint.B * 0.35f, 1.f));
    EXPECT_EQ(Border->Background.OutlineSettings.Color.SpecifiedColor, FLinearColor(Tint.R, Tint.G, Tint.B, 0.6f));
    EXPECT_EQ(Border->GetContent(), nullptr); // no waste types, so no icon
}

TEST(UIHelpersTest, EveryVehicleTypeAndTrailerHasItsArt)
{
    const UEnum* Types = StaticEnum<EVehicleType>();
    // Walking the enum by reflection covers a newly added vehicle type without a change here. Each
    // index is turned into a value first, because enumerators need not be numbered from zero
    // without gaps.
    for (int32 Index = 0; Index < Types->NumEnums(); ++Index)
        EXPECT_NE(SorvoUI::GetArtIcon(static_cast<EVehicleType>(Types->GetValueByIndex(Index))), nullptr)
            << *Types->GetNameStringByIndex(Index);
    EXPECT_NE(SorvoUI::GetTrailerArtIcon(ETrailerType::HeavyIndustrial), nullptr);
}

TEST(UIHelpersTest, PictureFallbackTextScalesWithTheTileWithinLimits)
{
    UWidgetTree* Tree = NewObject<UWidgetTree>();
    // The first tile is held at the lower limit of 12 and the last at the upper limit of 48; only
    // the middle one shows a freely scaled size.
    const struct
    {
        float W, H, Size;
    } Cases[] = {{20.f, 40.f, 12.f}, {100.f, 120.f, 32.f}, {300.f, 200.f, 48.f}};
    for (const auto& Case : Cases)
    {
        USizeBox* Box = SorvoUI::MakePicture(Tree, nullptr, Case.W, Case.H, FLinearColor(1.f, 0.5f, 0.f, 1.f),
                                             FText::FromString(TEXT("SV")), nullptr);
        const UCommonTextBlock* Text = Cast<UCommonTextBlock>(Cast<UBorder>(Box->GetContent())->GetContent());
        ASSERT_NE(Text, nullptr);
        EXPECT_FLOAT_EQ(Text->GetFont().Size, Case.Size) << Case.W << "x" << Case.H;
        EXPECT_EQ(Text->ColorAndOpacity.SpecifiedColor, FLinearColor(1.f, 0.5f, 0.f, 0.9f));
    }
}

TEST(UIHelpersTest, BarSplitsItsTrackByTheClampedFraction)
{
    UWidgetTree* Tree = NewObject<UWidgetTree>();
    auto Row = [&](float Fraction) {
        USizeBox* Bar = SorvoUI::MakeBar(Tree, Fraction, FLinearColor(0.f, 1.f, 0.f, 1.f), 100.f, 8.f);
        return Cast<UHorizontalBox>(Cast<UBorder>(Bar->GetContent())->GetContent());
    };
    // A share of zero width gets no child at all. 0.25 leaves both fill and rest, while -1 clamps
    // to 0 and 3 clamps to 1, so a single part remains.
    EXPECT_EQ(Row(0.25f)->GetChildrenCount(), 2);
    EXPECT_EQ(Row(-1.f)->GetChildrenCount(), 1);
    EXPECT_NE(Cast<USizeBox>(Row(-1.f)->GetChildAt(0)), nullptr); // only the empty rest
    EXPECT_EQ(Row(3.f)->GetChildrenCount(), 1);
    EXPECT_NE(Cast<UBorder>(Row(3.f)->GetChildAt(0)), nullptr); // only the fill
}

TEST(UIHelpersTest, PulseCurveRisesToThePeakAndSwingsBackToRest)
{
    // The input is the fraction of the duration, the output a height with rest at 0 and the peak
    // at 1. The rise slows towards the peak at 0.3: half that time, 0.15, already reaches three
    // quarters of the height.
    EXPECT_FLOAT_EQ(FHUDPulse::Evaluate(0.f), 0.f);
    EXPECT_FLOAT_EQ(FHUDPulse::Evaluate(0.15f), 0.75f);
    EXPECT_FLOAT_EQ(FHUDPulse::Evaluate(0.3f), 1.f);
    EXPECT_NEAR(FHUDPulse::Evaluate(1.f), 0.f, 1e-6f);
    EXPECT_LT(FHUDPulse::Evaluate(0.7f), 0.f); // the swing dips below rest
    EXPECT_FLOAT_EQ(FHUDPulse::Evaluate(-1.f), 0.f);
    EXPECT_NEAR(FHUDPulse::Evaluate(2.f), 0.f, 1e-6f);
}

// With a duration of 1 s, the seconds ticked equal the fraction passed to Evaluate, and with a
// peak scale of 1.5 the target's scale is 1 plus half the curve's height.
class UIHelpersPulseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Target = NewObject<UWidget>();
        Pulse.Duration = 1.f;
        Pulse.PeakScale = 1.5f;
        Pulse.Cooldown = 0.4f;
        Pulse.TimeSinceTrigger = Pulse.Cooldown; // ready
        // The repeated target and the null one must be dropped; the first test below checks that
        // one entry remains.
        Pulse.AddTarget(Target);
        Pulse.AddTarget(Target);
        Pulse.AddTarget(nullptr);
    }
    float Scale() const { return static_cast<float>(Target->RenderTransform.Scale.X); }

    UWidget* Target = nullptr;
    FHUDPulse Pulse;
};

TEST_F(UIHelpersPulseTest, TicksScaleTheTargetsAndResetAtTheEnd)
{
    EXPECT_EQ(Pulse.Targets.Num(), 1);
    Pulse.Trigger();
    Pulse.Tick(0.3f);
    EXPECT_NEAR(Scale(), 1.5f, 1e-5f);
    // 0.3 + 0.8 = 1.1 s passes the duration, so the pulse ends and the scale returns to rest.
    Pulse.Tick(0.8f);
    EXPECT_FALSE(Pulse.bActive);
    EXPECT_FLOAT_EQ(Scale(), 1.f);
}

TEST_F(UIHelpersPulseTest, SecondTriggerInsideTheCooldownIsIgnored)
{
    Pulse.Trigger();
    Pulse.Tick(0.2f);
    const float Elapsed = Pulse.Elapsed;
    // Only 0.2 s of the 0.4 s cooldown has passed. A refused trigger must leave both clocks alone,
    // or repeated triggers would keep pushing the cooldown out.
    Pulse.Trigger();
    EXPECT_FLOAT_EQ(Pulse.Elapsed, Elapsed);
    EXPECT_FLOAT_EQ(Pulse.TimeSinceTrigger, 0.2f);
}

TEST_F(UIHelpersPulseTest, RetriggerWhileFadingRestartsFromTheCurrentHeight)
{
    Pulse.Trigger();
    Pulse.Tick(0.3f);
    Pulse.Tick(0.15f); // past the cooldown, on the falling edge
    const float Before = FHUDPulse::Evaluate(Pulse.Elapsed / Pulse.Duration);
    ASSERT_GT(Before, 0.f);
    ASSERT_LT(Before, 1.f);
    // An accepted trigger does not start from zero here. It moves Elapsed to the point on the rise
    // that has the current height, so the target does not jump; a height of 0.75, for example, is
    // met at 0.15.
    Pulse.Trigger();
    EXPECT_LT(Pulse.Elapsed, 0.3f); // back on the rising edge
    EXPECT_NEAR(FHUDPulse::Evaluate(Pulse.Elapsed / Pulse.Duration), Before, 1e-5f);
    Pulse.Tick(0.001f);
    EXPECT_NEAR(Scale(), 1.f + Before * 0.5f, 0.01f);
}
} // namespace
