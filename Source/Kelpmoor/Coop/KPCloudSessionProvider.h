#pragma once
// The session service: dedicated crew servers started on request, the public session list and invite
// codes. Nothing is available without a service address.
#include "Kelpmoor/Coop/KPSessionProvider.h"

class KPCloudSessionProvider : public KPSessionProvider
{
public:
    using KPSessionProvider::KPSessionProvider;
    // Seconds between two polls of a server being started.
    static constexpr float PollSeconds = 4.f;

    FString GetName() const override { return TEXT("Cloud"); }
    bool IsAvailable() const override;
    // Asks the service for a server and polls until it is ready, fails, or the polls run out; the
    // service's invite code becomes the co-op client's.
    void RequestHostedSession(const FKPHostOptions& Options, FKPAddressDone Done) override;
    void RequestSessionList(FKPListDone Done) override;
    // Letters and digits upper-cased, 4 to 12 of the invite-code alphabet, else refused without a request.
    void ResolveInviteCode(const FString& Code, FKPAddressDone Done) override;
    // The code as it is sent, or empty when it cannot be an invite code.
    static FString CleanInviteCode(const FString& Code);
};
