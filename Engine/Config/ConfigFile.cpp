/*
 * Turns INI text into sections of keyed value lists and back. Each file is applied line by line to
 * what earlier files left, so order decides which value wins, and operators can add to or remove
 * from a lower layer. Writing and reading have to agree: quoting on the way out protects a value
 * from the trimming and unquoting on the way in. Each value read carries its source's name, which
 * the config cache uses for warnings and to tell loaded values from set ones.
 */
#include "Engine/Config/ConfigFile.h"
#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/FileHelper.h"

namespace {
FString Unquote(const FString& Value)
{
    if (Value.Len() < 2 || Value[0] != '"' || Value[Value.Len() - 1] != '"')
        return Value;
    std::string Result;
    const std::string& S = Value.Std();
    for (size_t I = 1; I + 1 < S.size(); ++I)
    {
        if (S[I] == '\\' && I + 2 < S.size() && (S[I + 1] == '"' || S[I + 1] == '\\'))
            ++I;
        Result += S[I];
    }
    return FString(std::move(Result));
}

bool ConfigFileIsSpace(char C)
{
    return C == ' ' || C == '\t' || C == '\v' || C == '\f' || C == '\r' || C == '\n';
}

// A value that cannot stand on one line of the file (a NUL byte or a line break in it).
bool ConfigFileIsUnwritable(const FString& Value)
{
    // The length 3 is needed: without it the string would end at its leading NUL and the search
    // would find nothing.
    return Value.Std().find_first_of(std::string("\0\r\n", 3)) != std::string::npos;
}

// The value "a", quotes included, is written as "\"a\"", which Unquote turns back into "a". A
// value that only ends in a quote is left alone, since Unquote needs one at both ends.
FString QuoteIfNeeded(const FString& Value)
{
    const std::string& S = Value.Std();
    // Reading trims the line and drops one pair of surrounding quotes: quote whatever that would change.
    const bool bNeedsQuotes =
        !S.empty() && (ConfigFileIsSpace(S.front()) || ConfigFileIsSpace(S.back()) || S.front() == '"');
    if (!bNeedsQuotes)
        return Value;
    std::string Out = "\"";
    for (char C : S)
    {
        if (C == '"' || C == '\\')
            Out += '\\';
        Out += C;
    }
    Out += '"';
    return FString(Out.c_str());
}

bool ContainsValue(const TArray<FConfigValue>& Values, const FString& Value)
{
    for (const FConfigValue& V : Values)
        if (V.Value.Equals(Value, ESearchCase::CaseSensitive))
            return true;
    return false;
}
} // namespace

const FConfigValue* FConfigSection::FindLast(const FString& Key) const
{
    const TArray<FConfigValue>* Values = Entries.Find(Key);
    return Values && Values->Num() > 0 ? &Values->Last() : nullptr;
}

bool FConfigFile::CombineFromFile(const FString& Path)
{
    FString Text;
    if (!FFileHelper::LoadFileToString(Text, *Path))
        return false;
    CombineFromText(Text, Path);
    SourcePaths.Add(Path);
    return true;
}

void FConfigFile::CombineFromText(const FString& Text, const FString& SourceName)
{
    TArray<FString> Lines;
    Text.ParseIntoArrayLines(Lines, false);
    FConfigSection* Current = nullptr;
    int32 LineNumber = 0;
    for (const FString& RawLine : Lines)
    {
        ++LineNumber;
        if (RawLine.Std().find('\0') != std::string::npos)
        {
            // Written back, the value would end at the NUL: refuse the line instead.
            UE_LOG(LogConfig, Warning, TEXT("%s: line %d holds a NUL byte and was ignored"), *SourceName, LineNumber);
            continue;
        }
        const FString Line = RawLine.TrimStartAndEnd();
        if (Line.IsEmpty() || Line[0] == ';' || Line[0] == '#')
            continue;
        if (Line[0] == '[')
        {
            // A section needs a name ("[ ]" has none, and would be written back as "[]").
            const int32 Close = Line.Find(TEXT("]"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
            const FString SectionName = Close > 1 ? Line.Mid(1, Close - 1).TrimStartAndEnd() : FString();
            // A header without a name sets Current to null, so the lines under it are dropped
            // until the next named header, as are lines before the first one.
            Current = SectionName.IsEmpty() ? nullptr : &Sections.FindOrAdd(SectionName);
            continue;
        }
        // The first = splits the line, so a value may hold more of them: A=b=c gives b=c.
        const int32 Equals = Line.Find(TEXT("="), ESearchCase::CaseSensitive);
        if (!Current || Equals <= 0)
            continue;
        FString Key = Line.Left(Equals).TrimStartAndEnd();
        const FString Value = Unquote(Line.Mid(Equals + 1).TrimStartAndEnd());
        char Op = 0;
        if (!Key.IsEmpty() && (Key[0] == '+' || Key[0] == '-' || Key[0] == '.' || Key[0] == '!'))
        {
            Op = Key[0];
            Key = Key.Mid(1).TrimStartAndEnd();
        }
        // A key that would read back as another one (".+Key", a comment or a section) is refused.
        if (Key.IsEmpty() || Key[0] == '+' || Key[0] == '-' || Key[0] == '.' || Key[0] == '!' || Key[0] == ';' ||
            Key[0] == '#' || Key[0] == '[')
            continue;
        // Removing from a key nobody set leaves it absent (the code's default stays whole).
        if (Op == '-' && !Current->Entries.Contains(Key))
            continue;
        TArray<FConfigValue>& Values = Current->Entries.FindOrAdd(Key);
        const FConfigValue Entry{Value, SourceName};
        // Applied to a list of a and b, "+Key=a" changes nothing, ".Key=a" gives a, b, a, "-Key=a"
        // leaves b, and "Key=c" leaves just c. After '-' or '!' the list may be empty, but the key
        // stays.
        switch (Op)
        {
        case '+':
            if (!ContainsValue(Values, Value))
                Values.Add(Entry);
            break;
        case '.':
            Values.Add(Entry);
            break;
        case '-':
            Values.RemoveAll([&](const FConfigValue& V) { return V.Value.Equals(Value, ESearchCase::CaseSensitive); });
            break;
        case '!':
            Values.Empty();
            break;
        default:
            Values.Empty();
            Values.Add(Entry);
            break;
        }
    }
}

FString FConfigFile::ToText() const
{
    // Built by appending, never through a format, so every byte of a value reaches the file.
    std::string Out;
    for (const auto& SectionPair : Sections)
    {
        Out += "[" + SectionPair.Key.Std() + "]\n";
        for (const auto& KeyPair : SectionPair.Value.Entries)
        {
            const std::string& Key = KeyPair.Key.Std();
            const TArray<FConfigValue>& Values = KeyPair.Value;
            bool bWritable = true;
            for (const FConfigValue& V : Values)
                bWritable = bWritable && !ConfigFileIsUnwritable(V.Value);
            // One unwritable value skips the whole key, so an array is not written with a gap in
            // it.
            if (!bWritable)
            {
                UE_LOG(LogConfig, Warning, TEXT("[%s] %s: a value holds a NUL byte or a line break and was not written"),
                       *SectionPair.Key, *KeyPair.Key);
                continue;
            }
            if (Values.Num() == 1)
            {
                Out += Key + "=" + QuoteIfNeeded(Values[0].Value).Std() + "\n";
                continue;
            }
            // The clear line makes this list replace a lower layer's, and stands alone for a
            // cleared key. The "." keeps repeats that "+" would drop: a, a reads back as a, a.
            Out += "!" + Key + "=ClearArray\n";
            for (const FConfigValue& V : Values)
                Out += "." + Key + "=" + QuoteIfNeeded(V.Value).Std() + "\n";
        }
        Out += "\n";
    }
    return FString(std::move(Out));
}

bool FConfigFile::Write(const FString& Path) const
{
    return FFileHelper::SaveStringToFileAtomic(ToText(), *Path);
}
