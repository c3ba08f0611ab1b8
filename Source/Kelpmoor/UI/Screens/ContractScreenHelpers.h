#pragma once
// What the contracts screen, its container removals and the destination picker share: the texts of a
// contract's objectives, of a container's contents and of a countdown, and small widgets built in a
// screen's tree (a contract's icon, a rounded progress bar, an action button and layout shorthands).
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Kelpmoor/Types/ContractRecords.h"
#include "Kelpmoor/Types/HaulageRecords.h"
#include "Kelpmoor/Types/WasteType.h"

class UCanvasPanel;
class UCommonTextBlock;
class UHorizontalBox;
class UProgressBar;
class USorvoMenuButton;
class UVerticalBox;
class UWidget;
class UWidgetTree;
struct FObjectiveFitEntry;

// One objective's progress ("3 / 10 t Green Waste"); empty for an index outside the objectives.
FString ObjectiveProgressText(const FFactoryContract& Contract, int32 Index);
// Every objective's progress, joined by ", ".
FString ObjectiveSummaryText(const FFactoryContract& Contract);
// What a container holds, heaviest load first ("5.0 t Metal, 3.2 t Glass").
FString HaulContentsText(const FContainerHaulJob& Job);
// "%02d:%02d" of the seconds rounded (halves up, never below 0); the minutes may pass 99.
FText FormatCountdown(float Seconds);
// Every entry's waste types, each once, in order of first appearance.
TArray<EWasteType> UnionWasteTypes(const TArray<FObjectiveFitEntry>& Entries);
// The colour of a contract tier (its icon's tint and its pill).
FLinearColor GetContractTierColor(EContractTier Tier);
// The tier's name in capitals: SMALL, MEDIUM, LARGE or MAJOR.
FText GetContractTierText(EContractTier Tier);
// Red below a minute, amber below five, else green.
FLinearColor GetCountdownColor(float Seconds);

UWidget* MakeContractIcon(UWidgetTree* Tree, const TArray<EWasteType>& WasteTypes, EContractTier Tier, float Size);
UProgressBar* MakeProgressBar(UWidgetTree* Tree, float Fraction, const FLinearColor& FillColor, float Thickness);
USorvoMenuButton* MakeActionButton(UWidgetTree* Tree, const FText& Label);
// A caption over an empty value text, added to the header; returns the value text.
UCommonTextBlock* MakeHeaderStat(UWidgetTree* Tree, UHorizontalBox* Header, const FText& Caption);
// A scroll box on the canvas from Left to Right (0.13 to 0.90 of the height) holding a vertical box of Name.
UVerticalBox* MakeColumn(UWidgetTree* Tree, UCanvasPanel* Canvas, float Left, float Right, FName Name);
UHorizontalBox* AddRow(UWidgetTree* Tree, UVerticalBox* Box, float TopPadding);
UCommonTextBlock* AddWrappedText(UWidgetTree* Tree, UVerticalBox* Box, const FText& Text, float FontSize,
                                 const FLinearColor& Color, float TopPadding);
