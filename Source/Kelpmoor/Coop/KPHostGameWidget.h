#pragma once
// Sets up a new crew session (name, who can join, crew size, area, spending, truck collisions, a cloud
// server or this PC, port) and starts it through the session browser's providers. The chosen value of each
// row shows as its selected button and in the summary line.
#include "Engine/Core/Templates.h"
#include "Kelpmoor/Coop/KPCoopScreenBase.h"
#include "Kelpmoor/Types/CoopRecords.h"

class UCommonTextBlock;
class UEditableTextBox;
class USorvoMenuButton;

class UKPHostGameWidget : public UKPCoopScreenBase
{
    KP_CLASS(UKPHostGameWidget, UKPCoopScreenBase)

public:
    UEditableTextBox* NameBox = nullptr;
    UEditableTextBox* PortBox = nullptr;
    UCommonTextBlock* ChoicesText = nullptr;
    USorvoMenuButton* StartButton = nullptr;

    bool bPublic = true;
    int32 MaxPlayers = 6;
    int32 AreaIndex = 0;
    EKPSpendingMode SpendingMode = EKPSpendingMode::AnyoneOwnTruck;
    bool bSoftPlayerCollisions = true;
    bool bUseCloud = false;
    // A hosted-session request is under way.
    bool bStarting = false;

    void RefreshChoices();
    void SelectCloudServer();
    void StartHosting();
    void HandleHostResult(bool bOk, const FString& AddressOrError, bool bCloud);
    // The port field's number: read from its start (0 when it starts with no digit), at most 65535, and
    // the default port below 2.
    static int32 ReadPort(const FString& Text);
    // The area the session opens: Areas[AreaIndex], or "L_World" outside the list.
    FString GetChosenArea() const;
    // The choice buttons, each with the test of whether its value is the one chosen; RefreshChoices shows the
    // chosen one of every row selected, beside the summary line.
    TArray<TPair<USorvoMenuButton*, TFunction<bool()>>> ChoiceButtons;

protected:
    void NativeOnInitialized() override;
};
