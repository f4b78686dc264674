/*
 * Reads and writes GBK INI text in memory as an ordered list of sections, each holding key/value
 * pairs in file order. `fromBytes` parses the text and `toBytes` writes it back. `load` and `save`
 * wrap these around a file. Lookups walk the lists in order with trimmed, case-insensitive names,
 * so the first section or key that matches wins. `setValue` changes the first matching key, or
 * appends a new section or key at the end.
 */
#include "platform/inifile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

namespace {
// Both names are trimmed before comparing, so " Main " and "main" match.
bool sameName(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}
} // namespace

bool IniFile::load(const QString& path) {
    QFile file(path);
    // On failure the old contents are dropped, so the object reads as empty.
    if (!file.open(QIODevice::ReadOnly)) {
        m_sections.clear();
        return false;
    }
    *this = fromBytes(file.readAll());
    return true;
}

IniFile IniFile::fromBytes(const QByteArray& gbkText) {
    QStringDecoder decoder("GBK");
    // When no GBK codec is available, Latin-1 keeps every byte as one character instead of
    // failing.
    const QString text = decoder.isValid() ? decoder.decode(gbkText) : QString::fromLatin1(gbkText);
    IniFile ini;
    Section* current = nullptr;
    // The text is split on line feeds only; trimming then removes the carriage return of CRLF
    // lines.
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // The name is taken from between the brackets, or from the rest of the line when there
            // is no "]". For example, "[Main]" has close = 5, so mid(1, 4) gives "Main".
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            ini.m_sections.append({name, {}});
            current = &ini.m_sections.last();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Lines that come before any section, or that have no "=", are dropped.
        if (!current || eq < 0)
            continue;
        // The key keeps any blank before "=" ("a =1" stores the key "a "), since lookups trim it
        // anyway; the value is trimmed.
        current->entries.append({line.left(eq), line.mid(eq + 1).trimmed()});
    }
    return ini;
}

QByteArray IniFile::toBytes() const {
    QString text;
    for (const Section& s : m_sections) {
        text += u'[' + s.name + QStringLiteral("]\r\n");
        for (const auto& [key, value] : s.entries)
            text += key + u'=' + value + QStringLiteral("\r\n");
    }
    QStringEncoder encoder("GBK");
    // Without a GBK codec the text is written as UTF-8.
    return encoder.isValid() ? QByteArray(encoder.encode(text)) : text.toUtf8();
}

bool IniFile::save(const QString& path) const {
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // save leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(toBytes());
    return file.commit();
}

const IniFile::Section* IniFile::find(const QString& section) const {
    for (const Section& s : m_sections)
        if (sameName(s.name, section))
            return &s;
    return nullptr;
}

QString IniFile::value(const QString& section, const QString& key) const {
    if (const Section* s = find(section))
        for (const auto& [k, v] : s->entries)
            if (sameName(k, key))
                return v;
    return {};
}

int IniFile::integer(const QString& section, const QString& key, int fallback) const {
    bool ok = false;
    const int n = value(section, key).toInt(&ok);
    return ok ? n : fallback;
}

bool IniFile::contains(const QString& section, const QString& key) const {
    if (const Section* s = find(section))
        for (const auto& entry : s->entries)
            if (sameName(entry.first, key))
                return true;
    return false;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    // Casting away const is sound here because this method is non-const and m_sections belongs to
    // the object.
    auto* s = const_cast<Section*>(find(section));
    if (!s) {
        m_sections.append({section, {}});
        s = &m_sections.last();
    }
    for (auto& entry : s->entries)
        if (sameName(entry.first, key)) {
            entry.second = value;
            return;
        }
    s->entries.append({key, value});
}

} // namespace platform
