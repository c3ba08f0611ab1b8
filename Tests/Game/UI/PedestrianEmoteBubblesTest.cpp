// The mood bubbles on screen: sized by distance (46 px at 10 m, 26 px at 50 m), none while an emote's age
// is negative or its head behind the camera, none under a menu; and as painted: the pop-in with its
// overshoot, the rise, the upset shake for 0.7 s, the fade from 2.4 s and the five glyphs.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/UI/DrawElements.h"
#include "Engine/UI/Geometry.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/HUD/PedestrianEmoteHUDWidget.h"
#include "Kelpmoor/UI/InGameMenuWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/World/PedestrianEmoteSubsystem.h"
#include "Support/PlayTest.h"

namespace
{
// What the widget paints for these bubbles on a 1280 x 720 widget.
FSlateWindowElementList PaintBubbles(const TArray<FPedestrianEmoteScreenBubble>& Bubbles, int32& OutLayer)
{
    UPedestrianEmoteHUDWidget* Widget = NewObject<UPedestrianEmoteHUDWidget>();
    Widget->Bubbles = Bubbles;
    FSlateWindowElementList Elements;
    OutLayer = Widget->NativePaint(FPaintArgs(), FGeometry(FVector2D(1280, 720), 1.f, FSlateRenderTransform()), FSlateRect(0, 0, 1280, 720),
                                   Elements, 5, FWidgetStyle());
    return Elements;
}

FPedestrianEmoteScreenBubble Bubble(float Age, EPedestrianMood Mood = EPedestrianMood::Happy, EEmoteGlyph Glyph = EEmoteGlyph::Tick)
{
    FPedestrianEmoteScreenBubble B;
    B.X = 600.0;
    B.Y = 400.0;
    B.SizePx = 40.f;
    B.AgeSeconds = Age;
    B.Mood = Mood;
    B.Variant = uint8(Glyph);
    return B;
}

// The round bubble itself is the third element (after its shadow and tail): its centre and size.
FVector2D BubbleCentre(const FSlateWindowElementList& Elements, double& OutSize)
{
    const FSlateDrawElement& Disc = Elements.GetElements()[2];
    OutSize = Disc.GetSize().X;
    return Disc.GetPosition() + Disc.GetSize() / 2.0;
}

TEST(PedestrianEmoteBubbles, SizeByDistanceAndThePopIn)
{
    EXPECT_FLOAT_EQ(UPedestrianEmoteHUDWidget::GetBubbleSize(1000.0), 46.f);
    EXPECT_FLOAT_EQ(UPedestrianEmoteHUDWidget::GetBubbleSize(1500.0), 46.f);
    EXPECT_FLOAT_EQ(UPedestrianEmoteHUDWidget::GetBubbleSize(2000.0), 34.5f);
    EXPECT_FLOAT_EQ(UPedestrianEmoteHUDWidget::GetBubbleSize(5000.0), 26.f);
    EXPECT_FLOAT_EQ(UPedestrianEmoteHUDWidget::GetBubbleSize(0.0), 46.f);

    // Nothing at age 0, about full size at 0.09 s, 1.1 times at 0.15 s (the peak), settled from 0.25 s.
    EXPECT_FLOAT_EQ(UPedestrianEmoteHUDWidget::GetPopInDiameter(40.f, 0.f), 0.f);
    EXPECT_NEAR(UPedestrianEmoteHUDWidget::GetPopInDiameter(40.f, 0.09f) / 40.f, 1.f, 0.02f);
    float Peak = 0.f, PeakAt = 0.f;
    for (float T = 0.f; T <= 0.25f; T += 0.005f)
        if (UPedestrianEmoteHUDWidget::GetPopInDiameter(40.f, T) > Peak) Peak = UPedestrianEmoteHUDWidget::GetPopInDiameter(40.f, T), PeakAt = T;
    EXPECT_NEAR(Peak / 40.f, 1.1f, 0.005f);
    EXPECT_NEAR(PeakAt, 0.15f, 0.011f);
    for (const float T : {0.25f, 1.f, 2.f}) EXPECT_FLOAT_EQ(UPedestrianEmoteHUDWidget::GetPopInDiameter(40.f, T), 40.f);

    int32 Layer = 0;
    EXPECT_EQ(PaintBubbles({Bubble(0.f)}, Layer).Num(), 0) << "not drawn at age 0";
    EXPECT_EQ(Layer, 5);
}

TEST(PedestrianEmoteBubbles, RiseShakeAndFade)
{
    int32 Layer = 0;
    double Size = 0.0;
    // At 1 s it has risen its 4.8 px and sits 0.72 of its size above the head point.
    FVector2D Centre = BubbleCentre(PaintBubbles({Bubble(1.f)}, Layer), Size);
    EXPECT_NEAR(Size, 40.0, 1e-3);
    EXPECT_NEAR(Centre.X, 600.0, 1e-3);
    EXPECT_NEAR(Centre.Y, 400.0 - 4.8 - 0.72 * 40.0, 1e-3);

    // Upset, it shakes during its first 0.7 s only; a happy one never does.
    Centre = BubbleCentre(PaintBubbles({Bubble(0.3f, EPedestrianMood::Upset, EEmoteGlyph::Angry)}, Layer), Size);
    EXPECT_NEAR(Centre.X - 600.0, std::sin(45.0 * 0.3) * 40.0 * 0.05 * (1.0 - 0.3 / 0.7), 1e-3);
    EXPECT_GT(std::fabs(Centre.X - 600.0), 0.5);
    Centre = BubbleCentre(PaintBubbles({Bubble(0.75f, EPedestrianMood::Upset, EEmoteGlyph::Angry)}, Layer), Size);
    EXPECT_NEAR(Centre.X, 600.0, 1e-3);
    Centre = BubbleCentre(PaintBubbles({Bubble(0.3f)}, Layer), Size);
    EXPECT_NEAR(Centre.X, 600.0, 1e-3);

    // Full until 2.4 s, half at 2.6 s, gone at 2.8 s.
    for (const auto& [Age, Alpha] : {std::pair{2.4f, 1.f}, std::pair{2.6f, 0.5f}, std::pair{2.8f, 0.f}})
    {
        const FSlateWindowElementList Elements = PaintBubbles({Bubble(Age)}, Layer);
        EXPECT_NEAR(Elements.GetElements()[2].Brush.TintColor.GetSpecifiedColor().A, Alpha, 1e-3f) << Age;
    }
}

TEST(PedestrianEmoteBubbles, TheFiveGlyphsAndTheLayers)
{
    // Shadow, tail and bubble, then the glyph: the tick a disc and a stroke; the faces a disc and two eyes
    // with a mouth (the angry one with two brows); the rubbish three stink lines and five boxes.
    const struct
    {
        EEmoteGlyph Glyph;
        int32 Elements;
    } Cases[] = {{EEmoteGlyph::Tick, 5}, {EEmoteGlyph::Smile, 7}, {EEmoteGlyph::Flat, 7}, {EEmoteGlyph::Angry, 9}, {EEmoteGlyph::Rubbish, 11},
                 {EEmoteGlyph(9), 3}};
    for (const auto& Case : Cases)
    {
        int32 Layer = 0;
        const FSlateWindowElementList Elements = PaintBubbles({Bubble(1.f, EPedestrianMood::Indifferent, Case.Glyph)}, Layer);
        ASSERT_EQ(Elements.Num(), Case.Elements) << int32(Case.Glyph);
        EXPECT_EQ(Elements.GetElements()[0].Layer, 6) << "after the base layer";
        EXPECT_EQ(Layer, 6 + Case.Elements) << "the last layer used plus one";
        // The bubble is outlined in the mood's colour.
        EXPECT_EQ(Elements.GetElements()[2].Brush.OutlineSettings.Color.GetSpecifiedColor(),
                  UPedestrianEmoteSubsystem::GetMoodColor(EPedestrianMood::Indifferent));
    }
    int32 Layer = 0;
    const FSlateWindowElementList Tick = PaintBubbles({Bubble(1.f)}, Layer);
    EXPECT_EQ(Tick.GetElements()[3].Brush.TintColor.GetSpecifiedColor(), UPedestrianEmoteSubsystem::GetMoodColor(EPedestrianMood::Happy));
    EXPECT_EQ(Tick.GetElements()[4].Type, ESlateDrawElementType::Lines);
    EXPECT_EQ(Tick.GetElements()[4].Points.Num(), 3);
    EXPECT_NEAR(Tick.GetElements()[4].Thickness, 4.f, 1e-4f) << "0.1 of the size";
}

// In the town: three townspeople in front of the camera at 10 m and 50 m and one behind it, each with a
// bubble that has popped up, and one still waiting (age below 0); then a menu.
TEST(PedestrianEmoteBubbles, ProjectedInTownByDistanceAndGoneUnderAMenu)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.StepSeconds(1.0);
    AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
    ASSERT_TRUE(Controller && Controller->PedestrianEmoteHUDWidget && Controller->PlayerCameraManager);
    UPedestrianEmoteHUDWidget* Widget = Controller->PedestrianEmoteHUDWidget;
    UPedestrianEmoteSubsystem* Emotes = UPedestrianEmoteSubsystem::Get(Play.World());
    ASSERT_NE(Emotes, nullptr);

    const FVector Camera = Controller->PlayerCameraManager->GetCameraLocation();
    const FVector Ahead = Controller->PlayerCameraManager->GetCameraRotation().Vector();
    UStaticMesh* Person = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Meshes/Pedestrians/SM_Person_Walker.SM_Person_Walker"));
    ASSERT_NE(Person, nullptr);
    auto Townsperson = [&](double Metres) {
        AStaticMeshActor* Actor = Play.Spawn<AStaticMeshActor>(Camera + Ahead * (Metres * 100.0) - FVector(0, 0, 200));
        Actor->GetStaticMeshComponent()->SetStaticMesh(Person);
        FPedestrianWatcher Watcher;
        Watcher.Actor = Actor;
        Watcher.Component = Actor->GetStaticMeshComponent();
        return Watcher;
    };
    const FPedestrianWatcher Near = Townsperson(10.0), Far = Townsperson(50.0), Behind = Townsperson(-10.0), Waiting = Townsperson(20.0);
    Emotes->Emotes.Reset();
    for (const FPedestrianWatcher& Watcher : {Near, Far, Behind, Waiting}) Emotes->AddEmote(Watcher, EPedestrianMood::Happy);
    for (FPedestrianEmote& Emote : Emotes->Emotes) Emote.AgeSeconds = Emote.Component.Get() == Waiting.Component.Get() ? -0.1f : 0.5f;

    Widget->NativeTick(FGeometry(FVector2D(1920, 1080), 1.f, FSlateRenderTransform()), 0.f);
    ASSERT_EQ(Widget->Bubbles.Num(), 2) << "the one behind the camera and the one still waiting are left out";
    TArray<float> Sizes = {Widget->Bubbles[0].SizePx, Widget->Bubbles[1].SizePx};
    Sizes.Sort();
    EXPECT_FLOAT_EQ(Sizes[0], 26.f) << "50 m away";
    EXPECT_FLOAT_EQ(Sizes[1], 46.f) << "10 m away";
    for (const FPedestrianEmoteScreenBubble& B : Widget->Bubbles)
    {
        EXPECT_FLOAT_EQ(B.AgeSeconds, 0.5f);
        EXPECT_TRUE(B.X > 0.0 && B.X < 1920.0 && B.Y > 0.0 && B.Y < 1080.0) << B.X << " " << B.Y;
    }

    USorvoUISubsystem* UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
    ASSERT_NE(UI->PushScreen(UInGameMenuWidget::StaticClass()), nullptr);
    Widget->NativeTick(FGeometry(FVector2D(1920, 1080), 1.f, FSlateRenderTransform()), 0.f);
    EXPECT_TRUE(Widget->Bubbles.IsEmpty()) << "a menu removes them all";
    UI->PopScreen();
}
} // namespace
