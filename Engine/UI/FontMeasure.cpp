/*
 * Measures text and breaks it into lines, and supplies the UTF-8 helpers this relies on. Layout
 * splits at line breaks, wraps each paragraph that is too wide, and records a width for each line;
 * Measure is the same pass with only the total size kept. Widths come from whichever font measure
 * is installed, or from a fixed-width fallback when there is none. Cuts fall between code points,
 * so a multi-byte character is not split.
 */
#include "Engine/UI/FontMeasure.h"

#include <algorithm>
#include <string>
#include <vector>

int32 KpUtf8Length(const FString& Text)
{
    // Counts the bytes that are not continuation bytes, so "é", two bytes long, counts once.
    int32 Count = 0;
    for (unsigned char C : Text.Std())
        if ((C & 0xC0) != 0x80) ++Count;
    return Count;
}

void KpAppendUtf8(FString& Text, uint32 C)
{
    std::string& S = Text.Std();
    // The size of the code point picks one to four bytes: a lead byte, then six bits in each
    // following byte. 0xE9 takes the two-byte branch and becomes 0xC3 0xA9.
    if (C < 0x80) S += char(C);
    else if (C < 0x800)
    {
        S += char(0xC0 | (C >> 6));
        S += char(0x80 | (C & 0x3F));
    }
    else if (C < 0x10000)
    {
        S += char(0xE0 | (C >> 12));
        S += char(0x80 | ((C >> 6) & 0x3F));
        S += char(0x80 | (C & 0x3F));
    }
    else
    {
        S += char(0xF0 | (C >> 18));
        S += char(0x80 | ((C >> 12) & 0x3F));
        S += char(0x80 | ((C >> 6) & 0x3F));
        S += char(0x80 | (C & 0x3F));
    }
}

// Splits a UTF-8 string into its code points' byte ranges.
static void SplitCodePoints(const std::string& S, std::vector<std::string>& Out)
{
    for (size_t I = 0; I < S.size();)
    {
        // The lead byte tells the length. At a cut-off end substr returns just the bytes that are
        // left.
        size_t Len = 1;
        const unsigned char C = S[I];
        if (C >= 0xF0) Len = 4;
        else if (C >= 0xE0) Len = 3;
        else if (C >= 0xC0) Len = 2;
        Out.push_back(S.substr(I, Len));
        I += Len;
    }
}

void IFontMeasure::Layout(const FString& Text, const FSlateFontInfo& Font, float WrapWidth, FTextLayoutLines& Out) const
{
    // Clears what an earlier layout left in Out.
    Out = FTextLayoutLines();
    Out.LineHeight = GetLineHeight(Font);
    auto AddLine = [&](const std::string& Line) {
        FString L(Line.c_str());
        Out.LineWidths.Add(MeasureLineWidth(L, Font));
        Out.Lines.Add(MoveTemp(L));
    };

    for (const FString& ParagraphText : KpSplitLines(Text))
    {
        const std::string& Paragraph = ParagraphText.Std();
        // A wrap width of zero or less turns wrapping off. A paragraph that fits is kept as it is,
        // repeated spaces included.
        if (WrapWidth <= 0.f || MeasureLineWidth(FString(Paragraph.c_str()), Font) <= WrapWidth)
            AddLine(Paragraph);
        else
        {
            // Greedy wrap by words; spaces at a break are dropped.
            std::string Line;
            size_t I = 0;
            while (I < Paragraph.size())
            {
                size_t WordEnd = Paragraph.find(' ', I);
                if (WordEnd == std::string::npos) WordEnd = Paragraph.size();
                const std::string Word = Paragraph.substr(I, WordEnd - I);
                // With 5 units per character and a wrap width of 35, "hello big cat" first tries
                // "hello big" at 45. That is too wide, so "hello" is emitted and "big" starts a
                // line, which "big cat" then fills at exactly 35.
                const std::string Candidate = Line.empty() ? Word : Line + " " + Word;
                if (MeasureLineWidth(FString(Candidate.c_str()), Font) <= WrapWidth)
                    Line = Candidate;
                else
                {
                    if (!Line.empty()) AddLine(Line);
                    Line.clear();
                    if (MeasureLineWidth(FString(Word.c_str()), Font) <= WrapWidth)
                        Line = Word;
                    else
                    {
                        // Too long for any line: break between characters (at least one per line).
                        std::vector<std::string> Chars;
                        SplitCodePoints(Word, Chars);
                        for (const std::string& Ch : Chars)
                        {
                            const std::string Next = Line + Ch;
                            // The test for an empty line lets a character wider than WrapWidth
                            // stand alone instead of emitting a blank line first. The rest of the
                            // word stays in Line, so the next word may join it.
                            if (!Line.empty() && MeasureLineWidth(FString(Next.c_str()), Font) > WrapWidth)
                            {
                                AddLine(Line);
                                Line = Ch;
                            }
                            else
                                Line = Next;
                        }
                    }
                }
                // Skips the whole run of spaces; joining words puts back one, so repeated spaces
                // shrink to one in a wrapped paragraph.
                I = WordEnd;
                while (I < Paragraph.size() && Paragraph[I] == ' ') ++I;
            }
            // Emits the line still being built when the words run out.
            AddLine(Line);
        }
    }

    double Width = 0.0;
    for (double W : Out.LineWidths) Width = std::max(Width, W);
    // KpSplitLines returns at least one line, so empty text is still one line high.
    Out.Size = FVector2D(Width, Out.LineHeight * Out.Lines.Num());
}

FString KpShortenWithEllipsis(const IFontMeasure& Measure, const FString& Line, const FSlateFontInfo& Font, double MaxWidth)
{
    static const std::string Ellipsis = "\xE2\x80\xA6";
    // If the ellipsis alone does not fit, nothing is shown. Passing this test also means that a
    // prefix of zero characters fits, which the search below starts from. The 0.5 is slack for the
    // comparison.
    if (Measure.MeasureLineWidth(FString(Ellipsis.c_str()), Font) > MaxWidth + 0.5) return FString();
    std::vector<std::string> Chars;
    SplitCodePoints(Line.Std(), Chars);
    // The widest prefix that fits, by halving: widths grow with each character added.
    auto Candidate = [&](size_t Count) {
        std::string S;
        for (size_t I = 0; I < Count; ++I) S += Chars[I];
        while (!S.empty() && S.back() == ' ') S.pop_back();
        // The ellipsis is added even when the whole line would fit, so the caller decides whether
        // shortening is needed.
        return S + Ellipsis;
    };
    size_t Low = 0, High = Chars.size();
    while (Low < High)
    {
        // Rounds up so that Low = Mid makes progress: with Low 0 and High 1, Mid is 1, whereas
        // rounding down would give 0 and never end.
        const size_t Mid = (Low + High + 1) / 2;
        if (Measure.MeasureLineWidth(FString(Candidate(Mid).c_str()), Font) <= MaxWidth + 0.5) Low = Mid;
        else High = Mid - 1;
    }
    return FString(Candidate(Low).c_str());
}

TArray<FString> KpSplitLines(const FString& Text)
{
    TArray<FString> Lines;
    const std::string& S = Text.Std();
    size_t Start = 0;
    while (true)
    {
        const size_t End = S.find('\n', Start);
        // "a\r\nb\n" gives "a", "b" and an empty last line; empty text gives one empty line.
        std::string Line = S.substr(Start, End == std::string::npos ? std::string::npos : End - Start);
        if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        Lines.Add(FString(Line.c_str()));
        if (End == std::string::npos) break;
        Start = End + 1;
    }
    return Lines;
}

FVector2D IFontMeasure::Measure(const FString& Text, const FSlateFontInfo& Font, float WrapWidth) const
{
    FTextLayoutLines Lines;
    Layout(Text, Font, WrapWidth, Lines);
    return Lines.Size;
}

double FFixedFontMeasure::MeasureLineWidth(const FString& Line, const FSlateFontInfo& Font) const
{
    // Half the font size per code point: four characters at size 12 measure 24.
    return 0.5 * Font.Size * KpUtf8Length(Line);
}

double FFixedFontMeasure::GetLineHeight(const FSlateFontInfo& Font) const
{
    return 1.2 * Font.Size;
}

namespace
{
TSharedPtr<IFontMeasure>& CurrentMeasure()
{
    // Created on first use, so the order in which static objects start up does not matter.
    static TSharedPtr<IFontMeasure> Measure;
    return Measure;
}
} // namespace

const IFontMeasure& FUIFontMeasure::Get()
{
    static FFixedFontMeasure Fallback;
    const TSharedPtr<IFontMeasure>& M = CurrentMeasure();
    // Callers always get a usable measure. Don't keep the reference across a Set, which may
    // release the object behind it.
    return M ? *M : static_cast<const IFontMeasure&>(Fallback);
}

const IFontMeasure* FUIFontMeasure::GetInstalled()
{
    // Null while the fallback is in use.
    return CurrentMeasure().get();
}

void FUIFontMeasure::Set(TSharedPtr<IFontMeasure> InMeasure)
{
    // Setting null goes back to the fallback.
    CurrentMeasure() = MoveTemp(InMeasure);
}
