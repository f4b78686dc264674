// A yearly survey row of `jtzhtj`: its sixteen fields in the order of the entry window, the
// checks of a typed row and its conversion into stored values. Texts are stored trimmed; the
// nine counts as doubles; a value missing from the table (an imported row) stays null.
#pragma once

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace reports {

// Tag 1 keys local transport administrations (`ifhs` false), Tag 2 the ministry's maritime
// administrations (`ifhs` true).
enum class SurveyKind { Local = 1, Maritime = 2 };

inline bool ifhsOf(SurveyKind kind) {
    return kind == SurveyKind::Maritime;
}

// The fields, in the Enter order of the window and the column order of its grid.
enum class SurveyField {
    nf,
    tbdw,
    jgdm,
    lxsyh,
    lxsnh,
    lxsnhsjys,
    jxsyh,
    jxsnh,
    jxsnhsjys,
    gcrysl,
    gcjlsbsl,
    njftrje,
    dwfzr,
    tjfzr,
    tbr,
    lxdh,
};
inline constexpr int kSurveyFieldCount = 16;

inline int indexOf(SurveyField field) {
    return int(field);
}
// The column of `jtzhtj` that holds the field.
QString columnOf(SurveyField field);
// What the field holds, in words, for messages about a row that is not typed in the window.
QString fieldName(SurveyField field, SurveyKind kind);
// True for the nine counts (stored as doubles).
bool isCount(SurveyField field);

// A number in its ordinary decimal form: 3, 12.5, never an exponent.
QString numberText(double value);

// The field texts as typed, by field.
struct SurveyForm {
    std::array<QString, kSurveyFieldCount> texts;
    QString& operator[](SurveyField f) { return texts[indexOf(f)]; }
    const QString& operator[](SurveyField f) const { return texts[indexOf(f)]; }
};

// One row as stored: QString for the texts, double for the counts, null when missing.
struct SurveyRow {
    std::array<QVariant, kSurveyFieldCount> values;
    bool ifhs = false;
    bool ifYS = false;

    QVariant& operator[](SurveyField f) { return values[indexOf(f)]; }
    const QVariant& operator[](SurveyField f) const { return values[indexOf(f)]; }
    // The value as the grid and the fields show it: counts in ordinary decimal form, a null
    // as empty text.
    QString text(SurveyField f) const;
};

// The first failing check of a typed row: its message and the field that gets the focus, with
// the fault in few words for a row that nobody can retype (a received one).
struct SurveyRefusal {
    enum Fault { Missing, Wrong, TooLong, UnfitCharacter };
    SurveyRefusal(QString message, SurveyField field, Fault fault = Wrong, QString character = {})
        : message(std::move(message)), field(field), fault(fault), character(std::move(character)) {
    }

    QString message;
    SurveyField field;
    Fault fault;
    // For UnfitCharacter: its kind and code point, "控制字符（U+0000）".
    QString character;
};

// Checks the typed row of `kind`; nullopt when it may be stored. Text that got past the key
// filters (pasted letters, a second decimal point, a control character) is refused here, so
// that nothing of it reaches the database; so is a count that its double column cannot keep
// exactly (more than 15 significant digits, or too large to be finite).
std::optional<SurveyRefusal> checkSurveyForm(const SurveyForm& form, SurveyKind kind);

// The row to store from a form that passed checkSurveyForm: `ifYS` set, as for a row keyed on
// this installation.
SurveyRow surveyRowOf(const SurveyForm& form, SurveyKind kind);

} // namespace reports
