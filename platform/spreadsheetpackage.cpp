// The zip package of an Office Open XML workbook, held in memory part by part.
#include "platform/spreadsheetpackage.h"

#include "platform/filefailure.h"
#include "platform/spreadsheeterror.h"

#include <QFile>
#include <zip.h>

namespace platform::xlsx {

namespace {

// The file named and the system's reason, when libzip has one.
SpreadsheetError saveFailure(const QString& path, zip_error_t* error) {
    // Only a ZIP_ET_SYS error carries an errno-style system code; for any other kind the cause is
    // 0, which gives no system reason.
    const int cause = zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
    return SpreadsheetError(fileFailureText(QStringLiteral("无法保存工作簿"), path, cause));
}

} // namespace

Package Package::read(const QString& path) {
    int error = 0;
    // QFile::encodeName converts the path to the local 8-bit file name encoding that libzip
    // expects. The libzip error code is not reported; any open failure gives the same message.
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip)
        throw SpreadsheetError(QStringLiteral("无法打开工作簿文件：%1").arg(path));
    Package package;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        zip_file_t* file = nullptr;
        // A failed stat leaves file null, so a stat failure and an open failure both end in the
        // corrupt-file error. zip_discard closes the archive without writing anything.
        if (zip_stat_index(zip, i, 0, &st) == 0)
            file = zip_fopen_index(zip, i, 0);
        if (!file) {
            zip_discard(zip);
            throw SpreadsheetError(QStringLiteral("工作簿文件已损坏：%1").arg(path));
        }
        // The buffer is sized from the uncompressed size that stat reported; it is left
        // uninitialised because zip_fread fills it, and a short read is checked just below.
        QByteArray bytes(static_cast<qsizetype>(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(file, bytes.data(), st.size);
        zip_fclose(file);
        if (got != static_cast<zip_int64_t>(st.size)) {
            zip_discard(zip);
            throw SpreadsheetError(QStringLiteral("工作簿文件已损坏：%1").arg(path));
        }
        const QString name = QString::fromUtf8(st.name);
        // Directory entries, whose names end in '/', are skipped. Parts keep the zip's index
        // order, which write() later reproduces.
        if (!name.endsWith(u'/'))
            package.m_parts.emplace_back(name, bytes);
    }
    zip_discard(zip);
    return package;
}

namespace {

// The libzip source of a streamed part: read once, front to back, while the zip is closed.
zip_int64_t streamPart(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    // state is the StreamedPart that write() passed in; it must stay alive until zip_close has
    // finished.
    const auto* part = static_cast<const Package::StreamedPart*>(state);
    switch (command) {
    // There is nothing to open, close or free, because the StreamedPart belongs to the caller.
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_READ:
        // The callback's count is returned as is; libzip treats 0 as the end of data and a
        // negative count as an error, which it then asks about through ZIP_SOURCE_ERROR.
        return part->read(static_cast<char*>(data), qint64(length));
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        // The size is announced before any data is read, so libzip knows the entry's length in
        // advance.
        st->valid |= ZIP_STAT_SIZE;
        st->size = zip_uint64_t(part->size);
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: {
        auto* codes = static_cast<int*>(data);
        // libzip expects two ints here, its own error code and a system code; 0 means no system
        // reason.
        codes[0] = ZIP_ER_READ;
        codes[1] = 0;
        return 2 * sizeof(int);
    }
    case ZIP_SOURCE_SUPPORTS:
        // Declares the commands handled above; -1 ends the list.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default:
        return -1;
    }
}

} // namespace

void Package::write(const QString& path, const StreamedPart* streamed) const {
    int error = 0;
    // ZIP_TRUNCATE empties any existing archive at that path, so no part of an older file
    // survives.
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) {
        // The open failure comes back only as an int code; wrapping it in a zip_error_t lets
        // saveFailure ask for the system reason, and it is finalised before the throw.
        zip_error_t opened;
        zip_error_init_with_code(&opened, error);
        const SpreadsheetError failure = saveFailure(path, &opened);
        zip_error_fini(&opened);
        throw failure;
    }
    // A copy, so that a streamed part absent from the package can be appended at the end of the
    // list without changing this const object; its empty bytes are never read.
    std::vector<std::pair<QString, QByteArray>> parts = m_parts;
    if (streamed && !contains(streamed->name))
        parts.emplace_back(streamed->name, QByteArray());
    for (const auto& [name, bytes] : parts) {
        // Buffer sources are created with freep 0, so libzip never frees them and the bytes stay
        // owned by `parts`.
        zip_source_t* source =
            streamed && name == streamed->name
                ? zip_source_function(zip, streamPart, const_cast<StreamedPart*>(streamed))
                : zip_source_buffer(zip, bytes.constData(), bytes.size(), 0);
        const zip_int64_t index = source ? zip_file_add(zip, name.toUtf8().constData(), source,
                                                        ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                                         : -1;
        if (index < 0) {
            // A source that zip_file_add rejected still belongs to the caller and must be freed
            // here.
            if (source)
                zip_source_free(source);
            const SpreadsheetError failure = saveFailure(path, zip_get_error(zip));
            zip_discard(zip);
            throw failure;
        }
        // The fastest deflate: a large sheet is saved in a fraction of the default's time,
        // for a file a little larger.
        zip_set_file_compression(zip, index, ZIP_CM_DEFLATE, 1);
    }
    // The buffers stay alive until here: zip_close reads them.
    if (zip_close(zip) != 0) {
        // A failed zip_close leaves the archive open, so it is discarded to release it.
        const SpreadsheetError failure = saveFailure(path, zip_get_error(zip));
        zip_discard(zip);
        throw failure;
    }
}

bool Package::contains(const QString& name) const {
    for (const auto& p : m_parts)
        if (p.first == name)
            return true;
    return false;
}

QByteArray Package::part(const QString& name) const {
    for (const auto& p : m_parts)
        if (p.first == name)
            return p.second;
    return {};
}

// A replaced part keeps its position, so write order stays stable; a new part goes last.
void Package::setPart(const QString& name, const QByteArray& bytes) {
    for (auto& p : m_parts)
        if (p.first == name) {
            p.second = bytes;
            return;
        }
    m_parts.emplace_back(name, bytes);
}

void Package::removePart(const QString& name) {
    // Removes every entry of that name, not only the first.
    std::erase_if(m_parts, [&](const auto& p) { return p.first == name; });
}

QStringList Package::names() const {
    QStringList list;
    for (const auto& p : m_parts)
        list << p.first;
    return list;
}

} // namespace platform::xlsx
