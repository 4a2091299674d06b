// The toolkit's own exception classes.
#pragma once

#include "platform/rtl/Exceptions.h"

// An index outside a collection or a list of controls or items.
VANTREL_EXCEPTION_CLASS(EListError, Exception);
// An operation that cannot be carried out in the control's present state.
VANTREL_EXCEPTION_CLASS(EInvalidOperation, Exception);
