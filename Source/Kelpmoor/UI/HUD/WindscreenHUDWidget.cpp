/*
 * Simulates and paints raindrops and two wipers over the cab view. NativeTick reads the view size
 * and the rain, then picks StepRain, which ages the drops and drives the wiper phase, or StopRain,
 * which clears them. NativePaint only reads that state, so its positions follow the view size of
 * the last tick. Drops are kept as fractions of the view and turned into pixels where they are
 * tested or drawn.
 */
#include "Kelpmoor/UI/HUD/WindscreenHUDWidget.h"

#include <cmath>

#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/DrawElements.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/WeatherSettings.h"
#include "Kelpmoor/World/WeatherSubsystem.h"

KP_IMPLEMENT_CLASS(UWindscreenHUDWidget)

namespace
{
// Pivots are fractions of the view's width and height, the reach a fraction of its height. In a
// view 1080 high the pivots lie at 1123 and the reach is 1026, so a blade pointing straight up
// ends about 97 px below the top edge.
const double WiperPivotsX[] = {0.22, 0.62};
constexpr double WiperPivotY = 1.04;
constexpr double WiperReach = 0.95;
// Equals WiperAngleAt(0), -8 - 70, so the blades don't jump when a sweep starts or ends.
constexpr float RestAngle = -78.f;
} // namespace

bool UWindscreenHUDWidget::WiperSweepCovers(const FRainDrop& Drop, float MinAngle, float MaxAngle, float Reach) const
{
    const double W = ViewSize.X, H = ViewSize.Y;
    for (const double PivotX : WiperPivotsX)
    {
        const double DX = Drop.X * W - PivotX * W;
        const double DY = (Drop.Y + Drop.Slide) * H - WiperPivotY * H;
        if (std::sqrt(DX * DX + DY * DY) > double(Reach)) continue;
        // DY is negative above the pivot, so this reads 0 straight up and grows to the right, the
        // same convention NativePaint draws with.
        const double Angle = FMath::RadiansToDegrees(std::atan2(DX, -DY));
        if (Angle >= MinAngle && Angle <= MaxAngle) return true;
    }
    return false;
}

const FSlateBrush& UWindscreenHUDWidget::GetDropBrush()
{
    // Built once and kept for good, since each painted box is given its address; white leaves the
    // colour to the tint passed with the box.
    static const FSlateBrush Brush = [] {
        FSlateBrush B = MakeColorBrush(FLinearColor::White, ESlateBrushDrawType::RoundedBox);
        B.OutlineSettings = FSlateBrushOutlineSettings(FVector4(12, 12, 12, 12));
        return B;
    }();
    return Brush;
}

float UWindscreenHUDWidget::WiperAngleAt(float Phase)
{
    // The second half mirrors the first: phase 0.75 gives the angle of phase 0.25, which is -8.
    const float F = Phase < 0.5f ? Phase : 1.f - Phase;
    return -8.f - 70.f * std::cos(2.f * 3.14159265f * F);
}

void UWindscreenHUDWidget::StopRain()
{
    bRainActive = false;
    Drops.Reset();
    WiperPhase = -1.f;
}

void UWindscreenHUDWidget::StepRain(float DeltaSeconds)
{
    bRainActive = true;
    const double H = ViewSize.Y;

    // Full rain owes 26 drops a second, about 0.43 a frame at 60 frames a second; the remainder
    // carries over, so light rain still lands drops.
    SpawnAccumulator += CurrentRain * 26.f * DeltaSeconds;
    while (SpawnAccumulator >= 1.f && Drops.Num() < MaxDrops)
    {
        SpawnAccumulator -= 1.f;
        const float U1 = FMath::FRand(), U2 = FMath::FRand(), U3 = FMath::FRand();
        FRainDrop& Drop = Drops.AddDefaulted_GetRef();
        Drop.Y = 0.05 + 0.9 * U1;
        Drop.X = 0.02 + 0.96 * U2;
        Drop.Size = float((5.0 + 10.0 * U3) * H / 1080.0);
    }
    // At the cap no debt is spent, so it is held to one drop; otherwise a sweep would be followed
    // by a burst of new ones.
    SpawnAccumulator = FMath::Min(SpawnAccumulator, 1.f);

    // Big drops run down six times as fast as small ones.
    for (FRainDrop& Drop : Drops)
    {
        Drop.Age += DeltaSeconds;
        Drop.Slide += DeltaSeconds * (Drop.Size <= 11.f ? 0.002f : 0.012f);
    }

    if (WiperPhase >= 0.f)
    {
        const float A0 = WiperAngleAt(WiperPhase);
        WiperPhase += DeltaSeconds / SweepSeconds;
        const float A1 = WiperAngleAt(FMath::Min(WiperPhase, 1.f));
        // The range swept since the last frame, 2 degrees wider each way, so it spans at least 4
        // degrees even where the angle hardly changes.
        const float From = FMath::Min(A0, A1) - 2.f, To = FMath::Max(A0, A1) + 2.f;
        const float Reach = float(WiperReach * H);
        Drops.RemoveAll([&](const FRainDrop& Drop) { return WiperSweepCovers(Drop, From, To, Reach); });
        if (WiperPhase >= 1.f)
        {
            WiperPhase = -1.f;
            // The pause shrinks as the rain grows: 3.5 s when dry, 1.95 s at half and 0.4 s at
            // full rain.
            WipeDelay = 3.5f - 3.1f * FMath::Clamp(CurrentRain, 0.f, 1.f);
        }
        return;
    }
    WipeDelay -= DeltaSeconds;
    if (WipeDelay > 0.f || (CurrentRain <= 0.03f && Drops.IsEmpty())) return;
    WiperPhase = 0.f;
    if (USoundBase* Swish = GetDefault<UWeatherSettings>()->WiperSound.LoadSynchronous())
        UGameplayStatics::PlaySound2D(this, Swish, 0.5f, 1.f);
}

void UWindscreenHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    SetVisibility(ESlateVisibility::HitTestInvisible);
}

void UWindscreenHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    ViewSize = MyGeometry.GetLocalSize();
    const UWeatherSubsystem* Weather = UWeatherSubsystem::Get(this);
    CurrentRain = Weather ? Weather->RainAmount : 0.f;
    const ASorvoVanPawn* Vehicle = Cast<ASorvoVanPawn>(GetOwningPlayerPawn());
    bool bShow = Vehicle && Vehicle->IsFirstPersonView() && (CurrentRain > 0.03f || !Drops.IsEmpty());
    if (bShow)
    {
        const UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
        const USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
        bShow = !(UI && UI->IsMenuScreenActive());
    }
    if (bShow)
        StepRain(InDeltaTime);
    else if (bRainActive || !Drops.IsEmpty() || WiperPhase >= 0.f)
        StopRain();
}

int32 UWindscreenHUDWidget::NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                                        FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle) const
{
    const int32 Layer = Super::NativePaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle);
    if (!bRainActive) return Layer;
    const double W = ViewSize.X, H = ViewSize.Y;
    const FSlateBrush* Brush = &GetDropBrush();
    for (const FRainDrop& Drop : Drops)
    {
        const float Fade = FMath::Min(Drop.Age / 0.15f, 1.f);
        const double CX = Drop.X * W, CY = (Drop.Y + Drop.Slide) * H, S = Drop.Size;
        // The body is 1.15 times as tall as wide and centred on the drop, hence the offset of
        // 0.575; the smaller highlight goes one layer above, towards the upper left.
        FSlateDrawElement::MakeBox(OutDrawElements, Layer + 1,
                                   AllottedGeometry.MakeChild(FVector2D(CX - 0.5 * S, CY - 0.575 * S), FVector2D(S, 1.15 * S)).ToPaintGeometry(),
                                   Brush, ESlateDrawEffect::None, FLinearColor(0.75f, 0.82f, 0.9f, 0.28f * Fade));
        FSlateDrawElement::MakeBox(OutDrawElements, Layer + 2,
                                   AllottedGeometry.MakeChild(FVector2D(CX - 0.25 * S, CY - 0.2875 * S), FVector2D(0.35 * S, 0.35 * S)).ToPaintGeometry(),
                                   Brush, ESlateDrawEffect::None, FLinearColor(1.f, 1.f, 1.f, 0.45f * Fade));
    }
    const double Angle = FMath::DegreesToRadians(double(WiperPhase >= 0.f ? WiperAngleAt(FMath::Min(WiperPhase, 1.f)) : RestAngle));
    const FVector2D Reach = FVector2D(std::sin(Angle), -std::cos(Angle)) * (WiperReach * H);
    const FPaintGeometry Paint = AllottedGeometry.ToPaintGeometry();
    for (const double PivotX : WiperPivotsX)
    {
        const FVector2D Pivot(PivotX * W, WiperPivotY * H);
        // The arm covers 0 to 0.35 of the reach and the blade 0.3 to 1; they overlap so that no
        // gap shows.
        FSlateDrawElement::MakeLines(OutDrawElements, Layer + 3, Paint, TArray<FVector2D>{Pivot, Pivot + Reach * 0.35}, ESlateDrawEffect::None,
                                     FLinearColor(0.02f, 0.02f, 0.02f, 0.95f), true, 7.f);
        FSlateDrawElement::MakeLines(OutDrawElements, Layer + 3, Paint, TArray<FVector2D>{Pivot + Reach * 0.3, Pivot + Reach}, ESlateDrawEffect::None,
                                     FLinearColor(0.01f, 0.01f, 0.01f, 0.97f), true, 11.f);
    }
    return Layer + 4;
}
