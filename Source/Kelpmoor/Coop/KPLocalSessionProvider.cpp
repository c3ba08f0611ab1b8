/*
 * Answers each request before returning: hosting goes straight to the co-op client subsystem, the
 * list is an empty success, and a code passes only if it reads as an address.
 */
#include "Kelpmoor/Coop/KPLocalSessionProvider.h"

#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"

void KPLocalSessionProvider::RequestHostedSession(const FKPHostOptions& Options, FKPAddressDone Done)
{
    UKPCoopClientSubsystem* Coop = Client.Get();
    FString Error = TEXT("No world to host from.");
    if (Coop && Coop->HostListenSession(Options, Error))
    {
        Done(true, FString::Printf(TEXT("listen:%d"), Options.Port));
        return;
    }
    Done(false, Error);
}

void KPLocalSessionProvider::RequestSessionList(FKPListDone Done)
{
    Done(true, {}, FString());
}

void KPLocalSessionProvider::ResolveInviteCode(const FString& Code, FKPAddressDone Done)
{
    FString Host;
    int32 Port = 0;
    // The dot is required as well, so a bare word ends in the error even if the address check
    // would take it as a host name.
    if (UKPCoopClientSubsystem::ValidateJoinAddress(Code, Host, Port) && Code.Contains(TEXT(".")))
    {
        Done(true, FString::Printf(TEXT("%s:%d"), *Host, Port));
        return;
    }
    Done(false, TEXT("Invite codes need the session service; use the host's address (ip:port)."));
}
