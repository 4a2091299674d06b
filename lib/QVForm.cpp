// TQVForm: the base form of the suite, which converts its own texts and fonts once.
#include "lib/QVForm.h"

#include "platform/classes/ClassBuilder.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/FormReader.h"

namespace {

// Builds the base form from this text description and ties its converter to a field. The
// constructor reads the description into the form, then looks up QvConverter by name, so the name
// here and there must agree. ConvertOnce later runs that converter over the form, guarded by
// Converted.
constexpr std::string_view kDescription = R"(object QVForm: TQVForm
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = '宋体'
  KeyPreview = True
  Position = poScreenCenter
  Scaled = False
  ShowHint = True
  OnCreate = FormCreate
  PixelsPerInch = 96
  object QvConverter: TCodeConverter
    DesignType = dtClient
  end
end
)";

} // namespace

void ReadGBFormText(std::string_view utf8Description, TComponent* root) {
    ReadComponentText(GBText(utf8Description), root);
}

const TClassInfo& TQVForm::StaticClassInfo() {
    static const TClassInfo info =
        TPublished<TQVForm, TForm>("TQVForm").Method("FormCreate", &TQVForm::FormCreate);
    return info;
}

TQVForm::TQVForm(TComponent* owner) : TForm(owner) {
    // Registered before the description is read, because the description names this class for its
    // nested object.
    RegisterClass<TCodeConverter>();
    ReadGBFormText(kDescription, this);
    QvConverter = DescribedComponent<TCodeConverter>("QvConverter");
}

void TQVForm::FormCreate(TObject*) {
    Converted = false;
}

void TQVForm::ConvertOnce() {
    if (!Converted)
        QvConverter->ConvertForm(this);
    // Set only after ConvertForm returns, so an exception there leaves the next call free to try
    // again.
    Converted = true;
}

uint8_t TQVForm::GetUIConvertMode() const {
    return QvConverter->UIConvertMode;
}

void TQVForm::SetConverterObject(const Variant& obj) {
    QvConverter->ConverterObject = obj;
}
