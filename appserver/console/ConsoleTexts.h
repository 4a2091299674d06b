// ConsoleTextsJson: the console's text catalogue as the server's interface configuration has it.
#pragma once

#include <string>
#include <string_view>

// The catalogue (texts.json: {"zh": {...}, "en": {...}}) with its Chinese texts converted as
// the progress window of a batch job converts its own, by the interface mode of the server
// configuration ("VantrelS.ini" through the hive): traditional Chinese under a Big5 interface,
// simplified otherwise. Adds "chineseTag", the page language of the Chinese texts ("zh-TW" or
// "zh-CN"). The conversion object ("LanguageS.Class1") is created only when the mode converts
// texts; when it cannot be, the error (EOleError) reaches the caller. With convertChinese false
// the catalogue's texts stay as they are, without reading the configuration.
std::string ConsoleTextsJson(std::string_view catalogue, bool convertChinese = true);
