/*
 * Builds the URLs and requests for the session service and turns its answers into plain values,
 * holding no state between calls. GetServiceUrl yields the base address, the Make...Url functions
 * extend it, MakeServiceRequest sends the result, and the matching Read function takes what the
 * completion delivered. The readers parse without exceptions and check a field's type before using
 * it, so a malformed body still ends in a defined answer. An answer's text doubles as address or
 * error message, so callers have to look at the result flag or outcome first.
 */
#include "Kelpmoor/Coop/KPSessionService.h"

#include "Engine/Core/CommandLine.h"
#include "Engine/Core/Parse.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Framework/World.h"
#include "Engine/Http/HttpModule.h"
#include "Engine/Net/NetDriver.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace KPSessionService
{
namespace
{
using FJson = nlohmann::json;

FJson ParseJson(const FString& Body)
{
    // With exceptions turned off, a malformed body gives a discarded value that is neither object
    // nor array, so the readers test the type instead of catching.
    return FJson::parse(Body.Std(), nullptr, false);
}

// Gives an empty string for a missing field and also for one of another type, such as "id": 5.
// Where absence matters, ask HasStringField.
FString StringField(const FJson& Object, const char* Name)
{
    const auto Found = Object.find(Name);
    return Found != Object.end() && Found->is_string() ? FString(Found->get<std::string>()) : FString();
}

bool HasStringField(const FJson& Object, const char* Name)
{
    const auto Found = Object.find(Name);
    return Found != Object.end() && Found->is_string();
}

// At most Count characters of a UTF-8 text (never cutting a character in two).
FString CutCharacters(const FString& Text, int32 Count)
{
    const std::string& Bytes = Text.Std();
    int32 Characters = 0;
    for (size_t Index = 0; Index < Bytes.size(); ++Index)
    {
        // Bytes of the form 10xxxxxx continue a character and aren't counted. With Count 1, the
        // bytes C3 A9 61 ("éa") are cut at index 2, where the second character starts, which
        // leaves "é" whole.
        if ((static_cast<unsigned char>(Bytes[Index]) & 0xC0) == 0x80) continue;
        if (Characters++ == Count) return FString(Bytes.substr(0, Index));
    }
    return Text;
}

// The integer part of a JSON number; Fallback when it is not a number or lies outside [Low, High].
int64 IntegerPart(const FJson& Value, double Low, double High, int64 Fallback)
{
    if (!Value.is_number()) return Fallback;
    const double Number = std::trunc(Value.get<double>());
    // The range is tested before the cast because converting a double that doesn't fit the integer
    // type is undefined in C++.
    if (!std::isfinite(Number) || Number < Low || Number > High) return Fallback;
    return static_cast<int64>(Number);
}

// Takes a discarded or null value too and then gives Fallback, as it does for an empty "error".
FString ErrorOr(const FJson& Object, const FString& Fallback)
{
    const FString Error = Object.is_object() ? StringField(Object, "error") : FString();
    return Error.IsEmpty() ? Fallback : Error;
}

bool IsLoopbackHost(const FString& Host)
{
    // The whole host is compared, so "localhost.example" doesn't match. The bracketed IPv6 form is
    // the one MaySendSecretTo cuts out of a URL.
    return Host.Equals(TEXT("127.0.0.1")) || Host.Equals(TEXT("[::1]")) || Host.Equals(TEXT("::1")) ||
           Host.Equals(TEXT("localhost"), ESearchCase::IgnoreCase);
}
} // namespace

FString GetServiceUrl()
{
    FString Url;
    if (!FParse::Value(FCommandLine::Get(), TEXT("KPSessionService="), Url))
    {
        Url = GetDefault<UKPCoopSettings>()->SessionServiceUrl;
    }
    Url.TrimStartAndEndInline();
    while (Url.EndsWith(TEXT("/")))
    {
        Url.LeftChopInline(1);
    }
    return Url;
}

// Any https address passes whatever its host; plain http passes for a loopback host only, and
// every other scheme, or none, is refused.
bool MaySendSecretTo(const FString& BaseUrl)
{
    if (BaseUrl.StartsWith(TEXT("https://"), ESearchCase::IgnoreCase)) return true;
    if (!BaseUrl.StartsWith(TEXT("http://"), ESearchCase::IgnoreCase)) return false;
    // The host of "http://host[:port][/path]", without any user part (which would hide the real host).
    FString Authority = BaseUrl.Mid(7);
    int32 Slash = INDEX_NONE;
    if (Authority.FindChar('/', Slash)) Authority.LeftInline(Slash);
    if (Authority.Contains(TEXT("@"))) return false;
    FString Host = Authority;
    // An IPv6 host has colons of its own, so it ends at the bracket, not at the first colon:
    // "[::1]:8080" gives "[::1]". Without a closing bracket the address is refused.
    if (Authority.StartsWith(TEXT("[")))
    {
        int32 Close = INDEX_NONE;
        if (!Authority.FindChar(']', Close)) return false;
        Host = Authority.Left(Close + 1);
    }
    else
    {
        int32 Colon = INDEX_NONE;
        if (Authority.FindChar(':', Colon)) Host = Authority.Left(Colon);
    }
    return IsLoopbackHost(Host);
}

FString MakeUrl(const FString& BaseUrl, std::initializer_list<FString> Segments)
{
    FString Url = BaseUrl;
    for (const FString& Segment : Segments)
    {
        // Each segment is encoded by itself, so a "/" inside one becomes %2F and can't add a path
        // level.
        Url += TEXT("/") + FPlatformHttp::UrlEncode(Segment);
    }
    return Url;
}

FString MakeListUrl(const FString& BaseUrl, const FString& GameId, const FString& CompatId)
{
    return FString::Printf(TEXT("%s/sessions?gameId=%s&compat=%s"), *BaseUrl, *FPlatformHttp::UrlEncode(GameId),
                           *FPlatformHttp::UrlEncode(CompatId));
}

FString MakeCodeUrl(const FString& BaseUrl, const FString& Code, const FString& GameId)
{
    return FString::Printf(TEXT("%s/sessions/code/%s?gameId=%s"), *BaseUrl, *FPlatformHttp::UrlEncode(Code),
                           *FPlatformHttp::UrlEncode(GameId));
}

// Doesn't look at where Url points, so a caller with a secret has to ask MaySendSecretTo first.
// The status isn't judged here either: a 404 reaches Done as connected with code 404, and the Read
// functions decide what it means.
bool MakeServiceRequest(const FString& Verb, const FString& Url, const FString& JsonBody, const FString& Secret,
                        FServiceDone Done)
{
    FHttpRequestPtr Request = FHttpModule::Get().CreateRequest();
    Request->SetURL(Url);
    Request->SetVerb(Verb);
    Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
    Request->SetHeader(TEXT("User-Agent"), TEXT("Kelpmoor-Coop"));
    if (!Secret.IsEmpty()) Request->SetHeader(TEXT("X-KP-Server-Secret"), Secret);
    if (!JsonBody.IsEmpty()) Request->SetContentAsString(JsonBody);
    Request->SetTimeout(10.f);
    // Done is moved into the completion because the answer comes after this function has returned.
    // An empty Done is allowed and drops the answer.
    Request->OnProcessRequestComplete().BindLambda(
        [Done = MoveTemp(Done)](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected) {
            if (!Done) return;
            if (!bConnected || !Response)
            {
                Done(false, 0, FString());
                return;
            }
            Done(true, Response->GetResponseCode(), Response->GetContentAsString());
        });
    return Request->ProcessRequest();
}

bool IsValidRequestId(const FString& RequestId)
{
    if (RequestId.IsEmpty() || RequestId.Len() > 64) return false;
    for (const char C : RequestId.Std())
    {
        const bool bOk = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '-' || C == '_';
        if (!bOk) return false;
    }
    return true;
}

// Starts from the default outcome, Failed, so each path that finds neither an address nor a usable
// request id only has to set the message.
FHostAnswer ReadHostAnswer(bool bConnected, int32 Code, const FString& Body)
{
    FHostAnswer Answer;
    if (!bConnected)
    {
        Answer.Text = UKPCoopClientSubsystem::GetJoinErrorText(EKPJoinError::ServiceUnavailable).ToString();
        return Answer;
    }
    const FJson Json = ParseJson(Body);
    if (Code >= 400 || !Json.is_object())
    {
        Answer.Text = ErrorOr(Json, FString::Printf(TEXT("The session service refused (HTTP %d)."), Code));
        return Answer;
    }
    // Read before the outcome is chosen, so the code is passed on whether the server is ready or
    // still has to be polled.
    if (HasStringField(Json, "inviteCode"))
    {
        Answer.bHasInviteCode = true;
        Answer.InviteCode = StringField(Json, "inviteCode");
    }
    const FString State = StringField(Json, "state");
    const FString Address = StringField(Json, "address");
    const FString RequestId = StringField(Json, "requestId");
    // "ready" counts only together with an address. {"state":"ready","requestId":"a1"} falls
    // through to Poll with id a1.
    if (State.Equals(TEXT("ready"), ESearchCase::IgnoreCase) && !Address.IsEmpty())
    {
        Answer.Outcome = FHostAnswer::EOutcome::Ready;
        Answer.Text = Address;
    }
    else if (IsValidRequestId(RequestId))
    {
        Answer.Outcome = FHostAnswer::EOutcome::Poll;
        Answer.RequestId = RequestId;
    }
    else
    {
        // No request id, or one that is not fit to put into a path: nothing to poll.
        Answer.Text = NoAddressText;
    }
    return Answer;
}

// An answer with bFinal false means "not yet": no connection, an unreadable body, an unknown
// state, or "ready" without an address. One lost poll therefore doesn't end the wait; the caller
// has to limit the number of polls.
FPollAnswer ReadPollAnswer(bool bConnected, const FString& Body)
{
    FPollAnswer Answer;
    if (!bConnected) return Answer;
    const FJson Json = ParseJson(Body);
    if (!Json.is_object() || !HasStringField(Json, "state")) return Answer;
    const FString State = StringField(Json, "state");
    const FString Address = StringField(Json, "address");
    if (State.Equals(TEXT("ready"), ESearchCase::IgnoreCase) && !Address.IsEmpty())
    {
        Answer.bFinal = Answer.bReady = true;
        Answer.Text = Address;
    }
    else if (State.Equals(TEXT("failed"), ESearchCase::IgnoreCase))
    {
        Answer.bFinal = true;
        Answer.Text = ErrorOr(Json, ServerFailedText);
    }
    return Answer;
}

bool ParseSessionListing(const FString& JsonObject, FKPSessionListing& OutListing)
{
    const FJson Json = ParseJson(JsonObject);
    if (!Json.is_object() || !HasStringField(Json, "id") || !HasStringField(Json, "address")) return false;
    // Filled locally and copied out at the end, so OutListing stays untouched when the required
    // fields are missing.
    FKPSessionListing Listing;
    Listing.SessionId = StringField(Json, "id");
    Listing.Address = StringField(Json, "address");
    Listing.Name = CutCharacters(StringField(Json, "name"), 48);
    Listing.HostName = CutCharacters(StringField(Json, "host"), 24);
    Listing.Area = StringField(Json, "area");
    Listing.CompatId = StringField(Json, "compat");
    Listing.GameId = StringField(Json, "gameId");
    if (const auto Public = Json.find("public"); Public != Json.end() && Public->is_boolean()) Listing.bPublic = Public->get<bool>();
    constexpr double Int32Low = std::numeric_limits<int32>::min();
    constexpr double Int32High = std::numeric_limits<int32>::max();
    // A missing or non-numeric count keeps the record's default. Otherwise 100 becomes 64, -5
    // becomes 0, and 1e12, being outside int32, falls back to 0.
    if (const auto Players = Json.find("players"); Players != Json.end() && Players->is_number())
        Listing.Players = static_cast<int32>(FMath::Clamp<int64>(IntegerPart(*Players, Int32Low, Int32High, 0), 0, 64));
    // The lower bound is 1 here, so a listing that sends 0 seats is read as having one.
    if (const auto Max = Json.find("maxPlayers"); Max != Json.end() && Max->is_number())
        Listing.MaxPlayers = static_cast<int32>(FMath::Clamp<int64>(IntegerPart(*Max, Int32Low, Int32High, 1), 1, 64));
    // Kept just under the int64 limit of about 9.223e18, because that limit rounds up as a double
    // to a value that no longer fits.
    constexpr double Int64Low = -9.2e18;
    constexpr double Int64High = 9.2e18;
    if (const auto Running = Json.find("runningSeconds"); Running != Json.end())
        Listing.RunningSeconds = IntegerPart(*Running, Int64Low, Int64High, 0);
    if (const auto Beat = Json.find("lastHeartbeat"); Beat != Json.end())
        Listing.LastHeartbeatUnix = IntegerPart(*Beat, Int64Low, Int64High, 0);
    Listing.bPlayerHosted = StringField(Json, "kind").Equals(TEXT("listen"), ESearchCase::IgnoreCase);
    OutListing = Listing;
    return true;
}

bool ReadSessionList(bool bConnected, int32 Code, const FString& Body, TArray<FKPSessionListing>& OutListings,
                     FString& OutError)
{
    // Cleared before any check, so a failed answer leaves an empty list and not the previous one.
    OutListings.Reset();
    if (!bConnected)
    {
        OutError = TEXT("unreachable");
        return false;
    }
    if (Code >= 400)
    {
        OutError = FString::Printf(TEXT("HTTP %d"), Code);
        return false;
    }
    const FJson Json = ParseJson(Body);
    // The list may be the body itself or the "sessions" array of an object. Elements points into
    // Json, which has to outlive the loop.
    const FJson* Elements = nullptr;
    if (Json.is_array())
        Elements = &Json;
    else if (Json.is_object())
    {
        const auto Found = Json.find("sessions");
        if (Found != Json.end() && Found->is_array()) Elements = &*Found;
    }
    // A body without a list counts as an empty list, not as an error.
    if (!Elements) return true;
    for (const FJson& Element : *Elements)
    {
        // Only accepted listings count towards the limit; elements that fail to parse are skipped
        // and use up no place.
        if (OutListings.Num() >= MaxListings) break;
        FKPSessionListing Listing;
        if (Element.is_object() && ParseSessionListing(FString(Element.dump()), Listing)) OutListings.Add(Listing);
    }
    return true;
}

// Once connected, every answer without a usable address gives the wrong-code message, whatever its
// status.
bool ReadCodeAnswer(bool bConnected, int32 Code, const FString& Body, FString& OutAddressOrError)
{
    if (!bConnected)
    {
        OutAddressOrError = UKPCoopClientSubsystem::GetJoinErrorText(EKPJoinError::ServiceUnavailable).ToString();
        return false;
    }
    const FJson Json = ParseJson(Body);
    if (Code < 400 && Json.is_object() && HasStringField(Json, "address"))
    {
        OutAddressOrError = StringField(Json, "address");
        return true;
    }
    OutAddressOrError = UKPCoopClientSubsystem::GetJoinErrorText(EKPJoinError::WrongInviteCode).ToString();
    return false;
}

bool ReadRegistrationAnswer(bool bConnected, int32 Code, const FString& Body, FString& OutSessionId,
                            FString& OutSecret, FString& OutError)
{
    // Without a connection Json is null, so ErrorOr below ends in the unreachable text.
    const FJson Json = bConnected ? ParseJson(Body) : FJson();
    // Only 200 is accepted, so a 201 with a complete body still counts as a refusal.
    if (bConnected && Code == 200 && Json.is_object())
    {
        OutSessionId = StringField(Json, "sessionId");
        OutSecret = StringField(Json, "secret");
        return true;
    }
    OutError = ErrorOr(Json, RegistrationUnreachableText);
    return false;
}

FString GetPublicAddress(const UWorld* World)
{
    const FString Public = FPlatformMisc::GetEnvironmentVariable(TEXT("KP_PUBLIC_ADDRESS"));
    if (!Public.IsEmpty()) return Public;
    const FString PlatformIp = FPlatformMisc::GetEnvironmentVariable(TEXT("ARBITRIUM_PUBLIC_IP"));
    const FString PlatformPort = FPlatformMisc::GetEnvironmentVariable(TEXT("ARBITRIUM_PORT_GAMEPORT_EXTERNAL"));
    // Both values are needed; with just one of them set, the net driver's address is used.
    if (!PlatformIp.IsEmpty() && !PlatformPort.IsEmpty()) return PlatformIp + TEXT(":") + PlatformPort;
    const UNetDriver* Driver = World ? World->GetNetDriver() : nullptr;
    if (!Driver) return FString();
    const FString Address = Driver->LowLevelGetNetworkNumber();
    int32 Colon = INDEX_NONE;
    if (Address.FindLastChar(':', Colon) && Colon > 0) return TEXT("127.0.0.1") + Address.Mid(Colon);
    return Address;
}
} // namespace KPSessionService
