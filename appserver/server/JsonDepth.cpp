// JsonNestsDeeperThan: the nesting depth of JSON text, found without parsing it.
#include "appserver/server/JsonDepth.h"

// Scans the text once, counting open brackets outside strings, and stops at the first one past the
// limit: with limit 2, "[[]]" passes and "[[[" does not.
bool JsonNestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}
