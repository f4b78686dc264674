#include "platform/windows/messageboxprompt.h"

#include "platform/windows/filedialogfit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {
QMessageBox::Icon boxIcon(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::Error:
        return QMessageBox::Critical;
    case PromptIcon::Information:
        break;
    }
    return QMessageBox::Information;
}

int show(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, kPromptCaption, text, buttons, QApplication::activeWindow());
    // The buttons read as on a Chinese desktop, whatever translations Qt finds.
    const std::pair<QMessageBox::StandardButton, QString> captions[] = {
        {QMessageBox::Ok, QStringLiteral("确定")},
        {QMessageBox::Yes, QStringLiteral("是(&Y)")},
        {QMessageBox::No, QStringLiteral("否(&N)")},
    };
    for (const auto& [button, caption] : captions)
        if (QAbstractButton* b = box.button(button))
            b->setText(caption);
    // The box sizes itself to its text; a short text would cut the caption in the title bar.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(minimumPromptWidth(box.font()), 0), grid->rowCount(), 0, 1,
                      grid->columnCount());
    // A text laid out in lines (the export's empty slots, four a line) keeps its lines whole;
    // Qt would wrap them at half the screen's width.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setMinimumWidth(
            std::min(widestTextLine(text, label->font()), promptTextRoom(box.screen())));
    return box.exec();
}
} // namespace

int widestTextLine(const QString& text, const QFont& font) {
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return 0;
    // Laid out as the box's label lays out a plain text, with the fallback fonts of its
    // characters: the metrics of the font alone come out a few pixels short.
    QTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setPlainText(text);
    return int(std::ceil(document.idealWidth())) + QFontMetrics(font).averageCharWidth();
}

int promptTextRoom(const QScreen* screen) {
    if (!screen)
        return 0;
    // Qt never makes a message box wider than this: the whole of a screen up to 1024 pixels
    // wide, else the screen less 480 pixels and at most 1000; the icon and margins take the
    // rest.
    const int screenWidth = screen->availableGeometry().width();
    const int widest = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
    return widest - 120;
}

int minimumPromptWidth(const QFont& font) {
    // Room for the caption plus the title bar's icon and its three buttons.
    return QFontMetrics(font).horizontalAdvance(kPromptCaption) * 3 / 2 + 160;
}

void MessageBoxPrompt::information(const QString& text) {
    show(boxIcon(kMessageIcon), text, QMessageBox::Ok);
}

bool MessageBoxPrompt::question(const QString& text, PromptIcon icon) {
    return show(boxIcon(icon), text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void MessageBoxPrompt::notice(const QString& text, PromptIcon icon) {
    show(boxIcon(icon), text, QMessageBox::Ok);
}

void MessageBoxPrompt::error(const QString& text) {
    show(boxIcon(kMessageIcon), text, QMessageBox::Ok);
}

QString MessageBoxPrompt::openFileName(const QString& title, const QString& dir,
                                       const QString& filter) {
    QFileDialog dialog(QApplication::activeWindow(), title, dir, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(dialog);
}

QString MessageBoxPrompt::saveFileName(const QString& title, const QString& suggested,
                                       const QString& filter) {
    QFileDialog dialog(QApplication::activeWindow(), title, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Callers ask their own replace question (or replace by design), so Qt must not ask too.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return runFileDialog(dialog);
}

QString MessageBoxPrompt::existingDirectory(const QString& title, const QString& dir) {
    QFileDialog dialog(QApplication::activeWindow(), title, dir);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return runFileDialog(dialog);
}

} // namespace platform
