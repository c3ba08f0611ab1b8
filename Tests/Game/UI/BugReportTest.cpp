// The bug-report screen: the report file with its sections, a second report in the same second, a folder
// that cannot be written, the log tail with its whole-line start and its masked secrets, and the links
// the screen offers only for web addresses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Logging.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Core/PlatformProcess.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/CanvasPanelSlot.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/MultiLineEditableTextBox.h"
#include "Engine/UI/SizeBox.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/UI/BugReportWidget.h"
#include "Kelpmoor/UI/SorvoFrontEndSettings.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Support/PlayTest.h"

namespace {
// Gives each test a saved folder of its own, a clock that stands still and an open handler that
// records targets in Opened, so no browser or file manager starts.
class BugReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FWidgetInput::Get().Reset();
        const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        OldSavedDir = FPlatformMisc::GetEnvironmentVariable("KP_SAVED_DIR");
        SavedDir = FPaths::Combine(FString(TEXT("build/TestSaved")), FString::Printf("BugReport_%s", Info->name()));
        // Reports left by an earlier run would carry the same time stamp, and the first save would
        // then get the suffix meant for the second. The folder may be missing, as on a first run.
        IFileManager::Get().DeleteDirectory(*SavedDir, false, true);
        IFileManager::Get().MakeDirectory(*SavedDir, true);
        setenv("KP_SAVED_DIR", *SavedDir, 1);
        // The clock does not advance, so file names can be written out in the tests and two saves
        // fall in the same second.
        FDateTime::SetTestNow(FDateTime(2026, 12, 18, 9, 45, 12));
        // Returning true reports the target as opened. The handler captures this fixture, so
        // TearDown has to remove it before the fixture is gone.
        FPlatformProcess::SetOpenHandlerForTests([this](const FString& Target) {
            Opened.Add(Target);
            return true;
        });

        // Held by pointer so that the game is built after the saved folder, the clock and the open
        // handler are in place.
        Play = MakeUnique<FPlayTest>();
        ASSERT_NE(Play->OpenBuiltLevel([](UWorld&) {}, TEXT("BugReportTestLevel")), nullptr);
        UI = Play->GameInstance()->GetSubsystem<USorvoUISubsystem>();
        UI->EnsureRootWidget(Play->PlayerController());
    }
    void TearDown() override
    {
        // The game goes first, while the folder and clock of the test still apply to whatever it
        // does on its way out.
        Play.reset();
        FPlatformProcess::SetOpenHandlerForTests(nullptr);
        FDateTime::SetTestNow({});
        FWidgetInput::Get().Reset();
        setenv("KP_SAVED_DIR", *OldSavedDir, 1);
    }

    // A freshly built screen (settings are read when it is built).
    UBugReportWidget* NewScreen() const
    {
        // The screen is created but not pushed on the UI's stack, which is enough to call its
        // methods directly.
        return CreateWidget<UBugReportWidget>(Play->PlayerController(), UBugReportWidget::StaticClass());
    }
    static FString Read(const FString& Path)
    {
        FString Text;
        FFileHelper::LoadFileToString(Text, *Path);
        return Text;
    }

    FString OldSavedDir;
    FString SavedDir;
    TArray<FString> Opened;
    TUniquePtr<FPlayTest> Play;
    USorvoUISubsystem* UI = nullptr;
};

TEST_F(BugReportTest, SavedReportHasEverySectionAndASecondInTheSameSecondIsKept)
{
    Play->GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->FundsGBP = 1234.4f;
    // Logged before the save so that it falls in the log tail. It carries two values to mask and
    // one, the region, that must come through unchanged.
    UE_LOG(LogKelpmoor, Log, TEXT("Join: InviteCode=KP-7781 Token=abc.def region=North"));
    UBugReportWidget* Screen = Cast<UBugReportWidget>(UI->PushScreen(UBugReportWidget::StaticClass()));
    ASSERT_NE(Screen, nullptr);
    EXPECT_TRUE(Screen->StatusText->GetText().IsEmpty());
    Screen->DescriptionBox->SetText(FText::FromString(TEXT("The truck fell through the harbour.")));
    Screen->SaveReport();

    const FString Folder = UBugReportWidget::GetBugReportsFolder();
    // SavedDir is a relative path here, so the widget must have made it absolute itself.
    EXPECT_FALSE(FPaths::IsRelative(Folder));
    EXPECT_TRUE(Folder.EndsWith(TEXT("/BugReports")));
    const FString First = Folder + TEXT("/BugReport_20261218_094512.txt");
    ASSERT_TRUE(IFileManager::Get().FileExists(*First));

    // The raw bytes are checked because reading the file as text can swallow a byte-order mark.
    // 0xEF is the first byte of the UTF-8 one.
    TArray<uint8> Bytes;
    ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *First));
    ASSERT_GT(Bytes.Num(), 3);
    EXPECT_NE(Bytes[0], 0xEF) << "no byte-order mark";

    const FString Report = Read(First);
    // The head is compared as one case-sensitive block, which fixes the order and spacing of its
    // lines. It stops after the Build label because the test does not control that value. Funds of
    // 1234.4 are written as 1234.
    const FString Head = FString(TEXT("KELPMOOR - BUG REPORT\n=====================\n\n"
                                      "Time:      2026-12-18 09:45:12 (local)\n")) +
                         FString::Printf("Level:     %s\n", *Play->World()->GetMapName()) +
                         TEXT("Funds:     1234\nBuild:     ");
    EXPECT_TRUE(Report.StartsWith(Head, ESearchCase::CaseSensitive)) << *Report;
    // Just the labels are checked, since the values depend on the machine.
    for (const TCHAR* Label : {TEXT("\nOS:        "), TEXT("\nCPU:       "), TEXT("\nGPU:       ")})
        EXPECT_TRUE(Report.Contains(Label)) << Label;
    EXPECT_TRUE(Report.Contains(TEXT("\nDESCRIPTION\n-----------\nThe truck fell through the harbour.\n\n"
                                     "END OF GAME LOG (most recent lines last)\n"
                                     "----------------------------------------\n")));
    // The log tail is there, without the join secrets.
    EXPECT_TRUE(Report.Contains(TEXT("Join: InviteCode=*** Token=*** region=North")));
    EXPECT_FALSE(Report.Contains(TEXT("KP-7781")));
    EXPECT_TRUE(Report.EndsWith(TEXT("\n")));

    EXPECT_EQ(Screen->StatusText->GetText().ToString(), TEXT("Saved: ") + First);
    EXPECT_EQ(Screen->StatusText->ColorAndOpacity.SpecifiedColor, FLinearColor(0.45f, 1.f, 0.45f, 1.f));
    // A successful save clears the box, and the second save below relies on that for its missing
    // description.
    EXPECT_TRUE(Screen->DescriptionBox->GetText().IsEmpty());

    // Saving again in the same second writes a file of its own.
    Screen->SaveReport();
    const FString Second = Folder + TEXT("/BugReport_20261218_094512_2.txt");
    ASSERT_TRUE(IFileManager::Get().FileExists(*Second));
    // LastReportPath follows the newest file, suffix included, and not the name that was tried
    // first.
    EXPECT_EQ(Screen->LastReportPath, Second);
    EXPECT_TRUE(Read(Second).Contains(TEXT("-----------\n(no description entered)\n\n")));
    // The first report still holds its own text, so the second save did not write over it.
    EXPECT_TRUE(Read(First).Contains(TEXT("The truck fell through the harbour.")));
}

TEST_F(BugReportTest, UnwritableFolderShowsTheFailureAndKeepsTheDescription)
{
    // A file where the folder should be: the folder cannot be made.
    ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("in the way"), *FPaths::Combine(SavedDir, TEXT("BugReports"))));
    UBugReportWidget* Screen = NewScreen();
    Screen->DescriptionBox->SetText(FText::FromString(TEXT("Bins float.")));
    Screen->SaveReport();
    // The message names the full file that was tried, built from the same stamp as in a successful
    // save.
    const FString Path = UBugReportWidget::GetBugReportsFolder() + TEXT("/BugReport_20261218_094512.txt");
    EXPECT_EQ(Screen->StatusText->GetText().ToString(), TEXT("Could not save the report to ") + Path);
    EXPECT_EQ(Screen->StatusText->ColorAndOpacity.SpecifiedColor, FLinearColor(1.f, 0.45f, 0.35f, 1.f));
    // Clearing belongs to success, so after a failure the player can try again without retyping.
    EXPECT_EQ(Screen->DescriptionBox->GetText().ToString(), FString(TEXT("Bins float.")));
}

TEST_F(BugReportTest, WithoutAWorldTheLevelIsNoneAndFundsZero)
{
    // Made without a player controller, so there is no world to take the level name or funds from.
    UBugReportWidget* Loose = NewObject<UBugReportWidget>();
    const FString Report = Loose->ComposeReport(FString());
    EXPECT_TRUE(Report.Contains(TEXT("\nLevel:     (none)\nFunds:     0\n")));
    EXPECT_TRUE(Report.Contains(TEXT("-----------\n(no description entered)\n")));
}

TEST_F(BugReportTest, LogTailStartsAtAWholeLineWithinTheLimit)
{
    // Lines of 100 bytes ("line 00042 xxx...\n").
    auto MakeLog = [](int32 Bytes) {
        std::string Out;
        // Builds whole lines until the wanted size is reached. The running number makes the lines
        // differ, so a tail that starts one line too early or late fails the comparison.
        for (int32 I = 0; static_cast<int32>(Out.size()) < Bytes; ++I)
        {
            char Head[32];
            std::snprintf(Head, sizeof(Head), "line %05d ", I);
            std::string Line = Head;
            // The head is 11 characters long, filled up to 99 with x, and the newline makes 100.
            Line.resize(99, 'x');
            Out += Line + "\n";
        }
        Out.resize(Bytes);
        return Out;
    };
    const FString Path = FPaths::Combine(SavedDir, TEXT("tail.log"));
    // Binary mode keeps the byte count exact. The temporary stream closes at the end of the
    // statement, so the content is on disk before the tail is read.
    auto WriteLog = [&](const std::string& Content) { std::ofstream(Path.Std(), std::ios::binary) << Content; };
    // The sizes below suppose a limit of at least 10,000 and at most 60,000 bytes. Above that, the
    // substr on the 60,000-byte line would start outside the string.
    const int64 Limit = UBugReportWidget::LogTailBytes;

    const std::string Long = MakeLog(100000);
    WriteLog(Long);
    // The expected tail is the last Limit bytes without their first line. If the cut falls 30
    // bytes into a line, the 70 bytes left of it go, newline included.
    std::string Expected = Long.substr(Long.size() - Limit);
    Expected.erase(0, Expected.find('\n') + 1);
    EXPECT_EQ(UBugReportWidget::ReadFileTail(Path, Limit).Std(), Expected);
    EXPECT_LE(static_cast<int64>(Expected.size()), Limit);

    // Below the limit nothing is cut, so the first line must stay although it is the start of the
    // text.
    const std::string Short = MakeLog(10000);
    WriteLog(Short);
    EXPECT_EQ(UBugReportWidget::ReadFileTail(Path, Limit).Std(), Short);

    // One long line: nothing to cut at, kept whole.
    const std::string OneLine(60000, 'z');
    WriteLog(OneLine);
    EXPECT_EQ(UBugReportWidget::ReadFileTail(Path, Limit).Std(), OneLine.substr(OneLine.size() - Limit));

    // An unreadable log becomes a sentence in the report instead of an error, so the rest of the
    // report can still be saved.
    EXPECT_EQ(UBugReportWidget::ReadFileTail(FPaths::Combine(SavedDir, TEXT("missing.log")), Limit),
              FString(TEXT("(log file not readable)")));
}

TEST_F(BugReportTest, SecretsInTheLogAreMasked)
{
    // A name counts when the secret's word ends it, in either letter case, so JoinToken is masked
    // and TokenCount is not. A bare value ends at a space or an ampersand, while a quoted one goes
    // with its quotes and the spaces inside. After Authorization the scheme word stays and what
    // follows it is masked.
    const struct
    {
        const TCHAR* In;
        const TCHAR* Out;
    } Cases[] = {
        {TEXT("Join InviteCode=KP-7781 ok"), TEXT("Join InviteCode=*** ok")},
        {TEXT("JoinToken=abc.def&Region=North"), TEXT("JoinToken=***&Region=North")},
        {TEXT("GET /join?token=abc123&x=1"), TEXT("GET /join?token=***&x=1")},
        {TEXT("ServerSecret: \"two words\" end"), TEXT("ServerSecret: *** end")},
        {TEXT("{\"password\":\"hunter2\"}"), TEXT("{\"password\":***}")},
        {TEXT("Authorization: Bearer eyJhbGci.x"), TEXT("Authorization: Bearer ***")},
        {TEXT("API_KEY = 12345"), TEXT("API_KEY = ***")},
        // Names that only contain a secret's word, and secrets without a value, are left alone.
        {TEXT("Tokenizer=fast TokenCount=3 Token="), TEXT("Tokenizer=fast TokenCount=3 Token=")},
        {TEXT("Lost the token, retrying"), TEXT("Lost the token, retrying")},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(UBugReportWidget::MaskSecrets(Case.In), FString(Case.Out)) << Case.In;
}

TEST_F(BugReportTest, LinksAppearAndOpenOnlyForWebAddresses)
{
    // This is the shared default object, so the old addresses are kept here and put back after the
    // loop for later tests.
    USorvoFrontEndSettings* Settings = GetMutableDefault<USorvoFrontEndSettings>();
    const FString OldReport = Settings->BugReportURL;
    const FString OldDiscord = Settings->DiscordURL;
    // In each row both addresses are good or both are not, so one flag covers both links. Turned
    // down are other schemes, a scheme with nothing after it, an address with a space and a text
    // that starts with dashes.
    const struct
    {
        const TCHAR* Report;
        const TCHAR* Discord;
        bool bLinks;
    } Cases[] = {
        {TEXT(""), TEXT(""), false},
        {TEXT("https://example.com/bugs"), TEXT("https://discord.gg/abc"), true},
        {TEXT("file:///etc/passwd"), TEXT("javascript:alert(1)"), false},
        {TEXT("http://"), TEXT("--help"), false},
        {TEXT("https://example.com/a b"), TEXT("smb://share"), false},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Report);
        Settings->BugReportURL = Case.Report;
        Settings->DiscordURL = Case.Discord;
        Opened.Empty();
        // Built after the addresses are set, because a screen made earlier would still show the
        // previous row's links.
        UBugReportWidget* Screen = NewScreen();
        EXPECT_EQ(Screen->ReportPageButton != nullptr, Case.bLinks);
        EXPECT_EQ(Screen->DiscordButton != nullptr, Case.bLinks);
        EXPECT_EQ(Screen->DiscordHintText != nullptr, Case.bLinks);
        // Called even when there are no buttons: the methods must check the address themselves and
        // not count on the button being absent.
        Screen->OpenReportPage();
        Screen->OpenDiscordInvite();
        if (Case.bLinks)
        {
            EXPECT_EQ(Screen->DiscordHintText->GetText().ToString(),
                      FString(TEXT("Or tell us on Discord: https://discord.gg/abc")));
            // Both targets arrive unchanged and in the order of the calls.
            EXPECT_EQ(Opened, (TArray<FString>{Case.Report, Case.Discord}));
        }
        else
            EXPECT_TRUE(Opened.IsEmpty());
    }
    Settings->BugReportURL = OldReport;
    Settings->DiscordURL = OldDiscord;

    // The folder is made when missing and handed over as a full path.
    Opened.Empty();
    // No report has been saved in this test, so the folder does not exist until this call makes
    // it.
    NewScreen()->OpenReportsFolder();
    EXPECT_TRUE(IFileManager::Get().DirectoryExists(*UBugReportWidget::GetBugReportsFolder()));
    EXPECT_EQ(Opened, TArray<FString>{UBugReportWidget::GetBugReportsFolder()});
    // The launch function refuses the address by itself too, apart from the checks in the screen.
    EXPECT_FALSE(FPlatformProcess::LaunchURL(TEXT("file:///etc/passwd")));
}

TEST_F(BugReportTest, LayoutAndBack)
{
    // Pushed through the UI subsystem, unlike NewScreen, because going back needs a stack to
    // leave.
    UBugReportWidget* Screen = Cast<UBugReportWidget>(UI->PushScreen(UBugReportWidget::StaticClass()));
    ASSERT_NE(Screen, nullptr);
    EXPECT_TRUE(Screen->bAllowBackNavigation);
    EXPECT_TRUE(Screen->bPausesGame);
    EXPECT_EQ(Screen->GetWidgetFromName(FName("RootCanvas")), Screen->GetRootWidget());
    const UWidget* Panel = Screen->GetWidgetFromName(FName("Panel"));
    ASSERT_NE(Panel, nullptr);
    EXPECT_EQ(Cast<UCanvasPanelSlot>(Panel->Slot)->GetSize(), FVector2D(820, 720));
    const USizeBox* Box = Cast<USizeBox>(Screen->GetWidgetFromName(FName("DescriptionSize")));
    ASSERT_NE(Box, nullptr);
    EXPECT_FLOAT_EQ(Box->HeightOverride, 210.f);
    EXPECT_EQ(Screen->DescriptionBox->GetHintText().ToString(), FString(TEXT("What went wrong?")));
    // The namespace shows that the hint is a localised text, which a plain string would not have.
    EXPECT_EQ(*FTextInspector::GetNamespace(Screen->DescriptionBox->GetHintText()), FString(TEXT("BugReport")));
    Screen->HandleBackClicked();
    // This was the one screen pushed here, so after going back no menu is left.
    EXPECT_FALSE(UI->IsMenuScreenActive());
}
} // namespace
