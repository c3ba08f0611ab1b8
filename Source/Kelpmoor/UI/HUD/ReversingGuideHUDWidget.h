#pragma once
// The reversing guide: while the player backs up slowly in the chase view, parking-camera lines run back
// from the rear over the 8 m the rear will sweep (bent by the steering), red, amber and green by distance
// and fading out from 4.8 m, with ticks at 1, 2 and 4 m, and under the picture the distance to whatever is
// behind: "CLEAR", "STOP" or the metres. Everything is drawn in the paint pass; it never takes input.
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/UI/UserWidget.h"

class ASorvoVanPawn;
class UCanvasPanel;
class USorvoVanMovementComponent;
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

// The vehicle's local box (body mesh space, cm) the guide starts from: x and y of its minimum and maximum
// corners, its lowest and highest z, and whether it was read.
struct FGuideGeometry
{
    FVector2D BoundsMin = FVector2D(0.0, 0.0);
    FVector2D BoundsMax = FVector2D(0.0, 0.0);
    FVector2D BoundsZ = FVector2D(0.0, 0.0);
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

    // The path point Distance behind the vehicle and the path's sideways unit vector there (guide frame).
    static void GuideArcPoint(const FGuideArc& Arc, float Distance, FVector& OutPosition, FVector& OutLateral);
    // Appends the line between two guide-frame points when both project to the screen.
    void AddProjectedSegment(const FVector& StartLocal, const FVector& EndLocal, const FLinearColor& Color, float Thickness);

    // How strongly the guide shows at a reverse speed (cm/s) and reverse-view blend: full up to 490 cm/s,
    // nothing from 700.
    static float GetGuideStrength(float ReverseSpeed, float ReverseViewBlend);
    // The path the rear sweeps as the steering stands: straight under half a degree of wheel angle.
    static FGuideArc GetGuideArc(const USorvoVanMovementComponent& Movement);
    // The colour band of a distance behind the rear (cm): red under 1 m, amber under 2 m, green beyond.
    static FLinearColor GetBandColor(float DistanceCm);
    // The readout's text and colour for an obstacle distance (cm, -1 when clear).
    static FString GetReadoutText(float DistanceCm, FLinearColor& OutColor);

    // Fills the line list and the readout for this frame.
    void BuildGuide(ASorvoVanPawn* Vehicle, float Strength);
    // The nearest hit of six straight traces back from the rear (cm from 5 cm behind it, 0 for what the
    // rear touches or overlaps), -1 when clear.
    float MeasureObstacleDistance(ASorvoVanPawn* Vehicle, const FTransform& Frame, double HalfWidth) const;
    // Moves the readout up above the message log's lines where they would lie under it.
    void KeepReadoutClearOfMessageLog(const FGeometry& MyGeometry);

    // The guide frame and fade AddProjectedSegment uses, set by BuildGuide.
    FTransform GuideTransform;
    float GuideFade = 1.f;

    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    int32 NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle) const override;
};
