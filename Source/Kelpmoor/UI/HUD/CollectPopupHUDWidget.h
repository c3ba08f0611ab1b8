#pragma once
// What was just collected: a popup with the value and weight rising from every collected item, a
// streak chip with a draining bar while a streak runs, and the banner of a streak milestone or feat.
// It follows the feedback component of the pawn its player controls.
#include "Engine/Core/Math/Vector.h"
#include "Engine/UI/UserWidget.h"

class UBinCollectFeedbackComponent;
class UCanvasPanel;
class UProgressBar;
class UTextBlock;
class UVerticalBox;

// One live popup.
struct FCollectPopup
{
    TWeakObjectPtr<UVerticalBox> Widget;
    // The collect point raised by 150 cm.
    FVector WorldLocation = FVector::ZeroVector;
    float Age = 0.f;
};

class UCollectPopupHUDWidget : public UUserWidget
{
    KP_CLASS(UCollectPopupHUDWidget, UUserWidget)

public:
    static constexpr int32 MaxPopups = 8;
    static constexpr float PopupSeconds = 1.6f;
    static constexpr float BannerSeconds = 3.05f;

    UVerticalBox* StreakChip = nullptr;
    UTextBlock* StreakChipText = nullptr;
    UProgressBar* StreakChipBar = nullptr;
    UVerticalBox* Banner = nullptr;
    UTextBlock* BannerTitle = nullptr;
    UTextBlock* BannerDetail = nullptr;
    // Time since the banner was shown; negative while hidden.
    float BannerAge = -1.f;
    UCanvasPanel* Root = nullptr;
    TWeakObjectPtr<UBinCollectFeedbackComponent> FeedbackSource;
    // Oldest first.
    TArray<FCollectPopup> Popups;

    void HandleCollectFeedback(const FVector& WorldLocation, float CargoValue, float WeightKg, int32 StreakCount, float StreakBonus);
    void HandleStreakBanner(const FText& Title, const FText& Detail, float Bonus, float EXP);
    // The banner's title and detail as shown ("<title> | <detail>"); empty while none is up.
    FString GetBannerText() const;
    // The lines of a live popup, first line first.
    static TArray<FString> GetPopupLines(const FCollectPopup& Popup);

protected:
    void NativeOnInitialized() override;
    void NativeDestruct() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    // Follows the controlled pawn's feedback component.
    void BindToFeedbackSource();
    void RemovePopupAt(int32 Index);
};
