#include "Kelpmoor/UI/HUD/ReversingGuideHUDWidget.h"

#include <cmath>

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/WidgetLayoutLibrary.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/DrawElements.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/UI/HUD/HUDTextBlock.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_BEGIN_CLASS(UReversingGuideHUDWidget)
KP_REFERENCE(Root, Plain)
KP_REFERENCE(DistanceText, Plain)
KP_END_CLASS()

namespace
{
constexpr float GuideLengthCm = 400.f;
constexpr float SampleStepCm = 50.f;

FLinearColor GuideColor(float Distance)
{
    if (Distance < 100.f) return FLinearColor(1.f, 0.25f, 0.2f, 0.9f);
    if (Distance < 200.f) return FLinearColor(1.f, 0.8f, 0.15f, 0.9f);
    return FLinearColor(0.3f, 1.f, 0.4f, 0.9f);
}
} // namespace

void UReversingGuideHUDWidget::GuideArcPoint(const FGuideArc& Arc, float Distance, FVector& OutPosition, FVector& OutLateral)
{
    if (Arc.bStraight || std::fabs(Arc.Radius) < 1e-3f)
    {
        OutPosition = FVector(-Distance, 0.0, 0.0);
        OutLateral = FVector(0.0, 1.0, 0.0);
        return;
    }
    const double T = double(Distance) / double(Arc.Radius);
    OutLateral = FVector(std::sin(T), std::cos(T), 0.0);
    OutPosition = FVector(-std::sin(T) * Arc.Radius, (1.0 - std::cos(T)) * Arc.Radius, 0.0);
}

void UReversingGuideHUDWidget::AddProjectedSegment(const FVector& StartLocal, const FVector& EndLocal, const FLinearColor& Color, float Thickness)
{
    APlayerController* Controller = GetOwningPlayer();
    if (!Controller) return;
    FVector2D A, B;
    if (!UWidgetLayoutLibrary::ProjectWorldLocationToWidgetPosition(Controller, GuideTransform.TransformPosition(StartLocal), A, false) ||
        !UWidgetLayoutLibrary::ProjectWorldLocationToWidgetPosition(Controller, GuideTransform.TransformPosition(EndLocal), B, false))
        return;
    FGuideSegment& Segment = Segments.AddDefaulted_GetRef();
    Segment.Start = A;
    Segment.End = B;
    Segment.Color = Color;
    Segment.Color.A = Color.A * GuideFade;
    Segment.Thickness = Thickness;
    Segment.bFlag = false;
}

void UReversingGuideHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    if (!WidgetTree || Root) return;
    Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Root;
    SetVisibility(ESlateVisibility::HitTestInvisible);
    DistanceText = MakeHUDTextBlock(this, 18, FLinearColor::White, true);
    UCanvasPanelSlot* Slot = Root->AddChildToCanvas(DistanceText);
    Slot->SetAnchors(FAnchors(0.5f, 0.8f));
    Slot->SetAlignment(FVector2D(0.5, 0.5));
    Slot->SetAutoSize(true);
    DistanceText->SetVisibility(ESlateVisibility::Collapsed);
}

void UReversingGuideHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    Segments.Reset();
    ASorvoVanPawn* Vehicle = Cast<ASorvoVanPawn>(GetOwningPlayerPawn());
    const USorvoVanMovementComponent* Movement = Vehicle ? Vehicle->GetVanMovementComponent() : nullptr;
    const USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    const bool bGuides = !User || User->bReversingGuides;
    if (!Vehicle || !Movement || !bGuides || !Movement->GetIsReversing())
    {
        if (DistanceText) DistanceText->SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    if (GuideVehicle.Get() != Vehicle || !GuideGeometry.bValid)
    {
        GuideVehicle = Vehicle;
        const FBox Bounds = Vehicle->ComputeLocalBounds();
        GuideGeometry = FGuideGeometry();
        if (Bounds.IsValid)
        {
            GuideGeometry.RearCentre = FVector2D(Bounds.Min.X, Bounds.GetCenter().Y);
            GuideGeometry.HalfWidth = FVector2D(0.0, Bounds.GetExtent().Y);
            GuideGeometry.Reach = FVector2D(GuideLengthCm, 0.0);
            GuideGeometry.bValid = true;
        }
    }
    if (!GuideGeometry.bValid) return;
    const USceneComponent* Body = Vehicle->GetVanMesh() ? static_cast<const USceneComponent*>(Vehicle->GetVanMesh()) : Vehicle->GetRootComponent();
    GuideTransform = Body ? Body->GetComponentTransform() : Vehicle->GetActorTransform();
    GuideFade = FMath::Clamp(-Movement->GetForwardSpeed() / 50.f + 0.4f, 0.4f, 1.f);

    // The path of the rear axle's centre as the steering holds it.
    FGuideArc Arc;
    const float Steer = Movement->GetSmoothedSteering();
    const double Wheelbase = FMath::Max(1.2 * std::fabs(GuideGeometry.RearCentre.X), 200.0);
    if (std::fabs(Steer) > 0.02f)
    {
        Arc.bStraight = false;
        Arc.Radius = float(Wheelbase / std::tan(FMath::DegreesToRadians(double(Steer * Movement->MaxSteerAngleDegrees))));
    }
    else
    {
        Arc.bStraight = true;
    }
    const FVector Origin(GuideGeometry.RearCentre.X, GuideGeometry.RearCentre.Y, 10.0);
    const double Half = GuideGeometry.HalfWidth.Y;
    FVector PrevP, PrevL;
    GuideArcPoint(Arc, 0.f, PrevP, PrevL);
    for (float D = SampleStepCm; D <= GuideGeometry.Reach.X + 0.5f; D += SampleStepCm)
    {
        FVector P, L;
        GuideArcPoint(Arc, D, P, L);
        const FLinearColor Color = GuideColor(D - SampleStepCm * 0.5f);
        for (const double Side : {-1.0, 1.0})
            AddProjectedSegment(Origin + PrevP + PrevL * (Side * Half), Origin + P + L * (Side * Half), Color, 4.f);
        if (std::fmod(D, 100.f) < 1.f && D < GuideGeometry.Reach.X)
            AddProjectedSegment(Origin + P - L * Half, Origin + P + L * Half, GuideColor(D), 4.f);
        PrevP = P;
        PrevL = L;
    }

    // The distance to what is behind.
    if (DistanceText)
    {
        FHitResult Hit;
        FCollisionQueryParams Query(FName(TEXT("ReversingGuide")), false);
        Query.AddIgnoredActor(Vehicle);
        const FVector Start = GuideTransform.TransformPosition(Origin + FVector(0.0, 0.0, 40.0));
        const FVector End = GuideTransform.TransformPosition(Origin + FVector(-1000.0, 0.0, 40.0));
        UWorld* World = GetWorld();
        if (World && World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Query))
        {
            DistanceText->SetText(FText::FromString(FString::Printf(TEXT("%.1f m"), Hit.Distance * 0.01)));
            DistanceText->SetColorAndOpacity(FSlateColor(GuideColor(Hit.Distance)));
            DistanceText->SetVisibility(ESlateVisibility::HitTestInvisible);
        }
        else
        {
            DistanceText->SetVisibility(ESlateVisibility::Collapsed);
        }
    }
}

int32 UReversingGuideHUDWidget::NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                                            FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle) const
{
    int32 Layer = Super::NativePaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle);
    if (OutDrawElements.IsDiscarding() || Segments.IsEmpty()) return Layer;
    ++Layer;
    for (const FGuideSegment& Segment : Segments)
        FSlateDrawElement::MakeLines(OutDrawElements, Layer, AllottedGeometry.ToPaintGeometry(),
                                     TArray<FVector2D>{Segment.Start, Segment.End},
                                     ESlateDrawEffect::None, Segment.Color, true, Segment.Thickness);
    return Layer;
}
