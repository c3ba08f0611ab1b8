#pragma once
// The crew's overlay during a co-op session, over the ordinary HUD: the crew pool, the session's name, age
// and end, the newest income lines, the current crew job with its bar, the crew list, a banner for the
// inactivity warning or the announced end, the crew's pings over the view, and the chat panel with its
// input, notice line, emoji picker and unread badge. It reads only replicated state and the local co-op
// client, and writes nothing but the client's unread count and what the player types.
#include "Engine/Core/Math/Color.h"
#include "Engine/UI/SlateTypes.h"
#include "Engine/UI/UserWidget.h"

class UBorder;
class UCanvasPanel;
class UCommonTextBlock;
class UEditableTextBox;
class UKPChatLinesWidget;
class UKPEmojiPickerWidget;
class UProgressBar;
class UVerticalBox;

class UKPCrewHUDWidget : public UUserWidget
{
    KP_CLASS(UKPCrewHUDWidget, UUserWidget)

public:
    // Refreshes come this often, s.
    static constexpr float RefreshSeconds = 0.25f;
    // A reply to the chat stays on the notice line this long, s.
    static constexpr double ChatNoticeSeconds = 8.0;

    UCanvasPanel* Root = nullptr;
    UCommonTextBlock* PoolText = nullptr;
    UCommonTextBlock* SessionText = nullptr;
    UCommonTextBlock* JobText = nullptr;
    UCommonTextBlock* BannerText = nullptr;
    UCommonTextBlock* ChatNotice = nullptr;
    UCommonTextBlock* UnreadText = nullptr;
    UVerticalBox* FeedBox = nullptr;
    UVerticalBox* CrewBox = nullptr;
    UProgressBar* JobBar = nullptr;
    UBorder* Banner = nullptr;
    UBorder* ChatPanel = nullptr;
    UKPChatLinesWidget* ChatLines = nullptr;
    UEditableTextBox* ChatInput = nullptr;
    UKPEmojiPickerWidget* EmojiPicker = nullptr;
    // Pooled rows: made when a list grows past its largest size so far, collapsed when spare, never destroyed.
    TArray<UCommonTextBlock*> FeedRows;
    TArray<UCommonTextBlock*> CrewRows;

    float RefreshAccumulator = 0.f;
    bool bChatOpen = false;
    // Platform time until which the chat notice stays.
    double ChatNoticeUntil = 0.0;

    // Rewrites every text and row from the crew's state (hidden without a client or a crew game state).
    void Refresh();
    // The chat panel, its background, its fading and the unread badge by the client's display mode.
    void RefreshChatBadge();
    // The chat key: opens the input with the emoji picker and gives it the keyboard (not over a menu screen,
    // without an owning player, or while open).
    void OpenChat();
    void CloseChat();
    // Enter sends what was typed (a reply goes on the notice line) and closes; a cancel closes; losing focus
    // leaves the chat open.
    void HandleChatCommitted(const FText& Text, ETextCommit::Type CommitMethod);
    // The picked emoji's shortcode and a space after the input's text, the keyboard back to the input.
    void HandleEmojiPicked(int32 Index);

    // A text block named Name (none when empty) in Colour, the default font at FontSize.
    UCommonTextBlock* MakeHUDText(FName Name, int32 FontSize, const FLinearColor& Colour);
    // Grows Rows (new rows in Box, light, FontSize) to Count; the first Count shown, the rest collapsed.
    void EnsureRows(UVerticalBox* Box, TArray<UCommonTextBlock*>& Rows, int32 Count, int32 FontSize);

    // The crew panel and the chat panel at their places, or, where other HUD elements (the funds, the radio
    // face, the minimap, the drop-off card ...) lie there, at the nearest clear place below or else above in
    // their column. A crew panel with no room in its column (a tall crew in a small window) steps aside,
    // left of what is in its way.
    void PlaceClearOfHUD();

protected:
    UBorder* CrewPanel = nullptr;
    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    // The crew's pings over the 3D view, after the widget's own children.
    int32 NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle) const override;
};
