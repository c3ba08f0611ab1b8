#pragma once
// Hosting on this PC as a listen server; no session list; addresses in place of invite codes.
#include "Kelpmoor/Coop/KPSessionProvider.h"

class KPLocalSessionProvider : public KPSessionProvider
{
public:
    using KPSessionProvider::KPSessionProvider;

    FString GetName() const override { return TEXT("Local"); }
    bool IsAvailable() const override { return true; }
    // "listen:<port>" (the port as asked, the travel itself keeps it within 1..65535), or the host's error.
    void RequestHostedSession(const FKPHostOptions& Options, FKPAddressDone Done) override;
    void RequestSessionList(FKPListDone Done) override;
    // An address ("ip[:port]", port 7777 when none) is taken as it is; anything else needs the service.
    void ResolveInviteCode(const FString& Code, FKPAddressDone Done) override;
};
