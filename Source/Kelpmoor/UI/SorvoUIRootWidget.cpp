/*
 * Lays out the two stacks that the UI subsystem pushes screens and modals onto, and whose active
 * widgets it reads to decide on closing, pausing and input.
 */
#include "Kelpmoor/UI/SorvoUIRootWidget.h"

#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"

KP_IMPLEMENT_CLASS(USorvoUIRootWidget)

void USorvoUIRootWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    BuildLayout();
}

void USorvoUIRootWidget::BuildLayout()
{
    // BuildLayout is public, and MenuStack marks it as done. A second run would replace the canvas
    // and lose the screens open on the old stacks.
    if (!WidgetTree || MenuStack)
        return;
    UCanvasPanel* Canvas =
        WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Canvas;

    // Both stacks fill the screen; the modal stack draws over the menu stack, and neither animates.
    auto AddStack = [&](const TCHAR* Name, int32 ZOrder) {
        UCommonActivatableWidgetStack* Stack = WidgetTree->ConstructWidget<UCommonActivatableWidgetStack>(
            UCommonActivatableWidgetStack::StaticClass(), FName(Name));
        Stack->SetTransitionDuration(0.f);
        UCanvasPanelSlot* CanvasSlot = Canvas->AddChildToCanvas(Stack);
        // With anchors spanning 0 to 1 on both axes, the offsets are margins from the edges, so
        // zeros make the stack follow the canvas size.
        CanvasSlot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
        CanvasSlot->SetOffsets(FMargin(0.f, 0.f, 0.f, 0.f));
        CanvasSlot->SetZOrder(ZOrder);
        return Stack;
    };
    MenuStack = AddStack(TEXT("MenuStack"), 0);
    ModalStack = AddStack(TEXT("ModalStack"), 10);
}
