#pragma once
// The crew chat's own eighteen emoji: their shortcodes and names, and how one travels inside chat text
// (the private-use character U+E000 plus its index, one character in the UTF-8 text).
#include "Engine/Core/CoreMinimal.h"

struct FKPEmoji
{
    // Its place in the table, 0..17.
    int32 Index = 0;
    // The shortcode typed between colons (":thumbsup:").
    FString Name;
    // Other shortcodes for the same emoji.
    TArray<FString> Aliases;
    FString DisplayName;
};

namespace KPCoop
{
// The first emoji character; emoji n is this plus n.
constexpr uint32 EmojiFirstChar = 0xE000;

// The table, made once on first use (safe from any thread) and never changed.
const TArray<FKPEmoji>& GetEmojiTable();
int32 GetEmojiCount();
// The entry of an index, or null outside 0..count-1.
const FKPEmoji* GetEmojiByIndex(int32 Index);
// The entry a shortcode (without its colons) names, ignoring case: every name first, then every alias,
// both in table order; null when none does.
const FKPEmoji* FindEmojiByName(const FString& Shortcode);
// The emoji index of a character (a Unicode code point), or -1 when it is none.
int32 EmojiIndexFromChar(uint32 Char);
bool IsEmojiChar(uint32 Char);
// The emoji's character as UTF-8 text (empty for an index outside the table).
FString MakeEmojiText(int32 Index);
// Every emoji character of the text written back as its shortcode between colons (":thumbsup:").
FString EmojiToShortcodes(const FString& Text);
} // namespace KPCoop
