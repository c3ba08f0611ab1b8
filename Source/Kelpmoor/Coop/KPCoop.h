#pragma once
// The co-op bridge: small helpers that tell gameplay code whether a crew session is running, send the
// local player's requests to the host, and the texts, names, prices and text cleaners the co-op parts share.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Object/Reflection.h"
#include "Kelpmoor/Types/CoopRecords.h"
#include "Kelpmoor/Types/VehicleType.h"

class AKPGameStateCoop;
class APlayerController;
class ASorvoVanPawn;
class UClass;
class UKPCoopControllerComponent;
class UObject;
class UWorld;

namespace KPCoop
{
// The pool never grows beyond this many units (10^15).
constexpr int64 MaxPoolUnits = 1000000000000000LL;
// Chat emojis travel as the private-use characters U+E000 + n for n below this.
constexpr int32 EmojiCount = 18;

// The world a context stands in: a game instance's world, a game-instance subsystem's game instance's
// world, else the object's own world; null when there is none.
UWorld* ResolveWorld(const UObject* WorldContext);

// A game world that runs networked (dedicated, listen or client) or has the co-op game state.
bool IsCoopWorld(const UWorld* World);
// The co-op world test on the world of the context (a game-instance subsystem's game instance).
bool IsInCoopWorld(const UObject* WorldContext);
// The fleet, truck yard, showroom, premium shop, production and fast-travel screens (and their subclasses).
bool IsSoloOnlyScreen(const UClass* ScreenClass);
// The system line that explains why a solo-only screen is not available in a session.
FKPChatLine MakeSoloOnlyScreenNotice(const UClass* ScreenClass);
// The world's first player controller's co-op component, when that controller is this machine's own.
UKPCoopControllerComponent* LocalLink(const UObject* WorldContext);
// Asks the server, through the local controller's co-op component, for a crew ping at Location.
void PlacePing(const UObject* WorldContext, const FVector& Location);

// 0 solo, 1 authority (host, dedicated server, or a standalone world with the co-op game state), 2 client.
int32 GetRole(const UObject* WorldContext);
// True while the host applies a crew member's career action.
bool IsApplyingCrewAction();
// True in a co-op world unless the host is applying a crew member's career action (the host's own actions
// travel the same way as a crew member's).
bool ShouldForwardToHost(const UObject* WorldContext);
// True in a co-op world whose co-op settings hide ambient AI.
bool ShouldHideAmbientAI(const UObject* WorldContext);
// The world's co-op game state, or null.
AKPGameStateCoop* GetCoopGameState(const UObject* WorldContext);
// The truck the world's first (local) player controller drives, or null.
ASorvoVanPawn* GetLocalVan(const UObject* WorldContext);

// Sends a career action to the host through the local controller's co-op component; false when there is
// no local controller with one.
bool ForwardCareerAction(const UObject* WorldContext, EKPCareerAction Action, int32 IntArg, FName NameArg,
                         float FloatArg);
// Asks the host to put the local player's truck back at the depot.
void RequestRespawn(const UObject* WorldContext);
// Asks the host to buy tier TierIndex of an upgrade category (an EUpgradeCategory value) for the local
// player's truck from the crew pool. Always false: the tier arrives with the host's answer. OutMessage says
// "Buying from the crew pool..." when the request went out, "Not connected to the session." otherwise.
bool RequestUpgrade(const UObject* WorldContext, uint8 Category, int32 TierIndex, FString& OutMessage);

// On the host only: the amount in units (nothing below 1) into the crew pool, capped at MaxPoolUnits, with
// a "Crew" line of the full amount in the ledger.
void AwardCrewIncome(const UObject* WorldContext, float Amount, const FString& Description);

// The host's first check of a crew member's career action: the sender is a player of this session's
// world with its co-op controller component, the host holds authority, and the sender is within its rate
// limit. A refusal is logged with the reason and What.
bool CheckCrewActionSender(APlayerController* Sender, const FString& What);
bool CheckCrewActionSender(APlayerController* Sender, EKPCareerAction Action);

// Income a crew member's machine claims from the host as delivered (a sale, haulage or processing), and
// the charges it may spend from the pool (fuel, site fees, fines, processing, repairs, recovery); by
// transaction category (an ECompanyTransactionCategory value).
bool IsDeliveryIncome(uint8 Category);
bool IsPoolRunningCost(uint8 Category);

// Money and time as text.
// Credits to units: hundredths, held to +-10^15, rounded half away from zero.
int64 CreditsToUnits(double Credits);
// "1,234,567.89" ("-" for a negative amount; "+" in front of zero or more with bShowPlus); no symbol.
FString FormatUnits(int64 Units, bool bShowPlus = false);
// "59s", "4m", "2h 05m" (whole seconds, negative taken as 0).
FString FormatDuration(double Seconds);

FString GetSpendingModeName(EKPSpendingMode Mode);
FString GetSharedItemName(EKPSharedItem Item);
int64 GetSharedItemPriceUnits(EKPSharedItem Item);

// Cleans player-typed text: drops control, bidirectional and invisible characters and private-use ones
// other than the emojis, skips markup tags, turns white space into spaces, breaks "://" links, keeps at
// most MaxRepeats equal characters (and one space) in a row, trims, and cuts to MaxChars characters
// (when above 0).
FString SanitizeText(const FString& Text, int32 MaxChars, int32 MaxRepeats);
// UTF-8 text as code points (a malformed byte gives U+FFFD) and back.
TArray<uint32> DecodeUtf8(const FString& Text);
FString EncodeUtf8(const TArray<uint32>& Codes);
// Letters, digits, "+", "-", "." and "_" kept, any other character "_", trimmed first, at most 64 characters.
FString SanitizeId(const FString& Text);
// Two secrets compared exactly, in a time that depends only on their lengths.
bool TokensEqual(const FString& A, const FString& B);
// A display name: cleaned text of at most 20 characters without emojis or "#<=>?[]"; "Driver" when empty.
FString SanitizeDisplayName(const FString& Text);

// Marks the host as applying a crew member's action for as long as it lives.
class FScopedCrewAction
{
public:
    FScopedCrewAction();
    ~FScopedCrewAction();
    FScopedCrewAction(const FScopedCrewAction&) = delete;
    FScopedCrewAction& operator=(const FScopedCrewAction&) = delete;
};
} // namespace KPCoop
