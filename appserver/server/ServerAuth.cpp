// IsAuthorized: the one check that every protected route of the batch server makes.
#include "appserver/server/ServerAuth.h"

#include "appserver/server/Console.h"

namespace {

// A request that carries a bearer token is judged by that token alone; without one, the console's
// own check decides, and the answer is no when there is no console.
constexpr std::string_view kBearer = "Bearer ";

} // namespace

std::string BearerToken(const httplib::Request& request) {
    const std::string header = request.get_header_value("Authorization");
    // A header holding nothing after the prefix counts as no token.
    if (header.size() <= kBearer.size() || header.compare(0, kBearer.size(), kBearer) != 0)
        return "";
    return header.substr(kBearer.size());
}

bool IsAuthorized(TServerServices& services, const httplib::Request& request) {
    const std::string token = BearerToken(request);
    if (token.empty())
        return services.Console != nullptr && services.Console->Authorizes(request);
    return services.Tokens.Accepts(token);
}
