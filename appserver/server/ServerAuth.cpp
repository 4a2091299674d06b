// IsAuthorized: the one check that every protected route of the batch server makes.
#include "appserver/server/ServerAuth.h"

#include "appserver/console/Console.h"

namespace {

// Takes the bearer token out of a request, has it checked and writes the refusal when it does not
// pass. The console is asked only when the request brings no token, so a wrong token is refused
// even if the console would authorize the request. An accepted request leaves the response
// untouched.
constexpr std::string_view kBearer = "Bearer ";

} // namespace

std::string BearerToken(const THttpRequest& request) {
    const std::string header = request.Header("Authorization");
    // The size test makes a header of just the 7 characters "Bearer " count as no token; the
    // prefix is compared case-sensitively.
    if (header.size() <= kBearer.size() || header.compare(0, kBearer.size(), kBearer) != 0)
        return "";
    return header.substr(kBearer.size());
}

void RefuseToken(const TTokenVerdict& verdict, THttpResponse& response) {
    if (verdict.Kind == TTokenVerdict::TKind::Limited) {
        response.SetError(429, "too many wrong tokens or token checks; try again later");
        response.SetHeader("Retry-After", std::to_string(verdict.RetryAfter));
        return;
    }
    response.SetError(401, "a valid bearer token is required");
    response.SetHeader("WWW-Authenticate", "Bearer");
}

bool IsAuthorized(TServerServices& services, const THttpRequest& request, THttpResponse& response) {
    const std::string token = BearerToken(request);
    TTokenVerdict verdict;
    if (token.empty()) {
        if (services.Console != nullptr && services.Console->Authorizes(request))
            return true;
    } else {
        verdict = services.Tokens.Check(token, request.ClientAddress);
        if (verdict.Accepted())
            return true;
    }
    RefuseToken(verdict, response);
    return false;
}
