#pragma once
// The reversing guide: while the vehicle backs up (and the player keeps the guides on), two lines run back
// from the rear corners along the path the steering gives, with cross bars at 1, 2 and 3 m, green near the
// vehicle's length and red close behind it, and the distance to whatever is behind.
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/UI/UserWidget.h"

class ASorvoVanPawn;
class UCanvasPanel;
class UTextBlock;

// One screen line of the guide.
struct FGuideSegment
{
    FVector2D Start = FVector2D(0.0, 0.0);
    FVector2D End = FVector2D(0.0, 0.0);
    FLinearColor Color = FLinearColor(1.f, 1.f, 1.f, 1.f);
    float Thickness = 4.f;
    bool bFlag = false;
};

// The path's shape: straight, or a signed turning radius (cm, positive curving to +y as it runs back).
struct FGuideArc
{
    bool bStraight = true;
    float Radius = 0.f;
};

// Where the guide starts on the vehicle: the rear bumper's centre (x, y in the body's frame, cm), the half
// width and the length the lines run back (x), and whether it was read.
struct FGuideGeometry
{
    FVector2D RearCentre = FVector2D(0.0, 0.0);
    FVector2D HalfWidth = FVector2D(0.0, 0.0);
    FVector2D Reach = FVector2D(0.0, 0.0);
    bool bValid = false;
};

class UReversingGuideHUDWidget : public UUserWidget
{
    KP_CLASS(UReversingGuideHUDWidget, UUserWidget)

public:
    UCanvasPanel* Root = nullptr;
    UTextBlock* DistanceText = nullptr;
    TArray<FGuideSegment> Segments;
    TWeakObjectPtr<ASorvoVanPawn> GuideVehicle;
    FGuideGeometry GuideGeometry;

    // The path point Distance behind the vehicle and the path's sideways unit vector there (vehicle frame).
    static void GuideArcPoint(const FGuideArc& Arc, float Distance, FVector& OutPosition, FVector& OutLateral);
    // Appends the line between two vehicle-frame points when both project to the screen.
    void AddProjectedSegment(const FVector& StartLocal, const FVector& EndLocal, const FLinearColor& Color, float Thickness);

    // The transform and fade AddProjectedSegment uses, set by the tick.
    FTransform GuideTransform;
    float GuideFade = 1.f;

protected:
    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    int32 NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle) const override;
};
