#pragma once
// The request and response behind the HTTP facility's interfaces (see HttpModule.h).
#include "Engine/Http/HttpTypes.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class FHttpResponse : public IHttpResponse
{
public:
    int32 Code = 0;
    FString URL;
    TArray<uint8> Content;
    std::vector<std::pair<std::string, std::string>> Headers;

    int32 GetResponseCode() const override { return Code; }
    FString GetContentAsString() const override;
    const TArray<uint8>& GetContent() const override { return Content; }
    FString GetHeader(const FString& HeaderName) const override;
    TArray<FString> GetAllHeaders() const override;
    FString GetURL() const override { return URL; }
};

// What a worker thread shares with the game thread: the settings it was started with and its result.
struct FHttpWork
{
    std::string Verb;
    std::string URL;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    double TimeoutSeconds = 10.0;
    int32 MaxRedirects = 5;

    std::atomic<bool> bCancelled{false};
    std::atomic<bool> bDone{false};
    std::mutex Mutex;
    bool bConnected = false;
    std::string Error;
    std::shared_ptr<FHttpResponse> Response;
};

class FHttpRequest : public IHttpRequest, public std::enable_shared_from_this<FHttpRequest>
{
public:
    void SetURL(const FString& InURL) override { URL = InURL; }
    void SetVerb(const FString& InVerb) override { Verb = InVerb.ToUpper(); }
    void SetHeader(const FString& HeaderName, const FString& HeaderValue) override;
    void SetContent(const TArray<uint8>& ContentPayload) override;
    void SetContentAsString(const FString& ContentString) override { Body = ContentString.Std(); }
    void SetTimeout(float InTimeoutSecs) override { Timeout = InTimeoutSecs; }
    FString GetURL() const override { return URL; }
    FString GetVerb() const override { return Verb; }
    FString GetHeader(const FString& HeaderName) const override;
    float GetTimeout() const override;
    EHttpRequestStatus::Type GetStatus() const override { return Status; }
    FHttpResponsePtr GetResponse() const override { return Response; }
    FHttpRequestCompleteDelegate& OnProcessRequestComplete() override { return Complete; }
    bool ProcessRequest() override;
    void CancelRequest() override;

    // Game thread: true once the request is finished (its completion has run or never will).
    bool TickFinished(double Now);
    bool IsCancelled() const { return bCancelled; }
    // The text of the last failure ("timed out", a certificate error ...), for logs.
    FString GetFailureText() const { return FailureText; }

private:
    FString URL;
    FString Verb = TEXT("GET");
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    float Timeout = -1.f;
    EHttpRequestStatus::Type Status = EHttpRequestStatus::NotStarted;
    FHttpRequestCompleteDelegate Complete;
    FHttpResponsePtr Response;
    std::shared_ptr<FHttpWork> Work;
    double Deadline = 0.0;
    bool bCancelled = false;
    FString FailureText;
};
