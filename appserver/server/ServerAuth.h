// IsAuthorized: the one check that every protected route of the batch server makes.
#pragma once

#include "appserver/http/HttpRequest.h"
#include "appserver/http/HttpResponse.h"
#include "appserver/server/ServerServices.h"

// True when the request carries "Authorization: Bearer TOKEN" with the server's token, or is
// one of a signed-in console. Every protected route asks this function and no other, so that
// another way of signing in is added here once and holds for all of them. When it answers
// false, the response holds the refusal: 401, or 429 with Retry-After for an address that
// presented too many wrong tokens.
bool IsAuthorized(TServerServices& services, const THttpRequest& request, THttpResponse& response);

// The bearer token of the request's Authorization header; "" when it has none.
std::string BearerToken(const THttpRequest& request);

// Fills the response with the refusal of a token that the check did not accept.
void RefuseToken(const TTokenVerdict& verdict, THttpResponse& response);
