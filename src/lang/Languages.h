#pragma once

#include <QByteArrayView>
#include <QFont>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// Text table and language files.
//
// Every text the user sees is addressed by a text id and fetched with
// LangText. The built-in English texts live in the table behind BuiltInText;
// translations come from "*.lng" files in the folder "Languages" beside the
// executable. A language file is raw UTF-16LE; only its first 16384 bytes are
// read. Each entry is the id in three digits, ".:", the text, ":." and the
// three digits again, e.g. "033.:Stick to Mouse:.033"; entry 000 is the
// language's display name. A flag picture CODE.bmp may sit beside the file.

// Bytes of a language file that are read; anything after them is ignored.
inline constexpr qsizetype LanguageFileBytes = 16384;

// Text of an id that has no built-in text.
inline constexpr QStringView TextNotDefined = u"<text not defined>";

// Code of the built-in English.
inline constexpr QStringView EnglishCode = u"EN";

// A flag is a menu icon and is kept at this size, whatever the file's size.
inline constexpr QSize FlagSize{16, 16};
// Widest and tallest flag file that is read. A larger one is refused like a
// damaged one, before any pixel is decoded: a 5600 x 5600 flag would cost
// 122 MB and a noticeable pause at start-up only to end up as 16 x 16.
inline constexpr int MaxFlagSide = 256;

// One loaded language file.
struct TLanguage {
    // File name upper-cased with every ".LNG" removed: de.lng gives DE,
    // Pt-Br.Lng gives PT-BR, x.lng.lng gives X.
    QString Code;
    // Picture of the file CODE.bmp in the same folder, scaled to FlagSize;
    // null when there is none.
    QImage Flag;
    // The file's first LanguageFileBytes bytes as UTF-16 code units.
    QString Text;
    // Whether the installed fonts draw the language's texts; worked out when
    // first asked (see LanguageDrawable).
    mutable std::optional<bool> Drawable;
};

// The language in use in one run of the program: its code, "EN" for the
// built-in English. The program's lives in its menu model, written by the
// menu's language selection.
struct LanguageState {
    QString Code = EnglishCode.toString();
};
// LangText and LanguageFont read the state given here; while none is given
// they read the built-in English. The state must outlive its use: its owner
// takes it back with ForgetLanguageState.
void UseLanguageState(const LanguageState* state);
// No state any more if `state` is the one in use.
void ForgetLanguageState(const LanguageState* state);
// The code of the language that LangText reads.
QString CurrentLanguageCode();

// The loaded languages in load order; a position is the language's index.
const QList<TLanguage>& LanguageList();

// Replaces LanguageList with the language files of the folder. Files whose
// names end in ".lng" (any case) are loaded in the order of their names; the
// flag CODE.bmp is matched regardless of case too. A file that cannot be read,
// or whose flag file cannot be loaded or is wider or taller than MaxFlagSide,
// is left out. A missing folder gives an empty list. The program calls it once
// at start-up.
void LoadLanguages(const QString& folder);
// The folder "Languages" beside the executable.
void LoadLanguages();

int LanguageCount();
// index must lie in 0 .. LanguageCount() - 1.
QString LanguageCodeAt(int index);
QString LanguageNameAt(int index); // entry 000 of the file
QImage LanguageFlagAt(int index);
// True when some loaded language has exactly this code (case-sensitive).
bool LanguageExists(const QString& code);

// True when the installed fonts draw every character of the language's texts
// (its name and the entry of every built-in id) in the application's font,
// counting the fonts that Qt falls back to: the menu shows no empty box for
// any of them. Texts in Latin letters are not looked at (every font has
// them), so the font database is not set up for them. Worked out once per
// language, when first asked; true when no GUI application runs.
bool LanguageDrawable(int index);
// True when font, with Qt's fallback fonts, has a glyph for every character
// of text that is drawn (line breaks and spaces are not).
bool TextDrawable(QStringView text, const QFont& font);

// Index of the language that a stored "Language" setting selects at start-up:
// the last loaded language with exactly that code, or -1 for the built-in
// English (the setting is "EN", names no loaded language, or names one that
// the installed fonts cannot draw, see LanguageDrawable).
int LanguageIndexForSetting(const QString& stored);

// The code of the language that the first of the locale names (most wanted
// first, "de_DE.UTF-8", "pt_BR", "zh-CN") asks for that is offered: the
// locale's language and territory (pt_BR gives PT-BR), else its language
// alone (de_DE gives DE). A name that asks for English ("en_GB", "C",
// "POSIX") ends the search; "EN" when no name finds an offered language.
QString LanguageCodeForLocales(const QStringList& locales,
                               const std::function<bool(const QString&)>& offered);

// Index of the loaded language that the locale names ask for on a first
// start, one the installed fonts can draw (see LanguageIndexForSetting), or
// -1 for the built-in English.
int LanguageIndexForLocales(const QStringList& locales);

// Font families that draw a language's own script in its own style, most
// wanted first: the Japanese Gothic fonts for JA, the Simplified Chinese
// ones for ZH-CN (the two scripts share characters, and fontconfig's own
// fallback draws both with whichever CJK font it likes best); none for the
// others, whose letters the fonts of the program have.
QStringList LanguageFontFamilies(const QString& code);

// The font with the families of the language in use (CurrentLanguageCode) tried
// after its own first family and before Qt's fallback fonts; the font
// itself while the language needs none.
QFont LanguageFont(const QFont& font);

// Text of the id in the current language: the built-in English text unless a
// loaded language's code equals CurrentLanguageCode(), in which case that file's entry
// (empty when the file lacks it; the last such file wins).
QString LangText(int id);

// Built-in English text of the id, or "<text not defined>".
QString BuiltInText(int id);
// Every id that has a built-in text, ascending.
QList<int> BuiltInTextIds();

// The entry of one id cut out of a language file's text: what lies between
// the first "NNN.:" and the first ":.NNN". Empty when either key is missing
// or the end key does not follow the start key.
QString ExtractText(QStringView text, int id);

// The id as three digits: 0 and below give "000", 1000 and above "999".
QString FormatTextId(int id);

// A language file's bytes as text: the first LanguageFileBytes bytes taken as
// UTF-16LE code units, kept raw; a trailing odd byte is dropped.
QString DecodeLanguageText(QByteArrayView bytes);
