#include "platform/windows/filedialogfit.h"

#include "platform/windows/screenadaptation.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QScrollBar>
#include <QTreeView>

namespace platform {

namespace {

// The columns of Qt's detail list, as its file system model numbers them.
enum Column { Name = 0, Size = 1, Date = 3 };

// The longest texts each column shows: a long report name, a size just under the next unit
// and the widest date and time of the user's locale.
QStringList longestTexts(Column column) {
    const QLocale locale = QLocale::system();
    switch (column) {
    case Name:
        return {QStringLiteral("2026-12报表制度附表1—6.xlsx")};
    case Size:
        return {locale.formattedDataSize(1023 * 1024 + 1000),
                locale.formattedDataSize(qint64(1023) * 1024 * 1024 + 1000 * 1024),
                locale.formattedDataSize(qint64(1023) * 1024 * 1024 * 1024)};
    case Date:
        return {
            locale.toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58)), QLocale::ShortFormat),
            locale.toString(QDateTime(QDate(2028, 10, 28), QTime(10, 58)), QLocale::ShortFormat)};
    }
    return {};
}

} // namespace

void fitFileDialog(QFileDialog& dialog) {
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list)
        return;
    QHeaderView* header = list->header();
    const QFontMetrics metrics(list->font());
    // Room for the cell's margins, the file icon of the name and the header's sort arrow.
    const int margins = metrics.height() * 2 + 12;
    for (Column column : {Name, Size, Date}) {
        int widest = 0;
        for (const QString& text : longestTexts(column))
            widest = std::max(widest, metrics.horizontalAdvance(text));
        header->resizeSection(column, widest + margins);
    }
    // The list grows to all its columns; the dialog grows with it, as far as the screen allows
    // (its frame included).
    const int listWidth =
        header->length() + list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth();
    dialog.ensurePolished();
    const int around = dialog.sizeHint().width() - list->sizeHint().width();
    const QSize screen = screenSizeOf(dialog.parentWidget() ? dialog.parentWidget() : &dialog);
    const int width = std::min(around + listWidth, screen.width());
    const int height =
        std::min(std::max(dialog.sizeHint().height(), screen.height() * 2 / 3), screen.height());
    dialog.resize(std::max(dialog.width(), width), std::max(dialog.height(), height));
}

QString runFileDialog(QFileDialog& dialog) {
    fitFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace platform
