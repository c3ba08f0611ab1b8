#pragma once
// The small paint context the mood bubbles are drawn with: rounded boxes, arcs, polylines, faces and a heap
// of rubbish, each on its own layer, all faded by one opacity.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/UI/Geometry.h"

class FSlateWindowElementList;

class FEmotePainter
{
public:
    FEmotePainter(const FGeometry& InGeometry, FSlateWindowElementList& InElements, int32 InLayerId, float InOpacity)
        : Geometry(InGeometry), Elements(InElements), LayerId(InLayerId), Opacity(InOpacity)
    {
    }

    // A negative corner radius rounds fully (a square becomes a disc).
    void DrawRoundedBox(const FVector2D& Centre, const FVector2D& Size, const FLinearColor& Fill, const FLinearColor& Outline,
                        float OutlineWidth, float AngleDegrees, float CornerRadius);
    void DrawArc(const FVector2D& Centre, float Radius, float StartDegrees, float EndDegrees, const FLinearColor& Color, float Thickness);
    void DrawLines(const TArray<FVector2D>& Points, const FLinearColor& Color, float Thickness);
    void DrawFace(const FVector2D& Centre, float D, const FLinearColor& FaceColor, float EyeFactor);
    void DrawRubbishHeap(const FVector2D& Centre, float D, float AgeSeconds);

    const FGeometry& Geometry;
    FSlateWindowElementList& Elements;
    int32 LayerId = 0;
    float Opacity = 1.f;
};
