/*
 * Draws the path the van will take in reverse, as coloured lines over the picture, with a readout
 * of the distance to the nearest obstacle behind. Each tick empties Segments, works out how
 * strongly the guide should show and, if it shows at all, lets BuildGuide refill the list and set
 * the readout; NativePaint then only draws what the list holds. The path is laid out in a flat
 * frame on the ground under the rear bumper, and each line is projected to widget coordinates as
 * it is added. GuideTransform and GuideFade carry that frame and the fade from BuildGuide to
 * AddProjectedSegment, so they must be set before any line is added.
 */
#include "Kelpmoor/UI/HUD/ReversingGuideHUDWidget.h"

#include <cmath>

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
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
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/UI/HUD/HUDTextBlock.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_BEGIN_CLASS(UReversingGuideHUDWidget)
KP_REFERENCE(Root, Plain)
KP_REFERENCE(DistanceText, Plain)
KP_END_CLASS()

namespace
{
// 24 segments of 33.33 cm make each edge line about 8 m long, which is where the fade in
// BuildGuide reaches zero.
constexpr int32 GuideEdgeSegments = 24;
constexpr float GuideSegmentCm = 33.33f;
// How far inside the van's back end the obstacle traces start.
constexpr double GuideTraceInsideCm = 40.0;
// Space kept between the readout and the message log's lines above which it stands.
constexpr double GuideReadoutLogGap = 6.0;

// Every actor hanging off the vehicle (a trailer, what the trailer carries), however deep.
void CollectAttachedActors(const AActor* Actor, TArray<AActor*>& InOutActors)
{
    TArray<AActor*> Direct;
    Actor->GetAttachedActors(Direct);
    for (AActor* Child : Direct)
    {
        // Skipping actors already listed keeps each one in the array once and stops the recursion
        // from going over the same branch again.
        if (InOutActors.Contains(Child)) continue;
        InOutActors.Add(Child);
        CollectAttachedActors(Child, InOutActors);
    }
}
} // namespace

// Gives the point a distance back along the arc and the unit vector across the path there. X
// points forward, so the path runs towards negative X. With a radius of 500 and a distance of 400
// the angle is 0.8 radians and the point is about (-359, 152). A negative radius gives the same X
// with Y mirrored, so the sign of the radius chooses the side.
void UReversingGuideHUDWidget::GuideArcPoint(const FGuideArc& Arc, float Distance, FVector& OutPosition, FVector& OutLateral)
{
    // A radius near zero would blow up the division below, so it is treated as a straight path.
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

// A line is kept only if both of its ends project to the screen; otherwise the whole segment is
// dropped, not clipped.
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

// Full strength up to a reversing speed of 490, then down in a straight line to nothing at 700, so
// 595 gives half, all scaled by the camera blend. Driving forward makes ReverseSpeed negative,
// which the clamp treats like standing still.
float UReversingGuideHUDWidget::GetGuideStrength(float ReverseSpeed, float ReverseViewBlend)
{
    return ReverseViewBlend * (1.f - FMath::Clamp((ReverseSpeed - 490.f) / 210.f, 0.f, 1.f));
}

FGuideArc UReversingGuideHUDWidget::GetGuideArc(const USorvoVanMovementComponent& Movement)
{
    // The wheels turn less the faster the vehicle goes.
    const float Angle = Movement.GetSteeringInput() * Movement.MaxSteerAngleDegrees /
                        (std::fabs(Movement.GetForwardSpeed()) / FMath::Max(Movement.SteeringSpeedFalloff, 1.f) + 1.f);
    FGuideArc Arc;
    // Below half a degree the tangent is close to zero and the radius would run past a hundred
    // wheelbases, so the arc stays straight.
    if (std::fabs(Angle) >= 0.5f)
    {
        Arc.bStraight = false;
        // Turning radius of a vehicle steered at one axle: wheelbase over the tangent of the
        // steering angle. Half steering input with a 40 degree maximum, at a speed equal to
        // SteeringSpeedFalloff, gives 20 / 2 = 10 degrees; a 350 cm wheelbase then turns on about
        // 1985 cm. The angle's sign carries over to the radius.
        Arc.Radius = float(Movement.WheelBaseLength / std::tan(FMath::DegreesToRadians(double(Angle))));
    }
    return Arc;
}

// The limits belong to the farther band: exactly 100 cm is already amber and exactly 200 cm is
// green.
FLinearColor UReversingGuideHUDWidget::GetBandColor(float DistanceCm)
{
    if (DistanceCm < 100.f) return FLinearColor(1.f, 0.18f, 0.12f, 1.f);
    if (DistanceCm < 200.f) return FLinearColor(1.f, 0.72f, 0.10f, 1.f);
    return FLinearColor(0.25f, 1.f, 0.35f, 1.f);
}

// A negative distance means that no trace hit anything, and 1000 is passed just to pick the green
// band. 160 cm reads "1.6 m" in amber, while anything under 30 cm reads "STOP" in red.
FString UReversingGuideHUDWidget::GetReadoutText(float DistanceCm, FLinearColor& OutColor)
{
    if (DistanceCm < 0.f)
    {
        OutColor = GetBandColor(1000.f);
        return TEXT("CLEAR");
    }
    OutColor = GetBandColor(DistanceCm);
    if (DistanceCm < 30.f) return TEXT("STOP");
    return FString::Printf(TEXT("%.1f m"), DistanceCm / 100.f);
}

void UReversingGuideHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    SetVisibility(ESlateVisibility::HitTestInvisible);
    if (!WidgetTree || Root) return;
    Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Root;
    DistanceText = MakeHUDTextBlock(this, 22, FLinearColor::White, true);
    DistanceText->SetJustification(ETextJustify::Center);
    DistanceText->SetShadowOffset(FVector2D(1.5, 1.5));
    DistanceText->SetShadowColorAndOpacity(FLinearColor(0.f, 0.f, 0.f, 0.85f));
    UCanvasPanelSlot* Slot = Root->AddChildToCanvas(DistanceText);
    // KeepReadoutClearOfMessageLog repeats this 0.86 and the centred alignment in its arithmetic,
    // so they have to change together.
    Slot->SetAnchors(FAnchors(0.5f, 0.86f));
    Slot->SetAlignment(FVector2D(0.5, 0.5));
    Slot->SetAutoSize(true);
    DistanceText->SetVisibility(ESlateVisibility::Collapsed);
}

void UReversingGuideHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    // Emptied before any decision is made, so that a tick without a guide leaves nothing for
    // NativePaint to draw.
    Segments.Reset();
    float Strength = 0.f;
    ASorvoVanPawn* Vehicle = Cast<ASorvoVanPawn>(GetOwningPlayerPawn());
    const USorvoVanMovementComponent* Movement = Vehicle ? Vehicle->GetVanMovementComponent() : nullptr;
    if (Movement && !Vehicle->IsFirstPersonView() && Vehicle->GetReverseViewBlend() > 0.f)
    {
        const USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
        const UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
        const USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
        // Without a settings object the guides count as switched on, and without a UI subsystem no
        // menu counts as open.
        if ((!User || User->bReversingGuides) && !(UI && (UI->IsMenuScreenActive() || UI->IsModalActive())))
            Strength = GetGuideStrength(-Movement->GetForwardSpeed(), Vehicle->GetReverseViewBlend());
    }
    if (Strength >= 0.02f)
    {
        BuildGuide(Vehicle, Strength);
        KeepReadoutClearOfMessageLog(MyGeometry);
    }
    else if (DistanceText)
        DistanceText->SetVisibility(ESlateVisibility::Collapsed);
}

void UReversingGuideHUDWidget::KeepReadoutClearOfMessageLog(const FGeometry& MyGeometry)
{
    UCanvasPanelSlot* Slot = DistanceText ? Cast<UCanvasPanelSlot>(DistanceText->Slot) : nullptr;
    if (!Slot) return;
    // The readout's place below the picture, moved up over the message log's lines when they reach it
    // (the log grows up from the bottom middle, where the readout stands).
    double Lift = 0.0;
    const AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(GetOwningPlayer());
    const UMessageLogHUDWidget* Log = Controller ? Controller->MessageLogHUDWidget : nullptr;
    const UVerticalBox* Column = Log && Log->IsVisible() ? Log->LogColumn : nullptr;
    // A column that hasn't been laid out yet has no height, and its cached position would mean
    // nothing.
    if (Column && Column->GetChildrenCount() > 0 && Column->GetCachedGeometry().GetLocalSize().Y > 0.0)
    {
        // The log belongs to another widget, so its top is brought into this widget's space before
        // the two are compared.
        const double LogTop = MyGeometry.AbsoluteToLocal(Column->GetCachedGeometry().GetAbsolutePosition()).Y;
        const double Bottom = 0.86 * MyGeometry.GetLocalSize().Y + 0.5 * DistanceText->GetDesiredSize().Y;
        // With a height of 1080 and a readout 30 high, Bottom is 928.8 + 15 = 943.8; a log top at
        // 900 allows 894, so the readout is lifted by 49.8. When the log no longer reaches it,
        // Lift stays 0 and the readout returns to its place.
        if (Bottom > LogTop - GuideReadoutLogGap) Lift = Bottom - (LogTop - GuideReadoutLogGap);
    }
    const FVector2D Wanted(0.0, -Lift);
    // Differences of up to half a unit are ignored, so tiny changes in layout don't keep moving
    // the slot.
    if (!Slot->GetPosition().Equals(Wanted, 0.5)) Slot->SetPosition(Wanted);
}

void UReversingGuideHUDWidget::BuildGuide(ASorvoVanPawn* Vehicle, float Strength)
{
    if (!Vehicle) return;
    // The bounds are measured only when the vehicle changes and reused on later ticks.
    if (GuideVehicle.Get() != Vehicle)
    {
        GuideVehicle = Vehicle;
        const FBox Bounds = Vehicle->ComputeLocalBounds();
        GuideGeometry = FGuideGeometry();
        if (Bounds.IsValid)
        {
            GuideGeometry.BoundsMin = FVector2D(Bounds.Min.X, Bounds.Min.Y);
            GuideGeometry.BoundsMax = FVector2D(Bounds.Max.X, Bounds.Max.Y);
            GuideGeometry.BoundsZ = FVector2D(Bounds.Min.Z, Bounds.Max.Z);
            GuideGeometry.bValid = true;
        }
    }
    if (!GuideGeometry.bValid)
    {
        if (DistanceText) DistanceText->SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    const USceneComponent* Body = Vehicle->GetVanMesh() ? static_cast<const USceneComponent*>(Vehicle->GetVanMesh()) : Vehicle->GetRootComponent();
    const FTransform BodyTransform = Body ? Body->GetComponentTransform() : Vehicle->GetActorTransform();
    const FGuideGeometry& G = GuideGeometry;
    const FVector Rear = BodyTransform.TransformPosition(FVector(G.BoundsMin.X, 0.5 * (G.BoundsMin.Y + G.BoundsMax.Y), G.BoundsZ.X));
    // The bounds are in the body's own space, while the guide's frame has no scale, so the width
    // is scaled here. Bounds from -100 to 100 with a Y scale of 1.1 give a half width of 110.
    const double HalfWidth = 0.5 * (G.BoundsMax.Y - G.BoundsMin.Y) * std::fabs(BodyTransform.GetScale3D().Y);

    // The ground under the rear bumper.
    double GroundZ = Rear.Z;
    if (UWorld* World = GetWorld())
    {
        FCollisionQueryParams Query(FName(TEXT("ReversingGuideGround")), false, Vehicle);
        FHitResult Hit;
        // Starts above the bumper's lowest point so that ground rising behind the van is still
        // found; if nothing is hit, the height of that point stands in for the ground.
        if (World->LineTraceSingleByChannel(Hit, Rear + FVector(0.0, 0.0, 150.0), Rear - FVector(0.0, 0.0, 600.0), ECC_Visibility, Query) &&
            Hit.bBlockingHit)
            GroundZ = Hit.Location.Z;
    }
    // Takes only the yaw, so the guide stays level when the van pitches or rolls.
    GuideTransform = FTransform(FRotator(0.0, Vehicle->GetActorRotation().Yaw, 0.0), FVector(Rear.X, Rear.Y, GroundZ + 4.0));
    GuideFade = Strength;

    const USorvoVanMovementComponent* Movement = Vehicle->GetVanMovementComponent();
    const FGuideArc Arc = Movement ? GetGuideArc(*Movement) : FGuideArc();

    // The two edges, fading out between 4.8 and 8 m.
    FVector PrevCentre, PrevSide;
    GuideArcPoint(Arc, 0.f, PrevCentre, PrevSide);
    for (int32 I = 0; I < GuideEdgeSegments; ++I)
    {
        const float S0 = I * GuideSegmentCm;
        FVector Centre, Side;
        GuideArcPoint(Arc, (I + 1) * GuideSegmentCm, Centre, Side);
        // Each segment takes the colour of its near end: the one starting at 99.99 cm is still
        // red, and the next, at 133.32 cm, is amber.
        FLinearColor Color = GetBandColor(S0);
        Color.A = 1.f - FMath::Clamp((S0 - 480.f) / 320.f, 0.f, 1.f);
        AddProjectedSegment(PrevCentre - PrevSide * HalfWidth, Centre - Side * HalfWidth, Color, 4.f);
        AddProjectedSegment(PrevCentre + PrevSide * HalfWidth, Centre + Side * HalfWidth, Color, 4.f);
        PrevCentre = Centre;
        PrevSide = Side;
    }
    // The 1, 2 and 4 m marks, from each edge inwards.
    const struct
    {
        float Distance;
        float Band;
    } Marks[] = {{100.f, 0.f}, {200.f, 100.f}, {400.f, 200.f}};
    // Band is the near limit of the stretch that a mark closes, so the 1 m mark is red, the 2 m
    // mark amber and the 4 m mark green, although GetBandColor would place the first two one band
    // further out.
    for (const auto& Mark : Marks)
    {
        FVector Centre, Side;
        GuideArcPoint(Arc, Mark.Distance, Centre, Side);
        // Each half runs from the edge to 0.55 of the half width, leaving the middle of the path
        // open: with a half width of 100, from 100 in to 55 on both sides.
        for (const double Sign : {-1.0, 1.0})
            AddProjectedSegment(Centre + Side * (Sign * HalfWidth), Centre + Side * (Sign * 0.55 * HalfWidth), GetBandColor(Mark.Band), 3.f);
    }

    if (!DistanceText) return;
    FLinearColor Color;
    DistanceText->SetText(FText::FromString(GetReadoutText(MeasureObstacleDistance(Vehicle, GuideTransform, HalfWidth), Color)));
    // GetReadoutText has filled in the band's colour with full alpha; the readout then fades with
    // the lines.
    Color.A = Strength;
    DistanceText->SetColorAndOpacity(FSlateColor(Color));
    DistanceText->SetVisibility(ESlateVisibility::HitTestInvisible);
}

float UReversingGuideHUDWidget::MeasureObstacleDistance(ASorvoVanPawn* Vehicle, const FTransform& Frame, double HalfWidth) const
{
    UWorld* World = GetWorld();
    if (!World || !Vehicle) return -1.f;
    FCollisionQueryParams Query(FName(TEXT("ReversingGuide")), false, Vehicle);
    TArray<AActor*> Attached;
    CollectAttachedActors(Vehicle, Attached);
    // Without this a trailer in tow would be the nearest thing behind the van and hide the real
    // obstacle.
    Query.AddIgnoredActors(Attached);
    // Each trace starts inside the van's own back end (the van is ignored) rather than 5 cm behind it: a
    // container the bumper touches, or that the back already overlaps, begins where a trace starting
    // behind the bumper would already be inside it and see nothing. The distance is still counted from
    // 5 cm behind the rear, and what is closer reads as 0.
    const double Inside = GuideTraceInsideCm;
    float Nearest = -1.f;
    // Six parallel traces, at the middle and near both sides, each at a low and a higher level, so
    // a low kerbside object and a raised one can both be found. The nearest hit wins.
    for (const double Side : {-0.85, 0.0, 0.85})
        for (const double Height : {40.0, 110.0})
        {
            FHitResult Hit;
            if (World->LineTraceSingleByChannel(Hit, Frame.TransformPosition(FVector(Inside, Side * HalfWidth, Height)),
                                                Frame.TransformPosition(FVector(-1000.0, Side * HalfWidth, Height)), ECC_Visibility, Query) &&
                Hit.bBlockingHit)
            {
                // Hit.Distance counts from the trace's start 40 cm inside the van, so a hit at 195
                // gives 195 - 45 = 150 cm, and one at 40 is held at 0. Negative values must not
                // get out, because they would read as clear.
                const float Distance = FMath::Max(float(Hit.Distance - (Inside + 5.0)), 0.f);
                if (Nearest < 0.f || Distance < Nearest) Nearest = Distance;
            }
        }
    return Nearest;
}

int32 UReversingGuideHUDWidget::NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                                            FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle) const
{
    const int32 Layer = Super::NativePaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle);
    if (Segments.IsEmpty()) return Layer;
    // A dark outline under every line first, so the guide reads on a bright road too.
    const FPaintGeometry Paint = AllottedGeometry.ToPaintGeometry();
    for (const FGuideSegment& Segment : Segments)
        FSlateDrawElement::MakeLines(OutDrawElements, Layer + 1, Paint, TArray<FVector2D>{Segment.Start, Segment.End}, ESlateDrawEffect::None,
                                     FLinearColor(0.f, 0.f, 0.f, 0.45f * Segment.Color.A), true, Segment.Thickness + 3.f);
    // A second pass over the whole list, one layer up, so that no segment's outline covers the
    // coloured line of its neighbour.
    for (const FGuideSegment& Segment : Segments)
        FSlateDrawElement::MakeLines(OutDrawElements, Layer + 2, Paint, TArray<FVector2D>{Segment.Start, Segment.End}, ESlateDrawEffect::None,
                                     Segment.Color, true, Segment.Thickness);
    // Reports the highest layer used, so that whatever is painted next can go above the guide.
    return Layer + 2;
}
