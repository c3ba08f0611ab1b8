/*
 * Manages the widget instance of a component and, for screen space, its placement. The UI layer
 * registers two process-wide callbacks: a factory that builds the widget and a placer that
 * positions or removes it. BeginPlay builds the widget before placing it, each tick places it
 * again, and EndPlay asks for its removal.
 */
#include "Engine/Render/WidgetComponent.h"

KP_IMPLEMENT_CLASS(UWidgetComponent)

namespace
{
UWidgetComponent::FWidgetFactory GWidgetFactory = nullptr;
UWidgetComponent::FScreenWidgetPlacer GScreenWidgetPlacer = nullptr;
}

UWidgetComponent::UWidgetComponent()
{
    SetCollisionEnabled(ECollisionEnabled::NoCollision);
    // Only a screen-space widget ticks (see BeginPlay), after the camera has been placed.
    PrimaryComponentTick.bCanEverTick = true;
    PrimaryComponentTick.TickGroup = TG_PostUpdateWork;
}

void UWidgetComponent::SetWidgetFactory(FWidgetFactory Factory)
{
    GWidgetFactory = Factory;
}

void UWidgetComponent::SetWidgetClass(UClass* InWidgetClass)
{
    if (WidgetClass == InWidgetClass)
        return;
    WidgetClass = InWidgetClass;
    // A new class replaces the old instance once play has begun.
    if (HasBegunPlay())
    {
        // Must be cleared first, because InitWidget returns early while an instance exists.
        Widget = nullptr;
        InitWidget();
    }
}

void UWidgetComponent::SetScreenWidgetPlacer(FScreenWidgetPlacer Placer)
{
    GScreenWidgetPlacer = Placer;
}

void UWidgetComponent::SetWidget(UUserWidget* InWidget)
{
    Widget = InWidget;
    MarkRenderStateDirty();
}

void UWidgetComponent::InitWidget()
{
    // A widget given through SetWidget is kept; without a class or a registered factory the
    // component simply stays empty.
    if (Widget || !WidgetClass || !GWidgetFactory)
        return;
    Widget = GWidgetFactory(this, WidgetClass);
    MarkRenderStateDirty();
}

void UWidgetComponent::SetDrawSize(FVector2D Size)
{
    // Fractions are cut off before the comparison, so 500.9 equals a stored 500 and causes no
    // redraw.
    const FIntPoint NewSize(int32(Size.X), int32(Size.Y));
    if (NewSize == DrawSize)
        return;
    DrawSize = NewSize;
    MarkRenderStateDirty();
}

void UWidgetComponent::BeginPlay()
{
    Super::BeginPlay();
    InitWidget();
    SetComponentTickEnabled(Space == EWidgetSpace::Screen);
    if (Space == EWidgetSpace::Screen && Widget && GScreenWidgetPlacer) GScreenWidgetPlacer(this, Widget, false);
}

void UWidgetComponent::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    // True asks the placer to take the widget away. Space is not checked, so this also covers a
    // widget whose space was changed during play.
    if (Widget && GScreenWidgetPlacer) GScreenWidgetPlacer(this, Widget, true);
    Super::EndPlay(EndPlayReason);
}

void UWidgetComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    if (Space == EWidgetSpace::Screen && Widget && GScreenWidgetPlacer) GScreenWidgetPlacer(this, Widget, false);
}
