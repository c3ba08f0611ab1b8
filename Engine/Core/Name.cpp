#include "Engine/Core/Name.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace
{
struct FNameTable
{
    std::mutex Lock;
    std::vector<std::string> Comparison{"none"};
    std::unordered_map<std::string, uint32> ComparisonIds{{"none", 0}};
    std::vector<std::string> Display{"None"};
    std::unordered_map<std::string, uint32> DisplayIds{{"None", 0}};
};

FNameTable& Table()
{
    static FNameTable* T = new FNameTable();
    return *T;
}
} // namespace

FName::FName(const char* In) : FName(FString(In)) {}

FName::FName(const FString& In)
{
    const std::string& S = In.Std();
    if (S.empty()) return;
    std::string Lower = S;
    for (char& C : Lower) C = FChar::ToLower(C);
    FNameTable& T = Table();
    std::lock_guard<std::mutex> Guard(T.Lock);
    auto C = T.ComparisonIds.find(Lower);
    if (C == T.ComparisonIds.end())
    {
        C = T.ComparisonIds.emplace(Lower, static_cast<uint32>(T.Comparison.size())).first;
        T.Comparison.push_back(Lower);
    }
    ComparisonIndex = C->second;
    if (ComparisonIndex == 0) return; // "None" in any case is the none name
    auto D = T.DisplayIds.find(S);
    if (D == T.DisplayIds.end())
    {
        D = T.DisplayIds.emplace(S, static_cast<uint32>(T.Display.size())).first;
        T.Display.push_back(S);
    }
    DisplayIndex = D->second;
}

FString FName::ToString() const
{
    FNameTable& T = Table();
    std::lock_guard<std::mutex> Guard(T.Lock);
    return FString(T.Display[DisplayIndex]);
}

bool FName::LexicalLess(const FName& O) const { return Compare(O) < 0; }

int32 FName::Compare(const FName& O) const
{
    if (*this == O) return 0;
    return ToString().Compare(O.ToString(), ESearchCase::IgnoreCase);
}

FString FName::NameToDisplayString(const FString& InName, bool bIsBool)
{
    const std::string& S = InName.Std();
    std::size_t Start = 0;
    if (bIsBool && S.size() > 1 && S[0] == 'b' && FChar::IsUpper(S[1])) Start = 1;
    std::string Out;
    for (std::size_t i = Start; i < S.size(); ++i)
    {
        const char C = S[i];
        if (C == '_')
        {
            if (!Out.empty() && Out.back() != ' ') Out += ' ';
            continue;
        }
        if (i > Start && !Out.empty() && Out.back() != ' ')
        {
            const char P = S[i - 1];
            const bool bNextLower = i + 1 < S.size() && FChar::IsLower(S[i + 1]);
            const bool bUpperAfterLower = FChar::IsUpper(C) && (FChar::IsLower(P) || FChar::IsDigit(P));
            const bool bUpperRunEnds = FChar::IsUpper(C) && FChar::IsUpper(P) && bNextLower;
            const bool bDigitAfterLetter = FChar::IsDigit(C) && FChar::IsAlpha(P);
            if (bUpperAfterLower || bUpperRunEnds || bDigitAfterLetter) Out += ' ';
        }
        Out += (Out.empty() || Out.back() == ' ') ? FChar::ToUpper(C) : C;
    }
    return FString(Out);
}
