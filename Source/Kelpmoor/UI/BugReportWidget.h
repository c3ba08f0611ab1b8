#pragma once
// The bug-report screen: the player describes a problem and saves a plain text report (time, level,
// funds, build, machine, the description and the end of the game log) under Saved/BugReports. Nothing is
// sent anywhere; the screen opens the reports folder and, when set, the report page and community chat.
#include "Engine/Core/DateTime.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UCommonTextBlock;
class UMultiLineEditableTextBox;
class USorvoMenuButton;

class UBugReportWidget : public USorvoActivatableWidget
{
    KP_CLASS(UBugReportWidget, USorvoActivatableWidget)

public:
    // At most this much of the end of the log goes into a report.
    static constexpr int64 LogTailBytes = 49152;

    UBugReportWidget();

    UMultiLineEditableTextBox* DescriptionBox = nullptr;
    // The result of the last save; empty until the first.
    UCommonTextBlock* StatusText = nullptr;
    USorvoMenuButton* SaveButton = nullptr;
    USorvoMenuButton* OpenFolderButton = nullptr;
    // Only when the front-end settings name a web address for them.
    USorvoMenuButton* ReportPageButton = nullptr;
    UCommonTextBlock* DiscordHintText = nullptr;
    USorvoMenuButton* DiscordButton = nullptr;
    USorvoMenuButton* BackButton = nullptr;
    // Full path of the last report written; empty until one is.
    FString LastReportPath;

    void SaveReport();
    void OpenReportsFolder();
    void OpenReportPage();
    void OpenDiscordInvite();
    void HandleBackClicked();

    FString ComposeReport(const FString& Description) const;
    // The end of the game's log, at most Limit bytes, starting at a whole line.
    FString ReadLogTail(int64 Limit) const;
    void SetStatus(const FText& Message, bool bFailed);

    // Absolute path of Saved/BugReports.
    static FString GetBugReportsFolder();
    // "BugReport_<yyyymmdd_hhmmss>.txt" in Folder; a second report in the same second gets "_2", and so on.
    static FString MakeReportPath(const FString& Folder, const FDateTime& LocalNow);
    // The tail of the file at Path, as ReadLogTail; "(log file not readable)" when it cannot be opened.
    static FString ReadFileTail(const FString& Path, int64 Limit);
    // The text with the values of tokens, invite codes, passwords and other secrets replaced by "***".
    static FString MaskSecrets(const FString& Text);

protected:
    void NativeOnInitialized() override;
    UWidget* NativeGetDesiredFocusTarget() const override;
};
