#pragma once
// The exchanges with the co-op session service: its base address, the requests (JSON bodies, the two
// common headers, a 10 s time-out, completions on the game thread) and how each answer is read. The
// session browser and the cloud provider make the requests; everything here is the format.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Http/HttpTypes.h"
#include "Kelpmoor/Types/CoopRecords.h"

class UWorld;

namespace KPSessionService
{
// Most listings read from one list answer.
inline constexpr int32 MaxListings = 200;
// The poll numbered this (the first is 0) is the last; another "not yet" after it fails the request.
inline constexpr int32 MaxHostPolls = 60;
inline constexpr const TCHAR* NoServiceText = TEXT("no session service configured");
inline constexpr const TCHAR* NoAddressText = TEXT("The session service didn't say where the server is.");
inline constexpr const TCHAR* ServerFailedText = TEXT("The server failed to start.");
inline constexpr const TCHAR* TooLongText = TEXT("The server took too long to start. Try again.");
inline constexpr const TCHAR* RegistrationUnreachableText = TEXT("The session service couldn't be reached.");

// "KPSessionService=" of the command line, else SessionServiceUrl of the co-op settings; trimmed, every
// trailing "/" removed. Empty: there is no session service.
FString GetServiceUrl();
// Whether the server secret may go to this base address: https, or the loopback (127.0.0.1, ::1,
// localhost) for a service on this machine.
bool MaySendSecretTo(const FString& BaseUrl);
// Base + "/" + each segment percent-encoded, e.g. MakeUrl(Base, {"sessions", "host", Id}).
FString MakeUrl(const FString& BaseUrl, std::initializer_list<FString> Segments);
// The session list's address: "/sessions?gameId=..&compat=.." with both values percent-encoded.
FString MakeListUrl(const FString& BaseUrl, const FString& GameId, const FString& CompatId);
// The invite code lookup's address: "/sessions/code/<code>?gameId=..".
FString MakeCodeUrl(const FString& BaseUrl, const FString& Code, const FString& GameId);

// A request with "Content-Type: application/json" and "User-Agent: Kelpmoor-Coop" (on GET too), a time-out
// of 10 s and, when Secret is not empty, "X-KP-Server-Secret". Started; its completion calls Done
// (bConnected false without a response) on the game thread. False when it could not start (Done not called).
using FServiceDone = TFunction<void(bool bConnected, int32 Code, const FString& Body)>;
bool MakeServiceRequest(const FString& Verb, const FString& Url, const FString& JsonBody, const FString& Secret,
                        FServiceDone Done);

// The service's request ids go into a path: 1 to 64 letters, digits, "-" and "_".
bool IsValidRequestId(const FString& RequestId);

// The first answer to a host request.
struct FHostAnswer
{
    enum class EOutcome : uint8
    {
        Ready,   // Text: the address
        Poll,    // RequestId: the poll to follow
        Failed,  // Text: the message
    };
    EOutcome Outcome = EOutcome::Failed;
    FString Text;
    FString RequestId;
    // The service's "inviteCode" when it sent one (set in bHasInviteCode).
    FString InviteCode;
    bool bHasInviteCode = false;
};
FHostAnswer ReadHostAnswer(bool bConnected, int32 Code, const FString& Body);
// A poll's answer: Ready (address), Failed (message), or neither ("not yet").
struct FPollAnswer
{
    bool bFinal = false;
    bool bReady = false;
    FString Text;
};
FPollAnswer ReadPollAnswer(bool bConnected, const FString& Body);
// The list answer; false with OutError ("HTTP %d", "unreachable") when it failed.
bool ReadSessionList(bool bConnected, int32 Code, const FString& Body, TArray<FKPSessionListing>& OutListings,
                     FString& OutError);
// One element of a list (a JSON object's text); false without "id" or "address".
bool ParseSessionListing(const FString& JsonObject, FKPSessionListing& OutListing);
// The invite code lookup's answer: true with the address, else OutError.
bool ReadCodeAnswer(bool bConnected, int32 Code, const FString& Body, FString& OutAddressOrError);
// The registration's answer: true with the session id and secret (empty when missing), else the error.
bool ReadRegistrationAnswer(bool bConnected, int32 Code, const FString& Body, FString& OutSessionId,
                            FString& OutSecret, FString& OutError);

// The address the registry lists for this server: KP_PUBLIC_ADDRESS, else the hosting platform's public ip
// and external game port, else "127.0.0.1" and the world's listen port (the net driver's address as it
// is when it has no port); empty without a net driver.
FString GetPublicAddress(const UWorld* World);
} // namespace KPSessionService
