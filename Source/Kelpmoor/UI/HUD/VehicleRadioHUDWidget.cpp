/*
 * Shows the radio's face while the player drives and decides where on the HUD it rests. Each tick
 * settles whether the face shows, restarts or runs down the expanded time, sets the compact form
 * and passes the geometry on to the placement. The placement tests candidate rectangles against
 * the obstacles and stores its result as a position plus an offset from that position's anchor.
 * That pair and the reserved face size are shared state: the next placement reads them as the
 * resting place, and GetScreenRect turns them into a rectangle.
 */
#include "Kelpmoor/UI/HUD/VehicleRadioHUDWidget.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Audio/VehicleRadioSettings.h"
#include "Kelpmoor/Audio/VehicleRadioSubsystem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"
#include "Kelpmoor/UI/HUD/VehicleRadioFaceWidget.h"
#include "Kelpmoor/UI/HUDAutoLayout.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"

#include <algorithm>

#define LOCTEXT_NAMESPACE "VehicleRadio"

KP_IMPLEMENT_CLASS(UVehicleRadioHUDWidget)

namespace
{
bool IsBottom(ERadioHUDPosition Position)
{
    return Position == ERadioHUDPosition::BottomLeft || Position == ERadioHUDPosition::BottomRight;
}
} // namespace

void UVehicleRadioHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName("RootCanvas"));
    WidgetTree->RootWidget = Root;
    Face = WidgetTree->ConstructWidget<UVehicleRadioFaceWidget>(UVehicleRadioFaceWidget::StaticClass(), FName("RadioFace"));
    Face->SetInteractive(false);
    Root->AddChildToCanvas(Face)->SetAutoSize(true);
    // A provisional place: bPlaced stays false, so the first tick with a laid-out panel places the
    // face without waiting, and GetScreenRect reports nothing until then.
    ApplyPosition(ERadioHUDPosition::LeftSide, FVector2D(GetDefault<UVehicleRadioSettings>()->HUDEdgeMargin.X, 0.0));
    Face->SetVisibility(ESlateVisibility::Collapsed);
    SetVisibility(ESlateVisibility::HitTestInvisible);
}

void UVehicleRadioHUDWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    if (!Face) return;
    const UVehicleRadioSubsystem* Radio = UVehicleRadioSubsystem::Get(this);
    const UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
    const USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    const USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    // A missing UI subsystem counts as no menu open, and missing user settings as the panel
    // enabled. While the face is hidden neither the counter nor the time left moves, so a radio
    // change made under a menu expands the face once the menu closes.
    if (!Radio || !Radio->IsInVehicle() || Radio->GetStationCount() == 0 || (UI && UI->IsMenuScreenActive()) ||
        (User && !User->bRadioHUDEnabled))
    {
        if (Face->GetVisibility() != ESlateVisibility::Collapsed) Face->SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    if (Face->GetVisibility() != ESlateVisibility::HitTestInvisible) Face->SetVisibility(ESlateVisibility::HitTestInvisible);

    if (Radio->GetChangeCounter() != LastSeenChangeCounter)
    {
        LastSeenChangeCounter = Radio->GetChangeCounter();
        // The time is set afresh, not added to, so after several quick changes the face stays open
        // for one period from the last.
        ExpandedSecondsLeft = GetDefault<UVehicleRadioSettings>()->HUDExpandedSeconds;
    }
    ExpandedSecondsLeft = FMath::Max(ExpandedSecondsLeft - InDeltaTime, 0.f);
    Face->SetCompact(ExpandedSecondsLeft <= 0.f);
    PlaceRadioFace(MyGeometry);
}

// The first position in distance order that offers a place wins. Each is tried up to three ways:
// its exact target, the spot where the face already stands, then a free spot near the target. If
// none works, the face goes to the target of the first position the minimap leaves, even if
// something overlaps it there.
void UVehicleRadioHUDWidget::PlaceRadioFace(const FGeometry& MyGeometry)
{
    const UVehicleRadioSettings* Settings = GetDefault<UVehicleRadioSettings>();
    const USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    const ERadioHUDPosition Preferred = User ? User->RadioHUDPosition : ERadioHUDPosition::LeftSide;
    // Done before the throttle below, so the reserved size grows on the very tick a larger face is
    // reported.
    if (Face)
    {
        const FVector2D Desired = Face->GetDesiredSize();
        FaceSize = FVector2D(FMath::Max(FaceSize.X, Desired.X), FMath::Max(FaceSize.Y, Desired.Y));
    }
    const FVector2D Half = FaceSize * 0.5;
    const FVector2D Size = MyGeometry.GetLocalSize();
    const double W = Size.X, H = Size.Y;
    // A panel not yet laid out has no size. The timestamp is left alone here, so the next tick
    // tries again.
    if (W < 1.0 || H < 1.0) return;

    const double Now = FPlatformTime::Seconds();
    if (bPlaced && Preferred == LastRequestedPosition && Now - LastPlacementSeconds < 0.25) return;
    LastPlacementSeconds = Now;
    LastRequestedPosition = Preferred;

    const bool bMinimapShown = !User || User->bMinimapEnabled;
    const EMinimapCorner Corner = User ? User->MinimapCorner : EMinimapCorner::TopRight;
    const double MarginX = Settings->HUDEdgeMargin.X, MarginY = Settings->HUDEdgeMargin.Y;
    const float Side = Settings->HUDSideHeight;
    const double Gap = Settings->HUDClearGap;

    TArray<FBox2D> Obstacles;
    GatherHUDObstacles(this, MyGeometry, Obstacles);
    const AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(GetOwningPlayer());
    FBox2D Minimap;
    if (Controller && Controller->MinimapHUDWidget && Controller->MinimapHUDWidget->GetScreenRect(Minimap))
        Obstacles.Add(FBox2D(MyGeometry.AbsoluteToLocal(Minimap.Min), MyGeometry.AbsoluteToLocal(Minimap.Max)));
    const FBox2D Bounds(FVector2D(MarginX, MarginY), FVector2D(W - MarginX, H - MarginY));

    // The free room left of and above the reserved area, for a position's anchor.
    auto Slack = [&](const FVector2D& Anchor) { return (Size - FaceSize) * Anchor; };
    // With a 1920 x 1080 panel, a 420 x 170 face and RightSide at 0.62, the slack is 1500 x 564.2
    // and the centre lands at (1710 - MarginX, 649.2).
    auto TargetCentre = [&](ERadioHUDPosition Position) {
        const FVector2D Anchor = AnchorForPosition(Position, Side);
        FVector2D Centre = Slack(Anchor) + Half;
        Centre.X += Anchor.X == 0.0 ? MarginX : (Anchor.X == 1.0 ? -MarginX : 0.0);
        if (IsBottom(Position) || Side >= 1.f) Centre.Y -= MarginY;
        return Centre;
    };

    const TArray<ERadioHUDPosition> Order = OrderPositionsByDistance(Preferred);
    ERadioHUDPosition Chosen = Preferred;
    bool bDefaultFound = false;
    for (ERadioHUDPosition Candidate : Order)
        if (!bDefaultFound && IsPositionClearOfMinimap(Candidate, bMinimapShown, Corner))
        {
            Chosen = Candidate;
            bDefaultFound = true;
        }
    FVector2D ChosenCentre = TargetCentre(Chosen);

    // Where the face stands now, as a centre.
    const FVector2D Resting = CurrentOffset + Half + Slack(AnchorForPosition(CurrentPosition, Side));
    for (ERadioHUDPosition Candidate : Order)
    {
        if (!IsPositionClearOfMinimap(Candidate, bMinimapShown, Corner)) continue;
        const FVector2D Target = TargetCentre(Candidate);
        // For the position in use, the slack cancels out of Resting minus Target, so a resized
        // window or a grown face does not by itself count as having left the target.
        const bool bHere = bPlaced && CurrentPosition == Candidate;
        const bool bAtTarget = bHere && FMath::Abs(Resting.X - Target.X) <= 1.0 && FMath::Abs(Resting.Y - Target.Y) <= 1.0;
        // A face resting at its place keeps it with the ordinary gap; one arriving needs a little more.
        const double Clearance = bAtTarget ? Gap : Gap + 12.0;
        // The 12 px between arriving and staying stop the face hopping to and fro at the limit:
        // with a gap of 10 it needs 22 to move in but only 10 to remain.
        if (IsAreaClear(Target, Half, Clearance, Obstacles))
        {
            Chosen = Candidate;
            ChosenCentre = Target;
            break;
        }
        const bool bInside = Resting.X - Half.X > Bounds.Min.X && Resting.Y - Half.Y > Bounds.Min.Y &&
                             Resting.X + Half.X < Bounds.Max.X && Resting.Y + Half.Y < Bounds.Max.Y;
        // A face pushed aside earlier keeps its spot while that is clear. It goes back once the
        // target has the wider gap free, because the target is tested first.
        if (bHere && !bAtTarget && bInside && IsAreaClear(Resting, Half, Gap, Obstacles))
        {
            Chosen = Candidate;
            ChosenCentre = Resting;
            break;
        }
        FVector2D Spot;
        if (FindFreeSpot(Target, Half, Bounds, Obstacles, Gap + 12.0, FVector2D(2.0, 1.0), 0.35 * H, Spot))
        {
            Chosen = Candidate;
            ChosenCentre = Spot;
            break;
        }
    }

    // Undoes the sums in TargetCentre, since the slot counts from the anchor. With a side height
    // below 1, a face at its plain target gets (MarginX, 0) for LeftSide and (-MarginX, -MarginY)
    // for BottomRight.
    const FVector2D Offset = ChosenCentre - Half - Slack(AnchorForPosition(Chosen, Side));
    if (!bPlaced || Chosen != CurrentPosition || FMath::Abs(Offset.X - CurrentOffset.X) > 0.5 ||
        FMath::Abs(Offset.Y - CurrentOffset.Y) > 0.5)
        ApplyPosition(Chosen, Offset);
    bPlaced = true;
}

void UVehicleRadioHUDWidget::ApplyPosition(ERadioHUDPosition Position, const FVector2D& Offset)
{
    CurrentPosition = Position;
    CurrentOffset = Offset;
    UCanvasPanelSlot* FaceSlot = Face ? Cast<UCanvasPanelSlot>(Face->Slot) : nullptr;
    if (!FaceSlot) return;
    const FVector2D Anchor = AnchorForPosition(Position, GetDefault<UVehicleRadioSettings>()->HUDSideHeight);
    FaceSlot->SetAnchors(FAnchors(float(Anchor.X), float(Anchor.Y)));
    // Alignment equals the anchor, so the face grows inwards: at anchor X = 1 its right edge stays
    // put while its width changes.
    FaceSlot->SetAlignment(Anchor);
    FaceSlot->SetPosition(Offset);
}

bool UVehicleRadioHUDWidget::GetScreenRect(FBox2D& OutRect) const
{
    if (!Face || !bPlaced || !Face->IsVisible()) return false;
    const FGeometry& Geometry = GetCachedGeometry();
    const FVector2D PanelSize = Geometry.GetLocalSize();
    if (PanelSize.X < 1.0 || PanelSize.Y < 1.0) return false;
    // The area kept for the face, which the face grows into when it expands.
    const FVector2D Anchor = AnchorForPosition(CurrentPosition, GetDefault<UVehicleRadioSettings>()->HUDSideHeight);
    // Uses the reserved size, not the face's present one, so the rectangle stays the same when the
    // face turns compact or expands again.
    const FVector2D TopLeft = (PanelSize - FaceSize) * Anchor + CurrentOffset;
    OutRect = FBox2D(Geometry.LocalToAbsolute(TopLeft), Geometry.LocalToAbsolute(TopLeft + FaceSize));
    return true;
}

FVector2D UVehicleRadioHUDWidget::AnchorForPosition(ERadioHUDPosition Position, float SideHeight)
{
    switch (Position)
    {
    case ERadioHUDPosition::RightSide: return FVector2D(1.0, SideHeight);
    case ERadioHUDPosition::BottomLeft: return FVector2D(0.0, 1.0);
    case ERadioHUDPosition::BottomRight: return FVector2D(1.0, 1.0);
    default: return FVector2D(0.0, SideHeight);
    }
}

TArray<ERadioHUDPosition> UVehicleRadioHUDWidget::OrderPositionsByDistance(ERadioHUDPosition Preferred)
{
    using P = ERadioHUDPosition;
    // From LeftSide the squared distances are 0, about 11.7 to BottomLeft, 256 to RightSide and
    // 267.7 to BottomRight, so the other place on the same edge comes before the opposite edge.
    TArray<P> Order = {P::LeftSide, P::RightSide, P::BottomLeft, P::BottomRight};
    // On a 16 x 9 screen, with the sides at 0.62 of its height.
    auto Point = [](P Position) { return AnchorForPosition(Position, 0.62f) * FVector2D(16.0, 9.0); };
    const FVector2D From = Point(Preferred);
    std::stable_sort(Order.begin(), Order.end(), [&](P A, P B)
    {
        return FVector2D::DistSquared(Point(A), From) < FVector2D::DistSquared(Point(B), From);
    });
    return Order;
}

// A map at the top right rules out RightSide but leaves BottomRight; one at the bottom right rules
// out both. The two positions on the other side stay open either way.
bool UVehicleRadioHUDWidget::IsPositionClearOfMinimap(ERadioHUDPosition Position, bool bMinimapShown, EMinimapCorner Corner)
{
    if (!bMinimapShown) return true;
    const bool bMapRight = Corner == EMinimapCorner::TopRight || Corner == EMinimapCorner::BottomRight;
    const bool bRight = Position == ERadioHUDPosition::RightSide || Position == ERadioHUDPosition::BottomRight;
    if (bMapRight != bRight) return true;
    const bool bSide = Position == ERadioHUDPosition::LeftSide || Position == ERadioHUDPosition::RightSide;
    if (bSide) return false;
    const bool bMapBottom = Corner == EMinimapCorner::BottomLeft || Corner == EMinimapCorner::BottomRight;
    return !bMapBottom;
}

// Weighs the minimap alone; PlaceRadioFace makes the same choice for its fallback but also looks
// at the other obstacles.
ERadioHUDPosition UVehicleRadioHUDWidget::ResolveHUDPosition(ERadioHUDPosition Preferred, bool bMinimapShown,
                                                             EMinimapCorner Corner)
{
    if (!bMinimapShown) return Preferred;
    for (ERadioHUDPosition Position : OrderPositionsByDistance(Preferred))
        if (IsPositionClearOfMinimap(Position, bMinimapShown, Corner)) return Position;
    return Preferred;
}

FText UVehicleRadioHUDWidget::PositionToText(ERadioHUDPosition Position)
{
    // The default matches the one in AnchorForPosition, so an unlisted value is both named and
    // placed as LeftSide.
    switch (Position)
    {
    case ERadioHUDPosition::RightSide: return LOCTEXT("HUDRightSide", "Right Side");
    case ERadioHUDPosition::BottomLeft: return LOCTEXT("HUDBottomLeft", "Bottom Left");
    case ERadioHUDPosition::BottomRight: return LOCTEXT("HUDBottomRight", "Bottom Right");
    default: return LOCTEXT("HUDLeftSide", "Left Side");
    }
}

#undef LOCTEXT_NAMESPACE
