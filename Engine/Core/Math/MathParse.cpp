/*
 * Scans text for a key followed by '=' and converts the number after it, writing the result only
 * on success.
 */
#include "Engine/Core/Math/MathParse.h"
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace MathParse {
bool NamedNumber(const FString& In, const char* Key, double& Out)
{
    const std::string& S = In.Std();
    const size_t KeyLen = std::strlen(Key);
    // The strict bound keeps S[I + KeyLen] inside the string for the '=' test.
    for (size_t I = 0; I + KeyLen < S.size(); ++I)
    {
        // Stops key "X" from matching inside "MaxX=5".
        if (I > 0 && std::isalpha(static_cast<unsigned char>(S[I - 1])))
        {
            continue;
        }
        bool bMatch = true;
        for (size_t K = 0; K < KeyLen && bMatch; ++K)
        {
            bMatch =
                std::toupper(static_cast<unsigned char>(S[I + K])) == std::toupper(static_cast<unsigned char>(Key[K]));
        }
        if (!bMatch || S[I + KeyLen] != '=')
        {
            continue;
        }
        const char* Start = S.c_str() + I + KeyLen + 1;
        char* End = nullptr;
        const double Value = std::strtod(Start, &End);
        if (End == Start)
        {
            // The first matching key decides: without a number after it, later matches are not
            // tried.
            return false;
        }
        Out = Value;
        return true;
    }
    return false;
}
} // namespace MathParse
