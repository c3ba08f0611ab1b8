/*
 * Runs one crew session on the host: it decides who may join, keeps members' seats, trucks and
 * purchases, checks what their games claim, and moves money through one shared pool. A login
 * passes PreLogin, InitNewPlayer and PostLogin; later requests arrive in the Handle methods, which
 * pass AdmitRequest and work on the member records in Session. SyncReplicatedState copies the
 * books to the replicated actors. A one-second timer drives expiry, inactivity, ownership and the
 * end. Session is null before InitGame and after FinishEndSession or EndPlay, while bEnded already
 * turns away logins and requests before that.
 */
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Engine/Physics/OverlapResult.h"
#include "Engine/Physics/PrimitiveComponent.h"

#include "Engine/Core/App.h"
#include "Engine/Core/UnboundedLogScope.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/PlayerState.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPCoopVehicleSyncComponent.h"
#include "Kelpmoor/Coop/KPEmoji.h"
#include "Kelpmoor/Coop/KPDedicatedServerSubsystem.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Coop/KPPlayerStateCoop.h"
#include "Kelpmoor/Coop/KPSessionBrowserSubsystem.h"
#include "Kelpmoor/Coop/KPSessionState.h"
#include "Engine/Net/NetDriver.h"
#include "Engine/Core/Utf8.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Economy/TruckUpgradeSettings.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Coop/KPNetCompatSubsystem.h"
#include "Engine/Core/Crc.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Framework/Level.h"
#include "Engine/Core/Guid.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/GameSession.h"
#include "Engine/Framework/TimerManager.h"
#include "Engine/Net/NetConnection.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/CollisionShape.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Types/CardRecords.h"
#include "Kelpmoor/Types/ContractRecords.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/WorldDelegates.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Types/CompanyRecords.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleRecoveryComponent.h"
#include "Kelpmoor/World/DayNightCycleManager.h"

#include <cmath>

KP_IMPLEMENT_CLASS(AKPGameModeCoop)

AKPGameModeCoop::AKPGameModeCoop()
{
    // The rest of the class looks for exactly these two types with GetGameState and
    // GetPlayerState. With other classes those lookups give null, and AdmitRequest would then turn
    // every request away.
    GameStateClass = AKPGameStateCoop::StaticClass();
    PlayerStateClass = AKPPlayerStateCoop::StaticClass();
    // After a map change players log in afresh rather than being carried over, so they go through
    // PreLogin and InitNewPlayer of the new game mode and its new Session.
    bUseSeamlessTravel = false;
    // A crew session never pauses.
    bPauseable = false;
}

// Only the host's world has a game mode, so this is null on a client, and null too where the world
// runs a different game mode. A non-null result means that this process hosts the crew session.
AKPGameModeCoop* AKPGameModeCoop::Get(const UObject* WorldContext)
{
    const UWorld* World = KPCoop::ResolveWorld(WorldContext);
    return World ? World->GetAuthGameMode<AKPGameModeCoop>() : nullptr;
}

// ---- Session start and end -----------------------------------------------------------------------

void AKPGameModeCoop::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
    Super::InitGame(MapName, Options, ErrorMessage);
    const UKPCoopSettings* Coop = GetDefault<UKPCoopSettings>();
    FKPSessionSettings Setup;
    // URL options carry blanks as plus signs, so these are turned back before the text is cleaned:
    // "Night+crew" becomes "Night crew".
    Setup.SessionName =
        KPCoop::SanitizeText(UGameplayStatics::ParseOption(Options, TEXT("KPSession")).Replace(TEXT("+"), TEXT(" ")), 40, 3);
    if (Setup.SessionName.IsEmpty())
    {
        Setup.SessionName = TEXT("Kelpmoor crew");
    }
    const FString Public = UGameplayStatics::ParseOption(Options, TEXT("KPPublic"));
    // Only the exact text "0" makes the session private. A missing option means public, and so
    // does any other text.
    Setup.bPublic = Public.IsEmpty() || Public != TEXT("0");
    // The bounds hold for the URL and the settings alike: KPMax=12 gives 6 seats and KPMax=1 gives
    // 2.
    Setup.MaxPlayers = FMath::Clamp(UGameplayStatics::GetIntOption(Options, TEXT("KPMax"), Coop->MaxPlayers), 2, 6);
    // The number is clamped before the cast, so a stray value in the URL ends up as the nearest of
    // the modes 0 to 2 and never as a mode that doesn't exist.
    Setup.SpendingMode = static_cast<EKPSpendingMode>(
        FMath::Clamp(UGameplayStatics::GetIntOption(Options, TEXT("KPSpend"), static_cast<int32>(Coop->DefaultSpendingMode)), 0, 2));
    Setup.bSoftPlayerCollisions = UGameplayStatics::GetIntOption(Options, TEXT("KPSoft"), Coop->bSoftPlayerCollisions ? 1 : 0) != 0;
    // Cuts a package path down to the short map name. "/Game/Maps/Harbour.Harbour" first loses
    // everything up to the last slash, then everything from the first dot, which leaves "Harbour".
    // The play-in-editor prefix stands at the front of the short name, so it is taken off last.
    FString Area = MapName;
    int32 Cut = INDEX_NONE;
    if (Area.FindLastChar('/', Cut)) Area = Area.Mid(Cut + 1);
    if (Area.FindChar('.', Cut)) Area = Area.Left(Cut);
    Setup.Area = UWorld::RemovePIEPrefix(Area);
    // The engine's session object has a player limit of its own. It gets the same number, so that
    // the two limits can't disagree about when the crew is full.
    if (GameSession)
    {
        GameSession->MaxPlayers = Setup.MaxPlayers;
    }

    Session = NewObject<UKPSessionState>(this);
    const FGuid Guid = FGuid::NewGuid();
    const uint32 Seed = FCrc::MemCrc32(&Guid, sizeof(Guid)) ^ static_cast<uint32>(FPlatformTime::Cycles64());
    const double Now = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
    Session->Setup(Setup, Now, Seed);

    // The code the host asked for, when it is one players can type; else one drawn here.
    const FString Asked = NormalizeInviteCode(UGameplayStatics::ParseOption(Options, TEXT("KPCode")));
    const FString Alphabet(UKPSessionState::InviteCodeAlphabet);
    // Judged on the normalized text: four to twelve characters, each one in the session's
    // alphabet. A single character outside it makes the whole code unusable, and a new one is
    // drawn instead of a shortened one being used.
    bool bUsable = Asked.Len() >= 4 && Asked.Len() <= 12;
    for (const char C : Asked.Std())
    {
        bUsable = bUsable && Alphabet.Contains(FString::Chr(C), ESearchCase::CaseSensitive);
    }
    FString Code = Asked;
    if (!bUsable)
    {
        uint32 State = static_cast<uint32>(FPlatformTime::Cycles64());
        Code.Empty();
        for (int32 Index = 0; Index < 6; ++Index)
        {
            Code.AppendChar(Alphabet[UKPSessionState::RandomIndex(State, Alphabet.Len())]);
        }
    }
    // A public session gets a code as well, because the owner can make it private at any time with
    // SetPrivate, and that message quotes the code stored here.
    Session->Settings.InviteCode = Code;
    UE_LOG(LogKelpmoor, Log, TEXT("Crew session \"%s\" on %s: %s, up to %d players, %s"), *Setup.SessionName, *Setup.Area,
           Setup.bPublic ? TEXT("public") : TEXT("private"), Setup.MaxPlayers, *KPCoop::GetSpendingModeName(Setup.SpendingMode));
    if (UWorld* World = GetWorld())
    {
        // Kept places, countdowns and inactivity are all looked at from this timer, so they take
        // effect up to a second after they fall due.
        World->GetTimerManager().SetTimer(TickTimer, this, &AKPGameModeCoop::TickSession, 1.0f, true, 1.0f);
    }
}

void AKPGameModeCoop::StartPlay()
{
    Super::StartPlay();
    KPCoop::FScopedCrewAction CrewAction;
    // The career subsystems belong to the game instance and outlast a single world. Whatever an
    // earlier game left in them is reset before RefreshCareerBlobs below exports their state to
    // the crew for the first time.
    if (UGameInstance* Instance = GetWorld() ? GetWorld()->GetGameInstance() : nullptr)
    {
        if (UFactoryContractSubsystem* Board = Instance->GetSubsystem<UFactoryContractSubsystem>()) Board->CoopResetState();
        if (UCardSubsystem* Cards = Instance->GetSubsystem<UCardSubsystem>()) Cards->CoopResetState();
    }
    // From here on, changes to the places only mark the list as out of date; IsNearDropOff gathers
    // it when a claim needs it. UnwatchDropOffs in EndPlay is the counterpart.
    WatchDropOffs();
    RefreshCareerBlobs();

    // A session hosted on a player's PC tells the session service it is on (a dedicated server is
    // listed by the service that started it).
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    UKPSessionBrowserSubsystem* Browser = Instance ? Instance->GetSubsystem<UKPSessionBrowserSubsystem>() : nullptr;
    // Browser can only be set when World is, so World needs no test of its own here. Without a net
    // driver the port is given as 0.
    if (Browser && Session && World->GetNetMode() == NM_ListenServer)
    {
        const UNetDriver* Driver = World->GetNetDriver();
        Browser->RegisterListenSession(Session, Driver ? Driver->GetLocalPort() : 0);
    }
}

void AKPGameModeCoop::EndPlay(EEndPlayReason::Type Reason)
{
    if (UWorld* World = GetWorld())
    {
        // Stopped first, so that no tick runs while the session is being taken apart. The registry
        // is told here whether or not EndSession ran before, since a world can also close without
        // a countdown.
        World->GetTimerManager().ClearTimer(TickTimer);
        if (UKPSessionBrowserSubsystem* Browser = World->GetGameInstance() ? World->GetGameInstance()->GetSubsystem<UKPSessionBrowserSubsystem>() : nullptr)
        {
            Browser->SendRegistryEnd();
        }
    }
    UnwatchDropOffs();
    // Calls that still arrive after this find Session null, and the member lookups then return
    // null as well, so the books are left alone.
    Session = nullptr;
    Super::EndPlay(Reason);
}

// ---- Logins ----------------------------------------------------------------------------------------

FString AKPGameModeCoop::MakeJoinRefusal(EKPJoinError Error, const FString& Message)
{
    // Builds "KPJOIN:", the error's name, a colon and the message, in that order. An empty message
    // is replaced by the error's standard text. The message may hold colons itself ("Update
    // required: ..."), so only the first two colons separate the parts.
    return FString::Printf(TEXT("KPJOIN:%s:%s"), *UKPCoopClientSubsystem::GetJoinErrorName(Error),
                           Message.IsEmpty() ? *UKPCoopClientSubsystem::GetJoinErrorText(Error).ToString() : *Message);
}

// Drops everything but letters and digits and turns the rest into capitals, so a code typed with
// blanks, dashes or small letters still matches: "k7-pm 4x" becomes "K7PM4X". The same step is
// applied to the code the host asked for and to the one a player sends.
FString AKPGameModeCoop::NormalizeInviteCode(const FString& Text)
{
    FString Code;
    for (const char C : Text.Std())
    {
        if (FChar::IsAlnum(C)) Code.AppendChar(FChar::ToUpper(C));
    }
    return Code;
}

namespace
{
// How often Key is given in URL options ("?A=1?B=2"), without regard to case.
int32 KPCountOption(const FString& Options, const TCHAR* Key)
{
    TArray<FString> Pairs;
    Options.ParseIntoArray(Pairs, TEXT("?"), true);
    int32 Count = 0;
    for (const FString& Pair : Pairs)
    {
        // Name starts as the whole option, so one without "=" still counts under its own text.
        // "?KPPid=a?kppid=b" gives 2 for KPPid.
        FString Name = Pair, Value;
        Pair.Split(TEXT("="), &Name, &Value);
        Count += Name.TrimStartAndEnd().Equals(Key, ESearchCase::IgnoreCase);
    }
    return Count;
}

// The host part of "host:port".
FString KPAddressHost(const FString& Address)
{
    // Text without a colon comes back whole. The port has to go because one machine can use a
    // different port for each connection, while bans and the invite code limits are kept per host.
    int32 Colon = INDEX_NONE;
    return Address.FindLastChar(':', Colon) ? Address.Left(Colon) : Address;
}
} // namespace

// Closes a member's old connection when a login with the same token arrives. PreLogin calls this
// before anything else: while the old controller stands, it would count against the seats, and the
// returning member would be told that they are already in the session.
void AKPGameModeCoop::GiveWayToReturningGame(const FString& Options)
{
    // A login from another build is going to be refused anyway, so it must not throw out the game
    // that is still connected.
    if (!Session || bEnded || !KPCoop::SanitizeId(UGameplayStatics::ParseOption(Options, TEXT("KPCompat")))
                                      .Equals(GetCompatId(), ESearchCase::CaseSensitive))
    {
        return;
    }
    const FKPCrewMember* Member = Session->ResolveLogin(UGameplayStatics::ParseOption(Options, TEXT("KPToken")));
    APlayerController* Old = Member && !Member->bBanned ? FindControllerByPlayerId(Member->PlayerId) : nullptr;
    // The host's own player is never closed this way, and a member who is banned or has no
    // controller gives nothing to close.
    if (!Old || Old->IsLocalController() || !GameSession)
    {
        return;
    }
    // The member's own token: a game that crashed or lost its line is back before its old connection timed
    // out. The old connection gives way, so the seat it held is the member's again (kept like any leave).
    UE_LOG(LogKelpmoor, Log, TEXT("Crew session: %s is back from another connection; the old one is closed"),
           *Member->PlayerName);
    GameSession->KickPlayer(Old, FText::FromString(TEXT("Your game joined this session again from another connection.")));
}

// Decides whether a connection may become a player; leaving ErrorMessage empty lets it in. The
// tests run in this order: session still going, same build, one well-formed id and name, ban,
// already connected, free seat, invite code. No seat is set aside here, so InitNewPlayer resolves
// the token again for itself.
void AKPGameModeCoop::PreLogin(const FString& Options, const FString& Address, const FUniqueNetIdRepl& UniqueId,
                               FString& ErrorMessage)
{
    GiveWayToReturningGame(Options);
    Super::PreLogin(Options, Address, UniqueId, ErrorMessage);
    // A member whose kept place went to a newcomer learns why the full crew has no room for it.
    const auto FullText = [this, &Options] {
        // The crew's own size, not the most any crew may have.
        const int32 Seats = Session ? Session->Settings.MaxPlayers : GetDefault<UKPCoopSettings>()->MaxPlayers;
        const FString Full = FString::Printf(TEXT("That session is full (%d of %d players)."), Seats, Seats);
        const FKPCrewMember* Known = Session ? Session->ResolveLogin(UGameplayStatics::ParseOption(Options, TEXT("KPToken"))) : nullptr;
        return Known && Known->bKeptPlaceTaken
                   ? FString::Printf(TEXT("%s The place kept for you went to another player while you were away."), *Full)
                   : Full;
    };
    // The base class has refused already. Its free text is sorted into a join error, so that the
    // player's game gets the same KPJOIN form as from the refusals below. An unknown error keeps
    // its own words, a full session gets the seat count, and the others fall back to their
    // standard text.
    if (!ErrorMessage.IsEmpty())
    {
        const EKPJoinError Error = UKPCoopClientSubsystem::ClassifyJoinFailure(ErrorMessage);
        ErrorMessage = MakeJoinRefusal(Error, Error == EKPJoinError::Unknown ? ErrorMessage
                                              : Error == EKPJoinError::SessionFull ? FullText()
                                                                                    : FString());
        return;
    }
    // Returns nothing itself, so "return Refuse(...)" sets the message and leaves PreLogin in one
    // step.
    const auto Refuse = [&ErrorMessage](EKPJoinError Error, const FString& Message = FString()) {
        ErrorMessage = MakeJoinRefusal(Error, Message);
    };
    if (!Session || bEnded)
    {
        return Refuse(EKPJoinError::SessionEnded);
    }
    const FString Compat = KPCoop::SanitizeId(UGameplayStatics::ParseOption(Options, TEXT("KPCompat")));
    const FString Ours = GetCompatId();
    // Letter case counts in build ids, unlike in player ids and names. An id that is missing or
    // cleans to nothing is refused like a wrong one and shown as "(unknown)".
    if (Compat.IsEmpty() || !Compat.Equals(Ours, ESearchCase::CaseSensitive))
    {
        return Refuse(EKPJoinError::UpdateRequired,
                      FString::Printf(TEXT("Update required: this session runs Kelpmoor build %s, your game is build %s. Update "
                                           "the game in the Farrowgate launcher, then try again."),
                                      *Ours, Compat.IsEmpty() ? TEXT("(unknown)") : *Compat));
    }
    // One id a login: a second one is refused rather than one of them guessed at.
    if (KPCountOption(Options, TEXT("KPPid")) > 1)
    {
        return Refuse(EKPJoinError::Unknown, TEXT("A log-in gives its player id once (one KPPid option)."));
    }
    const FString SentPid = UGameplayStatics::ParseOption(Options, TEXT("KPPid"));
    // Emptiness is tested on the cleaned id, so an id made only of characters that cleaning drops
    // counts as missing. The length test below looks at the id as sent, apart from blanks at its
    // ends.
    if (KPCoop::SanitizeId(SentPid).IsEmpty())
    {
        return Refuse(EKPJoinError::CompatMissing);
    }
    // The id and name rules hold for the crew id and name a game sends as well as for its log-in's own.
    if (const int32 IdLength = FUtf8::CountChars(SentPid.TrimStartAndEnd()); IdLength > UNetDriver::MaxPlayerIdLength)
    {
        return Refuse(EKPJoinError::Unknown, UNetDriver::RefuseLongId(IdLength));
    }
    if (const int32 NameLength = FUtf8::CountChars(UGameplayStatics::ParseOption(Options, TEXT("KPName")));
        NameLength > UNetDriver::MaxPlayerNameLength)
    {
        return Refuse(EKPJoinError::Unknown, UNetDriver::RefuseLongName(NameLength));
    }
    // The id a game sends is a label; the token makes a login a member that exists. A ban holds the banned
    // member (its token, and the id its game sends) from any address, and its address for newcomers only: a
    // member back with its own token gets in from there.
    const FKPCrewMember* Member = Session->ResolveLogin(UGameplayStatics::ParseOption(Options, TEXT("KPToken")));
    // The record's own flag and the list of banned ids are both asked, so either one is enough to
    // hold the ban.
    const bool bBannedMember = Member && (Member->bBanned || Session->BannedIds.Contains(Member->PlayerId));
    const bool bBannedNewcomer =
        !Member && (Session->BannedIds.Contains(KPCoop::SanitizeId(SentPid)) ||
                    Session->BannedAddresses.Contains(KPAddressHost(Address)));
    if (bBannedMember || bBannedNewcomer)
    {
        return Refuse(EKPJoinError::Banned);
    }
    // Reached when GiveWayToReturningGame left the old controller standing, as it does for the
    // host's own player.
    if (Member && FindControllerByPlayerId(Member->PlayerId))
    {
        return Refuse(EKPJoinError::Unknown,
                      TEXT("You are already in this session (another copy of the game is connected with your player id)."));
    }
    const double Now = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
    // Kept places hold seats, but the oldest gives way to a player asking in (PostLogin lets it go): only
    // connected players fill the crew, and the away owner's kept place, which never gives way (but is no
    // seat taken from the owner coming back).
    const FString KeptOwner = GetKeptOwnerPlace(Now);
    const bool bOwnerSeatHeld = !KeptOwner.IsEmpty() && !(Member && Member->PlayerId.Equals(KeptOwner, ESearchCase::IgnoreCase));
    // With 4 seats, 3 players connected and the owner away on a kept place, 3 + 1 reaches 4 and a
    // newcomer is turned away. The owner's own login counts 3 + 0 and gets in. The player asking
    // has no controller yet and so isn't in the count.
    if (CountConnectedPlayers() + (bOwnerSeatHeld ? 1 : 0) >= Session->Settings.MaxPlayers)
    {
        return Refuse(EKPJoinError::SessionFull, FullText());
    }
    // A member whose kept place is still live isn't asked for the code again. One whose place has
    // run out has to give it like a newcomer, even though the token is still known.
    const bool bReconnect = Member && Session->HasLiveReservation(Member->PlayerId, Now);
    // The host's own player logs in while its world is being made, with no code in its own options: it
    // is never asked for the code of the session it hosts.
    const bool bHostsOwnPlayer = GetWorld() && !GetWorld()->HasBegunPlay();
    if (!Session->Settings.bPublic && !bReconnect && !bHostsOwnPlayer)
    {
        if (const FString Refusal = CheckInviteCode(Options, Address, Now); !Refusal.IsEmpty())
        {
            ErrorMessage = Refusal;
        }
    }
}

// Returns an empty string for the right code and a ready KPJOIN refusal otherwise. An address that
// has to wait is turned away before its code is looked at, so giving the right code doesn't end a
// wait early.
FString AKPGameModeCoop::CheckInviteCode(const FString& Options, const FString& Address, double Now)
{
    const UKPCoopSettings* Coop = GetDefault<UKPCoopSettings>();
    const FString From = KPAddressHost(Address);
    const auto WaitRefusal = [](double Seconds) {
        // Rounded up and at least 1, so that the message never says to wait 0 s: 0.2 s reads as 1
        // s and 12.4 s as 13 s.
        const int32 Wait = FMath::Max(1, static_cast<int32>(std::ceil(Seconds)));
        return MakeJoinRefusal(EKPJoinError::WrongInviteCode,
                               FString::Printf(TEXT("Too many wrong invite codes: wait %d s, then try again."), Wait));
    };
    if (const double Wait = InviteGuesses.Knock(From, Now); Wait > 0.0)
    {
        return WaitRefusal(Wait);
    }
    {
        // What the waits held back is written even when these addresses' refusals used up their lines.
        FUnboundedLogScope Unbounded;
        // Logins turned away during a wait are only counted then and written as one line once the
        // address is let through to try again. An address the limiter doesn't remember by itself
        // goes under its overflow name.
        if (const int32 TurnedAway = InviteGuesses.TakeTurnedAway(From, Now); TurnedAway > 0)
            UE_LOG(LogKelpmoor, Log, TEXT("Crew session: %d log-ins from %s were turned away while it waited"), TurnedAway,
                   InviteGuesses.IsRemembered(From) ? *From : FKPInviteGuessLimiter::OverflowName);
        if (const int32 Forgotten = InviteGuesses.TakeForgottenTurnedAway(); Forgotten > 0)
            UE_LOG(LogKelpmoor, Log, TEXT("Crew session: %d log-ins from addresses whose wait is over were turned away while they waited"),
                   Forgotten);
    }
    const FString Code = NormalizeInviteCode(UGameplayStatics::ParseOption(Options, TEXT("KPCode")));
    // An empty code never passes, whatever the session's own code is. Returning here, before
    // NoteWrong, means that a right code costs no guess.
    if (!Code.IsEmpty() && Code.Equals(Session->Settings.InviteCode, ESearchCase::IgnoreCase))
    {
        return FString();
    }
    FKPInviteGuessLimiter::FLimits Limits;
    // The lower bounds keep a zero or negative setting from giving a limit of no guesses or a
    // window of next to no length. Only the wait may be 0, which turns the waiting off without
    // turning off the counting.
    Limits.AddressGuesses = FMath::Max(1, Coop->InviteCodeGuessesPerMinute);
    Limits.SessionGuesses = FMath::Max(1, Coop->InviteCodeSessionGuessesPerMinute);
    Limits.WindowSeconds = FMath::Max(1.f, Coop->InviteCodeGuessWindowSeconds);
    Limits.WaitSeconds = FMath::Max(0.f, Coop->InviteCodeWaitSeconds);
    const FKPInviteGuessLimiter::EWrong Wrong = InviteGuesses.NoteWrong(From, Now, Limits);
    // Once a wait or a full session, so never lost among the refusals.
    FUnboundedLogScope Unbounded;
    if (InviteGuesses.TakeSessionFullNews())
    {
        UE_LOG(LogKelpmoor, Warning,
               TEXT("Crew session: %d wrong invite codes within %.0f s from all addresses: every new wrong guess waits"),
               Limits.SessionGuesses, Limits.WindowSeconds);
    }
    if (Wrong == FKPInviteGuessLimiter::EWrong::SessionFull)
    {
        return WaitRefusal(Limits.WaitSeconds);
    }
    // The guess that starts an address's wait still gets the plain wrong-code answer below. The
    // message about waiting comes with the next login, when Knock reports the time left.
    if (Wrong == FKPInviteGuessLimiter::EWrong::WrongAddressWaits)
    {
        UE_LOG(LogKelpmoor, Warning, TEXT("Crew session: %d wrong invite codes from %s within a minute: its log-ins wait %.0f s"),
               Limits.AddressGuesses, InviteGuesses.IsRemembered(From) ? *From : FKPInviteGuessLimiter::OverflowName,
               Limits.WaitSeconds);
    }
    return MakeJoinRefusal(EKPJoinError::WrongInviteCode, FString());
}

// Turns an admitted login into a crew member: it finds or makes the member record, ends the kept
// place, settles the name and fills the player state. The base class runs first, and whatever
// error text it gives is handed back as it came.
FString AKPGameModeCoop::InitNewPlayer(APlayerController* NewPlayerController, const FUniqueNetIdRepl& UniqueId,
                                       const FString& Options, const FString& Portal)
{
    const FString Error = Super::InitNewPlayer(NewPlayerController, UniqueId, Options, Portal);
    AKPPlayerStateCoop* State = NewPlayerController ? NewPlayerController->GetPlayerState<AKPPlayerStateCoop>() : nullptr;
    if (!State || !Session)
    {
        return Error;
    }
    const double Now = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
    FString SentId = KPCoop::SanitizeId(UGameplayStatics::ParseOption(Options, TEXT("KPPid")));
    // The id becomes the key of the member record, so a login that brings none gets a fresh GUID.
    if (SentId.IsEmpty())
    {
        SentId = FGuid::NewGuid().ToString(EGuidFormats::DigitsLower);
    }
    const FString Name =
        KPCoop::SanitizeDisplayName(UGameplayStatics::ParseOption(Options, TEXT("KPName")).Replace(TEXT("+"), TEXT(" ")));
    const FString Token = UGameplayStatics::ParseOption(Options, TEXT("KPToken"));

    // Only the token leads to an existing record. For a newcomer the sent id is merely handed to
    // MakeNewMemberId, and the id that comes back is the one used from here on.
    const FKPCrewMember* Returning = Session->ResolveLogin(Token);
    const FString Id = Returning ? Returning->PlayerId : Session->MakeNewMemberId(SentId);
    const FKPReconnectSlot* Slot = Session->Reservations.Find(Id);
    // Worked out before the reservation is removed below, because Slot points into that map and
    // must not be read afterwards. A member who is known but came too late is Returning without
    // being bReconnect: the record stays, the truck does not.
    const bool bReconnect = Returning && Slot && Slot->ExpiresAt > Now && !Slot->Token.IsEmpty() &&
                            KPCoop::TokensEqual(Slot->Token, Token);
    // A login as a member ends that member's kept place, back in time or not: a place left behind would
    // still hold a seat, and its expiry would empty the connected member's truck.
    if (Returning)
    {
        Session->Reservations.Remove(Id);
    }

    // A name no other member in the crew has: "Name (2)" ... up to "(19)", used even when taken. A member
    // who is gone for good (no connection, no kept place: kicked, or back too late) holds no name, so a
    // player who comes back under a new seat takes their old name again.
    const auto IsTaken = [this, &Id, Now](const FString& Candidate) {
        for (const auto& Pair : Session->Members)
        {
            const bool bInCrew = Pair.Value.bConnected || Session->HasLiveReservation(Pair.Key, Now);
            // The member's own record is left out of the comparison, or a player coming back under
            // the same name would be given a number for clashing with themselves.
            if (bInCrew && !Pair.Key.Equals(Id, ESearchCase::IgnoreCase) &&
                Pair.Value.PlayerName.Equals(Candidate, ESearchCase::IgnoreCase))
                return true;
        }
        return false;
    };
    // Back in time, the seat comes with the name the crew knows it by (a game started again after a crash
    // may not say the same name).
    const FString Wanted = bReconnect ? Returning->PlayerName : Name;
    FString Unique = Wanted;
    // The number always goes on the wanted name, cut to 16 characters, and not on the previous
    // try, so suffixes don't pile up: "Pilot", "Pilot (2)", "Pilot (3)".
    for (int32 Suffix = 2; IsTaken(Unique); ++Suffix)
    {
        Unique = FString::Printf(TEXT("%s (%d)"), *Wanted.LeftChars(16), Suffix);
        if (Suffix == 19) break;
    }

    bool bCreated = false;
    FKPCrewMember& Member = Session->FindOrAddMember(Id, Unique, Now, bCreated);
    // TickReconnects drops the truck when a place runs out, but this login may come before its
    // next tick, and a kicked member has no reservation for it to find. Dropping it here makes
    // sure that PostLogin doesn't greet such a member as rejoined.
    if (!bCreated && !bReconnect)
    {
        Member.DropKeptTruck();
    }
    Member.LastLoginTime = Now;
    Member.bConnected = true;
    // Logout keeps no place for a member with this flag, so it has to be cleared for one who was
    // kicked and let in again.
    Member.bKicked = false;
    // A member's charges and claims are numbered by its game from 1 on each connection (a game started again
    // knows nothing of the old one's numbers): repeats are told apart within a connection, not across them.
    Member.LastSpendId = 0;
    Session->LastClaimIds.Remove(Member.PlayerId);

    // FindMemberOf reaches the member record through this id. Until it is set, the rest of the
    // class sees a controller without a member.
    State->CoopPlayerId = Member.PlayerId;
    State->CrewHandle = Member.CrewHandle;
    State->JoinOrder = Member.JoinOrder;
    State->Contribution = Member.Contribution;
    State->ConnectedAtServerTime = static_cast<float>(Now);
    State->bOwnerMuted = Member.ChatLimiter.bMuted;
    // These clocks start at the login. If they stood at 0, TickInactivity would count the whole
    // age of the world as silence or idling and could remove a newcomer at its next tick.
    State->LastActivityTime = Now;
    State->AfkGraceStartTime = Now;
    State->LastGameReportTime = Now;
    State->TruckStatus = EKPTruckStatus::Spawning;
    ChangeName(NewPlayerController, Unique, false);
    UE_LOG(LogKelpmoor, Log, TEXT("Crew session: %s is %s%s"), *Unique, *Member.PlayerId,
           bReconnect ? TEXT(" (back in the reconnect window)") : (bCreated ? TEXT(" (new)") : TEXT("")));
    return Error;
}

// Completes the arrival once the controller exists: stores the address, fills the crew's start
// time, gives the first arrival the ownership, lets kept places go if the crew has become too
// large, and sets the timer for the welcome.
void AKPGameModeCoop::PostLogin(APlayerController* NewPlayer)
{
    Super::PostLogin(NewPlayer);
    AKPPlayerStateCoop* State = NewPlayer ? NewPlayer->GetPlayerState<AKPPlayerStateCoop>() : nullptr;
    FKPCrewMember* Member = FindMemberOf(NewPlayer);
    if (!State || !Member || !Session)
    {
        return;
    }
    if (const UNetConnection* Connection = NewPlayer->GetNetConnection())
    {
        Member->Address = Connection->LowLevelGetRemoteAddress(false);
    }
    // InitNewPlayer has already dropped the truck of a member who came back too late, so a truck
    // that is still kept here means a return in time.
    const bool bRejoined = Member->HasKeptTruck();
    AKPGameStateCoop* Crew = GetCoopGameState();
    if (Crew)
    {
        // The first login fills in the start and the end; later ones find the start set and leave
        // both alone. An end time of 0 stands for a session without a time limit.
        if (Crew->SessionStartServerTime <= 0.f)
        {
            Crew->SessionStartServerTime = static_cast<float>(Session->StartTime);
            Crew->SessionEndsAtServerTime =
                Session->Clock.LifetimeSeconds > 0.0 ? static_cast<float>(Session->StartTime + Session->Clock.LifetimeSeconds) : 0.f;
        }
        Crew->Phase = EKPSessionPhase::Running;
    }
    // The first to arrive owns the session. The owner id stays filled while an absent owner's
    // place is holding it, so a later arrival finds it taken and becomes an ordinary member.
    if (!Crew || Crew->OwnerPlayerId.IsEmpty())
    {
        SetSessionOwner(Member->PlayerId, false);
    }
    State->bSessionOwner = Crew && Crew->OwnerPlayerId.Equals(State->CoopPlayerId, ESearchCase::IgnoreCase);
    const double Now = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
    Member->bConnectionLost = false;
    // A crew full of kept places makes room: the oldest kept place gives way (never the newcomer's own,
    // which its login has already taken back).
    const FString KeptOwner = GetKeptOwnerPlace(Now);
    // The newcomer is among the connected players by now. With 6 seats, 5 connected and 2 places
    // kept, 2 + 5 is over 6, so the oldest place goes and 1 + 5 fits. The search leaves out the
    // away owner's place, and the loop ends when nothing else is left to give up.
    for (FString Oldest = Session->FindOldestReservation(Now, FString(), KeptOwner);
         !Oldest.IsEmpty() && Session->CountLiveReservations(Now) + CountConnectedPlayers() > Session->Settings.MaxPlayers;
         Oldest = Session->FindOldestReservation(Now, FString(), KeptOwner))
    {
        UE_LOG(LogKelpmoor, Log, TEXT("Crew session: the place kept for %s went to %s"), *Oldest, *Member->PlayerName);
        Session->GiveUpReservation(Oldest);
    }
    // Counted after the arrival, so that the session's clock knows the crew isn't empty.
    Session->Clock.SetPlayerCount(CountConnectedPlayers(), Now);
    SyncReplicatedState();

    // The messages leave a moment later, once the player's game has its controller, player state and
    // truck: a call to an actor its game does not have yet would bring that actor along before the
    // actors it refers to.
    TWeakObjectPtr<APlayerController> Weak(NewPlayer);
    const FString Id = Member->PlayerId;
    // The truck and driver as kept, taken now: the new game's first status report may come in before the
    // welcome leaves, with a truck fresh from the yard.
    const FKPDriverState Kept = bRejoined ? Member->Driving : FKPDriverState();
    FTimerHandle Welcome;
    // The player can be gone by the time this runs. The lambda therefore holds a weak pointer to
    // the controller and the member's id, not a reference into the member map, and WelcomePlayer
    // looks both up again.
    GetWorld()->GetTimerManager().SetTimer(
        Welcome,
        FTimerDelegate::CreateWeakLambda(this, [this, Weak, Id, bRejoined, Kept] { WelcomePlayer(Weak.Get(), Id, bRejoined, Kept); }),
        ArrivalDelaySeconds, false);
}

void AKPGameModeCoop::WelcomePlayer(APlayerController* Player, const FString& PlayerId, bool bRejoined, const FKPDriverState& Kept)
{
    const FKPCrewMember* Member = FindCrewMember(PlayerId);
    // During the delay the player may have left, the session may have ended, or the controller may
    // no longer stand for this member. In each of these cases nobody is welcomed and the crew
    // hears of no arrival.
    if (!Player || !Member || !Session || bEnded || FindMemberOf(Player) != Member)
    {
        return;
    }
    if (UKPCoopControllerComponent* Link = Player->FindComponentByClass<UKPCoopControllerComponent>())
    {
        TArray<uint8> Categories;
        TArray<int32> Tiers;
        // Upgrades travel as two arrays with matching indexes: the category and the highest tier
        // bought in it. DriveCrewVehicle sends them in the same form.
        for (const auto& Pair : Member->Upgrades)
        {
            Categories.Add(Pair.Key);
            Tiers.Add(Pair.Value);
        }
        Link->ClientRestoreSession(Member->PlayerId, Member->Token, Categories, Tiers, Member->Cargo, bRejoined, Kept);
        // Looked up once more as a record that can be changed, because the note is emptied after
        // it has been told. Otherwise the next login would hear it again.
        if (FKPCrewMember* Back = FindCrewMember(PlayerId); Back && !Back->ReturnNote.IsEmpty())
        {
            Link->ClientSystemMessage(Back->ReturnNote);
            Back->ReturnNote.Empty();
        }
        if (FKPCrewMember* Back = FindCrewMember(PlayerId); Back && Back->bKeptPlaceTaken)
        {
            Back->bKeptPlaceTaken = false;
            Link->ClientSystemMessage(
                TEXT("The place kept for you went to another player while you were away: your truck went back to the depot."));
        }
        static const TCHAR* const Sentences[] = {TEXT("Anyone can spend on their own truck"), TEXT("Host approves purchases"),
                                                 TEXT("Shared items only")};
        const int32 Mode = FMath::Clamp(static_cast<int32>(Session->Settings.SpendingMode), 0, 2);
        Link->ClientSystemMessage(FString::Printf(TEXT("Welcome to %s. Everything the crew earns goes into one shared pool. %s"),
                                                  *Session->Settings.SessionName, Sentences[Mode]));
    }
    BroadcastSystemMessage(FString::Printf(TEXT("%s %s the crew (%d/%d)."), *Member->PlayerName,
                                           bRejoined ? TEXT("rejoined") : TEXT("joined"), CountConnectedPlayers(),
                                           Session->Settings.MaxPlayers));
}

void AKPGameModeCoop::Logout(AController* Exiting)
{
    // Read before Super::Logout runs: the member, the truck's place and the truck's status all
    // come from the leaving controller's player state and pawn.
    FKPCrewMember* Member = FindMemberOf(Exiting);
    if (Member && Session)
    {
        const double Now = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
        Member->bConnected = false;
        // The crew truck is free for the others at once. With CrewVehicleId cleared below, a
        // member who comes back starts in their own truck, even if their place was kept.
        for (FKPCrewVehicle& Truck : Session->CrewFleet)
        {
            if (Member->CrewVehicleId > 0 && Truck.Id == Member->CrewVehicleId) Truck.DriverPlayerId.Empty();
        }
        Member->CrewVehicleId = 0;
        FVector Location;
        // This succeeds only if there is a pawn, so GetPawn() needs no test below. For a truck
        // driven from another machine the place is the last one the host accepted.
        if (GetTruckLocation(Exiting, Location))
        {
            Member->SavedTransform = FTransform(Exiting->GetPawn()->GetActorRotation(), Location);
            Member->bHasSavedTransform = true;
        }
        // A place is kept only for a member who played (its truck was placed) and left or lost its
        // connection: not for one kicked or banned, nor for a peer the server cut off for what it sent.
        const APlayerController* Leaving = Cast<APlayerController>(Exiting);
        const UNetConnection* Connection = Leaving ? Leaving->GetNetConnection() : nullptr;
        const ENetCloseReason Closed = Connection ? Connection->CloseReason : ENetCloseReason::None;
        const AKPPlayerStateCoop* State = Exiting ? Exiting->GetPlayerState<AKPPlayerStateCoop>() : nullptr;
        // A player still at Spawning never had a truck placed, so there is nothing to keep. A
        // controller without the co-op player state counts as having played if it has a pawn.
        const bool bPlayed = Exiting && Exiting->GetPawn() && (!State || State->TruckStatus != EKPTruckStatus::Spawning);
        const bool bKept = !Member->bBanned && !Member->bKicked && !bEnded && bPlayed && Closed != ENetCloseReason::CutOff;
        Member->bConnectionLost = Closed == ENetCloseReason::Lost;
        const float Window = GetDefault<UKPCoopSettings>()->ReconnectWindowSeconds;
        if (bKept)
        {
            if (TOptional<FKPReconnectSlot> Slot = FKPReconnectSlot::MakeFor(Member->PlayerId, Member->Token, Now, Window))
            {
                // One address keeps only a few places: past them its oldest goes.
                Session->Reservations.Remove(Member->PlayerId);
                // The member's own old slot is already out and so isn't counted. If, for example,
                // an address may hold 2 places and holds 2, the older goes and this one takes its
                // room. The away owner's place is never picked, and when nothing else is left the
                // loop stops.
                while (!Member->Address.IsEmpty() &&
                       Session->CountLiveReservationsFrom(Member->Address, Now) >= MaxKeptPlacesPerAddress)
                {
                    const FString Oldest = Session->FindOldestReservation(Now, Member->Address, GetKeptOwnerPlace(Now));
                    if (Oldest.IsEmpty()) break;
                    Session->GiveUpReservation(Oldest);
                }
                Session->Reservations.Add(Member->PlayerId, *Slot);
            }
        }
        if (!bEnded)
        {
            const FString Kept =
                bKept ? FString::Printf(TEXT(" (their truck and purchases are kept for %s)"), *KPCoop::FormatDuration(Window))
                      : FString();
            BroadcastSystemMessage(FString::Printf(TEXT("%s left the session%s."), *Member->PlayerName, *Kept));
        }
    }
    Super::Logout(Exiting);
    // Has to come after the kept place was stored above, because ReassignOwner asks whether the
    // leaving owner has one. The leaving controller is handed over, here and to the count below,
    // since the world may still list it.
    ReassignOwner(Exiting);
    if (Session)
    {
        Session->Clock.SetPlayerCount(CountConnectedPlayers(Exiting), GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0);
    }
    SyncReplicatedState();
}

// ---- Trucks ----------------------------------------------------------------------------------------

UClass* AKPGameModeCoop::GetDefaultPawnClassForController(AController* InController)
{
    // A member at the wheel of a crew truck gets the class for that truck's type. If the truck or
    // its class can't be found, the default pawn is used, so the player isn't left without a
    // vehicle. DriveCrewVehicle relies on this when it restarts the player.
    const FKPCrewMember* Member = FindMemberOf(InController);
    if (Member && Member->CrewVehicleId > 0 && Session)
    {
        for (const FKPCrewVehicle& Truck : Session->CrewFleet)
        {
            if (Truck.Id != Member->CrewVehicleId) continue;
            const UTruckYardSettings* Yard = GetDefault<UTruckYardSettings>();
            const TSubclassOf<ASorvoVanPawn>* Class =
                Yard ? Yard->VehicleClassByType.Find(static_cast<EVehicleType>(Truck.VehicleType)) : nullptr;
            if (Class && Class->Get()) return Class->Get();
        }
    }
    return Super::GetDefaultPawnClassForController(InController);
}

bool AKPGameModeCoop::IsSpawnSpaceFree(const FVector& Location, const FRotator& Rotation) const
{
    const UWorld* World = GetWorld();
    if (!World)
    {
        return true;
    }
    TArray<FOverlapResult> Hits;
    // The shape takes half extents, so this is a box 9 m long, 4 m wide and 3 m high. Raised by
    // 150 cm, it has its underside at the height of Location.
    World->OverlapMultiByObjectType(Hits, Location + FVector(0.0, 0.0, 150.0), Rotation.Quaternion(),
                                    FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllObjects),
                                    FCollisionShape::MakeBox(FVector(450.0, 200.0, 150.0)));
    // Only what a truck would run into takes the space: the wide sensor spheres a truck carries (bins,
    // pumps, the yard) reach over the neighbouring places without standing on them.
    for (const FOverlapResult& Hit : Hits)
    {
        const UPrimitiveComponent* Part = Hit.GetComponent();
        // A truck on its way out (its driver's old connection just closed) leaves its place this frame.
        if (!Part || (Hit.GetActor() && Hit.GetActor()->IsActorBeingDestroyed()))
        {
            continue;
        }
        // Blocking any one of the four channels is enough to take the space. A sensor that only
        // overlaps on all of them doesn't count.
        for (const ECollisionChannel Channel : {ECC_Vehicle, ECC_Pawn, ECC_WorldDynamic, ECC_PhysicsBody})
        {
            if (Part->GetCollisionResponseToChannel(Channel) == ECR_Block)
            {
                return false;
            }
        }
    }
    return true;
}

FKPDayTally& AKPGameModeCoop::BookedDayOf(FKPCrewMember& Member) const
{
    const ADayNightCycleManager* Clock = FindDayNightCycleManager(GetWorld());
    const int32 Today = Clock ? Clock->GetDayNumber() : 1;
    // The tally starts over when something is booked on a new day, not at midnight, so a member
    // who does nothing keeps the last day's figures with its number. Book through this method, or
    // sums land on the wrong day. Without a day-night clock in the world the day stays 1.
    if (Member.Day.DayNumber != Today)
    {
        Member.Day = FKPDayTally();
        Member.Day.DayNumber = Today;
    }
    return Member.Day;
}

// Used both to choose the spawn place and, in PutBackNearKeptPlace, to tell whether that place was
// chosen. Both must go by the same height, or a truck standing at its kept place would be taken
// for a displaced one.
FTransform AKPGameModeCoop::GetKeptPlace(const FKPCrewMember& Member)
{
    // 60 cm up: a truck's own place on the road lies a little into it.
    return FTransform(Member.SavedTransform.Rotator(), Member.SavedTransform.GetLocation() + FVector(0.0, 0.0, 60.0));
}

// Tries the kept place first, then twelve slots behind the start, then the air above the start.
// With a null Member the kept place is skipped, which is how HandleRequestRespawn gets a truck
// back to the depot.
FTransform AKPGameModeCoop::ChooseSpawnTransform(const AActor* StartSpot, const FKPCrewMember* Member) const
{
    if (Member && Member->bHasSavedTransform)
    {
        const FTransform Kept = GetKeptPlace(*Member);
        if (IsSpawnSpaceFree(Kept.GetLocation(), Kept.Rotator()))
        {
            return Kept;
        }
    }
    const FTransform Start = StartSpot ? StartSpot->GetActorTransform() : FTransform::Identity;
    const FRotator Rotation = Start.Rotator();
    const FVector Right = Rotation.RotateVector(FVector(0.0, 1.0, 0.0));
    const FVector Forward = Rotation.RotateVector(FVector(1.0, 0.0, 0.0));
    const double Spacing = GetDefault<UKPCoopSettings>()->SpawnSlotSpacingCm;
    // Slots fill rows of three, in the order centre, left, right, and each row lies one spacing
    // further back. With a spacing of 1000 cm, slot 4 is the second of the second row: 550 cm to
    // the left and 1000 cm back.
    for (int32 Slot = 0; Slot < 12; ++Slot)
    {
        const double Sideways = Slot % 3 == 0 ? 0.0 : (Slot % 3 == 1 ? -0.55 * Spacing : 0.55 * Spacing);
        const double Backward = (Slot / 3) * Spacing;
        const FVector Location = Start.GetLocation() + Right * Sideways - Forward * Backward;
        if (IsSpawnSpaceFree(Location, Rotation))
        {
            return FTransform(Rotation, Location);
        }
    }
    // No slot is free, so the truck starts 3 m above the start spot rather than inside whatever
    // stands there.
    return FTransform(Rotation, Start.GetLocation() + FVector(0.0, 0.0, 300.0));
}

APawn* AKPGameModeCoop::SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot)
{
    UWorld* World = GetWorld();
    UClass* PawnClass = GetDefaultPawnClassForController(NewPlayer);
    if (!World || !PawnClass)
    {
        return nullptr;
    }
    FKPCrewMember* Member = FindMemberOf(NewPlayer);
    const FTransform Place = ChooseSpawnTransform(StartSpot, Member);
    FActorSpawnParameters Params;
    Params.Instigator = GetInstigator();
    // The engine may shift the truck to avoid an overlap but spawns it in any case, so a tight
    // place doesn't leave the player without a truck.
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
    APawn* Pawn = World->SpawnActor<APawn>(PawnClass, Place.GetLocation(), Place.Rotator(), Params);
    // Only a member who has left a truck somewhere can be missing it there; for the others the
    // slot near the start is the place meant.
    if (Pawn && Member && Member->bHasSavedTransform)
    {
        PutBackNearKeptPlace(Cast<ASorvoVanPawn>(Pawn), *Member, Place);
    }
    return Pawn;
}

void AKPGameModeCoop::PutBackNearKeptPlace(ASorvoVanPawn* Van, FKPCrewMember& Member, const FTransform& Placed)
{
    const FTransform Kept = GetKeptPlace(Member);
    // WelcomePlayer tells this note to the player. One left from an earlier return is cleared
    // first, so that it can't be told for this one.
    Member.ReturnNote.Empty();
    // Within 1 cm of the kept place on each axis means that ChooseSpawnTransform found it free.
    // Anything else is a slot by the depot, and the search below tries to bring the truck closer
    // to where it was left.
    if (Placed.GetLocation().Equals(Kept.GetLocation(), 1.0))
    {
        UE_LOG(LogKelpmoor, Log, TEXT("Crew session: %s's truck is back at its kept place"), *Member.PlayerName);
        return;
    }
    // The truck stood against something (a wall, a post, another truck): the recovery's search finds the
    // nearest spot where it stands clear, on the ground, facing the way it did.
    UVehicleRecoveryComponent* Recovery = Van ? Van->GetRecoveryComponent() : nullptr;
    // The search and the distance start from the place as it was saved, without the 60 cm that
    // GetKeptPlace adds for the spawn.
    const FVector Left = Member.SavedTransform.GetLocation();
    FTransform Spot;
    if (Recovery && Recovery->FindClearSpotNear(Left, Member.SavedTransform.Rotator().Vector(), Spot))
    {
        Recovery->TeleportVehicle(Spot);
        // Level distance in metres; a difference in height isn't counted. 250 cm to the side gives
        // 2.5, while 80 cm straight up gives 0 and so passes as the old place.
        const double Metres = FVector::Dist2D(Spot.GetLocation(), Left) / 100.0;
        // The clear spot is the place itself (what stood in the way was the ground it lies on): the truck is
        // back where it was left, and that is all there is to say.
        if (Metres < 1.0)
        {
            UE_LOG(LogKelpmoor, Log, TEXT("Crew session: %s's truck is back at its kept place (%.0f cm off)"), *Member.PlayerName,
                   Metres * 100.0);
            return;
        }
        Member.ReturnNote = FString::Printf(TEXT("Your truck stood against something where you left it: it is back on the nearest "
                                                 "clear spot, %.0f m from there."),
                                            Metres);
        UE_LOG(LogKelpmoor, Log, TEXT("Crew session: %s's truck is back on the nearest clear spot, %.1f m from its kept place"),
               *Member.PlayerName, Metres);
        return;
    }
    // Without a recovery component or a clear spot the truck stays where it was spawned, and the
    // note says why.
    Member.ReturnNote = TEXT("Your truck couldn't be put back where you left it (nothing near that place is clear): it is at the "
                             "depot.");
    UE_LOG(LogKelpmoor, Log, TEXT("Crew session: %s's truck is at the depot: no clear spot near its kept place"), *Member.PlayerName);
}

void AKPGameModeCoop::FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation)
{
    Super::FinishRestartPlayer(NewPlayer, StartRotation);
    ASorvoVanPawn* Van = NewPlayer ? Cast<ASorvoVanPawn>(NewPlayer->GetPawn()) : nullptr;
    // The host's side of the truck sync is set only after a delay, through a weak pointer, because
    // the truck can be destroyed in the meantime, for instance by a quick change of trucks.
    if (Van && Van->CoopSync && GetWorld())
    {
        // The accepted state starts where the truck stands; told once the player's game has the truck and
        // knows it drives it.
        TWeakObjectPtr<ASorvoVanPawn> Weak(Van);
        FTimerHandle Place;
        GetWorld()->GetTimerManager().SetTimer(Place, FTimerDelegate::CreateWeakLambda(this, [Weak] {
                                                   ASorvoVanPawn* Truck = Weak.Get();
                                                   if (Truck && Truck->CoopSync)
                                                       Truck->CoopSync->ServerTeleport(Truck->GetActorLocation(), Truck->GetActorRotation());
                                               }),
                                               ArrivalDelaySeconds, false);
    }
    if (AKPPlayerStateCoop* State = NewPlayer ? NewPlayer->GetPlayerState<AKPPlayerStateCoop>() : nullptr)
    {
        // Ends the Spawning status that InitNewPlayer set. Only from here on does Logout keep a
        // place for this player.
        State->TruckStatus = EKPTruckStatus::Driving;
    }
}

// For a truck driven from another machine this is the last state the host accepted, and the range
// checks on claims are made against it. The host's own truck, and one with no accepted state yet,
// give the actor's location. Without a pawn the result is false and a zero vector.
bool AKPGameModeCoop::GetTruckLocation(const AController* Controller, FVector& OutLocation) const
{
    const APawn* Pawn = Controller ? Controller->GetPawn() : nullptr;
    OutLocation = FVector(0.0, 0.0, 0.0);
    if (!Pawn)
    {
        return false;
    }
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Pawn);
    if (Van && Van->CoopSync && !Pawn->IsLocallyControlled() && Van->CoopSync->HasAcceptedState())
    {
        OutLocation = Van->CoopSync->GetLastAccepted().Location;
        return true;
    }
    OutLocation = Pawn->GetActorLocation();
    return true;
}

// ---- Helpers ---------------------------------------------------------------------------------------

FKPCrewMember* AKPGameModeCoop::FindCrewMember(const FString& Id) const
{
    return Session ? Session->FindMember(Id) : nullptr;
}

FKPCrewMember* AKPGameModeCoop::FindMemberOf(const AController* Controller) const
{
    // Null for a controller without the co-op player state, for one that has no id yet, and once
    // Session is gone. The request handlers depend on this to stop early.
    const AKPPlayerStateCoop* State = Controller ? Controller->GetPlayerState<AKPPlayerStateCoop>() : nullptr;
    return State && !State->CoopPlayerId.IsEmpty() ? FindCrewMember(State->CoopPlayerId) : nullptr;
}

AKPGameStateCoop* AKPGameModeCoop::GetCoopGameState() const
{
    return GetWorld() ? GetWorld()->GetGameState<AKPGameStateCoop>() : nullptr;
}

APlayerController* AKPGameModeCoop::FindControllerByPlayerId(const FString& Id) const
{
    const UWorld* World = GetWorld();
    // An empty id finds nobody. Without this test it would match a player state that hasn't been
    // given its id yet.
    if (!World || Id.IsEmpty())
    {
        return nullptr;
    }
    for (APlayerController* Controller : World->GetPlayerControllers())
    {
        const AKPPlayerStateCoop* State = Controller ? Controller->GetPlayerState<AKPPlayerStateCoop>() : nullptr;
        if (State && State->CoopPlayerId.Equals(Id, ESearchCase::IgnoreCase)) return Controller;
    }
    return nullptr;
}

bool AKPGameModeCoop::IsSessionOwner(const AController* Controller) const
{
    const AKPGameStateCoop* Crew = GetCoopGameState();
    const AKPPlayerStateCoop* State = Controller ? Controller->GetPlayerState<AKPPlayerStateCoop>() : nullptr;
    return Crew && State && Crew->OwnerPlayerId.Equals(State->CoopPlayerId, ESearchCase::IgnoreCase);
}

int32 AKPGameModeCoop::CountConnectedPlayers(const AController* Leaving) const
{
    const UWorld* World = GetWorld();
    int32 Count = 0;
    if (!World)
    {
        return 0;
    }
    for (const APlayerController* Controller : World->GetPlayerControllers())
    {
        // Leaving is left out because during a logout the world can still list that controller.
        // Bots hold no seat.
        if (!Controller || Controller == Leaving || !Controller->PlayerState || Controller->PlayerState->IsABot()) continue;
        // A controller that is neither local nor connected belongs to a player whose line is
        // already gone, so it takes no seat from anyone.
        if (Controller->IsLocalController() || Controller->GetNetConnection()) ++Count;
    }
    return Count;
}

void AKPGameModeCoop::BroadcastSystemMessage(const FString& Text)
{
    const UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    for (APlayerController* Controller : World->GetPlayerControllers())
    {
        if (UKPCoopControllerComponent* Link = Controller ? Controller->FindComponentByClass<UKPCoopControllerComponent>() : nullptr)
            Link->ClientSystemMessage(Text);
    }
}

void AKPGameModeCoop::RemovePlayer(APlayerController* Controller, EKPJoinError Error, const FString& Message)
{
    UKPCoopControllerComponent* Link = Controller ? Controller->FindComponentByClass<UKPCoopControllerComponent>() : nullptr;
    if (!Link)
    {
        return;
    }
    Link->ClientLeaving(Error, Message);
    UWorld* World = GetWorld();
    // The host's own player is told the reason but not kicked, as there is no connection to close.
    if (Controller->IsLocalController() || !World)
    {
        return;
    }
    // The player learns why before the connection closes.
    TWeakObjectPtr<APlayerController> Weak(Controller);
    const FString Reason = Message.IsEmpty() ? UKPCoopClientSubsystem::GetJoinErrorName(Error) : Message;
    FTimerHandle Kick;
    // The half second gives the message time to arrive. The pointer is weak because the player can
    // leave during it, and then there is nothing left to kick.
    World->GetTimerManager().SetTimer(Kick, FTimerDelegate::CreateWeakLambda(this, [this, Weak, Reason] {
                                          APlayerController* Player = Weak.Get();
                                          if (Player && GameSession) GameSession->KickPlayer(Player, Reason);
                                      }),
                                      0.5f, false);
}

void AKPGameModeCoop::SetSessionOwner(const FString& PlayerId, bool bAnnounce)
{
    AKPGameStateCoop* Crew = GetCoopGameState();
    if (!Crew)
    {
        return;
    }
    Crew->OwnerPlayerId = PlayerId;
    // One pass sets the new owner's flag and clears the others, so an old owner's flag can't stay
    // behind. An empty id clears them all and leaves the session without an owner.
    for (APlayerState* Player : Crew->PlayerArray)
    {
        if (AKPPlayerStateCoop* State = Cast<AKPPlayerStateCoop>(Player))
            State->bSessionOwner = !PlayerId.IsEmpty() && State->CoopPlayerId.Equals(PlayerId, ESearchCase::IgnoreCase);
    }
    const FKPCrewMember* Member = FindCrewMember(PlayerId);
    if (bAnnounce && Member)
    {
        BroadcastSystemMessage(FString::Printf(TEXT("%s is now the session owner."), *Member->PlayerName));
    }
}

// Hands the session to the connected player who joined first, unless the owner is still here or is
// away on a kept place. Logout calls it with the controller that leaves, TickOwnership with null
// once an absent owner's place has run out.
void AKPGameModeCoop::ReassignOwner(const AController* Leaving)
{
    AKPGameStateCoop* Crew = GetCoopGameState();
    if (!Crew)
    {
        return;
    }
    const AKPPlayerStateCoop* Leaver = Leaving ? Leaving->GetPlayerState<AKPPlayerStateCoop>() : nullptr;
    const FString Owner = Crew->OwnerPlayerId;
    const bool bLeaverOwns = Leaver && !Owner.IsEmpty() && Owner.Equals(Leaver->CoopPlayerId, ESearchCase::IgnoreCase);
    const double Now = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
    // The owner's kept place holds the session for the owner: no one can take it by arriving first.
    const bool bOwnerPlaceKept = !Owner.IsEmpty() && Session && Session->HasLiveReservation(Owner, Now);
    const bool bOwnerHere = !Owner.IsEmpty() && !bLeaverOwns && FindControllerByPlayerId(Owner);
    // An owner who leaves while others are connected passes the session on at once, kept place or
    // not. The kept place protects an owner who is already away when somebody else leaves.
    if (bOwnerHere || (!bLeaverOwns && bOwnerPlaceKept))
    {
        return;
    }
    const AKPPlayerStateCoop* Next = nullptr;
    for (APlayerState* Player : Crew->PlayerArray)
    {
        const AKPPlayerStateCoop* State = Cast<AKPPlayerStateCoop>(Player);
        // The leaver's player state can still be in the array at this point, as can states that
        // are being destroyed; neither may inherit the session.
        if (!State || State == Leaver || State->IsActorBeingDestroyed()) continue;
        if (!Next || State->JoinOrder < Next->JoinOrder) Next = State;
    }
    // Nobody else is here, so the id stays with the absent owner until their place runs out.
    if (!Next && bOwnerPlaceKept)
    {
        if (bLeaverOwns)
            UE_LOG(LogKelpmoor, Log, TEXT("Crew session: the session stays with its owner %s while their place is kept"), *Owner);
        return;
    }
    // With nobody to take over, the id is emptied without a message, and the next player to log in
    // becomes the owner in PostLogin.
    SetSessionOwner(Next ? Next->CoopPlayerId : FString(), Next != nullptr);
}

void AKPGameModeCoop::TickOwnership(double Now)
{
    const AKPGameStateCoop* Crew = GetCoopGameState();
    if (!Crew || !Session || Crew->OwnerPlayerId.IsEmpty() || FindControllerByPlayerId(Crew->OwnerPlayerId) ||
        Session->HasLiveReservation(Crew->OwnerPlayerId, Now))
    {
        return;
    }
    // Reached when the owner is neither connected nor holding a live place. If nobody else is
    // connected, ReassignOwner empties the id, so the test above stops this line from being
    // written again each second.
    UE_LOG(LogKelpmoor, Log, TEXT("Crew session: the owner %s did not come back in time; ownership passes on"), *Crew->OwnerPlayerId);
    ReassignOwner(nullptr);
}

// Gives the owner's id while the owner is away on a live kept place, and an empty string
// otherwise. The login checks use it to hold that seat, and the searches for the oldest place use
// it as the one to leave out.
FString AKPGameModeCoop::GetKeptOwnerPlace(double Now) const
{
    const AKPGameStateCoop* Crew = GetCoopGameState();
    if (!Crew || !Session || Crew->OwnerPlayerId.IsEmpty() || FindControllerByPlayerId(Crew->OwnerPlayerId) ||
        !Session->HasLiveReservation(Crew->OwnerPlayerId, Now))
    {
        return FString();
    }
    return Crew->OwnerPlayerId;
}

// Falls back to the player's name and then to the controller's name, so a caller gets a key even
// for a player without a crew id. SettleStandingTrucks files its trucks under it.
FString AKPGameModeCoop::GetCoopPlayerId(const AController* Controller)
{
    const APlayerState* State = Controller ? Controller->GetPlayerState<APlayerState>() : nullptr;
    const AKPPlayerStateCoop* Coop = Cast<AKPPlayerStateCoop>(State);
    if (Coop && !Coop->CoopPlayerId.IsEmpty())
    {
        return Coop->CoopPlayerId;
    }
    return State ? State->GetPlayerName() : (Controller ? Controller->GetName() : FString());
}

// ---- The session's pool and ledger ------------------------------------------------------------------

int64 AKPGameModeCoop::AddPoolIncome(int64 Units)
{
    if (!Session || Units <= 0)
    {
        return 0;
    }
    // The pool stops at KPCoop::MaxPoolUnits and the excess is dropped. With 30 units of room, an
    // income of 100 adds 30 to the pool and to the total earned, and 30 is returned.
    const int64 Added = FMath::Min(Units, FMath::Max<int64>(KPCoop::MaxPoolUnits - Session->PoolUnits, 0));
    Session->PoolUnits += Added;
    Session->TotalEarnedUnits += Added;
    return Added;
}

int64 AKPGameModeCoop::TakeFromPool(int64 Units)
{
    if (!Session || Units <= 0)
    {
        return 0;
    }
    // Takes what is there and no more: asked for 500 with 320 in the pool, it takes and returns
    // 320. Code that sells at a fixed price must therefore check the balance first; code that
    // charges costs has to book the returned sum and not the one it asked for.
    const int64 Taken = FMath::Min(Units, FMath::Max<int64>(Session->PoolUnits, 0));
    Session->PoolUnits -= Taken;
    Session->TotalSpentUnits += Taken;
    return Taken;
}

// Call this after the pool has changed, because the entry records the present pool as the balance
// after it. With bMerge, a repeat of the last entry is added to it instead of filling the ledger
// with equal lines.
void AKPGameModeCoop::AddLedgerEntry(const FString& PlayerName, const FString& What, int64 AmountUnits, bool bMerge)
{
    if (!Session)
    {
        return;
    }
    const UWorld* World = GetWorld();
    const float Now = static_cast<float>((World ? World->GetTimeSeconds() : 0.0) - Session->StartTime);
    TArray<FKPLedgerEntry>& Entries = Session->Ledger.Entries;
    if (bMerge && !Entries.IsEmpty())
    {
        FKPLedgerEntry& Last = Entries.Last();
        const bool bSameSign = (Last.AmountUnits >= 1) == (AmountUnits >= 1);
        // Name, text, sign and time must all fit, and only the last entry is looked at, so any
        // other booking in between starts a new line. A merge moves the entry's time on: three
        // deliveries of 40 units, 6 s apart, become one entry of 120 although 12 s lie between the
        // first and the last.
        if (Last.PlayerName.Equals(PlayerName, ESearchCase::IgnoreCase) &&
            Last.What.Equals(What.LeftChars(FKPLedger::MaxDescriptionChars), ESearchCase::IgnoreCase) && bSameSign &&
            Now - Last.SessionSeconds < 10.f)
        {
            Last.AmountUnits += AmountUnits;
            Last.BalanceAfterUnits = Session->PoolUnits;
            Last.SessionSeconds = Now;
            return;
        }
    }
    Session->Ledger.Append(Now, PlayerName, What, AmountUnits, Session->PoolUnits);
    UE_LOG(LogKelpmoor, Log, TEXT("Crew ledger: %s %s %s (pool %s)"), *PlayerName, *KPCoop::FormatUnits(AmountUnits, true),
           *Session->Ledger.Entries.Last().What, *KPCoop::FormatUnits(Session->PoolUnits));
}

// The players' games see the copy made here, not Session itself. Code that changes the pool, the
// ledger, the settings or a member's share has to call this afterwards, or they go on showing the
// old state.
void AKPGameModeCoop::SyncReplicatedState()
{
    AKPGameStateCoop* State = GetWorld() ? GetWorld()->GetGameState<AKPGameStateCoop>() : nullptr;
    if (!State || !Session)
    {
        return;
    }
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    State->CopyFromSession(*Session, Settings->LedgerReplicatedTail, Settings->IncomeFeedLines);
    // Each player's share of the books, on their player state.
    for (APlayerState* Player : State->PlayerArray)
    {
        AKPPlayerStateCoop* Coop = Cast<AKPPlayerStateCoop>(Player);
        // A player state without an id, or whose member can't be found, is left as it is.
        if (const FKPCrewMember* Member = Coop && !Coop->CoopPlayerId.IsEmpty() ? Session->FindMember(Coop->CoopPlayerId) : nullptr)
        {
            Coop->Contribution = Member->Contribution;
            Coop->DayBooks = Member->Day;
        }
    }
}

// ---- Requests ----------------------------------------------------------------------------------------

bool AKPGameModeCoop::AdmitRequest(const APlayerController* Controller) const
{
    const UWorld* World = GetWorld();
    if (!Session || bEnded || !World || !Controller || Controller->GetWorld() != World)
    {
        return false;
    }
    return World->GetPlayerControllers().Contains(const_cast<APlayerController*>(Controller)) &&
           Controller->GetPlayerState<AKPPlayerStateCoop>() &&
           Controller->FindComponentByClass<UKPCoopControllerComponent>();
}

void AKPGameModeCoop::NoteUntakenRequest(const TCHAR* What)
{
    // One line for each kind of request and game mode, so a game that keeps asking doesn't fill
    // the log.
    if (!UntakenRequestsLogged.Contains(What))
    {
        UntakenRequestsLogged.Add(What);
        UE_LOG(LogKelpmoor, Log, TEXT("This host does not take %s requests yet; they are dropped."), What);
    }
}

void AKPGameModeCoop::HandleBuySharedItem(APlayerController* Controller, EKPSharedItem Item)
{
    FKPCrewMember* Member = FindMemberOf(Controller);
    if (!AdmitRequest(Controller) || !Member)
    {
        return;
    }
    UKPCoopControllerComponent* Link = Controller->FindComponentByClass<UKPCoopControllerComponent>();
    const int64 Price = KPCoop::GetSharedItemPriceUnits(Item);
    if (Price <= 0)
    {
        NoteSuspicious(Controller, FString::Printf(TEXT("shared item %d is not for sale"), static_cast<int32>(Item)));
    }
    // A price of 0 or less marks an item that isn't sold, and asking for it is noted above. Asking
    // for an item the crew owns is ordinary, as two members can press the button at nearly the
    // same time, so it only gets the message.
    if (Price <= 0 || Session->OwnedSharedItems.Contains(Item))
    {
        Link->ClientSystemMessage(TEXT("The crew already has that (or it isn't for sale)."));
        return;
    }
    // Tested before TakeFromPool, which would otherwise take whatever is left and hand over the
    // item at less than its price.
    if (Session->PoolUnits < Price)
    {
        Link->ClientSystemMessage(FString::Printf(TEXT("Not enough in the crew pool (needs %s)."), *KPCoop::FormatUnits(Price)));
        return;
    }
    TakeFromPool(Price);
    Session->OwnedSharedItems.Add(Item);
    Member->Contribution.SpentUnits += Price;
    const FString Name = KPCoop::GetSharedItemName(Item);
    AddLedgerEntry(Member->PlayerName, FString::Printf(TEXT("bought %s"), *Name), -Price, /*bMerge=*/false);
    // The new board gets its jobs right away. Otherwise the crew would have to wait until a
    // running job is completed and PayCompletedCrewJobs refills them.
    if (Item == EKPSharedItem::ExtraJobBoard)
    {
        RefillCrewJobsNow();
    }
    BroadcastSystemMessage(
        FString::Printf(TEXT("%s bought %s for the crew: -%s"), *Member->PlayerName, *Name, *KPCoop::FormatUnits(Price)));
    SyncReplicatedState();
}

// The contract board and the card subsystem decide for themselves whether an action is possible.
// This method limits what reaches them and tells the crew, or only the sender, how it went.
void AKPGameModeCoop::HandleCareerAction(APlayerController* Controller, EKPCareerAction Action, int32 IntArg, FName NameArg,
                                         float FloatArg)
{
    FKPCrewMember* Member = FindMemberOf(Controller);
    UGameInstance* Instance = GetWorld() ? GetWorld()->GetGameInstance() : nullptr;
    if (!AdmitRequest(Controller) || !Member || !Instance)
    {
        return;
    }
    // The career subsystems act here rather than forward the action again.
    KPCoop::FScopedCrewAction Applying;
    UKPCoopControllerComponent* Link = Controller->FindComponentByClass<UKPCoopControllerComponent>();
    UFactoryContractSubsystem* Board = Instance->GetSubsystem<UFactoryContractSubsystem>();
    UCardSubsystem* Cards = Instance->GetSubsystem<UCardSubsystem>();
    const FString& Name = Member->PlayerName;
    switch (Action)
    {
    case EKPCareerAction::AcceptContract:
        if (Board && Board->HostApplyCrewAction(Controller, Action, IntArg, NameArg, FloatArg))
        {
            FString Contract;
            // Looked up after the board has accepted, when the contract is among the active ones.
            // If it isn't found, the name stays empty.
            for (const FFactoryContract& Active : Board->GetActiveContracts())
            {
                if (Active.ContractId == IntArg) Contract = Active.ContractName;
            }
            BroadcastSystemMessage(FString::Printf(TEXT("%s took the contract %s for the crew."), *Name, *Contract));
        }
        else
        {
            Link->ClientSystemMessage(
                TEXT("That contract can't be taken (gone, or the crew is at its limit of active contracts)."));
        }
        break;
    case EKPCareerAction::AbandonContract:
        if (Board && Board->HostApplyCrewAction(Controller, Action, IntArg, NameArg, FloatArg))
        {
            BroadcastSystemMessage(FString::Printf(TEXT("%s abandoned a crew contract."), *Name));
        }
        break;
    case EKPCareerAction::DeliverToContracts: {
        // At most MaxContractTonsPerMinute a member in each window; the excess is dropped and counted.
        const double Now = GetWorld()->GetTimeSeconds();
        if (Now - Member->ContractWindowStart > ContractWindowSeconds)
        {
            Member->ContractWindowStart = Now;
            Member->ContractWindowTons = 0.f;
        }
        const float Limit = GetDefault<UKPCoopSettings>()->MaxContractTonsPerMinute;
        const float Asked = std::isfinite(FloatArg) ? FloatArg : 0.f;
        // With a limit of 30 t and 25 t already used in the window, a delivery of 8 t goes through
        // as 5 t, and the next one in the same window as 0. A number that isn't finite has been
        // turned into 0 above.
        const float Allowed = FMath::Max(FMath::Min(Asked, Limit - Member->ContractWindowTons), 0.f);
        // The small margin keeps a rounding difference between two floats from being noted as an
        // attempt to go over the limit.
        if (Allowed < FloatArg - 0.0001f)
        {
            NoteSuspicious(Controller, FString::Printf(TEXT("contract delivery of %.2f t over the %.0f t/min limit"), FloatArg, Limit));
        }
        if (Board && Allowed > 0.f)
        {
            // The tons count against the window once they are passed on, whatever the board then
            // does with them.
            Member->ContractWindowTons += Allowed;
            Board->HostApplyCrewAction(Controller, Action, IntArg, NameArg, Allowed);
        }
        break;
    }
    case EKPCareerAction::PlayCard:
        if (Cards && Cards->HostApplyCrewAction(Controller, Action, IntArg, NameArg))
        {
            BroadcastSystemMessage(FString::Printf(TEXT("%s played a card for the crew."), *Name));
        }
        else
        {
            Link->ClientSystemMessage(
                TEXT("That card can't be played now (all card slots are full, or it can't be used in a session)."));
        }
        break;
    case EKPCareerAction::ConsumeCardUses:
        if (Cards && IntArg >= 0 && IntArg <= 63) Cards->HostApplyCrewAction(Controller, Action, IntArg, NameArg);
        break;
    case EKPCareerAction::ConsumeCollectionCharge:
        if (Cards) Cards->HostApplyCrewAction(Controller, Action, IntArg, NameArg);
        break;
    case EKPCareerAction::BuyCrewVehicle:
        // The type is clamped before it is cast to a byte, so 260 becomes 255 and doesn't wrap
        // round to type 4.
        if (KPCoop::CheckCrewActionSender(Controller, Action))
            BuyCrewVehicle(Controller, *Member, static_cast<uint8>(FMath::Clamp(IntArg, 0, 255)));
        break;
    case EKPCareerAction::DriveCrewVehicle:
        if (KPCoop::CheckCrewActionSender(Controller, Action)) DriveCrewVehicle(Controller, *Member, IntArg);
        break;
    default:
        NoteSuspicious(Controller, FString::Printf(TEXT("unknown career action %d"), static_cast<int32>(Action)));
        break;
    }
    // Done after an action that was refused as well. PutCareerBlob leaves a blob alone when its
    // checksum is the same, so a refusal sends nothing new.
    RefreshCareerBlobs();
}

// Decides how much of a collected load the host credits. If the host has the item itself, that
// copy bounds the claim; if not, the distance and a weight limit per window do. The accepted value
// goes into the member's ValidatedUnits, and HandleClaimIncome later pays out of those.
bool AKPGameModeCoop::HandleClaimCollection(APlayerController* Controller, const FString& ItemKey, bool bStableItem,
                                            bool bOneShot, uint8 WasteType, float WeightKg, float SellValue, float Fraction,
                                            const FVector_NetQuantize& ItemLocation)
{
    FKPCrewMember* Member = FindMemberOf(Controller);
    if (!AdmitRequest(Controller) || !Member)
    {
        return false;
    }
    UKPCoopControllerComponent* Link = Controller->FindComponentByClass<UKPCoopControllerComponent>();
    UWorld* World = GetWorld();
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    const double Now = World->GetTimeSeconds();
    // A refusal names the claimed numbers, so that the member's game takes that load back off its truck.
    const auto Refuse = [&](const FString& Reason, bool bSuspicious) {
        if (bSuspicious)
            NoteSuspicious(Controller, FString::Printf(TEXT("collection claim of %s refused (%s)"), *ItemKey, *Reason));
        else
            UE_LOG(LogKelpmoor, Log, TEXT("Collection claim of %s by %s refused: %s"), *ItemKey, *Member->PlayerId, *Reason);
        Session->ClaimsRefused += 1;
        Link->ClientCollectionResult(ItemKey, false, WasteType, WeightKg, SellValue, Reason);
        return false;
    };
    // Values that aren't finite have to go before any arithmetic: comparisons with NaN are false,
    // so one could pass the tests below, and once added to a total it would never leave it.
    if (!std::isfinite(WeightKg) || !std::isfinite(SellValue) || WeightKg < 0.f || SellValue < 0.f || WeightKg > MaxClaimKg)
    {
        return Refuse(TEXT("invalid"), true);
    }
    // Where the host has the truck, whatever the claim says.
    FVector Truck;
    if (!GetTruckLocation(Controller, Truck))
    {
        return Refuse(TEXT("no truck"), false);
    }
    const double RangeSquared = FMath::Square(static_cast<double>(Settings->CollectRangeCm));
    // The share of the item that was taken, from 0 to 1. A share that isn't finite counts as
    // nothing taken.
    const float Share = std::isfinite(Fraction) ? FMath::Clamp(Fraction, 0.f, 1.f) : 0.f;
    AKPGameStateCoop* State = GetCoopGameState();
    float AcceptedKg = 0.f;
    float AcceptedValue = 0.f;
    // Only a bin the host has its own copy of counts as one in the member's day.
    bool bBin = false;
    // Needs a key that is the same in all games and an item of that name in the host's world. If
    // either is missing, the claim is handled further below as one for an item the host can't see.
    if (ACollectibleItem* Item = bStableItem ? Cast<ACollectibleItem>(ResolveItemKey(World, ItemKey)) : nullptr)
    {
        // The host's own copy of the item bounds the claim.
        const USceneComponent* Root = Item->GetRootComponent();
        const FVector At = Root ? Root->GetComponentLocation() : FVector(0.0, 0.0, 0.0);
        if (FVector::DistSquared(At, Truck) > RangeSquared)
        {
            return Refuse(TEXT("out of range"), true);
        }
        // An item with a fill level can be emptied again and again and is judged by what is in it.
        // Any other item can be taken once and is then entered in CollectedOneShot.
        const bool bFillLevel = Item->SupportsPartialCollection();
        // The host's own player emptied the host's own bin a moment ago: what is left in it says nothing
        // of what was taken.
        const bool bHostsOwn = Controller->GetLocalPlayer() != nullptr;
        if (bFillLevel)
        {
            if (!bHostsOwn && !Item->CanBeCollected())
            {
                return Refuse(TEXT("already emptied"), false);
            }
            if (bHostsOwn)
            {
                AcceptedKg = WeightKg;
                AcceptedValue = SellValue;
            }
            else if (Item->WeightKg + 0.01f >= WeightKg)
            {
                // A bin that holds the claimed weight gives it whole, at no more than the bin is worth.
                AcceptedKg = WeightKg;
                AcceptedValue = FMath::Min(Item->SellValue * 1.01f + 0.01f, SellValue);
            }
            else
            {
                // The host's copy holds less than was claimed, so the claim is measured by its
                // share of what the host sees, with some slack. A share of 0.5 from 40 kg allows
                // 0.5 x 40 x 1.5 + 1 = 31 kg; a claim of 50 kg is cut to that, and one of 41 kg is
                // too.
                AcceptedKg = FMath::Min(Share * Item->WeightKg * 1.5f + 1.f, WeightKg);
                AcceptedValue = FMath::Min(Share * Item->SellValue * 1.01f + 0.01f, SellValue);
            }
        }
        else
        {
            // The first accepted claim gets the item. The entry is made directly after this test,
            // so that a second claim for the same key is refused here.
            if (const TOptional<FString> Taken = Session->GetClaimRefusal(ItemKey, true))
            {
                return Refuse(*Taken, false);
            }
            Session->CollectedOneShot.Add(ItemKey, Member->PlayerId);
            // The claim may be up to 1% over the host's own figures: an item of 200 kg is credited
            // at 202 kg at the most.
            AcceptedKg = FMath::Min(Item->WeightKg * 1.01f, WeightKg);
            AcceptedValue = FMath::Min(Item->SellValue * 1.01f, SellValue);
        }
        // The host's own player's collection has emptied or taken its item already.
        if (!Controller->GetLocalPlayer())
        {
            if (bFillLevel)
                Item->ApplyPartialCollection(Share);
            else
                Item->Collect();
        }
        if (State) State->RecordCollectedItem(ItemKey, Member->CrewHandle, Share, !bFillLevel);
        bBin = Item->bIsBin;
    }
    else
    {
        // An item the host cannot see: near the truck, and within the member's kilograms a minute.
        if (FVector::DistSquared(FVector(ItemLocation), Truck) > RangeSquared)
        {
            return Refuse(TEXT("out of range"), true);
        }
        const bool bRecordOneShot = bStableItem && bOneShot;
        if (bRecordOneShot && Session->CollectedOneShot.Contains(ItemKey))
        {
            return Refuse(TEXT("already collected"), false);
        }
        // The window starts with the first claim after the last one has run out, not on the full
        // minute, and its sum starts again from 0.
        if (Now - Member->CollectWindowStart >= CollectWindowSeconds)
        {
            Member->CollectWindowStart = Now;
            Member->CollectWindowKg = 0.f;
        }
        AcceptedKg = FMath::Min(WeightKg, UncheckedItemMaxKg);
        // The whole claim is refused, not just the excess. With 500 kg allowed and 480 kg used, a
        // claim of 30 kg is turned away while one of 20 kg still fits. The sum is raised only
        // after this test, so a refused claim uses up nothing.
        if (Member->CollectWindowKg + AcceptedKg > Settings->LocalItemKgPerMinute)
        {
            // Refused before anything is recorded: the item stays for whoever can claim it.
            return Refuse(TEXT("too fast"), true);
        }
        Member->CollectWindowKg += AcceptedKg;
        // The host can't look up what such an item is worth, so its value is bounded by the
        // accepted weight at a fixed rate per kilogram.
        AcceptedValue = FMath::Min(UncheckedCreditsPerKg * AcceptedKg, SellValue);
        if (bStableItem)
        {
            if (bRecordOneShot) Session->CollectedOneShot.Add(ItemKey, Member->PlayerId);
            if (State) State->RecordCollectedItem(ItemKey, Member->CrewHandle, Share, bOneShot);
        }
    }

    Session->ClaimsAccepted += 1;
    Member->Contribution.ItemsCollected += 1;
    Member->Contribution.CollectedKg += AcceptedKg;
    FKPDayTally& Day = BookedDayOf(*Member);
    // Items, bins and kilograms are counted apart: an item the host has no copy of adds to the
    // weight and the item count but not to the bins.
    Day.Bins += bBin ? 1 : 0;
    Day.Kg += AcceptedKg;
    // The value is converted from credits to pool units and raised by the setting's multiplier,
    // which leaves room for a delivery that pays more than the value at collection. This sum is a
    // ceiling on later income; nothing is paid yet.
    const int64 Validated = KPCoop::CreditsToUnits(static_cast<double>(AcceptedValue) * Settings->MaxDeliveryValueMultiplier);
    Member->ValidatedUnits = FMath::Min(Member->ValidatedUnits + Validated, KPCoop::MaxPoolUnits);
    Session->TotalCollectedKg += AcceptedKg;
    if (AKPPlayerStateCoop* Player = Controller->GetPlayerState<AKPPlayerStateCoop>())
    {
        Player->LastActivityTime = Now;
    }
    UE_LOG(LogKelpmoor, Log, TEXT("Collection claim of %s by %s accepted: %.1f kg worth %.2f (claimed %.1f kg, share %.2f)"),
           *ItemKey, *Member->PlayerId, AcceptedKg, AcceptedValue, WeightKg, Share);
    // Crew jobs advance by the accepted weight, not the claimed one. They are paid before
    // SyncReplicatedState, so that a reward reaches the players in the same copy as the load that
    // earned it.
    PayCompletedCrewJobs(Session->ProgressCrewJobs(AcceptedKg));
    Link->ClientCollectionResult(ItemKey, true, WasteType, AcceptedKg, AcceptedValue, FString());
    SyncReplicatedState();
    return true;
}

// Pays a delivery into the pool. Apart from the delivery bonus, a member can be paid only what
// HandleClaimCollection has validated for them, and each payment uses that value up.
void AKPGameModeCoop::HandleClaimIncome(APlayerController* Controller, int64 ClaimId, int64 Units, uint8 Category,
                                        const FString& What)
{
    FKPCrewMember* Member = FindMemberOf(Controller);
    if (!AdmitRequest(Controller) || !Member)
    {
        return;
    }
    const bool bBonus = Category == static_cast<uint8>(ECompanyTransactionCategory::Bonus);
    if (!(KPCoop::IsDeliveryIncome(Category) || bBonus) || Units <= 0)
    {
        NoteSuspicious(Controller, FString::Printf(TEXT("income claim refused (category %d, units %lld)"),
                                                   static_cast<int32>(Category), static_cast<long long>(Units)));
        return;
    }
    FVector Truck;
    // Both kinds of claim need a truck, but only a delivery has to be made near a drop-off; a
    // bonus may be claimed elsewhere.
    if (!GetTruckLocation(Controller, Truck) || (!bBonus && !IsNearDropOff(Truck)))
    {
        NoteSuspicious(Controller, TEXT("delivery claimed away from any drop-off"));
        return;
    }
    // Every test before anything changes: a malformed or repeated claim burns no validated value.
    const FString& Id = Member->PlayerId;
    const int64* LastId = Session->LastClaimIds.Find(Id);
    // Claim ids must rise within a connection. After claim 7, another 7 or a 5 is dropped and 8
    // goes on. A repeat can simply be a message sent twice, so it isn't noted as suspicious.
    if (Id.IsEmpty() || ClaimId < 1 || (LastId && *LastId >= ClaimId))
    {
        return;
    }
    // Nothing is left to pay against. That is noted only for a member who has never had a
    // collection accepted; for the others the load may already have been paid for. The claim's id
    // is used up in both cases, so the same claim can't be paid later.
    if (Member->ValidatedUnits <= 0)
    {
        if (Member->Contribution.ItemsCollected == 0)
        {
            NoteSuspicious(Controller, FString::Printf(TEXT("delivery of %s with nothing validated on board"),
                                                       *KPCoop::FormatUnits(Units)));
        }
        Session->LastClaimIds.Add(Id, ClaimId);
        return;
    }
    // A claim of 900 units with 600 validated pays 600, and the other 300 aren't owed for later.
    // With the delivery bonus the pool gets 600 + 60, and the extra 60 don't count against the
    // validated value.
    int64 Paid = FMath::Min(Units, Member->ValidatedUnits);
    Member->ValidatedUnits -= Paid;
    if (Session->OwnedSharedItems.Contains(EKPSharedItem::DeliveryBonus))
    {
        Paid += Paid / 10;
    }
    Session->LastClaimIds.Add(Id, ClaimId);
    Session->IncomeClaimsPaid += 1;
    AddPoolIncome(Paid);
    const double Now = GetWorld()->GetTimeSeconds();
    const double* LastDelivery = LastDeliveryTime.Find(Id);
    // Payments in quick succession count as one delivery. The time is renewed by each payment, so
    // the next one is counted only after a pause longer than DeliveryCountSeconds.
    if (!LastDelivery || Now - *LastDelivery > DeliveryCountSeconds)
    {
        Member->Contribution.Deliveries += 1;
    }
    LastDeliveryTime.Add(Id, Now);
    Member->Contribution.EarnedUnits += Paid;
    BookedDayOf(*Member).EarnedUnits += Paid;
    Session->TotalDeliveredUnits += Paid;
    const FString Line = KPCoop::SanitizeText(What, 60, 3);
    AddLedgerEntry(Member->PlayerName, Line.IsEmpty() ? FString(TEXT("delivered load")) : Line, Paid, /*bMerge=*/true);
    SyncReplicatedState();
}

void AKPGameModeCoop::HandleDecidePurchase(APlayerController* Controller, int32 RequestId, bool bApprove)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    if (!IsSessionOwner(Controller))
    {
        NoteSuspicious(Controller, TEXT("purchase decision from a non-owner"));
        return;
    }
    const int32 Index = Session->PendingPurchases.IndexOfByPredicate(
        [RequestId](const FKPPendingPurchase& Request) { return Request.RequestId == RequestId; });
    if (Index == INDEX_NONE)
    {
        return;
    }
    // Copied before it is removed, because RemoveAt would leave a reference pointing at something
    // else. Taking it out before acting on it also means that a request can be decided only once.
    const FKPPendingPurchase Request = Session->PendingPurchases[Index];
    Session->PendingPurchases.RemoveAt(Index);
    FKPCrewMember* Buyer = FindCrewMember(Request.PlayerId);
    APlayerController* BuyerController = FindControllerByPlayerId(Request.PlayerId);
    // A buyer who has left loses the request.
    if (Buyer && BuyerController)
    {
        // TryBuyUpgrade tests the pool and the order of the tiers again, since both can have
        // changed while the request was waiting.
        if (bApprove)
        {
            // At the price fixed when it was asked for.
            TryBuyUpgrade(*Buyer, BuyerController, Request.Category, Request.TierIndex, Request.CostUnits, Request.What);
        }
        else if (UKPCoopControllerComponent* Link = BuyerController->FindComponentByClass<UKPCoopControllerComponent>())
        {
            Link->ClientPurchaseResult(Request.Category, Request.TierIndex, false, TEXT("The host declined that purchase."));
        }
    }
    SyncReplicatedState();
}

void AKPGameModeCoop::HandleRunningCost(APlayerController* Controller, int64 SpendId, int64 Units, uint8 Category,
                                        const FString& What)
{
    FKPCrewMember* Member = FindMemberOf(Controller);
    if (!AdmitRequest(Controller) || !Member)
    {
        return;
    }
    const int64 Cap = KPCoop::CreditsToUnits(GetDefault<UKPCoopSettings>()->MaxRunningCostCredits);
    // Charge ids must rise like claim ids, so a charge that is sent twice is booked once. A charge
    // over the cap is refused whole and not cut down to it.
    if (Units <= 0 || Units > Cap || !KPCoop::IsPoolRunningCost(Category) || SpendId <= Member->LastSpendId)
    {
        NoteSuspicious(Controller, FString::Printf(TEXT("running cost refused (units %lld, category %d, id %lld)"),
                                                   static_cast<long long>(Units), static_cast<int32>(Category),
                                                   static_cast<long long>(SpendId)));
        return;
    }
    // Marked as used before the money is taken, so that a repeat isn't charged later even if the
    // pool was empty this time.
    Member->LastSpendId = SpendId;
    // A charge larger than the pool empties it and is booked at what was there.
    const int64 Charged = TakeFromPool(Units);
    Member->Contribution.SpentUnits += Charged;
    // The conditional chooses which of the two tallies the sum is added to: fines are kept apart
    // from the other running costs.
    FKPDayTally& Day = BookedDayOf(*Member);
    (Category == static_cast<uint8>(ECompanyTransactionCategory::Fine) ? Day.FinedUnits : Day.CostUnits) += Charged;
    if (Charged > 0)
    {
        AddLedgerEntry(Member->PlayerName, KPCoop::SanitizeText(What, 60, 3), -Charged, /*bMerge=*/true);
    }
    SyncReplicatedState();
}

// Counts and logs; turning the request down is left to the caller. A controller without a member
// isn't counted, as there is no record to count on.
void AKPGameModeCoop::NoteSuspicious(const AController* Controller, const FString& Reason)
{
    FKPCrewMember* Member = FindMemberOf(Controller);
    if (!Member)
    {
        return;
    }
    ++Member->SuspicionCount;
    UE_LOG(LogKelpmoor, Warning, TEXT("Suspicious request from %s (%d so far): %s"), *Member->PlayerId, Member->SuspicionCount,
           *Reason);
}

int32 AKPGameModeCoop::GetSuspicionCount(const AController* Controller) const
{
    const FKPCrewMember* Member = FindMemberOf(Controller);
    return Member ? Member->SuspicionCount : 0;
}

void AKPGameModeCoop::HandleRequestRespawn(APlayerController* Controller)
{
    FKPCrewMember* Member = FindMemberOf(Controller);
    if (!AdmitRequest(Controller) || !Member)
    {
        return;
    }
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Controller->GetPawn());
    if (!Van)
    {
        return;
    }
    UKPCoopControllerComponent* Link = Controller->FindComponentByClass<UKPCoopControllerComponent>();
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    // The recovery crew halves the wait and waives the fee.
    const bool bRecoveryCrew = Session->OwnedSharedItems.Contains(EKPSharedItem::RecoveryCrew);
    // A setting of 60 s becomes 30 s once the crew owns the recovery crew.
    const double Cooldown = Settings->RespawnCooldownSeconds * (bRecoveryCrew ? 0.5 : 1.0);
    const double Now = GetWorld()->GetTimeSeconds();
    const double Elapsed = Now - Member->LastRespawnTime;
    if (Elapsed < Cooldown)
    {
        // Rounded up, so the message never says 0 s. The tiny amount taken off first keeps a
        // rounding error from turning exactly 12 s into 13.
        Link->ClientSystemMessage(
            FString::Printf(TEXT("Respawn ready in %d s."), static_cast<int32>(std::ceil(Cooldown - Elapsed - 1e-9))));
        return;
    }
    Member->LastRespawnTime = Now;
    if (!bRecoveryCrew)
    {
        // From the crew pool; an empty pool does not stop the respawn.
        if (const int64 Charged = TakeFromPool(KPCoop::CreditsToUnits(Settings->RespawnCostCredits)))
        {
            Member->Contribution.SpentUnits += Charged;
            BookedDayOf(*Member).CostUnits += Charged;
            AddLedgerEntry(Member->PlayerName, TEXT("truck recovered to the depot"), -Charged, /*bMerge=*/false);
        }
    }
    // At the depot's start, never at the member's kept place.
    const FTransform Place = ChooseSpawnTransform(FindPlayerStart(Controller), nullptr);
    if (Van->CoopSync)
    {
        // Tells the driver's game too when it drives the truck.
        Van->CoopSync->ServerTeleport(Place.GetLocation(), Place.Rotator());
    }
    else
    {
        // A truck without the sync component is moved directly. TeleportPhysics carries its
        // velocity over instead of reading the jump as a fast movement.
        Van->SetActorLocationAndRotation(Place.GetLocation(), Place.Rotator(), false, nullptr, ETeleportType::TeleportPhysics);
    }
    SyncReplicatedState();
}

void AKPGameModeCoop::HandleRequestUpgrade(APlayerController* Controller, uint8 Category, int32 TierIndex)
{
    FKPCrewMember* Member = FindMemberOf(Controller);
    if (!AdmitRequest(Controller) || !Member || !KPCoop::CheckCrewActionSender(Controller, TEXT("upgrade")))
    {
        return;
    }
    UKPCoopControllerComponent* Link = Controller->FindComponentByClass<UKPCoopControllerComponent>();
    const auto Answer = [&](const FString& Reason) { Link->ClientPurchaseResult(Category, TierIndex, false, Reason); };
    // The category arrives as a plain byte. It is tested against the enum before the cast, so an
    // unknown number finds no definition and is answered like an item that doesn't exist.
    const FTruckUpgradeCategoryDefinition* Definition =
        StaticEnum<EUpgradeCategory>()->IsValidEnumValue(Category)
            ? GetDefault<UTruckUpgradeSettings>()->FindCategory(static_cast<EUpgradeCategory>(Category))
            : nullptr;
    if (!Definition || !Definition->Tiers.IsValidIndex(TierIndex))
    {
        NoteSuspicious(Controller, TEXT("purchase of an item that doesn't exist"));
        return Answer(TEXT("That item doesn't exist."));
    }
    const FTruckUpgradeTierDefinition& Tier = Definition->Tiers[TierIndex];
    const int64 Price = KPCoop::CreditsToUnits(Tier.Cost);
    if (Price <= 0)
    {
        return Answer(TEXT("That item isn't for sale."));
    }
    // The two ways on from here are buying at once and asking the owner. In HostApproves mode the
    // owner falls through to the default case and buys, while the break for other members leads to
    // the request below the switch, not out of the method.
    switch (Session->Settings.SpendingMode)
    {
    case EKPSpendingMode::SharedItemsOnly:
        return Answer(TEXT("This session is in \"Shared items only\" mode: personal upgrades are off."));
    case EKPSpendingMode::HostApproves:
        if (!IsSessionOwner(Controller)) break;
        [[fallthrough]];
    default:
        TryBuyUpgrade(*Member, Controller, Category, TierIndex, Price, Tier.TierName);
        return;
    }
    // The owner decides: one waiting request per member, category and tier.
    if (Session->PendingPurchases.ContainsByPredicate([&](const FKPPendingPurchase& Request) {
            return Request.PlayerId.Equals(Member->PlayerId, ESearchCase::IgnoreCase) && Request.Category == Category &&
                   Request.TierIndex == TierIndex;
        }))
    {
        return Answer(TEXT("Already waiting for the host's approval."));
    }
    // The price and the tier's name are stored with the request, so the later purchase doesn't
    // depend on looking the tier up again. No money is set aside while it waits.
    FKPPendingPurchase& Request = Session->PendingPurchases.AddDefaulted_GetRef();
    Request.RequestId = Session->TakeRequestId();
    Request.PlayerId = Member->PlayerId;
    Request.PlayerName = Member->PlayerName;
    Request.What = Tier.TierName;
    Request.CostUnits = Price;
    Request.Category = Category;
    Request.TierIndex = TierIndex;
    // Goes out as "not bought" with this text as the reason, because nothing has been fitted yet.
    // The final answer follows from HandleDecidePurchase.
    Answer(TEXT("Sent to the host for approval."));
    const AKPGameStateCoop* Crew = GetCoopGameState();
    APlayerController* Owner = Crew ? FindControllerByPlayerId(Crew->OwnerPlayerId) : nullptr;
    if (UKPCoopControllerComponent* OwnerLink = Owner ? Owner->FindComponentByClass<UKPCoopControllerComponent>() : nullptr)
    {
        OwnerLink->ClientSystemMessage(FString::Printf(TEXT("%s wants to buy %s (%s). Approve it in the crew panel (Ledger > Requests)."),
                                                       *Member->PlayerName, *Tier.TierName, *KPCoop::FormatUnits(Price)));
    }
    SyncReplicatedState();
}

// ---- The crew's books: drop-offs, item keys, purchases, the crew fleet, crew jobs, career blobs -------------

void AKPGameModeCoop::GatherDropOffs()
{
    // The list is built from scratch, with waste drop-offs and haulage destinations together,
    // because IsNearDropOff makes no difference between them. The mark is cleared here, and the
    // next change in the world sets it again.
    DropOffLocations.Reset();
    bDropOffsStale = false;
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    const auto Add = [this](const AActor* Place) {
        if (!IsValid(Place) || Place->IsActorBeingDestroyed()) return;
        const USceneComponent* Root = Place->GetRootComponent();
        DropOffLocations.Add(Root ? Root->GetComponentLocation() : FVector(0.0, 0.0, 0.0));
    };
    for (TActorIterator<AWasteDropOffPointBase> It(World); It; ++It) Add(*It);
    for (TActorIterator<AHaulageDestination> It(World); It; ++It) Add(*It);
}

bool AKPGameModeCoop::IsNearDropOff(const FVector& Location)
{
    // Walking through the world's actors for each claim would be wasteful, so the list is rebuilt
    // only if something has changed since the last claim.
    if (bDropOffsStale)
    {
        GatherDropOffs();
    }
    const double RangeSquared = FMath::Square(static_cast<double>(GetDefault<UKPCoopSettings>()->DeliveryRangeCm));
    return DropOffLocations.ContainsByPredicate(
        [&Location, RangeSquared](const FVector& At) { return FVector::DistSquared(At, Location) <= RangeSquared; });
}

void AKPGameModeCoop::WatchDropOffs()
{
    // The list is made again after any of these, on the next delivery claim.
    const auto Stale = [this](auto&&...) { bDropOffsStale = true; };
    // Level events are announced for every world in the process. Those of other worlds say nothing
    // about this one's drop-offs.
    const auto ThisWorld = [this](ULevel*, UWorld* World) {
        if (World == GetWorld()) bDropOffsStale = true;
    };
    LevelAddedHandle = FWorldDelegates::LevelAddedToWorld.AddWeakLambda(this, ThisWorld);
    LevelRemovedHandle = FWorldDelegates::LevelRemovedFromWorld.AddWeakLambda(this, ThisWorld);
    DropOffAddedHandle = AWasteDropOffPointBase::OnDropOffAdded.AddWeakLambda(this, Stale);
    DropOffRemovedHandle = AWasteDropOffPointBase::OnDropOffRemoved.AddWeakLambda(this, Stale);
    DestinationsChangedHandle = AHaulageDestination::OnDestinationsChanged.AddWeakLambda(this, Stale);
}

// The delegates are static and live longer than this game mode. The handles stored by
// WatchDropOffs take off just its own entries and leave other listeners alone.
void AKPGameModeCoop::UnwatchDropOffs()
{
    FWorldDelegates::LevelAddedToWorld.Remove(LevelAddedHandle);
    FWorldDelegates::LevelRemovedFromWorld.Remove(LevelRemovedHandle);
    AWasteDropOffPointBase::OnDropOffAdded.Remove(DropOffAddedHandle);
    AWasteDropOffPointBase::OnDropOffRemoved.Remove(DropOffRemovedHandle);
    AHaulageDestination::OnDestinationsChanged.Remove(DestinationsChangedHandle);
}

// A key is a level's package and an actor's name, parted at the last colon: "Maps/Quay:Bin_12"
// means the item Bin_12 in the level Maps/Quay. Two levels can each have an item of the same name,
// so both parts must fit. Null makes HandleClaimCollection treat the item as one the host can't
// see.
AActor* AKPGameModeCoop::ResolveItemKey(const UWorld* World, const FString& Key)
{
    int32 Colon = INDEX_NONE;
    if (!World || !Key.FindLastChar(':', Colon))
    {
        return nullptr;
    }
    const FString Package = Key.Left(Colon);
    const FString Name = Key.Mid(Colon + 1);
    // Claims name collectible items only: the one of that name whose level goes by that package.
    for (TActorIterator<ACollectibleItem> It(const_cast<UWorld*>(World)); It; ++It)
    {
        ACollectibleItem* Item = *It;
        if (IsValid(Item) && !Item->IsActorBeingDestroyed() && Item->GetName() == Name &&
            KPCoop::GetLevelPackageName(Item->GetLevel(), World).Equals(Package, ESearchCase::IgnoreCase))
            return Item;
    }
    return nullptr;
}

bool AKPGameModeCoop::TryBuyUpgrade(FKPCrewMember& Member, APlayerController* Controller, uint8 Category, int32 TierIndex,
                                    int64 CostUnits, const FString& What)
{
    UKPCoopControllerComponent* Link = Controller ? Controller->FindComponentByClass<UKPCoopControllerComponent>() : nullptr;
    const auto Answer = [&](bool bOk, const FString& Reason) {
        if (Link) Link->ClientPurchaseResult(Category, TierIndex, bOk, Reason);
    };
    const int32* Current = Member.Upgrades.Find(Category);
    // Tiers are bought one after the other. With nothing bought the present tier counts as -1, so
    // only tier 0 passes; with tier 1 owned, only tier 2 does. A purchase that is asked for twice
    // fails here the second time and isn't paid again.
    if (TierIndex != (Current ? *Current : -1) + 1)
    {
        Answer(false, TEXT("Already bought (or out of order)."));
        return false;
    }
    // The balance is tested before TakeFromPool, which would otherwise sell the tier for whatever
    // is left in the pool.
    if (!Session || CostUnits <= 0 || Session->PoolUnits < CostUnits)
    {
        Answer(false, FString::Printf(TEXT("Not enough in the crew pool (needs %s)."), *KPCoop::FormatUnits(CostUnits)));
        return false;
    }
    TakeFromPool(CostUnits);
    Member.Upgrades.Add(Category, TierIndex);
    Member.Contribution.SpentUnits += CostUnits;
    AddLedgerEntry(Member.PlayerName, FString::Printf(TEXT("bought %s"), *What), -CostUnits, /*bMerge=*/false);
    // The member's own game fits the tier when the answer arrives.
    Answer(true, FString());
    BroadcastSystemMessage(
        FString::Printf(TEXT("%s bought %s: -%s"), *Member.PlayerName, *What, *KPCoop::FormatUnits(CostUnits)));
    SyncReplicatedState();
    return true;
}

void AKPGameModeCoop::BuyCrewVehicle(APlayerController* Controller, FKPCrewMember& Member, uint8 VehicleType)
{
    UKPCoopControllerComponent* Link = Controller ? Controller->FindComponentByClass<UKPCoopControllerComponent>() : nullptr;
    const auto Tell = [Link](const FString& Text) {
        if (Link) Link->ClientSystemMessage(Text);
    };
    const UTruckYardSettings* Yard = GetDefault<UTruckYardSettings>();
    const EVehicleType Type = static_cast<EVehicleType>(VehicleType);
    const float* Price = Yard->BasePurchasePriceByType.Find(Type);
    const TSubclassOf<ASorvoVanPawn>* Class = Yard->VehicleClassByType.Find(Type);
    // A truck is for sale if it has a price above zero and a class that can be spawned. The
    // retired type is excluded even if the settings give it both.
    if (!Price || *Price <= 0.f || !Class || !Class->Get() || Type == EVehicleType::RetiredContainerHaulageTruck)
    {
        return Tell(TEXT("That truck isn't for sale."));
    }
    if (Session->Settings.SpendingMode == EKPSpendingMode::HostApproves && !IsSessionOwner(Controller))
    {
        return Tell(TEXT("In this session the owner buys the crew's trucks."));
    }
    const int32 YardSize = GetDefault<UKPCoopSettings>()->MaxCrewVehicles;
    if (Session->CrewFleet.Num() >= YardSize)
    {
        return Tell(FString::Printf(TEXT("The crew yard is full (%d trucks)."), YardSize));
    }
    const int64 Cost = KPCoop::CreditsToUnits(*Price);
    if (Cost <= 0 || Session->PoolUnits < Cost)
    {
        return Tell(FString::Printf(TEXT("Not enough in the crew pool (needs %s)."), *KPCoop::FormatUnits(Cost)));
    }
    // All tests are done by now, so from here the purchase goes through as a whole: money, fleet,
    // contribution and ledger.
    TakeFromPool(Cost);
    FKPCrewVehicle& Truck = Session->CrewFleet.AddDefaulted_GetRef();
    // Buying puts nobody at the wheel. Members take the truck out with DriveCrewVehicle, which
    // finds it by this id.
    Truck.Id = Session->TakeCrewVehicleId();
    Truck.VehicleType = VehicleType;
    Truck.Name = UTruckYardSettings::GetVehicleTypeDisplayName(Type).ToString();
    Truck.PricePaidUnits = Cost;
    Truck.BoughtBy = Member.PlayerName;
    const FString TruckName = Truck.Name;
    Member.Contribution.SpentUnits += Cost;
    AddLedgerEntry(Member.PlayerName, FString::Printf(TEXT("bought a %s for the crew fleet"), *TruckName), -Cost, /*bMerge=*/false);
    BroadcastSystemMessage(FString::Printf(TEXT("%s bought a %s for the crew: -%s"), *Member.PlayerName, *TruckName,
                                           *KPCoop::FormatUnits(Cost)));
    SyncReplicatedState();
}

void AKPGameModeCoop::DriveCrewVehicle(APlayerController* Controller, FKPCrewMember& Member, int32 CrewVehicleId)
{
    APawn* Current = Controller ? Controller->GetPawn() : nullptr;
    UKPCoopControllerComponent* Link = Controller ? Controller->FindComponentByClass<UKPCoopControllerComponent>() : nullptr;
    // Any id below 1 is the member's own truck.
    const int32 Id = FMath::Max(CrewVehicleId, 0);
    // Choosing the truck one already drives changes nothing, and without a pawn there is no place
    // for the new truck to take over.
    if (!Current || Id == Member.CrewVehicleId)
    {
        return;
    }
    const auto Tell = [Link](const FString& Text) {
        if (Link) Link->ClientSystemMessage(Text);
    };
    FKPCrewVehicle* Chosen = nullptr;
    if (Id >= 1)
    {
        Chosen = Session->CrewFleet.FindByPredicate([Id](const FKPCrewVehicle& Truck) { return Truck.Id == Id; });
        if (!Chosen)
        {
            return Tell(TEXT("The crew doesn't have that truck."));
        }
        if (!Chosen->DriverPlayerId.IsEmpty() && !Chosen->DriverPlayerId.Equals(Member.PlayerId, ESearchCase::IgnoreCase))
        {
            return Tell(TEXT("Someone else is driving that truck."));
        }
    }
    float CargoKg = 0.f;
    for (const FKPCargoLoad& Load : Member.Cargo) CargoKg += Load.WeightKg;
    // Up to 1 kg is let pass as a remnant. More has to be delivered first, because the new truck
    // starts with an empty load: the restore call below sends an empty cargo list.
    if (CargoKg > 1.f)
    {
        return Tell(TEXT("Deliver your load before you change trucks."));
    }
    for (FKPCrewVehicle& Truck : Session->CrewFleet)
    {
        if (Member.CrewVehicleId > 0 && Truck.Id == Member.CrewVehicleId) Truck.DriverPlayerId.Empty();
    }
    Member.CrewVehicleId = Id;
    // Chosen still points at the right entry: the loop above empties a driver id but doesn't add
    // or remove trucks. It runs first so that the old truck is free before the new one is taken.
    if (Chosen) Chosen->DriverPlayerId = Member.PlayerId;
    const FString Taken = Chosen ? FString::Printf(TEXT("the crew's %s"), *Chosen->Name) : FString(TEXT("their own truck"));
    // The new truck stands where the old one stood when that place is free.
    Member.SavedTransform = FTransform(Current->GetActorRotation(), Current->GetActorLocation());
    Member.bHasSavedTransform = true;
    // The order matters. The place has been read from the old pawn, which is now given up and
    // destroyed so that it no longer blocks that place. Only then does RestartPlayer spawn the new
    // truck, whose class GetDefaultPawnClassForController picks from the CrewVehicleId set above.
    Controller->UnPossess();
    Current->Destroy();
    RestartPlayer(Controller);
    if (Link)
    {
        // The member's game fits its personal upgrades to the new truck.
        TArray<uint8> Categories;
        TArray<int32> Tiers;
        for (const auto& Pair : Member.Upgrades)
        {
            Categories.Add(Pair.Key);
            Tiers.Add(Pair.Value);
        }
        Link->ClientRestoreSession(Member.PlayerId, Member.Token, Categories, Tiers, TArray<FKPCargoLoad>(), true, FKPDriverState());
    }
    BroadcastSystemMessage(FString::Printf(TEXT("%s took out %s."), *Member.PlayerName, *Taken));
    SyncReplicatedState();
}

void AKPGameModeCoop::RefillCrewJobsNow()
{
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    // Weight and reward are read from the settings at each refill, so a changed setting holds for
    // jobs made from then on.
    if (Session)
    {
        Session->RefillCrewJobs(Settings->CrewJobTargetKg, KPCoop::CreditsToUnits(Settings->CrewJobRewardCredits));
    }
}

void AKPGameModeCoop::PayCompletedCrewJobs(const TArray<FKPCrewJob>& Completed)
{
    if (Completed.IsEmpty() || !Session)
    {
        return;
    }
    for (const FKPCrewJob& Job : Completed)
    {
        if (Job.RewardUnits > 0)
        {
            AddPoolIncome(Job.RewardUnits);
        }
        // Written after the income has been added, so that the entry's balance already includes
        // the reward.
        AddLedgerEntry(TEXT("Crew"), FString::Printf(TEXT("Job done: %s"), *Job.Title), Job.RewardUnits, /*bMerge=*/false);
        BroadcastSystemMessage(FString::Printf(TEXT("Crew job complete: %s. +%s to the pool."), *Job.Title,
                                               *KPCoop::FormatUnits(Job.RewardUnits)));
    }
    // Refilled once after all the finished jobs are booked, not after each of them.
    RefillCrewJobsNow();
}

// Stores one subsystem's exported state and raises its version only when the checksum is
// different. The caller chooses what the checksum covers, and it need not be the bytes themselves:
// the cards leave out the time their effects have left.
void AKPGameModeCoop::PutCareerBlob(FName System, const TArray<uint8>& Bytes, uint32 Checksum)
{
    AKPGameStateCoop* State = GetCoopGameState();
    if (!State || Bytes.IsEmpty())
    {
        return;
    }
    FKPCareerBlob* Blob = State->CareerBlobs.FindByPredicate([System](const FKPCareerBlob& Each) { return Each.System == System; });
    if (!Blob)
    {
        Blob = &State->CareerBlobs.AddDefaulted_GetRef();
        Blob->System = System;
    }
    // The version is tested too, so that a blob that has never been filled is stored even if its
    // checksum happens to match.
    if (Blob->Version > 0 && Blob->Checksum == Checksum)
    {
        return;
    }
    Blob->Checksum = Checksum;
    Blob->Bytes = Bytes;
    ++Blob->Version;
}

void AKPGameModeCoop::RefreshCareerBlobs()
{
    UGameInstance* Instance = GetWorld() ? GetWorld()->GetGameInstance() : nullptr;
    // Runs each second and after career actions. Exporting that often is fine because
    // PutCareerBlob drops what hasn't changed.
    if (!Instance || !GetCoopGameState())
    {
        return;
    }
    TArray<uint8> Bytes;
    if (const UFactoryContractSubsystem* Board = Instance->GetSubsystem<UFactoryContractSubsystem>())
    {
        FContractBoardSaveData Contracts;
        Board->CoopExportState(Contracts);
        if (FKPCareerBlob::Encode(FContractBoardSaveData::StaticStruct(), &Contracts, Bytes))
        {
            PutCareerBlob(TEXT("contracts"), Bytes, FCrc::MemCrc32(Bytes.GetData(), Bytes.Num()));
        }
    }
    if (const UCardSubsystem* Cards = Instance->GetSubsystem<UCardSubsystem>())
    {
        FCardCoopMirror Mirror;
        Cards->CoopExportState(Mirror);
        // Compared without the effects' remaining time, so that effects only counting down are no change;
        // sent with it.
        FCardCoopMirror Still = Mirror;
        for (FSavedActiveCardEffect& Effect : Still.Active) Effect.RemainingSeconds = 0.f;
        TArray<uint8> StillBytes;
        if (FKPCareerBlob::Encode(FCardCoopMirror::StaticStruct(), &Still, StillBytes) &&
            FKPCareerBlob::Encode(FCardCoopMirror::StaticStruct(), &Mirror, Bytes))
        {
            PutCareerBlob(TEXT("cards"), Bytes, FCrc::MemCrc32(StillBytes.GetData(), StillBytes.Num()));
        }
    }
}

// ---- Chat, moderation, reports and the session's life -----------------------------------------------

namespace
{
// Handed out from 1 for the life of the process: chat line ids and ping ids.
int32 GKPNextChatLineId = 1;
int32 GKPNextPingId = 1;

UKPCoopControllerComponent* KPCoopLinkOf(const AController* Controller)
{
    return Controller ? Controller->FindComponentByClass<UKPCoopControllerComponent>() : nullptr;
}

// Every player's co-op component in the world.
template <typename FunctionType>
void KPForEachCoopLink(const UWorld* World, FunctionType&& Function)
{
    // Without a world nothing is called, and players without the component are passed over, so the
    // function can use both its arguments as they are.
    if (!World) return;
    for (APlayerController* Controller : World->GetPlayerControllers())
    {
        if (UKPCoopControllerComponent* Link = KPCoopLinkOf(Controller)) Function(*Controller, *Link);
    }
}
} // namespace

void AKPGameModeCoop::HandleSendChat(APlayerController* Controller, const FString& Text)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    FKPCrewMember* Member = FindMemberOf(Controller);
    UKPCoopControllerComponent* Link = KPCoopLinkOf(Controller);
    AKPPlayerStateCoop* State = Controller->GetPlayerState<AKPPlayerStateCoop>();
    if (!Member || !Link || !State)
    {
        return;
    }
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    // Cleaned to a length 8 above the limit, so that the limiter can still tell a text that is too
    // long from one that fits.
    const FString Clean = KPCoop::SanitizeText(Text, Settings->ChatMaxChars + 8, 4);
    const double Now = GetWorld()->GetTimeSeconds();
    const FKPChatLimits Limits{Settings->ChatMaxChars, Settings->ChatRateCount, Settings->ChatRateWindowSeconds};
    const FKPChatLimiter::EResult Result = Member->ChatLimiter.Check(Clean, Now, Limits);
    // An empty line is dropped without a word. The other refusals are explained to the sender,
    // with the time left to wait where it applies.
    if (Result == FKPChatLimiter::Empty)
    {
        return;
    }
    if (Result != FKPChatLimiter::Accepted)
    {
        Link->ClientSystemMessage(FKPChatLimiter::ChatRejectText(Result, Member->ChatLimiter.GetWaitSeconds(Now)).ToString());
        return;
    }
    // Only an accepted line counts as activity; one that was refused doesn't put off the removal
    // for idling.
    State->LastActivityTime = Now;
    // The copy a report quotes writes the emojis as their shortcodes.
    if (Member->RecentLinesCapacity > 0 && Member->RecentLines.Num() >= Member->RecentLinesCapacity)
    {
        // Makes room for exactly one more line: with a capacity of 10 and 10 lines held, 10 - 10 +
        // 1 = 1 goes from the front, which is the oldest. A capacity of 0 or less sets no bound.
        Member->RecentLines.RemoveAt(0, Member->RecentLines.Num() - Member->RecentLinesCapacity + 1);
    }
    Member->RecentLines.Add(KPCoop::EmojiToShortcodes(Clean));

    FKPChatLine Line;
    Line.LineId = GKPNextChatLineId++;
    Line.Kind = IsSessionOwner(Controller) ? EKPChatKind::Owner : EKPChatKind::Player;
    Line.SenderName = Member->PlayerName;
    // The other players get the crew handle, not the member's id. FindMemberBySeen turns it back
    // into a member when a command or a report names it.
    Line.SenderId = Member->CrewHandle;
    Line.Text = Clean;
    KPForEachCoopLink(GetWorld(), [&Line](APlayerController&, UKPCoopControllerComponent& Each) { Each.ClientChatLine(Line); });
}

// Carries out the session owner's commands. Anyone else's are noted as suspicious and answered
// with a message, and a target that can't be found makes the commands aimed at a member do
// nothing.
void AKPGameModeCoop::HandleHostCommand(APlayerController* Controller, EKPHostCommand Command, const FString& TargetPlayerId,
                                        int32 Arg)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    if (!IsSessionOwner(Controller))
    {
        NoteSuspicious(Controller, FString::Printf(TEXT("host command %d from a non-owner"), static_cast<int32>(Command)));
        if (UKPCoopControllerComponent* Link = KPCoopLinkOf(Controller))
            Link->ClientSystemMessage(TEXT("Only the session owner can do that."));
        return;
    }
    // The target as the owner sees it: a crew handle or a name, resolved here.
    FKPCrewMember* Target = Session->FindMemberBySeen(TargetPlayerId);
    APlayerController* TargetController = Target ? FindControllerByPlayerId(Target->PlayerId) : nullptr;
    // An owner can't kick, ban or mute themselves; such a command is dropped below without an
    // answer.
    const bool bSelf = Target && Target == FindMemberOf(Controller);
    const double Now = GetWorld()->GetTimeSeconds();
    AKPGameStateCoop* Crew = GetCoopGameState();
    switch (Command)
    {
    case EKPHostCommand::Kick:
    case EKPHostCommand::Ban:
    {
        if (!Target || bSelf) return;
        const bool bBan = Command == EKPHostCommand::Ban;
        if (bBan)
        {
            Target->bBanned = true;
            Session->BannedIds.Add(Target->PlayerId);
            // A fresh id from the same machine is turned away too.
            if (!Target->Address.IsEmpty()) Session->BannedAddresses.Add(KPAddressHost(Target->Address));
        }
        // Neither keeps a place: the logout that follows reserves nothing.
        Target->bKicked = true;
        // A target who is away has no controller, so no logout follows for them, and the place
        // they still hold has to be taken away here.
        Session->Reservations.Remove(Target->PlayerId);
        BroadcastSystemMessage(FString::Printf(TEXT("%s was %s by the session owner."), *Target->PlayerName,
                                               bBan ? TEXT("banned") : TEXT("removed")));
        if (TargetController) RemovePlayer(TargetController, bBan ? EKPJoinError::Banned : EKPJoinError::Kicked, FString());
        return;
    }
    case EKPHostCommand::Mute:
    case EKPHostCommand::Unmute:
    {
        if (!Target || bSelf) return;
        const bool bMute = Command == EKPHostCommand::Mute;
        // The mute is kept in the member record, so it outlasts a reconnect: InitNewPlayer copies
        // it into the new player state.
        Target->ChatLimiter.bMuted = bMute;
        if (AKPPlayerStateCoop* State = TargetController ? TargetController->GetPlayerState<AKPPlayerStateCoop>() : nullptr)
            State->bOwnerMuted = bMute;
        SyncReplicatedState();
        if (UKPCoopControllerComponent* Link = KPCoopLinkOf(TargetController))
            Link->ClientSystemMessage(bMute ? TEXT("The session owner muted you in chat.") : TEXT("The session owner unmuted you."));
        return;
    }
    case EKPHostCommand::EndSession:
    {
        // An argument below 1 takes the countdown from the settings; any other is the number of
        // seconds.
        const double Seconds = Arg < 1 ? GetDefault<UKPCoopSettings>()->OwnerEndCountdownSeconds : static_cast<double>(Arg);
        const double Delay = FMath::Max(Seconds, 0.0);
        bOwnerEndPending = true;
        // EndAt is what TickSession acts on, at its next tick after that time. The time in the
        // game state and the call to each player only tell their games how long is left.
        EndAt = Now + Delay;
        EndReason = TEXT("The session owner ended the session.");
        if (Crew) Crew->EndingAtServerTime = static_cast<float>(Crew->GetServerWorldTimeSeconds() + Delay);
        const FString Reason = EndReason;
        KPForEachCoopLink(GetWorld(), [Delay, &Reason](APlayerController&, UKPCoopControllerComponent& Link) {
            Link.ClientSessionEnding(static_cast<float>(Delay), Reason);
        });
        BroadcastSystemMessage(FString::Printf(TEXT("The session owner is ending the session in %d seconds."),
                                               static_cast<int32>(std::floor(Delay + 0.5))));
        return;
    }
    case EKPHostCommand::CancelEnd:
        if (!bOwnerEndPending) return;
        bOwnerEndPending = false;
        // A negative time switches off the test in TickSession. Only a countdown started by the
        // owner is cancelled; the session's own time limit runs on.
        EndAt = -1.0;
        if (Crew) Crew->EndingAtServerTime = 0.f;
        BroadcastSystemMessage(TEXT("The session owner cancelled the end of the session."));
        return;
    case EKPHostCommand::SetPublic:
    case EKPHostCommand::SetPrivate:
        // Players who are in the session stay. The new setting is read at the next login, where
        // PreLogin asks for the code if the session is private.
        Session->Settings.bPublic = Command == EKPHostCommand::SetPublic;
        SyncReplicatedState();
        BroadcastSystemMessage(Session->Settings.bPublic
                                   ? FString(TEXT("The session is now public."))
                                   : FString::Printf(TEXT("The session is now private (invite code %s)."), *Session->Settings.InviteCode));
        return;
    case EKPHostCommand::SetSpendingMode:
        // Purchases that are already waiting for approval stay in the list; the new mode applies
        // to requests made from now on.
        Session->Settings.SpendingMode = static_cast<EKPSpendingMode>(FMath::Clamp(Arg, 0, 2));
        SyncReplicatedState();
        BroadcastSystemMessage(FString::Printf(TEXT("Spending mode: %s."), *KPCoop::GetSpendingModeName(Session->Settings.SpendingMode)));
        return;
    }
}

FString AKPGameModeCoop::GetChatReportPath()
{
    return FPaths::ProjectSavedDir() + TEXT("Coop/ChatReports/reports.jsonl");
}

FString AKPGameModeCoop::EscapeReportText(const FString& Text)
{
    // Backslashes must come first. If quotes were replaced first, the backslash added before each
    // of them would itself be doubled, and the quote would end the text early. Line breaks become
    // blanks, so a record stays on one line of the file.
    return Text.Replace(TEXT("\\"), TEXT("\\\\"))
        .Replace(TEXT("\""), TEXT("\\\""))
        .Replace(TEXT("\n"), TEXT(" "))
        .Replace(TEXT("\r"), TEXT(" "));
}

void AKPGameModeCoop::HandleReportPlayer(APlayerController* Controller, const FString& TargetPlayerId, const FString& Reason)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    AppendChatReport(Controller, TargetPlayerId, Reason);
}

// Appends one JSON line that names both members by id and quotes the target's recent chat as this
// host kept it. The file is shared by sessions, so the record also carries the session's id.
bool AKPGameModeCoop::AppendChatReport(APlayerController* Controller, const FString& TargetPlayerId, const FString& Reason)
{
    FKPCrewMember* Reporter = FindMemberOf(Controller);
    const FKPCrewMember* Target = Session ? Session->FindMemberBySeen(TargetPlayerId) : nullptr;
    if (!Session || !Reporter || !Target)
    {
        return false;
    }
    UKPCoopControllerComponent* Link = KPCoopLinkOf(Controller);
    // One report about the same player a minute and ten a session: the file on the host's disk stays small.
    const double Now = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
    const double* Last = Reporter->LastReportTimes.Find(Target->PlayerId);
    // Two separate limits: the time is kept per reported player, while the number of reports is
    // counted for the reporter as a whole. Both get the same answer.
    if ((Last && Now - *Last < ReportRepeatSeconds) || Reporter->ReportsFiled >= MaxReportsPerReporter)
    {
        if (Link) Link->ClientSystemMessage(FString::Printf(TEXT("You already reported %s; the host has it."), *Target->PlayerName));
        return false;
    }
    Reporter->LastReportTimes.Add(Target->PlayerId, Now);
    ++Reporter->ReportsFiled;

    FString Lines;
    // Builds the inside of a JSON array. The first line opens with a quote and each later one with
    // a comma and a quote, which gives "a","b" without a comma at the end.
    for (const FString& Line : Target->RecentLines)
    {
        Lines += (Lines.IsEmpty() ? TEXT("\"") : TEXT(",\"")) + EscapeReportText(Line) + TEXT("\"");
    }
    const FString Record = FString::Printf(
        TEXT("{\"utc\":\"%s\",\"session\":\"%s\",\"reporter\":\"%s\",\"target\":\"%s\",\"targetName\":\"%s\",\"reason\":\"%s\",\"lines\":[%s]}\n"),
        *FDateTime::UtcNow().ToString(TEXT("%Y-%m-%dT%H:%M:%S.%sZ")), *Session->SessionId, *Reporter->PlayerId, *Target->PlayerId,
        *EscapeReportText(Target->PlayerName), *EscapeReportText(KPCoop::SanitizeText(Reason, 120, 4)), *Lines);
    const FString Path = GetChatReportPath();
    IFileManager& Files = IFileManager::Get();
    // A file that has reached its limit is renamed and replaces the one renamed before, so no more
    // than two are kept. The append below then starts a new file.
    if (Files.FileSize(*Path) >= MaxReportFileBytes)
    {
        Files.Move(*(FPaths::ProjectSavedDir() + TEXT("Coop/ChatReports/reports.1.jsonl")), *Path, true);
    }
    FFileHelper::SaveStringToFile(Record, *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM, nullptr, FILEWRITE_Append);
    if (Link) Link->ClientSystemMessage(FString::Printf(TEXT("Thanks: your report about %s was saved."), *Target->PlayerName));
    return true;
}

void AKPGameModeCoop::HandlePlacePing(APlayerController* Controller, const FVector_NetQuantize& Location)
{
    // A place that is not a number, or farther than 5 x 10^7 cm from the world's origin, is ignored.
    const bool bFinite = std::isfinite(Location.X) && std::isfinite(Location.Y) && std::isfinite(Location.Z);
    if (!AdmitRequest(Controller) || !bFinite || Location.SizeSquared() > 2.5e15)
    {
        return;
    }
    FKPCrewMember* Member = FindMemberOf(Controller);
    AKPGameStateCoop* Crew = GetCoopGameState();
    AKPPlayerStateCoop* State = Controller->GetPlayerState<AKPPlayerStateCoop>();
    if (!Member || !Crew || !State)
    {
        return;
    }
    const double Now = GetWorld()->GetTimeSeconds();
    // A member can place one ping a second; earlier ones are dropped without a message.
    if (Now - Member->LastPingTime < 1.0)
    {
        return;
    }
    Member->LastPingTime = Now;
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    // Newest first: the player's pings from the MaxPingsPerPlayer-th on make room for this one.
    int32 Seen = 0;
    // Walking from the end means that RemoveAt shifts only entries already looked at. With 3 pings
    // allowed and 3 present, the third newest goes, which leaves 2, and the new one makes 3 again.
    for (int32 Index = Crew->Pings.Num() - 1; Index >= 0; --Index)
    {
        if (!Crew->Pings[Index].PlayerName.Equals(Member->PlayerName, ESearchCase::IgnoreCase)) continue;
        if (++Seen >= Settings->MaxPingsPerPlayer) Crew->Pings.RemoveAt(Index);
    }
    FKPMapPing& Ping = Crew->Pings.AddDefaulted_GetRef();
    Ping.Location = FVector(Location.X, Location.Y, Location.Z);
    Ping.PlayerName = Member->PlayerName;
    Ping.ExpiresAtServerTime = static_cast<float>(Crew->GetServerWorldTimeSeconds() + Settings->PingLifetimeSeconds);
    Ping.PingId = GKPNextPingId++;
    State->LastActivityTime = Now;
    UE_LOG(LogKelpmoor, Log, TEXT("Crew ping %d by %s at (%.0f, %.0f, %.0f)"), Ping.PingId, *Member->PlayerName, Ping.Location.X,
           Ping.Location.Y, Ping.Location.Z);
    Crew->NotifyStateChanged();
}

// Takes in the regular report of a member's game. It keeps the member record fresh, so that cargo,
// driver and place are known if the connection is lost without warning.
void AKPGameModeCoop::HandleReportStatus(APlayerController* Controller, EKPTruckStatus Status, const TArray<FKPCargoLoad>& Cargo,
                                         bool bHadInput, const FKPDriverState& Driving)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    FKPCrewMember* Member = FindMemberOf(Controller);
    AKPPlayerStateCoop* State = Controller->GetPlayerState<AKPPlayerStateCoop>();
    if (!Member || !State)
    {
        return;
    }
    // Only the host knows a player is gone.
    State->TruckStatus = Status == EKPTruckStatus::Disconnected ? EKPTruckStatus::Driving : Status;
    Member->Cargo.Reset();
    // The list replaces the one before, and loads past the 24th are ignored.
    for (int32 Index = 0; Index < Cargo.Num() && Index < 24; ++Index)
    {
        // A number that isn't finite becomes 0 and the rest are clamped. The contaminated weight
        // is bounded by the load's own weight and so must come after that has been clamped.
        FKPCargoLoad Load = Cargo[Index];
        Load.WeightKg = FMath::Clamp(std::isfinite(Load.WeightKg) ? Load.WeightKg : 0.f, 0.f, 60000.f);
        Load.SellValue = FMath::Clamp(std::isfinite(Load.SellValue) ? Load.SellValue : 0.f, 0.f, 1000000.f);
        Load.ContaminatedKg = FMath::Clamp(std::isfinite(Load.ContaminatedKg) ? Load.ContaminatedKg : 0.f, 0.f, Load.WeightKg);
        Member->Cargo.Add(Load);
    }
    // A report that says nothing of the truck (its game has none yet) keeps what the last one said.
    if (const FKPDriverState Said = Driving.Bounded(); Said.bValid)
    {
        Member->Driving = Said;
        FKPDayTally& Day = BookedDayOf(*Member);
        // A report may name a lower streak than the day has already seen, as after a restart of
        // the game; the higher one stays.
        Day.BestStreak = FMath::Max(Day.BestStreak, Said.DayBestStreak);
        State->DayBooks = Day;
    }
    const double Now = GetWorld()->GetTimeSeconds();
    // Each report shows that the game is alive, but only one with input shows that somebody is
    // playing. TickInactivity judges the two by separate limits.
    State->LastGameReportTime = Now;
    if (bHadInput)
    {
        State->LastActivityTime = Now;
    }
    FVector Location;
    // Renewed with each report, so there is a recent place to return to even if Logout no longer
    // finds a pawn.
    if (GetTruckLocation(Controller, Location))
    {
        Member->SavedTransform = FTransform(Controller->GetPawn()->GetActorRotation(), Location);
        Member->bHasSavedTransform = true;
    }
}

// Puts down remote trucks that stand still in the air. A truck must stay in one place for
// StandingSettleSeconds, show no load on any wheel and be clearly above the ground before it is
// moved.
void AKPGameModeCoop::SettleStandingTrucks(double Now)
{
    const UWorld* World = GetWorld();
    if (!World) return;
    for (APlayerController* Controller : World->GetPlayerControllers())
    {
        ASorvoVanPawn* Van = Controller ? Cast<ASorvoVanPawn>(Controller->GetPawn()) : nullptr;
        // The host's own truck is its own physics' to put down.
        if (!Van || !Van->CoopSync || Van->IsLocallyControlled() || !Van->GetRecoveryComponent()) continue;
        const FString Id = GetCoopPlayerId(Controller);
        FVector Where;
        GetTruckLocation(Controller, Where);
        FKPStandingTruck& Seen = StandingTrucks.FindOrAdd(Id);
        // A new entry, another truck or a move beyond StandingMoveCm starts the wait again.
        // Smaller moves don't update the stored place, so slow creeping adds up until it counts as
        // a move.
        if (Seen.Van.Get() != Van || FVector::DistSquared(Seen.Location, Where) > StandingMoveCm * StandingMoveCm)
        {
            Seen = FKPStandingTruck{Van, Where, Now, false};
            continue;
        }
        if (Seen.bLookedAt || Now - Seen.StillSince < StandingSettleSeconds) continue;
        // Looked at once for each time it stands. A truck its driver's game says stands on its wheels is where
        // it should be; one with no wheel on the ground (or whose game says nothing of them) is measured
        // against where the truck's recovery would put it down on that spot.
        Seen.bLookedAt = true;
        const TArray<uint8>& Wheels = Van->CoopSync->GetLastAccepted().Wheels;
        if (Wheels.ContainsByPredicate([](uint8 Compression) { return Compression > 0; })) continue;
        UVehicleRecoveryComponent* Recovery = Van->GetRecoveryComponent();
        FTransform Spot;
        // If the trace finds no spot to stand on there, the truck is left where it is.
        if (!Recovery->TraceSpotAt(Where, Van->GetActorForwardVector(), Spot)) continue;
        // The recovery puts a truck down its clearance above where it comes to rest.
        const FVector Rest = Spot.GetLocation() - FVector(0.0, 0.0, Recovery->RecoveryGroundClearance);
        // A truck at height 500 over a spot at 440 with a clearance of 20 would rest at 420, so it
        // stands 80 cm above its place. It is moved only if that is more than StandingAboveCm.
        const double Above = Where.Z - Rest.Z;
        if (Above <= StandingAboveCm) continue;
        const APlayerState* State = Controller->GetPlayerState<APlayerState>();
        UE_LOG(LogKelpmoor, Log, TEXT("Crew session: %s's truck stood %.0f cm above the ground at (%.0f, %.0f) without moving: "
                                      "settled onto it"),
               State ? *State->GetPlayerName() : *Id, Above, Where.X, Where.Y);
        Van->CoopSync->ServerTeleport(Rest, Spot.Rotator());
        // The stored place moves along with the truck, and bLookedAt stays set. Otherwise the
        // teleport would look like driving at the next tick and start the wait again.
        Seen.Location = Rest;
        ++SettledTrucks;
    }
}

void AKPGameModeCoop::TickSession()
{
    UWorld* World = GetWorld();
    if (!Session || !World)
    {
        return;
    }
    // The time the engine's last frame took to run: a fixed-step server's frame length is its step (33 ms at
    // 30 a second) whatever the load, so it would tell an idle server from an overloaded one by nothing.
    AddMonitorSample(FMath::Max(FApp::GetLastStepSeconds() * 1000.0, 0.0));
    if (bEnded)
    {
        return;
    }
    const double Now = World->GetTimeSeconds();
    {
        KPCoop::FScopedCrewAction CrewAction;
        if (UGameInstance* Instance = World->GetGameInstance())
            if (UFactoryContractSubsystem* Board = Instance->GetSubsystem<UFactoryContractSubsystem>()) Board->PruneExpiredContracts();
    }
    // The owner's countdown comes before the session's own limits. EndSession sets bEnded, so the
    // following ticks stop at the test above.
    if (EndAt >= 0.0 && Now >= EndAt)
    {
        EndSession(EndReason);
        return;
    }
    FKPSessionClock& Clock = Session->Clock;
    if (const TOptional<double> Warning = Clock.TakeDueWarning(Now); Warning.IsSet() && Warning.GetValue() > 0.0)
    {
        const FString Text = FKPSessionClock::MakeWarningMessage(KPCoop::FormatDuration(Warning.GetValue()));
        UE_LOG(LogKelpmoor, Log, TEXT("Crew session: the time limit is %s away"), *KPCoop::FormatDuration(Warning.GetValue()));
        BroadcastSystemMessage(Text);
        // Reckoned from the clock and not from the warning's round number, because the tick can
        // come up to a second after the warning fell due.
        const float Remaining = static_cast<float>(FMath::Max(Clock.StartTime + Clock.LifetimeSeconds - Now, 0.0));
        KPForEachCoopLink(World, [Remaining, &Text](APlayerController&, UKPCoopControllerComponent& Link) {
            Link.ClientSessionEnding(Remaining, Text);
        });
    }
    // GetEndReason goes by this count, so it has to be up to date before the question is asked.
    Clock.SetPlayerCount(CountConnectedPlayers(), Now);
    // A dedicated server stays up for members whose connections were lost while their places are kept:
    // an empty session of that kind is not one everybody left (the time limit still holds).
    Clock.bAwaitingReturn = World->GetNetMode() == NM_DedicatedServer && Session->IsAwaitingLostMember(Now);
    if (const TOptional<FString> Reason = Clock.GetEndReason(Now))
    {
        EndSession(Reason.GetValue());
        return;
    }
    // Inactivity and expired places are settled before ownership. If the owner's place runs out in
    // this tick, it is already gone when TickOwnership looks for it, and the session passes on at
    // once.
    TickInactivity(Now);
    TickReconnects(Now);
    TickOwnership(Now);
    SettleStandingTrucks(Now);
    TickMonitor(Now);
    RefreshCareerBlobs();
}

// The first of two steps: the players are told now, and FinishEndSession takes the session apart a
// second later, when the messages have had time to leave. bEnded is set before anything else, so a
// second call does nothing, and new logins and requests are refused from here on.
void AKPGameModeCoop::EndSession(const FString& Reason)
{
    UWorld* World = GetWorld();
    if (bEnded || !Session || !World)
    {
        return;
    }
    bEnded = true;
    Session->Clock.Phase = 2;
    if (AKPGameStateCoop* Crew = GetCoopGameState()) Crew->Phase = EKPSessionPhase::Ending;
    UE_LOG(LogKelpmoor, Log, TEXT("Crew session ends: %s"), *Reason);
    KPForEachCoopLink(World, [&Reason](APlayerController& Controller, UKPCoopControllerComponent& Link) {
        Link.ClientLeaving(EKPJoinError::SessionEnded, Reason);
        if (UNetConnection* Connection = Controller.GetNetConnection()) Connection->bClosingWordsSent = true;
    });
    World->GetTimerManager().SetTimer(EndTimer, this, &AKPGameModeCoop::FinishEndSession, 1.0f, false);
}

// Unlike CountConnectedPlayers, this leaves out the host's own player: it counts the others who
// would lose the session if the host left.
int32 AKPGameModeCoop::CountOtherCrewMembers() const
{
    const UWorld* World = GetWorld();
    int32 Count = 0;
    if (!World) return 0;
    for (const APlayerController* Controller : World->GetPlayerControllers())
        if (Controller && !Controller->IsLocalController() && Controller->GetNetConnection() && Controller->PlayerState &&
            !Controller->PlayerState->IsABot())
            ++Count;
    return Count;
}

// For a host who leaves without a countdown. There is no second step on a timer, as the world
// doesn't live long enough for one. Returns how many players were told; 0 can also mean that the
// session was already ending.
int32 AKPGameModeCoop::AnnounceHostLeaving()
{
    UWorld* World = GetWorld();
    if (bEnded || !World) return 0;
    bEnded = true;
    if (Session) Session->Clock.Phase = 2;
    if (AKPGameStateCoop* Crew = GetCoopGameState()) Crew->Phase = EKPSessionPhase::Ending;
    const FString Message = TEXT("The host ended the session.");
    int32 Told = 0;
    KPForEachCoopLink(World, [&](APlayerController& Controller, UKPCoopControllerComponent& Link) {
        if (Controller.IsLocalController()) return;
        Link.ClientLeaving(EKPJoinError::HostLeft, Message);
        if (UNetConnection* Connection = Controller.GetNetConnection()) Connection->bClosingWordsSent = true;
        ++Told;
    });
    // The host's world closes in this frame: what was said must leave now, ahead of the drop.
    if (UNetDriver* Driver = World->GetNetDriver())
        for (UNetConnection* Connection : Driver->ClientConnections)
            if (Connection) Connection->FlushNet();
    UE_LOG(LogKelpmoor, Log, TEXT("Crew session ends: the host left (%d players told)"), Told);
    return Told;
}

void AKPGameModeCoop::FinishEndSession()
{
    UWorld* World = GetWorld();
    // Cleared before anyone is kicked. The logouts that follow then find no member, so they keep
    // no place and send no messages about players leaving.
    Session = nullptr;
    if (AKPGameStateCoop* Crew = GetCoopGameState()) Crew->Phase = EKPSessionPhase::Ended;
    if (!World)
    {
        return;
    }
    // Three ways to finish: a dedicated server with its subsystem shuts down through it, one
    // without asks the process to exit, and a session on a player's PC goes on below to send the
    // others away.
    if (UKPDedicatedServerSubsystem* Server = UKPDedicatedServerSubsystem::Get(World))
    {
        UE_LOG(LogKelpmoor, Log, TEXT("Dedicated server: the session ended"));
        Server->RequestServerShutdown();
        return;
    }
    if (IsRunningDedicatedServer())
    {
        FPlatformMisc::RequestExit(false);
        return;
    }
    // Collected first and kicked afterwards, because a kick can take a controller out of the list
    // that is being walked.
    TArray<APlayerController*> Remote;
    for (APlayerController* Controller : World->GetPlayerControllers())
    {
        if (Controller && !Controller->IsLocalController()) Remote.Add(Controller);
    }
    for (APlayerController* Controller : Remote)
    {
        if (GameSession) GameSession->KickPlayer(Controller, TEXT("The session has ended."));
    }
    // The host's own player leaves last, through the same client subsystem that handles leaving a
    // session as a guest.
    if (UGameInstance* Instance = World->GetGameInstance())
        if (UKPCoopClientSubsystem* Client = Instance->GetSubsystem<UKPCoopClientSubsystem>())
            Client->LeaveSession(EKPJoinError::SessionEnded, TEXT("The session has ended."));
}

// Looks for two kinds of absence: a game that no longer reports at all, and a player who gives no
// input. Those to remove are collected and dealt with after the loop, so the list of controllers
// isn't changed while it is walked.
void AKPGameModeCoop::TickInactivity(double Now)
{
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    TArray<APlayerController*> Removed;
    for (APlayerController* Controller : GetWorld()->GetPlayerControllers())
    {
        AKPPlayerStateCoop* State = Controller ? Controller->GetPlayerState<AKPPlayerStateCoop>() : nullptr;
        if (!State) continue;
        // A remote member's game reports its truck every 2 s: one that has said nothing for the limit only
        // keeps its connection open, and holds no place in the crew.
        if (Controller->GetNetConnection() && !Controller->IsLocalController() && Settings->SilentGameLimitSeconds > 0.f &&
            Now - State->LastGameReportTime >= Settings->SilentGameLimitSeconds)
        {
            FUnboundedLogScope Unbounded;
            UE_LOG(LogKelpmoor, Warning,
                   TEXT("Crew session: %s sent no status report, truck state or input for %.0f s: logged out"),
                   *State->GetPlayerName(), Now - State->LastGameReportTime);
            // Set an hour ahead, so that a tick before the delayed kick doesn't find the same
            // player due again. The activity time below is moved for the same reason.
            State->LastGameReportTime = Now + 3600.0;
            Removed.Add(Controller);
            continue;
        }
        // 0 means all is well, 1 that the player is to be warned, 2 that they are to be removed.
        int32 Verdict = 0;
        double Idle = 0.0;
        // The host's own player is never removed.
        if (!Controller->IsLocalController() && Now - State->AfkGraceStartTime >= Settings->AfkJoinGraceSeconds &&
            Controller->GetPawn() && Settings->AfkLimitSeconds > 0.f)
        {
            Idle = Now - State->LastActivityTime;
            // With a limit of 600 s and a warning time of 60 s, a player is warned from 540 s
            // without input and removed at 600 s. A warning time of 0 removes without warning.
            if (Idle >= Settings->AfkLimitSeconds)
                Verdict = 2;
            else if (Settings->AfkWarnSeconds > 0.f && Idle >= Settings->AfkLimitSeconds - Settings->AfkWarnSeconds)
                Verdict = 1;
        }
        UKPCoopControllerComponent* Link = KPCoopLinkOf(Controller);
        if (Verdict == 1 && !State->bAfkWarned)
        {
            // The flag makes the warning go out once and not at every tick. When the player is
            // active again, it is cleared and the negative time below takes the warning back.
            State->bAfkWarned = true;
            if (Link) Link->ClientAfkWarning(static_cast<float>(Settings->AfkLimitSeconds - Idle));
        }
        else if (Verdict == 0 && State->bAfkWarned)
        {
            State->bAfkWarned = false;
            if (Link) Link->ClientAfkWarning(-1.f);
        }
        else if (Verdict == 2)
        {
            Removed.Add(Controller);
        }
    }
    for (APlayerController* Controller : Removed)
    {
        AKPPlayerStateCoop* State = Controller->GetPlayerState<AKPPlayerStateCoop>();
        if (const FKPCrewMember* Member = FindMemberOf(Controller)) Session->Reservations.Remove(Member->PlayerId);
        BroadcastSystemMessage(FString::Printf(TEXT("%s was removed for inactivity."), *State->GetPlayerName()));
        State->LastActivityTime = Now + 3600.0;
        RemovePlayer(Controller, EKPJoinError::RemovedForInactivity, FString());
    }
}

void AKPGameModeCoop::TickReconnects(double Now)
{
    // The ids are collected first, as removing entries while walking the map would disturb the
    // walk.
    TArray<FString> Dead;
    for (const auto& Pair : Session->Reservations)
    {
        // A member who is connected again keeps nothing reserved: its place must not expire under it.
        const FKPCrewMember* Member = Session->FindMember(Pair.Key);
        if (Pair.Value.ExpiresAt <= Now || (Member && Member->bConnected)) Dead.Add(Pair.Key);
    }
    for (const FString& Id : Dead)
    {
        // Read before the entry is removed. Each id in Dead is in the map until its turn, so Find
        // gives a valid pointer here.
        const bool bExpired = Session->Reservations.Find(Id)->ExpiresAt <= Now;
        Session->Reservations.Remove(Id);
        FKPCrewMember* Member = Session->FindMember(Id);
        // A place that ended because its member is connected goes silently. Only one that ran out
        // on an absent member costs them the truck.
        if (!Member || Member->bConnected || !bExpired) continue;
        // Added up before DropKeptTruck, so that the message can still name the weight that was
        // lost.
        float LoadKg = 0.f;
        for (const FKPCargoLoad& Load : Member->Cargo) LoadKg += Load.WeightKg;
        Member->DropKeptTruck();
        BroadcastSystemMessage(FString::Printf(
            TEXT("%s didn't come back in time: their truck went back to the depot and its load (%.0f kg) was lost."),
            *Member->PlayerName, LoadKg));
    }
    // The crew no longer sees them as away.
    if (!Dead.IsEmpty()) SyncReplicatedState();
}

void AKPGameModeCoop::AddMonitorSample(double FrameMs)
{
    // Sum and peak are kept as the samples come in; the samples themselves are needed for the
    // percentile in TickMonitor.
    MonitorSumMs += FrameMs;
    MonitorPeakMs = FMath::Max(MonitorPeakMs, FrameMs);
    MonitorSamples.Add(static_cast<float>(FrameMs));
}

void AKPGameModeCoop::TickMonitor(double Now)
{
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    if (Now - MonitorLastLogTime < Settings->MonitorLogSeconds)
    {
        return;
    }
    const int32 Count = MonitorSamples.Num();
    if (Count > 0)
    {
        TArray<float> Sorted = MonitorSamples;
        Sorted.Sort();
        // The nearest rank: with 150 samples, 0.99 x 150 = 148.5 is rounded up to 149, so index
        // 148 is read. With a single sample the index is 0, and the outer minimum keeps it within
        // the array.
        const float P99 = Sorted[FMath::Min(Count - 1, static_cast<int32>(std::ceil(0.99 * Count)) - 1)];
        const int32 Actors = GetWorld()->PersistentLevel ? GetWorld()->PersistentLevel->Actors.Num() : 0;
        UE_LOG(LogKelpmoor, Log,
               TEXT("Server monitor: frame %.1f ms average, %.1f ms at the 99th percentile, %.1f ms peak over %d samples "
                    "(budget %.0f ms%s); %d actors"),
               MonitorSumMs / Count, P99, MonitorPeakMs, Count, Settings->ServerTickBudgetMs,
               MonitorSumMs / Count > Settings->ServerTickBudgetMs ? TEXT(", over") : TEXT(""), Actors);
    }
    if (Count > 0)
    {
        UE_LOG(LogKelpmoor, Log, TEXT("Server monitor: %d/%d players, %d kept places"), CountConnectedPlayers(), Session->Settings.MaxPlayers,
               Session->CountLiveReservations(Now));
    }
    // The next report starts from nothing, so average, percentile and peak each describe one
    // period and not the whole session.
    MonitorLastLogTime = Now;
    MonitorSumMs = 0.0;
    MonitorPeakMs = 0.0;
    MonitorSamples.Reset();
}
