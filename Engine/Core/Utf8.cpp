/*
 * Walks text one UTF-8 sequence at a time, with SequenceLength judging the bytes at each position.
 * Validation stops at the first position it rejects, while repair and counting take a rejected
 * byte as one character and go on with the next byte.
 */
#include "Engine/Core/Utf8.h"

size_t FUtf8::SequenceLength(std::string_view S, size_t I)
{
    // Reads past the end give 0, which is no continuation byte, so a cut sequence fails without
    // bounds checks of its own.
    const auto At = [&](size_t K) -> unsigned { return I + K < S.size() ? static_cast<unsigned char>(S[I + K]) : 0u; };
    const unsigned C0 = At(0);
    const auto Cont = [&](size_t K, unsigned Lo = 0x80, unsigned Hi = 0xBF) { return At(K) >= Lo && At(K) <= Hi; };
    if (I >= S.size()) return 0;
    if (C0 < 0x80) return 1;
    // C0 and C1 are left out because they could only begin overlong forms.
    if (C0 >= 0xC2 && C0 <= 0xDF) return Cont(1) ? 2 : 0;
    // After E0, a second byte below A0 would be an overlong form of a code under U+0800.
    if (C0 == 0xE0) return Cont(1, 0xA0) && Cont(2) ? 3 : 0;
    if ((C0 >= 0xE1 && C0 <= 0xEC) || C0 == 0xEE || C0 == 0xEF) return Cont(1) && Cont(2) ? 3 : 0;
    // After ED, second bytes from A0 up would encode the surrogates U+D800 to U+DFFF.
    if (C0 == 0xED) return Cont(1, 0x80, 0x9F) && Cont(2) ? 3 : 0;
    if (C0 == 0xF0) return Cont(1, 0x90) && Cont(2) && Cont(3) ? 4 : 0;
    if (C0 >= 0xF1 && C0 <= 0xF3) return Cont(1) && Cont(2) && Cont(3) ? 4 : 0;
    // After F4, a second byte above 8F would pass U+10FFFF.
    if (C0 == 0xF4) return Cont(1, 0x80, 0x8F) && Cont(2) && Cont(3) ? 4 : 0;
    return 0;
}

bool FUtf8::IsValid(std::string_view S)
{
    for (size_t I = 0; I < S.size();)
    {
        const size_t Length = SequenceLength(S, I);
        if (Length == 0) return false;
        I += Length;
    }
    return true;
}

FString FUtf8::Repair(const FString& Text)
{
    const std::string& Bytes = Text.Std();
    if (IsValid(Bytes)) return Text;
    std::string Out;
    Out.reserve(Bytes.size() + 8);
    for (size_t I = 0; I < Bytes.size();)
    {
        const size_t Length = SequenceLength(Bytes, I);
        if (Length == 0)
        {
            // The three bytes of U+FFFD. The scan moves on by a single byte: E2 82 41 yields two
            // replacements and then the letter A.
            Out += "\xEF\xBF\xBD";
            ++I;
            continue;
        }
        Out.append(Bytes, I, Length);
        I += Length;
    }
    return FString(Out);
}

int32 FUtf8::CountChars(const FString& Text)
{
    const std::string& Bytes = Text.Std();
    int32 Count = 0;
    for (size_t I = 0; I < Bytes.size(); ++Count)
    {
        const size_t Length = SequenceLength(Bytes, I);
        // Steps just as Repair does, so a text has the same count before and after repair.
        I += Length ? Length : 1;
    }
    return Count;
}
