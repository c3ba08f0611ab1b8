#pragma once
// The crew HUD: members, the chat panel with its input and emoji picker, and the unread badge.
#include "Engine/UI/UserWidget.h"

class UTextBlock;

class UKPCrewHUDWidget : public UUserWidget
{
    KP_CLASS(UKPCrewHUDWidget, UUserWidget)

public:
    UWidget* ChatPanel = nullptr;
    UWidget* ChatInput = nullptr;
    UWidget* EmojiPicker = nullptr;
    UTextBlock* UnreadBadge = nullptr;

    bool bChatOpen = false;
    int32 UnreadCount = 0;

    void NativeOnInitialized() override;
    // Shows the chat while it is open and the unread count while it is closed.
    void RefreshChatBadge();
    void NoteLineReceived() { if (!bChatOpen) ++UnreadCount; }
};
