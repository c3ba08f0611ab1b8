/*
 * Checks and produces UTF-8 at byte level for the JSON readers. The two reading functions take the
 * cursor by reference and advance it on success; after a failure Hex4 may have moved it part of
 * the way, while Utf8Sequence leaves it alone.
 */
#include "Engine/Object/JsonText.h"

bool FJsonText::Utf8Sequence(const char*& P, const char* End)
{
    const auto Byte = [&P](int Offset) { return uint8_t(P[Offset]); };
    const uint8_t B0 = Byte(0);
    int Count = 0;
    // Bounds for the second byte, narrowed for some lead bytes to refuse overlong forms (E0, F0),
    // surrogates (ED) and values above 0x10FFFF (F4). E0 80 80 fails because 0x80 is below 0xA0.
    uint8_t Lo = 0x80, Hi = 0xBF;
    if (B0 >= 0xC2 && B0 <= 0xDF) Count = 1;
    else if (B0 == 0xE0) Count = 2, Lo = 0xA0;
    else if ((B0 >= 0xE1 && B0 <= 0xEC) || B0 == 0xEE || B0 == 0xEF) Count = 2;
    else if (B0 == 0xED) Count = 2, Hi = 0x9F;
    else if (B0 == 0xF0) Count = 3, Lo = 0x90;
    else if (B0 >= 0xF1 && B0 <= 0xF3) Count = 3;
    else if (B0 == 0xF4) Count = 3, Hi = 0x8F;
    else return false;
    if (End - P <= Count) return false;
    if (Byte(1) < Lo || Byte(1) > Hi) return false;
    for (int I = 2; I <= Count; ++I)
        if (Byte(I) < 0x80 || Byte(I) > 0xBF) return false;
    P += Count + 1;
    return true;
}

bool FJsonText::Hex4(const char*& P, const char* End, uint32_t& Out)
{
    if (End - P < 4) return false;
    Out = 0;
    for (int I = 0; I < 4; ++I)
    {
        const char C = *P++;
        Out <<= 4;
        if (C >= '0' && C <= '9') Out |= uint32_t(C - '0');
        else if (C >= 'a' && C <= 'f') Out |= uint32_t(C - 'a' + 10);
        else if (C >= 'A' && C <= 'F') Out |= uint32_t(C - 'A' + 10);
        else return false;
    }
    return true;
}

// Code is not checked, so surrogates must be combined beforehand. 0xE9 becomes C3 A9.
void FJsonText::AppendUtf8(std::string& S, uint32_t Code)
{
    if (Code < 0x80) S += char(Code);
    else if (Code < 0x800) S += char(0xC0 | (Code >> 6)), S += char(0x80 | (Code & 0x3F));
    else if (Code < 0x10000)
        S += char(0xE0 | (Code >> 12)), S += char(0x80 | ((Code >> 6) & 0x3F)), S += char(0x80 | (Code & 0x3F));
    else
        S += char(0xF0 | (Code >> 18)), S += char(0x80 | ((Code >> 12) & 0x3F)), S += char(0x80 | ((Code >> 6) & 0x3F)),
            S += char(0x80 | (Code & 0x3F));
}
