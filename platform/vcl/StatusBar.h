// TStatusBar: a bar of text panels, normally along the bottom of a form.
#pragma once

#include "platform/classes/Collection.h"
#include "platform/vcl/WinControl.h"

#include <memory>

// Declares a status bar as three linked types: the bar owns one collection, the collection hands
// out typed panels, and each panel holds the data for one box. The collection also points back to
// its bar, hence the declaration ahead of the definition. Callers reach a panel through Panels()
// and then Add or Items.
class TStatusBar;

enum TStatusPanelStyle { psText, psOwnerDraw };
// The order matches the name list in EnumTypeInfo.
enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
const TEnumInfo& EnumTypeInfo(TStatusPanelStyle);
const TEnumInfo& EnumTypeInfo(TStatusPanelBevel);

class TStatusPanel : public TCollectionItem {
public:
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    const AnsiString& Text() const { return text_; }
    void SetText(const AnsiString& text);
    int Width() const { return width_; }
    void SetWidth(int width);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    TStatusPanelBevel Bevel() const { return bevel_; }
    void SetBevel(TStatusPanelBevel bevel);
    TStatusPanelStyle Style() const { return style_; }
    void SetStyle(TStatusPanelStyle style);

private:
    AnsiString text_;
    // The bar's Paint uses this for each panel but the last, which runs to the right edge.
    int width_ = 50;
    TAlignment alignment_ = taLeftJustify;
    TStatusPanelBevel bevel_ = pbLowered;
    TStatusPanelStyle style_ = psText;
};

class TStatusPanels : public TCollection {
public:
    explicit TStatusPanels(TStatusBar* owner) : owner_(owner) {}

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // The unchecked cast relies on NewItem, which makes nothing but TStatusPanel objects.
    TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
    TStatusPanel* Items(int index) const {
        return static_cast<TStatusPanel*>(TCollection::Items(index));
    }
    TStatusBar* Owner() const { return owner_; }

protected:
    std::unique_ptr<TCollectionItem> NewItem() override;

private:
    // A plain back pointer: the bar owns the collection and not the other way round.
    TStatusBar* owner_;
};

class TStatusBar : public TWinControl {
public:
    explicit TStatusBar(TComponent* owner);
    ~TStatusBar() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TStatusPanels* Panels() const { return panels_.get(); }
    // Copies into the existing collection, so a pointer got earlier from Panels() remains valid.
    // The argument is dereferenced and must not be null.
    void SetPanels(const TStatusPanels* panels) { panels_->Assign(*panels); }
    // One text over the whole bar instead of the panels.
    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool simple);
    const AnsiString& SimpleText() const { return simpleText_; }
    void SetSimpleText(const AnsiString& text);
    bool SizeGrip() const { return sizeGrip_; }
    void SetSizeGrip(bool sizeGrip);

protected:
    void Paint() override;

private:
    std::unique_ptr<TStatusPanels> panels_;
    bool simplePanel_ = false;
    AnsiString simpleText_;
    bool sizeGrip_ = true;
};
