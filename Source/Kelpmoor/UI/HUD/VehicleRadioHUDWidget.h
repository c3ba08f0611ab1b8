#pragma once
// The radio panel while driving: the radio's face hanging from the left or right edge (at 62 % of the
// screen height) or from a bottom corner, as the options choose, expanded for six seconds after every
// change of the radio and one compact line after that. It keeps off the minimap's side and, a few times a
// second, looks for the nearest place clear of the minimap and the other HUD widgets, keeping room for the
// largest face it has seen. Hidden out of the van, under menus and when the options turn it off. Its
// rectangle is an obstacle of the HUD layout.
#include "Engine/Core/Math/Box2D.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/UI/HUD/HUDTypes.h"

class UVehicleRadioFaceWidget;

class UVehicleRadioHUDWidget : public UUserWidget
{
    KP_CLASS(UVehicleRadioHUDWidget, UUserWidget)

public:
    UVehicleRadioFaceWidget* Face = nullptr;

    int32 LastSeenChangeCounter = -1;
    float ExpandedSecondsLeft = 0.f;
    ERadioHUDPosition CurrentPosition = ERadioHUDPosition::LeftSide;
    // The face's canvas slot position with that position's anchor.
    FVector2D CurrentOffset = FVector2D(0, 0);
    ERadioHUDPosition LastRequestedPosition = ERadioHUDPosition::LeftSide;
    // The largest face size seen: the area kept for the face, growing only, px.
    FVector2D FaceSize = FVector2D(420, 170);
    double LastPlacementSeconds = -100.0;
    bool bPlaced = false;

    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

    // Finds the face its place (at most every 0.25 s while the preferred position stays the same).
    void PlaceRadioFace(const FGeometry& MyGeometry);
    // The face's rectangle on screen: false before a placement, while hidden or before the panel is laid out.
    bool GetScreenRect(FBox2D& OutRect) const;
    // Hangs the face from the position's anchor, Offset px inside it, and remembers both.
    void ApplyPosition(ERadioHUDPosition Position, const FVector2D& Offset);

    // The position's anchor in screen fractions: the sides at SideHeight, the bottom corners at 1.
    static FVector2D AnchorForPosition(ERadioHUDPosition Position, float SideHeight);
    // The four positions, nearest the preferred one's anchor first (ties in list order).
    static TArray<ERadioHUDPosition> OrderPositionsByDistance(ERadioHUDPosition Preferred);
    // False when a shown minimap is on the position's side and the position is a side one or the minimap
    // sits in a bottom corner.
    static bool IsPositionClearOfMinimap(ERadioHUDPosition Position, bool bMinimapShown, EMinimapCorner Corner);
    // The first position in distance order the minimap leaves; the preferred one when the minimap is off
    // or rules every position out.
    static ERadioHUDPosition ResolveHUDPosition(ERadioHUDPosition Preferred, bool bMinimapShown, EMinimapCorner Corner);
    static FText PositionToText(ERadioHUDPosition Position);
};
