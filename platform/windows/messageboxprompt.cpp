#include "platform/windows/messageboxprompt.h"

#include "platform/windows/filedialogfit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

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
    return box.exec();
}
} // namespace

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
