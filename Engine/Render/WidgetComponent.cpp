#include "Engine/Render/WidgetComponent.h"

KP_IMPLEMENT_CLASS(UWidgetComponent)

namespace
{
UWidgetComponent::FWidgetFactory GWidgetFactory = nullptr;
}

UWidgetComponent::UWidgetComponent()
{
    SetCollisionEnabled(ECollisionEnabled::NoCollision);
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
        Widget = nullptr;
        InitWidget();
    }
}

void UWidgetComponent::SetWidget(UUserWidget* InWidget)
{
    Widget = InWidget;
    MarkRenderStateDirty();
}

void UWidgetComponent::InitWidget()
{
    if (Widget || !WidgetClass || !GWidgetFactory)
        return;
    Widget = GWidgetFactory(this, WidgetClass);
    MarkRenderStateDirty();
}

void UWidgetComponent::SetDrawSize(FVector2D Size)
{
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
}
