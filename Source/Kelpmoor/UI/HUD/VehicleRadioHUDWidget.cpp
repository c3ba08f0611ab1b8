#include "Kelpmoor/UI/HUD/VehicleRadioHUDWidget.h"

#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/WidgetTree.h"

#define LOCTEXT_NAMESPACE "VehicleRadio"

KP_IMPLEMENT_CLASS(UVehicleRadioHUDWidget)

void UVehicleRadioHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName("RootCanvas"));
    WidgetTree->RootWidget = Root;
    RadioFace = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("RadioFace"));
    // The face only holds the radio's place on screen: with nothing drawn in it, it paints nothing.
    RadioFace->Background.DrawAs = ESlateBrushDrawType::NoDrawType;
    Root->AddChild(RadioFace);
}

bool UVehicleRadioHUDWidget::GetScreenRect(FBox2D& OutRect) const
{
    if (!RadioFace || !RadioFace->IsVisible() || !IsVisible())
    {
        return false;
    }
    const FGeometry& Geometry = RadioFace->GetCachedGeometry();
    const FVector2D Size = Geometry.GetAbsoluteSize();
    if (Size.X < 1.0 || Size.Y < 1.0)
    {
        return false;
    }
    const FVector2D Position = Geometry.GetAbsolutePosition();
    OutRect = FBox2D(Position, Position + Size);
    return true;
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

bool UVehicleRadioHUDWidget::IsPositionClearOfMinimap(ERadioHUDPosition Position, bool bMinimapShown,
                                                      EMinimapCorner Corner)
{
    if (!bMinimapShown)
    {
        return true;
    }
    switch (Position)
    {
    case ERadioHUDPosition::LeftSide: return Corner != EMinimapCorner::TopLeft && Corner != EMinimapCorner::BottomLeft;
    case ERadioHUDPosition::RightSide: return Corner != EMinimapCorner::TopRight && Corner != EMinimapCorner::BottomRight;
    case ERadioHUDPosition::BottomLeft: return Corner != EMinimapCorner::BottomLeft;
    case ERadioHUDPosition::BottomRight: return Corner != EMinimapCorner::BottomRight;
    default: return true;
    }
}

ERadioHUDPosition UVehicleRadioHUDWidget::ResolveHUDPosition(ERadioHUDPosition Preferred, bool bMinimapShown,
                                                             EMinimapCorner Corner)
{
    using P = ERadioHUDPosition;
    // Nearest alternatives first: the other spot on the same side of the screen, then across.
    static const P LeftOrder[] = {P::LeftSide, P::BottomLeft, P::BottomRight, P::RightSide};
    static const P RightOrder[] = {P::RightSide, P::BottomRight, P::BottomLeft, P::LeftSide};
    static const P BottomLeftOrder[] = {P::BottomLeft, P::LeftSide, P::BottomRight, P::RightSide};
    static const P BottomRightOrder[] = {P::BottomRight, P::RightSide, P::BottomLeft, P::LeftSide};
    const P* Order = LeftOrder;
    switch (Preferred)
    {
    case P::RightSide: Order = RightOrder; break;
    case P::BottomLeft: Order = BottomLeftOrder; break;
    case P::BottomRight: Order = BottomRightOrder; break;
    default: break;
    }
    for (int32 Index = 0; Index < 4; ++Index)
    {
        if (IsPositionClearOfMinimap(Order[Index], bMinimapShown, Corner))
        {
            return Order[Index];
        }
    }
    return Preferred;
}

#undef LOCTEXT_NAMESPACE
