#pragma once
// Requests and responses of the HTTP facility, as game code sees them.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Delegates.h"
#include "Engine/Core/Templates.h"

class IHttpRequest;
class IHttpResponse;
using FHttpRequestPtr = TSharedPtr<IHttpRequest>;
using FHttpResponsePtr = TSharedPtr<IHttpResponse>;

// Called on the game thread, during the frame's tick, once the request is done: bConnectedSuccessfully
// is false when no response came (no connection, time-out, a certificate that failed its check).
DECLARE_DELEGATE_ThreeParams(FHttpRequestCompleteDelegate, FHttpRequestPtr, FHttpResponsePtr, bool);

namespace EHttpRequestStatus
{
enum Type : uint8
{
    NotStarted,
    Processing,
    Failed,
    Succeeded
};
}

class IHttpResponse
{
public:
    virtual ~IHttpResponse() = default;
    virtual int32 GetResponseCode() const = 0;
    virtual FString GetContentAsString() const = 0;
    virtual const TArray<uint8>& GetContent() const = 0;
    // Header names compare without case; empty when absent.
    virtual FString GetHeader(const FString& HeaderName) const = 0;
    // "Name: Value" lines.
    virtual TArray<FString> GetAllHeaders() const = 0;
    virtual FString GetContentType() const { return GetHeader(TEXT("Content-Type")); }
    virtual FString GetURL() const = 0;
};

class IHttpRequest
{
public:
    virtual ~IHttpRequest() = default;
    virtual void SetURL(const FString& URL) = 0;
    virtual void SetVerb(const FString& Verb) = 0;
    virtual void SetHeader(const FString& HeaderName, const FString& HeaderValue) = 0;
    virtual void SetContent(const TArray<uint8>& ContentPayload) = 0;
    virtual void SetContentAsString(const FString& ContentString) = 0;
    // Seconds for the whole request, redirects included; 10 s unless set.
    virtual void SetTimeout(float InTimeoutSecs) = 0;
    virtual FString GetURL() const = 0;
    virtual FString GetVerb() const = 0;
    virtual FString GetHeader(const FString& HeaderName) const = 0;
    virtual float GetTimeout() const = 0;
    virtual EHttpRequestStatus::Type GetStatus() const = 0;
    virtual FHttpResponsePtr GetResponse() const = 0;
    virtual FHttpRequestCompleteDelegate& OnProcessRequestComplete() = 0;
    // Starts the request on a worker thread; false (and no completion) when it cannot start.
    virtual bool ProcessRequest() = 0;
    // The completion will not be called.
    virtual void CancelRequest() = 0;
};
