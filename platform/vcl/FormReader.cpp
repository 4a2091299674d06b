// Reading components from a text form description.
#include "platform/vcl/FormReader.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/classes/PropertyAccess.h"
#include "platform/rtl/StringList.h"
#include "platform/vcl/FormParser.h"
#include "platform/vcl/StandardClasses.h"

#include <vector>

namespace {

// The class a description names, among the registered ones and the toolkit's own.
const TClassInfo& StoredClass(std::string_view className) {
    // The toolkit's classes are registered ahead of the lookup, so a description can name them
    // without any setup by the caller.
    RegisterStandardClasses();
    return GetClass(className);
}

// A component reference that waits until every component of the description exists.
struct TFixup {
    TPropRef Property;
    AnsiString ComponentName;
    // Kept for the error message, because the parser has reached the end of the text by the time
    // references are resolved.
    int Line = 0;
};

// Builds or fills a component tree from a description by recursive descent. ReadObject starts a
// component, stores its properties through their published setters and calls itself for nested
// objects. References to other components are collected in fixups_ and set once the whole text is
// read; loaded_ remembers each component started, parents before children, for the closing steps
// in Read. Each reading method starts on the first token of its construct and leaves the parser
// behind the last. Errors surface as exceptions, so an instance serves for one reading.
class TFormReader {
public:
    TFormReader(std::string_view text, TComponent* root) : parser_(text), root_(root) {}

    void Read() {
        ReadObject(nullptr);
        if (parser_.Token() != TFormToken::Eof)
            parser_.Error("Text after the end of the root object");
        // References are set before any Loaded runs, so those methods find them in place.
        // csLoading has not been cleared here yet, which lets a form accept its ActiveControl
        // without the focus test.
        ResolveFixups();
        // A separate pass, so no component is still in the reading state when the first Loaded
        // runs. A form relies on this: its client size setters only park values while csReading is
        // set.
        for (TComponent* component : loaded_)
            component->SetState(csReading, false);
        for (TComponent* component : loaded_)
            component->Loaded();
    }

    // The class name of the root object, read without creating anything.
    static AnsiString RootClassName(std::string_view text) {
        // Works on a parser of its own, so the text can be read again from the start afterwards.
        TFormParser parser(text);
        ExpectObjectKeyword(parser);
        AnsiString name = parser.ExpectIdentifier();
        // Without a colon the single identifier is the class, as in "object TPanel".
        if (!parser.IsSymbol(':'))
            return name;
        parser.Next();
        return parser.ExpectIdentifier();
    }

private:
    static void ExpectObjectKeyword(TFormParser& parser) {
        if (!parser.IsIdentifier("object") && !parser.IsIdentifier("inherited"))
            parser.Error("'object' expected");
        parser.Next();
    }

    // Properties come first, then nested objects, then "end". A property after a nested object is
    // an error, because the second loop accepts only object keywords.
    void ReadObject(TComponent* parent) {
        ExpectObjectKeyword(parser_);
        AnsiString name = parser_.ExpectIdentifier();
        AnsiString className;
        if (parser_.IsSymbol(':')) {
            parser_.Next();
            className = parser_.ExpectIdentifier();
        } else {
            className = name; // "object TClass" without a name
            name.clear();
        }
        TComponent* component =
            parent == nullptr ? StartRoot(name, className) : StartChild(name, className, parent);
        while (!parser_.IsIdentifier("end") && !parser_.IsIdentifier("object") &&
               !parser_.IsIdentifier("inherited")) {
            if (parser_.Token() == TFormToken::Eof)
                parser_.Error("'end' expected");
            ReadProperty(TObjectRef(component));
        }
        while (!parser_.IsIdentifier("end"))
            ReadObject(component);
        parser_.Next();
    }

    // The description may name the root's own class or one of its ancestors. The name is compared
    // first, so the root's own class need not be registered.
    TComponent* StartRoot(const AnsiString& name, const AnsiString& className) {
        if (!SameText(className, root_->ClassName()) &&
            !root_->InheritsFrom(StoredClass(className)))
            parser_.Error("The description is of class " + className + ", not " +
                          root_->ClassName());
        BeginLoading(root_);
        if (!name.empty())
            root_->SetName(name);
        return root_;
    }

    // A component the root already owns under this name is filled in rather than created again,
    // but its class must then match exactly. New ones are owned by the root however deep they are
    // nested; the parent is set separately.
    TComponent* StartChild(const AnsiString& name, const AnsiString& className,
                           TComponent* parent) {
        TComponent* component = root_->FindComponent(name);
        if (component == nullptr) {
            const TClassInfo& info = StoredClass(className);
            component = info.Factory(root_);
            // The loading states are set before the component gets its name and parent, so those
            // steps already run as part of loading.
            BeginLoading(component);
            component->AfterConstruction();
            component->SetName(name);
        } else {
            if (!SameText(component->ClassName(), className))
                parser_.Error(name + " is a " + component->ClassName() + ", not a " + className);
            BeginLoading(component);
        }
        component->SetParentComponent(parent);
        return component;
    }

    void BeginLoading(TComponent* component) {
        component->SetState(csLoading, true);
        component->SetState(csReading, true);
        loaded_.push_back(component);
    }

    // "Path = value", where the path leads through class properties (Font.Name).
    void ReadProperty(TObjectRef object) {
        AnsiString path = parser_.ExpectIdentifier();
        parser_.ExpectSymbol('=');
        size_t start = 0;
        // Each round resolves one part of the path. For Font.Name the first finds the class
        // property Font and makes its object the target, the second finds no further dot and reads
        // the value into Name.
        while (true) {
            size_t dot = path.find('.', start);
            AnsiString name = path.substr(start, dot - start);
            if (dot == AnsiString::npos)
                return ReadValue(object, name);
            TPropRef prop = FindPublishedProp(object, name);
            if (!prop || prop.Info->Kind != TTypeKind::tkClass)
                parser_.Error("Property " + path + " does not exist");
            object = prop.Info->GetObject(prop.Instance);
            if (!object)
                parser_.Error("Property " + path + " leads through an empty object");
            start = dot + 1;
        }
    }

    void ReadValue(TObjectRef object, const AnsiString& name) {
        // Strings is no published property but the content of a string list, so it is caught
        // before the property lookup. This serves paths such as Items.Strings.
        if (auto* strings = object.As<TStrings>(); strings != nullptr && SameText(name, "Strings"))
            return ReadStrings(*strings);
        TPropRef prop = FindPublishedProp(object, name);
        if (!prop)
            parser_.Error("Property " + name + " does not exist");
        const TPropInfo& info = *prop.Info;
        switch (info.Kind) {
        case TTypeKind::tkInteger:
        case TTypeKind::tkEnumeration:
        case TTypeKind::tkSet:
            return Store(prop, info.SetOrd, ReadOrdinal(info));
        case TTypeKind::tkFloat:
            return Store(prop, info.SetFloat, ReadFloat());
        case TTypeKind::tkString:
            return Store(prop, info.SetStr, ReadString());
        case TTypeKind::tkMethod:
            return ReadMethod(prop);
        case TTypeKind::tkClass:
            return ReadObjectValue(prop);
        }
    }

    template <class Setter, class Value>
    void Store(const TPropRef& prop, const Setter& setter, const Value& value) {
        // A property without a setter is read-only, and naming one in a description is an error.
        if (!setter)
            parser_.Error("Property " + prop.Info->Name + " is read-only");
        setter(prop.Instance, value);
    }

    int64_t ReadOrdinal(const TPropInfo& info) {
        if (info.Kind == TTypeKind::tkSet)
            return ReadSet(*info.EnumType);
        if (info.Kind == TTypeKind::tkEnumeration) {
            int value = info.EnumType->ValueOf(parser_.Text());
            // The token kind is checked as well as the name, so a quoted 'bsNone' is refused.
            if (parser_.Token() != TFormToken::Identifier || value < 0)
                parser_.Error("Invalid value for " + info.Name + ": " + parser_.Text());
            parser_.Next();
            return value;
        }
        int64_t value = 0;
        // Named constants are tried first, such as the colour names a form publishes for Color;
        // otherwise an integer is required.
        if (parser_.Token() == TFormToken::Identifier && info.Idents != nullptr &&
            info.Idents->IdentToInt(parser_.Text(), value)) {
            parser_.Next();
            return value;
        }
        if (parser_.Token() != TFormToken::Integer || !TryStrToInt64(parser_.Text(), value))
            parser_.Error("Invalid value for " + info.Name + ": " + parser_.Text());
        parser_.Next();
        return value;
    }

    // Each element sets the bit of its ordinal value: [biSystemMenu, biMaximize] gives 1 + 4 = 5.
    // An empty pair of brackets gives 0, and a repeated element changes nothing.
    uint32_t ReadSet(const TEnumInfo& elements) {
        parser_.ExpectSymbol('[');
        uint32_t bits = 0;
        while (!parser_.IsSymbol(']')) {
            int value = elements.ValueOf(parser_.Text());
            if (parser_.Token() != TFormToken::Identifier || value < 0)
                parser_.Error("Invalid value of " + elements.TypeName() + ": " + parser_.Text());
            bits |= 1u << value;
            parser_.Next();
            if (parser_.IsSymbol(','))
                parser_.Next();
        }
        parser_.Next();
        return bits;
    }

    // A whole number such as 3 is accepted as well, since the parser reports it as an integer.
    double ReadFloat() {
        double value = 0;
        bool number =
            parser_.Token() == TFormToken::Float || parser_.Token() == TFormToken::Integer;
        if (!number || !TryStrToFloat(parser_.Text(), value))
            parser_.Error("Number expected: " + parser_.Text());
        parser_.Next();
        return value;
    }

    AnsiString ReadString() {
        if (parser_.Token() != TFormToken::String)
            parser_.Error("String expected");
        AnsiString value = parser_.Text();
        parser_.Next();
        return value;
    }

    // Replaces the list's content instead of adding to it. Each string value is one line, joined
    // by the parser from its parts if need be.
    void ReadStrings(TStrings& strings) {
        parser_.ExpectSymbol('(');
        strings.BeginUpdate();
        strings.Clear();
        while (!parser_.IsSymbol(')'))
            strings.Add(ReadString());
        strings.EndUpdate();
        parser_.Next();
    }

    void ReadMethod(const TPropRef& prop) {
        // Taken before the name is consumed, as the parser's line then moves on to the next token.
        int line = parser_.Line();
        AnsiString methodName = parser_.ExpectIdentifier();
        TObjectRef root(root_);
        // Handlers are looked up in the root, whichever component the event belongs to. The root
        // exists already, so the method can be set at once without a fixup.
        TMethodRef method = root.Info->FindMethod(root.Ptr, methodName);
        if (!method)
            throw EReadError("Line " + IntToStr(line) + ": Method " + methodName +
                             " not found in " + root_->ClassName());
        prop.Info->SetMethod(prop.Instance, method.Info, method.Instance);
    }

    // The opening token selects the form of the value: "<" a collection, "(" a string list,
    // otherwise nil or the name of a component. Only the last stores a new object; the first two
    // fill the one the property already holds.
    void ReadObjectValue(const TPropRef& prop) {
        TObjectRef target = prop.Info->GetObject(prop.Instance);
        if (parser_.IsSymbol('<')) {
            auto* collection = target.As<TCollection>();
            if (collection == nullptr)
                parser_.Error("Property " + prop.Info->Name + " is no collection");
            return ReadCollection(*collection);
        }
        if (parser_.IsSymbol('(')) {
            auto* strings = target.As<TStrings>();
            if (strings == nullptr)
                parser_.Error("Property " + prop.Info->Name + " is no string list");
            return ReadStrings(*strings);
        }
        if (parser_.IsSymbol('{'))
            parser_.Error("Binary data is not supported for " + prop.Info->Name);
        if (!prop.Info->ClassType->InheritsFrom(TComponent::StaticClassInfo()))
            parser_.Error("Invalid value for " + prop.Info->Name);
        int line = parser_.Line();
        AnsiString name = parser_.Text();
        if (parser_.IsIdentifier("nil")) {
            parser_.Next();
            // An empty reference waits for nothing, so it is stored directly.
            return Store(prop, prop.Info->SetObject, TObjectRef());
        }
        parser_.ExpectIdentifier();
        // Checked here because ResolveFixups calls the setter without going through Store.
        if (!prop.Info->SetObject)
            parser_.Error("Property " + prop.Info->Name + " is read-only");
        // The named component may come later in the text, so only the property, the name and the
        // line are noted.
        fixups_.push_back({prop, name, line});
    }

    // Existing items are dropped, then one is added for each "item ... end" and its properties are
    // read like a component's. Text that ends early fails in ReadProperty, which needs an
    // identifier, so the loops cannot run on.
    void ReadCollection(TCollection& collection) {
        parser_.ExpectSymbol('<');
        collection.BeginUpdate();
        collection.Clear();
        while (!parser_.IsSymbol('>')) {
            if (!parser_.IsIdentifier("item"))
                parser_.Error("'item' expected");
            parser_.Next();
            TObjectRef item(collection.Add());
            while (!parser_.IsIdentifier("end"))
                ReadProperty(item);
            parser_.Next();
        }
        collection.EndUpdate();
        parser_.Next();
    }

    // Accepts the root's name, a component's name, or both joined by a dot. In a root named Form1,
    // Button1 and Form1.Button1 give the same component, while Form2.Button1 gives null and so an
    // error in ResolveFixups.
    TComponent* FindReference(const AnsiString& name) const {
        if (SameText(name, root_->Name()))
            return root_;
        size_t dot = name.find('.');
        if (dot == AnsiString::npos)
            return root_->FindComponent(name);
        if (!SameText(name.substr(0, dot), root_->Name()))
            return nullptr;
        return root_->FindComponent(name.substr(dot + 1));
    }

    void ResolveFixups() {
        for (const TFixup& fixup : fixups_) {
            TComponent* component = FindReference(fixup.ComponentName);
            if (component == nullptr)
                throw EReadError("Line " + IntToStr(fixup.Line) + ": Component " +
                                 fixup.ComponentName + " not found");
            fixup.Property.Info->SetObject(fixup.Property.Instance, TObjectRef(component));
        }
    }

    TFormParser parser_;
    TComponent* root_;
    std::vector<TComponent*> loaded_;
    std::vector<TFixup> fixups_;
};

} // namespace

void ReadComponentText(std::string_view text, TComponent* root) {
    TFormReader(text, root).Read();
}

TComponent* CreateComponentFromText(std::string_view text, TComponent* owner) {
    // The text is gone through twice: once for the class to create, then in full to fill the new
    // root.
    const TClassInfo& info = StoredClass(TFormReader::RootClassName(text));
    TComponent* root = info.Factory(owner);
    try {
        ReadComponentText(text, root);
        // For the root this follows the whole reading, whereas a child gets the call before its
        // properties are read.
        root->AfterConstruction();
    } catch (...) {
        // A root that failed to load is deleted before the exception goes on, so the caller
        // receives either a complete component or none.
        TComponentDeleter()(root);
        throw;
    }
    return root;
}
