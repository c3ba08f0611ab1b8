#include "Kelpmoor/Coop/KPCrewHUDWidget.h"

#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/WidgetTree.h"

KP_IMPLEMENT_CLASS(UKPCrewHUDWidget)

void UKPCrewHUDWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName("RootCanvas"));
    WidgetTree->RootWidget = Root;
    ChatPanel = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("ChatPanel"));
    ChatInput = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("ChatInput"));
    EmojiPicker = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("EmojiPicker"));
    UnreadBadge = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("UnreadBadge"));
    Root->AddChild(ChatPanel);
    Root->AddChild(ChatInput);
    Root->AddChild(EmojiPicker);
    Root->AddChild(UnreadBadge);
    RefreshChatBadge();
}

void UKPCrewHUDWidget::RefreshChatBadge()
{
    if (bChatOpen)
    {
        UnreadCount = 0;
    }
    if (ChatInput) ChatInput->SetVisibility(bChatOpen ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
    if (EmojiPicker && !bChatOpen) EmojiPicker->SetVisibility(ESlateVisibility::Collapsed);
    if (UnreadBadge)
    {
        UnreadBadge->SetText(FText::AsNumber(UnreadCount));
        UnreadBadge->SetVisibility(!bChatOpen && UnreadCount > 0 ? ESlateVisibility::HitTestInvisible
                                                                  : ESlateVisibility::Collapsed);
    }
}
