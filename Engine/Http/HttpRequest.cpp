/*
 * Runs an HTTP exchange on a detached thread and brings its result back to the thread that ticks
 * the module. ProcessRequest copies the request's settings into a new FHttpWork, registers the
 * request with FHttpModule and starts HttpRun, which follows redirects itself and stores a
 * response or an error in that block. TickFinished later collects the result and calls the
 * completion. The worker touches only the shared FHttpWork, never the FHttpRequest, and
 * Work->Mutex guards the result fields.
 */
#include "Engine/Http/HttpRequest.h"
#include "Engine/Core/Logging.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Http/HttpModule.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <thread>

DEFINE_LOG_CATEGORY_STATIC(LogHttp, Log, All);

namespace
{
bool HttpIEquals(const std::string& A, const std::string& B)
{
    // Sizes are compared first because this form of std::equal reads B without checking its end.
    // The uint8 casts matter since tolower is undefined for most negative values.
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) { return std::tolower(uint8(X)) == std::tolower(uint8(Y)); });
}

struct FHttpUrlParts
{
    std::string Scheme;
    std::string Host;
    int Port = 0;
    std::string Target; // path and query

    std::string Origin() const { return Scheme + "://" + Host + ":" + std::to_string(Port); }
};

// "http(s)://host[:port][/path][?query]"; no credentials in the address, no spaces or control
// characters anywhere.
bool HttpParseUrl(const std::string& Url, FHttpUrlParts& Out)
{
    for (char C : Url)
        if (uint8(C) <= 0x20 || uint8(C) == 0x7f) return false;
    const size_t SchemeEnd = Url.find("://");
    if (SchemeEnd == std::string::npos) return false;
    Out.Scheme = Url.substr(0, SchemeEnd);
    std::transform(Out.Scheme.begin(), Out.Scheme.end(), Out.Scheme.begin(), [](char C) { return char(std::tolower(uint8(C))); });
    if (Out.Scheme != "http" && Out.Scheme != "https") return false;
    const size_t AuthorityStart = SchemeEnd + 3;
    const size_t AuthorityEnd = Url.find_first_of("/?#", AuthorityStart);
    const std::string Authority = Url.substr(AuthorityStart, AuthorityEnd == std::string::npos ? std::string::npos : AuthorityEnd - AuthorityStart);
    if (Authority.empty() || Authority.find('@') != std::string::npos || Authority.find('[') != std::string::npos) return false;
    const size_t Colon = Authority.rfind(':');
    Out.Host = Authority.substr(0, Colon);
    Out.Port = Out.Scheme == "https" ? 443 : 80;
    if (Colon != std::string::npos)
    {
        const std::string PortText = Authority.substr(Colon + 1);
        // Five digits at most keeps std::stoi within range; 70000 passes here and is refused by
        // the range test after it.
        if (PortText.empty() || PortText.size() > 5 || !std::all_of(PortText.begin(), PortText.end(), ::isdigit)) return false;
        Out.Port = std::stoi(PortText);
        if (Out.Port < 1 || Out.Port > 65535) return false;
    }
    if (Out.Host.empty()) return false;
    // The fragment is dropped, as it is not meant for the server, and the target is made to start
    // with a path: a rest of "?x=1#top" becomes "/?x=1".
    std::string Rest = AuthorityEnd == std::string::npos ? std::string() : Url.substr(AuthorityEnd);
    const size_t Hash = Rest.find('#');
    if (Hash != std::string::npos) Rest.resize(Hash);
    if (Rest.empty() || Rest[0] == '?') Rest = "/" + Rest;
    Out.Target = Rest;
    return true;
}

// Headers that may follow a redirect; every other one (credentials, tokens, secrets) is dropped.
bool HttpHeaderSurvivesRedirect(const std::string& Name)
{
    for (const char* Safe : {"Content-Type", "User-Agent", "Accept", "Accept-Language", "Content-Language"})
        if (HttpIEquals(Name, Safe)) return true;
    return false;
}

void HttpRun(const std::shared_ptr<FHttpWork>& Work)
{
    using Clock = std::chrono::steady_clock;
    // One deadline covers all hops together, so a chain of redirects cannot restart the clock.
    const auto Deadline = Clock::now() + std::chrono::duration<double>(std::max(0.001, Work->TimeoutSeconds));
    std::string Url = Work->URL;
    std::string Verb = Work->Verb;
    std::string Body = Work->Body;
    auto Headers = Work->Headers;
    // Every return below goes through Finish. bDone is set under the same lock as the results, so
    // once TickFinished has seen it and taken the lock, the other fields are complete.
    auto Finish = [&](bool bConnected, std::string Error, std::shared_ptr<FHttpResponse> Response) {
        std::lock_guard<std::mutex> Lock(Work->Mutex);
        Work->bConnected = bConnected;
        Work->Error = std::move(Error);
        Work->Response = std::move(Response);
        Work->bDone = true;
    };
    for (int32 Hop = 0;; ++Hop)
    {
        // Cancelling is noticed only here, between hops; a send already under way is not
        // interrupted.
        if (Work->bCancelled) return Finish(false, "cancelled", nullptr);
        FHttpUrlParts Parts;
        if (!HttpParseUrl(Url, Parts)) return Finish(false, "not a valid http or https address", nullptr);
        const double Left = std::chrono::duration<double>(Deadline - Clock::now()).count();
        if (Left <= 0) return Finish(false, "timed out", nullptr);
        // The time left is split into whole seconds and microseconds: 9.25 becomes 9 and 250000.
        const time_t Sec = static_cast<time_t>(Left);
        const time_t Usec = static_cast<time_t>((Left - double(Sec)) * 1e6);
        httplib::Client Client(Parts.Scheme + "://" + Parts.Host + ":" + std::to_string(Parts.Port));
        Client.enable_server_certificate_verification(true);
        // httplib must not follow redirects itself, or the scheme check and header removal below
        // would be skipped.
        Client.set_follow_location(false);
        Client.set_connection_timeout(Sec, Usec);
        Client.set_read_timeout(Sec, Usec);
        Client.set_write_timeout(Sec, Usec);
        httplib::Request Request;
        Request.method = Verb;
        Request.path = Parts.Target;
        for (const auto& [Name, Value] : Headers) Request.headers.emplace(Name, Value);
        Request.body = Body;
        httplib::Result Result = Client.send(Request);
        if (!Result)
        {
            const httplib::Error Error = Result.error();
            std::string Text = httplib::to_string(Error);
            // A timeout can arrive as a plain read or connection error, so one that comes within
            // 100 ms of the deadline, or after it, is reported as a timeout.
            if (Error == httplib::Error::Read || Error == httplib::Error::Connection)
                if (Clock::now() >= Deadline - std::chrono::milliseconds(100)) Text = "timed out";
            if (Error == httplib::Error::SSLServerVerification) Text = "the server's certificate failed its check";
            return Finish(false, Text, nullptr);
        }
        const httplib::Response& Got = Result.value();
        const bool bRedirect = Got.status == 301 || Got.status == 302 || Got.status == 303 || Got.status == 307 || Got.status == 308;
        // With MaxRedirects at 5, hops 0 to 4 may redirect; a sixth redirect is handed to the
        // caller as an ordinary response with its 3xx code.
        if (bRedirect && Got.has_header("Location") && Hop < Work->MaxRedirects)
        {
            std::string Location = Got.get_header_value("Location");
            if (!Location.empty() && Location[0] == '/') Location = Parts.Scheme + "://" + Parts.Host + ":" + std::to_string(Parts.Port) + Location;
            FHttpUrlParts Next;
            if (!HttpParseUrl(Location, Next)) return Finish(false, "a redirect to an invalid address", nullptr);
            if (Parts.Scheme == "https" && Next.Scheme == "http") return Finish(false, "a redirect from https to http was refused", nullptr);
            // Applies even to a redirect within the same host, and what is removed stays gone for
            // later hops.
            Headers.erase(std::remove_if(Headers.begin(), Headers.end(), [](const auto& H) { return !HttpHeaderSurvivesRedirect(H.first); }),
                          Headers.end());
            // 307 and 308 keep verb and body; so do 301 and 302 for verbs other than POST.
            if (Got.status == 303 || ((Got.status == 301 || Got.status == 302) && Verb == "POST"))
            {
                Verb = "GET";
                Body.clear();
            }
            Url = Location;
            continue;
        }
        auto Response = std::make_shared<FHttpResponse>();
        // Any status that gets this far counts as connected, so a 404 still ends as Succeeded;
        // callers have to look at Code.
        Response->Code = Got.status;
        Response->URL = FString(Url);
        Response->Content.Append(reinterpret_cast<const uint8*>(Got.body.data()), static_cast<int32>(Got.body.size()));
        for (const auto& [Name, Value] : Got.headers) Response->Headers.emplace_back(Name, Value);
        return Finish(true, std::string(), Response);
    }
}
} // namespace

FString FHttpResponse::GetContentAsString() const
{
    return FString(std::string(reinterpret_cast<const char*>(Content.GetData()), static_cast<size_t>(Content.Num())));
}

FString FHttpResponse::GetHeader(const FString& HeaderName) const
{
    // The first match wins when a header is repeated; GetAllHeaders lists them all.
    for (const auto& [Name, Value] : Headers)
        if (HttpIEquals(Name, HeaderName.Std())) return FString(Value);
    return FString();
}

TArray<FString> FHttpResponse::GetAllHeaders() const
{
    TArray<FString> Result;
    for (const auto& [Name, Value] : Headers) Result.Add(FString(Name + ": " + Value));
    return Result;
}

void FHttpRequest::SetHeader(const FString& HeaderName, const FString& HeaderValue)
{
    // A line break in a header would let the caller's data write headers of its own.
    const std::string& Name = HeaderName.Std();
    const std::string& Value = HeaderValue.Std();
    if (Name.empty() || Name.find_first_of("\r\n:") != std::string::npos || Value.find_first_of("\r\n") != std::string::npos)
    {
        UE_LOG(LogHttp, Warning, TEXT("Header %s refused: it holds a line break or colon"), *HeaderName);
        return;
    }
    // Names match without regard to case, so setting "accept" after "Accept" replaces the value
    // and keeps the first spelling.
    for (auto& Existing : Headers)
    {
        if (HttpIEquals(Existing.first, Name))
        {
            Existing.second = Value;
            return;
        }
    }
    Headers.emplace_back(Name, Value);
}

FString FHttpRequest::GetHeader(const FString& HeaderName) const
{
    for (const auto& [Name, Value] : Headers)
        if (HttpIEquals(Name, HeaderName.Std())) return FString(Value);
    return FString();
}

void FHttpRequest::SetContent(const TArray<uint8>& ContentPayload)
{
    Body.assign(reinterpret_cast<const char*>(ContentPayload.GetData()), static_cast<size_t>(ContentPayload.Num()));
}

float FHttpRequest::GetTimeout() const
{
    // Zero or a negative value counts as unset, and the module's default applies.
    return Timeout > 0.f ? Timeout : FHttpModule::Get().GetHttpTimeout();
}

bool FHttpRequest::ProcessRequest()
{
    if (Status == EHttpRequestStatus::Processing) return false;
    FHttpUrlParts Parts;
    if (!HttpParseUrl(URL.Std(), Parts))
    {
        UE_LOG(LogHttp, Warning, TEXT("Not a valid http or https address: %s"), *URL);
        return false;
    }
    // Each run gets a fresh block: a worker left over from an earlier, cancelled run still writes
    // to its own block and cannot disturb this one.
    Work = std::make_shared<FHttpWork>();
    Work->Verb = Verb.IsEmpty() ? std::string("GET") : Verb.Std();
    Work->URL = URL.Std();
    Work->Headers = Headers;
    Work->Body = Body;
    Work->TimeoutSeconds = GetTimeout();
    Work->MaxRedirects = FHttpModule::Get().MaxRedirects;
    Deadline = FPlatformTime::Seconds() + Work->TimeoutSeconds;
    Status = EHttpRequestStatus::Processing;
    Response.reset();
    bCancelled = false;
    // shared_from_this needs the request to be owned by a shared pointer, as CreateRequest
    // arranges. Active then holds a reference of its own, so the request lives on even if the
    // caller lets go.
    FHttpModule::Get().AddActive(shared_from_this());
    std::thread([Shared = Work]() { HttpRun(Shared); }).detach();
    return true;
}

void FHttpRequest::CancelRequest()
{
    bCancelled = true;
    if (Work) Work->bCancelled = true;
    if (Status == EHttpRequestStatus::Processing) Status = EHttpRequestStatus::Failed;
}

bool FHttpRequest::TickFinished(double Now)
{
    // A cancelled request leaves Active here without its completion being called.
    if (bCancelled || !Work) return true;
    bool bConnected = false;
    std::shared_ptr<FHttpResponse> Got;
    // Either the worker is done, or it is overdue, or the request stays active for another tick.
    // The extra 0.25 s lets the worker report its own, more exact error first: a 10 s timeout
    // fails here at the first tick after 10.25 s.
    if (Work->bDone)
    {
        std::lock_guard<std::mutex> Lock(Work->Mutex);
        bConnected = Work->bConnected;
        Got = Work->Response;
        FailureText = FString(Work->Error);
    }
    else if (Now > Deadline + 0.25)
    {
        // The worker overstayed its time: the request fails now; whatever the worker finds later is dropped.
        Work->bCancelled = true;
        FailureText = TEXT("timed out");
    }
    else
        return false;
    // Status and Response are settled before the completion runs, so the callback sees their final
    // values.
    Work.reset();
    Response = bConnected ? FHttpResponsePtr(Got) : FHttpResponsePtr();
    Status = bConnected ? EHttpRequestStatus::Succeeded : EHttpRequestStatus::Failed;
    if (!bConnected) UE_LOG(LogHttp, Log, TEXT("%s %s failed: %s"), *Verb, *URL, *FailureText);
    Complete.ExecuteIfBound(FHttpRequestPtr(shared_from_this()), Response, bConnected);
    return true;
}
