#pragma once
// One way of hosting a crew session and of finding one: this PC (KPLocalSessionProvider) or the session
// service (KPCloudSessionProvider). The screens use either the same way; every operation calls its
// callback exactly once, at once or when the service answers.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Object/Object.h"
#include "Kelpmoor/Types/CoopRecords.h"

class UKPCoopClientSubsystem;

using FKPAddressDone = TFunction<void(bool bOk, const FString& AddressOrError)>;
using FKPListDone = TFunction<void(bool bOk, const TArray<FKPSessionListing>& Listings, const FString& Error)>;

class KPSessionProvider
{
public:
    explicit KPSessionProvider(UKPCoopClientSubsystem* InClient) : Client(InClient) {}
    virtual ~KPSessionProvider() = default;

    virtual FString GetName() const = 0;
    virtual bool IsAvailable() const = 0;
    virtual void RequestHostedSession(const FKPHostOptions& Options, FKPAddressDone Done) = 0;
    virtual void RequestSessionList(FKPListDone Done) = 0;
    virtual void ResolveInviteCode(const FString& Code, FKPAddressDone Done) = 0;

protected:
    TWeakObjectPtr<UKPCoopClientSubsystem> Client;
};
