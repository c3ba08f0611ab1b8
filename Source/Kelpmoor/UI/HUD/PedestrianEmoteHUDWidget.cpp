#include "Kelpmoor/UI/HUD/PedestrianEmoteHUDWidget.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/DrawElements.h"
#include "Kelpmoor/UI/HUD/EmotePainter.h"

KP_IMPLEMENT_CLASS(UPedestrianEmoteHUDWidget)

float UPedestrianEmoteHUDWidget::GetBubbleOpacity(float AgeSeconds)
{
    const float Left = UPedestrianEmoteSubsystem::GetEmoteLifetime() - AgeSeconds;
    return FMath::Clamp(Left / 0.4f, 0.f, 1.f);
}

void UPedestrianEmoteHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    Bubbles.Reset();
    const UPedestrianEmoteSubsystem* Emotes = UPedestrianEmoteSubsystem::Get(GetWorld());
    APlayerController* Player = GetOwningPlayer();
    if (!Emotes || !Player || !Player->PlayerCameraManager) return;
    const FVector Camera = Player->PlayerCameraManager->GetCameraLocation();
    const FVector2D AbsSize = MyGeometry.GetAbsoluteSize();
    const FVector2D Size = MyGeometry.GetLocalSize();
    for (const FPedestrianEmote& Emote : Emotes->Emotes)
    {
        if (Emote.AgeSeconds < 0.f) continue;
        FVector2D Screen;
        if (!UGameplayStatics::ProjectWorldToScreen(Player, Emote.Anchor, Screen, false)) continue;
        FPedestrianEmoteScreenBubble Bubble;
        const FVector2D Local = (Screen - MyGeometry.GetAbsolutePosition()) *
                                FVector2D(AbsSize.X > 0.0 ? Size.X / AbsSize.X : 1.0, AbsSize.Y > 0.0 ? Size.Y / AbsSize.Y : 1.0);
        Bubble.X = Local.X;
        Bubble.Y = Local.Y;
        Bubble.SizePx = FMath::Clamp(69000.f / FMath::Max(float(FVector::Dist(Camera, Emote.Anchor)), 1.f), 26.f, 46.f);
        Bubble.AgeSeconds = Emote.AgeSeconds;
        Bubble.Mood = Emote.Mood;
        Bubble.Variant = Emote.Variant;
        Bubbles.Add(Bubble);
    }
}

int32 UPedestrianEmoteHUDWidget::NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                                             FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle) const
{
    int32 Layer = Super::NativePaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle);
    const FLinearColor Dark(0.1f, 0.08f, 0.06f, 1.f);
    const FLinearColor Yellow(1.f, 0.8f, 0.16f, 1.f);
    const FLinearColor Red(0.93f, 0.25f, 0.2f, 1.f);
    for (const FPedestrianEmoteScreenBubble& Bubble : Bubbles)
    {
        FEmotePainter Painter(AllottedGeometry, OutDrawElements, Layer + 1, GetBubbleOpacity(Bubble.AgeSeconds));
        const float D = Bubble.SizePx;
        const FVector2D C(Bubble.X, Bubble.Y - D * 0.7);
        const FLinearColor Mood = UPedestrianEmoteSubsystem::GetMoodColor(Bubble.Mood);
        // Shadow, tail and the disc outlined in the mood's colour.
        Painter.DrawRoundedBox(C + FVector2D(2.0, 3.0), FVector2D(D, D), FLinearColor(0.f, 0.f, 0.f, 0.35f), FLinearColor(0.f, 0.f, 0.f, 0.f), 0.f, 0.f,
                               -1.f);
        Painter.DrawRoundedBox(C + FVector2D(0.0, 0.45 * D), FVector2D(0.22 * D, 0.22 * D), FLinearColor::White, Mood, FMath::Max(0.06f * D, 1.f), 45.f,
                               1.f);
        Painter.DrawRoundedBox(C, FVector2D(D, D), FLinearColor::White, Mood, FMath::Max(0.08f * D, 1.5f), 0.f, -1.f);
        switch (Bubble.Variant)
        {
        case 0:
        {
            Painter.DrawRoundedBox(C, FVector2D(0.74 * D, 0.74 * D), Mood, Dark, FMath::Max(0.035f * D, 1.f), 0.f, -1.f);
            const TArray<FVector2D> Tick = {C + FVector2D(-0.2 * D, 0.0), C + FVector2D(-0.05 * D, 0.16 * D), C + FVector2D(0.22 * D, -0.16 * D)};
            Painter.DrawLines(Tick, FLinearColor::White, FMath::Max(0.09f * D, 1.5f));
            break;
        }
        case 1:
            Painter.DrawFace(C, D, Yellow, -0.08f);
            Painter.DrawArc(C + FVector2D(0.0, 0.02 * D), 0.2f * D, 20.f, 160.f, Dark, FMath::Max(0.05f * D, 1.f));
            break;
        case 2:
            Painter.DrawFace(C, D, Yellow, -0.07f);
            Painter.DrawLines({C + FVector2D(-0.15 * D, 0.15 * D), C + FVector2D(0.15 * D, 0.15 * D)}, Dark, FMath::Max(0.05f * D, 1.f));
            break;
        case 3:
            Painter.DrawFace(C, D, Red, -0.04f);
            Painter.DrawLines({C + FVector2D(-0.22 * D, -0.2 * D), C + FVector2D(-0.06 * D, -0.12 * D)}, Dark, FMath::Max(0.05f * D, 1.f));
            Painter.DrawLines({C + FVector2D(0.22 * D, -0.2 * D), C + FVector2D(0.06 * D, -0.12 * D)}, Dark, FMath::Max(0.05f * D, 1.f));
            Painter.DrawArc(C + FVector2D(0.0, 0.3 * D), 0.17f * D, 205.f, 335.f, Dark, FMath::Max(0.05f * D, 1.f));
            break;
        default:
            Painter.DrawRubbishHeap(C, D, Bubble.AgeSeconds);
            break;
        }
        Layer = FMath::Max(Layer, Painter.LayerId);
    }
    return Layer;
}
