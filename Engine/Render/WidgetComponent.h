#pragma once
// A widget shown in the world (on a quad facing its forward axis) or on the screen over its location.
// The widget itself comes from the UI layer: this component stores the class and the instance, and the
// UI layer registers the factory that builds an instance from the class and the placer that puts a
// screen-space widget on the screen when play begins, keeps it over the component's location (each
// frame after the camera has moved) and takes it off the screen when play ends.
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/IntPoint.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Framework/CameraTypes.h"
#include "Engine/Render/MeshComponent.h"

class UUserWidget;

enum class EWidgetSpace : uint8
{
    World,
    Screen
};

enum class EWidgetBlendMode : uint8
{
    Opaque,
    Masked,
    Transparent
};

class UWidgetComponent : public UMeshComponent
{
    KP_CLASS(UWidgetComponent, UMeshComponent)

public:
    UWidgetComponent();

    // Builds a widget of the class for the component (set by the UI layer).
    using FWidgetFactory = UUserWidget* (*)(UWidgetComponent* Component, UClass* WidgetClass);
    static void SetWidgetFactory(FWidgetFactory Factory);
    using FScreenWidgetPlacer = void (*)(UWidgetComponent* Component, UUserWidget* Widget, bool bEndOfPlay);
    static void SetScreenWidgetPlacer(FScreenWidgetPlacer Placer);

    UClass* WidgetClass = nullptr;
    EWidgetSpace Space = EWidgetSpace::World;
    FIntPoint DrawSize = FIntPoint(500, 500);
    bool bDrawAtDesiredSize = false;
    FVector2D Pivot = FVector2D(0.5, 0.5);
    FLinearColor TintColorAndOpacity = FLinearColor(1.f, 1.f, 1.f, 1.f);
    EWidgetBlendMode BlendMode = EWidgetBlendMode::Masked;
    bool bIsTwoSided = false;
    bool bManuallyRedraw = false;
    float RedrawTime = 0.f;
    int32 RedrawRequests = 0;

    void SetWidgetClass(UClass* InWidgetClass);
    UClass* GetWidgetClass() const { return WidgetClass; }
    void SetWidget(UUserWidget* InWidget);
    UUserWidget* GetUserWidgetObject() const { return Widget; }
    UUserWidget* GetWidget() const { return Widget; }
    // Builds the widget from the class if there is none yet (also at BeginPlay).
    void InitWidget();
    void SetDrawSize(FVector2D Size);
    FVector2D GetDrawSize() const { return FVector2D(double(DrawSize.X), double(DrawSize.Y)); }
    void SetDrawAtDesiredSize(bool bInDrawAtDesiredSize) { bDrawAtDesiredSize = bInDrawAtDesiredSize; }
    void SetWidgetSpace(EWidgetSpace NewSpace) { Space = NewSpace; }
    EWidgetSpace GetWidgetSpace() const { return Space; }
    void SetPivot(const FVector2D& InPivot) { Pivot = InPivot; }
    FVector2D GetPivot() const { return Pivot; }
    void SetTintColorAndOpacity(const FLinearColor& NewTint) { TintColorAndOpacity = NewTint; }
    void SetTwoSided(bool bWantTwoSided) { bIsTwoSided = bWantTwoSided; }
    void SetManuallyRedraw(bool bUseManualRedraw) { bManuallyRedraw = bUseManualRedraw; }
    void RequestRedraw() { ++RedrawRequests; }

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    // The screen placer's last projection of a screen-space widget: the view, the viewport size and the
    // location it projected and where that landed, so that a frame in which none of them moved reuses it.
    struct FScreenProjection
    {
        bool bValid = false;
        FMinimalViewInfo View;
        FVector2D ViewportSize = FVector2D(0, 0);
        FVector Location = FVector(0, 0, 0);
        bool bOnScreen = false;
        FVector2D Pixels = FVector2D(0, 0);
    };
    FScreenProjection LastScreenProjection;

private:
    UUserWidget* Widget = nullptr;
};
