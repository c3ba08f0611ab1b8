/*
 * Keeps the fixed list of chat emoji and converts one between its index, its shortcode and a
 * single private-use character inside chat text. The lookups by name and index read the table
 * GetEmojiTable builds, where a row's position is the emoji's index. That position decides both
 * the character standing for the emoji and the picture FKPEmojiPainter::Draw chooses, so moving a
 * row would change what existing text shows.
 */
#include "Kelpmoor/Coop/KPEmoji.h"

#include "Kelpmoor/Coop/KPCoop.h"

namespace KPCoop
{
const TArray<FKPEmoji>& GetEmojiTable()
{
    // A function-local static: made once, the first caller's thread making it while the others wait.
    static const TArray<FKPEmoji> Table = [] {
        struct FRow
        {
            const char* Name;
            std::initializer_list<const char*> Aliases;
            const char* DisplayName;
        };
        const FRow Rows[] = {
            {"thumbsup", {"+1", "like", "yes"}, "Thumbs up"},
            {"thumbsdown", {"-1", "dislike", "no"}, "Thumbs down"},
            {"cry", {"sad", "tears"}, "Crying face"},
            {"angry", {"mad", "rage"}, "Angry face"},
            {"surprised", {"wow", "shock", "o"}, "Surprised face"},
            {"laugh", {"lol", "haha", "joy"}, "Laughing face"},
            {"heart", {"love", "<3"}, "Heart"},
            {"fire", {"flame", "lit"}, "Fire"},
            {"gg", {"goodgame"}, "GG"},
            {"skull", {"dead", "rip"}, "Skull"},
            {"thinking", {"hmm", "think"}, "Thinking face"},
            {"salute", {"o7"}, "Salute"},
            {"smile", {"happy", "grin"}, "Smiling face"},
            {"boom", {"explosion", "bang"}, "Explosion"},
            {"bin", {"wheeliebin", "trash"}, "Wheelie bin"},
            {"truck", {"lorry", "binlorry"}, "Bin lorry"},
            {"recycle", {"recycling", "green"}, "Recycling"},
            {"stinky", {"stink", "smelly", "phew"}, "Stinky bin bag"},
        };
        TArray<FKPEmoji> Made;
        for (const FRow& Row : Rows)
        {
            FKPEmoji& Emoji = Made.AddDefaulted_GetRef();
            // Counted after the row was added, so the first row gets 0 and the last, "stinky",
            // gets 17.
            Emoji.Index = Made.Num() - 1;
            Emoji.Name = Row.Name;
            for (const char* Alias : Row.Aliases) Emoji.Aliases.Add(Alias);
            Emoji.DisplayName = Row.DisplayName;
        }
        return Made;
    }();
    return Table;
}

// Not read from the table: it has to equal the number of rows, or EmojiIndexFromChar and
// GetEmojiByIndex would disagree about which emoji exist.
int32 GetEmojiCount()
{
    return EmojiCount;
}

const FKPEmoji* GetEmojiByIndex(int32 Index)
{
    const TArray<FKPEmoji>& Table = GetEmojiTable();
    return Index >= 0 && Index < Table.Num() ? &Table[Index] : nullptr;
}

const FKPEmoji* FindEmojiByName(const FString& Shortcode)
{
    const TArray<FKPEmoji>& Table = GetEmojiTable();
    for (const FKPEmoji& Emoji : Table)
    {
        if (Emoji.Name.Equals(Shortcode, ESearchCase::IgnoreCase)) return &Emoji;
    }
    // A second pass, so an alias can't hide the name of a later row. "LOL" matches no name and
    // ends here at "laugh", index 5.
    for (const FKPEmoji& Emoji : Table)
    {
        for (const FString& Alias : Emoji.Aliases)
        {
            if (Alias.Equals(Shortcode, ESearchCase::IgnoreCase)) return &Emoji;
        }
    }
    return nullptr;
}

int32 EmojiIndexFromChar(uint32 Char)
{
    // The lower bound is tested first because the unsigned subtraction would wrap for smaller
    // characters. U+E011 gives 17; U+E012 gives 18, which is past the end, so -1.
    return Char >= EmojiFirstChar && Char - EmojiFirstChar < static_cast<uint32>(GetEmojiCount())
               ? static_cast<int32>(Char - EmojiFirstChar)
               : -1;
}

bool IsEmojiChar(uint32 Char)
{
    return EmojiIndexFromChar(Char) >= 0;
}

FString MakeEmojiText(int32 Index)
{
    return GetEmojiByIndex(Index) ? EncodeUtf8({EmojiFirstChar + static_cast<uint32>(Index)}) : FString();
}

FString EmojiToShortcodes(const FString& Text)
{
    TArray<uint32> Out;
    for (const uint32 Code : DecodeUtf8(Text))
    {
        // An ordinary character gives index -1, for which GetEmojiByIndex returns null, so it is
        // copied unchanged.
        const FKPEmoji* Emoji = GetEmojiByIndex(EmojiIndexFromChar(Code));
        if (!Emoji)
        {
            Out.Add(Code);
            continue;
        }
        Out.Add(':');
        for (const uint32 Letter : DecodeUtf8(Emoji->Name)) Out.Add(Letter);
        Out.Add(':');
    }
    return EncodeUtf8(Out);
}
} // namespace KPCoop
