// The error of the spreadsheet layer: a missing template, sheet or macro, or a file that
// cannot be read or written. Its text is shown to the user as it is.
#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

class SpreadsheetError : public std::runtime_error {
public:
    explicit SpreadsheetError(const QString& text)
        : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

} // namespace platform
