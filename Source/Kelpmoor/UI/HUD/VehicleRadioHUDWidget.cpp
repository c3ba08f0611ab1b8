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
#include "Kelpmoor/UI/SorvoUISubsystem.h"

#include <algorithm>

#define LOCTEXT_NAMESPACE "VehicleRadio"

KP_IMPLEMENT_CLASS(UVehicleRadioHUDWidget)

namespace
{
// The offset inside a position's anchor that keeps the face Margin from the screen's edges.
FVector2D EdgeOffset(ERadioHUDPosition Position, const FVector2D& Margin)
{
    const bool bRight = Position == ERadioHUDPosition::RightSide || Position == ERadioHUDPosition::BottomRight;
    const bool bBottom = Position == ERadioHUDPosition::BottomLeft || Position == ERadioHUDPosition::BottomRight;
    return FVector2D(bRight ? -Margin.X : Margin.X, bBottom ? -Margin.Y : 0.0);
}
} // namespace

void UVehicleRadioHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName("RootCanvas"));
    WidgetTree->RootWidget = Root;
    Face = WidgetTree->ConstructWidget<UVehicleRadioFaceWidget>(UVehicleRadioFaceWidget::StaticClass(), FName("RadioFace"));
    UCanvasPanelSlot* FaceSlot = Root->AddChildToCanvas(Face);
    FaceSlot->SetAutoSize(true);
    Face->SetInteractive(false);
    Face->SetCompact(false);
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
    const bool bHidden = !Radio || !Radio->IsInVehicle() || Radio->GetStationCount() == 0 ||
                         (UI && UI->IsMenuScreenActive()) || (User && !User->bRadioHUDEnabled);
    if (bHidden)
    {
        if (Face->GetVisibility() != ESlateVisibility::Collapsed) Face->SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    if (Face->GetVisibility() != ESlateVisibility::HitTestInvisible) Face->SetVisibility(ESlateVisibility::HitTestInvisible);

    const UVehicleRadioSettings* Settings = GetDefault<UVehicleRadioSettings>();
    if (Radio->GetChangeCounter() != LastSeenChangeCounter)
    {
        LastSeenChangeCounter = Radio->GetChangeCounter();
        ExpandedSecondsLeft = Settings->HUDExpandedSeconds;
    }
    else if (ExpandedSecondsLeft > 0.f)
    {
        ExpandedSecondsLeft = FMath::Max(0.f, ExpandedSecondsLeft - InDeltaTime);
    }
    Face->SetCompact(ExpandedSecondsLeft <= 0.f);

    const FVector2D Measured = Face->GetDesiredSize();
    FaceSize = FVector2D(FMath::Max(FaceSize.X, Measured.X), FMath::Max(FaceSize.Y, Measured.Y));

    const ERadioHUDPosition Requested = User ? User->RadioHUDPosition : ERadioHUDPosition::LeftSide;
    const double Now = FPlatformTime::Seconds();
    if (!bPlaced || Requested != LastRequestedPosition || Now - LastPlacementSeconds >= 0.25)
    {
        LastRequestedPosition = Requested;
        LastPlacementSeconds = Now;
        const ERadioHUDPosition Position = User ? User->GetAdjustedRadioHUDPosition() : Requested;
        Place(MyGeometry, Position);
        bPlaced = true;
    }
}

void UVehicleRadioHUDWidget::Place(const FGeometry& MyGeometry, ERadioHUDPosition Position)
{
    const UVehicleRadioSettings* Settings = GetDefault<UVehicleRadioSettings>();
    FVector2D Offset = EdgeOffset(Position, Settings->HUDEdgeMargin);
    const FVector2D PanelSize = MyGeometry.GetLocalSize();
    const AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(GetOwningPlayer());
    FBox2D Minimap;
    if (PanelSize.X >= 1.0 && PanelSize.Y >= 1.0 && Controller && Controller->MinimapHUDWidget &&
        Controller->MinimapHUDWidget->GetScreenRect(Minimap))
    {
        // The minimap in the panel's space, with the gap kept round it.
        const FVector2D MapMin = MyGeometry.AbsoluteToLocal(Minimap.Min) - FVector2D(Settings->HUDClearGap, Settings->HUDClearGap);
        const FVector2D MapMax = MyGeometry.AbsoluteToLocal(Minimap.Max) + FVector2D(Settings->HUDClearGap, Settings->HUDClearGap);
        const FVector2D TopLeft = (PanelSize - FaceSize) * AnchorForPosition(Position, Settings->HUDSideHeight) + Offset;
        const FVector2D BottomRight = TopLeft + FaceSize;
        const bool bOverlap = TopLeft.X < MapMax.X && BottomRight.X > MapMin.X && TopLeft.Y < MapMax.Y && BottomRight.Y > MapMin.Y;
        if (bOverlap)
        {
            // Below the map when it is in the upper half, else above it.
            const bool bMapAbove = (MapMin.Y + MapMax.Y) * 0.5 < PanelSize.Y * 0.5;
            Offset.Y += bMapAbove ? MapMax.Y - TopLeft.Y : MapMin.Y - BottomRight.Y;
        }
    }
    ApplyPosition(Position, Offset);
}

void UVehicleRadioHUDWidget::ApplyPosition(ERadioHUDPosition Position, const FVector2D& Offset)
{
    CurrentPosition = Position;
    CurrentOffset = Offset;
    UCanvasPanelSlot* FaceSlot = Face ? Cast<UCanvasPanelSlot>(Face->Slot) : nullptr;
    if (!FaceSlot) return;
    const FVector2D Anchor = AnchorForPosition(Position, GetDefault<UVehicleRadioSettings>()->HUDSideHeight);
    FaceSlot->SetAnchors(FAnchors(float(Anchor.X), float(Anchor.Y)));
    FaceSlot->SetAlignment(Anchor);
    FaceSlot->SetPosition(Offset);
}

bool UVehicleRadioHUDWidget::GetScreenRect(FBox2D& OutRect) const
{
    if (!Face || !bPlaced || !Face->IsVisible()) return false;
    const FGeometry& Geometry = GetCachedGeometry();
    const FVector2D PanelSize = Geometry.GetLocalSize();
    if (PanelSize.X < 1.0 || PanelSize.Y < 1.0) return false;
    const FVector2D Anchor = AnchorForPosition(CurrentPosition, GetDefault<UVehicleRadioSettings>()->HUDSideHeight);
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
    switch (Position)
    {
    case ERadioHUDPosition::RightSide: return LOCTEXT("HUDRightSide", "Right Side");
    case ERadioHUDPosition::BottomLeft: return LOCTEXT("HUDBottomLeft", "Bottom Left");
    case ERadioHUDPosition::BottomRight: return LOCTEXT("HUDBottomRight", "Bottom Right");
    default: return LOCTEXT("HUDLeftSide", "Left Side");
    }
}

#undef LOCTEXT_NAMESPACE
