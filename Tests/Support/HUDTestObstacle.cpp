/*
 * Builds a canvas holding one size box, which Place then resizes and moves; the box exists only
 * after NativeOnInitialized has run, so Place must come later.
 */
#include "Support/HUDTestObstacle.h"

#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/WidgetTree.h"

KP_IMPLEMENT_CLASS(UHUDTestObstacle)

void UHUDTestObstacle::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass());
    WidgetTree->RootWidget = Root;
    Box = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
    // A leaf inside: the HUD's obstacle search looks at what panels hold.
    Box->SetContent(WidgetTree->ConstructWidget<UImage>(UImage::StaticClass()));
    // With auto-size the slot follows the box's width and height overrides, so Place sets those
    // and only the slot's position.
    Root->AddChildToCanvas(Box)->SetAutoSize(true);
}

void UHUDTestObstacle::Place(const FVector2D& TopLeft, const FVector2D& Size)
{
    Box->SetWidthOverride(float(Size.X));
    Box->SetHeightOverride(float(Size.Y));
    Cast<UCanvasPanelSlot>(Box->Slot)->SetPosition(TopLeft);
}
