// HTTP requests against local servers on 127.0.0.1: completions on the game thread in the tick,
// time-outs, certificate checks, redirects that drop secrets, cancellation and encoding.
#include "Support/PlayTest.h"

#include "Engine/Core/PlatformTime.h"
#include "Engine/Http/HttpModule.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace
{
// A local test server in its own thread; stops when destroyed.
template <typename ServerType>
struct THttpTestServer
{
    // The arguments are forwarded to ServerType, so one template serves the plain server, built
    // with none, and the TLS server, built from certificate and key paths. The constructor returns
    // only once the server reports that it is running, so a test can send a request straight away.
    template <typename... ArgTypes>
    explicit THttpTestServer(ArgTypes&&... Args) : Server(std::forward<ArgTypes>(Args)...)
    {
        Server.Get("/echo", [](const httplib::Request& Req, httplib::Response& Res) {
            // Sends the request's X-Secret back in the reply, which lets the client side tell
            // whether the header reached this route. Without the header the value is empty.
            Res.set_header("X-Seen-Secret", Req.get_header_value("X-Secret"));
            Res.set_content("echo:" + Req.method, "text/plain");
        });
        Server.Post("/echo", [](const httplib::Request& Req, httplib::Response& Res) {
            Res.set_header("X-Seen-Secret", Req.get_header_value("X-Secret"));
            Res.set_content(Req.body, Req.get_header_value("Content-Type"));
            // 201 instead of the default 200, so a test can see that the POST route answered.
            Res.status = 201;
        });
        Server.Get("/slow", [](const httplib::Request&, httplib::Response& Res) {
            // Must stay well above the time limit and the elapsed-time bound in the time-out test,
            // or a slow answer could not be told from a time-out.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            Res.set_content("late", "text/plain");
        });
        Server.Get("/redirect", [](const httplib::Request&, httplib::Response& Res) { Res.set_redirect("/echo"); });
        // Binding comes before the thread starts, so Port is already settled when the constructor
        // returns. The system picks a free port, which keeps parallel runs from colliding; httplib
        // reports a failed bind as a negative number.
        Port = Server.bind_to_any_port("127.0.0.1");
        // The thread holds this, so the object must stay at one address until the destructor has
        // joined it.
        Thread = std::thread([this] { Server.listen_after_bind(); });
        while (!Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~THttpTestServer()
    {
        // stop() makes listen_after_bind return; without it the join would wait forever. The join
        // is needed because destroying a joinable std::thread ends the process.
        Server.stop();
        if (Thread.joinable()) Thread.join();
    }
    ServerType Server;
    int Port = 0;
    std::thread Thread;
};

// What the completion callback saw. The defaults mean that no callback came, and Code stays 0 when
// a callback came without a response.
struct FHttpOutcome
{
    bool bDone = false;
    bool bOk = false;
    int32 Code = 0;
    FString Body;
    FString SeenSecret;
    std::thread::id Thread;
};

// Builds a request but does not start it, so the caller can still add headers, a body or a time
// limit before ProcessRequest. The callback writes through a reference to Out, which therefore has
// to outlive any completion that may still arrive.
FHttpRequestPtr HttpTestRequest(const FString& Url, FHttpOutcome& Out, const FString& Verb = TEXT("GET"))
{
    FHttpRequestPtr Request = FHttpModule::Get().CreateRequest();
    Request->SetURL(Url);
    Request->SetVerb(Verb);
    Request->OnProcessRequestComplete().BindLambda([&Out](FHttpRequestPtr, FHttpResponsePtr Response, bool bOk) {
        Out.bDone = true;
        Out.bOk = bOk;
        Out.Thread = std::this_thread::get_id();
        // A failed request can complete without a response; bDone, bOk and the thread are recorded
        // before this exit so that the failure is still visible.
        if (!Response) return;
        Out.Code = Response->GetResponseCode();
        Out.Body = Response->GetContentAsString();
        Out.SeenSecret = Response->GetHeader(TEXT("x-seen-secret"));
    });
    return Request;
}

// Steps the game until Done holds or the wall-clock limit passes. The stepping is what delivers
// completions, so merely sleeping would never satisfy a wait on bDone. Done is asked once more at
// the end, so a condition met by the last step still counts.
bool HttpStepUntil(FPlayTest& Play, const TFunction<bool()>& Done, double Seconds)
{
    const double Deadline = FPlatformTime::Seconds() + Seconds;
    while (!Done() && FPlatformTime::Seconds() < Deadline)
    {
        Play.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return Done();
}
} // namespace

TEST(Http, CompletionsArriveOnTheGameThreadDuringTheTick)
{
    THttpTestServer<httplib::Server> Local;
    ASSERT_GT(Local.Port, 0);
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    FHttpOutcome Post;
    // The verb is given in lower case on purpose: HTTP methods are case-sensitive, so the 201
    // below shows that it went out as POST.
    FHttpRequestPtr Request = HttpTestRequest(FString::Printf(TEXT("http://127.0.0.1:%d/echo"), Local.Port), Post, TEXT("post"));
    Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
    Request->SetContentAsString(TEXT("{\"gameId\":\"kelpmoor\"}"));
    EXPECT_EQ(Request->GetTimeout(), 10.f);
    ASSERT_TRUE(Request->ProcessRequest());
    // Done on the worker or not, nothing is delivered until the game ticks.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // 300 ms is ample for a local reply, but no step has run since ProcessRequest, so the outcome
    // must still be untouched.
    EXPECT_FALSE(Post.bDone);
    ASSERT_TRUE(HttpStepUntil(Play, [&] { return Post.bDone; }, 5.0));
    EXPECT_EQ(Post.Thread, std::this_thread::get_id());
    EXPECT_TRUE(Post.bOk);
    EXPECT_EQ(Post.Code, 201);
    EXPECT_EQ(Post.Body, TEXT("{\"gameId\":\"kelpmoor\"}"));
    EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Succeeded);
    EXPECT_EQ(Request->GetResponse()->GetContentType(), TEXT("application/json"));

    // A redirect is followed, but a secret header does not go along.
    FHttpOutcome Redirected;
    FHttpRequestPtr Secret = HttpTestRequest(FString::Printf(TEXT("http://127.0.0.1:%d/redirect"), Local.Port), Redirected);
    Secret->SetHeader(TEXT("X-Secret"), TEXT("hunter2"));
    ASSERT_TRUE(Secret->ProcessRequest());
    ASSERT_TRUE(HttpStepUntil(Play, [&] { return Redirected.bDone; }, 5.0));
    // These two checks give the next one its meaning: SeenSecret would also be empty if the
    // redirect had not been followed. The target is on the same host and port, and the header is
    // dropped even so.
    EXPECT_EQ(Redirected.Code, 200);
    EXPECT_EQ(Redirected.Body, TEXT("echo:GET"));
    EXPECT_TRUE(Redirected.SeenSecret.IsEmpty());
}

TEST(Http, TimeOutsCertificatesAndCancellationFailOrStaySilent)
{
    THttpTestServer<httplib::Server> Local;
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});

    FHttpOutcome Slow;
    FHttpRequestPtr Late = HttpTestRequest(FString::Printf(TEXT("http://127.0.0.1:%d/slow"), Local.Port), Slow);
    Late->SetTimeout(0.3f);
    const double Start = FPlatformTime::Seconds();
    ASSERT_TRUE(Late->ProcessRequest());
    ASSERT_TRUE(HttpStepUntil(Play, [&] { return Slow.bDone; }, 5.0));
    EXPECT_FALSE(Slow.bOk);
    // The route answers after 1.5 s, so finishing in under 1.2 s shows that the 0.3 s limit ended
    // the request and not the late reply.
    EXPECT_LT(FPlatformTime::Seconds() - Start, 1.2);
    EXPECT_EQ(Late->GetStatus(), EHttpRequestStatus::Failed);

    // A self-signed certificate fails the check.
    const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("kp_https_" + std::to_string(::getpid()));
    std::filesystem::create_directories(Dir);
    const std::string Cert = (Dir / "cert.pem").string(), Key = (Dir / "key.pem").string();
    // -nodes leaves the key without a passphrase, so the server can load it unattended. The
    // openssl tool has to be on the path, or the assertion below ends the test.
    const std::string Make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + Key + " -out " + Cert +
                             " >/dev/null 2>&1";
    ASSERT_EQ(std::system(Make.c_str()), 0);
    {
        THttpTestServer<httplib::SSLServer> Secure(Cert.c_str(), Key.c_str());
        ASSERT_GT(Secure.Port, 0);
        FHttpOutcome Https;
        // The returned pointer is a temporary, gone after this statement, so the completion also
        // shows that a running request does not depend on its caller keeping it.
        ASSERT_TRUE(HttpTestRequest(FString::Printf(TEXT("https://127.0.0.1:%d/echo"), Secure.Port), Https)->ProcessRequest());
        ASSERT_TRUE(HttpStepUntil(Play, [&] { return Https.bDone; }, 5.0));
        EXPECT_FALSE(Https.bOk);
        EXPECT_EQ(Https.Code, 0);
    }
    std::filesystem::remove_all(Dir);

    // Cancelled, or bound to something that died: no completion.
    FHttpOutcome Cancelled;
    FHttpRequestPtr Dropped = HttpTestRequest(FString::Printf(TEXT("http://127.0.0.1:%d/echo"), Local.Port), Cancelled);
    ASSERT_TRUE(Dropped->ProcessRequest());
    // Cancelled before any step, so no completion can have been delivered yet.
    Dropped->CancelRequest();
    bool bOrphanCalled = false;
    AActor* Listener = Play.Spawn<AActor>();
    FHttpRequestPtr Orphan = FHttpModule::Get().CreateRequest();
    Orphan->SetURL(FString::Printf(TEXT("http://127.0.0.1:%d/echo"), Local.Port));
    Orphan->OnProcessRequestComplete().BindWeakLambda(Listener, [&bOrphanCalled](FHttpRequestPtr, FHttpResponsePtr, bool) { bOrphanCalled = true; });
    ASSERT_TRUE(Orphan->ProcessRequest());
    Listener->Destroy();
    Play.Step();
    // Waits until no request is active, so that the flags below are false because completions were
    // dropped and not because they were still on their way.
    HttpStepUntil(Play, [] { return FHttpModule::Get().GetNumActiveRequests() == 0; }, 5.0);
    EXPECT_FALSE(Cancelled.bDone);
    EXPECT_FALSE(bOrphanCalled);

    // Addresses that are not http(s) or carry line breaks never start.
    EXPECT_FALSE(FHttpModule::Get().CreateRequest()->ProcessRequest());
    FHttpRequestPtr Bad = FHttpModule::Get().CreateRequest();
    Bad->SetURL(TEXT("http://127.0.0.1:1/a b"));
    EXPECT_FALSE(Bad->ProcessRequest());
    Bad->SetURL(TEXT("ftp://127.0.0.1/"));
    EXPECT_FALSE(Bad->ProcessRequest());
}

TEST(Http, PercentEncodingOfPathAndQueryParts)
{
    const TPair<const TCHAR*, const TCHAR*> Cases[] = {
        {TEXT("abcXYZ019-_.~"), TEXT("abcXYZ019-_.~")},
        {TEXT("a b&c=d/e?f#g"), TEXT("a%20b%26c%3Dd%2Fe%3Ff%23g")},
        {TEXT("100%"), TEXT("100%25")},
        {TEXT("\xC3\xA9"), TEXT("%C3%A9")},
    };
    for (const auto& [Plain, Encoded] : Cases)
    {
        EXPECT_EQ(FGenericPlatformHttp::UrlEncode(Plain), FString(Encoded));
        EXPECT_EQ(FGenericPlatformHttp::UrlDecode(Encoded), FString(Plain));
    }
    // An escape cut short, with one hex digit after the percent sign, comes through decoding
    // unchanged.
    EXPECT_EQ(FGenericPlatformHttp::UrlDecode(TEXT("bad%2")), TEXT("bad%2"));
}
