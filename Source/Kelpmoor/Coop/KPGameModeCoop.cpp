#include "Kelpmoor/Coop/KPGameModeCoop.h"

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
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Coop/KPPlayerStateCoop.h"
#include "Kelpmoor/Coop/KPSessionBrowserSubsystem.h"
#include "Kelpmoor/Coop/KPSessionState.h"
#include "Engine/Net/NetDriver.h"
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
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Types/CompanyRecords.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

#include <cmath>

KP_IMPLEMENT_CLASS(AKPGameModeCoop)

AKPGameModeCoop::AKPGameModeCoop()
{
    GameStateClass = AKPGameStateCoop::StaticClass();
    PlayerStateClass = AKPPlayerStateCoop::StaticClass();
    bUseSeamlessTravel = false;
    // A crew session never pauses.
    bPauseable = false;
}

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
    Setup.SessionName =
        KPCoop::SanitizeText(UGameplayStatics::ParseOption(Options, TEXT("KPSession")).Replace(TEXT("+"), TEXT(" ")), 40, 3);
    if (Setup.SessionName.IsEmpty())
    {
        Setup.SessionName = TEXT("Kelpmoor crew");
    }
    const FString Public = UGameplayStatics::ParseOption(Options, TEXT("KPPublic"));
    Setup.bPublic = Public.IsEmpty() || Public != TEXT("0");
    Setup.MaxPlayers = FMath::Clamp(UGameplayStatics::GetIntOption(Options, TEXT("KPMax"), Coop->MaxPlayers), 2, 6);
    Setup.SpendingMode = static_cast<EKPSpendingMode>(
        FMath::Clamp(UGameplayStatics::GetIntOption(Options, TEXT("KPSpend"), static_cast<int32>(Coop->DefaultSpendingMode)), 0, 2));
    Setup.bSoftPlayerCollisions = UGameplayStatics::GetIntOption(Options, TEXT("KPSoft"), Coop->bSoftPlayerCollisions ? 1 : 0) != 0;
    FString Area = MapName;
    int32 Cut = INDEX_NONE;
    if (Area.FindLastChar('/', Cut)) Area = Area.Mid(Cut + 1);
    if (Area.FindChar('.', Cut)) Area = Area.Left(Cut);
    Setup.Area = UWorld::RemovePIEPrefix(Area);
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
    Session->Settings.InviteCode = Code;
    UE_LOG(LogKelpmoor, Log, TEXT("Crew session \"%s\" on %s: %s, up to %d players, %s"), *Setup.SessionName, *Setup.Area,
           Setup.bPublic ? TEXT("public") : TEXT("private"), Setup.MaxPlayers, *KPCoop::GetSpendingModeName(Setup.SpendingMode));
    if (UWorld* World = GetWorld())
    {
        World->GetTimerManager().SetTimer(TickTimer, this, &AKPGameModeCoop::TickSession, 1.0f, true, 1.0f);
    }
}

void AKPGameModeCoop::StartPlay()
{
    Super::StartPlay();
    KPCoop::FScopedCrewAction CrewAction;
    if (UGameInstance* Instance = GetWorld() ? GetWorld()->GetGameInstance() : nullptr)
    {
        if (UFactoryContractSubsystem* Board = Instance->GetSubsystem<UFactoryContractSubsystem>()) Board->CoopResetState();
        if (UCardSubsystem* Cards = Instance->GetSubsystem<UCardSubsystem>()) Cards->CoopResetState();
    }

    // A session hosted on a player's PC tells the session service it is on (a dedicated server is
    // listed by the service that started it).
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    UKPSessionBrowserSubsystem* Browser = Instance ? Instance->GetSubsystem<UKPSessionBrowserSubsystem>() : nullptr;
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
        World->GetTimerManager().ClearTimer(TickTimer);
        if (UKPSessionBrowserSubsystem* Browser = World->GetGameInstance() ? World->GetGameInstance()->GetSubsystem<UKPSessionBrowserSubsystem>() : nullptr)
        {
            Browser->SendRegistryEnd();
        }
    }
    Session = nullptr;
    Super::EndPlay(Reason);
}

// ---- Logins ----------------------------------------------------------------------------------------

FString AKPGameModeCoop::MakeJoinRefusal(EKPJoinError Error, const FString& Message)
{
    return FString::Printf(TEXT("KPJOIN:%s:%s"), *UKPCoopClientSubsystem::GetJoinErrorName(Error),
                           Message.IsEmpty() ? *UKPCoopClientSubsystem::GetJoinErrorText(Error).ToString() : *Message);
}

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
// The host part of "host:port".
FString KPAddressHost(const FString& Address)
{
    int32 Colon = INDEX_NONE;
    return Address.FindLastChar(':', Colon) ? Address.Left(Colon) : Address;
}
} // namespace

void AKPGameModeCoop::PreLogin(const FString& Options, const FString& Address, const FUniqueNetIdRepl& UniqueId,
                               FString& ErrorMessage)
{
    Super::PreLogin(Options, Address, UniqueId, ErrorMessage);
    if (!ErrorMessage.IsEmpty())
    {
        const EKPJoinError Error = UKPCoopClientSubsystem::ClassifyJoinFailure(ErrorMessage);
        ErrorMessage = MakeJoinRefusal(Error, Error == EKPJoinError::Unknown ? ErrorMessage : FString());
        return;
    }
    const auto Refuse = [&ErrorMessage](EKPJoinError Error, const FString& Message = FString()) {
        ErrorMessage = MakeJoinRefusal(Error, Message);
    };
    if (!Session || bEnded)
    {
        return Refuse(EKPJoinError::SessionEnded);
    }
    const FString Compat = KPCoop::SanitizeId(UGameplayStatics::ParseOption(Options, TEXT("KPCompat")));
    const FString Ours = GetCompatId();
    if (Compat.IsEmpty() || !Compat.Equals(Ours, ESearchCase::CaseSensitive))
    {
        return Refuse(EKPJoinError::UpdateRequired,
                      FString::Printf(TEXT("Update required: this session runs Kelpmoor build %s, your game is build %s. Update "
                                           "the game in the Farrowgate launcher, then try again."),
                                      *Ours, Compat.IsEmpty() ? TEXT("(unknown)") : *Compat));
    }
    if (KPCoop::SanitizeId(UGameplayStatics::ParseOption(Options, TEXT("KPPid"))).IsEmpty())
    {
        return Refuse(EKPJoinError::CompatMissing);
    }
    // The id a game sends is a label; the token makes a login a member that exists.
    const FKPCrewMember* Member = Session->ResolveLogin(UGameplayStatics::ParseOption(Options, TEXT("KPToken")));
    if (Session->BannedAddresses.Contains(KPAddressHost(Address)) ||
        (Member && (Member->bBanned || Session->BannedIds.Contains(Member->PlayerId))))
    {
        return Refuse(EKPJoinError::Banned);
    }
    if (Member && FindControllerByPlayerId(Member->PlayerId))
    {
        return Refuse(EKPJoinError::Unknown,
                      TEXT("You are already in this session (another copy of the game is connected with your player id)."));
    }
    const double Now = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
    const int32 Reserved = Session->CountLiveReservations(Now, Member ? Member->PlayerId : FString());
    if (Reserved + CountConnectedPlayers() >= Session->Settings.MaxPlayers)
    {
        return Refuse(EKPJoinError::SessionFull);
    }
    const bool bReconnect = Member && Session->HasLiveReservation(Member->PlayerId, Now);
    // The host's own player logs in while its world is being made, with no code in its own options: it
    // is never asked for the code of the session it hosts.
    const bool bHostsOwnPlayer = GetWorld() && !GetWorld()->HasBegunPlay();
    if (!Session->Settings.bPublic && !bReconnect && !bHostsOwnPlayer)
    {
        const FString Code = NormalizeInviteCode(UGameplayStatics::ParseOption(Options, TEXT("KPCode")));
        if (Code.IsEmpty() || !Code.Equals(Session->Settings.InviteCode, ESearchCase::IgnoreCase))
        {
            return Refuse(EKPJoinError::WrongInviteCode);
        }
    }
}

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
    if (SentId.IsEmpty())
    {
        SentId = FGuid::NewGuid().ToString(EGuidFormats::DigitsLower);
    }
    const FString Name =
        KPCoop::SanitizeDisplayName(UGameplayStatics::ParseOption(Options, TEXT("KPName")).Replace(TEXT("+"), TEXT(" ")));
    const FString Token = UGameplayStatics::ParseOption(Options, TEXT("KPToken"));

    const FKPCrewMember* Returning = Session->ResolveLogin(Token);
    const FString Id = Returning ? Returning->PlayerId : Session->MakeNewMemberId(SentId);
    const FKPReconnectSlot* Slot = Session->Reservations.Find(Id);
    const bool bReconnect = Returning && Slot && Slot->ExpiresAt > Now && !Slot->Token.IsEmpty() &&
                            KPCoop::TokensEqual(Slot->Token, Token);
    // A login as a member ends that member's kept place, back in time or not: a place left behind would
    // still hold a seat, and its expiry would empty the connected member's truck.
    if (Returning)
    {
        Session->Reservations.Remove(Id);
    }

    // A name no other member has (connected or not): "Name (2)" ... up to "(19)", used even when taken.
    const auto IsTaken = [this, &Id](const FString& Candidate) {
        for (const auto& Pair : Session->Members)
        {
            if (!Pair.Key.Equals(Id, ESearchCase::IgnoreCase) && Pair.Value.PlayerName.Equals(Candidate, ESearchCase::IgnoreCase))
                return true;
        }
        return false;
    };
    FString Unique = Name;
    for (int32 Suffix = 2; IsTaken(Unique); ++Suffix)
    {
        Unique = FString::Printf(TEXT("%s (%d)"), *Name.Left(16), Suffix);
        if (Suffix == 19) break;
    }

    bool bCreated = false;
    FKPCrewMember& Member = Session->FindOrAddMember(Id, Unique, Now, bCreated);
    if (!bCreated && !bReconnect)
    {
        Member.DropKeptTruck();
    }
    Member.LastLoginTime = Now;
    Member.bConnected = true;
    Member.bKicked = false;

    State->CoopPlayerId = Member.PlayerId;
    State->JoinOrder = Member.JoinOrder;
    State->Contribution = Member.Contribution;
    State->ConnectedAtServerTime = static_cast<float>(Now);
    State->bOwnerMuted = Member.ChatLimiter.bMuted;
    State->LastActivityTime = Now;
    State->AfkGraceStartTime = Now;
    State->TruckStatus = EKPTruckStatus::Spawning;
    ChangeName(NewPlayerController, Unique, false);
    UE_LOG(LogKelpmoor, Log, TEXT("Crew session: %s is %s%s"), *Unique, *Member.PlayerId,
           bReconnect ? TEXT(" (back in the reconnect window)") : (bCreated ? TEXT(" (new)") : TEXT("")));
    return Error;
}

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
    const bool bRejoined = Member->HasKeptTruck();
    AKPGameStateCoop* Crew = GetCoopGameState();
    if (Crew)
    {
        if (Crew->SessionStartServerTime <= 0.f)
        {
            Crew->SessionStartServerTime = static_cast<float>(Session->StartTime);
            Crew->SessionEndsAtServerTime =
                Session->Clock.LifetimeSeconds > 0.0 ? static_cast<float>(Session->StartTime + Session->Clock.LifetimeSeconds) : 0.f;
        }
        Crew->Phase = EKPSessionPhase::Running;
    }
    if (!Crew || Crew->OwnerPlayerId.IsEmpty())
    {
        SetOwner(Member->PlayerId, false);
    }
    State->bSessionOwner = Crew && Crew->OwnerPlayerId.Equals(State->CoopPlayerId, ESearchCase::IgnoreCase);
    const double Now = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
    Session->Clock.SetPlayerCount(CountConnectedPlayers(), Now);
    SyncReplicatedState();

    // The messages leave a moment later, once the player's game has its controller, player state and
    // truck: a call to an actor its game does not have yet would bring that actor along before the
    // actors it refers to.
    TWeakObjectPtr<APlayerController> Weak(NewPlayer);
    const FString Id = Member->PlayerId;
    FTimerHandle Welcome;
    GetWorld()->GetTimerManager().SetTimer(
        Welcome, FTimerDelegate::CreateWeakLambda(this, [this, Weak, Id, bRejoined] { WelcomePlayer(Weak.Get(), Id, bRejoined); }),
        ArrivalDelaySeconds, false);
}

void AKPGameModeCoop::WelcomePlayer(APlayerController* Player, const FString& PlayerId, bool bRejoined)
{
    const FKPCrewMember* Member = FindCrewMember(PlayerId);
    if (!Player || !Member || !Session || bEnded || FindMemberOf(Player) != Member)
    {
        return;
    }
    if (UKPCoopControllerComponent* Link = Player->FindComponentByClass<UKPCoopControllerComponent>())
    {
        TArray<uint8> Categories;
        TArray<int32> Tiers;
        for (const auto& Pair : Member->Upgrades)
        {
            Categories.Add(Pair.Key);
            Tiers.Add(Pair.Value);
        }
        Link->ClientRestoreSession(Member->PlayerId, Member->Token, Categories, Tiers, Member->Cargo, bRejoined);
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
    FKPCrewMember* Member = FindMemberOf(Exiting);
    if (Member && Session)
    {
        const double Now = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
        Member->bConnected = false;
        for (FKPCrewVehicle& Truck : Session->CrewFleet)
        {
            if (Member->CrewVehicleId > 0 && Truck.Id == Member->CrewVehicleId) Truck.DriverPlayerId.Empty();
        }
        Member->CrewVehicleId = 0;
        FVector Location;
        if (GetTruckLocation(Exiting, Location))
        {
            Member->SavedTransform = FTransform(Exiting->GetPawn()->GetActorRotation(), Location);
            Member->bHasSavedTransform = true;
        }
        // A kicked or banned player's logout keeps no place.
        const bool bKept = !Member->bBanned && !Member->bKicked && !bEnded;
        const float Window = GetDefault<UKPCoopSettings>()->ReconnectWindowSeconds;
        if (bKept)
        {
            if (TOptional<FKPReconnectSlot> Slot = FKPReconnectSlot::MakeFor(Member->PlayerId, Member->Token, Now, Window))
            {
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
    return !World->OverlapAnyTestByObjectType(Location + FVector(0.0, 0.0, 150.0), Rotation.Quaternion(),
                                              FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllObjects),
                                              FCollisionShape::MakeBox(FVector(450.0, 200.0, 150.0)));
}

FTransform AKPGameModeCoop::ChooseSpawnTransform(const AActor* StartSpot, const FKPCrewMember* Member) const
{
    if (Member && Member->bHasSavedTransform)
    {
        const FVector Saved = Member->SavedTransform.GetLocation();
        const FRotator Rotation = Member->SavedTransform.Rotator();
        if (IsSpawnSpaceFree(Saved, Rotation))
        {
            return FTransform(Rotation, Saved + FVector(0.0, 0.0, 60.0));
        }
    }
    const FTransform Start = StartSpot ? StartSpot->GetActorTransform() : FTransform::Identity;
    const FRotator Rotation = Start.Rotator();
    const FVector Right = Rotation.RotateVector(FVector(0.0, 1.0, 0.0));
    const FVector Forward = Rotation.RotateVector(FVector(1.0, 0.0, 0.0));
    const double Spacing = GetDefault<UKPCoopSettings>()->SpawnSlotSpacingCm;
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
    const FTransform Place = ChooseSpawnTransform(StartSpot, FindMemberOf(NewPlayer));
    FActorSpawnParameters Params;
    Params.Instigator = GetInstigator();
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
    return World->SpawnActor<APawn>(PawnClass, Place.GetLocation(), Place.Rotator(), Params);
}

void AKPGameModeCoop::FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation)
{
    Super::FinishRestartPlayer(NewPlayer, StartRotation);
    ASorvoVanPawn* Van = NewPlayer ? Cast<ASorvoVanPawn>(NewPlayer->GetPawn()) : nullptr;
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
        State->TruckStatus = EKPTruckStatus::Driving;
    }
}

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
        if (!Controller || Controller == Leaving || !Controller->PlayerState || Controller->PlayerState->IsABot()) continue;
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
    if (Controller->IsLocalController() || !World)
    {
        return;
    }
    // The player learns why before the connection closes.
    TWeakObjectPtr<APlayerController> Weak(Controller);
    const FString Reason = Message.IsEmpty() ? UKPCoopClientSubsystem::GetJoinErrorName(Error) : Message;
    FTimerHandle Kick;
    World->GetTimerManager().SetTimer(Kick, FTimerDelegate::CreateWeakLambda(this, [this, Weak, Reason] {
                                          APlayerController* Player = Weak.Get();
                                          if (Player && GameSession) GameSession->KickPlayer(Player, Reason);
                                      }),
                                      0.5f, false);
}

void AKPGameModeCoop::SetOwner(const FString& PlayerId, bool bAnnounce)
{
    AKPGameStateCoop* Crew = GetCoopGameState();
    if (!Crew)
    {
        return;
    }
    Crew->OwnerPlayerId = PlayerId;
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

void AKPGameModeCoop::ReassignOwner(const AController* Leaving)
{
    AKPGameStateCoop* Crew = GetCoopGameState();
    if (!Crew)
    {
        return;
    }
    const AKPPlayerStateCoop* Leaver = Leaving ? Leaving->GetPlayerState<AKPPlayerStateCoop>() : nullptr;
    const bool bLeaverOwns = Leaver && Crew->OwnerPlayerId.Equals(Leaver->CoopPlayerId, ESearchCase::IgnoreCase);
    if (!Crew->OwnerPlayerId.IsEmpty() && !bLeaverOwns)
    {
        return;
    }
    const AKPPlayerStateCoop* Next = nullptr;
    for (APlayerState* Player : Crew->PlayerArray)
    {
        const AKPPlayerStateCoop* State = Cast<AKPPlayerStateCoop>(Player);
        if (!State || State == Leaver || State->IsActorBeingDestroyed()) continue;
        if (!Next || State->JoinOrder < Next->JoinOrder) Next = State;
    }
    SetOwner(Next ? Next->CoopPlayerId : FString(), Next != nullptr);
}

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

namespace
{
FString KPPlayerNameOf(const AController* Controller)
{
    const APlayerState* State = Controller ? Controller->GetPlayerState<APlayerState>() : nullptr;
    return State ? State->GetPlayerName() : (Controller ? Controller->GetName() : FString());
}
} // namespace

// ---- The session's pool and ledger ------------------------------------------------------------------

int64 AKPGameModeCoop::AddPoolIncome(int64 Units)
{
    if (!Session || Units <= 0)
    {
        return 0;
    }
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
    const int64 Taken = FMath::Min(Units, FMath::Max<int64>(Session->PoolUnits, 0));
    Session->PoolUnits -= Taken;
    Session->TotalSpentUnits += Taken;
    return Taken;
}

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
    Session->Ledger.AddLine(Now, PlayerName, What, AmountUnits, Session->PoolUnits);
}

void AKPGameModeCoop::SyncReplicatedState()
{
    AKPGameStateCoop* State = GetWorld() ? GetWorld()->GetGameState<AKPGameStateCoop>() : nullptr;
    if (!State || !Session)
    {
        return;
    }
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    State->CopyFromSession(*Session, Settings->LedgerReplicatedTail, Settings->IncomeFeedLines);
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
    if (!UntakenRequestsLogged.Contains(What))
    {
        UntakenRequestsLogged.Add(What);
        UE_LOG(LogKelpmoor, Log, TEXT("This host does not take %s requests yet; they are dropped."), What);
    }
}

void AKPGameModeCoop::HandleBuySharedItem(APlayerController* Controller, EKPSharedItem Item)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    if (KPCoop::GetSharedItemPriceUnits(Item) <= 0)
    {
        NoteSuspicious(Controller, FString::Printf(TEXT("shared item %d is not for sale"), static_cast<int32>(Item)));
        return;
    }
    NoteUntakenRequest(TEXT("shared item"));
}

void AKPGameModeCoop::HandleCareerAction(APlayerController* Controller, EKPCareerAction Action, int32 IntArg, FName NameArg,
                                         float FloatArg)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    switch (Action)
    {
    case EKPCareerAction::AcceptContract:
    case EKPCareerAction::AbandonContract:
    case EKPCareerAction::DeliverToContracts:
        if (UFactoryContractSubsystem* Board = Instance ? Instance->GetSubsystem<UFactoryContractSubsystem>() : nullptr)
            Board->HostApplyCrewAction(Controller, Action, IntArg, NameArg, FloatArg);
        return;
    case EKPCareerAction::PlayCard:
    case EKPCareerAction::ConsumeCardUses:
    case EKPCareerAction::ConsumeCollectionCharge:
        if (UCardSubsystem* Cards = Instance ? Instance->GetSubsystem<UCardSubsystem>() : nullptr)
            Cards->HostApplyCrewAction(Controller, Action, IntArg, NameArg);
        return;
    case EKPCareerAction::BuyCrewVehicle:
    case EKPCareerAction::DriveCrewVehicle:
        NoteUntakenRequest(TEXT("crew fleet"));
        return;
    }
    NoteSuspicious(Controller, FString::Printf(TEXT("unknown career action %d"), static_cast<int32>(Action)));
}

FString AKPGameModeCoop::ApplyClaim(APlayerController* Controller, const FString& ItemKey, float& OutKg, float& OutValue,
                                    EWasteType& OutType)
{
    UWorld* World = GetWorld();
    ASorvoVanPawn* Van = Controller ? Cast<ASorvoVanPawn>(Controller->GetPawn()) : nullptr;
    UCollectionComponent* Collection = Van ? Van->CollectionSphere : nullptr;
    if (!World || !Collection)
    {
        return TEXT("no truck to load it into");
    }
    ACollectibleItem* Item = nullptr;
    for (TActorIterator<ACollectibleItem> It(World); It; ++It)
    {
        if (IsValid(*It) && UKPCoopClientSubsystem::MakeItemKey(*It).Equals(ItemKey, ESearchCase::IgnoreCase))
        {
            Item = *It;
            break;
        }
    }
    if (!Item || Item->IsActorBeingDestroyed() || !Item->CanBeCollected() || Item->IsRewardOnly())
    {
        return TEXT("it isn't there any more");
    }
    const bool bPartial = Item->SupportsPartialCollection();
    const AKPGameStateCoop* State = World->GetGameState<AKPGameStateCoop>();
    const FString Key = UKPCoopClientSubsystem::MakeItemKey(Item);
    if (!bPartial && State && State->CollectedItems.Items.ContainsByPredicate([&Key](const FKPCollectedItem& Entry) {
            return Entry.bOneShot && Entry.Path.Equals(Key, ESearchCase::IgnoreCase);
        }))
    {
        return TEXT("someone else took it first");
    }
    const double Reach = double(Collection->GetScaledSphereRadius()) + ClaimReachAllowanceCm;
    if (FVector::DistSquared(Collection->GetComponentLocation(), Item->GetActorLocation()) > Reach * Reach)
    {
        return TEXT("it's out of your truck's reach");
    }
    const EWasteType Type = Item->WasteType;
    if (!Collection->IsWasteTypeAllowed(Type) || Collection->IsWasteTypeFull(Type))
    {
        return TEXT("your truck has no room for it");
    }
    float Fraction = 1.f;
    if (bPartial)
    {
        const float Room = Collection->GetRemainingCapacityKg(Type);
        if (Item->WeightKg > Room && Item->WeightKg > 0.0001f)
        {
            Fraction = Room / Item->WeightKg;
            if (Fraction < 0.001f)
            {
                return TEXT("your truck has no room for it");
            }
        }
    }
    OutType = Type;
    OutKg = Item->WeightKg * Fraction;
    OutValue = Item->SellValue * Fraction;
    FWasteCargoLoad& Load = Collection->FindOrAddCargoLoad(Type);
    Load.WeightKg += OutKg;
    Load.SellValue += OutValue;
    Collection->TotalCargoWeightKg += OutKg;
    Collection->TotalCargoSellValue += OutValue;
    Collection->OnSorvoAmountChanged.Broadcast(Type, Load.WeightKg);

    if (AKPGameStateCoop* Shared = World->GetGameState<AKPGameStateCoop>())
    {
        Shared->RecordCollectedItem(Key, GetCoopPlayerId(Controller), Fraction, !bPartial);
    }
    Item->OnCollectedBy(Van);
    if (bPartial)
    {
        Item->ApplyPartialCollection(Fraction);
    }
    else
    {
        Item->Collect();
    }
    return FString();
}

bool AKPGameModeCoop::HandleClaimCollection(APlayerController* Controller, const FString& ItemKey, bool, bool,
                                            uint8 WasteType, float WeightKg, float SellValue, float, const FVector_NetQuantize&)
{
    if (!AdmitRequest(Controller))
    {
        return false;
    }
    float Kg = 0.f, Value = 0.f;
    EWasteType Type = EWasteType::MixedWaste;
    const FString Refusal = ApplyClaim(Controller, ItemKey, Kg, Value, Type);
    UKPCoopControllerComponent* Link = Controller->FindComponentByClass<UKPCoopControllerComponent>();
    if (!Refusal.IsEmpty())
    {
        NoteSuspicious(Controller, FString::Printf(TEXT("collection claim of %s refused (%s)"), *ItemKey, *Refusal));
        // The answer names what the client loaded, so that it takes that back out.
        if (Link) Link->ClientCollectionResult(ItemKey, false, WasteType, WeightKg, SellValue, Refusal);
        return false;
    }
    if (Link) Link->ClientCollectionResult(ItemKey, true, static_cast<uint8>(Type), Kg, Value, FString());
    return true;
}

void AKPGameModeCoop::HandleClaimIncome(APlayerController* Controller, int64 ClaimId, int64 Units, uint8 Category,
                                        const FString&)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    if (!(KPCoop::IsDeliveryIncome(Category) || Category == static_cast<uint8>(ECompanyTransactionCategory::Bonus)) ||
        Units <= 0)
    {
        NoteSuspicious(Controller, FString::Printf(TEXT("income claim refused (category %d, units %lld)"),
                                                   static_cast<int32>(Category), static_cast<long long>(Units)));
        return;
    }
    NoteUntakenRequest(TEXT("income claim"));
}

void AKPGameModeCoop::HandleDecidePurchase(APlayerController* Controller, int32, bool)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    NoteUntakenRequest(TEXT("purchase decision"));
}

void AKPGameModeCoop::HandleRunningCost(APlayerController* Controller, int64 SpendId, int64 Units, uint8 Category,
                                        const FString&)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    const int64 Cap = KPCoop::CreditsToUnits(GetDefault<UKPCoopSettings>()->MaxRunningCostCredits);
    if (Units <= 0 || Units > Cap || !KPCoop::IsPoolRunningCost(Category) || SpendId < 1)
    {
        NoteSuspicious(Controller, FString::Printf(TEXT("running cost refused (units %lld, category %d, id %lld)"),
                                                   static_cast<long long>(Units), static_cast<int32>(Category),
                                                   static_cast<long long>(SpendId)));
        return;
    }
    NoteUntakenRequest(TEXT("running cost"));
}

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
    UWorld* World = GetWorld();
    if (!AdmitRequest(Controller))
    {
        return;
    }
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Controller->GetPawn());
    UKPCoopControllerComponent* Link = Controller->FindComponentByClass<UKPCoopControllerComponent>();
    if (!Van || !Link)
    {
        return;
    }
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    const double Now = World->GetTimeSeconds();
    const double Cooldown = Settings->RespawnCooldownSeconds;
    const double Elapsed = Now - Link->LastRespawnTime;
    if (Elapsed < Cooldown)
    {
        const int32 Remaining = FMath::CeilToInt(static_cast<float>(Cooldown - Elapsed));
        Link->ClientSystemMessage(FString::Printf(TEXT("Respawn ready in %d s."), Remaining));
        return;
    }
    Link->LastRespawnTime = Now;

    // The fee comes from the crew pool; an empty pool does not stop the respawn.
    if (const int64 Charged = TakeFromPool(KPCoop::CreditsToUnits(Settings->RespawnCostCredits)))
    {
        AddLedgerEntry(KPPlayerNameOf(Controller), TEXT("Respawn"), -Charged, /*bMerge=*/false);
        SyncReplicatedState();
    }

    AActor* Start = FindPlayerStart(Controller);
    const FVector Location = Start ? Start->GetActorLocation() : Van->GetActorLocation();
    const FRotator Rotation = Start ? FRotator(0.0, Start->GetActorRotation().Yaw, 0.0) : Van->GetActorRotation();
    if (Van->CoopSync)
    {
        Van->CoopSync->ServerTeleport(Location, Rotation);
    }
    else
    {
        Van->SetActorLocationAndRotation(Location, Rotation, false, nullptr, ETeleportType::TeleportPhysics);
    }
}

void AKPGameModeCoop::HandleRequestUpgrade(APlayerController* Controller, uint8 Category, int32 TierIndex)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    UKPCoopControllerComponent* Link = Controller->FindComponentByClass<UKPCoopControllerComponent>();
    if (!KPCoop::CheckCrewActionSender(Controller, TEXT("upgrade")))
    {
        return;
    }
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Controller->GetPawn());
    UTruckUpgradeComponent* Upgrades = Van ? Van->GetUpgradeComponent() : nullptr;
    const bool bKnown = StaticEnum<EUpgradeCategory>()->IsValidEnumValue(Category);
    const EUpgradeCategory Which = static_cast<EUpgradeCategory>(Category);
    const FTruckUpgradeCategoryDefinition* Definition =
        bKnown ? GetDefault<UTruckUpgradeSettings>()->FindCategory(Which) : nullptr;
    FString Reason;
    if (!Upgrades || !Definition)
    {
        Reason = TEXT("That upgrade can't be fitted to your truck.");
    }
    else if (TierIndex != Upgrades->GetCurrentTierIndex(Which) + 1 || !Definition->Tiers.IsValidIndex(TierIndex))
    {
        Reason = TEXT("Already bought (or out of order).");
    }
    else if (Upgrades->CanPurchaseNextUpgrade(Which, Reason))
    {
        const FTruckUpgradeTierDefinition& Tier = Definition->Tiers[TierIndex];
        const int64 Price = KPCoop::CreditsToUnits(Tier.Cost);
        if (!Session || Session->PoolUnits < Price)
        {
            Reason = FString::Printf(TEXT("Not enough in the crew pool (needs %s)."), *KPCoop::FormatUnits(Price));
        }
        else
        {
            TakeFromPool(Price);
            Upgrades->ApplyPeerTier(Which, TierIndex);
            AddLedgerEntry(KPPlayerNameOf(Controller), FString::Printf(TEXT("Upgrade: %s"), *Tier.TierName), -Price,
                           /*bMerge=*/false);
            SyncReplicatedState();
            Link->ClientPurchaseResult(Category, TierIndex, true, FString());
            return;
        }
    }
    NoteSuspicious(Controller, FString::Printf(TEXT("upgrade request refused (%s)"), *Reason));
    Link->ClientPurchaseResult(Category, TierIndex, false, Reason);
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
    const FString Clean = KPCoop::SanitizeText(Text, Settings->ChatMaxChars + 8, 4);
    const double Now = GetWorld()->GetTimeSeconds();
    const FKPChatLimits Limits{Settings->ChatMaxChars, Settings->ChatRateCount, Settings->ChatRateWindowSeconds};
    const FKPChatLimiter::EResult Result = Member->ChatLimiter.Check(Clean, Now, Limits);
    if (Result == FKPChatLimiter::Empty)
    {
        return;
    }
    if (Result != FKPChatLimiter::Accepted)
    {
        Link->ClientSystemMessage(FKPChatLimiter::ChatRejectText(Result, Member->ChatLimiter.GetWaitSeconds(Now)).ToString());
        return;
    }
    State->LastActivityTime = Now;
    // The copy a report quotes writes the emojis as their shortcodes.
    if (Member->RecentLinesCapacity > 0 && Member->RecentLines.Num() >= Member->RecentLinesCapacity)
    {
        Member->RecentLines.RemoveAt(0, Member->RecentLines.Num() - Member->RecentLinesCapacity + 1);
    }
    Member->RecentLines.Add(KPCoop::EmojiToShortcodes(Clean));

    FKPChatLine Line;
    Line.LineId = GKPNextChatLineId++;
    Line.Kind = IsSessionOwner(Controller) ? EKPChatKind::Owner : EKPChatKind::Player;
    Line.SenderName = Member->PlayerName;
    Line.SenderId = Member->PlayerId;
    Line.Text = Clean;
    KPForEachCoopLink(GetWorld(), [&Line](APlayerController&, UKPCoopControllerComponent& Each) { Each.ClientChatLine(Line); });
}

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
    FKPCrewMember* Target = FindCrewMember(TargetPlayerId);
    APlayerController* TargetController = Target ? FindControllerByPlayerId(Target->PlayerId) : nullptr;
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
        const double Seconds = Arg < 1 ? GetDefault<UKPCoopSettings>()->OwnerEndCountdownSeconds : static_cast<double>(Arg);
        const double Delay = FMath::Max(Seconds, 0.0);
        bOwnerEndPending = true;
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
        EndAt = -1.0;
        if (Crew) Crew->EndingAtServerTime = 0.f;
        BroadcastSystemMessage(TEXT("The session owner cancelled the end of the session."));
        return;
    case EKPHostCommand::SetPublic:
    case EKPHostCommand::SetPrivate:
        Session->Settings.bPublic = Command == EKPHostCommand::SetPublic;
        SyncReplicatedState();
        BroadcastSystemMessage(Session->Settings.bPublic
                                   ? FString(TEXT("The session is now public."))
                                   : FString::Printf(TEXT("The session is now private (invite code %s)."), *Session->Settings.InviteCode));
        return;
    case EKPHostCommand::SetSpendingMode:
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

bool AKPGameModeCoop::AppendChatReport(APlayerController* Controller, const FString& TargetPlayerId, const FString& Reason)
{
    FKPCrewMember* Reporter = FindMemberOf(Controller);
    const FKPCrewMember* Target = FindCrewMember(TargetPlayerId);
    if (!Session || !Reporter || !Target)
    {
        return false;
    }
    UKPCoopControllerComponent* Link = KPCoopLinkOf(Controller);
    // One report about the same player a minute and ten a session: the file on the host's disk stays small.
    const double Now = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
    const double* Last = Reporter->LastReportTimes.Find(Target->PlayerId);
    if ((Last && Now - *Last < ReportRepeatSeconds) || Reporter->ReportsFiled >= MaxReportsPerReporter)
    {
        if (Link) Link->ClientSystemMessage(FString::Printf(TEXT("You already reported %s; the host has it."), *Target->PlayerName));
        return false;
    }
    Reporter->LastReportTimes.Add(Target->PlayerId, Now);
    ++Reporter->ReportsFiled;

    FString Lines;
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
    if (Now - Member->LastPingTime < 1.0)
    {
        return;
    }
    Member->LastPingTime = Now;
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    // Newest first: the player's pings from the MaxPingsPerPlayer-th on make room for this one.
    int32 Seen = 0;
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

void AKPGameModeCoop::HandleReportStatus(APlayerController* Controller, EKPTruckStatus Status, const TArray<FKPCargoLoad>& Cargo,
                                         bool bHadInput)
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
    for (int32 Index = 0; Index < Cargo.Num() && Index < 24; ++Index)
    {
        FKPCargoLoad Load = Cargo[Index];
        Load.WeightKg = FMath::Clamp(std::isfinite(Load.WeightKg) ? Load.WeightKg : 0.f, 0.f, 60000.f);
        Load.SellValue = FMath::Clamp(std::isfinite(Load.SellValue) ? Load.SellValue : 0.f, 0.f, 1000000.f);
        Load.ContaminatedKg = FMath::Clamp(std::isfinite(Load.ContaminatedKg) ? Load.ContaminatedKg : 0.f, 0.f, Load.WeightKg);
        Member->Cargo.Add(Load);
    }
    const double Now = GetWorld()->GetTimeSeconds();
    if (bHadInput)
    {
        State->LastActivityTime = Now;
    }
    FVector Location;
    if (GetTruckLocation(Controller, Location))
    {
        Member->SavedTransform = FTransform(Controller->GetPawn()->GetActorRotation(), Location);
        Member->bHasSavedTransform = true;
    }
}

void AKPGameModeCoop::TickSession()
{
    UWorld* World = GetWorld();
    if (!Session || !World)
    {
        return;
    }
    AddMonitorSample(FMath::Max(static_cast<double>(World->GetDeltaSeconds()) * 1000.0, 0.0));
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
        const float Remaining = static_cast<float>(FMath::Max(Clock.StartTime + Clock.LifetimeSeconds - Now, 0.0));
        KPForEachCoopLink(World, [Remaining, &Text](APlayerController&, UKPCoopControllerComponent& Link) {
            Link.ClientSessionEnding(Remaining, Text);
        });
    }
    Clock.SetPlayerCount(CountConnectedPlayers(), Now);
    if (const TOptional<FString> Reason = Clock.GetEndReason(Now))
    {
        EndSession(Reason.GetValue());
        return;
    }
    TickInactivity(Now);
    TickReconnects(Now);
    TickMonitor(Now);
}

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
    KPForEachCoopLink(World, [&Reason](APlayerController&, UKPCoopControllerComponent& Link) {
        Link.ClientLeaving(EKPJoinError::SessionEnded, Reason);
    });
    World->GetTimerManager().SetTimer(EndTimer, this, &AKPGameModeCoop::FinishEndSession, 1.0f, false);
}

void AKPGameModeCoop::FinishEndSession()
{
    UWorld* World = GetWorld();
    Session = nullptr;
    if (AKPGameStateCoop* Crew = GetCoopGameState()) Crew->Phase = EKPSessionPhase::Ended;
    if (!World)
    {
        return;
    }
    if (IsRunningDedicatedServer())
    {
        UE_LOG(LogKelpmoor, Log, TEXT("Dedicated server: shutting down (session ended)"));
        FPlatformMisc::RequestExit(false);
        return;
    }
    TArray<APlayerController*> Remote;
    for (APlayerController* Controller : World->GetPlayerControllers())
    {
        if (Controller && !Controller->IsLocalController()) Remote.Add(Controller);
    }
    for (APlayerController* Controller : Remote)
    {
        if (GameSession) GameSession->KickPlayer(Controller, TEXT("The session has ended."));
    }
    if (UGameInstance* Instance = World->GetGameInstance())
        if (UKPCoopClientSubsystem* Client = Instance->GetSubsystem<UKPCoopClientSubsystem>())
            Client->LeaveSession(EKPJoinError::SessionEnded, TEXT("The session has ended."));
}

void AKPGameModeCoop::TickInactivity(double Now)
{
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    TArray<APlayerController*> Removed;
    for (APlayerController* Controller : GetWorld()->GetPlayerControllers())
    {
        AKPPlayerStateCoop* State = Controller ? Controller->GetPlayerState<AKPPlayerStateCoop>() : nullptr;
        if (!State) continue;
        int32 Verdict = 0;
        double Idle = 0.0;
        // The host's own player is never removed.
        if (!Controller->IsLocalController() && Now - State->AfkGraceStartTime >= Settings->AfkJoinGraceSeconds &&
            Controller->GetPawn() && Settings->AfkLimitSeconds > 0.f)
        {
            Idle = Now - State->LastActivityTime;
            if (Idle >= Settings->AfkLimitSeconds)
                Verdict = 2;
            else if (Settings->AfkWarnSeconds > 0.f && Idle >= Settings->AfkLimitSeconds - Settings->AfkWarnSeconds)
                Verdict = 1;
        }
        UKPCoopControllerComponent* Link = KPCoopLinkOf(Controller);
        if (Verdict == 1 && !State->bAfkWarned)
        {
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
    TArray<FString> Dead;
    for (const auto& Pair : Session->Reservations)
    {
        // A member who is connected again keeps nothing reserved: its place must not expire under it.
        const FKPCrewMember* Member = Session->FindMember(Pair.Key);
        if (Pair.Value.ExpiresAt <= Now || (Member && Member->bConnected)) Dead.Add(Pair.Key);
    }
    for (const FString& Id : Dead)
    {
        const bool bExpired = Session->Reservations.Find(Id)->ExpiresAt <= Now;
        Session->Reservations.Remove(Id);
        FKPCrewMember* Member = Session->FindMember(Id);
        if (!Member || Member->bConnected || !bExpired) continue;
        float LoadKg = 0.f;
        for (const FKPCargoLoad& Load : Member->Cargo) LoadKg += Load.WeightKg;
        Member->DropKeptTruck();
        BroadcastSystemMessage(FString::Printf(
            TEXT("%s didn't come back in time: their truck went back to the depot and its load (%.0f kg) was lost."),
            *Member->PlayerName, LoadKg));
    }
}

void AKPGameModeCoop::AddMonitorSample(double FrameMs)
{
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
        const float P99 = Sorted[FMath::Min(Count - 1, static_cast<int32>(std::ceil(0.99 * Count)) - 1)];
        const int32 Actors = GetWorld()->PersistentLevel ? GetWorld()->PersistentLevel->Actors.Num() : 0;
        UE_LOG(LogKelpmoor, Log,
               TEXT("Server monitor: frame %.1f ms average, %.1f ms at the 99th percentile, %.1f ms peak over %d samples "
                    "(budget %.0f ms%s); %d actors"),
               MonitorSumMs / Count, P99, MonitorPeakMs, Count, Settings->ServerTickBudgetMs,
               MonitorSumMs / Count > Settings->ServerTickBudgetMs ? TEXT(", over") : TEXT(""), Actors);
    }
    MonitorLastLogTime = Now;
    MonitorSumMs = 0.0;
    MonitorPeakMs = 0.0;
    MonitorSamples.Reset();
}
