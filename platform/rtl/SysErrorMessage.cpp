// SysErrorMessage: the text of a system error number, on any thread.
#include "platform/rtl/SysErrorMessage.h"

#include <cstring>

std::string SysErrorMessage(int error) {
    char buffer[256];
    // The GNU form: it gives its own constant text or one written into buffer.
    return strerror_r(error, buffer, sizeof buffer);
}
