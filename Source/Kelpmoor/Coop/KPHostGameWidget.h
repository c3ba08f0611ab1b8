#pragma once
// Sets up a new crew session (name, who can join, crew size, area, spending, truck collisions, a cloud
// server or this PC, port) and starts it through the session browser's providers.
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

protected:
    void NativeOnInitialized() override;
};
