#pragma once
// One layered INI file ("Game": Config/DefaultGame.ini, then Saved/Config/Game.ini on top).
//   [/Script/Kelpmoor.WeatherSettings]     a section, named by class path
//   Key=Value                              sets the key (replacing every earlier value)
//   +Key=Value   adds a value unless it is already there     .Key=Value   adds it always
//   -Key=Value   removes that value                          !Key=        clears the key
//   ; or # starts a comment line; a value wholly in double quotes loses them.
#include "Engine/Core/Map.h"
#include "Engine/Core/String.h"

// A value with the file it came from (for warnings).
struct FConfigValue
{
    FString Value;
    FString SourceFile;
};

// Keys in first-seen order, each with its values (several for arrays). A key whose values were cleared
// stays present with none, so a cleared array is told apart from an absent one.
struct FConfigSection
{
    TMap<FString, TArray<FConfigValue>> Entries;

    const TArray<FConfigValue>* Find(const FString& Key) const { return Entries.Find(Key); }
    const FConfigValue* FindLast(const FString& Key) const;
};

class FConfigFile
{
public:
    // Applies the lines of a file on top of what is loaded; false when it cannot be read.
    bool CombineFromFile(const FString& Path);
    void CombineFromText(const FString& Text, const FString& SourceName);

    const FConfigSection* FindSection(const FString& Section) const { return Sections.Find(Section); }
    FConfigSection& FindOrAddSection(const FString& Section) { return Sections.FindOrAdd(Section); }
    void RemoveSection(const FString& Section) { Sections.Remove(Section); }
    const TMap<FString, FConfigSection>& GetSections() const { return Sections; }
    void Empty() { Sections.Empty(); }

    // The loaded state as INI text (arrays as one line per value with "+"); values that need it quoted.
    FString ToText() const;
    bool Write(const FString& Path) const;

    FString Name;
    // The files read into this one, in order.
    TArray<FString> SourcePaths;

private:
    TMap<FString, FConfigSection> Sections;
};
