// Published properties of components reached by name: string values and declared type names.
#include "lib/LibVCLs.h"

#include "platform/classes/Component.h"
#include "platform/classes/PropertyAccess.h"

namespace {

TPropRef FindProp(const TComponent* component, std::string_view name) {
    if (component == nullptr)
        return {};
    return FindPublishedProp(TObjectRef(const_cast<TComponent*>(component)), name);
}

// The property when component has a published string property of that name.
TPropRef FindStrProp(const TComponent* component, std::string_view name) {
    TPropRef prop = FindProp(component, name);
    if (!prop || prop.Info->Kind != TTypeKind::tkString)
        return {};
    return prop;
}

} // namespace

AnsiString GetStrPropByName(const TComponent* component, std::string_view name) {
    TPropRef prop = FindStrProp(component, name);
    return prop ? prop.Info->GetStr(prop.Instance) : AnsiString();
}

void SetStrPropByName(TComponent* component, std::string_view name, const AnsiString& value) {
    if (!FindStrProp(component, name))
        return;
    SetStrProp(TObjectRef(component), name, value);
}

bool HasPropOfType(const TComponent* component, std::string_view name, std::string_view typeName) {
    TPropRef prop = FindProp(component, name);
    return prop && SameText(prop.Info->TypeName, typeName);
}
