// The zip package of an Office Open XML workbook, held in memory part by part.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace platform::xlsx {

class Package {
public:
    // Reads every part of the file; throws SpreadsheetError when it is no readable zip.
    static Package read(const QString& path);
    // A part made while the package is written, too large to hold: `read` fills the buffer
    // with up to `capacity` bytes and returns how many; the bytes add up to `size`.
    struct StreamedPart {
        QString name;
        qint64 size = 0;
        std::function<qint64(char* buffer, qint64 capacity)> read;
    };

    // Writes every part, in their order, into a new zip file. A streamed part takes the place
    // of the part of its name.
    void write(const QString& path, const StreamedPart* streamed = nullptr) const;

    bool contains(const QString& name) const;
    // The part's bytes; empty when there is no such part.
    QByteArray part(const QString& name) const;
    // Replaces the part or adds it at the end.
    void setPart(const QString& name, const QByteArray& bytes);
    void removePart(const QString& name);
    QStringList names() const;

private:
    std::vector<std::pair<QString, QByteArray>> m_parts;
};

} // namespace platform::xlsx
