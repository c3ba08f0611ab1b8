#pragma once
// The contracts screen (J): the contract board (the contracts being run, with their progress and time left,
// and the offers to take on), then the full containers waiting for their haul, each with every destination
// it could go to (open ones first, by net pay; closed ones with the reason), and the choice of where it goes.
#include "Engine/Core/Delegates.h"
#include "Kelpmoor/UI/Screens/SorvoInfoScreenWidget.h"

class AHaulageDestination;

class UContractsWidget : public USorvoInfoScreenWidget
{
    KP_CLASS(UContractsWidget, USorvoInfoScreenWidget)

public:
    // What the last choice of a destination answered.
    FString LastMessage;

    // Sends the job's container to the destination (the haulage service checks it); the rows follow.
    bool ChooseDestination(int32 JobId, AHaulageDestination* Destination);
    // Takes an offer off the board, or gives up a running contract; the answer shows at the top.
    bool AcceptBoardContract(int32 ContractId);
    bool AbandonBoardContract(int32 ContractId);

protected:
    FText GetScreenTitle() const override;
    void BuildRows() override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;

    void HandleJobsChanged();
    void AddJobRows(const struct FContainerHaulJob& Job);
    void AddBoardRows();
    void AddContractRows(const struct FFactoryContract& Contract, bool bRunning, bool bCanAccept);

    FDelegateHandle JobsChangedHandle;
};
