/*
 * Hosts an SKPChatLines inside a UMG widget and forwards painting to it. RebuildWidget creates it
 * with a pointer back to this widget, from which it can read the properties, and
 * ReleaseSlateResources drops it.
 */
#include "Kelpmoor/Coop/KPChatLinesWidget.h"

#include "Kelpmoor/Coop/SKPChatLines.h"

KP_BEGIN_CLASS(UKPChatLinesWidget)
KP_PROPERTY(bFadeOld, Plain)
KP_PROPERTY(FontSize, Plain)
KP_PROPERTY(MaxLines, Plain)
KP_END_CLASS()

TSharedPtr<SWidget> UKPChatLinesWidget::RebuildWidget()
{
    auto Lines = std::make_shared<SKPChatLines>();
    Lines->Owner = this;
    MyChatLines = Lines;
    return MyChatLines;
}

void UKPChatLinesWidget::ReleaseSlateResources(bool bReleaseChildren)
{
    Super::ReleaseSlateResources(bReleaseChildren);
    MyChatLines.reset();
}

FVector2D UKPChatLinesWidget::ComputeDesiredSize(float LayoutScale) const
{
    return SKPChatLines::DesiredSize;
}

int32 UKPChatLinesWidget::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                                  bool bParentEnabled)
{
    // Makes sure the Slate widget exists before it is painted, as after a release MyChatLines is
    // null; if it is still null, LayerId goes back unchanged.
    TakeWidget();
    return MyChatLines ? MyChatLines->OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle,
                                              bParentEnabled)
                       : LayerId;
}
