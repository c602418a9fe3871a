#pragma once

#include <memory>

#include "foundation/http/CurlHttp.h"
#include "foundation/http/HttpIntf.h"

// The back end of kind 0, the program's default: time-outs and redirections as the request
// data asks, parameters always appended to the address, HTTP error statuses answered as
// normal responses, and transport failures raised (the response data then holds HttpCode
// -1 and HasException true).
class TIndyHttpSender : public TBaseHttpSender
{
public:
    bool _DoRequest(TMyRequestType Method, const QString &AURL, const QStringList &Params,
                    QIODevice *Stream) override;
    QString MyURLEncode(const QString &S) const override;
    QString MyParamsEncode(const QString &S) const override;

protected:
    // Copies the request data into a request and empties the response data.
    TCurlRequest PrepareRequest();

private:
    TCurlSession FHTTP;
};

class TIndyHttpHelper : public THttpHelper
{
protected:
    std::unique_ptr<TBaseHttpSender> DoCreateHttpSender() override { return std::make_unique<TIndyHttpSender>(); }
};

class TIndyHttpHelperThread : public THttpHelperThread
{
protected:
    std::unique_ptr<TBaseHttpSender> DoCreateHttpSender() override { return std::make_unique<TIndyHttpSender>(); }
};

class TIndyHttpManager : public THttpManager
{
public:
    int GetClassTag() const override { return 0; }

protected:
    std::shared_ptr<TBaseHttpHelper> DoCreateHelper() override { return std::make_shared<TIndyHttpHelper>(); }
    std::shared_ptr<TBaseHttpHelper> DoCreateThreadHelper() override
    {
        return std::make_shared<TIndyHttpHelperThread>();
    }
};
