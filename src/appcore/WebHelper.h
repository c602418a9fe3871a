#pragma once

#include <QString>

#include "foundation/http/HttpIntf.h"

// The application's shared HTTP objects and its way of showing web pages.

// A new connect manager on every call; the last one is kept until FreeHttpObjects.
IHttpConnectManagerPtr HttpConnectManager();
// The application's HTTP manager, made on the first call with the back end named by the
// local configuration's "HttpComp" (0, the default, or 1). A kind that no back end has
// gives nothing, and the next call tries again.
IHttpManagerPtr HttpManager();
// The company setting "DefUserAgent"; empty when it is not set.
QString GetDefUserAgent();
// Shows a web page (the help pages) in the user's own browser. Nothing happens for an
// address that is empty after trimming, or that is not an http or https address. Answers
// whether the page was handed to the browser.
bool OpenWebPage(const QString &PageUrl);
// Makes OpenWebPage the program's way of showing help pages (the data module's WebMsg).
void InstallWebHelper();
// Releases the shared HTTP manager and connect manager.
void FreeHttpObjects();
void WebHelperFinalization();
