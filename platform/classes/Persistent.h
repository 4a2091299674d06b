// TObject and TPersistent: the roots of the toolkit's classes, with their class descriptions.
#pragma once

class TClassInfo;

// Every toolkit class descends from TObject; its ClassInfo() describes the most derived class
// that declares one (name, published properties and methods, parent class).
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject() = default;

    static const TClassInfo& StaticClassInfo();
    virtual const TClassInfo& ClassInfo() const { return StaticClassInfo(); }
    // The name of ClassInfo().
    virtual const char* ClassName() const;
    // True when the object's class is the described class or descends from it.
    bool InheritsFrom(const TClassInfo& classInfo) const;
};

// An object whose contents can be copied from another with Assign.
class TPersistent : public TObject {
public:
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // Copies source into this object. The default asks source to AssignTo this object and
    // raises EConvertError when neither side knows the other's class.
    virtual void Assign(const TPersistent& source);

protected:
    virtual void AssignTo(TPersistent& dest) const;
};
