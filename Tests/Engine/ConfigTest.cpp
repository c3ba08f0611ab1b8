/*
 * Writes small ini texts to disk, loads them as layers into the shared config cache and checks
 * what a settings object built afterwards holds. NewObject lays the cached values over the
 * constructor's, so the load has to come before the object is made. Some tests read the cache
 * directly instead, or save an object and load the saved file as the sole layer. The cache
 * outlives each test, which is why the fixture unloads its values and deletes its folder at the
 * end.
 */
#include "Engine/Config/ConfigCache.h"
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Config/GameUserSettings.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Object/Archive.h"
#include "Engine/Object/SoftObjectPtr.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <string>
#include <vector>

KP_ENUM(EConfigTestMode, uint8, Off, Gentle, Storm)

struct FConfigTestPoint
{
    // The defaults of X and Y differ and are not zero, so a test can tell a kept field from one
    // that was read or zeroed.
    KP_STRUCT(FConfigTestPoint)
    int32 X = 1;
    int32 Y = 2;
    FName Tag = FName("Start");
};
KP_BEGIN_STRUCT(FConfigTestPoint)
KP_PROPERTY(X, Editable)
KP_PROPERTY(Y, Editable)
KP_PROPERTY(Tag, Editable)
KP_END_STRUCT()

class UConfigTestSettings : public UDeveloperSettings
{
    KP_CLASS(UConfigTestSettings, UDeveloperSettings)
public:
    UConfigTestSettings()
    {
        // Both arrays start filled to make cleared, replaced and untouched distinguishable: {1, 2}
        // is empty after !Numbers, while {Harbour} survives a removal for a key without values.
        Numbers = {1, 2};
        Names = {FName("Harbour")};
    }
    int32 Count = 2;
    float Rate = 0.5f;
    bool bEnabled = false;
    FName Region = FName("Town");
    FString Title = TEXT("Kelpmoor");
    EConfigTestMode Mode = EConfigTestMode::Off;
    FSoftObjectPath Level;
    FConfigTestPoint Point;
    TArray<int32> Numbers;
    TArray<FName> Names;
    TArray<FConfigTestPoint> Points;
    TMap<FName, int32> Prices;
};
KP_BEGIN_CLASS(UConfigTestSettings)
KP_PROPERTY(Count, Editable)
KP_PROPERTY(Rate, Editable)
KP_PROPERTY(bEnabled, Editable)
KP_PROPERTY(Region, Editable)
KP_PROPERTY(Title, Editable)
KP_PROPERTY(Mode, Editable)
KP_PROPERTY(Level, Editable)
KP_PROPERTY(Point, Editable)
KP_PROPERTY(Numbers, Editable)
KP_PROPERTY(Names, Editable)
KP_PROPERTY(Points, Editable)
KP_PROPERTY(Prices, Editable)
KP_END_CLASS()

namespace {
// The class name without its U. Load and the NUL test spell the same section out, so renaming the
// class means changing all three.
const TCHAR* const Section = TEXT("/Script/Kelpmoor.ConfigTestSettings");

std::vector<std::string> NamesOf(const TArray<FName>& Names)
{
    std::vector<std::string> Out;
    for (const FName& N : Names)
        Out.push_back(N.ToString().Std());
    return Out;
}

// Loads "Game" from a default layer and a user layer written for the test; the real files come back after.
struct FConfigTest : ::testing::Test
{
    // Tests run in parallel processes: each gets its own folder.
    FString Dir = FPaths::ProjectSavedDir() + FString::Printf("ConfigTest_%d/", static_cast<int>(getpid()));
    // Built from Dir, which must stay declared above it: members are initialised in order of
    // declaration.
    FString DefaultPath = Dir + "DefaultGame.ini";
    FString UserPath = Dir + "Game.ini";

    // Rewrites both files on each call, so no text from an earlier Load in the same test remains.
    // Without UserText the user layer is a bare section header. ASSERT_TRUE returns from the
    // enclosing function, so this has to return void, and a failure here ends Load but not the
    // calling test.
    void Load(const char* DefaultText, const char* UserText = "")
    {
        ASSERT_TRUE(FFileHelper::SaveStringToFile(FString("[/Script/Kelpmoor.ConfigTestSettings]\n") + DefaultText,
                                                  *DefaultPath));
        ASSERT_TRUE(
            FFileHelper::SaveStringToFile(FString("[/Script/Kelpmoor.ConfigTestSettings]\n") + UserText, *UserPath));
        TArray<FString> Layers;
        // Order decides who wins: a later layer is applied on top of an earlier one, so the user
        // file goes last.
        Layers.Add(DefaultPath);
        Layers.Add(UserPath);
        FConfigCache::Get().LoadLayered(GGameIni, Layers);
    }
    void TearDown() override
    {
        FConfigCache::Get().Unload(GGameIni);
        IFileManager::Get().DeleteDirectory(*Dir, false, true);
    }
};
} // namespace

TEST_F(FConfigTest, ValuesOfEveryKindOverrideTheConstructorDefaults)
{
    // Quotes around a title are stripped, a struct is a bracketed list of named fields, each
    // +Points line appends one element, and a map is a list of (key,value) pairs.
    Load("; a comment\n"
         "Count=7\n"
         "Rate=1.25\n"
         "bEnabled=True\n"
         "Region=Harbour\n"
         "Title=\"The Moor\"\n"
         "Mode=Storm\n"
         "Level=/Game/Levels/L_World.L_World\n"
         "Point=(X=5,Tag=Quay)\n"
         "+Points=(X=3)\n"
         "+Points=(Y=9)\n"
         "Prices=((Glass,4),(Metal,9))\n"
         "Unlisted=ignored\n");
    UConfigTestSettings* S = NewObject<UConfigTestSettings>();
    EXPECT_EQ(S->Count, 7);
    EXPECT_FLOAT_EQ(S->Rate, 1.25f);
    EXPECT_TRUE(S->bEnabled);
    EXPECT_EQ(S->Region.ToString().Std(), "Harbour");
    EXPECT_EQ(S->Title.Std(), "The Moor");
    EXPECT_EQ(S->Mode, EConfigTestMode::Storm);
    EXPECT_EQ(S->Level.ToString().Std(), "/Game/Levels/L_World.L_World");
    EXPECT_EQ(S->Point.X, 5);
    EXPECT_EQ(S->Point.Y, 2); // a field the text leaves out keeps its default
    EXPECT_EQ(S->Point.Tag.ToString().Std(), "Quay");
    ASSERT_EQ(S->Points.Num(), 2);
    EXPECT_EQ(S->Points[0].X, 3);
    EXPECT_EQ(S->Points[1].Y, 9);
    ASSERT_NE(S->Prices.Find(FName("Metal")), nullptr);
    EXPECT_EQ(*S->Prices.Find(FName("Metal")), 9);
    S->MarkAsGarbage();
}

TEST_F(FConfigTest, ArrayLinesAddRemoveAndClearAcrossLayers)
{
    // A plus adds a value unless it is already there, a dot adds it regardless, a minus removes it
    // and ! empties the array. The default layer gives Quay, Docks, Moor; the user layer removes
    // Docks, skips +Quay as present, appends Quay through the dot, then Pier. The constructor's
    // Harbour is gone because the file's list replaces the default and does not extend it.
    Load("+Names=Quay\n+Names=Docks\n+Names=Moor\n!Numbers=ClearArray\n",
         "-Names=Docks\n+Names=Quay\n.Names=Quay\n+Names=Pier\n");
    UConfigTestSettings* S = NewObject<UConfigTestSettings>();
    EXPECT_EQ(NamesOf(S->Names), (std::vector<std::string>{"Quay", "Moor", "Quay", "Pier"}));
    EXPECT_EQ(S->Numbers.Num(), 0);
    S->MarkAsGarbage();

    // A whole array on one line; removing from a key nobody set leaves the code's default alone.
    Load("Numbers=(4,5,6)\n-Names=Harbour2\n");
    S = NewObject<UConfigTestSettings>();
    EXPECT_EQ(std::vector<int32>(S->Numbers.begin(), S->Numbers.end()), (std::vector<int32>{4, 5, 6}));
    EXPECT_EQ(NamesOf(S->Names), (std::vector<std::string>{"Harbour"}));
    S->MarkAsGarbage();
}

TEST_F(FConfigTest, UserLayerBeatsTheDefaultFile)
{
    const TArray<FString> Layers = FConfigCache::GetLayerPaths(GGameIni);
    ASSERT_EQ(Layers.Num(), 2);
    EXPECT_TRUE(Layers[0].EndsWith(TEXT("/Config/DefaultGame.ini")));
    EXPECT_TRUE(Layers[1].StartsWith(FPaths::ProjectSavedDir() + "Config/"));
    EXPECT_TRUE(Layers[1].EndsWith(TEXT("/Game.ini")));

    // Count is in both layers and the user's 9 wins; Rate is only in the default file, so its 2.0
    // passes through.
    Load("Count=3\nRate=2.0\n", "Count=9\n");
    UConfigTestSettings* S = NewObject<UConfigTestSettings>();
    EXPECT_EQ(S->Count, 9);
    EXPECT_FLOAT_EQ(S->Rate, 2.f);
    S->MarkAsGarbage();
}

// A value is taken whole or not at all. In (X=5,Y=oops) the good X is dropped with the bad Y, so
// the point stays (1, 2), and a valid 3 followed by "three" leaves Numbers at {1, 2}.
TEST_F(FConfigTest, MalformedValueKeepsTheDefaultAndWarnsOnce)
{
    struct FCase
    {
        const char* Line;
        const char* Key;
    };
    const FCase Cases[] = {
        {"Count=lots", "Count"},
        {"Point=(X=5,Y=oops)", "Point"},
        {"Mode=Hurricane", "Mode"},
        {"+Numbers=3\n+Numbers=three", "Numbers"},
    };
    for (const FCase& Case : Cases)
    {
        Load((std::string(Case.Line) + "\nRate=3.0\n").c_str());
        // Started after Load, so it counts just the warnings raised while the object is built,
        // which is when text is converted to the property's type.
        FLogCapture Log;
        UConfigTestSettings* S = NewObject<UConfigTestSettings>();
        EXPECT_EQ(S->Count, 2) << Case.Line;
        EXPECT_EQ(S->Point.X, 1) << Case.Line;
        EXPECT_EQ(S->Point.Y, 2) << Case.Line;
        EXPECT_EQ(S->Mode, EConfigTestMode::Off) << Case.Line;
        EXPECT_EQ(std::vector<int32>(S->Numbers.begin(), S->Numbers.end()), (std::vector<int32>{1, 2})) << Case.Line;
        EXPECT_FLOAT_EQ(S->Rate, 3.f) << Case.Line; // the good values still apply
        ASSERT_EQ(Log.Count(ELogVerbosity::Warning), 1) << Case.Line;
        for (const FLogLine& Line : Log.GetLines())
        {
            if (Line.Verbosity != ELogVerbosity::Warning)
                continue;
            // The warning has to lead to the bad line, so it names file, section and key.
            // DefaultPath is expected because that layer holds the line.
            EXPECT_TRUE(Line.Message.Contains(DefaultPath)) << Line.Message.Std();
            EXPECT_TRUE(Line.Message.Contains(Section)) << Line.Message.Std();
            EXPECT_TRUE(Line.Message.Contains(Case.Key)) << Line.Message.Std();
        }
        S->MarkAsGarbage();
    }
}

TEST_F(FConfigTest, PlainValuesReadThroughTheCache)
{
    Load("Count=7\nbEnabled=yes\nbShown=True\nbHidden=FALSE\nRate=oops\n+Names=A\n+Names=B\n", "Title=Override\n");
    FConfigCache& Cache = FConfigCache::Get();
    int32 Count = 0;
    EXPECT_TRUE(Cache.GetInt(Section, TEXT("count"), Count, GGameIni));
    EXPECT_EQ(Count, 7);
    bool bEnabled = false;
    EXPECT_TRUE(Cache.GetBool(Section, TEXT("bEnabled"), bEnabled, GGameIni));
    EXPECT_TRUE(bEnabled);
    // Written as the settings files write them, in any case; and as set in memory.
    bool bShown = false, bHidden = true;
    EXPECT_TRUE(Cache.GetBool(Section, TEXT("bShown"), bShown, GGameIni));
    EXPECT_TRUE(Cache.GetBool(Section, TEXT("bHidden"), bHidden, GGameIni));
    EXPECT_TRUE(bShown);
    EXPECT_FALSE(bHidden);
    Cache.SetBool(Section, TEXT("bSet"), true, GGameIni);
    bool bSet = false;
    EXPECT_TRUE(Cache.GetBool(Section, TEXT("bSet"), bSet, GGameIni));
    EXPECT_TRUE(bSet);
    float Rate = 4.f;
    // The text is no number, so the call returns false and leaves the caller's 4 in place as the
    // fallback.
    EXPECT_FALSE(Cache.GetFloat(Section, TEXT("Rate"), Rate, GGameIni));
    EXPECT_FLOAT_EQ(Rate, 4.f);
    FString Title;
    EXPECT_TRUE(Cache.GetString(Section, TEXT("Title"), Title, GGameIni));
    EXPECT_EQ(Title.Std(), "Override");
    EXPECT_FALSE(Cache.GetString(Section, TEXT("Missing"), Title, GGameIni));
    EXPECT_FALSE(Cache.GetString(TEXT("/Script/Kelpmoor.Nothing"), TEXT("Title"), Title, GGameIni));
    TArray<FString> Names;
    EXPECT_EQ(Cache.GetArray(Section, TEXT("Names"), Names, GGameIni), 2);
}

TEST_F(FConfigTest, SavedObjectReadsBackAsItWas)
{
    Load("");
    UConfigTestSettings* S = NewObject<UConfigTestSettings>();
    // Values that careless writing would lose: 0.0000001 becomes 0 at six decimals, the title has
    // outer spaces, quotes and a backslash, and Numbers must be written as empty or loading would
    // bring back {1, 2}.
    S->Count = -4;
    S->Rate = 0.0000001f;
    S->Title = TEXT("  The \"Moor\" \\ ");
    S->Numbers.Empty(); // empty arrays stay empty, of structs too
    S->Prices.Add(FName("Glass"), 4);
    const FString SavedPath = Dir + "Saved.ini";
    ASSERT_TRUE(FConfigCache::Get().SaveObjectConfig(S, SavedPath));

    // The saved file is now the only layer, so whatever Loaded holds beyond the constructor's
    // values came from it.
    TArray<FString> Layers;
    Layers.Add(SavedPath);
    FConfigCache::Get().LoadLayered(GGameIni, Layers);
    UConfigTestSettings* Loaded = NewObject<UConfigTestSettings>();
    EXPECT_EQ(Loaded->Points.Num(), 0);
    EXPECT_EQ(Loaded->Title.Std(), S->Title.Std());
    EXPECT_TRUE(FRecordArchive::Equals(UConfigTestSettings::StaticClass(), S, Loaded));

    // One struct and several, too.
    S->Points.AddDefaulted();
    S->Points[0].X = 8;
    ASSERT_TRUE(FConfigCache::Get().SaveObjectConfig(S, SavedPath));
    FConfigCache::Get().LoadLayered(GGameIni, Layers);
    UConfigTestSettings* One = NewObject<UConfigTestSettings>();
    ASSERT_EQ(One->Points.Num(), 1);
    EXPECT_EQ(One->Points[0].X, 8);
    S->MarkAsGarbage();
    Loaded->MarkAsGarbage();
    One->MarkAsGarbage();
}

TEST_F(FConfigTest, QuotedStringKeepsItsSpacesAndFloatsSetInMemoryAreExact)
{
    Load("Title=\"  padded  \"\n");
    UConfigTestSettings* S = NewObject<UConfigTestSettings>();
    EXPECT_EQ(S->Title.Std(), "  padded  ");
    S->MarkAsGarbage();

    FConfigCache& Cache = FConfigCache::Get();
    for (const float Value : {0.5f, 0.0000001f, 0.123456789f})
    {
        Cache.SetFloat(Section, TEXT("Rate"), Value, GGameIni);
        float Read = 0.f;
        EXPECT_TRUE(Cache.GetFloat(Section, TEXT("Rate"), Read, GGameIni));
        // Exact equality, not EXPECT_FLOAT_EQ: the very same float must come back, and
        // 0.123456789f needs nine significant digits for that.
        EXPECT_EQ(Read, Value);
    }
}

TEST_F(FConfigTest, DefaultObjectTakesConfigOnceAndCanBeChangedInMemory)
{
    // The default object is shared by the whole process and takes config when it is first made, so
    // 12 must be in the cache before anything asks for it. The second Load changes the cache but
    // not the object; the explicit LoadConfig then brings in 13, overwriting the 40 set in memory.
    Load("Count=12\n");
    const UConfigTestSettings* Defaults = GetDefault<UConfigTestSettings>();
    EXPECT_EQ(Defaults->Count, 12);
    EXPECT_EQ(Defaults->GetSectionName().ToString().Std(), "ConfigTestSettings");

    Load("Count=13\n");
    EXPECT_EQ(GetDefault<UConfigTestSettings>()->Count, 12); // not read again on each access
    GetMutableDefault<UConfigTestSettings>()->Count = 40;
    EXPECT_EQ(GetDefault<UConfigTestSettings>()->Count, 40);
    GetMutableDefault<UConfigTestSettings>()->LoadConfig();
    EXPECT_EQ(GetDefault<UConfigTestSettings>()->Count, 13);
}

TEST_F(FConfigTest, GameUserSettingsSaveAndLoadBack)
{
    // Clears the cached values, the file and the current settings, so the level of 2 below is the
    // built-in default and not left over from an earlier run.
    FConfigCache::Get().Unload(GGameUserSettingsIni);
    IFileManager::Get().Delete(*UGameUserSettings::GetConfigFilePath());
    UGameUserSettings::ResetGameUserSettings();

    UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
    ASSERT_NE(Settings, nullptr);
    EXPECT_EQ(Settings->GetOverallScalabilityLevel(), 2);
    Settings->SetOverallScalabilityLevel(3);
    Settings->SetFrameRateLimit(60.f);
    Settings->SetVSyncEnabled(true);
    Settings->SaveSettings();
    EXPECT_TRUE(FPaths::FileExists(UGameUserSettings::GetConfigFilePath()));

    UGameUserSettings::ResetGameUserSettings();
    UGameUserSettings* Loaded = UGameUserSettings::GetGameUserSettings();
    EXPECT_EQ(Loaded->GetOverallScalabilityLevel(), 3);
    EXPECT_FLOAT_EQ(Loaded->GetFrameRateLimit(), 60.f);
    EXPECT_TRUE(Loaded->IsVSyncEnabled());

    // TearDown covers only GGameIni and the fixture's folder, so this test removes its user
    // settings itself.
    UGameUserSettings::ResetGameUserSettings();
    IFileManager::Get().Delete(*UGameUserSettings::GetConfigFilePath());
    FConfigCache::Get().Unload(GGameUserSettingsIni);
}

TEST_F(FConfigTest, FloatsBeyondTheRangeOrNotFiniteKeepTheDefault)
{
    // Read as +inf (or 0), such a value would be written back as text the reader refuses, and the
    // setting would quietly fall back to its default after the next start: it is refused at once.
    for (const char* Bad : {"1e39", "-1e39", "1e400", "inf", "-inf", "nan", "1e-60"})
    {
        // The limits are those of a 32-bit float: 1e39 is above the largest, about 3.4028235e38,
        // 1e400 is beyond a double as well, and 1e-60 would round to 0.
        Load((std::string("Rate=") + Bad + "\nCount=7\n").c_str());
        FLogCapture Log;
        UConfigTestSettings* S = NewObject<UConfigTestSettings>();
        EXPECT_FLOAT_EQ(S->Rate, 0.5f) << Bad;
        EXPECT_EQ(S->Count, 7) << Bad;
        ASSERT_EQ(Log.Count(ELogVerbosity::Warning), 1) << Bad;
        float Plain = 4.f;
        EXPECT_FALSE(FConfigCache::Get().GetFloat(Section, TEXT("Rate"), Plain, GGameIni)) << Bad;
        S->MarkAsGarbage();
    }
    Load("Rate=3.4028235e38\n");
    UConfigTestSettings* Largest = NewObject<UConfigTestSettings>();
    EXPECT_EQ(Largest->Rate, 3.4028235e38f);
    Largest->MarkAsGarbage();
}

TEST_F(FConfigTest, AValueWithANulOrALineBreakRoundTripsOrIsRefused)
{
    // Through the settings writer a string keeps every byte.
    Load("");
    UConfigTestSettings* S = NewObject<UConfigTestSettings>();
    // The length is given because a plain C string would end at the NUL: 7 counts a, NUL, b, CR,
    // LF, c and tab. The 58 and 5 below are byte counts too and must change with their text.
    S->Title = FString(std::string("a\0b\r\nc\t", 7));
    const FString SavedPath = Dir + "Saved.ini";
    ASSERT_TRUE(FConfigCache::Get().SaveObjectConfig(S, SavedPath));
    TArray<FString> Layers;
    Layers.Add(SavedPath);
    FConfigCache::Get().LoadLayered(GGameIni, Layers);
    UConfigTestSettings* Loaded = NewObject<UConfigTestSettings>();
    EXPECT_EQ(Loaded->Title.Std(), S->Title.Std());

    // A raw NUL in a file would be cut when written back: the line is refused.
    ASSERT_TRUE(FFileHelper::SaveStringToFile(
        FString(std::string("[/Script/Kelpmoor.ConfigTestSettings]\nTitle=ab\0cd\nCount=7\n", 58)), *DefaultPath));
    Layers.Empty();
    Layers.Add(DefaultPath);
    // In place before the load, since a NUL is refused while the file is read and not when an
    // object is built.
    FLogCapture Log;
    FConfigCache::Get().LoadLayered(GGameIni, Layers);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 1);
    UConfigTestSettings* Refused = NewObject<UConfigTestSettings>();
    EXPECT_EQ(Refused->Title.Std(), "Kelpmoor");
    EXPECT_EQ(Refused->Count, 7);

    // Set in memory, a value that cannot stand on one line is left out of the file, not cut.
    FConfigFile File;
    File.FindOrAddSection(TEXT("S")).Entries.FindOrAdd(TEXT("Cut")).Add(FConfigValue{FString(std::string("ab\0cd", 5)), TEXT("")});
    File.FindOrAddSection(TEXT("S")).Entries.FindOrAdd(TEXT("Kept")).Add(FConfigValue{TEXT(" x "), TEXT("")});
    // Cut is missing altogether, while Kept is written in quotes that preserve its outer spaces.
    EXPECT_EQ(File.ToText().Std(), "[S]\nKept=\" x \"\n\n");
    S->MarkAsGarbage();
    Loaded->MarkAsGarbage();
    Refused->MarkAsGarbage();
}
