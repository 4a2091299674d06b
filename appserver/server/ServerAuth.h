// IsAuthorized: the one check that every protected route of the batch server makes.
#pragma once

#include "appserver/server/ServerServices.h"

#include <httplib.h>

// True when the request carries "Authorization: Bearer TOKEN" with the server's token. Every
// API route asks this function and no other, so that another way of signing in (a session
// cookie of a console) is added here once and holds for all of them.
bool IsAuthorized(TServerServices& services, const httplib::Request& request);

// The bearer token of the request's Authorization header; "" when it has none.
std::string BearerToken(const httplib::Request& request);
