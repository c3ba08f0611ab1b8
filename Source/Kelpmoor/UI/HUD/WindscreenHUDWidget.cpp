#include "Kelpmoor/UI/HUD/WindscreenHUDWidget.h"

#include <cmath>

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/DrawElements.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/WeatherSubsystem.h"

KP_IMPLEMENT_CLASS(UWindscreenHUDWidget)

namespace
{
const double WiperPivotsX[] = {0.22, 0.62};
constexpr double WiperPivotY = 1.04;
} // namespace

bool UWindscreenHUDWidget::WiperSweepCovers(const FRainDrop& Drop, float MinAngle, float MaxAngle, float Reach) const
{
    const double W = ScreenSize.X, H = ScreenSize.Y;
    for (const double PivotX : WiperPivotsX)
    {
        const double DX = Drop.X * W - PivotX * W;
        const double DY = (Drop.Y + Drop.Slide) * H - WiperPivotY * H;
        if (DX * DX + DY * DY > double(Reach) * double(Reach)) continue;
        const double Angle = FMath::RadiansToDegrees(std::atan2(DX, -DY));
        if (Angle >= MinAngle && Angle <= MaxAngle) return true;
    }
    return false;
}

const FSlateBrush& UWindscreenHUDWidget::GetDropBrush()
{
    static const FSlateBrush Brush = [] {
        FSlateBrush B = MakeColorBrush(FLinearColor::White, ESlateBrushDrawType::RoundedBox);
        B.OutlineSettings = FSlateBrushOutlineSettings(FVector4(12, 12, 12, 12));
        return B;
    }();
    return Brush;
}

float UWindscreenHUDWidget::WiperAngleAt(float Phase)
{
    const float T = FMath::Clamp(Phase, 0.f, 1.f);
    const float Out = T < 0.5f ? T * 2.f : (1.f - T) * 2.f;
    return -80.f + 160.f * (0.5f - 0.5f * std::cos(Out * 3.14159265f));
}

void UWindscreenHUDWidget::StepRain(float DeltaSeconds, float InRainAmount)
{
    RainAmount = FMath::Clamp(InRainAmount, 0.f, 1.f);
    bRaining = RainAmount > 0.05f;
    if (bRaining)
    {
        SpawnCarry += DeltaSeconds * RainAmount * 45.f;
        while (SpawnCarry >= 1.f)
        {
            SpawnCarry -= 1.f;
            if (Drops.Num() >= MaxDrops) Drops.RemoveAt(0);
            FRainDrop& Drop = Drops.AddDefaulted_GetRef();
            Drop.X = FMath::FRand();
            Drop.Y = FMath::FRand() * 0.9;
            Drop.Size = 4.f + 10.f * FMath::FRand();
            Drop.SlideSpeed = 0.02f + 0.06f * FMath::FRand();
        }
    }
    else
    {
        SpawnCarry = 0.f;
    }
    for (int32 I = Drops.Num() - 1; I >= 0; --I)
    {
        FRainDrop& Drop = Drops[I];
        Drop.Age += DeltaSeconds;
        // Big drops run after a moment; all of them dry up in time once the rain stops.
        if (Drop.Age > 1.2f && Drop.Size > 8.f) Drop.Slide += Drop.SlideSpeed * DeltaSeconds;
        if (Drop.Y + Drop.Slide > 1.05 || (!bRaining && Drop.Age > 6.f)) Drops.RemoveAt(I);
    }

    if (WipePhase < 0.f)
    {
        if (!bRaining) return;
        NextWipeDelay -= DeltaSeconds;
        if (NextWipeDelay > 0.f) return;
        WipePhase = 0.f;
    }
    const float From = WiperAngleAt(WipePhase);
    WipePhase = FMath::Min(1.f, WipePhase + DeltaSeconds / WipeSeconds);
    const float To = WiperAngleAt(WipePhase);
    const float Reach = float(0.7 * ScreenSize.X);
    const float MinAngle = FMath::Min(From, To) - 2.f, MaxAngle = FMath::Max(From, To) + 2.f;
    for (int32 I = Drops.Num() - 1; I >= 0; --I)
        if (WiperSweepCovers(Drops[I], MinAngle, MaxAngle, Reach)) Drops.RemoveAt(I);
    if (WipePhase >= 1.f)
    {
        WipePhase = -1.f;
        NextWipeDelay = FMath::Lerp(3.5f, 1.2f, RainAmount);
    }
}

void UWindscreenHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    const FVector2D Size = MyGeometry.GetLocalSize();
    if (Size.X > 1.0 && Size.Y > 1.0) ScreenSize = Size;
    // Only from inside the vehicle's cab: rain reaches the screen while the player drives.
    const bool bDriving = Cast<ASorvoVanPawn>(GetOwningPlayerPawn()) != nullptr;
    const UWorld* World = GetWorld();
    const UWeatherSubsystem* Weather = World ? World->GetSubsystem<UWeatherSubsystem>() : nullptr;
    const float Rain = bDriving && Weather ? Weather->RainAmount : 0.f;
    if (Rain <= 0.f && Drops.IsEmpty() && WipePhase < 0.f) return;
    StepRain(InDeltaTime, Rain);
}

int32 UWindscreenHUDWidget::NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                                        FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle) const
{
    int32 Layer = Super::NativePaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle);
    if (OutDrawElements.IsDiscarding() || (Drops.IsEmpty() && WipePhase < 0.f)) return Layer;
    ++Layer;
    const FSlateBrush& Brush = GetDropBrush();
    for (const FRainDrop& Drop : Drops)
    {
        const FVector2D Centre(Drop.X * ScreenSize.X, (Drop.Y + Drop.Slide) * ScreenSize.Y);
        const FVector2D Size(Drop.Size, Drop.Size * (1.f + FMath::Min(Drop.Slide * 20.f, 0.8f)));
        const float Alpha = 0.22f + 0.18f * FMath::Min(Drop.Size / 14.f, 1.f);
        FSlateDrawElement::MakeBox(OutDrawElements, Layer, AllottedGeometry.MakeChild(Centre - Size / 2.0, Size).ToPaintGeometry(), &Brush,
                                   ESlateDrawEffect::None, FLinearColor(0.85f, 0.9f, 1.f, Alpha));
    }
    if (WipePhase >= 0.f)
    {
        ++Layer;
        const double Angle = FMath::DegreesToRadians(double(WiperAngleAt(WipePhase)));
        for (const double PivotX : WiperPivotsX)
        {
            const FVector2D Pivot(PivotX * ScreenSize.X, WiperPivotY * ScreenSize.Y);
            const FVector2D Tip = Pivot + FVector2D(std::sin(Angle), -std::cos(Angle)) * (0.68 * ScreenSize.X);
            FSlateDrawElement::MakeLines(OutDrawElements, Layer, AllottedGeometry.ToPaintGeometry(), TArray<FVector2D>{Pivot, Tip},
                                         ESlateDrawEffect::None, FLinearColor(0.05f, 0.05f, 0.06f, 0.9f), true, 6.f);
        }
    }
    return Layer;
}
