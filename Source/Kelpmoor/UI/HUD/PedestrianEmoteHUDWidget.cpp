/*
 * Shows pedestrians' emotes as speech bubbles over the game view. NativeTick rebuilds Bubbles from
 * the emote subsystem, storing each one's projected position, distance-based size, age, mood and
 * glyph. NativePaint reads only that list and derives the animation (diameter, rise, shake and
 * opacity) from the stored age, so a bubble moves on only when a tick has refreshed it. An empty
 * list paints nothing and hands back the base layer.
 */
#include "Kelpmoor/UI/HUD/PedestrianEmoteHUDWidget.h"

#include <cmath>

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/WidgetLayoutLibrary.h"
#include "Engine/UI/DrawElements.h"
#include "Kelpmoor/UI/HUD/EmotePainter.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"

KP_IMPLEMENT_CLASS(UPedestrianEmoteHUDWidget)

namespace
{
const FLinearColor BubbleFill(0.96f, 0.96f, 0.94f, 1.f);
const FLinearColor BubbleShadow(0.f, 0.f, 0.f, 0.35f);
const FLinearColor FaceInk(0.1f, 0.08f, 0.06f, 1.f);
const FLinearColor FaceYellow(1.f, 0.8f, 0.16f, 1.f);
const FLinearColor FaceRed(0.93f, 0.25f, 0.2f, 1.f);
const FLinearColor TickOutline(0.05f, 0.35f, 0.15f, 1.f);
const FLinearColor NoOutline(0.f, 0.f, 0.f, 0.f);
} // namespace

float UPedestrianEmoteHUDWidget::GetBubbleOpacity(float AgeSeconds)
{
    // The factor 2.5 is 1 / 0.4: with 0.2 s left the opacity is 0.5, and past the lifetime the
    // clamp holds it at 0.
    return FMath::Clamp(2.5f * (UPedestrianEmoteSubsystem::GetEmoteLifetime() - AgeSeconds), 0.f, 1.f);
}

float UPedestrianEmoteHUDWidget::GetBubbleSize(double DistanceCm)
{
    // At 2000 cm this gives 34.5 px. The floor of 1 cm avoids a division by zero when the camera
    // is at the anchor.
    return FMath::Clamp(float(69000.0 / FMath::Max(DistanceCm, 1.0)), 26.f, 46.f);
}

float UPedestrianEmoteHUDWidget::GetPopInDiameter(float SizePx, float AgeSeconds)
{
    // K runs from -1 at age 0 to 0 at 0.25 s. The cubic below gives 0 at the start, about 1.09
    // times the size at 0.125 s, and exactly the size once K is 0.
    const float K = FMath::Clamp(4.f * AgeSeconds, 0.f, 1.f) - 1.f;
    return SizePx * (1.f + 1.70158f * K * K + 2.70158f * K * K * K);
}

void UPedestrianEmoteHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    SetVisibility(ESlateVisibility::HitTestInvisible);
}

void UPedestrianEmoteHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    // Cleared before the early returns, so that bubbles of the last tick are not still painted
    // while a menu is open or there is no player.
    Bubbles.Reset();
    const UPedestrianEmoteSubsystem* Emotes = UPedestrianEmoteSubsystem::Get(GetWorld());
    APlayerController* Player = GetOwningPlayer();
    if (!Emotes || Emotes->Emotes.IsEmpty() || !Player || !Player->PlayerCameraManager) return;
    const UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    if (UI && UI->IsMenuScreenActive()) return;
    const FVector Camera = Player->PlayerCameraManager->GetCameraLocation();
    for (const FPedestrianEmote& Emote : Emotes->Emotes)
    {
        // A negative age means the emote has not popped up yet.
        if (Emote.AgeSeconds < 0.f) continue;
        FVector2D Screen;
        if (!UWidgetLayoutLibrary::ProjectWorldLocationToWidgetPosition(Player, Emote.Anchor, Screen, false)) continue;
        FPedestrianEmoteScreenBubble& Bubble = Bubbles.AddDefaulted_GetRef();
        Bubble.X = Screen.X;
        Bubble.Y = Screen.Y;
        Bubble.SizePx = GetBubbleSize(FVector::Dist(Camera, Emote.Anchor));
        Bubble.AgeSeconds = Emote.AgeSeconds;
        Bubble.Mood = Emote.Mood;
        Bubble.Variant = Emote.Variant;
    }
}

int32 UPedestrianEmoteHUDWidget::NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                                             FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle) const
{
    const int32 Layer = Super::NativePaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle);
    if (Bubbles.IsEmpty()) return Layer;
    FEmotePainter Painter(AllottedGeometry, OutDrawElements, Layer + 1, 1.f);
    for (const FPedestrianEmoteScreenBubble& Bubble : Bubbles)
    {
        const float A = Bubble.AgeSeconds;
        const float D = GetPopInDiameter(Bubble.SizePx, A);
        // The pop-in starts from a diameter of 0, so a new bubble is left out until it reaches 4
        // px.
        if (D < 4.f) continue;
        Painter.Opacity = GetBubbleOpacity(A);
        // The centre sits 0.72 * D above the anchor and rises 8 px per second for 0.6 s, 4.8 px in
        // all. The tail's tip reaches about 0.62 * D below the centre, so it ends just above the
        // anchor.
        FVector2D C(Bubble.X, Bubble.Y - (8.0 * FMath::Min(A, 0.6f) + 0.72 * D));
        // The shake swings about seven times a second by up to 5% of the diameter, 2 px for a 40
        // px bubble, and dies out linearly by 0.7 s.
        if (Bubble.Mood == EPedestrianMood::Upset) C.X += std::sin(45.0 * A) * D * 0.05 * FMath::Clamp(1.f - A / 0.7f, 0.f, 1.f);
        const FLinearColor Mood = UPedestrianEmoteSubsystem::GetMoodColor(Bubble.Mood);
        const float Rim = FMath::Max(0.07f * D, 2.f);
        const float Ink = 0.06f * D;

        Painter.DrawRoundedBox(C + FVector2D(0.0, 2.0), FVector2D(D + 2.0, D + 2.0), BubbleShadow, NoOutline, 0.f, 0.f, -1.f);
        // The tail is a small square turned by 45 degrees; it has to come before the round body,
        // which covers its upper part and leaves only the point showing.
        Painter.DrawRoundedBox(C + FVector2D(0.0, 0.44 * D), FVector2D(0.26 * D, 0.26 * D), BubbleFill, Mood, Rim, 45.f, 2.f);
        Painter.DrawRoundedBox(C, FVector2D(D, D), BubbleFill, Mood, Rim, 0.f, -1.f);
        switch (EEmoteGlyph(Bubble.Variant))
        {
        case EEmoteGlyph::Tick:
            Painter.DrawRoundedBox(C, FVector2D(0.74 * D, 0.74 * D), UPedestrianEmoteSubsystem::GetMoodColor(EPedestrianMood::Happy), TickOutline,
                                   FMath::Max(0.035f * D, 1.f), 0.f, -1.f);
            Painter.DrawLines({C + FVector2D(-0.17 * D, 0.01 * D), C + FVector2D(-0.05 * D, 0.13 * D), C + FVector2D(0.18 * D, -0.12 * D)},
                              FLinearColor::White, 0.1f * D);
            break;
        case EEmoteGlyph::Smile:
            Painter.DrawFace(C, D, FaceYellow, -0.08f);
            Painter.DrawArc(C + FVector2D(0.0, 0.02 * D), 0.2f * D, 20.f, 160.f, FaceInk, Ink);
            break;
        case EEmoteGlyph::Flat:
            Painter.DrawFace(C, D, FaceYellow, -0.07f);
            Painter.DrawLines({C + FVector2D(-0.14 * D, 0.13 * D), C + FVector2D(0.14 * D, 0.13 * D)}, FaceInk, Ink);
            break;
        case EEmoteGlyph::Angry:
            Painter.DrawFace(C, D, FaceRed, -0.04f);
            Painter.DrawLines({C + FVector2D(-0.23 * D, -0.21 * D), C + FVector2D(-0.06 * D, -0.12 * D)}, FaceInk, Ink);
            Painter.DrawLines({C + FVector2D(0.23 * D, -0.21 * D), C + FVector2D(0.06 * D, -0.12 * D)}, FaceInk, Ink);
            // This arc spans the opposite side of its circle from the smile's 20 to 160 degrees,
            // and its centre is lowered to keep the mouth in the lower face.
            Painter.DrawArc(C + FVector2D(0.0, 0.28 * D), 0.17f * D, 205.f, 335.f, FaceInk, Ink);
            break;
        case EEmoteGlyph::Rubbish: Painter.DrawRubbishHeap(C, D, A); break;
        default: break;
        }
    }
    // Nothing drawn (every bubble still too small) leaves the base layer the last one used.
    return Painter.LayerId > Layer + 1 ? Painter.LayerId : Layer;
}
