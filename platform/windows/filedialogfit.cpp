#include "platform/windows/filedialogfit.h"

#include "platform/windows/screenadaptation.h"

#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTreeView>

namespace platform {

namespace {

// The columns of Qt's detail list, as its file system model numbers them.
enum Column { Name = 0, Size = 1, Type = 2, Date = 3 };

// The longest texts each column shows: a long report name, a size just under the next unit,
// a long kind of file and the widest date and time of the user's locale.
QStringList longestTexts(Column column) {
    const QLocale locale = QLocale::system();
    switch (column) {
    case Name:
        return {QStringLiteral("2026-12报表制度附表1—6.xlsx")};
    case Size:
        return {locale.formattedDataSize(1023 * 1024 + 1000),
                locale.formattedDataSize(qint64(1023) * 1024 * 1024 + 1000 * 1024),
                locale.formattedDataSize(qint64(1023) * 1024 * 1024 * 1024)};
    case Type:
        return {QStringLiteral("Excel 2007 spreadsheet")};
    case Date:
        return {
            locale.toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58)), QLocale::ShortFormat),
            locale.toString(QDateTime(QDate(2028, 10, 28), QTime(10, 58)), QLocale::ShortFormat)};
    }
    return {};
}

// The dialog's layout places the list only when the dialog is shown; the fit runs then,
// before the window appears.
class FitWhenShown : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QFileDialog*>(watched))
                fitFileDialog(*dialog);
        return false;
    }
};

} // namespace

void fitFileDialog(QFileDialog& dialog) {
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list)
        return;
    QHeaderView* header = list->header();
    const QFontMetrics metrics(list->font());
    // Room for the cell's margins, the file icon of the name and the header's sort arrow.
    const int margins = metrics.height() * 2 + 12;
    for (Column column : {Name, Size, Type, Date}) {
        int widest = 0;
        for (const QString& text : longestTexts(column))
            widest = std::max(widest, metrics.horizontalAdvance(text));
        header->resizeSection(column, widest + margins);
    }
    // The list grows to all its columns; the dialog grows with it, as far as the screen allows
    // (its frame included), and stays centred where it was placed.
    const QWidget* pages = list->parentWidget();
    while (pages && !qobject_cast<const QStackedWidget*>(pages))
        pages = pages->parentWidget();
    if (!pages)
        return;
    const int listWidth =
        header->length() + list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth();
    const QSize screen = screenSizeOf(dialog.parentWidget() ? dialog.parentWidget() : &dialog);
    const int width =
        std::min(dialog.width() - pages->width() + listWidth, screen.width() * 19 / 20);
    const int height =
        std::min(std::max(dialog.height(), screen.height() * 2 / 3), screen.height() * 9 / 10);
    const QPoint centre = dialog.geometry().center();
    dialog.resize(std::max(dialog.width(), width), std::max(dialog.height(), height));
    QRect placed(QPoint(), dialog.frameGeometry().size());
    placed.moveCenter(centre);
    if (const QScreen* on = dialog.screen()) {
        const QRect free = on->availableGeometry();
        placed.moveRight(std::min(placed.right(), free.right()));
        placed.moveBottom(std::min(placed.bottom(), free.bottom()));
        placed.moveLeft(std::max(placed.left(), free.left()));
        placed.moveTop(std::max(placed.top(), free.top()));
    }
    dialog.move(placed.topLeft());
}

QString runFileDialog(QFileDialog& dialog) {
    FitWhenShown fit;
    dialog.installEventFilter(&fit);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace platform
