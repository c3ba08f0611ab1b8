#include "Engine/Core/Name.h"

#include <deque>
#include <mutex>
#include <shared_mutex>
#include <string_view>
#include <unordered_map>

namespace {
// Hash and equality without case, for looking a name up by any spelling.
struct FNoCaseHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view S) const
    {
        uint64 H = 14695981039346656037ull;
        for (char C : S)
        {
            H ^= static_cast<unsigned char>(FChar::ToLower(C));
            H *= 1099511628211ull;
        }
        return static_cast<std::size_t>(H);
    }
};

struct FNoCaseEqual
{
    using is_transparent = void;
    bool operator()(std::string_view A, std::string_view B) const
    {
        if (A.size() != B.size())
            return false;
        for (std::size_t i = 0; i < A.size(); ++i)
            if (FChar::ToLower(A[i]) != FChar::ToLower(B[i]))
                return false;
        return true;
    }
};

struct FExactHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view S) const { return std::hash<std::string_view>()(S); }
};

struct FNameIds
{
    uint32 Comparison = 0;
    uint32 Display = 0;
};

// Every spelling seen, with the comparison id shared by all spellings equal without case. Lookups of a
// spelling already seen (nearly all of them) take only the shared lock and one hash.
struct FNameTable
{
    std::shared_mutex Lock;
    std::unordered_map<std::string, FNameIds, FExactHash, std::equal_to<>> BySpelling{{"None", {0, 0}}};
    // By any spelling: the comparison id, and the display id of the first spelling seen.
    std::unordered_map<std::string, FNameIds, FNoCaseHash, FNoCaseEqual> ByComparison{{"None", {0, 0}}};
    std::deque<std::string> Display{"None"}; // a deque keeps references valid as it grows
};

FNameTable& Table()
{
    static FNameTable* T = new FNameTable();
    return *T;
}
} // namespace

FName::FName(const char* In)
{
    Init(In ? std::string_view(In) : std::string_view());
}

FName::FName(const FString& In)
{
    Init(In.Std());
}

bool FName::SplitNumber(std::string_view& Text, uint32& OutNumber)
{
    OutNumber = 0;
    const size_t Underscore = Text.rfind('_');
    if (Underscore == std::string_view::npos || Underscore == 0 || Underscore + 1 >= Text.size())
        return false;
    const std::string_view Digits = Text.substr(Underscore + 1);
    // Up to nine digits, and no leading zero ("Bin_07" stays whole, so it reads back as it was).
    if (Digits.size() > 9 || (Digits[0] == '0' && Digits.size() > 1))
        return false;
    uint32 Value = 0;
    for (char C : Digits)
    {
        if (C < '0' || C > '9')
            return false;
        Value = Value * 10 + uint32(C - '0');
    }
    OutNumber = Value + 1;
    Text = Text.substr(0, Underscore);
    return true;
}

FName::FName(const FString& In, EFindName FindType)
{
    if (FindType == FNAME_Add)
    {
        Init(In.Std());
        return;
    }
    std::string_view S = In.Std();
    if (S.empty())
        return;
    uint32 WithNumber = 0;
    SplitNumber(S, WithNumber);
    FNameTable& T = Table();
    std::shared_lock<std::shared_mutex> Guard(T.Lock);
    const auto Spelling = T.BySpelling.find(S);
    if (Spelling != T.BySpelling.end())
    {
        ComparisonIndex = Spelling->second.Comparison;
        DisplayIndex = Spelling->second.Display;
        Number = WithNumber;
        return;
    }
    // Another spelling of a known name compares equal, and shows as that spelling.
    const auto Comparison = T.ByComparison.find(S);
    if (Comparison == T.ByComparison.end())
        return;
    ComparisonIndex = Comparison->second.Comparison;
    DisplayIndex = Comparison->second.Display;
    Number = WithNumber;
}

int32 FName::GetNumNames()
{
    FNameTable& T = Table();
    std::shared_lock<std::shared_mutex> Guard(T.Lock);
    return static_cast<int32>(T.BySpelling.size());
}

void FName::Init(std::string_view S)
{
    if (S.empty())
        return;
    SplitNumber(S, Number);
    FNameTable& T = Table();
    {
        std::shared_lock<std::shared_mutex> Guard(T.Lock);
        const auto Found = T.BySpelling.find(S);
        if (Found != T.BySpelling.end())
        {
            ComparisonIndex = Found->second.Comparison;
            DisplayIndex = Found->second.Display;
            return;
        }
    }
    std::unique_lock<std::shared_mutex> Guard(T.Lock);
    auto Found = T.BySpelling.find(S); // another thread may have added it meanwhile
    if (Found == T.BySpelling.end())
    {
        FNameIds Ids;
        const auto Comparison = T.ByComparison.find(S);
        const bool bNewComparison = Comparison == T.ByComparison.end();
        Ids.Comparison = bNewComparison ? static_cast<uint32>(T.ByComparison.size()) : Comparison->second.Comparison;
        // "None" in any case is the none name, shown as "None".
        if (Ids.Comparison != 0)
        {
            Ids.Display = static_cast<uint32>(T.Display.size());
            T.Display.emplace_back(S);
        }
        if (bNewComparison)
            T.ByComparison.emplace(std::string(S), Ids);
        Found = T.BySpelling.emplace(std::string(S), Ids).first;
    }
    ComparisonIndex = Found->second.Comparison;
    DisplayIndex = Found->second.Display;
}

FString FName::ToString() const
{
    FNameTable& T = Table();
    std::shared_lock<std::shared_mutex> Guard(T.Lock);
    if (Number == 0)
        return FString(T.Display[DisplayIndex]);
    return FString(T.Display[DisplayIndex] + "_" + std::to_string(Number - 1));
}

bool FName::LexicalLess(const FName& O) const
{
    return Compare(O) < 0;
}

int32 FName::Compare(const FName& O) const
{
    if (*this == O)
        return 0;
    return ToString().Compare(O.ToString(), ESearchCase::IgnoreCase);
}

FString FName::NameToDisplayString(const FString& InName, bool bIsBool)
{
    const std::string& S = InName.Std();
    std::size_t Start = 0;
    if (bIsBool && S.size() > 1 && S[0] == 'b' && FChar::IsUpper(S[1]))
        Start = 1;
    std::string Out;
    for (std::size_t i = Start; i < S.size(); ++i)
    {
        const char C = S[i];
        if (C == '_')
        {
            if (!Out.empty() && Out.back() != ' ')
                Out += ' ';
            continue;
        }
        if (i > Start && !Out.empty() && Out.back() != ' ')
        {
            const char P = S[i - 1];
            const bool bNextLower = i + 1 < S.size() && FChar::IsLower(S[i + 1]);
            const bool bUpperAfterLower = FChar::IsUpper(C) && (FChar::IsLower(P) || FChar::IsDigit(P));
            const bool bUpperRunEnds = FChar::IsUpper(C) && FChar::IsUpper(P) && bNextLower;
            const bool bDigitAfterLetter = FChar::IsDigit(C) && FChar::IsAlpha(P);
            if (bUpperAfterLower || bUpperRunEnds || bDigitAfterLetter)
                Out += ' ';
        }
        Out += (Out.empty() || Out.back() == ' ') ? FChar::ToUpper(C) : C;
    }
    // A trailing underscore leaves a separator with no word after it.
    if (!Out.empty() && Out.back() == ' ')
        Out.pop_back();
    return FString(Out);
}
