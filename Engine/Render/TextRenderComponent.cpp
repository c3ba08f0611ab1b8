/*
 * Sets up world text that initially reads "Text" and has collision switched off.
 */
#include "Engine/Render/TextRenderComponent.h"

KP_IMPLEMENT_CLASS(UTextRenderComponent)

UTextRenderComponent::UTextRenderComponent()
{
    Text = FText::FromString(TEXT("Text"));
    SetCollisionEnabled(ECollisionEnabled::NoCollision);
}

void UTextRenderComponent::SetText(const FText& Value)
{
    Text = Value;
}
