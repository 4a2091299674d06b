// The batch server's schedules under /api/schedules: made, listed, read, changed, deleted and
// fired by hand.
#pragma once

#include "appserver/http/HttpRequest.h"
#include "appserver/http/HttpResponse.h"
#include "appserver/server/ServerServices.h"

// Answers a request whose path is /api/schedules or below it; the caller checked the token.
void HandleScheduleRequest(TServerServices& services, const THttpRequest& request,
                           THttpResponse& response);
