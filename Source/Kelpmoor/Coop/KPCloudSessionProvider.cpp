/*
 * Asks the session service over HTTP for hosted servers, the session list and the address behind
 * an invite code. Each call builds a URL, sends the request and hands the reply to a
 * KPSessionService reader, whose result reaches the caller through Done. Hosting may take longer
 * than one reply, so an FHostPoll then asks again on a timer. A request that cannot be started
 * goes through the same handler as a failed connection, so the caller still hears back.
 */
#include "Kelpmoor/Coop/KPCloudSessionProvider.h"

#include "Engine/Core/Ticker.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPNetCompatSubsystem.h"
#include "Kelpmoor/Coop/KPSessionService.h"
#include "Kelpmoor/Coop/KPSessionState.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace
{
FString ServiceUnavailableText()
{
    return UKPCoopClientSubsystem::GetJoinErrorText(EKPJoinError::ServiceUnavailable).ToString();
}

// A server being started: polled every few seconds until it answers for good or the polls run out.
struct FHostPoll : std::enable_shared_from_this<FHostPoll>
{
    FString Url;
    FKPAddressDone Done;
    int32 Attempt = 0;

    // Waits one poll interval and then sends, or gives up. Attempt rises only in Handle, so values
    // 0 to MaxHostPolls each get a poll and the next one ends with the too-long text.
    void Schedule()
    {
        if (Attempt > KPSessionService::MaxHostPolls)
        {
            Done(false, KPSessionService::TooLongText);
            return;
        }
        // The ticker and the request callback each hold a shared pointer, and these alone keep the
        // poll alive between steps. The object must therefore be created with make_shared, or
        // shared_from_this throws.
        std::shared_ptr<FHostPoll> Self = shared_from_this();
        FTSTicker::GetCoreTicker().AddTicker(TEXT("KPHostPoll"), KPCloudSessionProvider::PollSeconds, [Self](float) {
            Self->Send();
            // False removes the ticker after one call; Schedule adds a new one for the next poll.
            return false;
        });
    }

    void Send()
    {
        std::shared_ptr<FHostPoll> Self = shared_from_this();
        const bool bStarted = KPSessionService::MakeServiceRequest(
            TEXT("GET"), Url, FString(), FString(), [Self](bool bConnected, int32, const FString& Body) {
                Self->Handle(KPSessionService::ReadPollAnswer(bConnected, Body));
            });
        // With no request under way, a default answer takes the place of the reply.
        if (!bStarted) Handle(KPSessionService::FPollAnswer());
    }

    // Ends the chain by calling Done on a final answer; otherwise counts the attempt and waits
    // again.
    void Handle(const KPSessionService::FPollAnswer& Answer)
    {
        if (Answer.bFinal)
        {
            Done(Answer.bReady, Answer.Text);
            return;
        }
        ++Attempt;
        Schedule();
    }
};
} // namespace

bool KPCloudSessionProvider::IsAvailable() const
{
    return !KPSessionService::GetServiceUrl().IsEmpty();
}

void KPCloudSessionProvider::RequestHostedSession(const FKPHostOptions& Options, FKPAddressDone Done)
{
    const FString Base = KPSessionService::GetServiceUrl();
    UKPCoopClientSubsystem* Coop = Client.Get();
    if (Base.IsEmpty() || !Coop)
    {
        Done(false, ServiceUnavailableText());
        return;
    }
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    nlohmann::ordered_json Body;
    Body["gameId"] = Settings->RegistryGameId.Std();
    Body["compat"] = GetCompatId().Std();
    Body["playerId"] = Coop->GetPlayerId().Std();
    Body["hostName"] = Coop->GetDisplayName().Std();
    Body["name"] = Options.Name.Std();
    Body["public"] = Options.bPublic;
    // Kept within 2 to 6 whatever the options say: 1 is sent as 2, and 10 as 6.
    Body["maxPlayers"] = FMath::Clamp(Options.MaxPlayers, 2, 6);
    Body["area"] = Options.Area.Std();
    Body["spendingMode"] = static_cast<int32>(Options.SpendingMode);
    Body["softCollisions"] = Options.bSoftPlayerCollisions;

    // The reply can come after the client subsystem is gone. The weak pointer then only skips
    // storing the invite code; Done is still called.
    TWeakObjectPtr<UKPCoopClientSubsystem> WeakClient = Client;
    auto Handle = [Base, WeakClient, Done](bool bConnected, int32 Code, const FString& Text) {
        const KPSessionService::FHostAnswer Answer = KPSessionService::ReadHostAnswer(bConnected, Code, Text);
        // The code is stored before Done runs, so whoever is told the server is ready can already
        // read it. It is also stored when polling is still to come.
        if (Answer.bHasInviteCode)
        {
            if (UKPCoopClientSubsystem* Live = WeakClient.Get()) Live->InviteCode = Answer.InviteCode;
        }
        switch (Answer.Outcome)
        {
        case KPSessionService::FHostAnswer::EOutcome::Ready:
            Done(true, Answer.Text);
            break;
        case KPSessionService::FHostAnswer::EOutcome::Poll:
        {
            auto Poll = std::make_shared<FHostPoll>();
            // Polls ask for sessions/host/ followed by the request id the service gave, so Base is
            // captured with the handler.
            Poll->Url = KPSessionService::MakeUrl(Base, {TEXT("sessions"), TEXT("host"), Answer.RequestId});
            Poll->Done = Done;
            Poll->Schedule();
            break;
        }
        case KPSessionService::FHostAnswer::EOutcome::Failed:
            Done(false, Answer.Text);
            break;
        }
    };
    if (!KPSessionService::MakeServiceRequest(TEXT("POST"), KPSessionService::MakeUrl(Base, {TEXT("sessions"), TEXT("host")}),
                                              FString(Body.dump()), FString(), Handle))
    {
        // No status or body: the handler reads this as a connection that failed.
        Handle(false, 0, FString());
    }
}

void KPCloudSessionProvider::RequestSessionList(FKPListDone Done)
{
    const FString Base = KPSessionService::GetServiceUrl();
    if (Base.IsEmpty())
    {
        Done(false, {}, KPSessionService::NoServiceText);
        return;
    }
    // Done is captured by value, as the reply arrives after this function has returned.
    auto Handle = [Done](bool bConnected, int32 Code, const FString& Body) {
        TArray<FKPSessionListing> Listings;
        FString Error;
        const bool bOk = KPSessionService::ReadSessionList(bConnected, Code, Body, Listings, Error);
        Done(bOk, Listings, Error);
    };
    const FString Url = KPSessionService::MakeListUrl(Base, GetDefault<UKPCoopSettings>()->RegistryGameId, GetCompatId());
    if (!KPSessionService::MakeServiceRequest(TEXT("GET"), Url, FString(), FString(), Handle)) Handle(false, 0, FString());
}

// Drops separators before measuring, so " ab-3d " becomes "AB3D" and passes the length test with
// 4, while "a-b-c" leaves 3 and gives an empty string. One character outside the invite-code
// alphabet also refuses the whole code; it is not skipped.
FString KPCloudSessionProvider::CleanInviteCode(const FString& Code)
{
    FString Clean;
    for (const char C : Code.Std())
    {
        if (FChar::IsAlnum(C)) Clean.AppendChar(FChar::ToUpper(C));
    }
    if (Clean.Len() < 4 || Clean.Len() > 12) return FString();
    const FString Alphabet = UKPSessionState::InviteCodeAlphabet;
    for (const char C : Clean.Std())
    {
        int32 Index = INDEX_NONE;
        if (!Alphabet.FindChar(C, Index)) return FString();
    }
    return Clean;
}

void KPCloudSessionProvider::ResolveInviteCode(const FString& Code, FKPAddressDone Done)
{
    const FString Base = KPSessionService::GetServiceUrl();
    if (Base.IsEmpty())
    {
        Done(false, ServiceUnavailableText());
        return;
    }
    // Tested after the service address, so without a service the player reads that it is
    // unavailable, even for a mistyped code.
    const FString Clean = CleanInviteCode(Code);
    if (Clean.IsEmpty())
    {
        Done(false, UKPCoopClientSubsystem::GetJoinErrorText(EKPJoinError::WrongInviteCode).ToString());
        return;
    }
    auto Handle = [Done](bool bConnected, int32 Status, const FString& Body) {
        FString AddressOrError;
        const bool bOk = KPSessionService::ReadCodeAnswer(bConnected, Status, Body, AddressOrError);
        Done(bOk, AddressOrError);
    };
    const FString Url = KPSessionService::MakeCodeUrl(Base, Clean, GetDefault<UKPCoopSettings>()->RegistryGameId);
    if (!KPSessionService::MakeServiceRequest(TEXT("GET"), Url, FString(), FString(), Handle)) Handle(false, 0, FString());
}
