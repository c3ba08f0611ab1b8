#pragma once
// The crew's own screen during a session (F6, or the in-game menu): six tabs for the crew with moderation
// and respawn, the pool's ledger, crew items and purchase requests, chat options and history, the session
// with the owner's controls and leaving, and the crew fleet. It reads the replicated crew state and sends
// requests only; the host decides. The body is looked at twice a second and rebuilt only when what it
// shows has changed. The game keeps running under it.
#include "Kelpmoor/Coop/KPCoopScreenBase.h"
#include "Kelpmoor/Types/CoopRecords.h"
#include "Kelpmoor/Types/VehicleType.h"

class AKPGameStateCoop;
class UVerticalBox;

class UKPCrewScreenWidget : public UKPCoopScreenBase
{
    KP_CLASS(UKPCrewScreenWidget, UKPCoopScreenBase)

public:
    static constexpr float RefreshSeconds = 0.5f;

    // The content of the active tab.
    UVerticalBox* Body = nullptr;
    float RefreshTimer = 0.f;
    // Of the state last shown; 0 makes the next look rebuild.
    int32 ContentSignature = 0;
    // 0 CREW, 1 LEDGER, 2 SHOP & REQUESTS, 3 CHAT, 4 SESSION, 5 FLEET.
    int32 ActiveTab = 0;

    // Fills the body for the active tab when the crew's state changed since it was last filled.
    void RebuildBody();
    // Switches tabs (0..5) and fills the body at once.
    void ShowTab(int32 Tab);
    // A hash of everything the body shows (wrapping 32-bit arithmetic).
    int32 ComputeSignature(const AKPGameStateCoop& Crew) const;

    void ReportPlayer(const FString& PlayerId);
    void RespawnAtDepot();
    void TakeOutCrewTruck(int32 Id);
    void BuyCrewTruck(EVehicleType VehicleType);

protected:
    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

private:
    void BuildCrewTab(const AKPGameStateCoop& Crew);
    void BuildLedgerTab(const AKPGameStateCoop& Crew);
    // One line of the ledger's table (the header too): time, who, what, amount, balance.
    void AddLedgerRow(const FString (&Cells)[5], int32 FontSize, const FLinearColor& Colour);
    void BuildShopTab(const AKPGameStateCoop& Crew);
    void BuildChatTab(const AKPGameStateCoop& Crew);
    void BuildSessionTab(const AKPGameStateCoop& Crew);
    void BuildFleetTab(const AKPGameStateCoop& Crew);
    void AddHeading(const FString& Text);
};
