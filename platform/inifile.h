// INI text files kept in GBK, as the Windows profile functions wrote them: "[section]" lines
// and "key=value" lines. Reading is as lenient as those functions: section and key names match
// without regard to letter case, blanks around names and values are dropped, a missing key
// reads as empty text or 0. Keys are written exactly as given, so a key that ends in a blank
// keeps it.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace platform {

class IniFile {
public:
    // Reads a file; a missing or unreadable file gives an empty one (false).
    bool load(const QString& path);
    // Writes the file in GBK with CRLF line ends; false when it cannot be written.
    bool save(const QString& path) const;

    static IniFile fromBytes(const QByteArray& gbkText);
    QByteArray toBytes() const;

    QString value(const QString& section, const QString& key) const;
    // The value as a whole number; `fallback` when it is missing or is not one.
    int integer(const QString& section, const QString& key, int fallback = 0) const;
    bool contains(const QString& section, const QString& key) const;
    // Replaces the value of an existing key (any letter case) or appends the key.
    void setValue(const QString& section, const QString& key, const QString& value);

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> entries;
    };
    const Section* find(const QString& section) const;
    QList<Section> m_sections;
};

} // namespace platform
