/*
 * Holds the helpers that tell whether a world is a co-op session and which side of it this is,
 * pass the local player's requests to the host, and give money, times and player text their shared
 * forms. Requests leave through the controller component LocalLink finds; without one nothing is
 * sent. CheckCrewActionSender passes a request only on the host, and an FScopedCrewAction held
 * while it is applied keeps ShouldForwardToHost from sending it round again. Text is filtered as
 * code points between DecodeUtf8 and EncodeUtf8, and money is counted in whole units, 100 to a
 * credit.
 */
#include "Kelpmoor/Coop/KPCoop.h"

#include "Engine/Core/Utf8.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Coop/KPSessionState.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/UI/Screens/FastTravelWidget.h"
#include "Kelpmoor/UI/Screens/FleetManagementWidget.h"
#include "Kelpmoor/UI/Screens/PremiumShopWidget.h"
#include "Kelpmoor/UI/Screens/ProductionWidget.h"
#include "Kelpmoor/UI/Screens/ShowroomWidget.h"
#include "Kelpmoor/UI/Screens/TruckYardHubWidget.h"
#include "Kelpmoor/UI/Screens/TruckYardOfficeWidget.h"

#include <cmath>
#include <cstdlib>

namespace KPCoop
{
UWorld* ResolveWorld(const UObject* WorldContext)
{
    return WorldContext ? WorldContext->GetWorld() : nullptr;
}

// A streamed level gives its own name; the persistent level, or null, gives the world's package.
// The play-in-editor prefix is removed so that the name is the same in each editor instance. Empty
// without a world.
FString GetLevelPackageName(const ULevel* Level, const UWorld* World)
{
    if (!World)
    {
        return FString();
    }
    const FString Package = Level && !Level->IsPersistentLevel() ? Level->GetName() : World->GetPackageName();
    return UWorld::RemovePIEPrefix(Package);
}

bool IsCoopWorld(const UWorld* World)
{
    if (!World || !World->IsGameWorld())
    {
        return false;
    }
    const ENetMode Mode = World->GetNetMode();
    // A networked world counts by its mode alone, because a client's game state arrives only after
    // the world exists. A standalone world counts only when it has the co-op game state.
    if (Mode == NM_DedicatedServer || Mode == NM_ListenServer || Mode == NM_Client)
    {
        return true;
    }
    return World->GetGameState<AKPGameStateCoop>() != nullptr;
}

namespace
{
// ScreenClass must not be null; both callers test it first. IsChildOf also accepts the class
// itself, so subclasses of these screens count too.
bool IsFleetScreen(const UClass* ScreenClass)
{
    return ScreenClass->IsChildOf(UFleetManagementWidget::StaticClass()) ||
           ScreenClass->IsChildOf(UTruckYardOfficeWidget::StaticClass()) ||
           ScreenClass->IsChildOf(UTruckYardHubWidget::StaticClass()) ||
           ScreenClass->IsChildOf(UShowroomWidget::StaticClass());
}
} // namespace

bool IsSoloOnlyScreen(const UClass* ScreenClass)
{
    if (!ScreenClass)
    {
        return false;
    }
    return IsFleetScreen(ScreenClass) || ScreenClass->IsChildOf(UPremiumShopWidget::StaticClass()) ||
           ScreenClass->IsChildOf(UProductionWidget::StaticClass()) ||
           ScreenClass->IsChildOf(UFastTravelWidget::StaticClass());
}

FKPChatLine MakeSoloOnlyScreenNotice(const UClass* ScreenClass)
{
    FKPChatLine Line;
    Line.Kind = EKPChatKind::System;
    // Fleet screens have a crew counterpart to point to; other screens, and a null class, get the
    // general text.
    if (ScreenClass && IsFleetScreen(ScreenClass))
    {
        Line.Text = TEXT("In a session the crew shares one fleet: buy trucks and take them out on the crew screen (F6 > Fleet).");
    }
    else
    {
        Line.Text = TEXT("That's part of your solo career and isn't in co-op yet. The crew earns from deliveries, contracts and crew jobs (F6).");
    }
    return Line;
}



namespace
{
// A depth, not a flag, so that scopes can nest: when an inner one ends, 2 drops to 1 and the outer
// action still counts as being applied.
int32 GKPCoopCrewActionDepth = 0;

} // namespace

UKPCoopControllerComponent* LocalLink(const UObject* WorldContext)
{
    const UWorld* World = ResolveWorld(WorldContext);
    APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
    // On a dedicated server the first controller belongs to a remote player, so it must be tested
    // for being local. The result is null there, and also when the controller lacks the component.
    if (!Controller || !Controller->IsLocalController())
    {
        return nullptr;
    }
    return Controller->FindComponentByClass<UKPCoopControllerComponent>();
}

bool IsInCoopWorld(const UObject* WorldContext)
{
    return IsCoopWorld(ResolveWorld(WorldContext));
}

void PlacePing(const UObject* WorldContext, const FVector& Location)
{
    if (UKPCoopControllerComponent* Component = LocalLink(WorldContext))
    {
        // The quantized vector is rounded to whole units to save bandwidth, which is precise
        // enough for a ping.
        Component->ServerPlacePing(FVector_NetQuantize(Location));
    }
}

// 0 is no session, 1 the host side and 2 a client. A standalone world with the co-op game state
// gives 1, as does a dedicated or listen server.
int32 GetRole(const UObject* WorldContext)
{
    const UWorld* World = ResolveWorld(WorldContext);
    if (!World || !World->IsGameWorld())
    {
        return 0;
    }
    if (World->GetNetMode() == NM_Standalone && !World->GetGameState<AKPGameStateCoop>())
    {
        return 0;
    }
    return World->GetNetMode() == NM_Client ? 2 : 1;
}

bool IsApplyingCrewAction()
{
    return GKPCoopCrewActionDepth > 0;
}

// True on the host as well, so a host player's own action takes the same route as a client's. It
// turns false inside an FScopedCrewAction, where the action must be carried out and not forwarded
// again.
bool ShouldForwardToHost(const UObject* WorldContext)
{
    return IsCoopWorld(ResolveWorld(WorldContext)) && !IsApplyingCrewAction();
}

bool ShouldHideAmbientAI(const UObject* WorldContext)
{
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    return IsCoopWorld(ResolveWorld(WorldContext)) && Settings && Settings->bHideAmbientAI;
}

AKPGameStateCoop* GetCoopGameState(const UObject* WorldContext)
{
    const UWorld* World = ResolveWorld(WorldContext);
    return World ? World->GetGameState<AKPGameStateCoop>() : nullptr;
}

ASorvoVanPawn* GetLocalVan(const UObject* WorldContext)
{
    const UWorld* World = ResolveWorld(WorldContext);
    APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
    return Controller && Controller->IsLocalController() ? Cast<ASorvoVanPawn>(Controller->GetPawn()) : nullptr;
}

// True means only that the request was handed to the link; the host's decision is not known here.
// False means there is no link and nothing was sent.
bool ForwardCareerAction(const UObject* WorldContext, EKPCareerAction Action, int32 IntArg, FName NameArg,
                         float FloatArg)
{
    UKPCoopControllerComponent* Component = LocalLink(WorldContext);
    if (!Component)
    {
        return false;
    }
    Component->ServerCareerAction(Action, IntArg, NameArg, FloatArg);
    return true;
}

void RequestRespawn(const UObject* WorldContext)
{
    if (UKPCoopControllerComponent* Component = LocalLink(WorldContext))
    {
        Component->ServerRequestRespawn();
    }
}

// Returns false in both cases, as no upgrade is bought here; only OutMessage tells a sent request
// from a missing connection.
bool RequestUpgrade(const UObject* WorldContext, uint8 Category, int32 TierIndex, FString& OutMessage)
{
    UKPCoopControllerComponent* Component = LocalLink(WorldContext);
    if (!Component)
    {
        OutMessage = TEXT("Not connected to the session.");
        return false;
    }
    Component->ServerRequestUpgrade(Category, TierIndex);
    OutMessage = TEXT("Buying from the crew pool...");
    return false;
}

void AwardCrewIncome(const UObject* WorldContext, float Amount, const FString& Description)
{
    AKPGameModeCoop* Mode = AKPGameModeCoop::Get(WorldContext);
    UKPSessionState* Session = Mode ? Mode->GetSession() : nullptr;
    if (!Session)
    {
        return;
    }
    const int64 Units = CreditsToUnits(Amount);
    // Also drops amounts that round to nothing: 0.004 credits is 0.4 units, which rounds to 0.
    if (Units < 1)
    {
        return;
    }
    Mode->AddPoolIncome(Units);
    Mode->AddLedgerEntry(TEXT("Crew"), Description, Units, /*bMerge=*/true);
    // Comes last so that the state sent out holds both the new pool and its ledger entry.
    Mode->SyncReplicatedState();
}

// Reason doubles as the result: null passes, and otherwise it is logged and the request refused.
// The order matters, as the world and the component must be known to exist before they are used.
// The rate is asked last, so a sender who is not a player of this session never reaches
// AdmitCareerAction.
bool CheckCrewActionSender(APlayerController* Sender, const FString& What)
{
    const TCHAR* Reason = nullptr;
    UWorld* World = Sender ? Sender->GetWorld() : nullptr;
    UKPCoopControllerComponent* Component =
        Sender ? Sender->FindComponentByClass<UKPCoopControllerComponent>() : nullptr;
    if (!World || GetRole(World) != 1)
    {
        Reason = TEXT("not on the host of a session");
    }
    else if (!World->GetPlayerControllers().Contains(Sender) || !Component)
    {
        Reason = TEXT("the sender is not a player of this session");
    }
    else if (!Component->AdmitCareerAction(World->GetTimeSeconds()))
    {
        Reason = TEXT("too many actions in a second");
    }
    if (Reason)
    {
        UE_LOG(LogKelpmoor, Warning, TEXT("Refused crew request %s: %s."), *What, Reason);
        return false;
    }
    return true;
}

bool CheckCrewActionSender(APlayerController* Sender, EKPCareerAction Action)
{
    return CheckCrewActionSender(Sender, StaticEnum<EKPCareerAction>()->GetNameStringByValue(static_cast<int64>(Action)));
}

// Processing is in this list and in the running costs below, so the category alone does not tell
// which way such money went.
bool IsDeliveryIncome(uint8 Category)
{
    using ECategory = ECompanyTransactionCategory;
    const ECategory Which = static_cast<ECategory>(Category);
    return Which == ECategory::WasteSale || Which == ECategory::ContainerHaulage || Which == ECategory::Processing;
}

bool IsPoolRunningCost(uint8 Category)
{
    using ECategory = ECompanyTransactionCategory;
    const ECategory Which = static_cast<ECategory>(Category);
    return Which == ECategory::Fuel || Which == ECategory::SiteFee || Which == ECategory::Fine ||
           Which == ECategory::Processing || Which == ECategory::Repair || Which == ECategory::Recovery;
}

// Rounds halves away from zero: 0.125 credits is 12.5 units and gives 13, and -0.125 gives -13.
// Infinity and NaN give 0. The clamp must come before the cast, since converting a double outside
// the int64 range is undefined.
int64 CreditsToUnits(double Credits)
{
    if (!std::isfinite(Credits))
    {
        return 0;
    }
    const double Limit = static_cast<double>(MaxPoolUnits);
    const double V = FMath::Clamp(Credits * 100.0, -Limit, Limit);
    return static_cast<int64>(V >= 0.0 ? std::floor(V + 0.5) : -std::floor(0.5 - V));
}

// Writes units as credits with thousands commas, and cents only when there are some: 123456 gives
// "1,234.56", 500000 gives "5,000" and -50 gives "-0.50". With bShowPlus, zero reads "+0".
FString FormatUnits(int64 Units, bool bShowPlus)
{
    // Negated as unsigned, because the lowest int64 has no positive counterpart and negating it
    // would overflow.
    const uint64 Magnitude = Units < 0 ? 0ull - static_cast<uint64>(Units) : static_cast<uint64>(Units);
    const std::string Digits = std::to_string(Magnitude / 100);
    std::string Grouped;
    for (size_t Index = 0; Index < Digits.size(); ++Index)
    {
        // A comma goes in wherever the digits left are a multiple of three: in "1234" that is
        // before the "2".
        if (Index > 0 && (Digits.size() - Index) % 3 == 0)
        {
            Grouped += ',';
        }
        Grouped += Digits[Index];
    }
    if (const uint64 Cents = Magnitude % 100)
    {
        Grouped += '.';
        Grouped += static_cast<char>('0' + Cents / 10);
        Grouped += static_cast<char>('0' + Cents % 10);
    }
    const char* Sign = Units < 0 ? "-" : (bShowPlus ? "+" : "");
    return FString(Sign) + FString(Grouped);
}

// Cuts down to the largest units instead of rounding: 59.9 gives "59s", 150 gives "2m" and 3725
// gives "1h 02m". Negative, infinite and NaN input gives "0s".
FString FormatDuration(double Seconds)
{
    const long long Whole = std::isfinite(Seconds) && Seconds > 0.0 ? static_cast<long long>(Seconds) : 0;
    if (Whole >= 3600)
    {
        return FString::Printf(TEXT("%lldh %02lldm"), Whole / 3600, (Whole % 3600) / 60);
    }
    if (Whole < 60)
    {
        return FString::Printf(TEXT("%llds"), Whole);
    }
    return FString::Printf(TEXT("%lldm"), Whole / 60);
}

FString GetSpendingModeName(EKPSpendingMode Mode)
{
    switch (Mode)
    {
    case EKPSpendingMode::AnyoneOwnTruck: return TEXT("Anyone can spend on their own truck");
    case EKPSpendingMode::HostApproves: return TEXT("Host approves purchases");
    case EKPSpendingMode::SharedItemsOnly: return TEXT("Shared items only");
    }
    // Reached by numbers outside the enum, which a cast can produce.
    return TEXT("?");
}

FString GetSharedItemName(EKPSharedItem Item)
{
    switch (Item)
    {
    case EKPSharedItem::DeliveryBonus: return TEXT("Crew delivery bonus (+10%)");
    case EKPSharedItem::RecoveryCrew: return TEXT("Recovery crew (free, faster respawns)");
    case EKPSharedItem::ExtraJobBoard: return TEXT("Second crew job board");
    case EKPSharedItem::None: break;
    }
    return TEXT("?");
}

// Prices are in units, so 500000 is 5,000 credits. 0 stands for None or an unknown item, not for a
// free one.
int64 GetSharedItemPriceUnits(EKPSharedItem Item)
{
    switch (Item)
    {
    case EKPSharedItem::DeliveryBonus: return 500000;
    case EKPSharedItem::RecoveryCrew: return 200000;
    case EKPSharedItem::ExtraJobBoard: return 300000;
    case EKPSharedItem::None: break;
    }
    return 0;
}

// Code points of UTF-8 text; a byte that starts no well-formed sequence reads as U+FFFD.
TArray<uint32> DecodeUtf8(const FString& Text)
{
    TArray<uint32> Out;
    const std::string& Bytes = Text.Std();
    for (size_t Index = 0; Index < Bytes.size();)
    {
        // Only well-formed sequences are read: an overlong form, a surrogate or a stray byte is never
        // taken for the character it imitates.
        const size_t Length = FUtf8::SequenceLength(Bytes, Index);
        const unsigned char Lead = static_cast<unsigned char>(Bytes[Index]);
        if (Length == 0)
        {
            // Moves on by a single byte, so a valid character right after a broken one is still
            // read.
            Out.Add(0xFFFD);
            ++Index;
            continue;
        }
        // The lead byte keeps its payload bits and each following byte adds six. E2 82 AC starts
        // as 2, becomes 0x82 and ends as 0x20AC, the euro sign.
        uint32 Code = Length == 1 ? Lead : Length == 2 ? (Lead & 0x1F) : Length == 3 ? (Lead & 0x0F) : (Lead & 0x07);
        for (size_t Next = 1; Next < Length; ++Next) Code = (Code << 6) | (static_cast<unsigned char>(Bytes[Index + Next]) & 0x3F);
        Out.Add(Code);
        Index += Length;
    }
    return Out;
}

// The reverse of DecodeUtf8: U+00E9 becomes C3 A9. The codes are not checked, so they must be
// valid code points, as DecodeUtf8 gives.
FString EncodeUtf8(const TArray<uint32>& Codes)
{
    std::string Out;
    for (uint32 Code : Codes)
    {
        if (Code < 0x80)
        {
            Out += static_cast<char>(Code);
        }
        else if (Code < 0x800)
        {
            Out += static_cast<char>(0xC0 | (Code >> 6));
            Out += static_cast<char>(0x80 | (Code & 0x3F));
        }
        else if (Code < 0x10000)
        {
            Out += static_cast<char>(0xE0 | (Code >> 12));
            Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
            Out += static_cast<char>(0x80 | (Code & 0x3F));
        }
        else
        {
            Out += static_cast<char>(0xF0 | (Code >> 18));
            Out += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
            Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
            Out += static_cast<char>(0x80 | (Code & 0x3F));
        }
    }
    return FString(Out);
}

namespace
{
// The chat's emoji occupy the first EmojiCount codes of the private-use area that starts at
// U+E000.
bool IsEmojiGlyph(uint32 Code)
{
    return Code >= 0xE000 && Code < 0xE000u + EmojiCount;
}

bool IsDroppedCharacter(uint32 Code)
{
    if (Code < 32)
    {
        // Tab and line breaks are kept here because SanitizeText later turns them into spaces;
        // dropping them would join the words on either side.
        return Code != '\t' && Code != '\n' && Code != '\r';
    }
    // Takes out delete and the C1 controls, zero-width characters, direction marks and overrides,
    // the byte order mark, and private-use codes that are not chat emoji.
    return (Code >= 127 && Code <= 159) || (Code >= 0x200B && Code <= 0x200F) || (Code >= 0x202A && Code <= 0x202E) ||
           (Code >= 0x2060 && Code <= 0x2069) || Code == 0xFEFF || (Code >= 0xE000 && Code <= 0xF8FF && !IsEmojiGlyph(Code));
}

bool IsWhiteSpace(uint32 Code)
{
    return Code == ' ' || (Code >= '\t' && Code <= '\r') || Code == 0x85 || Code == 0xA0 || Code == 0x1680 ||
           (Code >= 0x2000 && Code <= 0x200A) || Code == 0x2028 || Code == 0x2029 || Code == 0x202F || Code == 0x205F ||
           Code == 0x3000;
}

bool IsAsciiLetter(uint32 Code)
{
    return (Code >= 'a' && Code <= 'z') || (Code >= 'A' && Code <= 'Z');
}

bool IsAsciiDigit(uint32 Code)
{
    return Code >= '0' && Code <= '9';
}

// Knows only the plain space, so it must run after other white space has been turned into it.
void TrimSpaces(TArray<uint32>& Codes)
{
    int32 Start = 0;
    while (Start < Codes.Num() && Codes[Start] == ' ') ++Start;
    int32 End = Codes.Num();
    while (End > Start && Codes[End - 1] == ' ') --End;
    TArray<uint32> Trimmed;
    for (int32 Index = Start; Index < End; ++Index) Trimmed.Add(Codes[Index]);
    Codes = MoveTemp(Trimmed);
}
} // namespace

// Works in stages whose order matters. Invisible characters go first, so that none can sit inside
// a tag or "://" and hide it from the later stages. White space becomes plain spaces before runs
// are counted, so a tab next to a space shrinks to one space.
FString SanitizeText(const FString& Text, int32 MaxChars, int32 MaxRepeats)
{
    TArray<uint32> Kept;
    for (uint32 Code : DecodeUtf8(Text))
    {
        if (!IsDroppedCharacter(Code)) Kept.Add(Code);
    }
    // Markup: "<" and a letter, "/" or "!" up to a ">" at most 64 characters on.
    TArray<uint32> Untagged;
    for (int32 Index = 0; Index < Kept.Num(); ++Index)
    {
        const uint32 Code = Kept[Index];
        // "<b>hi</b>" becomes "hi", while "1 < 2" stays because a space follows the "<". With no
        // ">" in reach the "<" is kept as ordinary text.
        if (Code == '<' && Index + 1 < Kept.Num() &&
            (IsAsciiLetter(Kept[Index + 1]) || Kept[Index + 1] == '/' || Kept[Index + 1] == '!'))
        {
            int32 Close = INDEX_NONE;
            for (int32 Look = Index + 1; Look < Kept.Num() && Look - Index <= 64; ++Look)
            {
                if (Kept[Look] == '>')
                {
                    Close = Look;
                    break;
                }
            }
            if (Close != INDEX_NONE)
            {
                // The loop's own increment then steps past the ">".
                Index = Close;
                continue;
            }
        }
        Untagged.Add(IsWhiteSpace(Code) ? ' ' : Code);
    }
    // Links: "://" becomes ": //".
    TArray<uint32> Unlinked;
    for (int32 Index = 0; Index < Untagged.Num(); ++Index)
    {
        Unlinked.Add(Untagged[Index]);
        if (Untagged[Index] == ':' && Index + 2 < Untagged.Num() && Untagged[Index + 1] == '/' && Untagged[Index + 2] == '/')
        {
            Unlinked.Add(' ');
        }
    }
    // A limit of 0 or less would drop every character, so at least one of each run is kept.
    const int32 RunLimit = FMath::Max(MaxRepeats, 1);
    TArray<uint32> Limited;
    int32 Run = 0;
    for (int32 Index = 0; Index < Unlinked.Num(); ++Index)
    {
        const uint32 Code = Unlinked[Index];
        // Compares with the last kept code, which a dropped repeat equals, so the run goes on
        // counting: with a limit of 3, "aaaaa" reaches 4 and 5, both are skipped, and "aaa"
        // remains.
        Run = !Limited.IsEmpty() && Limited.Last() == Code ? Run + 1 : 1;
        if (Run > (Code == ' ' ? 1 : RunLimit)) continue;
        Limited.Add(Code);
    }
    TrimSpaces(Limited);
    // Counts code points, not bytes, so a character is never split. The cut can end on a space,
    // hence the second trim: "ab cd" cut to 3 gives "ab". A MaxChars of 0 or less means no limit.
    if (MaxChars > 0 && Limited.Num() > MaxChars)
    {
        Limited.SetNum(MaxChars);
        TrimSpaces(Limited);
    }
    return EncodeUtf8(Limited);
}

FString SanitizeId(const FString& Text)
{
    TArray<uint32> Codes;
    for (uint32 Code : DecodeUtf8(Text.TrimStartAndEnd()))
    {
        const bool bKept = IsAsciiLetter(Code) || IsAsciiDigit(Code) || Code == '+' || Code == '-' || Code == '.' || Code == '_';
        // Replaced, not removed, so "a b/c" becomes "a_b_c". The result is plain ASCII, which
        // makes the limit of 64 codes below also a limit of 64 bytes.
        Codes.Add(bKept ? Code : '_');
        if (Codes.Num() == 64) break;
    }
    return EncodeUtf8(Codes);
}

FString SanitizeDisplayName(const FString& Text)
{
    TArray<uint32> Codes;
    // The limit of 20 applies before the characters below are taken out, so the name can end up
    // shorter.
    for (uint32 Code : DecodeUtf8(SanitizeText(Text, 20, 3)))
    {
        if (IsEmojiGlyph(Code) || Code == '#' || Code == '<' || Code == '=' || Code == '>' || Code == '?' || Code == '[' ||
            Code == ']')
            continue;
        Codes.Add(Code);
    }
    // Removing a character can bare a space, as in "# Red". A name with nothing left, such as
    // "###", becomes "Driver".
    TrimSpaces(Codes);
    return Codes.IsEmpty() ? FString(TEXT("Driver")) : EncodeUtf8(Codes);
}

FScopedCrewAction::FScopedCrewAction()
{
    ++GKPCoopCrewActionDepth;
}

FScopedCrewAction::~FScopedCrewAction()
{
    // Runs on every way out of the scope, early returns included, so the depth cannot stay raised.
    --GKPCoopCrewActionDepth;
}
// Goes through the longer length without stopping at a mismatch, so the time taken does not show
// how many leading characters agree. The length test sets the first bit because the shorter string
// is padded with zeros, and a token ending in a zero byte would otherwise match the one without
// it.
bool TokensEqual(const FString& A, const FString& B)
{
    const std::string& Left = A.Std();
    const std::string& Right = B.Std();
    unsigned Difference = Left.size() == Right.size() ? 0u : 1u;
    const size_t Length = Left.size() > Right.size() ? Left.size() : Right.size();
    for (size_t Index = 0; Index < Length; ++Index)
    {
        const unsigned char L = Index < Left.size() ? static_cast<unsigned char>(Left[Index]) : 0;
        const unsigned char R = Index < Right.size() ? static_cast<unsigned char>(Right[Index]) : 0;
        Difference |= static_cast<unsigned>(L ^ R);
    }
    return Difference == 0;
}
} // namespace KPCoop

void FKPCollectedItem::PostReplicatedAdd(const FKPCollectedItemArray& InArray)
{
    // An array without its Owner set ignores the added item, so the owner must be in place before
    // items arrive.
    if (InArray.Owner)
    {
        InArray.Owner->ApplyCollectedItem(*this);
    }
}
