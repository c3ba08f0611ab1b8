#pragma once
// The live public sessions with a JOIN button for each joinable one, joining by invite code or by
// address; every step is reported on the status line.
#include "Engine/Core/Delegates.h"
#include "Kelpmoor/Coop/KPCoopScreenBase.h"
#include "Kelpmoor/Types/CoopRecords.h"

class UEditableTextBox;
class UVerticalBox;

class UKPJoinGameWidget : public UKPCoopScreenBase
{
    KP_CLASS(UKPJoinGameWidget, UKPCoopScreenBase)

public:
    UVerticalBox* ListBox = nullptr;
    UEditableTextBox* CodeBox = nullptr;
    UEditableTextBox* AddressBox = nullptr;
    // The private session's code beside the address.
    UEditableTextBox* AddressCodeBox = nullptr;
    FDelegateHandle SessionsChangedHandle;

    void RebuildSessionList();
    void RefreshList();
    void JoinWithCode();
    void HandleCodeResolved(bool bOk, const FString& AddressOrError, const FString& Code);
    void ConnectByAddress();
    void JoinSession(const FString& Address, const FString& InviteCode);
    // A list row: "<name>  (host <host>)  <players>/<max>  <area>  running <time>  <where>  <build>".
    static FString FormatListingRow(const FKPSessionListing& Listing, const FString& CompatId);

protected:
    void NativeOnInitialized() override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;
};
