// The key functions of the runtime's exception classes: their vtables and typeinfo live here.
#include "platform/rtl/Exceptions.h"

Exception::~Exception() = default;
EVariantError::~EVariantError() = default;
EVariantTypeCastError::~EVariantTypeCastError() = default;
EVariantBadIndexError::~EVariantBadIndexError() = default;
EConvertError::~EConvertError() = default;
EStringListError::~EStringListError() = default;
EOleError::~EOleError() = default;
ELibraryError::~ELibraryError() = default;
EComponentError::~EComponentError() = default;
EReadError::~EReadError() = default;
EInOutError::~EInOutError() = default;
EWin32Error::~EWin32Error() = default;
EDatabaseError::~EDatabaseError() = default;
EDBEngineError::~EDBEngineError() = default;
