#pragma once
// The short-lived message column at the bottom centre of the driving view: lines appear at the bottom,
// stay a few seconds, fade and leave; repeated money changes of one kind merge into one counting line.
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Templates.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Types/CompanyRecords.h"

class ASorvoVanPawn;
class UBorder;
class UCommonTextBlock;
class UVehicleDamageComponent;
class UVehicleWearComponent;
class UVerticalBox;
struct FFactoryContract;
struct FVehicleDamageState;

// One line of the log.
struct FMessageLogEntry
{
    TWeakObjectPtr<UBorder> Panel;
    TWeakObjectPtr<UCommonTextBlock> Text;
    float RemainingSeconds = 0.f;
    bool bIsMoney = false;
    ECompanyTransactionCategory Category = ECompanyTransactionCategory::WasteSale;
    FString Description;
    float Total = 0.f;
};

class UMessageLogHUDWidget : public UUserWidget
{
    KP_CLASS(UMessageLogHUDWidget, UUserWidget)

public:
    // Life of a line, including its fade.
    float MessageDurationSeconds = 4.f;
    // Length of the fade at the end of a line's life.
    float FadeOutSeconds = 0.75f;
    // Most lines shown at once (values below 1 count as 1).
    int32 MaxVisibleMessages = 5;
    // Distance of the column's bottom edge above the screen bottom (at least).
    float BottomOffset = 90.f;
    // Room between the column's foot and the top of the LEVEL panel under it.
    float LevelPanelGap = 8.f;
    UVerticalBox* LogColumn = nullptr;

    // Adds a line at the bottom; null when the widget is not built.
    TSharedPtr<FMessageLogEntry> PushMessage(const FString& Message, const FLinearColor& Color);
    // Live lines, oldest first.
    const TArray<TSharedPtr<FMessageLogEntry>>& GetLines() const { return Lines; }
    // A menu screen or a modal stands over the HUD (in a window): the lines are hidden and their time
    // stands still.
    bool IsCoveredByScreen() const;

    void HandleMoneyTransaction(float SignedAmount, ECompanyTransactionCategory Category, const FString& Description);
    void HandleContractGenerated(const FFactoryContract& Contract);
    void HandleContractAccepted(const FFactoryContract& Contract);
    void HandleContractCompleted(const FFactoryContract& Contract);
    void HandleContractExpired(const FFactoryContract& Contract);
    void HandleContractEarlyBonusApplied(const FFactoryContract& Contract, float RewardMultiplier);
    void HandleHaulageMessage(const FString& Message, const FLinearColor& Color);
    void HandleLidsChanged(int32 NewBalance, int32 Delta, const FString& Reason);
    void HandleActiveVehicleChanged(ASorvoVanPawn* NewVehicle);
    void HandleDamageApplied(const FVehicleDamageState& NewState, const FVehicleDamageState& Added,
                             float ImpactSpeedKmh);

protected:
    void NativeOnInitialized() override;
    void NativeDestruct() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

private:
    void RemoveLine(int32 Index);
    void KeepAboveLevelPanel(const FGeometry& MyGeometry);

    TWeakObjectPtr<UVehicleDamageComponent> DamageComponent;
    TWeakObjectPtr<UVehicleWearComponent> WearComponent;
    TArray<TSharedPtr<FMessageLogEntry>> Lines;
};
