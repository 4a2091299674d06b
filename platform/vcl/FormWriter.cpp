// Writing components as a text form description.
#include "platform/vcl/FormWriter.h"

#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/classes/PropertyAccess.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Variant.h"

namespace {

// Turns a component tree into text by walking its properties. WriteComponent and WriteProperties
// recurse through nested components and objects, WriteProperty picks the notation by type kind and
// drops values that need no line, and Line appends each finished line to the shared out_.
// FormQuotedString encodes string values so that the parser's string token gives the same bytes
// back.
bool IsPlain(unsigned char c) {
    return c >= ' ' && c < 0x7F;
}

class TFormWriter {
public:
    explicit TFormWriter(TComponent* root) : root_(root) {}

    // out_ only grows, so a writer serves one call; a second Write would return the text twice
    // over.
    AnsiString Write() {
        WriteComponent(root_, 0);
        return out_;
    }

private:
    void Line(int indent, const AnsiString& text) {
        out_ += AnsiString(static_cast<size_t>(indent) * 2, ' ');
        out_ += text;
        out_ += kLineBreak;
    }

    void WriteComponent(TComponent* component, int indent) {
        Line(indent, "object " + component->Name() + ": " + component->ClassName());
        WriteProperties(TObjectRef(component), "", indent + 1);
        // Children come after the component's own properties and before its "end"; root_ is passed
        // on unchanged at every depth.
        component->GetChildren([&](TComponent* child) { WriteComponent(child, indent + 1); },
                               root_);
        Line(indent, "end");
    }

    void WriteProperties(TObjectRef object, const AnsiString& prefix, int indent) {
        for (const TPropInfo* info : object.Info->Properties()) {
            TPropRef prop = object.Info->FindProperty(object.Ptr, info->Name);
            // The lookup by name may yield another descriptor than the one being visited; this
            // entry is then passed over in favour of the one the lookup picks.
            if (prop.Info == info && IsStored(prop))
                WriteProperty(prop, prefix + info->Name, indent);
        }
    }

    // NeverStored wins over StoredWhen, and a property with neither counts as stored. The
    // comparison with the default comes later, in WriteProperty.
    static bool IsStored(const TPropRef& prop) {
        const TPropInfo& info = *prop.Info;
        if (info.NeverStored)
            return false;
        if (info.StoredWhen && !info.StoredWhen(prop.Instance))
            return false;
        return true;
    }

    void WriteProperty(const TPropRef& prop, const AnsiString& path, int indent) {
        const TPropInfo& info = *prop.Info;
        switch (info.Kind) {
        case TTypeKind::tkInteger:
        case TTypeKind::tkEnumeration:
        case TTypeKind::tkSet: {
            int64_t value = info.GetOrd(prop.Instance);
            // A property without a Default is written whatever its value, 0 included.
            if (info.Default && *info.Default == value)
                return;
            Line(indent, path + " = " + OrdinalText(info, value));
            return;
        }
        case TTypeKind::tkFloat: {
            double value = info.GetFloat(prop.Instance);
            if (value != 0)
                Line(indent, path + " = " + FloatToStr(value));
            return;
        }
        case TTypeKind::tkString: {
            AnsiString value = info.GetStr(prop.Instance);
            if (!value.empty())
                Line(indent, path + " = " + FormQuotedString(value));
            return;
        }
        case TTypeKind::tkMethod: {
            AnsiString method = info.GetMethodName(prop.Instance);
            if (!method.empty())
                Line(indent, path + " = " + method);
            return;
        }
        case TTypeKind::tkClass:
            WriteObject(info.GetObject(prop.Instance), path, indent);
            return;
        }
    }

    static AnsiString OrdinalText(const TPropInfo& info, int64_t value) {
        if (info.Kind == TTypeKind::tkEnumeration)
            return info.EnumType->ValueName(value);
        if (info.Kind == TTypeKind::tkSet)
            return SetToString(*info.EnumType, static_cast<uint32_t>(value));
        AnsiString ident;
        if (info.Idents != nullptr && info.Idents->IntToIdent(value, ident))
            return ident;
        return IntToStr(value);
    }

    // The order of tests decides the notation: string lists and collections write their contents,
    // a component just its name, any other object its properties under a dotted prefix, so Color
    // inside Font becomes Font.Color. Naming components also keeps two that refer to each other
    // from recursing without end.
    void WriteObject(const TObjectRef& object, const AnsiString& path, int indent) {
        if (!object)
            return;
        if (const auto* strings = object.As<TStrings>())
            return WriteStrings(*strings, path, indent);
        if (const auto* collection = object.As<TCollection>())
            return WriteCollection(*collection, path, indent);
        if (auto* component = object.As<TComponent>())
            return Line(indent, path + " = " + ReferenceName(component));
        WriteProperties(object, path + ".", indent);
    }

    void WriteStrings(const TStrings& strings, const AnsiString& path, int indent) {
        if (strings.Empty())
            return;
        // The closing ")" shares the line of the last string, so an empty list has to return above
        // or the bracket would stay open.
        Line(indent, path + ".Strings = (");
        for (int i = 0; i < strings.Count(); ++i)
            Line(indent + 1, FormQuotedString(strings[i]) + (i + 1 == strings.Count() ? ")" : ""));
    }

    void WriteCollection(const TCollection& collection, const AnsiString& path, int indent) {
        if (collection.Count() == 0)
            return;
        Line(indent, path + " = <");
        for (int i = 0; i < collection.Count(); ++i) {
            Line(indent + 1, "item");
            WriteProperties(TObjectRef(collection.Items(i)), "", indent + 2);
            Line(indent + 1, i + 1 == collection.Count() ? "end>" : "end");
        }
    }

    AnsiString ReferenceName(const TComponent* component) const {
        // The null test on Owner must stay ahead of the last line, which reads the owner's name.
        // Table1 owned by Data1, which is not the root, gives Data1.Table1.
        if (component == root_ || component->Owner() == root_ || component->Owner() == nullptr)
            return component->Name();
        return component->Owner()->Name() + "." + component->Name();
    }

    TComponent* root_;
    AnsiString out_;
};

} // namespace

AnsiString WriteComponentText(TComponent* root) {
    return TFormWriter(root).Write();
}

AnsiString FormQuotedString(std::string_view text) {
    // Without this case the loop would leave nothing at all where a string token is expected.
    if (text.empty())
        return "''";
    AnsiString out;
    // Tells whether a quoted part is open; it is closed before a code and reopened after it. The
    // text It's, a line feed and x become 'It''s'#10'x', which ReadStringParts joins into one
    // value.
    bool inQuotes = false;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (IsPlain(byte)) {
            if (!inQuotes)
                out += '\'';
            inQuotes = true;
            out += c == '\'' ? "''" : AnsiString(1, c);
            continue;
        }
        if (inQuotes)
            out += '\'';
        inQuotes = false;
        out += '#' + IntToStr(byte);
    }
    if (inQuotes)
        out += '\'';
    return out;
}
