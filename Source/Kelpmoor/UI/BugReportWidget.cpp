/*
 * Builds the bug report screen and writes the player's description to a text file together with
 * machine details and the end of the game log. SaveReport picks an unused file name, composes the
 * whole text in memory and writes it in one call; the log part comes through ReadFileTail, which
 * masks values that follow secret-like names. The link buttons are made only when the settings
 * hold a web address, and that address is read and checked again at each click. The description
 * box and the status line carry the state between building the screen and saving.
 */
#include "Kelpmoor/UI/BugReportWidget.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstring>
#include <fstream>

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Logging.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/PlatformProcess.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/Border.h"
#include "Engine/UI/CanvasPanel.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/MultiLineEditableTextBox.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/VerticalBox.h"
#include "Engine/UI/VerticalBoxSlot.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/UI/SorvoFrontEndSettings.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/UI/UIHelpers.h"

#define LOCTEXT_NAMESPACE "BugReport"

KP_BEGIN_CLASS(UBugReportWidget)
KP_PROPERTY(DescriptionBox, Plain)
KP_PROPERTY(StatusText, Plain)
KP_END_CLASS()

namespace {
const FLinearColor Amber(0.91f, 0.64f, 0.24f, 1.f);

#ifdef NDEBUG
// The label follows NDEBUG, the standard macro that switches assert off, so an optimised build
// that does not define it reports Debug.
constexpr const char* BuildConfiguration = "Release";
#else
constexpr const char* BuildConfiguration = "Debug";
#endif
// major.minor.patch-changelist+branch
constexpr const char* EngineVersion = "1.0.0-0+kelpmoor-main";

// Returns the value from the first line that starts with Key, without separator, outer spaces or
// quotes. The match is by prefix, so Key must not also begin an earlier, longer key. A file that
// cannot be opened fails the first getline and gives the same empty string as a missing key.
FString ReadFirstLine(const char* Path, const FString& Key)
{
    std::ifstream In(Path);
    std::string Line;
    while (std::getline(In, Line))
    {
        const FString L(Line);
        if (!L.StartsWith(Key))
            continue;
        FString Value = L.RightChop(Key.Len()).TrimStartAndEnd();
        // After the key "model name" the rest of the line is ": X" once trimmed; dropping one
        // separator and trimming again leaves "X". For PRETTY_NAME="X" the quotes are still there
        // and go in the return.
        if (Value.StartsWith(TEXT(":")) || Value.StartsWith(TEXT("=")))
            Value = Value.RightChop(1).TrimStartAndEnd();
        return Value.TrimQuotes();
    }
    return FString();
}

// Prefers the distribution's own name and falls back to the kernel's name from uname, so the
// report line has a label even without the release file.
FString OSLabel()
{
    const FString Pretty = ReadFirstLine("/etc/os-release", TEXT("PRETTY_NAME"));
    if (!Pretty.IsEmpty())
        return Pretty;
    utsname Name{};
    return uname(&Name) == 0 ? FString(Name.sysname) : FString(TEXT("Unknown"));
}

// The kernel release. It is empty when uname fails, and the report line then shows the label
// alone.
FString OSSubLabel()
{
    utsname Name{};
    return uname(&Name) == 0 ? FString(Name.release) : FString();
}

FString CPUBrand()
{
    // Linux repeats this line for each logical processor; the first one is enough.
    const FString Model = ReadFirstLine("/proc/cpuinfo", TEXT("model name"));
    return Model.IsEmpty() ? FString(TEXT("Unknown")) : Model;
}

// The window back end does not report its adapter to the game; a headless run has none.
FString GPUBrand()
{
    return TEXT("Unknown");
}

// Plain ASCII ranges, independent of the locale. The bytes of a multi-byte UTF-8 character
// therefore count as separators, not as parts of a name.
bool IsIdentifierChar(char C)
{
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_';
}

// Compares only the end of the name and ignores case: "AccessToken" matches through "token", while
// "TokenCount" does not match. The name is taken by value because it is lowered in place.
bool IsSecretName(std::string Name)
{
    // tolower is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char first.
    for (char& C : Name)
        C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    static const char* Suffixes[] = {"token",       "secret",     "password",     "passwd",   "invitecode",
                                     "invite_code", "apikey",     "api_key",      "joincode", "privatekey",
                                     "accesskey",   "sessionkey", "authorization"};
    for (const char* Suffix : Suffixes)
    {
        const size_t N = std::strlen(Suffix);
        // The length test must come first: with a name shorter than the suffix the unsigned
        // subtraction would wrap, and compare would throw for a position past the end.
        if (Name.size() >= N && Name.compare(Name.size() - N, N, Suffix) == 0)
            return true;
    }
    return false;
}

// Any link of this chain may be null, so callers must be ready for a null result.
USorvoUISubsystem* UIOf(const UObject* Context)
{
    UWorld* World = Context ? Context->GetWorld() : nullptr;
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
}

// The setting's address when it is a web address; anything else is never handed to the desktop.
FString WebAddressOrEmpty(const FString& Setting)
{
    const FString Trimmed = Setting.TrimStartAndEnd();
    if (Trimmed.IsEmpty())
        return FString();
    if (!FPlatformProcess::IsWebAddress(Trimmed))
    {
        // The rejected text is left out of this message; the log's tail is copied into reports.
        UE_LOG(LogKelpmoor, Warning, TEXT("BugReport: ignoring a link that is not an http(s) address"));
        return FString();
    }
    return Trimmed;
}
} // namespace

UBugReportWidget::UBugReportWidget()
{
    bAllowBackNavigation = true;
    bPausesGame = true;
}

void UBugReportWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    // DescriptionBox doubles as the mark that the screen is built. Without this test a second call
    // would replace the root widget and create and bind a second set of buttons.
    if (!WidgetTree || DescriptionBox)
        return;

    UCanvasPanel* Canvas =
        WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("RootCanvas")));
    WidgetTree->RootWidget = Canvas;

    UBorder* Dim = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Dim")));
    Dim->SetBrush(MakeColorBrush(FLinearColor(0.f, 0.f, 0.f, 0.75f)));
    UCanvasPanelSlot* DimSlot = Canvas->AddChildToCanvas(Dim);
    // Anchors from 0 to 1 stretch the dimmer over the canvas, and the offsets then act as margins,
    // here none.
    DimSlot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
    DimSlot->SetOffsets(FMargin(0.f, 0.f, 0.f, 0.f));

    UBorder* Panel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Panel")));
    Panel->SetBrush(MakeColorBrush(FLinearColor(0.04f, 0.04f, 0.04f, 0.97f)));
    Panel->SetPadding(FMargin(40.f, 32.f, 40.f, 32.f));
    UCanvasPanelSlot* PanelSlot = Canvas->AddChildToCanvas(Panel);
    // A single anchor point at the centre, with the panel's own centre aligned to it, keeps the
    // fixed size in the middle at any resolution.
    PanelSlot->SetAnchors(FAnchors(0.5f, 0.5f));
    PanelSlot->SetAlignment(FVector2D(0.5, 0.5));
    PanelSlot->SetSize(FVector2D(820.0, 720.0));
    PanelSlot->SetAutoSize(false);

    UVerticalBox* Column =
        WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Column")));
    Panel->SetContent(Column);
    auto AddPadded = [Column](UWidget* Widget, float Bottom) {
        Column->AddChildToVerticalBox(Widget)->SetPadding(FMargin(0.f, 0.f, 0.f, Bottom));
    };

    UCommonTextBlock* Title = SorvoUI::MakeText(WidgetTree, LOCTEXT("Title", "BUG REPORT"), 22.f, Amber, false);
    AddPadded(Title, 10.f);
    UCommonTextBlock* Hint = SorvoUI::MakeText(
        WidgetTree,
        LOCTEXT("Hint", "Describe what happened and what you were doing. Saving writes a report file (with your "
                        "level, machine info and the end of the game log) you can send on."),
        13.f, FLinearColor(0.7f, 0.7f, 0.7f, 1.f), true);
    AddPadded(Hint, 14.f);

    USizeBox* DescriptionSize =
        WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("DescriptionSize")));
    DescriptionSize->SetHeightOverride(210.f);
    DescriptionBox = WidgetTree->ConstructWidget<UMultiLineEditableTextBox>(UMultiLineEditableTextBox::StaticClass(),
                                                                            FName(TEXT("DescriptionBox")));
    DescriptionBox->SetHintText(LOCTEXT("BoxHint", "What went wrong?"));
    DescriptionSize->SetContent(DescriptionBox);
    AddPadded(DescriptionSize, 12.f);

    // Starts empty; SetStatus fills it after each attempt to save.
    StatusText = SorvoUI::MakeText(WidgetTree, FText::GetEmpty(), 13.f, FLinearColor(1.f, 1.f, 1.f, 1.f), true);
    AddPadded(StatusText, 12.f);

    SaveButton = SorvoUI::CreateMenuButton(this, Column, LOCTEXT("Save", "Save Report"));
    SaveButton->OnClicked().AddUObject(this, &UBugReportWidget::SaveReport);
    OpenFolderButton = SorvoUI::CreateMenuButton(this, Column, LOCTEXT("OpenFolder", "Open Reports Folder"));
    OpenFolderButton->OnClicked().AddUObject(this, &UBugReportWidget::OpenReportsFolder);

    // Read once: a later change shows in a newly built screen. Only web addresses get a button.
    const USorvoFrontEndSettings* Settings = GetFrontEndSettings();
    const FString ReportURL = Settings ? WebAddressOrEmpty(Settings->BugReportURL) : FString();
    const FString DiscordURL = Settings ? WebAddressOrEmpty(Settings->DiscordURL) : FString();
    if (!ReportURL.IsEmpty())
    {
        ReportPageButton = SorvoUI::CreateMenuButton(this, Column, LOCTEXT("OpenPage", "Open Report Page"));
        ReportPageButton->OnClicked().AddUObject(this, &UBugReportWidget::OpenReportPage);
    }
    if (!DiscordURL.IsEmpty())
    {
        DiscordHintText = SorvoUI::MakeText(
            WidgetTree,
            FText::Format(LOCTEXT("DiscordHint", "Or tell us on Discord: {0}"), FText::FromString(DiscordURL)), 13.f,
            Amber, true);
        AddPadded(DiscordHintText, 10.f);
        DiscordButton = SorvoUI::CreateMenuButton(this, Column, LOCTEXT("Discord", "Join our Discord"));
        DiscordButton->OnClicked().AddUObject(this, &UBugReportWidget::OpenDiscordInvite);
    }
    BackButton = SorvoUI::CreateMenuButton(this, Column, LOCTEXT("Back", "Back"));
    BackButton->OnClicked().AddUObject(this, &UBugReportWidget::HandleBackClicked);
}

UWidget* UBugReportWidget::NativeGetDesiredFocusTarget() const
{
    return DescriptionBox;
}

// Made absolute because the path is shown to the player and handed to the desktop's file browser.
FString UBugReportWidget::GetBugReportsFolder()
{
    return FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("BugReports")));
}

// The result depends on the given time and on the files already in Folder; nothing is created
// here. If the plain name and the one ending in _2 exist, the loop stops at _3.
FString UBugReportWidget::MakeReportPath(const FString& Folder, const FDateTime& LocalNow)
{
    const FString Stamp = LocalNow.ToString(TEXT("%Y%m%d_%H%M%S"));
    FString Path = Folder + TEXT("/") + FString::Printf("BugReport_%s.txt", *Stamp);
    // Never replace a report already written in the same second.
    for (int32 Suffix = 2; IFileManager::Get().FileExists(*Path); ++Suffix)
        Path = Folder + TEXT("/") + FString::Printf("BugReport_%s_%d.txt", *Stamp, Suffix);
    return Path;
}

void UBugReportWidget::SaveReport()
{
    const FString Description = DescriptionBox ? DescriptionBox->GetText().ToString() : FString();
    const FString Path = MakeReportPath(GetBugReportsFolder(), FDateTime::Now());
    // Composed before the outcome is logged, so the "wrote" line of this save can only turn up in
    // a later report.
    const FString Report = ComposeReport(Description);
    if (FFileHelper::SaveStringToFile(Report, *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM))
    {
        LastReportPath = Path;
        SetStatus(FText::Format(LOCTEXT("Saved", "Saved: {0}"), FText::FromString(Path)), false);
        // The text is cleared only after a successful write; after a failure it stays in the box
        // and the player can try again. LastReportPath likewise keeps the last report that was
        // written.
        if (DescriptionBox)
            DescriptionBox->SetText(FText::GetEmpty());
        UE_LOG(LogKelpmoor, Log, TEXT("BugReport: wrote %s"), *Path);
    }
    else
    {
        SetStatus(FText::Format(LOCTEXT("SaveFailed", "Could not save the report to {0}"), FText::FromString(Path)),
                  true);
        UE_LOG(LogKelpmoor, Warning, TEXT("BugReport: could not write %s"), *Path);
    }
}

// Works without a world, game instance or economy: each missing part gets a placeholder, so a
// report can be made from any state of the game.
FString UBugReportWidget::ComposeReport(const FString& Description) const
{
    const FString Heading = TEXT("KELPMOOR - BUG REPORT");
    FString Out = Heading + TEXT("\n");
    // The underline takes its length from the heading, so the two stay equal when the heading
    // changes.
    for (int32 I = 0; I < Heading.Len(); ++I)
        Out += TEXT("=");
    Out += TEXT("\n\n");

    Out += FString::Printf("Time:      %s (local)\n", *FDateTime::Now().ToString(TEXT("%Y-%m-%d %H:%M:%S")));

    const UWorld* World = GetWorld();
    // Play sessions in the editor put a prefix on the map name; it is removed so that the level
    // reads the same as in a normal run.
    const FString Level = World ? UWorld::RemovePIEPrefix(World->GetMapName()) : FString(TEXT("(none)"));
    Out += FString::Printf("Level:     %s\n", *Level);

    const UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    const USorvoEconomySubsystem* Economy = Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    // Printed without decimals. A 0 appears both for empty funds and when there is no economy to
    // ask.
    Out += FString::Printf("Funds:     %.0f\n", Economy ? static_cast<double>(Economy->GetFunds()) : 0.0);

    Out += FString::Printf("Build:     %s, %s\n", BuildConfiguration, EngineVersion);
    Out += FString::Printf("OS:        %s %s\n", *OSLabel(), *OSSubLabel());
    Out += FString::Printf("CPU:       %s\n", *CPUBrand());
    Out += FString::Printf("GPU:       %s\n", *GPUBrand());

    Out += TEXT("\nDESCRIPTION\n-----------\n");
    Out += Description.IsEmpty() ? FString(TEXT("(no description entered)")) : Description;
    Out += TEXT("\n\nEND OF GAME LOG (most recent lines last)\n----------------------------------------\n");
    Out += ReadLogTail(LogTailBytes);
    Out += TEXT("\n");
    return Out;
}

FString UBugReportWidget::ReadLogTail(int64 Limit) const
{
    // Lines written so far reach the file before it is read.
    FLog::Flush();
    return ReadFileTail(FLog::GetLogFilePath(), Limit);
}

// Returns at most the last Limit bytes, less a broken first line. With 1000 bytes and a limit of
// 300, Start is 700 and 300 bytes are read; a file within the limit is read from 0 in full. A file
// that cannot be read gives a short notice in place of the text.
FString UBugReportWidget::ReadFileTail(const FString& Path, int64 Limit)
{
    // A plain reader: the logger keeps the file open for appending, which does not stop us.
    std::ifstream In(Path.Std(), std::ios::binary);
    if (!In.is_open())
        return TEXT("(log file not readable)");
    In.seekg(0, std::ios::end);
    // tellg gives -1 on failure, which the next test catches before the value is used as a length.
    const int64 Size = static_cast<int64>(In.tellg());
    if (Size < 0)
        return TEXT("(log file not readable)");
    const int64 Start = Size > Limit ? Size - Limit : 0;
    std::string Bytes(static_cast<size_t>(Size - Start), '\0');
    In.seekg(Start, std::ios::beg);
    In.read(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    // Keeps only what was really read. If the file became shorter after it was measured, the
    // unused zero bytes at the end are dropped.
    Bytes.resize(static_cast<size_t>(In.gcount()));

    // Cut into the middle of the file: start at the next whole line.
    if (Start > 0)
    {
        const size_t LineFeed = Bytes.find('\n');
        if (LineFeed != std::string::npos)
            Bytes.erase(0, LineFeed + 1);
    }
    return MaskSecrets(FString(Bytes));
}

FString UBugReportWidget::MaskSecrets(const FString& Text)
{
    // Looks for "Name=value" or "Name: value" (quoted names and values too) whose name ends in a secret's
    // word, and replaces the value, so a report can be shared without the player's keys in it.
    const std::string& S = Text.Std();
    std::string Out;
    Out.reserve(S.size());
    size_t I = 0;
    while (I < S.size())
    {
        // Names are taken as whole words; the characters between them are copied one at a time
        // here.
        if (!IsIdentifierChar(S[I]) || (I > 0 && IsIdentifierChar(S[I - 1])))
        {
            Out += S[I++];
            continue;
        }
        size_t End = I;
        while (End < S.size() && IsIdentifierChar(S[End]))
            ++End;
        Out.append(S, I, End - I);
        if (!IsSecretName(S.substr(I, End - I)))
        {
            // The word is already in Out, so the pass only has to move behind it.
            I = End;
            continue;
        }
        size_t P = End;
        if (P < S.size() && (S[P] == '"' || S[P] == '\''))
            ++P;
        while (P < S.size() && S[P] == ' ')
            ++P;
        if (P >= S.size() || (S[P] != '=' && S[P] != ':'))
        {
            I = End;
            continue;
        }
        ++P;
        while (P < S.size() && S[P] == ' ')
            ++P;
        // Copies what lies between name and value: a closing quote, spaces and the separator
        // itself.
        Out.append(S, End, P - End);
        size_t ValueEnd = P;
        if (P < S.size() && (S[P] == '"' || S[P] == '\''))
        {
            // The value runs through the matching quote, so spaces and commas inside it are masked
            // as well. With no closing quote it extends to the end of the text.
            const char Quote = S[P];
            ValueEnd = S.find(Quote, P + 1);
            ValueEnd = ValueEnd == std::string::npos ? S.size() : ValueEnd + 1;
        }
        else
        {
            // An unquoted value stops at a space, line end, bracket, quote or list separator:
            // invite_code=abc&lang=en becomes invite_code=***&lang=en.
            auto IsValueEnd = [](char C) {
                return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '&' || C == ',' || C == ';' ||
                       C == ')' || C == ']' || C == '}' || C == '"' || C == '\'';
            };
            while (ValueEnd < S.size() && !IsValueEnd(S[ValueEnd]))
                ++ValueEnd;
            // "Authorization: Bearer abc": the scheme stays readable, the credential goes.
            const std::string Word = S.substr(P, ValueEnd - P);
            if ((Word == "Bearer" || Word == "Basic") && ValueEnd < S.size() && S[ValueEnd] == ' ')
            {
                Out += Word + " ";
                // P moves behind the scheme word, so the test for an empty value below looks at
                // the credential alone.
                P = ValueEnd + 1;
                ValueEnd = P;
                while (ValueEnd < S.size() && !IsValueEnd(S[ValueEnd]))
                    ++ValueEnd;
            }
        }
        // An empty value gets no stars, which keeps "not set" visible in the report.
        if (ValueEnd > P)
            Out += "***";
        // ValueEnd is never before P, and P is past the separator, so each round moves forward.
        // The character that ended an unquoted value is copied by the main loop.
        I = ValueEnd;
    }
    return FString(Out);
}

// Does nothing until the screen is built. Failures show in red, successes in green.
void UBugReportWidget::SetStatus(const FText& Message, bool bFailed)
{
    if (!StatusText)
        return;
    StatusText->SetText(Message);
    StatusText->SetColorAndOpacity(
        FSlateColor(bFailed ? FLinearColor(1.f, 0.45f, 0.35f, 1.f) : FLinearColor(0.45f, 1.f, 0.45f, 1.f)));
}

void UBugReportWidget::OpenReportsFolder()
{
    const FString Folder = GetBugReportsFolder();
    // Creates the folder first, since it may not exist before the first report is saved.
    IFileManager::Get().MakeDirectory(*Folder, true);
    if (!FPlatformProcess::ExploreFolder(*Folder))
        UE_LOG(LogKelpmoor, Warning, TEXT("BugReport: could not open %s"), *Folder);
}

// Reads the setting again at the click. If the address has since been emptied or is no longer a
// web address, nothing opens.
void UBugReportWidget::OpenReportPage()
{
    const USorvoFrontEndSettings* Settings = GetFrontEndSettings();
    const FString URL = Settings ? WebAddressOrEmpty(Settings->BugReportURL) : FString();
    if (!URL.IsEmpty())
        FPlatformProcess::LaunchURL(*URL);
}

// Follows the same steps as OpenReportPage, with the same check at the click, for the Discord
// address.
void UBugReportWidget::OpenDiscordInvite()
{
    const USorvoFrontEndSettings* Settings = GetFrontEndSettings();
    const FString URL = Settings ? WebAddressOrEmpty(Settings->DiscordURL) : FString();
    if (!URL.IsEmpty())
        FPlatformProcess::LaunchURL(*URL);
}

void UBugReportWidget::HandleBackClicked()
{
    // Without a UI subsystem there is no screen stack to pop, and the click has no effect.
    if (USorvoUISubsystem* UI = UIOf(this))
        UI->PopScreen();
}

#undef LOCTEXT_NAMESPACE
