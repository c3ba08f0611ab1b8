// The weighbridge's LED readout: the outcomes' weight, fee and title colours, the shake and shimmer, the
// weight's grouping and dimmer green while it settles, the glitch patterns, and the fade.
#include <gtest/gtest.h>

#include "Engine/Framework/PlayerController.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/TextBlock.h"
#include "Kelpmoor/UI/HUD/WeighbridgeReadoutWidget.h"
#include "Support/PlayTest.h"

#include <set>

namespace
{
class WeighbridgeReadoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Play.OpenBuiltLevel([](UWorld&) {});
        Readout = CreateWidget<UWeighbridgeReadoutWidget>(Play.PlayerController());
        ASSERT_NE(Readout, nullptr);
        ASSERT_NE(Readout->Panel, nullptr);
    }
    static FWeighbridgeReadout Result(EWeighbridgeOutcome Outcome, bool bSucceeded, float Age = 0.1f)
    {
        FWeighbridgeReadout R;
        R.bActive = R.bShowFee = R.bShowResult = R.bWeightSettled = true;
        R.DisplayWeightKg = 7200.f;
        R.DisplayFee = 12.5f;
        R.Outcome = Outcome;
        R.bSucceeded = bSucceeded;
        R.ResultTitle = TEXT("TITLE");
        R.ResultAge = Age;
        return R;
    }
    static FLinearColor Colour(const UTextBlock* Text) { return Text->ColorAndOpacity.GetSpecifiedColor(); }
    void Show(const FWeighbridgeReadout& R, float DeltaSeconds) { Readout->UpdateReadout(&R, DeltaSeconds); }
    double Shake() const { return Readout->Panel->RenderTransform.Translation.X; }

    FPlayTest Play;
    UWeighbridgeReadoutWidget* Readout = nullptr;
};

TEST_F(WeighbridgeReadoutTest, OutcomesColourTheWeightFeeAndTitleAndBadNewsShakes)
{
    const FLinearColor Red(1.0f, 0.32f, 0.28f, 1.0f), Amber(1.0f, 0.65f, 0.2f, 1.0f), Gold(1.0f, 0.8f, 0.2f, 1.0f),
        Green(0.45f, 1.0f, 0.55f, 1.0f);

    // A failure: no weight, no fee, an amber title, a shaking panel.
    Show(Result(EWeighbridgeOutcome::Failure, false), 0.016f);
    EXPECT_EQ(Readout->WeightValue->GetText().ToString().Std(), "- - - -");
    EXPECT_EQ(Colour(Readout->WeightValue), Red);
    EXPECT_FALSE(Readout->FeeValue->IsVisible());
    EXPECT_EQ(Readout->FeeValue->GetVisibility(), ESlateVisibility::Hidden) << "the row keeps its room";
    EXPECT_EQ(Colour(Readout->ResultTitle), Amber);
    EXPECT_NE(Shake(), 0.0);

    // An overcharge succeeds, but the fee and title are red and the panel shakes.
    Show(Result(EWeighbridgeOutcome::Overcharge, true), 0.016f);
    EXPECT_TRUE(Readout->FeeValue->IsVisible());
    EXPECT_EQ(Colour(Readout->FeeValue), Red);
    EXPECT_EQ(Colour(Readout->ResultTitle), Red);
    EXPECT_NE(Shake(), 0.0);

    // A free weigh-in: the fee in gold, a title shimmering from gold towards white, no shake.
    std::set<float> Blues;
    for (int32 Frame = 0; Frame < 20; ++Frame)
    {
        Show(Result(EWeighbridgeOutcome::Free, true), 0.05f);
        EXPECT_EQ(Colour(Readout->FeeValue), Gold);
        EXPECT_EQ(Shake(), 0.0);
        const FLinearColor Title = Colour(Readout->ResultTitle);
        EXPECT_FLOAT_EQ(Title.R, 1.f);
        EXPECT_GE(Title.G, 0.8f - 1e-6f);
        Blues.insert(Title.B);
    }
    EXPECT_GT(Blues.size(), 5u) << "the title shimmers";

    // A normal weighing lands with a punch that settles.
    Show(Result(EWeighbridgeOutcome::Normal, true, 0.f), 0.016f);
    EXPECT_NEAR(Readout->ResultTitle->RenderTransform.Scale.X, 1.6, 1e-5);
    EXPECT_EQ(Colour(Readout->FeeValue), Green);
    Show(Result(EWeighbridgeOutcome::Normal, true, 0.5f), 0.016f);
    EXPECT_NEAR(Readout->ResultTitle->RenderTransform.Scale.X, 1.0, 1e-3);
}

TEST_F(WeighbridgeReadoutTest, TheWeightGroupsItsDigitsSettlesBrighterGlitchesAndThePanelFades)
{
    FWeighbridgeReadout Weighing;
    Weighing.bActive = true;
    Weighing.DisplayWeightKg = 12345.6f;
    Readout->UpdateReadout(&Weighing, 0.016f);
    EXPECT_TRUE(Readout->IsPanelShown());
    EXPECT_EQ(Readout->WeightValue->GetText().ToString().Std(), "12,346 kg");
    EXPECT_EQ(Colour(Readout->WeightValue), FLinearColor(0.36f, 0.8f, 0.44f, 1.0f));
    EXPECT_FALSE(Readout->FeeValue->IsVisible());
    EXPECT_FALSE(Readout->ResultTitle->IsVisible());
    Weighing.bWeightSettled = true;
    Readout->UpdateReadout(&Weighing, 0.016f);
    EXPECT_EQ(Colour(Readout->WeightValue), FLinearColor(0.45f, 1.0f, 0.55f, 1.0f));

    Weighing.bGlitching = true;
    std::set<std::string> Shown;
    for (int32 Frame = 0; Frame < 60; ++Frame)
    {
        Readout->UpdateReadout(&Weighing, 0.016f);
        Shown.insert(Readout->WeightValue->GetText().ToString().Std());
    }
    EXPECT_EQ(Shown, (std::set<std::string>{"8.8.8.8", "-- E r r", "0 0 0 0", "8 8 . 8 8", "E 0 4 1"}));

    // Up in about a seventh of a second, gone in about a sixth.
    for (int32 Frame = 0; Frame < 9; ++Frame) Readout->UpdateReadout(&Weighing, 1.f / 60.f);
    EXPECT_FLOAT_EQ(Readout->PanelAlpha, 1.f);
    for (int32 Frame = 0; Frame < 11; ++Frame) Readout->UpdateReadout(nullptr, 1.f / 60.f);
    EXPECT_FLOAT_EQ(Readout->PanelAlpha, 0.f);
    EXPECT_FALSE(Readout->IsPanelShown());
}
} // namespace
