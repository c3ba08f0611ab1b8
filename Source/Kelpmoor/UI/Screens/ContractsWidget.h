#pragma once
// The contracts board (J): the vehicle being driven and what it carries at the top, the contracts taken on
// the left with their progress and time left, the full waste-centre containers under them with the
// businesses' requests, the offers in the middle as cards ordered by how well the vehicle fits them, and on
// the right everything about the card under the mouse or selected. Offers are taken and contracts given
// back here; a container's destination is chosen in the picker this screen opens over itself.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Object/ObjectPtr.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class ASorvoVanPawn;
class UCommonTextBlock;
class UProgressBar;
class UScrollBox;
class USorvoMenuButton;
class USorvoSelectableCard;
class UVerticalBox;
class UWidget;
class UWrapBox;
struct FFactoryContract;

// What a card on the board stands for: an offer, a contract taken on (both by contract id) or a
// container haul job (by job id).
struct FContractsItemKey
{
    enum : uint8
    {
        None = 0,
        Offer = 1,
        Active = 2,
        Haul = 3
    };
    uint8 Kind = None;
    int32 Id = 0;

    bool operator==(const FContractsItemKey& Other) const { return Kind == Other.Kind && Id == Other.Id; }
    bool operator!=(const FContractsItemKey& Other) const { return !(*this == Other); }
};

class UContractsWidget : public USorvoActivatableWidget
{
    KP_CLASS(UContractsWidget, USorvoActivatableWidget)

public:
    UVerticalBox* HaulColumn = nullptr;
    UVerticalBox* ActiveColumn = nullptr;
    UWrapBox* AvailableGrid = nullptr;
    UVerticalBox* VehicleSummary = nullptr;
    UCommonTextBlock* SlotsText = nullptr;
    UCommonTextBlock* StandingText = nullptr;
    UScrollBox* DetailScroll = nullptr;
    UVerticalBox* DetailBox = nullptr;
    UCommonTextBlock* StatusText = nullptr;
    // Seconds between the checks of the board while the screen is open.
    float RefreshInterval = 1.f;

    void RefreshAll();
    void RefreshOffers();
    void RefreshActiveContracts();
    void RefreshHeader();
    void HandleHaulJobsChanged();
    void HandleActiveVehicleChanged(ASorvoVanPawn* NewVehicle);

    USorvoSelectableCard* AddCard(const FContractsItemKey& Key, UWidget* Content);
    void RemoveCardEntries(uint8 Kind);
    void SelectItem(const FContractsItemKey& Key);
    void EnsureSelection();
    void ShowDetails(const FContractsItemKey& Key, bool bForced);

    void AcceptOffer(int32 ContractId);
    void AbandonActiveContract(int32 ContractId);
    void ReturnHaulJob(int32 JobId);
    void OpenDestinationPicker(int32 JobId);

    void ShowContractDetails(const FFactoryContract& Contract, bool bActive);
    void ShowHaulJobDetails(int32 JobId);
    // Rewrites the active cards' summaries, bars and countdowns (and the details pane's lines of an active
    // contract) in place.
    void UpdateLiveContractFields();

    // What is shown, for the screen's own checks and for tests.
    const FContractsItemKey& GetSelectedKey() const { return SelectedKey; }
    const FContractsItemKey& GetDetailKey() const { return DetailKey; }
    const TArray<int32>& GetShownOfferIds() const { return ShownOfferIds; }
    const TArray<int32>& GetShownActiveIds() const { return ShownActiveIds; }
    // The card standing for Key, when it is on the board.
    USorvoSelectableCard* FindCard(const FContractsItemKey& Key) const;
    // How many times each list was rebuilt (the timed refresh must leave unchanged lists alone).
    int32 OfferBuilds = 0;
    int32 ActiveBuilds = 0;

protected:
    void NativeOnInitialized() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    UWidget* NativeGetDesiredFocusTarget() const override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;
    // The arrows move the focus to the nearest card or button that way.
    FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;

private:
    struct FCardEntry
    {
        FContractsItemKey Key;
        TWeakObjectPtr<USorvoSelectableCard> Card;
    };

    ASorvoVanPawn* GetOwningVan() const;
    // A button of the screen's look (kept for the arrows) that runs OnClick.
    USorvoMenuButton* MakeButton(const FText& Label, TFunction<void()> OnClick);
    void AddCaption(const FText& Text);
    void SetStatus(const FString& Text, bool bGood);

    TArray<int32> ShownOfferIds;
    TArray<int32> ShownActiveIds;
    TWeakObjectPtr<ASorvoVanPawn> CachedVehicle;
    uint64 CachedCapableMask = 0;
    TMap<int32, TWeakObjectPtr<UCommonTextBlock>> ActiveSummaryTexts;
    TMap<int32, TWeakObjectPtr<UCommonTextBlock>> ActiveTimeTexts;
    TMap<int32, TWeakObjectPtr<UProgressBar>> ActiveProgressBars;
    TArray<TWeakObjectPtr<UCommonTextBlock>> DetailObjectiveTexts;
    TWeakObjectPtr<UCommonTextBlock> DetailTimeText;
    TArray<FCardEntry> CardEntries;
    FContractsItemKey SelectedKey;
    FContractsItemKey DetailKey;
    float RefreshAccumulator = 0.f;
    // Cards and buttons the arrows move between.
    TArray<TWeakObjectPtr<UWidget>> FocusTargets;
};
